#pragma once

#include "recordlistmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Handles events until what a save would write of the records is known: the
// blocks of many records that came at once (a base opened) are measured in
// idle turns after they show, and a user acts on the base after that. False
// when it is not known within 30 s, which leaves room for the sanitizer
// build on a busy machine.
inline bool LayoutKnownSoon(const RecordListModel& records)
{
    constexpr qint64 kPatience = 30000;
    QElapsedTimer clock;
    clock.start();
    while (!records.LayoutKnown() && clock.elapsed() < kPatience)
        QCoreApplication::processEvents();
    return records.LayoutKnown();
}
