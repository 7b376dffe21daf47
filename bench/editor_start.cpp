// The editor as the start-up figure times it: program start as the editor
// does it, then the base given as the argument read into the window's record
// list before the window is first shown (a base with no records for the
// memory figure's baseline), until the first paint.
#include "basefile.h"
#include "firstpaint.h"
#include "lzodll.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (!LzoLibraryUsable() || argc < 2)
        return 1;
    TForm1 form;
    // Program start gives every hint its pause, as the editor does.
    for (QWidget* control : form.findChildren<QWidget*>())
        if (!control->toolTip().isEmpty())
            control->setToolTipDuration(60000);
    // What the Open command does around the reader, less its dialog.
    QString fileName;
    CapturedMessages messages;
    if (!LoadBase(QString::fromLocal8Bit(argv[1]), form.Records(), BlockIDs, fileName, messages))
        return 1;
    ReportFirstPaint(form);
    form.show();
    return application.exec();
}
