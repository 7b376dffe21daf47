// The file commands of the main window: what happens before and after the
// readers and the writer of the model, and the window title.
#include "tform1.h"

#include "basefile.h"
#include "filedialog.h"
#include "messageboxes.h"
#include "oldbase.h"
#include "ownerdrawlist.h"
#include "previewbox.h"
#include "recordlistmodel.h"

void TForm1::New1Click()
{
    CloseEditorsWithoutStoring();
    FileName.clear();
    ClearBase();
    mEdits->Forget();
    UpdateTitle();
    LBBlockList->SetItemIndex(0);
    LBBlockListClick();
}

void TForm1::ClearBase()
{
    BlockIDs.fill(0);
    LBBlockList->viewport()->repaint();
    // Every record goes with its row.
    mRecords->Clear();
    PaintBox1->Clear();
    LBQuillon->SetItemIndex(-1);
}

void TForm1::Open1Click()
{
    if (OpenDialog1->Execute())
        OpenFile(OpenDialog1->FileName());
}

void TForm1::OpenFile(const QString& path)
{
    // The open base is discarded before the file is read, whatever it holds.
    New1Click();
    LoadReport report;
    if (!LoadBase(path, &report)) {
        // Nothing of a base the reader refused stays.
        New1Click();
        return;
    }
    LBBlockList->viewport()->repaint();
    // A save would rewrite the file with only the records before the damage,
    // and the rest of the user's file would be gone unseen: the base keeps
    // the records read but is bound to no file.
    if (report.Damaged())
        FileName.clear();
    UpdateTitle();
    if (report.Damaged())
        ShowDamagedBase(this, mRecords->Count(), report);
}

void TForm1::Importoldbase1Click()
{
    if (!OpenDialog1->Execute())
        return;
    New1Click();
    // An imported base is bound to no file: the next Save asks for a name.
    if (ImportOldBase(OpenDialog1->FileName()))
        LBBlockList->viewport()->repaint();
    else
        New1Click();
}

void TForm1::Save1Click()
{
    CommitEditors();
    if (FileName.isEmpty()) {
        SaveAs1Click();
        return;
    }
    // Success or failure leaves the title alone; a failure has said so.
    (void)SaveBase(FileName);
}

void TForm1::SaveAs1Click()
{
    CommitEditors();
    if (!SaveDialog1->Execute())
        return;
    if (SaveBase(SaveDialog1->FileName()))
        UpdateTitle();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    ShowAbout(this);
}

bool TForm1::LoadBase(const QString& path, LoadReport* report)
{
    WindowMessageSink messages(this);
    return ::LoadBase(path, *mRecords, BlockIDs, FileName, messages, report);
}

bool TForm1::ImportOldBase(const QString& path)
{
    WindowMessageSink messages(this);
    return ::ImportOldBase(path, *mRecords, BlockIDs, messages);
}

bool TForm1::SaveBase(const QString& path)
{
    SaveReport report;
    const BlockList untidied = BlockIDs;
    const bool saved = ::SaveBase(path, *mRecords, BlockIDs, FileName, &report);
    // The writer tidied the block list, whatever came of the write: a step
    // of the history, so that undo gives back the list as the user had it.
    mEdits->BlocksTidied(untidied);
    LBBlockList->viewport()->repaint();
    // The base is as saved only when the file holds all of it.
    if (saved && report.leftOut == 0)
        mEdits->History().setClean();
    if (!saved)
        ShowSaveFailure(this, path, report.error);
    else if (report.leftOut > 0)
        ShowRecordsLeftOut(this, report.leftOut, report.firstLeftOut);
    return saved;
}
