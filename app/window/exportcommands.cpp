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
    if (row < 0 || FocusInBlockList())
        return;
    const TQLRecord& record = mBase->Records().Record(row);
    // The name Export all would give the record, in the folder and of the
    // type used last.
    const QFileInfo last(ExportDialog1->FileName());
    QString name = ExportName(row, record.ID, mBase->Records().Count() - 1);
    if (last.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        name = QFileInfo(name).completeBaseName() + QStringLiteral(".bmp");
    QString start = last.fileName().isEmpty() ? name : last.dir().filePath(name);
    for (;;) {
        ExportDialog1->SetStartName(start);
        if (!ExportDialog1->Execute())
            return;
        const QString path = ExportDialog1->FileName();
        const char* format = ExportFormat(path);
        QString error;
        if (format && WriteImageFile(PictureImage(record.PicData, ExportDialog1->NumberChoice()),
                                     path, format, &error))
            return;
        ShowExportFailure(this, path,
                          format ? error
                                 : QStringLiteral("Pictures are exported as .png or .bmp files."));
        // A name refused for its extension is offered again, to mend.
        if (format)
            return;
        start = path;
    }
}

void TForm1::ExportAllPictures1Click()
{
    std::vector<int> rows(static_cast<std::size_t>(mBase->Records().Count()));
    std::iota(rows.begin(), rows.end(), 0);
    ExportPicturesToFolder(this, *ExportFolderDialog1, QStringLiteral("Export all pictures"),
                           mBase->Records(), rows);
}
