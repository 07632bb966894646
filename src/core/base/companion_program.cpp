/*
 * Finds a companion program's executable by checking, in order, an environment override, the
 * install layout, the running program's folder and the build tree.
 */
#include "base/companion_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace holdara {

QString installedFolderFromPrograms(CompanionFolder folder) {
    switch (folder) {
        case CompanionFolder::programs:
            return QStringLiteral(".");
        case CompanionFolder::helpers:
            // The helpers' folder comes from a build-time macro.
            return QStringLiteral(HOLDARA_HELPERS_FROM_PROGRAMS);
    }
    return QStringLiteral(".");
}

QString companionProgramFrom(const Companion& companion, const QString& programFolder) {
    // An empty variable counts as unset.
    if (companion.environmentVariable) {
        const QString fromEnvironment = qEnvironmentVariable(companion.environmentVariable);
        if (!fromEnvironment.isEmpty()) return fromEnvironment;
    }
    const QString installed =
        QDir::cleanPath(programFolder + u'/' + installedFolderFromPrograms(companion.installedIn) +
                        u'/' + companion.name);
    // With programs, the first two candidates coincide. For example, build/app/holdara finds
    // build/widgets/holdara-widgets as the third.
    const QString candidates[] = {
        installed,
        QDir::cleanPath(programFolder + u'/' + companion.name),
        QDir::cleanPath(programFolder + QStringLiteral("/../") + companion.buildFolder + u'/' +
                        companion.name),
    };
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable()) return candidate;
    }
    // When no candidate is an executable file, the install path is still returned.
    return installed;
}

QString companionProgram(const Companion& companion) {
    return companionProgramFrom(companion, QCoreApplication::applicationDirPath());
}

}  // namespace holdara
