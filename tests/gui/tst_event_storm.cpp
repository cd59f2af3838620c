// Random pupils: a seeded, reproducible storm of clicks, page switches, typing,
// message-box answers and clock ticks through the windows' own handlers, with
// the program's invariants checked after every event.
//
// CI runs the fixed seeds below. A longer run, or one seed again:
//   KVIZOMAT_STORM_EVENTS=200000 build/tests/tst_event_storm
//   KVIZOMAT_STORM_SEED=123 KVIZOMAT_STORM_EVENTS=5000 build/tests/tst_event_storm
// (with QT_QPA_PLATFORM=offscreen). A seed that once failed stays in the table.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <random>

#include "core/clock_text.h"
#include "core/evaluation.h"
#include "core/question_file.h"
#include "core/result_log.h"
#include "core/text_encoding.h"
#include "platform/admin_password.h"
#include "support/windows_fixture.h"
#include "platform/pictures.h"
#include "test/test.h"
#include "test_about/test_about.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace {

using Kind = FakePlatform::Kind;

// The admin setting written in Restart holds a hash of this password, so it is the only text the
// program should accept; MessageOpen fails if a wrong-password warning comes while the field holds
// exactly this.
const QString kPassword = QStringLiteral("ucitel42");
// The only text the password field may show unmasked in the normal view, as CheckMainWindow
// requires.
const QString kHint = QStringLiteral("Heslo pro přístup do admin sekce");
// The only text the password field may show unmasked in the admin view.
const QString kAccessOk = QStringLiteral("Přístup OK");
// These message texts are compared exactly in MessageOpen and CheckError, so any change to a
// message in the program must be made here too, or the storm reports it as unexpected.
const QString kMissingFile = QStringLiteral("Zdrojový soubor otázek neexistuje! Program nelze spustit!");
const QString kTimeUp = QStringLiteral("Čas pro vyhotovení testu vypršel, test bude vyhodnocen");
const QString kWrongPassword = QStringLiteral("Heslo je špatné.");
const QString kNoHelp = QStringLiteral("Soubor nápovědy neexistuje!");
const QString kCloseQuestion = QStringLiteral("Opravdu chcete program ukončit?");

// What a pupil may type into the password field.
const QStringList kTyped = {kPassword,
                            QStringLiteral("ucitel4"),
                            QStringLiteral("2"),
                            QStringLiteral("UCITEL42"),
                            QStringLiteral(" ucitel42"),
                            QStringLiteral("heslo"),
                            QStringLiteral("žluťoučký kůň")};

// Login names of the pupils, awkward ones included.
const QStringList kUsers = {QStringLiteral("zak"), QStringLiteral("Jan Novák"), QStringLiteral("a/b\\c"),
                            QString(), QStringLiteral("..")};

// Yields nullopt when the variable is unset or does not parse as an unsigned whole number;
// otherwise its value.
std::optional<quint64> EnvironmentNumber(const char* name)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Item texts in list order, one entry per row.
QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Accepts a text only if it equals the ScoreText of some score from 0 through 15, compared one by
// one.
bool IsScoreText(const QString& text)
{
    for (int score = 0; score <= 15; ++score)
        if (text == QString::fromStdString(kvizomat::ScoreText(score)))
            return true;
    return false;
}

// "15 min 0 s", or minutes and seconds each right-aligned in 2.
bool IsDurationText(const QString& text)
{
    // Minutes are a space and one digit or two or more digits; seconds are a space and one digit,
    // or 10 to 59. For example " 3 minut a 7 sekund" matches, "3 minut a 7 sekund" does not. The
    // expression is static, so it is compiled once.
    static const QRegularExpression measured(QStringLiteral("^( \\d|\\d{2,}) minut a ( \\d|[1-5]\\d) sekund$"));
    return text == QString::fromStdString(kvizomat::FullTimeDurationText()) || measured.match(text).hasMatch();
}

// One run of the program, and a pupil at it.
class Storm {
public:
    // The seed alone drives random_, so the same seed and event count replay the same run; Restart
    // builds the first program instance.
    Storm(quint64 seed, int events)
        : random_(seed)
        , total_(events)
    {
        Restart();
    }

    // The message hook is a lambda capturing this, so it is cleared before the fixture outlives
    // the storm.
    ~Storm()
    {
        if (windows_)
            windows_->system().whileMessageOpen = nullptr;
    }

    // Empty when every invariant held.
    QString Run()
    {
        // eventIndex_ also grows for events run inside modal waits, so total_ bounds nested events
        // as well as top-level ones.
        while (failure_.isEmpty() && eventIndex_ < total_) {
            MainEvent();
            if (failure_.isEmpty())
                CheckMainWindow();
        }
        return failure_;
    }

    // After Run, the number of events actually consumed; on a failure this is where it happened,
    // and storm() puts it in the replay line.
    int EventIndex() const { return eventIndex_; }

    // What the storm reached, so that a run shows it did more than idle.
    QString Summary() const
    {
        // Only for the log line after a run; no invariant depends on these counts.
        return QStringLiteral("%1 starts, %2 evaluations (%3 at the time limit, %4 refused writes), "
                              "%5 results dialogs, %6 logins, %7 restarts, deepest nesting %8, "
                              "remaining time down to %9 s")
            .arg(stats_.starts)
            .arg(stats_.evaluations)
            .arg(stats_.timeLimitEnds)
            .arg(stats_.refusedWrites)
            .arg(stats_.resultsDialogs)
            .arg(stats_.logins)
            .arg(stats_.restarts)
            .arg(stats_.deepestNesting)
            .arg(stats_.lowestRemaining);
    }

private:
    // Kinds of modal waits pushed onto open_, innermost last, so checks can tell what is currently
    // open.
    enum class Open { Message, ScoreMessage, ResultsDialog, AboutBox };

    // lowestRemaining starts at the time limit and only falls, via Tick; it can go below zero when
    // bursts run past the limit.
    struct Statistics {
        int starts = 0;
        int evaluations = 0;
        int timeLimitEnds = 0;
        int refusedWrites = 0;
        int resultsDialogs = 0;
        int logins = 0;
        int restarts = 0;
        qsizetype deepestNesting = 0;
        std::int32_t lowestRemaining = kvizomat::TimeLimitSeconds;
    };

    // --- Setting up ---------------------------------------------------------

    void Restart()
    {
        // Both hooks are cleared first, so tearing down the old windows cannot call back into the
        // storm.
        if (windows_) {
            windows_->system().whileMessageOpen = nullptr;
            windows_->system().whileModalOpen = nullptr;
        }
        // The old fixture is destroyed before the new one is built in place.
        windows_.reset();
        windows_.emplace();
        FakePlatform& system = windows_->system();
        // A failure to write the admin setting is recorded through Fail, but setup still
        // completes.
        system.InstallSampleData();
        QString error;
        if (!platform::WriteAdminSetting(system.programFolder,
                                         platform::HashAdminPassword(kPassword, platform::HashCost::Minimal), &error))
            Fail(QStringLiteral("cannot write the admin setting: ") + error);
        // One login name per program run; the draw comes from random_, so it shifts every later
        // event of the seed.
        system.userName = kUsers[Pick(kUsers.size())];
        system.whileMessageOpen = [this](const FakePlatform::Message& message) { MessageOpen(message); };
        system.whileModalOpen = [this](QDialog& dialog) { DialogOpen(dialog); };
        // A snapshot of each question file as installed, used by ChangeEnvironment to put a
        // missing or shortened file back; index 0 stays unused.
        for (int set = 1; set <= kvizomat::QuestionSetCount; ++set)
            original_[set] = ReadAll(QuestionFile(set));
        // All expectations are reset to those of a freshly started program with every file in
        // place and a free results folder.
        missingSet_ = 0;
        shortSet_ = 0;
        resultsBlocked_ = false;
        expectedElapsed_ = 0;
        labelsCurrent_ = false;
        expectedLogLines_ = 0;
        lastScoreText_.clear();
        startText_.clear();
        timeUpSinceStart_ = false;
        lastEventWasTick_ = false;
    }

    // programFolder is joined with no separator added, so it must end in one.
    QString QuestionFile(int set)
    {
        return windows_->system().programFolder + QString::fromStdString(kvizomat::QuestionFileName(set));
    }
    // The stash is a sibling path, used to keep the real folder while a plain file blocks the
    // results path.
    QString ResultsFolder() { return windows_->system().programFolder + QStringLiteral("results"); }
    QString StashedResults() { return windows_->system().programFolder + QStringLiteral("results.stash"); }

    // The range is 0 to count minus one, so count must be at least 1; callers check for an empty
    // list first.
    int Pick(qsizetype count) { return static_cast<int>(std::uniform_int_distribution<qsizetype>(0, count - 1)(random_)); }
    // Both ends are included.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // Only the first failure is kept, with the event index at which it came, so the report names
    // the first broken invariant and not its consequences.
    void Fail(const QString& what)
    {
        if (failure_.isEmpty())
            failure_ = QStringLiteral("event %1: %2").arg(eventIndex_).arg(what);
    }
    // Nested loops inside modal waits use this too, so a failure or the event budget also ends
    // waits.
    bool EventsLeft() const { return failure_.isEmpty() && eventIndex_ < total_; }

    // --- Events on the main window -------------------------------------------

    void MainEvent()
    {
        // Thresholds on one roll from 0 to 99 cascade: an action that finds nothing to act on
        // falls through to the next. For example roll 20 with no enabled radio button tries a push
        // button, and failing that switches page; roll 68 with the password field hidden ends in
        // TryToClose. Rolls 76 to 99 are always tick bursts.
        ++eventIndex_;
        // Cleared first and set only after the burst, so CheckMainWindow checks the clock fields
        // only after an event that was a tick burst.
        lastEventWasTick_ = false;
        const int roll = Between(0, 99);
        if (roll < 30 && ClickRadioButton())
            return;
        if (roll < 55 && ClickPushButton())
            return;
        if (roll < 65) {
            SwitchPage();
            return;
        }
        if (roll < 71 && TypePassword())
            return;
        if (roll < 72) {
            TryToClose();
            return;
        }
        if (roll < 76) {
            ChangeEnvironment();
            return;
        }
        TickBurst();
        lastEventWasTick_ = true;
    }

    // Only widgets a pupil could click: visible, enabled, and not buttons that belong to a tab
    // bar, since tabs are switched only through SwitchPage.
    template <typename Widget>
    QList<Widget*> Clickable(QWidget* window)
    {
        QList<Widget*> found;
        for (Widget* widget : window->findChildren<Widget*>())
            if (widget->isVisible() && widget->isEnabled() && !qobject_cast<QTabBar*>(widget->parentWidget()))
                found << widget;
        return found;
    }

    bool ClickRadioButton()
    {
        // click() runs the handlers at once, so any message box or dialog, with its nested events,
        // opens and closes inside this call.
        const QList<QRadioButton*> buttons = Clickable<QRadioButton>(Form1);
        if (buttons.isEmpty())
            return false;
        buttons[Pick(buttons.size())]->click();
        return true;
    }

    bool ClickPushButton()
    {
        // When the about-box button is the only push button left, it is always clicked.
        TForm1& form = *Form1;
        QList<QPushButton*> buttons = Clickable<QPushButton>(Form1);
        // The about box is always a click away; a pupil opens it now and then.
        if (buttons.size() > 1 && Chance(0.9))
            buttons.removeOne(form.Button1);
        if (buttons.isEmpty())
            return false;
        QPushButton* button = buttons[Pick(buttons.size())];
        // The clock is set before the click because the start handler reads it. startText_ is
        // taken only when no file is missing, since CheckStart skips such starts. The elapsed
        // count restarts, and the remaining-time labels are not compared until a tick writes them
        // again.
        if (button == form.Button5) {
            // The start time picks the question file: vary it.
            FakePlatform& system = windows_->system();
            system.now = QTime(Between(0, 23), Between(0, 59), Between(0, 59));
            if (missingSet_ == 0)
                startText_ = QString::fromStdString(
                    kvizomat::StartTimeText({system.now.hour(), system.now.minute(), system.now.second()}, system.timeFormat));
            expectedElapsed_ = 0;
            labelsCurrent_ = false;
            timeUpSinceStart_ = false;
        }
        // Both are captured before the click, since its handlers can hide or change buttons; a
        // login counts when the clicked button has become hidden.
        const bool newTest = button == form.Button8;
        const bool login = button == form.Button3;
        stats_.starts += button == form.Button5;
        button->click();
        stats_.logins += login && form.Button3->isHidden();
        // The new-test button empties the result log, so no log lines are expected after it.
        if (newTest)
            expectedLogLines_ = 0;
        if (button == form.Button5)
            CheckStart();
        return true;
    }

    // 30% the first tab, 30% the last, 40% any tab, which may again be first or last. A real mouse
    // click at the tab's centre goes through the tab bar's own handling; each tab must be enabled
    // for the page to change.
    void SwitchPage()
    {
        QTabBar* bar = Form1->PageControl1->tabBar();
        // The first and the last page hold the buttons that move a test on.
        const int roll = Between(0, 9);
        const int index = roll < 3 ? 0 : roll < 6 ? bar->count() - 1 : Pick(bar->count());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        if (Form1->PageControl1->currentIndex() != index)
            Fail(QStringLiteral("a click on tab %1 did not switch to it").arg(index));
    }

    bool TypePassword()
    {
        QLineEdit* edit = Form1->Edit1;
        if (!edit->isVisible() || !edit->isEnabled())
            return false;
        // A pupil clicks into the field before typing, mostly.
        if (edit->echoMode() == QLineEdit::Normal || Chance(0.5))
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        // After any click the field must mask its text.
        if (edit->echoMode() != QLineEdit::Password)
            Fail(QStringLiteral("the password field does not mask what is typed"));
        // The right password comes with chance 0.5 plus 0.5 times 1/7, about 57%. The field is not
        // cleared first, so keys add to what it holds, and "ucitel42" typed twice is refused.
        const QString& typed = Chance(0.5) ? kPassword : kTyped[Pick(kTyped.size())];
        for (const QChar character : typed)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
        return true;
    }

    // Yes is answered 30% of the time. close() must ask the question exactly once more; the window
    // must stay open on No and close on Yes, and a close is followed by a fresh program run.
    void TryToClose()
    {
        FakePlatform& system = windows_->system();
        system.confirmationAnswer = Chance(0.3);
        const qsizetype asked = system.TextsOf(Kind::Confirmation).size();
        Form1->close();
        if (system.TextsOf(Kind::Confirmation).size() != asked + 1)
            Fail(QStringLiteral("closing did not ask \"%1\"").arg(kCloseQuestion));
        if (Form1->isVisible() == system.confirmationAnswer)
            Fail(QStringLiteral("the main window %1 although the answer was %2")
                     .arg(Form1->isVisible() ? QStringLiteral("stayed open") : QStringLiteral("closed"))
                     .arg(system.confirmationAnswer ? QStringLiteral("Yes") : QStringLiteral("No")));
        if (!Form1->isVisible()) {
            ++stats_.restarts;
            Restart();  // the program ended; the pupil starts it again
        }
    }

    // Question files go missing or are cut short; the results folder is
    // replaced by a file that blocks it; and each is put back.
    void ChangeEnvironment()
    {
        // Case 0 removes or restores a question file, case 1 cuts one short or restores it, case 2
        // blocks or frees the results folder. Restoring is always allowed, while breaking a
        // question file is refused while another one is broken, so at most one set is missing or
        // short.
        switch (Pick(3)) {
        case 0:
            if (shortSet_ != 0)
                break;  // one broken question file at a time
            if (missingSet_ != 0) {
                WriteFile(QuestionFile(missingSet_), original_[missingSet_]);
                missingSet_ = 0;
            } else {
                missingSet_ = Between(1, kvizomat::QuestionSetCount);
                QFile::remove(QuestionFile(missingSet_));
            }
            break;
        case 1:
            if (shortSet_ != 0) {
                WriteFile(QuestionFile(shortSet_), original_[shortSet_]);
                shortSet_ = 0;
            } else if (missingSet_ == 0) {
                shortSet_ = Between(1, kvizomat::QuestionSetCount);
                const QList<QByteArray> lines = original_[shortSet_].split('\n');
                // The shortened file keeps its first shortLines_ lines; splitting and joining on
                // LF keeps any CR. A file of 74 lines or fewer stays whole.
                WriteFile(QuestionFile(shortSet_), lines.mid(0, shortLines_).join('\n'));
            }
            break;
        default:
            // While blocked, the real folder, if any, lies at the stash path and a plain file sits
            // at the results path, so creating a results file fails; freeing removes that file and
            // renames the stash back.
            if (resultsBlocked_) {
                QFile::remove(ResultsFolder());
                if (QFileInfo::exists(StashedResults()))
                    QDir().rename(StashedResults(), ResultsFolder());
                resultsBlocked_ = false;
            } else {
                if (QFileInfo::exists(ResultsFolder()))
                    QDir().rename(ResultsFolder(), StashedResults());
                WriteFile(ResultsFolder(), "not a folder");
                resultsBlocked_ = true;
            }
            break;
        }
    }

    // Truncates first; a failed open or a short write is recorded as a failure.
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            Fail(QStringLiteral("cannot write %1").arg(path));
    }

    // Mostly single seconds, sometimes minutes at once: past the limit and
    // far below zero.
    void TickBurst()
    {
        // 60% one tick, 30% 2 to 30, 8% 31 to 400, 2% 401 to 3000; a failure stops the burst
        // early.
        const int roll = Between(0, 99);
        const int count = roll < 60 ? 1 : roll < 90 ? Between(2, 30) : roll < 98 ? Between(31, 400) : Between(401, 3000);
        for (int i = 0; i < count && failure_.isEmpty(); ++i)
            Tick();
    }

    // The expectations are updated before the handler runs, because the handler may open message
    // boxes whose nested events run CheckAnywhere against expectedElapsed_. The handler is called
    // directly with Timer1 as sender; no real timer fires.
    void Tick()
    {
        ++expectedElapsed_;
        labelsCurrent_ = true;
        evaluatedAfterTick_ = false;
        Form1->Timer1Timer(Form1->Timer1);
        stats_.lowestRemaining = std::min(stats_.lowestRemaining, kvizomat::TimeLimitSeconds - ElapsedSeconds);
    }

    // --- Modal waits: the message boxes and the two dialogs ----------------

    void MessageOpen(const FakePlatform::Message& message)
    {
        // Runs while a message box is shown: it checks the text for its kind, pushes the wait onto
        // open_, may run nested tick bursts, and pops it again.
        TForm1& form = *Form1;
        Open kind = Open::Message;
        if (message.kind == Kind::Information) {
            kind = Open::ScoreMessage;
            CheckScoreMessage(message.text);
        } else if (message.kind == Kind::Warning) {
            // The time-up warning must come exactly when ElapsedSeconds reaches the limit, with
            // the test running and both remaining-time labels already hidden, and only once per
            // start.
            if (message.text == kTimeUp) {
                if (ElapsedSeconds != kvizomat::TimeLimitSeconds || !form.TestRunning() || !form.Label30->isHidden()
                    || !form.Label24->isHidden())
                    Fail(QStringLiteral("time-limit warning at %1 s, running %2").arg(ElapsedSeconds).arg(form.TestRunning()));
                if (timeUpSinceStart_)
                    Fail(QStringLiteral("a second time-limit end for one test start"));
                timeUpSinceStart_ = true;
                ++stats_.timeLimitEnds;
            } else if (message.text == kWrongPassword) {
                if (form.Edit1->text() == kPassword)
                    Fail(QStringLiteral("the right password was refused"));
            } else if (message.text != kNoHelp) {
                Fail(QStringLiteral("unexpected warning: ") + message.text);
            }
        } else if (message.kind == Kind::Error) {
            CheckError(message.text);
        } else if (message.kind == Kind::Confirmation) {
            if (message.text != kCloseQuestion)
                Fail(QStringLiteral("unexpected question: ") + message.text);
        }

        // Pushed before the nested events, so checks run inside see this wait as open.
        open_ << kind;
        stats_.deepestNesting = std::max(stats_.deepestNesting, open_.size());
        // The clock goes on while a message box waits for its answer.
        if (open_.size() < 5 && Chance(0.5)) {
            const int bursts = Between(1, 3);
            for (int i = 0; i < bursts && EventsLeft(); ++i) {
                ++eventIndex_;
                TickBurst();
                CheckAnywhere();
            }
        }
        open_.removeLast();
        // The tick goes on to write "900" and evaluate, after its own texts.
        if (message.text == kTimeUp)
            evaluatedAfterTick_ = true;
    }

    void DialogOpen(QDialog& dialog)
    {
        // AboutBox1 counts as the results dialog, and every other dialog as the about box.
        const Open kind = &dialog == AboutBox1 ? Open::ResultsDialog : Open::AboutBox;
        if (kind == Open::ResultsDialog) {
            // A results dialog inside another results dialog or a score message means the
            // evaluation nested.
            if (open_.contains(Open::ResultsDialog) || open_.contains(Open::ScoreMessage))
                Fail(QStringLiteral("the results dialog opened inside another evaluation"));
            // The dialog opens after the results file is written, so its bytes are checked here.
            CheckResultsFileWritten();
            ++stats_.resultsDialogs;
        }
        open_ << kind;
        stats_.deepestNesting = std::max(stats_.deepestNesting, open_.size());
        // Each pass is one event. For the results dialog rolls 0 to 14 press OK, 15 to 59 click
        // inside and 60 to 99 tick; the about box presses OK on 0 to 34. At depth 5 the tick
        // branch does nothing but the checks.
        while (EventsLeft() && dialog.isVisible()) {
            ++eventIndex_;
            const int roll = Between(0, 99);
            if (roll < (kind == Open::AboutBox ? 35 : 15)) {
                // Each dialog must have a push button named "OKButton", and pressing it must close
                // the dialog.
                QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKButton"));
                ok->click();
                if (dialog.isVisible())
                    Fail(QStringLiteral("OK did not close %1").arg(dialog.objectName()));
            } else if (roll < 60) {
                ClickInDialog(dialog);
            } else if (open_.size() < 5) {
                TickBurst();
            }
            // Popup menus left by a click are closed, so none stays open into the next event or
            // after the dialog closes.
            CloseMenus();
            CheckAnywhere();
        }
        CloseMenus();
        open_.removeLast();
    }

    void ClickInDialog(QDialog& dialog)
    {
        // In AboutBox the click goes to one of its two line edits; if a popup menu then opens, one
        // of its actions is triggered 70% of the time.
        if (&dialog == AboutBox) {
            // The two link fields, and the e-mail field's menu.
            QLineEdit* field = Chance(0.5) ? AboutBox->Edit1 : AboutBox->Edit2;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
            if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                const QList<QAction*> actions = menu->actions();
                if (!actions.isEmpty() && Chance(0.7))
                    actions[Pick(actions.size())]->trigger();
            }
            return;
        }
        // In other dialogs one random clickable tool button is pressed, if any.
        const QList<QToolButton*> buttons = Clickable<QToolButton>(&dialog);
        if (!buttons.isEmpty())
            buttons[Pick(buttons.size())]->click();
    }

    // Each close changes the active popup, so the loop ends when none is left.
    static void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // --- Invariants ------------------------------------------------------------

    void CheckScoreMessage(const QString& text)
    {
        // The expected score is recomputed from the checked radio buttons; a question with no
        // answer stays zero in chosen. lastScoreText_ is kept for the results file name and the
        // last-score labels checked later.
        TForm1& form = *Form1;
        if (open_.contains(Open::ScoreMessage) || open_.contains(Open::ResultsDialog))
            Fail(QStringLiteral("an evaluation started inside another one"));
        if (!form.TestRunning())
            Fail(QStringLiteral("the score message came while the test was not running"));
        kvizomat::ChosenAnswers chosen{};
        for (int q = 1; q <= kvizomat::QuestionCount; ++q)
            for (int answer = 0; answer < 3; ++answer)
                if (form.Position(q).answers[answer]->isChecked())
                    chosen[q - 1] = static_cast<char>('a' + answer);
        const int score = kvizomat::Score(kvizomat::ComputeAnswerResults(chosen));
        const kvizomat::Verdict verdict = kvizomat::VerdictFor(kvizomat::VerdictBandFor(score));
        lastScoreText_ = QString::fromStdString(kvizomat::ScoreText(score));
        const QString expected = QString::fromUtf8(verdict.messagePrefix) + lastScoreText_;
        if (text != expected)
            Fail(QStringLiteral("score message \"%1\", expected \"%2\"").arg(text, expected));
        // Step 2 appended the duration before the message.
        if (form.ListBox3->count() != expectedLogLines_ + 1)
            Fail(QStringLiteral("%1 log lines at the score message, expected %2")
                     .arg(form.ListBox3->count())
                     .arg(expectedLogLines_ + 1));
        // The evaluation adds three more lines after the message, four per evaluation: for example
        // 0 lines before the first, 1 at its message and 4 after it.
        expectedLogLines_ += 4;
        ++stats_.evaluations;
    }

    // Each error text is allowed only in the state that explains it: the missing-file error only
    // while a question file is missing, the list-index error only at an index past the loaded
    // question lines, and the cannot-create error only while the results folder is blocked.
    void CheckError(const QString& text)
    {
        TForm1& form = *Form1;
        if (text == kMissingFile) {
            if (missingSet_ == 0)
                Fail(QStringLiteral("all question files are there, yet: ") + text);
            return;
        }
        static const QRegularExpression listIndex(QStringLiteral("^List index out of bounds \\((\\d+)\\)$"));
        if (const QRegularExpressionMatch match = listIndex.match(text); match.hasMatch()) {
            const int line = match.captured(1).toInt();
            // With 74 lines loaded, index 74 or more is allowed, while index 10 is a failure.
            if (line < form.ListBox1->count())
                Fail(QStringLiteral("\"%1\" with %2 lines in the question source").arg(text).arg(form.ListBox1->count()));
            return;
        }
        const QString cannotCreate = QStringLiteral("Cannot create file \"%1/").arg(ResultsFolder());
        if (text.startsWith(cannotCreate)) {
            if (!resultsBlocked_)
                Fail(QStringLiteral("the results folder is free, yet: ") + text);
            // A refused results file must leave the test running.
            if (!form.TestRunning())
                Fail(QStringLiteral("a failed results file ended the test"));
            ++stats_.refusedWrites;
            return;
        }
        Fail(QStringLiteral("unexpected error: ") + text);
    }

    // The file of the evaluation under way holds the whole log, and nothing
    // else lies in the results folder.
    void CheckResultsFileWritten()
    {
        const FakePlatform& system = windows_->system();
        // The name is built from the login name and the score of this evaluation; the bytes
        // expected are ResultsFileBytes of the current log, compared byte for byte.
        const QString name = QString::fromUtf8(kvizomat::ResultsFileName(system.userName.toStdString(), lastScoreText_.toStdString()));
        std::vector<std::string> log;
        for (const QString& line : Lines(Form1->ListBox3))
            log.push_back(line.toStdString());
        const std::string expected = kvizomat::ResultsFileBytes(log);
        const QByteArray written = ReadAll(ResultsFolder() + QLatin1Char('/') + name);
        if (written != QByteArray::fromStdString(expected))
            Fail(QStringLiteral("results file \"%1\" holds %2 bytes, not the log's %3").arg(name).arg(written.size()).arg(expected.size()));
        CheckResultsFolder();
    }

    void CheckResultsFolder()
    {
        const QDir folder(ResultsFolder());
        // While blocked the results path is a plain file, so there is nothing to list.
        if (!QFileInfo(folder.path()).isDir())
            return;
        for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // Every entry, hidden and system ones included, must be a regular file ending in
            // ".dll", and each such file's bytes are then checked.
            if (!entry.isFile() || !entry.fileName().endsWith(QStringLiteral(".dll"))) {
                Fail(QStringLiteral("stray entry in the results folder: ") + entry.fileName());
                continue;
            }
            CheckResultsFileBytes(entry.fileName(), ReadAll(entry.filePath()));
        }
    }

    // Windows-1250 with CR LF, four well-formed lines per evaluation.
    void CheckResultsFileBytes(const QString& name, const QByteArray& bytes)
    {
        // After the CR LF check, splitting on LF leaves an empty last piece, which is dropped:
        // "a\r\nb\r\n" gives two lines.
        if (!bytes.endsWith("\r\n")) {
            Fail(QStringLiteral("%1 does not end in CR LF").arg(name));
            return;
        }
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        if (lines.size() % 4 != 0)
            Fail(QStringLiteral("%1 has %2 lines").arg(name).arg(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            // A line holding a second CR would mean a bare CR inside the text.
            if (!line.endsWith('\r') || line.count('\r') != 1) {
                Fail(QStringLiteral("%1 line %2 does not end in CR LF").arg(name).arg(i + 1));
                return;
            }
            line.chop(1);
            const QString text = QString::fromUtf8(kvizomat::DecodeWindows1250(line.toStdString()));
            // Per evaluation the lines are the duration, the score, then two lines that each end
            // in a space.
            const bool ok = i % 4 == 0 ? IsDurationText(text) : i % 4 == 1 ? IsScoreText(text) : text.endsWith(QLatin1Char(' '));
            if (!ok)
                Fail(QStringLiteral("%1 line %2 is \"%3\"").arg(name).arg(i + 1).arg(text));
        }
    }

    // What holds between two events, also inside a modal wait.
    void CheckAnywhere()
    {
        // Skipped after a failure, so the first one reported stays the cause.
        if (!failure_.isEmpty())
            return;
        // ElapsedSeconds must equal the ticks counted since the last start press; the
        // remaining-time labels are compared only once a tick has written them since then.
        if (ElapsedSeconds != expectedElapsed_)
            Fail(QStringLiteral("ElapsedSeconds %1 after %2 ticks").arg(ElapsedSeconds).arg(expectedElapsed_));
        const QString remaining = QString::fromUtf8(kvizomat::RemainingTimeText(kvizomat::TimeLimitSeconds - ElapsedSeconds));
        if (labelsCurrent_ && (Form1->Label30->text() != remaining || Form1->Label24->text() != remaining))
            Fail(QStringLiteral("remaining time reads \"%1\" at %2 s").arg(Form1->Label30->text()).arg(ElapsedSeconds));
    }

    void CheckStart()
    {
        TForm1& form = *Form1;
        // The clock may have ended the test while the start's error was open.
        if (missingSet_ != 0 || timeUpSinceStart_)
            return;
        if (!form.TestRunning()) {
            Fail(QStringLiteral("a start with all files present left the test not running"));
            return;
        }
        if (form.Edit3->text() != startText_)
            Fail(QStringLiteral("start time \"%1\", expected \"%2\"").arg(form.Edit3->text(), startText_));
        const int set = kvizomat::SelectQuestionSet(startText_.toStdString());
        // After a start from a complete file the start button must be disabled; after one from the
        // shortened file it must stay enabled. For example, set 2 chosen while shortSet_ is 2
        // requires it enabled.
        const bool complete = set != shortSet_;
        if (form.Button5->isEnabled() == complete)
            Fail(QStringLiteral("after a start from %1 file %2, \"Spusť test\" is %3")
                     .arg(complete ? QStringLiteral("complete") : QStringLiteral("short"))
                     .arg(set)
                     .arg(form.Button5->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    }

    void CheckMainWindow()
    {
        CheckAnywhere();
        if (!failure_.isEmpty())
            return;
        TForm1& form = *Form1;
        // Three test states are derived from the buttons and the question groups; exactly one must
        // hold between events.
        bool groupsEnabled = true;
        bool groupsDisabled = true;
        bool anyChecked = false;
        for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
            const TForm1::QuestionPosition position = form.Position(q);
            (position.group->isEnabled() ? groupsDisabled : groupsEnabled) = false;
            for (QRadioButton* answer : position.answers)
                anyChecked = anyChecked || answer->isChecked();
        }
        const bool newTestOffered = !form.Button8->isHidden() && form.Button8->isEnabled();
        const bool idle = form.Button5->isEnabled() && !form.Button2->isEnabled() && !newTestOffered && groupsDisabled;
        const bool running = form.Button2->isEnabled() && groupsEnabled;
        const bool evaluated = !form.Button2->isEnabled() && newTestOffered && groupsEnabled;
        if (int(idle) + int(running) + int(evaluated) != 1) {
            Fail(QStringLiteral("%1 test states hold (Button5 %2, Button2 %3, Button8 %4, groups %5)")
                     .arg(int(idle) + int(running) + int(evaluated))
                     .arg(form.Button5->isEnabled())
                     .arg(form.Button2->isEnabled())
                     .arg(newTestOffered)
                     .arg(groupsEnabled ? QStringLiteral("enabled") : groupsDisabled ? QStringLiteral("disabled") : QStringLiteral("mixed")));
            return;
        }
        if (idle && anyChecked)
            Fail(QStringLiteral("an answer is checked while no test runs"));
        if (running && form.Edit3->text() != startText_)
            Fail(QStringLiteral("running with start time \"%1\"").arg(form.Edit3->text()));
        if (evaluated) {
            const QString lastScore = QStringLiteral("Počet naposledy dosažených bodů je ") + lastScoreText_;
            // After an evaluation both last-score labels must show lastScoreText_, the two buttons
            // must sit at x 88 and 248, and the remaining time must be hidden.
            if (form.Label27->isHidden() || form.Label27->text() != lastScore || AboutBox1->Label4->text() != lastScoreText_)
                Fail(QStringLiteral("evaluated, but the last score reads \"%1\"").arg(form.Label27->text()));
            if (form.Button2->x() != 88 || form.Button8->x() != 248)
                Fail(QStringLiteral("evaluated with the buttons at %1 and %2").arg(form.Button2->x()).arg(form.Button8->x()));
            if (!form.Label24->isHidden() || !form.Label30->isHidden())
                Fail(QStringLiteral("evaluated with the remaining time shown"));
        }
        // Checked only right after a tick burst whose last tick did not end in a time-limit
        // evaluation. While running, "900" is also accepted.
        if (lastEventWasTick_ && !evaluatedAfterTick_) {
            const QString elapsed = running ? QString::fromStdString(kvizomat::ElapsedSecondsText(ElapsedSeconds))
                                            : QStringLiteral("Test neběží");
            if (form.Edit4->text() != elapsed && !(running && form.Edit4->text() == QStringLiteral("900")))
                Fail(QStringLiteral("Edit4 reads \"%1\" at %2 s").arg(form.Edit4->text()).arg(ElapsedSeconds));
            if (!running && form.Edit3->text() != QStringLiteral("Test nebyl spuštěn"))
                Fail(QStringLiteral("Edit3 reads \"%1\" with no test running").arg(form.Edit3->text()));
        }

        // The result log: four well-formed lines per evaluation since "Nový test".
        const QStringList log = Lines(form.ListBox3);
        // Only whole groups of four are checked; the count check above covers a partial group.
        if (log.size() != expectedLogLines_)
            Fail(QStringLiteral("%1 log lines, expected %2").arg(log.size()).arg(expectedLogLines_));
        // The two lines after the score are the login name and the computer name, each with a
        // trailing space.
        const QString user = windows_->system().userName + QLatin1Char(' ');
        const QString computer = windows_->system().computerName + QLatin1Char(' ');
        for (int i = 0; i + 3 < log.size(); i += 4) {
            if (!IsDurationText(log[i]) || !IsScoreText(log[i + 1]) || log[i + 2] != user || log[i + 3] != computer)
                Fail(QStringLiteral("log lines %1-%2 read \"%3\"").arg(i + 1).arg(i + 4).arg(log.mid(i, 4).join(QLatin1Char('|'))));
        }

        // Admin view or normal view, wholly; a password is never shown as typed.
        const bool adminView = form.Image1->isHidden() && form.Edit1->isHidden() && form.Button3->isHidden()
                               && !form.Button4->isHidden() && !form.Edit2->isHidden() && !form.Edit3->isHidden()
                               && !form.Edit4->isHidden() && !form.Button6->isHidden() && !form.Button7->isHidden()
                               && !form.ListBox3->isHidden() && (form.ListBox1->isHidden() || form.ListBox2->isHidden());
        // Exactly one of the two views must hold; the admin view allows one of ListBox1 and
        // ListBox2 to be shown.
        const bool normalView = !form.Image1->isHidden() && !form.Edit1->isHidden() && !form.Button3->isHidden()
                                && form.Button4->isHidden() && form.Edit2->isHidden() && form.Edit3->isHidden()
                                && form.Edit4->isHidden() && form.Button6->isHidden() && form.Button7->isHidden()
                                && form.ListBox1->isHidden() && form.ListBox2->isHidden() && form.ListBox3->isHidden();
        if (adminView == normalView)
            Fail(QStringLiteral("neither the admin view nor the normal view is shown whole"));
        // An unmasked field may show only the fixed text of its view, so typed text never shows.
        if (form.Edit1->echoMode() == QLineEdit::Normal && form.Edit1->text() != (adminView ? kAccessOk : kHint))
            Fail(QStringLiteral("the password field shows \"%1\" unmasked").arg(form.Edit1->text()));

        // While blocked no random draw is made; the short-circuit order decides when random_ is
        // used, so reordering it changes every seed's run.
        if (resultsBlocked_ || Chance(0.1))
            CheckResultsFolder();
    }

    // The only source of randomness; adding or moving a draw anywhere changes every later event,
    // so a seed kept in the table no longer replays its old run.
    std::mt19937_64 random_;
    int total_;
    Statistics stats_;
    int eventIndex_ = 0;
    QString failure_;
    std::optional<WindowsFixture> windows_;
    QList<Open> open_;

    // Indexed by set number from 1 to QuestionSetCount.
    QByteArray original_[kvizomat::QuestionSetCount + 1];
    int missingSet_ = 0;
    int shortSet_ = 0;
    // How many lines a shortened question file keeps.
    const int shortLines_ = 74;
    bool resultsBlocked_ = false;

    // Ticks since the last start press, expected to match ElapsedSeconds.
    std::int32_t expectedElapsed_ = 0;
    bool labelsCurrent_ = false;  // the remaining-time labels were written since the last reset
    bool evaluatedAfterTick_ = false;  // the last tick ended in a time-limit evaluation
    // Log lines expected since the last new-test press, four per evaluation.
    int expectedLogLines_ = 0;
    QString lastScoreText_;
    QString startText_;
    bool timeUpSinceStart_ = false;
    bool lastEventWasTick_ = false;
};

// Qt's own complaints count as findings too, but for the offscreen
// platform's notes on what it cannot do.
QStringList qtWarnings;
// Every message is passed on to this handler after it is collected.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform's notes are dropped entirely; other warnings and criticals are collected
// and reported by storm() only if no invariant failed.
void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("This plugin does not support")))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg)
        qtWarnings << message;
    previousHandler(type, context, message);
}

}  // namespace

class EventStorm : public QObject {
    Q_OBJECT

private slots:
    // After each row no window may be left open.
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void storm_data();
    void storm();
};

// A seed in the environment replaces the table with one row; the event count comes from the
// environment or defaults to 2000 for that row and the CI row, while the seed-13 row always runs
// 3400 events.
void EventStorm::storm_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("events");
    const std::optional<quint64> seed = EnvironmentNumber("KVIZOMAT_STORM_SEED");
    const int events = static_cast<int>(EnvironmentNumber("KVIZOMAT_STORM_EVENTS").value_or(2000));
    if (seed) {
        QTest::newRow("from the environment") << *seed << events;
        return;
    }
    QTest::newRow("ci") << quint64(20261216) << events;
    // Reaches the time limit while the score message of a pressed
    // "Vyhodnotit" is open: without the guard the evaluation nests here.
    QTest::newRow("time limit during the score message") << quint64(13) << 3400;
}

// The handler is installed around the whole run, and the storm is destroyed inside the inner block
// before it is restored, so warnings from tearing down the windows count too.
void EventStorm::storm()
{
    QFETCH(quint64, seed);
    QFETCH(int, events);

    qtWarnings.clear();
    previousHandler = qInstallMessageHandler(CollectWarnings);
    QString failure;
    QString summary;
    int done = 0;
    {
        Storm storm(seed, events);
        failure = storm.Run();
        done = storm.EventIndex();
        summary = storm.Summary();
    }
    qInstallMessageHandler(previousHandler);
    if (failure.isEmpty() && !qtWarnings.isEmpty())
        failure = QStringLiteral("Qt warned: ") + qtWarnings.join(QStringLiteral(" / "));
    // done is the events actually consumed, so a failing run replays exactly up to its failure.
    const QString replay = QStringLiteral("seed %1, %2 events; replay with KVIZOMAT_STORM_SEED=%1 KVIZOMAT_STORM_EVENTS=%2")
                               .arg(seed)
                               .arg(done);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QStringLiteral("\n   ") + replay));
    qInfo("%s: %s", qPrintable(replay), qPrintable(summary));
}

QTEST_MAIN(EventStorm)
#include "tst_event_storm.moc"
