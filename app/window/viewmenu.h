#pragma once

#include "commandcontext.h"

#include <QObject>

class FileMenu;
class OverviewWindow;
class QMenu;

// The View menu: the overview, a second window over the same base whose
// current record is the one selected in the main window, and the other way
// round. The overview is made when first shown and kept from then on.
class ViewMenu final : public QObject {
    Q_OBJECT
public:
    // Files dropped on the overview go in as files dropped on the main
    // window do, and its Export selected pictures... shares Export all's
    // dialog: both through files.
    ViewMenu(const CommandContext& context, FileMenu& files, QMenu* menu, QObject* parent);

    QAction* Overview1 = nullptr;

    void ShowOverview();
    // The overview window, nullptr until it was first shown.
    OverviewWindow* Overview() const { return mOverview; }

private:
    void MakeOverview();

    CommandContext mContext;
    FileMenu& mFiles;
    OverviewWindow* mOverview = nullptr;
};
