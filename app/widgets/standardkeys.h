#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;

// The keys of undo and redo everywhere in the editor, defined once: the
// platform's own (QKeySequence::Undo and Redo), and Ctrl+Y for redo as well,
// which users of every desktop reach for.
QList<QKeySequence> UndoKeys();
QList<QKeySequence> RedoKeys();

// Whether a key press is one of those keys.
bool IsUndoKey(const QKeyEvent& event);
bool IsRedoKey(const QKeyEvent& event);
