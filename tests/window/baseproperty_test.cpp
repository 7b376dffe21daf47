// The window as a whole against a plain model of the base: from a seed,
// random user actions through the window (keys in both lists, clicks on rows
// and buttons, Edit menu commands chosen with the mouse, undo and redo, Save
// As... and Open... with their dialogs and messages answered), and after
// every one of them everything a user can read held to a model the test
// keeps itself: the rows and their pictures as the list draws them, the
// selection, the preview, the block list, the capacity panel's lines, which
// rows a save would leave out, the window title, which commands are enabled
// and what Undo and Redo say they would do.
#include "windowtest.h"

#include "basebytes.h"
#include "capacitypanel.h"
#include "flyingedit.h"
#include "layoutwait.h"
#include "ownerdrawlist.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <random>

namespace {

constexpr int kKeep = -2; // a step that asks for no selection
const QString kRecordType = QStringLiteral("application/x-glintbook-record");

// A step of the history as the model has it: its name and the selections it
// asks for as it is done and undone.
struct PlainStep {
    QString text;
    int selectDone = kKeep; // record rows
    int selectUndone = kKeep;
    int blockDone = kKeep; // block-list rows
    int blockUndone = kKeep;
    // Move record up or down by keys, which merges with the next such move
    // of the same record (the row it moved from and to).
    bool keyMove = false;
    int movedFrom = -1;
    int movedTo = -1;
};

struct PlainState {
    PlainRecords records;
    BlockList blockIDs{};
};

enum class Focus { Records, Blocks, Elsewhere };

struct Clipboard {
    enum class Kind { Nothing, Text, Picture, Record };
    Kind kind = Kind::Nothing;
    PlainRecord record; // Picture: the picture; Record: ID and picture
    bool HoldsPicture() const { return kind == Kind::Picture || kind == Kind::Record; }
};

std::vector<int> Tags(const PlainRecords& records)
{
    std::vector<int> tags;
    for (const PlainRecord& record : records)
        tags.push_back(record.tag);
    return tags;
}

// The window as the model has it: the history's states with the current and
// the clean one, the bound file, the selections, the focus and the clipboard.
struct PlainWindow {
    std::vector<PlainState> states{PlainState{}};
    std::vector<PlainStep> steps;
    int current = 0;
    int clean = 0; // -1: no state is as a file holds it
    QString file;
    int selected = -1;
    // The list's current row, where its focus frame is: the selected row, or
    // with none selected the first row once the list has taken the focus
    // from a dialog or menu (as every Qt list does), or none.
    int cursor = -1;
    int blockRow = 0;
    Focus focus = Focus::Records;
    Clipboard clipboard;
    int nextTag = 1;

    const PlainState& Now() const { return states[std::size_t(current)]; }
    int Count() const { return int(Now().records.size()); }
    bool Unsaved() const { return current != clean; }
    bool CanUndo() const { return current > 0; }
    bool CanRedo() const { return current < int(steps.size()); }
    bool RecordCommands() const { return selected >= 0 && focus != Focus::Blocks; }

    // The record list took the focus back from a dialog or a menu.
    void RecordsRefocused()
    {
        if (focus == Focus::Records && cursor < 0 && Count() > 0)
            cursor = 0;
    }

    PlainRecord New(std::uint16_t id, const PackedPicture& picture)
    {
        return {id, picture, nextTag++};
    }

    // A base opened, imported or started: a fresh history, nothing selected
    // in the records, the first block-list entry selected.
    void Start(PlainState state, const QString& fileName, bool onDisk)
    {
        states = {std::move(state)};
        steps.clear();
        current = 0;
        clean = onDisk ? 0 : -1;
        file = fileName;
        selected = -1;
        cursor = -1;
        blockRow = 0;
    }

    void Select(int row, int block)
    {
        if (row != kKeep)
            selected = cursor = row;
        if (block != kKeep && block >= 0)
            blockRow = block;
    }

    // A step done, as the history takes it: the steps that were undone go,
    // and with them a clean state among them; a key move of the record the
    // last key move moved merges with it, unless the last step is the clean
    // state, and a merged move that leaves every record where it was goes.
    void Push(PlainState next, PlainStep step)
    {
        states.resize(std::size_t(current) + 1);
        steps.resize(std::size_t(current));
        if (clean > current)
            clean = -1;
        Select(step.selectDone, step.blockDone);
        if (step.keyMove && current > 0 && current != clean && steps.back().keyMove &&
            steps.back().movedTo == step.movedFrom) {
            PlainStep& last = steps.back();
            if (last.text != step.text)
                last.text = QStringLiteral("Move record");
            last.movedTo = step.movedTo;
            last.selectDone = step.selectDone;
            if (Tags(next.records) == Tags(states[std::size_t(current) - 1].records)) {
                states.pop_back();
                steps.pop_back();
                --current;
            } else {
                states.back() = std::move(next);
            }
            return;
        }
        states.push_back(std::move(next));
        steps.push_back(std::move(step));
        ++current;
    }

    void Undo()
    {
        if (!CanUndo())
            return;
        --current;
        Select(steps[std::size_t(current)].selectUndone, steps[std::size_t(current)].blockUndone);
    }

    void Redo()
    {
        if (!CanRedo())
            return;
        Select(steps[std::size_t(current)].selectDone, steps[std::size_t(current)].blockDone);
        ++current;
    }
};

QByteArray Png(const PackedPicture& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PictureImageOf(picture).save(&buffer, "PNG");
    return bytes;
}

// The record in the editor's own clipboard format: the ID, low byte first,
// then the packed picture.
QByteArray OwnRecordBytes(const PlainRecord& record)
{
    QByteArray bytes;
    PutU16(bytes, record.id);
    bytes.append(reinterpret_cast<const char*>(record.picture.data()), kPackedSize);
    return bytes;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString TitleOf(const QString& file)
{
    return file.isEmpty() ? QStringLiteral("GlintbookII")
                          : QStringLiteral("GlintbookII - ") + QFileInfo(file).fileName();
}

QString Caption(const QString& verb, bool can, const QString& text)
{
    return can ? verb + QLatin1Char(' ') + text : verb;
}

// A file the session opens: what it holds and what opening it gives.
struct PreparedBase {
    QString path;
    PlainState state;
    bool old = false; // opened with Import old base...
};

} // namespace

class BasePropertyTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void randomActionsMatchAPlainModel_data();
    void randomActionsMatchAPlainModel();

private:
    void Prepare();
    QString Act();
    QString Differences();
    QString CommandDifferences();
    QString ScreenDifferences();

    // The actions, each as a user does it; each says what it did.
    QString ClickRecordList();
    QString ClickBlockRow();
    QString KeyInsOrDel();
    QString TypeID();
    QString Arrow();
    QString CtrlArrow();
    QString Duplicate();
    QString Copy();
    QString UndoOrRedo();
    QString Button();
    QString Sort();
    QString Paste();
    QString SaveAs();
    QString FailedOpen();
    QString OpenOrImport();
    // With unsaved changes, New, Open... and Import old base... ask first;
    // the answer is chosen at random, Discard or Cancel. Returns whether the
    // command goes on.
    bool AnswerSaveChanges(ModalAnswers& answers);

    bool mOnDeleteButton = false; // the focus Elsewhere is on Delete record
    // The plain model following what the window did.
    void InsertRecord(int row, PlainRecord record, const QString& text);
    void DeleteSelected();
    void SetBlockEntry(std::uint16_t id);
    void MoveCursor(int by);
    PackedPicture AnyPicture();
    void PutOnClipboard();

    int Below(int n) { return int(mRandom() % unsigned(n)); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::mt19937 mRandom;
    PlainWindow mPlain;
    std::vector<PreparedBase> mBases;
    QString mNotes;
    QString mShort;
};

void BasePropertyTest::randomActionsMatchAPlainModel_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("actions");
    for (const unsigned seed : {11u, 23u, 37u, 41u, 53u, 67u})
        QTest::addRow("seed %u", seed) << seed << 500;
}

void BasePropertyTest::randomActionsMatchAPlainModel()
{
    QFETCH(unsigned, seed);
    QFETCH(int, actions);
    mRandom.seed(seed);
    mPlain = PlainWindow{};
    QGuiApplication::clipboard()->clear();
    Prepare();
    if (QTest::currentTestFailed())
        return;
    mForm->LBQuillon->setFocus();
    QString difference = Differences();
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("at start: ") + difference));
    QStringList done;
    for (int action = 0; action < actions; ++action) {
        const QString what = Act();
        if (QTest::currentTestFailed())
            return;
        // Delete record, disabled once no record is selected, gives the
        // focus it had to the records.
        if (mPlain.focus != Focus::Elsewhere) {
            mOnDeleteButton = false;
        } else if (mOnDeleteButton && mPlain.selected < 0) {
            mPlain.focus = Focus::Records;
            mPlain.RecordsRefocused();
            mOnDeleteButton = false;
        }
        done << what;
        difference = Differences();
        if (!difference.isEmpty()) {
            const QStringList last = done.mid(std::max<qsizetype>(0, done.size() - 8));
            QFAIL(qPrintable(QStringLiteral("after action %1 (%2): %3\nthe last actions: %4")
                                 .arg(action)
                                 .arg(what, difference, last.join(QStringLiteral("; ")))));
        }
    }
}

void BasePropertyTest::Prepare()
{
    mBases.clear();
    // A small base with an untidy block list; one near the size limit, whose
    // pictures compress badly; one past it; an old base.
    const auto compressed = [this](const QString& name, PlainState state) {
        QByteArray bytes = Header(state.blockIDs);
        for (PlainRecord& record : state.records) {
            record.tag = mPlain.nextTag++;
            bytes += RecordBytes(record.id, Block(record.picture));
        }
        QVERIFY(WriteBytes(Path(name), bytes));
        mBases.push_back({Path(name), std::move(state), false});
    };
    PlainState small{{}, {5, 0, 3, 5}};
    for (int i = 0; i < 6; ++i)
        small.records.push_back({std::uint16_t(9 - i % 4), PatternRecord(0, i)->PicData, 0});
    compressed(QStringLiteral("small.bin"), small);
    for (const int randomRecords : {104, 110}) {
        PlainState big{{}, {7, 0, 7, 3}};
        for (int i = 0; i < randomRecords; ++i)
            big.records.push_back({std::uint16_t(Below(16)), RandomPicture(1000 + unsigned(i)), 0});
        for (int i = 0; i < 4; ++i)
            big.records.insert(big.records.begin() + Below(int(big.records.size())),
                               PlainRecord{std::uint16_t(Below(16)), AllWhite(), 0});
        compressed(randomRecords == 104 ? QStringLiteral("near.bin") : QStringLiteral("past.bin"),
                   big);
    }
    std::map<int, int> slotIDs;
    PlainState old{{}, {4, 4, 0, 9}};
    for (int slot = 0; slot < kOldSlotCount; ++slot) {
        const int id = (slot * 7) % 13;
        slotIDs[slot] = id;
        if (id != 0)
            old.records.push_back({std::uint16_t(id), SlotPicture(slot), mPlain.nextTag++});
    }
    QVERIFY(WriteBytes(Path(QStringLiteral("old.bin")), OldBaseBytes(slotIDs, &old.blockIDs)));
    mBases.push_back({Path(QStringLiteral("old.bin")), std::move(old), true});

    mNotes = Path(QStringLiteral("notes.bin"));
    QVERIFY(WriteBytes(mNotes, QByteArray("Notes, not a base at all.\n").repeated(8)));
    mShort = Path(QStringLiteral("short.bin"));
    QVERIFY(WriteBytes(mShort, QByteArray("QLN\0\0\0", 6)));
}

QString BasePropertyTest::Act()
{
    // Weights: clicks and keys most, dialogs now and then.
    struct Kind {
        int weight;
        QString (BasePropertyTest::*act)();
    };
    static const Kind kinds[] = {
        {8, &BasePropertyTest::ClickRecordList},
        {4, &BasePropertyTest::ClickBlockRow},
        {8, &BasePropertyTest::KeyInsOrDel},
        {7, &BasePropertyTest::TypeID},
        {6, &BasePropertyTest::Arrow},
        {7, &BasePropertyTest::CtrlArrow},
        {4, &BasePropertyTest::Duplicate},
        {3, &BasePropertyTest::Copy},
        {10, &BasePropertyTest::UndoOrRedo},
        {4, &BasePropertyTest::Button},
        {3, &BasePropertyTest::Sort},
        {6, &BasePropertyTest::Paste},
        {2, &BasePropertyTest::SaveAs},
        {1, &BasePropertyTest::FailedOpen},
        {2, &BasePropertyTest::OpenOrImport},
    };
    int total = 0;
    for (const Kind& kind : kinds)
        total += kind.weight;
    int pick = Below(total);
    for (const Kind& kind : kinds) {
        if (pick < kind.weight)
            return (this->*kind.act)();
        pick -= kind.weight;
    }
    return {};
}

// Clicks.

QString BasePropertyTest::ClickRecordList()
{
    OwnerDrawList* list = mForm->LBQuillon;
    const QRect view = list->viewport()->rect();
    const std::vector<std::pair<int, QRect>> inView = RowsInView(list);
    const int below = mPlain.Count() == 0 ? 0 : list->ItemRect(mPlain.Count() - 1).bottom() + 1;
    mPlain.focus = Focus::Records;
    if (inView.empty() || (below < view.bottom() - 4 && Below(5) == 0)) {
        // Below the rows: the list takes the focus, the selection stays.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(view.center().x(), (below + view.bottom()) / 2));
        return QStringLiteral("click below the rows");
    }
    const int row = inView[std::size_t(Below(int(inView.size())))].first;
    ClickRow(list, row);
    mPlain.selected = mPlain.cursor = row;
    return QStringLiteral("click row %1").arg(row);
}

QString BasePropertyTest::ClickBlockRow()
{
    const int row = Below(kBlockListSize);
    ClickRow(mForm->LBBlockList, row);
    mPlain.focus = Focus::Blocks;
    mPlain.blockRow = row;
    return QStringLiteral("click block-list row %1").arg(row);
}

QString BasePropertyTest::Button()
{
    if (Below(2) == 0) {
        mPlain.focus = Focus::Elsewhere;
        mOnDeleteButton = false;
        QTest::mouseClick(mForm->BtnAddRecord, Qt::LeftButton);
        InsertRecord(mPlain.selected < 0 ? mPlain.Count() : mPlain.selected,
                     mPlain.New(0, AllWhite()), QStringLiteral("Add record"));
        return QStringLiteral("Add record");
    }
    // Disabled with no record selected: the click takes no focus and does
    // nothing.
    QTest::mouseClick(mForm->BtnDeleteRecord, Qt::LeftButton);
    if (mPlain.selected < 0)
        return QStringLiteral("Delete record, disabled");
    mPlain.focus = Focus::Elsewhere;
    mOnDeleteButton = true;
    DeleteSelected();
    return QStringLiteral("Delete record");
}

// Keys.

QString BasePropertyTest::KeyInsOrDel()
{
    if (mPlain.focus == Focus::Elsewhere)
        return ClickRecordList();
    const bool ins = Below(3) == 0;
    Press(ins ? Qt::Key_Insert : Qt::Key_Delete);
    if (mPlain.focus == Focus::Blocks) {
        if (!ins)
            SetBlockEntry(0);
    } else if (ins) {
        InsertRecord(mPlain.selected < 0 ? mPlain.Count() : mPlain.selected,
                     mPlain.New(0, AllWhite()), QStringLiteral("Add record"));
    } else {
        DeleteSelected();
    }
    return ins ? QStringLiteral("Ins") : QStringLiteral("Del");
}

QString BasePropertyTest::TypeID()
{
    if (mPlain.focus == Focus::Elsewhere)
        return ClickRecordList();
    // An ID of up to three digits, small ones most, so that IDs repeat.
    const int id = Below(4) == 0 ? Below(1000) : Below(16);
    QString digits = QString::number(id);
    if (digits.size() < 3 && Below(4) == 0)
        digits.prepend(QLatin1Char('0'));
    const int how = Below(6);
    QString keys;
    if (how == 0)
        keys = digits + QStringLiteral("\x1b"); // typed, then Esc
    else if (how == 1)
        keys = QStringLiteral("\r") + digits + QStringLiteral("\r"); // Enter first
    else if (how == 2)
        keys = QStringLiteral("\r\r"); // opened and stored as it was
    else
        keys = digits + QStringLiteral("\r");
    Type(keys);
    const bool stored = how != 0;
    const bool blocks = mPlain.focus == Focus::Blocks;
    if (blocks && stored) {
        const std::uint16_t typed =
            how == 2 ? mPlain.Now().blockIDs[std::size_t(mPlain.blockRow)] : std::uint16_t(id);
        SetBlockEntry(typed);
    } else if (!blocks && stored && mPlain.selected >= 0) {
        const PlainRecord& record = mPlain.Now().records[std::size_t(mPlain.selected)];
        const std::uint16_t typed = how == 2 ? record.id : std::uint16_t(id);
        if (typed != record.id) {
            PlainState next = mPlain.Now();
            next.records[std::size_t(mPlain.selected)].id = typed;
            mPlain.Push(std::move(next),
                        {QStringLiteral("Change ID"), mPlain.selected, mPlain.selected});
        }
    }
    QString shown = keys;
    shown.replace(QLatin1Char('\r'), QStringLiteral("{Enter}"));
    shown.replace(QLatin1Char('\x1b'), QStringLiteral("{Esc}"));
    return QStringLiteral("type %1 in the %2").arg(shown, blocks ? "block list" : "records");
}

QString BasePropertyTest::Arrow()
{
    if (mPlain.focus == Focus::Elsewhere)
        return ClickRecordList();
    // Up, Down, Home or End: End takes the view to the rows a save would
    // leave out.
    const struct {
        Qt::Key key;
        int by;
        const char* name;
    } keys[] = {{Qt::Key_Up, -1, "Up"},
                {Qt::Key_Down, 1, "Down"},
                {Qt::Key_Home, -100000, "Home"},
                {Qt::Key_End, 100000, "End"}};
    const auto& key = keys[Below(4)];
    Press(key.key);
    MoveCursor(key.by);
    return QString::fromLatin1(key.name);
}

QString BasePropertyTest::CtrlArrow()
{
    const bool up = Below(2) == 0;
    const int row = mPlain.selected;
    const bool enabled =
        mPlain.RecordCommands() && (up ? row > 0 : row >= 0 && row + 1 < mPlain.Count());
    // A key the window leaves alone goes to the control with the focus; a
    // button would take an arrow as a focus move.
    if (!enabled && mPlain.focus == Focus::Elsewhere)
        return ClickRecordList();
    Press(up ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
    const QString what = up ? QStringLiteral("Ctrl+Up") : QStringLiteral("Ctrl+Down");
    if (!enabled) {
        // Not a command here: the list moves its cursor as with a plain arrow.
        MoveCursor(up ? -1 : 1);
        return what;
    }
    const int to = row + (up ? -1 : 1);
    PlainState next = mPlain.Now();
    std::swap(next.records[std::size_t(row)], next.records[std::size_t(to)]);
    PlainStep step{up ? QStringLiteral("Move record up") : QStringLiteral("Move record down"), to,
                   row};
    step.keyMove = true;
    step.movedFrom = row;
    step.movedTo = to;
    mPlain.Push(std::move(next), std::move(step));
    return what;
}

QString BasePropertyTest::Duplicate()
{
    Press(Qt::Key_D, Qt::ControlModifier);
    if (mPlain.RecordCommands()) {
        const int row = mPlain.selected;
        const PlainRecord& copied = mPlain.Now().records[std::size_t(row)];
        PlainState next = mPlain.Now();
        next.records.insert(next.records.begin() + row + 1, mPlain.New(copied.id, copied.picture));
        mPlain.Push(std::move(next), {QStringLiteral("Duplicate record"), row + 1, row});
    }
    return QStringLiteral("Ctrl+D");
}

QString BasePropertyTest::Copy()
{
    Press(Qt::Key_C, Qt::ControlModifier);
    // Anywhere else Ctrl+C copies nothing, and leaves the clipboard alone.
    if (mPlain.RecordCommands())
        mPlain.clipboard = {Clipboard::Kind::Record,
                            mPlain.Now().records[std::size_t(mPlain.selected)]};
    return QStringLiteral("Ctrl+C");
}

QString BasePropertyTest::UndoOrRedo()
{
    const bool undo = Below(3) != 0;
    Press(Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    undo ? mPlain.Undo() : mPlain.Redo();
    return undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Shift+Z");
}

// The Edit menu.

QString BasePropertyTest::Sort()
{
    // Chosen also when disabled, as a user may click it: then nothing happens.
    if (!ChooseFromMenu(mForm->Edit1, mForm->SortRecordsByID1))
        return QStringLiteral("Sort records by ID: the menu did not open");
    if (OrderedByID(mPlain.Now().records))
        return QStringLiteral("Sort records by ID, disabled");
    PlainState next = mPlain.Now();
    std::stable_sort(next.records.begin(), next.records.end(),
                     [](const PlainRecord& a, const PlainRecord& b) { return a.id < b.id; });
    int to = -1;
    if (mPlain.selected >= 0) {
        const int tag = mPlain.Now().records[std::size_t(mPlain.selected)].tag;
        const std::vector<int> tags = Tags(next.records);
        to = int(std::find(tags.begin(), tags.end(), tag) - tags.begin());
    }
    mPlain.Push(std::move(next), {QStringLiteral("Sort records by ID"), to, mPlain.selected});
    mPlain.RecordsRefocused();
    return QStringLiteral("Sort records by ID");
}

QString BasePropertyTest::Paste()
{
    PutOnClipboard();
    const bool asNew = Below(3) == 0;
    const Clipboard& clip = mPlain.clipboard;
    const bool enabled = asNew ? clip.HoldsPicture() && mPlain.focus != Focus::Blocks
                               : clip.HoldsPicture() && mPlain.RecordCommands();
    if (!ChooseFromMenu(mForm->Edit1, asNew ? mForm->PasteAsNewRecord1 : mForm->Paste1))
        return QStringLiteral("Paste: the menu did not open");
    mPlain.RecordsRefocused();
    if (!enabled)
        return asNew ? QStringLiteral("Paste as new record, disabled")
                     : QStringLiteral("Paste, disabled");
    if (asNew) {
        const std::uint16_t id = clip.kind == Clipboard::Kind::Record ? clip.record.id : 0;
        InsertRecord(std::max(mPlain.selected, 0), mPlain.New(id, clip.record.picture),
                     QStringLiteral("Paste as new record"));
        return QStringLiteral("Paste as new record");
    }
    const int row = mPlain.selected;
    if (mPlain.Now().records[std::size_t(row)].picture != clip.record.picture) {
        PlainState next = mPlain.Now();
        next.records[std::size_t(row)].picture = clip.record.picture;
        mPlain.Push(std::move(next), {QStringLiteral("Paste"), row, row});
    }
    return QStringLiteral("Paste");
}

// Files.

QString BasePropertyTest::SaveAs()
{
    const bool saveKey = !mPlain.file.isEmpty() && Below(2) == 0;
    const QString path =
        saveKey ? mPlain.file : Path(Below(2) ? QStringLiteral("a.bin") : QStringLiteral("b.bin"));
    const PlainLayout layout = LayoutOf(mPlain.Now().records);
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    // Save As... asks before it replaces a file, and Yes replaces it.
    if (!saveKey && QFileInfo::exists(path))
        answers.TypeExistingFileName(path, true);
    else if (!saveKey)
        answers.TypeFileName(path);
    if (layout.leftOut > 0)
        answers.PressOk(&box);
    if (saveKey)
        Press(Qt::Key_S, Qt::ControlModifier);
    else
        Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    const QString what = (saveKey ? QStringLiteral("Ctrl+S to ") : QStringLiteral("Save As... ")) +
                         QFileInfo(path).fileName();
    if (!answers.Finished())
        return what + QStringLiteral(": the dialogs were not as expected");
    // The save tidies the block list, a step of its own.
    const BlockList tidied = Tidied(mPlain.Now().blockIDs);
    if (tidied != mPlain.Now().blockIDs) {
        PlainState next = mPlain.Now();
        next.blockIDs = tidied;
        mPlain.Push(std::move(next), {QStringLiteral("Tidy block list")});
    }
    mPlain.file = path;
    mPlain.clean = layout.leftOut == 0 ? mPlain.current : -1;
    mPlain.RecordsRefocused();
    if (layout.leftOut > 0) {
        [&] {
            QCOMPARE(box.title, QStringLiteral("GLB II"));
            QVERIFY2(box.text.contains(
                         QStringLiteral("row %1 of the list").arg(layout.firstLeftOut + 1)),
                     qPrintable(box.text));
        }();
    }
    // The file holds the records that fit, as the layout has them.
    const ReadBack back = ReadBase(path);
    PlainRecords written(mPlain.Now().records.begin(),
                         mPlain.Now().records.begin() + layout.written);
    std::vector<int> ids;
    std::vector<PackedPicture> pictures;
    for (const PlainRecord& record : written) {
        ids.push_back(record.id);
        pictures.push_back(record.picture);
    }
    // Opening the file later gives what it holds now.
    for (PreparedBase& base : mBases)
        if (base.path == path)
            base.state = {written, tidied};
    [&] {
        QVERIFY(back.ok);
        QCOMPARE(back.ids, ids);
        QVERIFY(back.pictures == pictures);
        QCOMPARE(back.blockIDs, tidied);
        QCOMPARE(QFileInfo(path).size(), layout.used + (layout.written > 0 ? 2 : 0));
    }();
    return what;
}

bool BasePropertyTest::AnswerSaveChanges(ModalAnswers& answers)
{
    if (!mPlain.Unsaved())
        return true;
    const bool discard = Below(2) == 0;
    answers.AnswerSaveChanges(discard ? QMessageBox::Discard : QMessageBox::Cancel);
    return discard;
}

QString BasePropertyTest::FailedOpen()
{
    const int which = Below(4);
    ModalAnswers answers(mForm.get());
    if (!AnswerSaveChanges(answers)) {
        Press(which == 3 ? Qt::Key_I : Qt::Key_O, Qt::ControlModifier);
        if (!answers.Finished())
            return QStringLiteral("an open, cancelled: the dialogs were not as expected");
        return QStringLiteral("an open, cancelled at its question");
    }
    BoxSeen box;
    QString message;
    if (which == 3) {
        // A compressed base is no old base.
        answers.TypeFileName(mBases.front().path).PressOk(&box);
        message = QStringLiteral("This file is not old Quillon base (w/o compression).");
        Press(Qt::Key_I, Qt::ControlModifier);
    } else {
        const QString path = which == 0   ? mNotes
                             : which == 1 ? mShort
                                          : Path(QStringLiteral("missing.bin"));
        answers.TypeFileName(path);
        if (which == 0)
            message = QStringLiteral("This file is not new Quillon base (compressed)");
        if (which == 1)
            message = QStringLiteral("This file is not new Quillon base (v2).");
        if (!message.isEmpty())
            answers.PressOk(&box);
        Press(Qt::Key_O, Qt::ControlModifier);
    }
    const QString what = QStringLiteral("a failed open (%1)").arg(which);
    if (!answers.Finished())
        return what + QStringLiteral(": the dialogs were not as expected");
    mPlain.RecordsRefocused();
    if (!message.isEmpty())
        [&] { QCOMPARE(box.text, message); }();
    return what;
}

QString BasePropertyTest::OpenOrImport()
{
    ModalAnswers answers(mForm.get());
    const bool goesOn = AnswerSaveChanges(answers);
    if (Below(8) == 0) {
        Press(Qt::Key_N, Qt::ControlModifier);
        if (!answers.Finished())
            return QStringLiteral("New: the dialogs were not as expected");
        if (!goesOn)
            return QStringLiteral("New, cancelled at its question");
        mPlain.Start({}, {}, true);
        return QStringLiteral("New");
    }
    const PreparedBase& base = mBases[std::size_t(Below(int(mBases.size())))];
    if (!goesOn) {
        Press(base.old ? Qt::Key_I : Qt::Key_O, Qt::ControlModifier);
        if (!answers.Finished())
            return QStringLiteral("an open, cancelled: the dialogs were not as expected");
        return QStringLiteral("an open, cancelled at its question");
    }
    answers.TypeFileName(base.path);
    Press(base.old ? Qt::Key_I : Qt::Key_O, Qt::ControlModifier);
    const QString what =
        (base.old ? QStringLiteral("Import old base... ") : QStringLiteral("Open... ")) +
        QFileInfo(base.path).fileName();
    if (!answers.Finished())
        return what + QStringLiteral(": the dialogs were not as expected");
    mPlain.Start(base.state, base.old ? QString() : base.path, !base.old);
    mPlain.RecordsRefocused();
    return what;
}

// Changes in the plain model.

void BasePropertyTest::InsertRecord(int row, PlainRecord record, const QString& text)
{
    PlainState next = mPlain.Now();
    next.records.insert(next.records.begin() + row, std::move(record));
    mPlain.Push(std::move(next), {text, row, mPlain.selected});
}

void BasePropertyTest::DeleteSelected()
{
    const int row = mPlain.selected;
    if (row < 0)
        return;
    PlainState next = mPlain.Now();
    next.records.erase(next.records.begin() + row);
    const int count = int(next.records.size());
    mPlain.Push(std::move(next),
                {QStringLiteral("Delete record"), row < count ? row : count - 1, row});
}

void BasePropertyTest::SetBlockEntry(std::uint16_t id)
{
    const int row = mPlain.blockRow;
    if (mPlain.Now().blockIDs[std::size_t(row)] == id)
        return;
    PlainState next = mPlain.Now();
    next.blockIDs[std::size_t(row)] = id;
    PlainStep step{id == 0 ? QStringLiteral("Clear block-list entry")
                           : QStringLiteral("Change block-list entry")};
    step.blockDone = row;
    step.blockUndone = row;
    mPlain.Push(std::move(next), std::move(step));
}

void BasePropertyTest::MoveCursor(int by)
{
    // A list moves its cursor within its rows and selects the row it moves
    // to; with no cursor, any move starts at the first row.
    if (mPlain.focus == Focus::Blocks) {
        mPlain.blockRow = std::clamp(mPlain.blockRow + by, 0, kBlockListSize - 1);
        return;
    }
    if (mPlain.Count() == 0)
        return;
    const int to = mPlain.cursor < 0 ? 0 : std::clamp(mPlain.cursor + by, 0, mPlain.Count() - 1);
    if (to != mPlain.cursor)
        mPlain.selected = mPlain.cursor = to;
}

PackedPicture BasePropertyTest::AnyPicture()
{
    switch (Below(4)) {
    case 0:
        return RandomPicture(unsigned(Below(50)));
    case 1:
        return PatternRecord(0, Below(4))->PicData;
    case 2:
        return AllWhite();
    default:
        // One a record holds already, so that a paste may change nothing.
        return mPlain.Count() > 0 ? mPlain.Now().records[std::size_t(Below(mPlain.Count()))].picture
                                  : StripedPicture();
    }
}

void BasePropertyTest::PutOnClipboard()
{
    // As another program puts it there.
    QClipboard* clipboard = QGuiApplication::clipboard();
    Clipboard& clip = mPlain.clipboard;
    switch (Below(5)) {
    case 0:
        clipboard->clear();
        clip = {};
        break;
    case 1:
        clipboard->setText(QStringLiteral("12"));
        clip = {Clipboard::Kind::Text, {}};
        break;
    case 2: {
        clip = {Clipboard::Kind::Picture, {0, AnyPicture(), 0}};
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("image/png"), Png(clip.record.picture));
        clipboard->setMimeData(data.release());
        break;
    }
    default: {
        clip = {Clipboard::Kind::Record, {std::uint16_t(Below(16)), AnyPicture(), 0}};
        auto data = std::make_unique<QMimeData>();
        data->setData(kRecordType, OwnRecordBytes(clip.record));
        clipboard->setMimeData(data.release());
    }
    }
}

// What differs between the window and the model.

QString BasePropertyTest::Differences()
{
    const PlainWindow& plain = mPlain;
    const PlainState& now = plain.Now();
    const PlainRecords records = RecordsOf(*mForm);
    if (!SameContent(records, now.records))
        return QStringLiteral("the records are %1, should be %2")
            .arg(Described(records), Described(now.records));
    if (mForm->Base().BlockIDs() != now.blockIDs)
        return QStringLiteral("the block list differs");
    if (mForm->LBQuillon->ItemIndex() != plain.selected)
        return QStringLiteral("row %1 is selected, should be %2")
            .arg(mForm->LBQuillon->ItemIndex())
            .arg(plain.selected);
    if (mForm->LBQuillon->currentIndex().row() != plain.cursor)
        return QStringLiteral("the focus frame is on row %1, should be on %2")
            .arg(mForm->LBQuillon->currentIndex().row())
            .arg(plain.cursor);
    if (mForm->LBBlockList->ItemIndex() != plain.blockRow)
        return QStringLiteral("block-list row %1 is selected, should be %2")
            .arg(mForm->LBBlockList->ItemIndex())
            .arg(plain.blockRow);
    // A base just opened is measured in idle turns: the figures are read
    // once known, as a user reads them.
    if (!LayoutKnownSoon(mForm->Records()))
        return QStringLiteral("what a save would write is not known after 30 s");
    const PlainLayout layout = LayoutOf(now.records);
    const SaveLayout& figured = mForm->Records().Layout();
    if (figured.written != layout.written || figured.leftOut != layout.leftOut ||
        figured.firstLeftOut != layout.firstLeftOut || figured.used != layout.used ||
        figured.wanted != layout.wanted)
        return QStringLiteral("the model lays a save out as %1 written, %2 bytes used of %3 "
                              "wanted, should be %4, %5 of %6")
            .arg(figured.written)
            .arg(figured.used)
            .arg(figured.wanted)
            .arg(layout.written)
            .arg(layout.used)
            .arg(layout.wanted);
    const QStringList lines = mForm->CapacityPanel1->Lines();
    const QStringList expected = PanelLinesOf(now.records, plain.Unsaved());
    if (lines != expected)
        return QStringLiteral("the panel reads \"%1\", should read \"%2\"")
            .arg(lines.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    if (mForm->Records().DuplicatedIDs() != DuplicatedIDsOf(now.records))
        return QStringLiteral("the model counts %1 IDs used more than once")
            .arg(mForm->Records().DuplicatedIDs());
    if (mForm->Base().Unsaved() != plain.Unsaved())
        return QStringLiteral("unsaved is %1").arg(mForm->Base().Unsaved());
    if (mForm->windowTitle() != TitleOf(plain.file) || mForm->BoundFileName() != plain.file)
        return QStringLiteral("the title is %1, bound to \"%2\"")
            .arg(mForm->windowTitle(), mForm->BoundFileName());
    const QWidget* focus = QApplication::focusWidget();
    const Focus shownFocus = focus == mForm->LBQuillon     ? Focus::Records
                             : focus == mForm->LBBlockList ? Focus::Blocks
                                                           : Focus::Elsewhere;
    if (shownFocus != plain.focus)
        return QStringLiteral("the focus is on %1").arg(focus ? focus->objectName() : "nothing");
    if (mForm->EnteredEditor() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return QStringLiteral("an editor, a dialog or a menu is still open");
    const QString commands = CommandDifferences();
    return commands.isEmpty() ? ScreenDifferences() : commands;
}

QString BasePropertyTest::CommandDifferences()
{
    const PlainWindow& plain = mPlain;
    const int count = plain.Count();
    const int row = plain.selected;
    const bool onRecords = plain.RecordCommands();
    const bool picture = plain.focus != Focus::Blocks && plain.clipboard.HoldsPicture();
    const std::pair<QAction*, bool> states[] = {
        {mForm->ExportPicture1, onRecords},
        {mForm->EditPicture1, onRecords},
        {mForm->DuplicateRecord1, onRecords},
        {mForm->Copy1, onRecords},
        {mForm->Paste1, onRecords && picture},
        {mForm->PasteAsNewRecord1, picture},
        {mForm->MoveRecordUp1, onRecords && row > 0},
        {mForm->MoveRecordDown1, onRecords && row + 1 < count},
        {mForm->ExportAllPictures1, count > 0},
        {mForm->GoToID1, count > 0},
        {mForm->SortRecordsByID1, !OrderedByID(plain.Now().records)},
        {mForm->Undo1, plain.CanUndo()},
        {mForm->Redo1, plain.CanRedo()},
        {mForm->New1, true},
        {mForm->Open1, true},
        {mForm->Save1, true},
        {mForm->SaveAs1, true},
        {mForm->Importoldbase1, true},
    };
    for (const auto& [action, enabled] : states)
        if (action->isEnabled() != enabled)
            return QStringLiteral("%1 is %2")
                .arg(action->objectName(), enabled ? "disabled" : "enabled");
    const std::pair<const QPushButton*, bool> buttons[] = {
        {mForm->BtnAddRecord, true},
        {mForm->BtnDeleteRecord, row >= 0},
        {mForm->BtnChangePicture, row >= 0},
    };
    for (const auto& [button, enabled] : buttons)
        if (button->isEnabled() != enabled)
            return button->objectName() + QLatin1String(enabled ? " is disabled" : " is enabled");
    const QString undo =
        Caption(QStringLiteral("&Undo"), plain.CanUndo(),
                plain.CanUndo() ? plain.steps[std::size_t(plain.current) - 1].text : QString());
    const QString redo =
        Caption(QStringLiteral("&Redo"), plain.CanRedo(),
                plain.CanRedo() ? plain.steps[std::size_t(plain.current)].text : QString());
    if (mForm->Undo1->text() != undo || mForm->Redo1->text() != redo)
        return QStringLiteral("the menu says \"%1\" and \"%2\", should say \"%3\" and \"%4\"")
            .arg(mForm->Undo1->text(), mForm->Redo1->text(), undo, redo);
    const QList<QAction*> items = mForm->Edit1->actions();
    if (items.value(0) != mForm->Undo1 || items.value(1) != mForm->Redo1)
        return QStringLiteral("the Edit menu does not start with Undo and Redo");
    return {};
}

QString BasePropertyTest::ScreenDifferences()
{
    const PlainState& now = mPlain.Now();
    QString difference = ShownRowsDiffer(*mForm, now.records, mPlain.selected);
    if (difference.isEmpty())
        difference = ShownPreviewDiffers(*mForm, now.records, mPlain.selected);
    if (difference.isEmpty())
        difference = ShownBlockListDiffers(*mForm, now.blockIDs, mPlain.blockRow);
    return difference;
}

QTEST_MAIN(BasePropertyTest)
#include "baseproperty_test.moc"
