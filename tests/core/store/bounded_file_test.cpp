/*
 * Tests openBeneath, which opens a path relative to a folder handle and follows links only while
 * they resolve inside that folder. Also tests readFileBounded and readBounded, which read a whole
 * file only when it is no larger than the bound given.
 */
#include "store/bounded_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace holdara {
namespace {

TEST(OpenBeneath, FollowsLinksOnlyWhileTheyStayInside) {
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    QDir().mkpath(root + "/a/b");
    QFile inside(root + "/a/b/file");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("inside");
    inside.close();
    QFile outside(dir.filePath("secret"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("outside");
    outside.close();
    // "self" is the root itself, so "self/self/.." climbs above the root on disk.
    const std::pair<const char*, const char*> links[] = {
        {"self", "."},
        {"up", ".."},
        {"a/b/back", "../b"},
        {"absolute", nullptr},
        {"a/tricky", "../self/self/../secret"},
    };
    // Each link's target is relative to where the link sits, so back in a/b points to a/b again;
    // absolute points to secret by its full path.
    for (const auto& [name, target] : links) {
        ASSERT_TRUE(QFile::link(target ? QString::fromLatin1(target) : dir.filePath("secret"),
                                root + "/" + name));
    }
    // Traced: self/self/a/b/file stays inside because self is the root itself. a/tricky goes from
    // a up to the root, through self twice back to the root, then up once more past it, so it is
    // refused with EXDEV. Every escape, even by an absolute path, gives EXDEV, and a missing name
    // gives ENOENT.
    const struct {
        const char* path;
        const char* content;  // null: refused
        int error;
    } cases[] = {
        {"a/b/file", "inside", 0},           {"self/self/a/b/file", "inside", 0},
        {"a/b/back/back/file", "inside", 0}, {"a/b/../b/file", "inside", 0},
        {"../secret", nullptr, EXDEV},       {"up/secret", nullptr, EXDEV},
        {"absolute", nullptr, EXDEV},        {"a/tricky", nullptr, EXDEV},
        {"/etc/hostname", nullptr, EXDEV},   {"a/missing", nullptr, ENOENT},
    };
    const FileHandle folder = openFolder(root);
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        const FileHandle file = openBeneath(folder.get(), QString::fromLatin1(c.path), O_RDONLY);
        if (!c.content) {
            EXPECT_FALSE(file.isValid()) << c.path;
            EXPECT_EQ(errno, c.error) << c.path;
            continue;
        }
        ASSERT_TRUE(file.isValid()) << c.path;
        // A bound of 100 bytes covers these short contents.
        EXPECT_EQ(readBounded(file.get(), 100), QByteArray(c.content)) << c.path;
    }
    // The folder itself must not be a link.
    EXPECT_FALSE(openFolder(root + "/self").isValid());
}

TEST(ReadBounded, WholeFileUpToTheBound) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    const struct {
        qint64 size, bound;
        bool read;
    } cases[] = {{0, 10, true},
                 {10, 10, true},
                 {11, 10, false},
                 {200000, 200000, true},
                 {200001, 200000, false}};
    // A file one byte over its bound is not read at all rather than cut short. A bound equal to
    // the size reads the file whole, and an empty file reads as empty bytes.
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(c.size, 'x'));
        file.close();
        const auto bytes = readFileBounded(path, c.bound);
        EXPECT_EQ(bytes.has_value(), c.read) << c.size;
        if (bytes) {
            EXPECT_EQ(bytes->size(), c.size);
        }
    }
    // A folder and a missing path both give no bytes.
    EXPECT_FALSE(readFileBounded(dir.path(), 1000).has_value());
    EXPECT_FALSE(readFileBounded(dir.filePath("missing"), 1000).has_value());
}

}  // namespace
}  // namespace holdara
