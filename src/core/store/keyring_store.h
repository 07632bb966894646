#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/app_id.h"
#include "base/error.h"

namespace holdara {

class KeyringError : public Error {
public:
    enum class Kind { status, encoding };

    // A failed keyring call: the backend's code and, when it gave one, its message.
    static KeyringError status(int code, const QString& backendMessage = {});
    static KeyringError encoding();

    Kind kind() const { return kind_; }
    int code() const { return code_; }

private:
    KeyringError(Kind kind, int code, const QString& description)
        : Error(description), kind_(kind), code_(code) {}

    Kind kind_;
    int code_;
};

// The three secret items in the desktop keyring, under the service
// "com.zelmor.Holdara". A locked keyring may prompt the user, so every call
// is awaitable and never blocks the caller's event loop.
struct KeyringStore {
    enum class Key { publicSecret, publicToken, fidelityCookies };

    static constexpr const char* service = appId;
    static QString account(Key key);

    // Any failure reads as absent.
    static QCoro::Task<std::optional<QByteArray>> getData(Key key);
    // Replaces the item: delete, then add. Throws KeyringError::status.
    static QCoro::Task<void> setData(QByteArray data, Key key);
    // Silent when the item is absent or the delete fails.
    static QCoro::Task<void> remove(Key key);
};

// Blocking forms for the command-line tool, which has no UI to keep alive.
namespace KeyringSync {
std::optional<QByteArray> getData(KeyringStore::Key key);
void setData(const QByteArray& data, KeyringStore::Key key);
void remove(KeyringStore::Key key);
}  // namespace KeyringSync

}  // namespace holdara
