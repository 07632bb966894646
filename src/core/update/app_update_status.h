#pragma once

#include <QString>

namespace holdara {

// Where the update check stands, with the text the settings window shows.
class AppUpdateStatus {
public:
    enum class Kind { available, failed, idle, checking, upToDate };

    AppUpdateStatus() = default;  // idle

    static AppUpdateStatus available(const QString& latest) { return {Kind::available, latest}; }
    static AppUpdateStatus failed(const QString& text) { return {Kind::failed, text}; }
    static AppUpdateStatus idle() { return {Kind::idle, {}}; }
    static AppUpdateStatus checking() { return {Kind::checking, {}}; }
    static AppUpdateStatus upToDate() { return {Kind::upToDate, {}}; }

    Kind kind() const { return kind_; }
    // The new version's label (available) or the failure's text (failed).
    const QString& payload() const { return payload_; }
    QString message() const;

    bool operator==(const AppUpdateStatus&) const = default;

private:
    AppUpdateStatus(Kind kind, QString payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_ = Kind::idle;
    QString payload_;
};

}  // namespace holdara
