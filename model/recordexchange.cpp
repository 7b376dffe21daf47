#include "recordexchange.h"

#include "littleendian.h"

#include <algorithm>
#include <array>

QByteArray ExchangeBytes(const TQLRecord& record)
{
    QByteArray bytes;
    bytes.reserve(kExchangeSize);
    AppendU16(bytes, record.ID);
    bytes.append(reinterpret_cast<const char*>(record.PicData.data()), kPackedSize);
    return bytes;
}

std::optional<TQLRecord> RecordFromExchangeBytes(const QByteArray& bytes)
{
    if (bytes.size() != kExchangeSize)
        return std::nullopt;
    // Copied through iterators, whose range is the checked size: GCC's bounds
    // check in the sanitizer build cannot tell a pointer to the data from
    // Qt's one-byte empty array.
    std::array<char, kExchangeSize> raw{};
    std::copy(bytes.cbegin(), bytes.cend(), raw.begin());
    TQLRecord record;
    record.ID = ReadU16(raw.data());
    std::copy(raw.begin() + 2, raw.end(), reinterpret_cast<char*>(record.PicData.data()));
    record.DrawPicDataWhenNeeded();
    return record;
}
