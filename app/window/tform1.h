#pragma once

#include "basedocument.h"
#include "loadreport.h"
#include "pictureconvert.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CapacityPanel;
class CommandStates;
class FileDialog;
class FlyingEdit;
class OverviewWindow;
class OwnerDrawList;
class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QSessionManager;
class QStatusBar;
class RecordDrops;
class RecordPreview;
class RowCanvas;
class SheetActions;

// The editor's one window. The base in memory lives in its document, which the
// window owns for its whole life and every view follows (basedocument.h). The
// handlers carry the names of the controls and events that raise them; they
// turn events into the document's edit operations and nothing else, and the
// work behind them lives in the document, the model and the helpers of the
// folders below.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The components of the form, in their declared order. The widgets belong
    // to the window.
    QStatusBar* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    OwnerDrawList* LBQuillon = nullptr;
    RecordPreview* PaintBox1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* BtnAddRecord = nullptr;
    QPushButton* BtnChangePicture = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    FlyingEdit* EdBlockID = nullptr;
    QPushButton* BtnDeleteRecord = nullptr;
    OwnerDrawList* LBBlockList = nullptr;
    // The themed look: Qt draws every control in the platform's style, so
    // this component only keeps its place in the form.
    QObject* XPManifest1 = nullptr;
    FileDialog* OpenPictureDialog1 = nullptr;
    FileDialog* OpenDialog1 = nullptr;
    FileDialog* SaveDialog1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Importoldbase1 = nullptr;
    FlyingEdit* EdFlying = nullptr;

    // The Edit menu, between File and Help. Undo1 and Redo1 come from the
    // history; while an ID editor is open, UndoTyping1 and RedoTyping1 take
    // their place and act on its text.
    QMenu* Edit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* UndoTyping1 = nullptr;
    QAction* RedoTyping1 = nullptr;
    QAction* N4 = nullptr;
    QAction* EditPicture1 = nullptr;
    QAction* N5 = nullptr;
    QAction* MoveRecordUp1 = nullptr;
    QAction* MoveRecordDown1 = nullptr;
    QAction* DuplicateRecord1 = nullptr;
    QAction* SortRecordsByID1 = nullptr;
    QAction* N6 = nullptr;
    QAction* GoToID1 = nullptr;
    // How full the base is, in the record group.
    CapacityPanel* CapacityPanel1 = nullptr;

    // Pictures in and out: export in the File menu, the clipboard in the
    // Edit menu, and the dialogs of export.
    QAction* NPictures = nullptr;
    QAction* ImportPictures1 = nullptr;
    QAction* ExportPicture1 = nullptr;
    QAction* ExportAllPictures1 = nullptr;
    QAction* NClipboard = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* PasteAsNewRecord1 = nullptr;
    FileDialog* ImportPicturesDialog1 = nullptr;
    FileDialog* ExportDialog1 = nullptr;
    FileDialog* ExportFolderDialog1 = nullptr;

    // The View menu, between Edit and Help.
    QMenu* View1 = nullptr;
    QAction* Overview1 = nullptr;

    // What Open... does once a file is chosen.
    void OpenFile(const QString& path);
    // A base dropped on the window: opened as Open... opens it, once unsaved
    // changes were saved or discarded.
    void OpenDroppedBase(const QString& path);

    // The base in memory.
    BaseDocument& Base() const { return *mBase; }
    const RecordListModel& Records() const { return mBase->Records(); }
    const QString& BoundFileName() const { return mBase->FileName(); }

    // How every picture taken in becomes a record's picture: Change picture,
    // drops and pastes. Its dialog changes them; they hold while the window
    // lives, and are written nowhere.
    ConvertChoices& Choices() { return mChoices; }

    // The overview window, nullptr until it was first shown.
    OverviewWindow* Overview() const { return mOverview; }

    // The selected record row, -1 for none.
    int SelectedRecordRow() const;
    // The in-place editor that is open, or nullptr.
    FlyingEdit* EnteredEditor() const;
    // True when the keyboard focus is in the block list's group, where the
    // record commands do nothing.
    bool FocusInBlockList() const;

    // Main window and file commands.
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Importoldbase1Click();
    void Exit1Click();
    void About1Click();

    // Edit menu.
    void EditPicture1Click();
    void MoveRecordUp1Click();
    void MoveRecordDown1Click();
    void DuplicateRecord1Click();
    void SortRecordsByID1Click();
    void GoToID1Click();
    void Copy1Click();
    void Paste1Click();
    void PasteAsNewRecord1Click();

    // Pictures in and out.
    void ImportPictures1Click();
    void ExportPicture1Click();
    void ExportAllPictures1Click();

    // View menu.
    void Overview1Click();

    // Record list.
    void LBQuillonClick();
    void LBQuillonDrawItem(RowCanvas& canvas, int index, const QRect& rect);
    void LBQuillonDblClick();
    void LBQuillonKeyDown(int key, Qt::KeyboardModifiers shift);
    void LBQuillonKeyPress(QChar& key);
    void BtnAddRecordClick();
    void BtnDeleteRecordClick();
    void BtnChangePictureClick();
    void EdFlyingKeyPress(QChar& key);
    void EdFlyingExit();

    // Block list.
    void LBBlockListClick();
    void LBBlockListDrawItem(RowCanvas& canvas, int index, const QRect& rect);
    void LBBlockListDblClick();
    void LBBlockListKeyDown(int key, Qt::KeyboardModifiers shift);
    void LBBlockListKeyPress(QChar& key);
    void EdBlockIDKeyPress(QChar& key);
    void EdBlockIDExit();

protected:
    // Exit, the window's close button: asks first when the base has unsaved
    // changes.
    void closeEvent(QCloseEvent* event) override;

private:
    // True when the base may be set aside by New, Open..., Import old
    // base..., a dropped base or the end of the program: it has no unsaved
    // changes, or the user, asked, chose Save and the save kept all of it,
    // or chose Discard.
    [[nodiscard]] bool SavedOrDiscarded();
    // The desktop's session is ending (logout).
    void CommitSessionData(QSessionManager& manager);
    // The form description: every control with its place, captions, hints
    // and shortcuts; then the handlers bound to their events, and the views
    // bound to the document.
    void CreateComponents();
    void CreateMenu();
    void CreateEditMenu();
    void CreatePictureItems();
    void CreateViewMenu();
    void CreateRecordGroup();
    void CreateBlockGroup();
    void CreateDialogs();
    void BindEvents();
    void BindDocument();
    // The load step, once the form is built.
    void Loaded();

    [[nodiscard]] bool LoadBase(const QString& path, LoadReport* report = nullptr);
    [[nodiscard]] bool SaveBase(const QString& path);
    [[nodiscard]] bool ImportOldBase(const QString& path);
    void ClearBase();
    void ShowFlyingEdit(OwnerDrawList* list, FlyingEdit* edit, const QString& text, bool selectAll,
                        int left, int top);

    void UpdateTitle();
    // A base just started, opened or imported: no ID editor open, block-list
    // row 0 selected.
    void StartedBase();
    // How a step of the history shows: the records it touched selected.
    void ShowRecordSelection(const RecordSelection& selection);
    void ShowBlockRow(int row);
    // An in-place editor open when a command runs: Save and the record
    // commands commit it, New, Open... and Import old base... close it
    // without storing.
    void CommitEditors();
    void CloseEditorsWithoutStoring();
    // Reads picture files into records put in front of row (the end for
    // Count()), after the event that asked for it; one step of the history,
    // named text. The files refused are listed afterwards, except a single
    // file dropped, which is refused silently as Change picture refuses.
    void ImportPictures(const QStringList& files, int row, std::optional<std::uint16_t> firstID,
                        const QString& text, bool listRefused = true);
    // Dropped picture files: one onto a record gives it the picture (silently
    // refused as Change picture refuses), the others go in as new records.
    void TakeDroppedPictures(const QStringList& files, int row, bool onRecord);

    std::unique_ptr<BaseDocument> mBase;
    int mSoughtID = 0; // what Go to ID... offers
    ConvertChoices mChoices;
    RecordDrops* mDrops = nullptr;
    CommandStates* mCommandStates = nullptr;
    OverviewWindow* mOverview = nullptr; // a window of its own, made when first shown
    SheetActions* mSheets = nullptr;     // Import sheet... and Export sheet... (app/sheets)
    // The user agreed, as the desktop's session ended, to end with the base as
    // it is; undone by the next change.
    bool mLeaveAgreed = false;
};
