// The desktop panel's view over a large portfolio: while it opens, its first
// frame, when the first rows show, and the longest frame (wall time and GUI
// thread CPU) until every line in view is built; the frame after each re-sort
// has been applied; and whether the view's items and memory stay flat when
// most rows are out of view.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <ctime>
#include <memory>

#include "views/broker_presentation.h"
#include "views/paced_incubator.h"
#include "views/portfolio_panel_model.h"

Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)

namespace {

using holdara::views::BrokerPresentation;
using holdara::views::PortfolioPanelModel;
using holdara::views::PositionSortColumn;

holdara::PortfolioSnapshot bigSnapshot(int positions, int accounts) {
    holdara::PortfolioSnapshot s;
    s.status = holdara::SnapshotStatus::ok;
    QRandomGenerator random(42);
    for (int i = 0; i < positions; ++i) {
        holdara::Position p;
        p.symbol = QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
        p.name = p.symbol;
        p.quantity = random.bounded(1, 5000) / 10.0;
        p.lastPrice = random.bounded(100, 100000) / 100.0;
        p.marketValue = p.quantity * p.lastPrice;
        p.dayChangeValue = random.bounded(-5000, 5000) / 100.0;
        p.accountId = QStringLiteral("ACC%1").arg(i % accounts);
        p.accountName = QStringLiteral("Account %1").arg(i % accounts);
        s.totalValue += p.marketValue;
        s.positions.append(p);
    }
    return s;
}

const QByteArray panelWindowQml = R"(
import QtQuick
import Holdara.Views
Window {
    id: window
    required property BrokerPresentation presentation
    required property bool asynchronous
    width: 360
    height: 460
    PortfolioPanelView {
        presentation: window.presentation
        anchors.fill: parent
        anchors.margins: 14
        scrollable: true
        showsClose: true
        showsChart: true
        asynchronous: window.asynchronous
    }
}
)";

// Runs the event loop until the window has shown its next frame; returns
// the milliseconds since `since` started.
double untilNextFrame(QQuickWindow* window, const QElapsedTimer& since) {
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window->requestUpdate();
    loop.exec();
    return double(since.nsecsElapsed()) / 1e6;
}

// CPU time of the calling (GUI) thread: what the view's own work costs,
// unlike wall time, whatever else the machine runs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

int itemsIn(const QQuickItem* item) {
    int count = 1;
    for (const QQuickItem* child : item->childItems()) count += itemsIn(child);
    return count;
}

long residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

struct Panel {
    // Made first, gone last: the window's views read it.
    std::unique_ptr<BrokerPresentation> presentation;
    std::unique_ptr<QQuickWindow> window;
    PortfolioPanelModel* model = nullptr;
    QQuickItem* list = nullptr;
    double firstFrameMs = 0;
    double firstRowsMs = 0;
    // Until every line in view is built: the longest frame, wall and GUI CPU.
    double longestFrameMs = 0;
    double mostFrameCpuMs = 0;
    double openCpuMs = 0;
};

// The list's lines that are built (made and laid out), and whether every line in
// the list's view is.
struct BuiltLines {
    int built = 0;
    bool viewFilled = false;
};

BuiltLines builtLines(const QQuickItem* list) {
    BuiltLines lines;
    const auto* lineParent = list->property("contentItem").value<QQuickItem*>();
    if (!lineParent) return lines;
    const double top = list->property("contentY").toDouble();
    const double bottom = top + list->height();
    double reached = top;
    bool pending = false;
    for (const QQuickItem* entry : lineParent->childItems()) {
        if (!entry->isVisible() || entry->y() >= bottom || entry->y() + entry->height() <= top) {
            continue;
        }
        const auto* content = entry->property("item").value<QQuickItem*>();
        if (content && entry->height() > 0) {
            ++lines.built;
            reached = std::max(reached, entry->y() + entry->height());
        } else {
            pending = true;
        }
    }
    const double contentEnd = list->property("contentHeight").toDouble();
    lines.viewFilled = !pending && lines.built > 0 && reached >= std::min(bottom, contentEnd) - 8;
    return lines;
}

Panel openPanel(QQmlEngine& engine, const holdara::PortfolioSnapshot& snapshot,
                bool asynchronous = true) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    QQmlComponent component(&engine);
    component.setData(panelWindowQml, QUrl(QStringLiteral("file:///panel_bench/PanelWindow.qml")));
    Panel panel;
    panel.presentation = std::make_unique<BrokerPresentation>(snapshot.broker);
    panel.presentation->show(snapshot);
    panel.window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{QStringLiteral("presentation"), QVariant::fromValue(panel.presentation.get())},
         {QStringLiteral("asynchronous"), asynchronous}})));
    if (!panel.window) qFatal("%s", qPrintable(component.errorString()));
    panel.model = panel.window->findChild<PortfolioPanelModel*>();
    for (QQuickItem* item : panel.window->findChildren<QQuickItem*>()) {
        if (item->inherits("QQuickListView")) panel.list = item;
    }
    if (!panel.list) qFatal("the panel has no list view");
    panel.window->show();
    // Frame after frame until the lines in view are all there.
    double frameStart = 0;
    double frameCpuStart = cpuStart;
    for (int frame = 0; frame < 200; ++frame) {
        const double at = untilNextFrame(panel.window.get(), timer);
        const double cpu = threadCpuMs();
        panel.longestFrameMs = std::max(panel.longestFrameMs, at - frameStart);
        panel.mostFrameCpuMs = std::max(panel.mostFrameCpuMs, cpu - frameCpuStart);
        frameStart = at;
        frameCpuStart = cpu;
        if (frame == 0) panel.firstFrameMs = at;
        const BuiltLines lines = builtLines(panel.list);
        if (lines.built > 0 && panel.firstRowsMs == 0) panel.firstRowsMs = at;
        if (lines.viewFilled) break;
    }
    panel.openCpuMs = threadCpuMs() - cpuStart;
    return panel;
}

QQmlEngine& engine() {
    static QQmlEngine instance;
    // As the programs' engines have: asynchronous lines are built between frames.
    static holdara::views::PacedIncubator incubator(instance);
    static const bool ready = (instance.addImportPath(QStringLiteral("qrc:/")), true);
    (void)ready;
    return instance;
}

void BM_PanelOpen(benchmark::State& state) {
    const holdara::PortfolioSnapshot snapshot = bigSnapshot(int(state.range(0)), 20);
    const bool asynchronous = state.range(1) != 0;
    // The first opening also compiles the view's types: it is left out.
    openPanel(engine(), snapshot, asynchronous);
    Panel worst;
    for (auto _ : state) {
        Panel panel = openPanel(engine(), snapshot, asynchronous);
        worst.firstFrameMs = std::max(worst.firstFrameMs, panel.firstFrameMs);
        worst.firstRowsMs = std::max(worst.firstRowsMs, panel.firstRowsMs);
        worst.longestFrameMs = std::max(worst.longestFrameMs, panel.longestFrameMs);
        worst.mostFrameCpuMs = std::max(worst.mostFrameCpuMs, panel.mostFrameCpuMs);
        worst.openCpuMs = std::max(worst.openCpuMs, panel.openCpuMs);
        state.SetIterationTime(panel.firstRowsMs / 1e3);
    }
    state.counters["first_frame_ms"] = worst.firstFrameMs;
    state.counters["first_rows_ms"] = worst.firstRowsMs;
    state.counters["longest_frame_ms"] = worst.longestFrameMs;
    state.counters["frame_gui_cpu_ms_max"] = worst.mostFrameCpuMs;
    state.counters["open_gui_cpu_ms"] = worst.openCpuMs;
}

void BM_PanelResort(benchmark::State& state) {
    Panel panel = openPanel(engine(), bigSnapshot(int(state.range(0)), 20));
    const PositionSortColumn columns[] = {PositionSortColumn::Quantity, PositionSortColumn::Symbol,
                                          PositionSortColumn::Change, PositionSortColumn::Value};
    double longest = 0;
    double mostCpu = 0;
    int tap = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        // The rows may be made off this thread: the frame that counts shows them.
        bool applied = false;
        QEventLoop rows;
        const auto done = [&] {
            applied = true;
            rows.quit();
        };
        QObject::connect(panel.model, &QAbstractItemModel::dataChanged, &rows, done);
        QObject::connect(panel.model, &QAbstractItemModel::modelReset, &rows, done);
        panel.model->tapSort(columns[tap++ % 4]);
        if (!applied) rows.exec();
        const double ms = untilNextFrame(panel.window.get(), timer);
        longest = std::max(longest, ms);
        mostCpu = std::max(mostCpu, threadCpuMs() - cpuStart);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["gui_cpu_ms_max"] = mostCpu;
}

// Scrolls the whole list: the items alive stay those of one screenful.
void BM_PanelScrollMemory(benchmark::State& state) {
    Panel panel = openPanel(engine(), bigSnapshot(int(state.range(0)), 20));
    QQuickItem* list = panel.list;
    const long rssBefore = residentKb();
    int mostItems = 0;
    double longest = 0;
    for (auto _ : state) {
        const double end = list->property("contentHeight").toDouble();
        for (double y = 0; y < end; y += 400) {
            QElapsedTimer timer;
            timer.start();
            list->setProperty("contentY", y);
            longest = std::max(longest, untilNextFrame(panel.window.get(), timer));
            mostItems = std::max(mostItems, itemsIn(panel.window->contentItem()));
        }
        list->setProperty("contentY", 0);
    }
    state.counters["items_alive_max"] = mostItems;
    state.counters["rss_growth_kb"] = double(residentKb() - rssBefore);
    state.counters["longest_frame_ms"] = longest;
}

}  // namespace

// Rows, then whether the view builds them asynchronously (as the desktop
// panel does) or at once (as a picture of a widget needs).
BENCHMARK(BM_PanelOpen)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_PanelResort)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_PanelScrollMemory)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // As the application does where OpenGL would be Mesa's software renderer
    // (Xvfb): Qt Quick draws on its own, on this thread.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
