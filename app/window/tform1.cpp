#include "tform1.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"

#include <QFileInfo>

BlockList BlockIDs{};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    CreateComponents();
    BindEvents();
    Loaded();
}

TForm1::~TForm1()
{
    // The controls go after this body; an editor that loses the focus while
    // they go must not run its exit step on a window half gone.
    EdFlying->OnExit = nullptr;
    EdBlockID->OnExit = nullptr;
    // The history goes with the window's children and tells of its clearing
    // then, when the menu it would update may be gone already.
    disconnect(&mEdits->History(), nullptr, this, nullptr);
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
    setWindowTitle(FileName.isEmpty()
                       ? title
                       : title + QStringLiteral(" - ") + QFileInfo(FileName).fileName());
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
