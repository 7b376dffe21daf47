#pragma once

#include "picturecodec.h"

#include <QPoint>
#include <QString>

// The selection tool draws nothing: it selects a rectangle of the picture,
// and moves a selection that floats (PictureDocument).
enum class PictureTool { Pencil, Line, Rectangle, FilledRectangle, Fill, Picker, Select };

// The tool's name, as its button and the undo step show it.
QString ToolName(PictureTool tool);

// One mouse stroke of a drawing tool (every tool but the picker and the
// selection tool), from the
// press to the release: the picture it started from and the picture it makes
// so far. The pencil draws along the path of the mouse, joining each cell to
// the one before it so that a fast move leaves no gaps; a line or rectangle
// is drawn afresh from the press to the latest cell, so that the user sees
// exactly what the release will leave; a fill happens at the press.
class PictureStroke {
public:
    PictureStroke(PictureTool tool, const PackedPicture& start, QPoint cell, int level);

    void MoveTo(QPoint cell);

    PictureTool Tool() const { return mTool; }
    const PackedPicture& Start() const { return mStart; }
    const PackedPicture& Result() const { return mResult; }

private:
    PictureTool mTool;
    int mLevel;
    PackedPicture mStart;
    PackedPicture mResult;
    QPoint mPress;
    QPoint mLast;
};
