#pragma once

#include "picturecodec.h"
#include "pictureconvert.h"

#include <QImage>
#include <QWidget>

#include <optional>

class PreviewBox;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The conversion choices of Change picture, shown beside the file list of its
// dialog: scale, levels and fit to choose from, contrast and brightness from
// -100 to 100, invert; under them the picture the file under the cursor
// becomes with them, at its natural size and three times enlarged. The
// picture follows every change of a choice and of the file at once.
//
// The choices belong to the window, which uses them for every picture it
// takes in, and only this pane changes them: as the user chooses, whether or
// not the dialog is accepted then, so they hold until the program ends.
class ConvertPane final : public QWidget {
    Q_OBJECT
public:
    ConvertPane(ConvertChoices& choices, QWidget* parent);

    // The picture the choices are shown on; a null image shows nothing.
    void SetSource(const QImage& source);
    // The picture shown, nothing when there is none.
    const std::optional<PackedPicture>& Converted() const { return mConverted; }

private:
    QComboBox* ChoiceBox(const char* name, const QStringList& names, int chosen);
    QSpinBox* ToneBox(const char* name, int value);
    QWidget* Framed(PreviewBox* box);
    void TakeChoices();
    void Convert();

    ConvertChoices& mChoices;
    QImage mSource;
    std::optional<PackedPicture> mConverted;
    QComboBox* mScale = nullptr;
    QComboBox* mLevels = nullptr;
    QComboBox* mFit = nullptr;
    QSpinBox* mContrast = nullptr;
    QSpinBox* mBrightness = nullptr;
    QCheckBox* mInvert = nullptr;
    PreviewBox* mNatural = nullptr;
    PreviewBox* mEnlarged = nullptr;
};
