#pragma once

#include <QMargins>
#include <QString>
#include <QTime>

#include "core/clock_text.h"

class QDialog;
class QWidget;

namespace platform {

// Everything the windows need from the operating system and the desktop,
// behind one interface so that tests can replace it whole.
class Platform {
public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    // The folder of the running executable, ending in '/'.
    virtual QString ProgramFolder() const = 0;
    // Height of the primary screen's work area (desktop less panels).
    virtual int WorkAreaHeight() const = 0;
    // The title bar and borders that the window manager puts around a shown
    // window; none before it has framed the window.
    virtual QMargins FrameMargins(const QWidget& window) const = 0;

    virtual QTime CurrentTime() const = 0;
    // The locale's long time format, without its time-zone part.
    virtual kvizomat::TimeFormat LongTimeFormat() const = 0;

    // Login name of the session, else the real user's account name; may be empty.
    virtual QString UserName() const = 0;
    // May be empty.
    virtual QString ComputerName() const = 0;

    // Hands a link to the desktop's default program; the outcome is not examined.
    virtual void OpenLink(const QString& url) = 0;
    virtual void CopyToClipboard(const QString& text) = 0;

    // The modal message dialog in its four kinds; each waits until it closes.
    virtual void Warning(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    // Yes and No; true only for Yes.
    virtual bool Confirmation(const QString& text) = 0;

    // Shows a dialog modally and returns its result when it has closed.
    virtual int ShowModal(QDialog& dialog) = 0;
};

// One line on standard error for whoever looks after the computer; the pupil
// at the screen does not see it.
void TellAdministrator(const QString& line);

// The platform in force: the real one unless a test installed another.
Platform& Current();

// Installs a replacement for as long as it lives (tests).
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* previous_;
};

// The real desktop: Qt, POSIX and the message boxes.
class SystemPlatform : public Platform {
public:
    QString ProgramFolder() const override;
    int WorkAreaHeight() const override;
    QMargins FrameMargins(const QWidget& window) const override;
    QTime CurrentTime() const override;
    kvizomat::TimeFormat LongTimeFormat() const override;
    QString UserName() const override;
    QString ComputerName() const override;
    void OpenLink(const QString& url) override;
    void CopyToClipboard(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    void Information(const QString& text) override;
    bool Confirmation(const QString& text) override;
    int ShowModal(QDialog& dialog) override;
};

}  // namespace platform
