#pragma once

#include "qlrecord.h"

#include <QByteArray>

#include <optional>

// The editor's own way of passing a whole record through the clipboard and
// drag and drop: under the MIME type kRecordMimeType, exactly kExchangeSize
// bytes, the ID as two bytes with the low byte first, then the 600 bytes of
// PicData as a base stores them. The bytes may come from any program, so a
// reader takes nothing but that exact length; any 600 bytes are a picture.
inline constexpr char kRecordMimeType[] = "application/x-glintbook-record";
inline constexpr int kExchangeSize = 2 + kPackedSize;

[[nodiscard]] QByteArray ExchangeBytes(const TQLRecord& record);

// The record the bytes hold, its bitmap drawn from PicData when first used;
// nothing for bytes of any other length.
[[nodiscard]] std::optional<TQLRecord> RecordFromExchangeBytes(const QByteArray& bytes);
