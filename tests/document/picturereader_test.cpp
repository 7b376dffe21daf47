// The picture reader (app/document/picturereader.h): what a request asks
// for arrives once, later, on the reader's thread, exactly as the model's
// reads give it; a cancelled request delivers nothing; a reader destroyed
// while reading stops cleanly.
#include "imagebytes.h"
#include "picturefile.h"
#include "picturereader.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The same box goes into the requests and into PreviewOfFile, so expected and delivered previews
// are made to the same bounds.
const QSize kBox(146, 146);

// Each channel follows the position, so a shifted, flipped or cropped result compares unequal. At
// width 700 the last column gets red 699 * 255 / 700 = 254. Alpha is 200 throughout, so the saved
// picture is translucent where the format can store that.
QImage Gradients(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF, 200));
    return image;
}

// The expected preview, read directly on the calling thread. It is empty when the file cannot be
// opened or the read itself gives nothing.
std::optional<PicturePreview> PreviewOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadPicturePreview(file, kBox);
}

} // namespace

class PictureReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row.
    void init();
    void deliversWhatWasAskedForOnce_data();
    void deliversWhatWasAskedForOnce();
    void refusedFilesDeliverNullImages_data();
    void refusedFilesDeliverNullImages();
    void aCancelledRequestDeliversNothing();
    void destroyedWhileReading();

private:
    // Returns the full path of the new file, or a null string when opening fails or fewer bytes
    // than given were written.
    QString Write(const QString& name, const QByteArray& bytes);
    std::unique_ptr<QTemporaryDir> mDir;
};

void PictureReaderTest::init()
{
    // Replacing the pointer destroys the previous directory with its files, so no row sees a
    // picture left by another.
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

QString PictureReaderTest::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void PictureReaderTest::deliversWhatWasAskedForOnce_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("picture");
    for (const char* format : {"png", "jpg", "bmp"}) {
        // Three rows a format, nine in all; a request for neither part is not among them.
        QTest::addRow("%s, both", format) << format << true << true;
        QTest::addRow("%s, preview", format) << format << true << false;
        QTest::addRow("%s, picture", format) << format << false << true;
    }
}

void PictureReaderTest::deliversWhatWasAskedForOnce()
{
    QFETCH(QString, format);
    QFETCH(bool, preview);
    QFETCH(bool, picture);
    // QImage::save picks the file format from this suffix.
    const QString path = mDir->filePath(QStringLiteral("picture.") + format);
    QVERIFY(Gradients(700, 500).save(path));

    PictureReader reader;
    QList<PictureRead> reads;
    // A failed QCOMPARE in here leaves only the lambda: the read is then not appended, and the
    // count below fails too.
    connect(&reader, &PictureReader::Delivered, this, [&](const PictureRead& read) {
        QCOMPARE(QThread::currentThread(), thread());
        reads.append(read);
    });
    // A default QSize is invalid (-1 x -1) and stands for no preview wanted.
    const PictureReader::Ticket ticket = reader.Read(path, {preview ? kBox : QSize(), picture});
    QVERIFY(ticket != 0);
    QVERIFY(reader.Pending(ticket));
    QVERIFY(reads.isEmpty()); // nothing before the event loop runs
    // This runs the event loop while it waits, which is what lets the deliveries arrive.
    QTRY_VERIFY(!reader.Pending(ticket));
    QSignalSpy more(&reader, &PictureReader::Delivered);
    QVERIFY(!more.wait(50)); // and nothing more after
    // One read per part asked for: both gives 1 + 1 = 2, a single part gives 1.
    QCOMPARE(reads.size(), int(preview) + int(picture));
    for (const PictureRead& read : reads) {
        QCOMPARE(read.ticket, ticket);
        QCOMPARE(read.path, path);
        QCOMPARE(read.size, QSize(700, 500));
        if (read.preview) {
            QCOMPARE(read.image, PreviewOfFile(path)->image);
        } else {
            std::optional<TBitmap> whole = ReadPictureFile(path);
            QVERIFY(whole);
            // The delivered picture is in 24-bit form, so the expected one is converted before its
            // image is compared.
            whole->SetPixelFormat(TPixelFormat::pf24bit);
            QCOMPARE(read.image.format(), QImage::Format_RGB32);
            QCOMPARE(read.image, whole->Image());
        }
    }
    // With the total already checked, this rules out two previews, or two pictures, passing for
    // one of each.
    QCOMPARE(std::count_if(reads.begin(), reads.end(), [](auto& r) { return r.preview; }),
             qsizetype(preview));
}

void PictureReaderTest::refusedFilesDeliverNullImages_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("no picture") << QByteArray("hello\n");
    QTest::newRow("beyond the limit") << HugeBitmap();
}

void PictureReaderTest::refusedFilesDeliverNullImages()
{
    QFETCH(QByteArray, bytes);
    const QString path = bytes.isEmpty() ? mDir->filePath(QStringLiteral("missing.png"))
                                         : Write(QStringLiteral("refused.png"), bytes);
    QVERIFY(!path.isEmpty());
    PictureReader reader;
    QSignalSpy spy(&reader, &PictureReader::Delivered);
    const PictureReader::Ticket ticket = reader.Read(path, {kBox, true});
    QTRY_VERIFY(!reader.Pending(ticket));
    // A refusal is still answered once per part, so a caller waiting for the preview and the
    // picture hears about both.
    QCOMPARE(spy.size(), 2);
    for (const QList<QVariant>& arguments : spy) {
        const auto read = arguments.at(0).value<PictureRead>();
        QVERIFY(read.image.isNull());
        QVERIFY(!read.size.isValid());
    }
}

void PictureReaderTest::aCancelledRequestDeliversNothing()
{
    const QString path = mDir->filePath(QStringLiteral("picture.png"));
    QVERIFY(Gradients(1500, 1200).save(path));
    PictureReader reader;
    QSignalSpy spy(&reader, &PictureReader::Delivered);
    const PictureReader::Ticket cancelled = reader.Read(path, {kBox, true});
    // Both requests name the same file, so only the ticket tells their deliveries apart.
    const PictureReader::Ticket kept = reader.Read(path, {kBox, false});
    // The event loop has not run since the requests were made, so nothing of the cancelled one can
    // have been delivered yet.
    reader.Cancel(cancelled);
    QVERIFY(!reader.Pending(cancelled));
    QTRY_VERIFY(!reader.Pending(kept));
    // Nothing more, however long the cancelled one takes to end.
    QVERIFY(!spy.wait(1000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<PictureRead>().ticket, kept);
}

void PictureReaderTest::destroyedWhileReading()
{
    const QString path = mDir->filePath(QStringLiteral("picture.png"));
    QVERIFY(Gradients(1500, 1200).save(path));
    // Declared outside the block because it is read after the reader has gone.
    int delivered = 0;
    {
        PictureReader reader;
        connect(&reader, &PictureReader::Delivered, this, [&] { ++delivered; });
        for (int i = 0; i < 4; ++i)
            (void)reader.Read(path, {kBox, true});
        // Sleeping does not run this thread's event loop, so a read that finishes meanwhile can
        // only be queued.
        QThread::msleep(20); // the reads under way
    }
    // The reader's pool has ended its reads with it: only what they left
    // queued could still arrive.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(delivered, 0);
}

QTEST_GUILESS_MAIN(PictureReaderTest)
#include "picturereader_test.moc"
