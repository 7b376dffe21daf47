#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// A picture stretched by whole pixels over the whole box (three times for a
// 48 x 50 picture in a 144 x 150 box), sharp on every screen scale
// (picturepainting.h). The box keeps what it was last told to show, a
// picture or the cleared state, and paints that again whenever the window
// repaints.
class PreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget* parent);

    void StretchDraw(const QImage& picture);
    // Fills the box with the window's background colour.
    void Clear();

    // What the box shows: the picture stretched over the box's size, or a
    // null image when it shows only the background.
    QImage Shown() const;
    // The picture the box shows, unstretched.
    virtual QImage Picture() const { return mPicture; }

    std::function<void()> OnDblClick;
    // Drops, as the record list takes them (ownerdrawlist.h): OnDragOver
    // accepts or ignores a drag as it enters and moves, OnDragDrop sees the
    // drop, once the box takes drops (setAcceptDrops).
    std::function<void(QDragMoveEvent& event)> OnDragOver;
    std::function<void(QDropEvent& event)> OnDragDrop;

    // A frame round the box while a drop on it would be taken.
    void ShowDropMark(bool shown);
    bool ShowsDropMark() const { return mDropMark; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage mPicture;
    bool mDropMark = false;
};
