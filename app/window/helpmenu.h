#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The Help menu: About..., the program's name and version.
class HelpMenu final : public QObject {
    Q_OBJECT
public:
    HelpMenu(QWidget* window, QMenu* menu);

    QAction* About1 = nullptr;

    void About();

private:
    QWidget* mWindow;
};
