// Change picture's dialog as users run it, on the offscreen platform: the
// window's own dialog, opened by its own command and left open while every
// benchmark runs, the cursor put on a file in its list as a click does.
//
// preview: a large photo-like PNG and JPEG, each until the preview shows it,
// against Qt's reader reading the same file at the preview's size. The
// cursor moves between two copies of the picture, so that every round is a
// file not read before, as when the user walks through a folder; for the
// PNG the whole picture the choices pane needs comes from the same read and
// is part of the product's cost. The side is 8,000, or the largest below it
// whose picture lies within the allocation limit (Qt 6.4's 128 MiB allows
// 5,700): a larger one is refused unread, which measures no reading.
//
// choices: one step of the contrast spin box with a 4,000 x 4,000 picture
// under the cursor and scale "average", levels "diffuse" chosen, until the
// result shows, against ImportPicture of the decoded picture with the same
// choices; the result is checked to be Change picture's.

#include "convertpane.h"
#include "filedialog.h"
#include "picturefile.h"
#include "qlrecord.h"
#include "ratiorun.h"
#include "tform1.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

constexpr int kLargestSide = 8000;
constexpr int kChoicesSide = 4000;
// The preview label's inside: the box the preview is read for.
const QSize kPreviewBox(146, 146);

// The largest square side up to 8,000, in hundreds, whose picture lies within
// the allocation limit Change picture holds pictures to: larger ones are
// refused unread, which is no measure of reading.
int PreviewSide()
{
    int side = kLargestSide;
    while (side > 100 && !WithinPictureLimit(QSize(side, side)))
        side -= 100;
    return side;
}

// A photo-like scene: broad soft gradients, a lit ball, fine grain.
QImage PhotoLike(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-6, 6);
    const double ball = side * 0.3;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double dx = x - side * 0.55;
            const double dy = y - side * 0.45;
            const double inBall = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) / ball);
            const int light = int(200 * inBall);
            const int sky = int(90 + 60 * std::sin(x * 6.0 / side) * std::cos(y * 4.0 / side));
            const auto channel = [&](int base) { return std::clamp(base + grain(random), 0, 255); };
            row[x] = qRgb(channel(sky + light), channel(sky / 2 + light), channel(160 - sky / 3));
        }
    }
    return image;
}

struct Inputs {
    QTemporaryDir folder;
    int previewSide = PreviewSide();
    QStringList png;  // two copies of one picture
    QStringList jpeg; // the same
    QString choices;

    Inputs()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        const QImage large = PhotoLike(previewSide);
        SaveTwice(large, "png", png);
        SaveTwice(large, "jpg", jpeg);
        choices = folder.filePath(QStringLiteral("choices.png"));
        if (!PhotoLike(kChoicesSide).save(choices))
            throw std::runtime_error("the choices picture was not written");
        std::fprintf(stderr, "preview: pictures of %d x %d (the largest within the limit)\n",
                     previewSide, previewSide);
    }

    void SaveTwice(const QImage& image, const char* format, QStringList& paths)
    {
        for (const char* name : {"a", "b"}) {
            paths.append(folder.filePath(QStringLiteral("%1.%2").arg(name, format)));
            if (!image.save(paths.back(), format, 90))
                throw std::runtime_error("an input picture was not written");
        }
    }
};

Inputs* gInputs = nullptr;
TForm1* gForm = nullptr;

// Handles events until done() holds, sleeping while there are none (a busy
// wait would take a core from the reads it waits for); false after ten
// seconds.
bool HandleEventsUntil(const std::function<bool()>& done)
{
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
    limit.start(10000);
    while (!done() && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The dialog's file list and model, once the folder of path is listed.
struct FileList {
    QAbstractItemView* view = nullptr;
    QFileSystemModel* model = nullptr;

    // Puts the cursor on path, as a click or an arrow key does.
    void MoveTo(const QString& path) const
    {
        view->selectionModel()->setCurrentIndex(model->index(path),
                                                QItemSelectionModel::ClearAndSelect);
    }
};

std::optional<FileList> ListOf(QFileDialog& dialog, const QString& path)
{
    FileList list;
    list.view = dialog.findChild<QAbstractItemView*>(dialog.viewMode() == QFileDialog::Detail
                                                         ? QStringLiteral("treeView")
                                                         : QStringLiteral("listView"));
    list.model = list.view ? qobject_cast<QFileSystemModel*>(list.view->model()) : nullptr;
    if (!list.model)
        return std::nullopt;
    dialog.selectNameFilter(QStringLiteral("All files (*.*)"));
    dialog.setDirectory(QFileInfo(path).path());
    if (!HandleEventsUntil([&] { return list.model->index(path).isValid(); }))
        return std::nullopt;
    return list;
}

// Runs body in Change picture's dialog, which stays open while the
// benchmarks run (see main), as a user's stays open while they look through
// a folder; then lets the dialog finish what it is reading, with the clock
// stopped, so that the other side of the ratio runs on a quiet process.
void InDialog(benchmark::State& state, const std::function<void(QFileDialog&)>& body)
{
    FileDialog* dialog = gForm->OpenPictureDialog1;
    if (!dialog->Dialog() || !dialog->Dialog()->isVisible()) {
        state.SkipWithError("no dialog");
        return;
    }
    body(*dialog->Dialog());
    if (!HandleEventsUntil([dialog] { return !dialog->ReadingPicture(); }))
        state.SkipWithError("the dialog never finished reading");
}

// ---- Preview ---------------------------------------------------------------

void PreviewInDialog(benchmark::State& state, const QStringList& paths)
{
    InDialog(state, [&](QFileDialog& dialog) {
        const std::optional<FileList> list = ListOf(dialog, paths[0]);
        auto* preview = dialog.findChild<QLabel*>(QStringLiteral("PicturePreview"));
        auto* size = dialog.findChild<QLabel*>(QStringLiteral("PicturePreviewSize"));
        if (!list || !preview || !size) {
            state.SkipWithError("no file list or preview");
            return;
        }
        const QString expected = QStringLiteral("(%1x%1)").arg(gInputs->previewSide);
        // Kept from one run of the benchmark to the next, so that every
        // round moves the cursor: the dialog keeps it where it was.
        static int next = 0;
        for (auto _ : state) {
            list->MoveTo(paths[next++ % 2]);
            if (!HandleEventsUntil(
                    [&] { return size->text() == expected && !preview->pixmap().isNull(); })) {
                state.SkipWithError("the preview did not show");
                break;
            }
        }
    });
}

void PreviewFloor(benchmark::State& state, const QStringList& paths)
{
    int next = 0;
    for (auto _ : state) {
        QImageReader reader(paths[next++ % 2]);
        reader.setScaledSize(PreviewSize(reader.size(), kPreviewBox));
        const QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("Qt did not read the picture");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void PreviewPng_product(benchmark::State& state)
{
    PreviewInDialog(state, gInputs->png);
}

void PreviewPng_floor(benchmark::State& state)
{
    PreviewFloor(state, gInputs->png);
}

void PreviewJpeg_product(benchmark::State& state)
{
    PreviewInDialog(state, gInputs->jpeg);
}

void PreviewJpeg_floor(benchmark::State& state)
{
    PreviewFloor(state, gInputs->jpeg);
}

// ---- Choices ---------------------------------------------------------------

// Scale "average", levels "diffuse": the choices whose conversion costs most.
ConvertChoices CostlyChoices(int contrast)
{
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    choices.contrast = contrast;
    return choices;
}

void Choices_product(benchmark::State& state)
{
    InDialog(state, [&](QFileDialog& dialog) {
        const std::optional<FileList> list = ListOf(dialog, gInputs->choices);
        auto* pane = dialog.findChild<ConvertPane*>();
        auto* scale = dialog.findChild<QComboBox*>(QStringLiteral("ConvertScale"));
        auto* levels = dialog.findChild<QComboBox*>(QStringLiteral("ConvertLevels"));
        auto* contrast = dialog.findChild<QSpinBox*>(QStringLiteral("ConvertContrast"));
        if (!list || !pane || !scale || !levels || !contrast) {
            state.SkipWithError("no file list or choices");
            return;
        }
        scale->setCurrentIndex(int(ConvertChoices::Scale::Average));
        levels->setCurrentIndex(int(ConvertChoices::Levels::Diffuse));
        contrast->setValue(0);
        list->MoveTo(gInputs->choices);
        const auto settled = [&] {
            return !gForm->OpenPictureDialog1->ReadingPicture() && !pane->Converting() &&
                   pane->Converted().has_value();
        };
        if (!HandleEventsUntil(settled)) {
            state.SkipWithError("the picture did not show");
            return;
        }
        bool up = true;
        for (auto _ : state) {
            if (up)
                contrast->stepUp();
            else
                contrast->stepDown();
            up = !up;
            if (!HandleEventsUntil(settled)) {
                state.SkipWithError("the result did not show");
                break;
            }
        }
        // Checked after the timed loop: the result is exactly Change picture's.
        TBitmap source = *ReadPictureFile(gInputs->choices);
        TQLRecord record;
        MakeBlankRecord(record);
        ImportPicture(source, record, gForm->Choices());
        if (gForm->Choices() != CostlyChoices(contrast->value()) ||
            pane->Converted() != record.PicData)
            state.SkipWithError("the pane shows another picture than Change picture makes");
    });
}

void Choices_floor(benchmark::State& state)
{
    std::optional<TBitmap> source = ReadPictureFile(gInputs->choices);
    if (!source) {
        state.SkipWithError("the picture did not read");
        return;
    }
    source->SetPixelFormat(TPixelFormat::pf24bit); // decoded once, as the pane holds it
    TQLRecord record;
    MakeBlankRecord(record);
    int step = 0;
    for (auto _ : state) {
        ImportPicture(*source, record, CostlyChoices(++step % 2 ? 5 : 0));
        benchmark::DoNotOptimize(record.PicData.data());
    }
}

} // namespace

BENCHMARK(PreviewPng_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PreviewPng_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PreviewJpeg_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PreviewJpeg_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Choices_product)->Unit(benchmark::kMillisecond);
BENCHMARK(Choices_floor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Inputs inputs; // made before any timing starts
    gInputs = &inputs;
    TForm1 form;
    form.show();
    QApplication::processEvents();
    gForm = &form;
    // Every benchmark runs inside Change picture's dialog, shown modally by
    // the window's own command path.
    int status = 1;
    QTimer::singleShot(0, [&] {
        status = RunRatioBenchmarks(argc, argv,
                                    {
                                        {"preview (PNG)", "PreviewPng_product", 1,
                                         "PreviewPng_floor", 1, 1.2, RatioGoal::Clock::Wall},
                                        {"preview (JPEG)", "PreviewJpeg_product", 1,
                                         "PreviewJpeg_floor", 1, 1.2, RatioGoal::Clock::Wall},
                                        {"choices", "Choices_product", 1, "Choices_floor", 1, 1.2},
                                    });
        if (QFileDialog* dialog = form.OpenPictureDialog1->Dialog())
            dialog->reject();
    });
    if (form.OpenPictureDialog1->Execute())
        return 2;
    return status;
}
