#include <optional>
#include <memory>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/windows_fixture.h"
#include "test/test.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace {

// Names of the review panel's controls that are not hidden, sorted.
QStringList VisibleInReviewPanel()
{
    // Only direct children count, so a label's own children never appear in the list. isHidden is
    // used rather than isVisible because it reads the widget's own hidden flag, which still works
    // while the dialog itself is not shown.
    QStringList names;
    for (QWidget* child : AboutBox1->GroupBox3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            names << child->objectName();
    // Sorting makes the comparison independent of child creation order; the expected lists below
    // are sorted the same way.
    names.sort();
    return names;
}

QStringList ReviewTexts()
{
    // Order is Label5 to Label8, the same order in which a solution's four source lines are
    // placed.
    return {AboutBox1->Label5->text(), AboutBox1->Label6->text(), AboutBox1->Label7->text(),
            AboutBox1->Label8->text()};
}

QStringList SourceLines(int first, int count)
{
    QStringList lines;
    for (int line = first; line < first + count; ++line)
        lines << QStringLiteral("line %1").arg(line);
    return lines;
}

const QStringList PromptView = {QStringLiteral("Label13")};
const QStringList NoteView = {QStringLiteral("Label1")};
const QStringList AnswerLinesOnly = {QStringLiteral("Label5"), QStringLiteral("Label6"), QStringLiteral("Label7"),
                                     QStringLiteral("Label8")};
// What the four answer labels hold before any solution has been shown; a note or the prompt leaves
// them unchanged.
const QStringList DesignedReviewTexts = {QStringLiteral("Otázka"), QStringLiteral("a)   Odpoved a"),
                                         QStringLiteral("b)   Odpoved b"), QStringLiteral("c)   Odpoved c")};

QStringList SolutionView(const QString& marker)
{
    // The marker shape differs per question, so it is added to the four labels and the list is
    // re-sorted to match VisibleInReviewPanel.
    QStringList names = AnswerLinesOnly;
    names << marker;
    names.sort();
    return names;
}

QString Caption(int q)
{
    return QStringLiteral("Řešení otázky číslo %1").arg(q);
}

}  // namespace

// Each test runs against fresh windows built by init and torn down by cleanup.
class TestResultsDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndGrid();
    void glyphs_data();
    void glyphs();
    void promptViewOnEveryShowing_data();
    void promptViewOnEveryShowing();
    void solutionView_data();
    void solutionView();
    void correctAnswerNote_data();
    void correctAnswerNote();
    void reviewSequence();
    void sameClickTwice_data();
    void sameClickTwice();
    void shortQuestionSource_data();
    void shortQuestionSource();
    void questionTextsShownAsStored_data();
    void questionTextsShownAsStored();
    void modalShowingClosesOnlyByOk();

private:
    void FillQuestionSource(const QStringList& lines);
    // Each question shows exactly one of its two buttons, as the evaluation leaves them.
    void SetAnswerGrid(const QList<int>& wronglyAnswered);
    bool ShowDialog();
    bool CloseDialog();

    std::optional<WindowsFixture> windows_;
};

void TestResultsDialog::init()
{
    // The main window stays hidden, so only the dialog can become visible during a test.
    windows_.emplace(WindowsFixture::MainWindow::Hidden);
    // 75 lines cover all 15 questions: question 15 reads up to index 74, the last one.
    FillQuestionSource(SourceLines(0, 75));
}

void TestResultsDialog::cleanup()
{
    // Visible windows are collected before the fixture is reset, since the reset destroys them.
    // The check comes after the reset so the windows are torn down even when the check fails.
    QStringList visibleWindows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            visibleWindows << window->objectName() + QLatin1Char(' ') + window->windowTitle();
    windows_.reset();
    QVERIFY2(visibleWindows.isEmpty(), qPrintable(visibleWindows.join(QStringLiteral(", "))));
}

void TestResultsDialog::FillQuestionSource(const QStringList& lines)
{
    // Clearing first makes the list replace the source instead of appending to it.
    Form1->ListBox1->clear();
    Form1->ListBox1->addItems(lines);
}

void TestResultsDialog::SetAnswerGrid(const QList<int>& wronglyAnswered)
{
    // An empty list leaves every right-answer button shown; a number listed twice has the same
    // effect as listing it once.
    for (int q = 1; q <= 15; ++q) {
        AboutBox1->RightAnswerButton(q)->setVisible(!wronglyAnswered.contains(q));
        AboutBox1->WrongAnswerButton(q)->setVisible(wronglyAnswered.contains(q));
    }
}

bool TestResultsDialog::ShowDialog()
{
    AboutBox1->show();
    // Returns false if the dialog is not exposed within QTest's default timeout.
    return QTest::qWaitForWindowExposed(AboutBox1);
}

bool TestResultsDialog::CloseDialog()
{
    AboutBox1->OKButton->click();
    // Succeeds only when the OK click both hid the dialog and set the Accepted result.
    return AboutBox1->isHidden() && AboutBox1->result() == QDialog::Accepted;
}

void TestResultsDialog::windowAndGrid()
{
    QCOMPARE(AboutBox1->windowTitle(), QStringLiteral("Vyhodnocení testu"));
    // Equal minimum and maximum sizes pin the window to one size.
    QCOMPARE(AboutBox1->minimumSize(), QSize(468, 498));
    QCOMPARE(AboutBox1->maximumSize(), QSize(468, 498));
    QVERIFY(AboutBox1->OKButton->isDefault());
    QCOMPARE(AboutBox1->OKButton->geometry(), QRect(191, 460, 75, 25));

    // Both buttons of a question share its grid cell; neighbours overlap by a pixel.
    for (int q = 1; q <= 15; ++q) {
        // Column (q-1)%5, row (q-1)/5, on a 72 by 24 pitch. For q = 7 this gives column 1, row 1,
        // so the cell is (88, 48). It is 73 wide and spans x 88 to 160, where question 8's cell
        // begins, giving the one-pixel overlap.
        const QRect cell(16 + 72 * ((q - 1) % 5), 24 + 24 * ((q - 1) / 5), 73, 25);
        const struct {
            QToolButton* button;
            QString name;
            QString caption;
        } pair[] = {{AboutBox1->RightAnswerButton(q), QStringLiteral("SpeedButton%1").arg(q), QString::number(q)},
                    {AboutBox1->WrongAnswerButton(q), QStringLiteral("SpeedButton%1b").arg(q),
                     QString::number(q) + QStringLiteral("   ")}};
        for (const auto& expected : pair) {
            QToolButton* button = expected.button;
            QVERIFY(button);
            QCOMPARE(button->objectName(), expected.name);
            // The name must also find this very button when looked up, so no earlier child carries
            // the same name.
            QCOMPARE(AboutBox1->findChild<QToolButton*>(expected.name), button);
            QCOMPARE(button->parentWidget(), AboutBox1->GroupBox2);
            QCOMPARE(button->geometry(), cell);
            QCOMPARE(button->text(), expected.caption);
            QVERIFY(button->autoRaise());
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    // The ruling lines lie above the buttons: a point of a line inside a
    // button's cell belongs to the line.
    const struct {
        TShape* line;
        QRect geometry;
    } lines[] = {{AboutBox1->Shape8, {16, 24, 361, 1}},  {AboutBox1->Shape5, {16, 48, 361, 1}},
                 {AboutBox1->Shape4, {16, 72, 361, 1}},  {AboutBox1->Shape11, {16, 96, 361, 1}},
                 {AboutBox1->Shape13, {16, 24, 1, 73}},  {AboutBox1->Shape10, {88, 24, 1, 73}},
                 {AboutBox1->Shape9, {160, 24, 1, 73}},  {AboutBox1->Shape7, {232, 24, 1, 73}},
                 {AboutBox1->Shape6, {304, 24, 1, 73}},  {AboutBox1->Shape12, {376, 24, 1, 73}}};
    // Horizontal lines lie at y 24, 48, 72 and 96, and vertical ones at x 16 to 376 on the 72
    // pitch, which frames the button cells.
    for (const auto& expected : lines) {
        QCOMPARE(expected.line->geometry(), expected.geometry);
        QVERIFY(expected.line->figure() == TShape::Figure::BlackLine);
        // For Shape8, QRect::center of (16, 24, 361, 1) is (196, 24), which lies inside question
        // 3's cell (160..232, 24..48). childAt returning the line there shows it is stacked above
        // that button.
        const QPoint inside = expected.geometry.center();
        QCOMPARE(AboutBox1->GroupBox2->childAt(inside), expected.line);
    }
}

void TestResultsDialog::glyphs_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("symbol");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("ratio");

    // KVIZOMAT_RESOURCES_DIR is supplied by the build. The ratio column selects which glyph the
    // button's icon must yield.
    QTest::newRow("tick") << QStringLiteral(KVIZOMAT_RESOURCES_DIR "/tick.png") << QSize(23, 20) << QColor(178, 178, 178)
                          << QColor(0, 255, 0) << QStringLiteral("SpeedButton1") << 1;
    QTest::newRow("cross") << QStringLiteral(KVIZOMAT_RESOURCES_DIR "/cross.png") << QSize(13, 12) << QColor(213, 213, 213)
                           << QColor(255, 0, 0) << QStringLiteral("SpeedButton1b") << 1;
    // Drawn again at twice the size for high-density screens, same colours.
    QTest::newRow("tick 2x") << QStringLiteral(KVIZOMAT_RESOURCES_DIR "/tick@2x.png") << QSize(46, 40)
                             << QColor(178, 178, 178) << QColor(0, 255, 0) << QStringLiteral("SpeedButton1") << 2;
    QTest::newRow("cross 2x") << QStringLiteral(KVIZOMAT_RESOURCES_DIR "/cross@2x.png") << QSize(26, 24)
                              << QColor(213, 213, 213) << QColor(255, 0, 0) << QStringLiteral("SpeedButton1b") << 2;
}

void TestResultsDialog::glyphs()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QFETCH(QColor, background);
    QFETCH(QColor, symbol);
    QFETCH(QString, button);
    QFETCH(int, ratio);

    const QImage picture(resource);
    QCOMPARE(picture.size(), size);
    // The files are opaque; the transparency the button shows is derived from the colours alone.
    QVERIFY(!picture.hasAlphaChannel());
    // The bottom-left pixel is taken as a known background pixel.
    QCOMPARE(picture.pixelColor(0, size.height() - 1), background);

    // Two exact colours only; the symbol covers a fair part of the picture.
    int symbolPixels = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            QVERIFY2(colour == background || colour == symbol,
                     qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(colour.name())));
            symbolPixels += colour == symbol;
        }
    // For the 23 by 20 tick this accepts 46 to 230 symbol pixels.
    QVERIFY(symbolPixels >= size.width() * 2);
    QVERIFY(symbolPixels <= size.width() * size.height() / 2);
    if (ratio == 2) {
        // Detail of its own, not the 1x glyph with every pixel doubled.
        bool doubled = true;
        // x & ~1 and y & ~1 give the top-left pixel of each 2 by 2 block. If every pixel matches
        // that pixel, the image is a pixel-doubled 1x glyph. The loops stop at the first mismatch.
        for (int y = 0; y < size.height() && doubled; ++y)
            for (int x = 0; x < size.width() && doubled; ++x)
                doubled = picture.pixel(x, y) == picture.pixel(x & ~1, y & ~1);
        QVERIFY(!doubled);
    }

    // On the button only the symbol shows, from the glyph drawn for the ratio.
    const QImage glyph = AboutBox1->findChild<QToolButton*>(button)
                             ->icon()
                             .pixmap(size / ratio, ratio)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // The icon was asked for size/ratio logical pixels at that ratio, so the 2x rows ask for 23 by
    // 20 at 2 and expect the 46 by 40 raster back.
    QCOMPARE(glyph.size(), size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool isSymbol = picture.pixelColor(x, y) == symbol;
            // Symbol pixels must be fully opaque and background pixels fully transparent; no
            // partial alpha is accepted.
            QCOMPARE(qAlpha(glyph.pixel(x, y)), isSymbol ? 255 : 0);
        }
}

void TestResultsDialog::promptViewOnEveryShowing_data()
{
    QTest::addColumn<QString>("clickBeforeClosing");
    QTest::addColumn<QStringList>("textsAfter");

    QTest::newRow("first showing") << QString() << DesignedReviewTexts;
    QTest::newRow("solution was open") << QStringLiteral("SpeedButton7b") << SourceLines(31, 4);
    QTest::newRow("note was open") << QStringLiteral("SpeedButton4") << DesignedReviewTexts;
}

void TestResultsDialog::promptViewOnEveryShowing()
{
    QFETCH(QString, clickBeforeClosing);
    QFETCH(QStringList, textsAfter);

    QVERIFY(ShowDialog());
    if (!clickBeforeClosing.isEmpty()) {
        AboutBox1->findChild<QToolButton*>(clickBeforeClosing)->click();
        // This confirms the click really left the prompt, so finding the prompt after reshowing is
        // due to the new showing.
        QVERIFY(VisibleInReviewPanel() != PromptView);
        QVERIFY(CloseDialog());
        QVERIFY(ShowDialog());
    }

    QCOMPARE(VisibleInReviewPanel(), PromptView);
    QCOMPARE(AboutBox1->GroupBox3->title(), QStringLiteral("Řešení vybrané otázky"));
    QCOMPARE(AboutBox1->Label13->text(), QStringLiteral("Kliknutím na číslo otázky zobrazíte odpověď"));
    // Texts of an earlier review stay, hidden.
    QCOMPARE(ReviewTexts(), textsAfter);
    QVERIFY(CloseDialog());
}

void TestResultsDialog::solutionView_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<QString>("marker");

    const struct {
        int q;
        int firstLine;
        const char* marker;
    } rows[] = {{1, 1, "Shape2"},   {2, 6, "Shape1"},   {3, 11, "Shape3"},  {4, 16, "Shape2"},  {5, 21, "Shape3"},
                {6, 26, "Shape2"},  {7, 31, "Shape1"},  {8, 36, "Shape2"},  {9, 41, "Shape2"},  {10, 46, "Shape1"},
                {11, 51, "Shape2"}, {12, 56, "Shape3"}, {13, 61, "Shape2"}, {14, 66, "Shape1"}, {15, 71, "Shape3"}};
    for (const auto& row : rows)
        QTest::addRow("q%d", row.q) << row.q << row.firstLine << QString::fromLatin1(row.marker);
}

void TestResultsDialog::solutionView()
{
    QFETCH(int, q);
    QFETCH(int, firstLine);
    QFETCH(QString, marker);

    // Only question q is marked wrong, so its wrong-answer button is the one shown.
    SetAnswerGrid({q});
    QVERIFY(ShowDialog());
    AboutBox1->WrongAnswerButton(q)->click();

    QCOMPARE(VisibleInReviewPanel(), SolutionView(marker));
    QCOMPARE(ReviewTexts(), SourceLines(firstLine, 4));
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(q));
    // With the full 75-line source no read goes past the end, so no message is raised.
    QVERIFY(windows_->system().messages.isEmpty());
    QVERIFY(CloseDialog());
}

void TestResultsDialog::correctAnswerNote_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("previousClick");
    QTest::addColumn<QStringList>("textsAfter");

    QTest::newRow("q1 from the prompt") << 1 << QString() << DesignedReviewTexts;
    QTest::newRow("q9 after a solution") << 9 << QStringLiteral("SpeedButton12b") << SourceLines(56, 4);
    QTest::newRow("q15 after another note") << 15 << QStringLiteral("SpeedButton3") << DesignedReviewTexts;
}

void TestResultsDialog::correctAnswerNote()
{
    QFETCH(int, q);
    QFETCH(QString, previousClick);
    QFETCH(QStringList, textsAfter);

    QVERIFY(ShowDialog());
    if (!previousClick.isEmpty())
        AboutBox1->findChild<QToolButton*>(previousClick)->click();
    AboutBox1->RightAnswerButton(q)->click();

    // Only the note line stays shown; the answer labels and any marker are hidden again.
    QCOMPARE(VisibleInReviewPanel(), NoteView);
    QCOMPARE(AboutBox1->Label1->text(), QStringLiteral("Otázka byla zodpovězena správně"));
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(q));
    QCOMPARE(ReviewTexts(), textsAfter);
    QVERIFY(CloseDialog());
}

void TestResultsDialog::reviewSequence()
{
    SetAnswerGrid({2, 3});
    QVERIFY(ShowDialog());

    AboutBox1->SpeedButton2b->click();
    QCOMPARE(VisibleInReviewPanel(), SolutionView(QStringLiteral("Shape1")));
    QCOMPARE(ReviewTexts(), SourceLines(6, 4));
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(2));

    // SpeedButton5 is question 5's right-answer button, shown because 5 is not in the wrong list.
    AboutBox1->SpeedButton5->click();
    QCOMPARE(VisibleInReviewPanel(), NoteView);
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(5));

    AboutBox1->SpeedButton3b->click();
    QCOMPARE(VisibleInReviewPanel(), SolutionView(QStringLiteral("Shape3")));
    QCOMPARE(ReviewTexts(), SourceLines(11, 4));
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(3));
    QVERIFY(CloseDialog());
}

void TestResultsDialog::sameClickTwice_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("right answer") << QStringLiteral("SpeedButton10");
    QTest::newRow("wrong answer") << QStringLiteral("SpeedButton14b");
}

void TestResultsDialog::sameClickTwice()
{
    QFETCH(QString, button);
    QVERIFY(ShowDialog());
    auto* clicked = AboutBox1->findChild<QToolButton*>(button);

    clicked->click();
    const QStringList visible = VisibleInReviewPanel();
    const QStringList texts = ReviewTexts();
    const QString caption = AboutBox1->GroupBox3->title();
    QVERIFY(visible != PromptView);

    // A repeated click of the same button must leave view, texts and caption exactly as the first
    // one did.
    clicked->click();
    QCOMPARE(VisibleInReviewPanel(), visible);
    QCOMPARE(ReviewTexts(), texts);
    QCOMPARE(AboutBox1->GroupBox3->title(), caption);
    QVERIFY(CloseDialog());
}

void TestResultsDialog::shortQuestionSource_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("textsAfter");

    // The review starts from the note for question 1 with its lines in the labels.
    QTest::newRow("10 lines, q3") << 10 << 3 << QStringLiteral("List index out of bounds (11)")
                                  << SourceLines(1, 4);
    QTest::newRow("13 lines, q3") << 13 << 3 << QStringLiteral("List index out of bounds (13)")
                                  << (SourceLines(11, 2) << SourceLines(3, 2));
    QTest::newRow("74 lines, q15") << 74 << 15 << QStringLiteral("List index out of bounds (74)")
                                   << (SourceLines(71, 3) << QStringLiteral("line 4"));
}

void TestResultsDialog::shortQuestionSource()
{
    QFETCH(int, lineCount);
    QFETCH(int, q);
    QFETCH(QString, error);
    QFETCH(QStringList, textsAfter);

    FillQuestionSource(SourceLines(0, lineCount));
    QVERIFY(ShowDialog());
    AboutBox1->SpeedButton1b->click();
    AboutBox1->SpeedButton1->click();
    QCOMPARE(VisibleInReviewPanel(), NoteView);
    QVERIFY(windows_->system().messages.isEmpty());

    // The answer labels are made visible before the read fails, but the marker and caption are set
    // only after it, so the caption stays Caption(1).
    AboutBox1->WrongAnswerButton(q)->click();
    QCOMPARE(windows_->system().TextsOf(FakePlatform::Kind::Error), QStringList{error});
    QCOMPARE(windows_->system().messages.size(), 1);
    // The steps before the failing read took effect, the later ones did not.
    QCOMPARE(VisibleInReviewPanel(), AnswerLinesOnly);
    QCOMPARE(ReviewTexts(), textsAfter);
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(1));

    // The dialog stays open and usable.
    QVERIFY(AboutBox1->isVisible());
    AboutBox1->SpeedButton1b->click();
    QCOMPARE(VisibleInReviewPanel(), SolutionView(QStringLiteral("Shape2")));
    QCOMPARE(ReviewTexts(), SourceLines(1, 4));
    QCOMPARE(AboutBox1->GroupBox3->title(), Caption(1));
    // The recovered read raises no further message; the count stays at the one from the failed
    // click.
    QCOMPARE(windows_->system().messages.size(), 1);
    QVERIFY(CloseDialog());
}

void TestResultsDialog::questionTextsShownAsStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("blanks around") << QStringLiteral("   Co je RAM?  ");
    QTest::newRow("ampersand") << QStringLiteral("a) Ctrl & Alt");
    QTest::newRow("empty") << QString();
}

void TestResultsDialog::questionTextsShownAsStored()
{
    QFETCH(QString, text);

    // Question 4 reads lines 16 to 19.
    QStringList lines = SourceLines(0, 75);
    for (int line = 16; line <= 19; ++line)
        lines[line] = text;
    FillQuestionSource(lines);
    QVERIFY(ShowDialog());
    AboutBox1->SpeedButton4b->click();

    // Four copies of the stored text, the empty one included.
    QCOMPARE(ReviewTexts(), QStringList(4, text));
    for (QLabel* label : {AboutBox1->Label5, AboutBox1->Label6, AboutBox1->Label7, AboutBox1->Label8}) {
        // Plain text format makes "<b>x</b>" and "&" show literally instead of as markup or a
        // mnemonic.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Sized to the text as written, markup and leading blanks included.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text.trimmed()));
        // Each label takes exactly its size hint, i.e. it is resized to fit its current text.
        QCOMPARE(label->size(), label->sizeHint());
    }
    QVERIFY(CloseDialog());
}

void TestResultsDialog::modalShowingClosesOnlyByOk()
{
    SetAnswerGrid({6});
    // The solution view left by this click must be replaced by the prompt when exec shows the
    // dialog.
    AboutBox1->SpeedButton6b->click();  // a review left over from an earlier showing

    QStringList seenOnShowing;
    QStringList seenAfterClick;
    bool openAfterEscape = false;
    // The zero-delay timer runs inside exec's event loop, once the dialog is modal. Capturing by
    // reference is valid because exec does not return before the lambda has run.
    QTimer::singleShot(0, AboutBox1, [&] {
        // If the dialog is not the active modal widget, rejecting makes exec return Rejected, so
        // the test fails instead of hanging.
        if (QApplication::activeModalWidget() != AboutBox1) {
            AboutBox1->reject();
            return;
        }
        seenOnShowing = VisibleInReviewPanel();
        AboutBox1->SpeedButton6b->click();
        seenAfterClick = VisibleInReviewPanel();
        // Escape must not close the dialog. Return triggers the default OK button and accepts it.
        QTest::keyClick(AboutBox1, Qt::Key_Escape);
        openAfterEscape = AboutBox1->isVisible();
        QTest::keyClick(AboutBox1, Qt::Key_Return);
        // If Return did not close the dialog, reject ends exec so the result check fails rather
        // than blocking.
        if (AboutBox1->isVisible())
            AboutBox1->reject();
    });

    QCOMPARE(AboutBox1->exec(), int(QDialog::Accepted));
    QCOMPARE(seenOnShowing, PromptView);
    QCOMPARE(seenAfterClick, SolutionView(QStringLiteral("Shape2")));
    QVERIFY(openAfterEscape);
}

QTEST_MAIN(TestResultsDialog)
#include "tst_results_dialog.moc"
