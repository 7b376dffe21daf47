// The views follow the document by themselves, read from the screen as the
// window system has it: a changed picture in its row and the preview, the
// rows a save would leave out marked and unmarked as the limit moves, the
// block list after undo and redo, the capacity panel's figures after a
// picture or an ID changes, and "Unsaved changes" after saves that left
// records out.
#include "windowtest.h"

#include "basebytes.h"
#include "capacitypanel.h"
#include "ownerdrawlist.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace {

// A record in the editor's own clipboard format, as another window's Copy
// leaves it.
void PutRecordOnClipboard(const PackedPicture& picture)
{
    QByteArray bytes("\x05\x00", 2);
    bytes.append(reinterpret_cast<const char*>(picture.data()), kPackedSize);
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/x-glintbook-record"), bytes);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// The rows a model's dataChanged signals, caught by spy, named.
std::set<int> RowsTold(const QSignalSpy& spy)
{
    std::set<int> rows;
    for (const QList<QVariant>& change : spy)
        for (int row = change.at(0).toModelIndex().row(); row <= change.at(1).toModelIndex().row();
             ++row)
            rows.insert(row);
    return rows;
}

// Writes records as a base, block list empty; their tags are left alone.
bool WriteRecords(const QString& path, const PlainRecords& records)
{
    QByteArray bytes = Header();
    for (const PlainRecord& record : records)
        bytes += RecordBytes(record.id, Block(record.picture));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

PlainRecords PatternRecords(const std::vector<int>& ids)
{
    PlainRecords records;
    for (std::size_t i = 0; i < ids.size(); ++i)
        records.push_back({std::uint16_t(ids[i]), PatternRecord(0, int(i))->PicData, 0});
    return records;
}

// Pictures that compress badly, then five white ones, all fitting; a badly
// compressing picture in place of the first white one passes the limit.
PlainRecords NearTheLimit()
{
    for (int random = 90; random < 120; ++random) {
        PlainRecords records;
        for (int i = 0; i < random; ++i)
            records.push_back({std::uint16_t(i % 50), RandomPicture(100 + unsigned(i)), 0});
        for (int i = 0; i < 5; ++i)
            records.push_back({std::uint16_t(200 + i), AllWhite(), 0});
        PlainRecords changed = records;
        changed[std::size_t(random)].picture = RandomPicture(999);
        if (LayoutOf(records).leftOut == 0 && LayoutOf(changed).leftOut > 0)
            return records;
    }
    return {};
}

} // namespace

class ViewsFollowTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void aChangedPictureShowsInItsRowAndThePreview_data();
    void aChangedPictureShowsInItsRowAndThePreview();
    void theRowsPastTheLimitAreMarkedAsTheLimitMoves();
    void theBlockListShowsEveryEntryAfterUndoAndRedo();
    void thePanelFollowsPicturesAndIDs();
    void unsavedChangesAfterSavesThatLeftRecordsOut_data();
    void unsavedChangesAfterSavesThatLeftRecordsOut();

private:
    void OpenRecords(const QString& name, const PlainRecords& records);
    QString ShownDiffer(const PlainRecords& records, int selected)
    {
        const QString rows = ShownRowsDiffer(*mForm, records, selected);
        return rows.isEmpty() ? ShownPreviewDiffers(*mForm, records, selected) : rows;
    }
};

void ViewsFollowTest::OpenRecords(const QString& name, const PlainRecords& records)
{
    QVERIFY(WriteRecords(Path(name), records));
    QVERIFY(OpenThroughDialog(*mForm, Path(name)));
    QVERIFY(SameContent(RecordsOf(*mForm), records));
}

void ViewsFollowTest::aChangedPictureShowsInItsRowAndThePreview_data()
{
    QTest::addColumn<QString>("how");
    for (const char* how : {"Paste", "Paste, then Undo", "Paste, Undo, then Redo",
                            "a picture file dropped on the row",
                            "a picture file dropped on the preview", "Change picture"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

void ViewsFollowTest::aChangedPictureShowsInItsRowAndThePreview()
{
    QFETCH(QString, how);

    const PlainRecords before = PatternRecords({7, 8, 9});
    OpenRecords(QStringLiteral("base.bin"), before);
    ClickRow(mForm->LBQuillon, 1);
    QCOMPARE(ShownDiffer(before, 1), QString());

    PlainRecords after = before;
    after[1].picture = StripedPicture();
    const QString file = Path(QStringLiteral("striped.png"));
    QVERIFY(PictureImageOf(StripedPicture()).save(file));
    if (how.startsWith(QStringLiteral("Paste"))) {
        PutRecordOnClipboard(StripedPicture());
        Press(Qt::Key_V);
        if (how.contains(QStringLiteral("Undo"))) {
            Press(Qt::Key_Z);
            QCOMPARE(ShownDiffer(before, 1), QString());
        }
        if (how.contains(QStringLiteral("Redo")))
            Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else if (how.contains(QStringLiteral("Undo")))
            after = before;
    } else if (how.endsWith(QStringLiteral("row"))) {
        QVERIFY(DragAndDrop(mForm->LBQuillon->viewport(), mForm->LBQuillon->ItemRect(1).center(),
                            *FileData({file}))
                    .dropped);
        QVERIFY(PicturesTakenIn(*mForm));
    } else if (how.endsWith(QStringLiteral("preview"))) {
        QVERIFY(DragAndDrop(mForm->PaintBox1, QPoint(40, 40), *FileData({file})).dropped);
        QVERIFY(PicturesTakenIn(*mForm));
    } else {
        ModalAnswers answers(mForm.get());
        answers.TypeFileName(file);
        QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
        QVERIFY(answers.Finished());
    }
    QVERIFY(SameContent(RecordsOf(*mForm), after));
    QCOMPARE(ShownDiffer(after, 1), QString());
}

void ViewsFollowTest::theRowsPastTheLimitAreMarkedAsTheLimitMoves()
{
    const PlainRecords before = NearTheLimit();
    QVERIFY(!before.empty());
    const int changedRow = int(before.size()) - 5; // the first white record
    OpenRecords(QStringLiteral("near.bin"), before);
    // The end of the list in view, the first white record selected.
    Press(Qt::Key_End, {});
    ClickRow(mForm->LBQuillon, changedRow);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), changedRow);
    QCOMPARE(ShownDiffer(before, changedRow), QString());

    PlainRecords after = before;
    after[std::size_t(changedRow)].picture = RandomPicture(999);
    const int firstLeftOut = LayoutOf(after).firstLeftOut;
    QVERIFY(firstLeftOut >= 0 && firstLeftOut <= changedRow + 1);
    // The rows whose marking changes, in view, other than the one changed.
    std::vector<int> marked;
    for (const auto& [row, rect] : RowsInView(mForm->LBQuillon))
        if (row >= firstLeftOut && row != changedRow)
            marked.push_back(row);
    QVERIFY(marked.size() >= 3);

    QSignalSpy changes(mForm->Base().RecordRows(), &QAbstractItemModel::dataChanged);
    PutRecordOnClipboard(RandomPicture(999));
    Press(Qt::Key_V);
    QCOMPARE(ShownDiffer(after, changedRow), QString());
    QCOMPARE(mForm->CapacityPanel1->Lines(), PanelLinesOf(after, true));
    QCOMPARE(mForm->CapacityPanel1->Line(CapacityLine::LeftOutFrom),
             QStringLiteral("Left out from row %1").arg(firstLeftOut + 1));
    // The model told the views of every row whose marking changed: the list
    // redraws them all at any change, so the screen alone would not show a
    // row left out of the signal.
    const std::set<int> told = RowsTold(changes);
    for (const int row : marked)
        QVERIFY2(told.count(row), qPrintable(QString::number(row)));

    Press(Qt::Key_Z);
    QCOMPARE(ShownDiffer(before, changedRow), QString());
    QCOMPARE(mForm->CapacityPanel1->Line(CapacityLine::LeftOutFrom), QString());
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ShownDiffer(after, changedRow), QString());
}

void ViewsFollowTest::theBlockListShowsEveryEntryAfterUndoAndRedo()
{
    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteBase(path, {1}, {9, 0, 4, 4}));
    QVERIFY(OpenThroughDialog(*mForm, path));
    const BlockList opened = {9, 0, 4, 4};
    const auto shown = [this](const BlockList& entries, int row) {
        return ShownBlockListDiffers(*mForm, entries, row);
    };
    QCOMPARE(shown(opened, 0), QString());

    ClickRow(mForm->LBBlockList, 1);
    Type(QStringLiteral("45\r"));
    const BlockList typed = {9, 45, 4, 4};
    QCOMPARE(shown(typed, 1), QString());
    ClickRow(mForm->LBBlockList, 3);
    Press(Qt::Key_Z);
    QCOMPARE(shown(opened, 1), QString());
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown(typed, 1), QString());

    // A save tidies the whole list, and undo gives it back as it was; the
    // model tells the views of every entry that changed.
    ClickRow(mForm->LBBlockList, 3);
    QSignalSpy changes(mForm->Base().BlockRows(), &QAbstractItemModel::dataChanged);
    Press(Qt::Key_S);
    QCOMPARE(shown({4, 9, 45}, 3), QString());
    QCOMPARE(RowsTold(changes), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    changes.clear();
    Press(Qt::Key_Z);
    QCOMPARE(shown(typed, 3), QString());
    QVERIFY(RowsTold(changes).count(1) && RowsTold(changes).count(2));
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown({4, 9, 45}, 3), QString());
}

void ViewsFollowTest::thePanelFollowsPicturesAndIDs()
{
    PlainRecords records = PatternRecords({7, 8, 9});
    OpenRecords(QStringLiteral("base.bin"), records);
    CapacityPanel* panel = mForm->CapacityPanel1;
    QCOMPARE(panel->Lines(), PanelLinesOf(records, false));
    const QImage opened = OnScreen(panel);

    // A picture that compresses badly: the bytes a save would write grow by
    // what its block adds.
    ClickRow(mForm->LBQuillon, 1);
    PutRecordOnClipboard(RandomPicture(7));
    Press(Qt::Key_V);
    PlainRecords pasted = records;
    pasted[1].picture = RandomPicture(7);
    QCOMPARE(LayoutOf(pasted).used - LayoutOf(records).used,
             qint64(BlockLengthOf(RandomPicture(7)) - BlockLengthOf(records[1].picture)));
    QCOMPARE(panel->Lines(), PanelLinesOf(pasted, true));
    QVERIFY(OnScreen(panel) != opened);
    Press(Qt::Key_Z);
    QCOMPARE(panel->Lines(), PanelLinesOf(records, false));
    QCOMPARE(OnScreen(panel), opened);

    // An ID typed: an ID used by two records, and back.
    Type(QStringLiteral("9\r"));
    PlainRecords renamed = records;
    renamed[1].id = 9;
    QCOMPARE(panel->Lines(), PanelLinesOf(renamed, true));
    QCOMPARE(panel->Line(CapacityLine::DuplicateIDs), QStringLiteral("1 duplicate ID"));
    QVERIFY(OnScreen(panel) != opened);
    Press(Qt::Key_Z);
    QCOMPARE(panel->Lines(), PanelLinesOf(records, false));
    QCOMPARE(OnScreen(panel), opened);
}

void ViewsFollowTest::unsavedChangesAfterSavesThatLeftRecordsOut_data()
{
    QTest::addColumn<QString>("steps"); // run one after the other
    QTest::addColumn<QString>("shown"); // "Unsaved" after each step: u unsaved, - saved

    // o: open the base near the limit; p: open one past it; s: Ctrl+S;
    // a: Save As... another file; g: a picture that passes the limit pasted
    // on the first white record; z: Ctrl+Z; i: import an old base; n: New;
    // m: open a small base.
    QTest::newRow("past the limit, opened and saved") << "ps"
                                                      << "-u";
    QTest::newRow("made to pass the limit, saved, undone to as opened") << "ogsz"
                                                                        << "-uuu";
    QTest::newRow("made to pass the limit, saved as another, undone") << "ogaz"
                                                                      << "-uuu";
    QTest::newRow("saved with records left out, then opened") << "psm"
                                                              << "-u-";
    QTest::newRow("imported, then opened") << "im"
                                           << "u-";
    QTest::newRow("imported, then New") << "in"
                                        << "u-";
}

void ViewsFollowTest::unsavedChangesAfterSavesThatLeftRecordsOut()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);

    const PlainRecords near = NearTheLimit();
    QVERIFY(!near.empty());
    PlainRecords past = near;
    past[near.size() - 5].picture = RandomPicture(999);
    QVERIFY(WriteRecords(Path(QStringLiteral("near.bin")), near));
    QVERIFY(WriteRecords(Path(QStringLiteral("past.bin")), past));
    QVERIFY(WriteRecords(Path(QStringLiteral("small.bin")), PatternRecords({1, 2})));
    QVERIFY(WriteOldBase(Path(QStringLiteral("old.bin")), {3, 0, 4}));

    for (qsizetype at = 0; at < steps.size(); ++at) {
        const QChar step = steps[at];
        const bool leavesOut = LayoutOf(RecordsOf(*mForm)).leftOut > 0;
        ModalAnswers answers(mForm.get());
        BoxSeen box;
        // Setting aside a base with unsaved changes asks first.
        if (mForm->Base().Unsaved() && QStringLiteral("opmin").contains(step))
            answers.AnswerSaveChanges(QMessageBox::Discard);
        if (step == u'o' || step == u'p' || step == u'm') {
            answers.TypeFileName(Path(step == u'o'   ? QStringLiteral("near.bin")
                                      : step == u'p' ? QStringLiteral("past.bin")
                                                     : QStringLiteral("small.bin")));
            Press(Qt::Key_O);
        } else if (step == u'i') {
            answers.TypeFileName(Path(QStringLiteral("old.bin")));
            Press(Qt::Key_I);
        } else if (step == u's' || step == u'a') {
            if (step == u'a')
                answers.TypeFileName(Path(QStringLiteral("other.bin")));
            if (leavesOut)
                answers.PressOk(&box);
            Press(Qt::Key_S,
                  step == u's' ? Qt::ControlModifier : Qt::ControlModifier | Qt::AltModifier);
        } else if (step == u'g') {
            ClickRow(mForm->LBQuillon, 0);
            Press(Qt::Key_End, {});
            ClickRow(mForm->LBQuillon, int(near.size()) - 5);
            PutRecordOnClipboard(RandomPicture(999));
            Press(Qt::Key_V);
        } else if (step == u'z') {
            Press(Qt::Key_Z);
        } else {
            Press(Qt::Key_N);
        }
        QVERIFY(answers.Finished());
        if (leavesOut && (step == u's' || step == u'a'))
            QVERIFY2(box.text.contains(QStringLiteral("not saved")), qPrintable(box.text));
        const bool unsaved = shown[at] == u'u';
        QVERIFY2(mForm->CapacityPanel1->Line(CapacityLine::Unsaved) ==
                     (unsaved ? QStringLiteral("Unsaved changes") : QString()),
                 qPrintable(QStringLiteral("after step %1").arg(at)));
        QCOMPARE(mForm->Base().Unsaved(), unsaved);
    }
}

QTEST_MAIN(ViewsFollowTest)
#include "viewsfollow_test.moc"
