#pragma once

#include "picturecodec.h"
#include "picturestroke.h"

#include <QDialog>
#include <QUndoStack>

#include <array>
#include <optional>

class LevelSwatch;
class PictureCanvas;
class PreviewBox;
class QAction;
class QActionGroup;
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
// Every tool, level and command has a key (see the tooltips), so that the
// dialog can be used without a mouse: the arrow keys move the cursor cell,
// 0 to 3 choose the left button's level, Space paints the cursor cell with
// it, Enter applies and Esc cancels. Each stroke and each command is one step
// of the dialog's own undo history (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y), which
// lives as long as the dialog.
class PictureEditor : public QDialog {
    Q_OBJECT
public:
    PictureEditor(const PackedPicture& picture, QWidget* parent);
    ~PictureEditor() override;

    // The picture as edited so far; once the dialog was cancelled, the
    // picture it opened with.
    PackedPicture Picture() const { return mPicture; }

    PictureTool Tool() const { return mTool; }
    // The levels the left and the right mouse button paint with; Space
    // paints with the left one.
    int LeftLevel() const { return mLevels[0]; }
    int RightLevel() const { return mLevels[1]; }

    PictureCanvas* Canvas() const { return mCanvas; }

public slots:
    void accept() override;
    void reject() override;

private:
    void MakeActions();
    QAction* AddAction(const char* name, const QString& text, const QList<QKeySequence>& keys);
    void MakeToolActions();
    void MakeCommandActions();
    void MakeViewActions();
    void MakeLayout();
    QWidget* MakeToolColumn();
    QWidget* MakePreviewColumn();
    QBoxLayout* MakeBottomRow();
    QToolButton* Button(QAction* action, Qt::ToolButtonStyle style);

    void ShowPicture(const PackedPicture& picture);
    // Makes after the picture as one undo step named text, when it differs.
    void Commit(const PackedPicture& before, const PackedPicture& after, const QString& text);
    void Command(const QString& text, PackedPicture (*edit)(const PackedPicture&));

    void StartStroke(QPoint cell, Qt::MouseButton button);
    void MoveStroke(QPoint cell);
    void EndStroke();
    void UpdateUndoActions();
    void PaintCursorCell();
    void SetLevel(Qt::MouseButton button, int level);
    void ZoomTo(int zoom, QPoint anchor);
    void ZoomBy(int steps);
    void ShowCursorCell(QPoint cell);

    PackedPicture mOriginal;
    PackedPicture mPicture;
    PictureTool mTool = PictureTool::Pencil;
    std::array<int, 2> mLevels{0, 3}; // left and right button
    std::optional<PictureStroke> mStroke;
    QUndoStack mUndo;

    PictureCanvas* mCanvas = nullptr;
    QScrollArea* mScroll = nullptr;
    PreviewBox* mActualSize = nullptr;
    PreviewBox* mThreeTimes = nullptr;
    std::array<LevelSwatch*, 4> mSwatches{};
    QLabel* mLevelsLabel = nullptr;
    QLabel* mZoomLabel = nullptr;
    QLabel* mCursorLabel = nullptr;
    QActionGroup* mToolGroup = nullptr;
    QAction* mZoomIn = nullptr;
    QAction* mZoomOut = nullptr;
    QAction* mGrid = nullptr;
    QAction* mUndoAction = nullptr;
    QAction* mRedoAction = nullptr;
};
