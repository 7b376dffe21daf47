// The record list: rows drawn from their records, the preview, Add record,
// Delete record, Change picture and the in-place ID editor EdFlying.
#include "tform1.h"

#include "filedialog.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "picturefile.h"
#include "previewbox.h"
#include "recordlistmodel.h"
#include "rowdelegate.h"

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

void TForm1::LBQuillonClick()
{
    const int row = LBQuillon->ItemIndex();
    if (row >= 0 && row < mRecords->Count())
        PaintBox1->StretchDraw(mRecords->Record(row).Image());
}

void TForm1::LBQuillonDrawItem(RowCanvas& canvas, int index, const QRect& rect)
{
    canvas.FillRect(rect);
    if (index < 0 || index >= mRecords->Count())
        return;
    const TQLRecord& record = mRecords->Record(index);
    canvas.Draw(rect.left() + kPictureOffset, rect.top() + kPictureOffset, record.Image());
    canvas.TextOut(rect.left() + kIDLeft, rect.top() + kIDTop,
                   QString::asprintf("%3.3d", int(record.ID)));
    const int firstNotSaved = mRecords->Layout().firstLeftOut;
    if (firstNotSaved >= 0 && index >= firstNotSaved)
        canvas.MarkNotSaved(rect, index == firstNotSaved);
}

void TForm1::LBQuillonDblClick()
{
    const int row = LBQuillon->ItemIndex();
    if (row < 0 || row >= mRecords->Count())
        return;
    ShowFlyingEdit(LBQuillon, EdFlying, QString::number(mRecords->Record(row).ID), true, kIDLeft,
                   kIDTop);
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
    int position = LBQuillon->ItemIndex();
    if (position < 0 || position > mRecords->Count())
        position = mRecords->Count();
    mEdits->AddRecord(position);
}

void TForm1::BtnDeleteRecordClick()
{
    const int row = LBQuillon->ItemIndex();
    if (row >= 0 && row < mRecords->Count())
        mEdits->DeleteRecord(row);
}

void TForm1::BtnChangePictureClick()
{
    const int row = LBQuillon->ItemIndex();
    if (row < 0 || row >= mRecords->Count())
        return;
    if (!OpenPictureDialog1->Execute())
        return;
    // A file that is no readable picture ends the command silently.
    std::optional<TBitmap> picture = ReadPictureFile(OpenPictureDialog1->FileName());
    if (!picture)
        return;
    TQLRecord changed = mRecords->Record(row);
    ImportPicture(*picture, changed, mChoices);
    mEdits->SetPicture(row, changed, QStringLiteral("Change picture"));
}

void TForm1::EdFlyingKeyPress(QChar& key)
{
    EdFlying->CommitOrCancel(key, LBQuillon);
}

void TForm1::EdFlyingExit()
{
    const int row = LBQuillon->ItemIndex();
    const std::optional<std::uint16_t> id = EdFlying->TypedID();
    if (id && row >= 0 && row < mRecords->Count())
        mEdits->SetID(row, *id);
    LBQuillon->viewport()->repaint();
    EdFlying->hide();
}
