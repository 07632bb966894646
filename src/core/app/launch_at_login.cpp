/*
 * Manages the login item as an XDG autostart desktop entry and keeps the stored setting in step
 * with it. XdgAutostartItem writes the entry with an Exec line built by execValue. status reads
 * the entry back through desktopEntryGroup and programOfExec, and counts it as enabled only when
 * it has the owner key, is not hidden or disabled, and names an executable file. LaunchAtLogin
 * drives any LoginItemService: setEnabled registers or unregisters, then stores the wish. On
 * failure it stores the actual status instead, then rethrows.
 */
#include "app/launch_at_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_log.h"
#include "base/app_id.h"
#include "base/companion_program.h"
#include "base/failure_text.h"
#include "store/atomic_file.h"
#include "store/settings_catalogue.h"
#include "store/shared_folder.h"

namespace holdara {

namespace {

// Marks entries this program wrote. status reports any entry without this key set to true as not
// registered, even at the same path.
constexpr const char* ownerKey = "X-Holdara-Autostart";

// The Exec value for one program path: quoted when it holds a reserved
// character, with the escapes the desktop entry format asks for.
QString execValue(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Quoting is decided over the whole path first, because the escapes inside quotes depend on
    // it.
    bool quote = false;
    for (QChar c : program) quote = quote || reserved.contains(c);
    QString value;
    for (QChar c : program) {
        // A literal percent is doubled whether quoted or not. For example, /opt/my app/holdara
        // contains a space, so it becomes "/opt/my app/holdara" before the string-level escaping.
        if (c == u'%') {
            value += QStringLiteral("%%");
        } else if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) {
            value += u'\\';
            value += c;
        } else {
            value += c;
        }
    }
    if (quote) value = u'"' + value + u'"';
    // The value is itself a string whose backslashes are escaped.
    return value.replace(u'\\', QStringLiteral("\\\\"));
}

// The program an Exec value starts: its first argument with the escapes of
// `execValue` and of the string type undone.
QString programOfExec(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        // First undoes the string-level escapes: \s, \n, \t, \r, and a doubled backslash becoming
        // one. Any other escaped character stands for itself, and a lone trailing backslash is
        // kept.
        if (c == u'\\' && i + 1 < value.size()) {
            c = value[++i];
            if (c == u's') c = u' ';
            if (c == u'n') c = u'\n';
            if (c == u't') c = u'\t';
            if (c == u'r') c = u'\r';
        }
        text += c;
    }
    // Then reads the first argument: up to the closing quote when quoted, else up to the first
    // whitespace. Inside quotes, a backslash takes the next character literally, and %% anywhere
    // gives one %. For example, "/opt/my app/holdara" --autostart gives /opt/my app/holdara.
    const bool quoted = text.startsWith(u'"');
    QString program;
    for (qsizetype i = quoted ? 1 : 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted ? c == u'"' : c.isSpace()) break;
        const bool hasNext = i + 1 < text.size();
        const bool escaped =
            (quoted && c == u'\\') || (c == u'%' && hasNext && text[i + 1] == u'%');
        program += escaped && hasNext ? text[++i] : c;
    }
    return program;
}

// Key=value pairs of the [Desktop Entry] group.
QHash<QString, QString> desktopEntryGroup(const QByteArray& text) {
    QHash<QString, QString> values;
    bool inGroup = false;
    // Lines are trimmed, and blank and # lines are skipped. Only keys inside [Desktop Entry]
    // count, and any later group header ends it. A line without '=', or one starting with it, is
    // ignored; a repeated key keeps the last value.
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inGroup || eq <= 0) continue;
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

}  // namespace

XdgAutostartItem::XdgAutostartItem(QString entryPath, QString program)
    : entryPath_(std::move(entryPath)), program_(std::move(program)) {}

QString XdgAutostartItem::defaultEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QLatin1String(appId) + QStringLiteral(".desktop");
}

QString XdgAutostartItem::installedProgram() {
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // When the running executable is named holdara, its own absolute path is used; otherwise
    // companionProgram looks it up.
    if (self.fileName() == QLatin1String("holdara")) return self.absoluteFilePath();
    return companionProgram(
        {nullptr, QStringLiteral("holdara"), CompanionFolder::programs, QStringLiteral("app")});
}

QByteArray XdgAutostartItem::entryText(const QString& program) {
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Holdara\n");
    text += QStringLiteral("Comment=Brokerage holdings at a glance\n");
    // The escaped path is followed by a space and --autostart, built from launchOption.
    text += QStringLiteral("Exec=") + execValue(program) + QStringLiteral(" --") +
            QLatin1String(launchOption) + u'\n';
    text += QStringLiteral("Icon=") + QLatin1String(appId) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    text += QLatin1String(ownerKey) + QStringLiteral("=true\n");
    return text.toUtf8();
}

LoginItemService::Status XdgAutostartItem::status() {
    QFile file(entryPath_);
    if (!file.open(QIODevice::ReadOnly)) return Status::notRegistered;
    const auto values = desktopEntryGroup(file.readAll());
    // A file that cannot be opened, or an entry without the owner key set to true, counts as not
    // registered.
    if (values.value(QLatin1String(ownerKey)) != QLatin1String("true")) {
        return Status::notRegistered;
    }
    // Hidden=true or X-GNOME-Autostart-enabled=false means the user turned the entry off.
    if (values.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
        values.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false")) {
        return Status::notRegistered;
    }
    // An entry of an earlier installation that is gone starts nothing.
    const QFileInfo program(programOfExec(values.value(QStringLiteral("Exec"))));
    if (!program.isFile() || !program.isExecutable()) return Status::notRegistered;
    return Status::enabled;
}

void XdgAutostartItem::registerItem() {
    const QString folder = QFileInfo(entryPath_).absolutePath();
    // Both checks must pass, else an Error naming the folder is thrown.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        throw Error(QCoreApplication::translate("LaunchAtLogin",
                                                "Could not create the autostart folder %1.")
                        .arg(folder));
    }
    const QByteArray text = entryText(program_);
    QFile current(entryPath_);
    // Reading one byte more than the new text also catches a longer existing file. An identical
    // file is left untouched; any other is replaced atomically.
    if (current.open(QIODevice::ReadOnly) && current.read(text.size() + 1) == text) return;
    writeFileAtomically(entryPath_, text);
}

void XdgAutostartItem::unregisterItem() {
    // A missing file already counts as unregistered and is no error.
    if (QFile::exists(entryPath_) && !QFile::remove(entryPath_)) {
        throw Error(
            QCoreApplication::translate("LaunchAtLogin", "Could not remove %1.").arg(entryPath_));
    }
}

namespace {

void storeWish(bool wish) {
    writeSetting(Settings::launchAtLogin, wish);
}

}  // namespace

void LaunchAtLogin::setEnabled(bool enabled, LoginItemService& service) {
    try {
        if (enabled) {
            // Enabling always registers, which also rewrites an outdated entry. Disabling removes
            // only an entry that status reports as enabled.
            service.registerItem();
        } else if (service.status() == LoginItemService::Status::enabled) {
            service.unregisterItem();
        }
        storeWish(enabled);
    } catch (const std::exception&) {
        // The stored wish follows what actually happened; the caller shows why.
        qCDebug(lcApp) << "The login item was not" << (enabled ? "added:" : "removed:")
                       << currentFailureLogText();
        // Captured first, so the original failure is what gets rethrown after the setting is
        // corrected.
        const std::exception_ptr failure = std::current_exception();
        storeWish(isEnabled(service));
        std::rethrow_exception(failure);
    }
}

void LaunchAtLogin::enableOnFirstLaunchIfNeeded(LoginItemService& service) {
    if (readSetting(Settings::launchAtLogin)) setEnabled(true, service);
}

bool LaunchAtLogin::isEnabled(LoginItemService& service) {
    return service.status() == LoginItemService::Status::enabled;
}

}  // namespace holdara
