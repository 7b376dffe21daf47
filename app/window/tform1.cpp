#include "tform1.h"

#include "commandstates.h"
#include "flyingedit.h"
#include "modalfocus.h"
#include "ownerdrawlist.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>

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
    // they go must not run its exit step on a window half gone.
    EdFlying->OnExit = nullptr;
    EdBlockID->OnExit = nullptr;
    // Nor may the commands follow the focus of controls going away.
    delete mCommandStates;
    // The views follow the document to their end: they go before it.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TForm1::Loaded()
{
    EdBlockID->SetDigitsOnly(true);
    EdFlying->SetDigitsOnly(true);
    New1Click();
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

int TForm1::SelectedRecordRow() const
{
    return LBQuillon->ItemIndex();
}

FlyingEdit* TForm1::EnteredEditor() const
{
    for (FlyingEdit* edit : {EdFlying, EdBlockID})
        if (edit->Entered())
            return edit;
    return nullptr;
}

bool TForm1::FocusInBlockList() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && GroupBox2->isAncestorOf(focus);
}

void TForm1::StartedBase()
{
    CloseEditorsWithoutStoring();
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

void TForm1::CommitEditors()
{
    const std::pair<FlyingEdit*, OwnerDrawList*> editors[] = {{EdFlying, LBQuillon},
                                                              {EdBlockID, LBBlockList}};
    for (auto [edit, list] : editors) {
        if (!edit->Entered())
            continue;
        // The exit step runs as the focus moves on to the editor's list, also
        // when the focus had gone elsewhere without the editor being left.
        MoveFocus(list);
        edit->ExitIfLeft();
    }
}

void TForm1::CloseEditorsWithoutStoring()
{
    // An editor with empty text stores nothing when it is left.
    for (FlyingEdit* edit : {EdFlying, EdBlockID})
        if (edit->Entered())
            edit->clear();
    CommitEditors();
}
