#pragma once

#include <vector>

#include <QString>

#include "core/question_check.h"

namespace ucitel {

struct ConversionOutcome {
    bool written = false;
    // Characters that Windows-1250 cannot hold; nothing is written then.
    std::vector<kvizomat::Unconvertible> unconvertible;
    QString error;  // why nothing was written, for the teacher
};

// Rewrites a UTF-8 question or help file in Windows-1250. The original is
// kept as "<name>.bak" first; the file itself is replaced atomically, so a
// failure at any point leaves it as it was.
ConversionOutcome ConvertFileToWindows1250(const QString& path);

}  // namespace ucitel
