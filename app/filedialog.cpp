/*
 * Runs a file dialog that is built from the stored settings on first use and then kept for later
 * runs. The picture preview may be requested before or after that: a flag carries the request
 * until the dialog exists. From then on each change of the dialog's current file redraws the
 * preview.
 */
#include "filedialog.h"

#include "picturefile.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 150;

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
    // The preview is added to the grid layout of Qt's own dialog, which a native dialog doesn't
    // offer.
    mDialog->setOption(QFileDialog::DontUseNativeDialog);
    // An existing file is accepted without a question, so asking before overwriting is left to the
    // caller.
    mDialog->setOption(QFileDialog::DontConfirmOverwrite);
    mDialog->setAcceptMode(mMode);
    mDialog->setFileMode(QFileDialog::AnyFile);
    mDialog->setDefaultSuffix(mDefaultExt);
    mDialog->setNameFilters(mFilters);
    if (mWithPreview)
        BuildPicturePreview();
    return *mDialog;
}

bool FileDialog::Execute()
{
    QFileDialog& dialog = MadeDialog();
    if (!mFileName.isEmpty())
        dialog.selectFile(mFileName);
    // A cancelled dialog leaves mFileName as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    mFileName = dialog.selectedFiles().constFirst();
    return true;
}

void FileDialog::AddPicturePreview()
{
    mWithPreview = true;
    if (mDialog)
        BuildPicturePreview();
}

void FileDialog::BuildPicturePreview()
{
    // The test of mPreview makes a repeated request do nothing, so there is one pane and one
    // connection.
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
    column->addWidget(mPreview);
    column->addWidget(mPreviewSize);
    column->addStretch();
    // The column count is the index of the next free column, so the pane stands to the right of
    // everything, over all rows.
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(mDialog, &QFileDialog::currentChanged, this, &FileDialog::ShowPreview);
    ShowPreview({});
}

void FileDialog::ShowPreview(const QString& path)
{
    // The current entry can also be a folder, and the first call passes an empty path; neither is
    // read, and both show as no picture.
    const std::optional<TBitmap> picture =
        QFileInfo(path).isFile() ? ReadPictureFile(path) : std::nullopt;
    if (!picture) {
        mPreview->setPixmap({});
        mPreview->setText(tr("(None)"));
        mPreviewSize->clear();
        return;
    }
    const QImage& image = picture->Image();
    QImage shown = image;
    // Larger pictures shrink to fit 146 by 146, so 292x146 is shown as 146x73; smaller ones keep
    // their size. The caption gives the size before scaling.
    if (image.width() > kPreviewSide - 4 || image.height() > kPreviewSide - 4)
        shown = image.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    mPreview->setPixmap(QPixmap::fromImage(shown));
    mPreviewSize->setText(QStringLiteral("(%1x%2)").arg(image.width()).arg(image.height()));
}
