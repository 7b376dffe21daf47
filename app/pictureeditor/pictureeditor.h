#pragma once

#include "picturecodec.h"
#include "picturestroke.h"

#include <QDialog>

#include <array>

struct EditorChoices;
class EditorActions;
class LevelSwatch;
class PictureCanvas;
class PictureDocument;
class PreviewBox;
class QBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

// "Edit picture": the dialog in which the user draws a record's 48 x 50
// picture pixel by pixel. It opens with a copy of the picture and gives back
// the edited one; the caller applies it when exec() returns Accepted:
//
//     PictureEditor editor(record.PicData, window);
//     if (editor.exec() == QDialog::Accepted)
//         ... store editor.Picture() ...
//
// The dialog builds the widgets: the menu bar, the buttons, the canvas, the
// level swatches and the previews. What is edited and how, the strokes, the
// commands and the dialog's own undo history, is the PictureDocument's, which
// the widgets follow; the actions with their keys are EditorActions'.
//
// Every tool, level and command has a key, shown in the menus and the
// tooltips, and every button is reached with Tab, so that the dialog can be
// used without a mouse: the arrow keys move the cursor cell, 0 to 3 choose
// the left button's level, Space paints the cursor cell with it, Enter
// applies. Esc, Cancel or closing the window after a change first asks
// whether to discard it. The tool, the levels, the zoom and the grid chosen
// last stay for the next editor while the program runs (editorchoices.h).
class PictureEditor : public QDialog {
    Q_OBJECT
public:
    PictureEditor(const PackedPicture& picture, QWidget* parent);
    ~PictureEditor() override;

    // The picture as edited so far; once the dialog was cancelled, the
    // picture it opened with.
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
    void MakeLayout();
    QWidget* MakeToolColumn();
    QWidget* MakePreviewColumn();
    QWidget* MakePictureCommands(QWidget* parent);
    QBoxLayout* MakeBottomRow();
    QToolButton* Button(QAction* action, Qt::ToolButtonStyle style);
    void FollowDocument();
    void FollowCanvas();

    void ShowPicture();
    void ShowLevels();
    void ZoomTo(int zoom, QPoint anchor);
    void ZoomBy(int steps);
    void ShowCursorCell(QPoint cell);

    EditorChoices Choices() const;
    void Choose(const EditorChoices& choices);
    // Sized to show everything, as far as the screen of parent allows.
    void FitScreen(const QWidget* parent);
    QSize Wish() const;
    // Asks whether to discard the changes; true when the user chose Discard.
    bool DiscardChosen();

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
