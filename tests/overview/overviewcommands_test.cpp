// The overview's commands on the records selected in it, each through its
// key, menu item or a drag of the cells: Delete, Duplicate, Move up, Move
// down, a drag to another place, Paste as new records, Set IDs..., Edit
// picture..., Copy and Export selected pictures.... Every change is compared
// with a plain copy of the base that the test keeps, is one step of the
// history, and is taken back by one undo with the selection it had.
#include "windowtest.h"

#include "testpictures.h"

#include "overviewactions.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "pictureedits.h"
#include "recordexchange.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "recordtransfer.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

const QString kOwnType = QString::fromLatin1(kRecordMimeType);

// The records the clipboard holds in the editor's own format.
std::vector<RecordContent> ClipboardRecords()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? RecordsFromExchangeBytes(data->data(kOwnType)) : std::vector<RecordContent>{};
}

// The records copied to the clipboard for Paste as new records: not in the
// base, with IDs of their own.
std::vector<RecordContent> Pasted()
{
    return {ContentOf(*PatternRecord(500, 11)), ContentOf(*PatternRecord(501, 13))};
}

using Rows = std::vector<int>;

// What the Set IDs dialog showed as it opened.
struct SetIDsSeen {
    QString text;     // what it says the records get
    int offered = -1; // the first ID it offered
};

// Answers the Set IDs dialog as a user does: "same" or "counting" chosen by
// its key (once the click the key gives a moment later has landed), the
// first ID typed over the one offered when given, then Enter, or Esc when
// not accept.
std::function<bool(QWidget*)> SetIDsAnswer(const QString& choice, const QString& first, bool accept,
                                           SetIDsSeen* seen)
{
    return [=](QWidget* dialog) {
        auto* box = dialog->findChild<QSpinBox*>(QStringLiteral("FirstID"));
        auto* same = dialog->findChild<QRadioButton*>(QStringLiteral("SameID"));
        auto* counting = dialog->findChild<QRadioButton*>(QStringLiteral("CountingIDs"));
        if (dialog->windowTitle() != QStringLiteral("Set IDs") || !box || !same || !counting ||
            !Activate(dialog))
            return false;
        seen->offered = box->value();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().endsWith(u':') && !label->buddy())
                seen->text = label->text();
        if (choice == QStringLiteral("same")) {
            TypeKeys(QStringLiteral("{Alt+O}"));
            if (!QTest::qWaitFor([same] { return same->isChecked(); }))
                return false;
        } else if (choice == QStringLiteral("counting")) {
            TypeKeys(QStringLiteral("{Alt+C}"));
            if (!QTest::qWaitFor([counting] { return counting->isChecked(); }))
                return false;
        }
        if (!first.isEmpty())
            TypeKeys(QStringLiteral("{Alt+I}{Ctrl+A}") + first);
        TypeKeys(accept ? QStringLiteral("{Return}") : QStringLiteral("{Escape}"));
        return !dialog->isVisible();
    };
}

} // namespace

class OverviewCommandsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void aCommandOnTheSelectionAndItsUndo_data();
    void aCommandOnTheSelectionAndItsUndo();
    void flipTurnsTheSelectedPicturesInOneStep_data();
    void flipTurnsTheSelectedPicturesInOneStep();
    void commandsOnlyWhereTheyCanAct();
    void copyPutsTheRecordsInRowOrder();
    void exportSelectedPicturesWritesTheSelection();
    void editPictureEditsTheCurrentRecord();

private:
    // Opens the overview on a base of eight records, IDs 10 to 80, and
    // selects the cells of rows by clicks: the first alone, the others with
    // Ctrl, the last one clicked current. False when that did not happen.
    [[nodiscard]] bool OpenAndSelect(const Rows& rows);
    // The selected cells dragged with the mouse from the cell of from and
    // dropped on the cell of row onto, on its right half or its left half.
    // False when no drag began or the drop was refused.
    [[nodiscard]] bool DragCells(int from, int onto, bool rightHalf);
    // Chooses the item of the overview's Edit menu by its keys.
    void ChooseFromEditMenu(Qt::Key item);

    OverviewWindow* mOverview = nullptr;
    std::vector<RecordContent> mBefore; // the base as it was opened
};

bool OverviewCommandsTest::OpenAndSelect(const Rows& rows)
{
    AddRecords(*mForm, std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80});
    mBefore = Contents(*mForm);
    mForm->LBQuillon->setFocus();
    mOverview = OpenOverview(*mForm);
    if (!mOverview)
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        ClickCell(mOverview->Grid(), rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    Rows sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    return mOverview->Grid()->SelectedRows() == sorted;
}

bool OverviewCommandsTest::DragCells(int from, int onto, bool rightHalf)
{
    OverviewGrid* grid = mOverview->Grid();
    QWidget* viewport = grid->viewport();
    const QPoint start = CellRect(grid, from).center();
    const QRect target = CellRect(grid, onto);
    const QPoint end(rightHalf ? target.right() - 4 : target.left() + 4, target.center().y());
    // The press on a selected cell keeps the selection; the pointer moved
    // far enough with the button held begins the drag. The offscreen
    // platform ends a drag at once, leaving the drop to the window system:
    // the drop is handed to the grid as Qt hands it on.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(2, 2));
    QTest::mouseMove(viewport, start + QPoint(QApplication::startDragDistance() + 4, 4));
    // Qt deletes the drag at the next turn of the event loop; the drop is
    // handed on before that.
    const QPointer<QDrag> drag = grid->findChild<QDrag*>();
    if (!drag || !drag->mimeData())
        return false;
    const bool dropped = DragAndDrop(viewport, end, *drag->mimeData(), Qt::MoveAction).dropped;
    return drag && dropped;
}

void OverviewCommandsTest::ChooseFromEditMenu(Qt::Key item)
{
    QTest::keyClick(mOverview, Qt::Key_E, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("OverviewEdit"));
    QTest::keyClick(menu, item);
}

void OverviewCommandsTest::aCommandOnTheSelectionAndItsUndo_data()
{
    // The selection by clicks (the first alone, then with Ctrl, the last
    // one clicked current); the command; the base afterwards as the rows of
    // the base before (and 100 + i for the i-th record pasted), with the IDs
    // they then hold where those differ; the selection afterwards.
    QTest::addColumn<Rows>("clicks");
    QTest::addColumn<QString>("command");
    QTest::addColumn<Rows>("sources");
    QTest::addColumn<Rows>("ids"); // empty: the records' own
    QTest::addColumn<Rows>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("undo"); // the Undo item's text; empty: no step

    const auto rows = [](std::initializer_list<int> list) { return Rows(list); };
    QTest::newRow("Del: one record") << rows({2}) << "{Del}" << rows({0, 1, 3, 4, 5, 6, 7})
                                     << rows({}) << rows({2}) << 2 << "&Undo Delete record";
    QTest::newRow("Del: records apart") << rows({6, 1, 4}) << "{Del}" << rows({0, 2, 3, 5, 7})
                                        << rows({}) << rows({1}) << 1 << "&Undo Delete records";
    QTest::newRow("Del: the last records") << rows({6, 7}) << "{Del}" << rows({0, 1, 2, 3, 4, 5})
                                           << rows({}) << rows({5}) << 5 << "&Undo Delete records";
    QTest::newRow("Del: all of them") << rows({3, 0, 1, 2, 4, 5, 6, 7}) << "{Del}" << rows({})
                                      << rows({}) << rows({}) << -1 << "&Undo Delete records";
    QTest::newRow("Ctrl+D: one record")
        << rows({2}) << "{Ctrl+D}" << rows({0, 1, 2, 2, 3, 4, 5, 6, 7}) << rows({}) << rows({3})
        << 3 << "&Undo Duplicate record";
    QTest::newRow("Ctrl+D: each copy behind its record")
        << rows({7, 1, 4}) << "{Ctrl+D}" << rows({0, 1, 1, 2, 3, 4, 4, 5, 6, 7, 7}) << rows({})
        << rows({2, 6, 10}) << 2 << "&Undo Duplicate records";
    QTest::newRow("Ctrl+Up: a block")
        << rows({2, 3}) << "{Ctrl+Up}" << rows({0, 2, 3, 1, 4, 5, 6, 7}) << rows({}) << rows({1, 2})
        << 1 << "&Undo Move records up";
    QTest::newRow("Ctrl+Up: records apart keep their order")
        << rows({1, 3, 5}) << "{Ctrl+Up}" << rows({1, 0, 3, 2, 5, 4, 6, 7}) << rows({})
        << rows({0, 2, 4}) << 0 << "&Undo Move records up";
    QTest::newRow("Ctrl+Up: the first record stays")
        << rows({0, 2}) << "{Ctrl+Up}" << rows({0, 2, 1, 3, 4, 5, 6, 7}) << rows({}) << rows({0, 1})
        << 0 << "&Undo Move records up";
    QTest::newRow("Ctrl+Up twice: one step")
        << rows({3, 4}) << "{Ctrl+Up}{Ctrl+Up}" << rows({0, 3, 4, 1, 2, 5, 6, 7}) << rows({})
        << rows({1, 2}) << 1 << "&Undo Move records up";
    QTest::newRow("Ctrl+Up: against the top")
        << rows({0, 1}) << "{Ctrl+Up}" << rows({0, 1, 2, 3, 4, 5, 6, 7}) << rows({}) << rows({0, 1})
        << 1 << "";
    QTest::newRow("Ctrl+Down: a block")
        << rows({5, 6}) << "{Ctrl+Down}" << rows({0, 1, 2, 3, 4, 7, 5, 6}) << rows({})
        << rows({6, 7}) << 6 << "&Undo Move records down";
    QTest::newRow("Ctrl+Down: the last record stays")
        << rows({7, 5}) << "{Ctrl+Down}" << rows({0, 1, 2, 3, 4, 6, 5, 7}) << rows({})
        << rows({6, 7}) << 6 << "&Undo Move records down";
    QTest::newRow("Ctrl+Down: against the end")
        << rows({6, 7}) << "{Ctrl+Down}" << rows({0, 1, 2, 3, 4, 5, 6, 7}) << rows({})
        << rows({6, 7}) << 7 << "";
    QTest::newRow("drag: a block onto a later cell")
        << rows({1, 2}) << "drag 6 left" << rows({0, 3, 4, 5, 1, 2, 6, 7}) << rows({})
        << rows({4, 5}) << 4 << "&Undo Move records";
    QTest::newRow("drag: onto the right half of a cell")
        << rows({1, 2}) << "drag 5 right" << rows({0, 3, 4, 5, 1, 2, 6, 7}) << rows({})
        << rows({4, 5}) << 4 << "&Undo Move records";
    QTest::newRow("drag: one record to the front")
        << rows({5}) << "drag 0 left" << rows({5, 0, 1, 2, 3, 4, 6, 7}) << rows({}) << rows({0})
        << 0 << "&Undo Move record";
    QTest::newRow("drag: records apart to the end")
        << rows({3, 0}) << "drag 7 right" << rows({1, 2, 4, 5, 6, 7, 0, 3}) << rows({})
        << rows({6, 7}) << 6 << "&Undo Move records";
    QTest::newRow("drag: onto itself")
        << rows({2, 3}) << "drag 3 right" << rows({0, 1, 2, 3, 4, 5, 6, 7}) << rows({})
        << rows({2, 3}) << 3 << "";
    QTest::newRow("Ctrl+Shift+V: in front of the current record")
        << rows({3}) << "{Ctrl+Shift+V}" << rows({0, 1, 2, 100, 101, 3, 4, 5, 6, 7}) << rows({})
        << rows({3, 4}) << 3 << "&Undo Paste as new records";
    QTest::newRow("Ctrl+Shift+V: several selected")
        << rows({1, 5}) << "{Ctrl+Shift+V}" << rows({0, 1, 2, 3, 4, 100, 101, 5, 6, 7}) << rows({})
        << rows({5, 6}) << 5 << "&Undo Paste as new records";
    QTest::newRow("Set IDs: one for all")
        << rows({4, 1, 3}) << "ids same 7" << rows({0, 1, 2, 3, 4, 5, 6, 7})
        << rows({10, 7, 30, 7, 7, 60, 70, 80}) << rows({1, 3, 4}) << 1 << "&Undo Set IDs";
    QTest::newRow("Set IDs: counting from the current ID")
        << rows({5, 2}) << "ids - -" << rows({0, 1, 2, 3, 4, 5, 6, 7})
        << rows({10, 20, 30, 40, 50, 31, 70, 80}) << rows({2, 5}) << 2 << "&Undo Set IDs";
    QTest::newRow("Set IDs: counting past 65535")
        << rows({0, 2, 5, 7}) << "ids counting 65534" << rows({0, 1, 2, 3, 4, 5, 6, 7})
        << rows({65534, 20, 65535, 40, 50, 0, 70, 1}) << rows({0, 2, 5, 7}) << 0 << "&Undo Set IDs";
    QTest::newRow("Set IDs: one record has the ID already")
        << rows({1, 2}) << "ids same 20" << rows({0, 1, 2, 3, 4, 5, 6, 7})
        << rows({10, 20, 20, 40, 50, 60, 70, 80}) << rows({1, 2}) << 1 << "&Undo Set IDs";
    QTest::newRow("Set IDs: every record has it")
        << rows({3, 1}) << "ids same 20" << rows({0, 1, 2, 3, 4, 5, 6, 7})
        << rows({10, 20, 30, 20, 50, 60, 70, 80}) << rows({1, 3}) << 1 << "&Undo Set IDs";
    QTest::newRow("Set IDs: nothing changes")
        << rows({1}) << "ids same 20" << rows({0, 1, 2, 3, 4, 5, 6, 7}) << rows({}) << rows({1})
        << 1 << "";
    QTest::newRow("Set IDs: cancelled")
        << rows({1, 2}) << "ids same 5 cancel" << rows({0, 1, 2, 3, 4, 5, 6, 7}) << rows({})
        << rows({1, 2}) << 2 << "";
}

void OverviewCommandsTest::aCommandOnTheSelectionAndItsUndo()
{
    QFETCH(Rows, clicks);
    QFETCH(QString, command);
    QFETCH(Rows, sources);
    QFETCH(Rows, ids);
    QFETCH(Rows, selected);
    QFETCH(int, current);
    QFETCH(QString, undo);

    QVERIFY(OpenAndSelect(clicks));
    OverviewGrid* grid = mOverview->Grid();
    const Rows selectedBefore = grid->SelectedRows();
    const int currentBefore = grid->CurrentRow();
    QCOMPARE(currentBefore, clicks.back());
    QGuiApplication::clipboard()->setMimeData(RecordsMimeData(Pasted()).release());

    if (command.startsWith(QStringLiteral("drag "))) {
        const QStringList parts = command.split(u' ');
        QVERIFY(DragCells(clicks.back(), parts[1].toInt(), parts[2] == QStringLiteral("right")));
    } else if (command.startsWith(QStringLiteral("ids "))) {
        // "ids CHOICE FIRST [cancel]", - for what the dialog offers.
        const QStringList parts = command.split(u' ');
        const auto given = [](const QString& part) { return part == u'-' ? QString() : part; };
        ModalAnswers answers(mOverview);
        SetIDsSeen seen;
        answers.Do(SetIDsAnswer(given(parts[1]), given(parts[2]), parts.size() < 4, &seen));
        ChooseFromEditMenu(Qt::Key_I);
        QVERIFY(answers.Finished());
        QCOMPARE(seen.text,
                 clicks.size() == 1
                     ? QStringLiteral("The selected record gets:")
                     : QStringLiteral("The %1 selected records get:").arg(selectedBefore.size()));
        // It offers the current record's ID.
        QCOMPARE(seen.offered, int(mBefore[std::size_t(currentBefore)].id));
    } else {
        TypeKeys(command);
    }

    // The base as the plain copy says, and the selection.
    std::vector<RecordContent> expected;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const int source = sources[i];
        expected.push_back(source >= 100 ? Pasted()[std::size_t(source - 100)]
                                         : mBefore[std::size_t(source)]);
        if (!ids.empty())
            expected.back().id = std::uint16_t(ids[i]);
    }
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(grid->SelectedRows(), selected);
    QCOMPARE(grid->CurrentRow(), current);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), current);
    QCOMPARE(Steps(), undo.isEmpty() ? 0 : 1);
    if (undo.isEmpty())
        return;
    QCOMPARE(mOverview->Commands().Undo->text(), undo);

    // One undo gives back the base and the selection; the current record is
    // one of those selected again.
    QVERIFY(Activate(mOverview));
    Press(Qt::Key_Z);
    QCOMPARE(Contents(*mForm), mBefore);
    QCOMPARE(grid->SelectedRows(), selectedBefore);
    QVERIFY(std::ranges::count(selectedBefore, grid->CurrentRow()) == 1);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), grid->CurrentRow());
    // And redo does it again.
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(grid->SelectedRows(), selected);
}

void OverviewCommandsTest::flipTurnsTheSelectedPicturesInOneStep_data()
{
    QTest::addColumn<Rows>("clicks");
    QTest::addColumn<bool>("horizontally");
    QTest::addColumn<bool>("twice"); // flipped back: two steps, the base as it was
    QTest::newRow("horizontally, one") << Rows{2} << true << false;
    QTest::newRow("horizontally, records apart") << Rows{6, 0, 3} << true << false;
    QTest::newRow("vertically, records apart") << Rows{1, 7, 4} << false << false;
    QTest::newRow("vertically, twice") << Rows{5, 2} << false << true;
}

void OverviewCommandsTest::flipTurnsTheSelectedPicturesInOneStep()
{
    QFETCH(Rows, clicks);
    QFETCH(bool, horizontally);
    QFETCH(bool, twice);
    QVERIFY(OpenAndSelect(clicks));
    OverviewGrid* grid = mOverview->Grid();
    const Rows selected = grid->SelectedRows();
    const int current = grid->CurrentRow();

    // From the Edit menu, then (twice) from the context menu.
    ChooseFromEditMenu(horizontally ? Qt::Key_F : Qt::Key_V);
    std::vector<RecordContent> expected = mBefore;
    for (const int row : selected) {
        PackedPicture& picture = expected[std::size_t(row)].picture;
        picture = horizontally ? FlipHorizontally(picture) : FlipVertically(picture);
        QVERIFY(picture != mBefore[std::size_t(row)].picture);
    }
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(grid->SelectedRows(), selected);
    QCOMPARE(Steps(), 1);
    QCOMPARE(mOverview->Commands().Undo->text(), horizontally
                                                     ? QStringLiteral("&Undo Flip horizontally")
                                                     : QStringLiteral("&Undo Flip vertically"));
    if (twice) {
        // A right click on the current cell, as the window system follows it.
        const QPoint at = CellRect(grid, current).center();
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &context);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTest::keyClick(menu, horizontally ? Qt::Key_F : Qt::Key_V);
        QCOMPARE(Contents(*mForm), mBefore);
        QCOMPARE(Steps(), 2);
        return;
    }

    // One undo gives back the pictures and the selection.
    QVERIFY(Activate(mOverview));
    Press(Qt::Key_Z);
    QCOMPARE(Contents(*mForm), mBefore);
    QCOMPARE(grid->SelectedRows(), selected);
    QVERIFY(std::ranges::count(selected, grid->CurrentRow()) == 1);
}

void OverviewCommandsTest::commandsOnlyWhereTheyCanAct()
{
    QVERIFY(OpenAndSelect({0, 1}));
    QVERIFY(!mOverview->Commands().MoveUp->isEnabled());
    QVERIFY(mOverview->Commands().MoveDown->isEnabled());
    ClickCell(mOverview->Grid(), 7);
    QVERIFY(mOverview->Commands().MoveUp->isEnabled());
    QVERIFY(!mOverview->Commands().MoveDown->isEnabled());
    // Nothing selected: the commands on a selection do nothing.
    const QRect last = CellRect(mOverview->Grid(), 7);
    QTest::mouseClick(mOverview->Grid()->viewport(), Qt::LeftButton, {},
                      QPoint(last.center().x(), last.bottom() + 10));
    QVERIFY(mOverview->Grid()->SelectedRows().empty());
    for (QAction* action :
         {mOverview->Commands().Delete, mOverview->Commands().Duplicate,
          mOverview->Commands().MoveUp, mOverview->Commands().MoveDown, mOverview->Commands().Copy,
          mOverview->Commands().SetIDs, mOverview->Commands().ExportSelected,
          mOverview->Commands().FlipHorizontally, mOverview->Commands().FlipVertically})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    TypeKeys(QStringLiteral("{Del}{Ctrl+D}{Ctrl+Up}{Ctrl+Down}"));
    QCOMPARE(Contents(*mForm), mBefore);
    QCOMPARE(Steps(), 0);
    // Paste as new records only with records or a picture on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("not a record"));
    QVERIFY(!mOverview->Commands().PasteAsNewRecords->isEnabled());
    QGuiApplication::clipboard()->setMimeData(RecordsMimeData(Pasted()).release());
    QVERIFY(mOverview->Commands().PasteAsNewRecords->isEnabled());
}

void OverviewCommandsTest::copyPutsTheRecordsInRowOrder()
{
    QVERIFY(OpenAndSelect({5, 1, 3}));
    Press(Qt::Key_C);
    const std::vector<RecordContent> copied = {mBefore[1], mBefore[3], mBefore[5]};
    QCOMPARE(ClipboardRecords(), copied);
    // The image, for any program: the first record's picture.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QImage image = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    QCOMPARE(LevelsShown(image.convertToFormat(QImage::Format_RGB32), 1), mBefore[1].picture);
    QCOMPARE(Steps(), 0);

    // Pasted in the main window: the records in order in front of its row.
    QVERIFY(Activate(mForm.get()));
    ClickRow(mForm->LBQuillon, 7);
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    std::vector<RecordContent> expected = mBefore;
    expected.insert(expected.begin() + 7, copied.begin(), copied.end());
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(mOverview->Grid()->CurrentRow(), 7);
}

void OverviewCommandsTest::exportSelectedPicturesWritesTheSelection()
{
    QVERIFY(OpenAndSelect({6, 1, 4}));
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("out")));
    auto answers = std::make_unique<ModalAnswers>(mOverview);
    DialogSeen seen;
    BoxSeen done;
    answers->TypeFileName(Path(QStringLiteral("out")), &seen, QStringLiteral("{Alt+C}{Ctrl+A}2"))
        .PressOk(&done);
    // From the cells' context menu, opened on a selected cell.
    OverviewGrid* grid = mOverview->Grid();
    const QPoint at = CellRect(grid, 4).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    // As the window system follows a click of the right button.
    QContextMenuEvent context(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &context);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(mOverview->Commands().ExportSelected));
    QTest::keyClick(menu, Qt::Key_X);
    QVERIFY(answers->Finished());
    answers.reset();
    QCOMPARE(seen.title, QStringLiteral("Export selected pictures"));
    QCOMPARE(done.title, QStringLiteral("Export selected pictures"));
    QVERIFY2(done.text.startsWith(QStringLiteral("3 pictures were written to ")),
             qPrintable(done.text));

    // The selected records only, named by their rows and IDs, at the scale
    // chosen.
    const QDir out(Path(QStringLiteral("out")));
    QCOMPARE(out.entryList(QDir::Files, QDir::Name),
             (QStringList{"002_ID00020.png", "005_ID00050.png", "007_ID00070.png"}));
    for (const int row : {1, 4, 6}) {
        QImageReader reader(out.filePath(QStringLiteral("%1_ID%2.png")
                                             .arg(row + 1, 3, 10, QLatin1Char('0'))
                                             .arg((row + 1) * 10, 5, 10, QLatin1Char('0'))));
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(LevelsShown(reader.read().convertToFormat(QImage::Format_RGB32), 2),
                 mBefore[std::size_t(row)].picture);
    }
    QCOMPARE(Steps(), 0);
    QCOMPARE(grid->SelectedRows(), (Rows{1, 4, 6}));

    // The main window's Export all pictures... keeps its own title.
    QVERIFY(Activate(mForm.get()));
    ModalAnswers all(mForm.get());
    DialogSeen allSeen;
    all.CancelDialog(&allSeen);
    mForm->ExportAllPictures1->trigger();
    QVERIFY(all.Finished());
    QCOMPARE(allSeen.title, QStringLiteral("Export all pictures"));
}

void OverviewCommandsTest::editPictureEditsTheCurrentRecord()
{
    QVERIFY(OpenAndSelect({1, 4}));
    ModalAnswers answers(mOverview);
    // White at the top-left pixel, then Enter applies.
    answers.TypeKeys(QStringLiteral("Edit picture - Row 5, ID 050"), QStringLiteral("3 {Return}"));
    Press(Qt::Key_E);
    QVERIFY(answers.Finished());
    std::vector<RecordContent> expected = mBefore;
    SetLevel(expected[4].picture, 0, 0, 3);
    QVERIFY(expected[4] != mBefore[4]);
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(Steps(), 1);
    QCOMPARE(mOverview->Commands().Undo->text(), QStringLiteral("&Undo Edit picture"));
    QCOMPARE(mOverview->Grid()->CurrentRow(), 4);
    Press(Qt::Key_Z);
    QCOMPARE(Contents(*mForm), mBefore);
    QCOMPARE(mOverview->Grid()->CurrentRow(), 4);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 4);
}

QTEST_MAIN(OverviewCommandsTest)
#include "overviewcommands_test.moc"
