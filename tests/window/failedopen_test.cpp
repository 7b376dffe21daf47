// Files that are no base, tried through Open..., Import old base... or a drop:
// the window stays exactly as it was (records, block list, bound file,
// history, selections and what the screen shows), and Undo still takes back
// the step before. Dropped files are told by their content, not their name:
// a picture named .bin is a picture, a base named .dat is a base.
#include "windowtest.h"

#include "basebytes.h"
#include "capacitypanel.h"
#include "ownerdrawlist.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTest>

namespace {

// Everything of the window a failed open must leave alone.
struct WindowState {
    PlainRecords records;
    BlockList blockIDs{};
    QString file;
    QString title;
    int steps = 0;
    int step = 0;
    QString undo;
    int selected = -1;
    int blockRow = -1;
    QStringList panel;
    QImage screen; // the whole window as the window system has it

    bool operator==(const WindowState& other) const
    {
        return SameContent(records, other.records) && blockIDs == other.blockIDs &&
               file == other.file && title == other.title && steps == other.steps &&
               step == other.step && undo == other.undo && selected == other.selected &&
               blockRow == other.blockRow && panel == other.panel && screen == other.screen;
    }
};

char* toString(const WindowState& state)
{
    return QTest::toString(QStringLiteral("records %1, file %2, %3 steps at %4 (%5), row %6, "
                                          "block row %7, panel %8")
                               .arg(Described(state.records), state.file)
                               .arg(state.steps)
                               .arg(state.step)
                               .arg(state.undo)
                               .arg(state.selected)
                               .arg(state.blockRow)
                               .arg(state.panel.join(QStringLiteral(" | "))));
}

WindowState StateOf(TForm1& form)
{
    WindowState state;
    state.records = RecordsOf(form);
    state.blockIDs = form.Base().BlockIDs();
    state.file = form.BoundFileName();
    state.title = form.windowTitle();
    state.steps = form.Base().History().count();
    state.step = form.Base().History().index();
    state.undo = form.Undo1->text();
    state.selected = form.LBQuillon->ItemIndex();
    state.blockRow = form.LBBlockList->ItemIndex();
    state.panel = form.CapacityPanel1->Lines();
    state.screen = OnScreen(&form);
    return state;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage Striped()
{
    // Squares of 8 x 10 pixels, white at the top left: a picture of 4 x 5
    // once taken to 48 x 50.
    QImage image(96, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x / 8 + y / 10) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

} // namespace

class FailedOpenTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void aFileThatIsNoBaseLeavesTheWindowAsItWas_data();
    void aFileThatIsNoBaseLeavesTheWindowAsItWas();
    void aPictureNamedBinDroppedOnARowIsAPicture_data();
    void aPictureNamedBinDroppedOnARowIsAPicture();
    void aBaseWithAnotherExtensionDroppedOpens();

private:
    // A base with a step in its history, row 1 selected and the focus in
    // the record list.
    void StartWithAnEditedBase();
};

void FailedOpenTest::StartWithAnEditedBase()
{
    const QString path = Path(QStringLiteral("before.bin"));
    QVERIFY(WriteBase(path, {1, 2, 3, 4}, {9, 0, 4}));
    QVERIFY(OpenThroughDialog(*mForm, path));
    ClickRow(mForm->LBBlockList, 2);
    ClickRow(mForm->LBQuillon, 3);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete);
    ClickRow(mForm->LBQuillon, 1);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3}));
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Delete record"));
}

void FailedOpenTest::aFileThatIsNoBaseLeavesTheWindowAsItWas_data()
{
    QTest::addColumn<QString>("how"); // "open", "import", "drop on a row", "drop on the blocks"
    QTest::addColumn<QByteArray>("bytes"); // the file's; null: no such file
    QTest::addColumn<bool>("taken");       // a drop: taken while it is dragged
    QTest::addColumn<QString>("message");  // what the window says; empty: nothing

    const QByteArray text = QByteArray("Notes, not a base.\n").repeated(4);
    const QByteArray tooShort("QLN\0\0\0\0\0\0\0", 10);
    const QByteArray cutHeader = QByteArray("QLN\0", 4) + QByteArray(12, '\1');
    const QByteArray old = OldBaseBytes({{0, 5}, {1, 6}});
    const QByteArray base = Header() + RecordBytes(7, Block(StripedPicture()));
    const QString notCompressed = QStringLiteral("This file is not new Quillon base (compressed)");
    const QString notV2 = QStringLiteral("This file is not new Quillon base (v2).");
    const QString notOld = QStringLiteral("This file is not old Quillon base (w/o compression).");

    QTest::newRow("Open... a text file") << "open" << text << false << notCompressed;
    QTest::newRow("Open... an old base") << "open" << old << false << notCompressed;
    QTest::newRow("Open... ten bytes") << "open" << tooShort << false << notV2;
    // A file that could not be read at all: the window says so, and why on a
    // line of its own.
    const QString notRead = QStringLiteral("The base could not be opened from %1.");
    QTest::newRow("Open... a base cut short in its header")
        << "open" << cutHeader << false << notRead;
    QTest::newRow("Open... no such file") << "open" << QByteArray() << false << notRead;
    QTest::newRow("Import old base... a base") << "import" << base << false << notOld;
    QTest::newRow("Import old base... a text file") << "import" << text << false << notOld;
    QTest::newRow("a text file dropped on a row") << "drop on a row" << text << false << "";
    QTest::newRow("an old base dropped on a row") << "drop on a row" << old << false << "";
    QTest::newRow("an old base dropped on the block list")
        << "drop on the blocks" << old << false << "";
    // Its start says base, so the drag is taken; the reading then refuses it.
    QTest::newRow("ten bytes of a base dropped on a row")
        << "drop on a row" << tooShort << true << notV2;
    QTest::newRow("ten bytes of a base dropped on the block list")
        << "drop on the blocks" << tooShort << true << notV2;
}

void FailedOpenTest::aFileThatIsNoBaseLeavesTheWindowAsItWas()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QFETCH(QString, message);

    StartWithAnEditedBase();
    const QString path = Path(QStringLiteral("refused.bin"));
    if (!bytes.isNull())
        QVERIFY(WriteBytes(path, bytes));
    const WindowState before = StateOf(*mForm);

    ModalAnswers answers(mForm.get());
    BoxSeen box;
    const bool dialog = how == QStringLiteral("open") || how == QStringLiteral("import");
    // The edited base is not set aside without a word: Discard goes on.
    if (dialog || taken)
        answers.AnswerSaveChanges(QMessageBox::Discard);
    if (dialog)
        answers.TypeFileName(path);
    if (!message.isEmpty())
        answers.PressOk(&box);
    if (how == QStringLiteral("open")) {
        QTest::keyClick(mForm->LBQuillon, Qt::Key_O, Qt::ControlModifier);
    } else if (how == QStringLiteral("import")) {
        QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier);
    } else {
        OwnerDrawList* list =
            how == QStringLiteral("drop on a row") ? mForm->LBQuillon : mForm->LBBlockList;
        const DropSeen seen =
            DragAndDrop(list->viewport(), list->ItemRect(0).center(), *FileData({path}));
        QCOMPARE(seen.taken, taken);
        QCOMPARE(seen.dropped, taken);
    }
    QVERIFY(answers.Finished());
    if (!message.isEmpty()) {
        QCOMPARE(box.title, QStringLiteral("GLB II"));
        if (message.contains(QLatin1String("%1")))
            QVERIFY2(box.text.startsWith(message.arg(path) + QLatin1Char('\n')),
                     qPrintable(box.text));
        else
            QCOMPARE(box.text, message);
    }
    QCOMPARE(StateOf(*mForm), before);

    // The history is the one it was: Undo takes back the delete.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 3);
}

void FailedOpenTest::aPictureNamedBinDroppedOnARowIsAPicture_data()
{
    QTest::addColumn<QString>("on"); // "row" or "preview"
    QTest::newRow("on a row") << "row";
    QTest::newRow("on the preview") << "preview";
}

void FailedOpenTest::aPictureNamedBinDroppedOnARowIsAPicture()
{
    QFETCH(QString, on);

    StartWithAnEditedBase();
    const QString path = Path(QStringLiteral("picture.bin"));
    QVERIFY(Striped().save(path, "PNG"));
    const std::vector<PackedPicture> pictures =
        ReadBase(Path(QStringLiteral("before.bin"))).pictures;
    const int steps = mForm->Base().History().count();

    const bool onRow = on == QStringLiteral("row");
    QWidget* target =
        onRow ? mForm->LBQuillon->viewport() : static_cast<QWidget*>(mForm->PaintBox1);
    const QPoint at = onRow ? mForm->LBQuillon->ItemRect(2).center() : QPoint(20, 20);
    const DropSeen seen = DragAndDrop(target, at, *FileData({path}));
    QVERIFY(seen.taken);
    QVERIFY(seen.dropped);
    QVERIFY(PicturesTakenIn(*mForm));
    const int row = onRow ? 2 : 1;
    // The picture, as Change picture takes it: its stripes of black and white.
    const PackedPicture& dropped = mForm->Records().Record(row).PicData;
    QCOMPARE(LevelAt(dropped, 0, 0), 3);
    QCOMPARE(LevelAt(dropped, 4, 0), 0);
    QCOMPARE(LevelAt(dropped, 0, 5), 0);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3}));
    QCOMPARE(mForm->Base().History().count(), steps + 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Drop picture"));
    QCOMPARE(mForm->BoundFileName(), Path(QStringLiteral("before.bin")));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(mForm->Records().Record(row).PicData, pictures[std::size_t(row)]);
}

void FailedOpenTest::aBaseWithAnotherExtensionDroppedOpens()
{
    StartWithAnEditedBase();
    const QString path = Path(QStringLiteral("base.dat"));
    QVERIFY(WriteBase(path, {5, 6}));
    ModalAnswers answers(mForm.get());
    answers.AnswerSaveChanges(QMessageBox::Discard); // the edited base
    const DropSeen seen =
        DragAndDrop(mForm->LBBlockList->viewport(), QPoint(10, 10), *FileData({path}));
    QVERIFY(seen.taken);
    QVERIFY(seen.dropped);
    QVERIFY(answers.Finished());
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{5, 6}));
    QCOMPARE(mForm->BoundFileName(), path);
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - base.dat"));
    QCOMPARE(mForm->Base().History().count(), 0);
    QVERIFY(!mForm->Base().Unsaved());
}

QTEST_MAIN(FailedOpenTest)
#include "failedopen_test.moc"
