// The form description of TForm1: every control with its place and size in
// pixels, its captions, hint and shortcut, and the handlers bound to its
// events.
#include "tform1.h"

#include "capacitypanel.h"
#include "commandstates.h"
#include "exportpictures.h"
#include "filedialog.h"
#include "flyingedit.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recorddrops.h"
#include "recordpreview.h"
#include "rowdelegate.h"
#include "sheetactions.h"
#include "standardkeys.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

namespace {

constexpr int kClientWidth = 490;
constexpr int kClientHeight = 371;
constexpr int kStatusBarHeight = 19;
constexpr int kRecordRowHeight = 60;
constexpr int kBlockRowHeight = 14;
constexpr int kLargestExportScale = 8;

QStringList BaseFilters()
{
    return {QStringLiteral("BIN files (*.bin)"), QStringLiteral("All files (*.*)")};
}

QStringList PictureFilters()
{
    return {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All files (*.*)")};
}

// Tahoma 8 point (11 pixels) where the system has it, a close sans-serif
// otherwise. Pixels, not points, so that nothing scales with the screen.
QFont FormFont()
{
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font(QFontDatabase::hasFamily(tahoma) ? tahoma : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return Place(button, name, geometry.left(), geometry.top(), geometry.width(),
                 geometry.height());
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {})
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

QAction* Separator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// An item made elsewhere (by the history) added to menu.
QAction* AddItem(QMenu* menu, QAction* item, const char* name, const QList<QKeySequence>& keys)
{
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcuts(keys);
    menu->addAction(item);
    return item;
}

QAction* InsertItem(QMenu* menu, QAction* before, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {})
{
    auto* item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    menu->insertAction(before, item);
    return item;
}

QAction* InsertSeparator(QMenu* menu, QAction* before, const char* name)
{
    QAction* separator = menu->insertSeparator(before);
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// The item after item in menu, nullptr for the last.
QAction* ItemAfter(const QMenu* menu, const QAction* item)
{
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(item);
    return at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
}

// Centres a window's frame on its screen once the window is first shown. A
// window manager adds the frame only when the window is mapped, so the frame
// is centred again when the window is first exposed; until then its client
// area is centred, which is exact where there is no frame.
class CentredWhenShown final : public QObject {
public:
    explicit CentredWhenShown(QWidget* window) : QObject(window), mWindow(window)
    {
        Centre();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWindow && event->type() == QEvent::Show && mWindow->windowHandle())
            mWindow->windowHandle()->installEventFilter(this);
        else if (watched != mWindow && event->type() == QEvent::Expose) {
            Centre();
            deleteLater();
        }
        return false;
    }

private:
    void Centre()
    {
        if (const QScreen* screen = mWindow->screen())
            mWindow->move(mWindow->pos() + screen->availableGeometry().center() -
                          mWindow->frameGeometry().center());
    }

    QWidget* mWindow;
};

} // namespace

void TForm1::CreateComponents()
{
    setObjectName(QStringLiteral("Form1"));
    // System menu and minimise, no maximise; the size is fixed below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(FormFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->setAccessibleName(QStringLiteral("Status"));
    setStatusBar(StatusBar1);

    CreateMenu();
    CreateRecordGroup();
    CreateBlockGroup();
    CreateDialogs();
    XPManifest1 = new QObject(this);
    XPManifest1->setObjectName(QStringLiteral("XPManifest1"));

    setTabOrder(EdFlying, LBQuillon);
    setTabOrder(LBQuillon, BtnChangePicture);
    setTabOrder(BtnChangePicture, BtnAddRecord);
    setTabOrder(BtnAddRecord, BtnDeleteRecord);
    setTabOrder(BtnDeleteRecord, EdBlockID);
    setTabOrder(EdBlockID, LBBlockList);
    LBQuillon->setFocus();

    // The window takes the size of its client area, menu and status bar,
    // cannot be resized, and starts centred on the screen.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    new CentredWhenShown(this);
}

void TForm1::CreateMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    New1 = MenuItem(File1, "New1", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1 =
        MenuItem(File1, "Open1", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    N1 = Separator(File1, "N1");
    Save1 = MenuItem(File1, "Save1", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = MenuItem(File1, "SaveAs1", QStringLiteral("Save &As..."),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    N3 = Separator(File1, "N3");
    Importoldbase1 = MenuItem(File1, "Importoldbase1", QStringLiteral("&Import old base..."),
                              QKeySequence(Qt::CTRL | Qt::Key_I));
    N2 = Separator(File1, "N2");
    Exit1 = MenuItem(File1, "Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));

    CreateEditMenu();
    CreatePictureItems();
    CreateViewMenu();

    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = MenuItem(Help1, "About1", QStringLiteral("A&bout..."));
}

void TForm1::CreateEditMenu()
{
    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Named after the step they would take, enabled only when there is one.
    QUndoStack& history = mBase->History();
    Undo1 = AddItem(Edit1, history.createUndoAction(this, QStringLiteral("&Undo")), "Undo1",
                    UndoKeys());
    Redo1 = AddItem(Edit1, history.createRedoAction(this, QStringLiteral("&Redo")), "Redo1",
                    RedoKeys());
    // In the menu in their place while an ID editor is open.
    UndoTyping1 = new QAction(QStringLiteral("&Undo typing"), this);
    UndoTyping1->setObjectName(QStringLiteral("UndoTyping1"));
    UndoTyping1->setShortcuts(UndoKeys());
    RedoTyping1 = new QAction(QStringLiteral("&Redo typing"), this);
    RedoTyping1->setObjectName(QStringLiteral("RedoTyping1"));
    RedoTyping1->setShortcuts(RedoKeys());
    N4 = Separator(Edit1, "N4");
    EditPicture1 = MenuItem(Edit1, "EditPicture1", QStringLiteral("&Edit picture..."),
                            QKeySequence(Qt::CTRL | Qt::Key_E));
    N5 = Separator(Edit1, "N5");
    MoveRecordUp1 = MenuItem(Edit1, "MoveRecordUp1", QStringLiteral("Move record &up"),
                             QKeySequence(Qt::CTRL | Qt::Key_Up));
    MoveRecordDown1 = MenuItem(Edit1, "MoveRecordDown1", QStringLiteral("Move record do&wn"),
                               QKeySequence(Qt::CTRL | Qt::Key_Down));
    DuplicateRecord1 = MenuItem(Edit1, "DuplicateRecord1", QStringLiteral("&Duplicate record"),
                                QKeySequence(Qt::CTRL | Qt::Key_D));
    SortRecordsByID1 = MenuItem(Edit1, "SortRecordsByID1", QStringLiteral("&Sort records by ID"));
    N6 = Separator(Edit1, "N6");
    GoToID1 = MenuItem(Edit1, "GoToID1", QStringLiteral("&Go to ID..."),
                       QKeySequence(Qt::CTRL | Qt::Key_G));
}

void TForm1::CreatePictureItems()
{
    // File: after Import old base..., before Exit.
    QAction* exit = ItemAfter(File1, Importoldbase1);
    NPictures = InsertSeparator(File1, exit, "NPictures");
    ImportPictures1 =
        InsertItem(File1, exit, "ImportPictures1", QStringLiteral("Import &pictures..."),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    ExportPicture1 = InsertItem(File1, exit, "ExportPicture1", QStringLiteral("&Export picture..."),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ExportAllPictures1 =
        InsertItem(File1, exit, "ExportAllPictures1", QStringLiteral("Export a&ll pictures..."));
    // Picture sheets (app/sheets), on the records selected in the overview
    // when there are several, else on the selected row.
    mSheets = new SheetActions(
        *mBase,
        [this] {
            if (mOverview && mOverview->isVisible())
                if (std::vector<int> rows = mOverview->Grid()->SelectedRows(); rows.size() > 1)
                    return rows;
            const int row = SelectedRecordRow();
            return row < 0 ? std::vector<int>{} : std::vector<int>{row};
        },
        mChoices, this);
    File1->insertActions(exit, {mSheets->ImportSheet(), mSheets->ExportSheet()});

    // Edit: right after Edit picture...
    QAction* next = ItemAfter(Edit1, EditPicture1);
    NClipboard = InsertSeparator(Edit1, next, "NClipboard");
    Copy1 = InsertItem(Edit1, next, "Copy1", QStringLiteral("&Copy"),
                       QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = InsertItem(Edit1, next, "Paste1", QStringLiteral("&Paste"),
                        QKeySequence(Qt::CTRL | Qt::Key_V));
    PasteAsNewRecord1 =
        InsertItem(Edit1, next, "PasteAsNewRecord1", QStringLiteral("Paste as &new record"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));

    ExportDialog1 =
        new FileDialog(this, QFileDialog::AcceptSave, QStringLiteral("png"),
                       {QStringLiteral("PNG pictures (*.png)"), QStringLiteral("Bitmaps (*.bmp)")});
    ExportDialog1->setObjectName(QStringLiteral("ExportDialog1"));
    ExportDialog1->SetTitle(QStringLiteral("Export picture"));
    ExportDialog1->SuffixFollowsFilter();
    ExportDialog1->ConfirmOverwrite();
    ExportDialog1->AddNumberChoice(QStringLiteral("S&cale:"), 1, kLargestExportScale, 1);
    ImportPicturesDialog1 = new FileDialog(
        this, QFileDialog::AcceptOpen, QString(),
        {QStringLiteral("Pictures (*.png *.bmp *.jpg *.jpeg *.gif *.pbm *.pgm *.ppm *.xbm "
                        "*.xpm)"),
         QStringLiteral("All files (*.*)")});
    ImportPicturesDialog1->setObjectName(QStringLiteral("ImportPicturesDialog1"));
    ImportPicturesDialog1->SetTitle(QStringLiteral("Import pictures"));
    ImportPicturesDialog1->ChooseExistingFiles();
    ImportPicturesDialog1->AddPicturePreview(&mChoices);
    // Alt+N is the dialog's own "File &name:".
    ImportPicturesDialog1->AddNumberChoice(QStringLiteral("Number IDs &from:"), 0, 65535, 1, true);
    ExportFolderDialog1 =
        new FileDialog(this, QFileDialog::AcceptOpen, QString(), {ExportFolderFilter()});
    ExportFolderDialog1->setObjectName(QStringLiteral("ExportFolderDialog1"));
    ExportFolderDialog1->SetTitle(QStringLiteral("Export all pictures"));
    ExportFolderDialog1->ChooseFolder();
    ExportFolderDialog1->SetAcceptText(QStringLiteral("&Export"));
    ExportFolderDialog1->AddNumberChoice(QStringLiteral("S&cale:"), 1, kLargestExportScale, 1);
}

void TForm1::CreateViewMenu()
{
    View1 = MainMenu1->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    Overview1 = MenuItem(View1, "Overview1", QStringLiteral("&Overview"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
}

void TForm1::CreateRecordGroup()
{
    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Quillon "), centralWidget()), "GroupBox1", 8,
                      9, 350, 333);
    // The caption's spaces are for the eye only.
    GroupBox1->setAccessibleName(QStringLiteral("Quillon"));

    LBQuillon = Place(new OwnerDrawList(GroupBox1), "LBQuillon", 8, 18, 172, 304);
    LBQuillon->setModel(mBase->RecordRows());
    LBQuillon->setItemDelegate(new OwnerDrawDelegate(
        kRecordRowHeight,
        [this](RowCanvas& canvas, int index, const QRect& rect) {
            LBQuillonDrawItem(canvas, index, rect);
        },
        LBQuillon));
    LBQuillon->setToolTip(
        QStringLiteral("[Ins] - add; [Del] - remove; [0]..[9] or [Enter] - edit ID"));
    LBQuillon->setAccessibleName(QStringLiteral("Records"));

    // A lowered frame one pixel wide round the preview.
    Bevel1 = Place(new QFrame(GroupBox1), "Bevel1", 192, 18, 146, 152);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    PaintBox1 =
        Place(new RecordPreview(mBase->Records(), GroupBox1), "PaintBox1", 193, 19, 144, 150);
    PaintBox1->Follow(LBQuillon->selectionModel());
    PaintBox1->setAccessibleName(QStringLiteral("Picture of the selected record"));

    BtnChangePicture = Button(GroupBox1, "BtnChangePicture", QStringLiteral("Change picture"),
                              {191, 180, 148, 23});
    BtnAddRecord =
        Button(GroupBox1, "BtnAddRecord", QStringLiteral("Add record"), {192, 277, 147, 23});
    BtnDeleteRecord =
        Button(GroupBox1, "BtnDeleteRecord", QStringLiteral("Delete record"), {192, 303, 147, 23});

    // The free space between Change picture and Add record.
    CapacityPanel1 =
        Place(new CapacityPanel(*mBase, GroupBox1), "CapacityPanel1", 191, 203, 148, 74);

    EdFlying = Place(new FlyingEdit(GroupBox1), "EdFlying", 87, 127, 79, 19);
    EdFlying->setAccessibleName(QStringLiteral("Record ID"));
    EdFlying->raise();
}

void TForm1::CreateBlockGroup()
{
    GroupBox2 = Place(new QGroupBox(QStringLiteral(" BlockList "), centralWidget()), "GroupBox2",
                      366, 9, 119, 333);
    GroupBox2->setAccessibleName(QStringLiteral("BlockList"));

    LBBlockList = Place(new OwnerDrawList(GroupBox2), "LBBlockList", 10, 20, 100, 301);
    // Ten rows without text, drawn from the block list.
    LBBlockList->setModel(mBase->BlockRows());
    LBBlockList->setItemDelegate(new OwnerDrawDelegate(
        kBlockRowHeight,
        [this](RowCanvas& canvas, int index, const QRect& rect) {
            LBBlockListDrawItem(canvas, index, rect);
        },
        LBBlockList));
    LBBlockList->setToolTip(QStringLiteral("[Del] - clear; [0]..[9] or [Enter] - edit ID"));
    LBBlockList->setAccessibleName(QStringLiteral("Block list"));

    EdBlockID = Place(new FlyingEdit(GroupBox2), "EdBlockID", 45, 101, 58, 19);
    EdBlockID->setAccessibleName(QStringLiteral("Block-list ID"));
    EdBlockID->raise();
}

void TForm1::CreateDialogs()
{
    OpenPictureDialog1 =
        new FileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("bmp"), PictureFilters());
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
    OpenPictureDialog1->AddPicturePreview(&mChoices);
    OpenDialog1 =
        new FileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("bin"), BaseFilters());
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    SaveDialog1 =
        new FileDialog(this, QFileDialog::AcceptSave, QStringLiteral("bin"), BaseFilters());
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    // Save As... never replaces another file without the user's word.
    SaveDialog1->ConfirmOverwrite();
}

void TForm1::BindEvents()
{
    connect(New1, &QAction::triggered, this, &TForm1::New1Click);
    connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &TForm1::SaveAs1Click);
    connect(Importoldbase1, &QAction::triggered, this, &TForm1::Importoldbase1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(EditPicture1, &QAction::triggered, this, &TForm1::EditPicture1Click);
    connect(MoveRecordUp1, &QAction::triggered, this, &TForm1::MoveRecordUp1Click);
    connect(MoveRecordDown1, &QAction::triggered, this, &TForm1::MoveRecordDown1Click);
    connect(DuplicateRecord1, &QAction::triggered, this, &TForm1::DuplicateRecord1Click);
    connect(SortRecordsByID1, &QAction::triggered, this, &TForm1::SortRecordsByID1Click);
    connect(GoToID1, &QAction::triggered, this, &TForm1::GoToID1Click);
    PaintBox1->OnDblClick = [this] { EditPicture1Click(); };
    connect(Copy1, &QAction::triggered, this, &TForm1::Copy1Click);
    connect(Paste1, &QAction::triggered, this, &TForm1::Paste1Click);
    connect(PasteAsNewRecord1, &QAction::triggered, this, &TForm1::PasteAsNewRecord1Click);
    connect(ImportPictures1, &QAction::triggered, this, &TForm1::ImportPictures1Click);
    connect(ExportPicture1, &QAction::triggered, this, &TForm1::ExportPicture1Click);
    connect(ExportAllPictures1, &QAction::triggered, this, &TForm1::ExportAllPictures1Click);
    connect(Overview1, &QAction::triggered, this, &TForm1::Overview1Click);
    connect(UndoTyping1, &QAction::triggered, this, [this] {
        if (FlyingEdit* edit = EnteredEditor())
            edit->undo();
    });
    connect(RedoTyping1, &QAction::triggered, this, [this] {
        if (FlyingEdit* edit = EnteredEditor())
            edit->redo();
    });

    LBQuillon->OnClick = [this] { LBQuillonClick(); };
    LBQuillon->OnDblClick = [this] { LBQuillonDblClick(); };
    LBQuillon->OnKeyDown = [this](int key, Qt::KeyboardModifiers shift) {
        LBQuillonKeyDown(key, shift);
    };
    LBQuillon->OnKeyPress = [this](QChar& key) { LBQuillonKeyPress(key); };
    connect(BtnAddRecord, &QPushButton::clicked, this, &TForm1::BtnAddRecordClick);
    connect(BtnDeleteRecord, &QPushButton::clicked, this, &TForm1::BtnDeleteRecordClick);
    connect(BtnChangePicture, &QPushButton::clicked, this, &TForm1::BtnChangePictureClick);
    EdFlying->OnKeyPress = [this](QChar& key) { EdFlyingKeyPress(key); };
    EdFlying->OnExit = [this] { EdFlyingExit(); };

    LBBlockList->OnClick = [this] { LBBlockListClick(); };
    LBBlockList->OnDblClick = [this] { LBBlockListDblClick(); };
    LBBlockList->OnKeyDown = [this](int key, Qt::KeyboardModifiers shift) {
        LBBlockListKeyDown(key, shift);
    };
    LBBlockList->OnKeyPress = [this](QChar& key) { LBBlockListKeyPress(key); };
    EdBlockID->OnKeyPress = [this](QChar& key) { EdBlockIDKeyPress(key); };
    EdBlockID->OnExit = [this] { EdBlockIDExit(); };
}

void TForm1::BindDocument()
{
    connect(mBase.get(), &BaseDocument::FileNameChanged, this, &TForm1::UpdateTitle);
    connect(mBase.get(), &BaseDocument::SelectionRequested, this, &TForm1::ShowRecordSelection);
    connect(mBase.get(), &BaseDocument::BlockRowRequested, this, &TForm1::ShowBlockRow);
    mDrops = new RecordDrops(*mBase, *LBQuillon, *PaintBox1, *this);
    connect(mDrops, &RecordDrops::BaseDropped, this, &TForm1::OpenDroppedBase);
    connect(mDrops, &RecordDrops::PicturesDropped, this, &TForm1::TakeDroppedPictures);
    connect(mDrops, &RecordDrops::AboutToChange, this, &TForm1::CommitEditors);
    connect(mDrops, &RecordDrops::SheetDropped, mSheets, &SheetActions::ImportFile);
    connect(mSheets, &SheetActions::AboutToChange, this, &TForm1::CommitEditors);
    mCommandStates = new CommandStates(*this);
    connect(&mBase->History(), &QUndoStack::indexChanged, this, [this] { mLeaveAgreed = false; });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::CommitSessionData);
    UpdateTitle();
}
