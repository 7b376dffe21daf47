#pragma once

#include "loadreport.h"
#include "messagesink.h"

class QWidget;

// The editor's message boxes. All but the start-up one are modal and owned by
// the main window.

// The format messages of the file readers: caption "GLB II", error icon.
class WindowMessageSink final : public MessageSink {
public:
    explicit WindowMessageSink(QWidget* owner) : mOwner(owner) {}
    void Show(const QString& text) override;
    // Whether a message was shown.
    bool Shown() const { return mShown; }

private:
    QWidget* mOwner;
    bool mShown = false;
};

// A base that could not be read for a reason the reader shows no message of
// its own for (a file that cannot be opened or read whole, memory that ran
// out), naming the file and the reason.
void ShowOpenFailure(QWidget* owner, const QString& path, const QString& reason);

// A save that failed, naming the file and the system's reason.
void ShowSaveFailure(QWidget* owner, const QString& path, const QString& reason);

// An export that failed, naming the file and the reason.
void ShowExportFailure(QWidget* owner, const QString& path, const QString& reason);

// Records that the writer left out at the size limit (they stay in the list).
void ShowRecordsLeftOut(QWidget* owner, int leftOut, int firstRow);

// A base read only up to damage in the file: how many records were read and
// where reading stopped; the base is bound to no file.
void ShowDamagedBase(QWidget* owner, int recordsRead, const LoadReport& report);

void ShowAbout(QWidget* owner);

// What the user chose when asked whether to save the base's changes.
enum class SaveChangesAnswer { Save, Discard, Cancel };
// "Save changes to NAME?" before a command sets aside a base with unsaved
// changes: Save (the default, Enter), Discard, or Cancel (also Esc).
SaveChangesAnswer AskSaveChanges(QWidget* owner, const QString& name);

// The start-up check failed: a box with no owner, before any window exists.
void ShowStartupFailure();
