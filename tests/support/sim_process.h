#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace holdara::test {

// A holdara-sim process on a free loopback port for the life of the object.
class SimProcess {
public:
    // `options`: further command-line options, e.g. {"--fidelity-answers", folder}.
    explicit SimProcess(const QStringList& scenarios = {}, const QStringList& options = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    QUrl baseUrl() const { return baseUrl_; }

private:
    QProcess process_;
    QUrl baseUrl_;
};

// The path of a program built by this project, e.g. "src/sim/holdara-sim".
QString builtProgram(const QString& relativePath);

}  // namespace holdara::test
