// The program reads no command line: Qt's own options given to it change
// nothing. Runs the whole program (as main() does) with such options and
// looks at the application once the main window is shown.
#include <cstdio>

#include <QApplication>
#include <QStyle>

#include "test/program.h"

int main(int, char** argv)
{
    char reverse[] = "-reverse";
    char styleOption[] = "-style";
    char styleName[] = "windows";
    char* arguments[] = {argv[0], reverse, styleOption, styleName, nullptr};
    int count = 4;

    QStringList failures;
    const int exitCode = kvizomat::RunProgram(count, arguments, [&failures, &argv] {
        if (QCoreApplication::arguments() != QStringList{QString::fromLocal8Bit(argv[0])})
            failures << QStringLiteral("arguments: ") + QCoreApplication::arguments().join(QLatin1Char(' '));
        if (QGuiApplication::layoutDirection() != Qt::LeftToRight)
            failures << QStringLiteral("-reverse was applied");
        if (QApplication::style()->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) == 0)
            failures << QStringLiteral("-style was applied");
        // Leaves the loop without closing the window, which would ask first.
        QCoreApplication::exit(failures.isEmpty() ? 0 : 1);
    });
    for (const QString& failure : failures)
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
    std::printf("%s\n", exitCode == 0 ? "PASS: Qt options on the command line are ignored" : "FAIL");
    return exitCode;
}
