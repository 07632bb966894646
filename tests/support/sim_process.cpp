/*
 * Starts the built holdara-sim on port 0 with the given scenarios and options, and takes the first
 * line it prints as its base URL; the destructor kills the process. builtProgram joins the build
 * directory fixed at compile time with a relative path.
 */
#include "support/sim_process.h"

#include <stdexcept>

namespace holdara::test {

QString builtProgram(const QString& relativePath) {
    // HOLDARA_BINARY_DIR is a compile-time definition; the result is that directory, a slash and
    // the relative path.
    return QStringLiteral(HOLDARA_BINARY_DIR) + u'/' + relativePath;
}

SimProcess::SimProcess(const QStringList& scenarios, const QStringList& options) {
    QStringList args{QStringLiteral("--port"), QStringLiteral("0")};
    for (const QString& s : scenarios) args << QStringLiteral("--scenario") << s;
    args << options;
    // Standard error goes to the test's own, leaving only standard output to read, and the address
    // line comes from there.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(builtProgram(QStringLiteral("src/sim/holdara-sim")), args);
    if (!process_.waitForStarted(10000)) throw std::runtime_error("holdara-sim did not start");
    // Waits in 10 s steps until a whole line is buffered, and throws on any step that brings no
    // data.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000)) {
            throw std::runtime_error("holdara-sim printed no address");
        }
    }
    baseUrl_ = QUrl(QString::fromUtf8(process_.readLine()).trimmed());
}

SimProcess::~SimProcess() {
    process_.kill();
    // The bounded wait lets the killed process end before the QProcess is destroyed.
    process_.waitForFinished(5000);
}

}  // namespace holdara::test
