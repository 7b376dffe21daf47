// Every dialog of the program opened on the screens users have: within the
// screen's available area, with every control shown whole (once a scroll
// area holding it is scrolled to it), at the screen scale the program runs
// with (QT_SCALE_FACTOR 1, 1.5 and 2 on a 1280 x 1024 screen; 1024 x 768 at
// 1 only; the screens of screens.json, see screenfit.h). The choices pane's
// result pictures are drawn in the four greys. The picture editor has a test
// of its own (pictureeditorfit_test.cpp).
#include "windowtest.h"

#include "convertpane.h"
#include "filedialog.h"
#include "overviewactions.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "previewbox.h"
#include "screenfit.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

qreal Scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The screens in device pixels: 1280 x 1024 and 1600 x 1000 at every scale,
// 1024 x 768 at scale 1 only (scaled, it is smaller than any dialog's least).
std::vector<QSize> Screens()
{
    std::vector<QSize> screens = {{1280, 1024}, {1600, 1000}};
    if (Scale() == 1)
        screens.push_back({1024, 768});
    return screens;
}

// The four greys a record's picture is made of.
bool IsOneOfTheGreys(QRgb pixel)
{
    for (const int grey : {0, 128, 192, 255})
        if (pixel == qRgb(grey, grey, grey))
            return true;
    return false;
}

// A picture every conversion turns into all four greys: a gradient from
// black to white across it.
QImage Gradient()
{
    QImage image(160, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 159, x * 255 / 159, x * 255 / 159));
    return image;
}

// Puts the cursor on path in the dialog's list with a click, as a user does;
// false when the file is not listed.
bool ClickFile(QFileDialog& dialog, const QString& path)
{
    auto* files = dialog.findChild<QAbstractItemView*>(dialog.viewMode() == QFileDialog::Detail
                                                           ? QStringLiteral("treeView")
                                                           : QStringLiteral("listView"));
    auto* model = files ? qobject_cast<QFileSystemModel*>(files->model()) : nullptr;
    if (!model)
        return false;
    dialog.setDirectory(QFileInfo(path).path());
    const auto place = [&] { return files->visualRect(model->index(path)); };
    if (!QTest::qWaitFor([&] { return !place().isEmpty(); }))
        return false;
    files->scrollTo(model->index(path));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, place().center());
    return true;
}

// How each dialog is opened, as a user opens it.
const std::map<QString, std::function<void(TForm1&)>>& Openers()
{
    static const std::map<QString, std::function<void(TForm1&)>> openers = {
        {QStringLiteral("Change picture"),
         [](TForm1& form) { QTest::mouseClick(form.BtnChangePicture, Qt::LeftButton); }},
        {QStringLiteral("Open"), [](TForm1& form) { form.Open1->trigger(); }},
        {QStringLiteral("Save As"), [](TForm1& form) { form.SaveAs1->trigger(); }},
        {QStringLiteral("Import old base"), [](TForm1& form) { form.Importoldbase1->trigger(); }},
        {QStringLiteral("Import pictures"), [](TForm1& form) { form.ImportPictures1->trigger(); }},
        {QStringLiteral("Export picture"), [](TForm1& form) { form.ExportPicture1->trigger(); }},
        {QStringLiteral("Export all pictures"),
         [](TForm1& form) { form.ExportAllPictures1->trigger(); }},
        {QStringLiteral("Go to ID"), [](TForm1& form) { form.GoToID1->trigger(); }},
        {QStringLiteral("About"), [](TForm1& form) { form.About1->trigger(); }},
        {QStringLiteral("Set IDs"),
         [](TForm1& form) {
             form.Overview1->trigger();
             form.Overview()->Commands().SetIDs->trigger();
         }},
        {QStringLiteral("Export selected pictures"),
         [](TForm1& form) {
             form.Overview1->trigger();
             form.Overview()->Commands().ExportSelected->trigger();
         }},
    };
    return openers;
}

} // namespace

class DialogFitTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void dialogsOpenWithinTheScreen_data();
    void dialogsOpenWithinTheScreen();
    void theOverviewOpensWithinTheScreen_data();
    void theOverviewOpensWithinTheScreen();
    void resultPicturesAreDrawnInTheFourGreys();

private:
    // The main window on the screen of this size, with a record selected.
    bool PutOn(QSize screen);
};

bool DialogFitTest::PutOn(QSize pixels)
{
    QScreen* screen = ScreenOfSize(pixels);
    if (!screen)
        return false;
    mForm->windowHandle()->setScreen(screen);
    mForm->move(screen->availableGeometry().topLeft() + QPoint(20, 40));
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);
    return mForm->screen() == screen;
}

void DialogFitTest::dialogsOpenWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen"); // in device pixels
    QTest::addColumn<QString>("dialog");
    for (const QSize screen : Screens())
        for (const auto& [dialog, open] : Openers())
            QTest::addRow("%s on %dx%d at scale %g", qPrintable(dialog), screen.width(),
                          screen.height(), Scale())
                << screen << dialog;
}

void DialogFitTest::dialogsOpenWithinTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, dialog);
    QVERIFY(PutOn(screen));

    QStringList faults;
    ModalAnswers answers(mForm.get());
    answers.Do([&](QWidget* shown) {
        if (!QTest::qWaitForWindowExposed(shown))
            return false;
        faults = Unreachable(shown);
        if (shown->screen() != mForm->screen())
            faults << QStringLiteral("on another screen than its window");
        // What a picture becomes shows whole, with no scrolling.
        for (const PreviewBox* result : shown->findChildren<PreviewBox*>())
            if (result->visibleRegion().boundingRect() != result->rect())
                faults << result->objectName() + QStringLiteral(" is not shown whole");
        // For the eye: the dialog as it opened on this screen.
        shown->grab().save(QStringLiteral(SCREENSHOT_DIR "/glintbook-fit-%1-%2x%3-x%4.png")
                               .arg(dialog)
                               .arg(screen.width())
                               .arg(screen.height())
                               .arg(Scale()));
        shown->close();
        return true;
    });
    Openers().at(dialog)(*mForm);
    QVERIFY(answers.Finished());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void DialogFitTest::theOverviewOpensWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize screen : Screens())
        QTest::addRow("%d x %d", screen.width(), screen.height()) << screen;
}

void DialogFitTest::theOverviewOpensWithinTheScreen()
{
    QFETCH(QSize, screen);
    QVERIFY(PutOn(screen));
    QTest::keyClick(mForm.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    OverviewWindow* overview = mForm->Overview();
    QVERIFY(overview && QTest::qWaitForWindowExposed(overview));
    const QStringList faults = Unreachable(overview);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // It takes the same share of the screen at every scale: four fifths of
    // its available area in logical pixels, whatever the main window's size.
    const QRect available = overview->screen()->availableGeometry();
    QVERIFY2(qAbs(overview->width() - available.width() * 4 / 5) <= 1 &&
                 qAbs(overview->height() - available.height() * 4 / 5) <= 1,
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                            .arg(overview->width())
                            .arg(overview->height())
                            .arg(available.width())
                            .arg(available.height())));
}

void DialogFitTest::resultPicturesAreDrawnInTheFourGreys()
{
    QVERIFY(PutOn({1280, 1024}));
    const QString path = Path(QStringLiteral("gradient.png"));
    QVERIFY(Gradient().save(path));

    QStringList faults;
    ModalAnswers answers(mForm.get());
    answers.Do([&](QWidget* widget) {
        auto* shown = qobject_cast<QFileDialog*>(widget);
        auto* pane = shown ? shown->findChild<ConvertPane*>() : nullptr;
        if (!pane || !QTest::qWaitForWindowExposed(shown))
            return false;
        if (!ClickFile(*shown, path) || !QTest::qWaitFor([&] {
                return !mForm->OpenPictureDialog1->ReadingPicture() && !pane->Converting() &&
                       pane->Converted();
            }))
            faults.append(QStringLiteral("no result shown"));
        for (const char* name : {"ConvertedPicture", "ConvertedEnlarged"}) {
            auto* box = pane->findChild<PreviewBox*>(QString::fromLatin1(name));
            const QImage drawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QSet<QRgb> seen;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    seen.insert(drawn.pixel(x, y));
            for (const QRgb pixel : seen)
                if (!IsOneOfTheGreys(pixel))
                    faults.append(QStringLiteral("%1 has a pixel %2")
                                      .arg(QString::fromLatin1(name))
                                      .arg(pixel, 8, 16, QLatin1Char('0')));
            if (seen.size() != 4)
                faults.append(QStringLiteral("%1 shows %2 greys, not 4")
                                  .arg(QString::fromLatin1(name))
                                  .arg(seen.size()));
        }
        shown->reject();
        return true;
    });
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY(answers.Finished());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(DialogFitTest)
#include "dialogfit_test.moc"
