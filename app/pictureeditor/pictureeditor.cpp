#include "pictureeditor.h"

#include "basedocument.h"
#include "editoractions.h"
#include "editorchoices.h"
#include "levelswatch.h"
#include "picturecanvas.h"
#include "picturedocument.h"
#include "previewbox.h"
#include "regionexchange.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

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

} // namespace

PictureEditor::PictureEditor(BaseDocument& base, int row, const ConvertChoices& choices,
                             QWidget* parent)
    : QDialog(parent), mRecord(base, row), mConvert(choices),
      mDocument(new PictureDocument(mRecord.Picture(), this))
{
    // Made first, so that Tab starts from the canvas and goes on through the
    // buttons in the order they are shown.
    mCanvas = new PictureCanvas(this);
    mActions = new EditorActions(*mDocument, this);
    MakeLayout();
    FollowDocument();
    FollowCanvas();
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
}

int PictureEditor::Row() const
{
    return mRecord.Row();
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
    mRecord.Apply(mDocument->Picture());
}

void PictureEditor::StepRecord(int by)
{
    if ((by < 0 ? !mRecord.HasPrevious() : !mRecord.HasNext()))
        return;
    ApplyToRecord();
    if (mRecord.MoveBy(by))
        mDocument->Open(mRecord.Picture());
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
    connect(&mRecord, &EditedRecord::Changed, this, &PictureEditor::ShowRecord);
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
    setWindowTitle(mRecord.Title());
    mActions->PreviousRecord()->setEnabled(mRecord.HasPrevious());
    mActions->NextRecord()->setEnabled(mRecord.HasNext());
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
