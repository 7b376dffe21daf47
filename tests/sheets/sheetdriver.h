#pragma once

// Picture sheets driven as a user drives them: Export sheet's form and Import
// sheet's dialog answered through real clicks and keys, and what a test
// compares the window with.
#include "qlrecord.h"
#include "sheetlayout.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QSpinBox;
class QWidget;
class SheetImportDialog;
class TForm1;

// count records of pictures of random levels, from seed, IDs from firstID.
std::vector<RecordContent> VariedRecords(int count, unsigned seed, int firstID = 1);

// What a save of the window's base writes, byte for byte (written to
// memory: no step of the history, no file).
QByteArray SavedBytes(const TForm1& form);

// The window's sheet actions, by their names.
QAction* ExportSheetAction(const QWidget& window);
QAction* ExportSelectedAction(const QWidget& window);
QAction* ImportSheetAction(const QWidget& window);

// Clicks into box and types value over what it holds; false when the box
// did not take it.
[[nodiscard]] bool TypeNumber(QSpinBox* box, int value);

// The answer to Export sheet's form: the fields typed in (columns only when
// columns > 0, after the others), the size line read into sizeLine, then a
// click on Export.
std::function<bool(QWidget*)> ExportFormAnswer(const SheetLayout& layout, int columns,
                                               QString* sizeLine, QString* failure);

// The answer to Import sheet's dialog: fill (when given) changes fields as a
// user does, then a click on Add as new records or Replace pictures.
using ImportFill = std::function<bool(SheetImportDialog& dialog, QString* failure)>;
std::function<bool(QWidget*)> ImportDialogAnswer(bool replace, const ImportFill& fill,
                                                 QString* failure);

// The picture levels of a record as an image of the four exact greys.
QImage LevelsImage(const PackedPicture& picture);
