#pragma once

#include "savelayout.h"

#include <QWidget>

#include <array>

class BaseDocument;
class QLabel;
class QProgressBar;

// What the panel shows of the base: how much of the 65,536-byte limit a save
// would use, which records it would leave out, whether the base has unsaved
// changes and whether IDs are used more than once.
struct BaseFigures {
    SaveLayout layout;
    int records = 0;
    int duplicatedIDs = 0;
    bool unsaved = false;
    // False while the blocks of many new records are still being measured:
    // the bytes and the rows left out are not known yet.
    bool layoutKnown = true;
    bool operator==(const BaseFigures&) const = default;
};

// The capacity panel's lines, from the top.
enum class CapacityLine { Bytes, Records, LeftOutFrom, Unsaved, DuplicateIDs };
inline constexpr std::array kCapacityLines{CapacityLine::Bytes, CapacityLine::Records,
                                           CapacityLine::LeftOutFrom, CapacityLine::Unsaved,
                                           CapacityLine::DuplicateIDs};

// The capacity panel in the record group: the bytes a save would use of the
// limit with a bar (past the limit, by how many bytes the base is over), the
// number of records, the row from which a save would leave records out,
// unsaved changes and the IDs used by more than one record, each in a line
// of its own short enough to fit for any base; the full sentences are in its
// tooltip. The lines are labels, which screen readers read as text. It
// follows the document: every change to the base shows at once.
class CapacityPanel : public QWidget {
    Q_OBJECT
public:
    CapacityPanel(const BaseDocument& base, QWidget* parent);

    const BaseFigures& Shown() const { return mFigures; }
    // A line as it reads, and all of them from the top; empty where there is
    // nothing to say.
    QString Line(CapacityLine line) const;
    QStringList Lines() const;

private:
    void ShowFigures();

    const BaseDocument& mBase;
    BaseFigures mFigures;
    std::array<QLabel*, kCapacityLines.size()> mLines{};
    QProgressBar* mBar = nullptr;
};

// A line of the panel for figures, short enough to fit its width; all of them
// from the top.
QString CapacityLineText(const BaseFigures& figures, CapacityLine line);
QStringList CapacityLines(const BaseFigures& figures);
// The same in full sentences, for its tooltip.
QString CapacityText(const BaseFigures& figures);
