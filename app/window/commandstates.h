#pragma once

#include <QObject>

class TForm1;

// Enables each command of the main window only when it would do something,
// and keeps it so as the base, the selection, the clipboard, the keyboard
// focus and the ID editors change:
// - the record commands (Copy, Paste, Paste as new record, Export picture...,
//   Edit picture..., Duplicate, Move up, Move down) act on the selected record
//   and only while the focus is not in the block list; Move up not in the
//   first row, Move down not in the last; Paste and Paste as new record only
//   with a picture or a record on the clipboard;
// - Export all pictures... and Go to ID... with records, Sort records by ID
//   when they are not in order of ID;
// - while an ID editor is open, the Edit menu shows Undo typing and Redo
//   typing in place of the history's Undo and Redo, and Copy and Paste act on
//   its text: Copy with text selected, Paste with text on the clipboard.
// Undo and Redo themselves are enabled by the history (QUndoStack's actions).
// Change picture and Delete record are enabled with a record selected; Add
// record always.
class CommandStates final : public QObject {
    Q_OBJECT
public:
    explicit CommandStates(TForm1& form);

    // Sets every command's state from what the window holds now.
    void Update();

private:
    void UpdateRecordCommands();
    void UpdateTextCommands();
    void ShowTypingInMenu(bool typing);

    TForm1& mForm;
};
