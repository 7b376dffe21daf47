#pragma once

#include "picturecodec.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

class BaseDocument;

// The record of a base that the picture editor shows: followed by its row
// as rows come, go or move while the editor is open (files dropped are read
// after the drop), and given its picture as one step of the base's history.
class EditedRecord : public QObject {
    Q_OBJECT
public:
    // row may be -1 (or any row the base does not have): then no record.
    // The editor holds it by value, without a parent, so that it goes before
    // a base the editor owns.
    EditedRecord(BaseDocument& base, int row, QObject* parent = nullptr);

    // The record's row; -1 for none (there was none, or it was deleted).
    int Row() const;
    bool HasPrevious() const;
    bool HasNext() const;
    // The editor's title naming the record as the record list names its
    // row, counted from 1: "Edit picture - Row 3, ID 042"; "Edit picture"
    // without a record.
    QString Title() const;
    // Its picture; white without a record.
    PackedPicture Picture() const;

    // The record takes picture, as one step "Edit picture" when it changes.
    void Apply(const PackedPicture& picture);
    // The record by rows on from this one; false when there is none.
    bool MoveBy(int by);

signals:
    // Its row, its ID or the rows round it may have changed.
    void Changed();

private:
    BaseDocument& mBase;
    QPersistentModelIndex mRecord;
};
