// The editor as the start-up figure times it: the editor's own program start,
// with the base given as the argument read into the window's record list just
// before the window is first shown (a base with no records for the memory
// figure's baseline), until the first paint.
#include "basefile.h"
#include "firstpaint.h"
#include "recordlistmodel.h"
#include "runglintbook.h"
#include "tform1.h"

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    // The program's own command line would open the base a second time once
    // the window is shown; it gets only the program's name.
    return RunGlintbook(1, argv, [&path](TForm1& form) {
        // What the Open command does around the reader, less its dialog.
        QString fileName;
        CapturedMessages messages;
        if (!LoadBase(path, form.Records(), BlockIDs, fileName, messages))
            std::exit(1);
        ReportFirstPaint(form);
    });
}
