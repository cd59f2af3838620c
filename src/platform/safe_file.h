#pragma once

#include <sys/types.h>

#include <QByteArrayView>
#include <QString>

namespace platform {

// Puts `bytes` in place as the file `name` inside `folder`, with exactly
// `mode` whatever the umask. The bytes go into a new temporary file beside it
// first, which is then renamed onto the name: a symbolic link at the name is
// replaced, never followed, and a reader sees the old file or the new one,
// never half of one. On failure an earlier file stays as it was, no temporary
// file is left behind, and `reason` gets the system's words for it.
bool ReplaceFile(const QString& folder, const QString& name, QByteArrayView bytes, mode_t mode, QString* reason);

}  // namespace platform
