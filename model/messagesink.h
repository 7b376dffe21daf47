#pragma once

#include <QString>
#include <QStringList>

// Where the file readers send their format messages: a message box in the
// window, a captured list in tools and tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text) = 0;

protected:
    // A sink is copied or moved whole, as what it is, never through a
    // MessageSink& (which would copy only this part of it).
    MessageSink() = default;
    MessageSink(const MessageSink&) = default;
    MessageSink(MessageSink&&) = default;
    MessageSink& operator=(const MessageSink&) = default;
    MessageSink& operator=(MessageSink&&) = default;
};

class CapturedMessages final : public MessageSink {
public:
    void Show(const QString& text) override { texts.append(text); }
    QStringList texts;
};
