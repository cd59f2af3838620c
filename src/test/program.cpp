/*
 * Starts the program: builds a QApplication that sees only the program's name, installs Qt's
 * translations and the fonts, creates the windows, shows the main one and runs the message loop.
 * The windows are made after the application exists and destroyed before it goes out of scope, so
 * no widget outlives it.
 */
#include "test/program.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "platform/fonts.h"
#include "test/test.h"
#include "test_about/test_about.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace kvizomat {

void SetUpFonts(QApplication& application)
{
    platform::InstallFontSubstitutions();
    application.setFont(platform::SansFont(11));
}

QTranslator* InstallToolkitTranslations(QCoreApplication& application, const QLocale& locale)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // A translator that failed to load or install is freed now instead of staying with the
        // application until exit.
        delete translator;
        return nullptr;
    }
    return translator;
}

void CreateWindows()
{
    Form1 = new TForm1;
    // Parentless, so that each dialog centres on the screen.
    AboutBox = new TAboutBox;
    AboutBox1 = new TAboutBox1;
}

void DestroyWindows()
{
    delete AboutBox1;
    AboutBox1 = nullptr;
    delete AboutBox;
    AboutBox = nullptr;
    delete Form1;
    Form1 = nullptr;
}

int RunProgram(int argc, char** argv, const std::function<void()>& afterFirstShow)
{
    char fallbackName[] = "kvizomat";
    // Qt keeps references to qtArgc and qtArgv, so both must live as long as the application does.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    InstallToolkitTranslations(application, QLocale::system());
    QApplication::setApplicationName(QStringLiteral("Kvizomat"));
    SetUpFonts(application);

    CreateWindows();
    // The main window's own icon, shared.
    QApplication::setWindowIcon(Form1->windowIcon());
    Form1->show();
    if (afterFirstShow)
        QTimer::singleShot(0, afterFirstShow);
    const int exitCode = QApplication::exec();
    DestroyWindows();
    return exitCode;
}

}  // namespace kvizomat
