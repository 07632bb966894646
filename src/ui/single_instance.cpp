/*
 * Keeps one running instance per session over D-Bus. requestFrom turns a command line into a
 * Request. claim registers this object and tries to own the service name. forward sends a Request
 * to whoever owns the name, as an Activate or ActivateAction call. On the owning side, the
 * scriptable slots turn incoming calls back into Request values and emit requested. The action
 * strings serve both as command line option names and as bus action names.
 */
#include "ui/single_instance.h"

#include <QCommandLineParser>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <array>
#include <optional>

#include "app/launch_at_login.h"
#include "model/broker_kind.h"

namespace holdara::ui {

namespace {

// These strings name both the command line options in commandLineOptions and the bus actions in
// actionOf and ActivateAction, so the two always agree.
const QString settingsAction = QString::fromLatin1(AppBus::settingsAction);
const QString refreshAction = QString::fromLatin1(AppBus::refreshAction);
const QString showPanelAction = QString::fromLatin1(AppBus::showPanelAction);
const QString privacyAction = QString::fromLatin1(AppBus::privacyAction);

using Request = SingleInstance::Request;

// The privacy requests and the levels they name, on the command line and the bus.
constexpr std::array<std::pair<Request, const char*>, 4> privacyLevels{
    {{Request::privacyOff, "off"},
     {Request::privacyAmounts, "amounts"},
     {Request::privacyAll, "all"},
     {Request::privacyToggle, "toggle"}}};

std::optional<Request> privacyRequest(const QString& level) {
    for (const auto& [request, name] : privacyLevels) {
        // The match is exact and case-sensitive, so "Amounts" or an empty string gives nullopt.
        if (level == QLatin1String(name)) return request;
    }
    return std::nullopt;
}

// The action and its parameters that ask for `request`.
std::pair<QString, QVariantList> actionOf(Request request) {
    switch (request) {
        case Request::settings:
            return {settingsAction, {}};
        case Request::refresh:
            return {refreshAction, {}};
        case Request::fidelityPanel:
            // A panel request carries the broker's raw value as its single parameter, which
            // panelRequest parses back on the receiving side.
            return {showPanelAction, {QString::fromLatin1(rawValue(BrokerKind::fidelity))}};
        case Request::publicPanel:
            return {showPanelAction, {QString::fromLatin1(rawValue(BrokerKind::publicBroker))}};
        case Request::privacyOff:
        case Request::privacyAmounts:
        case Request::privacyAll:
        case Request::privacyToggle:
            // For example, privacyAll is sent as the privacy action with the parameter "all".
            return {privacyAction, {SingleInstance::privacyLevel(request)}};
        case Request::activate:
            // activate has no action; forward sends Activate for it instead of calling actionOf.
            break;
    }
    return {};
}

std::optional<SingleInstance::Request> panelRequest(const QVariantList& parameter) {
    // Exactly one parameter is accepted; none or two gives nullopt.
    if (parameter.size() != 1) return std::nullopt;
    const QByteArray raw = parameter.front().toString().toLatin1();
    const auto broker = brokerKindFromRaw(std::string_view(raw.constData(), size_t(raw.size())));
    if (!broker) return std::nullopt;
    // Any known broker other than fidelity maps to the public panel.
    return *broker == BrokerKind::fidelity ? SingleInstance::Request::fidelityPanel
                                           : SingleInstance::Request::publicPanel;
}

}  // namespace

SingleInstance::SingleInstance(QDBusConnection connection, QString service, QObject* parent)
    : QObject(parent), connection_(std::move(connection)), service_(std::move(service)) {}

SingleInstance::~SingleInstance() {
    // Only an instance that won the name undoes its registration; a losing claim has already
    // withdrawn its object.
    if (!owned_) return;
    connection_.unregisterObject(QLatin1String(objectPath));
    connection_.unregisterService(service_);
}

QList<QCommandLineOption> SingleInstance::commandLineOptions() {
    // The privacy option takes a value named "level" and the others are flags. The autostart
    // option is read only by startedAtLogin and maps to no Request.
    return {{settingsAction, QObject::tr("Open the settings window.")},
            {refreshAction, QObject::tr("Refresh both brokers now.")},
            {privacyAction,
             QObject::tr("Show figures (off), hide amounts (amounts) or every figure (all), "
                         "or switch between off and the last level used (toggle)."),
             QObject::tr("level")},
            {QString::fromLatin1(XdgAutostartItem::launchOption),
             QObject::tr("Started at login: wait for the panel's tray before opening a window.")}};
}

namespace {

// The command line read against the options a launch takes.
std::unique_ptr<QCommandLineParser> parsed(const QStringList& arguments) {
    auto parser = std::make_unique<QCommandLineParser>();
    parser->addOptions(SingleInstance::commandLineOptions());
    // parse rather than process, so unknown options or a missing value don't end the program; the
    // caller asks isSet and value afterwards.
    parser->parse(arguments);
    return parser;
}

}  // namespace

std::optional<SingleInstance::Request> SingleInstance::requestFrom(const QStringList& arguments) {
    const auto parser = parsed(arguments);
    // The first match wins in this order: settings, then refresh, then privacy. For example,
    // "--refresh --settings" gives settings.
    if (parser->isSet(settingsAction)) return Request::settings;
    if (parser->isSet(refreshAction)) return Request::refresh;
    // An unknown level gives nullopt rather than falling back to activate.
    if (parser->isSet(privacyAction)) return privacyRequest(parser->value(privacyAction));
    return Request::activate;
}

QString SingleInstance::privacyLevel(Request request) {
    for (const auto& [privacy, name] : privacyLevels) {
        if (privacy == request) return QString::fromLatin1(name);
    }
    return {};
}

bool SingleInstance::startedAtLogin(const QStringList& arguments) {
    return parsed(arguments)->isSet(QString::fromLatin1(XdgAutostartItem::launchOption));
}

SingleInstance::Claim SingleInstance::claim() {
    // Without a connected bus and its interface, no name can be taken.
    if (!connection_.isConnected() || !connection_.interface()) return Claim::noBus;
    // Serve first, so a launch that sees the name finds someone answering.
    if (!connection_.registerObject(QLatin1String(objectPath), this,
                                    QDBusConnection::ExportScriptableSlots)) {
        // A failed object registration is reported as the name being held by another.
        return Claim::heldByAnother;
    }
    // DontQueueService fails at once instead of waiting in line for the name, and
    // DontAllowReplacement stops a later launch from taking the name over.
    const auto reply = connection_.interface()->registerService(
        service_, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        owned_ = true;
        return Claim::owned;
    }
    // The name was not won, so the object registered above is withdrawn and this process answers
    // no calls.
    connection_.unregisterObject(QLatin1String(objectPath));
    // An invalid reply means the bus call itself failed, which counts as noBus; a valid refusal
    // means another process owns the name.
    return reply.isValid() ? Claim::heldByAnother : Claim::noBus;
}

bool SingleInstance::forward(Request request, int timeoutMs) {
    const bool activate = request == Request::activate;
    QDBusMessage call = QDBusMessage::createMethodCall(
        service_, QLatin1String(objectPath), QLatin1String(AppBus::interface),
        activate ? QStringLiteral("Activate") : QStringLiteral("ActivateAction"));
    if (activate) {
        // Activate takes only platform data, which is sent empty.
        call << QVariantMap();
    } else {
        const auto [action, parameter] = actionOf(request);
        // ActivateAction takes the action name, its parameter list and empty platform data;
        // refresh, for example, goes with an empty parameter list.
        call << action << parameter << QVariantMap();
    }
    // Waits with the event loop running, so an instance in this very process
    // (the tests) can answer.
    QDBusPendingCallWatcher watcher(connection_.asyncCall(call, timeoutMs));
    QEventLoop loop;
    connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // The call may already be finished, and then the loop is skipped, since a finished signal sent
    // before the connect would never quit it. The timeout given to asyncCall ends the wait with an
    // error when nobody answers.
    if (!watcher.isFinished()) loop.exec();
    // Any D-Bus error gives false, including a timeout or no owner for the name.
    return !watcher.isError();
}

void SingleInstance::Activate(const QVariantMap&) {
    Q_EMIT requested(Request::activate);
}

void SingleInstance::ActivateAction(const QString& name, const QVariantList& parameter,
                                    const QVariantMap&) {
    // An unknown action name emits nothing.
    if (name == settingsAction) Q_EMIT requested(Request::settings);
    if (name == refreshAction) Q_EMIT requested(Request::refresh);
    if (name == showPanelAction) {
        if (const auto request = panelRequest(parameter)) Q_EMIT requested(*request);
    }
    // A privacy call needs exactly one parameter holding a known level.
    if (name == privacyAction && parameter.size() == 1) {
        if (const auto request = privacyRequest(parameter.front().toString())) {
            Q_EMIT requested(*request);
        }
    }
}

// The URIs are ignored; an Open call only activates.
void SingleInstance::Open(const QStringList&, const QVariantMap&) {
    Q_EMIT requested(Request::activate);
}

}  // namespace holdara::ui
