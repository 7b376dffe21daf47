// Change picture and the export dialogs on small and scaled screens: each
// opens within the screen's available area with every control reachable
// (inside the dialog, wholly shown, once its scroll area is scrolled to it),
// and the choices pane's result pictures are drawn by whole device pixels in
// the four greys. The program runs once for each screen, made by the
// offscreen platform's configuration file and QT_SCALE_FACTOR (see
// CMakeLists.txt); GLB_SCREEN names the screen it must find, in device
// pixels, so that a configuration that did not take fails instead of
// passing on Qt's default screen.
#include "windowtest.h"

#include "convertpane.h"
#include "filedialog.h"
#include "previewbox.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

namespace {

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

// What is wrong with control's place: empty when it lies wholly within its
// window, shown, after any scroll area holding it was scrolled to it.
QString Unreachable(QWidget* control)
{
    const QString name = control->objectName().isEmpty()
                             ? QString::fromLatin1(control->metaObject()->className())
                             : control->objectName();
    if (!control->isVisible())
        return name + QStringLiteral(" hidden");
    for (QWidget* above = control->parentWidget(); above; above = above->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(above))
            area->ensureWidgetVisible(control, 0, 0);
    const QRect shown = control->visibleRegion().boundingRect();
    if (shown != control->rect() || control->width() < control->minimumSizeHint().width() ||
        control->height() < control->minimumSizeHint().height())
        return QStringLiteral("%1 shown as %2,%3 %4x%5 of %6x%7")
            .arg(name)
            .arg(shown.x())
            .arg(shown.y())
            .arg(shown.width())
            .arg(shown.height())
            .arg(control->width())
            .arg(control->height());
    return {};
}

// The controls a user needs in a file dialog: name, type, the number choice
// and the choices pane where the dialog has them, and every button.
QList<QWidget*> Controls(QFileDialog& dialog)
{
    QList<QWidget*> controls;
    for (const char* name : {"fileNameEdit", "fileTypeCombo", "PicturePreview", "ConvertScale",
                             "ConvertLevels", "ConvertFit", "ConvertContrast", "ConvertBrightness",
                             "ConvertInvert", "ConvertedPicture", "ConvertedEnlarged"})
        if (auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name)))
            controls.append(control);
    for (auto* box : dialog.findChildren<QSpinBox*>())
        controls.append(box);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        for (QAbstractButton* button : buttons->buttons())
            controls.append(button);
    return controls;
}

QString Size(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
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

} // namespace

class DialogFitTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void theScreenIsTheOneAskedFor();
    void dialogsOpenWithinTheScreen_data();
    void dialogsOpenWithinTheScreen();
    void resultPicturesAreDrawnInTheFourGreys();
};

void DialogFitTest::theScreenIsTheOneAskedFor()
{
    // At a scale of 1.5 the screen's size in logical pixels is rounded.
    const QScreen* screen = mForm->screen();
    const QSizeF pixels = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
    const QStringList asked = qEnvironmentVariable("GLB_SCREEN").split(QLatin1Char('x'));
    QCOMPARE(asked.size(), 2);
    QVERIFY2(qAbs(pixels.width() - asked[0].toDouble()) < 1.5 &&
                 qAbs(pixels.height() - asked[1].toDouble()) < 1.5,
             qPrintable(Size(pixels.toSize())));
}

void DialogFitTest::dialogsOpenWithinTheScreen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Change picture") << "OpenPictureDialog1";
    QTest::newRow("Export picture") << "ExportDialog1";
    QTest::newRow("Export all pictures") << "ExportFolderDialog1";
}

void DialogFitTest::dialogsOpenWithinTheScreen()
{
    QFETCH(QString, dialog);
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);

    QStringList faults;
    ModalAnswers answers(mForm.get());
    answers.Do([&](QWidget* widget) {
        auto* shown = qobject_cast<QFileDialog*>(widget);
        if (!shown || shown->objectName() != dialog || !QTest::qWaitForWindowExposed(shown))
            return false;
        const QRect screen = shown->screen()->availableGeometry();
        if (!screen.contains(shown->frameGeometry()))
            faults.append(QStringLiteral("the dialog, %1 at %2,%3, is not within the screen's %4")
                              .arg(Size(shown->frameGeometry().size()))
                              .arg(shown->frameGeometry().x())
                              .arg(shown->frameGeometry().y())
                              .arg(Size(screen.size())));
        const QList<QWidget*> controls = Controls(*shown);
        if (controls.size() < 4)
            faults.append(QStringLiteral("controls missing"));
        for (QWidget* control : controls)
            if (const QString fault = Unreachable(control); !fault.isEmpty())
                faults.append(fault);
        // For the eye: the dialog as it opened on this screen.
        shown->grab().save(QStringLiteral(SCREENSHOT_DIR "/glintbook-%1-%2-x%3.png")
                               .arg(dialog, qEnvironmentVariable("GLB_SCREEN"),
                                    qEnvironmentVariable("QT_SCALE_FACTOR")));
        shown->reject();
        return true;
    });
    if (dialog == QStringLiteral("OpenPictureDialog1"))
        QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    else if (dialog == QStringLiteral("ExportDialog1"))
        mForm->ExportPicture1->trigger();
    else
        mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void DialogFitTest::resultPicturesAreDrawnInTheFourGreys()
{
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);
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
            const QSize expected = box->size() * shown->devicePixelRatio();
            if (drawn.size() != expected)
                faults.append(
                    QStringLiteral("%1 drawn at %2, not %3")
                        .arg(QString::fromLatin1(name), Size(drawn.size()), Size(expected)));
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
        // For the eye: the dialog with a picture and its result.
        shown->grab().save(
            QStringLiteral(SCREENSHOT_DIR "/glintbook-changepicture-%1-x%2.png")
                .arg(qEnvironmentVariable("GLB_SCREEN"), qEnvironmentVariable("QT_SCALE_FACTOR")));
        shown->reject();
        return true;
    });
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY(answers.Finished());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(DialogFitTest)
#include "dialogfit_test.moc"
