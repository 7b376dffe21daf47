#pragma once

#include "blocklist.h"
#include "pictureconvert.h"
#include "recordlist.h"

#include <QByteArray>
#include <QDir>
#include <QString>

// The JSON text of a base, which dump writes and pack reads:
//
//   {
//     "ok": true,
//     "message": null,
//     "blockIDs": [1, 5, 0, 0, 0, 0, 0, 0, 0, 0],
//     "records": [
//       {
//         "id": 7,
//         "pixels": [
//           "333...48 digits...",
//           ... 50 rows, the top row first
//         ]
//       }
//     ]
//   }
//
// Each digit is a pixel's grey level: 0 black, 1 grey, 2 silver, 3 white.

// One row of a packed picture as 48 digits.
QString PixelRow(const PackedPicture& picture, int y);

// The whole text, two-space indented, ending in a newline. message is written
// as null when it is a null string.
QByteArray BaseToJson(bool ok, const QString& message, const BlockList& blockIDs,
                      const RecordList& records);

// Reads the text back, ignoring "ok" and "message". A record takes its picture
// from "pixels", or from "image" (a picture file, a relative path taken from
// imageFolder, turned into the record's picture as Change picture does), or is
// blank as Add record makes it when it has neither. A record with "image" may
// carry a "convert" object with the conversion choices (common/pictureconvert.h):
//
//   "convert": {"scale": "average", "levels": "diffuse", "fit": "contain",
//               "contrast": 20, "brightness": -10, "invert": false}
//
// every key optional, a missing one at its default ("sample", "nearest",
// "stretch", 0, 0, false). A missing "id" is 0, a missing or short "blockIDs"
// is filled up with zeros.
//
// Everything is checked before anything is added: on false, records is
// untouched and error names the record and field at fault (records, rows,
// columns and block-list entries count from 1, the first of each being 1).
[[nodiscard]] bool BaseFromJson(const QByteArray& text, const QDir& imageFolder,
                                RecordList& records, BlockList& blockIDs, QString& error);

// The conversion choices of a "convert" object given alone, as glbtool
// unsheet's --convert takes them: {"scale": "average", "levels": "diffuse"}.
// On false, choices is untouched and error names the key at fault.
[[nodiscard]] bool ConvertChoicesFromJson(const QByteArray& text, ConvertChoices& choices,
                                          QString& error);
