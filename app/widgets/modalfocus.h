#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

// Gives the keyboard focus back to the control that had it whenever a modal
// dialog or question of the program closes: a message box, a file dialog and
// the questions it asks, the picture editor, Go to ID, Set IDs, a progress
// dialog. Left to itself, a window manager gives the focus to whichever
// window it likes once a dialog goes (the overview, say, where the next
// Ctrl+A and Del would act on every cell), or to none.
//
// It watches every window of the application: as a modal one shows, it
// notes where the focus was; as that one hides, it activates that control's
// window, which gives the focus back to the control that had it last there.
// Dialogs opened from dialogs are followed as a stack.
class ModalFocus final : public QObject {
    Q_OBJECT
public:
    // Watches the application's windows from now on; once is enough.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ModalFocus(QObject* parent);

    struct Opened {
        QPointer<QWidget> dialog;
        QPointer<QWidget> control; // had the focus as the dialog showed
        QPointer<QWidget> window;  // was active then
    };

    void Shown(QWidget* dialog);
    void Hidden(QWidget* dialog);
    static void GiveBack(const Opened& opened);

    std::vector<Opened> mOpened;
};
