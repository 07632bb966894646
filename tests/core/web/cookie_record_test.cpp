/*
 * Checks the JSON text that cookie records are stored as. Encoding and then decoding gives back
 * the same records, malformed texts decode to an empty optional, and CookieRecord::from lets a
 * cookie's fixed fields replace the same keys in its property map.
 */
#include "web/cookie_record.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

TEST(CookieRecordTest, RoundTripsThroughTheStoredText) {
    const QList<CookieRecord> records{
        CookieRecord{{{"Name", "a"}, {"Value", "1 2"}, {"Domain", ".broker.test"}, {"Path", "/"}}},
        CookieRecord{{{"Name", "b"}, {"Value", "ü\"\\"}, {"Secure", "TRUE"}}}};
    const QByteArray text = encodeCookieRecords(records);
    EXPECT_TRUE(text.startsWith("[{\"properties\":{"));
    EXPECT_EQ(decodeCookieRecords(text), records);
    EXPECT_EQ(encodeCookieRecords({}), QByteArray("[]"));
    EXPECT_EQ(decodeCookieRecords("[]"), QList<CookieRecord>());
}

TEST(CookieRecordTest, AnythingElseDoesNotDecode) {
    // Rejected texts: empty text, a non-array, a non-object element, an element without
    // properties, properties that are not an object, a null value, and text trailing after the
    // array.
    for (const char* text : {"", "{}", "[1]", "[{}]", "[{\"properties\":[]}]",
                             "[{\"properties\":{\"Name\":null}}]", "[{\"properties\":{}}] x"}) {
        EXPECT_FALSE(decodeCookieRecords(QByteArray(text)).has_value()) << text;
    }
}

TEST(CookieRecordTest, FixedFieldsOverrideTheDictionary) {
    WebCookie cookie;
    cookie.name = "n";
    cookie.value = "v";
    cookie.domain = "d";
    cookie.path = "/p";
    cookie.secure = false;
    // The fixed fields overwrite Secure and Value here; SameSite has no fixed field, so it is
    // kept.
    cookie.properties = {{"Secure", "TRUE"}, {"Value", "old"}, {"SameSite", "lax"}};
    const CookieRecord record = CookieRecord::from(cookie);
    EXPECT_EQ(record.properties, (QMap<QString, QString>{{"Name", "n"},
                                                         {"Value", "v"},
                                                         {"Domain", "d"},
                                                         {"Path", "/p"},
                                                         {"Secure", "FALSE"},
                                                         {"SameSite", "lax"}}));
    cookie.secure = true;
    EXPECT_EQ(CookieRecord::from(cookie).properties.value("Secure"), QStringLiteral("TRUE"));
}

}  // namespace
}  // namespace holdara
