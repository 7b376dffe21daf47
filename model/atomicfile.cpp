#include "atomicfile.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error, const std::function<bool(QSaveFile&)>& commit)
{
    QSaveFile file(path);
    // Writing is over once the temporary is renamed; a half-written file is
    // never what the user gets, so no direct-write fallback.
    file.setDirectWriteFallback(false);
    const auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error && error->isEmpty())
            *error = reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file))
        return fail(file.errorString());
    // QSaveFile keeps small writes in a buffer until commit, and commit does
    // not notice when flushing that buffer fails: it would rename a short file
    // over the target (a full disk at the last moment). Flushing here first
    // makes such a failure ours to see.
    if (!file.flush())
        return fail(file.errorString());
    if (!(commit ? commit(file) : file.commit()))
        return fail(file.errorString());
    return true;
}
