#pragma once

#include "pictureconvert.h"

#include <QMainWindow>

#include <vector>

class BaseDocument;
class FileDialog;
class OverviewDelegate;
class OverviewGrid;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class RecordFilterModel;
class SheetActions;
struct RecordSelection;

// The overview: every record of the base as a cell, in a resizable window
// beside the main one, over the same document. Records are found by a filter
// of IDs and two switches, selected many at a time, and each command on the
// selection is one step of the base's history: Delete, Duplicate, Move up and
// Move down (as a block that keeps its order), a drag of the cells to another
// place, Copy, Paste as new records, Export selected pictures..., Export
// selected as sheet... (app/sheets), Set IDs...
// and Edit picture... for the current record. They are in its Edit menu, its
// context menu and on their keys. Picture files dropped on the cells go in as
// new records where they are dropped.
//
// Its current record is the main window's selected one and the other way
// round: CurrentRowChanged tells of a change here, SetCurrentRow takes one
// from there.
class OverviewWindow final : public QMainWindow {
    Q_OBJECT
public:
    // The window takes pictures in with choices, exports through
    // exportDialog (shared with the main window) and, with owner, stays
    // above it; importFiles takes picture files dropped on the cells.
    OverviewWindow(BaseDocument& base, const ConvertChoices& choices, FileDialog& exportDialog,
                   QWidget* owner);
    ~OverviewWindow() override;

    OverviewGrid* Grid() const { return mGrid; }
    RecordFilterModel& Shown() const { return *mShown; }
    QLineEdit* FilterText() const { return mFilterText; }
    QCheckBox* DuplicatesOnly() const { return mDuplicates; }
    QCheckBox* LeftOutOnly() const { return mLeftOut; }
    // "Shows 12 of 4,333 records", and ", 3 selected" with cells selected.
    QLabel* ShownCount() const { return mShownCount; }

    // Shows the window, or raises it when it is shown.
    void ShowAndRaise();
    // Makes row the current record (and the only one selected) unless it is
    // already; -1 for none.
    void SetCurrentRow(int row);

    // Picture files taken in as records in front of row gap; handed to the
    // window that owns the import (set once by it).
    std::function<void(const QStringList& files, int gap)> OnImportFiles;

    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* Copy = nullptr;
    QAction* PasteAsNewRecords = nullptr;
    QAction* Duplicate = nullptr;
    QAction* Delete = nullptr;
    QAction* MoveUp = nullptr;
    QAction* MoveDown = nullptr;
    QAction* SetIDs = nullptr;
    QAction* EditPicture = nullptr;
    QAction* ExportSelected = nullptr;
    QAction* SelectAll = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* FindIDs = nullptr;
    QAction* Close = nullptr;

signals:
    void CurrentRowChanged(int row);

private:
    void MakeActions();
    void MakeMenus();
    QWidget* MakeFilterBar();
    void BindDocument();
    void UpdateCommands();
    void ShowCount();
    void TakeFilterText(const QString& text);
    void SetZoom(int zoom);
    void ShowSelection(const RecordSelection& selection);

    void CopyRecords();
    void PasteRecords();
    void SetRecordIDs();
    void EditCurrentPicture();
    void ExportSelectedPictures();

    BaseDocument& mBase;
    const ConvertChoices& mChoices;
    FileDialog& mExportDialog;
    RecordFilterModel* mShown = nullptr;
    OverviewDelegate* mDelegate = nullptr;
    OverviewGrid* mGrid = nullptr;
    QLineEdit* mFilterText = nullptr;
    QCheckBox* mDuplicates = nullptr;
    QCheckBox* mLeftOut = nullptr;
    QLabel* mShownCount = nullptr;
    QMenu* mContextMenu = nullptr;
    SheetActions* mSheets = nullptr; // Export selected as sheet...
    bool mSized = false;
};
