// The clipboard commands of the Edit menu: Copy, Paste and Paste as new
// record. An open ID editor keeps Ctrl+C and Ctrl+V for its text (it claims
// those keys before the window's shortcuts see them), and the menu items, too,
// copy and paste its text while it is open.
#include "tform1.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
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
    const int row = LBQuillon->ItemIndex();
    if (row >= 0 && row < mRecords->Count())
        QGuiApplication::clipboard()->setMimeData(RecordMimeData(mRecords->Record(row)).release());
}

void TForm1::Paste1Click()
{
    if (FlyingEdit* edit = EnteredEditor()) {
        edit->paste();
        return;
    }
    const int row = LBQuillon->ItemIndex();
    if (row < 0 || row >= mRecords->Count())
        return;
    // What the clipboard holds that is no picture, or one refused, changes
    // nothing and shows nothing, as Change picture does with such a file.
    if (const std::optional<TQLRecord> pasted = ClipboardRecord(mChoices))
        mEdits->SetPicture(row, *pasted, QStringLiteral("Paste"));
}

void TForm1::PasteAsNewRecord1Click()
{
    std::optional<TQLRecord> pasted = ClipboardRecord(mChoices);
    if (!pasted)
        return;
    CommitEditors();
    // In front of the selected record, at the top when none is selected.
    const int row = std::max(LBQuillon->ItemIndex(), 0);
    mEdits->InsertRecords(row, {std::move(*pasted)}, QStringLiteral("Paste as new record"));
}
