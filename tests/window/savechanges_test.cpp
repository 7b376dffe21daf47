// The question before a base with unsaved changes is set aside: New, Open...,
// Import old base..., a dropped base and the end of the program (Exit, Alt+X,
// the window's close button) ask "Save changes to NAME?"; Save saves as Save
// does, Discard goes on, Cancel leaves everything as it was. Without unsaved
// changes nothing asks. Answered through real keys and clicks; the base in
// the window and the file on the disk are compared after each answer.
#include "windowtest.h"

#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using Answer = QMessageBox::StandardButton;

} // namespace

class SaveChangesTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void eachCommandAsksAndFollowsTheAnswer_data();
    void eachCommandAsksAndFollowsTheAnswer();
    void noQuestionWithoutUnsavedChanges_data();
    void noQuestionWithoutUnsavedChanges();
    void saveThatDoesNotKeepTheBaseWholeCancels_data();
    void saveThatDoesNotKeepTheBaseWholeCancels();
    void questionButtons();
    void saveAsAsksBeforeReplacingAFile();

private:
    // Every test starts from the window bound to a base of its own.
    void OpenBoundBase();
    // Starts the command as a user does; with dialogs, the answers for the
    // file dialog it opens once it goes on are queued in answers first.
    void Run(const QString& command, ModalAnswers& answers, bool dialogs = true);
    // What the window holds once the command went on.
    std::vector<int> IdsAfter(const QString& command) const;

    QString mBound;   // the base the window is bound to: 1, 2, 3
    QString mOther;   // a base to open or drop: 7, 8
    QString mOldBase; // an old base to import: 4, 5
};

void SaveChangesTest::OpenBoundBase()
{
    mBound = Path(QStringLiteral("bound.bin"));
    mOther = Path(QStringLiteral("other.bin"));
    mOldBase = Path(QStringLiteral("old.bin"));
    QVERIFY(WriteBase(mBound, {1, 2, 3}));
    QVERIFY(WriteBase(mOther, {7, 8}));
    QVERIFY(WriteOldBase(mOldBase, {4, 0, 5}));
    QVERIFY(OpenThroughDialog(*mForm, mBound));
}

void SaveChangesTest::Run(const QString& command, ModalAnswers& answers, bool dialogs)
{
    OwnerDrawList* list = mForm->LBQuillon;
    list->setFocus();
    if (command == QLatin1String("New")) {
        QTest::keyClick(list, Qt::Key_N, Qt::ControlModifier);
    } else if (command == QLatin1String("Open...")) {
        if (dialogs)
            answers.TypeFileName(mOther);
        QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
    } else if (command == QLatin1String("Import old base...")) {
        if (dialogs)
            answers.TypeFileName(mOldBase);
        QTest::keyClick(list, Qt::Key_I, Qt::ControlModifier);
    } else if (command == QLatin1String("a dropped base")) {
        const auto data = FileData({mOther});
        QVERIFY(DragAndDrop(list->viewport(), QPoint(10, 10), *data).dropped);
    } else if (command == QLatin1String("Alt+X")) {
        QTest::keyClick(list, Qt::Key_X, Qt::AltModifier);
    } else if (command == QLatin1String("the close button")) {
        // As the window manager asks a window to close.
        mForm->windowHandle()->close();
    } else {
        QFAIL("unknown command");
    }
}

std::vector<int> SaveChangesTest::IdsAfter(const QString& command) const
{
    if (command == QLatin1String("New"))
        return {};
    if (command == QLatin1String("Import old base..."))
        return {4, 5};
    return {7, 8};
}

void SaveChangesTest::eachCommandAsksAndFollowsTheAnswer_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Answer>("answer");
    const char* commands[] = {"New",   "Open...",         "Import old base...", "a dropped base",
                              "Alt+X", "the close button"};
    const std::pair<const char*, Answer> answers[] = {{"Save", QMessageBox::Save},
                                                      {"Discard", QMessageBox::Discard},
                                                      {"Cancel", QMessageBox::Cancel}};
    for (const char* command : commands)
        for (auto [name, answer] : answers)
            QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command) << answer;
}

void SaveChangesTest::eachCommandAsksAndFollowsTheAnswer()
{
    OpenBoundBase();
    QFETCH(QString, command);
    QFETCH(Answer, answer);
    // An unsaved change: a fourth record, ID 9.
    QTest::keyClick(mForm->LBQuillon, Qt::Key_End);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_D, Qt::ControlModifier);
    mForm->Base().SetIDs({3}, {9}, QStringLiteral("Change ID"));
    const std::vector<int> edited{1, 2, 3, 9};
    QCOMPARE(RowIDs(*mForm), edited);

    ModalAnswers answers(mForm.get());
    QString question;
    answers.AnswerSaveChanges(answer, &question);
    // The file dialog the command opens once it goes on comes after the
    // question; after Cancel it never opens.
    Run(command, answers, answer != QMessageBox::Cancel);
    QVERIFY(answers.Finished());
    const bool exits =
        command == QLatin1String("Alt+X") || command == QLatin1String("the close button");
    QCOMPARE(question, QStringLiteral("Save changes to bound.bin?"));

    const bool goesOn = answer != QMessageBox::Cancel;
    const std::vector<int> onDisk =
        answer == QMessageBox::Save ? edited : std::vector<int>{1, 2, 3};
    QCOMPARE(ReadBase(mBound).ids, onDisk);
    if (exits) {
        QCOMPARE(mForm->isVisible(), !goesOn);
    } else {
        QCOMPARE(RowIDs(*mForm), goesOn ? IdsAfter(command) : edited);
        QCOMPARE(mForm->Base().Unsaved(),
                 !goesOn || command == QLatin1String("Import old base..."));
    }
    if (!goesOn)
        QCOMPARE(mForm->BoundFileName(), mBound);
}

void SaveChangesTest::noQuestionWithoutUnsavedChanges_data()
{
    QTest::addColumn<QString>("command");
    for (const char* command :
         {"New", "Open...", "Import old base...", "a dropped base", "Alt+X", "the close button"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void SaveChangesTest::noQuestionWithoutUnsavedChanges()
{
    OpenBoundBase();
    QFETCH(QString, command);
    // A change undone is no change.
    QTest::keyClick(mForm->LBQuillon, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!mForm->Base().Unsaved());

    ModalAnswers answers(mForm.get());
    Run(command, answers);
    QVERIFY(answers.Finished()); // nothing but the command's own dialog opened
    if (command == QLatin1String("Alt+X") || command == QLatin1String("the close button"))
        QVERIFY(!mForm->isVisible());
    else
        QCOMPARE(RowIDs(*mForm), IdsAfter(command));
}

void SaveChangesTest::saveThatDoesNotKeepTheBaseWholeCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Save As... cancelled for a base bound to no file") << "cancelled";
    QTest::newRow("Save As... to a new name") << "saved as";
    QTest::newRow("a save that fails") << "fails";
    QTest::newRow("a save that leaves records out at the size limit") << "left out";
}

void SaveChangesTest::saveThatDoesNotKeepTheBaseWholeCancels()
{
    OpenBoundBase();
    QFETCH(QString, how);
    const QString savedAs = Path(QStringLiteral("saved as.bin"));
    if (how == QLatin1String("fails")) {
        // Bound to a file in a folder that is gone by the time of the save.
        QTemporaryDir gone;
        const QString path = gone.filePath(QStringLiteral("gone.bin"));
        QVERIFY(WriteBase(path, {1, 2, 3}));
        QVERIFY(OpenThroughDialog(*mForm, path));
        QVERIFY(gone.remove());
    } else if (how == QLatin1String("left out")) {
        // Far more different pictures than fit under the limit.
        std::vector<int> many(3000);
        for (int i = 0; i < 3000; ++i)
            many[std::size_t(i)] = i;
        AddRecords(*mForm, many);
    } else {
        mForm->New1->trigger();
    }
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Insert);
    QVERIFY(mForm->Base().Unsaved());
    const int count = mForm->Records().Count();

    ModalAnswers answers(mForm.get());
    QString question;
    answers.AnswerSaveChanges(QMessageBox::Save, &question);
    if (how == QLatin1String("cancelled"))
        answers.CancelDialog();
    else if (how == QLatin1String("saved as"))
        answers.TypeFileName(savedAs);
    else
        answers.PressOk(); // the failure, or the records left out
    QTest::keyClick(mForm->LBQuillon, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(answers.Finished());

    if (how == QLatin1String("saved as")) {
        QCOMPARE(question, QStringLiteral("Save changes to Untitled?"));
        QCOMPARE(ReadBase(savedAs).ids.size(), std::size_t(1));
        QCOMPARE(mForm->Records().Count(), 0); // New went on
        return;
    }
    // New did not go on: every record is still there, and unsaved.
    QCOMPARE(mForm->Records().Count(), count);
    QVERIFY(mForm->Base().Unsaved());
    QVERIFY(!QFile::exists(savedAs));
}

void SaveChangesTest::questionButtons()
{
    OpenBoundBase();
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Insert);
    ModalAnswers answers(mForm.get());
    BoxSeen seen;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    answers.Do([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.buttons = box->standardButtons();
        seen.hasOwner = box->parentWidget() == mForm.get();
        defaultButton = box->standardButton(box->defaultButton());
        escapeButton = box->standardButton(box->escapeButton());
        box->reject();
        return true;
    });
    QTest::keyClick(mForm->LBQuillon, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    QVERIFY(seen.seen);
    QCOMPARE(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(defaultButton, QMessageBox::Save);
    QCOMPARE(escapeButton, QMessageBox::Cancel);
    QVERIFY(seen.hasOwner);
}

void SaveChangesTest::saveAsAsksBeforeReplacingAFile()
{
    OpenBoundBase();
    // Save As... onto the other base, typed as a user types it: Qt's question
    // in the dialog; No writes nothing, and the dialog is then cancelled.
    ModalAnswers replace(mForm.get());
    QString question;
    replace.TypeExistingFileName(mOther, false, &question);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(replace.Finished());
    QVERIFY2(question.contains(QStringLiteral("other.bin")), qPrintable(question));
    QCOMPARE(ReadBase(mOther).ids, (std::vector<int>{7, 8}));
    QCOMPARE(mForm->BoundFileName(), mBound);
}

QTEST_MAIN(SaveChangesTest)
#include "savechanges_test.moc"
