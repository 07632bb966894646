#pragma once

#include <QCoreApplication>
#include <QString>

#include "base/error.h"

namespace holdara {

// The downloaded archive does not hold this application.
class AppUpdateError : public Error {
public:
    enum class Kind { invalidArchive };

    // `host`: the maker's download host name, as the user knows it.
    static AppUpdateError invalidArchive(const QString& host) {
        return AppUpdateError(Kind::invalidArchive,
                              QCoreApplication::translate(
                                  "AppUpdateError", "The download from %1 was not a Holdara app.")
                                  .arg(host));
    }

    Kind kind() const { return kind_; }

private:
    AppUpdateError(Kind kind, const QString& description) : Error(description), kind_(kind) {}

    Kind kind_;
};

// A file of the download that cannot be created or read.
class FileError : public Error {
public:
    using Error::Error;
};

// A property list that cannot be parsed.
class PropertyListError : public Error {
public:
    using Error::Error;
};

}  // namespace holdara
