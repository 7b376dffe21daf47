#pragma once

#include "sheetfile.h"
#include "sheetimport.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SheetView;

// Import sheet's dialog: the sheet shown zoomable with the grid drawn over
// it (SheetView), and the fields the grid is made of: the cell size (48 x 50
// times a scale, or any size), the margin and the spacing, each across and
// down, the order of the cells, whether empty cells are skipped and, for new
// records, whether their IDs count up from a first ID. Below them the count
// of cells the grid finds, and a note when the image does not divide evenly
// (it is read up to its last whole cell) or when the sheet's text chunks
// cannot be used. A sheet made by Export sheet fills every field from its
// text chunks; a plain image keeps the fields as they were left last.
//
// It closes with one of its two ways in, Add as new records or Replace
// pictures, or with Cancel.
class SheetImportDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Way { Add, Replace };

    explicit SheetImportDialog(QWidget* parent);

    // Shows sheet, read from the file named name, and fills the fields;
    // Replace pictures only with canReplace (a base with records).
    void Prepare(const Sheet& sheet, const QString& name, bool canReplace);

    // After the dialog was accepted: the way chosen and the choices of the
    // fields, with convert for the cells that are not the four greys.
    Way Chosen() const { return mChosen; }
    SheetImportChoices Choices(const ConvertChoices& convert) const;
    SheetGrid Grid() const;
    // The cells the import takes with the fields as they are.
    int CellCount() const;

    SheetView* View() const { return mView; }
    QRadioButton* ByScale() const { return mByScale; }
    QSpinBox* Scale() const { return mScale; }
    QRadioButton* AnySize() const { return mAnySize; }
    QSpinBox* CellWidth() const { return mCellWidth; }
    QSpinBox* CellHeight() const { return mCellHeight; }
    QSpinBox* MarginX() const { return mMarginX; }
    QSpinBox* MarginY() const { return mMarginY; }
    QSpinBox* SpacingX() const { return mSpacingX; }
    QSpinBox* SpacingY() const { return mSpacingY; }
    QComboBox* Order() const { return mOrder; }
    QCheckBox* SkipEmpty() const { return mSkipEmpty; }
    QCheckBox* NumberIDs() const { return mNumberIDs; }
    QSpinBox* FirstID() const { return mFirstID; }
    // "Finds 64 cells in 8 columns and 8 rows"
    QLabel* CountLine() const { return mCount; }
    // Why the image is not read whole, or why its text chunks are not used;
    // hidden when there is nothing to say.
    QLabel* Note() const { return mNote; }
    QPushButton* AddButton() const { return mAdd; }
    QPushButton* ReplaceButton() const { return mReplace; }

private:
    void FillFrom(const SheetLayout& layout);
    void ShowGrid();

    Sheet mSheet;
    Way mChosen = Way::Add;
    bool mFilling = false;
    bool mCanReplace = true;
    SheetView* mView = nullptr;
    QRadioButton* mByScale = nullptr;
    QSpinBox* mScale = nullptr;
    QRadioButton* mAnySize = nullptr;
    QSpinBox* mCellWidth = nullptr;
    QSpinBox* mCellHeight = nullptr;
    QSpinBox* mMarginX = nullptr;
    QSpinBox* mMarginY = nullptr;
    QSpinBox* mSpacingX = nullptr;
    QSpinBox* mSpacingY = nullptr;
    QComboBox* mOrder = nullptr;
    QCheckBox* mSkipEmpty = nullptr;
    QCheckBox* mNumberIDs = nullptr;
    QSpinBox* mFirstID = nullptr;
    QLabel* mSource = nullptr;
    QLabel* mCount = nullptr;
    QLabel* mNote = nullptr;
    QPushButton* mAdd = nullptr;
    QPushButton* mReplace = nullptr;
};
