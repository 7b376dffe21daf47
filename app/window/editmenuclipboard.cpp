// The Edit menu's clipboard: Copy, Paste and Paste as new record. An open ID
// editor keeps Ctrl+C and Ctrl+V for its text (it claims those keys before the
// window's shortcuts see them), and the menu items, too, copy and paste its
// text while it is open. With the focus in the block list they leave the
// records alone.
#include "editmenu.h"

#include "basedocument.h"
#include "flyingedit.h"
#include "inplaceeditors.h"
#include "recordtransfer.h"
#include "selectedrecord.h"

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

void EditMenu::Copy()
{
    if (FlyingEdit* edit = mContext.editors.Entered()) {
        edit->copy();
        return;
    }
    const int row = mContext.RecordRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setMimeData(
            RecordsMimeData({ContentOf(mContext.base.Records().Record(row))}).release());
}

void EditMenu::Paste()
{
    if (FlyingEdit* edit = mContext.editors.Entered()) {
        edit->paste();
        return;
    }
    const int row = mContext.RecordRow();
    if (row < 0)
        return;
    // What the clipboard holds that is no picture, or one refused, changes
    // nothing and shows nothing, as Change picture does with such a file. Of
    // several records, the first gives its picture.
    const std::vector<RecordContent> pasted = ClipboardRecords(mContext.choices);
    if (!pasted.empty())
        mContext.base.SetPicture(row, pasted.front().picture, QStringLiteral("Paste"));
}

void EditMenu::PasteAsNewRecord()
{
    if (mContext.editors.FocusInBlockList())
        return;
    const std::vector<RecordContent> pasted = ClipboardRecords(mContext.choices);
    if (pasted.empty())
        return;
    mContext.editors.Commit();
    // In front of the selected record, at the top when none is selected; a
    // list of records goes in whole, in its order.
    const int selected = mContext.selection.Row();
    mContext.base.InsertRecords(std::max(selected, 0), pasted,
                                pasted.size() == 1 ? QStringLiteral("Paste as new record")
                                                   : QStringLiteral("Paste as new records"),
                                RecordSelection::Single(selected));
}
