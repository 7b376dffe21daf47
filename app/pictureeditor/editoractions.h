#pragma once

#include "picturecommands.h"
#include "picturestroke.h"

#include <QObject>

#include <array>
#include <map>

class PictureDocument;
class QAction;
class QActionGroup;
class QMenuBar;
class QWidget;

// Every command of the picture editor as a QAction with its keys, made for
// the editor's window, which takes the keys wherever its focus is: the tools,
// the levels of the two mouse buttons, the picture commands, undo and redo,
// the clipboard and the selection, the records before and after, and the
// view's zoom and grid. The actions that act on the document act on it
// directly and follow it (the tool and levels checked, undo and redo enabled
// and named after their step, the selection's commands enabled while there
// is one); Copy and Cut put the selection on the system clipboard. Paste,
// the records and the view's actions only say they were triggered, for the
// editor to act on. FillMenuBar lists them all with their keys, which is
// where a user looks for them.
class EditorActions : public QObject {
    Q_OBJECT
public:
    EditorActions(PictureDocument& document, QWidget* window);

    QAction* Tool(PictureTool tool) const { return mTools.at(tool); }
    QActionGroup* Tools() const { return mToolGroup; }
    // The level actions of the left (0) and right (1) button.
    QAction* Level(int side, int level) const { return mLevels[side][level]; }
    QAction* SwapLevels() const { return mSwapLevels; }
    QAction* Command(PictureCommand command) const { return mCommands.at(command); }
    QAction* Undo() const { return mUndo; }
    QAction* Redo() const { return mRedo; }
    QAction* ZoomIn() const { return mZoomIn; }
    QAction* ZoomOut() const { return mZoomOut; }
    QAction* Grid() const { return mGrid; }
    QAction* Cut() const { return mCut; }
    QAction* Copy() const { return mCopy; }
    QAction* Paste() const { return mPaste; }
    QAction* SelectAll() const { return mSelectAll; }
    // Esc and Enter while there is a selection: a floating one is written
    // into the picture, a rectangle let go. Disabled without one, so that
    // the keys reach the dialog, which closes or applies.
    QAction* DropSelection() const { return mDropSelection; }
    QAction* PreviousRecord() const { return mPreviousRecord; }
    QAction* NextRecord() const { return mNextRecord; }

    void FillMenuBar(QMenuBar* bar) const;

private:
    QAction* Add(const QString& name, const QString& text, const QList<QKeySequence>& keys);
    void MakeToolActions();
    void MakeLevelActions();
    void MakeCommandActions();
    void MakeHistoryActions();
    void MakeViewActions();
    void MakeSelectionActions();
    void MakeRecordActions();
    void CopySelection();
    void ShowSelection();
    void ShowClipboard();
    void ShowTool();
    void ShowLevels();
    void ShowHistory();

    PictureDocument& mDocument;
    QWidget* mWindow;
    QActionGroup* mToolGroup = nullptr;
    std::map<PictureTool, QAction*> mTools;
    std::array<std::array<QAction*, 4>, 2> mLevels{};
    QAction* mSwapLevels = nullptr;
    std::map<PictureCommand, QAction*> mCommands;
    QAction* mUndo = nullptr;
    QAction* mRedo = nullptr;
    QAction* mZoomIn = nullptr;
    QAction* mZoomOut = nullptr;
    QAction* mGrid = nullptr;
    QAction* mCut = nullptr;
    QAction* mCopy = nullptr;
    QAction* mPaste = nullptr;
    QAction* mSelectAll = nullptr;
    QAction* mDropSelection = nullptr;
    QAction* mPreviousRecord = nullptr;
    QAction* mNextRecord = nullptr;
};
