// The clipboard commands of the Edit menu: Copy, Paste and Paste as new
// record. An open ID editor keeps Ctrl+C and Ctrl+V for its text (it claims
// those keys before the window's shortcuts see them), and the menu items, too,
// copy and paste its text while it is open. With the focus in the block list
// they leave the records alone.
#include "tform1.h"

#include "flyingedit.h"
#include "recordtransfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

std::optional<TQLRecord> ClipboardRecord(const ConvertChoices& choices)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    return RecordFromMimeData(*data, choices);
}

} // namespace

void TForm1::Copy1Click()
{
    if (FlyingEdit* edit = EnteredEditor()) {
        edit->copy();
        return;
    }
    const int row = SelectedRecordRow();
    if (row >= 0 && !FocusInBlockList())
        QGuiApplication::clipboard()->setMimeData(
            RecordMimeData(mBase->Records().Record(row)).release());
}

void TForm1::Paste1Click()
{
    if (FlyingEdit* edit = EnteredEditor()) {
        edit->paste();
        return;
    }
    const int row = SelectedRecordRow();
    if (row < 0 || FocusInBlockList())
        return;
    // What the clipboard holds that is no picture, or one refused, changes
    // nothing and shows nothing, as Change picture does with such a file.
    if (const std::optional<TQLRecord> pasted = ClipboardRecord(mChoices))
        mBase->SetPicture(row, pasted->PicData, QStringLiteral("Paste"));
}

void TForm1::PasteAsNewRecord1Click()
{
    if (FocusInBlockList())
        return;
    std::optional<TQLRecord> pasted = ClipboardRecord(mChoices);
    if (!pasted)
        return;
    CommitEditors();
    // In front of the selected record, at the top when none is selected.
    const int selected = SelectedRecordRow();
    mBase->InsertRecords(std::max(selected, 0), {std::move(*pasted)},
                         QStringLiteral("Paste as new record"), RecordSelection::Single(selected));
}
