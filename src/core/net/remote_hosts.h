#pragma once

#include <QList>
#include <QUrl>

namespace holdara {

// The remote services Holdara talks to. Each can be moved by an environment
// variable (for the simulated services of tests and the demo); an override
// must be https, or plain http to a loopback host, else the default is kept.
struct RemoteHosts {
    QUrl publicApiBase;      // HOLDARA_PUBLIC_API_BASE
    QUrl fidelityBase;       // HOLDARA_FIDELITY_BASE
    QList<QUrl> chartBases;  // HOLDARA_CHART_BASES, comma-separated: primary, fallback
    QUrl downloadBase;       // HOLDARA_DOWNLOAD_BASE

    static RemoteHosts defaults();
    // Reads the environment now; refused overrides are reported on stderr.
    static RemoteHosts fromEnvironment();
    // Read once, on first use, for the life of the process.
    static const RemoteHosts& shared();

    // https anywhere, or http to 127.0.0.0/8, ::1 or localhost.
    static bool isAcceptableBase(const QUrl& url);
};

}  // namespace holdara
