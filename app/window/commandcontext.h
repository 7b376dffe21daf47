#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class BaseDocument;
class InPlaceEditors;
class QAction;
class QMenu;
class QObject;
class QWidget;
class SelectedRecord;
struct ConvertChoices;

// What the main window's command controllers act on and with: the base, the
// record selection, the conversion choices, the in-place editors and the
// window their dialogs belong to. The window owns all of them and outlives
// the controllers.
struct CommandContext {
    BaseDocument& base;
    SelectedRecord& selection;
    ConvertChoices& choices;
    InPlaceEditors& editors;
    QWidget* window;

    // The selected row while the keyboard focus is on the records (not in the
    // block list), -1 otherwise: the row a record command acts on.
    int RecordRow() const;
    // Runs update now and whenever what enables a command may have changed:
    // the records, their figures, the selection, the clipboard, the keyboard
    // focus, the in-place editors. Ends with receiver.
    void FollowState(QObject* receiver, const std::function<void()>& update) const;
};

// A menu item made for menu, named name (as the form names its items), with
// its key; and a separator so named.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& text,
                     const QKeySequence& key = {});
QAction* AddMenuSeparator(QMenu* menu, const char* name);
