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
class EditMenu;
class FileDialog;
class FileMenu;
class FlyingEdit;
class HelpMenu;
class InPlaceEditors;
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
class SelectedRecord;
class SheetActions;
class ViewMenu;

// The editor's one window, a thin composition. The base in memory lives in its
// document, which the window owns for its whole life and every view follows
// (basedocument.h); the record selection has one owner, SelectedRecord, that
// the list, the preview, the overview and the commands share. Each menu's
// commands live in the menu's controller (FileMenu, EditMenu, ViewMenu,
// HelpMenu), which makes, enables and handles them; the window makes the
// controllers, lays out the form (formdescription.cpp) and handles the
// events of its own controls: the record list with its buttons and ID editor,
// and the block list with its ID editor.
//
// The names of the form's controls and of their handlers are those of the
// form this window was first drawn as, and the tests and the form description
// use them: a control is named after its kind and a number (GroupBox1,
// StatusBar1), a menu item after its caption (New1, Importoldbase1), a
// handler after its control and event (BtnAddRecordClick, LBQuillonKeyDown).
// N1 to N6 are the menus' separators, PaintBox1 the preview of the selected
// record's picture, and XPManifest1 the component that gave the form the
// platform's themed look: Qt draws every control in the platform's style, so
// it only keeps its place.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The components of the form, in their declared order. The widgets belong
    // to the window, the menu items to their menus' controllers.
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
    QObject* XPManifest1 = nullptr;
    FileDialog* OpenPictureDialog1 = nullptr;
    FileDialog* OpenDialog1 = nullptr;
    FileDialog* SaveDialog1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Importoldbase1 = nullptr;
    FlyingEdit* EdFlying = nullptr;

    // The Edit and View menus, between File and Help, and the items the
    // controllers added to File. Undo1 and Redo1 come from the history; while
    // an ID editor is open, UndoTyping1 and RedoTyping1 take their place and
    // act on its text.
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
    QAction* NPictures = nullptr;
    QAction* ImportPictures1 = nullptr;
    QAction* ExportPicture1 = nullptr;
    QAction* ExportAllPictures1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* PasteAsNewRecord1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* Overview1 = nullptr;
    // How full the base is, in the record group.
    CapacityPanel* CapacityPanel1 = nullptr;

    // What Open... does once a file is chosen.
    void OpenFile(const QString& path);

    // The base in memory.
    BaseDocument& Base() const { return *mBase; }
    const RecordListModel& Records() const { return mBase->Records(); }
    const QString& BoundFileName() const { return mBase->FileName(); }
    // The record selected, shared by the views and the commands.
    SelectedRecord& Selection() const { return *mSelection; }

    // How every picture taken in becomes a record's picture: Change picture,
    // drops and pastes. Its dialog changes them; they hold while the window
    // lives, and are written nowhere.
    ConvertChoices& Choices() { return mChoices; }

    // The overview window, nullptr until it was first shown.
    OverviewWindow* Overview() const;

    // The in-place editor that is open, or nullptr.
    FlyingEdit* EnteredEditor() const;
    // True when the keyboard focus is in the block list's group, where the
    // record commands do nothing.
    bool FocusInBlockList() const;

    // The File and Help menus' handlers, each its controller's.
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Importoldbase1Click();
    void Exit1Click();
    void About1Click();

    // Record list.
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
    // The form description: every control with its place, captions, hints
    // and shortcuts; the menus' controllers; then the handlers bound to their
    // events, and the views bound to the document.
    void CreateComponents();
    void CreateMenu();
    void CreateRecordGroup();
    void CreateBlockGroup();
    void CreateDialogs();
    // The menus' controllers, which fill the menus, and the form's names for
    // their items.
    void CreateControllers();
    void BindEvents();
    void BindDocument();
    // The load step, once the form is built.
    void Loaded();

    void ShowFlyingEdit(OwnerDrawList* list, FlyingEdit* edit, const QString& text, bool selectAll,
                        int left, int top);
    void UpdateTitle();
    // Change picture and Delete record act on the selected record: enabled
    // while there is one.
    void UpdateRecordButtons();
    // A base just started, opened or imported: no ID editor open, block-list
    // row 0 selected.
    void StartedBase();
    // How a step of the history shows: the records it touched selected.
    void ShowRecordSelection(const RecordSelection& selection);
    void ShowBlockRow(int row);

    std::unique_ptr<BaseDocument> mBase;
    ConvertChoices mChoices;
    SelectedRecord* mSelection = nullptr;
    InPlaceEditors* mEditors = nullptr;
    FileMenu* mFileMenu = nullptr;
    EditMenu* mEditMenu = nullptr;
    ViewMenu* mViewMenu = nullptr;
    HelpMenu* mHelpMenu = nullptr;
    SheetActions* mSheets = nullptr; // Import sheet... and Export sheet..., in File
    RecordDrops* mDrops = nullptr;
    QObject* mRecordButtons = nullptr; // follows what enables the record buttons
};
