#pragma once

// What the two base readers make of bytes: the result, the rows, the block
// list and the messages, gathered in one place so that each test states only
// the bytes and what must come out.
#include "basefile.h"
#include "oldbase.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <memory>
#include <vector>

struct Loaded {
    bool ok = false;
    RecordVector records;
    BlockList blockIDs{};
    CapturedMessages messages;
    LoadReport report; // the compressed reader's only

    std::vector<int> IDs() const
    {
        std::vector<int> ids;
        for (int row = 0; row < records.Count(); ++row)
            ids.push_back(records.Record(row).ID);
        return ids;
    }
};

// A fresh result whose block list starts as before.
inline std::unique_ptr<Loaded> Before(const BlockList& before)
{
    auto loaded = std::make_unique<Loaded>();
    loaded->blockIDs = before;
    return loaded;
}

// Reads device as a compressed base into loaded, behind the rows it holds.
inline void LoadInto(Loaded& loaded, QIODevice& device)
{
    loaded.ok = LoadBase(device, loaded.records, loaded.blockIDs, loaded.messages, &loaded.report);
}

// Reads device as an old base into loaded, ahead of the rows it holds.
inline void ImportInto(Loaded& loaded, QIODevice& device)
{
    loaded.ok = ImportOldBase(device, loaded.records, loaded.blockIDs, loaded.messages);
}

inline std::unique_ptr<Loaded> LoadBytes(QByteArray bytes, const BlockList& before = {})
{
    auto loaded = Before(before);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadInto(*loaded, buffer);
    return loaded;
}

inline std::unique_ptr<Loaded> ImportBytes(QByteArray bytes, const BlockList& before = {})
{
    auto loaded = Before(before);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ImportInto(*loaded, buffer);
    return loaded;
}

// The bytes the file at path holds; "<unreadable>" when it cannot be read,
// which no base equals.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The base the writer makes of records and blockIDs (a copy: saving tidies
// it); empty when the save fails.
inline QByteArray SavedBytes(const RecordSource& records, BlockList blockIDs = {},
                             SaveReport* report = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!SaveBase(buffer, records, blockIDs, report))
        return {};
    return bytes;
}
