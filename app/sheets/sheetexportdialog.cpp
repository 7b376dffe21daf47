/*
 * Shows a form for laying out a sheet of pictures and tells how many pixels the sheet will measure
 * as the fields change. Prepare comes before each use: it sets the cell count that the column
 * limit and the size rest on. A change of scale, spacing or margin goes through FollowLayout,
 * which may choose the columns anew, and ends in ShowSize; columns and order lead to ShowSize
 * directly. ShowSize reads the fields through Layout, which also gives the caller its result, so
 * the size shown belongs to the layout handed out.
 */
#include "sheetexportdialog.h"

#include "displaytext.h"
#include "picturefile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gaps and margins wider than this make no sense on a sheet.
constexpr int kMaxGap = 64;
// As many columns as a base has records at most.
constexpr int kMaxColumns = 65536;

QSpinBox* NumberBox(QWidget* parent, const char* name, int min, int max, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range goes in before the value: a new spin box takes 0 to 99, and setValue clamps to the
    // range in force.
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

SheetExportDialog::SheetExportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SheetExportDialog"));
    auto* form = new QFormLayout;
    mColumns = NumberBox(this, "SheetColumns", 1, kMaxColumns, 1);
    mScale = NumberBox(this, "SheetScale", 1, kMaxSheetScale, 1);
    mSpacing = NumberBox(this, "SheetSpacing", 0, kMaxGap, 1);
    mMargin = NumberBox(this, "SheetMargin", 0, kMaxGap, 1);
    mScale->setSuffix(tr(" x"));
    mSpacing->setSuffix(tr(" px"));
    mMargin->setSuffix(tr(" px"));
    form->addRow(tr("C&olumns:"), mColumns);
    form->addRow(tr("S&cale:"), mScale);
    form->addRow(tr("S&pacing:"), mSpacing);
    form->addRow(tr("&Margin:"), mMargin);
    mOrder = new QComboBox(this);
    mOrder->setObjectName(QStringLiteral("SheetOrder"));
    // Layout goes by the index, 1 being by columns, so these two items must keep their places.
    mOrder->addItem(tr("By rows"));
    mOrder->addItem(tr("By columns"));
    form->addRow(tr("O&rder:"), mOrder);
    mSize = new QLabel(this);
    mSize->setObjectName(QStringLiteral("SheetSize"));
    mSize->setWordWrap(true);
    mSize->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(this);
    mExport = buttons->addButton(tr("&Export..."), QDialogButtonBox::AcceptRole);
    mExport->setObjectName(QStringLiteral("SheetExport"));
    mExport->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(mSize);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mColumns, &QSpinBox::valueChanged, this, [this] {
        // mSetting tells the dialog's own changes from the user's; only the user's stop the
        // columns from following the other fields.
        if (!mSetting)
            mColumnsSet = true;
        ShowSize();
    });
    for (QSpinBox* box : {mScale, mSpacing, mMargin})
        connect(box, &QSpinBox::valueChanged, this, &SheetExportDialog::FollowLayout);
    connect(mOrder, &QComboBox::currentIndexChanged, this, &SheetExportDialog::ShowSize);
}

void SheetExportDialog::Prepare(int count, const QString& title)
{
    setWindowTitle(title);
    mCount = std::max(count, 1);
    mColumnsSet = false;
    // Lowering the maximum clamps the value and emits valueChanged: with 20 columns left from
    // before and 12 cells now, the box drops to 12. Without mSetting that would count as the
    // user's choice, and FollowLayout would leave the columns at 12.
    mSetting = true;
    mColumns->setMaximum(mCount);
    mSetting = false;
    FollowLayout();
    mScale->setFocus();
}

void SheetExportDialog::FollowLayout()
{
    if (!mColumnsSet) {
        mSetting = true;
        mColumns->setValue(
            SquarestColumns(mCount, mScale->value(), mSpacing->value(), mMargin->value()));
        mSetting = false;
    }
    // Called here as well, because setValue emits nothing when the column count stays the same,
    // though a new scale still changes the size.
    ShowSize();
}

SheetLayout SheetExportDialog::Layout() const
{
    SheetLayout layout;
    layout.columns = mColumns->value();
    layout.scale = mScale->value();
    layout.spacing = mSpacing->value();
    layout.margin = mMargin->value();
    layout.order = mOrder->currentIndex() == 1 ? CellOrder::ByColumns : CellOrder::ByRows;
    return TrimmedLayout(layout, mCount);
}

void SheetExportDialog::ShowSize()
{
    const SheetLayout layout = Layout();
    const GridFit fit = ExportFit(layout, mCount);
    const QSize size = SheetSize(layout, mCount);
    const QString cells =
        tr("%1 in %2 and %3")
            .arg(Counted(mCount, "picture", "pictures"), Counted(fit.columns, "column", "columns"),
                 Counted(fit.rows, "row", "rows"));
    // An invalid size is ruled out first, so the limit is only checked for a size that exists.
    const bool fits = size.isValid() && WithinPictureLimit(size);
    if (!size.isValid())
        mSize->setText(tr("Sheet: larger than a picture can be (%1).").arg(cells));
    else if (!fits)
        mSize->setText(tr("Sheet: %1 x %2 pixels (%3), too large to be read back.")
                           .arg(Grouped(size.width()), Grouped(size.height()), cells));
    else
        mSize->setText(tr("Sheet: %1 x %2 pixels (%3).")
                           .arg(Grouped(size.width()), Grouped(size.height()), cells));
    mExport->setEnabled(fits);
}
