#pragma once

#include "picturecodec.h"
#include "pictureedits.h"

#include <QString>

// The picture editor's commands on the whole picture, or on the selection
// when there is one, each one step of its history.
enum class PictureCommand {
    FlipHorizontally,
    FlipVertically,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
    Invert,
    Clear,
};

inline constexpr PictureCommand kPictureCommands[] = {
    PictureCommand::FlipHorizontally, PictureCommand::FlipVertically, PictureCommand::ShiftLeft,
    PictureCommand::ShiftRight,       PictureCommand::ShiftUp,        PictureCommand::ShiftDown,
    PictureCommand::Invert,           PictureCommand::Clear,
};

// The command's name, as its menu item, its button and its undo step show it.
QString CommandName(PictureCommand command);

// picture with the command applied.
[[nodiscard]] PackedPicture Applied(PictureCommand command, const PackedPicture& picture);

// region with the command applied within its own width and height.
[[nodiscard]] PictureRegion Applied(PictureCommand command, const PictureRegion& region);
