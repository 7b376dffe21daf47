#include "filedialog.h"

#include "convertpane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPreviewSide = 136;

// Hides a popup that opens while its dialog is hidden.
class PopupOfHiddenDialog final : public QObject {
public:
    PopupOfHiddenDialog(const QWidget* dialog, QWidget* popup) : QObject(popup), mDialog(dialog)
    {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !mDialog->isVisible())
            QMetaObject::invokeMethod(watched, "hide", Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget* mDialog;
};

// The preview and choices beside the files: as tall as they are where the
// screen has room (a plain scroll area would ask for less), scrolled where it
// has not, and always as wide as they are with room for the scroll bar.
class PaneScrollArea final : public QScrollArea {
public:
    PaneScrollArea(QWidget* pane, QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("PicturePaneScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(pane);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override
    {
        return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    }

    // The pane is short enough to need no scroll bar on any screen the
    // dialog fits (640 x 512 logical pixels and up), so the least width has
    // no room for one: it would widen the dialog past such a screen.
    QSize minimumSizeHint() const override
    {
        const QSize pane = widget()->minimumSizeHint();
        return {pane.width(), std::min(pane.height(), 4 * fontMetrics().height())};
    }
};

// The room a window of parent's may take on its screen: the screen's
// available area less the frame the window system puts round a window, as
// parent's window has it.
QSize RoomOnScreen(const QWidget* parent)
{
    const QWidget* window = parent->window();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize frameSize = frame.size() - inner.size();
    return window->screen()->availableGeometry().size() - frameSize;
}

} // namespace

FileDialog::FileDialog(QWidget* parent, QFileDialog::AcceptMode mode, QString defaultExt,
                       QStringList filters)
    : QObject(parent), mParent(parent), mMode(mode), mDefaultExt(std::move(defaultExt)),
      mFilters(std::move(filters))
{
}

QFileDialog& FileDialog::MadeDialog()
{
    if (mDialog)
        return *mDialog;
    mDialog = new QFileDialog(mParent);
    mDialog->setObjectName(objectName());
    mDialog->setOption(QFileDialog::DontUseNativeDialog);
    mDialog->setOption(QFileDialog::DontConfirmOverwrite, !mConfirmOverwrite);
    if (!mAcceptText.isEmpty())
        mDialog->setLabelText(QFileDialog::Accept, mAcceptText);
    mDialog->setAcceptMode(mMode);
    mDialog->setFileMode(mFolder          ? QFileDialog::Directory
                         : mExistingFiles ? QFileDialog::ExistingFiles
                                          : QFileDialog::AnyFile);
    mDialog->setOption(QFileDialog::ShowDirsOnly, mFolder);
    mDialog->setDefaultSuffix(mDefaultExt);
    mDialog->setNameFilters(mFilters);
    if (!mTitle.isEmpty())
        mDialog->setWindowTitle(mTitle);
    if (mSuffixFollowsFilter)
        connect(mDialog, &QFileDialog::filterSelected, this, &FileDialog::TakeFilterSuffix);
    if (!mNumberLabel.isEmpty())
        BuildNumberChoice();
    if (mWithPreview)
        BuildPicturePreview();
    if (QCompleter* completer = NameCompleter())
        new PopupOfHiddenDialog(mDialog, completer->popup());
    return *mDialog;
}

QCompleter* FileDialog::NameCompleter() const
{
    const auto* name = mDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return name ? name->completer() : nullptr;
}

bool FileDialog::Execute()
{
    QFileDialog& dialog = MadeDialog();
    ResumeReading();
    if (!mFileName.isEmpty())
        dialog.selectFile(mFileName);
    FitToScreen();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    StopReading();
    ReturnToWindow();
    if (!chosen)
        return false;
    mFileNames = dialog.selectedFiles();
    mFileName = mFileNames.constFirst();
    return true;
}

void FileDialog::FitToScreen()
{
    // The size the dialog asks for, or the one the user gave it, and never
    // more than the screen can show: Qt then places it wholly on the screen,
    // and a pane that does not fit scrolls instead of pushing the buttons off.
    const QSize wanted = mFitted ? mDialog->size() : mDialog->sizeHint();
    mDialog->resize(wanted.boundedTo(RoomOnScreen(mParent)).expandedTo(mDialog->minimumSizeHint()));
    mFitted = true;
}

void FileDialog::ReturnToWindow()
{
    // A name typed faster than the dialog reads the folder and accepted with
    // Enter leaves the name field's list of matches open when the dialog
    // closes, and the folder's contents, arriving later, can open it again.
    // Open over the main window, the list would take the next click. It is
    // closed now, and PopupOfHiddenDialog closes it whenever it opens again
    // while the dialog is hidden.
    if (QCompleter* completer = NameCompleter())
        completer->popup()->hide();
    // Closing that list while the dialog closes leaves Qt's widgets without an
    // active window although the window system has given the main window the
    // focus; focus moves there would then send no focus events. The widgets
    // are told what the window system says.
    QWidget* window = mParent->window();
    if (QGuiApplication::focusWindow() == window->windowHandle() &&
        QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

void FileDialog::TakeFilterSuffix(const QString& filter)
{
    // "PNG pictures (*.png)": the extension of the filter's first pattern.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    mDialog->setDefaultSuffix(match.hasMatch() ? match.captured(1) : mDefaultExt);
}

void FileDialog::SetTitle(const QString& title)
{
    mTitle = title;
    if (mDialog)
        mDialog->setWindowTitle(title);
}

void FileDialog::SetAcceptText(const QString& text)
{
    mAcceptText = text;
    if (mDialog)
        mDialog->setLabelText(QFileDialog::Accept, text);
}

void FileDialog::ChooseFolder()
{
    mFolder = true;
}

void FileDialog::AddNumberChoice(const QString& label, int min, int max, int value, bool optional)
{
    mNumberLabel = label;
    mNumberMin = min;
    mNumberMax = max;
    mNumber = value;
    mNumberOptional = optional;
}

bool FileDialog::NumberChosen() const
{
    return !mNumberOptional || (mNumberOn && mNumberOn->isChecked());
}

int FileDialog::NumberChoice() const
{
    return mNumberBox ? mNumberBox->value() : mNumber;
}

void FileDialog::BuildNumberChoice()
{
    auto* grid = qobject_cast<QGridLayout*>(mDialog->layout());
    if (!grid)
        return;
    mNumberBox = new QSpinBox(mDialog);
    mNumberBox->setObjectName(objectName() + QStringLiteral("Number"));
    mNumberBox->setRange(mNumberMin, mNumberMax);
    mNumberBox->setValue(mNumber);
    QWidget* label = nullptr;
    if (mNumberOptional) {
        mNumberOn = new QCheckBox(mNumberLabel, mDialog);
        mNumberOn->setObjectName(objectName() + QStringLiteral("NumberOn"));
        mNumberBox->setEnabled(false);
        connect(mNumberOn, &QCheckBox::toggled, mNumberBox, &QWidget::setEnabled);
        // Tab goes from the box on to its number, which was made first.
        QWidget::setTabOrder(mNumberOn, mNumberBox);
        label = mNumberOn;
    } else {
        auto* text = new QLabel(mNumberLabel, mDialog);
        text->setBuddy(mNumberBox);
        label = text;
    }
    // Below the file type, across its label and box: a label longer than
    // "Files of type:" would widen the dialog beyond a small screen.
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(mNumberBox);
    line->addStretch();
    grid->addLayout(line, grid->rowCount(), 0, 1, 2);
}

void FileDialog::AddPicturePreview(ConvertChoices* choices)
{
    mWithPreview = true;
    mChoices = choices;
    if (mDialog)
        BuildPicturePreview();
}

bool FileDialog::ReadingPicture() const
{
    return mReader && mReader->Pending(mReading);
}

void FileDialog::BuildPicturePreview()
{
    auto* grid = qobject_cast<QGridLayout*>(mDialog->layout());
    if (!grid || mPreview)
        return;
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* source = new QWidget(pane);
    auto* sourceColumn = new QVBoxLayout(source);
    sourceColumn->setContentsMargins(0, 0, 0, 0);
    mPreview = new QLabel(source);
    mPreview->setObjectName(QStringLiteral("PicturePreview"));
    mPreview->setFixedSize(kPreviewSide, kPreviewSide);
    mPreview->setFrameStyle(QFrame::Box | QFrame::Sunken);
    mPreview->setAlignment(Qt::AlignCenter);
    mPreviewSize = new QLabel(source);
    mPreviewSize->setObjectName(QStringLiteral("PicturePreviewSize"));
    mPreviewSize->setAlignment(Qt::AlignCenter);
    sourceColumn->addWidget(mPreview, 0, Qt::AlignHCenter);
    sourceColumn->addWidget(mPreviewSize);
    if (mChoices) {
        mConvert = new ConvertPane(*mChoices, source, pane);
        column->addWidget(mConvert);
    } else {
        column->addWidget(source);
    }
    column->addStretch();
    grid->addWidget(new PaneScrollArea(pane, mDialog), 0, grid->columnCount(), grid->rowCount(), 1);
    mReader = new PictureReader(this);
    connect(mReader, &PictureReader::Delivered, this, &FileDialog::TakeRead);
    connect(mDialog, &QFileDialog::currentChanged, this, &FileDialog::ShowPreview);
    ShowNoPicture();
}

FileDialog::FileStamp FileDialog::FileStamp::Of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

std::optional<TBitmap> FileDialog::ChosenPicture() const
{
    if (mWhole.isNull() || mShown.path.isEmpty() || FileStamp::Of(mFileName) != mShown)
        return std::nullopt;
    return TBitmap(mWhole);
}

void FileDialog::ShowPreview(const QString& path)
{
    const FileStamp stamp = FileStamp::Of(path);
    if (stamp == mShown)
        return; // the same file, unchanged: already shown or on its way
    mReader->Cancel(mReading);
    mReading = 0;
    mInterrupted = false;
    mShown = stamp;
    mWhole = {};
    if (mConvert)
        mConvert->SetSource({});
    if (stamp.path.isEmpty()) {
        ShowNoPicture();
        return;
    }
    // Blank until the picture arrives: never the previous file's.
    mPreview->setPixmap({});
    mPreview->clear();
    mPreviewSize->clear();
    const QSize box(kPreviewSide - 4, kPreviewSide - 4);
    mReading = mReader->Read(stamp.path, {box, mConvert != nullptr});
}

void FileDialog::TakeRead(const PictureRead& read)
{
    if (read.ticket != mReading)
        return;
    if (!read.preview) {
        mWhole = read.image;
        if (mConvert)
            mConvert->SetSource(read.image);
        return;
    }
    if (read.image.isNull()) {
        ShowNoPicture();
        return;
    }
    mPreview->setPixmap(QPixmap::fromImage(read.image));
    mPreviewSize->setText(QStringLiteral("(%1x%2)").arg(read.size.width()).arg(read.size.height()));
}

void FileDialog::ShowNoPicture()
{
    mPreview->setPixmap({});
    mPreview->setText(tr("(None)"));
    mPreviewSize->clear();
}

void FileDialog::StopReading()
{
    // A read still under way when the dialog closes stops, and starts again
    // when the dialog is shown next: the cursor is still on that file, and
    // the dialog would not say so again. What was read stays shown.
    if (!ReadingPicture())
        return;
    mReader->Cancel(mReading);
    mReading = 0;
    mInterrupted = true;
}

void FileDialog::ResumeReading()
{
    if (!mInterrupted)
        return;
    mInterrupted = false;
    const QString path = mShown.path;
    mShown = {};
    ShowPreview(path);
}
