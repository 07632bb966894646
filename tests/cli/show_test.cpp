/*
 * Drives the CLI's show command in a child process against snapshots saved into a temporary group
 * folder, and checks its table, its JSON and its exit codes. Each test writes files through
 * SnapshotStore or PrivacySettings in this process; the child sees the same files because it
 * inherits the group folder from the fixture's environment. The cases cover the health added to
 * JSON output, placeholders when nothing is stored, locale formatting, privacy levels and their
 * one-run flags, the combined line for all brokers, and usage errors.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "format/figure_text.h"
#include "model/snapshot_json.h"
#include "store/privacy_settings.h"
#include "store/snapshot_store.h"
#include "support/cli_process.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class ShowCommandTest : public ::testing::Test {
protected:
    // The folder lives for the whole test, so files saved before runCli are still there when the
    // child reads them.
    test::TempGroup group;  // the child process inherits HOLDARA_GROUP_DIR
};

// The file's format, with the health of its figures as shown now: these were
// read in 2025, many sessions ago.
TEST_F(ShowCommandTest, JsonPrintsTheStoredFileBackWithItsHealthNow) {
    const PortfolioSnapshot stored = test::fullSnapshot(BrokerKind::publicBroker);
    SnapshotStore::save(stored);
    const auto result = test::runCli({"show", "public", "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    PortfolioSnapshot expected = stored;
    // The stored file carries no health; show adds stale, with valuesAsOf equal to the snapshot's
    // own updatedAt and no retry time or text. Every other field must come back byte for byte as
    // encodeSnapshot writes it.
    expected.health =
        SnapshotHealth{HealthState::stale, stored.updatedAt, std::nullopt, std::nullopt};
    EXPECT_EQ(result.out, encodeSnapshot(expected));
}

TEST_F(ShowCommandTest, NothingStoredShowsThePlaceholders) {
    // With no file for either broker, each broker's setup snapshot is printed with its status in
    // parentheses, followed by its sign-in or secret prompt.
    const auto result = test::runCli({"show"});
    EXPECT_EQ(result.exitCode, 0);
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.contains(QStringLiteral("Fidelity (needsSignIn)"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Sign in to Fidelity in Holdara")));
    EXPECT_TRUE(out.contains(QStringLiteral("Public (needsSecret)")));
    EXPECT_TRUE(out.contains(QStringLiteral("Add your Public.com API secret in Holdara")));
}

TEST_F(ShowCommandTest, CorruptFileReadsAsNothingStored) {
    QFile file(*SnapshotStore::filePath(BrokerKind::fidelity));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Truncated JSON written where SnapshotStore looks; show must read it as nothing stored and
    // still exit 0.
    file.write("{\"broker\": \"fidelity\", truncated");
    file.close();
    const auto result = test::runCli({"show", "fidelity", "--json"});
    EXPECT_EQ(result.exitCode, 0);
    const PortfolioSnapshot shown =
        decodeSnapshot(std::string_view(result.out.constData(), size_t(result.out.size())));
    // needsSignIn is the status of the fidelity setup snapshot, so this proves the corrupt file
    // fell back to the placeholder.
    EXPECT_EQ(shown.status, SnapshotStatus::needsSignIn);
}

TEST_F(ShowCommandTest, TableListsEveryPosition) {
    SnapshotStore::save(test::fullSnapshot(BrokerKind::fidelity));
    const auto result = test::runCli({"show", "fidelity"});
    EXPECT_EQ(result.exitCode, 0);
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.contains(QStringLiteral("Fidelity (ok)")));
    EXPECT_TRUE(out.contains(QStringLiteral("VTI")));
    EXPECT_TRUE(out.contains(QStringLiteral("UST 4.25%")));  // the bond's short label
    EXPECT_TRUE(out.contains(QStringLiteral("Brokerage")));
    // Naming one broker limits the table to that broker, so no publicBroker section appears.
    EXPECT_FALSE(out.contains(QStringLiteral("Public")));
}

// A German locale writes the dollar after the amount; the day change keeps
// that one symbol and puts its sign in front, as a negative amount would have.
TEST_F(ShowCommandTest, TableWritesAmountsInTheProcessLocale) {
    PortfolioSnapshot stored = test::fullSnapshot(BrokerKind::fidelity);
    // A positive day change makes the sign visible. The output must read +30,85 with the locale's
    // trailing symbol, and never the +$ form.
    stored.dayChangeValue = 30.85;
    SnapshotStore::save(stored);
    QProcessEnvironment german;
    german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const auto result = test::runCli({"show", "fidelity"}, {}, german);
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QString out = QString::fromUtf8(result.out);
    // The expected text keeps a non-breaking space between each amount and its dollar sign, and
    // uses the German grouping and decimal marks.
    EXPECT_TRUE(out.contains(QStringLiteral("Total 25.421,50\u00a0$  Day +30,85\u00a0$ (")))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("+$"))) << out.toStdString();
}

// The stored privacy level and the one-run overrides, as a table and as
// JSON: a hidden figure is the mask in the table and null in JSON; the stored
// file keeps its numbers whatever is shown.
TEST_F(ShowCommandTest, FollowsThePrivacyLevelAndItsOverrides) {
    const PortfolioSnapshot stored = test::fullSnapshot(BrokerKind::fidelity);
    SnapshotStore::save(stored);
    // Each case gives the stored level, an optional one-run flag, and whether amounts and percents
    // must be hidden. --private yields the amounts level whatever is stored, even over a stored
    // all, while --no-private shows everything.
    const struct {
        PrivacyMode stored;
        const char* flag;  // nullptr: none
        bool amounts;
        bool percents;
    } cases[] = {
        {PrivacyMode::off, nullptr, false, false},
        {PrivacyMode::amounts, nullptr, true, false},
        {PrivacyMode::all, nullptr, true, true},
        {PrivacyMode::off, "--private", true, false},
        {PrivacyMode::all, "--private", true, false},
        {PrivacyMode::all, "--no-private", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.stored) << ' ' << (c.flag ? c.flag : ""));
        PrivacySettings::setMode(c.stored);
        QStringList table{"show", "fidelity"};
        if (c.flag) table << QString::fromLatin1(c.flag);
        const auto shown = test::runCli(table);
        ASSERT_EQ(shown.exitCode, 0) << shown.err.constData();
        const QString out = QString::fromUtf8(shown.out);
        // A shown amount is recognised by its dollar sign and a hidden one by FigureText::mask();
        // percents are recognised by the sample's -0.05% and +0.12% figures.
        EXPECT_EQ(out.contains(u'$'), !c.amounts) << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("-0.05%")), !c.percents) << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("+0.12%")), !c.percents);
        EXPECT_EQ(out.contains(FigureText::mask()), c.amounts);
        EXPECT_TRUE(out.contains(QStringLiteral("VTI")));

        // The << operator appends to table itself, so the JSON run uses the same arguments plus
        // --json.
        const auto json = test::runCli(table << QStringLiteral("--json"));
        ASSERT_EQ(json.exitCode, 0) << json.err.constData();
        const QJsonObject object = QJsonDocument::fromJson(json.out).object();
        const QJsonObject position = object.value(u"positions").toArray().first().toObject();
        for (const QJsonValue& amount :
             {object.value(u"totalValue"), object.value(u"dayChangeValue"),
              position.value(u"quantity"), position.value(u"marketValue"),
              position.value(u"lastPrice")}) {
            // In JSON a hidden amount is null rather than the mask text, and a shown amount stays
            // a number.
            EXPECT_EQ(amount.isNull(), c.amounts);
            EXPECT_EQ(amount.isDouble(), !c.amounts);
        }
        for (const QJsonValue& percent :
             {object.value(u"dayChangePercent"), position.value(u"dayChangePercent")}) {
            EXPECT_EQ(percent.isNull(), c.percents);
        }
        // Symbols are never hidden at any level.
        EXPECT_EQ(position.value(u"symbol").toString(), stored.positions.first().symbol);
    }
    // After all six cases the stored total is unchanged: privacy alters only what is printed,
    // never the file.
    EXPECT_EQ(SnapshotStore::load(BrokerKind::fidelity)->totalValue, stored.totalValue);
}

TEST_F(ShowCommandTest, AllEndsWithTheSumOfBothBrokers) {
    SnapshotStore::save(test::fullSnapshot(BrokerKind::fidelity));
    // With only one broker saved, the "All brokers" summary line is left out.
    const auto alone = test::runCli({"show", "all"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.constData();
    EXPECT_FALSE(QString::fromUtf8(alone.out).contains(QStringLiteral("All brokers")));

    PortfolioSnapshot publicBroker = test::fullSnapshot(BrokerKind::publicBroker);
    // Chosen so that, with the fidelity sample's 25,421.50, the total is 25,421.50 + 74,578.50 =
    // 100,000.00.
    publicBroker.totalValue = 74578.5;
    publicBroker.dayChangeValue = 1012.25;
    SnapshotStore::save(publicBroker);
    const auto both = test::runCli({"show", "all"});
    ASSERT_EQ(both.exitCode, 0) << both.err.constData();
    // Trimming drops the final newline, so the last element is the summary line and not an empty
    // string.
    const QStringList lines = QString::fromUtf8(both.out).trimmed().split(u'\n');
    // 1,000 of the day on 100,000: 1,000 ÷ 99,000.
    EXPECT_EQ(lines.last(),
              QStringLiteral("All brokers  Total $100,000.00  Day +$1,000.00 (+1.01%)"))
        << lines.last().toStdString();

    // Under the amounts level the summary's total is masked as well.
    PrivacySettings::setMode(PrivacyMode::amounts);
    const auto masked = test::runCli({"show", "all"});
    EXPECT_TRUE(QString::fromUtf8(masked.out)
                    .trimmed()
                    .split(u'\n')
                    .last()
                    .startsWith(QStringLiteral("All brokers  Total ") + FigureText::mask()));

    const auto json = test::runCli({"show", "all", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    // For all with --json the output is an array of the two broker snapshots, with no summary
    // element.
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array().size(), 2);
}

TEST_F(ShowCommandTest, BadArgumentsPrintUsage) {
    // An unknown broker, an unknown option, two brokers, an unknown command and no command at all
    // must each exit with 2 and print a usage line on standard error.
    for (const QStringList& args :
         {QStringList{"show", "schwab"}, QStringList{"show", "--csv"},
          QStringList{"show", "public", "fidelity"}, QStringList{"frobnicate"}, QStringList{}}) {
        const auto result = test::runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("usage:"));
    }
}

}  // namespace
}  // namespace holdara
