// The desktop panel's view over a large portfolio: how long the frame that
// opens it and the frame after each re-sort take, and whether the view's
// items and memory stay flat when most rows are out of view.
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
    width: 360
    height: 460
    PortfolioPanelView {
        presentation: window.presentation
        anchors.fill: parent
        anchors.margins: 14
        scrollable: true
        showsClose: true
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
    double openMs = 0;
    double openCpuMs = 0;
};

Panel openPanel(QQmlEngine& engine, const holdara::PortfolioSnapshot& snapshot) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    QQmlComponent component(&engine);
    component.setData(panelWindowQml, QUrl(QStringLiteral("file:///panel_bench/PanelWindow.qml")));
    Panel panel;
    panel.presentation = std::make_unique<BrokerPresentation>(snapshot.broker);
    panel.presentation->show(snapshot);
    panel.window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{QStringLiteral("presentation"), QVariant::fromValue(panel.presentation.get())}})));
    if (!panel.window) qFatal("%s", qPrintable(component.errorString()));
    panel.model = panel.window->findChild<PortfolioPanelModel*>();
    panel.window->show();
    panel.openMs = untilNextFrame(panel.window.get(), timer);
    panel.openCpuMs = threadCpuMs() - cpuStart;
    return panel;
}

QQmlEngine& engine() {
    static QQmlEngine instance;
    static const bool ready = (instance.addImportPath(QStringLiteral("qrc:/")), true);
    (void)ready;
    return instance;
}

void BM_PanelOpen(benchmark::State& state) {
    const holdara::PortfolioSnapshot snapshot = bigSnapshot(int(state.range(0)), 20);
    double longest = 0;
    double mostCpu = 0;
    for (auto _ : state) {
        Panel panel = openPanel(engine(), snapshot);
        longest = std::max(longest, panel.openMs);
        mostCpu = std::max(mostCpu, panel.openCpuMs);
        state.SetIterationTime(panel.openMs / 1e3);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["gui_cpu_ms_max"] = mostCpu;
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
        panel.model->tapSort(columns[tap++ % 4]);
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
    QQuickItem* list = nullptr;
    for (QQuickItem* item : panel.window->findChildren<QQuickItem*>()) {
        if (item->inherits("QQuickListView")) list = item;
    }
    if (!list) qFatal("the panel has no list view");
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

BENCHMARK(BM_PanelOpen)
    ->Arg(200)
    ->Arg(2000)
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
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
