#pragma once

#include <QString>
#include <stdexcept>

namespace holdara {

// Base of every failure the application shows to the user: each carries its
// user-facing description.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}

    const QString& description() const { return description_; }
    // What of the failure may go into a log line: the description, unless it
    // quotes outside text that could carry a secret.
    virtual QString logText() const { return description_; }

private:
    QString description_;
};

// Stored or received data that does not have the expected shape.
class DecodingError : public Error {
public:
    using Error::Error;
};

// A value that cannot be written in the requested format.
class EncodingError : public Error {
public:
    using Error::Error;
};

}  // namespace holdara
