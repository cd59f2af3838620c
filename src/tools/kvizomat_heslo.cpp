// kvizomat-heslo: sets the admin password of Kvizomat. The program itself reads
// no command line, so the teacher changes the password with this command.

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "platform/admin_password.h"

namespace {

enum ExitCode { Success = 0, Refused = 1, UsageError = 2 };

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void Say(const QString& text) { Print(stdout, text + QLatin1Char('\n')); }
void Complain(const QString& text) { Print(stderr, text + QLatin1Char('\n')); }

QString Usage()
{
    return QStringLiteral(
        "Použití: kvizomat-heslo [--folder SLOŽKA] [--kontrola]\n"
        "\n"
        "Nastaví heslo pro admin sekci Kvizomatu. Nové heslo se zadává dvakrát,\n"
        "při psaní se nezobrazuje. Uloží se jen jako solený hash do souboru\n"
        "%1 ve složce programu (tam, kde leží tento příkaz).\n"
        "Nové heslo platí od příštího přihlášení. Heslo smí změnit jen ten, kdo smí\n"
        "zapisovat do složky programu; u nainstalovaného balíčku tedy učitel\n"
        "příkazem: sudo kvizomat-heslo\n"
        "\n"
        "Volby:\n"
        "  --folder SLOŽKA  uloží heslo do jiné složky programu\n"
        "  --kontrola       jen ověří, že nastavení hesla existuje a je v pořádku\n"
        "  --help           vypíše tuto nápovědu\n"
        "\n"
        "Není-li vstup terminál (skript, přesměrování), čte se heslo a jeho zopakování\n"
        "jako dva řádky ze vstupu.")
        .arg(QString::fromLatin1(platform::AdminSettingFileName));
}

// The terminal's settings while echo is off, for the signal handler to restore.
termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

void RestoreTerminal()
{
    if (echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        echoOff = 0;
    }
}

extern "C" void OnSignal(int signal)
{
    // Only async-signal-safe calls here: put the echo back, then die of the
    // signal as if we had not caught it.
    RestoreTerminal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo is off for as long as this lives, including an interrupted read.
class HiddenInput {
public:
    HiddenInput()
    {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, OnSignal);
        termios hidden = savedTerminal;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        hidden.c_lflag |= ECHONL;  // the Enter key still moves to the next line
        echoOff = 1;
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) != 0)
            echoOff = 0;
    }
    ~HiddenInput()
    {
        RestoreTerminal();
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, SIG_DFL);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
};

// One line from stdin without its line end (LF or CR LF); nothing else is
// trimmed. Empty optional at the end of input before any character.
std::optional<std::string> ReadLine()
{
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (c == EOF && line.empty())
        return std::nullopt;
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

struct Entry {
    enum class Problem { None, NoInput, NotUtf8, ControlCharacter } problem = Problem::None;
    QString password;
};

Entry ReadPassword(bool interactive, const QString& prompt)
{
    std::optional<std::string> line;
    if (interactive) {
        Print(stderr, prompt);
        const HiddenInput hidden;
        line = ReadLine();
    } else {
        line = ReadLine();
    }

    Entry entry;
    if (!line) {
        entry.problem = Entry::Problem::NoInput;
        return entry;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    entry.password = decoder.decode(QByteArrayView(line->data(), static_cast<qsizetype>(line->size())));
    std::fill(line->begin(), line->end(), '\0');
    if (decoder.hasError()) {
        entry.problem = Entry::Problem::NotUtf8;
        return entry;
    }
    // A control character cannot be typed into the password field, so such a
    // password would lock everyone out.
    for (const QChar c : entry.password) {
        if (c.category() == QChar::Other_Control) {
            entry.problem = Entry::Problem::ControlCharacter;
            return entry;
        }
    }
    return entry;
}

QString ProblemText(Entry::Problem problem)
{
    switch (problem) {
    case Entry::Problem::None:
        break;
    case Entry::Problem::NoInput:
        return QStringLiteral("Heslo nebylo zadáno.");
    case Entry::Problem::NotUtf8:
        return QStringLiteral("Heslo není platný text v kódování UTF-8.");
    case Entry::Problem::ControlCharacter:
        return QStringLiteral("Heslo obsahuje řídicí znak, který nelze napsat do pole pro heslo.");
    }
    return {};
}

int Run(const QStringList& arguments)
{
    QString folder = QCoreApplication::applicationDirPath();
    bool checkOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") {
            Say(Usage());
            return Success;
        }
        if (argument == u"--kontrola") {
            checkOnly = true;
        } else if (argument == u"--folder") {
            if (i + 1 == arguments.size()) {
                Complain(QStringLiteral("Za volbou --folder chybí složka.\n\n%1").arg(Usage()));
                return UsageError;
            }
            folder = arguments[++i];
        } else if (argument.startsWith(u"--folder=")) {
            folder = argument.mid(qsizetype(sizeof("--folder=") - 1));
        } else {
            Complain(QStringLiteral("Neznámá volba: %1\n\n%2").arg(argument, Usage()));
            return UsageError;
        }
    }
    if (!QDir(folder).exists()) {
        Complain(QStringLiteral("Složka %1 neexistuje. Heslo nebylo změněno.").arg(QDir::toNativeSeparators(folder)));
        return Refused;
    }

    const QString unchanged = QStringLiteral(" Heslo nebylo změněno.");

    if (checkOnly) {
        // Says only whether the setting can be used: the hash stays out of sight.
        const QString problem = platform::AdminSettingProblem(folder);
        if (!problem.isEmpty()) {
            Complain(platform::DescribeAdminSettingProblem(folder, problem));
            return Refused;
        }
        Say(QStringLiteral("Nastavení hesla %1 je v pořádku.")
                .arg(QDir::toNativeSeparators(platform::AdminSettingPath(folder))));
        return Success;
    }

    // Asked before the password, so that a pupil is not made to type one for
    // nothing. The effective ids count, as under sudo.
    if (faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0) {
        Complain(QStringLiteral("Do složky %1 nemáte právo zapisovat, proto zde heslo změnit nemůžete. "
                                "Heslo mění učitel s právy správce příkazem: sudo kvizomat-heslo.")
                     .arg(QDir::toNativeSeparators(folder))
                 + unchanged);
        return Refused;
    }

    const bool interactive = isatty(STDIN_FILENO) != 0;

    const Entry first = ReadPassword(interactive, QStringLiteral("Nové heslo pro admin sekci: "));
    if (first.problem != Entry::Problem::None) {
        Complain(ProblemText(first.problem) + unchanged);
        return Refused;
    }
    if (first.password.isEmpty()) {
        Complain(QStringLiteral("Heslo nesmí být prázdné.") + unchanged);
        return Refused;
    }
    const Entry second = ReadPassword(interactive, QStringLiteral("Zadejte nové heslo znovu: "));
    if (second.problem != Entry::Problem::None) {
        Complain(ProblemText(second.problem) + unchanged);
        return Refused;
    }
    if (second.password != first.password) {
        Complain(QStringLiteral("Zadaná hesla se neshodují.") + unchanged);
        return Refused;
    }

    QString error;
    if (!platform::WriteAdminSetting(folder, platform::HashAdminPassword(first.password), &error)) {
        Complain(error + unchanged);
        return Refused;
    }
    Say(QStringLiteral("Heslo pro admin sekci bylo změněno (uloženo do %1). Platí od příštího přihlášení.")
            .arg(QDir::toNativeSeparators(QDir(folder).filePath(QString::fromLatin1(platform::AdminSettingFileName)))));
    return Success;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Qt Core only, for the executable's folder and the arguments: no display needed.
    QCoreApplication application(argc, argv);
    try {
        return Run(QCoreApplication::arguments());
    } catch (const std::exception&) {
        // The reason may come from the hashing, which knows the password: keep it out.
        Complain(QStringLiteral("Heslo se nepodařilo uložit. Heslo nebylo změněno."));
        return Refused;
    }
}
