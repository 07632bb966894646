/*
 * Checks that IniFormat::encode writes files QSettings' own INI reader reads back as written, and
 * that a QSettings opened with IniFormat::format() reads the same values from them. It also checks
 * that files written by QSettings stay readable and writable through that format. For a sample of
 * groups, it checks that the encoder's bytes match QSettings' own output exactly. Each test works
 * in a QTemporaryDir, which removes its files when the test ends.
 */
#include "store/ini_format.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>

#include "support/qt_printers.h"

namespace holdara {
namespace {

// Builds a string of every UTF-16 unit from 1 through last. Starting at 1 leaves out the null
// character, so with last = 0x7f the string holds 127 characters, all control characters included.
QString everyCharacterUpTo(char16_t last) {
    QString text;
    for (char16_t c = 1; c <= last; ++c) text += QChar(c);
    return text;
}

// Builds all 256 byte values in order, NUL first, so the encoder must carry bytes that are not
// text. The counter is an int because a char counter would wrap before passing 255 and the loop
// would never end.
QByteArray everyByte() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes += char(b);
    return bytes;
}

// Numbers and flags come back as texts, as from QSettings' own INI files.
bool readsBackAs(const QVariant& read, const QVariant& written) {
    // Bool, Int, LongLong and Double pass only as a QString equal to the written value's
    // toString(), so 42 must read as "42" and true as "true". Every other type must keep its meta
    // type and compare equal.
    switch (written.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return read.metaType().id() == QMetaType::QString &&
                   read.toString() == written.toString();
        default:
            return read.metaType() == written.metaType() && read == written;
    }
}

// What this format writes, QSettings' own INI reader reads back as written:
// the files stay the INI files the widgets and older versions read.
TEST(IniFormatTest, QSettingsReadsBackEveryKeyAndValue) {
    // Each entry probes one case. These include texts shaped like QSettings' @-prefixed markers,
    // edge blanks, INI separators and quotes, raw bytes, numbers, lists, a QDateTime, a QRect, a
    // QList<int> and an invalid QVariant. The keys include slashes, blanks, INI special characters
    // and the name General.
    const QSettings::SettingsMap written{
        {"plain", QString("text")},
        {"plainWithInnerBlanks", QString("a b:c/d+e-f_g.h (i) @j")},
        {"parenthesised", QString("(x)")},
        {"leadingAt", QString("@Invalid()")},
        {"edgeBlanks", QString("  both ends  ")},
        {"separators", QString("a, b,c; d=e #f [g]")},
        {"quotesAndSlashes", QString("say \"hi\" \\ back / forth")},
        {"atSign", QString("@ByteArray(not bytes)")},
        {"doubleAt", QString("@@")},
        {"empty", QString()},
        {"hexAfterEscape", QString("\x01"
                                   "abcdef\n1F")},
        {"control", everyCharacterUpTo(0x7f)},
        {"unicode", QString::fromUtf8("\xc3\xbc \xe2\x82\xac \xf0\x9f\x9a\x80 end")},
        {"lone", QString(QChar(0xd800)) + QStringLiteral("x")},
        {"bytes", everyByte()},
        {"json", QByteArray("{\"name\":\"Caf\xc3\xa9, \\\"x\\\"\"}")},
        {"flag", true},
        {"count", 42},
        {"big", qint64(1) << 40},
        {"fraction", 1.25},
        {"list", QStringList{"a", "b,c", ""}},
        {"time", QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC)},
        {"geometry", QRect(10, -20, 300, 400)},
        {"numbers", QVariant::fromValue(QList<int>{3, 1, 2})},
        {"absent", QVariant()},
        {"group/sub/key", QString("nested")},
        {"with space/k=v;", QString("odd key")},
        {"General", QString("a root key named like the root section")},
        {"General/x", QString("a group named like it")},
        {"%percent", QString("p")},
        {QString::fromUtf8("\xc3\xbc/\xf0\x9f\x9a\x80"), QString("unicode key")},
        {"[bracket]", QString("b")},
        {"#hash", QString("h")},
    };
    // The file is written with a plain QFile, not through QSettings, so both readers below see
    // exactly the bytes encode produced.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(IniFormat::encode(written));
    file.close();

    // Opened with the stock IniFormat, so the check does not depend on the custom format's own
    // read function.
    const QSettings qtIni(path, QSettings::IniFormat);
    // Names and numbers stay unquoted, for plain INI readers.
    const QByteArray text = IniFormat::encode(written);
    EXPECT_TRUE(text.contains("\ncount=42\n"));
    EXPECT_TRUE(text.contains("\nplain=text\n"));
    // Equal key counts show that no key was lost or split into several. The invalid "absent" value
    // must still leave a key behind.
    EXPECT_EQ(qtIni.allKeys().size(), written.size());
    // A second reader, through the custom format, must agree with the stock reader value for
    // value.
    const QSettings ours(dir.filePath("settings.ini"), IniFormat::format());
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(readsBackAs(qtIni.value(it.key()), it.value()))
            << qtIni.value(it.key()).toString().toStdString();
        EXPECT_EQ(ours.value(it.key()), qtIni.value(it.key()));
    }
}

// Files written by QSettings' own INI writer are read as they always were.
TEST(IniFormatTest, ReadsWhatQSettingsWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    {
        // The inner scope destroys old after sync, so its file is complete before ours opens it.
        QSettings old(path, QSettings::IniFormat);
        old.setValue("privacyMode", "amounts");
        old.setValue("snapshots/public", QByteArray("{\"a\":1}"));
        old.setValue("list", QStringList{"x", "y"});
        old.sync();
        ASSERT_EQ(old.status(), QSettings::NoError);
    }
    QSettings ours(path, IniFormat::format());
    EXPECT_EQ(ours.value("privacyMode"), QVariant("amounts"));
    // The QByteArray and the QStringList must come back with their types, not merely as texts.
    EXPECT_EQ(ours.value("snapshots/public"), QVariant(QByteArray("{\"a\":1}")));
    EXPECT_EQ(ours.value("list"), QVariant(QStringList{"x", "y"}));

    // After ours rewrites one key, the stock reader must still find that change and the untouched
    // byte-array key.
    ours.setValue("privacyMode", "all");
    ours.sync();
    ASSERT_EQ(ours.status(), QSettings::NoError);
    const QSettings again(path, QSettings::IniFormat);
    EXPECT_EQ(again.value("privacyMode"), QVariant("all"));
    EXPECT_EQ(again.value("snapshots/public"), QVariant(QByteArray("{\"a\":1}")));
}

// Laid out as QSettings lays out its own files: people and scripts read them
// (a placed widget's "1\\kind" under [widgets], a panel's fold under its group).
TEST(IniFormatTest, LaysOutGroupsAsQSettingsDoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qt.ini");
    // The values go to QSettings in this order and into map, which sorts by key. The expected
    // bytes are what QSettings itself wrote, so root keys, nested groups, an integer, a bool and a
    // lower-case general group all follow QSettings' own layout.
    const QList<std::pair<QString, QVariant>> values{
        {"privacyMode", "amounts"},
        {"refreshIntervalSeconds", 3600},
        {"widgets/1/kind", "FidelityPositionsWidget"},
        {"widgets/1/x", 40},
        {"widgets/size", 1},
        {"panels/public-desktop/chartExpanded", false},
        {"general/odd", "a group called general"},
    };
    QSettings::SettingsMap map;
    {
        QSettings qt(path, QSettings::IniFormat);
        for (const auto& [key, value] : values) {
            qt.setValue(key, value);
            map.insert(key, value);
        }
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Comparing as std::string makes gtest print both files as text on a mismatch.
    EXPECT_EQ(IniFormat::encode(map).toStdString(), written.readAll().toStdString());
}

}  // namespace
}  // namespace holdara
