// The main window and its file commands: start state, layout, menu and
// shortcuts, New, Open..., Save, Save As..., Import old base..., Exit, About.
#include "windowtest.h"

#include "capacitypanel.h"
#include "filedialog.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

// Drives the main window as a user would, by clicks, keys and menu actions, and checks both the
// window and the files it writes. A test that expects a dialog or message box first lists its
// answers in a ModalAnswers object, in the order the boxes come up, and only then gives the
// command, since a modal box holds the command until it is closed. Finished() is checked next,
// before the results are trusted. Bases are written into the test folder with WriteBase, opened
// through the window, and read back from disk with ReadBase, so a save is judged by the file and
// not by the window's memory. The window mForm and the folder behind Path() come from the base
// class.
class FileCommandsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void startState();
    // Qt Test pairs slots by name: layout runs once for each row that layout_data adds, and the
    // _data slot is not a test itself. Renaming one of a pair without the other leaves the test
    // without its rows, and its QFETCH then fails.
    void layout_data();
    void layout();
    void menu();
    void shortcuts_data();
    void shortcuts();
    void newDiscardsABoundBase();
    void openCancelledChangesNothing();
    void openRefusedFile_data();
    void openRefusedFile();
    void openGoodBaseThenSaveWritesThereWithoutDialog();
    void openDialogRemembersLastFileAndFilter();
    void importOldBase();
    void saveAsTypedName_data();
    void saveAsTypedName();
    void failedSave_data();
    void failedSave();
    void recordsLeftOutAtTheSizeLimitAreReported();
    void exitEndsAtOnce_data();
    void exitEndsAtOnce();
    void aboutBox();
    void editsOfEveryKindAreSavedExactly();
    void openEditorIsCommittedBySave();
    void openEditorIsClosedByAcceptedOpenButNotByCancelledOne();
};

// Pins what a window shows before any command. The two lists differ on purpose here: the record
// list is empty with no row selected (-1), while the block list has its ten rows from the start,
// with row 0 selected.
void FileCommandsTest::startState()
{
    TForm1& form = *mForm;
    QCOMPARE(form.windowTitle(), QStringLiteral("GlintbookII"));
    QCOMPARE(form.Records().Count(), 0);
    QCOMPARE(form.LBQuillon->ItemIndex(), -1);
    QCOMPARE(form.LBBlockList->Count(), 10);
    QCOMPARE(form.LBBlockList->ItemIndex(), 0);
    // BlockList{} has zero in every entry, which is how an unused row of the block list is stored.
    // The hidden editor already holds the entry of the selected row 0, hence its text "0".
    QCOMPARE(mForm->Base().BlockIDs(), BlockList{});
    QCOMPARE(form.EdBlockID->text(), QStringLiteral("0"));
    QVERIFY(form.EdBlockID->isHidden());
    QVERIFY(form.EdFlying->isHidden());
    QVERIFY(form.PaintBox1->Shown().isNull());
    QVERIFY(form.StatusBar1->currentMessage().isEmpty());
    QVERIFY(form.BoundFileName().isEmpty());
    QVERIFY(form.EdFlying->DigitsOnly());
    QVERIFY(form.EdBlockID->DigitsOnly());

    // Client area 490 x 371 below the menu; fixed size; no maximise button.
    QCOMPARE(form.centralWidget()->width(), 490);
    // The menu bar lies inside the window's height, so it is taken off before comparing. Below it
    // the status bar begins at 352 and is 19 high: 352 + 19 = 371, the bottom edge of the client
    // area.
    QCOMPARE(form.height() - form.MainMenu1->height(), 371);
    QCOMPARE(form.width(), 490);
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form.StatusBar1->geometry(), QRect(0, form.MainMenu1->height() + 352, 490, 19));
    // Either family will do, as Tahoma is not installed on every system. The size is fixed in
    // pixels, not points, so the text does not grow with the screen's resolution and the fixed
    // layout below still holds it.
    QVERIFY(form.font().family() == QStringLiteral("Tahoma") ||
            form.font().family() == QStringLiteral("DejaVu Sans"));
    QCOMPARE(form.font().pixelSize(), 11);

    // Of the form's controls only the two lists have hints; the capacity
    // panel, added beside them, says its figures in full in its own.
    QCOMPARE(form.LBQuillon->toolTip(),
             QStringLiteral("[Ins] - add; [Del] - remove; [0]..[9] or [Enter] - edit ID"));
    QCOMPARE(form.LBBlockList->toolTip(),
             QStringLiteral("[Del] - clear; [0]..[9] or [Enter] - edit ID"));
    // findChildren goes down through the whole tree and also returns widgets of dialogs owned by
    // the form. Comparing window() keeps the check to controls that lie in the form itself.
    for (QWidget* control : form.findChildren<QWidget*>())
        if (control->window() == &form && control != form.LBQuillon &&
            control != form.LBBlockList &&
            control->objectName() != QStringLiteral("CapacityPanel1"))
            QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));

    // The focus goes round the controls in their tab order; Change picture
    // and Delete record wait for a record to act on.
    QCOMPARE(QApplication::focusWidget(), form.LBQuillon);
    QVERIFY(!form.BtnChangePicture->isEnabled());
    QVERIFY(!form.BtnDeleteRecord->isEnabled());
    // Starting from the record list, three Tab presses must come back to it. Qt passes over
    // disabled and hidden widgets, so the two disabled buttons and the hidden ID editors take no
    // turn. With a record selected the round would be longer.
    const QWidget* order[] = {form.BtnAddRecord, form.LBBlockList, form.LBQuillon};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Positions are relative to the parent named in the row, not to the window. Bevel1 and PaintBox1
// belong together: the bevel at 192, 18 with 146 x 152 leaves one pixel on each side of the 144 x
// 150 preview at 193, 19. Moving one means moving the other.
void FileCommandsTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    const QString window = QStringLiteral("ClientArea");
    QTest::newRow("GroupBox1") << "GroupBox1" << window << QRect(8, 9, 350, 333) << " Quillon ";
    QTest::newRow("LBQuillon") << "LBQuillon"
                               << "GroupBox1" << QRect(8, 18, 172, 304) << "";
    QTest::newRow("Bevel1") << "Bevel1"
                            << "GroupBox1" << QRect(192, 18, 146, 152) << "";
    QTest::newRow("PaintBox1") << "PaintBox1"
                               << "GroupBox1" << QRect(193, 19, 144, 150) << "";
    QTest::newRow("BtnChangePicture")
        << "BtnChangePicture"
        << "GroupBox1" << QRect(191, 180, 148, 23) << "Change picture";
    QTest::newRow("BtnAddRecord") << "BtnAddRecord"
                                  << "GroupBox1" << QRect(192, 277, 147, 23) << "Add record";
    QTest::newRow("BtnDeleteRecord") << "BtnDeleteRecord"
                                     << "GroupBox1" << QRect(192, 303, 147, 23) << "Delete record";
    QTest::newRow("EdFlying") << "EdFlying"
                              << "GroupBox1" << QRect(87, 127, 79, 19) << "";
    QTest::newRow("GroupBox2") << "GroupBox2" << window << QRect(366, 9, 119, 333) << " BlockList ";
    QTest::newRow("LBBlockList") << "LBBlockList"
                                 << "GroupBox2" << QRect(10, 20, 100, 301) << "";
    QTest::newRow("EdBlockID") << "EdBlockID"
                               << "GroupBox2" << QRect(45, 101, 58, 19) << "";
}

// Finds the control by its object name, so renaming a control breaks its row. The caption is
// compared for group boxes and push buttons only; for the other controls the empty caption in the
// row is just a filler.
void FileCommandsTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    auto* control = mForm->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    if (auto* group = qobject_cast<QGroupBox*>(control))
        QCOMPARE(group->title(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
}

// Compares the File menu with a table in menu order. Actions are compared as pointers, so an item
// in the wrong place fails even if its caption is right. A new menu item needs its line in the
// table at the same position.
void FileCommandsTest::menu()
{
    const QList<QAction*> top = mForm->MainMenu1->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top[0]->text(), QStringLiteral("&File"));
    QCOMPARE(top[1]->text(), QStringLiteral("&Edit")); // its items: undo_test.cpp
    QCOMPARE(top[2]->text(), QStringLiteral("&View")); // the overview: overview_test.cpp
    QCOMPARE(top[3]->text(), QStringLiteral("&Help"));

    struct Item {
        QAction* action;
        const char* caption; // nullptr for a separator
        QKeySequence shortcut;
    };
    const Item file[] = {
        {mForm->New1, "&New", QKeySequence(QStringLiteral("Ctrl+N"))},
        {mForm->Open1, "&Open...", QKeySequence(QStringLiteral("Ctrl+O"))},
        {mForm->N1, nullptr, {}},
        {mForm->Save1, "&Save", QKeySequence(QStringLiteral("Ctrl+S"))},
        {mForm->SaveAs1, "Save &As...", QKeySequence(QStringLiteral("Ctrl+Alt+S"))},
        {mForm->N3, nullptr, {}},
        {mForm->Importoldbase1, "&Import old base...", QKeySequence(QStringLiteral("Ctrl+I"))},
        {mForm->NPictures, nullptr, {}},
        {mForm->ImportPictures1, "Import &pictures...",
         QKeySequence(QStringLiteral("Ctrl+Shift+I"))},
        {mForm->ExportPicture1, "&Export picture...", QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
        {mForm->ExportAllPictures1, "Export a&ll pictures...", {}},
        // Picture sheets: app/sheets, tests/sheets.
        {mForm->findChild<QAction*>(QStringLiteral("ImportSheet1")), "Import shee&t...", {}},
        {mForm->findChild<QAction*>(QStringLiteral("ExportSheet1")), "Export s&heet...", {}},
        {mForm->N2, nullptr, {}},
        {mForm->Exit1, "E&xit", QKeySequence(QStringLiteral("Alt+X"))},
    };
    const QList<QAction*> fileActions = mForm->File1->actions();
    // This check guards the loop: QCOMPARE leaves the test when it fails, so the index cannot run
    // past the end of the table.
    QCOMPARE(fileActions.size(), int(std::size(file)));
    for (int i = 0; i < fileActions.size(); ++i) {
        QCOMPARE(fileActions[i], file[i].action);
        QCOMPARE(fileActions[i]->isSeparator(), file[i].caption == nullptr);
        if (file[i].caption)
            QCOMPARE(fileActions[i]->text(), QString::fromLatin1(file[i].caption));
        // Checked for separators as well; their table lines carry an empty key sequence, which
        // must match.
        QCOMPARE(fileActions[i]->shortcut(), file[i].shortcut);
    }
    QCOMPARE(mForm->Help1->actions(), QList<QAction*>{mForm->About1});
    QCOMPARE(mForm->About1->text(), QStringLiteral("A&bout..."));
    QVERIFY(mForm->About1->shortcut().isEmpty());
}

// Ctrl+S is expected to open the Save As dialog because the test's window has no file yet. Open
// and Import old base share OpenDialog1, so both rows expect the same name and the title "Open".
void FileCommandsTest::shortcuts_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("dialog"); // the dialog the command opens; empty for New
    QTest::addColumn<QString>("title");  // the title it shows

    const QKeyCombination ctrlAltS(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S);
    QTest::newRow("Ctrl+N") << QKeyCombination(Qt::ControlModifier, Qt::Key_N) << ""
                            << "";
    QTest::newRow("Ctrl+O") << QKeyCombination(Qt::ControlModifier, Qt::Key_O) << "OpenDialog1"
                            << "Open";
    QTest::newRow("Ctrl+S unbound")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_S) << "SaveDialog1"
        << "Save As";
    QTest::newRow("Ctrl+Alt+S") << ctrlAltS << "SaveDialog1"
                                << "Save As";
    QTest::newRow("Ctrl+I") << QKeyCombination(Qt::ControlModifier, Qt::Key_I) << "OpenDialog1"
                            << "Open";
}

// The added record makes the base unsaved, which decides what comes up: New, Open and Import ask
// about it first, the two save commands go straight to their dialog. The answers must be listed in
// that order, question before dialog.
void FileCommandsTest::shortcuts()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, dialog);
    QFETCH(QString, title);

    mForm->BtnAddRecord->click();
    QCOMPARE(mForm->Records().Count(), 1);
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    // New, Open... and Import old base... ask first about the record added.
    if (dialog != QLatin1String("SaveDialog1"))
        answers.AnswerSaveChanges(QMessageBox::Discard);
    if (!dialog.isEmpty())
        answers.CancelDialog(&seen);
    QTest::keyClick(mForm->LBQuillon, key.key(), key.keyboardModifiers());
    QVERIFY(answers.Finished());
    // No menu opened for it.
    QVERIFY(!mForm->File1->isVisible());
    if (dialog.isEmpty()) {
        QCOMPARE(mForm->Records().Count(), 0);
        return;
    }
    // In the Open and Import rows Discard was already pressed, yet the record is still there after
    // the cancel: Discard only lets the command go on, and the old base is given up once a file
    // has been taken.
    QVERIFY(seen.seen);
    QCOMPARE(seen.name, dialog);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.defaultSuffix, QStringLiteral("bin"));
    // A cancelled dialog changes nothing.
    QCOMPARE(mForm->Records().Count(), 1);
}

// Selecting a row is no change, so the base is still clean and New must go through without a
// question; no answers are set up for it.
void FileCommandsTest::newDiscardsABoundBase()
{
    const QString path = Path(QStringLiteral("bound.bin"));
    QVERIFY(WriteBase(path, {1, 2, 3}, {5, 6}));
    QVERIFY(OpenThroughDialog(*mForm, path));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - bound.bin"));
    ClickRow(mForm->LBQuillon, 1);
    QVERIFY(!mForm->PaintBox1->Shown().isNull());

    mForm->New1->trigger();
    QCOMPARE(mForm->Records().Count(), 0);
    QCOMPARE(mForm->Base().BlockIDs(), BlockList{});
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII"));
    QVERIFY(mForm->BoundFileName().isEmpty());
    QCOMPARE(mForm->LBBlockList->ItemIndex(), 0);
    QCOMPARE(mForm->EdBlockID->text(), QStringLiteral("0"));
    QVERIFY(mForm->PaintBox1->Shown().isNull());

    // Save now asks for a name.
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    answers.CancelDialog(&seen);
    mForm->Save1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(seen.defaultSuffix, QStringLiteral("bin"));
    // New lets go of the file without touching it: the three records are still on disk, and the
    // cancelled Save wrote nothing there either.
    QCOMPARE(ReadBase(path).ids, (std::vector<int>{1, 2, 3}));
}

// The base is freshly opened and unchanged, so the file dialog is the only box expected. Records,
// block list, title and bound file are checked one by one, since a half-done open could reset just
// some of them.
void FileCommandsTest::openCancelledChangesNothing()
{
    const QString path = Path(QStringLiteral("kept.bin"));
    QVERIFY(WriteBase(path, {7, 8}, {3}));
    QVERIFY(OpenThroughDialog(*mForm, path));

    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    answers.CancelDialog(&seen);
    mForm->Open1->trigger();
    QVERIFY(answers.Finished());
    QVERIFY(seen.seen);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
    QCOMPARE(mForm->Base().BlockIDs()[0], std::uint16_t(3));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - kept.bin"));
    QCOMPARE(mForm->BoundFileName(), path);
}

// A file that starts with the wrong letters gets the message about compression; one with the right
// start but too few bytes gets the one about v2. A null byte array means that no file is written
// at all, which differs from an empty file.
void FileCommandsTest::openRefusedFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // written unless null
    QTest::addColumn<QString>("message");

    // The literal is joined as a C string and so ends at its zero: 3 letters and 40 zeros make 43
    // bytes. The length 44 also takes in the zero that QByteArray keeps behind its data.
    QTest::newRow("wrong magic") << QByteArray("QLX\0" + QByteArray(40, '\0'), 44)
                                 << "This file is not new Quillon base (compressed)";
    QTest::newRow("too short") << QByteArray("QLN\0\0\0", 6)
                               << "This file is not new Quillon base (v2).";
    // The file's path is put in front of the message below.
    QTest::newRow("no such file") << QByteArray()
                                  << ".\nThe file cannot be opened: No such file or directory.";
}

// Leaves one step in the history, the delete of row 2, before trying the bad file. That shows two
// things at the end: the delete is still in effect although Discard was pressed, and Undo can
// still take it back.
void FileCommandsTest::openRefusedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const QString before = Path(QStringLiteral("before.bin"));
    QVERIFY(WriteBase(before, {1, 2, 3}, {9}));
    QVERIFY(OpenThroughDialog(*mForm, before));
    ClickRow(mForm->LBQuillon, 2);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete);

    const QString refused = Path(QStringLiteral("refused.bin"));
    // The braces matter: QFile buffers what is written, and its destructor at the end of the block
    // closes the file, so the bytes are on disk before the window opens it.
    if (!bytes.isNull()) {
        QFile file(refused);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The row's text begins with the full stop that ends the first sentence, so the path goes
    // directly in front of it. The path is known only here, not in the data slot.
    if (bytes.isNull())
        message = QStringLiteral("The base could not be opened from ") + refused + message;
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    answers.AnswerSaveChanges(QMessageBox::Discard); // the delete
    answers.TypeFileName(refused);
    answers.PressOk(&box);
    mForm->Open1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.hasOwner);
    // The base that was open stays as it was, bound to its file, with its
    // history: one wrong file costs the user nothing.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2}));
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{9}));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - before.bin"));
    QCOMPARE(mForm->BoundFileName(), before);
    QCOMPARE(mForm->Base().History().count(), 1); // the delete before the open
    mForm->Undo1->trigger();
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3}));
}

// The file lies in a subfolder so that the two uses of its path can be told apart: the title shows
// the bare name set1.bin, while the bound file name keeps the full path.
void FileCommandsTest::openGoodBaseThenSaveWritesThereWithoutDialog()
{
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("sub")));
    const QString path = Path(QStringLiteral("sub/set1.bin"));
    QVERIFY(WriteBase(path, {10, 20, 30}, {4, 2}));
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    answers.TypeFileName(path, &seen);
    mForm->Open1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(seen.filters,
             (QStringList{QStringLiteral("BIN files (*.bin)"), QStringLiteral("All files (*.*)")}));
    QCOMPARE(seen.selectedFilter, QStringLiteral("BIN files (*.bin)"));
    QCOMPARE(seen.defaultSuffix, QStringLiteral("bin"));
    QVERIFY(!seen.native);
    QVERIFY(seen.ownedByWindow);

    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - set1.bin"));
    QCOMPARE(mForm->BoundFileName(), path);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{10, 20, 30}));
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{4, 2}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), -1);
    QVERIFY(mForm->PaintBox1->Shown().isNull());

    // With no row selected the new record goes to the end, with ID 0. The save that follows has no
    // answer prepared, because a bound window must write to its file without opening a dialog.
    mForm->BtnAddRecord->click();
    QTest::keyClick(mForm->LBQuillon, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    QCOMPARE(ReadBase(path).ids, (std::vector<int>{10, 20, 30, 0}));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - set1.bin"));
}

// Follows what the dialogs keep between uses. The open dialog is shared by two commands and keeps
// its last file and filter; the save dialog has a memory of its own.
void FileCommandsTest::openDialogRemembersLastFileAndFilter()
{
    const QString path = Path(QStringLiteral("first.bin"));
    QVERIFY(WriteBase(path, {1}));
    ModalAnswers answers(mForm.get());
    answers.TypeFileName(path);
    mForm->Open1->trigger();
    QVERIFY(answers.Finished());

    // Import old base... shares the dialog, and so the last file. The user
    // picks the other filter there and cancels.
    DialogSeen seen;
    // The details in seen are those at the moment the dialog came up, before the other filter is
    // picked. That is why BIN files is expected here and All files only at the next opening,
    // although this dialog was cancelled.
    answers.ChooseFilterAndCancel(QStringLiteral("All files (*.*)"), &seen);
    mForm->Importoldbase1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(seen.startName, QStringLiteral("first.bin"));
    QCOMPARE(seen.selectedFilter, QStringLiteral("BIN files (*.bin)"));

    // The filter chosen last stays chosen.
    answers.CancelDialog(&seen);
    mForm->Open1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(seen.selectedFilter, QStringLiteral("All files (*.*)"));

    // Save As... starts from its own last name, not from the bound file.
    answers.CancelDialog(&seen);
    mForm->SaveAs1->trigger();
    QVERIFY(answers.Finished());
    // The window is bound to first.bin and the open dialog stands on All files, but neither
    // carries over: the save dialog comes up with no name and its own first filter.
    QCOMPARE(seen.startName, QString());
    QCOMPARE(seen.selectedFilter, QStringLiteral("BIN files (*.bin)"));
}

// An old base has a fixed row of slots, and a slot with ID 0 is empty. Of the 25 here only slots
// 0, 3 and 24 are used, so the import closes the gaps and gives three rows in slot order.
void FileCommandsTest::importOldBase()
{
    const QString path = Path(QStringLiteral("old.bin"));
    const BlockList stored = {4, 4, 0, 9};
    std::vector<int> slotIDs(25, 0);
    slotIDs[0] = 12;
    slotIDs[3] = 5;
    slotIDs[24] = 999;
    QVERIFY(WriteOldBase(path, slotIDs, &stored));

    ModalAnswers answers(mForm.get());
    answers.TypeFileName(path);
    mForm->Importoldbase1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{12, 5, 999}));
    // The import keeps the block list just as stored, with the double 4 and the zero. Tidying
    // waits for the save, which turns 4, 4, 0, 9 into 4, 9 in the file and in the window.
    QCOMPARE(mForm->Base().BlockIDs(), stored);
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII"));
    QVERIFY(mForm->BoundFileName().isEmpty());
    // Nothing on disk holds the imported base in the format it is saved in.
    QVERIFY(mForm->CapacityPanel1->Lines().contains(QStringLiteral("Unsaved changes")));

    // Save asks for a name and writes the compressed format.
    const QString saved = Path(QStringLiteral("new.bin"));
    answers.TypeFileName(saved);
    mForm->Save1->trigger();
    QVERIFY(answers.Finished());
    const ReadBack back = ReadBase(saved);
    QVERIFY(back.ok);
    QCOMPARE(back.ids, (std::vector<int>{12, 5, 999}));
    QCOMPARE(back.blockIDs, (BlockList{4, 9}));
    // Pictures must move along with their IDs when the gaps close: row 1 came from slot 3, so it
    // has to show the pattern made for slot 3, not for slot 1.
    QCOMPARE(back.pictures[1], PatternRecord(0, 3)->PicData);
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - new.bin"));
    QVERIFY(!mForm->CapacityPanel1->Lines().contains(QStringLiteral("Unsaved changes")));
    // The window shows the tidied block list.
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{4, 9}));

    // An old base of any other size is refused with the importer's message.
    QFile broken(Path(QStringLiteral("broken.bin")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(15051, '\0'));
    // Closed before the import, as the bytes may still sit in QFile's buffer. The window was just
    // saved and is clean, so no question about changes is expected before the file dialog.
    broken.close();
    BoxSeen box;
    answers.TypeFileName(broken.fileName()).PressOk(&box);
    mForm->Importoldbase1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(box.text, QStringLiteral("This file is not old Quillon base (w/o compression)."));
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    // The base that was open stays, bound to the file it was saved to.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{12, 5, 999}));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - new.bin"));
}

void FileCommandsTest::saveAsTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("existing");

    QTest::newRow("no extension gets .bin") << "plain"
                                            << "plain.bin" << false;
    QTest::newRow("own extension kept") << "mine.dat"
                                        << "mine.dat" << false;
    QTest::newRow("existing file replaced") << "there.bin"
                                            << "there.bin" << true;
}

// Two added records both get ID 0, and both are written: equal IDs are no reason to drop a record,
// unlike equal entries in the block list.
void FileCommandsTest::saveAsTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existing);

    if (existing) {
        QFile file(Path(written));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a base at all");
    }
    mForm->BtnAddRecord->click();
    mForm->BtnAddRecord->click();
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    QString question;
    // For an existing file the dialog asks before replacing it, and that question needs its own
    // answer. In the other rows question stays empty, so the comparison below also proves that
    // nothing was asked.
    if (existing)
        answers.TypeExistingFileName(Path(typed), true, &question);
    else
        answers.TypeFileName(Path(typed), &seen);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(answers.Finished());
    // The existing file is replaced only once the user said Yes.
    QCOMPARE(question.contains(written), existing);
    if (!existing) {
        QVERIFY(seen.confirmsOverwrite);
        QCOMPARE(seen.filters, (QStringList{QStringLiteral("BIN files (*.bin)"),
                                            QStringLiteral("All files (*.*)")}));
    }
    const ReadBack back = ReadBase(Path(written));
    QVERIFY(back.ok);
    QCOMPARE(back.ids, (std::vector<int>{0, 0}));
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - ") + written);
    QCOMPARE(mForm->BoundFileName(), Path(written));
    // The folder may hold this one file only. A stray "plain" without extension, or a temporary
    // file left behind by the save, would fail here.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files), QStringList{written});
}

void FileCommandsTest::failedSave_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save As... into a missing folder") << true;
    QTest::newRow("Save to a bound file whose folder is gone") << false;
}

// Both rows fail because the target's folder is not there. For Save the folder must exist while
// the base is opened and go away afterwards; for Save As the folder "missing" is never made, and
// the window is bound to another, sound file.
void FileCommandsTest::failedSave()
{
    QFETCH(bool, saveAs);

    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("gone")));
    const QString bound = Path(saveAs ? QStringLiteral("bound.bin") : QStringLiteral("gone/b.bin"));
    QVERIFY(WriteBase(bound, {1}, {3, 1}));
    QVERIFY(OpenThroughDialog(*mForm, bound));
    mForm->BtnAddRecord->click();
    QVERIFY(QDir(Path(QStringLiteral("gone"))).removeRecursively());

    const QString target = saveAs ? Path(QStringLiteral("missing/x.bin")) : bound;
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    if (saveAs)
        answers.TypeFileName(target);
    answers.PressOk(&box);
    if (saveAs)
        mForm->SaveAs1->trigger();
    else
        mForm->Save1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The message shows the path with the separators of the system, so the expected path is
    // converted before the search.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(target)), qPrintable(box.text));
    QVERIFY2(box.text.contains(u'\n'), qPrintable(box.text)); // with the system's reason
    // Even after a failed Save As the title and the binding name the old file, not the target: the
    // window is bound to a new name only after a successful write.
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - ") + QFileInfo(bound).fileName());
    QCOMPARE(mForm->BoundFileName(), bound);
    // The block list was tidied before the write, and stays so.
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{1, 3}));
    QVERIFY(!QFileInfo::exists(target));
}

// Worked out, 107 records take 107 x 611 = 65,377 bytes and a 108th would make 65,988, above the
// limit. The test takes the count from the file instead of fixing it at 107, so a small change in
// packed size does not break it.
void FileCommandsTest::recordsLeftOutAtTheSizeLimitAreReported()
{
    // Pictures without repeated bytes take 611 bytes each in the file: 107
    // fit below 65,536 bytes.
    std::vector<RecordContent> records(110);
    for (int i = 0; i < 110; ++i) {
        RecordContent& record = records[std::size_t(i)];
        record.id = std::uint16_t(i);
        // The squared term makes the distance between neighbouring bytes grow, 0, 7, 15, 24 for
        // the first record, so the compressor finds little to shorten. The term with i shifts the
        // whole row, which makes the 110 pictures differ from one another.
        for (std::size_t b = 0; b < record.picture.size(); ++b)
            record.picture[b] = std::uint8_t((b * 7 + i * 31 + (b * b) / 3) % 256);
    }
    // Goes straight to the base, since the window's own Add record gives blank pictures, which
    // pack far too well to reach the limit.
    mForm->Base().InsertRecords(0, records, QStringLiteral("Fill"), {});
    const QString path = Path(QStringLiteral("full.bin"));
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    answers.TypeFileName(path).PressOk(&box);
    mForm->SaveAs1->trigger();
    QVERIFY(answers.Finished());

    const ReadBack back = ReadBase(path);
    QVERIFY(back.ok);
    const int written = int(back.ids.size());
    QVERIFY(written > 0 && written < 110);
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Records are written from the top until the limit, so those left out are the last ones. With
    // 107 written the box must speak of 3 records and name row 108, counted from one.
    QVERIFY2(box.text.startsWith(QStringLiteral("%1 records were not saved").arg(110 - written)),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("row %1 of the list").arg(written + 1)),
             qPrintable(box.text));
    // The window still has all 110 records; only the file is short. That is why the box is a
    // warning and not the critical one of a failed save.
    QCOMPARE(mForm->Records().Count(), 110);
    // The save succeeded: the window is bound to the file.
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - full.bin"));
}

void FileCommandsTest::exitEndsAtOnce_data()
{
    // The number chooses the branch in the test: 0 triggers the menu action, 1 sends the shortcut,
    // 2 closes the window directly.
    QTest::addColumn<int>("how");
    QTest::newRow("Exit") << 0;
    QTest::newRow("Alt+X") << 1;
    QTest::newRow("closing the window") << 2;
}

void FileCommandsTest::exitEndsAtOnce()
{
    QFETCH(int, how);
    // With no unsaved changes and an ID half typed: the editor goes with the
    // window, and nothing asks.
    const QString path = Path(QStringLiteral("clean.bin"));
    QVERIFY(WriteBase(path, {1}));
    QVERIFY(OpenThroughDialog(*mForm, path));
    ClickRow(mForm->LBQuillon, 0);
    Type(QStringLiteral("4"));
    QVERIFY(mForm->EdFlying->isVisible());
    ModalAnswers answers(mForm.get());
    if (how == 0)
        mForm->Exit1->trigger();
    else if (how == 1)
        QTest::keyClick(mForm->LBQuillon, Qt::Key_X, Qt::AltModifier);
    else
        mForm->close();
    QVERIFY(!mForm->isVisible());
    // Nothing opens on the way out, also from work the command left queued.
    QVERIFY(answers.Finished());
}

void FileCommandsTest::aboutBox()
{
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    answers.PressOk(&box);
    mForm->About1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(box.title, QStringLiteral("About"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.hasOwner);
    // split keeps empty parts, so the blank line between the version lines and the library notice
    // counts as the third of the four.
    const QStringList lines = box.text.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("GlintbookII. Version 2.0.1"));
    QVERIFY(lines[1].contains(QStringLiteral("Glintbook authors")));
    QCOMPARE(lines[2], QString());
    QVERIFY(lines[3].contains(QStringLiteral("LZO")));
}

// One long session with edits to IDs, rows, a picture and the block list, then a single save.
// Running them together shows that edits stay with the right record while rows move.
void FileCommandsTest::editsOfEveryKindAreSavedExactly()
{
    const QString path = Path(QStringLiteral("journey.bin"));
    QVERIFY(WriteBase(path, {10, 20, 30, 40}, {5, 6, 0, 7}));
    QVERIFY(OpenThroughDialog(*mForm, path));

    ClickRow(mForm->LBQuillon, 1);
    Type(QStringLiteral("21\r"));
    // From 10, 21, 30, 40 the delete removes 40 and the selection falls back to row 2. Insert puts
    // the new record before that row, and the digits typed go to the new one: 10, 21, 99, 30.
    ClickRow(mForm->LBQuillon, 3);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Insert);
    Type(QStringLiteral("99\r"));

    // The picture already has the stored size of 48 x 50, and BMP keeps pixels exactly, so no
    // scaling or loss blurs the expected bytes. The one black pixel shows which end of a byte
    // comes first.
    QImage picture(48, 50, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    const QString bitmap = Path(QStringLiteral("grey.bmp"));
    QVERIFY(picture.save(bitmap, "BMP"));
    ClickRow(mForm->LBQuillon, 0);
    ModalAnswers answers(mForm.get());
    answers.TypeFileName(bitmap);
    mForm->BtnChangePicture->click();
    QVERIFY(answers.Finished());

    // Delete on a block row empties it without moving the others up: 5, 6, 0, 7 becomes 5, 0, 0,
    // 7, and then 5, 0, 123, 7. The save drops the zero and sorts, giving 5, 7, 123.
    ClickRow(mForm->LBBlockList, 1);
    QTest::keyClick(mForm->LBBlockList, Qt::Key_Delete);
    DoubleClickRow(mForm->LBBlockList, 2);
    Type(QStringLiteral("123\r"));

    QTest::keyClick(mForm->LBBlockList, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    const ReadBack back = ReadBase(path);
    QVERIFY(back.ok);
    QCOMPARE(back.ids, (std::vector<int>{10, 21, 99, 30}));
    PackedPicture grey;
    // Four pixels share a byte, two bits each, with the leftmost in the highest bits. The grey is
    // level 1, so a byte is 01 01 01 01 = 0x55; with the first pixel black it is 00 01 01 01 =
    // 0x15. White is level 3, so a new record's picture is 0xFF throughout.
    grey.fill(0x55);
    grey[0] = 0x15;
    PackedPicture blank;
    blank.fill(0xFF);
    QCOMPARE(back.pictures[0], grey);
    QCOMPARE(back.pictures[1], PatternRecord(0, 1)->PicData);
    QCOMPARE(back.pictures[2], blank);
    // The record that was row 2 at the start is now row 3, behind the inserted one, and must have
    // kept its picture.
    QCOMPARE(back.pictures[3], PatternRecord(0, 2)->PicData);
    QCOMPARE(back.blockIDs, (BlockList{5, 7, 123}));
}

void FileCommandsTest::openEditorIsCommittedBySave()
{
    const QString path = Path(QStringLiteral("edit.bin"));
    QVERIFY(WriteBase(path, {1, 2}, {7}));
    QVERIFY(OpenThroughDialog(*mForm, path));
    ClickRow(mForm->LBQuillon, 1);
    Type(QStringLiteral("42"));
    QCOMPARE(mForm->EdFlying->text(), QStringLiteral("42"));
    // Clicking the block list leaves the record editor, which stores 42.
    ClickRow(mForm->LBBlockList, 3);
    // Typed on row 3 while rows 1 and 2 are empty. The list is 7, 0, 0, 8 when saved, and the file
    // gets 7, 8 without the gap.
    Type(QStringLiteral("8"));
    QVERIFY(mForm->EdFlying->isHidden());
    QVERIFY(mForm->EdBlockID->isVisible());
    // The shortcut does not move the focus; Save commits both editors first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(mForm->EdFlying->isHidden());
    QVERIFY(mForm->EdBlockID->isHidden());
    const ReadBack back = ReadBase(path);
    QCOMPARE(back.ids, (std::vector<int>{1, 42}));
    QCOMPARE(back.blockIDs, (BlockList{7, 8}));
}

// An editor left open during Open has two right endings: after a cancel it comes back with its
// text, after an accepted file it must vanish without storing, or the 9 typed for the old base
// would overwrite the 11 in row 0 of the new one.
void FileCommandsTest::openEditorIsClosedByAcceptedOpenButNotByCancelledOne()
{
    const QString path = Path(QStringLiteral("other.bin"));
    QVERIFY(WriteBase(path, {5, 6}, {11, 12}));
    mForm->BtnAddRecord->click();
    QTest::keyClicks(mForm->LBBlockList, QStringLiteral("9"));
    QVERIFY(mForm->EdBlockID->isVisible());

    ModalAnswers answers(mForm.get());
    answers.AnswerSaveChanges(QMessageBox::Discard).CancelDialog();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    // The focus may come back only after the closed dialog's events have been handled, so this
    // check is repeated for a while instead of made once.
    QTRY_COMPARE(QApplication::focusWidget(), mForm->EdBlockID);
    QCOMPARE(mForm->EdBlockID->text(), QStringLiteral("9"));

    // The question comes up a second time because the first Discard, followed by a cancel, threw
    // nothing away: the added record is still unsaved.
    answers.AnswerSaveChanges(QMessageBox::Discard).TypeFileName(path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    QVERIFY(mForm->EdBlockID->isHidden());
    // Row 0 of the new base keeps the file's entry; a later focus move
    // stores nothing.
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{11, 12}));
    mForm->BtnAddRecord->setFocus();
    QCOMPARE(mForm->Base().BlockIDs(), (BlockList{11, 12}));
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{5, 6}));
}

// Makes the main function that creates the application object and runs the slots. The class is
// declared in a source file with Q_OBJECT, so its moc output has to be included here, after the
// class, or the program does not link.
QTEST_MAIN(FileCommandsTest)
#include "filecommands_test.moc"
