// Change picture's choices pane: every change of a choice, by its control's
// keys, shows at once in the pictures beside it, each the file converted with
// the choices of the moment.
#include "windowtest.h"

#include "testpictures.h"

#include "convertpane.h"
#include "filedialog.h"
#include "pictureconvert.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class ConvertPaneTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void theChoicesPaneShowsEveryChangeAtOnce();
};

void ConvertPaneTest::theChoicesPaneShowsEveryChangeAtOnce()
{
    OpenBase({7}, 0);
    const QImage source = Source();
    const QString path = SavePicture(QStringLiteral("source.png"), source);
    QVERIFY(!path.isEmpty());

    // Each step: the control changed, the key pressed on it, and the choices
    // it leaves.
    ConvertChoices expected;
    ConvertChoices average = expected;
    average.scale = ConvertChoices::Scale::Average;
    ConvertChoices diffuse = average;
    diffuse.levels = ConvertChoices::Levels::Diffuse;
    ConvertChoices contain = diffuse;
    contain.fit = ConvertChoices::Fit::Contain;
    ConvertChoices contrast = contain;
    contrast.contrast = 5;
    ConvertChoices brightness = contrast;
    brightness.brightness = -5;
    ConvertChoices inverted = brightness;
    inverted.invert = true;
    struct Step {
        const char* control;
        Qt::Key key;
        ConvertChoices choices;
    };
    const Step steps[] = {
        {"ConvertScale", Qt::Key_Down, average},         {"ConvertLevels", Qt::Key_Down, diffuse},
        {"ConvertFit", Qt::Key_Down, contain},           {"ConvertContrast", Qt::Key_Up, contrast},
        {"ConvertBrightness", Qt::Key_Down, brightness}, {"ConvertInvert", Qt::Key_Space, inverted},
    };

    QStringList failures;
    const auto fail = [&failures](const QString& what) {
        failures.append(what);
        return false;
    };
    ModalAnswers answers(mForm.get());
    answers.Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* pane = dialog ? dialog->findChild<ConvertPane*>() : nullptr;
        // The list or the detail view, whichever the dialog shows.
        auto* files =
            dialog ? dialog->findChild<QAbstractItemView*>(dialog->viewMode() == QFileDialog::Detail
                                                               ? QStringLiteral("treeView")
                                                               : QStringLiteral("listView"))
                   : nullptr;
        if (!pane || !files || !Activate(dialog))
            return fail(QStringLiteral("no dialog with a choices pane"));
        auto* natural = pane->findChild<PreviewBox*>(QStringLiteral("ConvertedPicture"));
        auto* enlarged = pane->findChild<PreviewBox*>(QStringLiteral("ConvertedEnlarged"));
        if (pane->Converted() || !natural || !enlarged)
            return fail(QStringLiteral("a picture shown before a file is under the cursor"));
        // The file clicked in the list, once the folder is read.
        dialog->setDirectory(mDir->path());
        auto* model = qobject_cast<QFileSystemModel*>(files->model());
        if (!model || !QTest::qWaitFor([&] {
                return files->visualRect(model->index(path)).isValid() &&
                       !files->visualRect(model->index(path)).isEmpty();
            }))
            return fail(QStringLiteral("the file is not listed"));
        // The picture is read and converted after the event that asked for
        // it: each check waits until both are done.
        const auto settled = [&] {
            return QTest::qWaitFor([&] {
                return !mForm->OpenPictureDialog1->ReadingPicture() && !pane->Converting();
            });
        };
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualRect(model->index(path)).center());
        PackedPicture shown = Converted(source, expected);
        if (!settled() || pane->Converted() != shown)
            return fail(QStringLiteral("the file under the cursor is not shown"));
        for (const Step& step : steps) {
            auto* control = pane->findChild<QWidget*>(QString::fromLatin1(step.control));
            if (!control)
                return fail(QString::fromLatin1(step.control) + QStringLiteral(" missing"));
            control->setFocus();
            QTest::keyClick(control, step.key);
            const PackedPicture now = Converted(source, step.choices);
            if (!settled() || mForm->Choices() != step.choices || now == shown ||
                pane->Converted() != now)
                return fail(QString::fromLatin1(step.control) + QStringLiteral(" not shown"));
            // Both boxes show it: natural size, and three times enlarged.
            const QImage picture = natural->Shown();
            if (LevelsShown(picture.convertToFormat(QImage::Format_RGB32), 1) != now ||
                LevelsShown(enlarged->Shown().convertToFormat(QImage::Format_RGB32), 3) != now)
                return fail(QString::fromLatin1(step.control) + QStringLiteral(" drawn wrong"));
            shown = now;
        }
        // Enter takes the file: the choices as they stand.
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setCompleter(nullptr);
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        return !dialog->isVisible() || fail(QStringLiteral("the dialog stayed open"));
    });
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY2(answers.Finished(), qPrintable(failures.join(QStringLiteral("; "))));
    QCOMPARE(mForm->Records().Record(0).PicData, Converted(source, inverted));

    // The choices hold: a dropped picture, the next Change picture, the pane
    // as it opens again.
    QCOMPARE(mForm->Choices(), inverted);
    QVERIFY(DragAndDrop(mForm->PaintBox1, QPoint(5, 5), *FileData({path})).dropped);
    QCOMPARE(mForm->Records().Record(0).PicData, Converted(source, inverted));
    auto* invert =
        mForm->OpenPictureDialog1->Dialog()->findChild<QCheckBox*>(QStringLiteral("ConvertInvert"));
    QVERIFY(invert && invert->isChecked());
}

QTEST_MAIN(ConvertPaneTest)
#include "../widgets/convertpane_test.moc"
