#pragma once

#include "picturereader.h"
#include "tbitmap.h"

#include <QDateTime>
#include <QFileDialog>
#include <QPointer>

#include <optional>

class ConvertPane;
class QCheckBox;
class QCompleter;
class QLabel;
class QSpinBox;
struct ConvertChoices;

// One persistent file dialog: Qt's own dialog (never the desktop's, so that it
// behaves the same everywhere), with its filters and default extension. It
// sets no title, folder or starting name of its own; it remembers the last
// file chosen in it and shows it as the starting name next time, and keeps
// the filter last chosen. A name typed without an extension gets the default
// one; a typed name of a file that does not exist is accepted, and a save
// dialog replaces an existing file without asking unless ConfirmOverwrite()
// was called.
//
// Qt builds all the controls of its dialog as soon as the dialog is made,
// which would cost the editor's start more than the rest of its window. So
// the Qt dialog (a QFileDialog child of parent, named as this object) is made
// the first time it is shown and kept from then on.
class FileDialog : public QObject {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, QFileDialog::AcceptMode mode, QString defaultExt,
               QStringList filters);

    // Shows the dialog; true when the user chose a file, which FileName()
    // then gives (and FileNames(), all of them where several can be chosen).
    [[nodiscard]] bool Execute();
    const QString& FileName() const { return mFileName; }
    const QStringList& FileNames() const { return mFileNames; }

    // A pane beside the files that shows the picture under the cursor and its
    // size; given choices, also the choices, for the user to change, and what
    // they make of the picture (convertpane.h).
    //
    // The picture is read off the window's thread (picturereader.h), once
    // for each file the cursor stops on, and only as large as the preview
    // shows it where the format allows; the choices pane gets the whole
    // picture, since what it shows must be exactly what Change picture makes.
    // Keys and clicks go on while a large picture is read; moving on cancels
    // the read, and a result for a file no longer under the cursor is dropped.
    void AddPicturePreview(ConvertChoices* choices = nullptr);
    // True while the picture under the cursor is still being read.
    [[nodiscard]] bool ReadingPicture() const;
    // The whole picture of the file chosen (FileName()) as the pane read it,
    // in 32-bit RGB, when it was read whole and the file is unchanged on the
    // disk since: what accepting the dialog needs without reading the file
    // again. Nothing otherwise.
    [[nodiscard]] std::optional<TBitmap> ChosenPicture() const;

    // The dialog's title, in place of the one Qt gives it.
    void SetTitle(const QString& title);
    // The text of the button that accepts, in place of Qt's "Open" or "Save".
    void SetAcceptText(const QString& text);
    // The name the dialog starts with next time, in place of the file chosen
    // last.
    void SetStartName(const QString& path) { mFileName = path; }
    // A save dialog asks before it replaces an existing file (Qt's own
    // question), where by default it replaces it without asking.
    void ConfirmOverwrite() { mConfirmOverwrite = true; }

    // A name typed without an extension takes the extension of the filter
    // chosen in the type box, in place of the default one.
    void SuffixFollowsFilter() { mSuffixFollowsFilter = true; }

    // The dialog chooses a folder, and shows folders only.
    void ChooseFolder();
    // The dialog chooses one or more files that exist.
    void ChooseExistingFiles() { mExistingFiles = true; }

    // A row below the file type with label and a box for a whole number from
    // min to max, starting at value; the number chosen stays from one showing
    // of the dialog to the next. With optional, the label is a check box that
    // turns the number on, off at first.
    void AddNumberChoice(const QString& label, int min, int max, int value, bool optional = false);
    int NumberChoice() const;
    // False while an optional number is turned off.
    bool NumberChosen() const;

    // The Qt dialog, or nullptr before it was first shown.
    QFileDialog* Dialog() const { return mDialog; }

private:
    QFileDialog& MadeDialog();
    QCompleter* NameCompleter() const;
    void FitToScreen();
    void ReturnToWindow();
    void BuildPicturePreview();
    void BuildNumberChoice();
    void TakeFilterSuffix(const QString& filter);
    void ShowPreview(const QString& path);
    void TakeRead(const PictureRead& read);
    void ShowNoPicture();
    void StopReading();
    void ResumeReading();

    QWidget* mParent;
    QFileDialog::AcceptMode mMode;
    QString mDefaultExt;
    QStringList mFilters;
    bool mWithPreview = false;
    QFileDialog* mDialog = nullptr; // owned by mParent once made
    QString mFileName;
    bool mFitted = false; // shown once: its size is the user's
    QLabel* mPreview = nullptr;
    QLabel* mPreviewSize = nullptr;
    PictureReader* mReader = nullptr;
    PictureReader::Ticket mReading = 0;
    // The file whose picture is shown or being read, as it was on the disk
    // then: the cursor stopping on it again reads nothing.
    struct FileStamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
        // The file at path as it is on the disk now; empty for no file.
        static FileStamp Of(const QString& path);
    };
    FileStamp mShown;
    QImage mWhole;             // the whole picture of mShown, once read
    bool mInterrupted = false; // its read stopped when the dialog closed
    ConvertChoices* mChoices = nullptr;
    ConvertPane* mConvert = nullptr;
    QString mTitle;
    bool mFolder = false;
    bool mSuffixFollowsFilter = false;
    bool mExistingFiles = false;
    bool mConfirmOverwrite = false;
    QString mAcceptText;
    QStringList mFileNames;
    QString mNumberLabel;
    int mNumberMin = 0;
    int mNumberMax = 0;
    int mNumber = 0;
    bool mNumberOptional = false;
    QPointer<QSpinBox> mNumberBox;
    QPointer<QCheckBox> mNumberOn;
};
