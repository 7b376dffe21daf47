/*
 * Builds packed pictures from digits, opens picture editors on them and sends them real key and
 * mouse events, then reads back what they show. Drawn and Rows are opposites, so a test can state
 * a picture as text and compare the editor's result as text. Both ways of opening an editor hand
 * it over only once it is active, which the key presses depend on because they go to the
 * application's focus widget. Mouse strokes turn cells into canvas points through the canvas's own
 * geometry, so they hold at whatever zoom is set.
 */
#include "pictureeditordriver.h"

#include "windowtest.h"

#include "basedocument.h"
#include "picturecanvas.h"
#include "pictureeditor.h"
#include "previewbox.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QToolButton>

PackedPicture Uniform(int level)
{
    // A byte holds four pixels of two bits, and multiplying by 0x55 repeats the level in each:
    // level 2 gives 0xAA, binary 10 10 10 10. The level must be 0 to 3.
    PackedPicture picture;
    picture.fill(std::uint8_t(level * 0x55));
    return picture;
}

PackedPicture Drawn(const QStringList& rows, QPoint at, PackedPicture base)
{
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] != u'.')
                SetLevel(base, at.x() + column, at.y() + row, rows[row][column].digitValue());
    return base;
}

QStringList Rows(const PackedPicture& picture)
{
    QStringList rows;
    for (int y = 0; y < kPictureHeight; ++y) {
        QString row;
        for (int x = 0; x < kPictureWidth; ++x)
            row += QChar(u'0' + LevelAt(picture, x, y));
        rows << row;
    }
    return rows;
}

std::unique_ptr<PictureEditor> OpenEditor(const PackedPicture& picture)
{
    auto editor = std::make_unique<PictureEditor>(picture, nullptr);
    editor->show();
    if (!Activate(editor.get()))
        return nullptr;
    return editor;
}

std::unique_ptr<BaseDocument> BaseOf(const std::vector<PackedPicture>& pictures)
{
    auto base = std::make_unique<BaseDocument>();
    std::vector<RecordContent> records;
    for (std::size_t k = 0; k < pictures.size(); ++k)
        records.push_back({std::uint16_t(k + 1), pictures[k]});
    base->InsertRecords(0, records, QStringLiteral("Add"), {});
    // The insertion above may leave a step to undo; clearing it lets tests count only the steps
    // their own edits make.
    base->History().clear();
    return base;
}

std::unique_ptr<PictureEditor> OpenEditor(BaseDocument& base, int row)
{
    auto editor = std::make_unique<PictureEditor>(base, row, ConvertChoices{}, nullptr);
    editor->show();
    if (!Activate(editor.get()))
        return nullptr;
    return editor;
}

void Keys(const QString& keys)
{
    for (const QString& name : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QKeyCombination key = QKeySequence::fromString(name)[0];
        // The focus is looked up anew for each key, since the key before may have moved it or
        // opened a dialog.
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
}

QPoint Centre(const PictureEditor& editor, QPoint cell)
{
    return editor.Canvas()->CellRect(cell).center();
}

void Stroke(PictureCanvas* canvas, Qt::MouseButton button, const QList<QPoint>& points)
{
    // The list must hold at least one point. With exactly one, the loop is skipped and the press
    // and release make a plain click.
    QTest::mousePress(canvas, button, {}, points.first());
    for (qsizetype k = 1; k < points.size(); ++k)
        QTest::mouseMove(canvas, points[k]);
    QTest::mouseRelease(canvas, button, {}, points.last());
}

void StrokeCells(const PictureEditor& editor, Qt::MouseButton button, const QList<QPoint>& cells)
{
    QList<QPoint> points;
    for (const QPoint cell : cells)
        points << Centre(editor, cell);
    Stroke(editor.Canvas(), button, points);
}

void Click(const PictureEditor& editor, const char* actionName)
{
    auto* button = editor.findChild<QToolButton*>(QLatin1String(actionName) + "Button");
    // A failed check returns from this function only; the calling test carries on with the failure
    // recorded.
    QVERIFY2(button, actionName);
    QVERIFY2(button->isEnabled(), actionName);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString ShownWrongly(const PictureEditor& editor)
{
    const PackedPicture picture = editor.Picture();
    PictureCanvas* canvas = editor.Canvas();
    const QImage onCanvas = canvas->grab().toImage();
    const QList<PreviewBox*> previews = editor.findChildren<PreviewBox*>();
    if (previews.size() != 2)
        return QStringLiteral("%1 previews").arg(previews.size());
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const QColor colour(ToQRgb(GreyLevelColour(LevelAt(picture, x, y))));
            if (QColor(onCanvas.pixel(canvas->CellRect({x, y}).center())) != colour)
                return QStringLiteral("canvas at %1, %2").arg(x).arg(y);
            for (const PreviewBox* preview : previews) {
                const int scale = preview->width() / kPictureWidth;
                // The middle of the pixel's square in the preview: at scale 2, column 3 covers 6
                // and 7 and is read at 7.
                const QPoint at(x * scale + scale / 2, y * scale + scale / 2);
                if (QColor(preview->Shown().pixel(at)) != colour)
                    return QStringLiteral("%1 times preview at %2, %3").arg(scale).arg(x).arg(y);
            }
        }
    return {};
}

QString AccessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QString AccessibleDescription(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Description) : QString();
}
