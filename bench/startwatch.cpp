// Linked into a copy of the editor built from its own main: watches the
// program from the moment its application object is made, with nothing in
// the product, and reports the first paint of the main window showing the
// base named on the command line (see firstpaint.h). The program then ends
// its event loop as if the window had been closed.
#include "firstpaint.h"
#include "tform1.h"

#include <QCoreApplication>

namespace {

void WatchForFirstPaint()
{
    ReportFirstPaintOf([](QWidget& window) {
        const auto* form = qobject_cast<TForm1*>(&window);
        return form && !form->BoundFileName().isEmpty();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstPaint)
