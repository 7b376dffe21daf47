/*
 * Writes one PNG per chosen record into a folder the user picks. All the file names are worked out
 * before the first write, so one question can cover every file that would be replaced, and
 * refusing it leaves the folder as it was. The files are then written in row order; the first
 * failure ends the run, and the files written before it stay.
 */
#include "exportpictures.h"

#include "displaytext.h"
#include "filedialog.h"
#include "messageboxes.h"
#include "pictureexport.h"
#include "recordlist.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Names listed in the question before replacing files.
constexpr int kNamesShown = 5;

// Whether files of the names there may be replaced: yes when none is there,
// or when the user says so.
bool MayReplace(QWidget* owner, const QString& title, const QDir& folder, const QStringList& names)
{
    QStringList there;
    for (const QString& name : names)
        if (QFileInfo::exists(folder.filePath(name)))
            there << name;
    if (there.isEmpty())
        return true;
    // With 7 names there, the text gives the number 7, the first 5 names and then ", ...".
    QString listed = there.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (there.size() > kNamesShown)
        listed += QStringLiteral(", ...");
    const QString where = QDir::toNativeSeparators(folder.path());
    const QString text =
        there.size() == 1
            ? QObject::tr("A file of that name is in %1 already: %2.\nReplace it?")
                  .arg(where, listed)
            : QObject::tr("%1 files of those names are in %2 already: %3.\nReplace them?")
                  .arg(Grouped(there.size()), where, listed);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QAbstractButton* replace = box.addButton(QObject::tr("&Replace"), QMessageBox::AcceptRole);
    // Cancel is the default button, so pressing Enter replaces nothing; closing the box does not
    // count as Replace either.
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == replace;
}

} // namespace

QString ExportFolderFilter()
{
    return QObject::tr("PNG pictures, one a record, named 001_ID00007.png... (*.png)");
}

void ExportPicturesToFolder(QWidget* owner, FileDialog& dialog, const QString& title,
                            const RecordSource& records, const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    dialog.SetTitle(title);
    if (!dialog.Execute())
        return;
    const QDir folder(dialog.FileName());
    QStringList names;
    // rows is ascending, so rows.back() is the highest row of the export, and each name is made
    // with that same one. The check for no rows above keeps back() valid.
    for (const int row : rows)
        names << ExportName(row, records.Record(row).ID, rows.back());
    if (!MayReplace(owner, title, folder, names))
        return;
    const int scale = dialog.NumberChoice();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString path = folder.filePath(names[qsizetype(i)]);
        QString error;
        if (!WriteImageFile(PictureImage(records.Record(rows[i]).PicData, scale), path, "png",
                            &error)) {
            // Returning here also skips the closing message, which therefore appears only when
            // every picture was written.
            ShowExportFailure(owner, path, error);
            return;
        }
    }
    QMessageBox done(QMessageBox::Information, title,
                     rows.size() == 1 ? QObject::tr("1 picture was written to %1.")
                                            .arg(QDir::toNativeSeparators(folder.path()))
                                      : QObject::tr("%1 pictures were written to %2.")
                                            .arg(Grouped(qint64(rows.size())),
                                                 QDir::toNativeSeparators(folder.path())),
                     QMessageBox::Ok, owner);
    done.exec();
}
