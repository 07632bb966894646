#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <optional>

#include "search/result_texts.h"
#include "search/search_index.h"
#include "search/stored_snapshots.h"

namespace holdara::search {

// What the desktop's search asks of Holdara, whichever desktop asks: results
// for typed terms from the stored snapshots, their texts, and opening what the
// user picked in the application. Every call restarts the idle countdown.
class SearchService : public QObject {
    Q_OBJECT

public:
    static constexpr const char* service = "com.zelmor.Holdara.SearchProvider";
    static constexpr const char* path = "/com/zelmor/Holdara/SearchProvider";

    SearchService(QDBusConnection connection, StoredSnapshots snapshots,
                  std::chrono::milliseconds idleTime, QObject* parent = nullptr);

    QStringList results(const QStringList& terms);
    QStringList refinedResults(const QStringList& previous, const QStringList& terms);
    QStringList resultsOfQuery(const QString& query);
    // None for an identifier that names nothing stored now.
    std::optional<ResultTexts> texts(const QString& identifier);
    // Opens the result's broker panel in the application, starting it when needed.
    void activate(const QString& identifier);
    // Opens the application's main window.
    void launch();

Q_SIGNALS:
    // No call came for the idle time.
    void idle();

private:
    const SearchIndex& index();
    void askApplication(const char* action, const QVariantList& parameter);

    QDBusConnection connection_;
    StoredSnapshots snapshots_;
    std::optional<SearchIndex> index_;
    QTimer idleTimer_;
};

}  // namespace holdara::search
