// Change picture's preview and choices pane while pictures are read: the
// picture under the cursor is read off the window's thread, once, and a
// result for a file the cursor has left is dropped; the pane's result is
// always the current file converted with the current choices, however fast
// they change; a file that is no picture, or too large, shows nothing.
#include "windowtest.h"

#include "imagebytes.h"
#include "testpictures.h"

#include "convertpane.h"
#include "filedialog.h"
#include "ownerdrawlist.h"
#include "pictureconvert.h"
#include "picturefile.h"
#include "previewbox.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <random>

namespace {

// A photo-like picture: soft gradients under fine grain, different for each
// seed.
QImage PhotoLike(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-8, 8);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int base = int(128 + 100 * std::sin((x + 40 * seed) * 5.0 / width) *
                                           std::cos(y * 3.0 / height));
            const auto channel = [&](int shift) {
                return std::clamp(base + shift + grain(random), 0, 255);
            };
            row[x] = qRgb(channel(0), channel(-20 * seed % 60), channel(30));
        }
    }
    return image;
}

// The levels a box shows, scale x scale screen pixels to a picture pixel;
// nothing when it shows anything but the four greys so.
std::optional<PackedPicture> LevelsShown(const PreviewBox& box, int scale)
{
    const QImage image = box.Shown().convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(kPictureWidth * scale, kPictureHeight * scale))
        return std::nullopt;
    const QRgb greys[4] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                           qRgb(255, 255, 255)};
    PackedPicture picture{};
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const QRgb* grey = std::find(std::begin(greys), std::end(greys),
                                         image.pixel(x * scale + scale / 2, y * scale + scale / 2));
            if (grey == std::end(greys))
                return std::nullopt;
            SetLevel(picture, x, y, int(grey - std::begin(greys)));
        }
    return picture;
}

} // namespace

class ChangePictureTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void quickChangesEndInTheLastChoicesPicture_data();
    void quickChangesEndInTheLastChoicesPicture();
    void aResultForAFileLeftBehindIsDropped();
    void theFileUnderTheCursorIsReadOnce();
    void keysGoOnWhileALargePictureIsRead();
    void aReadCutShortByClosingGoesOnWhenReopened();
    void refusedFilesShowNothing_data();
    void refusedFilesShowNothing();
    void okTakesThePictureThePaneReadUnlessTheFileChanged_data();
    void okTakesThePictureThePaneReadUnlessTheFileChanged();
    void theDialogsAreMadeOnFirstUse();

private:
    // Runs body in Change picture's dialog, opened with the button, and
    // closes it; fails the test with what body reports.
    void InDialog(const std::function<QString(QFileDialog&, ConvertPane&)>& body);
    // Puts the cursor on path with a click in the file list.
    static bool ClickFile(QFileDialog& dialog, const QString& path);
    // Where the dialog's list shows path once it is listed, after a change to
    // its folder; empty when it never shows.
    static QRect ListedAt(QFileDialog& dialog, const QString& path);
    // Handles events until the picture under the cursor is read and
    // converted; false when that takes more than five seconds.
    bool Settled(const ConvertPane& pane) const;
    QString PreviewText(QFileDialog& dialog) const;

    QTemporaryDir mPictures; // made once: the large picture takes seconds
    QString mLarge;          // read in a good part of a second
    qint64 mLargeReadMs = 0;
};

void ChangePictureTest::initTestCase()
{
    QVERIFY(mPictures.isValid());
    mLarge = mPictures.filePath(QStringLiteral("large.png"));
    QVERIFY(PhotoLike(3000, 2400, 1).save(mLarge));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(ReadPictureFile(mLarge).has_value());
    mLargeReadMs = timer.elapsed();
    qInfo("the large picture reads in %lld ms", mLargeReadMs);
}

void ChangePictureTest::InDialog(const std::function<QString(QFileDialog&, ConvertPane&)>& body)
{
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);
    QString failure;
    ModalAnswers answers(mForm.get());
    answers.Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* pane = dialog ? dialog->findChild<ConvertPane*>() : nullptr;
        if (!pane || !Activate(dialog)) {
            failure = QStringLiteral("no dialog with a choices pane");
            return false;
        }
        dialog->selectNameFilter(QStringLiteral("All files (*.*)"));
        failure = body(*dialog, *pane);
        dialog->reject();
        return true;
    });
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY2(answers.Finished() && failure.isEmpty(), qPrintable(failure));
    QCOMPARE(mForm->Records().Record(0).PicData, PatternRecord(7, 0)->PicData);
}

namespace {

QAbstractItemView* FileList(QFileDialog& dialog)
{
    return dialog.findChild<QAbstractItemView*>(dialog.viewMode() == QFileDialog::Detail
                                                    ? QStringLiteral("treeView")
                                                    : QStringLiteral("listView"));
}

} // namespace

QRect ChangePictureTest::ListedAt(QFileDialog& dialog, const QString& path)
{
    auto* files = FileList(dialog);
    auto* model = files ? qobject_cast<QFileSystemModel*>(files->model()) : nullptr;
    if (!model)
        return {};
    if (QDir(dialog.directory()) != QFileInfo(path).dir())
        dialog.setDirectory(QFileInfo(path).path());
    const auto place = [&] { return files->visualRect(model->index(path)); };
    if (!QTest::qWaitFor([&] { return !place().isEmpty(); }))
        return {};
    return place();
}

bool ChangePictureTest::ClickFile(QFileDialog& dialog, const QString& path)
{
    const QRect place = ListedAt(dialog, path);
    if (place.isEmpty())
        return false;
    QTest::mouseClick(FileList(dialog)->viewport(), Qt::LeftButton, {}, place.center());
    return true;
}

bool ChangePictureTest::Settled(const ConvertPane& pane) const
{
    return QTest::qWaitFor(
        [&] { return !mForm->OpenPictureDialog1->ReadingPicture() && !pane.Converting(); });
}

QString ChangePictureTest::PreviewText(QFileDialog& dialog) const
{
    auto* size = dialog.findChild<QLabel*>(QStringLiteral("PicturePreviewSize"));
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("PicturePreview"));
    if (!size || !preview)
        return QStringLiteral("no preview");
    if (preview->pixmap().isNull())
        return preview->text();
    return size->text();
}

void ChangePictureTest::quickChangesEndInTheLastChoicesPicture_data()
{
    QTest::addColumn<bool>("anotherFile"); // the cursor moves to another file midway
    QTest::newRow("choices only") << false;
    QTest::newRow("choices, another file, choices") << true;
}

void ChangePictureTest::quickChangesEndInTheLastChoicesPicture()
{
    QFETCH(bool, anotherFile);
    const QImage first = PhotoLike(300, 200, 2);
    const QImage second = PhotoLike(200, 320, 3);
    QVERIFY(first.save(Path(QStringLiteral("first.png"))));
    QVERIFY(second.save(Path(QStringLiteral("second.png"))));

    ConvertChoices last;
    InDialog([&](QFileDialog& dialog, ConvertPane& pane) -> QString {
        if (!ClickFile(dialog, Path(QStringLiteral("first.png"))) || !Settled(pane) ||
            pane.Converted() != Converted(first, mForm->Choices()))
            return QStringLiteral("the first picture is not shown");
        const PackedPicture before = *pane.Converted();
        // Keys as fast as a user holding them, with no event handled between.
        const auto press = [&](const char* name, Qt::Key key, int times) {
            auto* control = pane.findChild<QWidget*>(QString::fromLatin1(name));
            control->setFocus();
            for (int i = 0; i < times; ++i)
                QTest::keyClick(control, key);
        };
        press("ConvertContrast", Qt::Key_Up, 7);
        press("ConvertScale", Qt::Key_Down, 1);
        if (anotherFile && !ClickFile(dialog, Path(QStringLiteral("second.png"))))
            return QStringLiteral("the second picture is not listed");
        press("ConvertBrightness", Qt::Key_Down, 3);
        press("ConvertLevels", Qt::Key_Down, 2);
        press("ConvertInvert", Qt::Key_Space, 1);
        press("ConvertContrast", Qt::Key_Down, 2);
        // Nothing converted a step at a time: what shows is still the picture
        // from before the keys, or none for a file not yet read.
        if (pane.Converted() != (anotherFile ? std::nullopt : std::optional(before)))
            return QStringLiteral("converted while the keys came");
        last.contrast = 25;
        last.scale = ConvertChoices::Scale::Average;
        last.brightness = -15;
        last.levels = ConvertChoices::Levels::Ordered;
        last.invert = true;
        if (mForm->Choices() != last)
            return QStringLiteral("the window's choices are not the last ones");
        if (!Settled(pane))
            return QStringLiteral("never settled");
        const PackedPicture expected = Converted(anotherFile ? second : first, last);
        auto* natural = pane.findChild<PreviewBox*>(QStringLiteral("ConvertedPicture"));
        auto* enlarged = pane.findChild<PreviewBox*>(QStringLiteral("ConvertedEnlarged"));
        if (pane.Converted() != expected || LevelsShown(*natural, 1) != expected ||
            LevelsShown(*enlarged, 3) != expected)
            return QStringLiteral("the picture shown is not the last choices' one");
        return {};
    });
    mForm->Choices() = {};
}

void ChangePictureTest::aResultForAFileLeftBehindIsDropped()
{
    const QImage small = PhotoLike(120, 90, 4);
    const QString smallPath = mPictures.filePath(QStringLiteral("small.png"));
    QVERIFY(small.save(smallPath));
    InDialog([&](QFileDialog& dialog, ConvertPane& pane) -> QString {
        // The large picture, then at once the small one: the large one's
        // read, which ends last, must not show.
        if (!ClickFile(dialog, mLarge) || !ClickFile(dialog, smallPath) || !Settled(pane))
            return QStringLiteral("the pictures are not listed or never shown");
        const auto leftBehindCameUp = [&] {
            return PreviewText(dialog) != QStringLiteral("(120x90)") ||
                   pane.Converted() != Converted(small, mForm->Choices());
        };
        if (QTest::qWaitFor(leftBehindCameUp, int(2 * mLargeReadMs + 200)))
            return QStringLiteral("the picture left behind came up: ") + PreviewText(dialog);
        return {};
    });
}

void ChangePictureTest::theFileUnderTheCursorIsReadOnce()
{
    const QString path = Path(QStringLiteral("picture.png"));
    QVERIFY(PhotoLike(100, 80, 5).save(path));
    InDialog([&](QFileDialog& dialog, ConvertPane& pane) -> QString {
        if (!ClickFile(dialog, path) || !Settled(pane) || PreviewText(dialog) != "(100x80)")
            return QStringLiteral("the picture is not shown");
        // The dialog says the cursor is on it again: nothing is read.
        emit dialog.currentChanged(path);
        if (mForm->OpenPictureDialog1->ReadingPicture() || pane.Converting() ||
            PreviewText(dialog) != QStringLiteral("(100x80)"))
            return QStringLiteral("the same file was read again");
        // Changed on the disk, it is a new picture: read again.
        const QImage changed = PhotoLike(60, 90, 6);
        if (!changed.save(path))
            return QStringLiteral("the picture was not rewritten");
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                              QFileDevice::FileModificationTime))
            return QStringLiteral("the file time was not set");
        file.close();
        emit dialog.currentChanged(path);
        if (!mForm->OpenPictureDialog1->ReadingPicture() || !Settled(pane) ||
            PreviewText(dialog) != QStringLiteral("(60x90)") ||
            pane.Converted() != Converted(changed, mForm->Choices()))
            return QStringLiteral("the changed file was not read again");
        return {};
    });
}

void ChangePictureTest::keysGoOnWhileALargePictureIsRead()
{
    InDialog([&](QFileDialog& dialog, ConvertPane& pane) -> QString {
        // The longest the window's thread went without handling events,
        // from just before the click on the large picture until it shows.
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setInterval(0);
        connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString folder = QFileInfo(mLarge).path();
        if (QDir(dialog.directory()) != QDir(folder)) {
            // The folder listed before the clock starts.
            auto* files = FileList(dialog);
            auto* model = files ? qobject_cast<QFileSystemModel*>(files->model()) : nullptr;
            if (!model)
                return QStringLiteral("the dialog shows no files");
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            dialog.setDirectory(folder);
            if (!QTest::qWaitFor([&] { return !loaded.isEmpty(); }) ||
                ListedAt(dialog, mLarge).isEmpty())
                return QStringLiteral("the folder of the large picture is not listed");
        }
        clock.start();
        ticks.start();
        if (!ClickFile(dialog, mLarge))
            return QStringLiteral("the large picture is not listed");
        // Typing goes on while it is read.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("abc"));
        if (!mForm->OpenPictureDialog1->ReadingPicture() || !name->text().endsWith("abc"))
            return QStringLiteral("the picture was not being read while keys were typed");
        if (!Settled(pane) || PreviewText(dialog) != QStringLiteral("(3000x2400)"))
            return QStringLiteral("the large picture is not shown");
        ticks.stop();
        qInfo("the window waited %lld ms at most; the picture reads in %lld ms", longest,
              mLargeReadMs);
        if (longest > mLargeReadMs / 2)
            return QStringLiteral("the window waited %1 ms on a picture read in %2 ms")
                .arg(longest)
                .arg(mLargeReadMs);
        return {};
    });
}

void ChangePictureTest::aReadCutShortByClosingGoesOnWhenReopened()
{
    // Closed while the large picture is read: the read stops.
    InDialog([&](QFileDialog& dialog, ConvertPane&) -> QString {
        if (!ClickFile(dialog, mLarge) || !mForm->OpenPictureDialog1->ReadingPicture())
            return QStringLiteral("the large picture is not being read");
        return {};
    });
    QVERIFY(!mForm->OpenPictureDialog1->ReadingPicture());
    // Opened again, the cursor still on it: it is read and shown.
    InDialog([&](QFileDialog& dialog, ConvertPane& pane) -> QString {
        if (!Settled(pane) || PreviewText(dialog) != QStringLiteral("(3000x2400)") ||
            !pane.Converted())
            return QStringLiteral("the picture under the cursor shows ") + PreviewText(dialog);
        return {};
    });
}

void ChangePictureTest::refusedFilesShowNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no picture") << QByteArray("just some text\n");
    QTest::newRow("beyond the limit") << HugeBitmap();
    QTest::newRow("empty") << QByteArray();
}

void ChangePictureTest::refusedFilesShowNothing()
{
    QFETCH(QByteArray, bytes);
    const QString path = Path(QStringLiteral("refused.bmp"));
    const QString good = Path(QStringLiteral("good.png"));
    QVERIFY(PhotoLike(50, 50, 7).save(good));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    InDialog([&](QFileDialog& dialog, ConvertPane& pane) -> QString {
        if (!ClickFile(dialog, good) || !Settled(pane) || !pane.Converted())
            return QStringLiteral("the good picture is not shown");
        if (!ClickFile(dialog, path) || !Settled(pane))
            return QStringLiteral("the refused file is not listed");
        if (PreviewText(dialog) != QStringLiteral("(None)") || pane.Converted())
            return QStringLiteral("a refused file shows ") + PreviewText(dialog);
        return {};
    });
}

void ChangePictureTest::okTakesThePictureThePaneReadUnlessTheFileChanged_data()
{
    QTest::addColumn<bool>("touched"); // the file's time set anew after it was rewritten
    QTest::newRow("unchanged as far as the disk says") << false;
    QTest::newRow("changed since the pane read it") << true;
}

// OK gives the record the picture the pane read for the file under the
// cursor, without reading the file again; a file that changed on the disk
// since is read again. The file is rewritten with another picture of the
// same size, its time set back or not: which picture the record takes shows
// which read it came from.
void ChangePictureTest::okTakesThePictureThePaneReadUnlessTheFileChanged()
{
    QFETCH(bool, touched);
    const QString path = Path(QStringLiteral("chosen.bmp"));
    const QImage read = PhotoLike(60, 50, 1);
    const QImage rewritten = PhotoLike(60, 50, 2);
    QVERIFY(read.save(path, "bmp"));
    const QDateTime written = QFileInfo(path).lastModified();
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);
    QString failure;
    ModalAnswers answers(mForm.get());
    answers.Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* pane = dialog ? dialog->findChild<ConvertPane*>() : nullptr;
        if (!pane || !Activate(dialog)) {
            failure = QStringLiteral("no dialog with a choices pane");
            return false;
        }
        dialog->selectNameFilter(QStringLiteral("All files (*.*)"));
        if (!ClickFile(*dialog, path) || !Settled(*pane) || !pane->Converted())
            failure = QStringLiteral("the picture is not shown");
        QFile file(path);
        if (!rewritten.save(path, "bmp") || !file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(touched ? written.addSecs(5) : written,
                              QFileDevice::FileModificationTime))
            failure = QStringLiteral("the file was not rewritten");
        file.close();
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    });
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY2(answers.Finished() && failure.isEmpty(), qPrintable(failure));
    QCOMPARE(mForm->Records().Record(0).PicData,
             Converted(touched ? rewritten : read, mForm->Choices()));
}

// The window starts without its file dialogs, and shows without them: each is
// made on its first use, and then works as it always did.
void ChangePictureTest::theDialogsAreMadeOnFirstUse()
{
    TForm1 form;
    const auto dialog = [&form](const char* name) {
        return form.findChild<FileDialog*>(QLatin1String(name))->Dialog();
    };
    const std::vector<const char*> all = {"OpenPictureDialog1",    "OpenDialog1",
                                          "SaveDialog1",           "ExportDialog1",
                                          "ImportPicturesDialog1", "ExportFolderDialog1"};
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    for (const char* name : all)
        QVERIFY2(!dialog(name), name);

    const QString path = Path(QStringLiteral("chosen.bmp"));
    QVERIFY(PhotoLike(60, 50, 1).save(path, "bmp"));
    form.BtnAddRecord->click();
    form.LBQuillon->SetItemIndex(0);
    ModalAnswers answers(&form);
    answers.TypeFileName(path);
    QTest::mouseClick(form.BtnChangePicture, Qt::LeftButton);
    QVERIFY(answers.Finished());
    QCOMPARE(form.Base().History().undoText(), QStringLiteral("Change picture"));
    QVERIFY(dialog("OpenPictureDialog1"));
    for (const char* name : std::vector(all.begin() + 1, all.end()))
        QVERIFY2(!dialog(name), name);
}

QTEST_MAIN(ChangePictureTest)
#include "changepicture_test.moc"
