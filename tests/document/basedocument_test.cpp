// The base in memory without a window: the document's file operations, its
// edit operations (each one step of the history, none when nothing changes),
// and the model signals and figures that the views follow.
#include "basebytes.h"
#include "basedocument.h"
#include "basefile.h"
#include "baseread.h"
#include "layoutwait.h"
#include "recordfiltermodel.h"
#include "recordqueries.h"

#include <QBuffer>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <random>
#include <set>

// QSignalSpy keeps a signal's arguments as QVariants, and value<RecordSelection>() needs the type
// declared to Qt. The macro specialises a Qt template, so it must stay in the global namespace,
// ahead of the first value<RecordSelection>() call.
Q_DECLARE_METATYPE(RecordSelection)

namespace {

// True when the file opened and took the whole array: write() returns the number of bytes
// accepted, or -1 on an error. An older file at path is truncated by the open. The file is closed
// on return, so a load can follow at once.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A base file of records with these IDs, each with a picture of its own.
QByteArray BaseBytes(const std::vector<int>& ids, const BlockList& blockIDs = {})
{
    QByteArray bytes = Header(blockIDs);
    // The seed is i + 1, so a base of n records uses the seeds 1 to n.
    for (std::size_t i = 0; i < ids.size(); ++i)
        bytes += RecordBytes(ids[i], Block(PartlyRandomPicture(20, unsigned(i + 1))));
    return bytes;
}

// Contents for inserts, seeded from i + 7: beside a base of up to six records from BaseBytes,
// whose seeds end at 6, the inserted pictures repeat none of its seeds. IDs are cut to 16 bits. A
// higher randomBytes makes a picture compress worse; 600 is used to fill a base past the limit of
// a save.
std::vector<RecordContent> Records(const std::vector<int>& ids, int randomBytes = 20)
{
    std::vector<RecordContent> records;
    for (std::size_t i = 0; i < ids.size(); ++i)
        records.push_back(
            {std::uint16_t(ids[i]), PartlyRandomPicture(randomBytes, unsigned(i + 7))});
    return records;
}

// Widens the IDs to int, so that a test can compare them with the same list it opened the base
// with.
std::vector<int> IDs(const RecordSource& records)
{
    std::vector<int> ids;
    for (int row = 0; row < records.Count(); ++row)
        ids.push_back(records.Record(row).ID);
    return ids;
}

// What a save writes of records: the layout it reports and the bytes of the
// limit used (the file less the last record's length word).
SaveLayout SavedLayout(const RecordSource& records)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BlockList ids{};
    SaveReport report;
    if (!SaveBase(buffer, records, ids, &report))
        return {};
    // With no record written there is no last length word to take off, and the limit used is the
    // whole output.
    SaveLayout layout{report.written, report.leftOut, report.firstLeftOut,
                      bytes.size() - (report.written > 0 ? 2 : 0)};
    // Without the limit, the same records one after another.
    layout.wanted = layout.used;
    // Goes on from the first row not written, which takes the rows written to be the first
    // report.written ones. Each row left out adds its compressed block and 4 bytes more; when none
    // is left out, wanted stays equal to used.
    for (int row = report.written; row < records.Count(); ++row)
        layout.wanted += 4 + Block(records.Record(row).PicData).size();
    return layout;
}

// The rows that dataChanged signals of spy covered.
std::set<int> RowsReported(const QSignalSpy& spy)
{
    // A set, because the tests pin which rows were reported and not in how many signals: ranges 0
    // to 2 and 2 to 2 give {0, 1, 2}. Both ends of a range are included, and columns are ignored.
    std::set<int> rows;
    for (const QList<QVariant>& signal : spy)
        for (int row = signal[0].toModelIndex().row(); row <= signal[1].toModelIndex().row(); ++row)
            rows.insert(row);
    return rows;
}

// What the record model keeps about its rows, worked out again from the rows
// alone; empty when they agree, else the first disagreement. The layout is
// compared with a save's only where withLayout: that save compresses every
// record again.
QString KeptCountsDiffer(const RecordListModel& records, bool withLayout = true)
{
    // Counted in a pass of its own: whether a row shares its picture can depend on a later row, so
    // no row can be judged before the whole list was seen. The key is the picture itself, so equal
    // pictures fall together wherever they stand.
    std::map<PackedPicture, int> rowsWithPicture;
    for (int row = 0; row < records.Count(); ++row)
        ++rowsWithPicture[records.Record(row).PicData];
    int unmeasured = 0;
    int sharing = 0;
    for (int row = 0; row < records.Count(); ++row) {
        // A negative block length marks a row whose picture has not been compressed for its size
        // yet.
        unmeasured += records.BlockLength(row) < 0 ? 1 : 0;
        const bool shared = rowsWithPicture[records.Record(row).PicData] > 1;
        sharing += shared ? 1 : 0;
        // The message gives the model's answer, which at this point is the opposite of shared.
        if (records.SharesPicture(row) != shared)
            return QStringLiteral("row %1 shares its picture: %2").arg(row).arg(!shared);
        // The search starts behind the row and comes back to the row itself when no other has its
        // ID. With IDs 1, 2, 1 the search from row 2 has to find row 0, so earlier rows count as
        // well.
        const bool duplicate = NextRowWithID(records, records.Record(row).ID, row) != row;
        if (records.HasDuplicateID(row) != duplicate)
            return QStringLiteral("row %1 has a duplicate ID: %2").arg(row).arg(!duplicate);
    }
    // In the messages from here on the first number is the one worked out from the rows, the
    // second the one the model keeps.
    if (records.Unmeasured() != unmeasured)
        return QStringLiteral("%1 rows to measure, not %2")
            .arg(unmeasured)
            .arg(records.Unmeasured());
    if (records.SharingPictures() != sharing)
        return QStringLiteral("%1 rows share a picture, not %2")
            .arg(sharing)
            .arg(records.SharingPictures());
    // The member gives the kept count, the free function of the same name counts the rows afresh.
    if (records.DuplicatedIDs() != DuplicatedIDs(records))
        return QStringLiteral("%1 duplicated IDs, not %2")
            .arg(DuplicatedIDs(records))
            .arg(records.DuplicatedIDs());
    if (records.OrderedByID() != IsOrderedByID(records))
        return QStringLiteral("in ID order: %1").arg(IsOrderedByID(records));
    // Until the blocks are measured the layout cannot match a save's, so it is compared only once
    // it is known. This is the costly check and therefore the last.
    if (withLayout && records.LayoutKnown() && records.Layout() != SavedLayout(records))
        return QStringLiteral("the layout is not what a save writes");
    return {};
}

// Rows picked at random, ascending, none twice.
std::vector<int> SomeRows(std::mt19937& random, int count, int most)
{
    std::set<int> rows;
    // Between 1 and the smaller of count and most: for count 3 and most 4, random() % 3 + 1 gives
    // 1 to 3. An empty list is answered first, since the remainder by zero is undefined. As wanted
    // never exceeds count, the loop below can always find enough different rows and ends.
    const int wanted = count == 0 ? 0 : int(random() % unsigned(std::min(count, most))) + 1;
    while (int(rows.size()) < wanted)
        rows.insert(int(random() % unsigned(count)));
    return {rows.begin(), rows.end()};
}

} // namespace

// Each test drives a BaseDocument through its public operations and compares the rows, the history
// and the signals with values written out in the test or worked out afresh from the rows. A slot
// whose name ends in _data supplies the table for the slot of the same name without the ending.
class BaseDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void aFailedReadLeavesTheBaseAsItWas_data();
    void aFailedReadLeavesTheBaseAsItWas();
    void whatNothingOnDiskHoldsCountsAsUnsaved();
    void editsThatChangeNothingMakeNoStep_data();
    void editsThatChangeNothingMakeNoStep();
    void keyboardMovesOfTheSameRecordsMerge();
    void ordersOfMoves_data();
    void ordersOfMoves();
    void whetherANudgeMovesAgreesWithItsOrder();
    void recordsComeAndGoInOneSignalARun();
    void aSelectionFollowsItsRecordsThroughAReorder();
    void stepsSelectWhatTheyTouched();
    void theFiguresFollowEveryChange();
    void rowsWhoseMarkingChangesAreReported();
    void manyPicturesChangeInOneStep();
    void theKeptCountsHoldThroughEveryKindOfChange();
    void whetherInIDOrderFollowsEachKindOfEdit_data();
    void whetherInIDOrderFollowsEachKindOfEdit();
    void sharedIDsAndPicturesAreReportedToTheRowsHoldingThem();
    void theFilterShowsRecordsSharingAPictureAsTheyChange();
    void aSelectionOfShownRowsNamesTheBasesRows_data();
    void aSelectionOfShownRowsNamesTheBasesRows();

private:
    // Opens a base of records with these IDs through the document.
    void Open(const std::vector<int>& ids, const BlockList& blockIDs = {});
    QString Path(const QString& name) const { return mDir->filePath(name); }

    // Declared before the document, so it is destroyed after it: the directory and its files
    // outlast the document when the test object goes.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<BaseDocument> mBase;
    // Handed to the loads as the receiver of their messages, so that no window is needed to show
    // them. The tests here judge a load by its result and by the state of the base, not by these
    // texts.
    CapturedMessages mMessages;
};

// Qt Test calls this before each test function and again before each row of its data, so no base,
// history or file carries over from one to the next. The messages live in a member that is not
// made anew and must be cleared by hand.
void BaseDocumentTest::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    mBase = std::make_unique<BaseDocument>();
    mMessages.texts.clear();
}

// Goes through a real file and LoadBase instead of inserting the records, so the test starts with
// an empty history, a base that counts as saved, and a file name. The null report says that the
// caller does not ask about damage.
void BaseDocumentTest::Open(const std::vector<int>& ids, const BlockList& blockIDs)
{
    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteFile(path, BaseBytes(ids, blockIDs)));
    QVERIFY(mBase->LoadBase(path, mMessages, nullptr));
    QCOMPARE(IDs(mBase->Records()), ids);
}

void BaseDocumentTest::aFailedReadLeavesTheBaseAsItWas_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<bool>("old");

    // The sum reads the literal up to its first zero, which gives 3 + 40 = 43 bytes; the length 44
    // takes in the zero that ends the joined array.
    QTest::newRow("no base") << QByteArray("QLX\0" + QByteArray(40, '\0'), 44) << false;
    QTest::newRow("too short") << QByteArray("QLN\0", 4) << false;
    // Four bytes of signature and five 16-bit values, 4 + 5 * 2 = 14 bytes, so the data ends
    // inside the header. The length must be given, as the array would otherwise end at the first
    // zero.
    QTest::newRow("header cut short") << QByteArray("QLN\0\1\0\2\0\3\0\4\0\5\0", 14) << false;
    QTest::newRow("no such file") << QByteArray() << false;
    QTest::newRow("old base of another size") << QByteArray(15051, '\0') << true;
    QTest::newRow("no such old base") << QByteArray() << true;
}

void BaseDocumentTest::aFailedReadLeavesTheBaseAsItWas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, old);

    Open({1, 2, 3}, {9, 8});
    // Leaves one step in the history and an unsaved base: with the block IDs and the file name
    // that gives a failed read something to lose in each of the places checked below.
    mBase->DeleteRecords({1}, QStringLiteral("Delete record"));
    const QString path = Path(QStringLiteral("other.bin"));
    // A null array, unlike an empty one, means that the file is not created at all, so the read
    // fails on opening it.
    if (!bytes.isNull())
        QVERIFY(WriteFile(path, bytes));

    // The spies are set up after the open and the delete, so that they count what the failed read
    // emits and nothing else.
    QSignalSpy reset(mBase->RecordRows(), &QAbstractItemModel::modelReset);
    QSignalSpy fileName(mBase.get(), &BaseDocument::FileNameChanged);
    QVERIFY(old ? !mBase->ImportOldBase(path, mMessages)
                : !mBase->LoadBase(path, mMessages, nullptr));
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 3}));
    QCOMPARE(mBase->BlockIDs(), (BlockList{9, 8}));
    QCOMPARE(mBase->FileName(), Path(QStringLiteral("base.bin")));
    QCOMPARE(mBase->History().count(), 1);
    QVERIFY(mBase->Unsaved());
    QCOMPARE(reset.count(), 0);
    QCOMPARE(fileName.count(), 0);
    // The kept step must also still fit the rows: undoing it brings record 2 back to its place.
    mBase->History().undo();
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 2, 3}));
}

void BaseDocumentTest::whatNothingOnDiskHoldsCountsAsUnsaved()
{
    QSignalSpy unsaved(mBase.get(), &BaseDocument::UnsavedChanged);
    // An old base: bound to no file, unsaved at every step of its history.
    const QString old = Path(QStringLiteral("old.bin"));
    QVERIFY(WriteFile(old, OldBaseBytes({{0, 5}, {3, 6}})));
    QVERIFY(mBase->ImportOldBase(old, mMessages));
    QVERIFY(mBase->FileName().isEmpty());
    QVERIFY(mBase->Unsaved());
    // The empty base before the import counted as saved, so the import is one change of that
    // state.
    QCOMPARE(unsaved.count(), 1);
    // The undo leads back to the start of the history, where a base read with LoadBase would count
    // as saved. An imported one must not.
    mBase->SetIDs({0}, {50}, QStringLiteral("Change ID"));
    mBase->History().undo();
    QVERIFY(mBase->Unsaved());

    // Saved whole: saved, and bound to the file.
    const QString path = Path(QStringLiteral("saved.bin"));
    QVERIFY(mBase->SaveBase(path, nullptr));
    QVERIFY(!mBase->Unsaved());
    QCOMPARE(mBase->FileName(), path);

    // Saved in part: the file matches no state of the history, also not the
    // one that was saved whole before.
    mBase->InsertRecords(0, Records(std::vector<int>(110, 1), 600), QStringLiteral("Fill"), {});
    SaveReport report;
    // A save that leaves records out still succeeds; the report is what tells that the file holds
    // less than the base.
    QVERIFY(mBase->SaveBase(path, &report));
    QVERIFY(report.leftOut > 0);
    QVERIFY(mBase->Unsaved());
    // Back to the two records that were saved whole at this path. The partial save has overwritten
    // that file since, so the state may not count as saved again.
    mBase->History().undo();
    QCOMPARE(mBase->Records().Count(), 2);
    QVERIFY(mBase->Unsaved());

    // A damaged file: the records before the damage, bound to no file.
    QByteArray damaged = BaseBytes({4, 5});
    damaged += RecordBytes(6, QByteArray("\x11\x00\x00", 3)); // no block
    QVERIFY(WriteFile(Path(QStringLiteral("damaged.bin")), damaged));
    LoadReport read;
    // Damage is not a failed read: the load returns true, replaces the base with the records it
    // could read, and tells of the damage in the report.
    QVERIFY(mBase->LoadBase(Path(QStringLiteral("damaged.bin")), mMessages, &read));
    QVERIFY(read.Damaged());
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{4, 5}));
    QVERIFY(mBase->FileName().isEmpty());
    QVERIFY(mBase->Unsaved());

    // A new base is nothing to save.
    mBase->ClearBase();
    QVERIFY(!mBase->Unsaved());
    QVERIFY(mBase->FileName().isEmpty());
}

void BaseDocumentTest::editsThatChangeNothingMakeNoStep_data()
{
    QTest::addColumn<QString>("edit");
    // The name serves both as the row's label and as the key that the test compares. A name
    // without a branch of its own ends up in the last branch, the one for "no records".
    for (const char* edit :
         {"same picture", "same pictures", "same ID", "same IDs", "move the first up",
          "move the last down", "move to where it is", "move behind itself", "sort sorted records",
          "same block entry", "no records"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

// Each branch asks for the state that is already there. Block entry 0 is 7 from the open, and the
// gaps 1 and 2 are the two edges of row 1, so dropping the row at either leaves the order alone.
void BaseDocumentTest::editsThatChangeNothingMakeNoStep()
{
    QFETCH(QString, edit);

    Open({1, 2, 3}, {7});
    const QByteArray before = SavedBytes(mBase->Records(), mBase->BlockIDs());
    const RecordListModel& records = mBase->Records();
    if (edit == QStringLiteral("same picture"))
        mBase->SetPicture(1, records.Record(1).PicData, QStringLiteral("Paste"));
    else if (edit == QStringLiteral("same pictures"))
        mBase->SetPictures({0, 2}, {records.Record(0).PicData, records.Record(2).PicData},
                           QStringLiteral("Paste"));
    else if (edit == QStringLiteral("same ID"))
        mBase->SetIDs({2}, {3}, QStringLiteral("Change ID"));
    else if (edit == QStringLiteral("same IDs"))
        mBase->SetIDs({0, 1, 2}, {1, 2, 3}, QStringLiteral("Set IDs"));
    else if (edit == QStringLiteral("move the first up"))
        mBase->MoveRecords({0}, -1, QStringLiteral("Move record up"));
    else if (edit == QStringLiteral("move the last down"))
        mBase->MoveRecords({1, 2}, 1, QStringLiteral("Move records down"));
    else if (edit == QStringLiteral("move to where it is"))
        mBase->MoveRecordsTo({1}, 1, QStringLiteral("Move record"));
    else if (edit == QStringLiteral("move behind itself"))
        mBase->MoveRecordsTo({1}, 2, QStringLiteral("Move record"));
    else if (edit == QStringLiteral("sort sorted records"))
        mBase->Reorder(OrderByID(records), QStringLiteral("Sort records by ID"), {});
    else if (edit == QStringLiteral("same block entry"))
        mBase->SetBlockEntry(0, 7);
    else {
        // Three edits in one data row: an empty list of rows or records must make no step,
        // whichever of them gets it.
        mBase->DeleteRecords({}, QStringLiteral("Delete"));
        mBase->DuplicateRecords({}, QStringLiteral("Duplicate"));
        mBase->InsertRecords(0, {}, QStringLiteral("Paste"), {});
    }
    QCOMPARE(mBase->History().count(), 0);
    QVERIFY(!mBase->Unsaved());
    // An empty history could still hide a change made past it, so the saved bytes are compared as
    // well.
    QCOMPARE(SavedBytes(mBase->Records(), mBase->BlockIDs()), before);
}

void BaseDocumentTest::keyboardMovesOfTheSameRecordsMerge()
{
    Open({1, 2, 3, 4, 5});
    QUndoStack& history = mBase->History();
    // Record 4 goes from row 3 to row 2, and the next call names it by its new row. Whether two
    // moves merge depends on the records moved, not on the row numbers, which differ from call to
    // call.
    mBase->MoveRecords({3}, -1, QStringLiteral("Move record up"));
    mBase->MoveRecords({2}, -1, QStringLiteral("Move record up"));
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 4, 2, 3, 5}));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.undoText(), QStringLiteral("Move record up"));
    // A move the other way still joins the step, but neither direction describes the whole any
    // more, so the text loses its "up".
    mBase->MoveRecords({1}, 1, QStringLiteral("Move record down"));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.undoText(), QStringLiteral("Move record"));
    // The merged step keeps the order before the first move and the one after the last: undo skips
    // the orders in between, and redo returns to 1, 2, 4, 3, 5.
    history.undo();
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 2, 3, 4, 5}));
    history.redo();
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 2, 4, 3, 5}));

    // Moved back where it started: no step is left, and the base is as saved.
    mBase->MoveRecords({2}, 1, QStringLiteral("Move record down"));
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 2, 3, 4, 5}));
    QCOMPARE(history.count(), 0);
    QVERIFY(!mBase->Unsaved());

    // Another record, or a move that is not by the keys, is a step of its own.
    mBase->MoveRecords({0}, 1, QStringLiteral("Move record down"));
    mBase->MoveRecords({4}, -1, QStringLiteral("Move record up"));
    // The first move takes record 1 and the second record 5, so they stay two steps although both
    // come from the keys.
    QCOMPARE(history.count(), 2);
    // Drops record 5, now at row 3, at the top; the key move after it takes the same record from
    // row 0. It is still a step of its own, because a move to a gap does not merge with one by the
    // keys: 2 + 2 = 4.
    mBase->MoveRecordsTo({3}, 0, QStringLiteral("Move record"));
    mBase->MoveRecords({0}, 1, QStringLiteral("Move record down"));
    QCOMPARE(history.count(), 4);
}

void BaseDocumentTest::ordersOfMoves_data()
{
    QTest::addColumn<QString>("move"); // "nudge" or "gap"
    QTest::addColumn<std::vector<int>>("rows");
    QTest::addColumn<int>("by"); // nudge: -1 or 1; gap: the gap
    // Entry i is the old row that stands at row i after the move: 0, 2, 1, 3, 4 puts old row 2
    // above old row 1.
    QTest::addColumn<std::vector<int>>("order");

    using V = std::vector<int>;
    QTest::newRow("one up") << "nudge" << V{2} << -1 << V{0, 2, 1, 3, 4};
    QTest::newRow("one down") << "nudge" << V{2} << 1 << V{0, 1, 3, 2, 4};
    QTest::newRow("a block up") << "nudge" << V{2, 3} << -1 << V{0, 2, 3, 1, 4};
    QTest::newRow("scattered up") << "nudge" << V{1, 3} << -1 << V{1, 0, 3, 2, 4};
    QTest::newRow("scattered down") << "nudge" << V{1, 3} << 1 << V{0, 2, 1, 4, 3};
    // Rows 0 and 1 have nowhere to go and stay, yet row 3 still moves past row 2. A selection that
    // is partly stuck is not refused as a whole.
    QTest::newRow("stuck at the top") << "nudge" << V{0, 1, 3} << -1 << V{0, 1, 3, 2, 4};
    QTest::newRow("stuck at the bottom") << "nudge" << V{1, 3, 4} << 1 << V{0, 2, 1, 3, 4};
    QTest::newRow("all") << "nudge" << V{0, 1, 2, 3, 4} << 1 << V{0, 1, 2, 3, 4};
    QTest::newRow("to the top") << "gap" << V{2, 4} << 0 << V{2, 4, 0, 1, 3};
    QTest::newRow("to the end") << "gap" << V{0, 2} << 5 << V{1, 3, 4, 0, 2};
    // The gap is counted in the list before the move: gap 2 lies between old rows 1 and 2. Old row
    // 1 therefore comes first, then the moved rows 0 and 4 in their own order, then 2 and 3.
    QTest::newRow("between") << "gap" << V{0, 4} << 2 << V{1, 0, 4, 2, 3};
    QTest::newRow("onto itself") << "gap" << V{1, 2} << 2 << V{0, 1, 2, 3, 4};
}

void BaseDocumentTest::ordersOfMoves()
{
    QFETCH(QString, move);
    QFETCH(std::vector<int>, rows);
    QFETCH(int, by);
    QFETCH(std::vector<int>, order);

    QCOMPARE(move == QStringLiteral("nudge") ? NudgeOrder(5, rows, by)
                                             : MoveToGapOrder(5, rows, by),
             order);
}

void BaseDocumentTest::whetherANudgeMovesAgreesWithItsOrder()
{
    // Every selection of lists of up to six rows, both ways: the answer from
    // the ends of the selection is the one the whole order gives.
    for (int count = 0; count <= 6; ++count)
        for (unsigned mask = 0; mask < (1u << count); ++mask) {
            // Bit n of mask selects row n, and the loop collects the rows in ascending order.
            // Count 0 has the single mask 0, the empty selection of an empty list. That makes 1 +
            // 2 + 4 + ... + 64 = 127 selections, each tried both ways.
            std::vector<int> rows;
            for (int row = 0; row < count; ++row)
                if (mask & (1u << row))
                    rows.push_back(row);
            for (const int by : {-1, 1})
                QVERIFY2(NudgeMoves(count, rows, by) == !IsIdentity(NudgeOrder(count, rows, by)),
                         qPrintable(QStringLiteral("count %1, rows %2, by %3")
                                        .arg(count)
                                        .arg(mask, 0, 2)
                                        .arg(by)));
        }
}

void BaseDocumentTest::recordsComeAndGoInOneSignalARun()
{
    Open({1, 2, 3});
    QAbstractItemModel* rows = mBase->RecordRows();
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

    mBase->InsertRecords(1, Records({7, 8, 9, 10}), QStringLiteral("Paste"), {});
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted[0][1].toInt(), 1);
    QCOMPARE(inserted[0][2].toInt(), 4);
    mBase->DuplicateRecords({0, 1}, QStringLiteral("Duplicate"));
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 1, 7, 7, 8, 9, 10, 2, 3}));
    // One signal from the paste and two from the duplicates, since each copy goes right behind its
    // original and the two copies are not neighbours.
    QCOMPARE(inserted.count(), 3); // rows 1 and 3, a run each
    mBase->DeleteRecords({2, 3, 4, 8}, QStringLiteral("Delete"));
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 1, 9, 10, 2}));
    // Rows 2 to 4 are one run and row 8 is another.
    QCOMPARE(removed.count(), 2);
    QCOMPARE(reset.count(), 0);

    // Many separate runs: one reset, the records exactly as one by one.
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i)
        ids.push_back(i);
    // The 300 new records go above the 5 that are there, 305 in all. Every even row from 0 to 304
    // is then deleted, 153 runs of one row each, for which the model resets once instead of
    // sending a signal for each run.
    mBase->InsertRecords(0, Records(ids), QStringLiteral("Paste"), {});
    std::vector<int> everyOther;
    for (int row = 0; row < mBase->Records().Count(); row += 2)
        everyOther.push_back(row);
    // Collected before the delete, while the odd rows can still be read at their old places.
    std::vector<int> expected;
    for (int row = 1; row < mBase->Records().Count(); row += 2)
        expected.push_back(mBase->Records().Record(row).ID);
    mBase->DeleteRecords(everyOther, QStringLiteral("Delete"));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(IDs(mBase->Records()), expected);
    mBase->History().undo();
    QCOMPARE(reset.count(), 2);
    QCOMPARE(mBase->Records().Count(), 305);
    // Row 300 is the first record behind the 300 pasted ones, so the undo has put the deleted rows
    // back between the right neighbours.
    QCOMPARE(mBase->Records().Record(300).ID, std::uint16_t(1));
}

void BaseDocumentTest::aSelectionFollowsItsRecordsThroughAReorder()
{
    Open({5, 3, 9, 1, 7});
    QAbstractItemModel* rows = mBase->RecordRows();
    QItemSelectionModel selection(rows);
    // The current row holds ID 9 and the other selected row ID 7. After sorting they stand at rows
    // 4 and 3.
    selection.setCurrentIndex(rows->index(2, 0), QItemSelectionModel::ClearAndSelect);
    selection.select(rows->index(4, 0), QItemSelectionModel::Select);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

    mBase->Reorder(OrderByID(mBase->Records()), QStringLiteral("Sort records by ID"), {});
    QCOMPARE(IDs(mBase->Records()), (std::vector<int>{1, 3, 5, 7, 9}));
    // A reset would make the selection model drop its selection. The model has to move its
    // persistent indexes along with the rows instead.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(selection.currentIndex().row(), 4); // ID 9
    QVERIFY(selection.isRowSelected(4) && selection.isRowSelected(3));
    QCOMPARE(selection.selectedRows().size(), 2);
    mBase->History().undo();
    QCOMPARE(selection.currentIndex().row(), 2);
    QVERIFY(selection.isRowSelected(2) && selection.isRowSelected(4));
}

void BaseDocumentTest::stepsSelectWhatTheyTouched()
{
    Open({1, 2, 3, 4});
    QSignalSpy asked(mBase.get(), &BaseDocument::SelectionRequested);
    // Takes the newest request out of the spy, so each check sees the request of the step just
    // made. The step must have sent one, since takeLast() needs a list that is not empty.
    const auto last = [&asked] { return asked.takeLast()[0].value<RecordSelection>(); };

    mBase->InsertRecords(1, Records({8, 9}), QStringLiteral("Paste"), RecordSelection::Single(3));
    // The pasted rows are selected with the first of them current. The selection given to
    // InsertRecords is the one from before the step, and the undo asks for it again.
    QCOMPARE(last(), (RecordSelection{{1, 2}, 1}));
    mBase->History().undo();
    QCOMPARE(last(), RecordSelection::Single(3));
    mBase->DeleteRecords({1, 3}, QStringLiteral("Delete"));
    // After a delete the row that moved up to the first deleted place is selected; undoing selects
    // the restored rows.
    QCOMPARE(last(), RecordSelection::Single(1));
    mBase->History().undo();
    QCOMPARE(last(), (RecordSelection{{1, 3}, 1}));
    mBase->DeleteRecords({3}, QStringLiteral("Delete"));
    QCOMPARE(last(), RecordSelection::Single(2)); // the new last row
    mBase->MoveRecords({0, 1}, 1, QStringLiteral("Move records down"));
    QCOMPARE(last(), (RecordSelection{{1, 2}, 1}));
    mBase->History().undo();
    QCOMPARE(last(), (RecordSelection{{0, 1}, 0}));
    mBase->Reorder({2, 0, 1}, QStringLiteral("Sort"), RecordSelection::Single(0));
    // The order 2, 0, 1 puts old row 0 at row 1, and the selection handed in follows its record
    // there.
    QCOMPARE(last(), RecordSelection::Single(1));
    mBase->SetIDs({0, 2}, {7, 7}, QStringLiteral("Set IDs"));
    QCOMPARE(last(), (RecordSelection{{0, 2}, 0}));

    QSignalSpy block(mBase.get(), &BaseDocument::BlockRowRequested);
    mBase->SetBlockEntry(4, 12);
    mBase->History().undo();
    // One request from the edit and one from its undo, both leading to the entry that changed.
    QCOMPARE(block.count(), 2);
    QCOMPARE(block[1][0].toInt(), 4);
}

void BaseDocumentTest::theFiguresFollowEveryChange()
{
    Open({1, 2, 3, 4});
    const RecordListModel& records = mBase->Records();
    // A base just read is measured in idle turns, however small: the window
    // shows its rows first.
    QVERIFY(!records.LayoutKnown());
    // While blocks are still unmeasured, no row is named as left out.
    QCOMPARE(records.Layout().firstLeftOut, -1);
    QVERIFY(LayoutKnownSoon(records));
    // Set up after the measuring, so that the count below comes from the edit and its undo.
    QSignalSpy figures(&records, &RecordListModel::FiguresChanged);
    QCOMPARE(records.Layout(), SavedLayout(records));

    // A picture that compresses worse: its block is measured again.
    mBase->SetPicture(2, RandomPicture(5), QStringLiteral("Paste"));
    // Read with no wait in between: after an edit this small the layout is up to date when the
    // call returns.
    QCOMPARE(records.Layout(), SavedLayout(records));
    mBase->History().undo();
    QCOMPARE(records.Layout(), SavedLayout(records));
    QVERIFY(figures.count() >= 2);

    // IDs used more than once, after ID edits, inserts, deletes and undo.
    QCOMPARE(records.DuplicatedIDs(), 0);
    // The IDs are now 2, 2, 3, 4. The figure counts IDs, not rows: the next edit gives 2, 2, 2, 4
    // and it stays 1.
    mBase->SetIDs({0}, {2}, QStringLiteral("Change ID"));
    QCOMPARE(records.DuplicatedIDs(), 1);
    mBase->SetIDs({2, 3}, {2, 4}, QStringLiteral("Set IDs"));
    QCOMPARE(records.DuplicatedIDs(), 1);
    mBase->SetIDs({3}, {9}, QStringLiteral("Change ID"));
    QCOMPARE(records.DuplicatedIDs(), 1);
    // Gives 2, 2, 2, 9, 9, two IDs used more than once. Deleting the first three rows leaves 9, 9
    // and thus one.
    mBase->DuplicateRecords({3}, QStringLiteral("Duplicate"));
    QCOMPARE(records.DuplicatedIDs(), 2);
    mBase->DeleteRecords({0, 1, 2}, QStringLiteral("Delete"));
    QCOMPARE(records.DuplicatedIDs(), 1);
    while (mBase->History().canUndo())
        mBase->History().undo();
    QCOMPARE(records.DuplicatedIDs(), DuplicatedIDs(records));
    QCOMPARE(records.DuplicatedIDs(), 0);
    QCOMPARE(records.Layout(), SavedLayout(records));
}

void BaseDocumentTest::rowsWhoseMarkingChangesAreReported()
{
    // 107 records of 611 bytes fit below the limit; the first takes a picture
    // that compresses well, which makes room for one more.
    mBase->InsertRecords(0, Records(std::vector<int>(110, 1), 600), QStringLiteral("Fill"), {});
    const RecordListModel& records = mBase->Records();
    const int limit = records.Layout().firstLeftOut;
    QCOMPARE(limit, SavedLayout(records).firstLeftOut);
    // Row limit + 1 must exist and be left out too, or the limit could not move on to it.
    QVERIFY(limit > 0 && limit < 109);

    QSignalSpy changed(mBase->RecordRows(), &QAbstractItemModel::dataChanged);
    PackedPicture white;
    white.fill(0xFF);
    mBase->SetPicture(0, white, QStringLiteral("Paste"));
    // The white picture's block is so much shorter that the old first row left out now fits, but
    // the one after it does not.
    QCOMPARE(records.Layout().firstLeftOut, limit + 1);
    // The changed row, and the rows whose marking changed: the old first row
    // left out (now saved) and the new one.
    QCOMPARE(RowsReported(changed), (std::set<int>{0, limit, limit + 1}));

    changed.clear();
    mBase->History().undo();
    QCOMPARE(records.Layout().firstLeftOut, limit);
    QCOMPARE(RowsReported(changed), (std::set<int>{0, limit, limit + 1}));

    // Nothing else moves the limit: a change below it reports its row alone.
    changed.clear();
    // With 107 records saved, limit is 107 and this is row 109, the last. The other rows still
    // share ID 1 among themselves, so none of them loses its duplicate marking.
    mBase->SetIDs({limit + 2}, {5}, QStringLiteral("Change ID"));
    QCOMPARE(RowsReported(changed), (std::set<int>{limit + 2}));
}

void BaseDocumentTest::manyPicturesChangeInOneStep()
{
    Open({1, 2, 3, 4});
    const RecordListModel& records = mBase->Records();
    // Copies of the contents, since the records themselves change with the edit.
    const std::vector<RecordContent> before = {
        ContentOf(records.Record(0)), ContentOf(records.Record(1)), ContentOf(records.Record(2)),
        ContentOf(records.Record(3))};
    QSignalSpy asked(mBase.get(), &BaseDocument::SelectionRequested);
    // Row 1 takes the picture it has: it is left out of the step.
    mBase->SetPictures({0, 1, 3}, {RandomPicture(1), before[1].picture, RandomPicture(2)},
                       QStringLiteral("Paste pictures"));
    QCOMPARE(mBase->History().count(), 1);
    QCOMPARE(mBase->History().undoText(), QStringLiteral("Paste pictures"));
    QCOMPARE(records.Record(0).PicData, RandomPicture(1));
    QCOMPARE(records.Record(1).PicData, before[1].picture);
    QCOMPARE(records.Record(2).PicData, before[2].picture);
    QCOMPARE(records.Record(3).PicData, RandomPicture(2));
    QCOMPARE(IDs(records), (std::vector<int>{1, 2, 3, 4}));
    // Row 1 is missing from the selection as well, because the step does not touch it.
    QCOMPARE(asked.takeLast()[0].value<RecordSelection>(), (RecordSelection{{0, 3}, 0}));
    QCOMPARE(records.Layout(), SavedLayout(records));
    mBase->History().undo();
    for (int row = 0; row < 4; ++row)
        QCOMPARE(ContentOf(records.Record(row)), before[std::size_t(row)]);
    QCOMPARE(records.Layout(), SavedLayout(records));
    mBase->History().redo();
    QCOMPARE(records.Record(3).PicData, RandomPicture(2));
}

// Random edits of every kind, undos and redos, on a base large enough to be
// measured in idle turns, with IDs and pictures drawn from small pools so
// that they are shared and stop being shared: after each, what the model
// keeps equals what the rows themselves give.
void BaseDocumentTest::theKeptCountsHoldThroughEveryKindOfChange()
{
    // A fixed seed, so that a step number in a failure message leads to the same edits when the
    // same build runs again.
    std::mt19937 random(11);
    // Seeds 0 to 11, so at most 12 different pictures. Seeds 1 to 11 are also those of the first
    // eleven rows of the opened base, so an edit can share a picture with a row that was read from
    // the file.
    const auto pictures = [&random](int count) {
        std::vector<PackedPicture> drawn;
        for (int i = 0; i < count; ++i)
            drawn.push_back(PartlyRandomPicture(20, random() % 12));
        return drawn;
    };
    const auto contents = [&](int count) {
        std::vector<RecordContent> drawn;
        for (const PackedPicture& picture : pictures(count))
            drawn.push_back({std::uint16_t(random() % 40), picture});
        return drawn;
    };
    std::vector<int> ids;
    // 700 rows draw from 40 IDs, so many IDs are shared from the start, while each row is read
    // with a picture seed of its own.
    for (int i = 0; i < 700; ++i)
        ids.push_back(int(random() % 40));
    Open(ids);
    const RecordListModel& records = mBase->Records();
    QVERIFY(!records.LayoutKnown()); // more than a change measures at once
    QCOMPARE(KeptCountsDiffer(records), QString());
    for (int step = 0; step < 300; ++step) {
        const int count = records.Count();
        // Picked before the edit is chosen, for the rows as they are now; it may be empty if the
        // base is. Every tenth step may take up to 60 rows, so that large scattered selections
        // occur too.
        const std::vector<int> rows = SomeRows(random, count, step % 10 == 0 ? 60 : 4);
        QString done;
        switch (random() % 10) {
        case 0:
            // The position can equal count, which appends. The + 1 also keeps the divisor above
            // zero when the base is empty.
            mBase->InsertRecords(int(random() % unsigned(count + 1)), contents(1 + step % 5),
                                 QStringLiteral("Paste"), {});
            done = QStringLiteral("insert");
            break;
        case 1:
            mBase->DeleteRecords(rows, QStringLiteral("Delete"));
            done = QStringLiteral("delete %1").arg(rows.size());
            break;
        case 2:
            // One ID drawn for the whole selection, so several rows come to share it in a single
            // step.
            mBase->SetIDs(rows,
                          std::vector<std::uint16_t>(rows.size(), std::uint16_t(random() % 40)),
                          QStringLiteral("Set IDs"));
            done = QStringLiteral("set IDs");
            break;
        case 3:
            mBase->SetPictures(rows, pictures(int(rows.size())), QStringLiteral("Paste"));
            done = QStringLiteral("set pictures");
            break;
        case 4:
            mBase->MoveRecords(rows, random() % 2 ? 1 : -1, QStringLiteral("Move"));
            done = QStringLiteral("move");
            break;
        case 5:
            // There is one gap more than there are rows, hence count + 1.
            mBase->MoveRecordsTo(rows, int(random() % unsigned(count + 1)), QStringLiteral("Move"));
            done = QStringLiteral("move to");
            break;
        case 6:
            mBase->Reorder(OrderByID(records), QStringLiteral("Sort"), {});
            done = QStringLiteral("sort");
            break;
        case 7:
            mBase->DuplicateRecords(rows, QStringLiteral("Duplicate"));
            done = QStringLiteral("duplicate");
            break;
        case 8:
            mBase->History().undo();
            done = QStringLiteral("undo");
            break;
        default:
            // Undo and redo do nothing when there is no step to take. An edit after an undo drops
            // the steps that could be redone, so this often leaves the base as it is, and the
            // counts must hold then too.
            mBase->History().redo();
            done = QStringLiteral("redo");
            break;
        }
        // Now and then an idle turn measures a share of the blocks.
        if (step % 3 == 0)
            QCoreApplication::processEvents();
        // The layout against a save's every tenth step and at the end: a
        // save laid out again each step takes minutes in the sanitizer build,
        // which maps a work area for every record it compresses.
        const QString differs = KeptCountsDiffer(records, step % 10 == 9);
        QVERIFY2(differs.isEmpty(),
                 qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(done, differs)));
    }
    // With the last blocks measured, the check at the end can also compare the layout, which it
    // passes over while rows are unmeasured.
    QVERIFY(LayoutKnownSoon(records));
    QCOMPARE(records.Unmeasured(), 0);
    QCOMPARE(KeptCountsDiffer(records), QString());
}

void BaseDocumentTest::whetherInIDOrderFollowsEachKindOfEdit_data()
{
    QTest::addColumn<std::vector<int>>("ids");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("ordered");

    using V = std::vector<int>;
    // Each edit changes the neighbours of the rows it touches.
    QTest::newRow("delete between two in order") << V{1, 5, 2} << "delete 1" << true;
    // Both neighbours of the removed row matter: the fall from 5 to 2 goes, but 3 and 2 now meet
    // and make a new one.
    QTest::newRow("delete between two out of order") << V{3, 5, 2} << "delete 1" << false;
    QTest::newRow("delete the last out of order") << V{1, 2, 0} << "delete 2" << true;
    QTest::newRow("insert out of order") << V{1, 3} << "insert 9 at 1" << false;
    QTest::newRow("insert in order") << V{1, 3} << "insert 2 at 1" << true;
    QTest::newRow("ID into order") << V{1, 5, 3} << "ID 2 at 1" << true;
    QTest::newRow("ID out of order") << V{1, 2, 3} << "ID 0 at 2" << false;
    QTest::newRow("move into order") << V{2, 1, 3} << "move 0 down" << true;
    // The edit gives 1, 2, 3, which is in order; the undo must bring back the earlier answer along
    // with the rows.
    QTest::newRow("undone") << V{2, 1, 3} << "move 0 down, undo" << false;
}

void BaseDocumentTest::whetherInIDOrderFollowsEachKindOfEdit()
{
    QFETCH(std::vector<int>, ids);
    QFETCH(QString, edit);
    QFETCH(bool, ordered);

    Open(ids);
    const QStringList words = edit.split(QLatin1Char(' '));
    // The second word is the row for "delete" and "move", but the new ID for "insert" and "ID",
    // which name their row in the last word. For a move the last word is no number and toInt()
    // gives 0, which that branch does not use.
    const int first = words.at(1).toInt();
    const int last = words.last().toInt();
    if (words.front() == QStringLiteral("delete"))
        mBase->DeleteRecords({first}, QStringLiteral("Delete"));
    else if (words.front() == QStringLiteral("insert"))
        mBase->InsertRecords(last, Records({first}), QStringLiteral("Paste"), {});
    else if (words.front() == QStringLiteral("ID"))
        mBase->SetIDs({last}, {std::uint16_t(first)}, QStringLiteral("Change ID"));
    else
        mBase->MoveRecords({first}, 1, QStringLiteral("Move record down"));
    if (edit.endsWith(QStringLiteral("undo")))
        mBase->History().undo();
    QCOMPARE(mBase->Records().OrderedByID(), ordered);
    // The rows counted afresh must agree with the table too, so a wrong entry in the table cannot
    // pass for a wrong answer of the model.
    QCOMPARE(IsOrderedByID(mBase->Records()), ordered);
}

// A row's duplicate-ID and same-picture marking changes with changes to
// other rows: those rows are reported changed, and their data says so.
void BaseDocumentTest::sharedIDsAndPicturesAreReportedToTheRowsHoldingThem()
{
    Open({1, 2, 3, 4, 5});
    const RecordListModel& records = mBase->Records();
    QSignalSpy changed(mBase->RecordRows(), &QAbstractItemModel::dataChanged);
    // Asks through the data roles, as a view does, and not through the model's own functions.
    const auto duplicate = [&records](int row) {
        return records.index(row, 0).data(RecordListModel::DuplicateIDRole).toBool();
    };
    const auto shares = [&records](int row) {
        return records.index(row, 0).data(RecordListModel::SharesPictureRole).toBool();
    };

    mBase->SetIDs({4}, {2}, QStringLiteral("Change ID"));
    // Row 1 was not edited, but the ID it had alone is now shared with row 4, so its marking
    // changes as well.
    QCOMPARE(RowsReported(changed), (std::set<int>{1, 4}));
    QVERIFY(duplicate(1) && duplicate(4) && !duplicate(0));
    QCOMPARE(records.index(1, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Row 2, ID 002, duplicate ID"));
    changed.clear();
    mBase->DeleteRecords({4}, QStringLiteral("Delete"));
    QCOMPARE(RowsReported(changed), (std::set<int>{1}));
    QVERIFY(!duplicate(1));

    changed.clear();
    mBase->SetPicture(3, records.Record(0).PicData, QStringLiteral("Paste"));
    QCOMPARE(RowsReported(changed), (std::set<int>{0, 3}));
    QVERIFY(shares(0) && shares(3) && !shares(1));
    QCOMPARE(records.SharingPictures(), 2);
    changed.clear();
    mBase->DuplicateRecords({0}, QStringLiteral("Duplicate"));
    // The copy comes to stand at row 1 with the ID and the picture of row 0; the earlier partner
    // has moved to row 4.
    QCOMPARE(records.SharingPictures(), 3);
    QVERIFY(duplicate(0) && duplicate(1));
    changed.clear();
    mBase->History().undo();
    QCOMPARE(records.SharingPictures(), 2);
    // Row 0 loses its duplicate ID with the copy. Its partner, back at row 3, still shares a
    // picture with it, so nothing about that row's marking changes.
    QCOMPARE(RowsReported(changed), (std::set<int>{0}));
    QVERIFY(!duplicate(0));
    changed.clear();
    mBase->History().undo();
    QCOMPARE(RowsReported(changed), (std::set<int>{0, 3}));
    QCOMPARE(records.SharingPictures(), 0);
}

void BaseDocumentTest::aSelectionOfShownRowsNamesTheBasesRows_data()
{
    QTest::addColumn<QString>("ids");           // the filter's text
    QTest::addColumn<bool>("duplicates");       // the duplicate IDs switch
    QTest::addColumn<std::vector<int>>("rows"); // of the first and third rows shown

    using V = std::vector<int>;
    // The base has the IDs 1, 2, 3, 2, 4, 4, 5, 5. "3-9" shows rows 2, 4, 5, 6, 7, whose first and
    // third are 2 and 5; the duplicates are rows 1, 3, 4, 5, 6, 7, giving 1 and 4; both together
    // show rows 4 to 7, giving 4 and 6.
    QTest::newRow("nothing filtered") << QString() << false << V{0, 2};
    QTest::newRow("IDs") << QStringLiteral("3-9") << false << V{2, 5};
    QTest::newRow("duplicate IDs") << QString() << true << V{1, 4};
    QTest::newRow("both") << QStringLiteral("4-9") << true << V{4, 6};
}

void BaseDocumentTest::aSelectionOfShownRowsNamesTheBasesRows()
{
    QFETCH(QString, ids);
    QFETCH(bool, duplicates);
    QFETCH(std::vector<int>, rows);

    Open({1, 2, 3, 2, 4, 4, 5, 5});
    RecordFilterModel shown(mBase->Records());
    QVERIFY(shown.SetIdText(ids));
    shown.SetDuplicatesOnly(duplicates);
    QItemSelection selection;
    // Two separate ranges with a shown row between them that is not selected, so it must be
    // missing from the result.
    for (const int row : {0, 2})
        selection.select(shown.index(row, 0), shown.index(row, 0));
    QCOMPARE(shown.SourceRows(selection), rows);
}

void BaseDocumentTest::theFilterShowsRecordsSharingAPictureAsTheyChange()
{
    Open({1, 2, 3, 4});
    RecordFilterModel shown(mBase->Records());
    // Maps each shown row back to its row in the base, so that the expected lists name the same
    // rows whatever the filter hides.
    const auto shownRows = [&shown] {
        std::vector<int> rows;
        for (int row = 0; row < shown.rowCount(); ++row)
            rows.push_back(shown.mapToSource(shown.index(row, 0)).row());
        return rows;
    };
    shown.SetSamePictureOnly(true);
    QCOMPARE(shownRows(), std::vector<int>());
    mBase->SetPicture(3, mBase->Records().Record(1).PicData, QStringLiteral("Paste"));
    QCOMPARE(shownRows(), (std::vector<int>{1, 3}));
    // With the duplicate IDs switch too, only those whose ID is shared as well.
    mBase->SetIDs({3}, {2}, QStringLiteral("Change ID"));
    // The IDs are now 3, 2, 3, 2. Rows 0 and 2 share an ID but no picture, so they must stay
    // hidden when both switches are on.
    mBase->SetIDs({0}, {3}, QStringLiteral("Change ID"));
    shown.SetDuplicatesOnly(true);
    QCOMPARE(shownRows(), (std::vector<int>{1, 3}));
    mBase->History().undo();
    mBase->History().undo();
    // The two undos restore the IDs 1, 2, 3, 4. Rows 1 and 3 still share their picture, but no
    // longer an ID.
    QCOMPARE(shownRows(), std::vector<int>());
    shown.SetDuplicatesOnly(false);
    QCOMPARE(shownRows(), (std::vector<int>{1, 3}));
    mBase->History().undo();
    QCOMPARE(shownRows(), std::vector<int>());
}

// Makes a QCoreApplication and no window system connection, which is enough for the event loop
// that the idle measuring runs in. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(BaseDocumentTest)
#include "basedocument_test.moc"
