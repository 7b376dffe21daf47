#pragma once

#include "picturecodec.h"
#include "picturecommands.h"
#include "picturestroke.h"

#include <QObject>
#include <QPoint>
#include <QUndoStack>

#include <array>
#include <optional>

// What the picture editor works on, without any widget: the picture being
// edited and the one it opened with, the editor's own undo history, the mouse
// stroke in progress, the tool and the levels of the two mouse buttons. Every
// stroke, pixel painted and whole-picture command is one step of the history;
// the views follow the signals.
//
// A stroke shows its picture as it goes but becomes a step only when it ends,
// so that a stroke that changes nothing makes no step. Until then it counts as
// the step to undo: Undo ends it first, then undoes it.
class PictureDocument : public QObject {
    Q_OBJECT
public:
    explicit PictureDocument(const PackedPicture& original, QObject* parent = nullptr);
    ~PictureDocument() override;

    // The picture as shown, with the stroke in progress.
    const PackedPicture& Picture() const { return mPicture; }
    const PackedPicture& Original() const { return mOriginal; }
    // Whether closing would lose work: the picture differs from the one it
    // opened with, or a stroke is in progress.
    bool HasChanges() const;

    PictureTool Tool() const { return mTool; }
    void SetTool(PictureTool tool);
    // The level the button paints with: the right button's, or the left
    // one's for any other (the keyboard paints with the left level).
    int Level(Qt::MouseButton button) const;
    void SetLevel(Qt::MouseButton button, int level);
    void SwapLevels();

    // A stroke of the tool with the button's level from the press at cell;
    // the picker takes the level under cell for the button instead.
    void StartStroke(QPoint cell, Qt::MouseButton button);
    void MoveStroke(QPoint cell);
    void EndStroke();
    bool Stroking() const { return mStroke.has_value(); }

    // cell painted with the left level, as one step.
    void PaintPixel(QPoint cell);
    void Apply(PictureCommand command);

    bool CanUndo() const;
    bool CanRedo() const;
    // The steps Undo and Redo would take, as "Pencil" or "Invert".
    QString UndoText() const;
    QString RedoText() const;
    void Undo();
    void Redo();
    const QUndoStack& History() const { return mHistory; }

    // Back to the picture it opened with: no stroke and an empty history.
    void Discard();

signals:
    void PictureChanged();
    void ToolChanged();
    void LevelsChanged();
    // What Undo and Redo would do has changed.
    void HistoryChanged();

private:
    void Show(const PackedPicture& picture);
    // Makes after the picture as one step named text, when it differs.
    void Commit(const PackedPicture& before, const PackedPicture& after, const QString& text);

    PackedPicture mOriginal;
    PackedPicture mPicture;
    PictureTool mTool = PictureTool::Pencil;
    std::array<int, 2> mLevels{0, 3}; // left and right button
    std::optional<PictureStroke> mStroke;
    QUndoStack mHistory;
};
