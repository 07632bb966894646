// Runs against the real keyring daemon of the private test session.
#include "store/keyring_store.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "support/clean_keyring.h"
#include "support/run_task.h"

namespace holdara {
namespace {

using Key = KeyringStore::Key;

// Adds nothing to test::CleanKeyringTest. Every test here relies on it for the keyring state it
// starts from.
class KeyringStoreTest : public test::CleanKeyringTest {};

// Writes or deletes the item the way another program would, around this
// process's memory of it.
void writeAsAnotherProgram(const QString& account, const std::optional<QByteArray>& value) {
    // Runs one job to completion on a local event loop. Auto-delete is off because the jobs are
    // stack objects read after they finish.
    const auto run = [](QKeychain::Job& job) {
        job.setAutoDelete(false);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    };
    // Deleting first makes the later write create the item anew. With no value given, the item
    // simply stays deleted.
    QKeychain::DeletePasswordJob removing(QStringLiteral("com.zelmor.Holdara"));
    removing.setKey(account);
    run(removing);
    if (!value) return;
    QKeychain::WritePasswordJob writing(QStringLiteral("com.zelmor.Holdara"));
    writing.setKey(account);
    writing.setBinaryData(*value);
    run(writing);
    // An ASSERT in a void helper returns only from the helper. The calling test keeps running but
    // is marked failed.
    ASSERT_EQ(writing.error(), QKeychain::NoError);
}

// A keyring item's change time has whole seconds: an item is vouched for by
// it only once its second has passed.
void waitForTheNextSecond() {
    // Polls every 20 ms until the epoch second changes, so the wait lasts at most about one
    // second.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now) QThread::msleep(20);
}

// Counts the keyring calls of one member on the session bus.
class KeyringCalls {
public:
    explicit KeyringCalls(const QString& member) : member_(member) {
        // dbus-monitor is filtered to the counted member and the marker member, so its output
        // holds only those calls.
        monitor_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--session"), QStringLiteral("member='%1'").arg(member),
                        QStringLiteral("member='%1'").arg(marker)});
        EXPECT_TRUE(monitor_.waitForStarted(5000));
        // dbus-monitor greets with its own name once it listens.
        EXPECT_TRUE(monitor_.waitForReadyRead(5000));
    }
    // Kills the monitor and waits up to 5 s, so no dbus-monitor process outlives the test.
    ~KeyringCalls() {
        monitor_.kill();
        monitor_.waitForFinished(5000);
    }

    // The calls so far: a call of the marker, seen after them, ends the count.
    int count() {
        // Each call of count() makes one marker call and then reads monitor output until seen_
        // holds as many marker lines as count() has been called, or until 10 s pass. The marker
        // goes out after the calls being counted, so the earlier calls are expected to be in seen_
        // by then. seen_ is never cleared, so the result counts every matching call since
        // construction.
        const QByteArray markerSeen = "member=" + QByteArray(marker);
        ++markers_;
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(marker)));
        QElapsedTimer clock;
        clock.start();
        while (seen_.count(markerSeen) < markers_ && clock.elapsed() < 10000) {
            monitor_.waitForReadyRead(200);
            seen_ += monitor_.readAll();
        }
        EXPECT_EQ(seen_.count(markerSeen), markers_);
        return int(seen_.count("member=" + member_.toLatin1()));
    }

private:
    // A method of the bus daemon itself, outside keyring traffic, so each of its lines marks one
    // count() call.
    static constexpr const char* marker = "GetId";
    QString member_;
    QProcess monitor_;
    QByteArray seen_;
    // Marker calls made so far; count() waits until seen_ holds this many marker lines.
    qsizetype markers_ = 0;
};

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

TEST_F(KeyringStoreTest, AnUnchangedItemIsReadFromTheKeyringOnce) {
    KeyringSync::setData("cookies", Key::fidelityCookies);
    // The read below happens only once the item's change second has passed, so the store can vouch
    // for its value by the change time.
    waitForTheNextSecond();
    // Started after the write, so only the five reads are counted. A single GetSecrets means four
    // of the reads came from memory.
    KeyringCalls secretReads(QStringLiteral("GetSecrets"));
    for (int read = 0; read < 5; ++read) {
        EXPECT_EQ(KeyringSync::getData(Key::fidelityCookies), QByteArray("cookies"));
    }
    EXPECT_EQ(secretReads.count(), 1);

    // Writing the value it holds leaves the item alone.
    KeyringCalls writes(QStringLiteral("CreateItem"));
    KeyringSync::setData("cookies", Key::fidelityCookies);
    // The counts are cumulative: writing the held value adds no CreateItem call, and writing a
    // different value adds exactly one.
    EXPECT_EQ(writes.count(), 0);
    KeyringSync::setData("other cookies", Key::fidelityCookies);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(KeyringSync::getData(Key::fidelityCookies), QByteArray("other cookies"));
}

TEST_F(KeyringStoreTest, AnItemChangedByAnotherProgramIsReadAnew) {
    // account() gives the keyring account name for the key, so the other program writes the same
    // item the store uses.
    const QString account = KeyringStore::account(Key::publicSecret);
    KeyringSync::setData("first", Key::publicSecret);
    waitForTheNextSecond();
    ASSERT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("first"));

    // At once, in the second the item was read in, and a second later.
    writeAsAnotherProgram(account, QByteArray("second"));
    // This read comes right after the other write, possibly in the same whole second as the
    // earlier read, so the store must not trust its memory there.
    EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("second"));
    waitForTheNextSecond();
    EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("second"));
    writeAsAnotherProgram(account, QByteArray("third"));
    EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("third"));

    // A value the other program replaced is written again, not taken as held.
    KeyringSync::setData("first", Key::publicSecret);
    waitForTheNextSecond();
    ASSERT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("first"));
    writeAsAnotherProgram(account, QByteArray("fourth"));
    // The store last wrote "first", but the item now holds "fourth", so this write has to reach
    // the keyring.
    KeyringSync::setData("first", Key::publicSecret);
    EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("first"));

    writeAsAnotherProgram(account, std::nullopt);
    // After the item is removed behind the store's back, the next read must report absent, not a
    // remembered value.
    EXPECT_FALSE(KeyringSync::getData(Key::publicSecret).has_value());
}

TEST_F(KeyringStoreTest, BlockingFormsMatchTheAwaitableOnes) {
    // A blocking write must be seen by both the awaitable read and the blocking read.
    KeyringSync::setData("sync", Key::publicToken);
    EXPECT_EQ(test::runTask(KeyringStore::getData(Key::publicToken)), QByteArray("sync"));
    EXPECT_EQ(KeyringSync::getData(Key::publicToken), QByteArray("sync"));
}

TEST(KeyringErrorTest, Descriptions) {
    // An error given no text describes itself by its code. An error given a text uses that text
    // unchanged.
    EXPECT_EQ(KeyringError::status(-25299).description(), QStringLiteral("Keyring error -25299"));
    EXPECT_EQ(KeyringError::status(7, QStringLiteral("No keyring daemon")).description(),
              QStringLiteral("No keyring daemon"));
    EXPECT_EQ(KeyringError::status(7).code(), 7);
    EXPECT_EQ(KeyringError::encoding().description(),
              QStringLiteral("Could not encode the keyring value."));
}

}  // namespace
}  // namespace holdara
