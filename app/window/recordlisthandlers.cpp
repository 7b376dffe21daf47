// The record list: rows drawn from their records, the preview, Add record,
// Delete record, Change picture and the in-place ID editor EdFlying.
#include "tform1.h"

#include "displaytext.h"
#include "filedialog.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "picturefile.h"
#include "rowdelegate.h"
#include "selectedrecord.h"

#include <QPushButton>

namespace {

constexpr int kPictureOffset = 5;
constexpr int kIDLeft = 65;
constexpr int kIDTop = 24;

bool IsDigit(QChar key)
{
    return key >= u'0' && key <= u'9';
}

bool HasShiftCtrlOrAlt(Qt::KeyboardModifiers shift)
{
    return shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

void TForm1::UpdateRecordButtons()
{
    // A click on a button moves the focus to it, so the focus does not
    // matter: only whether there is a record to act on. A button that goes
    // while it has the focus (the last record deleted) gives it to the
    // records, not to the next control, the block list, where the next Del
    // would clear an entry.
    const int row = mSelection->Row();
    for (QPushButton* button : {BtnChangePicture, BtnDeleteRecord}) {
        if (row < 0 && focusWidget() == button)
            LBQuillon->setFocus(Qt::OtherFocusReason);
        button->setEnabled(row >= 0);
    }
}

void TForm1::LBQuillonDrawItem(RowCanvas& canvas, int index, const QRect& rect)
{
    const RecordListModel& records = mBase->Records();
    const bool inList = index >= 0 && index < records.Count();
    const int firstNotSaved = records.Layout().firstLeftOut;
    canvas.SetNotSaved(inList && firstNotSaved >= 0 && index >= firstNotSaved);
    canvas.FillRect(rect);
    if (!inList)
        return;
    const TQLRecord& record = records.Record(index);
    canvas.Draw(rect.left() + kPictureOffset, rect.top() + kPictureOffset, record.ImageToDraw());
    canvas.TextOut(rect.left() + kIDLeft, rect.top() + kIDTop, IdText(record.ID));
    if (index == firstNotSaved)
        canvas.MarkLimit(rect);
}

void TForm1::LBQuillonDblClick()
{
    const int row = mSelection->Row();
    if (row < 0)
        return;
    ShowFlyingEdit(LBQuillon, EdFlying, QString::number(mBase->Records().Record(row).ID), true,
                   kIDLeft, kIDTop);
}

void TForm1::LBQuillonKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (HasShiftCtrlOrAlt(shift))
        return;
    if (key == Qt::Key_Insert)
        BtnAddRecordClick();
    else if (key == Qt::Key_Delete)
        BtnDeleteRecordClick();
}

void TForm1::LBQuillonKeyPress(QChar& key)
{
    if (key == u'\r') {
        key = QChar();
        LBQuillonDblClick();
    } else if (IsDigit(key)) {
        ShowFlyingEdit(LBQuillon, EdFlying, QString(key), false, kIDLeft, kIDTop);
        key = QChar();
    }
}

void TForm1::BtnAddRecordClick()
{
    // In front of the selected record, or at the end when none is selected.
    const int count = mBase->Records().Count();
    int position = mSelection->Row();
    if (position < 0 || position > count)
        position = count;
    TQLRecord blank;
    MakeBlankRecord(blank);
    mBase->InsertRecords(position, {ContentOf(blank)}, QStringLiteral("Add record"),
                         RecordSelection::Single(mSelection->Row()));
}

void TForm1::BtnDeleteRecordClick()
{
    const int row = mSelection->Row();
    if (row >= 0)
        mBase->DeleteRecords({row}, QStringLiteral("Delete record"));
}

void TForm1::BtnChangePictureClick()
{
    const int row = mSelection->Row();
    if (row < 0 || !OpenPictureDialog1->Execute())
        return;
    // The picture the dialog read for its preview, or read now; a file that
    // is no readable picture ends the command silently.
    std::optional<TBitmap> picture = OpenPictureDialog1->ChosenPicture();
    if (!picture)
        picture = ReadPictureFile(OpenPictureDialog1->FileName());
    if (!picture)
        return;
    TQLRecord changed = mBase->Records().Record(row);
    ImportPicture(*picture, changed, mChoices);
    mBase->SetPicture(row, changed.PicData, QStringLiteral("Change picture"));
}

void TForm1::EdFlyingKeyPress(QChar& key)
{
    EdFlying->CommitOrCancel(key, LBQuillon);
}

void TForm1::EdFlyingExit()
{
    const int row = mSelection->Row();
    const std::optional<std::uint16_t> id = EdFlying->TypedID();
    if (id && row >= 0)
        mBase->SetIDs({row}, {*id}, QStringLiteral("Change ID"));
    EdFlying->hide();
}
