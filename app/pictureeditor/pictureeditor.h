#pragma once

#include "editedrecord.h"
#include "picturecodec.h"
#include "pictureconvert.h"
#include "picturestroke.h"

#include <QDialog>

#include <array>
#include <memory>

struct EditorChoices;
class BaseDocument;
class EditorActions;
class LevelSwatch;
class PictureCanvas;
class PictureDocument;
class PreviewBox;
class QBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

// "Edit picture": the dialog in which the user draws the pictures of a base's
// records pixel by pixel, one record at a time. It opens on a row and applies
// each record's picture to the base itself, as one step of the base's history
// ("Edit picture"), when the user presses Enter or goes on to the record
// before or after it (Page Up, Page Down); an unchanged picture makes no step.
// It follows its record should rows come or go meanwhile, and the caller
// selects the row it ended on:
//
//     PictureEditor editor(base, row, choices, window);
//     editor.exec();
//     if (editor.Row() >= 0)
//         ... select editor.Row() ...
//
// The dialog builds the widgets: the menu bar, the buttons, the canvas, the
// level swatches and the previews. What is edited and how, the strokes, the
// selection, the commands and the dialog's own undo history (one for each
// record shown, fresh as each opens), is the PictureDocument's, which the
// widgets follow; the actions with their keys are EditorActions'. choices
// are the window's conversion choices, by which Paste takes in an image.
//
// Every tool, level and command has a key, shown in the menus and the
// tooltips, and every button is reached with Tab, so that the dialog can be
// used without a mouse: the arrow keys move the cursor cell (or a floating
// selection), 0 to 3 choose the left button's level, Space paints the cursor
// cell with it, Enter applies. Enter and Esc drop a selection first; Esc,
// Cancel or closing the window after a change then asks whether to discard
// it. The tool, the levels, the zoom and the grid chosen last stay for the
// next record and the next editor while the program runs (editorchoices.h).
class PictureEditor : public QDialog {
    Q_OBJECT
public:
    PictureEditor(BaseDocument& base, int row, const ConvertChoices& choices, QWidget* parent);
    // A picture of no base, with nothing to walk through or apply to: the
    // caller takes Picture() once exec() returns Accepted.
    PictureEditor(const PackedPicture& picture, QWidget* parent);
    ~PictureEditor() override;

    // The row of the record shown; -1 for none (no base, or the record was
    // deleted meanwhile).
    int Row() const;

    // The picture as edited so far; once the dialog was cancelled, the
    // picture the record had when it was shown.
    PackedPicture Picture() const;

    PictureTool Tool() const;
    // The levels the left and the right mouse button paint with; Space
    // paints with the left one.
    int LeftLevel() const;
    int RightLevel() const;

    PictureCanvas* Canvas() const { return mCanvas; }
    PictureDocument& Document() const { return *mDocument; }

public slots:
    void accept() override;
    // Asks first whether to discard the changes, when there are any.
    void reject() override;
    void done(int result) override;

private:
    PictureEditor(std::unique_ptr<BaseDocument> own, const PackedPicture& picture, QWidget* parent);

    void MakeLayout();
    QWidget* MakeToolColumn();
    QWidget* MakePreviewColumn();
    QWidget* MakePictureCommands(QWidget* parent);
    QWidget* MakeRecordButtons(QWidget* parent);
    QBoxLayout* MakeBottomRow();
    QToolButton* Button(QAction* action, Qt::ToolButtonStyle style);
    void FollowDocument();
    void FollowCanvas();

    void ShowPicture();
    void ShowLevels();
    void ShowSelection();
    void ShowRecord();
    void ZoomTo(int zoom, QPoint anchor);
    void ZoomBy(int steps);
    void ShowCursorCell(QPoint cell);

    // The picture, as the user sees it, applied to the record.
    void ApplyToRecord();
    // The picture applied, and the record by rows on from this one opened.
    void StepRecord(int by);
    void PasteClipboard();
    // The first cell (at least half) in view, where a paste goes without a
    // selection.
    QPoint FirstVisibleCell() const;

    EditorChoices Choices() const;
    void Choose(const EditorChoices& choices);
    // Sized to show everything, as far as the screen of parent allows.
    void FitScreen(const QWidget* parent);
    QSize Wish() const;
    // Asks whether to discard the changes; true when the user chose Discard.
    bool DiscardChosen();

    std::unique_ptr<BaseDocument> mOwnBase; // an empty one, for a picture of no base
    EditedRecord mRecord;                   // goes before the base it follows
    ConvertChoices mConvert;
    PictureDocument* mDocument = nullptr;
    EditorActions* mActions = nullptr;
    PictureCanvas* mCanvas = nullptr;
    QScrollArea* mScroll = nullptr;
    PreviewBox* mActualSize = nullptr;
    PreviewBox* mThreeTimes = nullptr;
    std::array<LevelSwatch*, 4> mSwatches{};
    QLabel* mLevelsLabel = nullptr;
    QLabel* mZoomLabel = nullptr;
    QLabel* mCursorLabel = nullptr;
};
