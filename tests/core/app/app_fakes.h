#pragma once

// Controllable stand-ins for what the application state reaches outside
// itself. Each records its calls; answers can be held back by a Gate so tests
// decide exactly when an await resumes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include "app/app_services.h"
#include "base/error.h"
#include "store/snapshot_store.h"

namespace holdara::test {

// An await that resumes only once the test opens it.
class Gate {
public:
    Gate() { timer_.setSingleShot(true); }
    void open() {
        opened_ = true;
        timer_.start(0);
    }
    QCoro::Task<void> wait() {
        if (opened_ && !timer_.isActive()) co_return;
        co_await qCoro(&timer_, &QTimer::timeout);
    }

private:
    QTimer timer_;
    bool opened_ = false;
};

// Runs the event loop until `done` holds; throws after `timeoutMs`.
inline void pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) throw std::runtime_error("condition not reached");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// One answer of a fake: a value or a failure, optionally held at a gate.
template <class T>
struct Outcome {
    std::optional<T> value;
    QString failure;
    std::shared_ptr<Gate> gate;
    // A failure of a kind of its own, thrown as it is.
    std::exception_ptr thrown;

    static Outcome success(T v, std::shared_ptr<Gate> g = {}) { return {std::move(v), {}, g}; }
    static Outcome error(QString text, std::shared_ptr<Gate> g = {}) { return {{}, text, g}; }
    template <class E>
    static Outcome raise(E error) {
        return {{}, {}, {}, std::make_exception_ptr(std::move(error))};
    }
};

template <class T>
QCoro::Task<T> play(std::deque<Outcome<T>>& outcomes) {
    if (outcomes.empty()) throw std::logic_error("unexpected call");
    Outcome<T> next = outcomes.front();
    outcomes.pop_front();
    if (next.gate) co_await next.gate->wait();
    if (next.thrown) std::rethrow_exception(next.thrown);
    if (!next.value) throw Error(next.failure);
    co_return *next.value;
}

class FakePublic : public PublicBrokerService {
public:
    std::deque<Outcome<PortfolioSnapshot>> outcomes;
    QStringList secretsSeen;

    QCoro::Task<PortfolioSnapshot> fetchSnapshot(QString secret) override {
        secretsSeen << secret;
        co_return co_await play(outcomes);
    }
};

class FakeFidelity : public FidelitySessionService {
public:
    std::deque<Outcome<PortfolioSnapshot>> fetches;
    std::optional<QString> persistFailure;
    bool likelySignedIn = false;
    int fetchCalls = 0;
    int persistCalls = 0;
    int signOutCalls = 0;

    QCoro::Task<PortfolioSnapshot> fetchPositions() override {
        ++fetchCalls;
        co_return co_await play(fetches);
    }
    QCoro::Task<void> persistCookies() override {
        ++persistCalls;
        if (persistFailure) throw Error(*persistFailure);
        co_return;
    }
    QCoro::Task<void> signOut() override {
        ++signOutCalls;
        likelySignedIn = false;
        co_return;
    }
    QCoro::Task<bool> isLikelySignedIn() override { co_return likelySignedIn; }

    // The last sign-in window opened: whether it was told of a session, and
    // its handlers, so a test can play the user's save and close.
    std::optional<QString> signInFailure;
    int signInOpens = 0;
    bool signInShowedSignedIn = false;
    std::function<QCoro::Task<void>()> signInSave;
    std::function<void()> signInClosed;

    QCoro::Task<void> openSignIn(bool signedIn, std::function<QCoro::Task<void>()> onSave,
                                 std::function<void()> onClosed) override {
        ++signInOpens;
        if (signInFailure) throw Error(*signInFailure);
        signInShowedSignedIn = signedIn;
        signInSave = std::move(onSave);
        signInClosed = std::move(onClosed);
        co_return;
    }
};

class FakeUpdates : public UpdateCheckService {
public:
    std::deque<Outcome<AppUpdateStatus>> outcomes;
    int calls = 0;

    QCoro::Task<AppUpdateStatus> check() override {
        ++calls;
        co_return co_await play(outcomes);
    }
};

class FakeSecrets : public SecretStore {
public:
    std::map<KeyringStore::Key, QByteArray> items;
    std::optional<QString> writeFailure;
    std::shared_ptr<Gate> readGate;
    int reads = 0;

    QCoro::Task<std::optional<QByteArray>> getData(KeyringStore::Key key) override {
        ++reads;
        const auto found = items.find(key);
        std::optional<QByteArray> value;
        if (found != items.end()) value = found->second;
        // A slow keyring (a prompt, say) answers with what it read at the start.
        if (readGate) {
            co_await readGate->wait();
            co_return value;
        }
        const auto again = items.find(key);
        if (again == items.end()) co_return std::nullopt;
        // A copy: QCoro 0.8 moves from an lvalue of another type than the result's.
        co_return std::optional<QByteArray>(again->second);
    }
    QCoro::Task<void> setData(QByteArray data, KeyringStore::Key key) override {
        if (writeFailure) {
            items.erase(key);
            throw KeyringError::status(-25291, *writeFailure);
        }
        items[key] = data;
        co_return;
    }
    QCoro::Task<void> remove(KeyringStore::Key key) override {
        items.erase(key);
        co_return;
    }
};

// The real store of the current app group, with a switch that makes saves fail.
class FailableStore : public SnapshotPersistence {
public:
    std::optional<QString> saveFailure;
    int saves = 0;

    std::optional<PortfolioSnapshot> load(BrokerKind kind) override {
        return SnapshotStore::load(kind);
    }
    QCoro::Task<void> save(PortfolioSnapshot snapshot) override {
        ++saves;
        if (saveFailure) throw Error(*saveFailure);
        SnapshotStore::save(snapshot);
        co_return;
    }
};

class CountingReloader : public WidgetReloader {
public:
    int reloads = 0;
    PrivacyMode lastPrivacy = PrivacyMode::off;
    void reloadAllTimelines(PrivacyMode privacy) override {
        ++reloads;
        lastPrivacy = privacy;
    }
};

// Keeps what it is given; its closing totals are each recorded total, a
// record standing for a day.
class RecordingHistory : public ValueHistory {
public:
    QList<PortfolioSnapshot> recorded;
    void record(PortfolioSnapshot snapshot) override { recorded.append(std::move(snapshot)); }
    QCoro::Task<QList<double>> closingTotals(BrokerKind broker, int days) override {
        QList<double> totals;
        for (const PortfolioSnapshot& s : recorded) {
            if (s.broker == broker) totals.append(s.totalValue);
        }
        co_return totals.mid(std::max<qsizetype>(0, totals.size() - days));
    }
};

class FakeTimer : public RepeatingTimer {
public:
    explicit FakeTimer(int* live = nullptr) : live_(live) {
        if (live_) ++*live_;
    }
    ~FakeTimer() override {
        if (live_) --*live_;
    }

    std::chrono::milliseconds interval{0};
    std::chrono::milliseconds tolerance{0};
    std::function<void()> action;
    bool running = false;

    void start(std::chrono::milliseconds i, std::chrono::milliseconds t,
               std::function<void()> a) override {
        interval = i;
        tolerance = t;
        action = std::move(a);
        running = true;
    }
    void stop() override { running = false; }

private:
    int* live_;
};

// Hands out fake timers and remembers each; the state owns them, so only
// the last ones made (see `live`) may still be looked at.
struct FakeTimers {
    std::vector<FakeTimer*> made;
    int live = 0;

    TimerFactory factory() {
        return [this] {
            auto timer = std::make_unique<FakeTimer>(&live);
            made.push_back(timer.get());
            return timer;
        };
    }
};

class FakeLoginItem : public LoginItemService {
public:
    Status current = Status::notRegistered;
    bool refuse = false;
    int registerCalls = 0;
    int unregisterCalls = 0;

    Status status() override { return current; }
    void registerItem() override {
        ++registerCalls;
        if (refuse) throw Error(QStringLiteral("refused"));
        current = Status::enabled;
    }
    void unregisterItem() override {
        ++unregisterCalls;
        current = Status::notRegistered;
    }
};

// One set of fakes, shared with the state under test.
struct Fakes {
    std::shared_ptr<FakePublic> publicBroker = std::make_shared<FakePublic>();
    std::shared_ptr<FakeFidelity> fidelity = std::make_shared<FakeFidelity>();
    std::shared_ptr<FakeUpdates> updates = std::make_shared<FakeUpdates>();
    std::shared_ptr<FakeSecrets> secrets = std::make_shared<FakeSecrets>();
    std::shared_ptr<FailableStore> store = std::make_shared<FailableStore>();
    std::shared_ptr<CountingReloader> widgets = std::make_shared<CountingReloader>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>();
    std::shared_ptr<RecordingHistory> history = std::make_shared<RecordingHistory>();
    FakeTimers timers;

    AppServices services() {
        return {publicBroker, fidelity,  updates,          secrets, store,
                widgets,      loginItem, timers.factory(), history};
    }
};

}  // namespace holdara::test
