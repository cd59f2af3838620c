#include "test/program.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QTimer>

#include "test/test.h"
#include "test_about/test_about.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace kvizomat {

void SetUpFonts(QApplication& application)
{
    // Liberation fonts share the metrics of the fonts the layout was drawn
    // with, so texts fit their designed widths.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    windowFont.setStyleHint(QFont::SansSerif);
    application.setFont(windowFont);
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
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvizomat"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/keyboard.svg")));
    SetUpFonts(application);

    CreateWindows();
    Form1->show();
    if (afterFirstShow)
        QTimer::singleShot(0, afterFirstShow);
    const int exitCode = QApplication::exec();
    DestroyWindows();
    return exitCode;
}

}  // namespace kvizomat
