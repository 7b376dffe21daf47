#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>

// What one read of a picture file delivers: a preview, or the picture itself.
struct PictureRead {
    quint64 ticket = 0; // the request it answers (PictureReader::Read)
    QString path;
    bool preview = false; // a preview for the request's box, else the whole picture
    // The picture: a preview fits in the box asked for; the whole picture is
    // as ReadPictureFile reads it, already in 32-bit RGB (alpha dropped, as
    // ImportPicture takes it), so that a large one is never converted again
    // on the window's thread. A null image when the file was refused: no
    // file, not a picture, or a declared size beyond the limit
    // (model/picturefile.h).
    QImage image;
    QSize size;      // the size of the whole picture; invalid when refused
    QString refusal; // why the file was refused, in words; empty when read
};

// Reads picture files off the window's thread: a request returns at once, and
// what it asked for arrives later through Delivered, on the thread the reader
// lives in (the window's), each part once: the preview, then the whole
// picture.
//
// Reads go through model/picturefile.h, so they refuse and define exactly what
// Change picture's own read does: the declared size is held to the limit from
// the header before anything is decoded, and every pixel is defined. A
// request for both a preview and the whole picture reads the file once where
// the format gives a preview no cheaper than a whole read (BMP, and any
// picture that fits the box: the preview is then scaled from the whole
// picture), and twice where it does (JPEG decodes a preview at an eighth of
// the size in a fraction of the time; PNG scales its rows as they are
// decoded, without filling the whole picture's hundreds of megabytes): the
// preview is read first and shows long before the whole picture is there.
// Such a whole read starts kRestBeforeWholeRead after the preview was
// delivered, if the request still stands then: walking through a folder of
// large pictures decodes only the previews of the files passed over.
//
// A cancelled request delivers nothing more, and its reads stop at their next
// block of the file instead of decoding the rest: moving the cursor through a
// folder of large pictures costs only the picture under it. Destroying the
// reader cancels everything and waits for the reads under way to stop.
//
// Change picture's preview uses it (app/widgets/filedialog.h); it holds no
// widgets, so the window can read dropped files through it as well.
class PictureReader final : public QObject {
    Q_OBJECT
public:
    using Ticket = quint64;

    // Milliseconds a request that reads its preview on its own waits, once
    // the preview is delivered, before its whole picture is read: longer
    // than a key held down takes to move on to the next file.
    static constexpr int kRestBeforeWholeRead = 150;

    // What a request asks for: a preview fitting in previewBox (no preview for
    // an empty box), the whole picture, or both.
    struct Wants {
        QSize previewBox;
        bool picture = false;
    };

    explicit PictureReader(QObject* parent = nullptr);
    ~PictureReader() override;

    // Starts reading path; returns at once with the request's ticket, never 0.
    // A request that wants nothing delivers nothing.
    [[nodiscard]] Ticket Read(const QString& path, Wants wants);
    // Nothing more arrives for ticket; a ticket already answered, cancelled or
    // 0 is ignored.
    void Cancel(Ticket ticket);
    void CancelAll();
    // True while ticket has something still to deliver.
    [[nodiscard]] bool Pending(Ticket ticket) const;

signals:
    void Delivered(const PictureRead& read);

private:
    struct Request;
    void Start(const std::shared_ptr<Request>& request);
    void ReadWholeAfterRest(const std::shared_ptr<Request>& request,
                            const std::function<void(PictureRead)>& post);
    void Deliver(const std::shared_ptr<Request>& request, const PictureRead& read);

    QThreadPool mPool;
    std::map<Ticket, std::shared_ptr<Request>> mRequests; // those not yet answered in full
    Ticket mLastTicket = 0;
};
