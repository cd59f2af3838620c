#pragma once

#include <sys/types.h>

#include <QByteArrayView>
#include <QString>

namespace platform {

// The step of ReplaceFile that failed: making the file (opening the folder,
// creating the temporary file, putting it in place) or filling it.
enum class ReplaceStep { Create, Write };

// Puts `bytes` in place as the file `name` inside `folder`, with exactly
// `mode` whatever the umask. The bytes go into a new temporary file beside it
// first, which is then renamed onto the name, so a reader sees the old file or
// the new one, never half of one. A symbolic link at the name is refused
// (ELOOP), never followed. On failure an earlier file stays as it was, no
// temporary file is left behind, `reason` gets the system's words for it and
// `failedStep` the step.
bool ReplaceFile(const QString& folder, const QString& name, QByteArrayView bytes, mode_t mode, QString* reason,
                 ReplaceStep* failedStep = nullptr);

}  // namespace platform
