#pragma once

#include "qlrecord.h"

#include <memory>
#include <vector>

// An ordered list of records as the writer and the questions asked of a base
// read it: row order is file order. The window's record model and the plain
// RecordVector below both provide it; neither hands out a record to change.
class RecordSource {
public:
    virtual ~RecordSource() = default;

    virtual int Count() const = 0;
    // row must be in 0..Count() - 1.
    virtual const TQLRecord& Record(int row) const = 0;

    // A list owns its records, so it is never copied; it is moved whole, as
    // what it is, never through a RecordSource& or RecordList& (which would
    // move only part of it).
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

protected:
    RecordSource() = default;
    RecordSource(RecordSource&&) = default;
    RecordSource& operator=(RecordSource&&) = default;
};

// The ordered record list as the file readers fill it. Each row owns exactly
// one record.
class RecordList : public RecordSource {
public:
    using RecordSource::Record;
    // row must be in 0..Count() - 1.
    virtual TQLRecord& Record(int row) = 0;

    virtual void Append(std::unique_ptr<TQLRecord> record) = 0;
    virtual void InsertAtTop(std::unique_ptr<TQLRecord> record) = 0;
    virtual void Delete(int row) = 0;

    // A counted bracket: nothing is redrawn from the first BeginUpdate to the
    // matching EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// Holds a record list's update bracket open for one scope.
class UpdateBracket {
public:
    explicit UpdateBracket(RecordList& list) : mList(list) { mList.BeginUpdate(); }
    ~UpdateBracket() { mList.EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    RecordList& mList;
};

// A record list with no window behind it: what the readers fill before the
// window takes the base, and what tools and tests use.
class RecordVector final : public RecordList {
public:
    int Count() const override { return int(mRows.size()); }
    TQLRecord& Record(int row) override { return *mRows.at(std::size_t(row)); }
    const TQLRecord& Record(int row) const override { return *mRows.at(std::size_t(row)); }
    void Append(std::unique_ptr<TQLRecord> record) override { mRows.push_back(std::move(record)); }
    void InsertAtTop(std::unique_ptr<TQLRecord> record) override
    {
        mRows.insert(mRows.begin(), std::move(record));
    }
    void Delete(int row) override { mRows.erase(mRows.begin() + row); }
    void BeginUpdate() override {}
    void EndUpdate() override {}

    // Hands the records over, leaving the list empty.
    std::vector<std::unique_ptr<TQLRecord>> Release()
    {
        std::vector<std::unique_ptr<TQLRecord>> rows = std::move(mRows);
        mRows.clear();
        return rows;
    }

private:
    std::vector<std::unique_ptr<TQLRecord>> mRows;
};
