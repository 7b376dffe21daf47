// The undo history: the Edit menu, every kind of change undone and done again
// through real keys, the history's bounds, and a property test of random
// edits, undos and redos against a plain model of the base.
#include "windowtest.h"

#include "basefile.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QBuffer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <random>

namespace {

// What a save would write of the base, with the block list as it stands
// (a save tidies it, so it is kept as well, untidied).
struct Saved {
    // Holds what SaveBase wrote, or the words "save failed" in its place.
    QByteArray bytes;
    // Two lists that tidy to the same entries give the same bytes. In the Save case 5, 0, 3, 5 and
    // 3, 5 differ only here.
    BlockList blockIDs{};
    // QCOMPARE needs this equality, and != is derived from it. Both members must match.
    bool operator==(const Saved&) const = default;
};

// QCOMPARE finds this through the namespace of Saved and prints its result on a mismatch; Qt Test
// frees the returned string. Of the block list only the first entry is printed, so a difference in
// a later entry does not show in the message.
char* toString(const Saved& saved)
{
    return QTest::toString(saved.bytes.toHex() + " blocks " +
                           QByteArray::number(saved.blockIDs[0]) + "...");
}

// Writes to memory, so taking a snapshot touches no file and leaves the form's own list as it is.
// The form and the plain model of the random test both go through here, which makes their results
// comparable.
Saved SavedOf(const RecordSource& records, const BlockList& blockIDs)
{
    Saved saved{{}, blockIDs};
    QBuffer buffer(&saved.bytes);
    buffer.open(QIODevice::WriteOnly);
    // SaveBase tidies the list it is given, so it gets a copy and the caller's order stays in
    // saved.blockIDs.
    BlockList tidied = blockIDs;
    // QVERIFY returns without a value and can't be used in a function that returns one. A failed
    // save is therefore turned into fixed text that the caller's comparison then shows.
    if (!SaveBase(buffer, records, tidied))
        saved.bytes = "save failed";
    return saved;
}

Saved SavedOf(const TForm1& form)
{
    return SavedOf(form.Records(), form.Base().BlockIDs());
}

QImage PreviewShown(const TForm1& form)
{
    return OnScreen(form.PaintBox1);
}

// The caller names the receiving widget, and without a third argument the key is sent with no
// modifier held.
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(widget, key, modifiers);
}

} // namespace

// Most tests here drive the form by keys, clicks and menu items and compare snapshots taken with
// SavedOf. The bounds test and the random test call BaseDocument directly and then look at what
// the form shows. A slot ending in _data fills the rows for the test of the same name, so the two
// names must stay in step.
class UndoTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void editMenu();
    void everyChangeIsOneStepUndoneAndRedone_data();
    void everyChangeIsOneStepUndoneAndRedone();
    void undoingADeleteBringsTheRecordBackAtItsRowSelectedAndShown();
    void thePictureEditorOpensOnTheSelectedRecordOnly();
    void newOpenAndImportStartAFreshHistory();
    void insideAnIdEditorTheKeysUndoTheText();
    void theHistoryIsBounded();
    void randomEditsUndosAndRedosMatchAPlainModel_data();
    void randomEditsUndosAndRedosMatchAPlainModel();
};

void UndoTest::editMenu()
{
    const QList<QAction*> top = mForm->MainMenu1->actions();
    QCOMPARE(top.at(1), mForm->Edit1->menuAction());
    QCOMPARE(mForm->Edit1->title(), QStringLiteral("&Edit"));
    const QList<QAction*> items = mForm->Edit1->actions();
    // Guards the indexing below. It asks for at least four items, so more can be added after them
    // without touching this test.
    QVERIFY(items.size() >= 4);
    QCOMPARE(items[0], mForm->Undo1);
    QCOMPARE(items[1], mForm->Redo1);
    QCOMPARE(items[2], mForm->N4);
    QVERIFY(mForm->N4->isSeparator());
    QCOMPARE(items[3], mForm->EditPicture1);
    QCOMPARE(mForm->EditPicture1->text(), QStringLiteral("&Edit picture..."));
    QCOMPARE(mForm->EditPicture1->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    // The platform's own keys, Ctrl+Y for redo besides.
    QCOMPARE(mForm->Undo1->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    // Other tests in this class press Ctrl+Z literally, so it has to be among the platform's keys.
    QVERIFY(mForm->Undo1->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    const QList<QKeySequence> redo = mForm->Redo1->shortcuts();
    // Redo has more keys than the platform gives it, so the bindings are looked up one by one
    // instead of comparing whole lists as for Undo.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
        QVERIFY(redo.contains(key));
    QVERIFY(redo.contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    QVERIFY(redo.contains(QKeySequence(QStringLiteral("Ctrl+Y"))));

    // Nothing to take back at start; afterwards the captions name the step.
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo"));
    QVERIFY(!mForm->Undo1->isEnabled());
    QCOMPARE(mForm->Redo1->text(), QStringLiteral("&Redo"));
    QVERIFY(!mForm->Redo1->isEnabled());
    mForm->LBQuillon->setFocus();
    PressKey(mForm->LBQuillon, Qt::Key_Insert);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Add record"));
    QVERIFY(mForm->Undo1->isEnabled());
    // The one step moves from Undo to Redo: its name goes to the other caption, and the enabled
    // states swap.
    PressKey(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo"));
    QVERIFY(!mForm->Undo1->isEnabled());
    QCOMPARE(mForm->Redo1->text(), QStringLiteral("&Redo Add record"));
    QVERIFY(mForm->Redo1->isEnabled());
}

// The "change" column picks the branch in the test, while the row's title is only for the report.
// The last branch there is a plain else, so a text that matches no other branch runs as Save.
void UndoTest::everyChangeIsOneStepUndoneAndRedone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("step"); // as the Undo caption names it
    QTest::addColumn<QString>("list"); // "records" or "blocks": where the selection goes
    QTest::addColumn<int>("row");      // the row the step touched, selected after undo

    QTest::newRow("Ins") << "Ins"
                         << "Add record"
                         << "records" << 1;
    QTest::newRow("Del") << "Del"
                         << "Delete record"
                         << "records" << 1;
    QTest::newRow("Change picture") << "Change picture"
                                    << "Change picture"
                                    << "records" << 1;
    QTest::newRow("ID typed and Enter") << "ID"
                                        << "Change ID"
                                        << "records" << 1;
    QTest::newRow("block entry typed and Enter") << "block entry"
                                                 << "Change block-list entry"
                                                 << "blocks" << 2;
    QTest::newRow("block entry cleared with Del") << "block Del"
                                                  << "Clear block-list entry"
                                                  << "blocks" << 2;
    QTest::newRow("Edit picture") << "Edit picture"
                                  << "Edit picture"
                                  << "records" << 1;
    QTest::newRow("Save tidies the block list") << "Save"
                                                << "Tidy block list"
                                                << "blocks" << 2;
}

// Takes a snapshot, makes one change, takes a second one, then expects undo to give the first and
// redo the second.
void UndoTest::everyChangeIsOneStepUndoneAndRedone()
{
    QFETCH(QString, change);
    QFETCH(QString, step);
    QFETCH(QString, list);
    QFETCH(int, row);

    // The values leave each change something to do: row 1 has ID 8, which becomes 42; block entry
    // 2 is 3, which becomes 64 or is cleared; and the list is untidy, so Save has to rewrite it.
    OpenBase({7, 8, 9}, {5, 0, 3, 5});
    ClickRow(mForm->LBQuillon, 1);
    ClickRow(mForm->LBBlockList, 2);
    OwnerDrawList* touched =
        list == QStringLiteral("records") ? mForm->LBQuillon : mForm->LBBlockList;
    // The last click was in the block list, so for a change to the records the focus has to go
    // back before keys are typed.
    touched->setFocus();
    const Saved before = SavedOf(*mForm);

    if (change == QStringLiteral("Ins")) {
        PressKey(mForm->LBQuillon, Qt::Key_Insert);
    } else if (change == QStringLiteral("Del")) {
        PressKey(mForm->LBQuillon, Qt::Key_Delete);
    } else if (change == QStringLiteral("Change picture")) {
        QImage black(4, 4, QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY(black.save(Path(QStringLiteral("black.png"))));
        // The answers are laid in before the click, because a modal dialog keeps the click from
        // returning until it is closed.
        ModalAnswers answers(mForm.get());
        answers.TypeFileName(Path(QStringLiteral("black.png")));
        QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
        QVERIFY(answers.Finished());
        // The click can leave the focus on the button, and the undo keys below go to whichever
        // widget has it.
        mForm->LBQuillon->setFocus();
    } else if (change == QStringLiteral("Edit picture")) {
        // The cursor starts at the top-left pixel: black there, white beside it.
        ModalAnswers answers(mForm.get());
        // The title counts rows from 1 and pads the ID to three digits, so row index 1 with ID 8
        // reads "Row 2, ID 008". The keys set level 0, step right, set level 3 and apply.
        answers.TypeKeys(QStringLiteral("Edit picture - Row 2, ID 008"),
                         QStringLiteral("0 {Right}3 {Return}"));
        PressKey(mForm->LBQuillon, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(answers.Finished());
        const TQLRecord& record = mForm->Records().Record(1);
        QCOMPARE(LevelAt(record.PicData, 0, 0), 0);
        QCOMPARE(LevelAt(record.PicData, 1, 0), 3);
        QCOMPARE(record.Pixel(1, 0), clWhite);
    } else if (change == QStringLiteral("ID")) {
        // The two digits and Enter together must make one step, not one for each key.
        Type(QStringLiteral("42\r"));
    } else if (change == QStringLiteral("block entry")) {
        Type(QStringLiteral("64\r"));
    } else if (change == QStringLiteral("block Del")) {
        PressKey(mForm->LBBlockList, Qt::Key_Delete);
    } else {
        // The base is bound to its file: Save writes there at once.
        PressKey(mForm->LBBlockList, Qt::Key_S, Qt::ControlModifier);
        // The list 5, 0, 3, 5 has become 3, 5 with zeros after it: the empty entry and the second
        // 5 are gone and the rest is in ascending order.
        QCOMPARE(mForm->Base().BlockIDs(), (BlockList{3, 5}));
    }
    const Saved after = SavedOf(*mForm);
    // Without this a change that did nothing would pass the undo check below, as before and after
    // would be the same.
    QVERIFY(after != before);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo ") + step);

    // Sent to the focused widget, since the change may have moved the focus away from where it
    // began.
    PressKey(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(SavedOf(*mForm), before);
    QCOMPARE(touched->ItemIndex(), row);
    // The preview shows a record's picture, so it is compared only when the step touched the
    // record list.
    if (touched == mForm->LBQuillon)
        QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(mForm->Records().Record(row).Image()));
    QCOMPARE(mForm->Redo1->text(), QStringLiteral("&Redo ") + step);

    // Ctrl+Y and Ctrl+Shift+Z must each redo the step. The second press here finds nothing to
    // redo, so one more undo is needed before Ctrl+Shift+Z can be tried on a real step.
    PressKey(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(SavedOf(*mForm), after);
    PressKey(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(SavedOf(*mForm), after); // nothing more to redo
    PressKey(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    PressKey(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(SavedOf(*mForm), after);
}

void UndoTest::undoingADeleteBringsTheRecordBackAtItsRowSelectedAndShown()
{
    OpenBase({7, 8, 9});
    const QImage picture = mForm->Records().Record(2).Image();
    ClickRow(mForm->LBQuillon, 2);
    PressKey(mForm->LBQuillon, Qt::Key_Delete);
    // Deleting the last row leaves the new last row selected, so this second key removes ID 8: 7,
    // 8, 9 becomes 7, 8 and then 7.
    PressKey(mForm->LBQuillon, Qt::Key_Delete);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7}));
    // The steps come back in reverse order, ID 8 at row 1 and then ID 9 at row 2, which is why row
    // 2 ends up selected.
    PressKey(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    PressKey(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8, 9}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QCOMPARE(mForm->Records().Record(2).Image(), picture);
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(picture));
    // Two undos used up the whole history, so the two deletes were two steps and opening the base
    // added none.
    QVERIFY(!mForm->Undo1->isEnabled());
}

void UndoTest::thePictureEditorOpensOnTheSelectedRecordOnly()
{
    OpenBase({7, 8});
    const Saved before = SavedOf(*mForm);
    // With no record selected nothing opens.
    {
        // Each block has a ModalAnswers of its own, which is gone before the next block makes
        // another on the same form.
        ModalAnswers answers(mForm.get());
        mForm->LBQuillon->setFocus();
        PressKey(mForm->LBQuillon, Qt::Key_E, Qt::ControlModifier);
        QTest::mouseDClick(mForm->PaintBox1, Qt::LeftButton);
        QVERIFY(answers.Finished());
    }
    // A double click on the preview opens it; Esc changes nothing and makes
    // no step.
    ClickRow(mForm->LBQuillon, 0);
    {
        ModalAnswers answers(mForm.get());
        // A level is typed before Escape so that there is an edit for the editor to throw away.
        answers.TypeKeys(QStringLiteral("Edit picture - Row 1, ID 007"),
                         QStringLiteral("0 {Escape}"));
        QTest::mouseDClick(mForm->PaintBox1, Qt::LeftButton);
        QVERIFY(answers.Finished());
    }
    QCOMPARE(SavedOf(*mForm), before);
    QVERIFY(!mForm->Undo1->isEnabled());
    // Applied unchanged, it makes no step either.
    {
        ModalAnswers answers(mForm.get());
        // Return alone hands the picture back as it was, and an equal picture must not be
        // recorded.
        answers.TypeKeys(QStringLiteral("Edit picture - Row 1, ID 007"),
                         QStringLiteral("{Return}"));
        QTest::mouseDClick(mForm->PaintBox1, Qt::LeftButton);
        QVERIFY(answers.Finished());
    }
    QVERIFY(!mForm->Undo1->isEnabled());
}

// Each pass first makes a step, so that the empty history afterwards is the command's doing.
void UndoTest::newOpenAndImportStartAFreshHistory()
{
    const QString old = Path(QStringLiteral("old.bin"));
    QVERIFY(WriteOldBase(old, {4, 5}));
    const QString base = Path(QStringLiteral("other.bin"));
    QVERIFY(WriteBase(base, {1, 2}));
    for (const char* command : {"New", "Open", "Import"}) {
        mForm->LBQuillon->setFocus();
        PressKey(mForm->LBQuillon, Qt::Key_Insert);
        QVERIFY(mForm->Undo1->isEnabled());
        ModalAnswers answers(mForm.get());
        // The added record counts as an unsaved change, so the command asks about it first. This
        // answer has to be laid in ahead of the file name.
        answers.AnswerSaveChanges(QMessageBox::Discard);
        // With a QString on one side the texts are compared; two plain char pointers would compare
        // addresses.
        if (command == QStringLiteral("New")) {
            mForm->New1->trigger();
        } else {
            answers.TypeFileName(command == QStringLiteral("Open") ? base : old);
            (command == QStringLiteral("Open") ? mForm->Open1 : mForm->Importoldbase1)->trigger();
        }
        QVERIFY(answers.Finished());
        QVERIFY2(!mForm->Undo1->isEnabled(), command);
        QVERIFY2(!mForm->Redo1->isEnabled(), command);
    }
}

void UndoTest::insideAnIdEditorTheKeysUndoTheText()
{
    OpenBase({7, 8});
    ClickRow(mForm->LBQuillon, 1);
    // Gives the base something to take back. If a key pressed in the editor reached the base's
    // history, ID 8 would reappear in the list.
    PressKey(mForm->LBQuillon, Qt::Key_Delete); // a step of the base's history
    ClickRow(mForm->LBQuillon, 0);
    DoubleClickRow(mForm->LBQuillon, 0);
    FlyingEdit* edit = mForm->EdFlying;
    Type(QStringLiteral("123"));
    QCOMPARE(edit->text(), QStringLiteral("123"));
    PressKey(edit, Qt::Key_Z, Qt::ControlModifier);
    // One undo removes all three typed digits and brings back the 7 they replaced.
    QCOMPARE(edit->text(), QStringLiteral("7"));
    PressKey(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    // Takes the text back to 7 again, so that Ctrl+Shift+Z has typing to redo, as Ctrl+Y had
    // before.
    PressKey(edit, Qt::Key_Z, Qt::ControlModifier);
    PressKey(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    // The base's history was left alone: the deleted record is still gone.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7}));
    QVERIFY(edit->isVisible());
    // The menu's Undo acts on the editor's text too, and says so.
    QAction* menuUndo = mForm->Edit1->actions().constFirst();
    QCOMPARE(menuUndo->text(), QStringLiteral("&Undo typing"));
    menuUndo->trigger();
    QCOMPARE(edit->text(), QStringLiteral("7"));
    // Enter commits 7, the ID the record already has, so no step may be put on top of the delete.
    Type(QStringLiteral("\r"));
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7}));
    // The first item is looked up by its place because the menu may hold another action there
    // while the editor is open. Once the editor is closed it has to be Undo1 again.
    QCOMPARE(mForm->Edit1->actions().constFirst(), mForm->Undo1);
    // A single undo restores ID 8, which shows that the delete was still the newest step.
    mForm->Undo1->trigger();
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
}

void UndoTest::theHistoryIsBounded()
{
    BaseDocument& base = mForm->Base();
    const int steps = BaseDocument::kHistorySteps + 50;
    // Starts at 1 because the entry is 0 at first and setting the same value would be no step. The
    // repeated changes to one entry must stay separate steps for the count below to hold.
    for (int i = 1; i <= steps; ++i)
        base.SetBlockEntry(0, std::uint16_t(i));
    QCOMPARE(base.History().count(), BaseDocument::kHistorySteps);
    // With N as the bound, the values run from 1 to N + 50 and the steps that set 51 and up are
    // kept. Undoing the one that set 51 leaves 50.
    while (base.History().canUndo())
        base.History().undo();
    // The oldest steps were let go: undoing all there is ends at step 50.
    QCOMPARE(mForm->Base().BlockIDs()[0], std::uint16_t(50));
}

void UndoTest::randomEditsUndosAndRedosMatchAPlainModel_data()
{
    QTest::addColumn<unsigned>("seed");
    // Fixed seeds let a failing row be run again with the same random numbers.
    for (unsigned seed = 1; seed <= 4; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Makes up to 300 random edits, undos and redos on the form's base, repeats each on the model by
// simple means, and compares the two after each one. The edits go through BaseDocument, not
// through keys.
void UndoTest::randomEditsUndosAndRedosMatchAPlainModel()
{
    QFETCH(unsigned, seed);

    // The plain model: the base as a list of records and a block list, and
    // its history as the list of every state, with the current one marked.
    struct Plain {
        RecordVector records;
        BlockList blockIDs{};
    };
    // Records are held through unique_ptr, so a state is copied record by record. The states must
    // share no record, or an edit to one would alter the others.
    const auto copyOf = [](const Plain& plain) {
        auto copy = std::make_unique<Plain>();
        for (int row = 0; row < plain.records.Count(); ++row)
            copy->records.Append(std::make_unique<TQLRecord>(plain.records.Record(row)));
        copy->blockIDs = plain.blockIDs;
        return copy;
    };
    std::vector<std::unique_ptr<Plain>> states;
    states.push_back(std::make_unique<Plain>());
    // Index of the state the base should be in now. It is also the number of steps that can be
    // undone, as state 0 is the empty base.
    std::size_t current = 0;

    std::mt19937 random(seed);
    // Gives 0 to n - 1. n must not be 0, so callers check the count first or pass count + 1.
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    BaseDocument& edits = mForm->Base();
    const QString savedPath = Path(QStringLiteral("saved.bin"));
    // The model keeps all its states while the history is bounded, so the number of steps must
    // stay within BaseDocument::kHistorySteps or the two would disagree about what can be undone.
    for (int stepNumber = 0; stepNumber < 300; ++stepNumber) {
        const int count = mForm->Records().Count();
        const int kind = below(12);
        if (kind == 7 || kind == 8) {
            const bool undo = kind == 7;
            QUndoStack& history = edits.History();
            // With nothing to undo or redo, neither side moves, and the checks at the end of the
            // loop still run.
            if (undo ? history.canUndo() : history.canRedo()) {
                undo ? history.undo() : history.redo();
                current = undo ? current - 1 : current + 1;
            }
        } else {
            // The edit is made on a copy, because the current state is needed again when this step
            // is undone.
            auto next = copyOf(*states[current]);
            bool changed = true;
            if (kind == 0) {
                const int row = below(count + 1);
                TQLRecord added;
                MakeBlankRecord(added);
                edits.InsertRecords(row, {ContentOf(added)}, QStringLiteral("Add record"), {});
                auto blank = std::make_unique<TQLRecord>();
                MakeBlankRecord(*blank);
                RecordVector rows;
                // Builds count + 1 rows with the blank one at row and the later ones shifted down.
                // With three records and row 1 the result is old 0, blank, old 1, old 2.
                for (int r = 0; r <= count; ++r)
                    rows.Append(r == row ? std::move(blank)
                                         : std::make_unique<TQLRecord>(
                                               next->records.Record(r < row ? r : r - 1)));
                next->records = std::move(rows);
            } else if (kind == 1 && count > 0) {
                const int row = below(count);
                edits.DeleteRecords({row}, QStringLiteral("Delete record"));
                next->records.Delete(row);
            } else if (kind == 2 && count > 0) {
                const int row = below(count);
                PackedPicture levels;
                for (auto& byte : levels)
                    byte = std::uint8_t(random());
                // Has to be worked out before the model's record is overwritten below, as do the
                // other comparisons of this kind.
                changed = next->records.Record(row).PicData != levels;
                edits.SetPicture(row, levels, QStringLiteral("Edit picture"));
                next->records.Record(row).PicData = levels;
            } else if (kind == 3 && count > 0) {
                const int row = below(count);
                // Only four IDs are drawn, so the same one often comes up again and the case
                // without a step gets tried too.
                const auto id = std::uint16_t(below(4));
                changed = next->records.Record(row).ID != id;
                edits.SetIDs({row}, {id}, QStringLiteral("Change ID"));
                next->records.Record(row).ID = id;
            } else if (kind == 4) {
                const int row = below(kBlockListSize);
                // Drawing from 0, 1 and 2 leaves gaps and repeats in the list, which gives a later
                // save something to tidy.
                const auto id = std::uint16_t(below(3));
                changed = next->blockIDs[std::size_t(row)] != id;
                edits.SetBlockEntry(row, id);
                next->blockIDs[std::size_t(row)] = id;
            } else if (kind == 5) {
                // A save tidies the block list, as a step of the history.
                const BlockList before = edits.BlockIDs();
                SaveReport report;
                QVERIFY(edits.SaveBase(savedPath, &report));
                // A save of a list that is already tidy makes no step, so the model gets a new
                // state only if the list changed.
                changed = before != edits.BlockIDs();
                TidyBlockIDs(next->blockIDs);
            } else if (kind == 6 && count > 0) {
                const int row = below(count);
                QImage source(7, 5, QImage::Format_RGB32);
                source.fill(QColor::fromRgb(random()));
                // Works on a copy of the record, so the import leaves the base alone and
                // SetPicture is what makes the change.
                TQLRecord picture = mForm->Records().Record(row);
                TBitmap bitmap(source);
                ImportPicture(bitmap, picture);
                changed = next->records.Record(row).PicData != picture.PicData;
                edits.SetPicture(row, picture.PicData, QStringLiteral("Change picture"));
                next->records.Record(row).PicData = picture.PicData;
            } else if (kind == 9 && count > 1) {
                const int from = below(count);
                const int to = below(count);
                changed = from != to;
                // The target is a gap counted before the record is taken out, hence the 1 added
                // when moving down. Moving row 1 to row 3 of five passes 4 and gives old rows 0,
                // 2, 3, 1, 4.
                edits.MoveRecordsTo({from}, to > from ? to + 1 : to, QStringLiteral("Move record"));
                // Must be a copy, since the next line deletes the record from the model.
                const TQLRecord moving = next->records.Record(from);
                next->records.Delete(from);
                RecordVector rows;
                for (int r = 0; r < count; ++r)
                    rows.Append(std::make_unique<TQLRecord>(
                        r == to ? moving : next->records.Record(r < to ? r : r - 1)));
                next->records = std::move(rows);
            } else if (kind == 10 && count > 1) {
                // Each place holds the old row of the record that goes there: 2, 0, 1 puts the old
                // last record first. The order is random, whatever the step's caption says.
                std::vector<int> order(static_cast<std::size_t>(count));
                for (int r = 0; r < count; ++r)
                    order[std::size_t(r)] = r;
                std::shuffle(order.begin(), order.end(), random);
                // The numbers are all different, so they are in ascending order only if no record
                // moved.
                changed = !std::is_sorted(order.begin(), order.end());
                edits.Reorder(order, QStringLiteral("Sort records by ID"), {});
                RecordVector rows;
                for (int from : order)
                    rows.Append(std::make_unique<TQLRecord>(next->records.Record(from)));
                next->records = std::move(rows);
            } else if (kind == 11) {
                const int row = below(count + 1);
                const int copies = 1 + below(3);
                std::vector<TQLRecord> records(static_cast<std::size_t>(copies));
                for (int i = 0; i < copies; ++i)
                    records[std::size_t(i)] = *PatternRecord(100 + i, below(4));
                std::vector<RecordContent> contents;
                for (const TQLRecord& record : records)
                    contents.push_back(ContentOf(record));
                // Up to three records go in with one call and must make one step, as the model
                // adds a single state for them.
                edits.InsertRecords(row, contents, QStringLiteral("Paste"), {});
                RecordVector rows;
                for (int r = 0; r < row; ++r)
                    rows.Append(std::make_unique<TQLRecord>(next->records.Record(r)));
                for (const TQLRecord& record : records)
                    rows.Append(std::make_unique<TQLRecord>(record));
                for (int r = row; r < count; ++r)
                    rows.Append(std::make_unique<TQLRecord>(next->records.Record(r)));
                next->records = std::move(rows);
            } else {
                // Reached when the base has too few records for the drawn kind: none for a delete
                // or a change, fewer than two for a move or a reorder.
                changed = false;
            }
            // An edit that changed nothing drops its copy and leaves the later states in place, so
            // steps that could be redone must still be there.
            if (changed) {
                // A real edit ends the redo branch, so the states after the current one go first.
                // With five states and current at 2, three are kept, the new one is the fourth and
                // current becomes 3.
                states.resize(current + 1);
                states.push_back(std::move(next));
                ++current;
            }
        }
        const Plain& expected = *states[current];
        QCOMPARE(SavedOf(*mForm), SavedOf(expected.records, expected.blockIDs));
        // Checks the menu along with the content: undo is possible past state 0, redo while a
        // later state exists.
        QCOMPARE(mForm->Undo1->isEnabled(), current > 0);
        QCOMPARE(mForm->Redo1->isEnabled(), current + 1 < states.size());
    }
}

// The test shows widgets, so it needs the main function that sets up a QApplication. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
