/*
 * Builds the teacher's window with two tabs: one to check question files and preview them as the
 * pupil sees them, and one to read and export class results. On the questions tab, CheckClick runs
 * CheckFolder through a PupilView made on first need, fills the findings table and stores the
 * checked folder, which PreviewFileChanged and ConvertClick then use. Picking a finding moves the
 * preview to its file and page. On the results tab, ReadResultsClick reads the listed folders into
 * results_ and fills the table, summary, histogram and skipped-files list; the export buttons
 * write from that state. Each handler does its work inside platform::Guarded.
 */
#include "ucitel/teacher_window.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/question_file.h"
#include "core/result_log.h"
#include "core/text_encoding.h"
#include "platform/fonts.h"
#include "platform/handler_guard.h"
#include "platform/pictures.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "ucitel/conversion.h"
#include "ucitel/histogram.h"
#include "ucitel/pupil_view.h"

namespace ucitel {
namespace {

using platform::FromCore;

// One caption per preview tab, in the order in which Render returns the five pages.
const QString kPageCaptions[5] = {QStringLiteral("Otázky 1-3"), QStringLiteral("otázky 4-6"), QStringLiteral("Otázky 7-9"),
                                  QStringLiteral("Otázky 10-12"), QStringLiteral("Otázky 13-15")};

// A cell the teacher cannot edit, holding plain text.
QTableWidgetItem* Item(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The number is stored as data, not as text, so a sorted column compares values and 9 comes before
// 10.
QTableWidgetItem* NumberItem(int value)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// One column per header, whole-row single selection, no row numbers, and the last column filling
// the rest; word wrap stays off unless a caller turns it on.
QTableWidget* MakeTable(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Plain text format, so a file's text containing "<" or "&" is shown as it is rather than read as
// rich text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Row colours in the findings table: pale red for errors, pale yellow for warnings, and pale blue
// for information or any other value.
QColor SeverityColour(kvizomat::Severity severity)
{
    switch (severity) {
    case kvizomat::Severity::Error:
        return {255, 214, 214};
    case kvizomat::Severity::Warning:
        return {255, 243, 196};
    case kvizomat::Severity::Information:
        break;
    }
    return {232, 242, 255};
}

// "C:/tests" becomes "C:/tests/". An empty string stays empty, so PreviewFileChanged can still
// tell that no check has run.
QString FolderWithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

// Minutes and seconds, two digits each: 125 gives "02:05". Minutes do not roll over into hours, so
// 3725 gives "62:05".
QString DurationText(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// With no results this gives a fixed sentence. Otherwise the mean has two decimals, and the median
// has none when it is whole and one when it is not: a median of 8 shows as 8, and 7.5 shows with
// one decimal.
QString SummaryText(const kvizomat::ResultsSummary& summary)
{
    if (summary.count == 0)
        return QStringLiteral("Žádné výsledky.");
    const bool wholeMedian = std::floor(summary.median) == summary.median;
    return QStringLiteral("Výsledků: %1 · průměr %2 · medián %3 · 13–15 bodů: %4 · 7–12 bodů: %5 · 0–6 bodů: %6")
        .arg(summary.count)
        .arg(FromCore(kvizomat::DecimalComma(summary.mean, 2)),
             FromCore(kvizomat::DecimalComma(summary.median, wholeMedian ? 0 : 1)))
        .arg(summary.top)
        .arg(summary.middle)
        .arg(summary.bottom);
}

// The core builds the whole CSV text at once. QSaveFile replaces the target only on commit, and a
// failed open or a short write discards the temporary. The error is set only when false is
// returned.
bool WriteCsv(const QString& path, const std::vector<kvizomat::ResultRow>& rows, QString* error)
{
    const std::string csv = kvizomat::ResultsCsv(rows);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size())) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

TeacherWindow::TeacherWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TeacherWindow"));
    setWindowTitle(QStringLiteral("Kvizomat – učitel"));
    setWindowIcon(platform::PictureIcon("keyboard"));
    setFont(platform::SansFont(13));
    // As large as the design wants, as small as the screen needs.
    QSize size(1180, 760);
    // On a screen with 1024×700 available the window opens at 1024×700; on a larger screen it
    // opens at 1180×760.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);

    // The dialogs are reached only through these two members, so other code can replace them.
    // Every handler treats an empty string as a cancelled dialog.
    chooseFolder = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title, start);
    };
    chooseSaveFile = [this](const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, start, filter);
    };

    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages);
    // The questions tab is added first and is therefore the one shown at start.
    CreateQuestionsPage();
    CreateResultsPage();

    // The teacher usually opens the program in its own folder: show what it
    // finds there at once, once the window is up.
    QTimer::singleShot(0, this, [this] {
        CheckClick();
        // The list holds a folder only when the program's own results folder existed. Without one,
        // ReadResultsClick would show a warning, so it is not called.
        if (resultsFoldersList->count() > 0)
            ReadResultsClick();
    });
}

TeacherWindow::~TeacherWindow() = default;

void TeacherWindow::CreateQuestionsPage()
{
    questionsPage = new QWidget;
    questionsPage->setObjectName(QStringLiteral("questionsPage"));
    pages->addTab(questionsPage, QStringLiteral("Otázky"));
    auto* layout = new QVBoxLayout(questionsPage);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(MakeLabel(questionsPage, QStringLiteral("questionFolderLabel"), QStringLiteral("Složka s otázkami:")));
    // The folder starts as the program's own, which the first check reads.
    questionFolderEdit = new QLineEdit(platform::Current().ProgramFolder(), questionsPage);
    questionFolderEdit->setObjectName(QStringLiteral("questionFolderEdit"));
    folderRow->addWidget(questionFolderEdit, 1);
    chooseQuestionFolderButton = MakeButton(questionsPage, QStringLiteral("chooseQuestionFolderButton"), QStringLiteral("Vybrat složku…"));
    folderRow->addWidget(chooseQuestionFolderButton);
    checkButton = MakeButton(questionsPage, QStringLiteral("checkButton"), QStringLiteral("Zkontrolovat"));
    folderRow->addWidget(checkButton);
    layout->addLayout(folderRow);
    checkSummaryLabel = MakeLabel(questionsPage, QStringLiteral("checkSummaryLabel"),
                                  QStringLiteral("Zkontroluje pět souborů otázek a nápovědu tak, jak je přečte program žáka."));
    layout->addWidget(checkSummaryLabel);

    auto* splitter = new QSplitter(Qt::Horizontal, questionsPage);
    findingsTable = MakeTable(splitter, QStringLiteral("findingsTable"),
                              {QStringLiteral("Soubor"), QStringLiteral("Řádek"), QStringLiteral("Závažnost"),
                               QStringLiteral("Co je špatně"), QStringLiteral("Jak opravit")});
    // Long texts wrap: the problem and its fix both stay readable beside the preview.
    findingsTable->setWordWrap(true);
    findingsTable->setColumnWidth(0, 82);
    findingsTable->setColumnWidth(1, 46);
    findingsTable->setColumnWidth(2, 72);
    findingsTable->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    findingsTable->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // A wrapped row is as high as its text at the current column width, so any column resize
    // recomputes the row heights.
    connect(findingsTable->horizontalHeader(), &QHeaderView::sectionResized, findingsTable,
            &QTableWidget::resizeRowsToContents);
    splitter->addWidget(findingsTable);

    auto* previewBox = new QWidget(splitter);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(MakeLabel(previewBox, QStringLiteral("previewLabel"), QStringLiteral("Náhled, jak ho uvidí žák:")));
    previewFileCombo = new QComboBox(previewBox);
    previewFileCombo->setObjectName(QStringLiteral("previewFileCombo"));
    // The items are the file names exactly as the core gives them, because FindingActivated looks
    // up a finding's file by this text and PreviewFilePath appends it to the folder.
    for (int set = 1; set <= kvizomat::QuestionSetCount; ++set)
        previewFileCombo->addItem(FromCore(kvizomat::QuestionFileName(set)));
    // The help file has no question pages, but can be converted the same way.
    previewFileCombo->addItem(FromCore(kvizomat::HelpFileName));
    previewRow->addWidget(previewFileCombo);
    previewRow->addStretch(1);
    convertButton = MakeButton(previewBox, QStringLiteral("convertButton"), QStringLiteral("Převést do Windows-1250"));
    // Stays off until PreviewFileChanged finds that the chosen file is not in Windows-1250.
    convertButton->setEnabled(false);
    previewRow->addWidget(convertButton);
    previewLayout->addLayout(previewRow);
    previewNoteLabel = MakeLabel(previewBox, QStringLiteral("previewNoteLabel"));
    previewNoteLabel->setWordWrap(true);
    previewLayout->addWidget(previewNoteLabel);
    previewTabs = new QTabWidget(previewBox);
    previewTabs->setObjectName(QStringLiteral("previewTabs"));
    // previewImages gets one label per tab, so its index, the tab's index and the index in
    // Preview.pages all agree.
    for (const QString& caption : kPageCaptions) {
        auto* scroll = new QScrollArea(previewTabs);
        auto* image = new QLabel;
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setWidget(image);
        scroll->setWidgetResizable(true);
        previewTabs->addTab(scroll, caption);
        previewImages << image;
    }
    previewLayout->addWidget(previewTabs, 1);
    splitter->addWidget(previewBox);
    // The findings table takes any extra width when the splitter grows.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({620, 520});
    layout->addWidget(splitter, 1);

    connect(chooseQuestionFolderButton, &QPushButton::clicked, this, [this] { ChooseQuestionFolderClick(); });
    connect(checkButton, &QPushButton::clicked, this, [this] { CheckClick(); });
    connect(questionFolderEdit, &QLineEdit::returnPressed, this, [this] { CheckClick(); });
    // Choosing another file re-renders the preview; setting the index from code, as
    // FindingActivated does, triggers it too.
    connect(previewFileCombo, &QComboBox::currentIndexChanged, this, [this] { PreviewFileChanged(); });
    // Only the new row is passed on; it is -1 when the table has no current cell.
    connect(findingsTable, &QTableWidget::currentCellChanged, this, [this](int row) { FindingActivated(row); });
    connect(convertButton, &QPushButton::clicked, this, [this] { ConvertClick(); });
}

void TeacherWindow::CreateResultsPage()
{
    resultsPage = new QWidget;
    resultsPage->setObjectName(QStringLiteral("resultsPage"));
    pages->addTab(resultsPage, QStringLiteral("Výsledky"));
    auto* layout = new QVBoxLayout(resultsPage);

    auto* foldersRow = new QHBoxLayout;
    foldersRow->addWidget(MakeLabel(resultsPage, QStringLiteral("resultsFoldersLabel"), QStringLiteral("Složky s výsledky:")),
                          0, Qt::AlignTop);
    resultsFoldersList = new QListWidget(resultsPage);
    resultsFoldersList->setObjectName(QStringLiteral("resultsFoldersList"));
    resultsFoldersList->setMaximumHeight(84);
    foldersRow->addWidget(resultsFoldersList, 1);
    auto* folderButtons = new QVBoxLayout;
    addResultsFolderButton = MakeButton(resultsPage, QStringLiteral("addResultsFolderButton"), QStringLiteral("Přidat složku…"));
    removeResultsFolderButton = MakeButton(resultsPage, QStringLiteral("removeResultsFolderButton"), QStringLiteral("Odebrat"));
    readResultsButton = MakeButton(resultsPage, QStringLiteral("readResultsButton"), QStringLiteral("Načíst výsledky"));
    folderButtons->addWidget(addResultsFolderButton);
    folderButtons->addWidget(removeResultsFolderButton);
    folderButtons->addWidget(readResultsButton);
    folderButtons->addStretch(1);
    foldersRow->addLayout(folderButtons);
    layout->addLayout(foldersRow);
    // Added only when that folder exists, and the constructor reads results automatically only if
    // the list is then not empty.
    const QString ownResults = platform::Current().ProgramFolder() + FromCore(kvizomat::ResultsFolderName);
    if (QFileInfo(ownResults).isDir())
        resultsFoldersList->addItem(ownResults);

    auto* splitter = new QSplitter(Qt::Horizontal, resultsPage);
    resultsTable = MakeTable(splitter, QStringLiteral("resultsTable"),
                             {QStringLiteral("Jméno"), QStringLiteral("Počítač"), QStringLiteral("Body"), QStringLiteral("Doba"),
                              QStringLiteral("Čas souboru"), QStringLiteral("Soubor"), QStringLiteral("Záznam")});
    // Sorting is on for the teacher; ReadResultsClick turns it off while it fills the table.
    resultsTable->setSortingEnabled(true);
    resultsTable->setColumnWidth(0, 110);
    resultsTable->setColumnWidth(1, 100);
    resultsTable->setColumnWidth(2, 50);
    resultsTable->setColumnWidth(3, 55);
    resultsTable->setColumnWidth(4, 140);
    resultsTable->setColumnWidth(5, 200);
    splitter->addWidget(resultsTable);

    auto* chartBox = new QWidget(splitter);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    // Shows the text for an empty summary until results are read.
    summaryLabel = MakeLabel(chartBox, QStringLiteral("summaryLabel"), SummaryText({}));
    summaryLabel->setWordWrap(true);
    chartLayout->addWidget(summaryLabel);
    histogram = new HistogramWidget(chartBox);
    histogram->setObjectName(QStringLiteral("histogram"));
    chartLayout->addWidget(histogram, 1);
    auto* exportRow = new QHBoxLayout;
    exportCsvButton = MakeButton(chartBox, QStringLiteral("exportCsvButton"), QStringLiteral("Tabulka do CSV…"));
    exportPngButton = MakeButton(chartBox, QStringLiteral("exportPngButton"), QStringLiteral("Graf do PNG…"));
    exportSvgButton = MakeButton(chartBox, QStringLiteral("exportSvgButton"), QStringLiteral("Graf do SVG…"));
    // All three exports stay off until a read finds at least one result.
    for (QPushButton* button : {exportCsvButton, exportPngButton, exportSvgButton}) {
        button->setEnabled(false);
        exportRow->addWidget(button);
    }
    chartLayout->addLayout(exportRow);
    splitter->addWidget(chartBox);
    splitter->setSizes({680, 460});
    layout->addWidget(splitter, 1);

    layout->addWidget(MakeLabel(resultsPage, QStringLiteral("badFilesLabel"),
                                QStringLiteral("Vynechané soubory (nejsou to soubory výsledků):")));
    badFilesTable = MakeTable(resultsPage, QStringLiteral("badFilesTable"), {QStringLiteral("Soubor"), QStringLiteral("Důvod")});
    badFilesTable->setColumnWidth(0, 520);
    badFilesTable->setMaximumHeight(130);
    layout->addWidget(badFilesTable);

    connect(addResultsFolderButton, &QPushButton::clicked, this, [this] { AddResultsFolderClick(); });
    connect(removeResultsFolderButton, &QPushButton::clicked, this, [this] { RemoveResultsFolderClick(); });
    connect(readResultsButton, &QPushButton::clicked, this, [this] { ReadResultsClick(); });
    connect(exportCsvButton, &QPushButton::clicked, this, [this] { ExportCsvClick(); });
    connect(exportPngButton, &QPushButton::clicked, this, [this] { ExportPngClick(); });
    connect(exportSvgButton, &QPushButton::clicked, this, [this] { ExportSvgClick(); });
}

PupilView& TeacherWindow::View()
{
    // Made at the first need: the teacher who only reads results never pays for it.
    if (!view_)
        view_ = std::make_unique<PupilView>();
    // One view serves every check and preview for the window's whole life; Render restores its
    // texts each time, so one file does not carry over into the next.
    return *view_;
}

QString TeacherWindow::PreviewFilePath() const
{
    // Uses the folder of the last check, not the edit's current text, so typing a new folder
    // changes nothing here until that folder is checked.
    return FolderWithSlash(checkedFolder_) + previewFileCombo->currentText();
}

// --- "Otázky" ----------------------------------------------------------------

void TeacherWindow::ChooseQuestionFolderClick()
{
    platform::Guarded([&] {
        // The dialog opens at the folder in the edit; a cancelled dialog returns an empty string
        // and changes nothing.
        const QString folder = chooseFolder(QStringLiteral("Složka se soubory otázek"), questionFolderEdit->text());
        if (folder.isEmpty())
            return;
        questionFolderEdit->setText(FolderWithSlash(folder));
        // A chosen folder is checked at once.
        CheckClick();
    });
}

void TeacherWindow::CheckClick()
{
    platform::Guarded([&] {
        // Stored with a trailing slash, as the folder that the preview and the conversion will
        // use.
        checkedFolder_ = FolderWithSlash(questionFolderEdit->text());
        findings_ = CheckFolder(View(), checkedFolder_);
        // Without the blocker, refilling would move the current cell and call FindingActivated,
        // switching the preview file partway through the fill.
        const QSignalBlocker blocker(findingsTable);
        // Clearing to zero rows first drops every item of the previous check before the new count
        // is set.
        findingsTable->setRowCount(0);
        findingsTable->setRowCount(static_cast<int>(findings_.size()));
        // Indexed by the severity's underlying value; the summary below reads index 0 as errors, 1
        // as warnings and 2 as information.
        int counts[3] = {};
        for (int row = 0; row < static_cast<int>(findings_.size()); ++row) {
            const kvizomat::Finding& finding = findings_[static_cast<std::size_t>(row)];
            ++counts[static_cast<int>(finding.severity)];
            findingsTable->setItem(row, 0, Item(FromCore(finding.file)));
            // A finding without a line number gets an empty cell.
            findingsTable->setItem(row, 1, finding.line > 0 ? NumberItem(finding.line) : Item(QString()));
            findingsTable->setItem(row, 2, Item(FromCore(kvizomat::SeverityText(finding.severity))));
            findingsTable->setItem(row, 3, Item(FromCore(finding.problem)));
            findingsTable->setItem(row, 4, Item(FromCore(finding.fix)));
            // Every cell of the row exists by now, so each one gets the severity's colour and a
            // tooltip holding both long texts.
            for (int column = 0; column < findingsTable->columnCount(); ++column) {
                QTableWidgetItem* item = findingsTable->item(row, column);
                item->setBackground(SeverityColour(finding.severity));
                item->setToolTip(FromCore(finding.problem) + QLatin1Char('\n') + FromCore(finding.fix));
            }
        }
        // Row heights follow the wrapped texts just set.
        findingsTable->resizeRowsToContents();
        if (findings_.empty())
            checkSummaryLabel->setText(QStringLiteral("Vše v pořádku: test poběží, jak má."));
        else
            checkSummaryLabel->setText(
                QStringLiteral("Nálezů: %1 (chyby: %2, varování: %3, informace: %4)%5")
                    .arg(findings_.size())
                    .arg(counts[0])
                    .arg(counts[1])
                    .arg(counts[2])
                    .arg(counts[0] ? QStringLiteral(" – s chybou test nepoběží, nebo poběží špatně.") : QString()));
        // The preview is redrawn because the checked folder or its files may have changed.
        PreviewFileChanged();
    });
}

void TeacherWindow::PreviewFileChanged()
{
    platform::Guarded([&] {
        // Before the first check there is no folder to look in.
        if (checkedFolder_.isEmpty())
            return;
        const QString path = PreviewFilePath();
        // The button and all pages are cleared first, so a missing or unreadable file leaves no
        // earlier picture behind.
        convertButton->setEnabled(false);
        for (QLabel* image : previewImages)
            image->clear();
        const bool helpFile = previewFileCombo->currentText() == FromCore(kvizomat::HelpFileName);
        // A missing help file does not stop the test, but a missing question file does, and the
        // note says which case applies.
        if (!QFileInfo(path).isFile()) {
            previewNoteLabel->setText(helpFile ? QStringLiteral("Soubor nápovědy chybí; test to neovlivní.")
                                               : QStringLiteral("Soubor %1 chybí: test se nespustí.")
                                                     .arg(previewFileCombo->currentText()));
            return;
        }
        QFile file(path);
        // Detection looks at the bytes up to the first NUL, as ConvertFileToWindows1250 does, so
        // the button is offered for the same files that pass that function's first check. A file
        // that cannot be opened leaves the button off.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            convertButton->setEnabled(kvizomat::DetectTextEncoding(view.substr(0, view.find('\0'))) !=
                                      kvizomat::TextEncoding::Windows1250);
        }
        // The help file has no question pages to render, but the convert button has already been
        // set above.
        if (helpFile) {
            previewNoteLabel->setText(QStringLiteral("Nápovědu ukazuje admin sekce („O načítání otázek“); "
                                                     "stránky otázek v ní nejsou."));
            return;
        }
        // The pages come from rendering the file's lines in the hidden pupil window.
        const PupilView::Preview preview = View().Render(kvizomat::LoadQuestionSource(ToPath(path)));
        // Copies only as many pages as both lists hold.
        for (int page = 0; page < preview.pages.size() && page < previewImages.size(); ++page)
            previewImages[page]->setPixmap(QPixmap::fromImage(preview.pages[page]));
        // When the start would fail, the note quotes its error instead of explaining the green
        // frames.
        if (preview.error.isEmpty())
            previewNoteLabel->setText(QStringLiteral("Zeleně orámovaná je odpověď, kterou klíč počítá za správnou."));
        else
            previewNoteLabel->setText(QStringLiteral("„Spusť test“ s tímto souborem skončí chybou „%1“; náhled ukazuje, "
                                                     "co žák pak uvidí.")
                                          .arg(preview.error));
    });
}

void TeacherWindow::FindingActivated(int row)
{
    platform::Guarded([&] {
        // Row -1 arrives when there is no current cell; any row outside findings_ is ignored.
        if (row < 0 || row >= static_cast<int>(findings_.size()))
            return;
        const kvizomat::Finding& finding = findings_[static_cast<std::size_t>(row)];
        // A finding on a file that the combo does not list moves nothing.
        const int fileIndex = previewFileCombo->findText(FromCore(finding.file));
        if (fileIndex < 0)
            return;
        // Changing the index re-renders the preview through PreviewFileChanged.
        previewFileCombo->setCurrentIndex(fileIndex);
        if (finding.line > 0) {
            const int position = std::clamp((finding.line - 1) / kvizomat::LinesPerQuestion + 1, 1, kvizomat::QuestionCount);
            previewTabs->setCurrentIndex((position - 1) / 3);
        }
    });
}

void TeacherWindow::ConvertClick()
{
    platform::Guarded([&] {
        platform::Platform& system = platform::Current();
        // Converts the file shown in the preview, from the last checked folder.
        const QString path = PreviewFilePath();
        const QString name = QFileInfo(path).fileName();
        // Nothing happens unless the teacher confirms.
        if (!system.Confirmation(QStringLiteral("Převést %1 z UTF-8 do Windows-1250? Původní soubor zůstane jako %1.bak.").arg(name)))
            return;
        const ConversionOutcome outcome = ConvertFileToWindows1250(path);
        if (outcome.written) {
            system.Information(QStringLiteral("%1 je převeden do Windows-1250; původní soubor je %1.bak.").arg(name));
            // After a successful rewrite the whole check runs again, so the findings, the preview
            // and the button reflect the new bytes.
            CheckClick();
            return;
        }
        QString text = outcome.error;
        // At most 20 unconvertible characters are listed, each with its line and column; with 25
        // of them, the text shows 20 entries and a note of 5 more.
        int shown = 0;
        for (const kvizomat::Unconvertible& character : outcome.unconvertible) {
            if (++shown > 20) {
                text += QStringLiteral("\n… a dalších %1.").arg(outcome.unconvertible.size() - 20);
                break;
            }
            text += QStringLiteral("\nřádek %1, znak %2: „%3“").arg(character.line).arg(character.column).arg(FromCore(character.character));
        }
        system.Warning(text);
    });
}

// --- "Výsledky" --------------------------------------------------------------

void TeacherWindow::AddResultsFolderClick()
{
    platform::Guarded([&] {
        // The dialog opens at the last listed folder, or at the program's folder when the list is
        // empty.
        const QString start = resultsFoldersList->count() ? resultsFoldersList->item(resultsFoldersList->count() - 1)->text()
                                                          : platform::Current().ProgramFolder();
        const QString folder = chooseFolder(QStringLiteral("Složka s výsledky"), start);
        // A cancelled dialog, or a folder already listed with the same text, adds nothing; adding
        // a folder does not read results.
        if (folder.isEmpty() || !resultsFoldersList->findItems(folder, Qt::MatchExactly).isEmpty())
            return;
        resultsFoldersList->addItem(folder);
    });
}

void TeacherWindow::RemoveResultsFolderClick()
{
    // Deleting the item removes it from the list; with no current item the pointer is null and
    // delete does nothing.
    platform::Guarded([&] { delete resultsFoldersList->currentItem(); });
}

void TeacherWindow::ReadResultsClick()
{
    platform::Guarded([&] {
        // With no folder there is nothing to read, and the earlier tables are left as they were.
        if (resultsFoldersList->count() == 0) {
            platform::Current().Warning(QStringLiteral("Přidejte aspoň jednu složku s výsledky."));
            return;
        }
        std::vector<std::filesystem::path> folders;
        for (int i = 0; i < resultsFoldersList->count(); ++i)
            folders.push_back(ToPath(resultsFoldersList->item(i)->text()));
        // Kept as the source for the CSV export, which finds its rows through the index stored in
        // each name cell.
        results_ = kvizomat::ReadResultsFolders(folders);

        // With sorting on, each inserted item could move its row while the table is being filled.
        // Sorting is off for the fill and back on afterwards, which re-sorts by the chosen column.
        resultsTable->setSortingEnabled(false);
        resultsTable->setRowCount(0);
        resultsTable->setRowCount(static_cast<int>(results_.rows.size()));
        for (int row = 0; row < static_cast<int>(results_.rows.size()); ++row) {
            const kvizomat::ResultRow& result = results_.rows[static_cast<std::size_t>(row)];
            QTableWidgetItem* name = Item(FromCore(result.record.userName));
            name->setData(Qt::UserRole, row);  // the row's place in the results, whatever the sorting
            resultsTable->setItem(row, 0, name);
            resultsTable->setItem(row, 1, Item(FromCore(result.record.computerName)));
            resultsTable->setItem(row, 2, NumberItem(result.record.score));
            resultsTable->setItem(row, 3, Item(DurationText(result.record.durationSeconds)));
            resultsTable->setItem(row, 4, Item(FromCore(kvizomat::LocalTimeText(result.fileTime))));
            resultsTable->setItem(row, 5, Item(FromCore(result.file)));
            resultsTable->setItem(row, 6, Item(FromCore(kvizomat::RecordText(result.record))));
        }
        resultsTable->setSortingEnabled(true);

        const kvizomat::ResultsSummary summary = kvizomat::Summarize(results_.rows);
        // When Summarize counts fewer results than there are rows, the note explains that only a
        // file's last record counts.
        summaryLabel->setText(SummaryText(summary) +
                              (summary.count < static_cast<int>(results_.rows.size())
                                   ? QStringLiteral(" (ze souboru s více záznamy se počítá jen poslední)")
                                   : QString()));
        // The histogram keeps these counts, which the PNG and SVG exports then write.
        histogram->SetCounts(summary.histogram);

        // Setting the row count grows or shrinks the table, and every remaining row gets new
        // items.
        badFilesTable->setRowCount(static_cast<int>(results_.bad.size()));
        for (int row = 0; row < static_cast<int>(results_.bad.size()); ++row) {
            badFilesTable->setItem(row, 0, Item(FromCore(results_.bad[static_cast<std::size_t>(row)].file)));
            badFilesTable->setItem(row, 1, Item(FromCore(results_.bad[static_cast<std::size_t>(row)].reason)));
        }
        // With no result rows, all three exports are disabled.
        const bool any = !results_.rows.empty();
        exportCsvButton->setEnabled(any);
        exportPngButton->setEnabled(any);
        exportSvgButton->setEnabled(any);
    });
}

void TeacherWindow::ExportCsvClick()
{
    platform::Guarded([&] {
        // Suggests "vysledky.csv" in the program's folder; a cancelled dialog returns an empty
        // path.
        QString path = chooseSaveFile(QStringLiteral("Uložit tabulku jako CSV"),
                                      platform::Current().ProgramFolder() + QStringLiteral("vysledky.csv"),
                                      QStringLiteral("Tabulka CSV (*.csv)"));
        if (path.isEmpty())
            return;
        // Only a name with no suffix gets ".csv"; "vysledky.txt" is kept as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".csv");
        // In the order the table shows.
        std::vector<kvizomat::ResultRow> rows;
        rows.reserve(results_.rows.size());
        // The rows follow the table's current sorting and are looked up through the index stored
        // in column 0.
        for (int row = 0; row < resultsTable->rowCount(); ++row)
            rows.push_back(results_.rows[static_cast<std::size_t>(resultsTable->item(row, 0)->data(Qt::UserRole).toInt())]);
        QString error;
        // A failed write is reported with its path and reason, and nothing else changes.
        if (!WriteCsv(path, rows, &error))
            platform::Current().Error(QStringLiteral("Tabulku nejde uložit do %1: %2").arg(path, error));
    });
}

void TeacherWindow::ExportHistogram(const QString& title, const QString& filter, const QString& suffix)
{
    platform::Guarded([&] {
        QString path = chooseSaveFile(title, platform::Current().ProgramFolder() + QStringLiteral("vysledky.") + suffix, filter);
        if (path.isEmpty())
            return;
        // The suffix is compared in lower case, so "graf.PNG" stays as it is, while "graf.jpg"
        // becomes "graf.jpg.png"; WriteHistogram therefore always gets the type the button asked
        // for.
        if (QFileInfo(path).suffix().toLower() != suffix)
            path += QLatin1Char('.') + suffix;
        QString error;
        if (!WriteHistogram(path, histogram->Counts(), &error))
            platform::Current().Error(QStringLiteral("Graf nejde uložit do %1: %2").arg(path, error));
    });
}

// Takes the same path as ExportSvgClick, with PNG's caption, filter and suffix.
void TeacherWindow::ExportPngClick()
{
    ExportHistogram(QStringLiteral("Uložit graf jako PNG"), QStringLiteral("Obrázek PNG (*.png)"), QStringLiteral("png"));
}

void TeacherWindow::ExportSvgClick()
{
    ExportHistogram(QStringLiteral("Uložit graf jako SVG"), QStringLiteral("Obrázek SVG (*.svg)"), QStringLiteral("svg"));
}

}  // namespace ucitel
