// Export all pictures... writes every record at the scale chosen in its
// dialog: files of 48 x 50 pixels times the scale, each pixel a square of
// its level's exact grey; the scale is chosen from the keyboard by the
// letter its label underlines, and stays for the next export.
#include "windowtest.h"

#include "basebytes.h"
#include "pictureexport.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

class ExportAllTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void everyPictureIsWrittenAtTheScaleChosen_data();
    void everyPictureIsWrittenAtTheScaleChosen();
    void theScaleChosenStaysForTheNextExport();

private:
    // Exports every picture into folder through the dialog, the scale typed
    // into it first (0: left as it is); what went wrong, or nothing.
    QString ExportAll(const QString& folder, int scale);
    // Every file of folder holds its record's picture at scale.
    void CheckFiles(const QString& folder, int scale);
};

QString ExportAllTest::ExportAll(const QString& folder, int scale)
{
    if (!QDir(mDir->path()).mkpath(folder))
        return QStringLiteral("no folder");
    ModalAnswers answers(mForm.get());
    QString failure;
    answers.Do([&](QWidget* widget) {
        // The scale by the keyboard: the letter its label underlines, then
        // the number typed over what the box holds.
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* box = dialog ? dialog->findChild<QSpinBox*>() : nullptr;
        QLabel* label = nullptr;
        if (dialog)
            for (QLabel* each : dialog->findChildren<QLabel*>())
                if (each->buddy() == box)
                    label = each;
        if (!name || !box || !label || !Activate(dialog)) {
            failure = QStringLiteral("no scale in the dialog");
            return false;
        }
        name->setCompleter(nullptr);
        name->setFocus();
        if (scale > 0) {
            const QKeyCombination letter = QKeySequence::mnemonic(label->text())[0];
            QTest::keyClick(name, letter.key(), Qt::AltModifier);
            if (QApplication::focusWidget() != box)
                failure = QStringLiteral("%1 takes the focus to %2, not to the scale")
                              .arg(QKeySequence(letter).toString(),
                                   QApplication::focusWidget()->metaObject()->className());
            TypeKeys(QStringLiteral("{Ctrl+A}") + QString::number(scale));
            name->setFocus();
        }
        name->selectAll();
        QTest::keyClicks(name, Path(folder));
        QTest::keyClick(name, Qt::Key_Return);
        return !dialog->isVisible();
    });
    // Then it says how many pictures it wrote.
    BoxSeen done;
    answers.PressOk(&done);
    if (!ChooseFromMenu(mForm->File1, mForm->ExportAllPictures1))
        return QStringLiteral("the menu did not open");
    if (!answers.Finished() && failure.isEmpty())
        failure = QStringLiteral("the dialogs were not as expected");
    const QString written =
        QStringLiteral("%1 pictures were written").arg(mForm->Records().Count());
    if (failure.isEmpty() && !done.text.startsWith(written))
        failure = QStringLiteral("the export said \"%1\"").arg(done.text);
    return failure;
}

void ExportAllTest::CheckFiles(const QString& folder, int scale)
{
    const QDir written(Path(folder));
    QCOMPARE(written.entryList(QDir::Files).size(), mForm->Records().Count());
    for (int row = 0; row < mForm->Records().Count(); ++row) {
        const TQLRecord& record = mForm->Records().Record(row);
        const QString name = ExportName(row, record.ID, mForm->Records().Count() - 1);
        QImageReader reader(written.filePath(name));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(48 * scale, 50 * scale));
        const QImage expected =
            PictureImageOf(record.PicData)
                .scaled(48 * scale, 50 * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QVERIFY2(image == expected, qPrintable(name));
    }
}

void ExportAllTest::everyPictureIsWrittenAtTheScaleChosen_data()
{
    QTest::addColumn<int>("typed"); // 0: none
    QTest::addColumn<int>("scale");

    QTest::newRow("as the dialog opens") << 0 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("8, the largest") << 8 << 8;
    QTest::newRow("9, refused by the box") << 9 << 1;
}

void ExportAllTest::everyPictureIsWrittenAtTheScaleChosen()
{
    QFETCH(int, typed);
    QFETCH(int, scale);

    QVERIFY(WriteBase(Path(QStringLiteral("base.bin")), {7, 300, 0}));
    QVERIFY(OpenThroughDialog(*mForm, Path(QStringLiteral("base.bin"))));
    QCOMPARE(ExportAll(QStringLiteral("out"), typed), QString());
    CheckFiles(QStringLiteral("out"), scale);
}

void ExportAllTest::theScaleChosenStaysForTheNextExport()
{
    QVERIFY(WriteBase(Path(QStringLiteral("base.bin")), {4, 5}));
    QVERIFY(OpenThroughDialog(*mForm, Path(QStringLiteral("base.bin"))));
    QCOMPARE(ExportAll(QStringLiteral("first"), 3), QString());
    CheckFiles(QStringLiteral("first"), 3);
    QCOMPARE(ExportAll(QStringLiteral("second"), 0), QString());
    CheckFiles(QStringLiteral("second"), 3);
}

QTEST_MAIN(ExportAllTest)
#include "exportall_test.moc"
