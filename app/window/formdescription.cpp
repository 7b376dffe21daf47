// The form description of TForm1: every control with its place and size in
// pixels, its captions, hint and shortcut, and the handlers bound to its
// events.
#include "tform1.h"

#include "capacitypanel.h"
#include "commandcontext.h"
#include "editmenu.h"
#include "filedialog.h"
#include "filemenu.h"
#include "flyingedit.h"
#include "helpmenu.h"
#include "inplaceeditors.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recorddrops.h"
#include "recordpreview.h"
#include "rowdelegate.h"
#include "selectedrecord.h"
#include "sheetactions.h"
#include "viewmenu.h"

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

// The client area leaves out the menu bar and the frame; both group boxes lie inside this width,
// the right one ending at 366 + 119 = 485.
constexpr int kClientWidth = 490;
// Includes the status bar, so the central widget gets 371 - 19 = 352 pixels, and the group boxes
// end at 9 + 333 = 342.
constexpr int kClientHeight = 371;
constexpr int kStatusBarHeight = 19;
// Five record rows take 300 of the 304 pixels of LBQuillon's height.
constexpr int kRecordRowHeight = 60;
constexpr int kBlockRowHeight = 14;

// Tahoma 8 point (11 pixels) where the system has it, a close sans-serif
// otherwise. Pixels, not points, so that nothing scales with the screen.
QFont FormFont()
{
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font(QFontDatabase::hasFamily(tahoma) ? tahoma : QStringLiteral("DejaVu Sans"));
    // The hint guides Qt's font matching to another sans-serif where neither family is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// Returns the widget in its own type, so that a control can be made, placed and assigned in one
// expression. The position counts from the parent's corner, so the widget must have its parent
// already: the 8, 18 of LBQuillon is inside GroupBox1.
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

// Centres a window's frame on its screen once the window is first shown. A
// window manager adds the frame only when the window is mapped, so the frame
// is centred again when the window is first exposed; until then its client
// area is centred, which is exact where there is no frame.
class CentredWhenShown final : public QObject {
public:
    // The window owns this object, so it also goes when the window is never exposed.
    explicit CentredWhenShown(QWidget* window) : QObject(window), mWindow(window)
    {
        Centre();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Expose events go to the native QWindow, not to the widget, and its handle is sure to
        // exist only once the window is being shown. The filter therefore moves on to it here;
        // installing it again at another Show adds no second one.
        if (watched == mWindow && event->type() == QEvent::Show && mWindow->windowHandle())
            mWindow->windowHandle()->installEventFilter(this);
        else if (watched != mWindow && event->type() == QEvent::Expose) {
            Centre();
            // Once is enough: a later expose must not pull back a window the user has moved. The
            // deletion is deferred because this object's own filter is still running.
            deleteLater();
        }
        // The events are only watched; the window still receives them.
        return false;
    }

private:
    void Centre()
    {
        // Shifts the window by the distance between the two centres. With 1920 x 1040 available at
        // 0, 0 and a 500 x 420 frame at 100, 100, the centres are 959, 519 and 349, 309, so the
        // window moves to 710, 310. Both pos() and move() count from the frame's corner.
        if (const QScreen* screen = mWindow->screen())
            mWindow->move(mWindow->pos() + screen->availableGeometry().center() -
                          mWindow->frameGeometry().center());
    }

    QWidget* mWindow;
};

} // namespace

// Builds the window in order of need. mBase must exist before the call; the groups need the
// central widget; the controllers take references to the lists, editors and selection that the
// groups make, and fill the menus of CreateMenu. BindDocument connects to the controllers, so it
// can run only after this.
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
    CreateControllers();
    XPManifest1 = new QObject(this);
    XPManifest1->setObjectName(QStringLiteral("XPManifest1"));

    // Each call puts its second control right after its first, so the calls must follow the chain
    // from start to end: record editor, record list, three buttons, block editor, block list.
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
    // Lays the window out now, so that it has its final size when CentredWhenShown first centres
    // it in its constructor.
    layout()->activate();
    new CentredWhenShown(this);
}

// The four menus start empty; CreateControllers hands each to the controller that puts its items
// in.
void TForm1::CreateMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);
    const auto menu = [this](const QString& title, const char* name) {
        QMenu* made = MainMenu1->addMenu(title);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    File1 = menu(QStringLiteral("&File"), "File1");
    Edit1 = menu(QStringLiteral("&Edit"), "Edit1");
    View1 = menu(QStringLiteral("&View"), "View1");
    Help1 = menu(QStringLiteral("&Help"), "Help1");
}

// The order matters: the context refers to mEditors, ViewMenu takes the file menu, and the sheet
// items are inserted in front of an item that FileMenu has made.
void TForm1::CreateControllers()
{
    mEditors =
        new InPlaceEditors(*EdFlying, *LBQuillon, *EdBlockID, *LBBlockList, *GroupBox2, this);
    // A local is enough for FileMenu, which keeps the context by value in mContext.
    const CommandContext context{*mBase, *mSelection, mChoices, *mEditors, this};
    mFileMenu = new FileMenu(context, File1, this);
    mEditMenu = new EditMenu(context, Edit1, this);
    mViewMenu = new ViewMenu(context, *mFileMenu, View1, this);
    mHelpMenu = new HelpMenu(this, Help1);
    // Picture sheets, after the pictures in and out: on the records selected
    // in the overview when there are several, else on the selected row.
    mSheets = new SheetActions(
        *mBase,
        [this] {
            // Looked up at each call, since there may be no overview, or a hidden one, whose
            // selection must not count. With rows 2, 5 and 7 selected in a visible overview the
            // result is those three; with only row 5 it is the main list's row.
            const OverviewWindow* overview = mViewMenu->Overview();
            if (overview && overview->isVisible())
                if (std::vector<int> rows = overview->Grid()->SelectedRows(); rows.size() > 1)
                    return rows;
            // Row() is negative when no record is selected, which gives an empty list instead of a
            // row -1.
            const int row = mSelection->Row();
            return row < 0 ? std::vector<int>{} : std::vector<int>{row};
        },
        mChoices, this);
    File1->insertActions(mFileMenu->N2, {mSheets->ImportSheet(), mSheets->ExportSheet()});
    mRecordButtons = new QObject(this);
    context.FollowState(mRecordButtons, [this] { UpdateRecordButtons(); });

    // The form's names for the controllers' items and dialogs.
    New1 = mFileMenu->New1;
    // These are copies of pointers, taken once: the controllers make the objects, and an item made
    // anew later would leave the form's name pointing to the old one.
    Open1 = mFileMenu->Open1;
    N1 = mFileMenu->N1;
    Save1 = mFileMenu->Save1;
    SaveAs1 = mFileMenu->SaveAs1;
    N3 = mFileMenu->N3;
    Importoldbase1 = mFileMenu->Importoldbase1;
    NPictures = mFileMenu->NPictures;
    ImportPictures1 = mFileMenu->ImportPictures1;
    ExportPicture1 = mFileMenu->ExportPicture1;
    ExportAllPictures1 = mFileMenu->ExportAllPictures1;
    N2 = mFileMenu->N2;
    Exit1 = mFileMenu->Exit1;
    OpenDialog1 = mFileMenu->OpenDialog1;
    SaveDialog1 = mFileMenu->SaveDialog1;
    Undo1 = mEditMenu->Undo1;
    Redo1 = mEditMenu->Redo1;
    UndoTyping1 = mEditMenu->UndoTyping1;
    RedoTyping1 = mEditMenu->RedoTyping1;
    N4 = mEditMenu->N4;
    EditPicture1 = mEditMenu->EditPicture1;
    Copy1 = mEditMenu->Copy1;
    Paste1 = mEditMenu->Paste1;
    PasteAsNewRecord1 = mEditMenu->PasteAsNewRecord1;
    N5 = mEditMenu->N5;
    MoveRecordUp1 = mEditMenu->MoveRecordUp1;
    MoveRecordDown1 = mEditMenu->MoveRecordDown1;
    DuplicateRecord1 = mEditMenu->DuplicateRecord1;
    SortRecordsByID1 = mEditMenu->SortRecordsByID1;
    N6 = mEditMenu->N6;
    GoToID1 = mEditMenu->GoToID1;
    Overview1 = mViewMenu->Overview1;
    About1 = mHelpMenu->About1;
}

// Makes the record list, its selection and the controls beside it. mSelection is made here because
// the list and the preview both need it, and CreateControllers later passes it on.
void TForm1::CreateRecordGroup()
{
    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Quillon "), centralWidget()), "GroupBox1", 8,
                      9, 350, 333);
    // The caption's spaces are for the eye only.
    GroupBox1->setAccessibleName(QStringLiteral("Quillon"));

    LBQuillon = Place(new OwnerDrawList(GroupBox1), "LBQuillon", 8, 18, 172, 304);
    LBQuillon->setModel(mBase->RecordRows());
    // The one record selection, in place of the one the list made.
    mSelection = new SelectedRecord(mBase->RecordRows(), this);
    // setSelectionModel does not delete the model it replaces, so the old one is kept in hand and
    // deleted after the exchange. The new one must be built on the same item model as the list,
    // and another setModel on the list would put a fresh selection in its place.
    QItemSelectionModel* made = LBQuillon->selectionModel();
    LBQuillon->setSelectionModel(mSelection);
    delete made;
    // A view does not own its delegate, so the list is passed as its parent as well.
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
    // The frame is one pixel larger than the preview on each side: 144 + 2 = 146 wide and 150 + 2
    // = 152 high, starting at 192, 18 against 193, 19.
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    PaintBox1 =
        Place(new RecordPreview(mBase->Records(), GroupBox1), "PaintBox1", 193, 19, 144, 150);
    // The preview follows the selection object itself, so this must come after the list's own
    // selection model was replaced.
    PaintBox1->Follow(mSelection);
    PaintBox1->setAccessibleName(QStringLiteral("Picture of the selected record"));

    // The column is tightly packed: this button ends at 180 + 23 = 203, where the capacity panel
    // starts, and the panel ends at 203 + 74 = 277, where Add record starts. A change to one
    // height moves the others.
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
    // The editor is a sibling of the list and lies within its area, so it must be above it in the
    // stacking order to be seen and clicked.
    EdFlying->raise();
}

// Built like the record group, except that the list keeps the selection model setModel gave it, as
// nothing else shares the block list's row.
void TForm1::CreateBlockGroup()
{
    GroupBox2 = Place(new QGroupBox(QStringLiteral(" BlockList "), centralWidget()), "GroupBox2",
                      366, 9, 119, 333);
    GroupBox2->setAccessibleName(QStringLiteral("BlockList"));

    LBBlockList = Place(new OwnerDrawList(GroupBox2), "LBBlockList", 10, 20, 100, 301);
    // Ten rows without text, drawn from the block list.
    LBBlockList->setModel(mBase->BlockRows());
    // At 14 pixels each, the ten rows take 140 of the list's 301 pixels.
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
    // Change picture's: the picture under the cursor and what the conversion
    // choices make of it, beside the files.
    OpenPictureDialog1 =
        new FileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("bmp"),
                       {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All files (*.*)")});
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
    // Passes the address of the form's own choices, so the preview works on mChoices and not on a
    // copy.
    OpenPictureDialog1->AddPicturePreview(&mChoices);
}

// The On... members hold one handler each, so a second assignment replaces the first, whereas the
// buttons' signals can have several receivers. The lambdas read the controllers when the event
// comes.
void TForm1::BindEvents()
{
    PaintBox1->OnDblClick = [this] { mEditMenu->EditPicture(); };
    LBQuillon->OnDblClick = [this] { LBQuillonDblClick(); };
    LBQuillon->OnKeyDown = [this](int key, Qt::KeyboardModifiers shift) {
        LBQuillonKeyDown(key, shift);
    };
    // The key is passed by reference, so the handler can change it for the control.
    LBQuillon->OnKeyPress = [this](QChar& key) { LBQuillonKeyPress(key); };
    connect(BtnAddRecord, &QPushButton::clicked, this, &TForm1::BtnAddRecordClick);
    connect(BtnDeleteRecord, &QPushButton::clicked, this, &TForm1::BtnDeleteRecordClick);
    connect(BtnChangePicture, &QPushButton::clicked, this, &TForm1::BtnChangePictureClick);
    EdFlying->OnKeyPress = [this](QChar& key) { EdFlyingKeyPress(key); };
    // This exit step stores the typed ID when InPlaceEditors::Commit makes the editor lose the
    // focus; InPlaceEditors::Detach takes the handler off again.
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

// Connects the document, the drops and the controllers with each other. It needs the lists, the
// preview and the controllers in place, since a connection to a null object is not made.
void TForm1::BindDocument()
{
    connect(mBase.get(), &BaseDocument::FileNameChanged, this, &TForm1::UpdateTitle);
    connect(mBase.get(), &BaseDocument::SelectionRequested, this, &TForm1::ShowRecordSelection);
    connect(mBase.get(), &BaseDocument::BlockRowRequested, this, &TForm1::ShowBlockRow);
    mDrops = new RecordDrops(*mBase, *LBQuillon, *PaintBox1, *this);
    connect(mDrops, &RecordDrops::BaseDropped, mFileMenu, &FileMenu::OpenDroppedBase);
    connect(mDrops, &RecordDrops::PicturesDropped, mFileMenu, &FileMenu::TakeDroppedPictures);
    // Stores an ID still being typed before a drop changes the records. The slot runs inside the
    // emit, both objects being in one thread, so the commit is finished when the emit returns; the
    // sheets rely on the same below.
    connect(mDrops, &RecordDrops::AboutToChange, mEditors, &InPlaceEditors::Commit);
    connect(mDrops, &RecordDrops::SheetDropped, mSheets, &SheetActions::ImportFile);
    connect(mSheets, &SheetActions::AboutToChange, mEditors, &InPlaceEditors::Commit);
    connect(mFileMenu, &FileMenu::BaseStarted, this, &TForm1::StartedBase);
    // The direct call also matters here: the session manager can be answered only while this
    // signal is being handled.
    connect(qApp, &QGuiApplication::commitDataRequest, mFileMenu, &FileMenu::CommitSessionData);
    // FileNameChanged reports later changes only, so the first title is set by hand.
    UpdateTitle();
}
