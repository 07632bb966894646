/*
 * Posts the demo credentials as a form to the simulator's sign-in path and reads the cookies from
 * the Set-Cookie header of that single response. Each cookie becomes a CookieRecord under the base
 * URL's host with path "/", and the records are encoded with encodeCookieRecords.
 */
#include "support/sim_sign_in.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QUrlQuery>
#include <memory>

#include <qcoro/qcoronetworkreply.h>

#include "support/run_task.h"
#include "web/cookie_record.h"

namespace holdara::test {

QByteArray signedInCookies(const QUrl& base) {
    QNetworkAccessManager network;
    QNetworkRequest request(base.resolved(QUrl("/prgw/digital/login/submit")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Manual redirects keep the headers of the sign-in response itself; following a redirect would
    // give those of the page it leads to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QUrlQuery form;
    form.addQueryItem("username", "demo");
    form.addQueryItem("password", "demo");
    // Captures network, request and form by reference, which stays valid because runTask waits for
    // the coroutine to finish before these locals end.
    auto post = [&]() -> QCoro::Task<QList<QNetworkCookie>> {
        std::unique_ptr<QNetworkReply> reply(
            co_await network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        // A response with no Set-Cookie header gives an empty list, so an empty record set is
        // encoded.
        co_return reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    };
    QList<CookieRecord> records;
    // A sign-in that takes longer than 10 s throws from runTask.
    for (const QNetworkCookie& cookie : runTask(post(), std::chrono::seconds(10))) {
        records.append({{{"Name", QString::fromUtf8(cookie.name())},
                         {"Value", QString::fromUtf8(cookie.value())},
                         {"Domain", base.host()},
                         {"Path", "/"},
                         {"Secure", cookie.isSecure() ? "TRUE" : "FALSE"}}});
    }
    return encodeCookieRecords(records);
}

}  // namespace holdara::test
