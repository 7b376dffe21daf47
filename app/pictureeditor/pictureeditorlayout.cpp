// The picture editor's widgets, laid out: the menu bar, the tool column with
// the level swatches, the canvas in its scroll area, the previews with the
// picture and record buttons, and the bottom row with the zoom, the cursor
// cell, undo and redo and the dialog's buttons. What they do is wired in
// pictureeditor.cpp.
#include "pictureeditor.h"

#include "editoractions.h"
#include "levelswatch.h"
#include "picturecanvas.h"
#include "picturedocument.h"
#include "previewbox.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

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

} // namespace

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
