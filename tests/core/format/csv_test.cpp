/*
 * Tests CSV and JSON table export. Text must survive a CSV reader unchanged unless it starts like
 * a spreadsheet formula. Numbers are written with a dot and no grouping. JSON export keeps text as
 * given and writes a missing number as null.
 */
#include "format/csv.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "support/csv_reader.h"

namespace holdara {
namespace {

const QStringList header{QStringLiteral("name"), QStringLiteral("value")};

// Awkward names come back as they went in; only text a spreadsheet would run
// as a formula comes back behind an apostrophe.
TEST(CsvTest, TextRoundTripsThroughAReader) {
    const struct {
        const char* name;
        const char* readBack;
    } cases[] = {
        {"Plain", "Plain"},
        {"Comma, Inc.", "Comma, Inc."},
        {"The \"Quoted\" Fund", "The \"Quoted\" Fund"},
        {"Two\nlines", "Two\nlines"},
        {"Carriage\r\nreturn", "Carriage\r\nreturn"},
        {"\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627",
         "\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"},
        {"Rocket \U0001F680 Fund", "Rocket \U0001F680 Fund"},
        {"=HYPERLINK(\"http://127.0.0.1/\")", "'=HYPERLINK(\"http://127.0.0.1/\")"},
        {"+1", "'+1"},
        {"-SUM(A1)", "'-SUM(A1)"},
        {"@cmd", "'@cmd"},
        {"\tTabbed", "'\tTabbed"},
        {"\rReturn", "'\rReturn"},
        {"a=b", "a=b"},
        {"", ""},
    };
    QList<QList<CsvCell>> rows;
    // Each row pairs a case's name with 1.5, so every row read back must end with the text 1.5.
    for (const auto& c : cases) rows.append({QString::fromUtf8(c.name), 1.5});
    // The whole table is written once and read back, so the quoting of commas, quotes and line
    // breaks is checked by a real parse.
    const QList<QStringList> read = test::readCsv(Csv::table(header, rows));
    // One read row per case, plus the header row.
    ASSERT_EQ(read.size(), qsizetype(std::size(cases)) + 1);
    EXPECT_EQ(read.first(), header);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(read[qsizetype(i) + 1],
                  (QStringList{QString::fromUtf8(cases[i].readBack), "1.5"}))
            << cases[i].name;
    }
}

TEST(CsvTest, NumbersHaveADotNoGroupingAndStayNumbers) {
    const struct {
        std::optional<double> value;
        const char* text;
    } cases[] = {
        {1234567.5, "1234567.5"}, {-42, "-42"}, {0.1, "0.1"},   {0, "0"},
        {std::nullopt, ""},       {NAN, ""},    {INFINITY, ""},
    };
    // Missing, NaN and infinite values all give an empty cell.
    for (const auto& c : cases) EXPECT_EQ(Csv::number(c.value), QString::fromLatin1(c.text));
    // A negative number is a number, not a formula: no apostrophe.
    EXPECT_EQ(Csv::table(header, {{QStringLiteral("x"), -3.25}}),
              QStringLiteral("name,value\r\nx,-3.25\r\n"));
}

TEST(CsvTest, JsonIsAnArrayOfObjectsNamedByTheHeader) {
    // Unlike CSV, the JSON export keeps formula-like text such as =A1 without an apostrophe, and a
    // missing value becomes null.
    const QByteArray json = exportTable(
        header, {{QStringLiteral("=A1, \"x\""), 2.5}, {QStringLiteral("y"), std::nullopt}},
        ExportFormat::json);
    QJsonParseError error{};
    const QJsonArray rows = QJsonDocument::fromJson(json, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value(u"name").toString(), QStringLiteral("=A1, \"x\""));
    EXPECT_EQ(rows[0].toObject().value(u"value").toDouble(), 2.5);
    EXPECT_TRUE(rows[1].toObject().value(u"value").isNull());
}

}  // namespace
}  // namespace holdara
