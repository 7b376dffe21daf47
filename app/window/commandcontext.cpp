/*
 * Tells command code which record it acts on and when to look again, and makes menu items that
 * carry an object name. FollowState ties one update function to the signals of the rows, the
 * selection, the clipboard, the focus and the editors, so a caller need not know which of them
 * matters. RecordRow then gives the row to judge by.
 */
#include "commandcontext.h"

#include "basedocument.h"
#include "inplaceeditors.h"
#include "recordlistmodel.h"
#include "selectedrecord.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

int CommandContext::RecordRow() const
{
    return editors.FocusInBlockList() ? -1 : selection.Row();
}

void CommandContext::FollowState(QObject* receiver, const std::function<void()>& update) const
{
    // The model is taken once, here: one set on the selection later would not be followed.
    const QAbstractItemModel* rows = selection.model();
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, receiver, update);
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, receiver, update);
    QObject::connect(rows, &QAbstractItemModel::modelReset, receiver, update);
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, receiver, update);
    QObject::connect(rows, &QAbstractItemModel::dataChanged, receiver, update);
    // Whether the rows are in ID order is known once the model has refigured.
    QObject::connect(&base.Records(), &RecordListModel::FiguresChanged, receiver, update);
    QObject::connect(&selection, &QItemSelectionModel::selectionChanged, receiver, update);
    QObject::connect(&selection, &QItemSelectionModel::currentChanged, receiver, update);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, receiver, update);
    QObject::connect(qApp, &QApplication::focusChanged, receiver, update);
    QObject::connect(&editors, &InPlaceEditors::Changed, receiver, update);
    // The first run needs no signal, so whatever update touches must be ready before FollowState
    // is called.
    update();
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& key)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    // An empty key, the default, leaves the item without a shortcut.
    item->setShortcut(key);
    return item;
}

QAction* AddMenuSeparator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}
