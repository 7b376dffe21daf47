#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

class QPainter;

// The colour of the limit a save falls at: its line, and the hatching.
QColor LimitColour();

// Veils and hatches what rect shows: how a record a save would leave out is
// marked, the background still showing through.
void VeilAndHatch(QPainter& painter, const QRect& rect);

// Where a veiled copy lies against the hatching, and at what screen scale:
// what, besides its content, decides its pixels.
struct VeilPlace {
    int phaseX = 0;
    int phaseY = 0;
    int scale = 1;
    bool operator==(const VeilPlace&) const = default;
};

// The place of rect as painter would draw it, or nothing where a veiled copy
// made beforehand could not be laid one to one on the device pixels: a scale
// that is no whole number, a rotation, or a brush origin moved.
std::optional<VeilPlace> PlaceOf(const QPainter& painter, const QRect& rect);

// rect drawn by draw and then veiled and hatched, as a copy of its device
// pixels made once: painted through the same steps, at the same scale and
// against the hatching at the same place, so that laid at rect it gives the
// very pixels drawing it there would. Each copy made counts in
// VeiledCopiesMade().
QImage VeiledCopy(const QPainter& painter, const QRect& rect, int scale,
                  const std::function<void(QPainter&)>& draw);

// How many veiled copies were made since the program started: what views
// draw veiled is made once and laid again at every paint after.
long long VeiledCopiesMade();

// Veiled copies made last, most recently used first, up to a number of
// copies and of bytes: a screenful and some to spare for what scrolls in and
// out, never one a record of the base.
template <typename Key> class VeiledCopies {
public:
    explicit VeiledCopies(std::size_t kept, qsizetype keptBytes = qsizetype(1) << 62)
        : mKept(kept), mKeptBytes(keptBytes)
    {
    }

    const QImage* Find(const Key& key)
    {
        const auto found = std::find_if(mCopies.begin(), mCopies.end(),
                                        [&key](const auto& copy) { return copy.first == key; });
        if (found == mCopies.end())
            return nullptr;
        std::rotate(mCopies.begin(), found, found + 1);
        return &mCopies.front().second;
    }
    const QImage& Add(Key key, QImage copy)
    {
        mBytes += copy.sizeInBytes();
        mCopies.emplace_front(std::move(key), std::move(copy));
        while (mCopies.size() > 1 && (mCopies.size() > mKept || mBytes > mKeptBytes)) {
            mBytes -= mCopies.back().second.sizeInBytes();
            mCopies.pop_back();
        }
        return mCopies.front().second;
    }
    std::size_t Size() const { return mCopies.size(); }

private:
    std::size_t mKept;
    qsizetype mKeptBytes;
    qsizetype mBytes = 0;
    std::deque<std::pair<Key, QImage>> mCopies;
};
