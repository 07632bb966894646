#include "store/ini_format.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QDataStream>
#include <QFileDevice>
#include <QMetaType>
#include <cerrno>
#include <cstring>

#include "store/atomic_file.h"
#include "store/bounded_file.h"

namespace holdara {

namespace {

thread_local QString writeFailure;

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void appendHex(QByteArray& out, const char* prefix, uint value, int width) {
    out += prefix;
    out += QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

// Letters, digits and "_-." stand as they are, "/" separates groups; every
// other character is a %XX or %UXXXX escape, which the reader turns back.
void appendKey(QByteArray& out, const QString& key) {
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
            u == u'_' || u == u'-' || u == u'.') {
            out += char(u);
        } else if (u == u'/') {
            out += '\\';
        } else if (u < 0x100) {
            appendHex(out, "%", u, 2);
        } else {
            appendHex(out, "%U", u, 4);
        }
    }
}

// Texts the reader takes as they are: no separators, quotes, escapes,
// comments or blanks at the ends. They stay unquoted, as QSettings writes
// them, so that plain INI readers (scripts, tests) read numbers and names too.
bool standsAsIs(const QString& text) {
    if (text.isEmpty() || text.front() == u' ' || text.back() == u' ') return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           (u >= u'0' && u <= u'9') || QStringView(u" -_.:+/@()").contains(c);
        if (!plain) return false;
    }
    return true;
}

// A value in double quotes, so that commas, semicolons and edge blanks stay
// in it. A hex escape takes every hex digit after it, so a digit that follows
// one is escaped too.
void appendValue(QByteArray& out, const QString& text) {
    if (standsAsIs(text)) {
        out += text.toLatin1();
        return;
    }
    out += '"';
    bool afterHex = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool escape = u < 0x20 || u == 0x7f || c.isSurrogate() || (afterHex && isHexDigit(u));
        if (escape) {
            appendHex(out, "\\x", u, 1);
        } else if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else {
            out += QString(c).toUtf8();
        }
        afterHex = escape;
    }
    out += '"';
}

QString latin1Of(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// The text QSettings' reader turns back into `value`: plain texts as they
// are (one starting with "@" doubles it), numbers and flags as texts (as
// QSettings itself stores them), byte arrays and every other type marked.
QString textOf(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::UnknownType:
            return QStringLiteral("@Invalid()");
        case QMetaType::QString: {
            const QString text = value.toString();
            return text.startsWith(u'@') ? u'@' + text : text;
        }
        case QMetaType::QByteArray:
            return QStringLiteral("@ByteArray(") + latin1Of(value.toByteArray()) + u')';
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return value.toString();
        default: {
            QByteArray streamed;
            QDataStream stream(&streamed, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
            return QStringLiteral("@Variant(") + latin1Of(streamed) + u')';
        }
    }
}

bool writeIni(QIODevice& device, const QSettings::SettingsMap& values) {
    const QByteArray bytes = IniFormat::encode(values);
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file) {
        if (device.write(bytes) == bytes.size()) return true;
        writeFailure = device.errorString();
        return false;
    }
    // Past the device's buffer, straight to the descriptor: each failure
    // comes back here with its reason, none waits for a close that hides it.
    if (!file->flush()) {
        writeFailure = file->errorString();
        return false;
    }
    if (!writeAllTo(file->handle(), bytes) || ::fsync(file->handle()) != 0) {
        writeFailure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

// QSettings' own reader, given the bytes through a memory file: the INI
// syntax is read by the same code that has read these files all along.
bool readIni(QIODevice& device, QSettings::SettingsMap& values) {
    const QByteArray bytes = device.readAll();
    const FileHandle memory(::memfd_create("holdara-settings", MFD_CLOEXEC));
    if (!memory.isValid() || !writeAllTo(memory.get(), bytes)) return false;
    // QSettings keeps what it read under the name, but a reader without
    // changes reads its file anew each time: a descriptor's number used again
    // brings no stale keys.
    const QSettings parsed(QStringLiteral("/proc/self/fd/%1").arg(memory.get()),
                           QSettings::IniFormat);
    for (const QString& key : parsed.allKeys()) values.insert(key, parsed.value(key));
    return parsed.status() == QSettings::NoError;
}

}  // namespace

QSettings::Format IniFormat::format() {
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return registered;
}

QByteArray IniFormat::encode(const QSettings::SettingsMap& values) {
    // Laid out as QSettings lays out its own INI files, which scripts and
    // people read: top-level keys under [General], each group's keys in a
    // section named after it.
    QMap<QString, QList<QSettings::SettingsMap::const_iterator>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        sections[slash < 0 ? QString() : it.key().left(slash)].append(it);
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!out.isEmpty()) out += '\n';
        out += '[';
        if (section.key().isEmpty()) {
            out += "General";
        } else if (section.key().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            out += "%General";  // told from [General] as QSettings tells it
        } else {
            appendKey(out, section.key());
        }
        out += "]\n";
        const qsizetype skip = section.key().isEmpty() ? 0 : section.key().size() + 1;
        for (const auto& it : section.value()) {
            appendKey(out, it.key().mid(skip));
            out += '=';
            appendValue(out, textOf(it.value()));
            out += '\n';
        }
    }
    if (out.isEmpty()) out = "[General]\n";
    return out;
}

QString IniFormat::lastWriteFailure() {
    return writeFailure;
}

void IniFormat::clearWriteFailure() {
    writeFailure.clear();
}

}  // namespace holdara
