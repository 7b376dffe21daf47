// The two in-place ID editors, EdFlying over the record list and EdBlockID
// over the block list: one table of cases run over both, through real key
// presses and clicks.
#include "windowtest.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "tform1.h"

#include <QClipboard>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>

namespace {

// One of the two editors and the list whose entries it edits.
struct Editing {
    // Neither pointer is owned here, and the two functions below hold a reference to the form, so
    // an Editing must not outlive the form it was made from.
    OwnerDrawList* list;
    FlyingEdit* edit;
    std::function<void(const std::vector<int>&)> fill; // IDs into rows 0, 1, ...
    std::function<std::vector<int>(int count)> ids;    // the IDs of rows 0 to count - 1
};

// Picks by name: "records" gives the record list, anything else the block list. Both tests reach
// rows only through fill and ids, so one body serves two lists that store their IDs differently.
Editing EditingOf(TForm1& form, const QString& which)
{
    if (which == QStringLiteral("records"))
        return {form.LBQuillon, form.EdFlying,
                [&form](const std::vector<int>& ids) { AddRecords(form, ids); },
                [&form](int count) {
                    std::vector<int> ids = RowIDs(form);
                    // With fewer rows than asked for, the shorter vector is returned as it is, and
                    // a comparison with the expected IDs then fails.
                    if (int(ids.size()) > count)
                        ids.resize(std::size_t(count));
                    return ids;
                }};
    return {form.LBBlockList, form.EdBlockID,
            [&form](const std::vector<int>& ids) {
                // Overwrites entries from the first on and leaves those behind ids.size() as they
                // were, as this list has a fixed number of rows.
                for (std::size_t i = 0; i < ids.size(); ++i)
                    form.Base().SetBlockEntry(int(i), std::uint16_t(ids[i]));
                // The entries were set as ordinary changes; clearing the history leaves none of
                // them to undo.
                form.Base().History().clear();
            },
            [&form](int count) {
                const BlockList& entries = form.Base().BlockIDs();
                // count must not exceed the number of entries, since the copy runs that far from
                // begin() without a check.
                return std::vector<int>(entries.begin(), entries.begin() + count);
            }};
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row
// added there, so the two must be renamed together.
class InPlaceEditorTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void editing_data();
    void editing();
    void pastingIsHeldToThreeCharactersAndANegativeNumberWraps_data();
    void pastingIsHeldToThreeCharactersAndANegativeNumberWraps();
};

void InPlaceEditorTest::editing_data()
{
    QTest::addColumn<QString>("which");  // "records" or "blocks"
    QTest::addColumn<int>("id");         // of the edited row
    QTest::addColumn<QString>("start");  // "double click", "Enter" or the digit typed
    QTest::addColumn<QString>("keys");   // typed into the editor
    QTest::addColumn<QString>("text");   // the editor's text then
    QTest::addColumn<QString>("finish"); // "Enter", "Esc", "Tab", "click" or "Enter inactive"
    // What the edited row holds at the end; it equals id where the finish is to store nothing.
    QTest::addColumn<int>("stored");

    struct Case {
        const char* name;
        int id;
        const char* start;
        const char* keys;
        const char* text;
        const char* finish;
        int stored;
    };
    // How the less plain texts arise: "9" then "876" fills up at 987 and the 6 is refused. In
    // 1234, one Shift+Left selects the 4, and a 5 over it would make 1235, still four digits, so
    // the text stays. Two select 34, and the 5 gives 125, which is short enough.
    const Case cases[] = {
        {"1234 opens whole and selected, Enter stores it again", 1234, "double click", "", "1234",
         "Enter", 1234},
        {"typing replaces the selected number", 7, "double click", "45", "45", "Enter", 45},
        {"Enter in the list opens the editor", 7, "Enter", "128", "128", "Enter", 128},
        {"digit then more digits", 7, "5", "0", "50", "Enter", 50},
        {"Esc stores nothing", 7, "9", "", "9", "Esc", 7},
        {"emptied and Enter stores nothing", 7, "double click", "\b", "", "Enter", 7},
        {"Tab leaves and stores", 7, "3", "", "3", "Tab", 3},
        {"a click on the other list leaves and stores", 7, "8", "1", "81", "click", 81},
        {"letters are refused", 7, "1", "a2 b3", "123", "Enter", 123},
        {"at most three digits", 7, "9", "876", "987", "Enter", 987},
        {"zero", 7, "0", "", "0", "Enter", 0},
        {"nothing typed behind a longer ID", 1234, "double click", "{End}56", "1234", "Enter",
         1234},
        {"nothing typed inside a longer ID", 12345, "Enter", "{Home}{Right}9", "12345", "Enter",
         12345},
        {"a longer ID can be shortened", 12345, "double click", "{End}\b\b", "123", "Enter", 123},
        {"typing over part of a longer ID that leaves four digits is refused", 1234, "double click",
         "{End}{Shift+Left}5", "1234", "Enter", 1234},
        {"typing over part of a longer ID that leaves three digits", 1234, "double click",
         "{End}{Shift+Left}{Shift+Left}5", "125", "Enter", 125},
        {"Enter stores while the window is not active", 7, "double click", "42", "42",
         "Enter inactive", 42},
        {"Esc stores nothing while the window is not active", 7, "4", "", "4", "Esc inactive", 7},
    };
    // Values are matched to the columns by position, so their order must follow the addColumn
    // calls. Qt Test turns the C strings into QStrings.
    for (const char* which : {"records", "blocks"})
        for (const Case& c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(which, c.name)))
                << which << c.id << c.start << c.keys << c.text << c.finish << c.stored;
}

void InPlaceEditorTest::editing()
{
    QFETCH(QString, which);
    QFETCH(int, id);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, finish);
    QFETCH(int, stored);

    const Editing editing = EditingOf(*mForm, which);
    // The neighbours 11 and 33 show up a store that lands in the wrong row.
    editing.fill({11, id, 33});
    ClickRow(editing.list, 1);
    FlyingEdit* edit = editing.edit;
    // A double click or Enter opens the editor with the whole number selected, so the first key
    // replaces it: 7 and "45" give 45. A digit opens it holding just that digit, and later keys
    // are added: "5" and "0" give 50.
    if (start == QStringLiteral("double click")) {
        DoubleClickRow(editing.list, 1);
        QCOMPARE(edit->text(), QString::number(id));
        QCOMPARE(edit->selectedText(), QString::number(id));
    } else if (start == QStringLiteral("Enter")) {
        Type(QStringLiteral("\r"));
        QCOMPARE(edit->selectedText(), QString::number(id));
    } else {
        Type(start);
    }
    QVERIFY(edit->hasFocus());
    TypeKeys(keys);
    QCOMPARE(edit->text(), text);

    // The widget expected to have the focus afterwards; null stands for an inactive window, where
    // the application has no focus widget.
    QWidget* focusAfter = editing.list;
    if (finish.endsWith(QStringLiteral("inactive"))) {
        // Another window has the focus meanwhile: Qt sends no focus events to
        // this one, and the exit step must run all the same.
        QApplication::setActiveWindow(nullptr);
        // The window system may take its time to deactivate the window, so this waits instead of
        // checking once.
        QTRY_VERIFY(!mForm->isActiveWindow());
        QTest::keyClick(edit,
                        finish.startsWith(QStringLiteral("Esc")) ? Qt::Key_Escape : Qt::Key_Return);
        focusAfter = nullptr;
    } else if (finish == QStringLiteral("Enter")) {
        Type(QStringLiteral("\r"));
    } else if (finish == QStringLiteral("Esc")) {
        QTest::keyClick(edit, Qt::Key_Escape);
    } else if (finish == QStringLiteral("Tab")) {
        // Each editor comes right before its list in the tab order.
        QTest::keyClick(edit, Qt::Key_Tab);
    } else {
        // Into the other list, where the click changes nothing of these rows.
        OwnerDrawList* other =
            editing.list == mForm->LBQuillon ? mForm->LBBlockList : mForm->LBQuillon;
        // An item view gets its mouse events through its viewport, so the click is sent there and
        // not to the list.
        QTest::mouseClick(other->viewport(), Qt::LeftButton, {}, QPoint(50, 250));
        focusAfter = other;
    }
    QCOMPARE(editing.ids(3), (std::vector<int>{11, stored, 33}));
    QVERIFY(edit->isHidden());
    // An inactive window still remembers which child would get the focus, and that must be the
    // list, not the hidden editor.
    if (focusAfter)
        QCOMPARE(QApplication::focusWidget(), focusAfter);
    else
        QCOMPARE(mForm->focusWidget(), editing.list);
}

void InPlaceEditorTest::pastingIsHeldToThreeCharactersAndANegativeNumberWraps_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("records") << "records";
    QTest::newRow("blocks") << "blocks";
}

void InPlaceEditorTest::pastingIsHeldToThreeCharactersAndANegativeNumberWraps()
{
    QFETCH(QString, which);

    const Editing editing = EditingOf(*mForm, which);
    editing.fill({7, 1234});
    ClickRow(editing.list, 0);
    DoubleClickRow(editing.list, 0);
    FlyingEdit* edit = editing.edit;
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    // The double click left 7 selected, so the paste replaces it.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("-5"));
    // Four characters do not fit and are refused as a whole: cut to the room left, they would give
    // "-54".
    QApplication::clipboard()->setText(QStringLiteral("4567"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("-5"));
    Type(QStringLiteral("\r"));
    // Stored in 16 bits, -5 becomes 65536 - 5 = 65531.
    QCOMPARE(editing.ids(1), std::vector<int>{65531});

    // Behind a longer ID nothing can be pasted.
    ClickRow(editing.list, 1);
    DoubleClickRow(editing.list, 1);
    // End drops the selection the double click made; otherwise the 9 would replace all of 1234 and
    // be accepted.
    QTest::keyClick(edit, Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral("9"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("1234"));
    Type(QStringLiteral("\r"));
    QCOMPARE(editing.ids(2), (std::vector<int>{65531, 1234}));
}

// QTEST_MAIN sets up the QApplication that widgets and the clipboard need. The class with Q_OBJECT
// is declared in a .cpp file, so its moc file has to be included after it.
QTEST_MAIN(InPlaceEditorTest)
#include "inplaceeditor_test.moc"
