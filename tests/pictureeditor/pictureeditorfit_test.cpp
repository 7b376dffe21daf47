// The picture editor opened on the screens users have: within the screen's
// available area, with every control shown whole, at the screen scale the
// program runs with (QT_SCALE_FACTOR 1, 1.5 and 2; 1024 x 768 at 1 only).
#include "screenfit.h"

#include "editorchoices.h"
#include "picturecanvas.h"
#include "pictureeditor.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

qreal Scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

} // namespace

class PictureEditorFitTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void opensWithEveryControlReachable_data();
    void opensWithEveryControlReachable();
};

void PictureEditorFitTest::init()
{
    ForgetEditorChoices();
}

void PictureEditorFitTest::opensWithEveryControlReachable_data()
{
    QTest::addColumn<QSize>("screen"); // in device pixels
    QTest::addColumn<int>("zoom");     // chosen in an editor before; 0 for none

    const QString scale = QStringLiteral(" at scale %1").arg(Scale());
    QTest::newRow(qPrintable(QStringLiteral("1280 x 1024") + scale)) << QSize(1280, 1024) << 0;
    QTest::newRow(qPrintable(QStringLiteral("1280 x 1024, the largest zoom chosen before") + scale))
        << QSize(1280, 1024) << int(PictureCanvas::kMaxZoom);
    if (Scale() == 1) {
        QTest::newRow("1024 x 768 at scale 1") << QSize(1024, 768) << 0;
        QTest::newRow("1024 x 768 at scale 1, the largest zoom chosen before")
            << QSize(1024, 768) << int(PictureCanvas::kMaxZoom);
    }
}

void PictureEditorFitTest::opensWithEveryControlReachable()
{
    QFETCH(QSize, screen);
    QFETCH(int, zoom);

    if (zoom != 0) {
        EditorChoices chosen;
        chosen.zoom = zoom;
        RememberEditorChoices(chosen);
    }
    QScreen* shownOn = ScreenOfSize(screen);
    QVERIFY2(shownOn, "no such screen: is QT_QPA_PLATFORM given screens.json?");
    const auto window = WindowOn(shownOn);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    PictureEditor editor(PackedPicture{}, window.get());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.screen(), shownOn);
    const QStringList unreachable = Unreachable(&editor);
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QStringLiteral("; "))));
    if (zoom == 0) {
        // Opened at the largest zoom that lets it fit, the whole picture shown.
        const QSize canvas = editor.Canvas()->size();
        QCOMPARE(editor.Canvas()->visibleRegion().boundingRect().size(), canvas);
    } else {
        QCOMPARE(editor.Canvas()->Zoom(), zoom);
        return;
    }

    // For the eye: the editor as it opens there.
    editor.grab().save(QDir(QStringLiteral(SCREENSHOT_FOLDER))
                           .filePath(QStringLiteral("glintbook-pictureeditor-%1x%2-scale%3.png")
                                         .arg(screen.width())
                                         .arg(screen.height())
                                         .arg(Scale())));
}

QTEST_MAIN(PictureEditorFitTest)
#include "pictureeditorfit_test.moc"
