#pragma once

// The picture editor driven as a user drives it, for its window tests:
// pictures written as rows of digits, keys pressed into whatever has the
// focus, strokes of the mouse on the canvas and clicks on its buttons.
#include "picturecodec.h"
#include "testpictures.h"

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BaseDocument;
class PictureCanvas;
class PictureEditor;
class QObject;

Q_DECLARE_METATYPE(PackedPicture)

// Every pixel at level.
PackedPicture Uniform(int level);

// base with the rows of digits drawn with their top-left at `at`; a '.'
// leaves the pixel as it is.
PackedPicture Drawn(const QStringList& rows, QPoint at = {}, PackedPicture base = Uniform(3));

// The picture as 50 rows of 48 digits, so that a failure shows where.
QStringList Rows(const PackedPicture& picture);

// The editor of a picture of no base, shown and active; nullptr when it did
// not become active (keys go to the active window: a dialog that never
// becomes active is no dialog to test).
std::unique_ptr<PictureEditor> OpenEditor(const PackedPicture& picture);

// A base of records with these pictures, IDs 1, 2, 3..., and a fresh
// history, as a base just opened.
std::unique_ptr<BaseDocument> BaseOf(const std::vector<PackedPicture>& pictures);

// The editor of the base's row, with the default conversion choices, shown
// and active; nullptr when it did not become active.
std::unique_ptr<PictureEditor> OpenEditor(BaseDocument& base, int row);

// Presses keys, each into the control that has the focus at that moment:
// names as QKeySequence writes them, separated by spaces ("Right Space 1").
void Keys(const QString& keys);

// The middle of a cell on the canvas, also of a cell outside the picture.
QPoint Centre(const PictureEditor& editor, QPoint cell);

// Presses button at the first of the canvas points, moves through the others
// with it held and lets it go at the last.
void Stroke(PictureCanvas* canvas, Qt::MouseButton button, const QList<QPoint>& points);
// The same through the middles of cells.
void StrokeCells(const PictureEditor& editor, Qt::MouseButton button, const QList<QPoint>& cells);

// Clicks the editor's button of the action named actionName; fails the test
// when there is none or it is disabled.
void Click(const PictureEditor& editor, const char* actionName);

// Where the canvas or a preview shows other than the dialog's picture, each
// pixel in its level's colour; empty when they all show it.
QString ShownWrongly(const PictureEditor& editor);

// The accessible name and description of a widget, as a screen reader reads
// them.
QString AccessibleName(QObject* object);
QString AccessibleDescription(QObject* object);
