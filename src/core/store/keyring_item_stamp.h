#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include <qcoro/qcorotask.h>

namespace holdara {

// Which item the desktop's Secret Service holds under an account, and when it
// last changed; asked without reading the secret. Equal stamps mean the item
// has not been replaced or changed since.
struct KeyringItemStamp {
    QString path;
    quint64 modified = 0;  // seconds since the epoch, as the service keeps it

    friend bool operator==(const KeyringItemStamp&, const KeyringItemStamp&) = default;

    // The stamp of the one unlocked item stored for `account` under `service`;
    // none when the service is absent, the item is missing, locked or not
    // unique, or the service cannot tell its time.
    static QCoro::Task<std::optional<KeyringItemStamp>> of(QString service, QString account);
};

}  // namespace holdara
