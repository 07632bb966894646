#include "base/companion_program.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace holdara {

QString companionProgram(const char* environmentVariable, const QString& name,
                         const QString& installedFolder) {
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
    if (QFileInfo(beside).isExecutable()) return beside;
    return installedFolder + u'/' + name;
}

}  // namespace holdara
