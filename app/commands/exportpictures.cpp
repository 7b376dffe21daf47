/*
 * Writes the pictures of the given records as PNG files into a folder the user picks, one file per
 * row, and ends at the first that fails.
 */
#include "exportpictures.h"

#include "filedialog.h"
#include "messageboxes.h"
#include "pictureexport.h"
#include "recordlist.h"

#include <QDir>

void ExportPicturesToFolder(QWidget* owner, FileDialog& dialog, const QString& title,
                            const RecordSource& records, const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    dialog.SetTitle(title);
    if (!dialog.Execute())
        return;
    // A file of the same name is replaced.
    const QDir folder(dialog.FileName());
    const int scale = dialog.NumberChoice();
    for (const int row : rows) {
        const TQLRecord& record = records.Record(row);
        const QString path = folder.filePath(ExportName(row, record.ID));
        QString error;
        // Files written before a failure stay in the folder; the rows after it are not tried.
        if (!WriteImageFile(PictureImage(record.PicData, scale), path, "png", &error)) {
            ShowExportFailure(owner, path, error);
            return;
        }
    }
}
