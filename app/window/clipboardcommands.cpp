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

std::vector<RecordContent> ClipboardRecords(const ConvertChoices& choices)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    return RecordsFromMimeData(*data, choices);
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
            RecordsMimeData({ContentOf(mBase->Records().Record(row))}).release());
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
    // nothing and shows nothing, as Change picture does with such a file. Of
    // several records, the first gives its picture.
    const std::vector<RecordContent> pasted = ClipboardRecords(mChoices);
    if (!pasted.empty())
        mBase->SetPicture(row, pasted.front().picture, QStringLiteral("Paste"));
}

void TForm1::PasteAsNewRecord1Click()
{
    if (FocusInBlockList())
        return;
    const std::vector<RecordContent> pasted = ClipboardRecords(mChoices);
    if (pasted.empty())
        return;
    CommitEditors();
    // In front of the selected record, at the top when none is selected; a
    // list of records goes in whole, in its order.
    const int selected = SelectedRecordRow();
    mBase->InsertRecords(std::max(selected, 0), pasted,
                         pasted.size() == 1 ? QStringLiteral("Paste as new record")
                                            : QStringLiteral("Paste as new records"),
                         RecordSelection::Single(selected));
}
