#pragma once

#include <QFileDialog>
#include <QPointer>

class ConvertPane;
class QCompleter;
class QLabel;
class QSpinBox;
struct ConvertChoices;

// One persistent file dialog: Qt's own dialog (never the desktop's, so that it
// behaves the same everywhere), with its filters and default extension. It
// sets no title, folder or starting name of its own; it remembers the last
// file chosen in it and shows it as the starting name next time, and keeps
// the filter last chosen. A name typed without an extension gets the default
// one; a typed name of a file that does not exist is accepted, and the save
// dialog replaces an existing file without asking.
//
// Qt builds all the controls of its dialog as soon as the dialog is made,
// which would cost the editor's start more than the rest of its window. So
// the Qt dialog (a QFileDialog child of parent, named as this object) is made
// the first time it is shown and kept from then on.
class FileDialog : public QObject {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& defaultExt,
               const QStringList& filters);

    // Shows the dialog; true when the user chose a file, which FileName()
    // then gives.
    [[nodiscard]] bool Execute();
    const QString& FileName() const { return mFileName; }

    // A pane beside the files that shows the picture under the cursor and its
    // size; given choices, also the choices, for the user to change, and what
    // they make of the picture (convertpane.h).
    void AddPicturePreview(ConvertChoices* choices = nullptr);

    // The dialog's title, in place of the one Qt gives it.
    void SetTitle(const QString& title) { mTitle = title; }

    // A name typed without an extension takes the extension of the filter
    // chosen in the type box, in place of the default one.
    void SuffixFollowsFilter() { mSuffixFollowsFilter = true; }

    // The dialog chooses a folder, and shows folders only.
    void ChooseFolder();

    // A row below the file type with label and a box for a whole number from
    // min to max, starting at value; the number chosen stays from one showing
    // of the dialog to the next.
    void AddNumberChoice(const QString& label, int min, int max, int value);
    int NumberChoice() const;

    // The Qt dialog, or nullptr before it was first shown.
    QFileDialog* Dialog() const { return mDialog; }

private:
    QFileDialog& MadeDialog();
    QCompleter* NameCompleter() const;
    void ReturnToWindow();
    void BuildPicturePreview();
    void BuildNumberChoice();
    void TakeFilterSuffix(const QString& filter);
    void ShowPreview(const QString& path);

    QWidget* mParent;
    QFileDialog::AcceptMode mMode;
    QString mDefaultExt;
    QStringList mFilters;
    bool mWithPreview = false;
    QFileDialog* mDialog = nullptr; // owned by mParent once made
    QString mFileName;
    QLabel* mPreview = nullptr;
    QLabel* mPreviewSize = nullptr;
    ConvertChoices* mChoices = nullptr;
    ConvertPane* mConvert = nullptr;
    QString mTitle;
    bool mFolder = false;
    bool mSuffixFollowsFilter = false;
    QString mNumberLabel;
    int mNumberMin = 0;
    int mNumberMax = 0;
    int mNumber = 0;
    QPointer<QSpinBox> mNumberBox;
};
