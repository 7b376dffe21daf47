// Go to ID...: the next record with the ID typed, wrapping round, the ID
// sought last offered again, and a message when no record has it.
#include "windowtest.h"

#include "ownerdrawlist.h"
#include "tform1.h"

#include <QTest>

class GoToIdTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void goToIdFindsTheNextRecordWrappingRound();
};

void GoToIdTest::goToIdFindsTheNextRecordWrappingRound()
{
    OpenBase({4, 7, 2, 7, 7});
    const auto goTo = [this](const QString& keys, BoxSeen* box = nullptr) {
        ModalAnswers answers(mForm.get());
        answers.TypeKeys(QStringLiteral("Go to ID"), keys);
        if (box)
            answers.PressOk(box);
        Press(Qt::Key_G);
        return answers.Finished();
    };

    // With no selection the search starts at the first row.
    mForm->LBQuillon->setFocus();
    QVERIFY(goTo(QStringLiteral("{Ctrl+A}7{Return}")));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
    // The dialog offers the ID sought last: Enter goes on, and wraps round.
    for (const int expected : {3, 4, 1}) {
        QVERIFY(goTo(QStringLiteral("{Return}")));
        QCOMPARE(mForm->LBQuillon->ItemIndex(), expected);
    }
    QVERIFY(goTo(QStringLiteral("{Ctrl+A}2{Return}")));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);

    BoxSeen box;
    QVERIFY(goTo(QStringLiteral("{Ctrl+A}8{Return}"), &box));
    QCOMPARE(box.text, QStringLiteral("No record has the ID 8."));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QVERIFY(!mForm->Undo1->isEnabled()); // finding changes nothing
}

QTEST_MAIN(GoToIdTest)
#include "gotoid_test.moc"
