// The capacity panel against what a save writes, and the rows a save would
// leave out, through real keys (the moves, Sort and Go to ID have tests of
// their own).
#include "windowtest.h"

#include "basefile.h"
#include "blocklengths.h"
#include "capacitypanel.h"
#include "layoutwait.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// What SaveBase makes of the window's records: the report and the bytes of
// the limit it used (the file less the last record's length word).
struct SaveOutcome {
    SaveReport report;
    qint64 used = 0;
};

SaveOutcome SaveOf(const RecordSource& records)
{
    SaveOutcome outcome;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BlockList ids{};
    if (!SaveBase(buffer, records, ids, &outcome.report))
        return {};
    outcome.used = bytes.size() - (outcome.report.written > 0 ? 2 : 0);
    return outcome;
}

PackedPicture White()
{
    PackedPicture white;
    white.fill(0xFF);
    return white;
}

// Records of the kinds the table needs: filling the file to offset end, then
// one record of each of the given block lengths.
bool Build(RecordVector& records, int end, const std::vector<int>& blockLengths)
{
    if (end > 24 && !FillTo(records, end))
        return false;
    for (const int length : blockLengths) {
        const auto picture = length == 0 ? White() : Lengths().WithBlockLength(length);
        if (!picture)
            return false;
        records.Append(MakeRecord(500 + records.Count(), *picture));
    }
    return true;
}

std::vector<RecordContent> Copies(const RecordSource& records)
{
    std::vector<RecordContent> copies;
    for (int row = 0; row < records.Count(); ++row)
        copies.push_back(ContentOf(records.Record(row)));
    return copies;
}

// A row of the list as drawn, scrolled into view first (once the list has
// laid its rows out, with a scroll bar when they need one).
QImage DrawnRow(OwnerDrawList* list, int row)
{
    QCoreApplication::processEvents();
    list->doItemsLayout();
    list->scrollTo(list->model()->index(row, 0));
    return Shown(list).copy(list->ItemRect(row));
}

// Counts the paint events a widget gets.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int Count() const { return mCount; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mCount;
        return false;
    }

private:
    int mCount = 0;
};

} // namespace

class CapacityTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void thePanelShowsWhatASaveWouldWrite_data();
    void thePanelShowsWhatASaveWouldWrite();
    void everyLineFitsThePanel_data();
    void everyLineFitsThePanel();
    void thePanelSaysWhenTheBaseDiffersFromItsFile();
    void thePanelCountsIDsUsedMoreThanOnce();
    void rowsPastTheLimitAreDrawnApart();
    void manyRecordsShowAtOnceAndTheirFiguresFollow();
    void theBarIsDrawnWithTheWindowOnceAChangeIsOver();

private:
    QStringList PanelLines() const { return mForm->CapacityPanel1->Lines(); }
};

void CapacityTest::thePanelShowsWhatASaveWouldWrite_data()
{
    QTest::addColumn<int>("fillTo");            // the file's end before the last records
    QTest::addColumn<std::vector<int>>("last"); // their block lengths (0: all white)
    QTest::addColumn<qint64>("used");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<QString>("firstLine"); // past the limit: by how much it is over

    QTest::newRow("empty") << 24 << std::vector<int>{} << qint64(24) << 0 << "24 of 65,536 bytes";
    QTest::newRow("one record") << 24 << std::vector<int>{100} << qint64(126) << 0
                                << "126 of 65,536 bytes";
    QTest::newRow("exactly full") << 65538 << std::vector<int>{} << qint64(65536) << 0
                                  << "65,536 of 65,536 bytes";
    // The white picture's block, 4 bytes of length word and ID before it,
    // less the last length word, which the limit does not count.
    const int white = int(Block(White()).size());
    QTest::newRow("one past the limit") << 65538 << std::vector<int>{0} << qint64(65536) << 1
                                        << QStringLiteral("Over by %1 bytes").arg(white + 4);
    QTest::newRow("65,000 + 536") << 65000 << std::vector<int>{534, 0} << qint64(65536) << 1
                                  << QStringLiteral("Over by %1 bytes").arg(white + 4);
    QTest::newRow("65,000 + 537") << 65000 << std::vector<int>{535, 0} << qint64(64998) << 2
                                  << QStringLiteral("Over by %1 bytes").arg(white + 4 + 1);
}

void CapacityTest::thePanelShowsWhatASaveWouldWrite()
{
    QFETCH(int, fillTo);
    QFETCH(std::vector<int>, last);
    QFETCH(qint64, used);
    QFETCH(int, leftOut);
    QFETCH(QString, firstLine);

    RecordVector records;
    QVERIFY(Build(records, fillTo, last));
    if (records.Count() > 0)
        mForm->Base().InsertRecords(0, Copies(records), QStringLiteral("Fill"), {});

    const SaveOutcome saved = SaveOf(mForm->Records());
    const SaveLayout& shown = mForm->CapacityPanel1->Shown().layout;
    QCOMPARE(saved.used, used);
    QCOMPARE(saved.report.leftOut, leftOut);
    QCOMPARE(shown.used, saved.used);
    QCOMPARE(shown.written, saved.report.written);
    QCOMPARE(shown.leftOut, saved.report.leftOut);
    QCOMPARE(shown.firstLeftOut, saved.report.firstLeftOut);

    const QStringList lines = PanelLines();
    QCOMPARE(lines.at(0), firstLine);
    const int count = records.Count();
    QCOMPARE(lines.at(1),
             count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count));
    QCOMPARE(lines.at(2),
             leftOut > 0 ? QStringLiteral("Left out from row %1").arg(saved.report.firstLeftOut + 1)
                         : QString());
    // The whole of it in the tooltip, which screen readers read too.
    const QString text = mForm->CapacityPanel1->toolTip();
    QVERIFY2(text.contains(QStringLiteral("A save would use")), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("would leave out %1 record").arg(leftOut)), leftOut > 0);
    QCOMPARE(mForm->CapacityPanel1->accessibleDescription(), text);
}

void CapacityTest::everyLineFitsThePanel_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("firstLeftOut");
    QTest::addColumn<qint64>("wanted");
    QTest::addColumn<int>("duplicatedIDs");

    // 4,367 records of the longest blocks, and as many IDs used twice as can be.
    QTest::newRow("the largest base") << 4367 << 107 << qint64(24 + 4367 * 611) << 2183;
    QTest::newRow("one over, late") << 4367 << 4366 << qint64(65537) << 1;
    QTest::newRow("full, all duplicates") << 4367 << -1 << qint64(65536) << 2183;
}

void CapacityTest::everyLineFitsThePanel()
{
    QFETCH(int, records);
    QFETCH(int, firstLeftOut);
    QFETCH(qint64, wanted);
    QFETCH(int, duplicatedIDs);

    SaveLayout layout;
    layout.firstLeftOut = firstLeftOut;
    layout.leftOut = firstLeftOut < 0 ? 0 : records - firstLeftOut;
    layout.written = records - layout.leftOut;
    layout.used = std::min<qint64>(wanted, 65536);
    layout.wanted = wanted;
    const QStringList lines = CapacityLines({layout, records, duplicatedIDs, true});
    const QLabel* label =
        mForm->CapacityPanel1->findChild<QLabel*>(QStringLiteral("CapacityLine1"));
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(),
                 qPrintable(line));
    QCOMPARE(lines.at(0).startsWith(QStringLiteral("Over by")), firstLeftOut >= 0);
}

void CapacityTest::thePanelSaysWhenTheBaseDiffersFromItsFile()
{
    OpenBase({7, 8, 9});
    QCOMPARE(PanelLines().at(3), QString());
    QVERIFY(LayoutKnownSoon(mForm->Records()));
    const qint64 opened = mForm->CapacityPanel1->Shown().layout.used;

    ClickRow(mForm->LBQuillon, 1);
    Press(Qt::Key_D);
    QCOMPARE(PanelLines().at(3), QStringLiteral("Unsaved changes"));
    QVERIFY(mForm->CapacityPanel1->Shown().layout.used > opened);
    Press(Qt::Key_Z);
    QCOMPARE(PanelLines().at(3), QString());
    QCOMPARE(mForm->CapacityPanel1->Shown().layout.used, opened);

    // Saved, the changed base is the file's: undo then makes it differ.
    Press(Qt::Key_Delete, {});
    Press(Qt::Key_S);
    QCOMPARE(ReadBase(Path(QStringLiteral("base.bin"))).ids, (std::vector<int>{7, 9}));
    QCOMPARE(PanelLines().at(3), QString());
    Press(Qt::Key_Z);
    QCOMPARE(PanelLines().at(3), QStringLiteral("Unsaved changes"));
    Press(Qt::Key_Y);
    QCOMPARE(PanelLines().at(3), QString());
}

void CapacityTest::thePanelCountsIDsUsedMoreThanOnce()
{
    OpenBase({7, 8, 7, 9, 9, 9});
    QCOMPARE(PanelLines().at(4), QStringLiteral("2 duplicate IDs"));
    ClickRow(mForm->LBQuillon, 2);
    Press(Qt::Key_Delete, {});
    QCOMPARE(PanelLines().at(4), QStringLiteral("1 duplicate ID"));
    ClickRow(mForm->LBQuillon, 3);
    Press(Qt::Key_Delete, {});
    Press(Qt::Key_Delete, {});
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8, 9}));
    QCOMPARE(PanelLines().at(4), QString());
}

void CapacityTest::rowsPastTheLimitAreDrawnApart()
{
    RecordVector records;
    QVERIFY(Build(records, 65538, {}));
    std::vector<RecordContent> rows = Copies(records);
    rows.push_back(rows.front()); // left out: the same record as the first row
    mForm->Base().InsertRecords(0, rows, QStringLiteral("Fill"), {});
    const int last = int(rows.size()) - 1;
    QCOMPARE(mForm->Records().Layout().firstLeftOut, last);

    ClickRow(mForm->LBQuillon, 1); // the selection away from the rows compared
    const QImage saved = DrawnRow(mForm->LBQuillon, 0);
    const QImage leftOut = DrawnRow(mForm->LBQuillon, last);
    QVERIFY(leftOut != saved);
    // The panel's bar is red past the limit, in the window's colour within it.
    const auto* bar = mForm->CapacityPanel1->findChild<QProgressBar*>();
    QVERIFY(bar);
    const QColor within = mForm->CapacityPanel1->palette().color(QPalette::Highlight);
    QCOMPARE(bar->palette().color(QPalette::Highlight), QColor(176, 32, 32));

    // Once a record before it goes, it fits and is drawn as any other row.
    ClickRow(mForm->LBQuillon, 1);
    Press(Qt::Key_Delete, {});
    QCOMPARE(mForm->Records().Layout().leftOut, 0);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
    QCOMPARE(DrawnRow(mForm->LBQuillon, last - 1), saved);
    QCOMPARE(bar->palette().color(QPalette::Highlight), within);
    Press(Qt::Key_Z);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
    QCOMPARE(DrawnRow(mForm->LBQuillon, last), leftOut);
    QCOMPARE(bar->palette().color(QPalette::Highlight), QColor(176, 32, 32));

    // For the eye: the panel and the end of the list, with three rows left
    // out and the last one selected.
    ClickRow(mForm->LBQuillon, last);
    Press(Qt::Key_D);
    Press(Qt::Key_D);
    QVERIFY(PanelLines().at(2).startsWith(QStringLiteral("Left out from row ")));
    DrawnRow(mForm->LBQuillon, last + 2);
    QVERIFY(mForm->grab().save(QStringLiteral(SCREENSHOT_PATH)));
}

void CapacityTest::manyRecordsShowAtOnceAndTheirFiguresFollow()
{
    // More records than a change measures at once, of 120-byte blocks: over
    // the limit, so a save leaves the last ones out.
    const std::optional<PackedPicture> picture = Lengths().WithBlockLength(120);
    QVERIFY(picture);
    std::vector<RecordContent> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back({std::uint16_t(i + 1), *picture});
    const RecordListModel& records = mForm->Records();
    QSignalSpy changed(&records, &QAbstractItemModel::dataChanged);
    mForm->Base().InsertRecords(0, rows, QStringLiteral("Paste"), {});

    // The records at once, no figure that is not known yet.
    QVERIFY(!records.LayoutKnown());
    QCOMPARE(records.Layout().firstLeftOut, -1);
    QCOMPARE(PanelLines().mid(0, 3),
             (QStringList{QString(), QStringLiteral("600 records"), QString()}));
    QVERIFY(!mForm->CapacityPanel1->toolTip().contains(QStringLiteral("A save would use")));

    // Then what a save would write, and the rows it leaves out redrawn.
    QVERIFY(LayoutKnownSoon(records));
    const SaveOutcome saved = SaveOf(records);
    const int firstLeftOut = saved.report.firstLeftOut;
    QVERIFY(firstLeftOut > 0);
    QCOMPARE(records.Layout().firstLeftOut, firstLeftOut);
    QCOMPARE(records.Layout().used, saved.used);
    QCOMPARE(PanelLines().at(2), QStringLiteral("Left out from row %1").arg(firstLeftOut + 1));
    const auto coversLeftOut = [firstLeftOut](const QList<QVariant>& signal) {
        return signal.at(0).toModelIndex().row() <= firstLeftOut &&
               signal.at(1).toModelIndex().row() == 599;
    };
    QVERIFY(std::any_of(changed.begin(), changed.end(), coversLeftOut));

    // Records that come back keep their measured blocks: known at once.
    mForm->Base().History().undo();
    QVERIFY(records.LayoutKnown());
    QCOMPARE(PanelLines().at(1), QStringLiteral("0 records"));
    mForm->Base().History().redo();
    QVERIFY(records.LayoutKnown());
    QCOMPARE(records.Layout().firstLeftOut, firstLeftOut);

    // A change that leaves few blocks to measure measures them at once.
    std::vector<RecordContent> more(rows.begin(), rows.begin() + 400);
    mForm->Base().InsertRecords(0, more, QStringLiteral("Paste"), {});
    QVERIFY(!records.LayoutKnown());
    std::vector<int> most(300);
    std::iota(most.begin(), most.end(), 0);
    mForm->Base().DeleteRecords(most, QStringLiteral("Delete"));
    QVERIFY(records.LayoutKnown());
    const SaveOutcome after = SaveOf(records);
    QCOMPARE(records.Layout().used, after.used);
    QCOMPARE(records.Layout().firstLeftOut, after.report.firstLeftOut);
}

QTEST_MAIN(CapacityTest)
void CapacityTest::theBarIsDrawnWithTheWindowOnceAChangeIsOver()
{
    // A progress bar would draw a new value at once, and the whole window
    // with it, in the middle of the change (a delete of thousands of records
    // would draw the window several times over before it is done).
    auto* bar = mForm->CapacityPanel1->findChild<QProgressBar*>();
    QVERIFY(bar);
    QVERIFY(QTest::qWaitForWindowExposed(mForm.get()));
    const PaintCount paints(*bar);
    QCoreApplication::processEvents();
    const int before = paints.Count();

    RecordVector records;
    QVERIFY(Build(records, 40000, {}));
    mForm->Base().InsertRecords(0, Copies(records), QStringLiteral("Fill"), {});
    QCOMPARE(bar->value(), int(SaveOf(mForm->Records()).used));
    QCOMPARE(paints.Count(), before);
    QTRY_VERIFY(paints.Count() > before);

    const int filled = paints.Count();
    mForm->Base().History().undo();
    QCOMPARE(bar->value(), 24);
    QCOMPARE(paints.Count(), filled);
    QTRY_VERIFY(paints.Count() > filled);
}

#include "capacity_test.moc"
