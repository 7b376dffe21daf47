// What a screen reader reads of the windows, through Qt's accessibility
// interfaces (what the AT-SPI bridge hands on): every row of both lists by
// its number and ID although the rows' own texts stay empty, the capacity
// panel's lines as text, and a name for every control.
#include "windowtest.h"

#include "basebytes.h"
#include "capacitypanel.h"
#include "displaytext.h"
#include "flyingedit.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "tform1.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

QString NameOf(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The names of the list's items (its children that stand for rows).
QStringList ItemNames(QWidget* list)
{
    QStringList names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    if (!face)
        return names;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child && (child->role() == QAccessible::ListItem || child->role() == QAccessible::Cell))
            names << child->text(QAccessible::Name);
    }
    return names;
}

bool ItemSelected(QWidget* list, const QString& name)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; face && i < face->childCount(); ++i)
        if (QAccessibleInterface* child = face->child(i);
            child && child->text(QAccessible::Name) == name)
            return child->state().selected;
    return false;
}

// The controls of window a screen reader reaches that have no name, or a
// name with spaces round it.
QStringList Unnamed(QWidget* window)
{
    QStringList unnamed;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->window() != window)
            continue;
        const bool reached = control->focusPolicy() != Qt::NoFocus ||
                             qobject_cast<QLabel*>(control) || control->inherits("PreviewBox") ||
                             control->inherits("QStatusBar") || control->inherits("QGroupBox") ||
                             control->inherits("QAbstractButton");
        const auto* label = qobject_cast<QLabel*>(control);
        if (!reached || (label && label->text().isEmpty()))
            continue;
        const QString name = NameOf(control);
        if (name.trimmed().isEmpty() || name != name.trimmed())
            unnamed << control->objectName() + QStringLiteral(" (") +
                           QString::fromLatin1(control->metaObject()->className()) +
                           QStringLiteral(")");
    }
    return unnamed;
}

} // namespace

class AccessibilityTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void rowsAreReadByNumberAndID();
    void thePanelsLinesAreText();
    void everyControlHasAName();
    void overviewCellsAreReadWithTheirSelection();
    void rowsSayWhenTheyAreLeftOutOrTheirIDIsUsedTwice();
};

void AccessibilityTest::rowsAreReadByNumberAndID()
{
    AddRecords(*mForm, {42, 7, 1234});
    QCOMPARE(ItemNames(mForm->LBQuillon),
             (QStringList{"Row 1, ID 042", "Row 2, ID 007", "Row 3, ID 1234"}));
    // The rows' own texts stay empty: the names come from the accessible role.
    QCOMPARE(mForm->LBQuillon->model()->index(0, 0).data().toString(), QString());
    const QStringList entries = ItemNames(mForm->LBBlockList);
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.front(), QStringLiteral("Entry 01, ID 000"));
    QCOMPARE(entries.back(), QStringLiteral("Entry 10, ID 000"));
    // A changed ID is read as it now is.
    mForm->Base().SetBlockEntry(1, 12);
    QCOMPARE(ItemNames(mForm->LBBlockList).at(1), QStringLiteral("Entry 02, ID 012"));
    ClickRow(mForm->LBQuillon, 1);
    QVERIFY(ItemSelected(mForm->LBQuillon, QStringLiteral("Row 2, ID 007")));
    QVERIFY(!ItemSelected(mForm->LBQuillon, QStringLiteral("Row 1, ID 042")));
}

void AccessibilityTest::thePanelsLinesAreText()
{
    AddRecords(*mForm, {7, 7});
    QStringList read;
    for (QLabel* line : mForm->CapacityPanel1->findChildren<QLabel*>())
        if (!line->text().isEmpty())
            read << NameOf(line);
    QCOMPARE(read, (QStringList{"%1 of 65,536 bytes"}.replaceInStrings(
                        QStringLiteral("%1"),
                        QLocale(QLocale::English).toString(mForm->Records().Layout().used))
                    << "2 records"
                    << "1 duplicate ID"));
    QCOMPARE(NameOf(mForm->CapacityPanel1), QStringLiteral("Capacity"));
}

void AccessibilityTest::everyControlHasAName()
{
    QCOMPARE(Unnamed(mForm.get()), QStringList());
    // The in-place editors, while they are open.
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_5);
    QVERIFY(mForm->EdFlying->isVisible());
    QCOMPARE(NameOf(mForm->EdFlying), QStringLiteral("Record ID"));
    QTest::keyClick(mForm->EdFlying, Qt::Key_Escape);
    QCOMPARE(NameOf(mForm->EdBlockID), QStringLiteral("Block-list ID"));

    QTest::keyClick(mForm.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(mForm->Overview());
    // The filter's clear button shows once there is something to clear.
    mForm->Overview()->FilterText()->setText(QStringLiteral("7"));
    QCOMPARE(Unnamed(mForm->Overview()), QStringList());
}

void AccessibilityTest::overviewCellsAreReadWithTheirSelection()
{
    AddRecords(*mForm, {3, 4, 5});
    QTest::keyClick(mForm.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    OverviewWindow* overview = mForm->Overview();
    QVERIFY(overview);
    QCOMPARE(ItemNames(overview->Grid()),
             (QStringList{"Row 1, ID 003", "Row 2, ID 004", "Row 3, ID 005"}));
    overview->Grid()->Select({0, 2}, 2);
    QVERIFY(ItemSelected(overview->Grid(), QStringLiteral("Row 1, ID 003")));
    QVERIFY(!ItemSelected(overview->Grid(), QStringLiteral("Row 2, ID 004")));
    QVERIFY(ItemSelected(overview->Grid(), QStringLiteral("Row 3, ID 005")));
}

// Every row's name says when a save would leave it out and when another
// record uses its ID, in the list and in the overview's cells, and follows
// changes to other rows that change it.
void AccessibilityTest::rowsSayWhenTheyAreLeftOutOrTheirIDIsUsedTwice()
{
    // Pictures that do not compress: some hundred fit under the limit.
    std::vector<RecordContent> records;
    for (int i = 0; i < 120; ++i)
        records.push_back({std::uint16_t(i + 1), RandomPicture(unsigned(i + 1))});
    records[2].id = 500;
    records[5].id = 500;
    AddRecordContents(*mForm, records);
    const int limit = mForm->Records().Layout().firstLeftOut;
    QVERIFY(limit > 6 && limit < 116);
    const auto name = [this](int row) { return ItemNames(mForm->LBQuillon).at(row); };
    const auto leftOutName = [](int row, const char* id, const char* more = "") {
        return QStringLiteral("Row %1, ID %2%3, left out").arg(row + 1).arg(id, more);
    };
    QCOMPARE(name(0), QStringLiteral("Row 1, ID 001"));
    QCOMPARE(name(2), QStringLiteral("Row 3, ID 500, duplicate ID"));
    QCOMPARE(name(5), QStringLiteral("Row 6, ID 500, duplicate ID"));
    QCOMPARE(name(limit - 1), QStringLiteral("Row %1, ID %2").arg(limit).arg(IdText(limit)));
    QCOMPARE(name(limit), leftOutName(limit, qPrintable(IdText(limit + 1))));
    QCOMPARE(name(119), leftOutName(119, "120"));

    // Another record takes the ID of the last: both duplicates, one left out.
    mForm->Base().SetIDs({0}, {120}, QStringLiteral("Change ID"));
    QCOMPARE(name(0), QStringLiteral("Row 1, ID 120, duplicate ID"));
    QCOMPARE(name(119), leftOutName(119, "120", ", duplicate ID"));
    // One of the pair changes its ID: the other is no duplicate any more.
    mForm->Base().SetIDs({5}, {6}, QStringLiteral("Change ID"));
    QCOMPARE(name(2), QStringLiteral("Row 3, ID 500"));
    // Rows deleted in front of the limit let the first rows after it in.
    mForm->Base().DeleteRecords({1, 3, 4}, QStringLiteral("Delete records"));
    const int now = mForm->Records().Layout().firstLeftOut;
    QVERIFY(now > limit - 3);
    // Read from the role the list's items are named by: Qt 6.4's accessible
    // list keeps the items it made before rows were taken out at their old
    // places (a model reset makes them anew).
    const auto role = [this](int row) {
        return mForm->LBQuillon->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(role(limit - 3),
             QStringLiteral("Row %1, ID %2").arg(limit - 2).arg(IdText(limit + 1)));
    QCOMPARE(role(now), leftOutName(now, qPrintable(IdText(now + 4))));

    // The overview's cells are read the same way.
    OverviewWindow* overview = OpenOverview(*mForm);
    QVERIFY(overview);
    const QStringList cells = ItemNames(overview->Grid());
    QCOMPARE(cells.size(), 117);
    QCOMPARE(cells.front(), QStringLiteral("Row 1, ID 120, duplicate ID"));
    QCOMPARE(cells.back(), leftOutName(116, "120", ", duplicate ID"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
