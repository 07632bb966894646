#pragma once

#include <QString>

namespace holdara {

// Where a program of ours that runs beside the application lives: the path in
// `environmentVariable` when set, else beside the running program, else in
// the folder it is installed to.
QString companionProgram(const char* environmentVariable, const QString& name,
                         const QString& installedFolder);

}  // namespace holdara
