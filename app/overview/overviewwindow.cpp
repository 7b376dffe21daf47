#include "overviewwindow.h"

#include "basedocument.h"
#include "displaytext.h"
#include "exportpictures.h"
#include "overviewdelegate.h"
#include "overviewgrid.h"
#include "pictureeditor.h"
#include "recordfiltermodel.h"
#include "recordqueries.h"
#include "recordtransfer.h"
#include "setidsdialog.h"
#include "sheetactions.h"
#include "standardkeys.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The share of the screen the window takes when it first opens.
constexpr double kScreenShare = 0.8;

} // namespace

OverviewWindow::OverviewWindow(BaseDocument& base, const ConvertChoices& choices,
                               FileDialog& exportDialog, QWidget* owner)
    : QMainWindow(owner, Qt::Window), mBase(base), mChoices(choices), mExportDialog(exportDialog)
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
    MakeActions();
    // Picture sheets (app/sheets): Export selected as sheet... of the selection.
    mSheets = new SheetActions(
        base, [this] { return mGrid->SelectedRows(); }, choices, this);
    MakeMenus();
    BindDocument();
    SetZoom(2);
    if (owner) {
        const auto title = [this](const QString& main) {
            setWindowTitle(QStringLiteral("Overview - %1").arg(main));
        };
        connect(owner, &QWidget::windowTitleChanged, this, title);
        title(owner->windowTitle());
    }
    ShowCount();
    UpdateCommands();
}

OverviewWindow::~OverviewWindow() = default;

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
    label->setBuddy(mFilterText);
    mDuplicates = new QCheckBox(tr("&Duplicate IDs"), bar);
    mDuplicates->setObjectName(QStringLiteral("DuplicateIDsOnly"));
    mLeftOut = new QCheckBox(tr("&Left out"), bar);
    mLeftOut->setObjectName(QStringLiteral("LeftOutOnly"));
    mShownCount = new QLabel(bar);
    mShownCount->setObjectName(QStringLiteral("ShownCount"));
    row->addWidget(label);
    row->addWidget(mFilterText, 1);
    row->addWidget(mDuplicates);
    row->addWidget(mLeftOut);
    row->addWidget(mShownCount);
    connect(mFilterText, &QLineEdit::textChanged, this, &OverviewWindow::TakeFilterText);
    connect(mDuplicates, &QCheckBox::toggled, this, [this](bool on) {
        mShown->SetDuplicatesOnly(on);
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
    const auto make = [this](QAction*& action, const char* name, const QString& text,
                             const QList<QKeySequence>& keys, void (OverviewWindow::*slot)()) {
        action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    Undo = mBase.History().createUndoAction(this, tr("&Undo"));
    Undo->setShortcuts(UndoKeys());
    Redo = mBase.History().createRedoAction(this, tr("&Redo"));
    Redo->setShortcuts(RedoKeys());
    addActions({Undo, Redo});
    make(Copy, "Copy", tr("&Copy"), {QKeySequence::Copy}, &OverviewWindow::CopyRecords);
    make(PasteAsNewRecords, "PasteAsNewRecords", tr("Paste as &new records"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}, &OverviewWindow::PasteRecords);
    make(Duplicate, "Duplicate", tr("D&uplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, nullptr);
    make(Delete, "Delete", tr("&Delete"), {QKeySequence(Qt::Key_Delete)}, nullptr);
    make(MoveUp, "MoveUp", tr("Move &up"), {QKeySequence(Qt::CTRL | Qt::Key_Up)}, nullptr);
    make(MoveDown, "MoveDown", tr("Move do&wn"), {QKeySequence(Qt::CTRL | Qt::Key_Down)}, nullptr);
    make(SetIDs, "SetIDs", tr("Set &IDs..."), {}, &OverviewWindow::SetRecordIDs);
    make(EditPicture, "EditPicture", tr("&Edit picture..."), {QKeySequence(Qt::CTRL | Qt::Key_E)},
         &OverviewWindow::EditCurrentPicture);
    make(ExportSelected, "ExportSelected", tr("E&xport selected pictures..."), {},
         &OverviewWindow::ExportSelectedPictures);
    make(SelectAll, "SelectAll", tr("Select &all"), {QKeySequence::SelectAll}, nullptr);
    make(ZoomIn, "ZoomIn", tr("Zoom &in"),
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, nullptr);
    make(ZoomOut, "ZoomOut", tr("Zoom &out"), {QKeySequence(QKeySequence::ZoomOut)}, nullptr);
    make(FindIDs, "FindIDs", tr("&Find IDs"), {QKeySequence::Find}, nullptr);
    make(Close, "Close", tr("&Close"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, nullptr);
    connect(Close, &QAction::triggered, this, &QWidget::close);

    const auto plural = [this](const char* one, const char* many) {
        return Plural(qint64(mGrid->SelectedRows().size()), one, many);
    };
    connect(Duplicate, &QAction::triggered, this, [this, plural] {
        mBase.DuplicateRecords(mGrid->SelectedRows(),
                               plural("Duplicate record", "Duplicate records"));
    });
    connect(Delete, &QAction::triggered, this, [this, plural] {
        mBase.DeleteRecords(mGrid->SelectedRows(), plural("Delete record", "Delete records"));
    });
    connect(MoveUp, &QAction::triggered, this, [this, plural] {
        mBase.MoveRecords(mGrid->SelectedRows(), -1, plural("Move record up", "Move records up"));
    });
    connect(MoveDown, &QAction::triggered, this, [this, plural] {
        mBase.MoveRecords(mGrid->SelectedRows(), 1,
                          plural("Move record down", "Move records down"));
    });
    connect(SelectAll, &QAction::triggered, mGrid, &QAbstractItemView::selectAll);
    connect(ZoomIn, &QAction::triggered, this, [this] { SetZoom(mDelegate->Zoom() + 1); });
    connect(ZoomOut, &QAction::triggered, this, [this] { SetZoom(mDelegate->Zoom() - 1); });
    connect(FindIDs, &QAction::triggered, this, [this] {
        mFilterText->setFocus();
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
    edit->addActions({Undo, Redo});
    edit->addSeparator();
    const QList<QAction*> records = {EditPicture, nullptr,   Copy,   PasteAsNewRecords,
                                     nullptr,     Duplicate, Delete, MoveUp,
                                     MoveDown,    nullptr,   SetIDs, ExportSelected};
    mContextMenu = new QMenu(this);
    for (QAction* action : records) {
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
    QItemSelectionModel* selection = mGrid->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, recount);
    connect(selection, &QItemSelectionModel::currentChanged, this, [this] {
        UpdateCommands();
        emit CurrentRowChanged(mGrid->CurrentRow());
    });
    connect(mShown, &QAbstractItemModel::rowsInserted, this, recount);
    connect(mShown, &QAbstractItemModel::rowsRemoved, this, recount);
    // Counted again after every change to the base, once the filter has
    // followed it: the filter takes rows out while the base still counts
    // them, and says nothing of records added that it hides.
    connect(&mBase.Records(), &RecordListModel::FiguresChanged, this, recount);
    connect(mShown, &QAbstractItemModel::modelReset, this, recount);
    connect(mShown, &QAbstractItemModel::layoutChanged, this, update);
    connect(&mBase, &BaseDocument::SelectionRequested, this, &OverviewWindow::ShowSelection);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, update);
    connect(mGrid, &OverviewGrid::ZoomRequested, this, &OverviewWindow::SetZoom);
    mGrid->OnMoveTo = [this](const std::vector<int>& rows, int gap) {
        mBase.MoveRecordsTo(rows, gap, Plural(qint64(rows.size()), "Move record", "Move records"));
    };
    mGrid->OnFilesDropped = [this](const QStringList& files, int gap) {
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
        resize(available.size() * kScreenShare);
        move(available.center() - rect().center());
        mSized = true;
    }
    show();
    raise();
    activateWindow();
    if (!mGrid->hasFocus() && !mFilterText->hasFocus())
        mGrid->setFocus();
}

void OverviewWindow::SetCurrentRow(int row)
{
    if (mGrid->CurrentRow() == row)
        return;
    if (row < 0) {
        mGrid->selectionModel()->clear();
        return;
    }
    mGrid->Select({row}, row);
}

void OverviewWindow::ShowSelection(const RecordSelection& selection)
{
    mGrid->Select(selection.rows, selection.current);
}

void OverviewWindow::UpdateCommands()
{
    const std::vector<int> rows = mGrid->SelectedRows();
    const int count = mBase.Records().Count();
    const bool any = !rows.empty();
    for (QAction* action : {Copy, Duplicate, Delete, SetIDs, ExportSelected})
        action->setEnabled(any);
    MoveUp->setEnabled(any && !IsIdentity(NudgeOrder(count, rows, -1)));
    MoveDown->setEnabled(any && !IsIdentity(NudgeOrder(count, rows, 1)));
    EditPicture->setEnabled(mGrid->CurrentRow() >= 0);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    PasteAsNewRecords->setEnabled(clipboard && HoldsRecordOrPicture(*clipboard));
    SelectAll->setEnabled(mShown->rowCount() > 0);
    ZoomIn->setEnabled(mDelegate->Zoom() < OverviewDelegate::kMaxZoom);
    ZoomOut->setEnabled(mDelegate->Zoom() > OverviewDelegate::kMinZoom);
    mSheets->UpdateStates();
}

void OverviewWindow::ShowCount()
{
    QString text = tr("Shows %1 of %2 records")
                       .arg(Grouped(mShown->rowCount()), Grouped(mBase.Records().Count()));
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
    if (!valid)
        palette.setColor(QPalette::Base, QColor(255, 204, 204));
    mFilterText->setPalette(palette);
    mFilterText->setToolTip(valid ? QString()
                                  : tr("Not a list of IDs such as 7, 100-199 or 1, 5, 9-12: "
                                       "every record shows."));
    ShowCount();
}

void OverviewWindow::SetZoom(int zoom)
{
    mGrid->SetZoom(zoom);
    UpdateCommands();
}

void OverviewWindow::CopyRecords()
{
    std::vector<RecordContent> records;
    for (const int row : mGrid->SelectedRows())
        records.push_back(ContentOf(mBase.Records().Record(row)));
    if (!records.empty())
        QGuiApplication::clipboard()->setMimeData(RecordsMimeData(records).release());
}

void OverviewWindow::PasteRecords()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const std::vector<RecordContent> records = RecordsFromMimeData(*data, mChoices);
    if (records.empty())
        return;
    // In front of the current record, at the top when there is none.
    const int current = mGrid->CurrentRow();
    mBase.InsertRecords(
        std::max(current, 0), records,
        Plural(qint64(records.size()), "Paste as new record", "Paste as new records"),
        {mGrid->SelectedRows(), current});
}

void OverviewWindow::SetRecordIDs()
{
    const std::vector<int> rows = mGrid->SelectedRows();
    if (rows.empty())
        return;
    const int current = mGrid->CurrentRow();
    const std::uint16_t first = mBase.Records().Record(current >= 0 ? current : rows.front()).ID;
    SetIDsDialog dialog(int(rows.size()), first, this);
    if (dialog.exec() == QDialog::Accepted)
        mBase.SetIDs(rows, dialog.IDs(int(rows.size())), tr("Set IDs"));
}

void OverviewWindow::EditCurrentPicture()
{
    const int row = mGrid->CurrentRow();
    if (row < 0)
        return;
    // The editor applies each record's picture itself; the row it ended on
    // is selected.
    PictureEditor editor(mBase, row, mChoices, this);
    editor.exec();
    if (editor.Row() >= 0)
        mGrid->Select({editor.Row()}, editor.Row());
}

void OverviewWindow::ExportSelectedPictures()
{
    ExportPicturesToFolder(this, mExportDialog, tr("Export selected pictures"), mBase.Records(),
                           mGrid->SelectedRows());
}
