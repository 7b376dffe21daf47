#pragma once

#include "qlrecord.h"

#include <memory>
#include <vector>

// The ordered record list as the file readers and the writer see it. Each row
// owns exactly one record; row order is file order. The window's list model
// and the plain RecordVector below both provide it.
class RecordList {
public:
    virtual ~RecordList() = default;

    virtual int Count() const = 0;
    // row must be in 0..Count() - 1.
    virtual TQLRecord& Record(int row) = 0;
    virtual const TQLRecord& Record(int row) const = 0;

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

// A record list with no window behind it, for tools and tests.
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

private:
    std::vector<std::unique_ptr<TQLRecord>> mRows;
};
