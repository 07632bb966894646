/*
 * Tests how FidelityWeb keeps a data-store identifier in the app settings and builds the positions
 * address from a site address. The identifier tests clear the settings key around each test. They
 * pass a generator that always yields one known UUID, so any replacement can be predicted exactly.
 */
#include "web/fidelity_web.h"

#include <gtest/gtest.h>

#include "store/shared_folder.h"

namespace holdara {
namespace {

class DataStoreIdentifierTest : public ::testing::Test {
protected:
    void SetUp() override { openAppSettings()->remove(QLatin1String(FidelityWeb::dataStoreKey)); }
    // Clears the key again so that no identifier outlives the test.
    void TearDown() override { SetUp(); }

    static void store(const QString& value) {
        auto settings = openAppSettings();
        settings->setValue(QLatin1String(FidelityWeb::dataStoreKey), value);
        settings->sync();
    }
    static QString stored() {
        return openAppSettings()->value(QLatin1String(FidelityWeb::dataStoreKey)).toString();
    }
};

const QUuid fixed = QUuid::fromString(QStringLiteral("{0f8e2a44-5b1c-4d2e-9a7f-3c6b8d9e0a11}"));
QUuid makeFixed() {
    return fixed;
}

TEST_F(DataStoreIdentifierTest, UnusableValuesAreReplacedAndWrittenBack) {
    for (const char* bad : {"", "not-a-uuid", "{0F8E2A44-5B1C-4D2E-9A7F-3C6B8D9E0A12}",
                            "0F8E2A44-5B1C-4D2E-9A7F-3C6B8D9E0A1", "../../etc"}) {
        SCOPED_TRACE(bad);
        // The empty case stores nothing, so the first pass checks a key that is absent.
        if (*bad) store(QLatin1String(bad));
        const QString identifier = FidelityWeb::dataStoreIdentifier(&makeFixed);
        // A replacement is the generator's UUID in upper case without braces, and it is written
        // back. A braced upper-case UUID counts as unusable here too.
        EXPECT_EQ(identifier, QStringLiteral("0F8E2A44-5B1C-4D2E-9A7F-3C6B8D9E0A11"));
        EXPECT_EQ(stored(), identifier);
    }
}

TEST_F(DataStoreIdentifierTest, AValidIdentifierStays) {
    store(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
    EXPECT_EQ(FidelityWeb::dataStoreIdentifier(&makeFixed),
              QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"));
    // A valid stored value is returned each time, so two calls with the default generator agree.
    EXPECT_EQ(FidelityWeb::dataStoreIdentifier(), FidelityWeb::dataStoreIdentifier());
}

TEST(FidelityWebTest, PositionsURLKeepsOnlyTheHost) {
    EXPECT_EQ(
        FidelityWeb::positionsURL(QUrl(QStringLiteral("http://127.0.0.1:8080/some/path?q=1"))),
        QUrl(QStringLiteral("http://127.0.0.1:8080/ftgw/digital/portfolio/positions")));
}

TEST(FidelityWebTest, ScriptsAreCompiledIn) {
    EXPECT_TRUE(FidelityWeb::hookScript().contains(QLatin1String("__brokerHooked")));
    EXPECT_TRUE(FidelityWeb::extractionScript().contains(QLatin1String("dom:positions")));
    EXPECT_TRUE(FidelityWeb::pageReadScript().contains(QLatin1String("hasPassword")));
}

}  // namespace
}  // namespace holdara
