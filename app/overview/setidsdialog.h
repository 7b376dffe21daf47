#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QRadioButton;
class QSpinBox;

// "Set IDs": one ID for every selected record, or IDs counting up from a
// first ID in row order; past 65535 the count goes on from 0, reduced to 16
// bits as IDs are.
class SetIDsDialog final : public QDialog {
    Q_OBJECT
public:
    SetIDsDialog(int records, std::uint16_t firstID, QWidget* parent);

    // The IDs for count records in row order, as the dialog is set.
    std::vector<std::uint16_t> IDs(int count) const;

private:
    QRadioButton* mSame = nullptr;
    QRadioButton* mCounting = nullptr;
    QSpinBox* mFirst = nullptr;
};
