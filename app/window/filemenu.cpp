// The File menu's items and dialogs, and what happens before and after the
// document reads or writes a base, and the messages about it. Pictures in and
// out: filemenupictures.cpp.
#include "filemenu.h"

#include "basedocument.h"
#include "basefile.h"
#include "exportpictures.h"
#include "filedialog.h"
#include "inplaceeditors.h"
#include "messageboxes.h"
#include "selectedrecord.h"

#include <QFileInfo>
#include <QMenu>
#include <QSessionManager>

namespace {

constexpr int kLargestExportScale = 8;

QStringList BaseFilters()
{
    return {QStringLiteral("BIN files (*.bin)"), QStringLiteral("All files (*.*)")};
}

} // namespace

FileMenu::FileMenu(const CommandContext& context, QMenu* menu, QObject* parent)
    : QObject(parent), mContext(context)
{
    MakeItems(menu);
    MakeDialogs();
    connect(New1, &QAction::triggered, this, &FileMenu::New);
    connect(Open1, &QAction::triggered, this, &FileMenu::Open);
    connect(Save1, &QAction::triggered, this, &FileMenu::Save);
    connect(SaveAs1, &QAction::triggered, this, &FileMenu::SaveAs);
    connect(Importoldbase1, &QAction::triggered, this, &FileMenu::ImportOldBase);
    connect(ImportPictures1, &QAction::triggered, this, &FileMenu::ImportPictures);
    connect(ExportPicture1, &QAction::triggered, this, &FileMenu::ExportPicture);
    connect(ExportAllPictures1, &QAction::triggered, this, &FileMenu::ExportAllPictures);
    connect(Exit1, &QAction::triggered, context.window, &QWidget::close);
    connect(&context.base.History(), &QUndoStack::indexChanged, this,
            [this] { mLeaveAgreed = false; });
    context.FollowState(this, [this] { Update(); });
}

void FileMenu::MakeItems(QMenu* menu)
{
    New1 = AddMenuItem(menu, "New1", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1 =
        AddMenuItem(menu, "Open1", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    N1 = AddMenuSeparator(menu, "N1");
    Save1 = AddMenuItem(menu, "Save1", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = AddMenuItem(menu, "SaveAs1", QStringLiteral("Save &As..."),
                          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    N3 = AddMenuSeparator(menu, "N3");
    Importoldbase1 = AddMenuItem(menu, "Importoldbase1", QStringLiteral("&Import old base..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_I));
    NPictures = AddMenuSeparator(menu, "NPictures");
    ImportPictures1 = AddMenuItem(menu, "ImportPictures1", QStringLiteral("Import &pictures..."),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    ExportPicture1 = AddMenuItem(menu, "ExportPicture1", QStringLiteral("&Export picture..."),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ExportAllPictures1 =
        AddMenuItem(menu, "ExportAllPictures1", QStringLiteral("Export a&ll pictures..."));
    N2 = AddMenuSeparator(menu, "N2");
    Exit1 = AddMenuItem(menu, "Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));
}

void FileMenu::MakeDialogs()
{
    QWidget* window = mContext.window;
    OpenDialog1 =
        new FileDialog(window, QFileDialog::AcceptOpen, QStringLiteral("bin"), BaseFilters());
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    SaveDialog1 =
        new FileDialog(window, QFileDialog::AcceptSave, QStringLiteral("bin"), BaseFilters());
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    // Save As... never replaces another file without the user's word.
    SaveDialog1->ConfirmOverwrite();

    ExportDialog1 =
        new FileDialog(window, QFileDialog::AcceptSave, QStringLiteral("png"),
                       {QStringLiteral("PNG pictures (*.png)"), QStringLiteral("Bitmaps (*.bmp)")});
    ExportDialog1->setObjectName(QStringLiteral("ExportDialog1"));
    ExportDialog1->SetTitle(QStringLiteral("Export picture"));
    ExportDialog1->SuffixFollowsFilter();
    ExportDialog1->ConfirmOverwrite();
    ExportDialog1->AddNumberChoice(QStringLiteral("S&cale:"), 1, kLargestExportScale, 1);
    ImportPicturesDialog1 = new FileDialog(
        window, QFileDialog::AcceptOpen, QString(),
        {QStringLiteral("Pictures (*.png *.bmp *.jpg *.jpeg *.gif *.pbm *.pgm *.ppm *.xbm "
                        "*.xpm)"),
         QStringLiteral("All files (*.*)")});
    ImportPicturesDialog1->setObjectName(QStringLiteral("ImportPicturesDialog1"));
    ImportPicturesDialog1->SetTitle(QStringLiteral("Import pictures"));
    ImportPicturesDialog1->ChooseExistingFiles();
    ImportPicturesDialog1->AddPicturePreview(&mContext.choices);
    // Alt+N is the dialog's own "File &name:".
    ImportPicturesDialog1->AddNumberChoice(QStringLiteral("Number IDs &from:"), 0, 65535, 1, true);
    ExportFolderDialog1 =
        new FileDialog(window, QFileDialog::AcceptOpen, QString(), {ExportFolderFilter()});
    ExportFolderDialog1->setObjectName(QStringLiteral("ExportFolderDialog1"));
    ExportFolderDialog1->SetTitle(QStringLiteral("Export all pictures"));
    ExportFolderDialog1->ChooseFolder();
    ExportFolderDialog1->SetAcceptText(QStringLiteral("&Export"));
    ExportFolderDialog1->AddNumberChoice(QStringLiteral("S&cale:"), 1, kLargestExportScale, 1);
}

void FileMenu::Update()
{
    ExportPicture1->setEnabled(mContext.RecordRow() >= 0);
    ExportAllPictures1->setEnabled(mContext.base.Records().Count() > 0);
}

void FileMenu::New()
{
    if (!SavedOrDiscarded())
        return;
    ClearBase();
    emit BaseStarted();
}

void FileMenu::ClearBase()
{
    mContext.base.ClearBase();
}

void FileMenu::Open()
{
    if (SavedOrDiscarded() && OpenDialog1->Execute())
        OpenFile(OpenDialog1->FileName());
}

void FileMenu::OpenFile(const QString& path)
{
    // The base is read into a fresh one and taken only when the read
    // succeeds: a file that is no base leaves the open base as it was.
    LoadReport report;
    if (!ReadBase(&BaseDocument::LoadBase, path, report))
        return;
    emit BaseStarted();
    if (report.Damaged())
        ShowDamagedBase(mContext.window, mContext.base.Records().Count(), report);
}

void FileMenu::ImportOldBase()
{
    // An imported base is bound to no file: the next Save asks for a name.
    LoadReport report;
    if (SavedOrDiscarded() && OpenDialog1->Execute() &&
        ReadBase(&BaseDocument::ImportOldBase, OpenDialog1->FileName(), report))
        emit BaseStarted();
}

void FileMenu::OpenDroppedBase(const QString& path)
{
    if (SavedOrDiscarded())
        OpenFile(path);
}

bool FileMenu::SavedOrDiscarded()
{
    BaseDocument& base = mContext.base;
    if (!base.Unsaved())
        return true;
    const QString& fileName = base.FileName();
    switch (AskSaveChanges(mContext.window, fileName.isEmpty() ? QStringLiteral("Untitled")
                                                               : QFileInfo(fileName).fileName())) {
    case SaveChangesAnswer::Save:
        Save();
        // A save cancelled, failed or leaving records out at the size limit
        // has not kept the base whole: the command does not go on.
        return !base.Unsaved();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool FileMenu::MayClose()
{
    // The user agreed to end the session with the base as it is.
    return mLeaveAgreed || SavedOrDiscarded();
}

void FileMenu::CommitSessionData(QSessionManager& manager)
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

void FileMenu::Save()
{
    mContext.editors.Commit();
    if (mContext.base.FileName().isEmpty()) {
        SaveAs();
        return;
    }
    // Success or failure leaves the title alone; a failure has said so.
    (void)SaveBase(mContext.base.FileName());
}

void FileMenu::SaveAs()
{
    mContext.editors.Commit();
    if (SaveDialog1->Execute())
        (void)SaveBase(SaveDialog1->FileName());
}

bool FileMenu::ReadBase(BaseReader read, const QString& path, LoadReport& report)
{
    WindowMessageSink messages(mContext.window);
    if ((mContext.base.*read)(path, messages, &report))
        return true;
    // A file that is no base has said so; one that could not be read at all
    // says why too.
    if (!messages.Shown())
        ShowOpenFailure(mContext.window, path, report.reason);
    return false;
}

bool FileMenu::SaveBase(const QString& path)
{
    SaveReport report;
    const bool saved = mContext.base.SaveBase(path, &report);
    if (!saved)
        ShowSaveFailure(mContext.window, path, report.error);
    else if (report.leftOut > 0)
        ShowRecordsLeftOut(mContext.window, report.leftOut, report.firstLeftOut);
    return saved;
}
