// The overview's filter: IDs typed into its field (found with Ctrl+F), the
// "Duplicate IDs" and "Left out" switches alone and with a text, the count
// of records shown, and the filter following every change to the base.
#include "windowtest.h"

#include "basebytes.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>

namespace {

// The base rows of the cells the grid shows, in their order.
std::vector<int> ShownRows(OverviewGrid* grid)
{
    auto& shown = static_cast<RecordFilterModel&>(*grid->model());
    std::vector<int> rows;
    for (int cell = 0; cell < shown.rowCount(); ++cell)
        rows.push_back(shown.mapToSource(shown.index(cell, 0)).row());
    return rows;
}

// What the filter field shows of a text that is no filter: red behind it
// and a tooltip that says so.
bool ShownAsBad(const QLineEdit* field)
{
    return field->palette().color(QPalette::Base) == QColor(255, 204, 204) &&
           !field->toolTip().isEmpty();
}

QString Grouped(std::size_t number)
{
    return QLocale(QLocale::English).toString(qulonglong(number));
}

} // namespace

class OverviewFilterTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void idsTyped_data();
    void idsTyped();
    void switchesAloneAndWithText_data();
    void switchesAloneAndWithText();
    void theFilterFollowsEveryChange();

private:
    // Opens the overview on a base of these records; false when it did not
    // open.
    [[nodiscard]] bool Open(const std::vector<RecordContent>& records);
    // Types text into the filter field, found with Ctrl+F, over what it
    // held; false when the field did not take it.
    [[nodiscard]] bool TypeFilter(const QString& text);
    // How the overview differs from showing the base's rows, with the count
    // of them and the field as it should be (valid: the text is a filter);
    // empty when it does not.
    QString ShownDiffers(const std::vector<int>& rows, bool valid) const;

    OverviewWindow* mOverview = nullptr;
};

bool OverviewFilterTest::Open(const std::vector<RecordContent>& records)
{
    AddRecordContents(*mForm, records);
    mForm->LBQuillon->setFocus();
    mOverview = OpenOverview(*mForm);
    return mOverview != nullptr;
}

bool OverviewFilterTest::TypeFilter(const QString& text)
{
    if (!Activate(mOverview))
        return false;
    mOverview->Grid()->setFocus();
    Press(Qt::Key_F);
    if (QApplication::focusWidget() != mOverview->FilterText())
        return false;
    // Ctrl+F selects what the field holds: typing replaces it.
    if (text.isEmpty())
        Press(Qt::Key_Delete, {});
    else
        Type(text);
    return mOverview->FilterText()->text() == text;
}

QString OverviewFilterTest::ShownDiffers(const std::vector<int>& rows, bool valid) const
{
    const std::vector<int> shown = ShownRows(mOverview->Grid());
    if (shown != rows) {
        QStringList listed;
        for (const int row : shown)
            listed << QString::number(row);
        return QStringLiteral("shows rows %1").arg(listed.join(QStringLiteral(", ")));
    }
    // The count line says how many cells are selected too, when any are.
    const qsizetype selected = mOverview->Grid()->selectionModel()->selectedIndexes().size();
    QString count = QStringLiteral("Shows %1 of %2 records")
                        .arg(Grouped(rows.size()), Grouped(std::size_t(mForm->Records().Count())));
    if (selected > 0)
        count += QStringLiteral(", %1 selected").arg(Grouped(selected));
    if (mOverview->ShownCount()->text() != count)
        return QStringLiteral("\"%1\" for \"%2\"").arg(mOverview->ShownCount()->text(), count);
    if (ShownAsBad(mOverview->FilterText()) == valid ||
        mOverview->FilterText()->toolTip().isEmpty() != valid)
        return valid ? QStringLiteral("a filter shown as bad")
                     : QStringLiteral("a bad filter not shown so");
    return {};
}

void OverviewFilterTest::idsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<std::vector<int>>("rows"); // of the base below

    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const auto rows = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    QTest::newRow("empty") << "" << true << all;
    QTest::newRow("one ID, used twice") << "7" << true << rows({0, 11});
    QTest::newRow("a range") << "100-199" << true << rows({1, 2, 3});
    QTest::newRow("a list") << "1, 5, 9-12" << true << rows({5, 6, 7, 8, 9});
    QTest::newRow("a list with spaces") << " 1 ,5 , 9 - 12 " << true << rows({5, 6, 7, 8, 9});
    QTest::newRow("the highest ID") << "65535" << true << rows({12});
    QTest::newRow("an ID no record has") << "42" << true << rows({});
    QTest::newRow("a word") << "abc" << false << all;
    QTest::newRow("a range that runs backwards") << "9-3" << false << all;
    QTest::newRow("past the highest ID") << "70000" << false << all;
    QTest::newRow("half a range") << "100-" << false << all;
}

void OverviewFilterTest::idsTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(std::vector<int>, rows);

    const std::vector<int> ids = {7, 100, 150, 199, 200, 1, 5, 9, 10, 12, 13, 7, 65535, 99};
    std::vector<RecordContent> records;
    for (std::size_t i = 0; i < ids.size(); ++i)
        records.push_back(ContentOf(*PatternRecord(ids[i], int(i))));
    QVERIFY(Open(records));
    // A filter typed first, so that each text replaces another one.
    QVERIFY(TypeFilter(QStringLiteral("13")));
    QCOMPARE(ShownDiffers({10}, true), QString());
    QVERIFY(TypeFilter(text));
    QCOMPARE(ShownDiffers(rows, valid), QString());
    // The cells shown are the records' own, in the base's order.
    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(mOverview->Grid());
    QVERIFY(cells);
    QCOMPARE(cells->childCount(), int(rows.size()));
    // Emptied with the keys, the field shows everything again.
    QVERIFY(TypeFilter(QString()));
    QCOMPARE(ShownDiffers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, true), QString());
}

void OverviewFilterTest::switchesAloneAndWithText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("duplicates");
    QTest::addColumn<bool>("leftOut");
    QTest::addColumn<bool>("same"); // same picture

    QTest::newRow("duplicate IDs") << "" << true << false << false;
    QTest::newRow("left out") << "" << false << true << false;
    QTest::newRow("same picture") << "" << false << false << true;
    QTest::newRow("both") << "" << true << true << false;
    QTest::newRow("same picture and duplicate IDs") << "" << true << false << true;
    QTest::newRow("a range and duplicate IDs") << "1-5, 2000-2100" << true << false << false;
    QTest::newRow("a range and left out") << "2000-2100" << false << true << false;
    QTest::newRow("a range and same picture") << "1-5, 2000-2010" << false << false << true;
    QTest::newRow("a range and both") << "2300-2500" << true << true << false;
    QTest::newRow("a bad text and duplicate IDs") << "2000-" << true << false << false;
    QTest::newRow("a bad text and left out") << "x" << false << true << false;
    QTest::newRow("a bad text and same picture") << "x" << false << false << true;
}

void OverviewFilterTest::switchesAloneAndWithText()
{
    QFETCH(QString, text);
    QFETCH(bool, duplicates);
    QFETCH(bool, leftOut);
    QFETCH(bool, same);

    // Pictures that hardly compress, ID 3 twice among them, then white
    // pictures whose IDs count up from 2000 and start again at row 805: a
    // save leaves out the later white ones, among them IDs used twice.
    std::vector<RecordContent> records;
    for (int row = 0; row < 105; ++row)
        records.push_back({std::uint16_t(row == 50 ? 3 : row + 1), RandomPicture(unsigned(row))});
    PackedPicture white;
    white.fill(0xFF);
    for (int row = 105; row < 1205; ++row)
        records.push_back({std::uint16_t(2000 + (row - 105) % 700), white});
    QVERIFY(Open(records));
    const int firstLeftOut = mForm->Records().Layout().firstLeftOut;
    QVERIFY2(firstLeftOut > 110 && firstLeftOut < 800, qPrintable(QString::number(firstLeftOut)));

    // What should show, by the plain rules.
    const std::optional<IdFilter> ids = IdFilter::Parse(text);
    std::map<int, int> uses;
    std::map<PackedPicture, int> shares;
    for (const RecordContent& record : records) {
        ++uses[record.id];
        ++shares[record.picture];
    }
    std::vector<int> rows;
    for (int row = 0; row < int(records.size()); ++row) {
        const int id = records[std::size_t(row)].id;
        if ((!ids || ids->Contains(std::uint16_t(id))) && (!duplicates || uses[id] > 1) &&
            (!leftOut || row >= firstLeftOut) &&
            (!same || shares[records[std::size_t(row)].picture] > 1))
            rows.push_back(row);
    }
    QVERIFY(!rows.empty() && rows.size() < records.size());

    QVERIFY(TypeFilter(text));
    // The switches by their keys, from the grid.
    mOverview->Grid()->setFocus();
    if (duplicates)
        Press(Qt::Key_D, Qt::AltModifier);
    if (leftOut)
        Press(Qt::Key_L, Qt::AltModifier);
    if (same)
        Press(Qt::Key_P, Qt::AltModifier);
    // A mnemonic clicks its box a moment after the key, as Qt shows a click.
    QTRY_COMPARE(mOverview->DuplicatesOnly()->isChecked(), duplicates);
    QTRY_COMPARE(mOverview->LeftOutOnly()->isChecked(), leftOut);
    QTRY_COMPARE(mOverview->SamePictureOnly()->isChecked(), same);
    QCOMPARE(ShownDiffers(rows, ids.has_value()), QString());

    // Off again, only the text counts.
    if (duplicates)
        Press(Qt::Key_D, Qt::AltModifier);
    if (leftOut)
        Press(Qt::Key_L, Qt::AltModifier);
    if (same)
        Press(Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(!mOverview->DuplicatesOnly()->isChecked() &&
                !mOverview->LeftOutOnly()->isChecked() &&
                !mOverview->SamePictureOnly()->isChecked());
    std::vector<int> byText;
    for (int row = 0; row < int(records.size()); ++row)
        if (!ids || ids->Contains(records[std::size_t(row)].id))
            byText.push_back(row);
    QCOMPARE(ShownDiffers(byText, ids.has_value()), QString());
}

void OverviewFilterTest::theFilterFollowsEveryChange()
{
    std::vector<RecordContent> records;
    for (const int id : {1, 2, 3, 4, 5})
        records.push_back(ContentOf(*PatternRecord(id, id)));
    QVERIFY(Open(records));
    QVERIFY(TypeFilter(QStringLiteral("3-10")));
    QCOMPARE(ShownDiffers({2, 3, 4}, true), QString());

    // An ID typed in the main window takes a record in or out at once.
    QVERIFY(Activate(mForm.get()));
    ClickRow(mForm->LBQuillon, 0);
    TypeKeys(QStringLiteral("9{Return}"));
    QCOMPARE(ShownDiffers({0, 2, 3, 4}, true), QString());
    TypeKeys(QStringLiteral("{Down}{Down}11{Return}"));
    QCOMPARE(ShownDiffers({0, 3, 4}, true), QString());
    // A record added in front shifts the rows; one deleted goes.
    TypeKeys(QStringLiteral("{Home}{Ins}"));
    QCOMPARE(ShownDiffers({1, 4, 5}, true), QString());
    TypeKeys(QStringLiteral("{Down}{Del}"));
    QCOMPARE(ShownDiffers({3, 4}, true), QString());
    TypeKeys(QStringLiteral("{Ctrl+Z}"));
    QCOMPARE(ShownDiffers({1, 4, 5}, true), QString());

    // Duplicate IDs: a record becomes one when another takes its ID, and
    // stops being one when that one goes.
    QVERIFY(TypeFilter(QString()));
    mOverview->Grid()->setFocus();
    Press(Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(mOverview->DuplicatesOnly()->isChecked());
    QCOMPARE(ShownDiffers({}, true), QString());
    QVERIFY(Activate(mForm.get()));
    ClickRow(mForm->LBQuillon, 2);
    TypeKeys(QStringLiteral("4{Return}"));
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{0, 9, 4, 11, 4, 5}));
    QCOMPARE(ShownDiffers({2, 4}, true), QString());
    TypeKeys(QStringLiteral("{Ctrl+D}"));
    QCOMPARE(ShownDiffers({2, 3, 5}, true), QString());
    TypeKeys(QStringLiteral("{Ctrl+Z}{Ctrl+Z}"));
    QCOMPARE(ShownDiffers({}, true), QString());

    // Same picture: the rows whose picture another row has too, as the base
    // is now; a copy shares its record's picture until it is gone again.
    const auto sharing = [this] {
        const std::vector<RecordContent> contents = Contents(*mForm);
        std::map<PackedPicture, int> shares;
        for (const RecordContent& record : contents)
            ++shares[record.picture];
        std::vector<int> rows;
        for (int row = 0; row < int(contents.size()); ++row)
            if (shares[contents[std::size_t(row)].picture] > 1)
                rows.push_back(row);
        return rows;
    };
    QVERIFY(Activate(mOverview));
    mOverview->Grid()->setFocus();
    Press(Qt::Key_D, Qt::AltModifier);
    Press(Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(!mOverview->DuplicatesOnly()->isChecked() &&
                mOverview->SamePictureOnly()->isChecked());
    const std::vector<int> before = sharing();
    QCOMPARE(ShownDiffers(before, true), QString());
    QVERIFY(Activate(mForm.get()));
    ClickRow(mForm->LBQuillon, 3);
    TypeKeys(QStringLiteral("{Ctrl+D}"));
    const std::vector<int> copied = sharing();
    QVERIFY(std::ranges::count(copied, 3) == 1 && std::ranges::count(copied, 4) == 1);
    QCOMPARE(ShownDiffers(copied, true), QString());
    TypeKeys(QStringLiteral("{Ctrl+Z}"));
    QCOMPARE(ShownDiffers(before, true), QString());
}

QTEST_MAIN(OverviewFilterTest)
#include "overviewfilter_test.moc"
