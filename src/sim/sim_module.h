#pragma once

#include <QHttpServer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace holdara::sim {

// What every part of the simulated services knows about the run.
struct SimContext {
    QUrl baseUrl;             // http://127.0.0.1:PORT
    QSet<QString> scenarios;  // chosen with --scenario NAME
    // Extra answers the Fidelity positions page loads (--fidelity-answers FOLDER).
    QList<QByteArray> fidelityAnswers;

    bool has(const QString& scenario) const { return scenarios.contains(scenario); }
};

// One simulated service (the Public API, the chart API, the download site,
// the Fidelity site). Each registers itself from its own file.
struct SimModule {
    const char* name;
    // The scenario names this module understands, with a line of help each.
    std::vector<std::pair<const char*, const char*>> scenarios;
    std::function<void(QHttpServer& server, const SimContext& context)> install;
};

struct SimModuleRegistrar {
    explicit SimModuleRegistrar(SimModule module);
};

const std::vector<SimModule>& simModules();

}  // namespace holdara::sim
