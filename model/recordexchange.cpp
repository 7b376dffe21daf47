#include "recordexchange.h"

#include "littleendian.h"

#include <algorithm>
#include <array>

QByteArray ExchangeBytes(const std::vector<RecordContent>& records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * kExchangeSize);
    for (const RecordContent& record : records) {
        AppendU16(bytes, record.id);
        bytes.append(reinterpret_cast<const char*>(record.picture.data()), kPackedSize);
    }
    return bytes;
}

std::vector<RecordContent> RecordsFromExchangeBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() % kExchangeSize != 0)
        return {};
    std::vector<RecordContent> records(std::size_t(bytes.size() / kExchangeSize));
    // Copied through iterators, whose range is the checked size: GCC's bounds
    // check in the sanitizer build cannot tell a pointer to the data from
    // Qt's one-byte empty array.
    auto next = bytes.cbegin();
    for (RecordContent& record : records) {
        std::array<char, kExchangeSize> raw{};
        std::copy(next, next + kExchangeSize, raw.begin());
        next += kExchangeSize;
        record.id = ReadU16(raw.data());
        std::copy(raw.begin() + 2, raw.end(), reinterpret_cast<char*>(record.picture.data()));
    }
    return records;
}
