#include "pictureeditor.h"

#include "basedocument.h"
#include "displaytext.h"
#include "editoractions.h"
#include "editorchoices.h"
#include "levelswatch.h"
#include "picturecanvas.h"
#include "picturedocument.h"
#include "previewbox.h"
#include "regionexchange.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The scroll area's wish is to show the whole canvas; QScrollArea's own wish
// is held to a few dozen lines of text, which would hide part of the picture
// at the zoom the dialog opens with. It shrinks with the dialog on a small
// screen, and then scrolls.
class CanvasScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

// The frame the window manager puts round a window, as it did round parent's
// window; nothing is known without one.
QSize FrameOf(const QWidget* parent)
{
    if (!parent || !parent->window()->isVisible())
        return {};
    const QWidget* window = parent->window();
    return window->frameGeometry().size() - window->size();
}

bool Fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// The picture of the base's row; white for no such row.
PackedPicture PictureOf(const BaseDocument& base, int row)
{
    if (row < 0 || row >= base.Records().Count())
        return WhitePicture();
    return base.Records().Record(row).PicData;
}

} // namespace

PictureEditor::PictureEditor(BaseDocument& base, int row, const ConvertChoices& choices,
                             QWidget* parent)
    : QDialog(parent), mBase(base), mRecord(base.RecordRows()->index(row, 0)), mConvert(choices),
      mDocument(new PictureDocument(PictureOf(base, row), this))
{
    // Made first, so that Tab starts from the canvas and goes on through the
    // buttons in the order they are shown.
    mCanvas = new PictureCanvas(this);
    mActions = new EditorActions(*mDocument, this);
    MakeLayout();
    FollowDocument();
    FollowCanvas();
    FollowBase();
    Choose(LastEditorChoices());
    ShowPicture();
    ShowLevels();
    ShowSelection();
    ShowRecord();
    ShowCursorCell(mCanvas->CursorCell());
    mCanvas->setFocus();
    FitScreen(parent);
}

PictureEditor::PictureEditor(const PackedPicture& picture, QWidget* parent)
    : PictureEditor(std::make_unique<BaseDocument>(), picture, parent)
{
}

PictureEditor::PictureEditor(std::unique_ptr<BaseDocument> own, const PackedPicture& picture,
                             QWidget* parent)
    : PictureEditor(*own, -1, ConvertChoices{}, parent)
{
    mOwnBase = std::move(own);
    mDocument->Open(picture);
}

PictureEditor::~PictureEditor()
{
    RememberEditorChoices(Choices());
    // The base outlives the editor, or goes with it (mOwnBase) after this
    // body: either way it tells the editor nothing more.
    disconnect(mBase.RecordRows(), nullptr, this, nullptr);
}

int PictureEditor::Row() const
{
    return mRecord.isValid() ? mRecord.row() : -1;
}

PackedPicture PictureEditor::Picture() const
{
    return mDocument->Picture();
}

PictureTool PictureEditor::Tool() const
{
    return mDocument->Tool();
}

int PictureEditor::LeftLevel() const
{
    return mDocument->Level(Qt::LeftButton);
}

int PictureEditor::RightLevel() const
{
    return mDocument->Level(Qt::RightButton);
}

void PictureEditor::accept()
{
    ApplyToRecord();
    QDialog::accept();
}

void PictureEditor::reject()
{
    // Closing the window comes here too (QDialog::closeEvent).
    const bool changed = mDocument->HasChanges();
    mDocument->EndStroke(); // should the user keep editing, the stroke is a step
    const QPointer<QWidget> focus = focusWidget();
    if (changed && !DiscardChosen()) {
        // Back to where the keys were, which a window manager does not always
        // give back once the question has closed; the buttons that close the
        // editor take no focus from a click, so that Enter does not press
        // Cancel again.
        activateWindow();
        (focus ? focus.data() : mCanvas)->setFocus();
        return;
    }
    // Nothing of the edit stays, also should the dialog be shown again.
    mDocument->Discard();
    QDialog::reject();
}

void PictureEditor::done(int result)
{
    QDialog::done(result);
    // The keys go back to the window the editor opened over: a window manager
    // does not always give them back when a dialog closes (openbox now and
    // then leaves no window with the focus).
    if (QWidget* owner = parentWidget())
        owner->window()->activateWindow();
}

void PictureEditor::ApplyToRecord()
{
    // What the user sees is what is applied: the stroke ended, a floating
    // selection dropped.
    mDocument->Settle();
    if (mRecord.isValid())
        mBase.SetPicture(mRecord.row(), mDocument->Picture(), tr("Edit picture"));
}

void PictureEditor::StepRecord(int by)
{
    const int row = Row() + by;
    if (Row() < 0 || row < 0 || row >= mBase.Records().Count())
        return;
    ApplyToRecord();
    mRecord = QPersistentModelIndex(mBase.RecordRows()->index(row, 0));
    mDocument->Open(mBase.Records().Record(row).PicData);
    ShowRecord();
}

void PictureEditor::PasteClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // What cannot be read, or a region that is malformed, changes nothing.
    if (const std::optional<PictureRegion> region = RegionFromMimeData(*data, mConvert))
        mDocument->Paste(*region, FirstVisibleCell());
}

QPoint PictureEditor::FirstVisibleCell() const
{
    // The canvas point at the view's top-left corner, rounded to the nearest
    // cell edge: the first cell at least half in view; the top-left cell
    // where the whole canvas is in view.
    const QPoint corner = mCanvas->mapFrom(mScroll->viewport(), QPoint(0, 0));
    const int zoom = mCanvas->Zoom();
    const auto cell = [zoom](int at, int cells) {
        return std::clamp((std::max(at, 0) + zoom / 2) / zoom, 0, cells - 1);
    };
    return {cell(corner.x(), kPictureWidth), cell(corner.y(), kPictureHeight)};
}

bool PictureEditor::DiscardChosen()
{
    QMessageBox box(QMessageBox::Question, tr("Discard changes"),
                    tr("Discard the changes to this picture?"), QMessageBox::NoButton, this);
    box.setInformativeText(tr("The record keeps the picture it had when the editor showed it."));
    QPushButton* discard = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(tr("&Keep editing"), QMessageBox::RejectRole);
    // Enter and Esc both keep the work: only a deliberate choice loses it.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == discard;
}

QToolButton* PictureEditor::Button(QAction* action, Qt::ToolButtonStyle style)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    // Reached with Tab, but a click leaves the keys with the canvas.
    button->setFocusPolicy(Qt::TabFocus);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    return button;
}

void PictureEditor::MakeLayout()
{
    auto* menuBar = new QMenuBar(this);
    mActions->FillMenuBar(menuBar);
    mScroll = new CanvasScrollArea(this);
    mScroll->setWidget(mCanvas);
    mScroll->setAlignment(Qt::AlignCenter);
    mScroll->setBackgroundRole(QPalette::Dark);
    mScroll->setFocusPolicy(Qt::NoFocus);
    auto* middle = new QHBoxLayout;
    middle->addWidget(MakeToolColumn());
    middle->addWidget(mScroll, 1);
    middle->addWidget(MakePreviewColumn());
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(middle, 1);
    layout->addLayout(MakeBottomRow());
}

QWidget* PictureEditor::MakeToolColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QGroupBox(tr("Tools"), column);
    auto* toolLayout = new QVBoxLayout(tools);
    toolLayout->setSpacing(0);
    for (QAction* action : mActions->Tools()->actions()) {
        QToolButton* button = Button(action, Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        toolLayout->addWidget(button);
    }
    layout->addWidget(tools);

    auto* levels = new QGroupBox(tr("Levels"), column);
    auto* levelLayout = new QGridLayout(levels);
    for (int level = 0; level < 4; ++level) {
        mSwatches[level] = new LevelSwatch(level, levels);
        mSwatches[level]->setObjectName(QStringLiteral("swatch%1").arg(level));
        connect(
            mSwatches[level], &LevelSwatch::Chosen, mDocument,
            [this](int chosen, Qt::MouseButton button) { mDocument->SetLevel(button, chosen); });
        levelLayout->addWidget(mSwatches[level], 0, level);
    }
    mLevelsLabel = new QLabel(levels);
    levelLayout->addWidget(mLevelsLabel, 1, 0, 1, 4);
    levelLayout->addWidget(Button(mActions->SwapLevels(), Qt::ToolButtonTextOnly), 2, 0, 1, 4);
    layout->addWidget(levels);
    layout->addStretch(1);
    return column;
}

QWidget* PictureEditor::MakePreviewColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Side by side, so that the column stays low enough for small screens.
    auto* preview = new QGroupBox(tr("Preview"), column);
    auto* previewLayout = new QGridLayout(preview);
    mActualSize = new PreviewBox(preview);
    mActualSize->setFixedSize(kPictureWidth, kPictureHeight);
    mThreeTimes = new PreviewBox(preview);
    mThreeTimes->setFixedSize(3 * kPictureWidth, 3 * kPictureHeight);
    auto* inTheList = new QLabel(tr("In the list"), preview);
    auto* inThePreview = new QLabel(tr("In the preview"), preview);
    mActualSize->setAccessibleName(inTheList->text());
    mThreeTimes->setAccessibleName(inThePreview->text());
    previewLayout->addWidget(inTheList, 0, 0);
    previewLayout->addWidget(mActualSize, 1, 0, Qt::AlignTop);
    previewLayout->addWidget(inThePreview, 0, 1);
    previewLayout->addWidget(mThreeTimes, 1, 1);
    layout->addWidget(preview);
    layout->addWidget(MakePictureCommands(column));
    layout->addWidget(MakeRecordButtons(column));
    layout->addStretch(1);
    return column;
}

QWidget* PictureEditor::MakePictureCommands(QWidget* parent)
{
    auto* picture = new QGroupBox(tr("Picture"), parent);
    auto* commands = new QGridLayout(picture);
    commands->setSpacing(0);
    const auto text = [this](PictureCommand command) {
        return Button(mActions->Command(command), Qt::ToolButtonTextOnly);
    };
    const auto arrow = [this](PictureCommand command) {
        return Button(mActions->Command(command), Qt::ToolButtonIconOnly);
    };
    commands->addWidget(text(PictureCommand::FlipHorizontally), 0, 0, 1, 5);
    commands->addWidget(text(PictureCommand::FlipVertically), 1, 0, 1, 5);
    commands->addWidget(new QLabel(tr("Shift"), picture), 2, 0);
    commands->addWidget(arrow(PictureCommand::ShiftLeft), 2, 1);
    commands->addWidget(arrow(PictureCommand::ShiftRight), 2, 2);
    commands->addWidget(arrow(PictureCommand::ShiftUp), 2, 3);
    commands->addWidget(arrow(PictureCommand::ShiftDown), 2, 4);
    commands->addWidget(text(PictureCommand::Invert), 3, 0, 1, 5);
    commands->addWidget(text(PictureCommand::Clear), 4, 0, 1, 5);
    return picture;
}

QWidget* PictureEditor::MakeRecordButtons(QWidget* parent)
{
    // Side by side and without a frame of their own: the column is the
    // dialog's tallest, and at screen scale 2 the dialog must still fit a
    // 1280 x 1024 screen.
    auto* record = new QWidget(parent);
    auto* buttons = new QHBoxLayout(record);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (QAction* action : {mActions->PreviousRecord(), mActions->NextRecord()})
        buttons->addWidget(Button(action, Qt::ToolButtonTextOnly));
    buttons->addStretch(1);
    return record;
}

QBoxLayout* PictureEditor::MakeBottomRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(Button(mActions->ZoomOut(), Qt::ToolButtonTextOnly));
    mZoomLabel = new QLabel(this);
    row->addWidget(mZoomLabel);
    row->addWidget(Button(mActions->ZoomIn(), Qt::ToolButtonTextOnly));
    row->addWidget(Button(mActions->Grid(), Qt::ToolButtonTextOnly));
    mCursorLabel = new QLabel(this);
    row->addWidget(mCursorLabel);
    row->addStretch(1);
    row->addWidget(Button(mActions->Undo(), Qt::ToolButtonTextOnly));
    row->addWidget(Button(mActions->Redo(), Qt::ToolButtonTextOnly));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Reached with Tab, but a click leaves the keys where they were, as the
    // other buttons do.
    for (QAbstractButton* button : buttons->buttons())
        button->setFocusPolicy(Qt::TabFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &PictureEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PictureEditor::reject);
    row->addWidget(buttons);
    return row;
}

void PictureEditor::FollowDocument()
{
    connect(mDocument, &PictureDocument::PictureChanged, this, &PictureEditor::ShowPicture);
    connect(mDocument, &PictureDocument::LevelsChanged, this, &PictureEditor::ShowLevels);
    connect(mActions->ZoomIn(), &QAction::triggered, this, [this] { ZoomBy(1); });
    connect(mActions->ZoomOut(), &QAction::triggered, this, [this] { ZoomBy(-1); });
    connect(mActions->Grid(), &QAction::toggled, mCanvas, &PictureCanvas::SetGridShown);
    connect(mDocument, &PictureDocument::SelectionChanged, this, &PictureEditor::ShowSelection);
    connect(mActions->Paste(), &QAction::triggered, this, &PictureEditor::PasteClipboard);
    connect(mActions->PreviousRecord(), &QAction::triggered, this, [this] { StepRecord(-1); });
    connect(mActions->NextRecord(), &QAction::triggered, this, [this] { StepRecord(1); });
}

void PictureEditor::FollowCanvas()
{
    PictureDocument* document = mDocument;
    connect(mCanvas, &PictureCanvas::StrokeStarted, document, &PictureDocument::StartStroke);
    connect(mCanvas, &PictureCanvas::StrokeMoved, document, &PictureDocument::MoveStroke);
    connect(mCanvas, &PictureCanvas::StrokeEnded, document, [document](QPoint cell) {
        document->MoveStroke(cell);
        document->EndStroke();
    });
    connect(mCanvas, &PictureCanvas::CursorMoved, this, &PictureEditor::ShowCursorCell);
    connect(mCanvas, &PictureCanvas::CursorPaintRequested, document,
            [this] { mDocument->PaintPixel(mCanvas->CursorCell()); });
    connect(mCanvas, &PictureCanvas::ZoomRequested, this, &PictureEditor::ZoomTo);
    connect(mCanvas, &PictureCanvas::FloatingMoveRequested, document,
            &PictureDocument::MoveFloating);
}

void PictureEditor::FollowBase()
{
    // Rows that come, go or move change the record's row, or whether there
    // is one before or after it; an ID typed changes the title.
    const QAbstractItemModel* rows = mBase.RecordRows();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &PictureEditor::ShowRecord);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &PictureEditor::ShowRecord);
    connect(rows, &QAbstractItemModel::rowsMoved, this, &PictureEditor::ShowRecord);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &PictureEditor::ShowRecord);
    connect(rows, &QAbstractItemModel::modelReset, this, &PictureEditor::ShowRecord);
    connect(rows, &QAbstractItemModel::dataChanged, this, &PictureEditor::ShowRecord);
}

void PictureEditor::ShowPicture()
{
    const PackedPicture& picture = mDocument->Picture();
    mCanvas->SetPicture(picture);
    TBitmap drawn;
    UnpackPicture(picture, drawn);
    mActualSize->StretchDraw(drawn.Image());
    mThreeTimes->StretchDraw(drawn.Image());
}

void PictureEditor::ShowLevels()
{
    const int left = LeftLevel();
    const int right = RightLevel();
    for (LevelSwatch* swatch : mSwatches)
        swatch->SetMarks(swatch->Level() == left, swatch->Level() == right);
    mLevelsLabel->setText(tr("Left: %1\nRight: %2").arg(LevelName(left), LevelName(right)));
}

void PictureEditor::ShowSelection()
{
    mCanvas->SetSelection(mDocument->Selection(), mDocument->Floats());
}

void PictureEditor::ShowRecord()
{
    const int row = Row();
    // Named as the record list names the row: counted from 1, the ID as the
    // lists show it.
    setWindowTitle(row < 0 ? tr("Edit picture")
                           : tr("Edit picture - Row %1, ID %2")
                                 .arg(Grouped(row + 1), IdText(mBase.Records().Record(row).ID)));
    mActions->PreviousRecord()->setEnabled(row > 0);
    mActions->NextRecord()->setEnabled(row >= 0 && row + 1 < mBase.Records().Count());
}

void PictureEditor::ZoomTo(int zoom, QPoint anchor)
{
    // The canvas point under anchor stays where it is in the view.
    const int before = mCanvas->Zoom();
    const QPoint inView = mCanvas->mapTo(mScroll->viewport(), anchor);
    mCanvas->SetZoom(zoom);
    mScroll->updateGeometry(); // its wish follows the canvas's size
    const QPoint moved = anchor * mCanvas->Zoom() / before;
    mScroll->horizontalScrollBar()->setValue(moved.x() - inView.x());
    mScroll->verticalScrollBar()->setValue(moved.y() - inView.y());
    mZoomLabel->setText(tr("%1 \u00d7").arg(mCanvas->Zoom()));
    mActions->ZoomIn()->setEnabled(mCanvas->Zoom() < PictureCanvas::kMaxZoom);
    mActions->ZoomOut()->setEnabled(mCanvas->Zoom() > PictureCanvas::kMinZoom);
}

void PictureEditor::ZoomBy(int steps)
{
    // From the keys, the cursor cell stays in place.
    ZoomTo(mCanvas->Zoom() + steps * PictureCanvas::kZoomStep,
           mCanvas->CellRect(mCanvas->CursorCell()).center());
}

void PictureEditor::ShowCursorCell(QPoint cell)
{
    // Counted from 1, as every row and record the program names.
    mCursorLabel->setText(tr("Cursor %1, %2").arg(cell.x() + 1).arg(cell.y() + 1));
    const QPoint centre = mCanvas->CellRect(cell).center();
    mScroll->ensureVisible(centre.x(), centre.y(), mCanvas->Zoom(), mCanvas->Zoom());
}

EditorChoices PictureEditor::Choices() const
{
    return {Tool(), {LeftLevel(), RightLevel()}, mCanvas->Zoom(), mCanvas->GridShown()};
}

void PictureEditor::Choose(const EditorChoices& choices)
{
    mDocument->SetTool(choices.tool);
    mDocument->SetLevel(Qt::LeftButton, choices.levels[0]);
    mDocument->SetLevel(Qt::RightButton, choices.levels[1]);
    ZoomTo(choices.zoom.value_or(PictureCanvas::kDefaultZoom), {});
    mActions->Grid()->setChecked(choices.grid);
    mCanvas->SetGridShown(choices.grid);
}

QSize PictureEditor::Wish() const
{
    // The layout asked afresh: the whole of it, also its nested layouts.
    layout()->activate();
    return sizeHint();
}

void PictureEditor::FitScreen(const QWidget* parent)
{
    // The layout sets the dialog's smallest size now, before there is a
    // window, which some platforms cannot change afterwards.
    layout()->activate();
    // The screen the dialog opens on: that of the window it opens over.
    const QScreen* shown = parent ? parent->screen() : screen();
    if (!shown)
        return;
    const QSize room = shown->availableGeometry().size() - FrameOf(parent);
    // Until the user has chosen a zoom, the largest up to the default at
    // which the whole dialog fits; the canvas scrolls where even the
    // smallest does not.
    if (!LastEditorChoices().zoom)
        while (mCanvas->Zoom() > PictureCanvas::kMinZoom && !Fits(Wish(), room))
            ZoomBy(-1);
    // Shown whole as far as the screen allows; Qt's own first size would stop
    // at two thirds of the screen.
    resize(Wish().boundedTo(room).expandedTo(minimumSizeHint()));
}
