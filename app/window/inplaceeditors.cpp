#include "inplaceeditors.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"

#include <QApplication>

InPlaceEditors::InPlaceEditors(FlyingEdit& records, OwnerDrawList& recordList, FlyingEdit& block,
                               OwnerDrawList& blockList, const QWidget& blockGroup, QObject* parent)
    : QObject(parent), mPairs{{&records, &recordList}, {&block, &blockList}},
      mBlockGroup(blockGroup)
{
    for (const Pair& pair : mPairs) {
        connect(pair.edit, &FlyingEdit::EnteredChanged, this, &InPlaceEditors::Changed);
        connect(pair.edit, &QLineEdit::textChanged, this, &InPlaceEditors::Changed);
        connect(pair.edit, &QLineEdit::selectionChanged, this, &InPlaceEditors::Changed);
    }
}

FlyingEdit* InPlaceEditors::Entered() const
{
    for (const Pair& pair : mPairs)
        if (pair.edit->Entered())
            return pair.edit;
    return nullptr;
}

bool InPlaceEditors::FocusInBlockList() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && mBlockGroup.isAncestorOf(focus);
}

void InPlaceEditors::Commit()
{
    for (const Pair& pair : mPairs) {
        if (!pair.edit->Entered())
            continue;
        // The exit step runs as the focus moves on to the editor's list, also
        // when the focus had gone elsewhere without the editor being left.
        MoveFocus(pair.list);
        pair.edit->ExitIfLeft();
    }
}

void InPlaceEditors::CloseWithoutStoring()
{
    // An editor with empty text stores nothing when it is left.
    for (const Pair& pair : mPairs)
        if (pair.edit->Entered())
            pair.edit->clear();
    Commit();
}

void InPlaceEditors::Detach()
{
    for (const Pair& pair : mPairs) {
        pair.edit->OnExit = nullptr;
        disconnect(pair.edit, nullptr, this, nullptr);
    }
}
