#pragma once

#include "picturecodec.h"
#include "pictureconvert.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

class PreviewBox;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The conversion choices of Change picture, shown beside the file list of its
// dialog: the picture the file under the cursor becomes with them, at its
// natural size and three times enlarged, beside the picture itself; under
// them the choices: scale, levels and fit to choose from, contrast and
// brightness from -100 to 100, invert.
//
// The source is held as given (the whole picture, read once); a change of a
// choice only converts it again. Changes are gathered: a conversion runs once
// the events already waiting are handled, with the choices as they then
// stand, so that a spin box's arrow held down or keys typed fast cost one
// conversion for each time the window catches up, not one a step.
//
// The choices belong to the window, which uses them for every picture it
// takes in, and only this pane changes them: as the user chooses, whether or
// not the dialog is accepted then, so they hold until the program ends.
class ConvertPane final : public QWidget {
    Q_OBJECT
public:
    // source: what shows the picture itself, laid beside what it becomes.
    ConvertPane(ConvertChoices& choices, QWidget* source, QWidget* parent);

    // The picture the choices are shown on; a null image shows nothing at
    // once. Best given in 32-bit RGB (as PictureReader gives it): another
    // format is converted here, once.
    void SetSource(const QImage& source);
    // The picture shown, nothing when there is none.
    const std::optional<PackedPicture>& Converted() const { return mConverted; }
    // True while a change waits for its conversion; once false, Converted()
    // is the source converted with the current choices.
    [[nodiscard]] bool Converting() const { return mPending.isActive(); }

private:
    QComboBox* ChoiceBox(const char* name, const QStringList& names, int chosen);
    QSpinBox* ToneBox(const char* name, int value);
    QWidget* Framed(PreviewBox* box);
    void TakeChoices();
    void Convert();
    void ShowConverted();

    ConvertChoices& mChoices;
    QImage mSource;
    std::optional<PackedPicture> mConverted;
    QTimer mPending;
    QComboBox* mScale = nullptr;
    QComboBox* mLevels = nullptr;
    QComboBox* mFit = nullptr;
    QSpinBox* mContrast = nullptr;
    QSpinBox* mBrightness = nullptr;
    QCheckBox* mInvert = nullptr;
    PreviewBox* mNatural = nullptr;
    PreviewBox* mEnlarged = nullptr;
};
