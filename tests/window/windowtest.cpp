/*
 * Drives the program's window the way a user would, and makes and reads the files and pictures
 * that tests compare. A command that opens a modal dialog does not return until the dialog closes,
 * so a test queues its answers on a ModalAnswers first, then sends the key or click, then checks
 * Finished. A timer hands the queued answers out in order, one to each dialog. The remaining
 * helpers stand alone: input goes to the focused widget or a list's viewport, bases are written
 * byte by byte or through SaveBase, and images are matched pixel for pixel.
 */
#include "windowtest.h"

#include "basefile.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

std::unique_ptr<TForm1> ShowForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    Activate(form.get());
    return form;
}

void Activate(QWidget* window)
{
    // The offscreen platform activates windows through queued events; the
    // ones still pending from a dialog that closed are let through first.
    QTest::qWait(20);
    QApplication::setActiveWindow(window);
    // A window that stays inactive only logs a warning, and the test runs on; keys sent afterwards
    // may then miss it.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
}

ModalAnswers::ModalAnswers(QWidget* window) : mWindow(window)
{
    // The timer keeps firing inside a modal dialog's own event loop, while the test code that
    // opened the dialog is still waiting. That is what lets an answer reach it.
    connect(&mTimer, &QTimer::timeout, this, &ModalAnswers::Poll);
    mTimer.start(10);
}

namespace {

DialogSeen SeeDialog(QFileDialog& dialog)
{
    DialogSeen seen;
    seen.seen = true;
    seen.title = dialog.windowTitle();
    seen.filters = dialog.nameFilters();
    seen.selectedFilter = dialog.selectedNameFilter();
    seen.defaultSuffix = dialog.defaultSuffix();
    // The name field is found by the object name Qt gives it in its own file dialog. Without such
    // a field startName stays empty.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.startName = name->text();
    seen.native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
    seen.confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    seen.ownedByWindow = qobject_cast<TForm1*>(dialog.parentWidget()) != nullptr;
    return seen;
}

} // namespace

// Nothing is typed here: the answer runs later, from Poll. The path is captured by value, but seen
// is a bare pointer, so what it points to must outlive the dialog.
ModalAnswers& ModalAnswers::TypeFileName(const QString& path, DialogSeen* seen)
{
    mAnswers.push_back([path, seen](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // With no name field to type in, the widget is closed so that the command waiting on it
        // can return.
        if (!name) {
            widget->close();
            return;
        }
        if (seen)
            *seen = SeeDialog(*dialog);
        // The name field's completer lists matches as the folder is read, at
        // a moment of its own, and a list that is open takes the Enter key.
        name->setCompleter(nullptr);
        // Typing replaces the file selected in the list only when the name
        // field has the focus, as it has for a user.
        Activate(dialog);
        name->setFocus();
        // Selecting the suggested name first makes the typed path replace it instead of being
        // added to it.
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) // refused: leave no dialog behind
            dialog->reject();
    });
    return *this;
}

ModalAnswers& ModalAnswers::CancelDialog(DialogSeen* seen)
{
    // Takes whatever modal widget comes up, but fills seen only for a file dialog.
    mAnswers.push_back([seen](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog && seen)
            *seen = SeeDialog(*dialog);
        QTest::keyClick(widget, Qt::Key_Escape);
        if (widget->isVisible())
            widget->close();
    });
    return *this;
}

// The dialog's state is recorded before the filter is changed, so seen holds the filter selected
// at opening. Steps go downwards only and stop after as many presses as there are entries, so the
// wanted filter must lie at or below the current one.
ModalAnswers& ModalAnswers::ChooseFilterAndCancel(const QString& filter, DialogSeen* seen)
{
    mAnswers.push_back([filter, seen](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* types =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        if (types) {
            if (seen)
                *seen = SeeDialog(*dialog);
            Activate(dialog);
            types->setFocus();
            // The type box is a list the user steps through with the arrow keys.
            for (int step = 0; step < types->count() && types->currentText() != filter; ++step)
                QTest::keyClick(types, Qt::Key_Down);
        }
        QTest::keyClick(widget, Qt::Key_Escape);
        if (widget->isVisible())
            widget->close();
    });
    return *this;
}

ModalAnswers& ModalAnswers::PressOk(BoxSeen* seen)
{
    mAnswers.push_back([seen](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            widget->close();
            return;
        }
        // The box is read before OK is clicked, while it is still open.
        if (seen) {
            seen->seen = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            seen->hasOwner = box->parentWidget() != nullptr;
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        if (box->isVisible())
            box->close();
    });
    return *this;
}

// Meant to be called after the command has returned. It gives the window back its activation for
// the keys that follow, and is true only if every queued answer was used and no dialog came up
// without one.
bool ModalAnswers::Finished()
{
    if (mWindow && mWindow->isVisible() && !QApplication::activeModalWidget())
        Activate(mWindow);
    return mAnswers.empty() && mUnexpected == 0;
}

void ModalAnswers::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == mAnswered)
        return;
    // Marked before the answer runs, so a dialog that stays open is not given a second answer at
    // the next poll.
    mAnswered = modal;
    if (mAnswers.empty()) {
        // A dialog nobody queued an answer for is closed so the test does not hang, and counted so
        // that Finished reports it.
        ++mUnexpected;
        modal->close();
        return;
    }
    auto answer = std::move(mAnswers.front());
    mAnswers.pop_front();
    answer(modal);
    // The same dialog object opens again for a later command.
    if (!modal->isVisible())
        mAnswered = nullptr;
}

void Type(const QString& keys)
{
    // The focus is looked up again for each key, because a key may move it, as when the first one
    // opens an editor. Characters must be Latin-1.
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void ClickRow(OwnerDrawList* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(row).center());
}

void DoubleClickRow(OwnerDrawList* list, int row)
{
    // The point is taken once, so both clicks land on the same spot even if the first changes the
    // list.
    const QPoint at = list->ItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Draws cells 6 pixels wide and 5 high whose level steps through 0 to 3. With seed 0, pixel (13,
// 7) gets (2 + 1) % 4 = 3 and pixel (18, 7) gets (3 + 1) % 4 = 0. Seeds that differ by a multiple
// of 4 give the same picture.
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

bool WriteBase(const QString& path, const std::vector<int>& ids, const BlockList& blockIDs)
{
    RecordVector records;
    for (std::size_t i = 0; i < ids.size(); ++i)
        records.Append(PatternRecord(ids[i], int(i)));
    // SaveBase changes the list it is given, so it works on a copy and blockIDs keeps the order
    // asked for.
    BlockList tidied = blockIDs;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!SaveBase(buffer, records, tidied))
        return false;
    // The writer tidies the block list; put back the one asked for.
    QByteArray bytes = buffer.data();
    for (int i = 0; i < kBlockListSize; ++i) {
        // Entry i takes two bytes from 4 + 2 * i, low byte first: 300 in entry 1 puts 0x2C in byte
        // 6 and 0x01 in byte 7.
        bytes[4 + 2 * i] = char(blockIDs[std::size_t(i)] & 0xFF);
        bytes[5 + 2 * i] = char(blockIDs[std::size_t(i)] >> 8);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes 25 IDs, then 25 packed pictures, then the block list if one is given. Slots past the end
// of slotIDs get ID 0 but still a picture, and IDs beyond the 25th are dropped.
bool WriteOldBase(const QString& path, const std::vector<int>& slotIDs, const BlockList* blockIDs)
{
    QByteArray out;
    auto put16 = [&out](int value) {
        out.append(char(value & 0xFF));
        out.append(char((value >> 8) & 0xFF));
    };
    for (int slot = 0; slot < 25; ++slot)
        put16(slot < int(slotIDs.size()) ? slotIDs[std::size_t(slot)] : 0);
    for (int slot = 0; slot < 25; ++slot) {
        const auto record = PatternRecord(0, slot);
        out.append(reinterpret_cast<const char*>(record->PicData.data()), kPackedSize);
    }
    if (blockIDs)
        for (auto id : *blockIDs)
            put16(id);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// Check ok before the rest: rows are copied whether or not the load succeeded, and the loader's
// messages are discarded.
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
    // Lives until the function returns, so all the appends fall inside one bracket.
    UpdateBracket bracket(form.Records());
    for (std::size_t i = 0; i < ids.size(); ++i)
        form.Records().Append(PatternRecord(ids[i], int(i)));
}

QImage Shown(OwnerDrawList* list)
{
    // Grabs the viewport alone, without frame or scroll bars, in the same pixel format as TextCell
    // so that Holds can compare them.
    return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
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

// Demands an exact match at that one offset; it does not search. A part reaching past the image's
// edge counts as not held.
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
