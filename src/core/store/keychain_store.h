#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/error.h"

namespace holdara {

class KeychainError : public Error {
public:
    enum class Kind { status, encoding };

    // A failed keyring call: the backend's code and, when it gave one, its message.
    static KeychainError status(int code, const QString& backendMessage = {});
    static KeychainError encoding();

    Kind kind() const { return kind_; }
    int code() const { return code_; }

private:
    KeychainError(Kind kind, int code, const QString& description)
        : Error(description), kind_(kind), code_(code) {}

    Kind kind_;
    int code_;
};

// The three secret items in the desktop keyring, under the service
// "com.zelmor.Holdara". A locked keyring may prompt the user, so every call
// is awaitable and never blocks the caller's event loop.
struct KeychainStore {
    enum class Key { publicSecret, publicToken, fidelityCookies };

    static constexpr const char* service = "com.zelmor.Holdara";
    static QString account(Key key);

    // Any failure reads as absent.
    static QCoro::Task<std::optional<QByteArray>> getData(Key key);
    // Replaces the item: delete, then add. Throws KeychainError::status.
    static QCoro::Task<void> setData(QByteArray data, Key key);
    // Silent when the item is absent or the delete fails.
    static QCoro::Task<void> remove(Key key);
};

// Blocking forms for the command-line tool, which has no UI to keep alive.
namespace KeychainSync {
std::optional<QByteArray> getData(KeychainStore::Key key);
void setData(const QByteArray& data, KeychainStore::Key key);
void remove(KeychainStore::Key key);
}  // namespace KeychainSync

}  // namespace holdara
