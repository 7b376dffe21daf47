#include "capacitypanel.h"

#include "basedocument.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace {

constexpr int kBarHeight = 5;
constexpr int kMargin = 1;

// Numbers as the messages write them: 65,536, whatever the locale.
QString Grouped(qint64 number)
{
    return QLocale(QLocale::English).toString(number);
}

QString Counted(qint64 count, const QString& one, const QString& many)
{
    return count == 1 ? one : many.arg(Grouped(count));
}

QColor BarColour(const BaseFigures& figures, const QPalette& palette)
{
    return figures.layout.leftOut > 0 ? QColor(176, 32, 32) : palette.color(QPalette::Highlight);
}

} // namespace

CapacityPanel::CapacityPanel(const BaseDocument& base, QWidget* parent)
    : QWidget(parent), mBase(base)
{
    setFocusPolicy(Qt::NoFocus);
    connect(&base.Records(), &RecordListModel::FiguresChanged, this, &CapacityPanel::ShowFigures);
    connect(&base, &BaseDocument::UnsavedChanged, this, &CapacityPanel::ShowFigures);
    ShowFigures();
}

void CapacityPanel::ShowFigures()
{
    const RecordListModel& records = mBase.Records();
    const BaseFigures figures{records.Layout(), records.Count(), records.DuplicatedIDs(),
                              mBase.Unsaved()};
    if (figures == mFigures)
        return;
    mFigures = figures;
    update();
}

QStringList CapacityPanel::Lines() const
{
    const SaveLayout& layout = mFigures.layout;
    QStringList lines;
    lines << QStringLiteral("%1 of %2 bytes").arg(Grouped(layout.used), Grouped(kBaseSizeLimit));
    lines << Counted(mFigures.records, QStringLiteral("1 record"), QStringLiteral("%1 records"));
    lines << (layout.leftOut > 0
                  ? QStringLiteral("%1 left out from row %2")
                        .arg(Grouped(layout.leftOut), Grouped(layout.firstLeftOut + 1))
                  : QString());
    lines << (mFigures.unsaved ? QStringLiteral("Unsaved changes") : QString());
    lines << (mFigures.duplicatedIDs > 0
                  ? Counted(mFigures.duplicatedIDs, QStringLiteral("1 ID used more than once"),
                            QStringLiteral("%1 IDs used more than once"))
                  : QString());
    return lines;
}

void CapacityPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QStringList lines = Lines();
    const int width = this->width() - 2 * kMargin;
    int y = kMargin;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(kMargin, y, width, metrics.height()), Qt::AlignLeft, lines[0]);
    y += metrics.height();

    // The bar: the share of the limit a save would use.
    const QRect bar(kMargin, y + 1, width, kBarHeight);
    painter.fillRect(bar, palette().color(QPalette::Base));
    const qint64 used = std::min(mFigures.layout.used, kBaseSizeLimit);
    painter.fillRect(
        QRect(bar.topLeft(), QSize(int(bar.width() * used / kBaseSizeLimit), bar.height())),
        BarColour(mFigures, palette()));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    y += kBarHeight + 2;

    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        painter.drawText(QRect(kMargin, y, width, metrics.height()), Qt::AlignLeft,
                         metrics.elidedText(lines[i], Qt::ElideRight, width));
        y += metrics.height();
    }
}
