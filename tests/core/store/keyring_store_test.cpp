// Runs against the real keyring daemon of the private test session.
#include "store/keyring_store.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <qt6keychain/keychain.h>

#include "support/clean_keyring.h"
#include "support/run_task.h"

namespace holdara {
namespace {

using Key = KeyringStore::Key;

class KeyringStoreTest : public test::CleanKeyringTest {};

TEST_F(KeyringStoreTest, NeverWrittenReadsAsAbsent) {
    EXPECT_FALSE(test::runTask(KeyringStore::getData(Key::publicToken)).has_value());
}

TEST_F(KeyringStoreTest, EmptyValueIsStoredAsPresent) {
    test::runTask(KeyringStore::setData(QByteArray(), Key::publicSecret));
    const auto value = test::runTask(KeyringStore::getData(Key::publicSecret));
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->isEmpty());
}

TEST_F(KeyringStoreTest, WriteReplacesAndKeysAreSeparate) {
    test::runTask(KeyringStore::setData("first", Key::publicSecret));
    test::runTask(KeyringStore::setData("second", Key::publicSecret));
    test::runTask(KeyringStore::setData(QByteArray("\x00\x01\xff", 3), Key::fidelityCookies));
    EXPECT_EQ(test::runTask(KeyringStore::getData(Key::publicSecret)), QByteArray("second"));
    EXPECT_EQ(test::runTask(KeyringStore::getData(Key::fidelityCookies)),
              QByteArray("\x00\x01\xff", 3));
    EXPECT_FALSE(test::runTask(KeyringStore::getData(Key::publicToken)).has_value());

    // After one delete nothing is left: the second write left a single item.
    test::runTask(KeyringStore::remove(Key::publicSecret));
    EXPECT_FALSE(test::runTask(KeyringStore::getData(Key::publicSecret)).has_value());
}

TEST_F(KeyringStoreTest, DeletingAnAbsentItemIsSilent) {
    EXPECT_NO_THROW(test::runTask(KeyringStore::remove(Key::fidelityCookies)));
    EXPECT_NO_THROW(KeyringSync::remove(Key::fidelityCookies));
}

TEST_F(KeyringStoreTest, ItemsLiveUnderTheServiceAndAccount) {
    test::runTask(KeyringStore::setData("value", Key::publicToken));
    QKeychain::ReadPasswordJob job(QStringLiteral("com.zelmor.Holdara"));
    job.setAutoDelete(false);
    job.setKey(QStringLiteral("public.token"));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    EXPECT_EQ(job.error(), QKeychain::NoError);
    EXPECT_EQ(job.binaryData(), QByteArray("value"));
}

TEST_F(KeyringStoreTest, BlockingFormsMatchTheAwaitableOnes) {
    KeyringSync::setData("sync", Key::publicToken);
    EXPECT_EQ(test::runTask(KeyringStore::getData(Key::publicToken)), QByteArray("sync"));
    EXPECT_EQ(KeyringSync::getData(Key::publicToken), QByteArray("sync"));
}

TEST(KeyringErrorTest, Descriptions) {
    EXPECT_EQ(KeyringError::status(-25299).description(), QStringLiteral("Keyring error -25299"));
    EXPECT_EQ(KeyringError::status(7, QStringLiteral("No keyring daemon")).description(),
              QStringLiteral("No keyring daemon"));
    EXPECT_EQ(KeyringError::status(7).code(), 7);
    EXPECT_EQ(KeyringError::encoding().description(),
              QStringLiteral("Could not encode the keyring value."));
}

}  // namespace
}  // namespace holdara
