/*
 * Builds the picture editor's actions once, in the constructor, and keeps them in step with the
 * document. Add makes an action and hangs it on the window; the Make methods connect its trigger
 * to the document where the document does the work, and connect the document's change signals to
 * the Show methods. The state stays in the document, and the Show methods copy it into check
 * marks, texts and enabled flags. They are also called once while the actions are made, since no
 * signal has come by then. FillMenuBar only arranges the finished actions.
 */
#include "editoractions.h"

#include "levelswatch.h"
#include "picturedocument.h"
#include "pictureicons.h"
#include "regionexchange.h"
#include "standardkeys.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QWidget>

namespace {

// "Pencil (P)": the tooltip names the key, as the menu does.
QString WithKey(const QString& text, const QList<QKeySequence>& keys)
{
    // The test guards first(), which needs a list that is not empty. Only the first key is shown,
    // so the order of the keys given to Add decides what the tooltip says.
    if (keys.isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text, keys.first().toString(QKeySequence::NativeText));
}

// One row of the tool table; name becomes the action's object name, while the label and the icon
// are looked up from the tool.
struct ToolKey {
    PictureTool tool;
    const char* name;
    QKeySequence key;
};

// The order of the rows is the order in the Tools menu, as the action group returns its actions in
// the order they were added. ShowTool looks the current tool up with at(), which throws for a tool
// that has no row here.
const ToolKey kToolKeys[] = {
    {PictureTool::Pencil, "pencilTool", Qt::Key_P},
    {PictureTool::Line, "lineTool", Qt::Key_L},
    {PictureTool::Rectangle, "rectangleTool", Qt::Key_R},
    {PictureTool::FilledRectangle, "filledRectangleTool", Qt::SHIFT | Qt::Key_R},
    {PictureTool::Fill, "fillTool", Qt::Key_F},
    {PictureTool::Picker, "pickerTool", Qt::Key_I},
    {PictureTool::Select, "selectTool", Qt::Key_S},
};

// One row of the command table. Its order does not reach the menu, which follows kPictureCommands,
// but a command listed there needs a row here, or at() throws in FillMenuBar.
struct CommandKey {
    PictureCommand command;
    const char* name;
    QKeySequence key;
};

// Clearing takes Ctrl with Del: Del alone is too easily pressed by accident
// (in the main window it deletes a record), and Shift+Del is Cut on several
// desktops.
const CommandKey kCommandKeys[] = {
    {PictureCommand::FlipHorizontally, "flipHorizontally", Qt::Key_H},
    {PictureCommand::FlipVertically, "flipVertically", Qt::Key_V},
    {PictureCommand::ShiftLeft, "shiftLeft", Qt::SHIFT | Qt::Key_Left},
    {PictureCommand::ShiftRight, "shiftRight", Qt::SHIFT | Qt::Key_Right},
    {PictureCommand::ShiftUp, "shiftUp", Qt::SHIFT | Qt::Key_Up},
    {PictureCommand::ShiftDown, "shiftDown", Qt::SHIFT | Qt::Key_Down},
    {PictureCommand::Invert, "invert", Qt::CTRL | Qt::Key_I},
    {PictureCommand::Clear, "clear", Qt::CTRL | Qt::Key_Delete},
};

} // namespace

// The window becomes the parent of this object and of the actions, and so deletes them. The
// document is held by reference and is not owned.
EditorActions::EditorActions(PictureDocument& document, QWidget* window)
    : QObject(window), mDocument(document), mWindow(window)
{
    MakeToolActions();
    MakeLevelActions();
    MakeCommandActions();
    MakeHistoryActions();
    MakeViewActions();
    MakeSelectionActions();
    MakeRecordActions();
}

QAction* EditorActions::Add(const QString& name, const QString& text,
                            const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, mWindow);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // A tooltip set explicitly no longer follows the text, so Undo keeps its short tooltip when
    // ShowHistory renames the action.
    action->setToolTip(WithKey(text, keys));
    // The keys work only for an action that belongs to a widget; on the window they work without a
    // menu or button that shows the action.
    mWindow->addAction(action);
    return action;
}

void EditorActions::MakeToolActions()
{
    // The group is exclusive by default: checking one tool unchecks the one before, so ShowTool
    // need only check.
    mToolGroup = new QActionGroup(this);
    for (const ToolKey& tool : kToolKeys) {
        QAction* action = Add(QLatin1String(tool.name), ToolName(tool.tool), {tool.key});
        action->setIcon(ToolIcon(tool.tool));
        action->setCheckable(true);
        mToolGroup->addAction(action);
        mTools[tool.tool] = action;
        // triggered, unlike toggled, is not sent by setChecked, so ShowTool cannot call back into
        // SetTool.
        connect(action, &QAction::triggered, this, [this, t = tool.tool] { mDocument.SetTool(t); });
    }
    connect(&mDocument, &PictureDocument::ToolChanged, this, &EditorActions::ShowTool);
    ShowTool();
}

void EditorActions::MakeLevelActions()
{
    // 0 to 3 for the left button's level, with Ctrl for the right one's.
    for (int side = 0; side < 2; ++side) {
        // A group for each mouse button, so that each side keeps its own checked level.
        auto* group = new QActionGroup(this);
        const Qt::MouseButton button = side == 0 ? Qt::LeftButton : Qt::RightButton;
        for (int level = 0; level < 4; ++level) {
            // The digit keys follow one another, so side 1 with level 2 gives Ctrl+2, under the
            // name rightLevel2. QKeyCombination gives both branches of the conditional the same
            // type.
            const QKeySequence key(side == 0 ? QKeyCombination(Qt::Key(Qt::Key_0 + level))
                                             : Qt::CTRL | Qt::Key(Qt::Key_0 + level));
            QAction* action =
                Add(QStringLiteral("%1Level%2")
                        .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                        .arg(level),
                    LevelName(level), {key});
            action->setCheckable(true);
            group->addAction(action);
            mLevels[side][level] = action;
            // button and level are captured by value, as the loop's variables are gone by the time
            // the action is triggered.
            connect(action, &QAction::triggered, this,
                    [this, button, level] { mDocument.SetLevel(button, level); });
        }
    }
    mSwapLevels = Add(QStringLiteral("swapLevels"), tr("Swap levels"), {Qt::Key_X});
    connect(mSwapLevels, &QAction::triggered, &mDocument, &PictureDocument::SwapLevels);
    connect(&mDocument, &PictureDocument::LevelsChanged, this, &EditorActions::ShowLevels);
    ShowLevels();
}

void EditorActions::MakeCommandActions()
{
    for (const CommandKey& command : kCommandKeys) {
        QAction* action =
            Add(QLatin1String(command.name), CommandName(command.command), {command.key});
        mCommands[command.command] = action;
        connect(action, &QAction::triggered, this,
                [this, c = command.command] { mDocument.Apply(c); });
    }
    // These lookups need the loop above to have filled the map.
    mCommands.at(PictureCommand::ShiftLeft)->setIcon(ShiftIcon(ShiftDirection::Left));
    mCommands.at(PictureCommand::ShiftRight)->setIcon(ShiftIcon(ShiftDirection::Right));
    mCommands.at(PictureCommand::ShiftUp)->setIcon(ShiftIcon(ShiftDirection::Up));
    mCommands.at(PictureCommand::ShiftDown)->setIcon(ShiftIcon(ShiftDirection::Down));
}

void EditorActions::MakeHistoryActions()
{
    mUndo = Add(QStringLiteral("undo"), tr("Undo"), UndoKeys());
    mRedo = Add(QStringLiteral("redo"), tr("Redo"), RedoKeys());
    // The buttons keep their short names while the menu names the step.
    mUndo->setIconText(tr("Undo"));
    mRedo->setIconText(tr("Redo"));
    connect(mUndo, &QAction::triggered, &mDocument, &PictureDocument::Undo);
    connect(mRedo, &QAction::triggered, &mDocument, &PictureDocument::Redo);
    connect(&mDocument, &PictureDocument::HistoryChanged, this, &EditorActions::ShowHistory);
    ShowHistory();
}

void EditorActions::MakeViewActions()
{
    // The = key zooms in as well, since on many keyboards + is the same key with Shift.
    mZoomIn = Add(QStringLiteral("zoomIn"), tr("Zoom in"),
                  {Qt::Key_Plus, Qt::Key_Equal, QKeySequence(QKeySequence::ZoomIn)});
    mZoomOut = Add(QStringLiteral("zoomOut"), tr("Zoom out"),
                   {Qt::Key_Minus, QKeySequence(QKeySequence::ZoomOut)});
    mGrid = Add(QStringLiteral("grid"), tr("Grid"), {Qt::Key_G});
    mGrid->setCheckable(true);
}

void EditorActions::MakeSelectionActions()
{
    mCut = Add(QStringLiteral("cut"), tr("Cut"), {Qt::CTRL | Qt::Key_X});
    mCopy = Add(QStringLiteral("copy"), tr("Copy"), {Qt::CTRL | Qt::Key_C});
    mPaste = Add(QStringLiteral("paste"), tr("Paste"), {Qt::CTRL | Qt::Key_V});
    mSelectAll = Add(QStringLiteral("selectAll"), tr("Select all"), {Qt::CTRL | Qt::Key_A});
    // Esc first, as the menu shows it: the key that lets a selection go.
    mDropSelection = Add(QStringLiteral("dropSelection"), tr("Drop selection"),
                         {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter});
    connect(mCopy, &QAction::triggered, this, &EditorActions::CopySelection);
    // The region is copied before the cut, because CopySelection reads it from the document's
    // selection.
    connect(mCut, &QAction::triggered, this, [this] {
        CopySelection();
        mDocument.CutSelection();
    });
    connect(mSelectAll, &QAction::triggered, &mDocument, &PictureDocument::SelectAll);
    connect(mDropSelection, &QAction::triggered, &mDocument, &PictureDocument::DropSelection);
    connect(&mDocument, &PictureDocument::SelectionChanged, this, &EditorActions::ShowSelection);
    // The clipboard is shared with other programs, so Paste follows what they copy too. It also
    // outlives this object; with this as the receiver, Qt drops the connection when the object
    // goes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &EditorActions::ShowClipboard);
    ShowSelection();
    ShowClipboard();
}

void EditorActions::MakeRecordActions()
{
    mPreviousRecord =
        Add(QStringLiteral("previousRecord"), tr("Previous record"), {Qt::Key_PageUp});
    mNextRecord = Add(QStringLiteral("nextRecord"), tr("Next record"), {Qt::Key_PageDown});
}

void EditorActions::CopySelection()
{
    // Without a selected region the clipboard keeps what it holds. setMimeData takes ownership of
    // the data, hence release().
    if (const std::optional<PictureRegion> region = mDocument.SelectedRegion())
        QGuiApplication::clipboard()->setMimeData(RegionMimeData(*region).release());
}

void EditorActions::FillMenuBar(QMenuBar* bar) const
{
    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addActions({mUndo, mRedo});
    edit->addSeparator();
    edit->addActions({mCut, mCopy, mPaste});
    edit->addSeparator();
    edit->addActions({mSelectAll, mDropSelection});

    QMenu* tools = bar->addMenu(tr("&Tools"));
    tools->addActions(mToolGroup->actions());
    tools->addSeparator();
    QMenu* left = tools->addMenu(tr("&Left button level"));
    QMenu* right = tools->addMenu(tr("&Right button level"));
    for (int level = 0; level < 4; ++level) {
        left->addAction(mLevels[0][level]);
        right->addAction(mLevels[1][level]);
    }
    tools->addAction(mSwapLevels);

    QMenu* picture = bar->addMenu(tr("&Picture"));
    for (const PictureCommand command : kPictureCommands) {
        // The separators go before these two commands wherever kPictureCommands has them, so
        // reordering that list changes the menu's groups.
        if (command == PictureCommand::ShiftLeft || command == PictureCommand::Invert)
            picture->addSeparator();
        picture->addAction(mCommands.at(command));
    }

    QMenu* view = bar->addMenu(tr("&View"));
    view->addActions({mZoomIn, mZoomOut});
    view->addSeparator();
    view->addAction(mGrid);

    QMenu* record = bar->addMenu(tr("&Record"));
    record->addActions({mPreviousRecord, mNextRecord});
}

void EditorActions::ShowTool()
{
    mTools.at(mDocument.Tool())->setChecked(true);
}

void EditorActions::ShowLevels()
{
    // The level is used as an index into four actions, so it must be 0 to 3.
    for (int side = 0; side < 2; ++side)
        mLevels[side][mDocument.Level(side == 0 ? Qt::LeftButton : Qt::RightButton)]->setChecked(
            true);
}

void EditorActions::ShowHistory()
{
    // Named after the step they would take, as the main window's are.
    const QString undo = mDocument.UndoText();
    const QString redo = mDocument.RedoText();
    mUndo->setEnabled(mDocument.CanUndo());
    mRedo->setEnabled(mDocument.CanRedo());
    // A step named "Paste" gives "Undo Paste"; an empty name leaves the plain "Undo".
    mUndo->setText(undo.isEmpty() ? tr("Undo") : tr("Undo %1").arg(undo));
    mRedo->setText(redo.isEmpty() ? tr("Redo") : tr("Redo %1").arg(redo));
}

// Select all and Paste are left alone, as neither needs a selection.
void EditorActions::ShowSelection()
{
    const bool selected = mDocument.Selection().has_value();
    mCut->setEnabled(selected);
    mCopy->setEnabled(selected);
    mDropSelection->setEnabled(selected);
}

void EditorActions::ShowClipboard()
{
    // mimeData() may return null. The data belongs to the clipboard and can go when its contents
    // change, so it is fetched afresh each time and not kept.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    mPaste->setEnabled(data && HoldsRegionOrPicture(*data));
}
