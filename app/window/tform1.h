#pragma once

#include "baseedits.h"
#include "blocklist.h"
#include "loadreport.h"
#include "pictureconvert.h"

#include <QMainWindow>
#include <QString>

class FileDialog;
class FlyingEdit;
class OwnerDrawList;
class PreviewBox;
class CapacityPanel;
class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class RecordDrops;
class RecordListModel;
class RowCanvas;

// The block list of the base in memory, shown by LBBlockList.
extern BlockList BlockIDs;

// The editor's one window. The base in memory lives here: the rows of
// LBQuillon with their records, BlockIDs, and FileName, the file the window
// is bound to. The handlers carry the names of the controls and events that
// raise them; the work behind them lives in the model and in the helpers of
// this folder.
class TForm1 : public QMainWindow, private StepView {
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
    PreviewBox* PaintBox1 = nullptr;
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

    // The Edit menu, between File and Help.
    QMenu* Edit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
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
    QAction* ExportPicture1 = nullptr;
    QAction* ExportAllPictures1 = nullptr;
    QAction* NClipboard = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* PasteAsNewRecord1 = nullptr;
    FileDialog* ExportDialog1 = nullptr;
    FileDialog* ExportFolderDialog1 = nullptr;

    // What Open... does once a file is chosen.
    void OpenFile(const QString& path);

    // Every change to the base, as steps of the undo history.
    BaseEdits& Edits() const { return *mEdits; }

    // How every picture taken in becomes a record's picture: Change picture,
    // drops and pastes. Its dialog changes them; they hold while the window
    // lives, and are written nowhere.
    ConvertChoices& Choices() { return mChoices; }

    // The rows of LBQuillon and their records.
    RecordListModel& Records() const { return *mRecords; }
    const QString& BoundFileName() const { return FileName; }

    // Main window and file commands.
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Importoldbase1Click();
    void Exit1Click();
    void About1Click();

    // Edit menu.
    void Undo1Click();
    void Redo1Click();
    void EditPicture1Click();
    void MoveRecordUp1Click();
    void MoveRecordDown1Click();
    void DuplicateRecord1Click();
    void SortRecordsByID1Click();
    void GoToID1Click();
    void Copy1Click();
    void Paste1Click();
    void PasteAsNewRecord1Click();

    // Export.
    void ExportPicture1Click();
    void ExportAllPictures1Click();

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

private:
    // The form description: every control with its place, captions, hints
    // and shortcuts; then the handlers bound to their events.
    void CreateComponents();
    void CreateMenu();
    void CreateEditMenu();
    void CreateRecordGroup();
    void CreateBlockGroup();
    void CreateDialogs();
    void CreatePictureItems();
    void BindEvents();
    // Undo and Redo name the step they would take, and are enabled only when
    // there is one.
    void BindHistoryCaptions();
    // The load step, once the form is built.
    void Loaded();

    [[nodiscard]] bool LoadBase(const QString& path, LoadReport* report = nullptr);
    [[nodiscard]] bool SaveBase(const QString& path);
    [[nodiscard]] bool ImportOldBase(const QString& path);
    void ClearBase();
    void ShowFlyingEdit(OwnerDrawList* list, FlyingEdit* edit, const QString& text, bool selectAll,
                        int left, int top);

    void UpdateTitle();
    // How a step of the history shows: the row it touched selected and shown.
    void ShowRecordRow(int row) override;
    int SelectedRecordRow() const override;
    void ShowBlockRow(int row) override;
    // The in-place editor that is open, or nullptr.
    FlyingEdit* EnteredEditor() const;
    // The capacity panel and the rows past the limit, after any change.
    void ShowBaseFigures();
    // An in-place editor open when a file command runs: Save commits it,
    // New, Open... and Import old base... close it without storing.
    void CommitEditors();
    void CloseEditorsWithoutStoring();

    RecordListModel* mRecords = nullptr;
    BaseEdits* mEdits = nullptr;
    QString FileName;
    int mSoughtID = 0; // what Go to ID... offers
    ConvertChoices mChoices;
    RecordDrops* mDrops = nullptr;
};
