// The File menu's pictures in and out: Import pictures... and the files
// dropped on the record list, the preview or the overview; Export picture...
// and Export all pictures..., records' pictures written as image files in
// their four exact greys, each pixel a square of the scale chosen.
#include "filemenu.h"

#include "basedocument.h"
#include "exportpictures.h"
#include "filedialog.h"
#include "importpictures.h"
#include "inplaceeditors.h"
#include "messageboxes.h"
#include "pictureexport.h"
#include "selectedrecord.h"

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

QString DropText(const QStringList& files)
{
    return files.size() == 1 ? QStringLiteral("Drop picture") : QStringLiteral("Drop pictures");
}

} // namespace

void FileMenu::ImportPictures()
{
    if (!ImportPicturesDialog1->Execute())
        return;
    // In front of the selected record, at the end when none is selected.
    const int selected = mContext.selection.Row();
    const std::optional<std::uint16_t> firstID =
        ImportPicturesDialog1->NumberChosen()
            ? std::optional<std::uint16_t>(ImportPicturesDialog1->NumberChoice())
            : std::nullopt;
    ImportPictureFiles(ImportPicturesDialog1->FileNames(),
                       selected < 0 ? mContext.base.Records().Count() : selected, firstID,
                       QStringLiteral("Import pictures"));
}

void FileMenu::ImportPictureFiles(const QStringList& files, int row,
                                  std::optional<std::uint16_t> firstID, const QString& text,
                                  bool listRefused)
{
    // In front of the record that is in row now, wherever it is once the
    // files are read; at the end for none.
    const QPersistentModelIndex before(mContext.base.RecordRows()->index(row, 0));
    auto* import = new PictureImport(mContext.window, files, mContext.choices, firstID);
    connect(import, &PictureImport::Finished, this,
            [this, before, text, listRefused](const ImportedPictures& imported) {
                mContext.editors.Commit();
                BaseDocument& base = mContext.base;
                const int at = before.isValid() ? before.row() : base.Records().Count();
                base.InsertRecords(at, imported.records, text,
                                   RecordSelection::Single(mContext.selection.Row()));
                if (listRefused)
                    ShowRefusedPictures(mContext.window, imported.refused);
            });
    import->Start();
}

void FileMenu::TakeDroppedPictures(const QStringList& files, int row, bool onRecord)
{
    if (!onRecord) {
        TakeDroppedCells(files, row);
        return;
    }
    // The record is the one that was under the drop, wherever it is by the
    // time its picture is read.
    const QPersistentModelIndex record(mContext.base.RecordRows()->index(row, 0));
    auto* import = new PictureImport(mContext.window, files, mContext.choices);
    connect(import, &PictureImport::Finished, this,
            [this, record](const ImportedPictures& imported) {
                if (imported.records.empty() || !record.isValid())
                    return;
                mContext.editors.Commit();
                mContext.base.SetPicture(record.row(), imported.records.front().picture,
                                         QStringLiteral("Drop picture"));
            });
    import->Start();
}

void FileMenu::TakeDroppedCells(const QStringList& files, int row)
{
    ImportPictureFiles(files, row, std::nullopt, DropText(files), files.size() != 1);
}

void FileMenu::ExportPicture()
{
    const int row = mContext.RecordRow();
    if (row < 0)
        return;
    const RecordListModel& records = mContext.base.Records();
    const TQLRecord& record = records.Record(row);
    // The name Export all would give the record, in the folder and of the
    // type used last.
    const QFileInfo last(ExportDialog1->FileName());
    QString name = ExportName(row, record.ID, records.Count() - 1);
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
        ShowExportFailure(mContext.window, path,
                          format ? error
                                 : QStringLiteral("Pictures are exported as .png or .bmp files."));
        // A name refused for its extension is offered again, to mend.
        if (format)
            return;
        start = path;
    }
}

void FileMenu::ExportAllPictures()
{
    const RecordListModel& records = mContext.base.Records();
    std::vector<int> rows(static_cast<std::size_t>(records.Count()));
    std::iota(rows.begin(), rows.end(), 0);
    ExportPicturesToFolder(mContext.window, *ExportFolderDialog1,
                           QStringLiteral("Export all pictures"), records, rows);
}
