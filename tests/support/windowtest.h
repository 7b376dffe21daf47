#pragma once

// Shared helpers of the window tests: a shown main window, the modal dialogs
// and message boxes it opens answered as a user would, and base files built
// in the test.
#include "blocklist.h"
#include "qlrecord.h"

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TForm1;
class OverviewGrid;
class OverviewWindow;
class OwnerDrawList;
class QAction;
class QFileDialog;
class QMenu;
class QMimeData;

// The main window, shown and active (so that focus moves run their events);
// nullptr when it did not become active.
std::unique_ptr<TForm1> ShowForm();

// Makes window the active window, as a window manager does when a window
// opens or a dialog above it closes; false when it did not become active.
[[nodiscard]] bool Activate(QWidget* window);

// What every window test function starts from: the main window, shown and
// active, and an empty folder for its files. Test classes derive from it, and
// Qt Test runs its init and cleanup around each of their test functions.
class WindowTestCase : public QObject {
    Q_OBJECT
public:
    WindowTestCase();
    ~WindowTestCase() override;

protected:
    QString Path(const QString& name) const { return mDir->filePath(name); }
    // Writes a base of pattern records with these IDs and block list and opens
    // it in the window, as Open... does.
    void OpenBase(const std::vector<int>& ids, const BlockList& blockIDs = {});
    // The same, then selects row `selected` with a click (none: -1) and gives
    // the record list the focus.
    void OpenBase(const std::vector<int>& ids, int selected);
    // Saves image in the test's folder under name; the path, or empty when
    // it could not be saved.
    QString SavePicture(const QString& name, const QImage& image);
    // The steps the base's history holds.
    int Steps() const;

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<TForm1> mForm;

private slots:
    void init();
    void cleanup();
};

// What a file dialog showed when it was answered.
struct DialogSeen {
    bool seen = false;
    QString name; // the dialog's object name, such as "OpenDialog1"
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString defaultSuffix;
    QString startName; // the name field as the dialog opened
    QString folder;    // the folder it showed
    bool native = true;
    bool confirmsOverwrite = true;
    bool ownedByWindow = false;
};

// What a message box showed when it was answered.
struct BoxSeen {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool hasOwner = false;
};

// Answers the modal widgets that open while a command runs, one answer each,
// in order. A modal widget that finds no answer left, or not the kind of
// widget its answer is for, is closed and counted, so that a test never hangs
// on it and never passes over it.
class ModalAnswers : public QObject {
    Q_OBJECT
public:
    // window: the window that gets the focus back once a dialog is done.
    explicit ModalAnswers(QWidget* window);

    // Types path into the file dialog's name field and presses Enter; with
    // keysFirst, types those first (as TypeKeys does), from the name field,
    // such as {Alt+C}3 for a choice the dialog adds.
    ModalAnswers& TypeFileName(const QString& path, DialogSeen* seen = nullptr,
                               const QString& keysFirst = {});
    // Types the name of a file that exists into a save dialog, presses
    // Enter, and answers the dialog's question whether to replace it: Yes
    // (Alt+Y) with replace, else No (Esc), after which the dialog is
    // cancelled. The question's text goes to question.
    ModalAnswers& TypeExistingFileName(const QString& path, bool replace,
                                       QString* question = nullptr);
    // Answers the question "Save changes to NAME?" as a user does: Enter for
    // Save (its default), a click on Discard, Esc for Cancel. Its text goes
    // to question.
    ModalAnswers& AnswerSaveChanges(QMessageBox::StandardButton answer,
                                    QString* question = nullptr);
    // Any other answer: true when it answered widget as a user would, and
    // left it closed.
    ModalAnswers& Do(std::function<bool(QWidget*)> answer);
    ModalAnswers& CancelDialog(DialogSeen* seen = nullptr);
    // Chooses filter in the file dialog's type box, then cancels.
    ModalAnswers& ChooseFilterAndCancel(const QString& filter, DialogSeen* seen = nullptr);
    // Presses OK in a message box.
    ModalAnswers& PressOk(BoxSeen* seen = nullptr);
    // Types keys (as TypeKeys does) into the modal window titled title, once
    // it is active; the keys are to close it.
    ModalAnswers& TypeKeys(const QString& title, const QString& keys);

    // Waits until whatever the command left queued has run, every answer was
    // used and no modal widget is open (at most five seconds), then gives the
    // focus back to the window, as a window manager does once a dialog has
    // closed. True when all that happened, each answer found the widget it
    // was for, nothing else opened and the window became active again.
    [[nodiscard]] bool Finished();
    // As Finished, but gives the focus back to no window: what holds the
    // focus afterwards is what the program gave it to.
    [[nodiscard]] bool Settled();
    int Unexpected() const { return mUnexpected; }

private:
    // An answer returns false when the widget was not the one it was for or
    // could not be answered as a user would.
    using Answer = std::function<bool(QWidget*)>;
    void Poll();

    QPointer<QWidget> mWindow;
    std::deque<Answer> mAnswers;
    QPointer<QWidget> mAnswered;
    int mUnexpected = 0;
    int mMisanswered = 0;
    QTimer mTimer;
};

// Opens path through Open..., typed into the dialog; true when the dialog
// took it and nothing else opened.
[[nodiscard]] bool OpenThroughDialog(TForm1& form, const QString& path);

// Waits until every picture file the window was handed (dropped, imported)
// has been read and taken in, at most five seconds; false when that did not
// happen.
[[nodiscard]] bool PicturesTakenIn(const QObject& window);

// Presses key with modifiers where the focus is.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
// Types keys, each into the control that has the focus at that moment.
void Type(const QString& keys);
// As Type, with named keys in braces as well, such as {End}, {Shift+Left} or
// {Ctrl+Z}.
void TypeKeys(const QString& keys);

// The place over a row: its upper or lower half, or its middle.
QPoint RowPoint(OwnerDrawList* list, int row, double along = 0.5);
// Clicks the middle of row in the list, as the user would.
void ClickRow(OwnerDrawList* list, int row);
void DoubleClickRow(OwnerDrawList* list, int row);

// A record with the given ID and a picture where pixel (x, y) has grey level
// (x / 6 + y / 5 + seed) % 4, so that pictures differ and every level occurs.
std::unique_ptr<TQLRecord> PatternRecord(int id, int seed);

// Writes a compressed base of the pattern records with these IDs.
// The block list is written as given, untidied.
bool WriteBase(const QString& path, const std::vector<int>& ids, const BlockList& blockIDs = {});
// Writes an old base with these slot IDs (0 marks an empty slot) and,
// when given, its block list.
bool WriteOldBase(const QString& path, const std::vector<int>& slotIDs,
                  const BlockList* blockIDs = nullptr);

struct ReadBack {
    bool ok = false;
    std::vector<int> ids;
    std::vector<PackedPicture> pictures;
    BlockList blockIDs{};
};
// Reads a base file back through the model's reader.
ReadBack ReadBase(const QString& path);

// The IDs of the window's records in row order.
std::vector<int> RowIDs(const TForm1& form);

// Adds pattern records with these IDs at the end of the window's list as a
// reader does: no step of the history, no row selected afterwards, and the
// events handled until what a save would write is known (many records are
// measured in idle turns).
void AddRecords(TForm1& form, const std::vector<int>& ids);
// The same with these records.
void AddRecordContents(TForm1& form, const std::vector<RecordContent>& records);
// The window's records in row order, IDs and pictures.
std::vector<RecordContent> Contents(const TForm1& form);
// The pictures of the window's records in row order.
std::vector<PackedPicture> Pictures(const TForm1& form);

// The overview opened from the main window as a user opens it: Ctrl+Shift+O
// where the focus is in the main window. Returns it once it is the active
// window, nullptr when it did not show or become active.
OverviewWindow* OpenOverview(TForm1& form);
// The cell of the base's row in the overview's grid, in its viewport's
// coordinates, scrolled into view first; empty when the filter hides it.
QRect CellRect(OverviewGrid* grid, int row);
// Clicks the middle of the cell of the base's row, with modifiers held.
void ClickCell(OverviewGrid* grid, int row, Qt::KeyboardModifiers modifiers = {});

// Lets the repaints posted so far through, with what they lay out first: a
// list lays its rows out again on a timer of its own and only then asks for
// its repaint. Once it returns, each window has put its last paint where the
// window system shows it.
void LetRepaintsThrough();
// What widget shows on the screen, as the window system has it: what the
// widget painted by itself, never a fresh rendering that would hide a missed
// repaint. Posted repaints are let through first.
QImage OnScreen(QWidget* widget);
// What the list's viewport shows, as OnScreen has it.
QImage Shown(OwnerDrawList* list);
// picture three times enlarged by whole pixels, as the preview shows it.
QImage ThreeTimesEnlarged(const QImage& picture);
// The text cell of text written with its top-left corner at `at` in the
// list's font, as the rows draw it, on background in colour.
QImage TextCell(const OwnerDrawList* list, const QString& text, QColor colour, QColor background);
// True when image holds part at offset.
bool Holds(const QImage& image, const QImage& part, QPoint offset);

// Puts data on the system clipboard, as another program's copy does.
void PutOnClipboard(std::unique_ptr<QMimeData> data);
// bytes under the MIME type type.
std::unique_ptr<QMimeData> ImageData(const QByteArray& bytes, const QString& type);

// Local files as a file manager's drag carries them.
std::unique_ptr<QMimeData> FileData(const QStringList& paths);

// What a drag showed and did.
struct DropSeen {
    bool taken = false;    // accepted while it was dragged
    bool dropped = false;  // accepted at the drop
    QWidget* to = nullptr; // the widget Qt gave it to
};

// Drags data over the window to at (in over's coordinates) and drops it, as
// Qt hands a drag to a window: to the widget under the pointer that takes
// drops, else the nearest of its parents that does, never on to another.
DropSeen DragAndDrop(QWidget* over, QPoint at, const QMimeData& data,
                     Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);

// Drags row of the list with the mouse to at (in the viewport's coordinates):
// presses the left button on the row and moves it by more than the drag
// distance, so that the list starts its own drag, then hands what that drag
// carries to the list as DragAndDrop does (the offscreen platform moves no
// drag by itself) and lets the button go. Nothing taken when the list
// started no drag.
DropSeen DragRowWithMouse(OwnerDrawList* list, int row, QPoint at);

// Chooses item from menu of the window's menu bar as a user does with the
// keyboard and the mouse: Alt and the menu's underlined letter open it, a
// click on the item chooses it. False when the menu did not open or the item
// is not in it; a disabled item is clicked all the same, and the menu then
// closed with Esc.
[[nodiscard]] bool ChooseFromMenu(QMenu* menu, QAction* item);
