/*
 * Lets the user set the grid that cuts a sheet picture into cells, previews it, and records which
 * of two ways of taking the cells in was chosen. Prepare comes before each showing: it stores the
 * sheet and fills the grid fields from the sheet's labels if it has them. From then on a change to
 * a grid field runs ShowGrid, which passes the grid to the view, words the count and the notes,
 * and enables the two buttons. The caller reads the result through Choices, which uses the same
 * Grid as the preview.
 */
#include "sheetimportdialog.h"

#include "displaytext.h"
#include "sheetview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The largest cell, margin and spacing the fields take, in sheet pixels.
constexpr int kMaxField = 65535;
// The room of the fields' column, in pixels.
constexpr int kFieldsWidth = 250;
// The size the dialog opens at, at most the screen's.
constexpr QSize kOpenSize(760, 500);
// Taken of both sides of the screen's available area: 800 x 480 leaves 720 x 432, and the dialog
// opens at that, while 1920 x 1080 leaves room for the full 760 x 500.
constexpr double kScreenShare = 0.9;

QSpinBox* NumberBox(QWidget* parent, const char* name, int min, int max, int value,
                    const QString& accessibleName)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    box->setValue(value);
    // Some boxes share one label and others have only a radio button beside them, so each gets a
    // name of its own for screen readers.
    box->setAccessibleName(accessibleName);
    return box;
}

QString SizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(Grouped(size.width()), Grouped(size.height()));
}

} // namespace

SheetImportDialog::SheetImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SheetImportDialog"));
    setWindowTitle(tr("Import sheet"));
    mView = new SheetView(this);

    auto* fields = new QWidget(this);
    // The fixed width keeps the wrapped texts from widening the column as they change; the view
    // takes the spare room.
    fields->setFixedWidth(kFieldsWidth);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    mSource = new QLabel(fields);
    mSource->setObjectName(QStringLiteral("SheetSource"));
    mSource->setWordWrap(true);
    column->addWidget(mSource);

    auto* cells = new QGroupBox(tr("Cells"), fields);
    auto* grid = new QGridLayout(cells);
    mByScale = new QRadioButton(tr("&48 x 50 times"), cells);
    mByScale->setObjectName(QStringLiteral("CellByScale"));
    mScale = NumberBox(cells, "CellScale", 1, kMaxSheetScale, 1, tr("Scale"));
    mAnySize = new QRadioButton(tr("An&y size"), cells);
    mAnySize->setObjectName(QStringLiteral("CellAnySize"));
    mCellWidth = NumberBox(cells, "CellWidth", 1, kMaxField, kPictureWidth, tr("Cell width"));
    mCellHeight = NumberBox(cells, "CellHeight", 1, kMaxField, kPictureHeight, tr("Cell height"));
    mByScale->setChecked(true);
    grid->addWidget(mByScale, 0, 0);
    grid->addWidget(mScale, 0, 1);
    grid->addWidget(mAnySize, 1, 0);
    auto* size = new QHBoxLayout;
    size->addWidget(mCellWidth);
    size->addWidget(new QLabel(QStringLiteral("x"), cells));
    size->addWidget(mCellHeight);
    grid->addLayout(size, 1, 1);

    mMarginX = NumberBox(cells, "MarginX", 0, kMaxField, 1, tr("Margin across"));
    mMarginY = NumberBox(cells, "MarginY", 0, kMaxField, 1, tr("Margin down"));
    mSpacingX = NumberBox(cells, "SpacingX", 0, kMaxField, 1, tr("Spacing across"));
    mSpacingY = NumberBox(cells, "SpacingY", 0, kMaxField, 1, tr("Spacing down"));
    const auto pair = [cells](const QString& text, QSpinBox* x, QSpinBox* y, int row,
                              QGridLayout* into) {
        auto* label = new QLabel(text, cells);
        // The label's shortcut key leads to the box for the across value.
        label->setBuddy(x);
        auto* both = new QHBoxLayout;
        both->addWidget(x);
        both->addWidget(new QLabel(QStringLiteral("x"), cells));
        both->addWidget(y);
        into->addWidget(label, row, 0);
        into->addLayout(both, row, 1);
    };
    pair(tr("&Margin"), mMarginX, mMarginY, 2, grid);
    pair(tr("S&pacing"), mSpacingX, mSpacingY, 3, grid);
    mOrder = new QComboBox(cells);
    mOrder->setObjectName(QStringLiteral("CellOrder"));
    // Grid and FillFrom go by the index, 1 being by columns, so these two items must keep their
    // places.
    mOrder->addItem(tr("By rows"));
    mOrder->addItem(tr("By columns"));
    auto* orderLabel = new QLabel(tr("&Order"), cells);
    orderLabel->setBuddy(mOrder);
    grid->addWidget(orderLabel, 4, 0);
    grid->addWidget(mOrder, 4, 1);
    column->addWidget(cells);

    mSkipEmpty = new QCheckBox(tr("Skip &empty cells"), fields);
    mSkipEmpty->setObjectName(QStringLiteral("SkipEmptyCells"));
    mSkipEmpty->setToolTip(tr("Leaves out cells all transparent or all one colour"));
    column->addWidget(mSkipEmpty);
    auto* ids = new QHBoxLayout;
    mNumberIDs = new QCheckBox(tr("New IDs &from"), fields);
    mNumberIDs->setObjectName(QStringLiteral("NumberIDs"));
    mNumberIDs->setToolTip(tr("New records: IDs counting up from this one, in place of the "
                              "sheet's own or 0"));
    // The range is that of 16 bits without sign, so the cast in Choices loses nothing.
    mFirstID = NumberBox(fields, "FirstID", 0, 65535, 1, tr("First ID"));
    mFirstID->setEnabled(false);
    ids->addWidget(mNumberIDs);
    ids->addWidget(mFirstID);
    column->addLayout(ids);

    mCount = new QLabel(fields);
    mCount->setObjectName(QStringLiteral("SheetCellCount"));
    mCount->setWordWrap(true);
    column->addWidget(mCount);
    mNote = new QLabel(fields);
    mNote->setObjectName(QStringLiteral("SheetNote"));
    mNote->setWordWrap(true);
    mNote->hide();
    column->addWidget(mNote);
    column->addStretch(1);

    auto* buttons = new QDialogButtonBox(this);
    // A button with the action role does not make the button box emit accepted, so both ways close
    // the dialog through their own handlers below.
    mAdd = buttons->addButton(tr("&Add as new records"), QDialogButtonBox::ActionRole);
    mAdd->setObjectName(QStringLiteral("AddAsNewRecords"));
    mReplace = buttons->addButton(tr("&Replace pictures"), QDialogButtonBox::ActionRole);
    mReplace->setObjectName(QStringLiteral("ReplacePictures"));
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* top = new QHBoxLayout;
    top->addWidget(mView, 1);
    top->addWidget(fields);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addWidget(buttons);

    connect(mAdd, &QPushButton::clicked, this, [this] {
        // Set before accept, which emits accepted and ends the dialog: whatever reacts to that
        // must already find the way chosen.
        mChosen = Way::Add;
        accept();
    });
    connect(mReplace, &QPushButton::clicked, this, [this] {
        mChosen = Way::Replace;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mNumberIDs, &QCheckBox::toggled, mFirstID, &QWidget::setEnabled);
    // The two radio buttons exclude each other, so this one toggles whichever of them is picked,
    // and one connection covers both.
    connect(mByScale, &QRadioButton::toggled, this, &SheetImportDialog::ShowGrid);
    for (QSpinBox* box :
         {mScale, mCellWidth, mCellHeight, mMarginX, mMarginY, mSpacingX, mSpacingY})
        connect(box, &QSpinBox::valueChanged, this, &SheetImportDialog::ShowGrid);
    connect(mOrder, &QComboBox::currentIndexChanged, this, &SheetImportDialog::ShowGrid);
    // The size fields take part only in their own way of giving the size.
    connect(mByScale, &QRadioButton::toggled, mScale, &QWidget::setEnabled);
    connect(mAnySize, &QRadioButton::toggled, mCellWidth, &QWidget::setEnabled);
    connect(mAnySize, &QRadioButton::toggled, mCellHeight, &QWidget::setEnabled);
    // The scale button was checked before these connections were made, so the starting state of
    // the size fields is set by hand.
    mCellWidth->setEnabled(false);
    mCellHeight->setEnabled(false);

    auto* zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    // On many keyboards plus shares a key with the equals sign and needs Shift; this takes the key
    // without it.
    auto* zoomInToo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    auto* zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    for (QShortcut* key : {zoomIn, zoomInToo})
        connect(key, &QShortcut::activated, this, [this] { mView->SetZoom(mView->Zoom() + 1); });
    connect(zoomOut, &QShortcut::activated, this, [this] { mView->SetZoom(mView->Zoom() - 1); });

    QSize open = kOpenSize;
    // With a parent, its screen sets the limit, as the dialog itself has not been shown anywhere
    // yet.
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        open = open.boundedTo(screen->availableGeometry().size() * kScreenShare);
    resize(open);
}

// A sheet without labels leaves the grid fields as they were, so sheets of one layout can follow
// each other without entering it again. The boxes for empty cells and new IDs are kept in either
// case.
void SheetImportDialog::Prepare(const Sheet& sheet, const QString& name, bool canReplace)
{
    mSheet = sheet;
    mCanReplace = canReplace;
    // Each setter in FillFrom would otherwise run ShowGrid on a half-filled form, say with the new
    // scale but the old margin.
    mFilling = true;
    if (sheet.info.labels)
        FillFrom(sheet.info.labels->layout);
    mFilling = false;
    QString source =
        tr("%1, %2 pixels").arg(QFileInfo(name).fileName(), SizeText(sheet.image.size()));
    if (sheet.info.labels)
        source += tr(", made by Export sheet: the fields are its own");
    mSource->setText(source);
    // The view gets the grid before the image, so it does not hold the new image with the previous
    // sheet's grid.
    mView->SetGrid(Grid());
    mView->SetSheet(sheet.image);
    // Needed even when no field changed, as the count, the notes and the buttons depend on the
    // image too. It has to come after mFilling is cleared, or it would return at once.
    ShowGrid();
    // The way back the sheet was made for: its own records, else new ones.
    (sheet.info.labels && canReplace ? mReplace : mAdd)->setDefault(true);
    (sheet.info.labels && canReplace ? mAdd : mReplace)->setDefault(false);
    mView->setFocus();
}

// A layout has a single margin and a single spacing, so each goes to both directions. Its cells
// are given by scale, hence the switch to that way first.
void SheetImportDialog::FillFrom(const SheetLayout& layout)
{
    mByScale->setChecked(true);
    mScale->setValue(layout.scale);
    mMarginX->setValue(layout.margin);
    mMarginY->setValue(layout.margin);
    mSpacingX->setValue(layout.spacing);
    mSpacingY->setValue(layout.spacing);
    mOrder->setCurrentIndex(layout.order == CellOrder::ByColumns ? 1 : 0);
}

SheetGrid SheetImportDialog::Grid() const
{
    SheetGrid grid;
    // With pictures of 48 x 50, scale 3 gives cells of 144 x 150. The width and height fields
    // count only while the scale button is off.
    grid.cell = mByScale->isChecked() ? QSize(kPictureWidth, kPictureHeight) * mScale->value()
                                      : QSize(mCellWidth->value(), mCellHeight->value());
    grid.margin = QSize(mMarginX->value(), mMarginY->value());
    grid.spacing = QSize(mSpacingX->value(), mSpacingY->value());
    grid.order = mOrder->currentIndex() == 1 ? CellOrder::ByColumns : CellOrder::ByRows;
    return grid;
}

// Worked out as ShowGrid does it, from the current fields, so it agrees with the number the dialog
// shows.
int SheetImportDialog::CellCount() const
{
    return SheetCellCount(FitGrid(mSheet.image.size(), Grid()), mSheet.info.labels);
}

SheetImportChoices SheetImportDialog::Choices(const ConvertChoices& convert) const
{
    SheetImportChoices choices;
    choices.grid = Grid();
    choices.convert = convert;
    choices.skipEmpty = mSkipEmpty->isChecked();
    // Unchecked, firstID keeps the default SheetImportChoices gives it, whatever number stands in
    // the disabled box.
    if (mNumberIDs->isChecked())
        choices.firstID = std::uint16_t(mFirstID->value());
    return choices;
}

void SheetImportDialog::ShowGrid()
{
    if (mFilling)
        return;
    const SheetGrid grid = Grid();
    const GridFit fit = FitGrid(mSheet.image.size(), grid);
    // The labels have a say in the count, so it can differ from the grid's cells: 4 columns and 3
    // rows make 12, and with a count of 10 the text reads "Finds 12 cells in 4 columns and 3 rows;
    // takes 10 of them."
    const int count = SheetCellCount(fit, mSheet.info.labels);
    mView->SetGrid(grid);
    QString text;
    if (fit.Cells() == 0) {
        text = tr("Finds no whole cell of %1 pixels.").arg(SizeText(grid.cell));
    } else {
        text =
            tr("Finds %1 in %2 and %3")
                .arg(Counted(fit.Cells(), "cell", "cells"),
                     Counted(fit.columns, "column", "columns"), Counted(fit.rows, "row", "rows"));
        if (count != fit.Cells())
            text += tr("; takes %1 of them").arg(Grouped(count));
        text += QLatin1Char('.');
    }
    mCount->setText(text);
    QStringList notes;
    if (!mSheet.info.labelsProblem.isEmpty())
        notes << tr("Its text chunks are not used: %1.").arg(mSheet.info.labelsProblem);
    // With no whole cell found, the count line already says so, and a note about the rest of the
    // image would have nothing to add.
    if (fit.Cells() > 0 && !fit.even)
        notes << tr("The image does not divide evenly into these cells: it is read up to its "
                    "last whole cell, and the part veiled in red is left out.");
    mNote->setText(notes.join(QLatin1Char('\n')));
    mNote->setVisible(!notes.isEmpty());
    // Both ways need at least one cell to take in; replacing also needs the caller's word, given
    // to Prepare, that there are pictures to replace.
    mAdd->setEnabled(count > 0);
    mReplace->setEnabled(count > 0 && mCanReplace);
}
