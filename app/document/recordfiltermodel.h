#pragma once

#include "idfilter.h"

#include <QItemSelection>
#include <QSortFilterProxyModel>

#include <vector>

class RecordListModel;

// The records a view shows of a base: those whose ID the filter text asks
// for (idfilter.h), and when the switches are on, only those whose ID
// another record uses too, only those whose picture another record has too
// and only those a save would leave out (each as the record model keeps
// it). A filter text that is no filter shows everything. Rows keep the
// base's order; the filter follows every change to the base.
class RecordFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RecordFilterModel(const RecordListModel& records, QObject* parent = nullptr);

    // False when text is no filter; everything shows then.
    bool SetIdText(const QString& text);
    bool IdTextValid() const { return mIdTextValid; }
    void SetDuplicatesOnly(bool only);
    void SetSamePictureOnly(bool only);
    void SetLeftOutOnly(bool only);

    // The rows of the base that the proxy rows stand for, ascending.
    std::vector<int> SourceRows(const QModelIndexList& indexes) const;
    // The same for the rows of a selection, read range by range: a selection
    // of every other row of thousands is that many ranges, which a list of
    // its indexes would first build and check one by one.
    std::vector<int> SourceRows(const QItemSelection& selection) const;

    // Every record can be dragged: a view begins a drag only from rows that
    // say so, and the overview's cells are moved by dragging them.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool Switched() const { return mDuplicatesOnly || mSamePictureOnly || mLeftOutOnly; }
    void Refilter();

    const RecordListModel& mRecords;
    IdFilter mIds;
    bool mIdTextValid = true;
    bool mDuplicatesOnly = false;
    bool mSamePictureOnly = false;
    bool mLeftOutOnly = false;
};
