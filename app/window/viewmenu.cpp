// The View menu: the overview, a second window over the same base whose
// current record is the one selected here, and the other way round.
#include "tform1.h"

#include "overviewwindow.h"
#include "ownerdrawlist.h"

void TForm1::Overview1Click()
{
    if (!mOverview) {
        mOverview = new OverviewWindow(*mBase, mChoices, *ExportFolderDialog1, this);
        connect(mOverview, &OverviewWindow::CurrentRowChanged, this, [this](int row) {
            // The overview has no current record when its filter hides the
            // one selected here: this window keeps it selected.
            if (row >= 0 && row != SelectedRecordRow())
                LBQuillon->SetItemIndex(row);
        });
        connect(LBQuillon->selectionModel(), &QItemSelectionModel::selectionChanged, mOverview,
                [this] { mOverview->SetCurrentRow(SelectedRecordRow()); });
        mOverview->OnImportFiles = [this](const QStringList& files, int gap) {
            const bool one = files.size() == 1;
            ImportPictures(files, gap, std::nullopt,
                           one ? QStringLiteral("Drop picture") : QStringLiteral("Drop pictures"),
                           !one);
        };
        mOverview->SetCurrentRow(SelectedRecordRow());
    }
    mOverview->ShowAndRaise();
}
