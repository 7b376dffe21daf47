#pragma once

#include "recordlist.h"
#include "sheetlabels.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A picture sheet written out: many records' pictures as the cells of one
// PNG image, for drawing in a paint program many at a time. Export sheet...
// and glbtool sheet write it; Import sheet... and glbtool unsheet take it back
// (model/sheetimport.h).
//
// The sheet is an 8-bit image whose palette is the four exact greys (the
// level is the index: black 0,0,0, grey 128,128,128, silver 192,192,192,
// white 255,255,255) and, as entry 4, a fully transparent colour for the
// margin, the gaps between cells and the cells that a last row or column
// leaves empty, so that no grey of a picture is taken for a gap. It carries
// the text chunks of sheetlabels.h and, like the single pictures
// (pictureexport.h), 96 dots an inch.

inline constexpr int kSheetGapIndex = 4;

// Called now and then while many cells are worked on, with the cells done
// and the cells there are; returning false cancels the work.
using SheetProgress = std::function<bool(int done, int total)>;

// The sheet of the records in rows (in that order, each row below
// records.Count()), laid out as layout asks, trimmed (TrimmedLayout). Nothing,
// with the reason, for no rows, a layout that is not valid (LayoutValid), a
// sheet whose size is beyond Qt's image
// allocation limit (it could not be read back), memory that runs out, or
// progress cancelling (the reason is then "cancelled").
[[nodiscard]] std::optional<QImage> MakeSheetImage(const RecordSource& records,
                                                   const std::vector<int>& rows,
                                                   const SheetLayout& layout, QString* reason,
                                                   const SheetProgress& progress = {});

// Writes the sheet to path as a PNG file, through a temporary that replaces
// path only once the whole file is written, so a failed write leaves what
// was there. False with the reason in error when it fails.
[[nodiscard]] bool WriteSheetFile(const QImage& sheet, const QString& path,
                                  QString* error = nullptr);
