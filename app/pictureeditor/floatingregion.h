#pragma once

#include "pictureedits.h"

#include <QPoint>
#include <QRect>
#include <QString>

// A region that floats over the picture being edited, pasted or lifted out
// of a selection to be moved, until it is dropped: then what it shows becomes
// one step of the history, from the picture before the paste or the lift. It
// may reach past the picture's edges while it floats; only a drop clips it.
struct FloatingRegion {
    PictureRegion region;
    QPoint at;             // where its top-left pixel lies, maybe outside
    PackedPicture start;   // the picture before the paste or the lift
    PackedPicture beneath; // the picture it floats over
    QString text;          // the step it makes: "Paste" or "Move selection"

    QRect Rect() const { return {at, region.Size()}; }
    // The picture as it shows: the region over the picture beneath.
    PackedPicture Shown() const { return Placed(beneath, region, at); }
    // Moved to `to`, held so that at least one of its pixels stays on the
    // picture, where the mouse and the arrow keys can take it back.
    void MoveTo(QPoint to);
    // Moved by `by`, however far, held as MoveTo holds it.
    void MoveBy(QPoint by);
};

// cell held to twice the picture's size round it: as far out as a move of a
// floating region can tell apart, and far enough from the ends of int that
// nothing added to it overflows.
QPoint HeldCell(QPoint cell);
