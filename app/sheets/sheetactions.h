#pragma once

#include "pictureconvert.h"

#include <QObject>

#include <functional>
#include <vector>

class BaseDocument;
class FileDialog;
class QAction;
class QWidget;
class SheetExportDialog;
class SheetImportDialog;
struct Sheet;

// Picture sheets in a window: Export sheet... (every record), Export
// selected as sheet... (the selected records) and Import sheet..., as
// actions with their texts, and what they do. A window makes one, hands it
// what it needs and puts the actions it wants in its menus; an action is
// made when the window first asks for it, and only those made follow the
// base and the selection. The dialogs and file dialogs are made the first
// time they are used.
//
// - Export: a small form (SheetExportDialog: columns, scale, spacing and
//   margin, the sheet's size shown as they change), then a file dialog that
//   asks before it replaces a file; the sheet is written as model/sheetexport.h
//   writes it, and a message says what was written, or why not.
// - Import: a file dialog (or a sheet dropped on the window, ImportFile), the
//   sheet read as model/sheetfile.h reads it (one beyond Qt's allocation
//   limit refused before its pixels are read, with the reason), then
//   SheetImportDialog, whose two buttons take the cells in as one step of
//   the history each: Add as new records, in front of the first selected row
//   (at the end with none), or Replace pictures: with the sheet's text
//   chunks of the records the cells came from, matched by row and ID (a
//   cell whose record is gone is named in a message and left out); without,
//   of the selected records in row order when several are selected, else of
//   the records from the selected row on (from the first with none). What
//   was taken in shows in the window's status bar.
// Above kManyCells cells a progress dialog shows, whose Cancel leaves the
// base as it was.
//
// The actions are enabled only when they would act: Export sheet with
// records in the base, Export selected as sheet with records selected
// (UpdateStates follows the base by itself; the window calls it as its
// selection changes), Import sheet always.
class SheetActions final : public QObject {
    Q_OBJECT
public:
    // The rows selected, ascending; the first is the selected row.
    using SelectedRows = std::function<std::vector<int>()>;
    // Whether any row is selected, told without working the rows out: the
    // actions' states follow every change, and thousands may be selected.
    // Without one, the rows are worked out.
    using AnySelected = std::function<bool()>;
    // More cells than this show a progress dialog.
    static constexpr int kManyCells = 300;

    SheetActions(BaseDocument& base, SelectedRows selected, const ConvertChoices& choices,
                 QWidget* window, AnySelected anySelected = {});
    ~SheetActions() override;

    QAction* ExportSheet();
    QAction* ExportSelected();
    QAction* ImportSheet();

    void UpdateStates();

    // Import sheet... with the file at path chosen: a sheet dropped.
    void ImportFile(const QString& path);
    // Whether the file at path is a sheet Export sheet made, told by its
    // text chunks, whatever its name: what a drop takes for a sheet.
    [[nodiscard]] static bool IsSheetFile(const QString& path);

    // The dialogs once made, nullptr before their first use.
    SheetExportDialog* ExportDialog() const { return mExportDialog; }
    SheetImportDialog* ImportDialog() const { return mImportDialog; }

signals:
    // The base is about to change (an ID being typed is stored first).
    void AboutToChange();

private:
    QAction* MakeAction(const char* name, const QString& text);
    void Export(const std::vector<int>& rows, const QString& title);
    void ChooseAndImport();
    // The cells of sheet, read from path, taken in as the dialog chose.
    void Add(const Sheet& sheet, const QString& path, const std::vector<int>& selected);
    void Replace(const Sheet& sheet, const QString& path, const std::vector<int>& selected);
    // What was taken in: on the status bar, and the cells left out in a
    // message.
    void Tell(const QString& done, const QStringList& leftOut);
    void TellRefused(const QString& path, const QString& reason);

    BaseDocument& mBase;
    SelectedRows mSelected;
    AnySelected mAnySelected;
    const ConvertChoices& mChoices;
    QWidget* mWindow;
    QAction* mExportSheet = nullptr;
    QAction* mExportSelected = nullptr;
    QAction* mImportSheet = nullptr;
    SheetExportDialog* mExportDialog = nullptr; // children of the window, made when first used
    SheetImportDialog* mImportDialog = nullptr;
    FileDialog* mExportFile = nullptr;
    FileDialog* mImportFile = nullptr;
};
