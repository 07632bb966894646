/*
 * Tests companionProgramFrom, which finds a companion program starting from the running program's
 * folder. Each case lays out executables, plain files and folders in a fresh temporary root, then
 * compares the found path with the expected one. The install layout comes first, then beside the
 * program, then the build tree's folder for the companion. Files without the owner execute bit and
 * folders of the same name are passed over. When nothing is found, the installed path is still
 * returned, and a non-empty environment variable overrides the whole search.
 */
#include "base/companion_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

// helper is found in the helpers folder below the program's folder, or in the build folder
// webview.
const Companion helper{"HOLDARA_TEST_COMPANION", QStringLiteral("holdara-webview"),
                       CompanionFolder::helpers, QStringLiteral("webview")};
// host is found directly beside the program, as the second case shows.
const Companion host{"HOLDARA_TEST_COMPANION", QStringLiteral("holdara-widgets"),
                     CompanionFolder::programs, QStringLiteral("widgets")};

// installedFolderFromPrograms gives the helpers folder as a path joined onto prefix/bin.
const QString installedHelper =
    "prefix/bin/" + installedFolderFromPrograms(CompanionFolder::helpers) + "/holdara-webview";

void createFile(const QString& relativePath, const QTemporaryDir& root, bool executable) {
    // cleanPath gives the created file the same form as the expected path, which is cleaned the
    // same way below.
    const QString path = QDir::cleanPath(root.filePath(relativePath));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    const auto readable = QFile::ReadOwner | QFile::WriteOwner;
    // Without ExeOwner the file is only readable and writable, which is what makes the plain-file
    // cases pass it over.
    ASSERT_TRUE(file.setPermissions(executable ? readable | QFile::ExeOwner : readable));
}

TEST(CompanionProgramTest, TheInstallLayoutThenBesideThenTheBuildTree) {
    struct Case {
        const char* what;
        const Companion& companion;
        QStringList executables;  // relative to the root
        QStringList plainFiles;
        QStringList folders;
        QString programFolder;
        QString expected;  // relative to the root
    };
    // In the build tree the program sits in build/src/cli, and the helper is looked for in its
    // sibling folder named by the build folder, build/src/webview.
    const Case cases[] = {
        {"helper in its private folder",
         helper,
         {installedHelper},
         {},
         {},
         "prefix/bin",
         installedHelper},
        {"host beside the program",
         host,
         {"prefix/bin/holdara-widgets"},
         {},
         {},
         "prefix/bin",
         "prefix/bin/holdara-widgets"},
        {"helper beside the program",
         helper,
         {"flat/holdara-webview"},
         {},
         {},
         "flat",
         "flat/holdara-webview"},
        {"helper in the build tree",
         helper,
         {"build/src/webview/holdara-webview"},
         {},
         {},
         "build/src/cli",
         "build/src/webview/holdara-webview"},
        {"the install layout first",
         helper,
         {installedHelper, "prefix/bin/holdara-webview", "prefix/webview/holdara-webview"},
         {},
         {},
         "prefix/bin",
         installedHelper},
        {"a file that cannot run is passed over",
         helper,
         {"build/src/webview/holdara-webview"},
         {"build/src/cli/holdara-webview"},
         {},
         "build/src/cli",
         "build/src/webview/holdara-webview"},
        {"a folder of its name is passed over",
         helper,
         {"build/src/webview/holdara-webview"},
         {},
         {"build/src/cli/holdara-webview"},
         "build/src/cli",
         "build/src/webview/holdara-webview"},
        {"none: the installed place, to name",
         helper,
         {},
         {"prefix/bin/holdara-widgets"},
         {},
         "prefix/bin",
         installedHelper},
    };
    // An empty value counts as unset, so the search rules decide every case.
    test::ScopedEnv unset("HOLDARA_TEST_COMPANION", "");
    for (const Case& c : cases) {
        QTemporaryDir root;
        for (const QString& path : c.executables) createFile(path, root, true);
        for (const QString& path : c.plainFiles) createFile(path, root, false);
        for (const QString& path : c.folders) QDir().mkpath(root.filePath(path));
        // Both sides become cleaned paths under this case's root, so the cases differ only in
        // their layout.
        EXPECT_EQ(companionProgramFrom(c.companion, root.filePath(c.programFolder)),
                  QDir::cleanPath(root.filePath(c.expected)))
            << c.what;
    }
}

TEST(CompanionProgramTest, TheEnvironmentVariableComesFirst) {
    QTemporaryDir root;
    createFile(installedHelper, root, true);
    // A set variable wins even over an executable in the install layout, and its value is returned
    // as given.
    test::ScopedEnv chosen("HOLDARA_TEST_COMPANION", "/opt/elsewhere/holdara-webview");
    EXPECT_EQ(companionProgramFrom(helper, root.filePath("prefix/bin")),
              "/opt/elsewhere/holdara-webview");
    // A null variable name skips the environment step, so the install layout is used even with the
    // variable set.
    const Companion withoutVariable{nullptr, helper.name, helper.installedIn, helper.buildFolder};
    EXPECT_EQ(companionProgramFrom(withoutVariable, root.filePath("prefix/bin")),
              QDir::cleanPath(root.filePath(installedHelper)));
}

}  // namespace
}  // namespace holdara
