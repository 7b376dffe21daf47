#pragma once

#include "savelayout.h"

#include <QWidget>

class BaseDocument;

// What the panel shows of the base: how much of the 65,536-byte limit a save
// would use, which records it would leave out, whether the base has unsaved
// changes and whether IDs are used more than once.
struct BaseFigures {
    SaveLayout layout;
    int records = 0;
    int duplicatedIDs = 0;
    bool unsaved = false;
    bool operator==(const BaseFigures&) const = default;
};

// The capacity panel in the record group: the bytes a save would use of the
// limit, with a bar, the number of records, those a save would leave out,
// unsaved changes and IDs used more than once, each in a line of its own. It
// follows the document: every change to the base shows at once.
class CapacityPanel : public QWidget {
    Q_OBJECT
public:
    CapacityPanel(const BaseDocument& base, QWidget* parent);

    const BaseFigures& Shown() const { return mFigures; }
    // The panel's lines as they read; empty where there is nothing to say.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowFigures();

    const BaseDocument& mBase;
    BaseFigures mFigures;
};
