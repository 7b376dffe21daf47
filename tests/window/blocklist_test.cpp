// The block list: ten rows drawn from the entries, Delete to clear an entry and
// the in-place editor EdBlockID.
#include "windowtest.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "tform1.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the real form with clicks and key presses, then checks each step against three things:
// the entries held in the base, the state of the editor, and the pixels of the drawn rows. Most
// tests load known entries through a file first; the others work on the base the form starts with.
// Drawn rows are checked by painting the expected text separately and looking for it at a fixed
// place in a picture of the row. Several tests rely on row 0 being selected at the start.
class BlockListTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void rowsShowNumberAndEntry();
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row added here.
    void deleteClearsTheEntry_data();
    void deleteClearsTheEntry();
    void doubleClickOpensTheEditorOverTheEntry();
    void digitOpensTheEditorAndEscStoresNothing();
    void otherCharactersAreIgnored();
    void arrowKeysCopyTheEntryIntoTheHiddenEditor();
    void clickingAnotherRowStoresIntoTheEditedRow();
    void duplicatesAreAcceptedUntilSaveTidiesThem();
    void longIDFromAFileOpensWholeAndStaysUnchanged();

private:
    // Opens a base with this block list through Open...
    void OpenWithBlockList(const BlockList& blockIDs);
    QImage Row(int row) const;
    QImage Cell(const QString& text, bool selected) const;
};

void BlockListTest::OpenWithBlockList(const BlockList& blockIDs)
{
    const QString path = Path(QStringLiteral("blocks.bin"));
    QVERIFY(WriteBase(path, {1}, blockIDs));
    QVERIFY(OpenThroughDialog(*mForm, path));
    // The entries must arrive as written, zeros and long IDs included, since the tests compare
    // later states with them.
    QCOMPARE(mForm->Base().BlockIDs(), blockIDs);
}

// Moves the focus as a side effect, so a test that checks the focus has to do so before calling
// this.
QImage BlockListTest::Row(int row) const
{
    // The focus elsewhere, so that no focus frame crosses the row's texts.
    mForm->BtnAddRecord->setFocus();
    return Shown(mForm->LBBlockList).copy(mForm->LBBlockList->ItemRect(row));
}

QImage BlockListTest::Cell(const QString& text, bool selected) const
{
    const QPalette& palette = mForm->LBBlockList->palette();
    // Naming the Active group keeps the expected colours independent of the palette's current
    // group.
    return TextCell(
        mForm->LBBlockList, text,
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text),
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
}

void BlockListTest::rowsShowNumberAndEntry()
{
    OwnerDrawList* list = mForm->LBBlockList;
    QCOMPARE(list->Count(), 10);
    for (int row = 0; row < 10; ++row) {
        const QRect rect = list->ItemRect(row);
        QCOMPARE(rect.top(), 14 * row);
        QCOMPARE(rect.height(), 14);
        const bool selected = row == 0;
        const QImage shown = Row(row);
        // The number counts from 1: row 0 shows "01" and row 9 shows "10". It starts 5 pixels in,
        // the entry 25.
        QVERIFY2(Holds(shown, Cell(QString::asprintf("%02d", row + 1), selected), QPoint(5, 0)),
                 qPrintable(QString::number(row)));
        QVERIFY2(Holds(shown, Cell(QStringLiteral("000"), selected), QPoint(25, 0)),
                 qPrintable(QString::number(row)));
    }
    // All ten rows show at once.
    QVERIFY(list->viewport()->height() >= 140);
}

void BlockListTest::deleteClearsTheEntry_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("entry");

    // Only the plain key clears. With a modifier held, the entry keeps its 123.
    QTest::newRow("Delete") << Qt::KeyboardModifiers() << 0;
    QTest::newRow("Shift+Delete") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 123;
    QTest::newRow("Ctrl+Delete") << Qt::KeyboardModifiers(Qt::ControlModifier) << 123;
    QTest::newRow("Alt+Delete") << Qt::KeyboardModifiers(Qt::AltModifier) << 123;
}

void BlockListTest::deleteClearsTheEntry()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, entry);

    OpenWithBlockList({5, 6, 7, 123, 9});
    ClickRow(mForm->LBBlockList, 3);
    QTest::keyClick(mForm->LBBlockList, Qt::Key_Delete, modifiers);
    // The cast is needed because braces refuse to narrow an int variable. The outer parentheses
    // keep the commas from splitting the macro's arguments.
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{5, 6, 7, std::uint16_t(entry), 9}));
    QVERIFY(Holds(Row(3), Cell(QString::asprintf("%03d", entry), true), QPoint(25, 0)));
}

void BlockListTest::doubleClickOpensTheEditorOverTheEntry()
{
    OpenWithBlockList({1, 2, 7});
    DoubleClickRow(mForm->LBBlockList, 2);
    FlyingEdit* edit = mForm->EdBlockID;
    QVERIFY(edit->isVisible());
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("7"));
    // With the old text selected, typing replaces it: 45 is stored below, not 745 or 457.
    QCOMPARE(edit->selectedText(), QStringLiteral("7"));
    const QRect row = mForm->LBBlockList->ItemRect(2);
    // The editor and the list are placed in the same coordinates, so the list's own position is
    // added. Row 2 starts 28 pixels down, and the editor begins one pixel left of the entry's
    // text.
    QCOMPARE(edit->pos(), mForm->LBBlockList->pos() + row.topLeft() + QPoint(24, 0));
    QCOMPARE(edit->size(), QSize(58, 19));

    Type(QStringLiteral("45\r"));
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{1, 2, 45}));
    QVERIFY(edit->isHidden());
    QCOMPARE(QApplication::focusWidget(), mForm->LBBlockList);
    QVERIFY(Holds(Row(2), Cell(QStringLiteral("045"), true), QPoint(25, 0)));
}

void BlockListTest::digitOpensTheEditorAndEscStoresNothing()
{
    OpenWithBlockList({1, 2, 3});
    ClickRow(mForm->LBBlockList, 1);
    Type(QStringLiteral("9"));
    FlyingEdit* edit = mForm->EdBlockID;
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("9"));
    // The digit that opened the editor is already its text. With the cursor behind it and nothing
    // selected, the next digit is appended instead of replacing it.
    QCOMPARE(edit->cursorPosition(), 1);
    QVERIFY(!edit->hasSelectedText());
    // The letter is dropped and the 8 still gets through.
    Type(QStringLiteral("x8"));
    QCOMPARE(edit->text(), QStringLiteral("98"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{1, 2, 3}));
    QVERIFY(edit->isHidden());
    QCOMPARE(QApplication::focusWidget(), mForm->LBBlockList);
}

void BlockListTest::otherCharactersAreIgnored()
{
    OpenWithBlockList({1, 2, 3});
    ClickRow(mForm->LBBlockList, 1);
    Type(QStringLiteral("a -"));
    // The characters must not move the selection either, as a search by typed text in a list
    // could.
    QCOMPARE(mForm->LBBlockList->ItemIndex(), 1);
    QVERIFY(mForm->EdBlockID->isHidden());
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{1, 2, 3}));
}

void BlockListTest::arrowKeysCopyTheEntryIntoTheHiddenEditor()
{
    OpenWithBlockList({1, 20, 3});
    mForm->LBBlockList->setFocus();
    // Focus was set without a click, so the key alone causes the move from row 0 to row 1 and the
    // copy.
    QTest::keyClick(mForm->LBBlockList, Qt::Key_Down);
    QCOMPARE(mForm->LBBlockList->ItemIndex(), 1);
    QCOMPARE(mForm->EdBlockID->text(), QStringLiteral("20"));
    QVERIFY(mForm->EdBlockID->isHidden());
    // A selection set from code does not.
    mForm->LBBlockList->SetItemIndex(2);
    QCOMPARE(mForm->EdBlockID->text(), QStringLiteral("20"));
}

void BlockListTest::clickingAnotherRowStoresIntoTheEditedRow()
{
    OpenWithBlockList({1, 2, 3, 4});
    ClickRow(mForm->LBBlockList, 0);
    Type(QStringLiteral("66"));
    // The editor is still open on row 0 with 66. The value has to go to the row being edited, not
    // to the newly selected row 3, and must be stored before the editor takes over that row's 4.
    ClickRow(mForm->LBBlockList, 3);
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{66, 2, 3, 4}));
    QCOMPARE(mForm->LBBlockList->ItemIndex(), 3);
    QCOMPARE(mForm->EdBlockID->text(), QStringLiteral("4"));
    QVERIFY(mForm->EdBlockID->isHidden());
}

void BlockListTest::duplicatesAreAcceptedUntilSaveTidiesThem()
{
    ClickRow(mForm->LBBlockList, 1);
    Type(QStringLiteral("5\r"));
    ClickRow(mForm->LBBlockList, 3);
    Type(QStringLiteral("3\r"));
    ClickRow(mForm->LBBlockList, 6);
    Type(QStringLiteral("5\r"));
    // Entry 5 now stands in rows 1 and 6, with empty rows between.
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{0, 5, 0, 3, 0, 0, 5}));

    const QString path = Path(QStringLiteral("tidy.bin"));
    ModalAnswers answers(mForm.get());
    // The answer is set up before the key press, because a modal dialog holds up keyClick until it
    // closes.
    answers.TypeFileName(path);
    QTest::keyClick(mForm->LBBlockList, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    // Saving drops the zeros, merges the two fives and sorts, both in memory and in the file.
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{3, 5}));
    QCOMPARE(ReadBase(path).blockIDs, (BlockList{3, 5}));
    // The list shows the tidied entries.
    QVERIFY(Holds(Row(0), Cell(QStringLiteral("003"), false), QPoint(25, 0)));
    QVERIFY(Holds(Row(1), Cell(QStringLiteral("005"), false), QPoint(25, 0)));
    // The selection stays on row 6, which is now empty because its 5 was merged into row 1.
    QVERIFY(Holds(Row(6), Cell(QStringLiteral("000"), true), QPoint(25, 0)));
}

void BlockListTest::longIDFromAFileOpensWholeAndStaysUnchanged()
{
    OpenWithBlockList({1234, 2});
    // Three digits is a minimum width, not a limit: 2 is padded to "002", while 1234 is drawn
    // whole.
    QVERIFY(Holds(Row(0), Cell(QStringLiteral("1234"), true), QPoint(25, 0)));
    mForm->LBBlockList->setFocus();
    Type(QStringLiteral("\r"));
    QCOMPARE(mForm->EdBlockID->text(), QStringLiteral("1234"));
    QCOMPARE(mForm->EdBlockID->selectedText(), QStringLiteral("1234"));
    // The first Enter opened the editor and this one stores its text, which must not be cut to
    // three digits on the way.
    Type(QStringLiteral("\r"));
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{1234, 2}));
    QVERIFY(mForm->EdBlockID->isHidden());
}

// Supplies the main function that runs the private slots. The moc output is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(BlockListTest)
#include "blocklist_test.moc"
