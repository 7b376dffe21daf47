#pragma once

#include "pictureedits.h"
#include "picturestroke.h"

#include <array>
#include <optional>

// What the user chose last in the picture editor, kept while the program
// runs (and written nowhere), so that the next editor opens with it.
struct EditorChoices {
    PictureTool tool = PictureTool::Pencil;
    std::array<int, 2> levels{kLevelBlack, kLevelWhite}; // left and right button
    // None until an editor has closed: the first one opens with the largest
    // zoom up to its default at which it fits the screen whole.
    std::optional<int> zoom;
    bool grid = true;

    bool operator==(const EditorChoices&) const = default;
};

// The choices the last editor closed with; the defaults before any closed.
EditorChoices LastEditorChoices();
void RememberEditorChoices(const EditorChoices& choices);
// Back to the defaults: what a test starts from, whatever ran before it.
void ForgetEditorChoices();
