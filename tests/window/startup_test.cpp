// Program start when the compression library's check fails: the real program
// start, linked with a failing check that reports what it sees.
#include <QMessageBox>
#include <QProcess>
#include <QTest>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void failingCheckShowsTheBoxAndEndsWithExitCodeOne();
};

void StartupTest::failingCheckShowsTheBoxAndEndsWithExitCodeOne()
{
    QProcess program;
    program.start(QStringLiteral(FAILING_PROGRAM), QStringList());
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);

    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The message box is the only window the program ever showed.
    QCOMPARE(lines.filter(QStringLiteral("shown: ")),
             QStringList{QStringLiteral("shown: QMessageBox")});
    QVERIFY(lines.contains(QStringLiteral("caption: GLB New")));
    QVERIFY(lines.contains(QStringLiteral("text: Can not init LZO library")));
    QVERIFY(lines.contains(QStringLiteral("icon: %1").arg(int(QMessageBox::Critical))));
    QVERIFY(lines.contains(QStringLiteral("buttons: %1").arg(int(QMessageBox::Ok))));
    QVERIFY(lines.contains(QStringLiteral("owner: none")));
    QVERIFY(lines.contains(QStringLiteral("answered: OK")));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
