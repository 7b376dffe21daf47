#pragma once

#include "floatingregion.h"
#include "picturecodec.h"
#include "picturecommands.h"
#include "picturestroke.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QUndoStack>

#include <array>
#include <optional>

// What the picture editor works on, without any widget: the picture being
// edited and the one it opened with, the editor's own undo history, the mouse
// stroke in progress, the selection, the tool and the levels of the two mouse
// buttons. Every stroke, pixel painted, command, cut and drop is one step of
// the history; the views follow the signals.
//
// A stroke shows its picture as it goes but becomes a step only when it ends,
// so that a stroke that changes nothing makes no step. Until then it counts as
// the step to undo: Undo ends it first, then undoes it.
//
// The selection is a rectangle of the picture, which the commands then act
// on instead of the whole picture, or a region floating over it (pasted, or
// lifted out of the selection by a drag with the selection tool), which the
// mouse and the arrow keys move and the commands change. A floating region is
// written into the picture when it is dropped (Enter, Esc, a click outside
// it, another tool, anything that paints), as one step with its paste or
// lift; until then it is the step Undo takes back.
class PictureDocument : public QObject {
    Q_OBJECT
public:
    explicit PictureDocument(const PackedPicture& original, QObject* parent = nullptr);
    ~PictureDocument() override;

    // The picture as shown, with the stroke in progress and the floating
    // region.
    const PackedPicture& Picture() const { return mPicture; }
    const PackedPicture& Original() const { return mOriginal; }
    // Whether closing would lose work: the picture differs from the one it
    // opened with, or a stroke or a floating region is in progress.
    bool HasChanges() const;

    PictureTool Tool() const { return mTool; }
    // Another tool than the selection tool drops a floating region first.
    void SetTool(PictureTool tool);
    // The level the button paints with: the right button's, or the left
    // one's for any other (the keyboard paints with the left level).
    int Level(Qt::MouseButton button) const;
    void SetLevel(Qt::MouseButton button, int level);
    void SwapLevels();

    // A stroke of the tool with the button's level from the press at cell;
    // the picker takes the level under cell for the button instead; the
    // selection tool selects, or moves the floating region.
    void StartStroke(QPoint cell, Qt::MouseButton button);
    void MoveStroke(QPoint cell);
    void EndStroke();
    bool Stroking() const { return mStroke.has_value(); }

    // cell painted with the left level, as one step.
    void PaintPixel(QPoint cell);
    // On the floating region, else on the selected rectangle, else on the
    // whole picture.
    void Apply(PictureCommand command);

    // The selected rectangle, or the floating region's (which may reach past
    // the picture); none without a selection.
    std::optional<QRect> Selection() const;
    bool Floats() const { return mFloating.has_value(); }
    void SelectAll();
    // The floating region dropped, or the selected rectangle let go; false
    // when nothing was selected.
    bool DropSelection();
    // The floating region, or the pixels selected; none without a selection.
    std::optional<PictureRegion> SelectedRegion() const;
    // The floating region taken away, or the selected pixels turned white,
    // as one step.
    void CutSelection();
    // region floated at the top-left of the selection, or at place without
    // one, with the selection tool chosen to move it; a floating region
    // there before is dropped first.
    void Paste(const PictureRegion& region, QPoint place);
    // The floating region moved by a step of the arrow keys.
    void MoveFloating(QPoint by);
    // The stroke ended and the floating region dropped: the picture as the
    // user sees it is the picture edited.
    void Settle();

    bool CanUndo() const;
    bool CanRedo() const;
    // The steps Undo and Redo would take, as "Pencil" or "Invert".
    QString UndoText() const;
    QString RedoText() const;
    void Undo();
    void Redo();
    const QUndoStack& History() const { return mHistory; }

    // Back to the picture it opened with: no stroke, no selection and an
    // empty history.
    void Discard();
    // picture to edit from now on, as Discard leaves it; the tool and the
    // levels stay.
    void Open(const PackedPicture& picture);

signals:
    void PictureChanged();
    void ToolChanged();
    void LevelsChanged();
    // What Undo and Redo would do has changed.
    void HistoryChanged();
    void SelectionChanged();

private:
    // What a drag of the selection tool does.
    struct SelectDrag {
        // A new rectangle; the selected one, lifted once the mouse moves to
        // another cell; or the floating region moved.
        enum class Kind { Select, Lift, Move };
        Kind kind = Kind::Select;
        QPoint press; // the cell pressed
    };

    void Show(const PackedPicture& picture);
    // Makes after the picture as one step named text, when it differs; true
    // when it made one.
    bool Commit(const PackedPicture& before, const PackedPicture& after, const QString& text);
    void StartSelectDrag(QPoint cell);
    void MoveSelectDrag(QPoint cell);
    void SelectCells(QPoint corner, QPoint opposite);
    void Lift();
    void ShowFloating();
    // The floating region written into the picture; true when that made a
    // step.
    bool DropFloating();

    PackedPicture mOriginal;
    PackedPicture mPicture;
    PictureTool mTool = PictureTool::Pencil;
    std::array<int, 2> mLevels{0, 3}; // left and right button
    std::optional<PictureStroke> mStroke;
    std::optional<QRect> mSelection; // within the picture
    std::optional<FloatingRegion> mFloating;
    std::optional<SelectDrag> mDrag;
    QPoint mGrab; // where the floating region was taken, within it
    QUndoStack mHistory;
};
