#pragma once

#include "pictureedits.h"
#include "picturestroke.h"

#include <QIcon>

// The picture editor's tool icons, drawn here, since the editor ships no
// image files and the desktop's icon theme may lack them.
QIcon ToolIcon(PictureTool tool);
// An arrow pointing the way the picture shifts.
QIcon ShiftIcon(ShiftDirection direction);
