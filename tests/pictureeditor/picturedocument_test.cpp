// What the picture editor edits, without a window: strokes and commands as
// steps of the history, what counts as a change, undo during a stroke and
// discarding. How the keys and the mouse reach it is pictureeditor_test's.
#include "picturedocument.h"

#include "pictureedits.h"

#include <QRect>
#include <QSignalSpy>
#include <QTest>

#include <climits>

Q_DECLARE_METATYPE(PackedPicture)
Q_DECLARE_METATYPE(PictureCommand)

namespace {

PackedPicture Uniform(int level)
{
    PackedPicture picture;
    picture.fill(std::uint8_t(level * 0x55));
    return picture;
}

PackedPicture With(PackedPicture picture, QPoint at, int level)
{
    SetLevel(picture, at.x(), at.y(), level);
    return picture;
}

// A stroke pressed at the first cell, moved through the others and let go.
void Stroke(PictureDocument& document, Qt::MouseButton button, const QList<QPoint>& cells)
{
    document.StartStroke(cells.first(), button);
    for (const QPoint cell : cells)
        document.MoveStroke(cell);
    document.EndStroke();
}

} // namespace

class PictureDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void commandsAreOneNamedStepEach_data();
    void commandsAreOneNamedStepEach();
    void aStrokeIsOneStepWhenItEnds();
    void whatCountsAsAChange();
    void undoDuringAStrokeEndsAndUndoesIt();
    void thePickerTakesALevelAndMakesNoStep();
    void discardGoesBackToTheStart();
    void theViewsAreTold();
    void openingAnotherPictureKeepsTheToolAndLevels();
    void aFloatingRegionIsAChangeUntilDropped();
    void selectionsFarOutAreHeldToThePicture();
};

void PictureDocumentTest::commandsAreOneNamedStepEach_data()
{
    QTest::addColumn<PictureCommand>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<PackedPicture>("expected"); // from black with a white top-left pixel

    QTest::newRow("flip horizontally")
        << PictureCommand::FlipHorizontally << "Flip horizontally" << With(Uniform(0), {47, 0}, 3);
    QTest::newRow("flip vertically")
        << PictureCommand::FlipVertically << "Flip vertically" << With(Uniform(0), {0, 49}, 3);
    QTest::newRow("shift left") << PictureCommand::ShiftLeft << "Shift left"
                                << With(Uniform(0), {47, 0}, 3);
    QTest::newRow("shift right") << PictureCommand::ShiftRight << "Shift right"
                                 << With(Uniform(0), {1, 0}, 3);
    QTest::newRow("shift up") << PictureCommand::ShiftUp << "Shift up"
                              << With(Uniform(0), {0, 49}, 3);
    QTest::newRow("shift down") << PictureCommand::ShiftDown << "Shift down"
                                << With(Uniform(0), {0, 1}, 3);
    QTest::newRow("invert") << PictureCommand::Invert << "Invert" << With(Uniform(3), {0, 0}, 0);
    QTest::newRow("clear") << PictureCommand::Clear << "Clear to white" << Uniform(3);
}

void PictureDocumentTest::commandsAreOneNamedStepEach()
{
    QFETCH(PictureCommand, command);
    QFETCH(QString, name);
    QFETCH(PackedPicture, expected);

    const PackedPicture start = With(Uniform(0), {0, 0}, 3);
    PictureDocument document(start);
    document.Apply(command);
    QCOMPARE(document.Picture(), expected);
    QCOMPARE(document.History().count(), 1);
    QCOMPARE(document.UndoText(), name);
    QVERIFY(document.HasChanges());
    document.Undo();
    QCOMPARE(document.Picture(), start);
    QCOMPARE(document.RedoText(), name);
    QVERIFY(!document.HasChanges());
    document.Redo();
    QCOMPARE(document.Picture(), expected);
}

void PictureDocumentTest::aStrokeIsOneStepWhenItEnds()
{
    PictureDocument document(Uniform(3));
    document.StartStroke({0, 0}, Qt::LeftButton);
    document.MoveStroke({3, 0});
    QCOMPARE(document.History().count(), 0); // shown, not yet a step
    QCOMPARE(LevelAt(document.Picture(), 3, 0), 0);
    document.EndStroke();
    QCOMPARE(document.History().count(), 1);
    QCOMPARE(document.UndoText(), QStringLiteral("Pencil"));

    // White on white changes nothing and makes no step.
    Stroke(document, Qt::RightButton, {{10, 10}, {20, 10}});
    QCOMPARE(document.History().count(), 1);
    // The line tool's step is named after it.
    document.SetTool(PictureTool::Line);
    Stroke(document, Qt::LeftButton, {{0, 5}, {4, 5}});
    QCOMPARE(document.History().count(), 2);
    QCOMPARE(document.UndoText(), QStringLiteral("Line"));
    // A pixel painted with the keys is a step of its own.
    document.SetLevel(Qt::LeftButton, 1);
    document.PaintPixel({9, 9});
    QCOMPARE(document.History().count(), 3);
    QCOMPARE(LevelAt(document.Picture(), 9, 9), 1);
}

void PictureDocumentTest::whatCountsAsAChange()
{
    PictureDocument document(Uniform(3));
    QVERIFY(!document.HasChanges());
    // A stroke in progress is one, even where it has changed no pixel yet.
    document.StartStroke({0, 0}, Qt::RightButton);
    QVERIFY(document.HasChanges());
    document.EndStroke();
    QVERIFY(!document.HasChanges());
    // Tools and levels are no change to the picture.
    document.SetTool(PictureTool::Fill);
    document.SwapLevels();
    QVERIFY(!document.HasChanges());
    document.Apply(PictureCommand::Invert);
    QVERIFY(document.HasChanges());
    // Back to the picture it opened with: no change, whatever the history.
    document.Apply(PictureCommand::Invert);
    QCOMPARE(document.History().count(), 2);
    QVERIFY(!document.HasChanges());
}

void PictureDocumentTest::undoDuringAStrokeEndsAndUndoesIt()
{
    PictureDocument document(Uniform(3));
    QVERIFY(!document.CanUndo());
    document.StartStroke({5, 5}, Qt::LeftButton);
    document.MoveStroke({9, 5});
    // The stroke is the step to undo, named so, before it is one.
    QVERIFY(document.CanUndo());
    QVERIFY(!document.CanRedo());
    QCOMPARE(document.UndoText(), QStringLiteral("Pencil"));
    document.Undo();
    QCOMPARE(document.Picture(), Uniform(3));
    QVERIFY(!document.Stroking());
    // The rest of it draws nothing.
    document.MoveStroke({9, 9});
    document.EndStroke();
    QCOMPARE(document.Picture(), Uniform(3));
    document.Redo();
    PackedPicture stroked = Uniform(3);
    for (int x = 5; x <= 9; ++x)
        SetLevel(stroked, x, 5, 0);
    QCOMPARE(document.Picture(), stroked);
}

void PictureDocumentTest::thePickerTakesALevelAndMakesNoStep()
{
    PictureDocument document(With(Uniform(3), {2, 2}, 1));
    document.SetTool(PictureTool::Picker);
    Stroke(document, Qt::RightButton, {{2, 2}, {0, 0}});
    QCOMPARE(document.Level(Qt::RightButton), 1);
    QCOMPARE(document.Level(Qt::LeftButton), 0);
    Stroke(document, Qt::LeftButton, {{-1, 2}}); // outside: nothing picked
    QCOMPARE(document.Level(Qt::LeftButton), 0);
    QVERIFY(!document.HasChanges());
    QCOMPARE(document.History().count(), 0);
}

void PictureDocumentTest::discardGoesBackToTheStart()
{
    const PackedPicture start = With(Uniform(2), {1, 1}, 0);
    PictureDocument document(start);
    document.Apply(PictureCommand::Clear);
    document.StartStroke({4, 4}, Qt::LeftButton);
    document.Discard();
    QCOMPARE(document.Picture(), start);
    QVERIFY(!document.Stroking());
    QVERIFY(!document.CanUndo());
    QVERIFY(!document.CanRedo());
    QVERIFY(!document.HasChanges());
}

void PictureDocumentTest::theViewsAreTold()
{
    PictureDocument document(Uniform(3));
    QSignalSpy picture(&document, &PictureDocument::PictureChanged);
    QSignalSpy history(&document, &PictureDocument::HistoryChanged);
    QSignalSpy tool(&document, &PictureDocument::ToolChanged);
    QSignalSpy levels(&document, &PictureDocument::LevelsChanged);
    document.StartStroke({0, 0}, Qt::LeftButton);
    QVERIFY(!picture.isEmpty());
    QVERIFY(!history.isEmpty()); // Undo is possible now
    history.clear();
    document.EndStroke();
    QVERIFY(!history.isEmpty());
    document.SetTool(PictureTool::Line);
    QCOMPARE(tool.count(), 1);
    document.SetTool(PictureTool::Line);
    QCOMPARE(tool.count(), 1);
    document.SetLevel(Qt::RightButton, 2);
    document.SwapLevels();
    QCOMPARE(levels.count(), 2);
    QCOMPARE(document.Level(Qt::LeftButton), 2);
    QCOMPARE(document.Level(Qt::RightButton), 0);
}

void PictureDocumentTest::openingAnotherPictureKeepsTheToolAndLevels()
{
    PictureDocument document(Uniform(3));
    document.SetTool(PictureTool::Select);
    document.SetLevel(Qt::RightButton, 1);
    document.Apply(PictureCommand::Invert);
    document.SelectAll();
    document.StartStroke({1, 1}, Qt::LeftButton); // the selection lifted and held
    document.MoveStroke({2, 2});
    QVERIFY(document.Floats());
    QSignalSpy selection(&document, &PictureDocument::SelectionChanged);
    const PackedPicture other = With(Uniform(2), {3, 3}, 0);
    document.Open(other);
    QCOMPARE(document.Picture(), other);
    QCOMPARE(document.Original(), other);
    QVERIFY(!document.HasChanges());
    QVERIFY(!document.CanUndo());
    QVERIFY(!document.CanRedo());
    QVERIFY(!document.Selection());
    QVERIFY(!selection.isEmpty());
    QVERIFY(!document.Floats());
    document.MoveStroke({4, 4}); // the rest of the drag moves nothing
    QCOMPARE(document.Picture(), other);
    QCOMPARE(document.Tool(), PictureTool::Select);
    QCOMPARE(document.Level(Qt::LeftButton), 0);
    QCOMPARE(document.Level(Qt::RightButton), 1);
}

void PictureDocumentTest::aFloatingRegionIsAChangeUntilDropped()
{
    PictureDocument document(Uniform(3));
    document.Paste(RegionOf(Uniform(3), {0, 0, 2, 2}), {5, 5});
    // White on white changes no pixel, but it is work in progress: the step
    // to undo, and what closing would lose.
    QVERIFY(document.Floats());
    QCOMPARE(document.Selection(), std::optional<QRect>(QRect(5, 5, 2, 2)));
    QVERIFY(document.HasChanges());
    QCOMPARE(document.UndoText(), QStringLiteral("Paste"));
    QVERIFY(!document.CanRedo());
    // Dropped, it changed nothing and makes no step.
    QVERIFY(document.DropSelection());
    QVERIFY(!document.HasChanges());
    QCOMPARE(document.History().count(), 0);
    QVERIFY(!document.DropSelection()); // nothing selected any more

    // Settled, as the editor does before it applies: dropped as a step.
    document.Paste(RegionOf(Uniform(0), {0, 0, 1, 1}), {47, 49});
    document.Settle();
    QCOMPARE(document.Picture(), With(Uniform(3), {47, 49}, 0));
    QCOMPARE(document.History().count(), 1);
    QVERIFY(!document.Selection());
}

void PictureDocumentTest::selectionsFarOutAreHeldToThePicture()
{
    PictureDocument document(With(Uniform(3), {5, 0}, 0));
    document.SetTool(PictureTool::Select);
    document.StartStroke({5, 5}, Qt::LeftButton);
    document.MoveStroke({INT_MAX, INT_MIN});
    document.EndStroke();
    QCOMPARE(document.Selection(), std::optional<QRect>(QRect(5, 0, 43, 6)));
    // Lifted and dragged as far as an int goes: one pixel stays on the
    // picture either way, and dropping there clips the rest.
    document.StartStroke({47, 0}, Qt::LeftButton);
    document.MoveStroke({INT_MIN, INT_MAX});
    QCOMPARE(document.Selection(), std::optional<QRect>(QRect(-42, 49, 43, 6)));
    document.MoveStroke({INT_MAX, INT_MIN});
    QCOMPARE(document.Selection(), std::optional<QRect>(QRect(47, -5, 43, 6)));
    document.EndStroke();
    document.MoveFloating({INT_MAX, INT_MAX});
    QCOMPARE(document.Selection(), std::optional<QRect>(QRect(47, 49, 43, 6)));
    QVERIFY(document.DropSelection());
    // The black pixel went from the selection's top-left corner to the
    // picture's bottom-right one; the rest of the selection fell outside.
    QCOMPARE(document.Picture(), With(Uniform(3), {47, 49}, 0));
}

QTEST_GUILESS_MAIN(PictureDocumentTest)
#include "picturedocument_test.moc"
