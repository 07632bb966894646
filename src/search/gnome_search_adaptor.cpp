/*
 * Answers GNOME Shell's search provider calls over D-Bus by passing each to the SearchService it
 * is parented to. Searches and refinements return result identifiers, metas turn those identifiers
 * back into display texts, and activation or launch goes to the service.
 */
#include "search/gnome_search_adaptor.h"

#include <QDBusMetaType>
#include <algorithm>

#include "base/app_id.h"

namespace holdara::search {

GnomeSearchAdaptor::GnomeSearchAdaptor(SearchService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

void GnomeSearchAdaptor::registerTypes() {
    // The metas reply is a list of string-to-variant maps, which the bus can only marshal once the
    // type is registered.
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList GnomeSearchAdaptor::GetInitialResultSet(const QStringList& terms) {
    return service_->results(terms);
}

QStringList GnomeSearchAdaptor::GetSubsearchResultSet(const QStringList& previousResults,
                                                      const QStringList& terms) {
    return service_->refinedResults(previousResults, terms);
}

QList<QVariantMap> GnomeSearchAdaptor::GetResultMetas(const QStringList& identifiers) {
    QList<QVariantMap> metas;
    // The shell asks for what it was given: a page of results at most.
    const qsizetype count = std::min(identifiers.size(), SearchIndex::maxResults);
    for (const QString& identifier : identifiers.first(count)) {
        const auto texts = service_->texts(identifier);
        // Identifiers the service no longer knows are dropped, so the reply can hold fewer metas
        // than were asked for.
        if (!texts) continue;
        metas.append({{QStringLiteral("id"), identifier},
                      {QStringLiteral("name"), texts->name},
                      {QStringLiteral("description"), texts->description},
                      {QStringLiteral("gicon"), QString::fromLatin1(appId)}});
    }
    return metas;
}

void GnomeSearchAdaptor::ActivateResult(const QString& identifier, const QStringList&, uint) {
    service_->activate(identifier);
}

void GnomeSearchAdaptor::LaunchSearch(const QStringList&, uint) {
    service_->launch();
}

}  // namespace holdara::search
