/*
 * Makes repeatable test records and saved bytes, and operates the sheet dialogs through simulated
 * mouse and key events. The two answer functions do no work themselves: each returns a callable
 * that is later given a widget, checks its type, activates it, fills it in and presses a button.
 * That callable returns true only if the dialog is no longer visible afterwards, and otherwise
 * leaves a reason in the caller's failure string.
 */
#include "sheetdriver.h"

#include "basefile.h"
#include "pictureexport.h"
#include "sheetexportdialog.h"
#include "sheetimportdialog.h"
#include "tform1.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <random>

std::vector<RecordContent> VariedRecords(int count, unsigned seed, int firstID)
{
    // The generator's sequence is fixed by the C++ standard, so equal seeds and counts give equal
    // pictures on every run.
    std::mt19937 random(seed);
    std::vector<RecordContent> records;
    for (int i = 0; i < count; ++i) {
        RecordContent record;
        // IDs wrap at 16 bits: firstID 65535 with count 2 gives 65535, then 0.
        record.id = std::uint16_t(firstID + i);
        for (auto& byte : record.picture)
            byte = std::uint8_t(random());
        records.push_back(record);
    }
    return records;
}

// Returns an empty array if the save fails, dropping any bytes already written.
QByteArray SavedBytes(const TForm1& form)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BlockList blockIDs = form.Base().BlockIDs();
    if (!SaveBase(buffer, form.Records(), blockIDs))
        return {};
    return bytes;
}

QAction* ExportSheetAction(const QWidget& window)
{
    return window.findChild<QAction*>(QStringLiteral("ExportSheet1"));
}

QAction* ExportSelectedAction(const QWidget& window)
{
    return window.findChild<QAction*>(QStringLiteral("ExportSelectedAsSheet"));
}

QAction* ImportSheetAction(const QWidget& window)
{
    return window.findChild<QAction*>(QStringLiteral("ImportSheet1"));
}

// Returns false for a null box. A number the box refuses also ends in false, because the value is
// read back and compared.
bool TypeNumber(QSpinBox* box, int value)
{
    auto* edit = box ? box->findChild<QLineEdit*>() : nullptr;
    if (!edit)
        return false;
    QTest::mouseClick(edit, Qt::LeftButton);
    if (!box->hasFocus())
        return false;
    // Selecting everything first makes the typed digits replace the old number instead of joining
    // it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::number(value));
    // The box takes the number as it is typed.
    return box->value() == value;
}

namespace {

// Keeps the first reason only, so a precise message from an inner step survives the general one
// added by its caller. Always returning false lets callers fail in one expression.
bool Fail(QString* failure, const QString& why)
{
    if (failure && failure->isEmpty())
        *failure = why;
    return false;
}

// Chooses item of a combo box with the keyboard, from its first item.
bool ChooseItem(QComboBox* box, int item)
{
    QTest::mouseClick(box, Qt::LeftButton);
    // The click opens the list; Esc closes it, leaving the focus on the box.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    box->setFocus();
    // Home gives a known start, so item 1 takes exactly one Down.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    return box->currentIndex() == item;
}

} // namespace

std::function<bool(QWidget*)> ExportFormAnswer(const SheetLayout& layout, int columns,
                                               QString* sizeLine, QString* failure)
{
    // Captures by value, so the layout is copied, but sizeLine and failure are copied as pointers
    // and their strings must outlive the callable.
    return [=](QWidget* widget) {
        auto* form = qobject_cast<SheetExportDialog*>(widget);
        if (!form || !Activate(form))
            return Fail(failure, QStringLiteral("no Export sheet form"));
        if (!TypeNumber(form->Scale(), layout.scale) ||
            !TypeNumber(form->Spacing(), layout.spacing) ||
            !TypeNumber(form->Margin(), layout.margin))
            return Fail(failure, QStringLiteral("the form did not take the numbers"));
        if (!ChooseItem(form->Order(), layout.order == CellOrder::ByColumns ? 1 : 0))
            return Fail(failure, QStringLiteral("the form did not take the order"));
        // Zero or a negative count leaves the form's own column number in place.
        if (columns > 0 && !TypeNumber(form->Columns(), columns))
            return Fail(failure, QStringLiteral("the form did not take the columns"));
        // Read after the fields are filled and before the click, so the text is also passed on
        // when Export is disabled.
        if (sizeLine)
            *sizeLine = form->SizeLine()->text();
        if (!form->ExportButton()->isEnabled()) {
            form->reject();
            return Fail(failure, QStringLiteral("Export is disabled: ") + form->SizeLine()->text());
        }
        QTest::mouseClick(form->ExportButton(), Qt::LeftButton);
        return !form->isVisible() || Fail(failure, QStringLiteral("the form stayed open"));
    };
}

std::function<bool(QWidget*)> ImportDialogAnswer(bool replace, const ImportFill& fill,
                                                 QString* failure)
{
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<SheetImportDialog*>(widget);
        if (!dialog || !Activate(dialog))
            return Fail(failure, QStringLiteral("no Import sheet dialog"));
        // An empty fill leaves the dialog's fields as they are.
        if (fill && !fill(*dialog, failure))
            return Fail(failure, QStringLiteral("the fields were not filled"));
        QPushButton* button = replace ? dialog->ReplaceButton() : dialog->AddButton();
        if (!button->isEnabled())
            return Fail(failure, button->text() + QStringLiteral(" is disabled"));
        QTest::mouseClick(button, Qt::LeftButton);
        return !dialog->isVisible() || Fail(failure, QStringLiteral("the dialog stayed open"));
    };
}

QImage LevelsImage(const PackedPicture& picture)
{
    return PictureImage(picture, 1);
}
