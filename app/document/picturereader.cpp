#include "picturereader.h"

#include "picturefile.h"

#include <QFile>
#include <QImageReader>
#include <QTimer>

#include <atomic>
#include <new>

struct PictureReader::Request {
    Ticket ticket = 0;
    QString path;
    Wants wants;
    std::atomic<bool> cancelled{false};
    int outstanding = 0; // deliveries still to come; the reader's thread only
};

namespace {

// The file of a request, which fails every read once the request is
// cancelled: the image reader meets a read error at its next block and gives
// up instead of decoding the rest of a large picture nobody wants any more.
class RequestFile final : public QFile {
public:
    RequestFile(const QString& path, const std::atomic<bool>& cancelled, QObject* parent = nullptr)
        : QFile(path, parent), mCancelled(cancelled)
    {
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (mCancelled.load(std::memory_order_relaxed))
            return -1;
        return QFile::readData(data, maxSize);
    }

private:
    const std::atomic<bool>& mCancelled;
};

// The whole picture in 32-bit RGB; asRead, when given, gets it as the file
// holds it (with its alpha), for a preview that looks as a preview read does.
PictureRead WholePicture(const QString& path, const std::atomic<bool>& cancelled,
                         QImage* asRead = nullptr)
{
    PictureRead read;
    RequestFile file(path, cancelled);
    if (!file.open(QIODevice::ReadOnly)) {
        read.refusal = QStringLiteral("it cannot be opened (%1)").arg(file.errorString());
        return read;
    }
    try {
        std::optional<TBitmap> picture = ReadPicture(file, &read.refusal);
        if (!picture)
            return read;
        if (asRead)
            *asRead = picture->Image();
        picture->SetPixelFormat(TPixelFormat::pf24bit);
        read.image = picture->Image();
        read.size = read.image.size();
    } catch (const std::bad_alloc&) {
        // No memory for the picture: refused like a picture beyond the limit.
        read = {};
        read.refusal = QStringLiteral("there is not enough memory for it");
    }
    return read;
}

PictureRead Preview(const QString& path, QSize box, const std::atomic<bool>& cancelled)
{
    PictureRead read;
    read.preview = true;
    RequestFile file(path, cancelled);
    if (!file.open(QIODevice::ReadOnly))
        return read;
    if (std::optional<PicturePreview> preview = ReadPicturePreview(file, box)) {
        read.image = std::move(preview->image);
        read.size = preview->size;
    }
    return read;
}

PictureRead PreviewOfWhole(const PictureRead& whole, const QImage& asRead, QSize box)
{
    PictureRead read = whole;
    read.preview = true;
    if (!whole.image.isNull())
        read.image = PreviewOf(asRead, box);
    return read;
}

// A picture that fits the box is its own preview; a larger one is read
// twice where its format reads a preview for much less than the whole.
bool PreviewIsCheaperThanWhole(const QString& path, QSize box)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    return DecodesScaled(reader.format()) && size.isValid() && PreviewSize(size, box) != size;
}

} // namespace

PictureReader::PictureReader(QObject* parent) : QObject(parent) {}

PictureReader::~PictureReader()
{
    CancelAll();
    mPool.waitForDone();
}

PictureReader::Ticket PictureReader::Read(const QString& path, Wants wants)
{
    auto request = std::make_shared<Request>();
    request->ticket = ++mLastTicket;
    request->path = path;
    request->wants = wants;
    request->outstanding = (wants.previewBox.isEmpty() ? 0 : 1) + (wants.picture ? 1 : 0);
    if (request->outstanding > 0) {
        mRequests[request->ticket] = request;
        Start(request);
    }
    return request->ticket;
}

void PictureReader::Start(const std::shared_ptr<Request>& request)
{
    // Runs on a pool thread: hands read over to the reader's own thread.
    const auto post = [this, request](PictureRead read) {
        if (request->cancelled)
            return;
        read.ticket = request->ticket;
        read.path = request->path;
        QMetaObject::invokeMethod(
            this, [this, request, read] { Deliver(request, read); }, Qt::QueuedConnection);
    };
    const QString path = request->path;
    const QSize box = request->wants.previewBox;
    const std::atomic<bool>& cancelled = request->cancelled;
    if (!request->wants.picture) {
        mPool.start([=, &cancelled] { post(Preview(path, box, cancelled)); });
        return;
    }
    if (box.isEmpty()) {
        mPool.start([=, &cancelled] { post(WholePicture(path, cancelled)); });
        return;
    }
    mPool.start([=, this, &cancelled] {
        if (cancelled)
            return;
        if (PreviewIsCheaperThanWhole(path, box)) {
            post(Preview(path, box, cancelled));
            QMetaObject::invokeMethod(
                this, [this, request, post] { ReadWholeAfterRest(request, post); },
                Qt::QueuedConnection);
            return;
        }
        QImage asRead;
        const PictureRead whole = WholePicture(path, cancelled, &asRead);
        post(PreviewOfWhole(whole, asRead, box));
        asRead = {};
        post(whole);
    });
}

void PictureReader::ReadWholeAfterRest(const std::shared_ptr<Request>& request,
                                       const std::function<void(PictureRead)>& post)
{
    // A JPEG read cannot be stopped part-way (libjpeg decodes to the end
    // whatever the file then gives), so the whole picture of a file the user
    // only passes over would take a core for nothing: it is read once the
    // preview has shown for a moment and the request still stands.
    QTimer::singleShot(kRestBeforeWholeRead, this, [this, request, post] {
        if (request->cancelled)
            return;
        const QString path = request->path;
        mPool.start([path, request, post] { post(WholePicture(path, request->cancelled)); });
    });
}

void PictureReader::Deliver(const std::shared_ptr<Request>& request, const PictureRead& read)
{
    if (request->cancelled)
        return;
    if (--request->outstanding == 0)
        mRequests.erase(request->ticket);
    emit Delivered(read);
}

void PictureReader::Cancel(Ticket ticket)
{
    const auto found = mRequests.find(ticket);
    if (found == mRequests.end())
        return;
    found->second->cancelled = true;
    mRequests.erase(found);
}

void PictureReader::CancelAll()
{
    for (auto& [ticket, request] : mRequests)
        request->cancelled = true;
    mRequests.clear();
}

bool PictureReader::Pending(Ticket ticket) const
{
    return mRequests.contains(ticket);
}
