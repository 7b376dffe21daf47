/*
 * Shows how full a base is, as short lines with a bar and as full sentences in the tooltip. The
 * text functions work from a BaseFigures alone, without the widget. The panel takes a fresh set of
 * figures whenever the record list or the document signals a change, compares it with the set
 * shown last, and updates its labels, bar and tooltip only when they differ.
 */
#include "capacitypanel.h"

#include "basedocument.h"
#include "displaytext.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kBarHeight = 5;

// Meaningful only while records are left out; both callers check leftOut first. With a limit of
// 65,536, wanted at 65,636 gives 100.
qint64 BytesOver(const SaveLayout& layout)
{
    return layout.wanted - kBaseSizeLimit;
}

// A progress bar paints a new value at once, and with it everything else
// of the window waiting to be drawn, in the middle of the change that moved
// it: the panel's bar is drawn with the rest of the window instead, once the
// change is over.
void ShowOnBar(QProgressBar& bar, int value)
{
    // With updates off, the immediate repaint inside setValue() has no effect.
    bar.setUpdatesEnabled(false);
    bar.setValue(value);
    bar.setUpdatesEnabled(true); // asks for the bar to be drawn
}

} // namespace

QString CapacityLineText(const BaseFigures& figures, CapacityLine line)
{
    const SaveLayout& layout = figures.layout;
    // Whether the base is over the limit is judged by the records left out, not by comparing
    // bytes.
    const bool over = layout.leftOut > 0;
    switch (line) {
    case CapacityLine::Bytes:
        // Until the layout is measured its byte count would mislead, so the line stays empty.
        if (!figures.layoutKnown)
            return {};
        return over ? QStringLiteral("Over by %1 bytes").arg(Grouped(BytesOver(layout)))
                    : QStringLiteral("%1 of %2 bytes")
                          .arg(Grouped(layout.used), Grouped(kBaseSizeLimit));
    case CapacityLine::Records:
        return Counted(figures.records, "record", "records");
    case CapacityLine::LeftOutFrom:
        // firstLeftOut counts from 0 and rows are shown from 1: index 11 reads as row 12.
        return over ? QStringLiteral("Left out from row %1").arg(Grouped(layout.firstLeftOut + 1))
                    : QString();
    case CapacityLine::Unsaved:
        return figures.unsaved ? QStringLiteral("Unsaved changes") : QString();
    case CapacityLine::DuplicateIDs:
        return figures.duplicatedIDs > 0
                   ? Counted(figures.duplicatedIDs, "duplicate ID", "duplicate IDs")
                   : QString();
    }
    // Reached only by a value outside the enum, as every case above returns.
    return {};
}

QStringList CapacityLines(const BaseFigures& figures)
{
    QStringList lines;
    for (const CapacityLine line : kCapacityLines)
        lines << CapacityLineText(figures, line);
    return lines;
}

// Puts each fact that applies on a line of its own. The sentence on the number of records is
// always there, so the text is never empty, even while the layout is unknown.
QString CapacityText(const BaseFigures& figures)
{
    const SaveLayout& layout = figures.layout;
    QStringList sentences;
    if (figures.layoutKnown)
        sentences << QStringLiteral("A save would use %1 of the %2 bytes a base may take.")
                         .arg(Grouped(layout.used), Grouped(kBaseSizeLimit));
    sentences
        << QStringLiteral("The base holds %1.").arg(Counted(figures.records, "record", "records"));
    if (layout.leftOut > 0)
        sentences << QStringLiteral("It is over the limit by %1 bytes: a save would leave "
                                    "out %2, from row %3 on.")
                         .arg(Grouped(BytesOver(layout)),
                              Counted(layout.leftOut, "record", "records"),
                              Grouped(layout.firstLeftOut + 1));
    if (figures.unsaved)
        sentences << QStringLiteral("It has changes that are not saved.");
    if (figures.duplicatedIDs > 0)
        sentences << (figures.duplicatedIDs == 1
                          ? QStringLiteral("1 ID is used by more than one record.")
                          : QStringLiteral("%1 IDs are used by more than one record each.")
                                .arg(Grouped(figures.duplicatedIDs)));
    return sentences.join(QLatin1Char('\n'));
}

// Keeps base by reference, so the document must outlive the panel. The labels are stored in the
// order of CapacityLine, whose values serve as indexes into mLines; the bar goes directly under
// the first one, the bytes.
CapacityPanel::CapacityPanel(const BaseDocument& base, QWidget* parent)
    : QWidget(parent), mBase(base)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Capacity"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 1, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        mLines[i] = new QLabel(this);
        mLines[i]->setObjectName(QStringLiteral("CapacityLine%1").arg(i + 1));
        column->addWidget(mLines[i]);
        if (i == 0) {
            mBar = new QProgressBar(this);
            mBar->setObjectName(QStringLiteral("CapacityBar"));
            mBar->setAccessibleName(QStringLiteral("Bytes used of the limit"));
            mBar->setRange(0, int(kBaseSizeLimit));
            mBar->setTextVisible(false);
            mBar->setFixedHeight(kBarHeight);
            column->addSpacing(1);
            column->addWidget(mBar);
            column->addSpacing(1);
        }
    }
    column->addStretch(1);
    connect(&base.Records(), &RecordListModel::FiguresChanged, this, &CapacityPanel::ShowFigures);
    connect(&base, &BaseDocument::UnsavedChanged, this, &CapacityPanel::ShowFigures);
    // No real count is negative, so the first comparison in ShowFigures() is sure to differ. An
    // empty, saved base could otherwise equal the default figures and leave the labels and tooltip
    // blank.
    mFigures.records = -1; // shown at once below
    ShowFigures();
}

// Returns what the label shows now, not a text made anew from the figures.
QString CapacityPanel::Line(CapacityLine line) const
{
    return mLines.at(std::size_t(line))->text();
}

QStringList CapacityPanel::Lines() const
{
    QStringList lines;
    for (const QLabel* line : mLines)
        lines << line->text();
    return lines;
}

void CapacityPanel::ShowFigures()
{
    const RecordListModel& records = mBase.Records();
    // The values stand in the order in which BaseFigures declares its members; records and
    // duplicatedIDs are both int, so swapping them would still compile.
    const BaseFigures figures{records.Layout(), records.Count(), records.DuplicatedIDs(),
                              mBase.Unsaved(), records.LayoutKnown()};
    // A signal that changes none of the figures costs no new texts, styling or repaint.
    if (figures == mFigures)
        return;
    mFigures = figures;
    for (const CapacityLine line : kCapacityLines)
        mLines.at(std::size_t(line))->setText(CapacityLineText(figures, line));
    // Capped at the limit, because QProgressBar ignores a value outside its range and would stay
    // where it was. An unknown layout shows an empty bar.
    ShowOnBar(*mBar, figures.layoutKnown ? int(std::min(figures.layout.used, kBaseSizeLimit)) : 0);
    // Past the limit the bar is red. A palette set anew is passed on to the
    // bar and styled again, so it is set only when its colour changes, not
    // at every change of the figures.
    const QColor bar = figures.layout.leftOut > 0 ? QColor(176, 32, 32)
                                                  : QWidget::palette().color(QPalette::Highlight);
    // The normal colour comes from the panel's own palette, since the bar's may still hold the red
    // set earlier.
    if (mBar->palette().color(QPalette::Highlight) != bar) {
        QPalette palette = mBar->palette();
        palette.setColor(QPalette::Highlight, bar);
        mBar->setPalette(palette);
    }
    setToolTip(CapacityText(figures));
    setAccessibleDescription(toolTip());
}
