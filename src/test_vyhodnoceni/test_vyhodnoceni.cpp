/*
 * Builds and runs the test results dialog. CreateControls places the OK button, four group boxes,
 * the labels, a grid with one pair of speed buttons per question, and the review panel.
 * ConnectHandlers then ties each grid button to its numbered click handler, so it must run after
 * CreateControls has stored the button pointers. Four constexpr tables of pointers to members map
 * a question number q to its buttons and handlers, which lets loops stand in for the thirty named
 * members. Each handler runs inside platform::Guarded and refills the review panel in GroupBox3
 * through ShowCorrectAnswerNote or ShowSolution; showing the dialog from code resets that panel
 * through FormActivate.
 */
#include "test_vyhodnoceni/test_vyhodnoceni.h"

#include <array>
#include <utility>

#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "core/evaluation.h"
#include "core/question_file.h"
#include "platform/fonts.h"
#include "platform/handler_guard.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "test/test.h"

TAboutBox1* AboutBox1 = nullptr;

namespace {

using ButtonMember = QToolButton* TAboutBox1::*;
using LabelMember = QLabel* TAboutBox1::*;
using ShapeMember = TShape* TAboutBox1::*;
using Handler = void (TAboutBox1::*)(QObject*);

// Entry i belongs to question i + 1. CreateControls writes the new buttons through these pointers
// and RightAnswerButton reads them back, so a misordered entry would store question 3's button in
// SpeedButton4.
constexpr std::array<ButtonMember, kvizomat::QuestionCount> RightAnswerButtons = {
    &TAboutBox1::SpeedButton1,  &TAboutBox1::SpeedButton2,  &TAboutBox1::SpeedButton3,
    &TAboutBox1::SpeedButton4,  &TAboutBox1::SpeedButton5,  &TAboutBox1::SpeedButton6,
    &TAboutBox1::SpeedButton7,  &TAboutBox1::SpeedButton8,  &TAboutBox1::SpeedButton9,
    &TAboutBox1::SpeedButton10, &TAboutBox1::SpeedButton11, &TAboutBox1::SpeedButton12,
    &TAboutBox1::SpeedButton13, &TAboutBox1::SpeedButton14, &TAboutBox1::SpeedButton15};

// These are the "b" buttons, which carry the cross glyph; they follow the same index rule as
// RightAnswerButtons.
constexpr std::array<ButtonMember, kvizomat::QuestionCount> WrongAnswerButtons = {
    &TAboutBox1::SpeedButton1b,  &TAboutBox1::SpeedButton2b,  &TAboutBox1::SpeedButton3b,
    &TAboutBox1::SpeedButton4b,  &TAboutBox1::SpeedButton5b,  &TAboutBox1::SpeedButton6b,
    &TAboutBox1::SpeedButton7b,  &TAboutBox1::SpeedButton8b,  &TAboutBox1::SpeedButton9b,
    &TAboutBox1::SpeedButton10b, &TAboutBox1::SpeedButton11b, &TAboutBox1::SpeedButton12b,
    &TAboutBox1::SpeedButton13b, &TAboutBox1::SpeedButton14b, &TAboutBox1::SpeedButton15b};

// ConnectHandlers pairs these with RightAnswerButtons by index. A shifted entry would make a click
// on one number review a different question.
constexpr std::array<Handler, kvizomat::QuestionCount> RightAnswerHandlers = {
    &TAboutBox1::SpeedButton1Click,  &TAboutBox1::SpeedButton2Click,  &TAboutBox1::SpeedButton3Click,
    &TAboutBox1::SpeedButton4Click,  &TAboutBox1::SpeedButton5Click,  &TAboutBox1::SpeedButton6Click,
    &TAboutBox1::SpeedButton7Click,  &TAboutBox1::SpeedButton8Click,  &TAboutBox1::SpeedButton9Click,
    &TAboutBox1::SpeedButton10Click, &TAboutBox1::SpeedButton11Click, &TAboutBox1::SpeedButton12Click,
    &TAboutBox1::SpeedButton13Click, &TAboutBox1::SpeedButton14Click, &TAboutBox1::SpeedButton15Click};

// These are paired by index with WrongAnswerButtons, in the same way as RightAnswerHandlers.
constexpr std::array<Handler, kvizomat::QuestionCount> WrongAnswerHandlers = {
    &TAboutBox1::SpeedButton1bClick,  &TAboutBox1::SpeedButton2bClick,  &TAboutBox1::SpeedButton3bClick,
    &TAboutBox1::SpeedButton4bClick,  &TAboutBox1::SpeedButton5bClick,  &TAboutBox1::SpeedButton6bClick,
    &TAboutBox1::SpeedButton7bClick,  &TAboutBox1::SpeedButton8bClick,  &TAboutBox1::SpeedButton9bClick,
    &TAboutBox1::SpeedButton10bClick, &TAboutBox1::SpeedButton11bClick, &TAboutBox1::SpeedButton12bClick,
    &TAboutBox1::SpeedButton13bClick, &TAboutBox1::SpeedButton14bClick, &TAboutBox1::SpeedButton15bClick};

// The question text and answers a, b, c under review.
constexpr std::array<LabelMember, 4> ReviewLines = {
    &TAboutBox1::Label5, &TAboutBox1::Label6, &TAboutBox1::Label7, &TAboutBox1::Label8};

// The markers beside answers a, b, c.
constexpr std::array<ShapeMember, 3> AnswerMarkers = {
    &TAboutBox1::Shape1, &TAboutBox1::Shape2, &TAboutBox1::Shape3};

// A cell is 73 px wide, but CreateGridButton steps columns by 72 and rows by 24, so neighbouring
// buttons share one pixel of edge. The ruling lines in GroupBox2 lie on those shared edges, for
// example x = 88 between columns 0 and 1.
constexpr int GridButtonWidth = 73;
constexpr int GridButtonHeight = 25;

// A flat speed button: caption and glyph are laid out as one centred group,
// the glyph to the right of the caption; pressing shifts the group by a pixel.
class TSpeedButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Each painting pass draws the frame through the style, then places the caption and glyph by
    // hand, so the layout does not depend on how the style arranges text beside an icon.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The style draws only the frame that a flat button shows under the mouse.
        option.text.clear();
        option.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        constexpr int spacing = 4;
        // The pixmap is fetched at the widget's device pixel ratio, and in Disabled mode when the
        // button is disabled, so it greys out with the caption.
        const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // Converting back to logical pixels keeps the layout arithmetic below in widget
        // coordinates on high-density screens.
        const QSize glyphSize = glyph.deviceIndependentSize().toSize();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int groupWidth = textWidth + spacing + glyphSize.width();
        const int shift = isDown() ? 1 : 0;
        // Example: width 73, caption 20 px and glyph 16 px give a group of 40 and left = (73 - 40
        // + 1) / 2 = 17, or 18 while pressed. The +1 rounds an odd leftover toward the right.
        const int left = (width() - groupWidth + 1) / 2 + shift;
        painter.drawText(QRect(left, shift, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        // The glyph is centred vertically with the same rounding and shifted by the same pixel as
        // the caption.
        painter.drawPixmap(left + textWidth + spacing, (height() - glyphSize.height() + 1) / 2 + shift, glyph);
    }
};

// The glyph with the colour of its bottom-left pixel made transparent, drawn
// at 1x and 2x so that it stays sharp on high-density screens.
QIcon TransparentGlyph(const char* picture)
{
    QIcon glyph;
    // If either resolution fails to load, the whole icon comes back empty rather than holding only
    // one size.
    for (const qreal ratio : {1.0, 2.0}) {
        // ARGB32 gives every pixel an alpha channel and a 32-bit layout, so each scan line can be
        // read as an array of QRgb below.
        QImage image = platform::Picture(picture, ratio).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        // Every pixel of this colour is cleared wherever it lies, not only the background around
        // the glyph, so the glyph must not use the corner colour inside itself.
        const QRgb background = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == background)
                    line[x] = qRgba(0, 0, 0, 0);
        }
        glyph.addPixmap(QPixmap::fromImage(image));
    }
    return glyph;
}

// Plain text makes characters such as "<" show literally. adjustSize fits the label to its
// starting text only, so any later setText needs another adjustSize, as Label1 and the review
// lines get.
QLabel* CreateLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Every group box shares x = 32 and width 401; only the top edge and the height differ.
QGroupBox* CreateGroupBox(QWidget* parent, const QString& name, const QString& title, int top, int height)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setGeometry(32, top, 401, height);
    return group;
}

TShape* CreateShape(QWidget* parent, TShape::Figure figure, const QString& name, const QRect& geometry)
{
    auto* shape = new TShape(figure, parent);
    shape->setObjectName(name);
    shape->setGeometry(geometry);
    return shape;
}

// Both buttons of a question are built here with the same q and therefore get the same rectangle:
// they overlap exactly.
QToolButton* CreateGridButton(QWidget* parent, const QString& name, const QString& caption, const QIcon& glyph,
                              int q)
{
    auto* button = new TSpeedButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(glyph);
    // The first available size of the glyph becomes the icon size. For an empty icon this is an
    // invalid QSize.
    button->setIconSize(glyph.availableSizes().value(0));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // With no focus policy, a click on the grid does not take keyboard focus away from the default
    // OK button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Questions fill rows of five. For q = 7: column 1 and row 1, so the button sits at (88, 48)
    // inside GroupBox2.
    const int column = (q - 1) % 5;
    const int row = (q - 1) / 5;
    button->setGeometry(16 + 72 * column, 24 + 24 * row, GridButtonWidth, GridButtonHeight);
    return button;
}

}  // namespace

TShape::TShape(Figure figure, QWidget* parent)
    : QWidget(parent)
    , figure_(figure)
{
}

// A 1 px wide or high widget painted as BlackLine becomes a ruling line, so its geometry alone
// sets the line's length and direction.
void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (figure_ == Figure::BlackLine) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setPen(Qt::red);
    painter.setBrush(Qt::red);
    // The rectangle is shrunk by one pixel so that the outline drawn with the 1 px pen stays
    // inside the widget. A 9×9 marker is drawn in an 8×8 box.
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

TAboutBox1::TAboutBox1(QWidget* parent)
    : QDialog(parent)
{
    // The order matters: ConnectHandlers dereferences the button pointers that CreateControls
    // fills, and they are null before it runs.
    CreateControls();
    ConnectHandlers();
}

void TAboutBox1::CreateControls()
{
    setObjectName(QStringLiteral("AboutBox1"));
    setWindowTitle(QStringLiteral("Vyhodnocení testu"));
    // CustomizeWindowHint together with the listed hints leaves a title bar, system menu and close
    // button, with no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(468, 498);

    // Created first so that it comes first in the tab order.
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(191, 460, 75, 25);
    OKButton->setDefault(true);

    // GroupBox4 is created last but sits at top 120, between GroupBox1 and GroupBox2. The tab
    // order below follows creation order, not screen order.
    GroupBox1 = CreateGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Info o testu"), 8, 97);
    GroupBox2 = CreateGroupBox(this, QStringLiteral("GroupBox2"), QStringLiteral("Odpovědi"), 216, 113);
    GroupBox3 = CreateGroupBox(this, QStringLiteral("GroupBox3"), QStringLiteral("Řešení vybrané otázky"), 344, 105);
    GroupBox4 = CreateGroupBox(this, QStringLiteral("GroupBox4"), QStringLiteral("Hodnocení testu"), 120, 81);
    setTabOrder(OKButton, GroupBox1);
    setTabOrder(GroupBox1, GroupBox2);
    setTabOrder(GroupBox2, GroupBox3);
    setTabOrder(GroupBox3, GroupBox4);

    Label14 = CreateLabel(GroupBox1, QStringLiteral("Label14"), QStringLiteral("Jméno uživatele:"), 24, 24);
    Label15 = CreateLabel(GroupBox1, QStringLiteral("Label15"), QStringLiteral("  "), 112, 24);
    Label3 = CreateLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Počet správných odpovědí:"), 24, 48);
    // These are starting texts; nothing in this file changes Label4, Label9 or Label15 afterwards.
    Label4 = CreateLabel(GroupBox1, QStringLiteral("Label4"), QStringLiteral("15"), 160, 48);
    Label2 = CreateLabel(GroupBox1, QStringLiteral("Label2"), QStringLiteral("Doba trvání testu:  "), 24, 72);
    Label9 = CreateLabel(GroupBox1, QStringLiteral("Label9"), QStringLiteral("00"), 120, 72);

    Label10 = CreateLabel(GroupBox4, QStringLiteral("Label10"),
                          QStringLiteral("Základy problematiky počítačů jste zvládl a můžete se pustit do programování"),
                          16, 24);
    Label11 = CreateLabel(GroupBox4, QStringLiteral("Label11"), QString(), 16, 40);
    Label12 = CreateLabel(GroupBox4, QStringLiteral("Label12"),
                          QStringLiteral("Místo brouzdání po internetu se raději podívejte do nápovědy pro Windows."),
                          16, 56);

    // The two glyphs are built once and shared by all thirty buttons.
    const QIcon tick = TransparentGlyph("tick");
    const QIcon cross = TransparentGlyph("cross");
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const QString number = QString::number(q);
        this->*RightAnswerButtons[q - 1] =
            CreateGridButton(GroupBox2, QStringLiteral("SpeedButton") + number, number, tick, q);
        // The wrong-answer caption carries three trailing spaces after the number. Its object name
        // comes from arg, for example "SpeedButton7b".
        this->*WrongAnswerButtons[q - 1] = CreateGridButton(
            GroupBox2, QStringLiteral("SpeedButton%1b").arg(q), number + QStringLiteral("   "), cross, q);
    }

    // The ruling lines lie above the buttons.
    const auto line = [this](const QString& name, const QRect& geometry) {
        TShape* shape = CreateShape(GroupBox2, TShape::Figure::BlackLine, name, geometry);
        shape->raise();
        return shape;
    };
    // The horizontal lines run at y = 24, 48, 72 and 96. The vertical lines at x = 16, 88, 160,
    // 232, 304 and 376 are 73 px high, which covers three 24 px rows plus the closing pixel.
    Shape4 = line(QStringLiteral("Shape4"), QRect(16, 72, 361, 1));
    Shape5 = line(QStringLiteral("Shape5"), QRect(16, 48, 361, 1));
    Shape6 = line(QStringLiteral("Shape6"), QRect(304, 24, 1, 73));
    Shape7 = line(QStringLiteral("Shape7"), QRect(232, 24, 1, 73));
    Shape8 = line(QStringLiteral("Shape8"), QRect(16, 24, 361, 1));
    Shape9 = line(QStringLiteral("Shape9"), QRect(160, 24, 1, 73));
    Shape10 = line(QStringLiteral("Shape10"), QRect(88, 24, 1, 73));
    Shape11 = line(QStringLiteral("Shape11"), QRect(16, 96, 361, 1));
    Shape12 = line(QStringLiteral("Shape12"), QRect(376, 24, 1, 73));
    Shape13 = line(QStringLiteral("Shape13"), QRect(16, 24, 1, 73));

    Label5 = CreateLabel(GroupBox3, QStringLiteral("Label5"), QStringLiteral("Otázka"), 24, 24);
    Label6 = CreateLabel(GroupBox3, QStringLiteral("Label6"), QStringLiteral("a)   Odpoved a"), 32, 48);
    Label7 = CreateLabel(GroupBox3, QStringLiteral("Label7"), QStringLiteral("b)   Odpoved b"), 32, 64);
    Label8 = CreateLabel(GroupBox3, QStringLiteral("Label8"), QStringLiteral("c)   Odpoved c"), 32, 80);
    // The markers start hidden; ShowSolution later shows only the one beside the key answer.
    Shape1 = CreateShape(GroupBox3, TShape::Figure::RedCircle, QStringLiteral("Shape1"), QRect(16, 50, 9, 9));
    Shape2 = CreateShape(GroupBox3, TShape::Figure::RedCircle, QStringLiteral("Shape2"), QRect(16, 66, 9, 9));
    Shape3 = CreateShape(GroupBox3, TShape::Figure::RedCircle, QStringLiteral("Shape3"), QRect(16, 83, 9, 9));
    Shape1->hide();
    Shape2->hide();
    Shape3->hide();

    const QFont noteFont = platform::TimesFont(19);
    // Label1 and Label13 both sit on the first answer line, and the review code keeps at most one
    // of them visible. The font is set before the text so that adjustSize measures with the larger
    // font.
    Label1 = CreateLabel(GroupBox3, QStringLiteral("Label1"), QString(), 72, 48);
    Label1->setFont(noteFont);
    Label1->setText(QStringLiteral("Otázka byla zodpovězena správně"));
    Label1->adjustSize();
    Label1->hide();
    Label13 = CreateLabel(GroupBox3, QStringLiteral("Label13"), QString(), 32, 48);
    Label13->setFont(noteFont);
    Label13->setText(QStringLiteral("Kliknutím na číslo otázky zobrazíte odpověď"));
    Label13->adjustSize();
    Label13->hide();
}

void TAboutBox1::ConnectHandlers()
{
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        // The lambda captures the button so that the handler receives it as Sender. With this as
        // the context object, the connection ends when the dialog is destroyed.
        const std::array<std::pair<QToolButton*, Handler>, 2> pair = {
            std::pair{this->*RightAnswerButtons[q - 1], RightAnswerHandlers[q - 1]},
            std::pair{this->*WrongAnswerButtons[q - 1], WrongAnswerHandlers[q - 1]}};
        for (const auto& [button, handler] : pair)
            connect(button, &QToolButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    }
}

QToolButton* TAboutBox1::RightAnswerButton(int q) const
{
    // at() throws std::out_of_range for any q outside 1..QuestionCount. For q = 0 the index wraps
    // to a huge size_t, so that case throws too.
    return this->*RightAnswerButtons.at(q - 1);
}

QToolButton* TAboutBox1::WrongAnswerButton(int q) const
{
    return this->*WrongAnswerButtons.at(q - 1);
}

void TAboutBox1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show requested by code resets the review panel, so a review in progress
    // survives a restore.
    if (!event->spontaneous())
        FormActivate(this);
}

void TAboutBox1::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Escape is swallowed. Every other key, including Enter for the default OK
    // button, goes through QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox1::FormActivate(QObject*)
{
    // This sets the panel back to the state CreateControls left it in: the prompt visible, the
    // question lines, markers and note hidden, and the original title restored.
    platform::Guarded([&] {
        Label13->show();
        for (LabelMember line : ReviewLines)
            (this->*line)->hide();
        for (ShapeMember marker : AnswerMarkers)
            (this->*marker)->hide();
        Label1->hide();
        GroupBox3->setTitle(QStringLiteral("Řešení vybrané otázky"));
    });
}

// This view hides every question line and marker and leaves only the Label1 note, which takes the
// place of the Label13 prompt.
void TAboutBox1::ShowCorrectAnswerNote(int q)
{
    for (LabelMember line : ReviewLines)
        (this->*line)->hide();
    Label1->show();
    for (ShapeMember marker : AnswerMarkers)
        (this->*marker)->hide();
    Label13->hide();
    GroupBox3->setTitle(platform::FromCore(kvizomat::ReviewCaption(q)));
}

void TAboutBox1::ShowSolution(int q)
{
    for (LabelMember line : ReviewLines)
        (this->*line)->show();
    Label1->hide();

    // Read afresh at each click; a line the source lacks ends the review here.
    const kvizomat::QuestionLineNumbers lines = kvizomat::QuestionLines(q);
    // The order must match ReviewLines: the question text first, then answers a, b and c.
    const std::array<int, 4> lineNumbers = {lines.question, lines.answers[0], lines.answers[1], lines.answers[2]};
    for (std::size_t i = 0; i < ReviewLines.size(); ++i) {
        QLabel* label = this->*ReviewLines[i];
        label->setText(Form1->QuestionSourceLine(lineNumbers[i]));
        label->adjustSize();
    }

    // at() throws for a key outside 0..2. In that case the exception leaves through Guarded after
    // the labels are already filled, and the markers keep their previous state.
    const int key = kvizomat::KeyAnswerIndex(q);
    (this->*AnswerMarkers.at(key))->show();
    // The other two markers are hidden so that a marker left over from the previously reviewed
    // question does not stay on screen.
    for (int answer = 0; answer < static_cast<int>(AnswerMarkers.size()); ++answer)
        if (answer != key)
            (this->*AnswerMarkers[answer])->hide();

    Label13->hide();
    GroupBox3->setTitle(platform::FromCore(kvizomat::ReviewCaption(q)));
}

// clang-format off
void TAboutBox1::SpeedButton1Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(1); }); }
// The fifteen right-answer handlers differ only in the number they pass, and that number must
// equal the button's position in RightAnswerButtons.
void TAboutBox1::SpeedButton2Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(2); }); }
void TAboutBox1::SpeedButton3Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(3); }); }
void TAboutBox1::SpeedButton4Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(4); }); }
void TAboutBox1::SpeedButton5Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(5); }); }
void TAboutBox1::SpeedButton6Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(6); }); }
void TAboutBox1::SpeedButton7Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(7); }); }
void TAboutBox1::SpeedButton8Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(8); }); }
void TAboutBox1::SpeedButton9Click(QObject*)  { platform::Guarded([&] { ShowCorrectAnswerNote(9); }); }
void TAboutBox1::SpeedButton10Click(QObject*) { platform::Guarded([&] { ShowCorrectAnswerNote(10); }); }
void TAboutBox1::SpeedButton11Click(QObject*) { platform::Guarded([&] { ShowCorrectAnswerNote(11); }); }
void TAboutBox1::SpeedButton12Click(QObject*) { platform::Guarded([&] { ShowCorrectAnswerNote(12); }); }
void TAboutBox1::SpeedButton13Click(QObject*) { platform::Guarded([&] { ShowCorrectAnswerNote(13); }); }
void TAboutBox1::SpeedButton14Click(QObject*) { platform::Guarded([&] { ShowCorrectAnswerNote(14); }); }
void TAboutBox1::SpeedButton15Click(QObject*) { platform::Guarded([&] { ShowCorrectAnswerNote(15); }); }

// The "b" handlers open the full solution with the key answer marked, in place of the short note.
void TAboutBox1::SpeedButton1bClick(QObject*)  { platform::Guarded([&] { ShowSolution(1); }); }
void TAboutBox1::SpeedButton2bClick(QObject*)  { platform::Guarded([&] { ShowSolution(2); }); }
void TAboutBox1::SpeedButton3bClick(QObject*)  { platform::Guarded([&] { ShowSolution(3); }); }
void TAboutBox1::SpeedButton4bClick(QObject*)  { platform::Guarded([&] { ShowSolution(4); }); }
void TAboutBox1::SpeedButton5bClick(QObject*)  { platform::Guarded([&] { ShowSolution(5); }); }
void TAboutBox1::SpeedButton6bClick(QObject*)  { platform::Guarded([&] { ShowSolution(6); }); }
void TAboutBox1::SpeedButton7bClick(QObject*)  { platform::Guarded([&] { ShowSolution(7); }); }
void TAboutBox1::SpeedButton8bClick(QObject*)  { platform::Guarded([&] { ShowSolution(8); }); }
void TAboutBox1::SpeedButton9bClick(QObject*)  { platform::Guarded([&] { ShowSolution(9); }); }
void TAboutBox1::SpeedButton10bClick(QObject*) { platform::Guarded([&] { ShowSolution(10); }); }
void TAboutBox1::SpeedButton11bClick(QObject*) { platform::Guarded([&] { ShowSolution(11); }); }
void TAboutBox1::SpeedButton12bClick(QObject*) { platform::Guarded([&] { ShowSolution(12); }); }
void TAboutBox1::SpeedButton13bClick(QObject*) { platform::Guarded([&] { ShowSolution(13); }); }
void TAboutBox1::SpeedButton14bClick(QObject*) { platform::Guarded([&] { ShowSolution(14); }); }
// Question 15 is the last cell of the grid: column (15 - 1) % 5 = 4 and row (15 - 1) / 5 = 2, so
// its button sits at (304, 72).
void TAboutBox1::SpeedButton15bClick(QObject*) { platform::Guarded([&] { ShowSolution(15); }); }
// clang-format on
