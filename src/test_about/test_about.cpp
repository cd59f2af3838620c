#include "test_about/test_about.h"

#include <algorithm>

#include <QAction>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "platform/fonts.h"
#include "platform/handler_guard.h"
#include "platform/pictures.h"
#include "platform/platform.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The contact links. The fields show these and the handlers use these; the
// handlers never read the fields back.
const QString kContactEmail = QStringLiteral("kontakt@kvizomat.example");
const QString kContactWeb = QStringLiteral("https://kvizomat.example/");
const QString kMailSubject = QStringLiteral("Hodiny");
const QString kMailBody;

// Where "Kopírovat adresu do schránky" leaves the caret in the e-mail field.
constexpr int kCaretAfterCopy = 20;

// The layout was measured in MS Sans Serif, which is narrower than the fonts
// that stand in for it here. Like a self-sizing label, a text grows its
// control to the right instead of being cut off or pushed onto a hidden line.
void GrowToText(QWidget* control, int textWidth)
{
    if (textWidth > control->width())
        control->resize(textWidth, control->height());
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    label->setText(text);
    return label;
}

void GrowToText(QLabel* label)
{
    const QRect bounds(0, 0, 4000, 100);
    GrowToText(label, label->fontMetrics().boundingRect(bounds, Qt::TextSingleLine, label->text()).width());
}

QLabel* NewWrappingLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text)
{
    QLabel* label = NewLabel(parent, name, geometry, text);
    label->setWordWrap(true);
    return label;
}

// A read-only field that reads as an underlined link on the dialog.
QLineEdit* NewLinkField(QWidget* parent, const QString& name, const QRect& geometry, const QString& text)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setReadOnly(true);
    field->setFrame(false);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    field->setPalette(palette);
    QFont font = platform::SansFont(11);
    font.setUnderline(true);
    field->setFont(font);
    // After setReadOnly, which would put the arrow cursor back.
    field->setCursor(Qt::PointingHandCursor);
    field->setLayoutDirection(Qt::LeftToRight);
    // Right click shows PopupMenu1 instead of the field's own menu.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    field->setText(text);
    field->setCursorPosition(0);
    // QLineEdit keeps 2 px either side of the text and 1 px for the caret.
    GrowToText(field, field->fontMetrics().horizontalAdvance(text) + 5);
    return field;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    CreateControls();
    ConnectHandlers();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::CreateControls()
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 356);
    setFont(platform::SansFont(11));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 305);
    // A sunken one-pixel box is a lowered bevel with a raised one inside it.
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    ProductName = NewLabel(Panel1, QStringLiteral("ProductName"), {40, 16, 198, 21}, QStringLiteral("Kvizomat"));
    ProductName->setFont(platform::TimesFont(19));

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(16, 48, 80, 69);
    ProgramIcon->setFixedSize(80, 69);
    ProgramIcon->setScaledContents(true);
    // The picture comes with the first showing (showEvent), at the pixel
    // ratio of the screen the box is on.

    Label3 = NewLabel(Panel1, QStringLiteral("Label3"), {112, 56, 136, 19}, QStringLiteral("Autor: tým Kvizomat"));
    Label3->setFont(platform::TimesFont(16));
    Version = NewLabel(Panel1, QStringLiteral("Version"), {112, 80, 104, 13}, QStringLiteral("Verze programu: 1.3.1"));
    Copyright = NewLabel(Panel1, QStringLiteral("Copyright"), {16, 128, 162, 13}, QStringLiteral("© 2026 tým Kvizomat"));
    Comments = NewWrappingLabel(Panel1, QStringLiteral("Comments"), {16, 152, 127, 13}, QString());
    Label1 = NewWrappingLabel(Panel1, QStringLiteral("Label1"), {16, 168, 227, 26}, QString());
    Label6 = NewWrappingLabel(Panel1, QStringLiteral("Label6"), {17, 208, 206, 13},
                              QStringLiteral("Jakékoli dotazy či připomínky pište na email"));
    Edit1 = NewLinkField(Panel1, QStringLiteral("Edit1"), {17, 224, 121, 16}, kContactEmail);
    Label9 = NewWrappingLabel(Panel1, QStringLiteral("Label9"), {17, 248, 130, 13},
                              QStringLiteral("Internetové stránky autora: "));
    Edit2 = NewLinkField(Panel1, QStringLiteral("Edit2"), {17, 264, 161, 16}, kContactWeb);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 324, 75, 25);
    OKButton->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Poslatemail1 = PopupMenu1->addAction(QStringLiteral("Poslat email"));
    Poslatemail1->setObjectName(QStringLiteral("Poslatemail1"));
    copyToClipbrd = PopupMenu1->addAction(QStringLiteral("Kopírovat adresu do schránky"));
    copyToClipbrd->setObjectName(QStringLiteral("copyToClipbrd"));

    for (QLabel* label : {ProductName, Label3, Version, Copyright, Label6, Label9})
        GrowToText(label);

    // OK first, then the e-mail field and the web field on the panel.
    setTabOrder(OKButton, Edit1);
    setTabOrder(Edit1, Edit2);
    OKButton->setFocus();
}

void TAboutBox::ConnectHandlers()
{
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Poslatemail1, &QAction::triggered, this, [this] { Poslatemail1Click(Poslatemail1); });
    connect(copyToClipbrd, &QAction::triggered, this, [this] { copyToClipbrdClick(copyToClipbrd); });
    for (QLineEdit* field : {Edit1, Edit2}) {
        field->installEventFilter(this);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& position) { PopupMenu1->popup(field->mapToGlobal(position)); });
    }
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* field = static_cast<QLineEdit*>(watched);
        // A click: released with the left button over the field it was pressed on.
        if (mouse->button() == Qt::LeftButton && field->rect().contains(mouse->position().toPoint())) {
            if (watched == Edit1)
                Edit1Click(Edit1);
            else
                Edit2Click(Edit2);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const qreal ratio = devicePixelRatioF();
    if (ProgramIcon->pixmap().isNull() || ProgramIcon->pixmap().devicePixelRatio() < ratio)
        ProgramIcon->setPixmap(QPixmap::fromImage(platform::Picture("about", ratio)));
}

QPoint TAboutBox::EmailMenuPoint() const
{
    // x() and y() of a window are its outer (frame) top-left on the screen.
    return {x() + Panel1->x() + Edit1->x(), y() + Panel1->y() + Edit1->y() - 20};
}

void TAboutBox::Edit1Click(QObject* /*Sender*/)
{
    platform::Guarded([&] { PopupMenu1->popup(EmailMenuPoint()); });
}

void TAboutBox::Edit2Click(QObject* /*Sender*/)
{
    platform::Guarded([&] { platform::Current().OpenLink(kContactWeb); });
}

void TAboutBox::Poslatemail1Click(QObject* /*Sender*/)
{
    platform::Guarded([&] {
        // Passed as it is, nothing percent-encoded.
        const QString link = QStringLiteral("mailto:") + kContactEmail + QStringLiteral("?subject=") + kMailSubject
                             + QStringLiteral("&body=") + kMailBody;
        platform::Current().OpenLink(link);
    });
}

void TAboutBox::copyToClipbrdClick(QObject* /*Sender*/)
{
    // Always the e-mail field, whichever field the menu was opened from.
    platform::Guarded([&] {
        Edit1->selectAll();
        platform::Current().CopyToClipboard(Edit1->selectedText());
        Edit1->setCursorPosition(std::min(kCaretAfterCopy, static_cast<int>(Edit1->text().size())));
        Edit1->deselect();
    });
}
