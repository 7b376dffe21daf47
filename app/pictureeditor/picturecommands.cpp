/*
 * Names each picture command for the user and carries it out, on a whole packed picture or on a
 * region of any size. The work is handed to the picture and region functions; the code here only
 * chooses which one runs and with what direction. Nothing is kept between calls, and both forms of
 * Applied return a new value and leave their argument as it was. A new command needs a case in all
 * three switches as well as an entry in kPictureCommands.
 */
#include "picturecommands.h"

#include <QCoreApplication>

QString CommandName(PictureCommand command)
{
    // QT_TRANSLATE_NOOP only marks the words for translation; the lookup below happens on each
    // call, so the name follows the translator installed at that moment. The context
    // "PictureCommand" has to be the same in both places, or the translation is not found.
    const char* name = "";
    switch (command) {
    case PictureCommand::FlipHorizontally:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Flip horizontally");
        break;
    case PictureCommand::FlipVertically:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Flip vertically");
        break;
    case PictureCommand::ShiftLeft:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Shift left");
        break;
    case PictureCommand::ShiftRight:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Shift right");
        break;
    case PictureCommand::ShiftUp:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Shift up");
        break;
    case PictureCommand::ShiftDown:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Shift down");
        break;
    case PictureCommand::Invert:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Invert");
        break;
    case PictureCommand::Clear:
        name = QT_TRANSLATE_NOOP("PictureCommand", "Clear to white");
        break;
    }
    return QCoreApplication::translate("PictureCommand", name);
}

PackedPicture Applied(PictureCommand command, const PackedPicture& picture)
{
    switch (command) {
    case PictureCommand::FlipHorizontally:
        return FlipHorizontally(picture);
    case PictureCommand::FlipVertically:
        return FlipVertically(picture);
    case PictureCommand::ShiftLeft:
        return ShiftWrapping(picture, ShiftDirection::Left);
    case PictureCommand::ShiftRight:
        return ShiftWrapping(picture, ShiftDirection::Right);
    case PictureCommand::ShiftUp:
        return ShiftWrapping(picture, ShiftDirection::Up);
    case PictureCommand::ShiftDown:
        return ShiftWrapping(picture, ShiftDirection::Down);
    case PictureCommand::Invert:
        return InvertLevels(picture);
    case PictureCommand::Clear:
        return WhitePicture();
    }
    // Reached only for a value that is none of the enumerators: the picture comes back unchanged.
    return picture;
}

PictureRegion Applied(PictureCommand command, const PictureRegion& region)
{
    switch (command) {
    case PictureCommand::FlipHorizontally:
        return FlipRegionHorizontally(region);
    case PictureCommand::FlipVertically:
        return FlipRegionVertically(region);
    case PictureCommand::ShiftLeft:
        return ShiftRegionWrapping(region, ShiftDirection::Left);
    case PictureCommand::ShiftRight:
        return ShiftRegionWrapping(region, ShiftDirection::Right);
    case PictureCommand::ShiftUp:
        return ShiftRegionWrapping(region, ShiftDirection::Up);
    case PictureCommand::ShiftDown:
        return ShiftRegionWrapping(region, ShiftDirection::Down);
    case PictureCommand::Invert:
        return InvertRegion(region);
    case PictureCommand::Clear:
        // The size is passed on so that a cleared region still covers the cells it was taken from
        // when it is placed back.
        return WhiteRegion(region.Size());
    }
    return region;
}
