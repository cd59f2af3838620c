#pragma once

#include <QDialog>
#include <QPoint>

class QAction;
class QEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The about box: product, version, author and the two contact links.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;
    TAboutBox(const TAboutBox&) = delete;
    TAboutBox& operator=(const TAboutBox&) = delete;

    // Handlers, named after their control and event.
    void Edit1Click(QObject* Sender);
    void Edit2Click(QObject* Sender);
    void Poslatemail1Click(QObject* Sender);
    void copyToClipbrdClick(QObject* Sender);

    // Where a left click on the e-mail field opens the menu: the box's outer
    // top-left plus the field's layout position, 20 px higher. The frame and
    // title bar are not counted, so the menu lands just above the field.
    QPoint EmailMenuPoint() const;

    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* OKButton = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Poslatemail1 = nullptr;
    QAction* copyToClipbrd = nullptr;

protected:
    // Left clicks on the two link fields.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Only OK, Enter and the close button close the box; Escape does not.
    void keyPressEvent(QKeyEvent* event) override;
    // Gives ProgramIcon its picture for the screen it shows on.
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
};

// The program-wide instance, set when start-up creates the box.
extern TAboutBox* AboutBox;
