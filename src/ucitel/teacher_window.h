#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

#include "core/class_results.h"
#include "core/question_check.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ucitel {

class HistogramWidget;
class PupilView;

// "14:59" for a duration in seconds.
QString DurationText(int seconds);
// "Výsledků: 24, průměr 9,38, medián 10 …" for the summary line.
QString SummaryText(const kvizomat::ResultsSummary& summary);
// The table as CSV, written whole or not at all.
bool WriteCsv(const QString& path, const std::vector<kvizomat::ResultRow>& rows, QString* error);

// The teacher's window: "Otázky" checks the question files and shows them as
// a pupil will see them, "Výsledky" reads the class's results files.
class TeacherWindow : public QWidget {
    Q_OBJECT

public:
    explicit TeacherWindow(QWidget* parent = nullptr);
    ~TeacherWindow() override;
    TeacherWindow(const TeacherWindow&) = delete;
    TeacherWindow& operator=(const TeacherWindow&) = delete;

    // Handlers, each run by its button as by a test.
    void ChooseQuestionFolderClick();
    void CheckClick();
    void PreviewFileChanged();
    void FindingActivated(int row);
    void ConvertClick();
    void AddResultsFolderClick();
    void RemoveResultsFolderClick();
    void ReadResultsClick();
    void ExportCsvClick();
    void ExportPngClick();
    void ExportSvgClick();

    // The file dialogs, replaced in tests; an empty text means cancelled.
    std::function<QString(const QString& title, const QString& start)> chooseFolder;
    std::function<QString(const QString& title, const QString& start, const QString& filter)> chooseSaveFile;

    const std::vector<kvizomat::Finding>& Findings() const { return findings_; }
    const kvizomat::ClassResults& Results() const { return results_; }

    QTabWidget* pages = nullptr;

    // "Otázky"
    QWidget* questionsPage = nullptr;
    QLineEdit* questionFolderEdit = nullptr;
    QPushButton* chooseQuestionFolderButton = nullptr;
    QPushButton* checkButton = nullptr;
    QLabel* checkSummaryLabel = nullptr;
    QTableWidget* findingsTable = nullptr;
    QComboBox* previewFileCombo = nullptr;
    QLabel* previewNoteLabel = nullptr;
    QTabWidget* previewTabs = nullptr;
    QList<QLabel*> previewImages;
    QPushButton* convertButton = nullptr;

    // "Výsledky"
    QWidget* resultsPage = nullptr;
    QListWidget* resultsFoldersList = nullptr;
    QPushButton* addResultsFolderButton = nullptr;
    QPushButton* removeResultsFolderButton = nullptr;
    QPushButton* readResultsButton = nullptr;
    QTableWidget* resultsTable = nullptr;
    QLabel* summaryLabel = nullptr;
    HistogramWidget* histogram = nullptr;
    QTableWidget* badFilesTable = nullptr;
    QPushButton* exportCsvButton = nullptr;
    QPushButton* exportPngButton = nullptr;
    QPushButton* exportSvgButton = nullptr;

private:
    void CreateQuestionsPage();
    void CreateResultsPage();
    PupilView& View();
    QString PreviewFilePath() const;
    void ExportHistogram(const QString& title, const QString& filter, const QString& suffix);

    std::unique_ptr<PupilView> view_;
    std::vector<kvizomat::Finding> findings_;
    kvizomat::ClassResults results_;
    QString checkedFolder_;
};

}  // namespace ucitel
