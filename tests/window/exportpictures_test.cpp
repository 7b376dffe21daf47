// Export picture... and Export all pictures... from the main window: the
// picture written in the four exact greys at the scale and in the type
// chosen, the name offered and the question before a file is replaced, the
// names of an export of all as glbtool export gives them, and a failed export
// that says why and writes nothing.
#include "windowtest.h"

#include "imagebytes.h"
#include "testpictures.h"

#include "baseread.h"
#include "filedialog.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// The tests share one pattern: OpenBase puts base.bin into the test's folder, the answers to the
// coming dialogs are queued in ModalAnswers in the order they will appear, and then a key or a
// menu action starts the export. Finished() is required before the results are looked at, so a
// dialog that never came fails the test. Written files are read back and compared with the packed
// pictures of the records, by way of LevelsShown, or byte for byte with other files.
class ExportPicturesTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void exportPicture_data();
    void exportPicture();
    void exportPictureOffersItsNameAndAsksBeforeReplacing();
    void exportTakesTheExtensionOfTheTypeChosen();
    void exportAllNamesFilesAsGlbtoolDoes();
    void aFailedExportSaysWhyAndWritesNothing_data();
    void aFailedExportSaysWhyAndWritesNothing();
};

void ExportPicturesTest::exportPicture_data()
{
    QTest::addColumn<QString>("name");
    // Alt+C moves to the scale box and Ctrl+A selects its number, so that the digit typed next
    // replaces it; added to a 1, a 3 would read 13.
    QTest::addColumn<QString>("keys"); // typed in the dialog before the name
    QTest::addColumn<int>("scale");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("PNG, scale as it opens") << "out.png"
                                            << "" << 1 << QByteArray("png");
    // With no extension typed, the file becomes out.png, of the type the dialog opens with.
    QTest::newRow("PNG, no extension typed") << "out"
                                             << "" << 1 << QByteArray("png");
    QTest::newRow("BMP, scale 3") << "out.bmp"
                                  << "{Alt+C}{Ctrl+A}3" << 3 << QByteArray("bmp");
    // An extension in capitals is accepted as well, and the file keeps it as typed: big.PNG.
    QTest::newRow("PNG, scale 8") << "big.PNG"
                                  << "{Alt+C}{Ctrl+A}8" << 8 << QByteArray("png");
}

void ExportPicturesTest::exportPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(int, scale);
    QFETCH(QByteArray, format);

    OpenBase({7, 8}, 1);
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    answers.TypeFileName(Path(name), &seen, keys);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QCOMPARE(seen.title, QStringLiteral("Export picture"));
    // It suggests the name Export all gives the record.
    QCOMPARE(seen.startName, QStringLiteral("002_ID00008.png"));

    const QString written = QFileInfo(name).suffix().isEmpty() ? Path(name + ".png") : Path(name);
    QImageReader reader(written);
    // The reader checks the file's data and does not rely on its extension, so a PNG written under
    // the name out.bmp would fail here.
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    // Reads the enlarged picture back into levels at the given scale, so one comparison covers
    // both the size of the squares and their greys.
    QCOMPARE(LevelsShown(image, scale), mForm->Records().Record(1).PicData);
    // A second picture, such as one under the bare name out, would make it three.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files).size(), 2); // the base and the picture
    // Exporting reads the record and must not add a step to undo.
    QCOMPARE(mForm->Base().History().count(), 0);
}

void ExportPicturesTest::exportPictureOffersItsNameAndAsksBeforeReplacing()
{
    OpenBase({7, 8}, 0);
    // A folder other than the base's own; otherwise the check of the folder offered next could not
    // tell the one used last from the one the base is in.
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("pictures")));
    const QString first = Path(QStringLiteral("pictures/mine.png"));
    ModalAnswers answers(mForm.get());
    answers.TypeFileName(first);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QVERIFY(QFileInfo::exists(first));

    // The next record: its own name, in the folder used last.
    ClickRow(mForm->LBQuillon, 1);
    DialogSeen seen;
    answers.CancelDialog(&seen);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QCOMPARE(seen.startName, QStringLiteral("002_ID00008.png"));
    QCOMPARE(seen.folder, QFileInfo(first).absolutePath());
    QVERIFY(seen.confirmsOverwrite);

    // Onto the file written before: the dialog asks; No leaves it as it was.
    const QByteArray before = FileBytes(first);
    BoxSeen question;
    answers.Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !Activate(dialog))
            return false;
        // The question is a window of its own, answered as it opens.
        QTimer::singleShot(0, dialog, [&question] {
            // Runs while the Return sent below is still being handled, as that key press does not
            // come back until the question is answered; the timer therefore has to be started
            // before the key is sent. If no box is open, the text stays empty and the check after
            // the export fails.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            question.text = box->text();
            box->button(QMessageBox::No)->click();
        });
        // Without its completer the name field holds just what is typed, with no suggestion
        // popping up over it to take the Return.
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, first);
        QTest::keyClick(name, Qt::Key_Return);
        // Noted before reject() closes the dialog. After No the dialog must still be open for
        // another name, and it has to be closed here for the export to end.
        const bool stayed = dialog->isVisible();
        dialog->reject();
        return stayed;
    });
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QVERIFY2(question.text.contains(QStringLiteral("already exists")), qPrintable(question.text));
    QCOMPARE(FileBytes(first), before);
}

void ExportPicturesTest::exportTakesTheExtensionOfTheTypeChosen()
{
    OpenBase({7, 8}, 0);
    ModalAnswers answers(mForm.get());
    answers.Do([this](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* types =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!types || !name || !Activate(dialog))
            return false;
        // The type box stepped with the arrow keys, then the name typed.
        types->setFocus();
        // One step down from the type the dialog opens with; the return value below checks that
        // this reached the bitmaps.
        QTest::keyClick(types, Qt::Key_Down);
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        // Typed without an extension, so .bmp can come from nothing but the type box.
        QTest::keyClicks(name, Path(QStringLiteral("chosen")));
        QTest::keyClick(name, Qt::Key_Return);
        return types->currentText() == QStringLiteral("Bitmaps (*.bmp)") && !dialog->isVisible();
    });
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QImageReader reader(Path(QStringLiteral("chosen.bmp")));
    QCOMPARE(reader.format(), QByteArray("bmp"));
    QCOMPARE(LevelsShown(reader.read().convertToFormat(QImage::Format_RGB32), 1),
             mForm->Records().Record(0).PicData);
}

void ExportPicturesTest::exportAllNamesFilesAsGlbtoolDoes()
{
    // IDs of one, three and five digits and a zero, to show the padding: 7 becomes 00007 and 65535
    // fills the field.
    const std::vector<int> ids = {7, 300, 65535, 0};
    OpenBase(ids, 0);
    // A picture written from an image, so that its greys come from the codec.
    PutOnClipboard(ImageData(Encoded(Source(), "png"), QStringLiteral("image/png")));
    Press(Qt::Key_V);
    // The tool reads base.bin from the disk, so the pasted picture has to be saved first;
    // otherwise the tool would export the first record's old picture and the files would differ.
    Press(Qt::Key_S);
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("window")));
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("tool")));

    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    BoxSeen done;
    // Two answers in a row: the folder typed into the dialog, then OK in the box that reports the
    // result.
    answers.TypeFileName(Path(QStringLiteral("window")), &seen).PressOk(&done);
    mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(seen.title, QStringLiteral("Export all pictures"));
    // It says what it writes, and when done how many files and where.
    QCOMPARE(seen.filters.size(), 1);
    QVERIFY2(seen.filters.front().startsWith(QStringLiteral("PNG pictures, one a record")),
             qPrintable(seen.filters.front()));
    QCOMPARE(done.title, QStringLiteral("Export all pictures"));
    QCOMPARE(done.text, QStringLiteral("4 pictures were written to %1.")
                            .arg(QDir::toNativeSeparators(Path(QStringLiteral("window")))));

    QProcess tool;
    tool.start(QStringLiteral(GLBTOOL_PATH),
               {QStringLiteral("export"), Path(QStringLiteral("base.bin")), Path("tool")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);

    const QDir window(Path(QStringLiteral("window")));
    const QDir byTool(Path(QStringLiteral("tool")));
    const QStringList names = window.entryList(QDir::Files, QDir::Name);
    // Sorted by name, the files are in the order of the records, because each name starts with the
    // padded row number.
    QCOMPARE(names, byTool.entryList(QDir::Files, QDir::Name));
    QCOMPARE(names, (QStringList{"001_ID00007.png", "002_ID00300.png", "003_ID65535.png",
                                 "004_ID00000.png"}));
    for (const QString& file : names) {
        QFile ours(window.filePath(file));
        QFile theirs(byTool.filePath(file));
        QVERIFY(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
        // The files must be equal byte for byte, not just show the same picture, so both ways of
        // exporting have to encode alike.
        QCOMPARE(ours.readAll(), theirs.readAll());
    }
    const QImage first(window.filePath(names.front()));
    QCOMPARE(LevelsShown(first.convertToFormat(QImage::Format_RGB32), 1),
             mForm->Records().Record(0).PicData);

    // Into the same folder again: one question for all the files there;
    // Cancel writes nothing, Replace writes them all.
    QFile::remove(window.filePath(names.back()));
    BoxSeen question;
    answers.TypeFileName(Path(QStringLiteral("window"))).Do([&question](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QAbstractButton* cancel = box ? box->button(QMessageBox::Cancel) : nullptr;
        if (!cancel)
            return false;
        question.text = box->text();
        cancel->click();
        return true;
    });
    mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    QVERIFY2(question.text.startsWith(QStringLiteral("3 files of those names are in ")),
             qPrintable(question.text));
    QVERIFY(question.text.contains(names.front()));
    QVERIFY(!QFileInfo::exists(window.filePath(names.back())));
    answers.TypeFileName(Path(QStringLiteral("window"))).Do([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // The button is looked up by its label. If the widget is not a message box the list is
        // empty, nothing is clicked and the answer below counts as failed.
        for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>{})
            if (button->text() == QStringLiteral("&Replace"))
                button->click();
        return box && !box->isVisible();
    });
    answers.PressOk();
    mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    QVERIFY(QFileInfo::exists(window.filePath(names.back())));
}

void ExportPicturesTest::aFailedExportSaysWhyAndWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // a part of the box's text

    QTest::newRow("another extension") << "out.gif"
                                       << ".png or .bmp";
    // The extension is fine here, so the failure comes from writing the file. The reason begins
    // with a line break because the box gives the system's message on a line of its own.
    QTest::newRow("a missing folder") << "missing/out.png"
                                      << "\nNo such file or directory";
}

void ExportPicturesTest::aFailedExportSaysWhyAndWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    OpenBase({7}, 0);
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    answers.TypeFileName(Path(name)).PressOk(&box);
    // A name refused for its extension is offered again, to mend.
    DialogSeen again;
    // True for out.gif and false for missing/out.png, which has a proper extension and fails
    // later.
    const bool refusedName = !name.endsWith(QStringLiteral(".png"));
    if (refusedName)
        answers.CancelDialog(&again);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    // The name is offered as it was typed, out.gif, with its wrong extension still there.
    if (refusedName)
        QCOMPARE(again.startName, QFileInfo(name).fileName());
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(Path(name))), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    // Folders are listed too, so the test also fails if the export creates the missing folder.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("base.bin")});
}

QTEST_MAIN(ExportPicturesTest)
#include "exportpictures_test.moc"
