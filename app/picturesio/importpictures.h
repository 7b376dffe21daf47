#pragma once

#include "pictureconvert.h"
#include "picturereader.h"
#include "qlrecord.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QProgressBar;
class QProgressDialog;
class QWidget;

// What an import of picture files made: a record for every file read, in the
// order of the files, and a line for every file refused, its name and why.
struct ImportedPictures {
    std::vector<RecordContent> records;
    QStringList refused;
};

// Picture files taken in as records, as Import pictures... and drops of
// picture files take them: each file read off the window's thread through the
// same reader as Change picture (picturereader.h), in the order of the files'
// names as a person sorts them ("2.png" before "10.png"), converted with the
// window's conversion choices into a record with ID 0, or with IDs counting up
// from a first ID. The window goes on while the files are read; with more
// than a few files a progress dialog shows how far the import is, and
// cancelling it ends the import with nothing made.
//
// Start it, then wait for Finished (every file looked at) or Cancelled; the
// import deletes itself after either.
class PictureImport final : public QObject {
    Q_OBJECT
public:
    // More files than this show the progress dialog.
    static constexpr int kFewFiles = 5;

    PictureImport(QWidget* owner, QStringList files, const ConvertChoices& choices,
                  std::optional<std::uint16_t> firstID = std::nullopt);
    ~PictureImport() override;

    void Start();
    void Cancel();

signals:
    void Finished(const ImportedPictures& imported);
    void Cancelled();

private:
    void ReadMore();
    void Take(const PictureRead& read);
    void Finish();
    // Closes the progress dialog; nothing that comes in after counts.
    void End();

    QPointer<QWidget> mOwner;
    QStringList mFiles;
    ConvertChoices mChoices;
    std::optional<std::uint16_t> mFirstID;
    PictureReader mReader;
    std::vector<PictureReader::Ticket> mTickets; // one a file, 0 until asked for
    std::vector<std::optional<RecordContent>> mRecords;
    std::vector<QString> mRefusals;
    int mNext = 0;     // the next file to ask for
    int mAnswered = 0; // files read or refused
    QProgressDialog* mProgress = nullptr;
    QProgressBar* mBar = nullptr; // the dialog's, set without running events
    bool mEnded = false;
};

// The files in the order of their names as a person sorts them: numbers by
// their value ("2.png" before "10.png").
QStringList SortedAsNames(QStringList files);

// Tells in one message box which files an import refused, and why.
void ShowRefusedPictures(QWidget* owner, const QStringList& refused);
