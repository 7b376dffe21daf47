// Opening a base whose tail is damaged: the records before the damage are
// shown, a warning says how many and where reading stopped, and the window is
// bound to no file, so that Save cannot rewrite the file with only those
// records.
#include "windowtest.h"

#include "capacitypanel.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class DamagedBaseTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void openingADamagedBase_data();
    void openingADamagedBase();
};

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace

void DamagedBaseTest::openingADamagedBase_data()
{
    QTest::addColumn<QByteArray>("tail"); // behind two good records
    QTest::addColumn<QString>("why");     // in the warning; empty: no warning, the file is bound

    // Length words are little-endian: 0xFFFF runs past the end, 1 is too
    // short, 12 bytes of 0x7F are no LZO stream.
    QTest::newRow("record runs past the end")
        << QByteArray("\xFF\xFF\x01\x00\x00", 5) << "runs past the end of the file";
    QTest::newRow("length word below 2")
        << QByteArray("\x01\x00\x01\x00\x00", 5) << "bad length word";
    QTest::newRow("block that does not expand")
        << QByteArray("\x0C\x00\x01\x00", 4) + QByteArray(10, '\x7F') << "does not expand";
    QTest::newRow("four spare bytes are no damage") << QByteArray(4, '\x05') << "";
    QTest::newRow("no tail") << QByteArray() << "";
}

void DamagedBaseTest::openingADamagedBase()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, why);

    const QString path = Path(QStringLiteral("damaged.bin"));
    QVERIFY(WriteBase(path, {7, 8}));
    const qint64 goodSize = QFileInfo(path).size();
    QVERIFY(Append(path, tail));
    const QByteArray onDisk = FileBytes(path);

    BoxSeen box;
    {
        ModalAnswers answers(mForm.get());
        answers.TypeFileName(path);
        if (!why.isEmpty())
            answers.PressOk(&box);
        mForm->Open1->trigger();
        QVERIFY(answers.Finished());
    }
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));

    const QString unsaved = QStringLiteral("Unsaved changes");
    if (why.isEmpty()) {
        QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - damaged.bin"));
        QCOMPARE(mForm->BoundFileName(), path);
        QVERIFY(!mForm->CapacityPanel1->Lines().contains(unsaved));
        return;
    }
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QStringLiteral("2 records were read")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("byte %1").arg(goodSize)), qPrintable(box.text));
    QVERIFY2(box.text.contains(why), qPrintable(box.text));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII"));
    QCOMPARE(mForm->BoundFileName(), QString());

    // Save asks for a name; cancelled, the damaged file stays as it was.
    DialogSeen dialog;
    ModalAnswers save(mForm.get());
    save.CancelDialog(&dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(save.Finished());
    QVERIFY(dialog.seen);
    QCOMPARE(FileBytes(path), onDisk);
    // Nothing on disk holds what the window shows until it is saved.
    QVERIFY(mForm->CapacityPanel1->Lines().contains(unsaved));
    save.TypeFileName(Path(QStringLiteral("kept.bin")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(save.Finished());
    QVERIFY(!mForm->CapacityPanel1->Lines().contains(unsaved));
}

QTEST_MAIN(DamagedBaseTest)
#include "damagedbase_test.moc"
