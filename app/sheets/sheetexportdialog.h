#pragma once

#include "sheetlayout.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The small form in front of Export sheet's file dialog: how the sheet is
// laid out (columns, scale, spacing, margin and the order of the cells) and, as any of them
// changes, how large the sheet will be in pixels. Columns start at the
// count that makes the sheet nearest to square (SquarestColumns) and follow
// the other fields until the user sets them; scale, spacing and margin keep
// what was chosen last (1, 1 and 1 at first). A sheet beyond what can be
// read back is named as such, and Export is disabled.
class SheetExportDialog final : public QDialog {
    Q_OBJECT
public:
    explicit SheetExportDialog(QWidget* parent);

    // Sets the dialog up for count cells (at least 1), titled title.
    void Prepare(int count, const QString& title);
    // What was chosen, its columns trimmed as the export lays them out.
    SheetLayout Layout() const;

    QSpinBox* Columns() const { return mColumns; }
    QSpinBox* Scale() const { return mScale; }
    QSpinBox* Spacing() const { return mSpacing; }
    QSpinBox* Margin() const { return mMargin; }
    QComboBox* Order() const { return mOrder; }
    // "Sheet: 201 x 157 pixels, 4 columns and 3 rows".
    QLabel* SizeLine() const { return mSize; }
    QPushButton* ExportButton() const { return mExport; }

private:
    void FollowLayout();
    void ShowSize();

    int mCount = 1;
    bool mColumnsSet = false; // the user changed the columns
    bool mSetting = false;    // the dialog itself is changing the columns
    QSpinBox* mColumns = nullptr;
    QSpinBox* mScale = nullptr;
    QSpinBox* mSpacing = nullptr;
    QSpinBox* mMargin = nullptr;
    QComboBox* mOrder = nullptr;
    QLabel* mSize = nullptr;
    QPushButton* mExport = nullptr;
};
