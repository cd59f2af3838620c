#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/question_check.h"

class TForm1;

namespace ucitel {

// The pupil's own main window, never shown: it measures texts in the
// program's real fonts and control sizes, and renders the question pages
// exactly as a pupil sees them.
class PupilView {
public:
    PupilView();
    ~PupilView();
    PupilView(const PupilView&) = delete;
    PupilView& operator=(const PupilView&) = delete;

    // A question or answer wider than its control: how many pixels are cut.
    std::vector<kvizomat::Finding> WidthFindings(const std::string& file, const std::vector<std::string>& lines) const;

    struct Preview {
        QList<QImage> pages;  // the five question pages, "Otázky 1-3" first
        QString error;        // what the start would report, if anything
    };
    // The question pages after a start with these lines, each question's
    // key answer chosen and framed in green.
    Preview Render(const std::vector<std::string>& lines);

    TForm1& form() const { return *form_; }

private:
    void RestoreStartTexts();

    std::unique_ptr<TForm1> form_;
    QStringList startTexts_;  // labels, then radio buttons, as created
};

// The core's findings for a folder and the width findings of each question
// file that can be read, ordered by file and line.
std::vector<kvizomat::Finding> CheckFolder(const PupilView& view, const QString& folder);

// The folder as a path for the core.
std::filesystem::path ToPath(const QString& path);

}  // namespace ucitel
