/*
 * ScopedEnv keeps a variable's earlier value and, when destroyed, puts it back or unsets it.
 * TempGroup and TempConfigHome each point one variable at their own temporary directory.
 */
#include "support/temp_env.h"

namespace holdara::test {

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (previous_) {
        qputenv(name_, *previous_);
    } else {
        qunsetenv(name_);
    }
}

TempGroup::TempGroup() {
    env_.emplace("HOLDARA_GROUP_DIR", path().toUtf8());
}

TempConfigHome::TempConfigHome() {
    env_.emplace("XDG_CONFIG_HOME", path().toUtf8());
}

}  // namespace holdara::test
