// Many picture files taken in at once: File > Import pictures... (Ctrl+Shift+I)
// through its dialog, and several picture files dropped on the overview and
// on the main list. The files go in in the order of their names as a person
// sorts them, through the conversion choices of the moment, with ID 0 or IDs
// counting up from a first ID; files that cannot be read are listed in one
// message with their reasons; more than five files show a progress dialog
// whose Cancel leaves the base as it was; and every import is one step of
// the history.
#include "windowtest.h"

#include "imagebytes.h"

#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A picture of its own for each n, with detail the conversion choices
// change: a gradient whose direction and shade follow n, and a disc.
QImage Drawing(int n)
{
    QImage image(120 + 7 * n, 90 + 5 * n, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, image.width() * (n % 3), image.height());
    shade.setColorAt(0, QColor::fromHsv(0, 0, 40 + (n * 37) % 200));
    shade.setColorAt(1, QColor::fromHsv(0, 0, 255 - (n * 53) % 200));
    painter.fillRect(image.rect(), shade);
    painter.setBrush(QColor::fromHsv(0, 0, (n * 71) % 256));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(20 + 9 * n, 30 + 4 * n), 15 + n, 12 + 2 * n);
    return image;
}

// The record Change picture makes of image with choices and the ID.
RecordContent Imported(const QImage& image, const ConvertChoices& choices, int id)
{
    TQLRecord record;
    MakeBlankRecord(record);
    TBitmap picture(image);
    ImportPicture(picture, record, choices);
    record.ID = std::uint16_t(id);
    return ContentOf(record);
}

ConvertChoices Fine()
{
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    choices.fit = ConvertChoices::Fit::Contain;
    choices.contrast = 30;
    return choices;
}

// A file whose reader waits in its open until the test lets it go on: a
// named pipe, as a file on a slow network share behaves. The reader then
// reads what the test writes.
class HeldFile {
public:
    explicit HeldFile(const QString& path) : mPath(path)
    {
        mMade = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    ~HeldFile() { Release({}); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Made() const { return mMade; }
    // Once its reader has opened it, gives the reader bytes and the end of
    // the file; false when no reader came within five seconds.
    bool Release(const QByteArray& bytes)
    {
        if (!mMade || mReleased)
            return mReleased;
        int fd = -1;
        // Opening for writing without waiting fails until a reader is there.
        if (!QTest::qWaitFor([&] {
                fd = ::open(QFile::encodeName(mPath).constData(), O_WRONLY | O_NONBLOCK);
                return fd >= 0;
            }))
            return false;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // A reader that gives up (a cancelled import) closes its end: the
        // rest is not wanted, which is no failure to write.
        const auto oldPipeAction = ::signal(SIGPIPE, SIG_IGN);
        bool written = true;
        for (qsizetype at = 0; written && at < bytes.size();) {
            const ssize_t step =
                ::write(fd, bytes.constData() + at, std::size_t(bytes.size() - at));
            if (step < 0 && errno == EPIPE)
                break;
            written = step > 0;
            at += step;
        }
        ::signal(SIGPIPE, oldPipeAction);
        ::close(fd);
        mReleased = true;
        return written;
    }

private:
    QString mPath;
    bool mMade = false;
    bool mReleased = false;
};

// Answers the Import pictures dialog: with firstID, "Number IDs from" turned
// on by its key (Alt+F) and the number typed; then the files typed into the name
// field, quoted, and Enter.
std::function<bool(QWidget*)> ImportAnswer(const QStringList& files, int firstID, QString* failure)
{
    return [=](QWidget* widget) {
        const auto fail = [failure](const QString& why) {
            *failure = why;
            return false;
        };
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* on =
            dialog ? dialog->findChild<QCheckBox*>(QStringLiteral("ImportPicturesDialog1NumberOn"))
                   : nullptr;
        auto* number =
            dialog ? dialog->findChild<QSpinBox*>(QStringLiteral("ImportPicturesDialog1Number"))
                   : nullptr;
        if (!name || !on || !number || !Activate(dialog))
            return fail(QStringLiteral("no Import pictures dialog"));
        if (dialog->windowTitle() != QStringLiteral("Import pictures"))
            return fail(dialog->windowTitle());

        if (on->isChecked() != (firstID >= 0)) {
            // The key clicks the box a moment later, as Qt shows a click.
            TypeKeys(QStringLiteral("{Alt+F}"));
            if (!QTest::qWaitFor([&] { return on->isChecked() == (firstID >= 0); }))
                return fail(QStringLiteral("Alt+F does not turn the number on"));
        }
        if (firstID >= 0) {
            // From the box, Tab goes on to its number.
            on->setFocus();
            TypeKeys(QStringLiteral("{Tab}"));
            if (QApplication::focusWidget() != number)
                return fail(QStringLiteral("Tab does not reach the number"));
            TypeKeys(QStringLiteral("{Ctrl+A}") + QString::number(firstID));
        }
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        QStringList quoted;
        for (const QString& file : files)
            quoted << QLatin1Char('"') + file + QLatin1Char('"');
        QTest::keyClicks(name, quoted.join(QLatin1Char(' ')));
        QTest::keyClick(name, Qt::Key_Return);
        return !dialog->isVisible() || fail(QStringLiteral("the dialog stayed open"));
    };
}

} // namespace

class ImportPicturesTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void filesGoInInTheOrderOfTheirNames_data();
    void filesGoInInTheOrderOfTheirNames();
    void badFilesAreListedWithTheirReasons();
    void manyBadFilesAreListedInTheDetails();
    void theProgressDialogShowsForMoreThanFiveFiles();
    void cancelLeavesTheBaseAsItWas();
    void filesDroppedGoInWhereTheyAreDropped_data();
    void filesDroppedGoInWhereTheyAreDropped();

private:
    // The files named, each a picture of its own (Drawing(i) for the i-th
    // name), written in the test's folder; their paths.
    QStringList WritePictures(const QStringList& names);
    // The base of pattern records with these IDs, with row selected.
    void OpenBase(const std::vector<int>& ids, int row);
};

QStringList ImportPicturesTest::WritePictures(const QStringList& names)
{
    QStringList paths;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = Path(names[i]);
        const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(Encoded(Drawing(i), format.constData())) <= 0)
            return {};
        paths << path;
    }
    return paths;
}

void ImportPicturesTest::OpenBase(const std::vector<int>& ids, int row)
{
    AddRecords(*mForm, ids);
    mForm->LBQuillon->setFocus();
    if (row >= 0)
        ClickRow(mForm->LBQuillon, row);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), row);
}

void ImportPicturesTest::filesGoInInTheOrderOfTheirNames_data()
{
    QTest::addColumn<QStringList>("names");   // as the files are given
    QTest::addColumn<QStringList>("ordered"); // as they go in
    QTest::addColumn<int>("firstID");         // -1: the number is off
    QTest::addColumn<std::vector<int>>("ids");
    QTest::addColumn<int>("selected"); // the row selected; -1: none

    QTest::newRow("numbers by their value")
        << QStringList{"10.png", "2.png", "1.png"} << QStringList{"1.png", "2.png", "10.png"} << -1
        << std::vector<int>{0, 0, 0} << 1;
    QTest::newRow("letters whatever their case")
        << QStringList{"b.png", "C.bmp", "A.png"} << QStringList{"A.png", "b.png", "C.bmp"} << -1
        << std::vector<int>{0, 0, 0} << 0;
    QTest::newRow("numbers inside names")
        << QStringList{"img10.png", "img9.png", "IMG1.png", "img100.png"}
        << QStringList{"IMG1.png", "img9.png", "img10.png", "img100.png"} << -1
        << std::vector<int>{0, 0, 0, 0} << -1;
    QTest::newRow("IDs from 100") << QStringList{"3.png", "1.png", "2.png"}
                                  << QStringList{"1.png", "2.png", "3.png"} << 100
                                  << std::vector<int>{100, 101, 102} << 2;
    QTest::newRow("IDs past 65535 go on from 0")
        << QStringList{"d.png", "c.png", "b.png", "a.png"}
        << QStringList{"a.png", "b.png", "c.png", "d.png"} << 65534
        << std::vector<int>{65534, 65535, 0, 1} << -1;
    QTest::newRow("one file, ID 0 typed")
        << QStringList{"only.png"} << QStringList{"only.png"} << 0 << std::vector<int>{0} << 0;
}

void ImportPicturesTest::filesGoInInTheOrderOfTheirNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    QFETCH(int, firstID);
    QFETCH(std::vector<int>, ids);
    QFETCH(int, selected);

    const QStringList paths = WritePictures(names);
    QCOMPARE(paths.size(), names.size());
    OpenBase({7, 8, 9}, selected);
    mForm->Choices() = Fine();
    const std::vector<RecordContent> before = Contents(*mForm);

    ModalAnswers answers(mForm.get());
    QString failure;
    answers.Do(ImportAnswer(paths, firstID, &failure));
    QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(answers.Finished(), qPrintable(failure));
    QVERIFY(PicturesTakenIn(*mForm));

    // In front of the selected record, at the end with none, each as Change
    // picture makes it of its file with the choices of the moment.
    std::vector<RecordContent> expected = before;
    const int at = selected < 0 ? int(before.size()) : selected;
    for (int i = 0; i < ordered.size(); ++i) {
        const QImage image = Drawing(int(names.indexOf(ordered[i])));
        expected.insert(expected.begin() + at + i, Imported(image, Fine(), ids[std::size_t(i)]));
    }
    QCOMPARE(Contents(*mForm), expected);
    // The choices make a difference here, so the pictures are theirs.
    QVERIFY(Imported(Drawing(0), Fine(), 0) != Imported(Drawing(0), ConvertChoices{}, 0));
    // Selected afterwards; one step, which undo takes back.
    QCOMPARE(mForm->LBQuillon->ItemIndex(), at);
    QCOMPARE(Steps(), 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Import pictures"));
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Contents(*mForm), before);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), selected);
}

void ImportPicturesTest::badFilesAreListedWithTheirReasons()
{
    QStringList paths = WritePictures({"1.png", "3.png"});
    QFile bad(Path(QStringLiteral("2.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a picture at all") > 0);
    bad.close();
    paths.insert(1, bad.fileName());
    OpenBase({7}, -1);

    ModalAnswers answers(mForm.get());
    QString failure;
    BoxSeen box;
    answers.Do(ImportAnswer(paths, -1, &failure)).PressOk(&box);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(PicturesTakenIn(*mForm));
    QVERIFY2(answers.Finished(), qPrintable(failure));

    // The good ones went in, in their order, as one step.
    QCOMPARE(Contents(*mForm),
             (std::vector<RecordContent>{ContentOf(*PatternRecord(7, 0)),
                                         Imported(Drawing(0), ConvertChoices{}, 0),
                                         Imported(Drawing(1), ConvertChoices{}, 0)}));
    QCOMPARE(Steps(), 1);
    // One message names the bad one and says why.
    QCOMPARE(box.title, QStringLiteral("Import pictures"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY(box.hasOwner);
    const QStringList lines = box.text.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("1 file could not be imported:"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("2.png: it is not a picture that can be read")),
             qPrintable(lines[1]));
}

void ImportPicturesTest::manyBadFilesAreListedInTheDetails()
{
    // Twelve files that are no pictures and a good one: more than five, so
    // the progress dialog shows while the files are read; it is held open
    // by the first file until the test lets it go on.
    QStringList paths = WritePictures({"good.png"});
    HeldFile held(Path(QStringLiteral("00.png")));
    QVERIFY(held.Made());
    paths << Path(QStringLiteral("00.png"));
    for (int i = 1; i <= 12; ++i) {
        QFile bad(Path(QStringLiteral("bad%1.png").arg(i)));
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("no") > 0);
        paths << bad.fileName();
    }
    OpenBase({7}, 0);

    ModalAnswers answers(mForm.get());
    QString failure;
    QMessageBox* shown = nullptr;
    QString details;
    answers.Do(ImportAnswer(paths, -1, &failure))
        .Do([&](QWidget* widget) {
            // Let go; the dialog closes by itself once every file is read,
            // and the list of refusals comes after it.
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            return progress && held.Release(Encoded(Drawing(5), "png"));
        })
        .Do([&](QWidget* widget) {
            shown = qobject_cast<QMessageBox*>(widget);
            if (!shown)
                return false;
            details = shown->detailedText();
            failure = shown->text();
            QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
            return !shown->isVisible();
        });
    QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(PicturesTakenIn(*mForm));
    QVERIFY2(answers.Finished(), qPrintable(failure));

    // The held file was read once let go, in its place by name.
    QCOMPARE(Contents(*mForm),
             (std::vector<RecordContent>{Imported(Drawing(5), ConvertChoices{}, 0),
                                         Imported(Drawing(0), ConvertChoices{}, 0),
                                         ContentOf(*PatternRecord(7, 0))}));
    // Ten named in the text, in the order of the names, the rest in the
    // details, which list all twelve.
    const QStringList lines = failure.split(u'\n');
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.front(), QStringLiteral("12 files could not be imported:"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("bad1.png: ")), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(QStringLiteral("bad2.png: ")), qPrintable(lines[2]));
    QVERIFY2(lines[10].startsWith(QStringLiteral("bad10.png: ")), qPrintable(lines[10]));
    QCOMPARE(lines.back(), QStringLiteral("... and 2 more (see the details)."));
    QCOMPARE(details.split(u'\n').size(), 12);
    QVERIFY(details.contains(QStringLiteral("bad12.png: ")));
}

void ImportPicturesTest::theProgressDialogShowsForMoreThanFiveFiles()
{
    // Five files show no progress dialog (ModalAnswers would meet it).
    const QStringList five = WritePictures({"1.png", "2.png", "3.png", "4.png", "5.png"});
    OpenBase({7}, -1);
    {
        ModalAnswers answers(mForm.get());
        QString failure;
        answers.Do(ImportAnswer(five, -1, &failure));
        QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(PicturesTakenIn(*mForm));
        QVERIFY2(answers.Finished(), qPrintable(failure));
    }
    QCOMPARE(mForm->Records().Count(), 6);

    // Six do; it counts the files and goes once they are all in. The first
    // is held from the moment the dialog has taken its name: the dialog lists
    // no named pipe, and a name it does not list is lost once it has files
    // of the last import selected.
    const QString first = WritePictures({"0.png"}).value(0);
    std::optional<HeldFile> held;
    const QStringList six = QStringList{first} + five;
    ModalAnswers answers(mForm.get());
    QString failure;
    int maximum = -1;
    QString title;
    const auto chosen = ImportAnswer(six, 40, &failure);
    answers
        .Do([&](QWidget* widget) {
            if (!chosen(widget) || !QFile::remove(first))
                return false;
            held.emplace(first);
            return held->Made();
        })
        .Do([&](QWidget* widget) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (!progress)
                return false;
            maximum = progress->maximum();
            title = progress->windowTitle();
            if (progress->value() >= maximum || !held || !held->Release(Encoded(Drawing(9), "png")))
                return false;
            const QPointer<QProgressDialog> open(progress);
            return QTest::qWaitFor([&] { return !open || !open->isVisible(); });
        });
    QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(PicturesTakenIn(*mForm));
    QVERIFY2(answers.Finished(), qPrintable(failure));
    QCOMPARE(maximum, 6);
    QCOMPARE(title, QStringLiteral("Import pictures"));
    // In front of the records imported first, which were left selected.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 40, 41, 42, 43, 44, 45, 0, 0, 0, 0, 0}));
    QCOMPARE(Contents(*mForm)[1], Imported(Drawing(9), ConvertChoices{}, 40));
    QCOMPARE(Steps(), 2);
}

void ImportPicturesTest::cancelLeavesTheBaseAsItWas()
{
    const QStringList paths =
        WritePictures({"1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png"});
    HeldFile held(Path(QStringLiteral("0.png")));
    QVERIFY(held.Made());
    OpenBase({7, 8}, 1);
    const std::vector<RecordContent> before = Contents(*mForm);

    ModalAnswers answers(mForm.get());
    QString failure;
    answers.Do(ImportAnswer(QStringList{Path(QStringLiteral("0.png"))} + paths, -1, &failure))
        .Do([&](QWidget* widget) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            auto* cancel = progress ? progress->findChild<QPushButton*>() : nullptr;
            if (!cancel || cancel->text() != QStringLiteral("Cancel"))
                return false;
            QTest::mouseClick(cancel, Qt::LeftButton);
            // The held read goes on to its end, and is thrown away.
            return held.Release(Encoded(Drawing(9), "png"));
        });
    QTest::keyClick(mForm->LBQuillon, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(PicturesTakenIn(*mForm));
    QVERIFY2(answers.Finished(), qPrintable(failure));
    // Nothing taken in, nothing in the history, no message.
    QCOMPARE(Contents(*mForm), before);
    QCOMPARE(Steps(), 0);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
    QVERIFY(!mForm->findChild<QProgressDialog*>());
}

void ImportPicturesTest::filesDroppedGoInWhereTheyAreDropped_data()
{
    // Where: "overview N left|right" on the left or right half of the cell
    // of row N, "overview end" below the last cell, "list N" on row N of the
    // main list, "list end" below its last row.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered"); // as they go in
    QTest::addColumn<int>("at");              // the row the first record lands in
    QTest::addColumn<QString>("undo");

    const QStringList three = {"p10.png", "X.png", "p2.png"};
    const QStringList sorted = {"p2.png", "p10.png", "X.png"};
    QTest::newRow("overview: in front of a cell")
        << "overview 2 left" << three << sorted << 2 << "&Undo Drop pictures";
    QTest::newRow("overview: behind a cell")
        << "overview 2 right" << three << sorted << 3 << "&Undo Drop pictures";
    QTest::newRow("overview: below the cells")
        << "overview end" << three << sorted << 5 << "&Undo Drop pictures";
    QTest::newRow("overview: one file") << "overview 0 left" << QStringList{"one.png"}
                                        << QStringList{"one.png"} << 0 << "&Undo Drop picture";
    QTest::newRow("list: on a row") << "list 1" << three << sorted << 1 << "&Undo Drop pictures";
    // Below the rows of the list: drops_test, with a list that has room
    // below its rows (here five rows fill it).
    QTest::newRow("list: a bad file among them")
        << "list 0" << QStringList{"p1.png", "bad.png", "p0.png"} << QStringList{"p0.png", "p1.png"}
        << 0 << "&Undo Drop pictures";
}

void ImportPicturesTest::filesDroppedGoInWhereTheyAreDropped()
{
    QFETCH(QString, where);
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    QFETCH(int, at);
    QFETCH(QString, undo);

    QStringList paths = WritePictures(names);
    const qsizetype bad = names.indexOf(QStringLiteral("bad.png"));
    if (bad >= 0) {
        QFile file(paths[bad]);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("no") > 0);
    }
    OpenBase({1, 2, 3, 4, 5}, 4);
    mForm->Choices() = Fine();
    const std::vector<RecordContent> before = Contents(*mForm);
    OverviewWindow* overview = OpenOverview(*mForm);
    QVERIFY(overview);
    OverviewGrid* grid = overview->Grid();

    const QStringList parts = where.split(u' ');
    QWidget* onto = nullptr;
    QPoint point;
    if (parts[0] == QStringLiteral("overview")) {
        onto = grid->viewport();
        if (parts[1] == QStringLiteral("end")) {
            const QRect last = CellRect(grid, 4);
            point = QPoint(last.center().x(), last.bottom() + 10);
        } else {
            const QRect cell = CellRect(grid, parts[1].toInt());
            point = QPoint(parts[2] == QStringLiteral("left") ? cell.left() + 5 : cell.right() - 5,
                           cell.center().y());
        }
    } else {
        QVERIFY(Activate(mForm.get()));
        OwnerDrawList* list = mForm->LBQuillon;
        onto = list->viewport();
        point = list->ItemRect(parts[1].toInt()).center();
    }
    ModalAnswers answers(onto->window());
    BoxSeen box;
    if (bad >= 0)
        answers.PressOk(&box);
    const auto data = FileData(paths);
    const DropSeen outcome = DragAndDrop(onto, point, *data);
    QVERIFY(outcome.dropped);
    QCOMPARE(outcome.to, onto);
    QVERIFY(PicturesTakenIn(*mForm));
    QVERIFY(answers.Finished());

    // The files in the order of their names, through the choices, ID 0.
    std::vector<RecordContent> expected = before;
    for (int i = 0; i < ordered.size(); ++i)
        expected.insert(expected.begin() + at + i,
                        Imported(Drawing(int(names.indexOf(ordered[i]))), Fine(), 0));
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(Steps(), 1);
    QCOMPARE(mForm->Undo1->text(), undo);
    if (bad >= 0)
        QVERIFY2(box.text.contains(QStringLiteral("bad.png: ")), qPrintable(box.text));
    // Both windows show the records dropped selected, the first current.
    QCOMPARE(grid->SelectedRows().front(), at);
    QCOMPARE(int(grid->SelectedRows().size()), int(ordered.size()));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), at);

    QVERIFY(Activate(mForm.get()));
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Contents(*mForm), before);
}

QTEST_MAIN(ImportPicturesTest)
#include "importpictures_test.moc"
