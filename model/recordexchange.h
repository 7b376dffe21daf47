#pragma once

#include "qlrecord.h"

#include <QByteArray>

#include <vector>

// The editor's own way of passing whole records through the clipboard and
// drag and drop: under the MIME type kRecordMimeType, kExchangeSize bytes a
// record, one record after another in row order: the ID as two bytes with the
// low byte first, then the 600 bytes of PicData as a base stores them. The
// bytes may come from any program, so a reader takes nothing but a length of
// one or more whole records; any 600 bytes are a picture.
inline constexpr char kRecordMimeType[] = "application/x-glintbook-record";
inline constexpr int kExchangeSize = 2 + kPackedSize;

[[nodiscard]] QByteArray ExchangeBytes(const std::vector<RecordContent>& records);

// The records the bytes hold; none for bytes of any other length.
[[nodiscard]] std::vector<RecordContent> RecordsFromExchangeBytes(const QByteArray& bytes);
