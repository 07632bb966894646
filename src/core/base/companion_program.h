#pragma once

#include <QString>

namespace holdara {

// The installed folder a companion program lives in.
enum class CompanionFolder {
    programs,  // bin, beside holdara
    helpers,   // the private folder of programs nobody starts by hand
};

// A program of ours that runs beside the application.
struct Companion {
    const char* environmentVariable;  // or none
    QString name;
    CompanionFolder installedIn;
    // Its folder in the build tree, a sibling of every program's folder there.
    QString buildFolder;
};

// Where `companion` lives, seen from the running program: the path in its
// environment variable when set, else the first executable of its place in
// the install layout, beside the running program and its place in the build
// tree. When none is there, its place in the install layout, to name in messages.
QString companionProgram(const Companion& companion);

// The same, seen from a program in `programFolder`.
QString companionProgramFrom(const Companion& companion, const QString& programFolder);

// `folder` relative to the installed programs' folder.
QString installedFolderFromPrograms(CompanionFolder folder);

}  // namespace holdara
