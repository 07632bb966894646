#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "store/keyring_store.h"

namespace holdara {

// One keyring item as a flow that keeps something there sees it: the
// application hands in its own secret store, a test whatever it needs.
struct KeyringItem {
    // Any failure reads as absent.
    std::function<QCoro::Task<std::optional<QByteArray>>()> get;
    // Throws KeyringError.
    std::function<QCoro::Task<void>(QByteArray)> set;
    // Never fails.
    std::function<QCoro::Task<void>()> remove;

    // The item in the desktop keyring itself.
    static KeyringItem of(KeyringStore::Key key);
};

}  // namespace holdara
