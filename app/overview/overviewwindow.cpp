/*
 * Puts a filter bar above a grid of cells and ties both to the base's records. The filter field
 * and the three switches write to one filter model; changes to that model, to the selection and to
 * the base come back as signals, on which ShowCount and UpdateCommands work out the label and the
 * enabled states afresh from the current state. The current record goes in and out as a row of the
 * base, not as a row the filter shows. The constructor builds the parts in the order they lean on
 * each other, and connects them to the document last.
 */
#include "overviewwindow.h"

#include "basedocument.h"
#include "displaytext.h"
#include "overviewactions.h"
#include "overviewdelegate.h"
#include "overviewgrid.h"
#include "recordfiltermodel.h"
#include "sheetactions.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The share of the screen the window takes when it first opens.
constexpr double kScreenShare = 0.8;

} // namespace

// The order of the steps matters: the delegate and the grid take a reference to the filter model,
// the commands take the grid, the menus take the commands, and BindDocument needs the grid's
// selection model.
OverviewWindow::OverviewWindow(BaseDocument& base, const ConvertChoices& choices,
                               FileDialog& exportDialog, QWidget* owner)
    : QMainWindow(owner, Qt::Window), mBase(base), mChoices(choices)
{
    setObjectName(QStringLiteral("Overview"));
    mShown = new RecordFilterModel(base.Records(), this);
    mDelegate = new OverviewDelegate(base.Records(), *mShown, this);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->addWidget(MakeFilterBar());
    mGrid = new OverviewGrid(*mShown, *mDelegate, central);
    mGrid->setObjectName(QStringLiteral("OverviewGrid"));
    mGrid->setAccessibleName(tr("Records"));
    column->addWidget(mGrid, 1);
    setCentralWidget(central);
    setFocusProxy(mGrid);
    mCommands = new OverviewActions(base, *mGrid, choices, exportDialog, this);
    // The selection is asked for through callbacks, so each call sees it as it is then. The second
    // one only tells whether anything is selected, without building the list of rows.
    mSheets = new SheetActions(
        base, [this] { return mGrid->SelectedRows(); }, choices, this,
        [this] { return mGrid->selectionModel()->hasSelection(); });
    MakeActions();
    MakeMenus();
    BindDocument();
    // Not before MakeActions: SetZoom ends in UpdateCommands, which uses the SelectAll and zoom
    // actions.
    SetZoom(2);
    if (owner) {
        const auto title = [this](const QString& main) {
            setWindowTitle(QStringLiteral("Overview - %1").arg(main));
        };
        // The connection follows later changes of the owner's title; the direct call after it
        // takes the title the owner has already.
        connect(owner, &QWidget::windowTitleChanged, this, title);
        title(owner->windowTitle());
    }
    // The signals bound above tell of changes only, so the first count is written by hand.
    ShowCount();
    UpdateCommands();
}

OverviewWindow::~OverviewWindow() = default;

// Runs before the grid is made, while ShowCount reads the grid's selection: once the handlers are
// connected, nothing in here may change the text or a switch. The bar gets its final parent when
// the caller adds it to the column.
QWidget* OverviewWindow::MakeFilterBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    mFilterText = new QLineEdit(bar);
    mFilterText->setObjectName(QStringLiteral("FilterIDs"));
    mFilterText->setPlaceholderText(tr("all; or such as 7, 100-199 or 1, 5, 9-12"));
    mFilterText->setClearButtonEnabled(true);
    mFilterText->setAccessibleName(tr("IDs to show"));
    // The field's own clear button, which Qt leaves without a name.
    for (QToolButton* clear : mFilterText->findChildren<QToolButton*>()) {
        clear->setAccessibleName(tr("Clear the IDs"));
        clear->setToolTip(tr("Clear the IDs: every record shows"));
    }
    auto* label = new QLabel(tr("&IDs:"), bar);
    // With the buddy set, the label's mnemonic, Alt+I, moves the focus to the field.
    label->setBuddy(mFilterText);
    mDuplicates = new QCheckBox(tr("&Duplicate IDs"), bar);
    mDuplicates->setObjectName(QStringLiteral("DuplicateIDsOnly"));
    mSamePicture = new QCheckBox(tr("Same &picture"), bar);
    mSamePicture->setObjectName(QStringLiteral("SamePictureOnly"));
    mLeftOut = new QCheckBox(tr("&Left out"), bar);
    mLeftOut->setObjectName(QStringLiteral("LeftOutOnly"));
    mShownCount = new QLabel(bar);
    mShownCount->setObjectName(QStringLiteral("ShownCount"));
    row->addWidget(label);
    row->addWidget(mFilterText, 1);
    row->addWidget(mDuplicates);
    row->addWidget(mSamePicture);
    row->addWidget(mLeftOut);
    // In a narrow window the count breaks into lines rather than widen it.
    mShownCount->setWordWrap(true);
    row->addWidget(mShownCount);
    // textChanged comes at each keystroke, and also for the clear button and for text set from
    // code, so the filter never lags behind the field.
    connect(mFilterText, &QLineEdit::textChanged, this, &OverviewWindow::TakeFilterText);
    connect(mDuplicates, &QCheckBox::toggled, this, [this](bool on) {
        mShown->SetDuplicatesOnly(on);
        ShowCount();
    });
    connect(mSamePicture, &QCheckBox::toggled, this, [this](bool on) {
        mShown->SetSamePictureOnly(on);
        ShowCount();
    });
    connect(mLeftOut, &QCheckBox::toggled, this, [this](bool on) {
        mShown->SetLeftOutOnly(on);
        ShowCount();
    });
    return bar;
}

void OverviewWindow::MakeActions()
{
    // The view's own commands.
    const auto make = [this](QAction*& action, const char* name, const QString& text,
                             const QList<QKeySequence>& keys) {
        action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        // Added to the window itself, so that the keys work without any menu being open.
        addAction(action);
    };
    make(SelectAll, "SelectAll", tr("Select &all"), {QKeySequence::SelectAll});
    // Plus needs Shift on many keyboards; Ctrl+= lets the same key zoom in without it.
    make(ZoomIn, "ZoomIn", tr("Zoom &in"),
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    make(ZoomOut, "ZoomOut", tr("Zoom &out"), {QKeySequence(QKeySequence::ZoomOut)});
    make(FindIDs, "FindIDs", tr("&Find IDs"), {QKeySequence::Find});
    make(Close, "Close", tr("&Close"), {QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(Close, &QAction::triggered, this, &QWidget::close);

    connect(SelectAll, &QAction::triggered, mGrid, &QAbstractItemView::selectAll);
    // Steps from the delegate's zoom rather than a copy kept here, so a zoom made with the wheel
    // is counted too.
    connect(ZoomIn, &QAction::triggered, this, [this] { SetZoom(mDelegate->Zoom() + 1); });
    connect(ZoomOut, &QAction::triggered, this, [this] { SetZoom(mDelegate->Zoom() - 1); });
    connect(FindIDs, &QAction::triggered, this, [this] {
        mFilterText->setFocus();
        // The old filter is selected, so typing replaces it.
        mFilterText->selectAll();
    });
}

void OverviewWindow::MakeMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("OverviewFile"));
    file->addAction(Close);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("OverviewEdit"));
    edit->addActions({mCommands->Undo, mCommands->Redo});
    edit->addSeparator();
    mContextMenu = new QMenu(this);
    for (QAction* action : mCommands->RecordCommands()) {
        // A null entry in the list stands for a separator. Both menus hold the same QAction, so
        // its enabled state and text cannot differ between them.
        if (action) {
            edit->addAction(action);
            mContextMenu->addAction(action);
        } else {
            edit->addSeparator();
            mContextMenu->addSeparator();
        }
    }
    // Picture sheets (app/sheets), behind Export selected pictures...
    edit->addAction(mSheets->ExportSelected());
    mContextMenu->addAction(mSheets->ExportSelected());
    edit->addSeparator();
    edit->addAction(SelectAll);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("OverviewView"));
    view->addActions({ZoomIn, ZoomOut, FindIDs});
    mGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gives this position in its viewport's coordinates; mapped from the grid, the
    // menu would be off by the frame.
    connect(mGrid, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { mContextMenu->popup(mGrid->viewport()->mapToGlobal(at)); });
}

void OverviewWindow::BindDocument()
{
    const auto update = [this] { UpdateCommands(); };
    const auto recount = [this] {
        ShowCount();
        UpdateCommands();
    };
    // Taken once: the grid must have its model by now, and a later setModel would bring a new
    // selection model that these connections don't follow.
    QItemSelectionModel* selection = mGrid->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] {
        ShowCount();
        mSheets->UpdateStates();
    });
    // Sends the base's row, -1 for none. When the receiver answers with SetCurrentRow for the same
    // row, that call returns at once, which ends the round trip.
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this] { emit CurrentRowChanged(mGrid->CurrentRow()); });
    connect(mShown, &QAbstractItemModel::rowsInserted, this, recount);
    connect(mShown, &QAbstractItemModel::rowsRemoved, this, recount);
    // Counted again after every change to the base, once the filter has
    // followed it: the filter takes rows out while the base still counts
    // them, and says nothing of records added that it hides.
    connect(&mBase.Records(), &RecordListModel::FiguresChanged, this, recount);
    // A reset drops the selection without selectionChanged, so the selected count has to be
    // renewed here.
    connect(mShown, &QAbstractItemModel::modelReset, this, recount);
    connect(mShown, &QAbstractItemModel::layoutChanged, this, update);
    connect(&mBase, &BaseDocument::SelectionRequested, this, &OverviewWindow::ShowSelection);
    connect(mGrid, &OverviewGrid::ZoomRequested, this, &OverviewWindow::SetZoom);
    mGrid->OnMoveTo = [this](const std::vector<int>& rows, int gap) {
        mBase.MoveRecordsTo(rows, gap, Plural(qint64(rows.size()), "Move record", "Move records"));
    };
    mGrid->OnFilesDropped = [this](const QStringList& files, int gap) {
        // Looked up at the drop, since the handler is set after construction; without one, the
        // dropped files are ignored.
        if (OnImportFiles)
            OnImportFiles(files, gap);
    };
}

void OverviewWindow::ShowAndRaise()
{
    if (!mSized) {
        // A size that uses the screen, centred on it.
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        const QRect available = screen->availableGeometry();
        // Resized before it is moved, as rect() must have the new size. With 1920 x 1040 available
        // at 0,0 the window becomes 1536 x 832 and goes to 959 - 767 = 192, 519 - 415 = 104.
        resize(available.size() * kScreenShare);
        move(available.center() - rect().center());
        mSized = true;
    }
    show();
    raise();
    activateWindow();
    // A user already in the filter field stays there when the window is raised.
    if (!mGrid->hasFocus() && !mFilterText->hasFocus())
        mGrid->setFocus();
}

void OverviewWindow::SetCurrentRow(int row)
{
    // Keeps a selection of many: with rows 3 to 5 selected and 5 current, a call with 5 leaves all
    // three selected.
    if (mGrid->CurrentRow() == row)
        return;
    if (row < 0) {
        // Clears the current index along with the selection, so CurrentRowChanged follows with -1.
        mGrid->selectionModel()->clear();
        return;
    }
    mGrid->Select({row}, row);
}

void OverviewWindow::ShowSelection(const RecordSelection& selection)
{
    mGrid->Select(selection.rows, selection.current);
}

// These states depend only on the number of shown rows and the zoom, so a change of selection
// needs no call.
void OverviewWindow::UpdateCommands()
{
    SelectAll->setEnabled(mShown->rowCount() > 0);
    ZoomIn->setEnabled(mDelegate->Zoom() < OverviewDelegate::kMaxZoom);
    ZoomOut->setEnabled(mDelegate->Zoom() > OverviewDelegate::kMinZoom);
}

void OverviewWindow::ShowCount()
{
    QString text = tr("Shows %1 of %2 records")
                       .arg(Grouped(mShown->rowCount()), Grouped(mBase.Records().Count()));
    // Adds up ranges instead of listing indexes: rows 2 to 5 and row 9 are two ranges, 4 + 1 = 5
    // selected, and a long unbroken selection costs one step.
    qsizetype selected = 0;
    for (const QItemSelectionRange& range : mGrid->selectionModel()->selection())
        selected += range.height();
    if (selected > 0)
        text += tr(", %1 selected").arg(Grouped(selected));
    mShownCount->setText(text);
}

void OverviewWindow::TakeFilterText(const QString& text)
{
    const bool valid = mShown->SetIdText(text);
    // A text that is no filter is shown as such, and everything shows.
    QPalette palette = mFilterText->style()->standardPalette();
    // The palette starts from the style's own at each call, so the pink goes as soon as the text
    // is valid.
    if (!valid)
        palette.setColor(QPalette::Base, QColor(255, 204, 204));
    mFilterText->setPalette(palette);
    mFilterText->setToolTip(valid ? QString()
                                  : tr("Not a list of IDs such as 7, 100-199 or 1, 5, 9-12: "
                                       "every record shows."));
    ShowCount();
}

// The zoom actions and the grid's wheel both end here. The grid goes first, because UpdateCommands
// reads the zoom back from the delegate.
void OverviewWindow::SetZoom(int zoom)
{
    mGrid->SetZoom(zoom);
    UpdateCommands();
}
