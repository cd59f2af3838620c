/*
 * Keeps the pupil's own window, TForm1, alive but unseen, so question texts can be measured in its
 * real fonts and controls and its question pages captured as a pupil would see them. The
 * constructor quiets the form and records each label's and radio button's starting text. Render
 * puts those texts back before loading new lines, so every preview starts from the same state.
 * WidthFindings compares the drawn width of each question and answer line with where its control
 * or group cuts it, and turns any overrun into a warning. CheckFolder adds those warnings to the
 * core's findings for each readable question file and sorts the lot by file and line.
 */
#include "ucitel/pupil_view.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTimer>

#include "core/evaluation.h"
#include "core/question_file.h"
#include "platform/text.h"
#include "test/test.h"

namespace ucitel {
namespace {

using kvizomat::Finding;
using kvizomat::QuestionCount;
using kvizomat::Severity;

// Where a control's text is cut: its own right edge, or the group's inner
// frame, whichever comes first (children are clipped to their parent).
int GroupClipRight(const QGroupBox* group)
{
    // Measured in the group's own coordinates: the group's width less the style's frame width.
    return group->width() - group->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, group);
}

// The x, in the group, where the text of a radio button starts, and where
// the button cuts it.
std::pair<int, int> RadioTextSpan(const QRadioButton* radio, const QString& text)
{
    // The style computes the contents rectangle for this very text, so the indicator's room is
    // left out. Both returned x values are in the group's coordinates; the end is the rectangle's
    // exclusive right edge, cut to the button's width.
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = text;
    const QRect contents = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    return {radio->x() + contents.x(), radio->x() + std::min(contents.right() + 1, radio->width())};
}

Finding WidthFinding(const std::string& file, int line, const std::string& what, int cut, int room, int averageChar)
{
    // Turns pixels into an approximate number of characters, rounded up and at least 1: a 13 px
    // overrun with 6 px average characters asks for about 3. Using max(1, averageChar) keeps a
    // zero width from dividing.
    const int characters = std::max(1, static_cast<int>(std::ceil(static_cast<double>(cut) / std::max(1, averageChar))));
    // Czech plural for the count: 1 takes "znak", 2 to 4 take "znaky", 5 and more take "znaků".
    const char* noun = characters == 1 ? " znak" : characters <= 4 ? " znaky" : " znaků";
    return {file,
            line,
            Severity::Warning,
            what + " je o " + std::to_string(cut) + " px širší, než kolik se vejde (" + std::to_string(room) +
                " px): žák uvidí text useknutý.",
            "Zkraťte text asi o " + std::to_string(characters) + noun + " nebo ho přeformulujte."};
}

// The question file of set n sorts as n. Any other name, such as the help file, gets 99 and so
// follows them whenever there are fewer than 99 sets.
std::size_t FileOrder(const std::string& file)
{
    for (int set = 1; set <= kvizomat::QuestionSetCount; ++set)
        if (file == kvizomat::QuestionFileName(set))
            return static_cast<std::size_t>(set);
    return 99;
}

}  // namespace

std::filesystem::path ToPath(const QString& path)
{
    // Goes through QFile::encodeName, the platform's encoding for file names, rather than through
    // the QString's UTF-16 text.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

PupilView::PupilView()
    : form_(std::make_unique<TForm1>())
{
    // Never shown and never asked to close: no clock, and no question when
    // the session ends.
    form_->Timer1->stop();
    QObject::disconnect(qGuiApp, &QGuiApplication::commitDataRequest, form_.get(), nullptr);
    // Closing this hidden window never ends the application's event loop.
    form_->setAttribute(Qt::WA_QuitOnClose, false);
    // Polishing now applies the style, so the measurements taken later see the styled controls.
    form_->ensurePolished();
    // startTexts_ holds the QuestionCount labels first, then the 3 × QuestionCount radio buttons
    // in number order; RestoreStartTexts relies on exactly this layout.
    for (int q = 1; q <= QuestionCount; ++q)
        startTexts_ << form_->Position(q).label->text();
    for (int number = 1; number <= 3 * QuestionCount; ++number)
        startTexts_ << form_->RadioButtonNumber(number)->text();
}

PupilView::~PupilView() = default;

void PupilView::RestoreStartTexts()
{
    // Label q is at index q − 1 and radio button n at QuestionCount + n − 1, so with QuestionCount
    // 15, button 1 sits at index 15.
    for (int q = 1; q <= QuestionCount; ++q) {
        QLabel* label = form_->Position(q).label;
        label->setText(startTexts_[q - 1]);
        // The label is resized to its restored text's width, keeping its height, so a width it
        // took for a previous file's text does not carry over.
        label->resize(label->sizeHint().width(), label->height());
    }
    for (int number = 1; number <= 3 * QuestionCount; ++number)
        form_->RadioButtonNumber(number)->setText(startTexts_[QuestionCount + number - 1]);
}

// Lines are zero-based here and reported one-based. A file too short to hold a question's line
// simply yields no finding for that line.
std::vector<Finding> PupilView::WidthFindings(const std::string& file, const std::vector<std::string>& lines) const
{
    std::vector<Finding> findings;
    const int lineCount = static_cast<int>(lines.size());
    for (int q = 1; q <= QuestionCount; ++q) {
        const TForm1::QuestionPosition position = form_->Position(q);
        const kvizomat::QuestionLineNumbers numbers = kvizomat::QuestionLines(q);
        const int clip = GroupClipRight(position.group);
        const std::string questionName = "otázky " + std::to_string(q);
        // The question label's text runs from the label's x for its measured advance; only the
        // group's frame cuts it.
        if (numbers.question < lineCount) {
            const QString text = platform::FromCore(lines[numbers.question]);
            const QFontMetrics metrics(position.label->font());
            const int right = position.label->x() + metrics.horizontalAdvance(text);
            if (right > clip)
                findings.push_back(WidthFinding(file, numbers.question + 1, "Text " + questionName, right - clip,
                                                clip - position.label->x(), metrics.averageCharWidth()));
        }
        for (int answer = 0; answer < 3; ++answer) {
            const int index = numbers.answers[answer];
            if (index >= lineCount)
                continue;
            const QRadioButton* radio = position.answers[answer];
            const QString text = platform::FromCore(lines[index]);
            const QFontMetrics metrics(radio->font());
            const auto [left, buttonRight] = RadioTextSpan(radio, text);
            // An answer is cut by its own button's edge or by the group's frame, whichever comes
            // first.
            const int limit = std::min(buttonRight, clip);
            const int right = left + metrics.horizontalAdvance(text);
            if (right > limit)
                findings.push_back(WidthFinding(file, index + 1,
                                                std::string("Odpověď ") + static_cast<char>('a' + answer) + " " +
                                                    questionName,
                                                right - limit, limit - left, metrics.averageCharWidth()));
        }
    }
    return findings;
}

PupilView::Preview PupilView::Render(const std::vector<std::string>& lines)
{
    Preview preview;
    TForm1& form = *form_;
    // Texts from the last Render are undone first, so a short file does not show the previous
    // file's questions.
    RestoreStartTexts();
    form.ListBox1->clear();
    QStringList source;
    source.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        source << platform::FromCore(line);
    // The lines go into ListBox1, from which FillQuestionPositions fills the questions, as the
    // pupil's start does.
    form.ListBox1->addItems(source);
    // As after "Spusť test": the groups enabled, the clock's labels shown.
    for (int q = 1; q <= QuestionCount; ++q)
        form.Position(q).group->setEnabled(true);
    form.Label17->hide();
    form.Label28->hide();
    form.Label24->show();
    form.Label30->show();
    form.Button2->setEnabled(true);
    form.Button5->setEnabled(false);
    try {
        // A list index error is kept as the preview's message, and rendering goes on to show what
        // the pupil would see after that failed start.
        form.FillQuestionPositions();
    } catch (const kvizomat::ListIndexError& error) {
        preview.error = QString::fromUtf8(error.what());
    }
    // Each question's key answer is selected, so the captured pages show it checked.
    for (int q = 1; q <= QuestionCount; ++q)
        form.Position(q).answers[static_cast<std::size_t>(kvizomat::KeyAnswerIndex(q))]->setChecked(true);

    // Pages 1 to 5 of PageControl1 hold three questions each: page p shows questions 3p − 2 to 3p,
    // so page 2 shows questions 4 to 6.
    for (int page = 1; page <= 5; ++page) {
        form.PageControl1->setCurrentIndex(page);
        QImage image = form.grab().toImage();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The grabbed image carries the screen's pixel ratio, so the
        // painter works in the window's own coordinates.
        painter.setPen(QPen(QColor(0, 160, 0), 2));
        painter.setBrush(Qt::NoBrush);
        for (int q = 3 * page - 2; q <= 3 * page; ++q) {
            const QRadioButton* key = form.Position(q).answers[static_cast<std::size_t>(kvizomat::KeyAnswerIndex(q))];
            // The button's position is mapped into the form's coordinates, in which the grabbed
            // image is drawn; the frame is then widened by 1 px on each side.
            const QRect place(key->mapTo(&form, QPoint(0, 0)), key->size());
            painter.drawRoundedRect(QRectF(place).adjusted(-1, 0, 1, 0), 3, 3);
        }
        painter.end();
        preview.pages << image;
    }
    // The form is left on its first page.
    form.PageControl1->setCurrentIndex(0);
    return preview;
}

std::vector<Finding> CheckFolder(const PupilView& view, const QString& folder)
{
    // The core's own checks run first. The width checks then run only for question files that
    // exist as regular files and load.
    const std::filesystem::path path = ToPath(folder);
    std::vector<Finding> findings = kvizomat::CheckQuestionFolder(path);
    for (int set = 1; set <= kvizomat::QuestionSetCount; ++set) {
        const std::string name = kvizomat::QuestionFileName(set);
        std::vector<std::string> lines;
        try {
            std::error_code error;
            // The error_code overload does not throw; an error or a missing file just skips the
            // set.
            if (!std::filesystem::is_regular_file(path / name, error))
                continue;
            lines = kvizomat::LoadQuestionSource(path / name);
        } catch (const kvizomat::FileReadError&) {
            continue;  // the core's check has said why
        }
        const std::vector<Finding> widths = view.WidthFindings(name, lines);
        findings.insert(findings.end(), widths.begin(), widths.end());
    }
    // Stable, so findings with the same file and line keep the order they were found in, core
    // findings before width findings.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        const std::size_t fileA = FileOrder(a.file);
        const std::size_t fileB = FileOrder(b.file);
        return fileA != fileB ? fileA < fileB : a.line < b.line;
    });
    return findings;
}

}  // namespace ucitel
