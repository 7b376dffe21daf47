#pragma once

#include "pictureconvert.h"
#include "qlrecord.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;

// Records in and out of the window by the clipboard and by drag and drop:
// what Copy offers and what Paste and drops take. Whatever comes in is read
// as Change picture reads a file (model/picturefile.h): a size beyond the
// limit, bytes that are no picture or a record of the wrong length give
// nothing, and nothing is allocated for a declared size before it is checked.

// What Copy puts on the clipboard: the records (at least one) in the
// editor's own format (model/recordexchange.h), and the first record's
// picture as a PNG image of 48 x 50 pixels in the four greys, for any program.
std::unique_ptr<QMimeData> RecordsMimeData(const std::vector<RecordContent>& records);

// The records data holds: the editor's own records, IDs and pictures exactly;
// otherwise an image converted with choices into one record with ID 0.
// Encoded image bytes (PNG first, then any other image/ type) are read
// through ReadPicture; a picture only the platform has decoded is taken when
// its size is within the same limit. None when data holds neither, or when
// what it holds is refused.
std::vector<RecordContent> RecordsFromMimeData(const QMimeData& data,
                                               const ConvertChoices& choices);

// The picture file at path converted with choices into a record with ID 0;
// nothing when the file is refused.
std::optional<TQLRecord> RecordFromPictureFile(const QString& path, const ConvertChoices& choices);

// Whether data holds what Paste takes: the editor's own record or an image.
// Looks at the types only; whether the picture is readable shows when it is
// read.
[[nodiscard]] bool HoldsRecordOrPicture(const QMimeData& data);

// What files dragged over the window are, told by their content, whatever
// their names: one base, or files of which at least one is a picture Qt can
// read, or nothing the window takes (no local files, a folder, a base among
// other files, or no picture at all).
struct DroppedFiles {
    enum class Kind { Nothing, Base, Pictures };
    Kind kind = Kind::Nothing;
    QStringList files; // absolute paths
};
[[nodiscard]] DroppedFiles ClassifyDroppedFiles(const QMimeData& data);
