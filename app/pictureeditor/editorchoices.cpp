#include "editorchoices.h"

namespace {

// One set for the whole program, as long as it runs.
EditorChoices& Remembered()
{
    static EditorChoices choices;
    return choices;
}

} // namespace

EditorChoices LastEditorChoices()
{
    return Remembered();
}

void RememberEditorChoices(const EditorChoices& choices)
{
    Remembered() = choices;
}

void ForgetEditorChoices()
{
    Remembered() = EditorChoices{};
}
