#pragma once

#include "messagesink.h"

class QWidget;

// The editor's message boxes. All but the start-up one are modal and owned by
// the main window.

// The format messages of the file readers: caption "GLB II", error icon.
class WindowMessageSink final : public MessageSink {
public:
    explicit WindowMessageSink(QWidget* owner) : mOwner(owner) {}
    void Show(const QString& text) override;

private:
    QWidget* mOwner;
};

// A save that failed, naming the file and the system's reason.
void ShowSaveFailure(QWidget* owner, const QString& path, const QString& reason);

// Records that the writer left out at the size limit (they stay in the list).
void ShowRecordsLeftOut(QWidget* owner, int leftOut, int firstRow);

void ShowAbout(QWidget* owner);

// The start-up check failed: a box with no owner, before any window exists.
void ShowStartupFailure();
