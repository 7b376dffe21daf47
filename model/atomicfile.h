#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

class QSaveFile;

// Writes a file through a temporary in the same folder that replaces the
// target only when write returned true and every byte reached the disk. On
// any failure the target stays as it was, no temporary is left behind, and
// error (when given and still empty; write may fill it) says why. A symlinked target stays a link
// and the target's permission bits are kept.
//
// commit, when given, stands in for QSaveFile::commit, the step that flushes
// the temporary and renames it over the target. It exists for the tests alone:
// no file system can be made to refuse that rename on demand (permission bits
// do not stop root), and the cleanup after a failed replace must be tested.
[[nodiscard]] bool WriteFileAtomically(const QString& path,
                                       const std::function<bool(QIODevice&)>& write,
                                       QString* error = nullptr,
                                       const std::function<bool(QSaveFile&)>& commit = {});
