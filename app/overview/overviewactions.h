#pragma once

#include "pictureconvert.h"

#include <QList>
#include <QObject>

class BaseDocument;
class FileDialog;
class OverviewGrid;
class QAction;
class QWidget;

// The overview's commands on records: each acts on the cells selected in the
// grid (Edit picture... on the current one) as one step of the base's history,
// and is enabled only when it would act. It makes the actions with their texts
// and keys, adds them to the window (so their keys work wherever its focus
// is), follows the selection, the base and the clipboard, and handles them.
class OverviewActions final : public QObject {
    Q_OBJECT
public:
    // Pictures are taken in with choices and exported through exportDialog
    // (shared with the main window); the dialogs belong to window.
    OverviewActions(BaseDocument& base, OverviewGrid& grid, const ConvertChoices& choices,
                    FileDialog& exportDialog, QWidget* window);

    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* EditPicture = nullptr;
    QAction* Copy = nullptr;
    QAction* PasteAsNewRecords = nullptr;
    QAction* Duplicate = nullptr;
    QAction* Delete = nullptr;
    QAction* MoveUp = nullptr;
    QAction* MoveDown = nullptr;
    QAction* FlipHorizontally = nullptr;
    QAction* FlipVertically = nullptr;
    QAction* SetIDs = nullptr;
    QAction* ExportSelected = nullptr;

    // The record commands in the order of the Edit menu and the context
    // menu; nullptr for a separator.
    QList<QAction*> RecordCommands() const;

private:
    QAction* Make(const char* name, const QString& text, const QList<QKeySequence>& keys);
    void MakeActions();
    void Connect();
    void Update();

    void CopyRecords();
    void PasteRecords();
    void FlipPictures(bool horizontally);
    void SetRecordIDs();
    void EditCurrentPicture();
    void ExportSelectedPictures();

    BaseDocument& mBase;
    OverviewGrid& mGrid;
    const ConvertChoices& mChoices;
    FileDialog& mExportDialog;
    QWidget* mWindow;
};
