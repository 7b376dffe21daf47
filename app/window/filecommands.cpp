// The File menu: what happens before and after the document reads or writes a
// base, and the messages about it.
#include "tform1.h"

#include "basefile.h"
#include "filedialog.h"
#include "messageboxes.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSessionManager>

void TForm1::New1Click()
{
    if (!SavedOrDiscarded())
        return;
    ClearBase();
    StartedBase();
}

void TForm1::ClearBase()
{
    mBase->ClearBase();
}

void TForm1::Open1Click()
{
    if (SavedOrDiscarded() && OpenDialog1->Execute())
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
    if (SavedOrDiscarded() && OpenDialog1->Execute() && ImportOldBase(OpenDialog1->FileName()))
        StartedBase();
}

void TForm1::OpenDroppedBase(const QString& path)
{
    if (SavedOrDiscarded())
        OpenFile(path);
}

bool TForm1::SavedOrDiscarded()
{
    if (!mBase->Unsaved())
        return true;
    const QString& fileName = mBase->FileName();
    switch (AskSaveChanges(this, fileName.isEmpty() ? QStringLiteral("Untitled")
                                                    : QFileInfo(fileName).fileName())) {
    case SaveChangesAnswer::Save:
        Save1Click();
        // A save cancelled, failed or leaving records out at the size limit
        // has not kept the base whole: the command does not go on.
        return !mBase->Unsaved();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The user agreed to end the session with the base as it is.
    if (mLeaveAgreed || SavedOrDiscarded())
        event->accept();
    else
        event->ignore();
}

void TForm1::CommitSessionData(QSessionManager& manager)
{
    // The desktop is logging out: with unsaved changes, the user is asked
    // as for Exit, and Cancel cancels the logout. Where the session manager
    // allows no question, nothing can be asked and nothing is saved.
    if (manager.allowsInteraction()) {
        mLeaveAgreed = SavedOrDiscarded();
        if (!mLeaveAgreed)
            manager.cancel();
        manager.release();
    }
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
    LoadReport local;
    LoadReport& read = report ? *report : local;
    if (mBase->LoadBase(path, messages, &read))
        return true;
    // A file that is no base has said so; one that could not be read at all
    // says why too.
    if (!messages.Shown())
        ShowOpenFailure(this, path, read.reason);
    return false;
}

bool TForm1::ImportOldBase(const QString& path)
{
    WindowMessageSink messages(this);
    LoadReport report;
    if (mBase->ImportOldBase(path, messages, &report))
        return true;
    if (!messages.Shown())
        ShowOpenFailure(this, path, report.reason);
    return false;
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
