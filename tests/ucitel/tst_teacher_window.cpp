// The teacher's window on the offscreen platform, through the handlers its
// buttons run.
#include <array>
#include <cmath>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "core/class_results.h"
#include "core/evaluation.h"
#include "core/result_log.h"
#include "support/fake_platform.h"
#include "test/program.h"
#include "test/test.h"
#include "ucitel/histogram.h"
#include "ucitel/pupil_view.h"
#include "ucitel/teacher_window.h"

namespace {

// A complete question file in Windows-1250 with every text different.
QByteArray GoodFile(const QByteArray& tag = "x")
{
    QByteArray bytes;
    for (int q = 1; q <= 15; ++q) {
        const QByteArray id = tag + '.' + QByteArray::number(q);
        bytes += "Ot\xE1zka " + QByteArray::number(q) + "\r\n";
        bytes += "Q" + id + "?\r\n";
        bytes += "a " + id + "\r\nb " + id + "\r\nc " + id + "\r\n";
    }
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the first row whose file and line columns match, or -1 when none does. A line of 0 or
// less looks for an empty line cell, which is how a finding about the whole file is shown.
int FindingRow(const QTableWidget* table, const QString& file, int line)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == file && table->item(row, 1)->text() == (line > 0 ? QString::number(line) : QString()))
            return row;
    return -1;
}

bool IsGreenish(QRgb pixel)
{
    // The thresholds accept any strongly green pixel, so antialiasing or an exact shade does not
    // matter.
    return qGreen(pixel) > 100 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

}  // namespace

class TeacherWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kvizomat::SetUpFonts(*qApp); }
    void init();
    void cleanup();

    void brokenFileFindingLeadsToItsPreviewPage();
    void previewMarksEveryKeyAnswer();
    void widthFindingsNameTheCutPixels();
    void convertsUtf8FileKeepingBackup();
    void refusesConversionOfCharactersWithoutByte();
    void readsClassResultsSortsAndExports();
    void histogramBarHeightsFromPixels();

private:
    // installed_ installs system_ as the platform for as long as it lives. chosenFolders_ queues
    // the answers to folder dialogs, and saveAs_ is the answer to every save dialog.
    std::unique_ptr<FakePlatform> system_;
    std::unique_ptr<platform::ScopedPlatform> installed_;
    std::unique_ptr<ucitel::TeacherWindow> window_;
    QStringList chosenFolders_;
    QString saveAs_;
};

void TeacherWindowTest::init()
{
    system_ = std::make_unique<FakePlatform>();
    // The fake platform must be installed and the program files written before the window is
    // built, because the window takes its question folder from the program folder as it is
    // constructed.
    installed_ = std::make_unique<platform::ScopedPlatform>(*system_);
    for (int set = 1; set <= 5; ++set)
        system_->WriteProgramFile(QStringLiteral("dubo0%1.dll").arg(set), GoodFile(QByteArray::number(set)));
    system_->WriteProgramFile(QStringLiteral("dubo_hlp.dll"), "N\xE1pov\xEC" "da\r\n");
    window_ = std::make_unique<ucitel::TeacherWindow>();
    // Both dialog hooks are replaced, so no real dialog opens. An empty queue returns an empty
    // path, which acts as a cancelled dialog.
    window_->chooseFolder = [this](const QString&, const QString&) {
        return chosenFolders_.isEmpty() ? QString() : chosenFolders_.takeFirst();
    };
    window_->chooseSaveFile = [this](const QString&, const QString&, const QString&) { return saveAs_; };
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TeacherWindowTest::cleanup()
{
    // Teardown runs in reverse order: the window is destroyed before the platform it uses, and the
    // platform scope is closed before the fake is freed.
    window_.reset();
    installed_.reset();
    system_.reset();
    // Any top-level widget still visible, such as a message box left open, fails the test and
    // names the widget.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TeacherWindowTest::brokenFileFindingLeadsToItsPreviewPage()
{
    QByteArray shortFile = GoodFile("3");
    // Cutting at the last "c 3.15" drops only the final answer line.
    shortFile.truncate(shortFile.lastIndexOf("c 3.15"));  // 74 lines
    system_->WriteProgramFile(QStringLiteral("dubo03.dll"), shortFile);
    QCOMPARE(window_->questionFolderEdit->text(), system_->programFolder);

    window_->checkButton->click();

    QTableWidget* table = window_->findingsTable;
    const int row = FindingRow(table, QStringLiteral("dubo03.dll"), 75);
    QVERIFY2(row >= 0, qPrintable(window_->checkSummaryLabel->text()));
    QCOMPARE(table->item(row, 2)->text(), QStringLiteral("chyba"));
    QVERIFY(table->item(row, 3)->text().contains(QStringLiteral("„List index out of bounds (74)“")));
    QVERIFY(window_->checkSummaryLabel->text().contains(QStringLiteral("chyby: 1")));

    // Selecting a cell in the finding's row must move the preview to that file and to the page of
    // the faulty question.
    table->setCurrentCell(row, 3);

    QCOMPARE(window_->previewFileCombo->currentText(), QStringLiteral("dubo03.dll"));
    // With three questions per page, question 15 falls on page (15−1)/3 = 4.
    QCOMPARE(window_->previewTabs->currentIndex(), 4);  // question 15
    QVERIFY(window_->previewNoteLabel->text().contains(QStringLiteral("List index out of bounds (74)")));
    QVERIFY(!window_->previewImages[4]->pixmap().isNull());
    // Conversion stays disabled, because this file is not UTF-8.
    QVERIFY(!window_->convertButton->isEnabled());
}

void TeacherWindowTest::previewMarksEveryKeyAnswer()
{
    ucitel::PupilView view;
    // 75 lines, each question an empty header line followed by the question and three answers.
    std::vector<std::string> lines;
    for (int q = 1; q <= 15; ++q)
        for (const char* text : {"", "Question?", "answer a", "answer b", "answer c"})
            lines.push_back(q == 7 && std::string(text) == "answer a" ? "the seventh's a" : text);
    const ucitel::PupilView::Preview preview = view.Render(lines);
    QVERIFY(preview.error.isEmpty());
    QCOMPARE(preview.pages.size(), 5);
    TForm1& form = view.form();
    // Answer a of question q is radio number (q−1)·3+1, so question 7's answer a is radio 19.
    QCOMPARE(form.RadioButtonNumber(19)->text(), QStringLiteral("the seventh's a"));
    for (int q = 1; q <= 15; ++q) {
        // Three questions share each page, so question q is drawn on page (q−1)/3.
        const QImage& page = preview.pages[(q - 1) / 3];
        for (int answer = 0; answer < 3; ++answer) {
            const QRadioButton* radio = form.Position(q).answers[answer];
            const bool key = answer == kvizomat::KeyAnswerIndex(q);
            QCOMPARE(radio->isChecked(), key);
            // The pixel one step left of the radio, at its mid-height, is mapped into form
            // coordinates, which are the coordinates the page image uses. It must be green exactly
            // when the answer is the key.
            const QPoint left = radio->mapTo(&form, QPoint(-1, radio->height() / 2));
            QVERIFY2(IsGreenish(page.pixel(left)) == key, qPrintable(QStringLiteral("question %1, answer %2").arg(q).arg(answer)));
        }
    }
}

void TeacherWindowTest::widthFindingsNameTheCutPixels()
{
    const ucitel::PupilView view;
    std::vector<std::string> lines;
    for (int q = 1; q <= 15; ++q)
        for (const char* text : {"", "Question?", "answer a", "answer b", "answer c"})
            lines.push_back(text);
    lines[3] = std::string(120, 'm');          // answer b of question 1
    lines[71] = "Question " + std::string(150, 'w');  // question 15
    const std::vector<kvizomat::Finding> findings = view.WidthFindings("dubo01.dll", lines);
    QCOMPARE(findings.size(), std::size_t{2});
    QCOMPARE(findings[0].line, 4);
    QCOMPARE(findings[1].line, 72);

    const QRadioButton* radio = view.form().Position(1).answers[1];
    // The message states the cut width and the visible room in pixels; both numbers are captured
    // from it.
    const QRegularExpression numbers(QStringLiteral("o (\\d+) px širší, než kolik se vejde \\((\\d+) px\\)"));
    const QRegularExpressionMatch match = numbers.match(QString::fromStdString(findings[0].problem));
    QVERIFY(match.hasMatch());
    const int cut = match.captured(1).toInt();
    const int room = match.captured(2).toInt();
    // What is cut plus what shows is the whole text, and what shows fits the button.
    QCOMPARE(cut + room, QFontMetrics(radio->font()).horizontalAdvance(QString(120, QLatin1Char('m'))));
    // The visible part must be positive and narrower than the radio, so room excludes the button's
    // indicator and margins.
    QVERIFY(room > 0 && room < radio->width());
    QCOMPARE(findings[0].severity, kvizomat::Severity::Warning);
}

void TeacherWindowTest::convertsUtf8FileKeepingBackup()
{
    // A UTF-8 file with a BOM, with one question text and all headers written as multibyte UTF-8.
    QByteArray utf8 = "\xEF\xBB\xBF" + GoodFile("2");
    utf8.replace("Q2.1?", "Která součást?");
    utf8.replace("Ot\xE1zka", "Otázka");
    system_->WriteProgramFile(QStringLiteral("dubo02.dll"), utf8);
    window_->checkButton->click();
    QVERIFY(FindingRow(window_->findingsTable, QStringLiteral("dubo02.dll"), 0) >= 0);  // "UTF-8 s BOM"

    // Choosing the file in the preview is what enables conversion.
    window_->previewFileCombo->setCurrentIndex(1);
    QVERIFY(window_->convertButton->isEnabled());
    window_->convertButton->click();

    const QString path = system_->programFolder + QStringLiteral("dubo02.dll");
    // The backup holds the original bytes, BOM included.
    QCOMPARE(ReadAll(path + QStringLiteral(".bak")), utf8);
    QByteArray expected = GoodFile("2");
    expected.replace("Q2.1?", "Kter\xE1 sou\xE8\xE1st?");
    // The converted file has no BOM and holds the same text in single bytes.
    QCOMPARE(ReadAll(path), expected);
    QCOMPARE(system_->TextsOf(FakePlatform::Kind::Information).size(), 1);
    QVERIFY(!window_->convertButton->isEnabled());
    // Conversion re-runs the check, so the encoding finding disappears without another click.
    QCOMPARE(FindingRow(window_->findingsTable, QStringLiteral("dubo02.dll"), 0), -1);

    // The help file converts the same way, from its finding.
    const QByteArray help = "Nápověda\r\n";
    // UTF-8 without a BOM, reached through its finding rather than the combo box.
    system_->WriteProgramFile(QStringLiteral("dubo_hlp.dll"), help);
    window_->checkButton->click();
    window_->findingsTable->setCurrentCell(FindingRow(window_->findingsTable, QStringLiteral("dubo_hlp.dll"), 0), 0);
    QCOMPARE(window_->previewFileCombo->currentText(), QStringLiteral("dubo_hlp.dll"));
    window_->convertButton->click();
    QCOMPARE(ReadAll(system_->programFolder + QStringLiteral("dubo_hlp.dll")), QByteArray("N\xE1pov\xEC" "da\r\n"));
    QCOMPARE(ReadAll(system_->programFolder + QStringLiteral("dubo_hlp.dll.bak")), help);
}

void TeacherWindowTest::refusesConversionOfCharactersWithoutByte()
{
    QByteArray utf8 = GoodFile("2");
    utf8.replace("a 2.1", "ø 2.1");
    // The headers are made ASCII, so the ø in answer a of question 2 is the file's only character
    // outside ASCII.
    utf8.replace("Ot\xE1zka", "Otazka");
    system_->WriteProgramFile(QStringLiteral("dubo02.dll"), utf8);
    window_->checkButton->click();
    window_->previewFileCombo->setCurrentIndex(1);
    window_->convertButton->click();

    const QString path = system_->programFolder + QStringLiteral("dubo02.dll");
    // The refusal must leave the file byte-for-byte as it was and write no backup.
    QCOMPARE(ReadAll(path), utf8);
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    const QStringList warnings = system_->TextsOf(FakePlatform::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].contains(QStringLiteral("řádek 3, znak 1: „ø“")), qPrintable(warnings[0]));
}

void TeacherWindowTest::readsClassResultsSortsAndExports()
{
    const QString folder = system_->programFolder + QStringLiteral("pc01/");
    QDir().mkpath(folder);
    // Writes a result file exactly as the program produces it.
    const auto write = [&folder](const QString& name, const std::vector<std::string>& log) {
        const std::string bytes = kvizomat::ResultsFileBytes(log);
        QFile file(folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    write(QStringLiteral("ema_15.dll"), {"15 min 0 s", "15", "ema ", "pc01 "});
    write(QStringLiteral("jan_ 4.dll"), {" 3 minut a  5 sekund", " 4", "jan ", "pc01 "});
    write(QStringLiteral("iva_ 9.dll"), {" 9 minut a 59 sekund", " 9", "iva ", "pc01 "});
    write(QStringLiteral("zak_ 3.dll"), {" 2 minut a  0 sekund", " 3", "zak ", "pc01 "});
    QFile bad(folder + QStringLiteral("zbytek.dll"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A log line ending in bare LF must be listed as a bad file, with the CR LF complaint, and not
    // as a result.
    bad.write("15 min 0 s\n");
    bad.close();

    chosenFolders_ << folder;
    window_->addResultsFolderButton->click();
    window_->readResultsButton->click();

    QTableWidget* table = window_->resultsTable;
    QCOMPARE(table->rowCount(), 4);
    // Scores 15, 9, 4 and 3 sort to ema, iva, jan, zak.
    table->sortItems(2, Qt::DescendingOrder);  // as a click on "Body" does
    QStringList order;
    for (int row = 0; row < 4; ++row)
        order << table->item(row, 0)->text();
    QCOMPARE(order, (QStringList{QStringLiteral("ema"), QStringLiteral("iva"), QStringLiteral("jan"), QStringLiteral("zak")}));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("15:00"));
    // Mean (15+9+4+3)/4 = 7.75. Median (4+9)/2 = 6.5. The bands are 15 in 13–15, 9 in 7–12, and 3
    // and 4 in 0–6.
    QCOMPARE(window_->summaryLabel->text(),
             QStringLiteral("Výsledků: 4 · průměr 7,75 · medián 6,5 · 13–15 bodů: 1 · 7–12 bodů: 1 · 0–6 bodů: 2"));
    ucitel::ScoreCounts expectedCounts{};
    // Counts are indexed by score, one pupil each at 3, 4, 9 and 15.
    expectedCounts[3] = expectedCounts[4] = expectedCounts[9] = expectedCounts[15] = 1;
    QCOMPARE(window_->histogram->Counts(), expectedCounts);
    QCOMPARE(window_->badFilesTable->rowCount(), 1);
    QVERIFY(window_->badFilesTable->item(0, 1)->text().contains(QStringLiteral("CR LF")));

    // The CSV holds the rows in the order the table shows them.
    saveAs_ = system_->programFolder + QStringLiteral("trida");
    window_->exportCsvButton->click();
    // Rebuilds the expected CSV from the window's rows, reordered to match the sorted table.
    std::vector<kvizomat::ResultRow> shown;
    for (const char* name : {"ema", "iva", "jan", "zak"})
        for (const kvizomat::ResultRow& row : window_->Results().rows)
            if (row.record.userName == name)
                shown.push_back(row);
    const std::string csv = kvizomat::ResultsCsv(shown);
    QCOMPARE(ReadAll(saveAs_ + QStringLiteral(".csv")), QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));

    // A name that already ends in .png is kept as given, while the SVG name below gets ".svg"
    // added.
    saveAs_ = system_->programFolder + QStringLiteral("graf.png");
    window_->exportPngButton->click();
    const QImage png(saveAs_);
    QCOMPARE(png.size(), QSize(720, 400));
    saveAs_ = system_->programFolder + QStringLiteral("graf");
    window_->exportSvgButton->click();
    const QByteArray svg = ReadAll(saveAs_ + QStringLiteral(".svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("13–15 bodů"));
    // None of the exports may have shown a message.
    QVERIFY(system_->messages.isEmpty());
}

void TeacherWindowTest::histogramBarHeightsFromPixels()
{
    ucitel::ScoreCounts counts{};
    counts[0] = 1;
    counts[6] = 4;
    counts[7] = 2;
    counts[12] = 8;
    counts[13] = 3;
    counts[15] = 6;
    const QImage image = ucitel::HistogramImage(counts, QSize(720, 400));
    // The largest count set above, 8 at score 12. This bar must be the tallest.
    const int highest = 8;
    int tallest = 0;
    std::array<int, 16> heights{};
    // Each bar's height is the number of pixels in the band colour down the middle column of its
    // slot.
    for (int score = 0; score < 16; ++score) {
        const ucitel::Slot slot = ucitel::HistogramSlot(image.rect(), score);
        const int x = (slot.left + slot.right) / 2;
        const QRgb band = ucitel::BandColour(score).rgb();
        for (int y = slot.top; y < slot.bottom; ++y)
            if (image.pixel(x, y) == band)
                ++heights[static_cast<std::size_t>(score)];
        tallest = std::max(tallest, heights[static_cast<std::size_t>(score)]);
    }
    // The tallest bar must span more than 200 pixels, so the one-pixel tolerance below stays
    // small.
    QVERIFY(tallest > 200);
    for (int score = 0; score < 16; ++score) {
        // Heights must be proportional to counts within one pixel. For example, count 4 gives half
        // the tallest bar, and count 0 gives no bar at all.
        const double expected = static_cast<double>(tallest) * counts[static_cast<std::size_t>(score)] / highest;
        QVERIFY2(std::abs(heights[static_cast<std::size_t>(score)] - expected) <= 1.0,
                 qPrintable(QStringLiteral("score %1: %2 px, expected %3").arg(score).arg(heights[score]).arg(expected)));
    }
    // Each band in its own colour: a bottom-band bar is not green.
    QVERIFY(ucitel::BandColour(6) != ucitel::BandColour(7));
    // Neighbouring scores across a band boundary must differ in colour, otherwise the pixel count
    // above would mix bars.
    QVERIFY(ucitel::BandColour(12) != ucitel::BandColour(13));
}

QTEST_MAIN(TeacherWindowTest)
#include "tst_teacher_window.moc"
