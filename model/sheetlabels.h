#pragma once

#include "sheetlayout.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What an exported sheet says about itself in its PNG text chunks, so that
// an import fills its fields and finds each cell's record without being told:
//
//   "GlintbookSheet"   the marker: the version of these chunks, "1"
//   "GlintbookLayout"  "columns=7 scale=2 spacing=1 margin=1 order=rows"
//                      (order=columns for cells by columns)
//   "GlintbookCells"   one "row:ID" a cell, in the cells' order, separated
//                      by spaces: "1:7 2:300 3:65535", the row of the
//                      record the cell was made from counted from 1, as a
//                      person counts it, and its ID
//
// Only the three together count; a sheet without them is a plain image. The
// keys hold no space: Qt's reader gives a chunk whose key has one only as
// part of its "Description".

inline constexpr char kSheetMarkerKey[] = "GlintbookSheet";
inline constexpr char kSheetLayoutKey[] = "GlintbookLayout";
inline constexpr char kSheetCellsKey[] = "GlintbookCells";

// One cell's record: its row (from 0, as the rows are held) and ID.
struct SheetCellLabel {
    int row = 0;
    std::uint16_t id = 0;
    bool operator==(const SheetCellLabel&) const = default;
};

struct SheetLabels {
    SheetLayout layout;
    std::vector<SheetCellLabel> cells;
    bool operator==(const SheetLabels&) const = default;
};

// Sets the three chunks on image, which a PNG writer then writes in front
// of the pixels.
void SetSheetLabels(QImage& image, const SheetLabels& labels);

// The labels from the chunks' texts, text(key) giving a chunk's text (empty
// when there is none). Nothing when the marker is missing; nothing with
// problem set when the marker is there but a chunk cannot be read, naming
// what is wrong, so that the sheet can still be taken in as a plain image.
[[nodiscard]] std::optional<SheetLabels>
ReadSheetLabels(const std::function<QString(const QString& key)>& text, QString* problem);

// At most this many cells are read from a sheet's chunks: many times what a
// sheet within Qt's usual image allocation limit holds (some 14,000 cells).
inline constexpr int kMaxLabelledCells = 1 << 20;
