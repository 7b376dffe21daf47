// Pictures read for a preview (model/picturefile.h): only as large as the
// box shows them, refused exactly where Change picture's own read refuses,
// and a size beyond the limit refused from the header alone.
#include "imagebytes.h"
#include "picturefile.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QSize kBox(146, 146);

// Soft gradients in three colours: what a photo looks like to a scaler.
QImage Gradients(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / width, y * 255 / height,
                                int(128 + 100 * std::sin(x * 0.02) * std::cos(y * 0.03))));
    return image;
}

// A buffer that counts the bytes read from it.
class CountingBuffer final : public QBuffer {
public:
    explicit CountingBuffer(QByteArray* bytes) : QBuffer(bytes) { open(QIODevice::ReadOnly); }
    qint64 read = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 got = QBuffer::readData(data, maxSize);
        read += std::max<qint64>(got, 0);
        return got;
    }
};

std::optional<PicturePreview> Preview(QByteArray bytes, QSize box = kBox)
{
    CountingBuffer buffer(&bytes);
    return ReadPicturePreview(buffer, box);
}

// The mean difference of two images of one size, over every channel.
double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

TEST(PreviewSize, FitsTheBoxWithTheAspectKeptAndNeverEnlarges)
{
    struct Case {
        QSize size;
        QSize shown;
    };
    const Case cases[] = {
        {{100, 50}, {100, 50}},    {{146, 146}, {146, 146}}, {{8000, 4000}, {146, 73}},
        {{4000, 8000}, {73, 146}}, {{10000, 10}, {146, 1}},  {{200, 146}, {146, 106}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewSize(c.size, kBox), c.shown) << c.size.width() << "x" << c.size.height();
    EXPECT_FALSE(PreviewSize(QSize(), kBox).isValid());
}

class PreviewOfFormat : public testing::TestWithParam<const char*> {};

TEST_P(PreviewOfFormat, LooksAsQtsScaledReadAndKnowsTheWholeSize)
{
    const QByteArray bytes = Encoded(Gradients(900, 600), GetParam());
    const std::optional<PicturePreview> preview = Preview(bytes);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->size, QSize(900, 600));
    ASSERT_EQ(preview->image.size(), QSize(146, 97));

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setScaledSize(QSize(146, 97));
    const QImage qt = reader.read();
    EXPECT_LT(MeanDifference(preview->image, qt), 3.0);
}

TEST_P(PreviewOfFormat, ASmallPictureIsThePictureItself)
{
    const QByteArray bytes = Encoded(Gradients(60, 40), GetParam());
    const std::optional<PicturePreview> preview = Preview(bytes);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<TBitmap> whole = ReadPicture(buffer);
    ASSERT_TRUE(preview.has_value() && whole.has_value());
    EXPECT_EQ(preview->size, QSize(60, 40));
    EXPECT_EQ(preview->image, whole->Image());
}

INSTANTIATE_TEST_SUITE_P(Formats, PreviewOfFormat, testing::Values("png", "jpg", "bmp"));

// A grey PNG of 6,000 x 6,000: 36 MB as Qt decodes it, within Qt's own limit,
// but 144 MB as the 32-bit picture Change picture converts it to. Both reads
// refuse it from the header, having read no more than the first bytes.
TEST(PictureLimit, ADeclaredSizeBeyondItIsRefusedUnread)
{
    QImage grey(6000, 6000, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray bytes = Encoded(grey, "png");
    ASSERT_FALSE(WithinPictureLimit(grey.size())) << "the limit is larger than this test knows";

    CountingBuffer forPreview(&bytes);
    EXPECT_FALSE(ReadPicturePreview(forPreview, kBox).has_value());
    EXPECT_LT(forPreview.read, 64 * 1024) << "bytes read";
    CountingBuffer forWhole(&bytes);
    EXPECT_FALSE(ReadPicture(forWhole).has_value());
    EXPECT_LT(forWhole.read, 64 * 1024) << "bytes read";
}

TEST(PictureLimit, NoPictureIsRefused)
{
    EXPECT_FALSE(Preview(QByteArray("not a picture at all")).has_value());
    EXPECT_FALSE(Preview(QByteArray()).has_value());
    // Cut short after its header: nothing decodes.
    EXPECT_FALSE(Preview(Encoded(Gradients(900, 600), "png").left(40)).has_value());
}
