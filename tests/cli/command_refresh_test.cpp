#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>

#include "cli/cli_runner.h"
#include "store/keychain_store.h"
#include "support/clean_keyring.h"
#include "support/run_task.h"
#include "web/cookie_record.h"

namespace holdara {
namespace {

using Key = KeychainStore::Key;

class CommandRefreshKeyringTest : public test::CleanKeyringTest {};

// Signs in to the simulated site as a user would in the sign-in window and
// returns the session cookies it set, as the web session stores them.
QByteArray signedInCookies(const QUrl& base) {
    QNetworkAccessManager network;
    QNetworkRequest request(base.resolved(QUrl("/prgw/digital/login/submit")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QUrlQuery form;
    form.addQueryItem("username", "demo");
    form.addQueryItem("password", "demo");
    auto post = [&]() -> QCoro::Task<QList<QNetworkCookie>> {
        std::unique_ptr<QNetworkReply> reply(
            co_await network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        co_return reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    };
    QList<CookieRecord> records;
    for (const QNetworkCookie& cookie : test::runTask(post(), std::chrono::seconds(10))) {
        records.append({{{"Name", QString::fromUtf8(cookie.name())},
                         {"Value", QString::fromUtf8(cookie.value())},
                         {"Domain", base.host()},
                         {"Path", "/"},
                         {"Secure", cookie.isSecure() ? "TRUE" : "FALSE"}}});
    }
    return encodeCookieRecords(records);
}

TEST_F(CommandRefreshKeyringTest, PublicRefreshSavesWhatShowPrints) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    KeychainSync::setData("demo-secret", Key::publicSecret);

    const auto refreshed = profile.run({"refresh", "public"});
    EXPECT_EQ(refreshed.exitCode, 0) << refreshed.err.toStdString();
    EXPECT_TRUE(refreshed.out.startsWith("Public (ok)")) << refreshed.out.toStdString();
    EXPECT_TRUE(QFile::exists(profile.groupPath() + "/positions-public.json"));
    EXPECT_EQ(profile.run({"show", "public"}).out, refreshed.out);
}

TEST_F(CommandRefreshKeyringTest, AFailedRefreshSaysWhyAndFailsTheCommand) {
    test::SimProcess sim({"public-secret-rejected"});
    test::CliProfile profile(sim.baseUrl());
    KeychainSync::setData("demo-secret", Key::publicSecret);

    const auto refreshed = profile.run({"refresh", "public"});
    EXPECT_EQ(refreshed.exitCode, 1);
    EXPECT_TRUE(refreshed.out.startsWith("Public (error)")) << refreshed.out.toStdString();
    EXPECT_TRUE(refreshed.err.contains("Public.com rejected the API secret."))
        << refreshed.err.toStdString();
}

TEST_F(CommandRefreshKeyringTest, FidelityWithoutADisplaySaysSoAndTouchesNothing) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    KeychainSync::setData("demo-secret", Key::publicSecret);

    const auto fidelity = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(fidelity.exitCode, 1);
    EXPECT_TRUE(fidelity.err.contains("needs a display")) << fidelity.err.toStdString();
    EXPECT_TRUE(fidelity.out.isEmpty());
    EXPECT_FALSE(QFile::exists(profile.groupPath() + "/positions-fidelity.json"));

    // All: Public still refreshes; the command reports the skipped broker.
    const auto all = profile.run({"refresh"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.out.startsWith("Public (ok)")) << all.out.toStdString();
    EXPECT_TRUE(all.err.contains("needs a display"));
    EXPECT_FALSE(QFile::exists(profile.groupPath() + "/positions-fidelity.json"));
}

TEST_F(CommandRefreshKeyringTest, FidelityRefreshUsesTheStoredSession) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    profile.allowWebSession();

    const auto signedOut = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(signedOut.exitCode, 0) << signedOut.err.toStdString();
    EXPECT_TRUE(signedOut.out.startsWith("Fidelity (needsSignIn)")) << signedOut.out.toStdString();

    KeychainSync::setData(signedInCookies(sim.baseUrl()), Key::fidelityCookies);
    const auto signedIn = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(signedIn.exitCode, 0) << signedIn.err.toStdString();
    EXPECT_TRUE(signedIn.out.startsWith("Fidelity (ok)")) << signedIn.out.toStdString();
    EXPECT_TRUE(signedIn.out.contains("FXAIX")) << signedIn.out.toStdString();
    EXPECT_EQ(profile.run({"show", "fidelity"}).out, signedIn.out);
}

TEST_F(CommandRefreshKeyringTest, UnknownBrokerIsAUsageError) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    EXPECT_EQ(profile.run({"refresh", "schwab"}).exitCode, 2);
    EXPECT_EQ(profile.run({"refresh", "public", "fidelity"}).exitCode, 2);
}

}  // namespace
}  // namespace holdara
