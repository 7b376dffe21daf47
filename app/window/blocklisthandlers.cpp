// The block list: the ten entries of BlockIDs, cleared with Delete and edited
// in place with EdBlockID.
#include "tform1.h"

#include "displaytext.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "rowdelegate.h"

namespace {

constexpr int kNumberLeft = 5;
constexpr int kEntryLeft = 25;
constexpr int kEditorLeft = 24;

// Guards the indexing of BlockIDs: cast to size_t, a negative row would become a huge index.
bool ValidRow(int row)
{
    return row >= 0 && row < kBlockListSize;
}

} // namespace

void TForm1::LBBlockListClick()
{
    const int row = LBBlockList->ItemIndex();
    if (ValidRow(row))
        EdBlockID->SetText(QString::number(mBase->BlockIDs()[std::size_t(row)]));
}

void TForm1::LBBlockListDrawItem(RowCanvas& canvas, int index, const QRect& rect)
{
    canvas.FillRect(rect);
    if (!ValidRow(index))
        return;
    // Rows count from 0 but the numbers shown from 1, padded to two digits: row 0 shows 01, row 9
    // shows 10.
    canvas.TextOut(rect.left() + kNumberLeft, rect.top(), QString::asprintf("%2.2d", index + 1));
    canvas.TextOut(rect.left() + kEntryLeft, rect.top(),
                   IdText(mBase->BlockIDs()[std::size_t(index)]));
}

void TForm1::LBBlockListDblClick()
{
    const int row = LBBlockList->ItemIndex();
    if (ValidRow(row))
        ShowFlyingEdit(LBBlockList, EdBlockID, QString::number(mBase->BlockIDs()[std::size_t(row)]),
                       true, kEditorLeft, 0);
}

void TForm1::LBBlockListKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Delete with Shift, Ctrl or Alt held is left alone; other modifiers, such as the keypad's, do
    // not stop it.
    if (key != Qt::Key_Delete ||
        (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    const int row = LBBlockList->ItemIndex();
    if (ValidRow(row))
        mBase->SetBlockEntry(row, 0);
}

void TForm1::LBBlockListKeyPress(QChar& key)
{
    const QChar typed = key;
    // Every character is the list's: typing never searches its rows.
    key = QChar();
    // Enter opens the editor as a double click does, with the entry's current ID; a digit hands
    // over just itself as the text, so typing 7 starts from "7".
    if (typed == u'\r')
        LBBlockListDblClick();
    else if (typed >= u'0' && typed <= u'9')
        ShowFlyingEdit(LBBlockList, EdBlockID, QString(typed), false, kEditorLeft, 0);
}

void TForm1::EdBlockIDKeyPress(QChar& key)
{
    EdBlockID->CommitOrCancel(key, LBBlockList);
}

void TForm1::EdBlockIDExit()
{
    // The row is read on leaving, not remembered from when the editor opened: the ID goes to the
    // row that is current now.
    const int row = LBBlockList->ItemIndex();
    const std::optional<std::uint16_t> id = EdBlockID->TypedID();
    // With no ID to be had from the text, the entry keeps its value; the editor is hidden either
    // way.
    if (id && ValidRow(row))
        mBase->SetBlockEntry(row, *id);
    EdBlockID->hide();
}
