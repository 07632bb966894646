/*
 * Renders positions widgets off screen and checks the texts they show. The checks cover which
 * snapshot states show totals, messages or rows, how accounts are grouped and cut to the family's
 * row limit, and that font scale and privacy settings are read again at each rendering. Each test
 * reads the renderer's surface as an ordered list of shown texts, so order checks search with
 * indexOf from the previous match and row counts go through rowSymbol. The chart test fills the
 * shared history store before rendering. The fit test measures every text's cell against the
 * card's inset content rectangle.
 */
#include "widgets/positions_widget_view.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "format/figure_text.h"
#include "store/history_store.h"
#include "store/privacy_settings.h"
#include "store/refresh_settings.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"
#include "views/view_metrics.h"
#include "widgets/view_texts.h"
#include "widgets/widget_renderer.h"

namespace holdara::widgets {
namespace {

// Twenty positions in three accounts: "Individual" holds the most value in
// six rows, "Roth IRA" eight cheaper rows, "Joint" six more.
PortfolioSnapshot twentyPositions() {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::publicBroker;
    snapshot.updatedAt = QDateTime::currentDateTimeUtc();
    // Set on its own rather than summed from the rows, so the header shows $100,000.00.
    snapshot.totalValue = 100000;
    snapshot.status = SnapshotStatus::ok;
    const struct {
        const char* account;
        int count;
        double value;
    } accounts[] = {{"Roth IRA", 8, 1000}, {"Individual", 6, 9000}, {"Joint", 6, 2000}};
    int number = 0;
    for (const auto& account : accounts) {
        for (int i = 0; i < account.count; ++i) {
            // The number runs on across accounts, padded to two digits. Roth IRA gets S01 to S08
            // (values 1000 to 1007), Individual S09 to S14 (9000 to 9005) and Joint S15 to S20
            // (2000 to 2005). The account totals are 8028, 54015 and 12015.
            const QString symbol = QStringLiteral("S%1").arg(++number, 2, 10, QLatin1Char('0'));
            // Quantity is 1 in every row, which the fit test uses to spot the quantity column;
            // value equals price and the change figures are zero.
            snapshot.positions.append({symbol, symbol, 1, account.value + i, account.value + i, 0,
                                       0, QString::fromUtf8(account.account),
                                       QString::fromUtf8(account.account)});
        }
    }
    return snapshot;
}

PortfolioSnapshot withStatus(SnapshotStatus status, std::optional<QString> message,
                             QList<Position> positions = {}) {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::fidelity;
    // No updatedAt is set; 4321 is the total that the cases expect or rule out as $4,321.00.
    snapshot.totalValue = 4321;
    snapshot.status = status;
    snapshot.message = std::move(message);
    snapshot.positions = std::move(positions);
    return snapshot;
}

// Anchored, so only a text that is a whole symbol counts as a position row: S01 to S20 from
// twentyPositions plus the sample and held symbols.
const QRegularExpression rowSymbol(QStringLiteral("^(S\\d\\d|AAPL|MSFT|VOO|VTI)$"));

struct RenderCase {
    const char* name;
    PortfolioSnapshot snapshot;
    WidgetFamily family;
    QStringList shown;     // in this order, not necessarily adjacent
    QStringList notShown;  // nowhere in the view
    int rows;              // position rows
};

class PositionsWidgetViewTest : public ::testing::Test {
protected:
    QStringList render(const PortfolioSnapshot& snapshot, WidgetFamily family) {
        // The entry is dated now, and the returned texts come from the surface this rendering
        // leaves.
        renderer.render({{QDateTime::currentDateTimeUtc(), snapshot}, family});
        return test::shownTextList(renderer.surface());
    }

    test::TempGroup group;
    WidgetRenderer renderer;
};

TEST_F(PositionsWidgetViewTest, ShowsEachSnapshotStateAsTheTableSays) {
    const Position held{"VTI", "Vanguard", 2, 250, 500, 1, 0.2, "A1", "Brokerage"};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Large keeps eight rows: all six Individual rows from S14 down to S09, then Joint's two
    // highest, S20 and S19, so Roth IRA never shows. Medium keeps four, S14 to S11, all under
    // Individual. A failed refresh hides the total, the header and the held row. A status with no
    // message falls back to the setup hint.
    const RenderCase cases[] = {
        {"nothing stored, Public",
         PortfolioSnapshot::setup(BrokerKind::publicBroker),
         WidgetFamily::Medium,
         {"Public", "Add your Public.com API secret in Holdara"},
         {"Symbol", "$0.00"},
         0},
        {"nothing stored, Fidelity",
         PortfolioSnapshot::setup(BrokerKind::fidelity),
         WidgetFamily::Large,
         {"Fidelity", "Sign in to Fidelity in Holdara"},
         {"Symbol", "$0.00"},
         0},
        {"ok, twenty positions, large",
         twentyPositions(),
         WidgetFamily::Large,
         {"Public", "$100,000.00", "Symbol", "Qty", "Value", "Chg", "INDIVIDUAL", "S14", "S09",
          "JOINT", "S20", "S19"},
         {"ROTH IRA", "S08", "S18"},
         8},
        {"ok, twenty positions, medium",
         twentyPositions(),
         WidgetFamily::Medium,
         {"Public", "$100,000.00", "INDIVIDUAL", "S14", "S13", "S12", "S11"},
         {"JOINT", "ROTH IRA", "S10", "S09"},
         4},
        {"ok without positions",
         withStatus(SnapshotStatus::ok, std::nullopt),
         WidgetFamily::Large,
         {"Fidelity", "$4,321.00", "Open Holdara to finish setup."},
         {"Symbol"},
         0},
        {"ok without positions, with message",
         withStatus(SnapshotStatus::ok, QStringLiteral("No holdings yet.")),
         WidgetFamily::Medium,
         {"Fidelity", "$4,321.00", "No holdings yet."},
         {"Symbol", "Open Holdara to finish setup."},
         0},
        {"failed refresh",
         withStatus(SnapshotStatus::error, QStringLiteral("Network down"), {held}),
         WidgetFamily::Large,
         {"Fidelity", "Network down"},
         {"$4,321.00", "VTI", "Symbol"},
         0},
        {"needs sign-in without message",
         withStatus(SnapshotStatus::needsSignIn, std::nullopt),
         WidgetFamily::Medium,
         {"Fidelity", "Open Holdara to finish setup."},
         {"$4,321.00"},
         0},
        {"gallery sample",
         PositionsProvider::sampleSnapshot(BrokerKind::fidelity, now),
         WidgetFamily::Medium,
         {"Fidelity", "$125,430.12", "+$842.50", "BROKERAGE", "AAPL", "MSFT", "VOO"},
         {"Open Holdara to finish setup."},
         3},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList texts = render(c.snapshot, c.family);
        qsizetype from = 0;
        for (const QString& text : c.shown) {
            // Searching from just past the last match checks the order; on a miss, from stays put
            // so the remaining texts are still checked.
            const qsizetype at = texts.indexOf(text, from);
            EXPECT_GE(at, 0) << qPrintable(text) << " after position " << from << " in "
                             << qPrintable(texts.join(u'|'));
            if (at >= 0) from = at + 1;
        }
        for (const QString& text : c.notShown) {
            EXPECT_FALSE(texts.contains(text)) << qPrintable(text);
        }
        // filter keeps only whole-symbol texts, so this counts position rows.
        EXPECT_EQ(texts.filter(rowSymbol).size(), c.rows) << qPrintable(texts.join(u'|'));
    }
}

TEST_F(PositionsWidgetViewTest, SampleSitsUnderOneHeading) {
    const QStringList texts = render(
        PositionsProvider(BrokerKind::publicBroker).placeholder().snapshot, WidgetFamily::Large);
    // All three sample rows share the Brokerage account, so one upper-cased heading sits above
    // them, with the rows in sample order.
    EXPECT_EQ(texts.count(QStringLiteral("BROKERAGE")), 1);
    EXPECT_EQ(texts.filter(rowSymbol), (QStringList{"AAPL", "MSFT", "VOO"}));
}

TEST_F(PositionsWidgetViewTest, FontScaleIsReadAtEveryRendering) {
    const PortfolioSnapshot sample =
        PositionsProvider::sampleSnapshot(BrokerKind::fidelity, QDateTime::currentDateTimeUtc());
    const auto titleSize = [&] {
        renderer.render({{QDateTime::currentDateTimeUtc(), sample}, WidgetFamily::Large});
        for (const test::ShownText& shown : test::shownTexts(renderer.surface())) {
            // Both returns must deduce the same type, which the qreal(0) below matches.
            if (shown.text == QStringLiteral("Fidelity")) return shown.pixelSize;
        }
        ADD_FAILURE() << "no title";
        return qreal(0);
    };
    const qreal normal = titleSize();
    DisplaySettings::setFontScale(1.4);
    const qreal large = titleSize();
    EXPECT_GT(normal, 0);
    EXPECT_NEAR(large / normal, 1.4, 0.15);
    views::BrokerPresentation presentation(BrokerKind::fidelity);
    QObject surface;
    // Showing on a bare QObject exposes what the view hands a surface: it sets the presentation's
    // font scale from the setting just stored and sets the maxRows and presentation properties.
    PositionsWidgetView({}, WidgetFamily::Large).showOn(surface, presentation);
    EXPECT_EQ(presentation.fontScale(), 1.4);
    EXPECT_EQ(surface.property("maxRows").toInt(), 8);
    EXPECT_EQ(surface.property("presentation").value<views::BrokerPresentation*>(), &presentation);
}

// The privacy level is read at every rendering (what --render draws), and
// each level hides what it says in every text of the widget.
TEST_F(PositionsWidgetViewTest, PrivacyIsReadAtEveryRendering) {
    const PortfolioSnapshot sample = PositionsProvider::sampleSnapshot(
        BrokerKind::publicBroker, QDateTime::currentDateTimeUtc());
    // A dollar sign, optional spaces, then a digit marks a shown amount; the percent pattern is a
    // digit followed by %.
    const QRegularExpression amount(QStringLiteral("\\$\\s*\\d"));
    const QRegularExpression percent(QStringLiteral("\\d%"));
    for (const PrivacyMode mode : {PrivacyMode::amounts, PrivacyMode::all, PrivacyMode::off}) {
        SCOPED_TRACE(rawValue(mode));
        PrivacySettings::setMode(mode);
        const QString shown = render(sample, WidgetFamily::Large).join(u'|');
        // amounts hides dollar figures but keeps percentages, all hides both, and off hides
        // neither; the mask shows in both hiding modes, and symbols show in every mode.
        EXPECT_EQ(shown.contains(amount), mode == PrivacyMode::off) << shown.toStdString();
        EXPECT_EQ(shown.contains(percent), mode != PrivacyMode::all) << shown.toStdString();
        EXPECT_EQ(shown.contains(FigureText::mask()), mode != PrivacyMode::off);
        EXPECT_TRUE(shown.contains(QStringLiteral("AAPL"))) << shown.toStdString();
    }
}

// At every font scale each text shows whole inside the card's content, in
// its own cell; where the four columns do not fit, the quantity goes.
TEST_F(PositionsWidgetViewTest, EveryTextFitsAtEveryFontScale) {
    for (const double scale : {0.85, 1.0, 1.2, 1.4}) {
        for (const WidgetFamily family : {WidgetFamily::Medium, WidgetFamily::Large}) {
            SCOPED_TRACE(familyName(family).toStdString() + " at " + std::to_string(scale));
            DisplaySettings::setFontScale(scale);
            renderer.render({{QDateTime::currentDateTimeUtc(), twentyPositions()}, family});
            const QQuickItem* surface = renderer.surface();
            // Inset on every side by contentInset; the half-pixel slack below allows for
            // fractional layout positions.
            const QRectF content = QRectF(0, 0, surface->width(), surface->height())
                                       .adjusted(views::contentInset, views::contentInset,
                                                 -views::contentInset, -views::contentInset);
            const QList<test::ShownText> texts = test::shownTexts(surface);
            int rows = 0;
            bool quantities = false;
            for (const test::ShownText& shown : texts) {
                const QString what = shown.text;
                EXPECT_TRUE(content.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.cell))
                    << qPrintable(what) << " at " << ::testing::PrintToString(shown.cell.toRect());
                EXPECT_LE(shown.paintedWidth, shown.cell.width() + 0.5) << qPrintable(what);
                rows += rowSymbol.match(what).hasMatch();
                // Every row of twentyPositions holds quantity 1, so a text of exactly 1 means the
                // quantity column is shown.
                quantities |= what == QStringLiteral("1");
            }
            // Up to the default size every row and every column shows.
            if (scale <= 1.0) {
                EXPECT_EQ(rows, familyRowLimit(family));
                EXPECT_TRUE(quantities);
            } else {
                // Above the default scale, rows and the quantity column may drop, but at least
                // three rows must still show.
                EXPECT_GE(rows, 3);
            }
        }
    }
}

// The large widget charts the month from the shared history, its heading
// naming the range; the medium one has no room for it.
TEST_F(PositionsWidgetViewTest, TheLargeWidgetChartsTheMonth) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        // Opened inside this block so the store is released before rendering reads the history.
        const auto store = HistoryStore::open(*HistoryStore::defaultPath());
        ASSERT_TRUE(store);
        const struct {
            int daysAgo;
            double total;
        } closes[] = {{25, 90000}, {15, 95000}, {5, 100000}};
        for (const auto& close : closes) {
            const QDateTime at = now.addDays(-close.daysAgo);
            // Each close is stamped with its own day, so the three spread over the past month.
            ASSERT_TRUE(store->record({BrokerKind::publicBroker, at, close.total, 0, {}, {}}, at));
        }
    }
    const QStringList large = render(twentyPositions(), WidgetFamily::Large);
    qsizetype from = 0;
    for (const char* text : {"Public", "Value · 1 month", "+$10,000.00", "+11.11%", "$100,000.00",
                             "$90,000.00", "Symbol", "INDIVIDUAL"}) {
        const qsizetype at = large.indexOf(QString::fromUtf8(text), from);
        EXPECT_GE(at, 0) << text << " in " << qPrintable(large.join(u'|'));
        if (at >= 0) from = at + 1;
    }
    EXPECT_FALSE(render(twentyPositions(), WidgetFamily::Medium)
                     .contains(QStringLiteral("Value · 1 month")));
}

TEST_F(PositionsWidgetViewTest, RowLimitFollowsTheFamily) {
    EXPECT_EQ(PositionsWidgetView({}, WidgetFamily::Large).maxRows(), 8);
    EXPECT_EQ(PositionsWidgetView({}, WidgetFamily::Medium).maxRows(), 4);
    // An entry with a default date and snapshot. Dividing by the device pixel ratio gives the size
    // in device-independent pixels, 329 by 345 for the large card.
    const QImage image = renderer.render({{}, WidgetFamily::Large});
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(329, 345));
}

}  // namespace
}  // namespace holdara::widgets
