/*
 * Runs the teacher program either as a window or, when any argument is given, as a command that
 * prints to standard output and error and returns one of the exit codes. RunTeacherProgram turns
 * argv into a list, chooses the mode, switches Qt to the offscreen platform for command use, and
 * builds the QApplication that both modes need. RunCommandLine parses the arguments. It hands
 * "--kontrola" to Check, which measures the question files through a hidden PupilView, and
 * "--vysledky" to Results, which prints the class table and summary and can also write a CSV file
 * and a chart. Check and Results reuse CheckFolder, SummaryText, DurationText, WriteCsv and
 * WriteHistogram, the same functions the window uses.
 */
#include "ucitel/command_line.h"

#include <QApplication>
#include <QSaveFile>
#include <QTextStream>

#include "core/class_results.h"
#include "core/question_check.h"
#include "platform/text.h"
#include "test/program.h"
#include "ucitel/histogram.h"
#include "ucitel/pupil_view.h"
#include "ucitel/teacher_window.h"

namespace ucitel {
namespace {

using platform::FromCore;

// Printed to standard output with exit code 0 for "--help" or "-h", and to standard error with
// kExitUsage for any argument list that does not parse.
const QString kUsage = QStringLiteral(
    "Použití:\n"
    "  kvizomat-ucitel                      okno pro učitele\n"
    "  kvizomat-ucitel --kontrola SLOŽKA    zkontroluje soubory otázek ve složce\n"
    "  kvizomat-ucitel --vysledky SLOŽKA... [--csv SOUBOR] [--graf SOUBOR.svg|.png]\n"
    "                                       přečte výsledky třídy\n"
    "Návratový kód: 0 v pořádku, 1 chyba, která zastaví nebo poškodí test (nebo nejde zapsat výstup),\n"
    "2 chybné argumenty.\n");

// Prints one block per finding: "file:line: severity: problem" and an indented fix line, then a
// count line. The errors counted here feed only that line; the exit code comes from
// StopsOrDamagesTest over all findings.
int Check(const QString& folder, QTextStream& out)
{
    const PupilView view;
    const std::vector<kvizomat::Finding> findings = CheckFolder(view, folder);
    int errors = 0;
    for (const kvizomat::Finding& finding : findings) {
        out << FromCore(finding.file);
        // A line of zero or less marks a finding about the file as a whole, so the ":line" part is
        // left out.
        if (finding.line > 0)
            out << ':' << finding.line;
        out << ": " << FromCore(kvizomat::SeverityText(finding.severity)) << ": " << FromCore(finding.problem) << '\n'
            << "    " << QStringLiteral("Oprava: ") << FromCore(finding.fix) << '\n';
        if (finding.severity == kvizomat::Severity::Error)
            ++errors;
    }
    if (findings.empty())
        out << QStringLiteral("Vše v pořádku.\n");
    else
        out << QStringLiteral("Nálezů: %1, z toho chyb: %2.\n").arg(findings.size()).arg(errors);
    // Findings that are only warnings or information can still end in kExitOk; kExitProblems is
    // returned just when StopsOrDamagesTest says so.
    return kvizomat::StopsOrDamagesTest(findings) ? kExitProblems : kExitOk;
}

// Reads all given folders together, prints a header and one tab-separated row per result, then the
// summary. Files that are not results go to the error stream and do not change the exit code.
int Results(const QStringList& folders, const QString& csvPath, const QString& chartPath, QTextStream& out,
            QTextStream& err)
{
    std::vector<std::filesystem::path> paths;
    // ToPath goes through QFile::encodeName, so a folder name with non-ASCII letters reaches the
    // core as the platform's file name bytes.
    for (const QString& folder : folders)
        paths.push_back(ToPath(folder));
    const kvizomat::ClassResults results = kvizomat::ReadResultsFolders(paths);
    // The same columns, in the same order, as the window's results table.
    out << QStringLiteral("Jméno\tPočítač\tBody\tDoba\tČas souboru\tSoubor\tZáznam\n");
    for (const kvizomat::ResultRow& row : results.rows) {
        out << FromCore(row.record.userName) << '\t' << FromCore(row.record.computerName) << '\t' << row.record.score
            << '\t' << DurationText(row.record.durationSeconds) << '\t' << FromCore(kvizomat::LocalTimeText(row.fileTime))
            << '\t' << FromCore(row.file) << '\t' << FromCore(kvizomat::RecordText(row.record)) << '\n';
    }
    const kvizomat::ResultsSummary summary = kvizomat::Summarize(results.rows);
    out << SummaryText(summary) << '\n';
    for (const kvizomat::BadResultsFile& bad : results.bad)
        err << QStringLiteral("Vynechán: %1: %2\n").arg(FromCore(bad.file), FromCore(bad.reason));

    // Both exports are tried even if the first one fails, and any failure turns the result into
    // kExitProblems. An empty path skips that export.
    int exitCode = kExitOk;
    if (!csvPath.isEmpty()) {
        QString error;
        if (!WriteCsv(csvPath, results.rows, &error)) {
            err << QStringLiteral("CSV nejde zapsat do %1: %2\n").arg(csvPath, error);
            exitCode = kExitProblems;
        }
    }
    if (!chartPath.isEmpty()) {
        QString error;
        if (!WriteHistogram(chartPath, summary.histogram, &error)) {
            err << QStringLiteral("Graf nejde zapsat do %1: %2\n").arg(chartPath, error);
            exitCode = kExitProblems;
        }
    }
    return exitCode;
}

}  // namespace

// Any argument at all means command-line mode, including one that only leads to the usage text.
bool WantsCommandLine(const QStringList& arguments)
{
    return !arguments.isEmpty();
}

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = arguments.value(0);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        out << kUsage;
        return kExitOk;
    }
    // "--kontrola" takes exactly one folder; with none or more, it falls through to the usage text
    // at the end.
    if (command == QStringLiteral("--kontrola") && arguments.size() == 2)
        return Check(arguments[1], out);
    const auto usage = [&err] {
        err << kUsage;
        return kExitUsage;
    };
    if (command == QStringLiteral("--vysledky")) {
        QStringList folders;
        QString csvPath;
        QString chartPath;
        // Each "--csv" or "--graf" takes the next argument as its file, whatever that argument
        // looks like. Other arguments starting with "--" are rejected, and everything else is a
        // folder. Example: "--vysledky A --csv t.csv B" reads A and B and writes t.csv.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            QString* target = argument == QStringLiteral("--csv")    ? &csvPath
                              : argument == QStringLiteral("--graf") ? &chartPath
                                                                     : nullptr;
            if (target) {
                // A missing value after the option, or the same option given twice, is a usage
                // error.
                if (i + 1 == arguments.size() || !target->isEmpty())
                    return usage();
                *target = arguments[++i];
            } else if (argument.startsWith(QStringLiteral("--"))) {
                return usage();
            } else {
                folders << argument;
            }
        }
        // At least one folder is required, so "--vysledky --csv t.csv" alone gives the usage text.
        if (folders.isEmpty())
            return usage();
        return Results(folders, csvPath, chartPath, out, err);
    }
    return usage();
}

int RunTeacherProgram(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The mode is decided before the QApplication exists, because the platform variable below must
    // be set before it is built.
    const bool commandLine = WantsCommandLine(arguments);
    // A script may run where no display is: the measuring needs none.
    if (commandLine && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made in both modes: the command line needs it too, since Check builds the pupil's widgets to
    // measure texts.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvizomat – učitel"));
    // Fonts are set up before any window or PupilView is made.
    kvizomat::SetUpFonts(application);
    if (commandLine) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int exitCode = RunCommandLine(arguments, out, err);
        // QTextStream buffers its output, so both streams are flushed before the exit code is
        // returned.
        out.flush();
        err.flush();
        return exitCode;
    }
    TeacherWindow window;
    window.show();
    return QApplication::exec();
}

}  // namespace ucitel
