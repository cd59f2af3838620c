/*
 * Checks the about box's two read-only link fields, the popup menu that can be opened three ways,
 * that menu's two items, and how Enter and Escape behave. Each test builds fresh windows with the
 * main window hidden, and then shows and exposes the box. Cleanup closes the menu and the box,
 * fails on any top-level window still visible, and destroys the windows last. Every check on
 * links, clipboard and messages reads the fake platform's records, so nothing reaches a real mail
 * client or browser.
 */
#include <optional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/windows_fixture.h"
#include "test/test.h"
#include "test_about/test_about.h"

namespace {

// The texts the two fields are expected to hold when the box opens.
const QString kEmail = QStringLiteral("kontakt@kvizomat.example");
const QString kWeb = QStringLiteral("https://kvizomat.example/");

// The three ways to open PopupMenu1.
enum class Opener { LeftClickOnEmail, RightClickOnEmail, RightClickOnWeb };

}  // namespace

// Registering the enum lets it be used as a data column of type Opener in the data-driven tests.
Q_DECLARE_METATYPE(Opener)

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leftClickOnEmailOpensMenuOnly();
    void emailMenuOpensAboveTheField_data();
    void emailMenuOpensAboveTheField();
    void rightClickOpensMenuAtMouse_data();
    void rightClickOpensMenuAtMouse();
    void sendMailStartsMailToAddress_data();
    void sendMailStartsMailToAddress();
    void copyPutsAddressOnClipboard_data();
    void copyPutsAddressOnClipboard();
    void leftClickOnWebOpensItAtOnce();
    void typingChangesNothing_data();
    void typingChangesNothing();
    void enterPressesOk_data();
    void enterPressesOk();
    void escapeKeepsBoxOpen_data() { enterPressesOk_data(); }
    void escapeKeepsBoxOpen();

private:
    // Opens PopupMenu1 the given way and waits until it is on the screen.
    void OpenMenu(Opener opener);
    // The box's control `name` with the keyboard focus in the active box, or null.
    QWidget* FocusedControl(const QString& name);
    // Chooses an item the way the user does, by clicking it in the open menu.
    void ClickMenuItem(QAction* item);

    // Kept in an optional so that init can build the fixture and cleanup can destroy it after the
    // visibility checks have run.
    std::optional<WindowsFixture> windows_;
};

void TestAboutBox::init()
{
    windows_.emplace(WindowsFixture::MainWindow::Hidden);
    AboutBox->show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
}

void TestAboutBox::cleanup()
{
    // The global box pointer is tested before use, because cleanup also runs when init has failed.
    if (AboutBox) {
        AboutBox->PopupMenu1->hide();
        AboutBox->hide();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Any visible top-level window fails the test and is named in the message, so a menu or dialog
    // left open is reported where it happened.
    for (QWidget* window : windows)
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName() + QStringLiteral(" left open")));
    windows_.reset();
}

void TestAboutBox::OpenMenu(Opener opener)
{
    switch (opener) {
    case Opener::LeftClickOnEmail:
        // A plain left click at the field's centre must be enough to open the menu.
        QTest::mouseClick(AboutBox->Edit1, Qt::LeftButton, {}, AboutBox->Edit1->rect().center());
        break;
    case Opener::RightClickOnEmail:
    case Opener::RightClickOnWeb: {
        QLineEdit* field = opener == Opener::RightClickOnEmail ? AboutBox->Edit1 : AboutBox->Edit2;
        // The same field-local point is used by rightClickOpensMenuAtMouse, which expects the
        // menu's top-left at its global position.
        const QPoint position(10, 5);
        // The context-menu event is built and sent directly, so no real right-button press is
        // needed.
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, field->mapToGlobal(position));
        QApplication::sendEvent(field, &event);
        break;
    }
    }
    // The menu must already be visible when the click or event returns; only its exposure on
    // screen is awaited.
    QVERIFY(AboutBox->PopupMenu1->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox->PopupMenu1));
}

void TestAboutBox::ClickMenuItem(QAction* item)
{
    QMenu* menu = AboutBox->PopupMenu1;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // Clicking an item closes the menu, possibly asynchronously, so the test waits for it to
    // close.
    QTRY_VERIFY(!menu->isVisible());
}

void TestAboutBox::leftClickOnEmailOpensMenuOnly()
{
    OpenMenu(Opener::LeftClickOnEmail);
    // A left click on the e-mail field opens no link and leaves the clipboard untouched. The menu
    // holds exactly the send and copy items, in that order.
    QCOMPARE(windows_->system().openedLinks, QStringList());
    QCOMPARE(windows_->system().clipboard, QString());
    QCOMPARE(AboutBox->PopupMenu1->actions(),
             (QList<QAction*>{AboutBox->Poslatemail1, AboutBox->copyToClipbrd}));
    QCOMPARE(AboutBox->Poslatemail1->text(), QStringLiteral("Poslat email"));
    QCOMPARE(AboutBox->copyToClipbrd->text(), QStringLiteral("Kopírovat adresu do schránky"));
}

void TestAboutBox::emailMenuOpensAboveTheField_data()
{
    QTest::addColumn<QPoint>("boxPosition");
    QTest::addColumn<QPoint>("menuPosition");

    // The box's outer top-left + Panel1 (8, 8) + Edit1 (17, 224), 20 px up.
    QTest::newRow("near the corner") << QPoint(0, 0) << QPoint(25, 212);
    // The same offsets as the first row: 150 + 8 + 17 = 175 and 90 + 8 + 224 - 20 = 302.
    QTest::newRow("inside the screen") << QPoint(150, 90) << QPoint(175, 302);
}

void TestAboutBox::emailMenuOpensAboveTheField()
{
    QFETCH(QPoint, boxPosition);
    QFETCH(QPoint, menuPosition);

    AboutBox->move(boxPosition);
    // Moving a top-level window can take effect asynchronously, so the test waits for it before
    // computing the expected point.
    QTRY_COMPARE(AboutBox->pos(), boxPosition);
    // The point the box computes must equal the data row's value before the menu is opened, and
    // the menu must then appear exactly there.
    QCOMPARE(AboutBox->EmailMenuPoint(), menuPosition);

    OpenMenu(Opener::LeftClickOnEmail);
    QCOMPARE(AboutBox->PopupMenu1->pos(), menuPosition);
}

void TestAboutBox::rightClickOpensMenuAtMouse_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::newRow("e-mail field") << Opener::RightClickOnEmail;
    QTest::newRow("web field") << Opener::RightClickOnWeb;
}

void TestAboutBox::rightClickOpensMenuAtMouse()
{
    QFETCH(Opener, opener);
    QLineEdit* field = opener == Opener::RightClickOnEmail ? AboutBox->Edit1 : AboutBox->Edit2;

    OpenMenu(opener);
    // A right click places the menu at the mouse and opens no link, whichever field is clicked.
    QCOMPARE(AboutBox->PopupMenu1->pos(), field->mapToGlobal(QPoint(10, 5)));
    QCOMPARE(windows_->system().openedLinks, QStringList());
}

void TestAboutBox::sendMailStartsMailToAddress_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::newRow("left click on e-mail") << Opener::LeftClickOnEmail;
    QTest::newRow("right click on e-mail") << Opener::RightClickOnEmail;
    QTest::newRow("right click on web") << Opener::RightClickOnWeb;
}

void TestAboutBox::sendMailStartsMailToAddress()
{
    QFETCH(Opener, opener);

    OpenMenu(opener);
    ClickMenuItem(AboutBox->Poslatemail1);
    // Whichever field opened the menu, sending mail opens a single mailto link with the box's
    // e-mail address and a fixed subject. It copies nothing and shows no message.
    QCOMPARE(windows_->system().openedLinks, QStringList{QStringLiteral("mailto:kontakt@kvizomat.example?subject=Hodiny&body=")});
    QCOMPARE(windows_->system().clipboard, QString());
    QCOMPARE(windows_->system().messages.size(), 0);
}

void TestAboutBox::copyPutsAddressOnClipboard_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<int>("caret");

    // After copying, the caret ends at position 20 and the three selected characters are
    // deselected.
    QTest::newRow("left click on e-mail") << Opener::LeftClickOnEmail << kEmail << 20;
    QTest::newRow("right click on e-mail") << Opener::RightClickOnEmail << kEmail << 20;
    QTest::newRow("right click on web: still the e-mail") << Opener::RightClickOnWeb << kEmail << 20;
    // The caret cannot go beyond the end of a shorter text.
    QTest::newRow("text shorter than 20") << Opener::LeftClickOnEmail << QStringLiteral("ja@skola.cz") << 11;
}

void TestAboutBox::copyPutsAddressOnClipboard()
{
    QFETCH(Opener, opener);
    QFETCH(QString, fieldText);
    QFETCH(int, caret);

    QLineEdit* email = AboutBox->Edit1;
    QCOMPARE(email->text(), kEmail);
    // The field's text is replaced first, so the clipboard must receive the field's current text
    // rather than the constant.
    email->setText(fieldText);
    email->setSelection(0, 3);

    OpenMenu(opener);
    ClickMenuItem(AboutBox->copyToClipbrd);
    QCOMPARE(windows_->system().clipboard, fieldText);
    QCOMPARE(email->cursorPosition(), caret);
    QVERIFY(!email->hasSelectedText());
    QCOMPARE(email->text(), fieldText);
    // Copying must not touch the web field's selection.
    QCOMPARE(AboutBox->Edit2->selectedText(), QString());
    QCOMPARE(windows_->system().openedLinks, QStringList());
}

void TestAboutBox::leftClickOnWebOpensItAtOnce()
{
    QCOMPARE(AboutBox->Edit2->text(), kWeb);
    // A left click on the web field opens its link at once and shows no menu.
    QTest::mouseClick(AboutBox->Edit2, Qt::LeftButton, {}, AboutBox->Edit2->rect().center());
    QCOMPARE(windows_->system().openedLinks, QStringList{kWeb});
    QVERIFY(!AboutBox->PopupMenu1->isVisible());
    QCOMPARE(windows_->system().messages.size(), 0);
}

void TestAboutBox::typingChangesNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("e-mail") << QStringLiteral("Edit1");
    QTest::newRow("web") << QStringLiteral("Edit2");
}

void TestAboutBox::typingChangesNothing()
{
    QFETCH(QString, field);
    // The field is looked up by its object name, which must be Edit1 or Edit2.
    auto* edit = AboutBox->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    QVERIFY(edit->isReadOnly());
    const QString before = edit->text();

    edit->setFocus();
    // The caret goes to the end without selecting, so typed letters would append. The later keys
    // try to delete, select all and cut; because the field is read-only, none of them may alter
    // the text.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), before);
}

// Returns null when no child has that name, when the box cannot be made active, or when the focus
// does not land on the child. Callers report the name through QVERIFY2.
QWidget* TestAboutBox::FocusedControl(const QString& name)
{
    auto* target = AboutBox->findChild<QWidget*>(name);
    if (!target)
        return nullptr;
    AboutBox->activateWindow();
    if (!QTest::qWaitForWindowActive(AboutBox))
        return nullptr;
    target->setFocus();
    return target->hasFocus() ? target : nullptr;
}

void TestAboutBox::enterPressesOk_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("OK button") << QStringLiteral("OKButton");
    QTest::newRow("e-mail field") << QStringLiteral("Edit1");
    QTest::newRow("web field") << QStringLiteral("Edit2");
}

void TestAboutBox::enterPressesOk()
{
    QFETCH(QString, focused);
    QWidget* target = FocusedControl(focused);
    QVERIFY2(target, qPrintable(focused));

    // Return pressed in any of the three controls must click OK exactly once, hide the box and
    // leave the result Accepted.
    QSignalSpy clicked(AboutBox->OKButton, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(AboutBox->isHidden());
    QCOMPARE(AboutBox->result(), int(QDialog::Accepted));
    QCOMPARE(windows_->system().openedLinks, QStringList());
}

void TestAboutBox::escapeKeepsBoxOpen()
{
    QFETCH(QString, focused);
    QWidget* target = FocusedControl(focused);
    QVERIFY2(target, qPrintable(focused));

    // Escape must neither emit rejected nor hide the box, whichever control has the focus.
    QSignalSpy rejected(AboutBox, &QDialog::rejected);
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(windows_->system().openedLinks, QStringList());
}

// Supplies main(), which creates the QApplication that every fixture needs.
QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
