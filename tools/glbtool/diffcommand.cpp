// diff: what changed from one base to another, for a person to read.
#include "commands.h"

#include "basediff.h"
#include "basejson.h"
#include "console.h"
#include "displaytext.h"

namespace {

// The same number as kExitFileFailed, but for diff it means that the comparison worked and found
// differences; failures use 2 instead.
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

QString KindText(const RecordDiff& d)
{
    switch (d.kind) {
    case RecordDiff::Kind::Added:
        return QStringLiteral("added");
    case RecordDiff::Kind::Removed:
        return QStringLiteral("removed");
    case RecordDiff::Kind::Moved:
        return QStringLiteral("moved");
    case RecordDiff::Kind::Changed:
        // A changed record with idChanged false is reported as a picture change, without looking
        // at pictureChanged.
        return d.idChanged && d.pictureChanged ? QStringLiteral("ID and picture changed")
               : d.idChanged                   ? QStringLiteral("ID changed")
                                               : QStringLiteral("picture changed");
    }
    return {};
}

QString RowText(int row)
{
    // A negative row stands for no row on that side. Row 0 shows as 1, and widening to qint64
    // before adding keeps the largest int from overflowing.
    return row < 0 ? QStringLiteral("-") : Grouped(qint64(row) + 1);
}

QString IdsText(const RecordDiff& d)
{
    // An added record is named by its ID in B. The last line uses the ID in A, which suffices for
    // a picture-only change, where the ID is the same in both.
    if (d.kind == RecordDiff::Kind::Added)
        return QStringLiteral("ID ") + IdText(d.idB);
    if (d.kind == RecordDiff::Kind::Changed && d.idChanged)
        return QStringLiteral("ID %1 -> %2").arg(IdText(d.idA), IdText(d.idB));
    return QStringLiteral("ID ") + IdText(d.idA);
}

// "2 records added, 1 record moved, 3 records changed; 1 block-list entry
// changed".
QString Summary(const BaseDiff& diff)
{
    // The kind's numeric value is the index here and into done below, so the words must follow the
    // enumerators' order, and a fifth kind needs both arrays and the loop bound enlarged.
    int counts[4] = {};
    for (const RecordDiff& d : diff.records)
        ++counts[int(d.kind)];
    const char* done[] = {"added", "removed", "moved", "changed"};
    QStringList parts;
    for (int kind = 0; kind < 4; ++kind)
        if (counts[kind] > 0)
            parts << Counted(counts[kind], "record", "records") + QLatin1Char(' ') +
                         QLatin1String(done[kind]);
    QString text = parts.join(QStringLiteral(", "));
    if (!diff.blockEntries.empty()) {
        // The semicolon only separates: with no record differences the text starts at the
        // block-list count.
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text +=
            Counted(qint64(diff.blockEntries.size()), "block-list entry", "block-list entries") +
            QStringLiteral(" changed");
    }
    return text;
}

// The two pictures side by side, a row of digits each, the rows that differ
// marked.
void PrintPictures(const PackedPicture& before, const PackedPicture& after)
{
    // Six spaces match the rows below: four of indent, the marker and the space after it.
    PrintLine(QStringLiteral("      %1  %2")
                  .arg(QStringLiteral("before"), -kPictureWidth)
                  .arg(QStringLiteral("after")));
    for (int y = 0; y < kPictureHeight; ++y) {
        const QString a = PixelRow(before, y);
        const QString b = PixelRow(after, y);
        PrintLine(QStringLiteral("    %1 %2  %3")
                      .arg(a == b ? QLatin1Char(' ') : QLatin1Char('*'))
                      .arg(a, b));
    }
}

void PrintDiff(const BaseDiff& diff, const OpenedBase& a, const OpenedBase& b, bool pictures)
{
    // The widest row text on each side is found first, so that the columns line up: with rows 9
    // and 12 the width is 2 and 9 gets a space in front.
    int widthA = 1;
    int widthB = 1;
    for (const RecordDiff& d : diff.records) {
        widthA = std::max(widthA, int(RowText(d.rowA).size()));
        widthB = std::max(widthB, int(RowText(d.rowB).size()));
    }
    for (const RecordDiff& d : diff.records) {
        // A positive width aligns right and a negative one left, so the row numbers meet at the
        // arrow. 22 is the length of "ID and picture changed", the longest text KindText gives.
        PrintLine(QStringLiteral("  row %1 -> %2  %3 %4")
                      .arg(RowText(d.rowA), widthA)
                      .arg(RowText(d.rowB), -widthB)
                      .arg(KindText(d), -22)
                      .arg(IdsText(d)));
        // The diff carries rows, not pictures, so they are fetched from the bases. Only a changed
        // record gets here, as an added or removed one lacks a row on one side.
        if (pictures && d.kind == RecordDiff::Kind::Changed && d.pictureChanged)
            PrintPictures(a.records.Record(d.rowA).PicData, b.records.Record(d.rowB).PicData);
    }
    for (const BlockEntryDiff& e : diff.blockEntries)
        PrintLine(QStringLiteral("  block-list entry %1: %2 -> %3")
                      .arg(e.entry + 1)
                      .arg(IdText(e.idA), IdText(e.idB)));
}

// Reads a base for diff; false when it was not read at all. A base read only
// in part is still compared, as far as it was read, and trouble is set.
bool OpenForDiff(const QString& path, OpenedBase& base, bool& trouble)
{
    if (!OpenBaseOrSayWhy(path, BaseKind::Compressed, base))
        return false;
    if (!base.ReadWhole()) {
        PrintError(QStringLiteral("%1: %2; compared as far as it was read")
                       .arg(path, base.StoppedEarly()));
        // Only ever set, never cleared, so trouble with the first base survives a clean read of
        // the second.
        trouble = true;
    }
    return true;
}

} // namespace

int RunDiff(const Invocation& call)
{
    OpenedBase a;
    OpenedBase b;
    bool trouble = false;
    // When the first base is not read, the second is not opened and only the first error is shown.
    if (!OpenForDiff(call.args[0], a, trouble) || !OpenForDiff(call.args[1], b, trouble))
        return kExitTrouble;
    const BaseDiff diff = DiffBases(a.records, a.blockIDs, b.records, b.blockIDs);
    if (diff.Same()) {
        PrintLine(QStringLiteral("%1 and %2 hold the same records and block list")
                      .arg(call.args[0], call.args[1]));
    } else {
        PrintLine(QStringLiteral("%1 -> %2: %3").arg(call.args[0], call.args[1], Summary(diff)));
        PrintDiff(diff, a, b, call.Flag("pictures"));
    }
    // Comes before the result: two bases may look the same as far as they were read, and exit code
    // 0 would then vouch for parts nobody compared.
    if (trouble)
        return kExitTrouble;
    return diff.Same() ? kExitOk : kExitDifferent;
}
