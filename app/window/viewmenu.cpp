/*
 * Adds the overview's entry to the menu and keeps the overview's current row and the main window's
 * selection in step. The first trigger builds the window and its connections; later ones only show
 * it again.
 */
#include "viewmenu.h"

#include "filemenu.h"
#include "overviewwindow.h"
#include "selectedrecord.h"

#include <QMenu>

ViewMenu::ViewMenu(const CommandContext& context, FileMenu& files, QMenu* menu, QObject* parent)
    : QObject(parent), mContext(context), mFiles(files)
{
    Overview1 = AddMenuItem(menu, "Overview1", QStringLiteral("&Overview"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(Overview1, &QAction::triggered, this, &ViewMenu::ShowOverview);
}

void ViewMenu::ShowOverview()
{
    if (!mOverview)
        MakeOverview();
    mOverview->ShowAndRaise();
}

void ViewMenu::MakeOverview()
{
    mOverview = new OverviewWindow(mContext.base, mContext.choices, *mFiles.ExportFolderDialog1,
                                   mContext.window);
    // Comparing the rows ends the echo: Select changes the selection, which sets the overview's
    // row, and a report of that same row goes no further.
    connect(mOverview, &OverviewWindow::CurrentRowChanged, this, [this](int row) {
        // The overview has no current record when its filter hides the one
        // selected here: this window keeps it selected.
        if (row >= 0 && row != mContext.selection.Row())
            mContext.selection.Select(row);
    });
    connect(&mContext.selection, &QItemSelectionModel::selectionChanged, mOverview,
            [this] { mOverview->SetCurrentRow(mContext.selection.Row()); });
    mOverview->OnImportFiles = [this](const QStringList& files, int gap) {
        mFiles.TakeDroppedCells(files, gap);
    };
    // The connections carry only later changes, so the present row is handed over here.
    mOverview->SetCurrentRow(mContext.selection.Row());
}
