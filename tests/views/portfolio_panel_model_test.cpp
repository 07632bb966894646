/*
 * Exercises PortfolioPanelModel, the list model that exposes a BrokerPresentation's panel rows to
 * QML through roles. A model is pointed at a presentation with setPresentation, and each show or
 * display change on that presentation updates the rows. tapSort changes the sort and setMaxRows
 * caps the row count. Tests cover privacy masking per role, re-sorting without a model reset, row
 * limits and rebuilding on a new snapshot. They also cover building rows on a worker where only
 * the latest request lands, construction from QML, and losing the presentation.
 */
#include "views/portfolio_panel_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSemaphore>
#include <QThreadPool>
#include <QtQml/QQmlExtensionPlugin>
#include <functional>
#include <memory>

#include "format/money_format.h"
#include "panel_positions.h"
#include "support/qt_printers.h"

// The model's QML module, linked statically.
Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)

namespace holdara::views {
namespace {

using test::position;

// Three positions in A1 with values 30, 10, 20 and quantities 1, 3, 2, plus ZZZ in account
// "Other", which shows as the second heading.
PortfolioSnapshot sample() {
    PortfolioSnapshot s;
    s.status = SnapshotStatus::ok;
    s.positions = {position("CCC", 30, 1), position("aaa", 10, 3), position("BBB", 20, 2),
                   position("ZZZ", 5, 9, "Other")};
    return s;
}

// Prefixes headings with "#", so one string list shows both the grouping and the order.
QStringList labels(const PortfolioPanelModel& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i);
        const bool heading = model.data(index, PortfolioPanelModel::HeadingRole).toBool();
        out.append((heading ? QStringLiteral("#") : QString()) +
                   model.data(index, PortfolioPanelModel::LabelRole).toString());
    }
    return out;
}

// A panel's figures under each privacy level: quantities and values masked
// with amounts, percentages (rows and account moves) with all figures; the
// sort still orders by the real values.
TEST(PortfolioPanelModelTest, PrivacyMasksRowsAndKeepsTheirOrder) {
    PortfolioSnapshot s = sample();
    // CCC falls 2 % and account A1 falls 1.5 %, so both carry the Loss tone until percentages are
    // masked.
    s.positions[0].dayChangePercent = -2;
    s.accountMoves = QList<AccountDayMove>{{QStringLiteral("A1"), -120, -1.5}};
    BrokerPresentation presentation(BrokerKind::fidelity);
    presentation.show(s);
    PortfolioPanelModel model;
    model.setPresentation(&presentation);
    const QString mask = FigureText::mask();
    // Ending on off again checks that the masks lift once privacy is turned back off.
    for (const PrivacyMode mode :
         {PrivacyMode::off, PrivacyMode::amounts, PrivacyMode::all, PrivacyMode::off}) {
        SCOPED_TRACE(rawValue(mode));
        presentation.setDisplay({1.0, mode});
        EXPECT_EQ(labels(model), QStringList({"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}));
        const auto data = [&model](int row, int role) {
            return model.data(model.index(row), role);
        };
        const bool amounts = mode != PrivacyMode::off;
        const bool percents = mode == PrivacyMode::all;
        // Row 1 is CCC: 30 dollars, 1 share, down 2 %.
        EXPECT_EQ(data(1, PortfolioPanelModel::ValueRole).toString() == mask, amounts);
        EXPECT_EQ(data(1, PortfolioPanelModel::QuantityRole).toString() == mask, amounts);
        EXPECT_EQ(data(1, PortfolioPanelModel::ChangeRole).toString() == mask, percents);
        EXPECT_EQ(data(1, PortfolioPanelModel::ToneRole).value<Tone>(),
                  percents ? Tone::Secondary : Tone::Loss);
        // Row 0 is the account's heading with its day move.
        EXPECT_EQ(data(0, PortfolioPanelModel::ChangeRole).toString() == mask, percents);
        EXPECT_EQ(data(0, PortfolioPanelModel::ToneRole).value<Tone>(),
                  percents ? Tone::Secondary : Tone::Loss);
        if (!amounts) {
            EXPECT_EQ(data(1, PortfolioPanelModel::ValueRole).toString(), MoneyFormat::usd(30));
        }
        // The row's spoken line follows the same level.
        const QString spoken = data(1, PortfolioPanelModel::SpokenTextRole).toString();
        EXPECT_TRUE(spoken.startsWith(QStringLiteral("CCC, "))) << spoken.toStdString();
        EXPECT_EQ(spoken.contains(QStringLiteral("value hidden")), amounts);
        EXPECT_EQ(spoken.contains(QStringLiteral("down 2")), !percents);
        EXPECT_FALSE(spoken.contains(mask));
    }
}

// The sort buttons as a user taps them, from a new panel (value, descending).
TEST(PortfolioPanelModelTest, TappingReordersRows) {
    using C = PositionSortColumn;
    // Each step taps, then checks column, direction and labels; rows move only inside their
    // account, with ZZZ staying under OTHER. Quantity descending puts aaa (3) before BBB (2) and
    // CCC (1), a second Quantity tap flips to ascending, and Symbol starts ascending, compared
    // without case.
    const struct {
        std::optional<C> tap;
        C column;
        bool ascending;
        QStringList rows;
    } steps[] = {
        {std::nullopt, C::Value, false, {"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}},
        {C::Quantity, C::Quantity, false, {"#A1", "aaa", "BBB", "CCC", "#OTHER", "ZZZ"}},
        {C::Quantity, C::Quantity, true, {"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}},
        {C::Symbol, C::Symbol, true, {"#A1", "aaa", "BBB", "CCC", "#OTHER", "ZZZ"}},
    };
    BrokerPresentation presentation(BrokerKind::fidelity);
    presentation.show(sample());
    PortfolioPanelModel model;
    model.setPresentation(&presentation);
    // A re-sort keeps the lines' places and refreshes every line's figures.
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         if (first.row() == 0 && last.row() == model.rowCount() - 1) ++changes;
                     });
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    for (const auto& step : steps) {
        if (step.tap) model.tapSort(*step.tap);
        EXPECT_EQ(model.sortColumn(), step.column);
        EXPECT_EQ(model.sortAscending(), step.ascending);
        EXPECT_EQ(labels(model), step.rows) << int(step.column);
    }
    // Three taps, each raising one dataChanged over all rows and none raising a reset.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(resets, 0);
}

TEST(PortfolioPanelModelTest, RowLimitAndItsReset) {
    BrokerPresentation presentation(BrokerKind::fidelity);
    presentation.show(sample());
    PortfolioPanelModel model;
    model.setPresentation(&presentation);
    EXPECT_EQ(model.rowCount(), 6);
    // A limit counts positions and adds their headings: 2 gives the A1 heading plus two positions,
    // 3 rows; 3 gives 4 rows; zero or negative gives none.
    const struct {
        int maxRows;
        int rows;
    } cases[] = {{0, 0}, {-2, 0}, {2, 3}, {3, 4} /* the first account takes all three */};
    for (const auto& c : cases) {
        model.setMaxRows(c.maxRows);
        EXPECT_EQ(model.rowCount(), c.rows) << c.maxRows;
    }
    // Clearing the limit brings back all six rows, so clearMaxRows is not the same as a limit of
    // zero.
    model.clearMaxRows();
    EXPECT_EQ(model.rowCount(), 6);
}

TEST(PortfolioPanelModelTest, ANewSnapshotRebuildsKeepingTheSort) {
    BrokerPresentation presentation(BrokerKind::fidelity);
    presentation.show(sample());
    PortfolioPanelModel model;
    model.setPresentation(&presentation);
    // The Symbol sort set here must survive the next snapshot, putting "A" before "b" against the
    // snapshot's order.
    model.tapSort(PositionSortColumn::Symbol);
    PortfolioSnapshot next;
    next.status = SnapshotStatus::ok;
    next.positions = {position("b", 1), position("A", 2)};
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    presentation.show(next);
    EXPECT_EQ(resets, 1);  // fewer lines: the view rebuilds them
    EXPECT_EQ(labels(model), (QStringList{"#A1", "A", "b"}));
    // Figures are formatted for the lines the view asks for.
    const auto text = [&model](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(text(0, PortfolioPanelModel::ChangeRole), QString());  // no account move
    EXPECT_EQ(text(1, PortfolioPanelModel::ValueRole), MoneyFormat::usd(2));
    EXPECT_EQ(text(1, PortfolioPanelModel::QuantityRole), MoneyFormat::shareCount(1));
    EXPECT_EQ(text(1, PortfolioPanelModel::ChangeRole), MoneyFormat::percent(0));
    // A zero change gets the Secondary tone rather than a gain or loss tone.
    EXPECT_EQ(text(1, PortfolioPanelModel::ToneRole).value<Tone>(), Tone::Secondary);

    // A setup snapshot empties the model, and so does dropping the presentation.
    presentation.show(PortfolioSnapshot::setup(BrokerKind::fidelity));
    EXPECT_EQ(model.rowCount(), 0);
    model.setPresentation(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

// Runs the event loop until `done` or 5 s have passed.
bool waitFor(const std::function<bool()>& done) {
    // Each turn processes events for at most 20 ms, so the deadline is checked often; the result
    // is one last check, true only if done() holds.
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// Asynchronous, the rows come from a worker: the old ones stay until then, and
// of several builds asked in a row only the last one is shown.
TEST(PortfolioPanelModelTest, AsynchronousRowsArriveLaterAndOnlyTheLatestIsShown) {
    BrokerPresentation presentation(BrokerKind::fidelity);
    presentation.show(sample());
    PortfolioPanelModel model;
    // Set before the presentation, so the first build is asynchronous and has to be waited for.
    model.setAsynchronous(true);
    model.setPresentation(&presentation);
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == 6; }));
    EXPECT_EQ(labels(model), QStringList({"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}));

    int shown = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&shown] { ++shown; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&shown] { ++shown; });
    // Every worker is held until both sorts are asked for.
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore hold;
    // Fills every pool thread with a task blocked on the semaphore, so the two sort builds queue
    // behind them and cannot finish before both taps are made.
    for (int i = 0; i < pool.maxThreadCount(); ++i) pool.start([&hold] { hold.acquire(); });
    model.tapSort(PositionSortColumn::Symbol);
    model.tapSort(PositionSortColumn::Quantity);
    EXPECT_EQ(labels(model), QStringList({"#A1", "CCC", "BBB", "aaa", "#OTHER", "ZZZ"}));
    hold.release(pool.maxThreadCount());
    // waitForDone lets both builds finish; processEvents then lets the model take their results on
    // this thread.
    pool.waitForDone();
    QCoreApplication::processEvents();
    // The first build's rows were dropped.
    EXPECT_EQ(shown, 1);
    // The rows follow the second tap, Quantity descending.
    EXPECT_EQ(labels(model), QStringList({"#A1", "aaa", "BBB", "CCC", "#OTHER", "ZZZ"}));
    EXPECT_EQ(model.sortColumn(), PositionSortColumn::Quantity);
}

// Declared in QML, nothing is built before every property is set: an
// asynchronous model set after its presentation builds nothing on the spot.
TEST(PortfolioPanelModelTest, DeclaredModelBuildsOnceItsPropertiesAreSet) {
    BrokerPresentation presentation(BrokerKind::fidelity);
    presentation.show(sample());
    QQmlEngine engine;
    // Lets the engine find the statically linked Holdara.Views module imported above.
    engine.addImportPath(QStringLiteral("qrc:/"));
    for (const bool asynchronous : {false, true}) {
        SCOPED_TRACE(asynchronous);
        QQmlComponent component(&engine);
        component.setData(R"(
import Holdara.Views
PortfolioPanelModel {
    required property BrokerPresentation shown
    required property bool later
    presentation: shown
    asynchronous: later
})",
                          QUrl(QStringLiteral("file:///model.qml")));
        // Initial properties are set before the component completes, so presentation and
        // asynchronous are both known when the model first builds.
        const std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{"shown", QVariant::fromValue(&presentation)}, {"later", asynchronous}}));
        auto* model = qobject_cast<PortfolioPanelModel*>(object.get());
        ASSERT_NE(model, nullptr) << component.errorString().toStdString();
        // A synchronous model builds all six rows during creation; an asynchronous one has none
        // yet and fills in once the event loop runs.
        EXPECT_EQ(model->rowCount(), asynchronous ? 0 : 6);
        EXPECT_TRUE(waitFor([&] { return model->rowCount() == 6; }));
    }
}

TEST(PortfolioPanelModelTest, APresentationThatGoesLeavesNoRows) {
    auto presentation = std::make_unique<BrokerPresentation>(BrokerKind::fidelity);
    presentation->show(sample());
    PortfolioPanelModel model;
    model.setPresentation(presentation.get());
    ASSERT_EQ(model.rowCount(), 6);
    // Destroying the presentation clears the model's pointer at once, while the rows empty only
    // after events are processed.
    presentation.reset();
    EXPECT_EQ(model.presentation(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace holdara::views
