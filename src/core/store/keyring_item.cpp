/*
 * Binds one KeyringStore key into get, set and remove callables, each capturing the key by value.
 */
#include "store/keyring_item.h"

namespace holdara {

KeyringItem KeyringItem::of(KeyringStore::Key key) {
    return {
        [key] { return KeyringStore::getData(key); },
        [key](QByteArray bytes) { return KeyringStore::setData(std::move(bytes), key); },
        [key] { return KeyringStore::remove(key); },
    };
}

}  // namespace holdara
