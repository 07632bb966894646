/*
 * Drives the web helper process by writing one JSON object per line to its input and reading
 * replies from its output. Each public call builds a message, and request() gives it the next id,
 * registers it in inFlight_, writes it and awaits its HelperRequest. Output is cut at newlines.
 * keepPiece judges each line's head early, so lines no one waits for are dropped unkept.
 * completeLine parses small lines at once and long ones off the thread, and handles all of them in
 * arrival order through parsing_. handleLine turns events into signals and settles the request
 * whose id an answer carries. An exit, a timeout or an oversize line ends the helper and fails
 * every request in flight.
 */
#include "web/helper_web_view.h"

#include <simdjson.h>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <string_view>

#include <qcoro/qcorofuture.h>

#include "base/companion_program.h"
#include "base/failure_text.h"
#include "base/utf8_text.h"
#include "web/helper_line.h"
#include "web/helper_protocol.h"
#include "web/helper_request.h"
#include "web/web_log.h"

namespace holdara {

namespace {

// Holds only the operation name; request() adds the id to every message.
QJsonObject operation(const char* op) {
    QJsonObject message;
    message.insert(QLatin1String(protocol::field::op), QLatin1String(op));
    return message;
}

// Built outside the coroutines: GCC 12 cannot keep initializer lists alive
// across a suspension.
QJsonObject fields(std::initializer_list<std::pair<const char*, QJsonValue>> list) {
    QJsonObject object;
    for (const auto& [key, value] : list) object.insert(QLatin1String(key), value);
    return object;
}

// load() sends wait true and startLoad() sends false. Any policy other than reloadIgnoringCache is
// sent as the protocol's default.
QJsonObject loadMessage(const QUrl& url, std::chrono::milliseconds timeout, CachePolicy policy,
                        bool wait) {
    using namespace protocol;
    return fields({{field::op, QLatin1String(op::load)},
                   {field::url, url.toString(QUrl::FullyEncoded)},
                   {field::timeoutMs, qint64(timeout.count())},
                   {field::cachePolicy, QLatin1String(policy == CachePolicy::reloadIgnoringCache
                                                          ? cachePolicy::reloadIgnoringCache
                                                          : cachePolicy::protocolDefault)},
                   {field::wait, wait}});
}

QJsonObject signInMessage(const SignInTexts& texts) {
    using namespace protocol;
    return fields({{field::windowTitle, texts.windowTitle},
                   {field::title, texts.title},
                   {field::caption, texts.caption},
                   {field::save, texts.save},
                   {field::saving, texts.saving},
                   {field::close, texts.close},
                   {field::signedIn, texts.signedIn}});
}

// Events are a few bytes; a long one is dropped as it arrives.
constexpr qsizetype maxEventLineSize = 64 << 10;

}  // namespace

HelperWebView::HelperWebView(WebViewConfiguration configuration, QObject* parent)
    : HelperWebView(std::move(configuration), Options{}, parent) {}

// An empty program is replaced by the default lookup. The idle timer fires once per start and only
// tries to stop the helper.
HelperWebView::HelperWebView(WebViewConfiguration configuration, Options options, QObject* parent)
    : WebView(parent), configuration_(std::move(configuration)), options_(std::move(options)) {
    if (options_.program.isEmpty()) options_.program = defaultProgram();
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &HelperWebView::stopIdleHelper);
}

// Disconnected first, so the exit caused here never reaches handleExit on an object being
// destroyed. Closing its input is followed by up to 3 s of waiting, then a kill and up to 3 s
// more.
HelperWebView::~HelperWebView() {
    if (process_) {
        process_->disconnect(this);
        process_->closeWriteChannel();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
        delete process_;
    }
}

QString HelperWebView::defaultProgram() {
    return companionProgram({"HOLDARA_WEBVIEW", QStringLiteral("holdara-webview"),
                             CompanionFolder::helpers, QStringLiteral("webview")});
}

QString HelperWebView::notStartedText() const {
    return QCoreApplication::translate("HelperWebView",
                                       "The web session helper could not be started (%1).")
        .arg(options_.program);
}

// 0 also covers the time after an idle stop, since process_ is cleared then.
qint64 HelperWebView::processId() const {
    return process_ ? process_->processId() : 0;
}

bool HelperWebView::isRunning() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

// Only one helper is kept at a time. All line-reading state is reset so that nothing left from an
// earlier helper joins the new helper's first line.
void HelperWebView::ensureHelper() {
    if (process_) return;
    auto* process = new QProcess(this);
    process_ = process;
    pendingOutput_.clear();
    pendingSize_ = 0;
    lineHead_.clear();
    lineKind_ = HelperLineHead::Kind::undecided;
    answering_.clear();
    // The helper's own diagnostics (the web engine's warnings) go to our
    // standard error; it never writes page content or cookies there.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Each extra pair overrides the system environment. It is split at its first '=', so "A=b=c"
    // sets A to "b=c". A pair with no '=' or with an empty name is skipped.
    process->setProcessEnvironment([this] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : options_.extraEnvironment) {
            const qsizetype equals = pair.indexOf(u'=');
            if (equals > 0) environment.insert(pair.left(equals), pair.mid(equals + 1));
        }
        return environment;
    }());
    process->setReadChannel(QProcess::StandardOutput);
    connect(process, &QProcess::readyReadStandardOutput, this, &HelperWebView::handleOutput);
    connect(process, &QProcess::finished, this, &HelperWebView::handleExit);
    // Only a failed start is handled here, as such a process never emits finished. The process_
    // check ignores errors of a process that has already been replaced.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && process == process_) handleExit();
    });
    process->start(options_.program, {});
    if (!process_) return;  // could not be started; already reported

    // Since request() calls ensureHelper before writing its own message, configure is always the
    // new helper's first line. With a fresh view, a first evaluate() writes configure as id 1 and
    // its script as id 2.
    QJsonObject configure =
        fields({{protocol::field::op, QLatin1String(protocol::op::configure)},
                {protocol::field::identifier, configuration_.dataStoreIdentifier},
                {protocol::field::userAgent, configuration_.userAgent},
                {protocol::field::userScript, configuration_.userScript}});
    // Its answer needs no waiter: a helper that cannot be configured exits,
    // which fails whatever is in flight.
    request(std::move(configure), options_.requestTimeout);
}

// Every piece up to a newline goes to keepPiece, and every newline closes a line through
// completeLine. Bytes after the last newline stay pending as the start of the next line. For
// example, "ab\ncd" keeps "ab", completes that line, then keeps "cd".
void HelperWebView::handleOutput() {
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process || process != process_) return;
    const QByteArray output = process->readAllStandardOutput();
    for (qsizetype start = 0; start < output.size();) {
        const qsizetype newline = output.indexOf('\n', start);
        keepPiece(output, start, newline < 0 ? output.size() : newline);
        if (newline < 0) break;
        completeLine();
        start = newline + 1;
    }
    // Only the unfinished line's kept bytes count here, because completeLine resets the size of
    // each closed line and dropped lines keep nothing. A line may pass the limit by at most one
    // read before the helper is stopped.
    if (pendingSize_ > options_.maxLineSize) {
        pendingOutput_.clear();
        pendingSize_ = 0;
        // Nothing more of this helper is read; its exit is not waited for.
        process->disconnect(this);
        process->kill();
        // Worked out apart: lupdate loses its way in shifts inside translate().
        const int megabytes = int(options_.maxLineSize / (1024 * 1024));
        endProcess(QCoreApplication::translate("HelperWebView",
                                               "The web session's answer was larger than %n MB.",
                                               nullptr, megabytes));
    }
}

// While the kind is undecided, head bytes are gathered across pieces and judged again after each
// piece. A line that stays undecided still keeps its bytes, as it may yet prove wanted.
void HelperWebView::keepPiece(const QByteArray& output, qsizetype start, qsizetype end) {
    using Kind = HelperLineHead::Kind;
    if (lineKind_ == Kind::undecided) {
        // For example, with 20 head bytes from an earlier piece, at most 12 more are copied.
        const qsizetype wanted = HelperLineHead::decisiveSize - lineHead_.size();
        lineHead_.append(output.constData() + start, std::min(wanted, end - start));
        const HelperLineHead head = HelperLineHead::judge(
            std::string_view(lineHead_.constData(), size_t(lineHead_.size())));
        lineKind_ = head.kind;
        if (head.kind == Kind::answer) {
            // Inserting the id marks its answer as being read until requestDone removes it, so a
            // second line with the same id fails the insert and is dropped.
            if (!inFlight_.contains(head.id)) return dropLine("answers no request in flight");
            if (!answering_.insert(head.id).second) return dropLine("answers a request again");
        }
        if (head.kind == Kind::unwanted) return dropLine("is no answer and no event");
    }
    if (lineKind_ == Kind::unwanted || start == end) return;
    // The pieces of a line are kept apart until it is whole: growing one
    // buffer would copy a long line over and over on this thread.
    pendingOutput_.append(start == 0 && end == output.size() ? output
                                                             : output.mid(start, end - start));
    pendingSize_ += end - start;
    // Events are capped at 64 KiB here, while answers are limited only by maxLineSize in
    // handleOutput.
    if (lineKind_ == Kind::event && pendingSize_ > maxEventLineSize) dropLine("is a long event");
}

// Marking the line unwanted makes keepPiece skip the rest of it up to the newline. The head bytes
// stay in lineHead_ until completeLine clears them.
void HelperWebView::dropLine(const char* reason) {
    qCDebug(lcWeb) << "Dropping a line from the helper as it arrives: it" << reason;
    lineKind_ = HelperLineHead::Kind::unwanted;
    pendingOutput_.clear();
    pendingSize_ = 0;
}

// An unwanted line is discarded whole. A wanted line is parsed here only when nothing is queued
// and it is smaller than offThreadSize. Otherwise it joins the queue, so a small line after a
// large one still waits its turn.
void HelperWebView::completeLine() {
    lineHead_.clear();
    if (std::exchange(lineKind_, HelperLineHead::Kind::undecided) ==
        HelperLineHead::Kind::unwanted) {
        return;
    }
    QList<QByteArray> pieces = std::exchange(pendingOutput_, {});
    const qsizetype size = std::exchange(pendingSize_, 0);
    if (parsing_.empty() && size < HelperLine::offThreadSize) {
        handleLine(HelperLine::parse(pieces));
        return;
    }
    // Lines are handled in the order they came, each once its parse is done.
    parsing_.push_back(QtConcurrent::run(&HelperLine::parse, std::move(pieces)));
    // Only the first queued parse starts the handling loop, and later ones are picked up by that
    // same loop.
    if (parsing_.size() == 1) handleParsedLines(this);
}

// Takes a QPointer because the view may be destroyed while a parse is awaited. The awaited future
// stays at the front of the queue, so completeLine sees the queue non-empty and does not start a
// second loop. Once the queue empties, an exit deferred by handleExit is carried out.
QCoro::Task<void> HelperWebView::handleParsedLines(QPointer<HelperWebView> self) {
    while (self && !self->parsing_.empty()) {
        QFuture<std::shared_ptr<HelperLine>> next = self->parsing_.front();
        std::shared_ptr<HelperLine> line = co_await next;
        if (!self) co_return;
        self->parsing_.pop_front();
        self->handleLine(std::move(line));
    }
    if (self && std::exchange(self->exitPending_, false)) self->endProcess();
}

// A line whose "event" is a string becomes a signal, and an unknown event name is ignored. Any
// other line needs an integer id matching a request in flight. succeed() turns an error answer
// into a failure, and requestDone then removes the request and may rearm the idle timer.
void HelperWebView::handleLine(std::shared_ptr<HelperLine> line) {
    if (!line->readable) {
        qCDebug(lcWeb) << "Dropped a line of" << line->text.size()
                       << "bytes from the helper that is not JSON";
        return;
    }
    const simdjson::dom::element root = line->root;
    std::string_view event;
    if (!root[protocol::field::event].get_string().get(event)) {
        if (event == protocol::event::signInSave) {
            Q_EMIT signInSaveRequested();
        } else if (event == protocol::event::signInClosed) {
            // Clearing the flag lets the idle timer run again once nothing is in flight.
            signInOpen_ = false;
            updateIdleTimer();
            Q_EMIT signInClosed();
        }
        return;
    }
    int64_t id = 0;
    if (root[protocol::field::id].get_int64().get(id)) {
        qCDebug(lcWeb) << "Dropped a line from the helper that is neither an event nor an answer";
        return;
    }
    auto found = inFlight_.find(id);
    if (found == inFlight_.end()) {
        // Its request timed out, or the helper it went to was replaced.
        qCDebug(lcWeb) << "Dropped the helper's answer to request" << id << "that no one waits for";
        return;
    }
    std::shared_ptr<HelperRequest> pending = found->second;
    pending->succeed(std::move(line));
    requestDone(id);
}

// A signal from a process that has already been replaced is ignored. While lines are still being
// parsed, ending is deferred, so answers written before the exit still reach their requests.
void HelperWebView::handleExit() {
    auto* process = qobject_cast<QProcess*>(sender());
    if (process && process != process_) return;
    // What the helper wrote before it ended is handled first.
    if (!parsing_.empty()) {
        exitPending_ = true;
        return;
    }
    endProcess();
}

// Counts one interruption and fails every request in flight with the given reason. Without a
// reason, it uses the not-started text for a process that never started and the lost-helper text
// otherwise. The process is deleted later because this may run inside one of its own signals. A
// sign-in counted as open is reported closed, since it ended with the helper.
void HelperWebView::endProcess(std::optional<QString> reason) {
    QProcess* ended = process_;
    const bool failedToStart = ended && ended->error() == QProcess::FailedToStart;
    process_ = nullptr;
    if (ended) ended->deleteLater();
    ++interruptions_;
    if (!reason) reason = failedToStart ? notStartedText() : lostError().description();
    failAll(*reason);
    idleTimer_.stop();
    if (signInOpen_) {
        signInOpen_ = false;
        Q_EMIT signInClosed();
    }
}

// The map is swapped out before any request fails, so code resumed by those failures sees no
// request in flight. Answers that arrive later for these ids are dropped by keepPiece.
void HelperWebView::failAll(const QString& message) {
    answering_.clear();
    auto inFlight = std::exchange(inFlight_, {});
    for (auto& [id, pending] : inFlight) {
        pending->fail(WebViewError(QLatin1String(protocol::domain::helper),
                                   protocol::helperError::lost, message));
    }
}

void HelperWebView::requestDone(qint64 id) {
    inFlight_.erase(id);
    answering_.erase(id);
    updateIdleTimer();
}

// Idle time is counted only while a helper runs, nothing is in flight and no sign-in is open. Any
// other state stops the timer.
void HelperWebView::updateIdleTimer() {
    if (inFlight_.empty() && !signInOpen_ && process_) {
        idleTimer_.start(options_.idleTimeout);
    } else {
        idleTimer_.stop();
    }
}

// Detaches the helper at once: process_ is cleared and disconnected, so the next request starts a
// new helper while this one winds down. An idle stop does not count in interruptions_. The process
// deletes itself once finished.
void HelperWebView::stopIdleHelper() {
    if (!process_ || !inFlight_.empty() || signInOpen_) return;
    QPointer<QProcess> stopping = process_;
    process_ = nullptr;
    stopping->disconnect(this);
    connect(stopping, &QProcess::finished, stopping, &QObject::deleteLater);
    // Closing its input asks the helper to quit; a helper that ignores it is killed.
    stopping->closeWriteChannel();
    // The timer uses the process as its context, so it is dropped if the process is deleted first.
    QTimer::singleShot(5000, stopping, [stopping] {
        if (stopping && stopping->state() != QProcess::NotRunning) stopping->kill();
    });
}

// Throws the lost error when no helper could be started. The request is registered before it is
// written, so its answer is always matched. Failures, error answers included, come out of the
// awaited answered() as exceptions. On success, the request is returned so callers can read root.
QCoro::Task<std::shared_ptr<HelperRequest>> HelperWebView::request(
    QJsonObject message, std::chrono::milliseconds timeout) {
    ensureHelper();
    if (!process_) {
        throw WebViewError(QLatin1String(protocol::domain::helper), protocol::helperError::lost,
                           notStartedText());
    }
    const qint64 id = nextId_++;
    auto pending = std::make_shared<HelperRequest>(id);
    inFlight_[id] = pending;
    idleTimer_.stop();
    pending->timer.setSingleShot(true);
    // Captures the id, not the request. A timer that fires after its request was settled finds
    // nothing in inFlight_ and does nothing.
    connect(&pending->timer, &QTimer::timeout, this, [this, id] {
        auto found = inFlight_.find(id);
        if (found == inFlight_.end()) return;
        // A helper that stops answering is in an unknown state: end it, and
        // fail everything it was doing; the next request starts a new one.
        failAll(QCoreApplication::translate("HelperWebView",
                                            "The web session helper did not answer in time."));
        // The kill leads to finished, and through handleExit to endProcess. process_ stays set
        // until then.
        if (process_) process_->kill();
    });
    pending->timer.start(timeout);
    message.insert(QLatin1String(protocol::field::id), id);
    // Compact JSON escapes line breaks inside strings, so the added newline ends exactly one line.
    process_->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    co_await pending->answered();
    co_return pending;
}

// The reply is discarded; only success or the thrown failure matters.
QCoro::Task<void> HelperWebView::simpleRequest(const char* op, QJsonObject fields) {
    fields.insert(QLatin1String(protocol::field::op), QLatin1String(op));
    co_await request(std::move(fields), options_.requestTimeout);
}

QCoro::Task<void> HelperWebView::load(QUrl url, std::chrono::milliseconds timeout,
                                      CachePolicy policy) {
    QJsonObject message = loadMessage(url, timeout, policy, true);
    // The wait is the load's own timeout plus loadGrace. For example, a 20 s load waits 35 s with
    // the default 15 s grace.
    co_await request(std::move(message), timeout + options_.loadGrace);
}

QCoro::Task<void> HelperWebView::startLoad(QUrl url, std::chrono::milliseconds timeout,
                                           CachePolicy policy) {
    QJsonObject message = loadMessage(url, timeout, policy, false);
    // The answer is held to requestTimeout, whatever timeout is given for the load.
    co_await request(std::move(message), options_.requestTimeout);
}

QCoro::Task<QUrl> HelperWebView::url() {
    auto reply = co_await request(operation(protocol::op::url), options_.requestTimeout);
    std::string_view value;
    if (reply->root[protocol::field::url].get_string().get(value)) {
        qCDebug(lcWeb) << "The helper's answer holds no URL; the page counts as none";
        co_return QUrl();
    }
    co_return QUrl(toQString(value));
}

// A missing value yields the JSON text null. A value the parsed line already holds as text is
// moved out as a string result. Any other value is minified, so {"value":[1, 2]} gives [1,2] with
// isString false.
ScriptValue HelperWebView::scriptValue(const HelperRequest& reply) {
    ScriptValue result;
    simdjson::dom::element value;
    if (reply.root[protocol::field::value].get(value)) {
        result.data = QByteArrayLiteral("null");
    } else if (reply.line->textValue) {
        result.isString = true;
        result.data = std::move(*reply.line->textValue);
    } else {
        const std::string json = simdjson::minify(value);
        result.data = QByteArray(json.data(), qsizetype(json.size()));
    }
    return result;
}

QCoro::Task<ScriptValue> HelperWebView::evaluate(QString script) {
    QJsonObject message = operation(protocol::op::evaluate);
    message.insert(QLatin1String(protocol::field::script), script);
    auto reply = co_await request(std::move(message), options_.requestTimeout);
    co_return scriptValue(*reply);
}

QCoro::Task<ScriptValue> HelperWebView::evaluateAsync(QString script,
                                                      std::chrono::milliseconds timeout) {
    QJsonObject message = fields({{protocol::field::op, QLatin1String(protocol::op::evaluateAsync)},
                                  {protocol::field::script, script},
                                  {protocol::field::timeoutMs, qint64(timeout.count())}});
    auto reply = co_await request(std::move(message), timeout + options_.loadGrace);
    co_return scriptValue(*reply);
}

// A missing or ill-typed member leaves that field of the WebCookie at its default. Only properties
// with string values are copied.
QCoro::Task<QList<WebCookie>> HelperWebView::cookies() {
    using namespace protocol;
    auto reply = co_await request(operation(op::cookies), options_.requestTimeout);
    QList<WebCookie> result;
    simdjson::dom::array list;
    if (reply->root[field::cookies].get_array().get(list)) {
        qCDebug(lcWeb) << "The helper's answer holds no list of cookies; the store counts as empty";
        co_return result;
    }
    for (simdjson::dom::element item : list) {
        WebCookie cookie;
        std::string_view member;
        if (!item[field::name].get_string().get(member)) cookie.name = toQString(member);
        if (!item[field::value].get_string().get(member)) cookie.value = toQString(member);
        if (!item[field::domain].get_string().get(member)) cookie.domain = toQString(member);
        if (!item[field::path].get_string().get(member)) cookie.path = toQString(member);
        bool secure = false;
        if (!item[field::secure].get_bool().get(secure)) cookie.secure = secure;
        simdjson::dom::object properties;
        if (!item[field::properties].get_object().get(properties)) {
            for (auto member : properties) {
                std::string_view value;
                if (!member.value.get_string().get(value)) {
                    cookie.properties.insert(toQString(member.key), toQString(value));
                }
            }
        }
        result.append(std::move(cookie));
    }
    co_return result;
}

// Only a failure in the cookie domain means the cookie was refused and returns false. Any other
// error, such as a lost helper, is rethrown.
QCoro::Task<bool> HelperWebView::setCookie(QMap<QString, QString> properties) {
    QJsonObject object;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        object.insert(it.key(), it.value());
    }
    try {
        QJsonObject message = fields({{protocol::field::properties, object}});
        co_await simpleRequest(protocol::op::setCookie, std::move(message));
    } catch (const WebViewError& error) {
        if (error.domain() != QLatin1String(protocol::domain::cookie)) throw;
        qCDebug(lcWeb).noquote() << "The web engine refused a cookie:" << error.logText();
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> HelperWebView::clearWebsiteData() {
    co_await simpleRequest(protocol::op::clearWebsiteData);
}

// A missing or unknown placement counts as none.
QCoro::Task<WebViewPlacement> HelperWebView::placement() {
    using namespace protocol;
    auto reply = co_await request(operation(op::placement), options_.requestTimeout);
    std::string_view value;
    if (!reply->root[field::placement].get_string().get(value)) {
        if (value == placement::host) co_return WebViewPlacement::host;
        if (value == placement::signIn) co_return WebViewPlacement::signIn;
        if (value == placement::none) co_return WebViewPlacement::none;
    }
    qCDebug(lcWeb)
        << "The helper's answer names no known placement; the view counts as placed nowhere";
    co_return WebViewPlacement::none;
}

QCoro::Task<void> HelperWebView::attachToHost() {
    co_await simpleRequest(protocol::op::attachToHost);
}

// The flag is set before the request, so the requestDone after its answer does not start the idle
// timer. On any failure the flag is cleared and the idle timer is reconsidered.
QCoro::Task<void> HelperWebView::showSignIn(SignInTexts texts) {
    signInOpen_ = true;
    try {
        QJsonObject message = signInMessage(texts);
        co_await simpleRequest(protocol::op::showSignIn, std::move(message));
    } catch (...) {
        signInOpen_ = false;
        updateIdleTimer();
        throw;
    }
}

QCoro::Task<void> HelperWebView::setSaving(bool saving) {
    QJsonObject message = fields({{protocol::field::saving, saving}});
    co_await simpleRequest(protocol::op::setSaving, std::move(message));
}

QCoro::Task<void> HelperWebView::showSignInNotice(QString notice) {
    QJsonObject message = fields({{protocol::field::notice, notice}});
    co_await simpleRequest(protocol::op::signInNotice, std::move(message));
}

// Without a helper there is no window to close. A request here would only start a new helper.
QCoro::Task<void> HelperWebView::closeSignIn() {
    if (!process_) co_return;
    co_await simpleRequest(protocol::op::closeSignIn);
}

}  // namespace holdara
