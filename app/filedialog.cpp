#include "filedialog.h"

#include "picturefile.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 150;

} // namespace

FileDialog::FileDialog(QWidget* parent, AcceptMode mode, const QString& defaultExt,
                       const QStringList& filters)
    : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(mode);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(defaultExt);
    setNameFilters(filters);
}

bool FileDialog::Execute() {
    if (!mFileName.isEmpty())
        selectFile(mFileName);
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return false;
    mFileName = selectedFiles().constFirst();
    return true;
}

void FileDialog::AddPicturePreview() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || mPreview)
        return;
    auto* pane = new QWidget(this);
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
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &FileDialog::ShowPreview);
    ShowPreview({});
}

void FileDialog::ShowPreview(const QString& path) {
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
    if (image.width() > kPreviewSide - 4 || image.height() > kPreviewSide - 4)
        shown = image.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    mPreview->setPixmap(QPixmap::fromImage(shown));
    mPreviewSize->setText(QStringLiteral("(%1x%2)").arg(image.width()).arg(image.height()));
}
