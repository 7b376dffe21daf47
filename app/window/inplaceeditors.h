#pragma once

#include <QObject>

class FlyingEdit;
class OwnerDrawList;
class QWidget;

// The two in-place ID editors of the main window, each over its list: the
// record list's and the block list's. A command that changes the base first
// commits what is being typed, as Save does; one that sets the base aside
// closes them without storing.
class InPlaceEditors final : public QObject {
    Q_OBJECT
public:
    InPlaceEditors(FlyingEdit& records, OwnerDrawList& recordList, FlyingEdit& block,
                   OwnerDrawList& blockList, const QWidget& blockGroup, QObject* parent);

    // The editor that is open, or nullptr.
    FlyingEdit* Entered() const;
    // True when the keyboard focus is in the block list's group, where the
    // record commands do nothing.
    bool FocusInBlockList() const;
    // Each open editor runs its exit step: what was typed is stored.
    void Commit();
    // Each open editor closes without storing what was typed.
    void CloseWithoutStoring();
    // The editors no longer run their exit step (the window is going).
    void Detach();

signals:
    // An editor opened or closed, or its text or selection changed.
    void Changed();

private:
    struct Pair {
        FlyingEdit* edit;
        OwnerDrawList* list;
    };
    Pair mPairs[2];
    const QWidget& mBlockGroup;
};
