#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace holdara {

// The name an account is shown under, from the type the broker reports.
struct PublicAccountName {
    // Fixed labels keyed by upper-case account type, untranslated.
    static const QMap<QString, const char*>& labels();

    static QString display(const std::optional<QString>& type,
                           const std::optional<QString>& brokerageType);
};

}  // namespace holdara
