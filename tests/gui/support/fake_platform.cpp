/*
 * Implements the parts of the test platform that are not inline. Message dialogs are recorded in
 * messages, and confirmations are answered from confirmationAnswer. A modal dialog is shown only
 * long enough to run whileModalOpen and always returns Accepted. Program files go into the
 * temporary folder the object creates.
 */
#include "support/fake_platform.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

FakePlatform::FakePlatform()
{
    // The trailing slash lets InstallSampleData and WriteProgramFile append file names directly.
    programFolder = folder.path() + QLatin1Char('/');
}

QMargins FakePlatform::FrameMargins(const QWidget& window) const
{
    // A hidden window reports no frame, as a real frame is known only once the window is shown.
    return window.isVisible() ? frameMargins : QMargins();
}

bool FakePlatform::Confirmation(const QString& text)
{
    Record(Kind::Confirmation, text);
    return confirmationAnswer;
}

int FakePlatform::ShowModal(QDialog& dialog)
{
    modalsShown << &dialog;
    dialog.show();
    // Waiting for exposure lets whileModalOpen work on a visible dialog; a timeout only warns.
    if (!QTest::qWaitForWindowExposed(&dialog))
        qWarning("modal dialog was not exposed");
    if (whileModalOpen)
        whileModalOpen(dialog);
    dialog.hide();
    return QDialog::Accepted;
}

void FakePlatform::InstallSampleData() const
{
    const QDir data(QStringLiteral(KVIZOMAT_DATA_DIR));
    for (const QString& name : data.entryList({QStringLiteral("*.dll")}, QDir::Files)) {
        // QFile::copy does not overwrite, so a file already in the folder keeps its contents.
        QFile::copy(data.filePath(name), programFolder + name);
    }
}

void FakePlatform::WriteProgramFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(programFolder + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(bytes);
}

QStringList FakePlatform::TextsOf(Kind kind) const
{
    QStringList texts;
    for (const Message& message : messages)
        if (message.kind == kind)
            texts << message.text;
    return texts;
}

void FakePlatform::Record(Kind kind, const QString& text)
{
    const Message message{kind, text};
    // The message is stored before the hook runs, so whileMessageOpen already finds it in
    // messages.
    messages << message;
    if (whileMessageOpen)
        whileMessageOpen(message);
}
