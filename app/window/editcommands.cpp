// The Edit menu: undo and redo of the base's history, and the picture editor.
#include "tform1.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "pictureeditor.h"
#include "previewbox.h"
#include "recordlistmodel.h"

#include <QAction>

namespace {

QString StepCaption(const QString& verb, const QString& step)
{
    return step.isEmpty() ? verb : verb + QLatin1Char(' ') + step;
}

} // namespace

void TForm1::BindHistoryCaptions()
{
    QUndoStack& history = mEdits->History();
    const auto show = [this, &history] {
        Undo1->setText(StepCaption(QStringLiteral("&Undo"), history.undoText()));
        Undo1->setEnabled(history.canUndo());
        Redo1->setText(StepCaption(QStringLiteral("&Redo"), history.redoText()));
        Redo1->setEnabled(history.canRedo());
    };
    connect(&history, &QUndoStack::indexChanged, this, show);
    connect(&history, &QUndoStack::cleanChanged, this, show);
    show();
}

void TForm1::Undo1Click()
{
    // An open ID editor has the text's own undo (its keys never reach this
    // command; the menu does).
    if (FlyingEdit* edit = EnteredEditor())
        edit->undo();
    else
        mEdits->History().undo();
}

void TForm1::Redo1Click()
{
    if (FlyingEdit* edit = EnteredEditor())
        edit->redo();
    else
        mEdits->History().redo();
}

void TForm1::EditPicture1Click()
{
    const int row = LBQuillon->ItemIndex();
    if (row < 0 || row >= mRecords->Count())
        return;
    // An ID being typed is kept, as Save keeps it, before the dialog opens.
    CommitEditors();
    PictureEditor editor(mRecords->Record(row).PicData, this);
    if (editor.exec() == QDialog::Accepted && editor.Picture() != mRecords->Record(row).PicData)
        mEdits->SetLevels(row, editor.Picture(), QStringLiteral("Edit picture"));
}

FlyingEdit* TForm1::EnteredEditor() const
{
    for (FlyingEdit* edit : {EdFlying, EdBlockID})
        if (edit->Entered())
            return edit;
    return nullptr;
}

void TForm1::ShowRecordRow(int row)
{
    LBQuillon->SetItemIndex(row);
    if (LBQuillon->ItemIndex() < 0)
        PaintBox1->Clear();
    LBQuillonClick();
}

int TForm1::SelectedRecordRow() const
{
    return LBQuillon->ItemIndex();
}

void TForm1::ShowBlockRow(int row)
{
    if (row >= 0) {
        LBBlockList->SetItemIndex(row);
        LBBlockListClick();
    }
    LBBlockList->viewport()->repaint();
}
