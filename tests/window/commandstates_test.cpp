// Which commands are enabled, in every situation where it matters: a
// command is enabled only when it would act, and its key does nothing while
// it is not. The record commands need a selected record and the focus out of
// the block list, the moves a row to pass, Paste a picture or a record on
// the clipboard (followed as the clipboard changes), Sort records out of
// order, Export all pictures... and Go to ID... records at all; an open ID
// editor turns Undo, Redo, Copy and Paste to its text.
#include "windowtest.h"

#include "basebytes.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

const QString kRecordType = QStringLiteral("application/x-glintbook-record");

// Puts what another program might on the clipboard: "nothing", "text", "picture" or "record".
void PutOnClipboard(const QString& what)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (what == QStringLiteral("nothing")) {
        clipboard->clear();
        return;
    }
    if (what == QStringLiteral("text")) {
        clipboard->setText(QStringLiteral("42"));
        return;
    }
    auto data = std::make_unique<QMimeData>();
    if (what == QStringLiteral("picture")) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        PictureImageOf(StripedPicture()).save(&buffer, "PNG");
        data->setData(QStringLiteral("image/png"), png);
    } else {
        QByteArray bytes("\x2a\x00", 2);
        bytes.append(reinterpret_cast<const char*>(StripedPicture().data()), kPackedSize);
        data->setData(kRecordType, bytes);
    }
    clipboard->setMimeData(data.release());
}

// What the clipboard holds, every format with its bytes.
QStringList ClipboardHolds()
{
    QStringList held;
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        for (const QString& format : data->formats())
            held << format + QLatin1Char('=') + QString::fromLatin1(data->data(format).toHex());
    return held;
}

} // namespace

class CommandStatesTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void aCommandIsEnabledOnlyWhenItWouldAct_data();
    void aCommandIsEnabledOnlyWhenItWouldAct();
    void pasteFollowsTheClipboard();
    void anOpenIdEditorTurnsUndoRedoCopyAndPasteToItsText_data();
    void anOpenIdEditorTurnsUndoRedoCopyAndPasteToItsText();

private:
    // The record commands with their names, in the order the table gives.
    std::vector<std::pair<QString, QAction*>> Commands() const;
};

std::vector<std::pair<QString, QAction*>> CommandStatesTest::Commands() const
{
    return {{"Copy", mForm->Copy1},
            {"Paste", mForm->Paste1},
            {"PasteNew", mForm->PasteAsNewRecord1},
            {"Export", mForm->ExportPicture1},
            {"Edit", mForm->EditPicture1},
            {"Duplicate", mForm->DuplicateRecord1},
            {"Up", mForm->MoveRecordUp1},
            {"Down", mForm->MoveRecordDown1},
            {"Sort", mForm->SortRecordsByID1},
            {"ExportAll", mForm->ExportAllPictures1},
            {"GoTo", mForm->GoToID1}};
}

void CommandStatesTest::aCommandIsEnabledOnlyWhenItWouldAct_data()
{
    QTest::addColumn<std::vector<int>>("ids");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("inBlockList"); // the focus
    QTest::addColumn<QString>("enabled");  // the commands enabled, by name

    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    const QString onRecord = QStringLiteral("Copy Export Edit Duplicate");
    QTest::newRow("empty base") << ids({}) << -1 << "nothing" << false << "";
    QTest::newRow("empty base, a record on the clipboard")
        << ids({}) << -1 << "record" << false << "PasteNew";
    QTest::newRow("none selected")
        << ids({3, 1, 2}) << -1 << "nothing" << false << "Sort ExportAll GoTo";
    QTest::newRow("none selected, in order, a picture on the clipboard")
        << ids({1, 2, 3}) << -1 << "picture" << false << "PasteNew ExportAll GoTo";
    QTest::newRow("first row") << ids({1, 2, 3}) << 0 << "nothing" << false
                               << onRecord + " Down ExportAll GoTo";
    QTest::newRow("last row") << ids({1, 2, 3}) << 2 << "nothing" << false
                              << onRecord + " Up ExportAll GoTo";
    QTest::newRow("middle row, text on the clipboard")
        << ids({1, 2, 3}) << 1 << "text" << false << onRecord + " Up Down ExportAll GoTo";
    QTest::newRow("middle row, a picture on the clipboard")
        << ids({1, 2, 3}) << 1 << "picture" << false
        << onRecord + " Paste PasteNew Up Down ExportAll GoTo";
    QTest::newRow("middle row, a record on the clipboard")
        << ids({3, 2, 1}) << 1 << "record" << false
        << onRecord + " Paste PasteNew Up Down Sort ExportAll GoTo";
    QTest::newRow("the only row") << ids({5}) << 0 << "record" << false
                                  << onRecord + " Paste PasteNew ExportAll GoTo";
    QTest::newRow("equal IDs are in order")
        << ids({4, 4, 4}) << 1 << "nothing" << false << onRecord + " Up Down ExportAll GoTo";
    QTest::newRow("focus in the block list, a record selected and on the clipboard")
        << ids({3, 1, 2}) << 1 << "record" << true << "Sort ExportAll GoTo";
    QTest::newRow("focus in the block list, none selected")
        << ids({1, 2}) << -1 << "picture" << true << "ExportAll GoTo";
}

void CommandStatesTest::aCommandIsEnabledOnlyWhenItWouldAct()
{
    QFETCH(std::vector<int>, ids);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);
    QFETCH(bool, inBlockList);
    QFETCH(QString, enabled);

    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteBase(path, ids));
    QVERIFY(OpenThroughDialog(*mForm, path));
    if (selected >= 0)
        ClickRow(mForm->LBQuillon, selected);
    if (inBlockList)
        ClickRow(mForm->LBBlockList, 3);
    PutOnClipboard(clipboard);
    QCOMPARE(mForm->FocusInBlockList(), inBlockList);

    QStringList expected = enabled.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    expected.sort();
    QStringList shown;
    for (const auto& [name, command] : Commands())
        if (command->isEnabled())
            shown << name;
    shown.sort();
    QCOMPARE(shown.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    // Change picture and Delete record with a record to act on, wherever
    // the focus is; Add record always.
    QVERIFY(mForm->BtnAddRecord->isEnabled());
    for (const QPushButton* button : {mForm->BtnChangePicture, mForm->BtnDeleteRecord})
        QVERIFY2(button->isEnabled() == (selected >= 0), qPrintable(button->objectName()));

    // The keys and menu items of the commands that are not enabled do
    // nothing: no change, no dialog, the clipboard as it was. A move's key
    // goes on to the list, which moves its cursor: those two come last.
    const PlainRecords records = RecordsOf(*mForm);
    const QStringList held = ClipboardHolds();
    ModalAnswers answers(mForm.get());
    const std::pair<QString, QKeyCombination> keys[] = {
        {"Copy", Qt::CTRL | Qt::Key_C},
        {"Paste", Qt::CTRL | Qt::Key_V},
        {"PasteNew", Qt::CTRL | Qt::SHIFT | Qt::Key_V},
        {"Export", Qt::CTRL | Qt::SHIFT | Qt::Key_E},
        {"Edit", Qt::CTRL | Qt::Key_E},
        {"Duplicate", Qt::CTRL | Qt::Key_D},
        {"GoTo", Qt::CTRL | Qt::Key_G},
        {"Up", Qt::CTRL | Qt::Key_Up},
        {"Down", Qt::CTRL | Qt::Key_Down},
    };
    for (const auto& [name, key] : keys)
        if (!expected.contains(name))
            Press(key.key(), key.keyboardModifiers());
    if (!expected.contains(QStringLiteral("Sort")))
        QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->SortRecordsByID1));
    if (!expected.contains(QStringLiteral("ExportAll")))
        QVERIFY(ChooseFromMenu(mForm->File1, mForm->ExportAllPictures1));
    QVERIFY(answers.Finished());
    QVERIFY(SameContent(RecordsOf(*mForm), records));
    QCOMPARE(mForm->Base().History().count(), 0);
    QCOMPARE(ClipboardHolds(), held);
}

void CommandStatesTest::pasteFollowsTheClipboard()
{
    AddRecords(*mForm, {7, 8});
    ClickRow(mForm->LBQuillon, 1);
    // Each change of the clipboard, and nothing else, sets the two commands.
    for (const char* what : {"nothing", "text", "picture", "nothing", "record", "text"}) {
        PutOnClipboard(QString::fromLatin1(what));
        const bool picture = what == QByteArray("picture") || what == QByteArray("record");
        QCOMPARE(mForm->Paste1->isEnabled(), picture);
        QCOMPARE(mForm->PasteAsNewRecord1->isEnabled(), picture);
    }
    // Copy puts the record there, from the list.
    Press(Qt::Key_C);
    QVERIFY(mForm->Paste1->isEnabled());
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(kRecordType));
}

void CommandStatesTest::anOpenIdEditorTurnsUndoRedoCopyAndPasteToItsText_data()
{
    QTest::addColumn<bool>("blocks"); // the block list's editor, else the records'
    QTest::newRow("the record list's editor") << false;
    QTest::newRow("the block list's editor") << true;
}

void CommandStatesTest::anOpenIdEditorTurnsUndoRedoCopyAndPasteToItsText()
{
    QFETCH(bool, blocks);

    AddRecords(*mForm, {7, 8});
    OwnerDrawList* list = blocks ? mForm->LBBlockList : mForm->LBQuillon;
    FlyingEdit* edit = blocks ? mForm->EdBlockID : mForm->EdFlying;
    ClickRow(mForm->LBQuillon, 1);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete); // a step for the history's Undo
    ClickRow(list, 0);
    PutOnClipboard(QStringLiteral("record"));
    Type(QStringLiteral("12"));
    QVERIFY(edit->Entered());
    QCOMPARE(edit->text(), QStringLiteral("12"));

    // The menu: Undo typing and Redo typing in place of Undo and Redo.
    const QList<QAction*> items = mForm->Edit1->actions();
    QCOMPARE(items.value(0), mForm->UndoTyping1);
    QCOMPARE(items.value(1), mForm->RedoTyping1);
    QVERIFY(!items.contains(mForm->Undo1));
    QVERIFY(!items.contains(mForm->Redo1));
    QCOMPARE(mForm->UndoTyping1->text(), QStringLiteral("&Undo typing"));
    QCOMPARE(mForm->RedoTyping1->text(), QStringLiteral("&Redo typing"));
    QVERIFY(mForm->UndoTyping1->isEnabled());
    QVERIFY(!mForm->RedoTyping1->isEnabled());
    // Copy with text selected only; Paste with text on the clipboard only.
    QVERIFY(!mForm->Copy1->isEnabled());
    QVERIFY(!mForm->Paste1->isEnabled());

    QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->UndoTyping1));
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QVERIFY(mForm->RedoTyping1->isEnabled());
    QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->RedoTyping1));
    QCOMPARE(edit->text(), QStringLiteral("12"));

    Press(Qt::Key_A);
    QVERIFY(mForm->Copy1->isEnabled());
    QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->Copy1));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    QVERIFY(mForm->Paste1->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    Press(Qt::Key_A);
    QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->Paste1));
    QCOMPARE(edit->text(), QStringLiteral("34"));
    QVERIFY(edit->Entered());
    // The history was left alone all the while.
    QCOMPARE(mForm->Base().History().count(), 1);

    Type(QStringLiteral("\r"));
    QCOMPARE(mForm->Edit1->actions().value(0), mForm->Undo1);
    QCOMPARE(mForm->Edit1->actions().value(1), mForm->Redo1);
    QCOMPARE(blocks ? int(mForm->Base().BlockIDs()[0]) : RowIDs(*mForm).front(), 34);
}

QTEST_MAIN(CommandStatesTest)
#include "commandstates_test.moc"
