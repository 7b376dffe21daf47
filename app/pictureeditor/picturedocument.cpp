/*
 * Edits one picture through strokes, commands and a selection, and turns each finished change into
 * a step of a QUndoStack. Work in progress lives in mStroke or mFloating: it is shown at once but
 * reaches the history only through EndStroke or DropFloating, which call Commit. Methods that
 * start something else therefore finish the pending work first. At most one of mSelection and
 * mFloating is set at a time, and a region floats only while the selection tool is chosen. After
 * construction mPicture changes only in Show, which also tells the views.
 */
#include "picturedocument.h"

#include "pictureedits.h"

#include <QUndoCommand>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// One step of the history: the picture before and after.
class PictureStep : public QUndoCommand {
public:
    using Show = std::function<void(const PackedPicture&)>;
    // Both pictures are kept whole, so undo and redo just show one of them and no edit needs an
    // inverse.
    PictureStep(const QString& text, const PackedPicture& before, const PackedPicture& after,
                Show show)
        : QUndoCommand(text), mBefore(before), mAfter(after), mShow(std::move(show))
    {
    }
    void undo() override { mShow(mBefore); }
    void redo() override { mShow(mAfter); }

private:
    PackedPicture mBefore;
    PackedPicture mAfter;
    Show mShow;
};

// The index into mLevels: 1 for the right button, 0 for any other.
int Side(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 1 : 0;
}

} // namespace

PictureDocument::PictureDocument(const PackedPicture& original, QObject* parent)
    : QObject(parent), mOriginal(original), mPicture(original)
{
    connect(&mHistory, &QUndoStack::indexChanged, this, &PictureDocument::HistoryChanged);
}

PictureDocument::~PictureDocument()
{
    // The history empties itself as it goes, and says so: not to this
    // document, whose members are going too.
    disconnect(&mHistory, nullptr, this, nullptr);
}

bool PictureDocument::HasChanges() const
{
    return mStroke || mFloating || mPicture != mOriginal;
}

void PictureDocument::SetTool(PictureTool tool)
{
    // The stroke ends under the tool it was begun with, also when the same tool is chosen again.
    EndStroke();
    if (tool != PictureTool::Select)
        DropFloating();
    if (tool == mTool)
        return;
    mTool = tool;
    emit ToolChanged();
}

int PictureDocument::Level(Qt::MouseButton button) const
{
    return mLevels[Side(button)];
}

void PictureDocument::SetLevel(Qt::MouseButton button, int level)
{
    // Keeps the two low bits, so the level is within 0..3: 5 becomes 1.
    mLevels[Side(button)] = level & 3;
    emit LevelsChanged();
}

void PictureDocument::SwapLevels()
{
    std::swap(mLevels[0], mLevels[1]);
    emit LevelsChanged();
}

void PictureDocument::StartStroke(QPoint cell, Qt::MouseButton button)
{
    EndStroke();
    if (mTool == PictureTool::Select) {
        StartSelectDrag(cell);
        return;
    }
    DropFloating();
    if (mTool == PictureTool::Picker) {
        if (InPicture(cell))
            SetLevel(button, LevelAt(mPicture, cell.x(), cell.y()));
        return;
    }
    // Built after the drop above, so the stroke starts from a picture that already contains the
    // region.
    mStroke.emplace(mTool, mPicture, cell, Level(button));
    Show(mStroke->Result());
    emit HistoryChanged();
}

// Does nothing when the press left neither a drag nor a stroke, as after the picker or a click
// that dropped a region.
void PictureDocument::MoveStroke(QPoint cell)
{
    if (mDrag)
        MoveSelectDrag(cell);
    if (!mStroke)
        return;
    mStroke->MoveTo(cell);
    Show(mStroke->Result());
}

void PictureDocument::EndStroke()
{
    mDrag.reset();
    if (!mStroke)
        return;
    // Copied and reset before the commit, because pushing the step emits signals, and a listener
    // asking CanUndo or UndoText must not find the stroke still pending.
    const PictureStroke stroke = *mStroke;
    mStroke.reset();
    Commit(stroke.Start(), stroke.Result(), ToolName(stroke.Tool()));
    // Needed even when Commit made no step: the stroke no longer counts as the one to undo.
    emit HistoryChanged();
}

void PictureDocument::PaintPixel(QPoint cell)
{
    Settle();
    Commit(mPicture, ::PaintPixel(mPicture, cell, mLevels[0]), tr("Paint pixel"));
}

void PictureDocument::Apply(PictureCommand command)
{
    EndStroke();
    if (mFloating) {
        // No step of its own: the change becomes part of the paste or lift when the region is
        // dropped.
        mFloating->region = Applied(command, mFloating->region);
        ShowFloating();
    } else if (mSelection) {
        const QRect& rect = *mSelection;
        Commit(mPicture,
               Placed(mPicture, Applied(command, RegionOf(mPicture, rect)), rect.topLeft()),
               CommandName(command));
    } else {
        Commit(mPicture, Applied(command, mPicture), CommandName(command));
    }
}

std::optional<QRect> PictureDocument::Selection() const
{
    if (mFloating)
        return mFloating->Rect();
    return mSelection;
}

void PictureDocument::SelectAll()
{
    Settle();
    mSelection = PictureRect();
    emit SelectionChanged();
}

bool PictureDocument::DropSelection()
{
    EndStroke();
    if (mFloating) {
        DropFloating();
        return true;
    }
    if (!mSelection)
        return false;
    mSelection.reset();
    emit SelectionChanged();
    return true;
}

std::optional<PictureRegion> PictureDocument::SelectedRegion() const
{
    if (mFloating)
        return mFloating->region;
    if (mSelection)
        return RegionOf(mPicture, *mSelection);
    return std::nullopt;
}

void PictureDocument::CutSelection()
{
    EndStroke();
    if (mFloating) {
        // Taken away whole: the picture as it was beneath it.
        const FloatingRegion floating = *mFloating;
        mFloating.reset();
        // For a lifted region beneath has the white hole and start does not, so this makes a step.
        // For a pasted one the two are equal: no step is made, and the region just vanishes from
        // view.
        Commit(floating.start, floating.beneath, tr("Cut"));
        emit SelectionChanged();
        emit HistoryChanged();
    } else if (mSelection) {
        const QRect& rect = *mSelection;
        Commit(mPicture, Placed(mPicture, WhiteRegion(rect.size()), rect.topLeft()), tr("Cut"));
    }
}

void PictureDocument::Paste(const PictureRegion& region, QPoint place)
{
    if (region.levels.empty())
        return;
    EndStroke();
    // Read before the drop and the reset below, which clear the selection that gives the place.
    const std::optional<QRect> selected = Selection();
    const QPoint at = selected ? selected->topLeft() : place;
    DropFloating();
    mSelection.reset();
    SetTool(PictureTool::Select);
    // Start and beneath are both the present picture, since a paste leaves no hole.
    mFloating = FloatingRegion{region, {}, mPicture, mPicture, tr("Paste")};
    mFloating->MoveTo(at);
    ShowFloating();
    emit HistoryChanged();
}

void PictureDocument::MoveFloating(QPoint by)
{
    if (!mFloating)
        return;
    mFloating->MoveBy(by);
    ShowFloating();
}

void PictureDocument::Settle()
{
    EndStroke();
    DropFloating();
}

void PictureDocument::StartSelectDrag(QPoint cell)
{
    using Kind = SelectDrag::Kind;
    if (mFloating && !mFloating->Rect().contains(cell)) {
        // A click outside drops it, and does nothing else.
        DropFloating();
    } else if (mFloating) {
        mDrag = SelectDrag{Kind::Move, cell};
        // Where in the region it was grabbed: pressed at (12, 8) with the region at (10, 5), this
        // is (2, 3), and the moves subtract it so that the same pixel stays under the mouse.
        mGrab = cell - mFloating->at;
    } else if (mSelection && mSelection->contains(cell)) {
        mDrag = SelectDrag{Kind::Lift, cell};
    } else {
        mDrag = SelectDrag{Kind::Select, cell};
        SelectCells(cell, cell);
    }
}

void PictureDocument::MoveSelectDrag(QPoint cell)
{
    using Kind = SelectDrag::Kind;
    switch (mDrag->kind) {
    case Kind::Select:
        SelectCells(mDrag->press, cell);
        return;
    case Kind::Lift:
        // A click inside the selection lifts nothing: only a move does.
        if (cell == mDrag->press)
            return;
        Lift();
        // Measured from the press, not from the present cell, so that the first move already
        // carries the region along.
        mGrab = mDrag->press - mFloating->at;
        mDrag->kind = Kind::Move;
        break;
    case Kind::Move:
        break;
    }
    if (mFloating) {
        mFloating->MoveTo(HeldCell(cell) - mGrab);
        ShowFloating();
    }
}

void PictureDocument::SelectCells(QPoint corner, QPoint opposite)
{
    // Held to a cell round the picture first, so that no coordinate far
    // out overflows the rectangle's size.
    const auto held = [](QPoint cell) {
        // Held to -1 and not to 0, so that a drag wholly beside the picture selects nothing
        // instead of its edge cells. From (3, 4) to (500, -20) the far corner becomes (48, -1),
        // and the intersection leaves x 3..47 and y 0..4.
        return QPoint(std::clamp(cell.x(), -1, kPictureWidth),
                      std::clamp(cell.y(), -1, kPictureHeight));
    };
    const QPoint a = held(corner);
    const QPoint b = held(opposite);
    const QRect rect = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                           .intersected(PictureRect());
    mSelection.reset();
    if (!rect.isEmpty())
        mSelection = rect;
    emit SelectionChanged();
}

// Needs mSelection to be set; a drag of kind Lift starts only inside one, and what clears the
// selection ends the drag.
void PictureDocument::Lift()
{
    // The selected pixels float, and leave white behind them.
    const QRect rect = *mSelection;
    mSelection.reset();
    mFloating = FloatingRegion{RegionOf(mPicture, rect), rect.topLeft(), mPicture,
                               Placed(mPicture, WhiteRegion(rect.size()), rect.topLeft()),
                               tr("Move selection")};
    ShowFloating();
    emit HistoryChanged();
}

void PictureDocument::ShowFloating()
{
    Show(mFloating->Shown());
    emit SelectionChanged();
}

// Start, not the picture now shown, is the step's before, so one undo takes back the lift or paste
// with all its moves and commands. The region is reset before the commit so that listeners no
// longer see it floating.
bool PictureDocument::DropFloating()
{
    if (!mFloating)
        return false;
    const FloatingRegion floating = *mFloating;
    mFloating.reset();
    const bool stepped = Commit(floating.start, floating.Shown(), floating.text);
    emit SelectionChanged();
    emit HistoryChanged();
    return stepped;
}

bool PictureDocument::CanUndo() const
{
    return mStroke || mFloating || mHistory.canUndo();
}

// Pending work would become a new step, and pushing one removes the steps that could be redone.
bool PictureDocument::CanRedo() const
{
    return !mStroke && !mFloating && mHistory.canRedo();
}

QString PictureDocument::UndoText() const
{
    if (mStroke)
        return ToolName(mStroke->Tool());
    return mFloating ? mFloating->text : mHistory.undoText();
}

QString PictureDocument::RedoText() const
{
    return mStroke || mFloating ? QString() : mHistory.redoText();
}

void PictureDocument::Undo()
{
    EndStroke();
    // A floating region is the step to undo: dropped, then undone; one that
    // changed nothing made no step and is simply gone.
    if (mFloating && !DropFloating())
        return;
    mHistory.undo();
}

void PictureDocument::Redo()
{
    // If this makes a step, nothing is left to redo and the call below does nothing.
    Settle();
    mHistory.redo();
}

void PictureDocument::Discard()
{
    mStroke.reset();
    mDrag.reset();
    mFloating.reset();
    mSelection.reset();
    // Clearing deletes the steps without undoing them, so the original has to be shown explicitly.
    // The pending work is reset first because the history may signal here.
    mHistory.clear();
    Show(mOriginal);
    emit SelectionChanged();
    emit HistoryChanged();
}

void PictureDocument::Open(const PackedPicture& picture)
{
    // Set first, as Discard goes back to mOriginal.
    mOriginal = picture;
    Discard();
}

void PictureDocument::Show(const PackedPicture& picture)
{
    mPicture = picture;
    emit PictureChanged();
}

// A caller may pass mPicture itself as before; the step copies both pictures before the push,
// whose redo overwrites mPicture through Show.
bool PictureDocument::Commit(const PackedPicture& before, const PackedPicture& after,
                             const QString& text)
{
    if (before == after) {
        // Still shown, because the view may hold something else, such as a pasted region that was
        // cut again.
        Show(after);
        return false;
    }
    // Capturing this is sound because the steps live in mHistory, a member of this document.
    auto step = std::make_unique<PictureStep>(text, before, after,
                                              [this](const PackedPicture& shown) { Show(shown); });
    mHistory.push(step.release()); // the history owns its steps
    return true;
}
