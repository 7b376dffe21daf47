/*
 * Builds the undo and redo key lists afresh on each call and tests a key press against those same
 * lists, so the two always agree.
 */
#include "standardkeys.h"

#include <QKeyEvent>

QList<QKeySequence> UndoKeys()
{
    return QKeySequence::keyBindings(QKeySequence::Undo);
}

QList<QKeySequence> RedoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Where the platform already binds Ctrl+Y to redo, it is not listed twice.
    if (!keys.contains(ctrlY))
        keys.append(ctrlY);
    return keys;
}

namespace {

bool Matches(const QKeyEvent& event, const QList<QKeySequence>& keys)
{
    const QKeySequence pressed(event.keyCombination());
    return keys.contains(pressed);
}

} // namespace

bool IsUndoKey(const QKeyEvent& event)
{
    return Matches(event, UndoKeys());
}

bool IsRedoKey(const QKeyEvent& event)
{
    return Matches(event, RedoKeys());
}
