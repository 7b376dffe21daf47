/*
 * Names the tools and works out the picture that one stroke makes. The constructor applies the
 * press, then each MoveTo brings the result up to the latest cell, building either on the result
 * so far or on the untouched start.
 */
#include "picturestroke.h"

#include "pictureedits.h"

#include <QCoreApplication>

QString ToolName(PictureTool tool)
{
    switch (tool) {
    case PictureTool::Pencil:
        return QCoreApplication::translate("PictureTool", "Pencil");
    case PictureTool::Line:
        return QCoreApplication::translate("PictureTool", "Line");
    case PictureTool::Rectangle:
        return QCoreApplication::translate("PictureTool", "Rectangle");
    case PictureTool::FilledRectangle:
        return QCoreApplication::translate("PictureTool", "Filled rectangle");
    case PictureTool::Fill:
        return QCoreApplication::translate("PictureTool", "Fill");
    case PictureTool::Picker:
        return QCoreApplication::translate("PictureTool", "Picker");
    case PictureTool::Select:
        return QCoreApplication::translate("PictureTool", "Select");
    }
    return {};
}

PictureStroke::PictureStroke(PictureTool tool, const PackedPicture& start, QPoint cell, int level)
    : mTool(tool), mLevel(level), mStart(start), mResult(start), mPress(cell), mLast(cell)
{
    // A drawing tool other than the fill paints the pressed cell through MoveTo, so that a click
    // without a move leaves a mark too.
    if (mTool == PictureTool::Fill)
        mResult = FloodFill(mStart, cell, mLevel);
    else if (mTool != PictureTool::Picker && mTool != PictureTool::Select)
        MoveTo(cell);
}

void PictureStroke::MoveTo(QPoint cell)
{
    switch (mTool) {
    case PictureTool::Pencil:
        // Builds on the result so far, since the path already drawn must stay.
        mResult = PaintLine(mResult, mLast, cell, mLevel);
        break;
    case PictureTool::Line:
        // Starts from mStart again: dragged from column 2 to 9 and back to 5, the line keeps
        // nothing beyond 5.
        mResult = PaintLine(mStart, mPress, cell, mLevel);
        break;
    case PictureTool::Rectangle:
        mResult = PaintRectangle(mStart, mPress, cell, mLevel);
        break;
    case PictureTool::FilledRectangle:
        mResult = PaintFilledRectangle(mStart, mPress, cell, mLevel);
        break;
    case PictureTool::Fill:
    case PictureTool::Picker:
    case PictureTool::Select:
        break;
    }
    mLast = cell;
}
