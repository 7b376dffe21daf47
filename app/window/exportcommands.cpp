// Export picture... and Export all pictures... of the File menu: records'
// pictures written as image files in their four exact greys, each pixel a
// square of the scale chosen in the dialog.
#include "tform1.h"

#include "exportpictures.h"
#include "filedialog.h"
#include "messageboxes.h"
#include "pictureexport.h"

#include <QFileInfo>

#include <numeric>

namespace {

// The file format a name's extension asks for, nullptr for one not written.
const char* ExportFormat(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "png";
    if (suffix == QLatin1String("bmp"))
        return "bmp";
    return nullptr;
}

} // namespace

void TForm1::ExportPicture1Click()
{
    const int row = SelectedRecordRow();
    if (row < 0 || FocusInBlockList() || !ExportDialog1->Execute())
        return;
    const QString path = ExportDialog1->FileName();
    const char* format = ExportFormat(path);
    QString error;
    if (!format)
        error = QStringLiteral("Pictures are exported as .png or .bmp files.");
    else if (WriteImageFile(
                 PictureImage(mBase->Records().Record(row).PicData, ExportDialog1->NumberChoice()),
                 path, format, &error))
        return;
    ShowExportFailure(this, path, error);
}

void TForm1::ExportAllPictures1Click()
{
    std::vector<int> rows(static_cast<std::size_t>(mBase->Records().Count()));
    std::iota(rows.begin(), rows.end(), 0);
    ExportPicturesToFolder(this, *ExportFolderDialog1, QStringLiteral("Export all pictures"),
                           mBase->Records(), rows);
}
