#pragma once

#include <QString>
#include <QStringList>

// Where the file readers send their format messages: a message box in the
// window, a captured list in tools and tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text) = 0;
};

class CapturedMessages final : public MessageSink {
public:
    void Show(const QString& text) override { texts.append(text); }
    QStringList texts;
};
