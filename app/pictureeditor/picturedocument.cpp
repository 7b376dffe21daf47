#include "picturedocument.h"

#include "pictureedits.h"

#include <QUndoCommand>

#include <functional>
#include <memory>
#include <utility>

namespace {

// One step of the history: the picture before and after.
class PictureStep : public QUndoCommand {
public:
    using Show = std::function<void(const PackedPicture&)>;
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
    return mStroke || mPicture != mOriginal;
}

void PictureDocument::SetTool(PictureTool tool)
{
    EndStroke();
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
    if (mTool == PictureTool::Picker) {
        if (InPicture(cell))
            SetLevel(button, LevelAt(mPicture, cell.x(), cell.y()));
        return;
    }
    mStroke.emplace(mTool, mPicture, cell, Level(button));
    Show(mStroke->Result());
    emit HistoryChanged();
}

void PictureDocument::MoveStroke(QPoint cell)
{
    if (!mStroke)
        return;
    mStroke->MoveTo(cell);
    Show(mStroke->Result());
}

void PictureDocument::EndStroke()
{
    if (!mStroke)
        return;
    const PictureStroke stroke = *mStroke;
    mStroke.reset();
    Commit(stroke.Start(), stroke.Result(), ToolName(stroke.Tool()));
    emit HistoryChanged();
}

void PictureDocument::PaintPixel(QPoint cell)
{
    EndStroke();
    Commit(mPicture, ::PaintPixel(mPicture, cell, mLevels[0]), tr("Paint pixel"));
}

void PictureDocument::Apply(PictureCommand command)
{
    EndStroke();
    Commit(mPicture, Applied(command, mPicture), CommandName(command));
}

bool PictureDocument::CanUndo() const
{
    return mStroke || mHistory.canUndo();
}

bool PictureDocument::CanRedo() const
{
    return !mStroke && mHistory.canRedo();
}

QString PictureDocument::UndoText() const
{
    return mStroke ? ToolName(mStroke->Tool()) : mHistory.undoText();
}

QString PictureDocument::RedoText() const
{
    return mStroke ? QString() : mHistory.redoText();
}

void PictureDocument::Undo()
{
    EndStroke();
    mHistory.undo();
}

void PictureDocument::Redo()
{
    EndStroke();
    mHistory.redo();
}

void PictureDocument::Discard()
{
    mStroke.reset();
    mHistory.clear();
    Show(mOriginal);
    emit HistoryChanged();
}

void PictureDocument::Show(const PackedPicture& picture)
{
    mPicture = picture;
    emit PictureChanged();
}

void PictureDocument::Commit(const PackedPicture& before, const PackedPicture& after,
                             const QString& text)
{
    if (before == after) {
        Show(after);
        return;
    }
    auto step = std::make_unique<PictureStep>(text, before, after,
                                              [this](const PackedPicture& shown) { Show(shown); });
    mHistory.push(step.release()); // the history owns its steps
}
