#pragma once

#include <QByteArray>
#include <QUrl>

namespace holdara::test {

// Signs in to the simulated Fidelity site at `base` as a user would in the
// sign-in window and returns the session cookies it set, encoded as the web
// session stores them in the keyring.
QByteArray signedInCookies(const QUrl& base);

}  // namespace holdara::test
