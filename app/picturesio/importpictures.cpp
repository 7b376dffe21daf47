/*
 * Turns a list of picture files into record contents while the window keeps running. Start asks
 * the reader for the first files; each delivery comes to Take, which stores a record or a refusal
 * under the file's index and asks for more. The last answer queues Finish, which gathers the
 * results in name order, whatever order they came in, and emits them, while Cancel ends the run
 * without them. Both go through End, whose mEnded flag makes late deliveries and a second ending
 * do nothing.
 */
#include "importpictures.h"

#include "displaytext.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <new>

namespace {

// Files asked for at once: enough to keep the reading threads busy, few
// enough that pictures waiting to be converted do not pile up in memory.
constexpr int kReadsAhead = 4;
// Names listed in the message's own text; all of them are in its details.
constexpr int kRefusalsShown = 10;

} // namespace

QStringList SortedAsNames(QStringList files)
{
    // The C locale's collator compares code points and has no numeric mode:
    // there names are compared as in English.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal names, such as a/1.png and b/1.png, are ordered by their whole paths; files equal even
    // then keep the order they were given in.
    std::stable_sort(files.begin(), files.end(), [&collator](const QString& a, const QString& b) {
        const int byName = collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName());
        return byName != 0 ? byName < 0 : collator.compare(a, b) < 0;
    });
    return files;
}

// The three vectors take their size from mFiles, so mFiles must stay declared before them: members
// are initialised in the order of the class.
PictureImport::PictureImport(QWidget* owner, QStringList files, const ConvertChoices& choices,
                             std::optional<std::uint16_t> firstID)
    : QObject(owner), mOwner(owner), mFiles(SortedAsNames(std::move(files))), mChoices(choices),
      mFirstID(firstID), mTickets(std::size_t(mFiles.size()), 0),
      mRecords(std::size_t(mFiles.size())), mRefusals(std::size_t(mFiles.size()))
{
    connect(&mReader, &PictureReader::Delivered, this, &PictureImport::Take);
}

PictureImport::~PictureImport() = default;

void PictureImport::Start()
{
    if (mFiles.size() > kFewFiles && mOwner) {
        mProgress = new QProgressDialog(tr("Importing pictures..."), tr("Cancel"), 0,
                                        int(mFiles.size()), mOwner);
        mProgress->setObjectName(QStringLiteral("ImportProgress"));
        // The dialog's own setValue runs every waiting event when it is
        // modal, deliveries (and deletions) among them; its bar's does not.
        mBar = new QProgressBar(mProgress);
        // A new bar has a range of its own, so the range is set again after it is put in.
        mProgress->setBar(mBar);
        mProgress->setRange(0, int(mFiles.size()));
        mProgress->setWindowTitle(tr("Import pictures"));
        mProgress->setWindowModality(Qt::WindowModal);
        mProgress->setMinimumDuration(0);
        mProgress->setAutoClose(false);
        mProgress->setAutoReset(false);
        connect(mProgress, &QProgressDialog::canceled, this, &PictureImport::Cancel);
        // With no minimum duration this shows the dialog at once. It may run events, which is
        // harmless to the count here: no file has been asked for yet.
        mProgress->setValue(0);
    }
    ReadMore();
    // Without files no delivery would ever come to end the import. Finished is then emitted inside
    // Start, so connect to it before calling Start.
    if (mFiles.isEmpty())
        Finish();
}

void PictureImport::ReadMore()
{
    // mNext - mAnswered is the number of files still being read. Of 10 files, 0 to 3 are asked for
    // at first, and the first answer lets file 4 follow.
    while (mNext < mFiles.size() && mNext - mAnswered < kReadsAhead) {
        mTickets[std::size_t(mNext)] = mReader.Read(mFiles[mNext], {{}, true});
        ++mNext;
    }
}

void PictureImport::Take(const PictureRead& read)
{
    // Only an answer to one of this import's own requests may count; an extra one would bring
    // mAnswered to the end too early.
    const auto ticket = std::find(mTickets.begin(), mTickets.end(), read.ticket);
    if (mEnded || ticket == mTickets.end() || read.preview)
        return;
    const std::size_t file = std::size_t(ticket - mTickets.begin());
    if (read.image.isNull()) {
        mRefusals[file] = read.refusal;
    } else {
        try {
            TQLRecord record;
            MakeBlankRecord(record);
            TBitmap picture(read.image);
            ImportPicture(picture, record, mChoices);
            mRecords[file] = ContentOf(record);
        } catch (const std::bad_alloc&) {
            // Only this file is refused; it still counts as answered, so the import goes on.
            mRefusals[file] = QStringLiteral("there is not enough memory for it");
        }
    }
    const bool last = ++mAnswered == mFiles.size();
    ReadMore();
    if (mBar)
        mBar->setValue(mAnswered);
    // The end, and the message it may show, never inside a delivery.
    if (last)
        QMetaObject::invokeMethod(this, &PictureImport::Finish, Qt::QueuedConnection);
}

void PictureImport::Finish()
{
    // Cancel may have run between the queueing of this call and now.
    if (mEnded)
        return;
    ImportedPictures imported;
    // A refused file uses up no ID: with first ID 7 and the second of three files refused, the
    // records get 7 and 8. After 65535 the 16-bit ID goes on at 0.
    std::uint16_t id = mFirstID.value_or(0);
    for (std::size_t file = 0; file < mRecords.size(); ++file) {
        if (mRecords[file]) {
            mRecords[file]->id = id;
            imported.records.push_back(*mRecords[file]);
            if (mFirstID)
                ++id;
        } else {
            imported.refused << QStringLiteral("%1: %2").arg(
                QFileInfo(mFiles[qsizetype(file)]).fileName(), mRefusals[file]);
        }
    }
    // The modal progress dialog goes before the receivers of Finished run, as they may show boxes
    // of their own.
    End();
    emit Finished(imported);
    deleteLater();
}

void PictureImport::End()
{
    mEnded = true;
    // Later: Cancel runs inside the dialog's own signal.
    if (mProgress) {
        mProgress->hide();
        mProgress->deleteLater();
        mProgress = nullptr;
        mBar = nullptr;
    }
}

void PictureImport::Cancel()
{
    if (mEnded)
        return;
    mReader.CancelAll();
    End();
    emit Cancelled();
    deleteLater();
}

void ShowRefusedPictures(QWidget* owner, const QStringList& refused)
{
    if (refused.isEmpty())
        return;
    QString text =
        refused.size() == 1
            ? QObject::tr("1 file could not be imported:")
            : QObject::tr("%1 files could not be imported:").arg(Grouped(refused.size()));
    text += QLatin1Char('\n') + refused.mid(0, kRefusalsShown).join(QLatin1Char('\n'));
    if (refused.size() > kRefusalsShown)
        text += QLatin1Char('\n') + QObject::tr("... and %1 more (see the details).")
                                        .arg(Grouped(refused.size() - kRefusalsShown));
    QMessageBox box(QMessageBox::Warning, QObject::tr("Import pictures"), text, QMessageBox::Ok,
                    owner);
    if (refused.size() > kRefusalsShown)
        box.setDetailedText(refused.join(QLatin1Char('\n')));
    box.exec();
}
