#include "tform1.h"

#include "editmenu.h"
#include "filemenu.h"
#include "flyingedit.h"
#include "helpmenu.h"
#include "inplaceeditors.h"
#include "modalfocus.h"
#include "ownerdrawlist.h"
#include "selectedrecord.h"
#include "viewmenu.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), mBase(std::make_unique<BaseDocument>())
{
    // After every dialog and question, the focus goes back where it was.
    ModalFocus::Install();
    CreateComponents();
    BindEvents();
    BindDocument();
    Loaded();
}

TForm1::~TForm1()
{
    // The controls go after this body; an editor that loses the focus while
    // they go must not run its exit step on a window half gone, nor may the
    // commands follow the focus of controls going away.
    mEditors->Detach();
    delete mRecordButtons;
    delete mHelpMenu;
    delete mViewMenu;
    delete mEditMenu;
    delete mFileMenu;
    // The views follow the document to their end: they go before it.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TForm1::Loaded()
{
    EdBlockID->SetDigitsOnly(true);
    EdFlying->SetDigitsOnly(true);
    New1Click();
}

void TForm1::OpenFile(const QString& path)
{
    mFileMenu->OpenFile(path);
}

OverviewWindow* TForm1::Overview() const
{
    return mViewMenu->Overview();
}

void TForm1::New1Click()
{
    mFileMenu->New();
}

void TForm1::Open1Click()
{
    mFileMenu->Open();
}

void TForm1::Save1Click()
{
    mFileMenu->Save();
}

void TForm1::SaveAs1Click()
{
    mFileMenu->SaveAs();
}

void TForm1::Importoldbase1Click()
{
    mFileMenu->ImportOldBase();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    mHelpMenu->About();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (mFileMenu->MayClose())
        event->accept();
    else
        event->ignore();
}

void TForm1::UpdateTitle()
{
    const QString title = QStringLiteral("GlintbookII");
    const QString& fileName = mBase->FileName();
    setWindowTitle(fileName.isEmpty()
                       ? title
                       : title + QStringLiteral(" - ") + QFileInfo(fileName).fileName());
}

void TForm1::ShowFlyingEdit(OwnerDrawList* list, FlyingEdit* edit, const QString& text,
                            bool selectAll, int left, int top)
{
    const int row = list->ItemIndex();
    if (row < 0 || row >= list->Count())
        return;
    edit->SetText(text);
    // Offsets from the row's top-left corner in the list's client area, which
    // starts where the list starts: its frame is not added.
    const QRect rect = list->ItemRect(row);
    edit->move(rect.left() + list->x() + left, rect.top() + list->y() + top);
    edit->show();
    edit->setFocus();
    edit->setCursorPosition(int(text.size()));
    edit->deselect();
    if (selectAll)
        edit->selectAll();
}

FlyingEdit* TForm1::EnteredEditor() const
{
    return mEditors->Entered();
}

bool TForm1::FocusInBlockList() const
{
    return mEditors->FocusInBlockList();
}

void TForm1::StartedBase()
{
    mEditors->CloseWithoutStoring();
    // A new base shows from its first record, wherever the last one was
    // scrolled to.
    LBQuillon->scrollToTop();
    LBBlockList->SetItemIndex(0);
    LBBlockListClick();
}

void TForm1::ShowRecordSelection(const RecordSelection& selection)
{
    LBQuillon->SetItemIndex(selection.current);
}

void TForm1::ShowBlockRow(int row)
{
    LBBlockList->SetItemIndex(row);
    LBBlockListClick();
}
