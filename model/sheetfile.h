#pragma once

#include "sheetlabels.h"

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// A picture sheet read from a file (any format Qt reads; the export writes
// PNG), as Change picture reads a picture: a sheet whose declared size is
// beyond Qt's image allocation limit is refused from its header alone,
// before a pixel is decoded, and every pixel of a sheet that is read is
// defined, also where a file cut short left rows unread.

// What a sheet is, without its pixels: what the import dialog shows and
// fills its fields from before anything is decoded.
struct SheetInfo {
    QSize size;                        // as declared
    std::optional<SheetLabels> labels; // the export's text chunks, when there
    QString labelsProblem;             // why chunks that are there are not used
};

// The sheet's declared size and its text chunks (which the export writes in
// front of the pixels); nothing, with the reason, for a file that cannot be
// opened, is no picture Qt reads, or declares a size beyond the limit.
[[nodiscard]] std::optional<SheetInfo> ReadSheetInfo(QIODevice& device, QString* reason = nullptr);
[[nodiscard]] std::optional<SheetInfo> ReadSheetInfoFile(const QString& path,
                                                         QString* reason = nullptr);

// The whole sheet: its pixels as the reader gives them (the export's come
// back as an 8-bit image with its palette) and what ReadSheetInfo says.
struct Sheet {
    QImage image;
    SheetInfo info;
};
[[nodiscard]] std::optional<Sheet> ReadSheet(QIODevice& device, QString* reason = nullptr);
[[nodiscard]] std::optional<Sheet> ReadSheetFile(const QString& path, QString* reason = nullptr);
