// Runs against the real keyring daemon of the private test session.
#include "store/keychain_store.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <qt6keychain/keychain.h>

#include "support/clean_keyring.h"
#include "support/run_task.h"

namespace holdara {
namespace {

using Key = KeychainStore::Key;

// Adds nothing to test::CleanKeyringTest. Every test here relies on it for the keyring state it
// starts from.
class KeychainStoreTest : public test::CleanKeyringTest {};

TEST_F(KeychainStoreTest, NeverWrittenReadsAsAbsent) {
    EXPECT_FALSE(test::runTask(KeychainStore::getData(Key::publicToken)).has_value());
}

// Empty must differ from never written: getData returns an engaged optional that holds an empty
// QByteArray.
TEST_F(KeychainStoreTest, EmptyValueIsStoredAsPresent) {
    test::runTask(KeychainStore::setData(QByteArray(), Key::publicSecret));
    const auto value = test::runTask(KeychainStore::getData(Key::publicSecret));
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->isEmpty());
}

TEST_F(KeychainStoreTest, WriteReplacesAndKeysAreSeparate) {
    test::runTask(KeychainStore::setData("first", Key::publicSecret));
    test::runTask(KeychainStore::setData("second", Key::publicSecret));
    // Three bytes with an explicit length, so the leading NUL is kept and a binary value is
    // checked, not a C string.
    test::runTask(KeychainStore::setData(QByteArray("\x00\x01\xff", 3), Key::fidelityCookies));
    EXPECT_EQ(test::runTask(KeychainStore::getData(Key::publicSecret)), QByteArray("second"));
    EXPECT_EQ(test::runTask(KeychainStore::getData(Key::fidelityCookies)),
              QByteArray("\x00\x01\xff", 3));
    // publicToken is never written in this test, so writes to the other keys must not create it.
    EXPECT_FALSE(test::runTask(KeychainStore::getData(Key::publicToken)).has_value());

    // After one delete nothing is left: the second write left a single item.
    test::runTask(KeychainStore::remove(Key::publicSecret));
    EXPECT_FALSE(test::runTask(KeychainStore::getData(Key::publicSecret)).has_value());
}

TEST_F(KeychainStoreTest, DeletingAnAbsentItemIsSilent) {
    // Covers both the awaitable remove and the blocking KeychainSync::remove.
    EXPECT_NO_THROW(test::runTask(KeychainStore::remove(Key::fidelityCookies)));
    EXPECT_NO_THROW(KeychainSync::remove(Key::fidelityCookies));
}

TEST_F(KeychainStoreTest, ItemsLiveUnderTheServiceAndAccount) {
    test::runTask(KeychainStore::setData("value", Key::publicToken));
    // Reads with QKeychain directly, bypassing KeychainStore, to show that Key::publicToken is
    // stored under this service with the account name public.token.
    QKeychain::ReadPasswordJob job(QStringLiteral("com.zelmor.Holdara"));
    // Auto-delete is off because the job lives on the stack and is read after it finishes.
    job.setAutoDelete(false);
    job.setKey(QStringLiteral("public.token"));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Runs a local event loop until finished fires, since QKeychain jobs report their result
    // asynchronously.
    loop.exec();
    EXPECT_EQ(job.error(), QKeychain::NoError);
    EXPECT_EQ(job.binaryData(), QByteArray("value"));
}

TEST_F(KeychainStoreTest, BlockingFormsMatchTheAwaitableOnes) {
    KeychainSync::setData("sync", Key::publicToken);
    EXPECT_EQ(test::runTask(KeychainStore::getData(Key::publicToken)), QByteArray("sync"));
    EXPECT_EQ(KeychainSync::getData(Key::publicToken), QByteArray("sync"));
}

TEST(KeychainErrorTest, Descriptions) {
    // An error given no text describes itself by its code. An error given a text uses that text
    // unchanged.
    EXPECT_EQ(KeychainError::status(-25299).description(), QStringLiteral("Keychain error -25299"));
    EXPECT_EQ(KeychainError::status(7, QStringLiteral("No keyring daemon")).description(),
              QStringLiteral("No keyring daemon"));
    EXPECT_EQ(KeychainError::status(7).code(), 7);
    EXPECT_EQ(KeychainError::encoding().description(),
              QStringLiteral("Could not encode Keychain value."));
}

}  // namespace
}  // namespace holdara
