/*
 * Builds the remote service addresses from built-in defaults and environment overrides. An
 * override is kept only when isAcceptableBase accepts it; otherwise it is reported on stderr and
 * the default stays. shared() computes this once for the process.
 */
#include "net/remote_hosts.h"

#include <QHostAddress>
#include <QStringList>
#include <cstdio>

namespace holdara {

namespace {

// Hostnames other than localhost do not parse as an address and are refused; QUrl gives IPv6 hosts
// without brackets, so ::1 parses.
bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void refuse(const char* variable, const QString& value) {
    std::fprintf(stderr,
                 "holdara: ignoring %s=%s: it must be an https:// address, or http:// on a "
                 "loopback host; using the default.\n",
                 variable, qPrintable(value));
}

// The URL in `variable` when set and acceptable; nothing otherwise.
std::optional<QUrl> overrideFrom(const char* variable) {
    // Unset and blank values both keep the default silently; only a non-empty refused value is
    // reported.
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (value.isEmpty()) return std::nullopt;
    const QUrl url(value, QUrl::StrictMode);
    if (!RemoteHosts::isAcceptableBase(url)) {
        refuse(variable, value);
        return std::nullopt;
    }
    return url;
}

}  // namespace

bool RemoteHosts::isAcceptableBase(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

RemoteHosts RemoteHosts::defaults() {
    return {QUrl(QStringLiteral("https://api.public.com")),
            QUrl(QStringLiteral("https://digital.fidelity.com")),
            {QUrl(QStringLiteral("https://query1.finance.yahoo.com")),
             QUrl(QStringLiteral("https://query2.finance.yahoo.com"))},
            QUrl(QStringLiteral("https://zelmor.com"))};
}

RemoteHosts RemoteHosts::fromEnvironment() {
    RemoteHosts hosts = defaults();
    if (auto url = overrideFrom("HOLDARA_PUBLIC_API_BASE")) hosts.publicApiBase = *url;
    if (auto url = overrideFrom("HOLDARA_FIDELITY_BASE")) hosts.fidelityBase = *url;
    if (auto url = overrideFrom("HOLDARA_DOWNLOAD_BASE")) hosts.downloadBase = *url;

    const QString charts = qEnvironmentVariable("HOLDARA_CHART_BASES").trimmed();
    if (!charts.isEmpty()) {
        QList<QUrl> bases;
        for (const QString& part : charts.split(u',', Qt::SkipEmptyParts)) {
            const QUrl url(part.trimmed(), QUrl::StrictMode);
            if (!isAcceptableBase(url)) {
                bases.clear();
                break;
            }
            bases.append(url);
        }
        if (bases.isEmpty()) {
            refuse("HOLDARA_CHART_BASES", charts);
        } else {
            hosts.chartBases = bases;
        }
    }
    return hosts;
}

const RemoteHosts& RemoteHosts::shared() {
    // A function-local static, so the environment is read on the first call only and later changes
    // are not seen.
    static const RemoteHosts hosts = fromEnvironment();
    return hosts;
}

}  // namespace holdara
