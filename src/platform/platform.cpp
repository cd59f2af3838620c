/*
 * Puts the desktop behind one replaceable Platform. Current() returns whichever instance a
 * ScopedPlatform last installed, else one SystemPlatform made on first use. Each ScopedPlatform
 * saves the pointer it replaces and puts it back when destroyed, so nested scopes must end in
 * reverse order of creation. SystemPlatform answers through Qt and POSIX calls, and all four
 * message kinds go through one plain-text message box.
 */
#include "platform/platform.h"

#include <climits>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Not owned; null means the system platform is in force.
Platform* installed = nullptr;

Platform& SystemInstance()
{
    // Built on the first call that finds nothing installed, so tests that always install a
    // replacement never create it.
    static SystemPlatform system;
    return system;
}

// The message dialog: parentless, so it centres on the screen; texts are
// shown exactly as given, never as rich text.
QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // exec() returns the clicked standard button's value, hence the cast.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void TellAdministrator(const QString& line)
{
    // The application name goes first, as in "name: line\n", encoded as UTF-8 whatever the locale.
    const QByteArray bytes = QCoreApplication::applicationName().toUtf8() + ": " + line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

Platform& Current()
{
    return installed ? *installed : SystemInstance();
}

ScopedPlatform::ScopedPlatform(Platform& replacement)
    : previous_(installed)
{
    // The replacement must outlive this object, since Current() hands out references to it.
    installed = &replacement;
}

ScopedPlatform::~ScopedPlatform()
{
    // Restores the earlier pointer rather than null, so an outer replacement comes back into
    // force.
    installed = previous_;
}

QString SystemPlatform::ProgramFolder() const
{
    // Qt reads the running executable's path (/proc/self/exe on Linux), so the
    // current directory plays no part.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

int SystemPlatform::WorkAreaHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the height is unbounded, so any window height compared against it fits.
    return screen ? screen->availableGeometry().height() : INT_MAX;
}

QMargins SystemPlatform::FrameMargins(const QWidget& window) const
{
    const QWindow* handle = window.windowHandle();
    // A window not yet created has no handle and so no frame.
    return handle ? handle->frameMargins() : QMargins();
}

QTime SystemPlatform::CurrentTime() const
{
    return QTime::currentTime();
}

kvizomat::TimeFormat SystemPlatform::LongTimeFormat() const
{
    const QLocale locale = QLocale::system();
    kvizomat::TimeFormat format;
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    // Newer locale data puts a (narrow) no-break space before AM/PM; the
    // question-set selection counts on a plain blank there.
    pattern.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    // An empty locale pattern leaves the TimeFormat's own default pattern in place.
    if (!pattern.isEmpty())
        format.pattern = pattern.toStdString();
    format.amDesignator = locale.amText().toStdString();
    format.pmDesignator = locale.pmText().toStdString();
    return format;
}

QString SystemPlatform::UserName() const
{
    // The session's login name first; without a controlling terminal (a
    // desktop session may have none) the real user's account name.
    std::vector<char> buffer(LOGIN_NAME_MAX + 1, '\0');
    // getlogin_r fails without a controlling terminal; an empty name also falls through to the
    // account lookup.
    if (getlogin_r(buffer.data(), buffer.size()) == 0 && buffer[0] != '\0')
        return QString::fromLocal8Bit(buffer.data());

    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, so 16384 bytes are used then.
    buffer.assign(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // found stays null when the user ID has no account entry.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return {};
}

QString SystemPlatform::ComputerName() const
{
    char name[HOST_NAME_MAX + 1] = {};
    // One byte less than the zeroed buffer, so a truncated name still ends in a zero byte.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

void SystemPlatform::OpenLink(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

void SystemPlatform::CopyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void SystemPlatform::Warning(const QString& text)
{
    ShowMessage(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void SystemPlatform::Error(const QString& text)
{
    ShowMessage(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void SystemPlatform::Information(const QString& text)
{
    ShowMessage(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool SystemPlatform::Confirmation(const QString& text)
{
    // Yes is the default button, so Enter confirms.
    return ShowMessage(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

int SystemPlatform::ShowModal(QDialog& dialog)
{
    return dialog.exec();
}

}  // namespace platform
