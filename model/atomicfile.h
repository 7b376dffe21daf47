#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

// Writes a file through a temporary in the same folder that replaces the
// target only when write returned true and every byte reached the disk. On
// any failure the target stays as it was, no temporary is left behind, and
// error (when given and still empty; write may fill it) says why. A symlinked target stays a link and the
// target's permission bits are kept.
[[nodiscard]] bool WriteFileAtomically(const QString& path,
                                       const std::function<bool(QIODevice&)>& write,
                                       QString* error = nullptr);
