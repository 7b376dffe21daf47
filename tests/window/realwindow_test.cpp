// The editor in a real X window (run under Xvfb): the real program start,
// linked with a start-up check that runs the library's own check and then
// these tests inside the running program. The window opens a base through
// Open..., and a screenshot of the X window is checked pixel by pixel.
#include "windowtest.h"

#include "basefile.h"
#include "lzodll.h"
#include "ownerdrawlist.h"
#include "previewbox.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <lzoconf.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// A picture drawn as an outside image would be, then taken in through
// ImportPicture: scaled, greyed and reduced to the four levels.
std::unique_ptr<TQLRecord> DrawnRecord(int id, const std::function<void(QPainter&)>& draw)
{
    QImage image(96, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    auto record = std::make_unique<TQLRecord>();
    MakeBlankRecord(*record);
    record->ID = std::uint16_t(id);
    TBitmap source(image);
    ImportPicture(source, *record);
    return record;
}

void Glyph(QPainter& painter, const QString& text, QColor colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(80);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, 96, 100), Qt::AlignCenter, text);
}

bool WriteShowcaseBase(const QString& path)
{
    RecordVector records;
    records.Append(DrawnRecord(7, [](QPainter& p) {
        QRadialGradient light(QPointF(38, 38), 50);
        light.setColorAt(0, Qt::white);
        light.setColorAt(1, Qt::black);
        p.setBrush(light);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(8, 10, 80, 80));
    }));
    records.Append(DrawnRecord(42, [](QPainter& p) { Glyph(p, QStringLiteral("Q"), Qt::black); }));
    records.Append(DrawnRecord(108, [](QPainter& p) {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 18 : 46;
            const double angle = M_PI / 2 + i * M_PI / 5;
            const QPointF point(48 + radius * std::cos(angle), 52 - radius * std::sin(angle));
            i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        p.fillPath(star, QColor(128, 128, 128));
        p.setPen(QPen(Qt::black, 4));
        p.drawPath(star);
    }));
    records.Append(DrawnRecord(256, [](QPainter& p) {
        for (int band = 0; band < 4; ++band)
            p.fillRect(0, band * 25, 96, 25, QColor::fromHsv(0, 0, 255 - band * 85));
        Glyph(p, QStringLiteral("g"), Qt::white);
    }));
    records.Append(DrawnRecord(999, [](QPainter& p) {
        p.fillRect(0, 0, 96, 100, Qt::black);
        p.setBrush(QColor(192, 192, 192));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(14, 14, 68, 72), 14, 14);
        Glyph(p, QStringLiteral("L"), Qt::black);
    }));
    records.Append(DrawnRecord(1, [](QPainter& p) {
        QLinearGradient shade(0, 0, 96, 100);
        shade.setColorAt(0, Qt::black);
        shade.setColorAt(1, Qt::white);
        p.fillRect(0, 0, 96, 100, shade);
    }));
    BlockList blockIDs = {7, 42, 108, 999};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && SaveBase(file, records, blockIDs);
}

TForm1* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(widget))
            return form;
    return nullptr;
}

QImage Enlarged(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(picture.width() * 3, picture.height() * 3, Qt::IgnoreAspectRatio,
                Qt::FastTransformation);
}

} // namespace

class RealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hintsStayUpForAMinute();
    void screenshotOfTheWindowHoldingABase();

private:
    TForm1* mForm = nullptr;
    QTemporaryDir mDir;
};

void RealWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    mForm = MainWindow();
    QVERIFY(mForm);
    QVERIFY(QTest::qWaitForWindowExposed(mForm));
    QVERIFY(mDir.isValid());
}

void RealWindowTest::hintsStayUpForAMinute()
{
    QCOMPARE(mForm->LBQuillon->toolTipDuration(), 60000);
    QCOMPARE(mForm->LBBlockList->toolTipDuration(), 60000);
    QWidget* rows = mForm->LBBlockList->viewport();
    const QPoint at(30, 30);
    QHelpEvent rest(QEvent::ToolTip, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("[Del] - clear; [0]..[9] or [Enter] - edit ID"));
    // Qt's own pause for a hint this short is ten seconds.
    QTest::qWait(11000);
    QVERIFY(QToolTip::isVisible());
    QToolTip::hideText();
}

void RealWindowTest::screenshotOfTheWindowHoldingABase()
{
    const QString path = mDir.filePath(QStringLiteral("showcase.bin"));
    QVERIFY(WriteShowcaseBase(path));
    ModalAnswers answers(mForm);
    answers.TypeFileName(path);
    mForm->Open1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - showcase.bin"));
    QCOMPARE(mForm->Records().Count(), 6);
    ClickRow(mForm->LBQuillon, 1);
    mForm->LBBlockList->setFocus();
    QTest::qWait(300);

    // The window is centred on the screen and its client area is 490 x 371
    // below the menu.
    const QRect screen = mForm->screen()->availableGeometry();
    QVERIFY(qAbs(mForm->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(mForm->frameGeometry().center().y() - screen.center().y()) <= 1);
    const QImage shot =
        mForm->screen()->grabWindow(mForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(490, mForm->menuWidget()->height() + 371));
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_PATH)));

    // Each record's picture at (5, 5) in its row; the selected one three times
    // enlarged in the preview.
    for (int row = 0; row < 5; ++row) {
        const QPoint at = mForm->LBQuillon->viewport()->mapTo(
            mForm, mForm->LBQuillon->ItemRect(row).topLeft() + QPoint(5, 5));
        QVERIFY2(Holds(shot,
                       mForm->Records().Record(row).Image().convertToFormat(QImage::Format_RGB32),
                       at),
                 qPrintable(QString::number(row)));
    }
    const QPoint preview = mForm->PaintBox1->mapTo(mForm, QPoint(0, 0));
    QVERIFY(Holds(shot, Enlarged(mForm->Records().Record(1).Image()), preview));
}

// The start-up check of this program: the library's own, after which the
// tests run inside the started program. The program's exit code is the
// tests' result: the window is closed (exit code 0) only when all passed.
bool LzoLibraryUsable()
{
    if (lzo_init() != LZO_E_OK)
        return false;
    QTimer::singleShot(0, qApp, [] {
        RealWindowTest test;
        const int failed = QTest::qExec(&test, QStringList{QStringLiteral("test_realwindow")});
        if (failed != 0) {
            QCoreApplication::exit(1);
            return;
        }
        if (TForm1* form = MainWindow())
            form->Exit1->trigger();
    });
    return true;
}

#include "realwindow_test.moc"
