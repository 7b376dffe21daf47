#include "pictureeditor.h"

#include "levelswatch.h"
#include "picturecanvas.h"
#include "pictureedits.h"
#include "pictureicons.h"
#include "previewbox.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// The scroll area's wish is to show the whole canvas; QScrollArea's own wish
// is held to a few dozen lines of text, which would hide part of the picture
// at the zoom the dialog opens with.
class CanvasScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

// One step of the dialog's undo history: the picture before and after.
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

QString WithKey(const QString& text, const QList<QKeySequence>& keys)
{
    if (keys.isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text, keys.first().toString(QKeySequence::NativeText));
}

} // namespace

PictureEditor::PictureEditor(const PackedPicture& picture, QWidget* parent)
    : QDialog(parent), mOriginal(picture), mPicture(picture)
{
    setWindowTitle(tr("Edit picture"));
    mCanvas = new PictureCanvas(this);
    MakeActions();
    MakeLayout();
    connect(mCanvas, &PictureCanvas::StrokeStarted, this, &PictureEditor::StartStroke);
    connect(mCanvas, &PictureCanvas::StrokeMoved, this, &PictureEditor::MoveStroke);
    connect(mCanvas, &PictureCanvas::StrokeEnded, this, [this](QPoint cell) {
        MoveStroke(cell);
        EndStroke();
    });
    connect(mCanvas, &PictureCanvas::CursorMoved, this, &PictureEditor::ShowCursorCell);
    connect(mCanvas, &PictureCanvas::CursorPaintRequested, this, &PictureEditor::PaintCursorCell);
    connect(mCanvas, &PictureCanvas::ZoomRequested, this, &PictureEditor::ZoomTo);
    ShowPicture(mPicture);
    SetLevel(Qt::LeftButton, mLevels[0]);
    ShowCursorCell(mCanvas->CursorCell());
    ZoomTo(mCanvas->Zoom(), {});
    mCanvas->setFocus();
    // The layout sets the dialog's smallest size now, before there is a
    // window, which some platforms cannot change afterwards.
    layout()->activate();
    // Shown whole at the zoom it opens with, as long as the screen allows;
    // Qt's own first size would stop at two thirds of the screen.
    if (const QScreen* shown = screen())
        resize(sizeHint().boundedTo(shown->availableGeometry().size()));
}

PictureEditor::~PictureEditor()
{
    // The history empties itself as it goes, and says so: not to this
    // dialog, whose members are going too.
    disconnect(&mUndo, nullptr, this, nullptr);
}

void PictureEditor::accept()
{
    EndStroke();
    QDialog::accept();
}

void PictureEditor::reject()
{
    // Nothing of the edit stays, also should the dialog be shown again.
    mStroke.reset();
    mUndo.clear();
    ShowPicture(mOriginal);
    QDialog::reject();
}

QAction* PictureEditor::AddAction(const char* name, const QString& text,
                                  const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setToolTip(WithKey(text, keys));
    addAction(action);
    return action;
}

void PictureEditor::MakeActions()
{
    MakeToolActions();
    MakeCommandActions();
    MakeViewActions();
}

void PictureEditor::MakeToolActions()
{
    struct Tool {
        PictureTool tool;
        const char* name;
        QKeySequence key;
    };
    const Tool tools[] = {
        {PictureTool::Pencil, "pencilTool", Qt::Key_P},
        {PictureTool::Line, "lineTool", Qt::Key_L},
        {PictureTool::Rectangle, "rectangleTool", Qt::Key_R},
        {PictureTool::FilledRectangle, "filledRectangleTool", Qt::SHIFT | Qt::Key_R},
        {PictureTool::Fill, "fillTool", Qt::Key_F},
        {PictureTool::Picker, "pickerTool", Qt::Key_I},
    };
    mToolGroup = new QActionGroup(this);
    for (const Tool& tool : tools) {
        QAction* action = AddAction(tool.name, ToolName(tool.tool), {tool.key});
        action->setIcon(ToolIcon(tool.tool));
        action->setCheckable(true);
        action->setChecked(tool.tool == mTool);
        mToolGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, t = tool.tool] {
            EndStroke();
            mTool = t;
        });
    }
    for (int level = 0; level < 4; ++level) {
        QAction* action = AddAction(("level" + std::to_string(level)).c_str(), LevelName(level),
                                    {QKeySequence(Qt::Key(Qt::Key_0 + level))});
        connect(action, &QAction::triggered, this,
                [this, level] { SetLevel(Qt::LeftButton, level); });
    }
    connect(AddAction("swapLevels", tr("Swap levels"), {Qt::Key_X}), &QAction::triggered, this,
            [this] {
                const int left = mLevels[0];
                SetLevel(Qt::LeftButton, mLevels[1]);
                SetLevel(Qt::RightButton, left);
            });
}

void PictureEditor::MakeCommandActions()
{
    using Edit = PackedPicture (*)(const PackedPicture&);
    struct CommandAction {
        const char* name;
        QString text;
        QKeySequence key;
        Edit edit;
    };
    const CommandAction commands[] = {
        {"flipHorizontally", tr("Flip horizontally"), Qt::Key_H, FlipHorizontally},
        {"flipVertically", tr("Flip vertically"), Qt::Key_V, FlipVertically},
        {"shiftLeft", tr("Shift left"), Qt::SHIFT | Qt::Key_Left,
         [](const PackedPicture& p) { return ShiftWrapping(p, ShiftDirection::Left); }},
        {"shiftRight", tr("Shift right"), Qt::SHIFT | Qt::Key_Right,
         [](const PackedPicture& p) { return ShiftWrapping(p, ShiftDirection::Right); }},
        {"shiftUp", tr("Shift up"), Qt::SHIFT | Qt::Key_Up,
         [](const PackedPicture& p) { return ShiftWrapping(p, ShiftDirection::Up); }},
        {"shiftDown", tr("Shift down"), Qt::SHIFT | Qt::Key_Down,
         [](const PackedPicture& p) { return ShiftWrapping(p, ShiftDirection::Down); }},
        {"invert", tr("Invert"), Qt::CTRL | Qt::Key_I, InvertLevels},
        {"clear", tr("Clear to white"), Qt::Key_Delete,
         [](const PackedPicture&) { return WhitePicture(); }},
    };
    for (const CommandAction& command : commands)
        connect(AddAction(command.name, command.text, {command.key}), &QAction::triggered, this,
                [this, text = command.text, edit = command.edit] { Command(text, edit); });

    mUndoAction = AddAction("undo", tr("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    mRedoAction = AddAction(
        "redo", tr("Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    UpdateUndoActions();
    connect(&mUndo, &QUndoStack::canUndoChanged, this, &PictureEditor::UpdateUndoActions);
    connect(&mUndo, &QUndoStack::canRedoChanged, this, &PictureEditor::UpdateUndoActions);
    // A stroke still held ends first, so that it is the step undone.
    connect(mUndoAction, &QAction::triggered, this, [this] {
        EndStroke();
        mUndo.undo();
    });
    connect(mRedoAction, &QAction::triggered, this, [this] {
        EndStroke();
        mUndo.redo();
    });
}

void PictureEditor::MakeViewActions()
{
    mZoomIn = AddAction("zoomIn", tr("Zoom in"),
                        {Qt::Key_Plus, Qt::Key_Equal, QKeySequence(QKeySequence::ZoomIn)});
    mZoomOut =
        AddAction("zoomOut", tr("Zoom out"), {Qt::Key_Minus, QKeySequence(QKeySequence::ZoomOut)});
    connect(mZoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
    connect(mZoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
    mGrid = AddAction("grid", tr("Grid"), {Qt::Key_G});
    mGrid->setCheckable(true);
    mGrid->setChecked(mCanvas->GridShown());
    connect(mGrid, &QAction::toggled, mCanvas, &PictureCanvas::SetGridShown);
}

QToolButton* PictureEditor::Button(QAction* action, Qt::ToolButtonStyle style)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    // The keys stay with the canvas: every button has its own key instead.
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    return button;
}

void PictureEditor::MakeLayout()
{
    mScroll = new CanvasScrollArea(this);
    mScroll->setWidget(mCanvas);
    mScroll->setAlignment(Qt::AlignCenter);
    mScroll->setBackgroundRole(QPalette::Dark);
    mScroll->setFocusPolicy(Qt::NoFocus);
    auto* middle = new QHBoxLayout;
    middle->addWidget(MakeToolColumn());
    middle->addWidget(mScroll, 1);
    middle->addWidget(MakePreviewColumn());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(MakeBottomRow());
}

QWidget* PictureEditor::MakeToolColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QGroupBox(tr("Tools"), column);
    auto* toolLayout = new QVBoxLayout(tools);
    for (QAction* action : mToolGroup->actions()) {
        QToolButton* button = Button(action, Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        toolLayout->addWidget(button);
    }
    layout->addWidget(tools);

    auto* levels = new QGroupBox(tr("Levels"), column);
    auto* levelLayout = new QGridLayout(levels);
    for (int level = 0; level < 4; ++level) {
        mSwatches[level] = new LevelSwatch(level, levels);
        mSwatches[level]->setObjectName(QStringLiteral("swatch%1").arg(level));
        connect(mSwatches[level], &LevelSwatch::Chosen, this,
                [this](int chosen, Qt::MouseButton button) { SetLevel(button, chosen); });
        levelLayout->addWidget(mSwatches[level], 0, level);
    }
    mLevelsLabel = new QLabel(levels);
    levelLayout->addWidget(mLevelsLabel, 1, 0, 1, 4);
    levelLayout->addWidget(
        Button(findChild<QAction*>(QStringLiteral("swapLevels")), Qt::ToolButtonTextOnly), 2, 0, 1,
        4);
    layout->addWidget(levels);
    layout->addStretch(1);
    return column;
}

QWidget* PictureEditor::MakePreviewColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* preview = new QGroupBox(tr("Preview"), column);
    auto* previewLayout = new QVBoxLayout(preview);
    mActualSize = new PreviewBox(preview);
    mActualSize->setFixedSize(kPictureWidth, kPictureHeight);
    mThreeTimes = new PreviewBox(preview);
    mThreeTimes->setFixedSize(3 * kPictureWidth, 3 * kPictureHeight);
    previewLayout->addWidget(new QLabel(tr("In the list"), preview));
    previewLayout->addWidget(mActualSize);
    previewLayout->addWidget(new QLabel(tr("In the preview"), preview));
    previewLayout->addWidget(mThreeTimes);
    layout->addWidget(preview);

    auto* picture = new QGroupBox(tr("Picture"), column);
    auto* commands = new QGridLayout(picture);
    const auto command = [this](const char* name) {
        return Button(findChild<QAction*>(QLatin1String(name)), Qt::ToolButtonTextOnly);
    };
    const auto arrow = [this](const char* name, ShiftDirection direction) {
        QAction* action = findChild<QAction*>(QLatin1String(name));
        action->setIcon(ShiftIcon(direction));
        return Button(action, Qt::ToolButtonIconOnly);
    };
    commands->addWidget(command("flipHorizontally"), 0, 0, 1, 3);
    commands->addWidget(command("flipVertically"), 1, 0, 1, 3);
    commands->addWidget(arrow("shiftUp", ShiftDirection::Up), 2, 1);
    commands->addWidget(arrow("shiftLeft", ShiftDirection::Left), 3, 0);
    commands->addWidget(new QLabel(tr("Shift"), picture), 3, 1, Qt::AlignCenter);
    commands->addWidget(arrow("shiftRight", ShiftDirection::Right), 3, 2);
    commands->addWidget(arrow("shiftDown", ShiftDirection::Down), 4, 1);
    commands->addWidget(command("invert"), 5, 0, 1, 3);
    commands->addWidget(command("clear"), 6, 0, 1, 3);
    layout->addWidget(picture);
    layout->addStretch(1);
    return column;
}

QBoxLayout* PictureEditor::MakeBottomRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(Button(mZoomOut, Qt::ToolButtonTextOnly));
    mZoomLabel = new QLabel(this);
    row->addWidget(mZoomLabel);
    row->addWidget(Button(mZoomIn, Qt::ToolButtonTextOnly));
    row->addWidget(Button(mGrid, Qt::ToolButtonTextOnly));
    mCursorLabel = new QLabel(this);
    row->addWidget(mCursorLabel);
    row->addStretch(1);
    row->addWidget(Button(mUndoAction, Qt::ToolButtonTextOnly));
    row->addWidget(Button(mRedoAction, Qt::ToolButtonTextOnly));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &PictureEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PictureEditor::reject);
    row->addWidget(buttons);
    return row;
}

void PictureEditor::ShowPicture(const PackedPicture& picture)
{
    mPicture = picture;
    mCanvas->SetPicture(picture);
    TBitmap drawn;
    UnpackPicture(picture, drawn);
    mActualSize->StretchDraw(drawn.Image());
    mThreeTimes->StretchDraw(drawn.Image());
}

void PictureEditor::Commit(const PackedPicture& before, const PackedPicture& after,
                           const QString& text)
{
    if (before == after) {
        ShowPicture(after);
        return;
    }
    auto step = std::make_unique<PictureStep>(
        text, before, after, [this](const PackedPicture& shown) { ShowPicture(shown); });
    mUndo.push(step.release()); // the stack owns its steps
}

void PictureEditor::Command(const QString& text, PackedPicture (*edit)(const PackedPicture&))
{
    EndStroke();
    Commit(mPicture, edit(mPicture), text);
}

void PictureEditor::StartStroke(QPoint cell, Qt::MouseButton button)
{
    EndStroke();
    const int level = mLevels[button == Qt::RightButton ? 1 : 0];
    if (mTool == PictureTool::Picker) {
        if (InPicture(cell))
            SetLevel(button, LevelAt(mPicture, cell.x(), cell.y()));
        return;
    }
    mStroke.emplace(mTool, mPicture, cell, level);
    ShowPicture(mStroke->Result());
    UpdateUndoActions();
}

void PictureEditor::MoveStroke(QPoint cell)
{
    if (!mStroke)
        return;
    mStroke->MoveTo(cell);
    ShowPicture(mStroke->Result());
}

void PictureEditor::EndStroke()
{
    if (!mStroke)
        return;
    const PictureStroke stroke = *mStroke;
    mStroke.reset();
    Commit(stroke.Start(), stroke.Result(), ToolName(stroke.Tool()));
    UpdateUndoActions();
}

void PictureEditor::UpdateUndoActions()
{
    // A stroke still held can be undone before it is a step of the history.
    mUndoAction->setEnabled(mStroke || mUndo.canUndo());
    mRedoAction->setEnabled(mUndo.canRedo());
}

void PictureEditor::PaintCursorCell()
{
    EndStroke();
    Commit(mPicture, PaintPixel(mPicture, mCanvas->CursorCell(), mLevels[0]), tr("Paint pixel"));
}

void PictureEditor::SetLevel(Qt::MouseButton button, int level)
{
    mLevels[button == Qt::RightButton ? 1 : 0] = level & 3;
    for (LevelSwatch* swatch : mSwatches)
        swatch->SetMarks(swatch->Level() == mLevels[0], swatch->Level() == mLevels[1]);
    mLevelsLabel->setText(
        tr("Left: %1\nRight: %2").arg(LevelName(mLevels[0]), LevelName(mLevels[1])));
}

void PictureEditor::ZoomTo(int zoom, QPoint anchor)
{
    // The canvas point under anchor stays where it is in the view.
    const int before = mCanvas->Zoom();
    const QPoint inView = mCanvas->mapTo(mScroll->viewport(), anchor);
    mCanvas->SetZoom(zoom);
    const QPoint moved = anchor * mCanvas->Zoom() / before;
    mScroll->horizontalScrollBar()->setValue(moved.x() - inView.x());
    mScroll->verticalScrollBar()->setValue(moved.y() - inView.y());
    mZoomLabel->setText(tr("%1 \u00d7").arg(mCanvas->Zoom()));
    mZoomIn->setEnabled(mCanvas->Zoom() < PictureCanvas::kMaxZoom);
    mZoomOut->setEnabled(mCanvas->Zoom() > PictureCanvas::kMinZoom);
}

void PictureEditor::ZoomBy(int steps)
{
    // From the keys, the cursor cell stays in place.
    ZoomTo(mCanvas->Zoom() + steps * PictureCanvas::kZoomStep,
           mCanvas->CellRect(mCanvas->CursorCell()).center());
}

void PictureEditor::ShowCursorCell(QPoint cell)
{
    mCursorLabel->setText(tr("Cursor %1, %2").arg(cell.x()).arg(cell.y()));
    const QPoint centre = mCanvas->CellRect(cell).center();
    mScroll->ensureVisible(centre.x(), centre.y(), mCanvas->Zoom(), mCanvas->Zoom());
}
