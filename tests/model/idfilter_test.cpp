// The ID filter's text, without a window: which texts are filters and which
// IDs each one asks for, checked over every ID there is.
#include "idfilter.h"

#include <QTest>

#include <utility>
#include <vector>

using Ranges = std::vector<std::pair<int, int>>; // first, last

// Qt Test calls parse_data once to fill the table, then parse once for each row.
class IdFilterTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void IdFilterTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Ranges>("ids"); // what it asks for; everything for none

    // An empty range list on a valid row stands for a filter that takes in everything, not one
    // that takes in nothing.
    QTest::newRow("empty") << "" << true << Ranges{};
    QTest::newRow("spaces only") << "   " << true << Ranges{};
    QTest::newRow("one ID") << "7" << true << Ranges{{7, 7}};
    QTest::newRow("leading zeros") << "007" << true << Ranges{{7, 7}};
    QTest::newRow("spaces round one ID") << "  7 " << true << Ranges{{7, 7}};
    QTest::newRow("zero") << "0" << true << Ranges{{0, 0}};
    QTest::newRow("the highest ID") << "65535" << true << Ranges{{65535, 65535}};
    QTest::newRow("a range") << "100-199" << true << Ranges{{100, 199}};
    QTest::newRow("a range with spaces") << " 100 - 199 " << true << Ranges{{100, 199}};
    QTest::newRow("a range of one") << "5-5" << true << Ranges{{5, 5}};
    QTest::newRow("every ID as a range") << "0-65535" << true << Ranges{{0, 65535}};
    QTest::newRow("a list") << "1, 5, 9-12" << true << Ranges{{1, 1}, {5, 5}, {9, 12}};
    QTest::newRow("a list without spaces") << "1,5,9-12" << true << Ranges{{1, 1}, {5, 5}, {9, 12}};
    QTest::newRow("a list with spaces everywhere")
        << " 1 ,5 ,  9 -12 " << true << Ranges{{1, 1}, {5, 5}, {9, 12}};
    // The expected ranges describe the set of IDs, not how the filter stores them, so overlapping
    // items may be written here as one range.
    QTest::newRow("ranges that overlap") << "10-20, 15-30" << true << Ranges{{10, 30}};
    QTest::newRow("the same ID twice") << "3, 3" << true << Ranges{{3, 3}};

    // The refused texts. Their ranges are not looked at, because parse returns before it uses
    // them.
    QTest::newRow("a word") << "abc" << false << Ranges{};
    QTest::newRow("a number and a word") << "7 abc" << false << Ranges{};
    // One past the 16-bit range; cut down to 16 bits it would pass for ID 0.
    QTest::newRow("past the highest ID") << "65536" << false << Ranges{};
    QTest::newRow("a range past the highest ID") << "65000-70000" << false << Ranges{};
    QTest::newRow("a range that runs backwards") << "9-3" << false << Ranges{};
    QTest::newRow("a range without an end") << "7-" << false << Ranges{};
    QTest::newRow("a range without a start") << "-7" << false << Ranges{};
    QTest::newRow("three ends") << "1-2-3" << false << Ranges{};
    QTest::newRow("two numbers without a comma") << "1 2" << false << Ranges{};
    QTest::newRow("an empty item") << "1,,2" << false << Ranges{};
    QTest::newRow("a comma at the end") << "1, 5," << false << Ranges{};
    QTest::newRow("a negative number") << "-1" << false << Ranges{};
    QTest::newRow("hexadecimal") << "0x10" << false << Ranges{};
    QTest::newRow("a fraction") << "1.5" << false << Ranges{};
    // A single bad item refuses the whole text; the good items are not kept.
    QTest::newRow("one bad item among good ones") << "1, x, 3" << false << Ranges{};
}

void IdFilterTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The alias is needed here: QFETCH is a macro and would split the written-out pair type at its
    // comma.
    QFETCH(Ranges, ids);

    const std::optional<IdFilter> filter = IdFilter::Parse(text);
    QCOMPARE(filter.has_value(), valid);
    if (!filter)
        return;
    QCOMPARE(filter->Everything(), ids.empty());
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would not
    // end.
    for (int id = 0; id <= 0xFFFF; ++id) {
        bool asked = ids.empty();
        for (const auto& [first, last] : ids)
            asked = asked || (id >= first && id <= last);
        // Stops at the first wrong ID and names it. If the ID was asked for, the filter left it
        // out; otherwise it took in one too many.
        if (filter->Contains(std::uint16_t(id)) != asked)
            QFAIL(qPrintable(
                QStringLiteral("ID %1 %2").arg(id).arg(asked ? "left out" : "taken in")));
    }
}

// No application object is made, as only text is handled.
QTEST_APPLESS_MAIN(IdFilterTest)
#include "idfilter_test.moc"
