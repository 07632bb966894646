#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/cli_process.h"
#include "support/sim_process.h"

namespace holdara::test {

// holdara-cli in a profile of its own: its own app group and settings, the
// simulated broker as its API host, no display.
class CliProfile {
public:
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };

    explicit CliProfile(const QUrl& apiBase) {
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("HOLDARA_GROUP_DIR", dir_.path() + "/group");
        env_.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
        env_.insert("XDG_DATA_HOME", dir_.path() + "/data");
        env_.insert("HOLDARA_PUBLIC_API_BASE", apiBase.toString());
        env_.insert("HOLDARA_FIDELITY_BASE", apiBase.toString());
        env_.remove("DISPLAY");
        env_.remove("WAYLAND_DISPLAY");
    }

    // Lets the command use the session's display and the built web session helper.
    void allowWebSession() {
        const auto system = QProcessEnvironment::systemEnvironment();
        env_.insert("DISPLAY", system.value("DISPLAY"));
        env_.insert("HOLDARA_WEBVIEW", builtProgram("src/webview/holdara-webview"));
    }

    Result run(const QStringList& args, const QByteArray& input = {}) const {
        const CliResult result = runCliIn(env_, args, input);
        return {result.exitCode, QString::fromUtf8(result.out), QString::fromUtf8(result.err)};
    }

    QString groupPath() const { return dir_.path() + "/group"; }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
};

}  // namespace holdara::test
