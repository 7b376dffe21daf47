#pragma once

// Dialogs opened on a screen of a given size, and the check that a user can
// reach every one of their controls there.
//
// Qt's offscreen platform gives the test programs that use this the screens
// of screens.json (through QT_QPA_PLATFORM=offscreen:configfile=...): screen
// "A" of 1280 x 1024 pixels, the primary one, screen "B" of 1024 x 768 right
// of it and screen "C" of 1600 x 1000 right of that. Run with QT_SCALE_FACTOR, their sizes in Qt's
// logical pixels are that much smaller, as on a user's scaled screen.
#include <QSize>
#include <QStringList>

#include <memory>

class QScreen;
class QWidget;

// The screen of this size in device pixels; nullptr when there is none.
QScreen* ScreenOfSize(QSize pixels);

// A stand-in for the main window, shown on screen: a dialog opened over it
// opens on its screen, as it does over the main window.
std::unique_ptr<QWidget> WindowOn(QScreen* screen);

// What keeps a user from some of window's controls, each said in a line;
// empty when every one can be reached. The window's frame must lie within
// the available area of its screen, and every visible control (a button, a
// menu bar, a scroll bar, anything that takes the focus) must be shown whole:
// not cut by the window's edge nor by any of its parents. A control inside a
// scroll area's viewport is reached by scrolling: for it, the scroll area
// must be shown whole, with a viewport of at least minViewport.
QStringList Unreachable(const QWidget* window, QSize minViewport = {64, 64});
