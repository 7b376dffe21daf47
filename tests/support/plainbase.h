#pragma once

// A plain model of a base that a test keeps beside the window, and what the
// window should show of it, worked out from the file's rules and the way the
// views draw, never from the window's own document or model: what a save
// would write, the capacity panel's lines, the rows of both lists and the
// preview. The Shown... checks read the screen through OnScreen and say what
// differs, in words, or nothing.
#include "blocklist.h"
#include "picturecodec.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class OwnerDrawList;
class TForm1;

struct PlainRecord {
    std::uint16_t id = 0;
    PackedPicture picture{};
    // Which record this is, so that a test can follow it through moves and
    // tell a move from no change; not part of what the record holds.
    int tag = 0;

    bool SameContent(const PlainRecord& other) const
    {
        return id == other.id && picture == other.picture;
    }
};
using PlainRecords = std::vector<PlainRecord>;

bool SameContent(const PlainRecords& a, const PlainRecords& b);
// The records of the window, in row order (tags 0).
PlainRecords RecordsOf(const TForm1& form);
// A short description of records, for failure messages: "[7 8 9]".
QString Described(const PlainRecords& records);

// The picture of a record Add record makes: all white.
PackedPicture AllWhite();

// What a save writes of records, by the rule of the file: a record goes in
// while its start plus its length word stays within 65,536 bytes; used is the
// file less the last record's length word, wanted the same with every record
// written, as if there were no limit. Block lengths come from the compressor
// the writer uses, each picture compressed once per test program.
struct PlainLayout {
    int written = 0;
    int leftOut = 0;
    int firstLeftOut = -1;
    qint64 used = 24;
    qint64 wanted = 24;
    bool operator==(const PlainLayout&) const = default;
};
PlainLayout LayoutOf(const PlainRecords& records);
int BlockLengthOf(const PackedPicture& picture);

// How many IDs more than one record uses.
int DuplicatedIDsOf(const PlainRecords& records);
bool OrderedByID(const PlainRecords& records);
// The block list as a save leaves it: duplicates cleared (the first stays),
// the other IDs ascending from the first entry, zeros last.
BlockList Tidied(BlockList blockIDs);

// The capacity panel's five lines as a user should read them.
QStringList PanelLinesOf(const PlainRecords& records, bool unsaved);

// The picture as the window draws it at its natural size, in the four greys.
QImage PictureImageOf(const PackedPicture& picture);

// The rows of list whose whole height is in view, each as the list draws
// it: as wide as the viewport.
std::vector<std::pair<int, QRect>> RowsInView(const OwnerDrawList* list);

// Every record row wholly in view against the row as it should be drawn:
// picture, ID, the highlight of the selected row, and the marking of the
// rows a save would leave out (veiled and hatched, the first with a line
// along its top). The one-pixel border of each row, where the focus frame
// goes, is left out of the comparison.
QString ShownRowsDiffer(TForm1& form, const PlainRecords& records, int selected);
// The preview: the selected record's picture three times enlarged, or the
// window's background with none selected.
QString ShownPreviewDiffers(TForm1& form, const PlainRecords& records, int selected);
// The ten rows of the block list: number and ID, the selected row
// highlighted.
QString ShownBlockListDiffers(TForm1& form, const BlockList& blockIDs, int selected);
