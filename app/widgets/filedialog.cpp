#include "filedialog.h"

#include "convertpane.h"
#include "picturefile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 150;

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

} // namespace

FileDialog::FileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& defaultExt,
                       const QStringList& filters)
    : QObject(parent), mParent(parent), mMode(mode), mDefaultExt(defaultExt), mFilters(filters)
{
}

QFileDialog& FileDialog::MadeDialog()
{
    if (mDialog)
        return *mDialog;
    mDialog = new QFileDialog(mParent);
    mDialog->setObjectName(objectName());
    mDialog->setOption(QFileDialog::DontUseNativeDialog);
    mDialog->setOption(QFileDialog::DontConfirmOverwrite);
    mDialog->setAcceptMode(mMode);
    mDialog->setFileMode(mFolder ? QFileDialog::Directory : QFileDialog::AnyFile);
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
    if (!mFileName.isEmpty())
        dialog.selectFile(mFileName);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    ReturnToWindow();
    if (!chosen)
        return false;
    mFileName = dialog.selectedFiles().constFirst();
    return true;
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

void FileDialog::ChooseFolder()
{
    mFolder = true;
}

void FileDialog::AddNumberChoice(const QString& label, int min, int max, int value)
{
    mNumberLabel = label;
    mNumberMin = min;
    mNumberMax = max;
    mNumber = value;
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
    auto* label = new QLabel(mNumberLabel, mDialog);
    label->setBuddy(mNumberBox);
    // Below the file type, in its columns.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(mNumberBox, row, 1, Qt::AlignLeft);
}

void FileDialog::AddPicturePreview(ConvertChoices* choices)
{
    mWithPreview = true;
    mChoices = choices;
    if (mDialog)
        BuildPicturePreview();
}

void FileDialog::BuildPicturePreview()
{
    auto* grid = qobject_cast<QGridLayout*>(mDialog->layout());
    if (!grid || mPreview)
        return;
    auto* pane = new QWidget(mDialog);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    mPreview = new QLabel(pane);
    mPreview->setFixedSize(kPreviewSide, kPreviewSide);
    mPreview->setFrameStyle(QFrame::Box | QFrame::Sunken);
    mPreview->setAlignment(Qt::AlignCenter);
    mPreviewSize = new QLabel(pane);
    mPreviewSize->setAlignment(Qt::AlignCenter);
    column->addWidget(mPreview, 0, Qt::AlignHCenter);
    column->addWidget(mPreviewSize);
    if (mChoices) {
        mConvert = new ConvertPane(*mChoices, pane);
        column->addWidget(mConvert);
    }
    column->addStretch();
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(mDialog, &QFileDialog::currentChanged, this, &FileDialog::ShowPreview);
    ShowPreview({});
}

void FileDialog::ShowPreview(const QString& path)
{
    const std::optional<TBitmap> picture =
        QFileInfo(path).isFile() ? ReadPictureFile(path) : std::nullopt;
    if (mConvert)
        mConvert->SetSource(picture ? picture->Image() : QImage());
    if (!picture) {
        mPreview->setPixmap({});
        mPreview->setText(tr("(None)"));
        mPreviewSize->clear();
        return;
    }
    const QImage& image = picture->Image();
    QImage shown = image;
    if (image.width() > kPreviewSide - 4 || image.height() > kPreviewSide - 4)
        shown = image.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    mPreview->setPixmap(QPixmap::fromImage(shown));
    mPreviewSize->setText(QStringLiteral("(%1x%2)").arg(image.width()).arg(image.height()));
}
