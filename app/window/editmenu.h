#pragma once

#include "commandcontext.h"

#include <QObject>

class QMenu;

// The Edit menu: the history (Undo and Redo, named after their step; Undo
// typing and Redo typing in their place while an in-place ID editor is open),
// the picture editor, the clipboard (Copy, Paste, Paste as new record) and the
// record order (Move up, Move down, Duplicate, Sort by ID, Go to ID...). It
// makes the items, enables each only when it would act, and handles them:
// - the record commands act on the selected record, and only while the focus
//   is not in the block list; Move up not in the first row, Move down not in
//   the last; Paste and Paste as new record only with a picture or a record
//   on the clipboard; Go to ID... with records; Sort when they are not in
//   order of ID already;
// - while an ID editor is open, Copy and Paste act on its text: Copy with
//   text selected, Paste with text on the clipboard.
// The item names are the form's.
class EditMenu final : public QObject {
    Q_OBJECT
public:
    EditMenu(const CommandContext& context, QMenu* menu, QObject* parent);

    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* UndoTyping1 = nullptr;
    QAction* RedoTyping1 = nullptr;
    QAction* N4 = nullptr;
    QAction* EditPicture1 = nullptr;
    QAction* NClipboard = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* PasteAsNewRecord1 = nullptr;
    QAction* N5 = nullptr;
    QAction* MoveRecordUp1 = nullptr;
    QAction* MoveRecordDown1 = nullptr;
    QAction* DuplicateRecord1 = nullptr;
    QAction* SortRecordsByID1 = nullptr;
    QAction* N6 = nullptr;
    QAction* GoToID1 = nullptr;

    void EditPicture();
    void Copy();
    void Paste();
    void PasteAsNewRecord();
    void MoveRecord(int by);
    void DuplicateRecord();
    void SortRecordsByID();
    void GoToID();

private:
    void MakeItems();
    void Connect();
    void Update();
    void UpdateRecordCommands();
    void UpdateTextCommands();
    void ShowTypingInMenu(bool typing);

    CommandContext mContext;
    QMenu* mMenu;
    int mSoughtID = 0; // what Go to ID... offers
};
