// Picture files into records: Import pictures... of the File menu, and the
// files dropped on the record list, the preview or the overview.
#include "tform1.h"

#include "filedialog.h"
#include "importpictures.h"
#include "overviewwindow.h"

void TForm1::ImportPictures1Click()
{
    if (!ImportPicturesDialog1->Execute())
        return;
    // In front of the selected record, at the end when none is selected.
    const int selected = SelectedRecordRow();
    const std::optional<std::uint16_t> firstID =
        ImportPicturesDialog1->NumberChosen()
            ? std::optional<std::uint16_t>(ImportPicturesDialog1->NumberChoice())
            : std::nullopt;
    ImportPictures(ImportPicturesDialog1->FileNames(),
                   selected < 0 ? mBase->Records().Count() : selected, firstID,
                   QStringLiteral("Import pictures"));
}

void TForm1::ImportPictures(const QStringList& files, int row, std::optional<std::uint16_t> firstID,
                            const QString& text, bool listRefused)
{
    // In front of the record that is in row now, wherever it is once the
    // files are read; at the end for none.
    const QPersistentModelIndex before(mBase->RecordRows()->index(row, 0));
    auto* import = new PictureImport(this, files, mChoices, firstID);
    connect(import, &PictureImport::Finished, this,
            [this, before, text, listRefused](const ImportedPictures& imported) {
                CommitEditors();
                const int at = before.isValid() ? before.row() : mBase->Records().Count();
                mBase->InsertRecords(at, imported.records, text,
                                     RecordSelection::Single(SelectedRecordRow()));
                if (listRefused)
                    ShowRefusedPictures(this, imported.refused);
            });
    import->Start();
}

void TForm1::TakeDroppedPictures(const QStringList& files, int row, bool onRecord)
{
    if (!onRecord) {
        const bool one = files.size() == 1;
        ImportPictures(files, row, std::nullopt,
                       one ? QStringLiteral("Drop picture") : QStringLiteral("Drop pictures"),
                       !one);
        return;
    }
    // The record is the one that was under the drop, wherever it is by the
    // time its picture is read.
    const QPersistentModelIndex record(mBase->RecordRows()->index(row, 0));
    auto* import = new PictureImport(this, files, mChoices);
    connect(import, &PictureImport::Finished, this,
            [this, record](const ImportedPictures& imported) {
                if (imported.records.empty() || !record.isValid())
                    return;
                CommitEditors();
                mBase->SetPicture(record.row(), imported.records.front().picture,
                                  QStringLiteral("Drop picture"));
            });
    import->Start();
}
