#include "windowtest.h"

#include "basebytes.h"
#include "basefile.h"
#include "editorchoices.h"
#include "importpictures.h"
#include "layoutwait.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordfiltermodel.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUrl>

std::unique_ptr<TForm1> ShowForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!Activate(form.get()))
        return nullptr;
    return form;
}

bool Activate(QWidget* window)
{
    // The offscreen platform activates windows through queued events; the
    // ones still pending from a dialog that closed are let through first,
    // and those this activation sends after it, so that none of them undoes it.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QCoreApplication::processEvents();
    return window->isActiveWindow();
}

WindowTestCase::WindowTestCase() = default;
WindowTestCase::~WindowTestCase() = default;

void WindowTestCase::init()
{
    // Each test starts from the picture editor's first choices, whatever
    // an earlier one chose.
    ForgetEditorChoices();
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mForm = ShowForm();
    QVERIFY2(mForm, "the window did not become active");
}

void WindowTestCase::cleanup()
{
    mForm.reset();
    mDir.reset();
}

void WindowTestCase::OpenBase(const std::vector<int>& ids, const BlockList& blockIDs)
{
    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteBase(path, ids, blockIDs));
    mForm->OpenFile(path);
    QCOMPARE(RowIDs(*mForm), ids);
}

void WindowTestCase::OpenBase(const std::vector<int>& ids, int selected)
{
    OpenBase(ids);
    if (QTest::currentTestFailed())
        return;
    if (selected >= 0)
        ClickRow(mForm->LBQuillon, selected);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), selected);
    mForm->LBQuillon->setFocus();
}

QString WindowTestCase::SavePicture(const QString& name, const QImage& image)
{
    const QString path = Path(name);
    if (!image.save(path))
        return {};
    return path;
}

int WindowTestCase::Steps() const
{
    return mForm->Base().History().count();
}

ModalAnswers::ModalAnswers(QWidget* window) : mWindow(window)
{
    connect(&mTimer, &QTimer::timeout, this, &ModalAnswers::Poll);
    mTimer.start(10);
}

namespace {

DialogSeen SeeDialog(QFileDialog& dialog)
{
    DialogSeen seen;
    seen.seen = true;
    seen.name = dialog.objectName();
    seen.title = dialog.windowTitle();
    seen.filters = dialog.nameFilters();
    seen.selectedFilter = dialog.selectedNameFilter();
    seen.defaultSuffix = dialog.defaultSuffix();
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.startName = name->text();
    seen.folder = dialog.directory().absolutePath();
    seen.native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
    seen.confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    seen.ownedByWindow = qobject_cast<TForm1*>(dialog.parentWidget()) != nullptr;
    return seen;
}

} // namespace

ModalAnswers& ModalAnswers::TypeFileName(const QString& path, DialogSeen* seen,
                                         const QString& keysFirst)
{
    mAnswers.push_back([path, seen, keysFirst](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return false;
        if (seen)
            *seen = SeeDialog(*dialog);
        // The name field's completer lists matches as the folder is read, at
        // a moment of its own, and a list that is open takes the Enter key.
        name->setCompleter(nullptr);
        // Typing replaces the file selected in the list only when the name
        // field has the focus, as it has for a user.
        if (!Activate(dialog))
            return false;
        name->setFocus();
        if (!keysFirst.isEmpty()) {
            ::TypeKeys(keysFirst);
            name->setFocus();
        }
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) // refused: leave no dialog behind
            dialog->reject();
        return true;
    });
    return *this;
}

ModalAnswers& ModalAnswers::TypeExistingFileName(const QString& path, bool replace,
                                                 QString* question)
{
    mAnswers.push_back([path, replace, question](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !Activate(dialog))
            return false;
        // The question is a window of its own, opened inside the dialog's
        // Enter, and answered by the keyboard once it is open: Alt+Y for
        // Yes, Esc for No.
        auto answered = std::make_shared<bool>(false);
        auto* watch = new QTimer(dialog);
        watch->setInterval(10);
        QObject::connect(
            watch, &QTimer::timeout, dialog, [dialog, watch, replace, question, answered] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || box->parentWidget() != dialog || !Activate(box))
                    return;
                watch->stop();
                if (question)
                    *question = box->text();
                const QPointer<QMessageBox> shown(box);
                if (replace)
                    QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier);
                else
                    QTest::keyClick(box, Qt::Key_Escape);
                // A key with Alt presses its button a moment later.
                *answered = QTest::qWaitFor([shown] { return !shown || !shown->isVisible(); });
            });
        watch->start();
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        // No keeps the dialog open for another name; it is then cancelled.
        const bool stayed = dialog->isVisible();
        if (stayed)
            dialog->reject();
        delete watch;
        return *answered && stayed != replace;
    });
    return *this;
}

ModalAnswers& ModalAnswers::AnswerSaveChanges(QMessageBox::StandardButton answer, QString* question)
{
    mAnswers.push_back([answer, question](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->text().startsWith(QLatin1String("Save changes to ")) || !Activate(box))
            return false;
        if (question)
            *question = box->text();
        if (answer == QMessageBox::Save)
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QMessageBox::Cancel)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QAbstractButton* button = box->button(answer))
            QTest::mouseClick(button, Qt::LeftButton);
        return !box->isVisible();
    });
    return *this;
}

ModalAnswers& ModalAnswers::Do(std::function<bool(QWidget*)> answer)
{
    mAnswers.push_back(std::move(answer));
    return *this;
}

ModalAnswers& ModalAnswers::CancelDialog(DialogSeen* seen)
{
    mAnswers.push_back([seen](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        if (seen)
            *seen = SeeDialog(*dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        return !dialog->isVisible();
    });
    return *this;
}

ModalAnswers& ModalAnswers::ChooseFilterAndCancel(const QString& filter, DialogSeen* seen)
{
    mAnswers.push_back([filter, seen](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* types =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        if (!types || !Activate(dialog))
            return false;
        if (seen)
            *seen = SeeDialog(*dialog);
        types->setFocus();
        // The type box is a list the user steps through with the arrow keys.
        for (int step = 0; step < types->count() && types->currentText() != filter; ++step)
            QTest::keyClick(types, Qt::Key_Down);
        const bool chosen = types->currentText() == filter;
        QTest::keyClick(dialog, Qt::Key_Escape);
        return chosen && !dialog->isVisible();
    });
    return *this;
}

ModalAnswers& ModalAnswers::PressOk(BoxSeen* seen)
{
    mAnswers.push_back([seen](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        if (seen) {
            seen->seen = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            seen->hasOwner = box->parentWidget() != nullptr;
        }
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (!ok)
            return false;
        QTest::mouseClick(ok, Qt::LeftButton);
        return !box->isVisible();
    });
    return *this;
}

ModalAnswers& ModalAnswers::TypeKeys(const QString& title, const QString& keys)
{
    mAnswers.push_back([title, keys](QWidget* widget) {
        if (widget->windowTitle() != title || !Activate(widget))
            return false;
        ::TypeKeys(keys);
        return !widget->isVisible();
    });
    return *this;
}

namespace {

QWidget* OpenModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

} // namespace

bool ModalAnswers::Finished()
{
    const bool settled = Settled();
    const bool active = !mWindow || !mWindow->isVisible() || Activate(mWindow);
    return settled && active;
}

bool ModalAnswers::Settled()
{
    // A dialog opened from work the command queued counts as much as one
    // opened while it ran: that work is let through first.
    const auto queuedRan = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        this, [queuedRan] { *queuedRan = true; }, Qt::QueuedConnection);
    const bool settled =
        QTest::qWaitFor([&] { return *queuedRan && mAnswers.empty() && !OpenModal(); }, 5000);
    return settled && mUnexpected == 0 && mMisanswered == 0;
}

void ModalAnswers::Poll()
{
    // Guarded: an answer may run events in which the widget is deleted.
    const QPointer<QWidget> modal = OpenModal();
    if (!modal || modal == mAnswered)
        return;
    mAnswered = modal;
    if (mAnswers.empty()) {
        ++mUnexpected;
        modal->close();
        return;
    }
    const Answer answer = std::move(mAnswers.front());
    mAnswers.pop_front();
    if (!answer(modal)) {
        ++mMisanswered;
        if (modal)
            modal->close();
    }
    // The same dialog object opens again for a later command.
    if (!modal || !modal->isVisible())
        mAnswered = nullptr;
}

bool OpenThroughDialog(TForm1& form, const QString& path)
{
    ModalAnswers answers(&form);
    answers.TypeFileName(path);
    form.Open1->trigger();
    return answers.Finished();
}

bool PicturesTakenIn(const QObject& window)
{
    // A drop hands its files on once it is over; an import deletes itself
    // once it has handed its records on.
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&window] { return window.findChildren<PictureImport*>().isEmpty(); },
                           5000);
}

void TypeKeys(const QString& keys)
{
    for (qsizetype at = 0; at < keys.size();) {
        if (keys[at] != u'{') {
            Type(keys.mid(at, 1));
            ++at;
            continue;
        }
        const qsizetype close = keys.indexOf(u'}', at);
        const QKeyCombination key = QKeySequence::fromString(keys.mid(at + 1, close - at - 1))[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        at = close + 1;
    }
}

void Type(const QString& keys)
{
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QPoint RowPoint(OwnerDrawList* list, int row, double along)
{
    const QRect rect = list->ItemRect(row);
    return QPoint(rect.center().x(), rect.top() + int(rect.height() * along));
}

void PutOnClipboard(std::unique_ptr<QMimeData> data)
{
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::unique_ptr<QMimeData> ImageData(const QByteArray& bytes, const QString& type)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
}

void ClickRow(OwnerDrawList* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(row).center());
}

void DoubleClickRow(OwnerDrawList* list, int row)
{
    const QPoint at = list->ItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

std::unique_ptr<TQLRecord> PatternRecord(int id, int seed)
{
    auto record = std::make_unique<TQLRecord>();
    record->ID = std::uint16_t(id);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(record->PicData, x, y, (x / 6 + y / 5 + seed) % 4);
    UnpackPicture(record->PicData, *record);
    return record;
}

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool WriteBase(const QString& path, const std::vector<int>& ids, const BlockList& blockIDs)
{
    // The writer's layout, but with the block list as given: the writer would
    // tidy it.
    QByteArray bytes = Header(blockIDs);
    for (std::size_t i = 0; i < ids.size(); ++i)
        bytes += RecordBytes(ids[i], Block(PatternRecord(0, int(i))->PicData));
    return WriteFile(path, bytes);
}

bool WriteOldBase(const QString& path, const std::vector<int>& slotIDs, const BlockList* blockIDs)
{
    std::map<int, int> ids;
    for (std::size_t slot = 0; slot < slotIDs.size(); ++slot)
        ids[int(slot)] = slotIDs[slot];
    return WriteFile(path, OldBaseBytes(ids, blockIDs,
                                        [](int slot) { return PatternRecord(0, slot)->PicData; }));
}

ReadBack ReadBase(const QString& path)
{
    ReadBack back;
    RecordVector records;
    CapturedMessages messages;
    QString fileName;
    back.ok = LoadBase(path, records, back.blockIDs, fileName, messages);
    for (int row = 0; row < records.Count(); ++row) {
        back.ids.push_back(records.Record(row).ID);
        back.pictures.push_back(records.Record(row).PicData);
    }
    return back;
}

std::vector<int> RowIDs(const TForm1& form)
{
    std::vector<int> ids;
    for (int row = 0; row < form.Records().Count(); ++row)
        ids.push_back(form.Records().Record(row).ID);
    return ids;
}

void AddRecords(TForm1& form, const std::vector<int>& ids)
{
    std::vector<RecordContent> records;
    for (std::size_t i = 0; i < ids.size(); ++i)
        records.push_back(ContentOf(*PatternRecord(ids[i], int(i))));
    AddRecordContents(form, records);
}

void AddRecordContents(TForm1& form, const std::vector<RecordContent>& records)
{
    form.Base().InsertRecords(form.Records().Count(), records, QStringLiteral("Add"), {});
    // As a reader fills the list: no step of the history, no row selected.
    form.Base().History().clear();
    form.LBQuillon->SetItemIndex(-1);
    if (!LayoutKnownSoon(form.Records()))
        qWarning("the added records were not measured in time");
}

std::vector<RecordContent> Contents(const TForm1& form)
{
    std::vector<RecordContent> contents;
    for (int row = 0; row < form.Records().Count(); ++row)
        contents.push_back(ContentOf(form.Records().Record(row)));
    return contents;
}

std::vector<PackedPicture> Pictures(const TForm1& form)
{
    std::vector<PackedPicture> pictures;
    for (int row = 0; row < form.Records().Count(); ++row)
        pictures.push_back(form.Records().Record(row).PicData);
    return pictures;
}

OverviewWindow* OpenOverview(TForm1& form)
{
    if (!form.isActiveWindow() && !Activate(&form))
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &form, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    OverviewWindow* overview = form.Overview();
    if (!overview || !QTest::qWaitForWindowExposed(overview) ||
        !QTest::qWaitForWindowActive(overview))
        return nullptr;
    QCoreApplication::processEvents();
    return overview;
}

QRect CellRect(OverviewGrid* grid, int row)
{
    auto& shown = static_cast<RecordFilterModel&>(*grid->model());
    const QModelIndex cell = shown.mapFromSource(shown.sourceModel()->index(row, 0));
    if (!cell.isValid())
        return {};
    // Laid out now, as the view does before it paints.
    grid->doItemsLayout();
    grid->scrollTo(cell);
    return grid->visualRect(cell);
}

void ClickCell(OverviewGrid* grid, int row, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, CellRect(grid, row).center());
}

void LetRepaintsThrough()
{
    // A list lays its rows out again on a timer of its own and only then asks
    // for its repaint, so the event loop runs twice.
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    }
}

QImage OnScreen(QWidget* widget)
{
    // What the window system has of the window, not a fresh rendering: a view
    // that missed a change it should have repainted still shows the old one.
    // Read from the image the window is painted into, which the platform puts
    // on the screen (the offscreen platform's own grab of a window stops at
    // its size in logical pixels on a scaled screen).
    LetRepaintsThrough();
    QWidget* window = widget->window();
    const auto* painted = window->backingStore()
                              ? dynamic_cast<const QImage*>(window->backingStore()->paintDevice())
                              : nullptr;
    if (!painted)
        return {};
    const qreal scale = painted->devicePixelRatio();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QRect pixels(QPoint(qRound(area.left() * scale), qRound(area.top() * scale)),
                       QSize(qRound(area.width() * scale), qRound(area.height() * scale)));
    QImage shown = painted->copy(pixels).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    // One pixel an image pixel, as the widget's own coordinates count them.
    if (shown.size() != widget->size())
        shown = shown.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return shown;
}

QImage Shown(OwnerDrawList* list)
{
    return OnScreen(list->viewport());
}

QImage ThreeTimesEnlarged(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(picture.width() * 3, picture.height() * 3, Qt::IgnoreAspectRatio,
                Qt::FastTransformation);
}

QImage TextCell(const OwnerDrawList* list, const QString& text, QColor colour, QColor background)
{
    const QFontMetrics metrics(list->font());
    QImage cell(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    cell.fill(background);
    QPainter painter(&cell);
    painter.setFont(list->font());
    painter.setPen(colour);
    painter.drawText(cell.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    return cell;
}

bool Holds(const QImage& image, const QImage& part, QPoint offset)
{
    if (!image.rect().contains(QRect(offset, part.size())))
        return false;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (image.pixel(offset.x() + x, offset.y() + y) != part.pixel(x, y))
                return false;
    return true;
}

std::unique_ptr<QMimeData> FileData(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

DropSeen DragAndDrop(QWidget* over, QPoint at, const QMimeData& data, Qt::DropActions actions)
{
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, at);
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    while (!target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    DropSeen seen;
    if (!target->acceptDrops())
        return seen;
    seen.to = target;
    const QPoint local = target->mapFrom(window, inWindow);
    QDragEnterEvent enter(local, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return seen;
    QDragMoveEvent move(local, actions, &data, Qt::LeftButton, {});
    move.setDropAction(enter.dropAction());
    move.accept();
    QApplication::sendEvent(target, &move);
    seen.taken = move.isAccepted();
    if (!seen.taken) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return seen;
    }
    QDropEvent drop(local, actions, &data, Qt::LeftButton, {});
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(target, &drop);
    seen.dropped = drop.isAccepted();
    return seen;
}

namespace {

// Keeps the children a widget gains, among them the drags it starts: Qt
// makes each QDrag a child of its source and deletes it only once control is
// back in the event loop. A child is told while it is still being made, so
// it is kept as a plain object and looked at later.
class ChildCatcher final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            mChildren.append(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    QDrag* Drag() const
    {
        for (const QPointer<QObject>& child : mChildren)
            if (auto* drag = qobject_cast<QDrag*>(child.data()))
                return drag;
        return nullptr;
    }
    QList<QPointer<QObject>> mChildren;
};

} // namespace

DropSeen DragRowWithMouse(OwnerDrawList* list, int row, QPoint at)
{
    QWidget* viewport = list->viewport();
    const QPoint pressed = list->ItemRect(row).center();
    ChildCatcher catcher;
    list->installEventFilter(&catcher);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pressed);
    const int step = QApplication::startDragDistance() + 1;
    QTest::mouseMove(viewport, pressed + QPoint(0, at.y() > pressed.y() ? step : -step));
    list->removeEventFilter(&catcher);
    DropSeen seen;
    const QDrag* drag = catcher.Drag();
    if (drag && drag->mimeData())
        seen = DragAndDrop(viewport, at, *drag->mimeData(), drag->supportedActions());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    return seen;
}

bool ChooseFromMenu(QMenu* menu, QAction* item)
{
    const QKeyCombination mnemonic = QKeySequence::mnemonic(menu->title())[0];
    QTest::keyClick(QApplication::focusWidget(), mnemonic.key(), Qt::AltModifier);
    if (!QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }, 2000))
        return false;
    const QRect place = menu->actionGeometry(item);
    if (!menu->actions().contains(item) || place.isEmpty())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    // A disabled item leaves the menu open, and Esc then hands the keyboard
    // to the menu bar, which a second Esc gives back.
    for (int tries = 0; tries < 3 && (QApplication::activePopupWidget() ||
                                      qobject_cast<QMenuBar*>(QApplication::focusWidget()));
         ++tries) {
        QWidget* keys = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : QApplication::focusWidget();
        QTest::keyClick(keys, Qt::Key_Escape);
    }
    // The window is active again once the menu has gone, as a window manager
    // makes it.
    return !QApplication::activePopupWidget() && Activate(menu->parentWidget()->window());
}
