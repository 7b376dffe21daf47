#pragma once

#include "commandcontext.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <optional>

class FileDialog;
class MessageSink;
class QMenu;
class QSessionManager;
struct LoadReport;

// The File menu: bases in and out (New, Open..., Save, Save As..., Import old
// base..., Exit), with the question before unsaved changes are set aside, and
// pictures in and out (Import pictures..., Export picture..., Export all
// pictures...). It makes its items and their dialogs (each Qt dialog on its
// first showing), enables them from the base and the selection, and handles
// them. The item names are the form's.
class FileMenu final : public QObject {
    Q_OBJECT
public:
    FileMenu(const CommandContext& context, QMenu* menu, QObject* parent);

    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Importoldbase1 = nullptr;
    QAction* NPictures = nullptr;
    QAction* ImportPictures1 = nullptr;
    QAction* ExportPicture1 = nullptr;
    QAction* ExportAllPictures1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Exit1 = nullptr;
    FileDialog* OpenDialog1 = nullptr;
    FileDialog* SaveDialog1 = nullptr;
    FileDialog* ImportPicturesDialog1 = nullptr;
    FileDialog* ExportDialog1 = nullptr;
    // Export all pictures... and the overview's Export selected pictures...
    // share it, so both remember the same folder and scale.
    FileDialog* ExportFolderDialog1 = nullptr;

    void New();
    void Open();
    void Save();
    void SaveAs();
    void ImportOldBase();
    // Reads path as Open... does once a file is chosen.
    void OpenFile(const QString& path);
    // A base dropped on the window: opened as Open... opens it, once unsaved
    // changes were saved or discarded.
    void OpenDroppedBase(const QString& path);
    // True when the program may end: the window's close button, Exit.
    [[nodiscard]] bool MayClose();
    // The desktop's session is ending (logout).
    void CommitSessionData(QSessionManager& manager);

    void ImportPictures();
    void ExportPicture();
    void ExportAllPictures();
    // Reads picture files into records put in front of row (the end for
    // Count()), after the event that asked for it; one step of the history,
    // named text. The files refused are listed afterwards, except a single
    // file dropped, which is refused silently as Change picture refuses.
    void ImportPictureFiles(const QStringList& files, int row, std::optional<std::uint16_t> firstID,
                            const QString& text, bool listRefused = true);
    // Dropped picture files: one onto a record gives it the picture (silently
    // refused as Change picture refuses), the others go in as new records.
    void TakeDroppedPictures(const QStringList& files, int row, bool onRecord);
    // Picture files dropped on the overview, in front of row.
    void TakeDroppedCells(const QStringList& files, int row);

signals:
    // A base was started, opened or imported: the window shows it from its
    // start.
    void BaseStarted();

private:
    void MakeItems(QMenu* menu);
    void MakeDialogs();
    void Update();
    // True when the base may be set aside: it has no unsaved changes, or the
    // user, asked, chose Save and the save kept all of it, or chose Discard.
    [[nodiscard]] bool SavedOrDiscarded();
    // Reads path into the base by read (BaseDocument::LoadBase or
    // ImportOldBase); where it fails, the user is told why.
    using BaseReader = bool (BaseDocument::*)(const QString&, MessageSink&, LoadReport*);
    [[nodiscard]] bool ReadBase(BaseReader read, const QString& path, LoadReport& report);
    [[nodiscard]] bool SaveBase(const QString& path);
    void ClearBase();

    CommandContext mContext;
    // The user agreed, as the desktop's session ended, to end with the base as
    // it is; undone by the next change.
    bool mLeaveAgreed = false;
};
