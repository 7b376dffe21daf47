#include "recordexchange.h"

#include "littleendian.h"

#include <algorithm>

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
    TQLRecord record;
    record.ID = ReadU16(bytes.constData());
    std::copy_n(bytes.constData() + 2, kPackedSize, record.PicData.begin());
    record.DrawPicDataWhenNeeded();
    return record;
}
