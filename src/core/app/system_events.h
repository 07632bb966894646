#pragma once

#include <QObject>

namespace holdara {

// What the system tells of itself that matters to refreshing: a wake from
// suspend (logind's PrepareForSleep on the system bus) and the network coming
// back (QNetworkInformation). Where neither exists, nothing is ever told.
class SystemEvents : public QObject {
    Q_OBJECT

public:
    explicit SystemEvents(QObject* parent = nullptr);

Q_SIGNALS:
    void woke();
    void networkCameBack();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);
};

}  // namespace holdara
