/*
 * Asks for a first ID and whether it repeats or counts up, then IDs turns the state of the widgets
 * into one 16-bit ID per record.
 */
#include "setidsdialog.h"

#include "displaytext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

SetIDsDialog::SetIDsDialog(int records, std::uint16_t firstID, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Set IDs"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(records == 1
                                     ? tr("The selected record gets:")
                                     : tr("The %1 selected records get:").arg(Grouped(records)),
                                 this));
    mSame = new QRadioButton(tr("&One ID for all"), this);
    mSame->setObjectName(QStringLiteral("SameID"));
    // Radio buttons with the same parent exclude each other, so one of the two is always checked
    // and IDs needs to read only this one.
    mCounting = new QRadioButton(tr("IDs &counting up, in row order"), this);
    mCounting->setObjectName(QStringLiteral("CountingIDs"));
    mCounting->setChecked(true);
    column->addWidget(mSame);
    column->addWidget(mCounting);
    mFirst = new QSpinBox(this);
    mFirst->setObjectName(QStringLiteral("FirstID"));
    // The whole range of a 16-bit ID.
    mFirst->setRange(0, 65535);
    mFirst->setValue(firstID);
    auto* form = new QFormLayout;
    form->addRow(tr("&ID, or the first one:"), mFirst);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    mFirst->setFocus();
    mFirst->selectAll();
}

std::vector<std::uint16_t> SetIDsDialog::IDs(int count) const
{
    std::vector<std::uint16_t> ids;
    // A negative count would turn into a huge size here; it gives an empty list instead.
    ids.reserve(std::size_t(std::max(count, 0)));
    const int step = mCounting->isChecked() ? 1 : 0;
    // Counting from 65534 for four records gives 65534, 65535, 0, 1; with step 0 it gives 65534
    // four times.
    for (int i = 0; i < count; ++i)
        ids.push_back(std::uint16_t(mFirst->value() + i * step));
    return ids;
}
