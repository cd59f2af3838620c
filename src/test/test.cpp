#include "test/test.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

#include "core/clock_text.h"
#include "core/evaluation.h"
#include "core/question_file.h"
#include "core/result_log.h"
#include "platform/admin_password.h"
#include "platform/handler_guard.h"
#include "platform/pictures.h"
#include "platform/platform.h"
#include "platform/safe_file.h"
#include "platform/text.h"
#include "test_about/test_about.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

TForm1* Form1 = nullptr;
std::int32_t ElapsedSeconds = 0;

using platform::FromCore;
using platform::ToCore;

namespace {

const QString kPasswordHint = QStringLiteral("Heslo pro přístup do admin sekce");

// The score message and the results dialog run the event loop, so the clock
// can reach the time limit while an evaluation waits for them. This keeps the
// time-limit end from starting a second evaluation inside the first one.
bool evaluationUnderWay = false;

// A Yes given when the session ends: the close of every window that follows
// it must not ask again, since a No then could no longer stop the log-off.
bool sessionEndConfirmed = false;

// The frame whose size the main window's limits and size leave room for.
QMargins appliedFrame;

std::filesystem::path ToPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

kvizomat::TimeOfDay ToTimeOfDay(const QTime& time)
{
    return {time.hour(), time.minute(), time.second()};
}

// QLineEdit repaints on every setText, even with the same text; the clock
// writes mostly unchanged texts once a second.
void SetTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Labels size themselves to their text: a label that kept the width of an
// earlier, shorter text would cut off the end of a longer one.
void SetLabelText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
    const int width = label->sizeHint().width();
    if (label->width() != width)
        label->resize(width, label->height());
}

// A radio button of an exclusive group refuses to be unchecked directly.
void Uncheck(QRadioButton* button)
{
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

QStringList ToStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list << FromCore(line);
    return list;
}

std::vector<std::string> ToLines(const QListWidget* list)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(ToCore(list->item(i)->text()));
    return lines;
}

// Replaces the results file whole, or leaves an earlier file untouched. The
// results folder is shared by every pupil, so the file is never written
// through a link someone put at its name, and it is readable by its owner and
// the folder's group (the teachers) only.
void WriteResultsFile(const QString& folder, const QString& name, const std::string& bytes)
{
    QString reason;
    platform::ReplaceStep failedStep = platform::ReplaceStep::Create;
    if (!platform::ReplaceFile(folder, name, bytes, 0640, &reason, &failedStep)) {
        // The file was made but could not be filled (a full disk).
        if (failedStep == platform::ReplaceStep::Write)
            throw std::runtime_error("Stream write error");
        const QString path = folder + QLatin1Char('/') + name;
        throw std::runtime_error(
            QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
    }
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    CreateControls();
    ConnectHandlers();
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(Button4); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(Button5); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(Button6); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(Button7); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(Button8); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    Edit1->installEventFilter(this);
    // A typed password shows as '*'.
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    // Logging off or shutting down asks the same question as closing.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction()) {
            // Nobody can answer a question now; the session ends regardless.
            sessionEndConfirmed = true;
            return;
        }
        bool canClose = true;
        SessionEndQuery(this, canClose);
        manager.release();
        if (!canClose)
            manager.cancel();
    });
}

bool TForm1::TestRunning() const
{
    return Button2->isEnabled();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1) {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Edit1Click(Edit1);
        } else if (event->type() == QEvent::FocusIn
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason
                   && Edit1->echoMode() == QLineEdit::Normal) {
            // Reached by the keyboard while it shows the hint: never let a
            // password be typed in clear.
            Edit1Click(Edit1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window manager frames the window after it is shown; it reports the
    // frame by the time the window is moved or resized into place.
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
        FitToFrame();
    // The pages are aligned to the top: the full client width, whatever the frame.
    if (type == QEvent::Resize && PageControl1 && PageControl1->width() != width())
        PageControl1->resize(width(), PageControl1->height());
    return handled;
}

void TForm1::FitToFrame()
{
    // The designed sizes are outer sizes; Qt sizes the client area.
    const QMargins frame = platform::Current().FrameMargins(*this);
    if (frame == appliedFrame)
        return;
    const QSize oldBorder(appliedFrame.left() + appliedFrame.right(), appliedFrame.top() + appliedFrame.bottom());
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    const int outerHeight = height() + oldBorder.height();
    appliedFrame = frame;
    setMinimumSize(QSize(DesignedWidth, DesignedHeight) - border);
    setMaximumSize(QSize(DesignedWidth, DesignedMaximumHeight) - border);
    resize(DesignedWidth - border.width(), outerHeight - border.height());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    if (sessionEndConfirmed)
        sessionEndConfirmed = false;
    else
        FormCloseQuery(this, canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// --- Start-up and closing -------------------------------------------------

void TForm1::FormCreate(QObject*)
{
    platform::Guarded([&] {
        ElapsedSeconds = 0;
        appliedFrame = QMargins();
        // The height constraints clamp this to 570..600; the frame, once
        // known, is taken off it so that the outer height is this one.
        const int workAreaHeight = platform::Current().WorkAreaHeight();
        if (workAreaHeight < DesignedMaximumHeight)
            resize(width(), workAreaHeight);
    });
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = false;
    platform::Guarded([&] { CanClose = platform::Current().Confirmation(QStringLiteral("Opravdu chcete program ukončit?")); });
}

void TForm1::SessionEndQuery(QObject* Sender, bool& CanClose)
{
    FormCloseQuery(Sender, CanClose);
    sessionEndConfirmed = CanClose;
}

void TForm1::Button1Click(QObject*)
{
    platform::Guarded([&] {
        AboutBox->setWindowTitle(QStringLiteral("About Kvizomat"));
        platform::Current().ShowModal(*AboutBox);
    });
}

// --- Test start and reset -------------------------------------------------

QString TForm1::QuestionSourceLine(int index) const
{
    if (index < 0 || index >= ListBox1->count())
        throw kvizomat::ListIndexError(index);
    return ListBox1->item(index)->text();
}

void TForm1::FillQuestionPositions()
{
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const QuestionPosition position = Position(q);
        const kvizomat::QuestionLineNumbers lines = kvizomat::QuestionLines(q);
        // The label grows with its text; the group box cuts it at its edge.
        SetLabelText(position.label, QuestionSourceLine(lines.question));
        // Screen readers name the group by its caption and read the question.
        position.group->setAccessibleDescription(position.label->text());
        for (int answer = 0; answer < 3; ++answer)
            position.answers[answer]->setText(platform::LiteralCaption(QuestionSourceLine(lines.answers[answer])));
    }
}

void TForm1::Button5Click(QObject*)
{
    platform::Guarded([&] {
        platform::Platform& system = platform::Current();
        ElapsedSeconds = 0;
        Label17->hide();
        Label24->show();
        const QString folder = system.ProgramFolder();
        if (!kvizomat::AllQuestionFilesPresent(ToPath(folder))) {
            system.Error(QStringLiteral("Zdrojový soubor otázek neexistuje! Program nelze spustit!"));
            return;
        }
        for (int q = 1; q <= kvizomat::QuestionCount; ++q)
            Position(q).group->setEnabled(true);
        Edit3->setText(FromCore(kvizomat::StartTimeText(ToTimeOfDay(system.CurrentTime()), system.LongTimeFormat())));
        Button2->setEnabled(true);
        const int questionSet = kvizomat::SelectQuestionSet(ToCore(Edit3->text()));
        const QString file = folder + FromCore(kvizomat::QuestionFileName(questionSet));
        const QStringList source = ToStringList(kvizomat::LoadQuestionSource(ToPath(file)));
        ListBox1->clear();
        ListBox1->addItems(source);
        FillQuestionPositions();
        Button5->setEnabled(false);
        Button2->move(168, Button2->y());
        Button8->hide();
        Label28->hide();
        Label30->show();
    });
}

void TForm1::Button8Click(QObject*)
{
    platform::Guarded([&] {
        ListBox3->clear();
        for (int q = 1; q <= kvizomat::QuestionCount; ++q)
            Position(q).group->setEnabled(false);
        for (int number = 1; number <= 3 * kvizomat::QuestionCount; ++number)
            Uncheck(RadioButtonNumber(number));
        Button8->setEnabled(false);
        Button5->setEnabled(true);
        for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
            const QuestionPosition position = Position(q);
            SetLabelText(position.label, QStringLiteral("Otazka %1").arg(q));
            position.group->setAccessibleDescription(position.label->text());
        }
        for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
            const QuestionPosition position = Position(q);
            position.answers[0]->setText(QStringLiteral("Odpoved a"));
            position.answers[1]->setText(QStringLiteral("Odpoved b"));
            position.answers[2]->setText(QStringLiteral("Odpoved c"));
        }
        Label27->hide();
        Label17->show();
        PageControl1->setCurrentIndex(0);
    });
}

// --- The clock --------------------------------------------------------------

void TForm1::Timer1Timer(QObject*)
{
    platform::Guarded([&] {
        platform::Platform& system = platform::Current();
        SetTextIfChanged(Edit2, FromCore(kvizomat::FormatTime(ToTimeOfDay(system.CurrentTime()), system.LongTimeFormat())));
        ++ElapsedSeconds;
        if (TestRunning()) {
            SetTextIfChanged(Edit4, FromCore(kvizomat::ElapsedSecondsText(ElapsedSeconds)));
        } else {
            SetTextIfChanged(Edit4, QStringLiteral("Test neběží"));
            SetTextIfChanged(Edit3, QStringLiteral("Test nebyl spuštěn"));
        }
        const std::int32_t remaining = kvizomat::TimeLimitSeconds - ElapsedSeconds;
        const QString remainingText = FromCore(kvizomat::RemainingTimeText(remaining));
        SetLabelText(Label30, remainingText);
        SetLabelText(Label24, remainingText);

        if (remaining == 0 && TestRunning() && !evaluationUnderWay) {
            Label30->hide();
            Label24->hide();
            system.Warning(QStringLiteral("Čas pro vyhotovení testu vypršel, test bude vyhodnocen"));
            Edit4->setText(QStringLiteral("900"));
            Button2->click();
        }
    });
}

// --- Evaluation -------------------------------------------------------------

void TForm1::Button2Click(QObject*)
{
    if (evaluationUnderWay)
        return;
    const QScopedValueRollback<bool> underWay(evaluationUnderWay, true);

    platform::Guarded([&] {
        platform::Platform& system = platform::Current();

        // 1-3: duration, first log line, remaining-time labels away.
        const std::string duration = Label30->isHidden()
                                         ? kvizomat::FullTimeDurationText()
                                         : kvizomat::MeasuredDurationText(kvizomat::LeadingNumber(ToCore(Edit4->text())));
        AboutBox1->Label9->setText(FromCore(duration));
        AboutBox1->Label9->adjustSize();
        ListBox3->addItem(AboutBox1->Label9->text());
        Label24->hide();
        Label30->hide();

        // 4-5: answers against the key.
        kvizomat::ChosenAnswers chosen{};
        for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
            const QuestionPosition position = Position(q);
            for (int answer = 0; answer < 3; ++answer)
                if (position.answers[answer]->isChecked())
                    chosen[q - 1] = static_cast<char>('a' + answer);
        }
        const kvizomat::AnswerResults results = kvizomat::ComputeAnswerResults(chosen);
        const int score = kvizomat::Score(results);
        const QString scoreText = FromCore(kvizomat::ScoreText(score));

        // 6: the score message, then the verdict lines.
        const kvizomat::Verdict verdict = kvizomat::VerdictFor(kvizomat::VerdictBandFor(score));
        system.Information(FromCore(verdict.messagePrefix) + scoreText);
        AboutBox1->Label10->setText(FromCore(verdict.firstLine));
        AboutBox1->Label10->adjustSize();
        if (verdict.secondLine) {
            AboutBox1->Label11->setText(FromCore(*verdict.secondLine));
            AboutBox1->Label11->adjustSize();
        }
        AboutBox1->Label11->setVisible(verdict.secondLineVisible);
        AboutBox1->Label12->setVisible(verdict.thirdLineVisible);

        // 7-9: result log and the names.
        ListBox3->addItem(scoreText);
        const QString userName = system.UserName();
        AboutBox1->Label15->setText(userName + QLatin1Char(' '));
        AboutBox1->Label15->adjustSize();
        const QString computerName = system.ComputerName();
        ListBox3->addItem(FromCore(kvizomat::UserLogLine(ToCore(userName))));
        ListBox3->addItem(FromCore(kvizomat::ComputerLogLine(ToCore(computerName))));

        // 10: the results file.
        const QString resultsFolder = system.ProgramFolder() + FromCore(kvizomat::ResultsFolderName);
        if (!QFileInfo(resultsFolder).isDir())
            QDir().mkdir(resultsFolder);  // a failure shows when the file is written
        WriteResultsFile(resultsFolder, FromCore(kvizomat::ResultsFileName(ToCore(userName), ToCore(scoreText))),
                         kvizomat::ResultsFileBytes(ToLines(ListBox3)));

        // 11-14: fill the results dialog and show it.
        AboutBox1->Label4->setText(scoreText);
        AboutBox1->Label4->adjustSize();
        for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
            const bool right = results[q - 1] == 1;
            if (right) {
                AboutBox1->RightAnswerButton(q)->show();
                AboutBox1->WrongAnswerButton(q)->hide();
            } else {
                AboutBox1->RightAnswerButton(q)->hide();
                AboutBox1->WrongAnswerButton(q)->show();
            }
        }
        Button2->setEnabled(false);
        AboutBox1->setWindowTitle(QStringLiteral("Vyhodnocení testu"));
        system.ShowModal(*AboutBox1);

        // 15-18: offer "Nový test", slid out from under "Vyhodnotit".
        Button8->show();
        for (int step = 1; step <= 160; ++step) {
            Button2->move(168 - step / 2, Button2->y());
            Button8->move(168 + step / 2, Button8->y());
        }
        Button8->setEnabled(true);
        Label27->show();
        SetLabelText(Label27, FromCore(kvizomat::LastScoreText(ToCore(scoreText))));
    });
}

// --- Admin section ----------------------------------------------------------

void TForm1::Edit1Click(QObject*)
{
    platform::Guarded([&] {
        Edit1->clear();
        Edit1->setEchoMode(QLineEdit::Password);
    });
}

void TForm1::Button3Click(QObject*)
{
    platform::Guarded([&] {
        platform::Platform& system = platform::Current();
        QString settingProblem;
        if (!platform::AdminPasswordMatches(system.ProgramFolder(), Edit1->text(), &settingProblem)) {
            // The pupil sees only the usual refusal; why nobody can log in is
            // for the administrator.
            if (!settingProblem.isEmpty())
                platform::TellAdministrator(platform::DescribeAdminSettingProblem(system.ProgramFolder(), settingProblem));
            system.Warning(QStringLiteral("Heslo je špatné."));
            Edit1->setEchoMode(QLineEdit::Normal);
            Edit1->setText(kPasswordHint);
            return;
        }
        Image1->hide();
        Edit1->setText(QStringLiteral("Přístup OK"));
        Button3->hide();
        Button4->show();
        Edit3->show();
        Button6->show();
        Button7->show();
        Label25->show();
        Label31->show();
        Edit2->show();
        Edit4->show();
        Label29->show();
        Edit1->hide();
        Edit1->setEchoMode(QLineEdit::Normal);
        ListBox3->show();
    });
}

void TForm1::Button4Click(QObject*)
{
    platform::Guarded([&] {
        Image1->show();
        ListBox1->hide();
        Edit1->setEchoMode(QLineEdit::Normal);
        Edit1->setText(kPasswordHint);
        Button3->show();
        Button4->hide();
        Edit3->hide();
        Button6->hide();
        Button7->hide();
        ListBox2->hide();
        Label25->hide();
        Label31->hide();
        Edit2->hide();
        Edit4->hide();
        Label29->hide();
        Edit1->show();
        ListBox3->hide();
    });
}

void TForm1::Button6Click(QObject*)
{
    platform::Guarded([&] {
        if (Button5->isEnabled()) {
            ListBox1->clear();
            ListBox1->addItem(QStringLiteral("Test není spuštěn -> nelze procházet zdrojovým souborem. Nejdříve spusťte test."));
        }
        ListBox1->show();
        ListBox2->hide();
    });
}

void TForm1::Button7Click(QObject*)
{
    platform::Guarded([&] {
        platform::Platform& system = platform::Current();
        const QString path = system.ProgramFolder() + QStringLiteral("dubo_hlp.dll");
        if (!QFileInfo(path).isFile()) {
            system.Warning(QStringLiteral("Soubor nápovědy neexistuje!"));
            return;
        }
        ListBox2->show();
        ListBox1->hide();
        const QStringList help = ToStringList(kvizomat::LoadQuestionSource(ToPath(path)));
        ListBox2->clear();
        ListBox2->addItems(help);
    });
}
