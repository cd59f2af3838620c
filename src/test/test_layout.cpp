// The main window's controls at their designed places: fixed 96-dpi pixel
// geometry, no layouts, so that every control stays where the design put it.

#include "test/test.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/text.h"

namespace {

// The question-position rule as member tables, so that every handler reaches
// a question's controls through the same names the design gives them.
constexpr QWidget* TForm1::* kQuestionPages[5] = {
    &TForm1::TabSheet1, &TForm1::TabSheet2, &TForm1::TabSheet3, &TForm1::TabSheet4, &TForm1::TabSheet5,
};

constexpr QGroupBox* TForm1::* kQuestionGroups[15] = {
    &TForm1::GroupBox1,  &TForm1::GroupBox2,  &TForm1::GroupBox3,  &TForm1::GroupBox4,  &TForm1::GroupBox5,
    &TForm1::GroupBox6,  &TForm1::GroupBox7,  &TForm1::GroupBox8,  &TForm1::GroupBox9,  &TForm1::GroupBox10,
    &TForm1::GroupBox11, &TForm1::GroupBox12, &TForm1::GroupBox13, &TForm1::GroupBox14, &TForm1::GroupBox15,
};

constexpr QLabel* TForm1::* kQuestionLabels[15] = {
    &TForm1::Label1,  &TForm1::Label2,  &TForm1::Label3,  &TForm1::Label4,  &TForm1::Label5,
    &TForm1::Label6,  &TForm1::Label7,  &TForm1::Label8,  &TForm1::Label9,  &TForm1::Label10,
    &TForm1::Label11, &TForm1::Label12, &TForm1::Label13, &TForm1::Label14, &TForm1::Label15,
};

constexpr QRadioButton* TForm1::* kRadioButtons[45] = {
    &TForm1::RadioButton1,  &TForm1::RadioButton2,  &TForm1::RadioButton3,  &TForm1::RadioButton4,
    &TForm1::RadioButton5,  &TForm1::RadioButton6,  &TForm1::RadioButton7,  &TForm1::RadioButton8,
    &TForm1::RadioButton9,  &TForm1::RadioButton10, &TForm1::RadioButton11, &TForm1::RadioButton12,
    &TForm1::RadioButton13, &TForm1::RadioButton14, &TForm1::RadioButton15, &TForm1::RadioButton16,
    &TForm1::RadioButton17, &TForm1::RadioButton18, &TForm1::RadioButton19, &TForm1::RadioButton20,
    &TForm1::RadioButton21, &TForm1::RadioButton22, &TForm1::RadioButton23, &TForm1::RadioButton24,
    &TForm1::RadioButton25, &TForm1::RadioButton26, &TForm1::RadioButton27, &TForm1::RadioButton28,
    &TForm1::RadioButton29, &TForm1::RadioButton30, &TForm1::RadioButton31, &TForm1::RadioButton32,
    &TForm1::RadioButton33, &TForm1::RadioButton34, &TForm1::RadioButton35, &TForm1::RadioButton36,
    &TForm1::RadioButton37, &TForm1::RadioButton38, &TForm1::RadioButton39, &TForm1::RadioButton40,
    &TForm1::RadioButton41, &TForm1::RadioButton42, &TForm1::RadioButton43, &TForm1::RadioButton44,
    &TForm1::RadioButton45,
};

constexpr int kQuestionCount = 15;
constexpr int kAnswersPerQuestion = 3;

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

struct AnswerDesign {
    int top;
    int width;
    int height;
};

struct QuestionGroupDesign {
    int top;
    int height;
    int labelLeft;
    int labelWidth;
    AnswerDesign answers[kAnswersPerQuestion];
};

// Group geometry per question. Question 1's answer c and question 2's answer a
// are lower controls at other tops; their texts still come out on the same
// rows as everywhere else because a radio button centres its line.
constexpr QuestionGroupDesign kQuestionGroupDesigns[kQuestionCount] = {
    {20, 129, 16, 41, {{40, 305, 33}, {64, 305, 33}, {96, 297, 17}}},
    {164, 129, 16, 41, {{48, 297, 17}, {64, 297, 33}, {88, 297, 33}}},
    {316, 129, 16, 41, {{40, 305, 33}, {64, 305, 33}, {88, 305, 33}}},
    {20, 129, 16, 41, {{40, 305, 33}, {64, 305, 33}, {88, 305, 33}}},
    {164, 129, 16, 41, {{40, 297, 33}, {64, 305, 33}, {88, 305, 33}}},
    {320, 129, 16, 41, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {20, 129, 16, 41, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {160, 129, 16, 41, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {312, 129, 16, 41, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {20, 125, 16, 47, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {160, 129, 16, 47, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {312, 129, 16, 47, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {12, 125, 24, 47, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
    {144, 129, 24, 47, {{40, 249, 33}, {64, 241, 33}, {88, 241, 33}}},
    {280, 129, 24, 47, {{40, 249, 33}, {64, 241, 33}, {88, 305, 33}}},
};

constexpr int kGroupLeft = 24;
constexpr int kGroupWidth = 409;
constexpr int kQuestionLabelTop = 24;
constexpr int kQuestionLabelHeight = 13;
constexpr int kAnswerLeft = 16;
constexpr int kListItemHeight = 13;

// List rows of the designed height, whatever the style would choose.
class FixedRowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kListItemHeight};
    }
};

// Tabs as narrow as the design's, so that all six captions fit the page
// control's width without scroll arrows.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return kTabTextPadding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static constexpr int kTabTextPadding = 12;
};

void Place(QWidget* widget, const QString& name, const Rect& rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The substitute fonts run a few pixels wider than the ones the layout was
// drawn with; a label grows to its widest expected text here, once, so that
// nothing is cut and later texts never move anything.
void FitToText(QLabel* label, const QString& widestText)
{
    const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, widestText);
    label->resize(std::max(label->width(), needed.width()), std::max(label->height(), needed.height()));
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const Rect& rect,
                  const std::optional<QFont>& font = std::nullopt)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    if (font)
        label->setFont(*font);
    label->setText(text);
    Place(label, name, rect);
    FitToText(label, text);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const Rect& rect)
{
    auto* button = new QPushButton(platform::LiteralCaption(caption), parent);
    // The password is submitted only by its own button, never by Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
    Place(button, name, rect);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, const Rect& rect)
{
    auto* edit = new QLineEdit(text, parent);
    Place(edit, name, rect);
    return edit;
}

QListWidget* MakeList(QWidget* parent, const QString& name, const Rect& rect)
{
    auto* list = new QListWidget(parent);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new FixedRowHeightDelegate(list));
    Place(list, name, rect);
    return list;
}

QWidget* MakePage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, platform::LiteralCaption(caption));
    return page;
}

QString Numbered(const QString& prefix, int number)
{
    return prefix + QString::number(number);
}

}  // namespace

void TForm1::CreateControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kvizomat"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(platform::PictureIcon("keyboard"));
    // Only the height may change, between the designed 570 and 600. Client
    // sizes until the frame is known (FitToFrame).
    setMinimumSize(DesignedWidth, DesignedHeight);
    setMaximumSize(DesignedWidth, DesignedMaximumHeight);
    resize(DesignedWidth, DesignedHeight);
    move(211, 0);
    // The application palette's window colour is the desktop's button face.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    // Pages, in the page-index order the whole program counts by.
    // Aligned to the top: the full client width, a fixed height.
    PageControl1 = new QTabWidget(this);
    Place(PageControl1, QStringLiteral("PageControl1"), {0, 0, 490, 505});
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(PageControl1->tabBar());
    PageControl1->tabBar()->setStyle(tabStyle);
    TabSheet6 = MakePage(PageControl1, QStringLiteral("TabSheet6"), QStringLiteral("O aplikaci"));
    TabSheet1 = MakePage(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Otázky 1-3"));
    TabSheet2 = MakePage(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("otázky 4-6"));
    TabSheet3 = MakePage(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("Otázky 7-9"));
    TabSheet4 = MakePage(PageControl1, QStringLiteral("TabSheet4"), QStringLiteral("Otázky 10-12"));
    TabSheet5 = MakePage(PageControl1, QStringLiteral("TabSheet5"), QStringLiteral("Otázky 13-15"));
    PageControl1->setCurrentIndex(0);

    // Bottom row, visible whichever page is active.
    Label30 = MakeLabel(this, QStringLiteral("Label30"), QStringLiteral("Zbývající čas: 15 min  0 s"),
                        {0, 512, 153, 19}, platform::TimesFont(16));
    Label30->setVisible(false);
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("O aplikaci"), {168, 512, 121, 25});
    Label16 = MakeLabel(this, QStringLiteral("Label16"), QStringLiteral("© 2026 tým Kvizomat"), {312, 512, 150, 19},
                        platform::TimesFont(16));

    // First page: the introduction, the start button and the admin controls.
    QWidget* const intro = TabSheet6;
    Label18 = MakeLabel(intro, QStringLiteral("Label18"), QStringLiteral("Kvizomat z oblasti výpočetní techniky"),
                        {56, 16, 339, 23}, platform::TimesFont(21));
    Label20 = MakeLabel(
        intro, QStringLiteral("Label20"),
        QStringLiteral("Tato aplikaci má za úkol testovat základní znalosti z oblasti výpočetní techniky."),
        {32, 48, 374, 13});
    Label23 = MakeLabel(intro, QStringLiteral("Label23"), QStringLiteral("O testu:"), {16, 80, 37, 13});
    Label19 = MakeLabel(
        intro, QStringLiteral("Label19"),
        QStringLiteral("Test je nutno spustit tlačítkem Spusť test, otázky jsou na dalších záložkách."),
        {64, 80, 357, 13});
    Label21 = MakeLabel(intro, QStringLiteral("Label21"), QStringLiteral("Správná odpověď je vždy jen jedna."),
                        {64, 96, 172, 13});
    Label32 = MakeLabel(intro, QStringLiteral("Label32"),
                        QStringLiteral("Pokud nevyberete žádnou možnost, bude to považováno za chybu."),
                        {64, 112, 320, 13});
    Label22 = MakeLabel(intro, QStringLiteral("Label22"),
                        QStringLiteral("Čas na vyhotovení testu je maximálně 15 minut."), {64, 128, 224, 13});

    Edit1 = MakeEdit(intro, QStringLiteral("Edit1"), QStringLiteral("Heslo pro přístup do admin sekce"),
                     {112, 168, 177, 21});
    Edit1->installEventFilter(this);
    Button3 = MakeButton(intro, QStringLiteral("Button3"), QStringLiteral("OK"), {296, 168, 49, 17});
    Button4 = MakeButton(intro, QStringLiteral("Button4"), QStringLiteral("Odhlásit"), {168, 168, 113, 25});
    Button4->setVisible(false);

    Image1 = new TImage("computer", intro);
    Place(Image1, QStringLiteral("Image1"), {72, 200, 313, 225});

    Label31 = MakeLabel(intro, QStringLiteral("Label31"), QStringLiteral("Aktuální čas"), {56, 208, 59, 13});
    Label31->setVisible(false);
    Label29 =
        MakeLabel(intro, QStringLiteral("Label29"), QStringLiteral("Uplynulý čas (sekundy)"), {168, 208, 109, 13});
    Label29->setVisible(false);
    Label25 = MakeLabel(intro, QStringLiteral("Label25"), QStringLiteral("Čas spuštění testu"), {304, 208, 87, 13});
    Label25->setVisible(false);

    // The clock fields only display; the clock writes them even while hidden.
    Edit2 = MakeEdit(intro, QStringLiteral("Edit2"), QString(), {32, 224, 121, 21});
    Edit4 = MakeEdit(intro, QStringLiteral("Edit4"), QString(), {184, 224, 81, 21});
    Edit3 = MakeEdit(intro, QStringLiteral("Edit3"), QStringLiteral("test nebyl spuštěn"), {288, 224, 121, 21});
    for (QLineEdit* clockField : {Edit2, Edit4, Edit3}) {
        clockField->setEnabled(false);
        clockField->setVisible(false);
    }

    Button7 = MakeButton(intro, QStringLiteral("Button7"), QStringLiteral("O načítání otázek"), {88, 256, 105, 25});
    Button7->setVisible(false);
    Button6 = MakeButton(intro, QStringLiteral("Button6"), QStringLiteral("Soupis otázek"), {240, 256, 105, 25});
    Button6->setVisible(false);
    ListBox2 = MakeList(intro, QStringLiteral("ListBox2"), {32, 288, 409, 137});
    ListBox2->setVisible(false);
    ListBox1 = MakeList(intro, QStringLiteral("ListBox1"), {32, 296, 409, 145});
    ListBox1->setVisible(false);

    Button5 = MakeButton(intro, QStringLiteral("Button5"), QStringLiteral("Spusť test"), {168, 448, 113, 25});
    Button5->setFont(platform::TimesFont(19));

    // Question pages: fifteen groups, three to a page, placed by the question-position rule.
    const QString answerCaptions[kAnswersPerQuestion] = {QStringLiteral("odpoved a"), QStringLiteral("odpoved b"),
                                                         QStringLiteral("odpoved c")};
    for (int q = 1; q <= kQuestionCount; ++q) {
        const QuestionGroupDesign& design = kQuestionGroupDesigns[q - 1];
        QWidget* const page = this->*kQuestionPages[(q - 1) / kAnswersPerQuestion];

        auto* group = new QGroupBox(platform::LiteralCaption(QStringLiteral("Otázka %1:").arg(q)), page);
        Place(group, Numbered(QStringLiteral("GroupBox"), q), {kGroupLeft, design.top, kGroupWidth, design.height});
        // Disabled until a test starts; the radio buttons' own state is never touched.
        group->setEnabled(false);
        this->*kQuestionGroups[q - 1] = group;

        // One line only: a longer question text grows the label and the group clips it.
        this->*kQuestionLabels[q - 1] =
            MakeLabel(group, Numbered(QStringLiteral("Label"), q), Numbered(QStringLiteral("otazka "), q),
                      {design.labelLeft, kQuestionLabelTop, design.labelWidth, kQuestionLabelHeight});
        group->setAccessibleDescription((this->*kQuestionLabels[q - 1])->text());

        for (int answer = 0; answer < kAnswersPerQuestion; ++answer) {
            const AnswerDesign& place = design.answers[answer];
            const int number = kAnswersPerQuestion * (q - 1) + answer + 1;
            // Siblings in one group box: auto-exclusive among themselves only.
            auto* radio = new QRadioButton(platform::LiteralCaption(answerCaptions[answer]), group);
            Place(radio, Numbered(QStringLiteral("RadioButton"), number),
                  {kAnswerLeft, place.top, place.width, place.height});
            this->*kRadioButtons[number - 1] = radio;
        }
    }

    // Evaluation controls below the last group.
    QWidget* const lastPage = TabSheet5;
    Label17 = MakeLabel(lastPage, QStringLiteral("Label17"),
                        QStringLiteral("Pokračujte tlačítkem Spusť test na záložce O aplikaci"), {72, 416, 312, 16},
                        platform::SansFont(13));
    Label24 = MakeLabel(lastPage, QStringLiteral("Label24"), QStringLiteral("Zbývající čas: 15 min 50 s"),
                        {152, 416, 150, 16}, platform::SansFont(13));
    Label27 = MakeLabel(lastPage, QStringLiteral("Label27"), QStringLiteral("Počet dosažených bodů je "),
                        {128, 416, 162, 16}, platform::SansFont(13));
    Label28 = MakeLabel(lastPage, QStringLiteral("Label28"), QStringLiteral("Test ještě nebyl spuštěn!"),
                        {144, 416, 148, 16}, platform::SansFont(13));
    // Sized once for their widest texts: the clock rewrites the remaining time
    // every second (two-digit seconds, as Label24's sample), and the evaluation
    // appends the two-character score.
    FitToText(Label30, Label24->text());
    FitToText(Label27, Label27->text() + QStringLiteral("15"));
    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    const QColor black(0, 0, 0);
    SetTextColour(Label17, red);
    SetTextColour(Label24, black);
    SetTextColour(Label27, green);
    SetTextColour(Label28, red);
    Label17->setVisible(false);
    Label24->setVisible(false);
    Label27->setVisible(false);

    Button2 = MakeButton(lastPage, QStringLiteral("Button2"), QStringLiteral("Vyhodnotit"), {168, 440, 113, 25});
    Button2->setFont(platform::TimesFont(16));
    Button2->setEnabled(false);
    Button8 = MakeButton(lastPage, QStringLiteral("Button8"), QStringLiteral("Nový test"), {168, 440, 113, 25});
    Button8->setVisible(false);
    // Over the right part of question 15's group, seen only in the admin view.
    ListBox3 = MakeList(lastPage, QStringLiteral("ListBox3"), {280, 296, 145, 97});
    ListBox3->setVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->start();

    // Keyboard order: the pages, then the active page's controls, then the bottom row.
    QList<QWidget*> tabChain = {PageControl1, Button5, Edit1, Button3, Button4, Edit3,
                                ListBox1,     ListBox2, Button6, Button7, Edit2, Edit4};
    for (int q = 1; q <= kQuestionCount; ++q) {
        const QuestionPosition position = Position(q);
        if (q == 2) {
            // Group 2 was designed with its answers in the order b, c, a.
            tabChain << position.answers[1] << position.answers[2] << position.answers[0];
        } else {
            tabChain << position.answers[0] << position.answers[1] << position.answers[2];
        }
    }
    tabChain << Button2 << Button8 << ListBox3 << Button1;
    for (qsizetype i = 1; i < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i - 1], tabChain[i]);
}

TForm1::QuestionPosition TForm1::Position(int position) const
{
    if (position < 1 || position > kQuestionCount)
        throw std::out_of_range("question position out of range 1..15");
    const int pageIndex = (position + kAnswersPerQuestion - 1) / kAnswersPerQuestion;
    const int first = kAnswersPerQuestion * position - 2;
    return {pageIndex,
            this->*kQuestionPages[pageIndex - 1],
            this->*kQuestionGroups[position - 1],
            this->*kQuestionLabels[position - 1],
            {RadioButtonNumber(first), RadioButtonNumber(first + 1), RadioButtonNumber(first + 2)}};
}

QRadioButton* TForm1::RadioButtonNumber(int number) const
{
    if (number < 1 || number > kQuestionCount * kAnswersPerQuestion)
        throw std::out_of_range("radio button number out of range 1..45");
    return this->*kRadioButtons[number - 1];
}
