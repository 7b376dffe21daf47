/*
 * Stores a sheet's layout and its cells' rows and IDs as text in the image, and reads them back.
 * SetSheetLabels writes three texts: a marker, the layout and the cell list. ReadSheetLabels
 * fetches them through a callback, so it needs no image, and checks the marker before it parses
 * the others. Reading is all or nothing: one bad entry discards the labels and yields a message
 * instead.
 */
#include "sheetlabels.h"

#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace {

constexpr char kMarkerVersion[] = "1";
// A larger value gets the whole layout refused; it is not cut down to this.
constexpr int kMaxGap = 1 << 16; // spacing and margin taken from a chunk

// Gives for example "columns=10 scale=2 spacing=1 margin=0 order=rows". The names, their order and
// the single spaces must stay in step with the pattern in ReadLayout.
QString LayoutText(const SheetLayout& layout)
{
    return QStringLiteral("columns=%1 scale=%2 spacing=%3 margin=%4 order=%5")
        .arg(layout.columns)
        .arg(layout.scale)
        .arg(layout.spacing)
        .arg(layout.margin)
        .arg(layout.order == CellOrder::ByRows ? QStringLiteral("rows")
                                               : QStringLiteral("columns"));
}

// Row 11 with ID 42 becomes "12:42", and entries are parted by one space. The 10 characters a cell
// are only a reservation; longer entries still fit.
QString CellsText(const std::vector<SheetCellLabel>& cells)
{
    QString text;
    text.reserve(qsizetype(cells.size()) * 10);
    for (const SheetCellLabel& cell : cells) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::number(qint64(cell.row) + 1) + QLatin1Char(':') + QString::number(cell.id);
    }
    return text;
}

// At most nine digits are matched, so each number fits an int and toInt cannot overflow. The
// layout may already be overwritten when the range test fails, so use it only on true.
bool ReadLayout(const QString& text, SheetLayout& layout)
{
    static const QRegularExpression form(
        QStringLiteral("^columns=(\\d{1,9}) scale=(\\d{1,9}) spacing=(\\d{1,9}) "
                       "margin=(\\d{1,9}) order=(rows|columns)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    layout.columns = match.captured(1).toInt();
    layout.scale = match.captured(2).toInt();
    layout.spacing = match.captured(3).toInt();
    layout.margin = match.captured(4).toInt();
    layout.order =
        match.captured(5) == QLatin1String("rows") ? CellOrder::ByRows : CellOrder::ByColumns;
    return layout.columns >= 1 && layout.scale >= 1 && layout.scale <= kMaxSheetScale &&
           layout.spacing <= kMaxGap && layout.margin <= kMaxGap;
}

// One "row:ID"; the row from 1 in the text, from 0 in the label.
bool ReadCell(QStringView word, SheetCellLabel& cell)
{
    const qsizetype colon = word.indexOf(QLatin1Char(':'));
    // Refuses a word without a colon (-1) and one with nothing before it (0).
    if (colon <= 0)
        return false;
    bool rowRead = false;
    bool idRead = false;
    const qint64 row = word.left(colon).toLongLong(&rowRead);
    const uint id = word.mid(colon + 1).toUInt(&idRead);
    // The row is read in 64 bits so that the limit can be tested before narrowing. "0:42" is
    // refused, as rows start at 1 in the text.
    if (!rowRead || !idRead || row < 1 || row > std::numeric_limits<int>::max() ||
        id > std::numeric_limits<std::uint16_t>::max())
        return false;
    cell = {int(row - 1), std::uint16_t(id)};
    return true;
}

bool ReadCells(const QString& text, std::vector<SheetCellLabel>& cells, QString& problem)
{
    // Counted before the text is split: a chunk may be megabytes long.
    if (text.count(QLatin1Char(' ')) >= kMaxLabelledCells) {
        // There is at most one word more than there are spaces, so a text that passes holds no
        // more than kMaxLabelledCells cells.
        problem = QStringLiteral("more cells listed than a sheet can hold");
        return false;
    }
    // The words are views into text and copy nothing. An empty text gives no words and so a valid,
    // empty list.
    const QList<QStringView> words = QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    cells.resize(std::size_t(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!ReadCell(words[i], cells[std::size_t(i)])) {
            // The word is inserted last, so a percent sign in it is not taken for a place to fill,
            // and is cut to 20 characters to keep the message short.
            problem = QStringLiteral("cell %1 is listed as \"%2\", not as row:ID")
                          .arg(i + 1)
                          .arg(words[i].left(20));
            return false;
        }
    }
    return true;
}

bool ReadAllLabels(const QString& marker, const std::function<QString(const QString& key)>& text,
                   SheetLabels& labels, QString& why)
{
    if (marker != QLatin1String(kMarkerVersion)) {
        why = QStringLiteral("its marker \"%1\" is of another version").arg(marker.left(20));
        return false;
    }
    if (!ReadLayout(text(QString::fromLatin1(kSheetLayoutKey)), labels.layout)) {
        why = QStringLiteral("its layout cannot be read");
        return false;
    }
    return ReadCells(text(QString::fromLatin1(kSheetCellsKey)), labels.cells, why);
}

} // namespace

// Must run before the image is saved for the texts to reach the file.
void SetSheetLabels(QImage& image, const SheetLabels& labels)
{
    image.setText(QString::fromLatin1(kSheetMarkerKey), QString::fromLatin1(kMarkerVersion));
    image.setText(QString::fromLatin1(kSheetLayoutKey), LayoutText(labels.layout));
    image.setText(QString::fromLatin1(kSheetCellsKey), CellsText(labels.cells));
}

std::optional<SheetLabels> ReadSheetLabels(const std::function<QString(const QString& key)>& text,
                                           QString* problem)
{
    const QString marker = text(QString::fromLatin1(kSheetMarkerKey));
    // A picture without a marker is simply unlabelled, so problem is left untouched.
    if (marker.isEmpty())
        return std::nullopt;
    QString why;
    SheetLabels labels;
    if (ReadAllLabels(marker, text, labels, why))
        return labels;
    if (problem)
        *problem = QStringLiteral("the sheet's text chunks are not used: %1").arg(why);
    return std::nullopt;
}
