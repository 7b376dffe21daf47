/*
 * Puts About... into the menu it is given and shows the About box over the window when chosen.
 */
#include "helpmenu.h"

#include "commandcontext.h"
#include "messageboxes.h"

#include <QMenu>

HelpMenu::HelpMenu(QWidget* window, QMenu* menu) : QObject(window), mWindow(window)
{
    About1 = AddMenuItem(menu, "About1", QStringLiteral("A&bout..."));
    connect(About1, &QAction::triggered, this, &HelpMenu::About);
}

void HelpMenu::About()
{
    ShowAbout(mWindow);
}
