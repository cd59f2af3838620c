#pragma once

#include <functional>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/platform.h"

// A platform for tests: a fixed clock, a temporary program folder, recorded
// dialogs answered from a script, and no real desktop.
class FakePlatform : public platform::Platform {
public:
    enum class Kind { Warning, Error, Information, Confirmation };
    struct Message {
        Kind kind;
        QString text;
    };

    FakePlatform();

    // Program folder: a fresh temporary folder, ending in '/'.
    QString ProgramFolder() const override { return programFolder; }
    int WorkAreaHeight() const override { return workAreaHeight; }
    QMargins FrameMargins(const QWidget& window) const override;
    QTime CurrentTime() const override { return now; }
    kvizomat::TimeFormat LongTimeFormat() const override { return timeFormat; }
    QString UserName() const override { return userName; }
    QString ComputerName() const override { return computerName; }
    void OpenLink(const QString& url) override { openedLinks << url; }
    void CopyToClipboard(const QString& text) override { clipboard = text; }
    void Warning(const QString& text) override { Record(Kind::Warning, text); }
    void Error(const QString& text) override { Record(Kind::Error, text); }
    void Information(const QString& text) override { Record(Kind::Information, text); }
    bool Confirmation(const QString& text) override;
    int ShowModal(QDialog& dialog) override;

    // Copies the sample question files (and the help file) into the program folder.
    void InstallSampleData() const;
    // Writes a question file of the given bytes into the program folder.
    void WriteProgramFile(const QString& name, const QByteArray& bytes) const;

    QStringList TextsOf(Kind kind) const;

    QTemporaryDir folder;
    QString programFolder;
    int workAreaHeight = 1000;
    // The main window's frame once shown; the offscreen platform draws none.
    QMargins frameMargins;
    QTime now{9, 5, 37};
    kvizomat::TimeFormat timeFormat{"h:mm:ss", "AM", "PM"};
    QString userName = QStringLiteral("zak");
    QString computerName = QStringLiteral("ucebna-01");

    QStringList openedLinks;
    QString clipboard;
    QList<Message> messages;
    QList<QDialog*> modalsShown;

    // Answer to each confirmation (true = Yes).
    bool confirmationAnswer = true;
    // Runs while a message is "open" (the clock may tick meanwhile).
    std::function<void(const Message&)> whileMessageOpen;
    // Runs while a modal dialog is shown; the dialog then closes with Accepted.
    std::function<void(QDialog&)> whileModalOpen;

private:
    void Record(Kind kind, const QString& text);
};
