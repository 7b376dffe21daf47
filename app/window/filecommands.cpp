// The File menu: what happens before and after the document reads or writes a
// base, and the messages about it.
#include "tform1.h"

#include "basefile.h"
#include "filedialog.h"
#include "messageboxes.h"

void TForm1::New1Click()
{
    ClearBase();
    StartedBase();
}

void TForm1::ClearBase()
{
    mBase->ClearBase();
}

void TForm1::Open1Click()
{
    if (OpenDialog1->Execute())
        OpenFile(OpenDialog1->FileName());
}

void TForm1::OpenFile(const QString& path)
{
    // The base is read into a fresh one and taken only when the read
    // succeeds: a file that is no base leaves the open base as it was.
    LoadReport report;
    if (!LoadBase(path, &report))
        return;
    StartedBase();
    if (report.Damaged())
        ShowDamagedBase(this, mBase->Records().Count(), report);
}

void TForm1::Importoldbase1Click()
{
    // An imported base is bound to no file: the next Save asks for a name.
    if (OpenDialog1->Execute() && ImportOldBase(OpenDialog1->FileName()))
        StartedBase();
}

void TForm1::Save1Click()
{
    CommitEditors();
    if (mBase->FileName().isEmpty()) {
        SaveAs1Click();
        return;
    }
    // Success or failure leaves the title alone; a failure has said so.
    (void)SaveBase(mBase->FileName());
}

void TForm1::SaveAs1Click()
{
    CommitEditors();
    if (SaveDialog1->Execute())
        (void)SaveBase(SaveDialog1->FileName());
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
    return mBase->LoadBase(path, messages, report);
}

bool TForm1::ImportOldBase(const QString& path)
{
    WindowMessageSink messages(this);
    return mBase->ImportOldBase(path, messages);
}

bool TForm1::SaveBase(const QString& path)
{
    SaveReport report;
    const bool saved = mBase->SaveBase(path, &report);
    if (!saved)
        ShowSaveFailure(this, path, report.error);
    else if (report.leftOut > 0)
        ShowRecordsLeftOut(this, report.leftOut, report.firstLeftOut);
    return saved;
}
