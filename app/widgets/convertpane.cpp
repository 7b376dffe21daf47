/*
 * Lets the user choose how a picture is converted and shows the result at natural size and
 * enlarged. Each control writes to the caller's ConvertChoices at once, while the conversion waits
 * on a zero-interval timer that SetSource() and TakeChoices() both start. When it fires, Convert()
 * replaces mConverted and ShowConverted() draws it, or clears both boxes when there is none.
 */
#include "convertpane.h"

#include "pictureexport.h"
#include "previewbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <new>

// Keeps a reference to choices, which must outlive the pane. source may be null; the result then
// stands alone.
ConvertPane::ConvertPane(ConvertChoices& choices, QWidget* source, QWidget* parent)
    : QWidget(parent), mChoices(choices)
{
    setObjectName(QStringLiteral("ConvertPane"));
    mPending.setSingleShot(true);
    // A zero interval fires once the events already waiting are handled; starting the timer again
    // before that still gives a single conversion.
    mPending.setInterval(0);
    connect(&mPending, &QTimer::timeout, this, &ConvertPane::Convert);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    mScale = ChoiceBox("ConvertScale", ScaleNames(), int(choices.scale));
    mLevels = ChoiceBox("ConvertLevels", LevelsNames(), int(choices.levels));
    mFit = ChoiceBox("ConvertFit", FitNames(), int(choices.fit));
    mContrast = ToneBox("ConvertContrast", choices.contrast);
    mBrightness = ToneBox("ConvertBrightness", choices.brightness);
    mInvert = new QCheckBox(tr("&Invert"), this);
    mInvert->setObjectName(QStringLiteral("ConvertInvert"));
    connect(mInvert, &QCheckBox::toggled, this, &ConvertPane::TakeChoices);
    form->addRow(tr("S&cale:"), mScale);
    form->addRow(tr("&Levels:"), mLevels);
    form->addRow(tr("Fi&t:"), mFit);
    form->addRow(tr("C&ontrast:"), mContrast);
    form->addRow(tr("&Brightness:"), mBrightness);
    form->addRow(QString(), mInvert);

    mNatural = new PreviewBox(this);
    mNatural->setObjectName(QStringLiteral("ConvertedPicture"));
    mNatural->setFixedSize(kPictureWidth, kPictureHeight);
    mEnlarged = new PreviewBox(this);
    mEnlarged->setObjectName(QStringLiteral("ConvertedEnlarged"));
    mEnlarged->setFixedSize(3 * kPictureWidth, 3 * kPictureHeight);
    // What the picture becomes beside the picture itself, the choices under
    // both: the pane is no taller than it must be, so that the whole of it
    // shows on a small or scaled screen (640 x 512 logical pixels).
    auto* becomes = new QGridLayout;
    becomes->addWidget(new QLabel(tr("Becomes:"), this), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    becomes->addWidget(Framed(mNatural), 0, 1, Qt::AlignRight | Qt::AlignTop);
    becomes->addWidget(Framed(mEnlarged), 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(4);
    if (source)
        pictures->addWidget(source, 0, Qt::AlignTop);
    pictures->addLayout(becomes);
    pictures->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pictures);
    column->addLayout(form);
    ShowConverted();
}

QComboBox* ConvertPane::ChoiceBox(const char* name, const QStringList& names, int chosen)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(names);
    // Set before the signal is connected: TakeChoices() reads all the controls, and while the
    // constructor runs some of them are still null.
    box->setCurrentIndex(chosen);
    connect(box, &QComboBox::currentIndexChanged, this, &ConvertPane::TakeChoices);
    return box;
}

QSpinBox* ConvertPane::ToneBox(const char* name, int value)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(kToneMin, kToneMax);
    box->setSingleStep(5);
    // Follows setRange(), as a spin box starts with 0 to 99 and would cut a negative value to 0,
    // and comes before connect() for the same reason as in ChoiceBox().
    box->setValue(value);
    connect(box, &QSpinBox::valueChanged, this, &ConvertPane::TakeChoices);
    return box;
}

// Adding box to the frame's layout makes it the frame's child, although it was created as the
// pane's.
QWidget* ConvertPane::Framed(PreviewBox* box)
{
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(box);
    return frame;
}

void ConvertPane::SetSource(const QImage& source)
{
    mSource = source;
    if (!mSource.isNull() && mSource.format() != QImage::Format_RGB32)
        mSource = mSource.convertToFormat(QImage::Format_RGB32); // null when out of memory
    if (mSource.isNull()) {
        // Nothing to wait for: the boxes clear at once.
        mPending.stop();
        // Cleared together with the timer, so that Converting() is false and Converted() empty as
        // soon as SetSource() returns.
        mConverted.reset();
        ShowConverted();
        return;
    }
    // Until the timer fires, Converted() and the boxes still hold the previous result;
    // Converting() tells the caller so.
    mPending.start();
}

// Reads every control, whichever one changed. The choices are stored even without a source; only
// the conversion needs one.
void ConvertPane::TakeChoices()
{
    // The index is cast straight to the enum, so the names in the box must stand in the order of
    // its values.
    mChoices.scale = ConvertChoices::Scale(mScale->currentIndex());
    mChoices.levels = ConvertChoices::Levels(mLevels->currentIndex());
    mChoices.fit = ConvertChoices::Fit(mFit->currentIndex());
    mChoices.contrast = mContrast->value();
    mChoices.brightness = mBrightness->value();
    mChoices.invert = mInvert->isChecked();
    if (!mSource.isNull())
        mPending.start();
}

void ConvertPane::Convert()
{
    // Emptied first, so that a conversion that throws clears the boxes instead of leaving the old
    // picture beside the new choices.
    mConverted.reset();
    try {
        mConverted = ConvertPicture(mSource, mChoices);
    } catch (const std::bad_alloc&) {
        // A picture there is no memory to convert shows nothing.
    }
    ShowConverted();
}

void ConvertPane::ShowConverted()
{
    if (!mConverted) {
        mNatural->Clear();
        mEnlarged->Clear();
        return;
    }
    const QImage picture = PictureImage(*mConverted, 1);
    // Both boxes get the same image; the second is three times as wide and high, which makes the
    // enlargement.
    mNatural->StretchDraw(picture);
    mEnlarged->StretchDraw(picture);
}
