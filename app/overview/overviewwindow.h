#pragma once

#include "pictureconvert.h"

#include <QMainWindow>

#include <vector>

class BaseDocument;
class FileDialog;
class OverviewActions;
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
// of IDs and three switches, selected many at a time, and each command on the
// selection is one step of the base's history (overviewactions.h), as is a
// drag of the cells to another place. The commands are in its Edit menu, its
// context menu and on their keys; the view's own (zoom, find, select all,
// close) are the window's. Picture files dropped on the cells go in as new
// records where they are dropped.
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
    QCheckBox* SamePictureOnly() const { return mSamePicture; }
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

    // The commands on records.
    const OverviewActions& Commands() const { return *mCommands; }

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

    BaseDocument& mBase;
    const ConvertChoices& mChoices;
    RecordFilterModel* mShown = nullptr;
    OverviewDelegate* mDelegate = nullptr;
    OverviewGrid* mGrid = nullptr;
    QLineEdit* mFilterText = nullptr;
    QCheckBox* mDuplicates = nullptr;
    QCheckBox* mSamePicture = nullptr;
    QCheckBox* mLeftOut = nullptr;
    QLabel* mShownCount = nullptr;
    QMenu* mContextMenu = nullptr;
    OverviewActions* mCommands = nullptr;
    SheetActions* mSheets = nullptr; // Export selected as sheet...
    bool mSized = false;
};
