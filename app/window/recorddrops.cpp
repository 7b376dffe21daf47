#include "recorddrops.h"

#include "basedocument.h"
#include "ownerdrawlist.h"
#include "previewbox.h"
#include "recordexchange.h"
#include "sheetactions.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

namespace {

// The data of a row drag: the record in the editor's own format for any
// program, and for this window the list and row it comes from.
class RowDrag final : public QMimeData {
    Q_OBJECT
public:
    RowDrag(const OwnerDrawList& list, int row) : mList(&list), mRow(row) {}
    bool From(const OwnerDrawList* list) const { return mList == list; }
    int Row() const { return mRow; }

private:
    QPointer<const OwnerDrawList> mList;
    int mRow;
};

// The drop action a drag is answered with: ignored, or the one action the
// drop would take, when the source offers it. Files are only ever copied
// from, so that no source deletes what was dropped.
bool Answer(QDropEvent& event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction || !(event.possibleActions() & action)) {
        event.ignore();
        return false;
    }
    event.setDropAction(action);
    event.accept();
    return true;
}

} // namespace

std::unique_ptr<QMimeData> RowDragData(const OwnerDrawList& list, int row, const TQLRecord& record)
{
    auto data = std::make_unique<RowDrag>(list, row);
    data->setData(QString::fromLatin1(kRecordMimeType), ExchangeBytes({ContentOf(record)}));
    return data;
}

RecordDrops::RecordDrops(BaseDocument& base, OwnerDrawList& list, PreviewBox& preview,
                         QWidget& window)
    : QObject(&window), mBase(base), mList(list), mWindow(window)
{
    list.OnStartDrag = [this](int row) { StartRowDrag(row); };
    list.OnDragOver = [this](QDragMoveEvent& event) { ListDragOver(event); };
    list.OnDragDrop = [this](QDropEvent& event) {
        const Contents contents = Carried(event);
        Drop(event, ListTarget(contents, event.position().toPoint()), contents);
    };
    list.viewport()->setAcceptDrops(true);
    preview.setAcceptDrops(true);
    preview.OnDragOver = [this](QDragMoveEvent& event) { PreviewDragOver(event); };
    preview.OnDragDrop = [this](QDropEvent& event) {
        const Contents contents = Carried(event);
        Drop(event, PreviewTarget(contents), contents);
    };
    // Qt gives a drag to the widget under it that takes drops, never on to
    // its parents: the rows and the preview open a base themselves, and the
    // window takes drags over the rest of it.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool RecordDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &mWindow)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        WindowDragOver(*static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto& drop = *static_cast<QDropEvent*>(event);
        const Contents contents = Carried(drop);
        Drop(drop, WindowTarget(contents), contents);
        return true;
    }
    default:
        return false;
    }
}

const RecordDrops::Contents& RecordDrops::Carried(const QDropEvent& event)
{
    if (event.type() == QEvent::DragMove && event.mimeData() == mCarriedBy)
        return mCarried;
    mCarried = Read(*event.mimeData());
    mCarriedBy = event.type() == QEvent::Drop ? nullptr : event.mimeData();
    return mCarried;
}

RecordDrops::Contents RecordDrops::Read(const QMimeData& data) const
{
    using Kind = Contents::Kind;
    if (const auto* row = qobject_cast<const RowDrag*>(&data)) {
        if (!row->From(&mList) || row->Row() < 0 || row->Row() >= mList.Count())
            return {};
        return {Kind::Row, row->Row(), {}};
    }
    const DroppedFiles files = ClassifyDroppedFiles(data);
    switch (files.kind) {
    case DroppedFiles::Kind::Base:
        return {Kind::Base, -1, files.files};
    case DroppedFiles::Kind::Pictures:
        if (files.files.size() == 1 && SheetActions::IsSheetFile(files.files.front()))
            return {Kind::Sheet, -1, files.files};
        return {Kind::Pictures, -1, files.files};
    default:
        return {};
    }
}

RecordDrops::Target RecordDrops::ListTarget(const Contents& contents, QPoint at) const
{
    using Action = Target::Action;
    const OwnerDrawList& list = mList;
    const QModelIndex under = list.indexAt(at);
    if (contents.kind == Contents::Kind::Base || contents.kind == Contents::Kind::Sheet)
        return WindowTarget(contents);
    if (contents.kind == Contents::Kind::Pictures) {
        if (contents.files.size() == 1 && under.isValid())
            return {Action::SetPicture, under.row()};
        return {Action::Insert, under.isValid() ? under.row() : list.Count()};
    }
    if (contents.kind != Contents::Kind::Row)
        return {};
    int gap = list.Count();
    if (under.isValid()) {
        const QRect rect = list.visualRect(under);
        gap = under.row() + (at.y() - rect.top() >= rect.height() / 2 ? 1 : 0);
    }
    // The rows behind the record close up once it is taken out.
    const int to = gap > contents.row ? gap - 1 : gap;
    if (to == contents.row)
        return {};
    return {Action::Move, to};
}

RecordDrops::Target RecordDrops::PreviewTarget(const Contents& contents) const
{
    if (contents.kind == Contents::Kind::Base || contents.kind == Contents::Kind::Sheet)
        return WindowTarget(contents);
    const int selected = mList.ItemIndex();
    if (contents.kind != Contents::Kind::Pictures || contents.files.size() != 1 || selected < 0)
        return {};
    return {Target::Action::SetPicture, selected};
}

RecordDrops::Target RecordDrops::WindowTarget(const Contents& contents)
{
    if (contents.kind == Contents::Kind::Sheet)
        return {Target::Action::ImportSheet, -1};
    if (contents.kind != Contents::Kind::Base)
        return {};
    return {Target::Action::Open, -1};
}

void RecordDrops::StartRowDrag(int row)
{
    if (row < 0 || row >= mList.Count())
        return;
    const TQLRecord& record = mBase.Records().Record(row);
    // Qt deletes the drag once it is over.
    auto* drag = new QDrag(&mList);
    drag->setMimeData(RowDragData(mList, row, record).release());
    drag->setPixmap(QPixmap::fromImage(record.Image()));
    drag->setHotSpot(QPoint(kPictureWidth / 2, kPictureHeight / 2));
    drag->exec(Qt::MoveAction);
}

void RecordDrops::ListDragOver(QDragMoveEvent& event)
{
    using Kind = Contents::Kind;
    using Mark = OwnerDrawList::DropMark;
    OwnerDrawList& list = mList;
    const Contents contents = Carried(event);
    // A drag the rows take somewhere is taken in as it enters, so that the
    // moves that follow reach the rows; each move then says where it goes.
    if (event.type() == QEvent::DragEnter) {
        Answer(event, contents.kind == Kind::Row ? Qt::MoveAction
                      : contents.kind == Kind::Pictures || contents.kind == Kind::Base ||
                              contents.kind == Kind::Sheet
                          ? Qt::CopyAction
                          : Qt::IgnoreAction);
        return;
    }
    const Target target = ListTarget(contents, event.position().toPoint());
    switch (target.action) {
    case Target::Action::SetPicture:
        if (Answer(event, Qt::CopyAction))
            list.ShowDropMark(Mark::On, target.row);
        break;
    case Target::Action::Insert:
        if (Answer(event, Qt::CopyAction))
            list.ShowDropMark(Mark::Before, target.row);
        break;
    case Target::Action::Open:
    case Target::Action::ImportSheet:
        Answer(event, Qt::CopyAction);
        break;
    case Target::Action::Move:
        // The line goes where the record will be: behind the rows that close
        // up when it moves down.
        if (Answer(event, Qt::MoveAction))
            list.ShowDropMark(Mark::Before,
                              target.row > contents.row ? target.row + 1 : target.row);
        break;
    default:
        event.ignore();
    }
}

void RecordDrops::PreviewDragOver(QDragMoveEvent& event)
{
    const Target target = PreviewTarget(Carried(event));
    Answer(event, target.action == Target::Action::None ? Qt::IgnoreAction : Qt::CopyAction);
}

void RecordDrops::WindowDragOver(QDragMoveEvent& event)
{
    const Target target = WindowTarget(Carried(event));
    Answer(event, target.action == Target::Action::None ? Qt::IgnoreAction : Qt::CopyAction);
}

void RecordDrops::Drop(QDropEvent& event, const Target& target, const Contents& contents)
{
    using Action = Target::Action;
    const Qt::DropAction action = target.action == Action::None   ? Qt::IgnoreAction
                                  : target.action == Action::Move ? Qt::MoveAction
                                                                  : Qt::CopyAction;
    if (!Answer(event, action))
        return;
    if (target.action == Action::Move) {
        emit AboutToChange();
        const int gap = target.row > contents.row ? target.row + 1 : target.row;
        mBase.MoveRecordsTo({contents.row}, gap, QStringLiteral("Move record"));
        return;
    }
    // What the drop hands on is taken once it is over, so that neither the
    // reading of files nor a message the opening of a base shows keeps the
    // dragging program waiting.
    const QStringList files = contents.files;
    const int row = target.row;
    const bool onRecord = target.action == Action::SetPicture;
    QMetaObject::invokeMethod(
        this,
        [this, action = target.action, files, row, onRecord] {
            if (action == Action::Open)
                emit BaseDropped(files.front());
            else if (action == Action::ImportSheet)
                emit SheetDropped(files.front());
            else
                emit PicturesDropped(files, row, onRecord);
        },
        Qt::QueuedConnection);
}

#include "recorddrops.moc"
