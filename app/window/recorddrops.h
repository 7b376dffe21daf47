#pragma once

#include "recordtransfer.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

class BaseDocument;
class OwnerDrawList;
class PreviewBox;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class TQLRecord;

// Drag and drop in the editor's window, all in one place: what a drag
// carries, where over the window it may be dropped, and what the drop does.
//
// - Picture files dropped on a row give that row's record the picture, with
//   the window's conversion choices; one dropped below the last row, or
//   several dropped anywhere on the list, go in as new records with ID 0, in
//   front of the row under the drop or at the end below the last row.
//   Dropped on the preview, one picture file goes to the selected record.
// - A row dragged within the list moves its record in front of the row whose
//   upper half is under the drop, or behind the row whose lower half is.
// - One base, told by its content, dropped anywhere on the window is handed
//   on through BaseDropped, to be opened as Open... opens it.
// - One picture sheet, told by its text chunks (SheetActions::IsSheetFile),
//   dropped anywhere on the window is handed on through SheetDropped, to be
//   imported as Import sheet... imports it.
// A row moved is one step of the history, "Move record"; dropped files are
// handed on (BaseDropped, PicturesDropped) to be read once the drop is over,
// so that the drop returns at once. Anything else is refused while it is
// dragged, so the cursor shows it. Dropped files are copied from, never moved.
class RecordDrops final : public QObject {
    Q_OBJECT
public:
    // Binds the drags and drops of the record list, the preview and the rest
    // of window; a row dragged in the list moves its record in base.
    RecordDrops(BaseDocument& base, OwnerDrawList& list, PreviewBox& preview, QWidget& window);

signals:
    // A base was dropped; emitted once the drop is over, so that a message
    // its opening shows does not keep the dragging program waiting.
    void BaseDropped(const QString& path);
    // A picture sheet was dropped; emitted once the drop is over.
    void SheetDropped(const QString& path);
    // Picture files were dropped: one onto the record of row, or several
    // (or one below the rows) to go in as new records in front of row (the
    // end for the number of rows). Emitted once the drop is over: the files
    // are read after it.
    void PicturesDropped(const QStringList& files, int row, bool onRecord);
    // A drop is about to change the base (an ID being typed is stored first).
    void AboutToChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a drag carries.
    struct Contents {
        enum class Kind { Nothing, Row, Base, Pictures, Sheet };
        Kind kind = Kind::Nothing;
        int row = -1;      // Row: the row dragged
        QStringList files; // Base: the base; Pictures: the picture files; Sheet: the sheet
    };
    // What a drop at a place would do.
    struct Target {
        enum class Action { None, Open, Move, SetPicture, Insert, ImportSheet };
        Action action = Action::None;
        int row = -1; // Move, Insert: the row it goes to; SetPicture: the row
    };

    // What the drag of event carries: read as it enters and at the drop, and
    // taken from then on while it moves.
    const Contents& Carried(const QDropEvent& event);
    Contents Read(const QMimeData& data) const;
    Target ListTarget(const Contents& contents, QPoint at) const;
    Target PreviewTarget(const Contents& contents) const;
    static Target WindowTarget(const Contents& contents);

    void StartRowDrag(int row);
    void ListDragOver(QDragMoveEvent& event);
    void PreviewDragOver(QDragMoveEvent& event);
    void WindowDragOver(QDragMoveEvent& event);
    void Drop(QDropEvent& event, const Target& target, const Contents& contents);

    BaseDocument& mBase;
    OwnerDrawList& mList;
    QWidget& mWindow;
    const QMimeData* mCarriedBy = nullptr; // compared, never used
    Contents mCarried;
};

// What a row drag of row carries: the record in the editor's own format, and
// the list it comes from, so that only that list moves it.
std::unique_ptr<QMimeData> RowDragData(const OwnerDrawList& list, int row, const TQLRecord& record);
