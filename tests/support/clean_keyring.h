#pragma once

#include <gtest/gtest.h>

#include "store/keyring_store.h"

namespace holdara::test {

// Removes every item Holdara keeps in the session's keyring.
inline void clearKeyring() {
    using Key = KeyringStore::Key;
    for (Key key : {Key::publicSecret, Key::publicToken, Key::fidelityCookies}) {
        KeyringSync::remove(key);
    }
}

// A test that starts and ends with an empty keyring.
class CleanKeyringTest : public ::testing::Test {
protected:
    void SetUp() override { clearKeyring(); }
    void TearDown() override { clearKeyring(); }
};

}  // namespace holdara::test
