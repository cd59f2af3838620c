/*
 * Builds the program's windows over a fake platform that stays installed for the fixture's
 * lifetime, stops the real timer so tests drive the clock through Tick, and tears the windows down
 * before uninstalling the platform.
 */
#include "support/windows_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "test/program.h"
#include "test/test.h"

WindowsFixture::WindowsFixture(MainWindow mainWindow)
    : system_(std::make_unique<FakePlatform>())
    , installed_(std::make_unique<platform::ScopedPlatform>(*system_))
{
    // Fonts are set up once per process, because the application object outlives every fixture.
    static bool fontsReady = false;
    if (!fontsReady) {
        kvizomat::SetUpFonts(*qApp);
        fontsReady = true;
    }
    kvizomat::CreateWindows();
    Form1->Timer1->stop();
    if (mainWindow == MainWindow::Hidden)
        return;
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        qWarning("main window was not exposed");
}

WindowsFixture::~WindowsFixture()
{
    kvizomat::DestroyWindows();
    // The fake platform is uninstalled only after the windows are destroyed.
    installed_.reset();
}

TForm1& WindowsFixture::form()
{
    return *Form1;
}

void WindowsFixture::Tick(int count)
{
    for (int i = 0; i < count; ++i)
        Form1->Timer1Timer(Form1->Timer1);
}

void WindowsFixture::StartTest()
{
    system_->InstallSampleData();
    Form1->Button5->click();
}

bool NoStrayWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return false;
    return true;
}
