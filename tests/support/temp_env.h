#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <optional>

namespace holdara::test {

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> previous_;
};

// A fresh app group folder in a temporary directory, set as HOLDARA_GROUP_DIR.
class TempGroup {
public:
    TempGroup();
    QString path() const { return dir_.path() + QStringLiteral("/group"); }

private:
    QTemporaryDir dir_;
    std::optional<ScopedEnv> env_;
};

// A fresh configuration folder in a temporary directory, set as
// XDG_CONFIG_HOME: the application's and the widget host's settings live there.
class TempConfigHome {
public:
    TempConfigHome();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::optional<ScopedEnv> env_;
};

}  // namespace holdara::test
