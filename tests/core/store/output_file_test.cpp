/*
 * Tests writeOutputFile against each kind of thing a path can name on disk: plain and missing
 * files, links that resolve or dangle, a character device, a folder, a missing parent folder and a
 * named pipe. A table of cases each gets a fresh temporary folder, runs its prepare step, and
 * writes the same rows through writeOutputFile. It then checks either what is on disk or the text
 * of the thrown Error. The small helpers stat a path with or without following links, read a file
 * whole, and write fixture contents. The pipe test reads on a second thread so that a write larger
 * than the pipe can drain.
 */
#include "store/output_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <optional>

#include "base/error.h"
#include "support/pipe_reader.h"
#include "support/qt_printers.h"

namespace holdara {
namespace {

// Follows a final link when follow is true and looks at the link itself otherwise. A failed call
// is recorded as a test failure and the zero-filled struct is still returned.
struct stat statOf(const QString& path, bool follow) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    const int result = follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    EXPECT_EQ(result, 0) << path.toStdString();
    return info;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // A marker text stands in for bytes when the file cannot be opened, so a missing file never
    // matches expected contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE in a void helper only returns from the helper, so a failed open skips the write
    // without ending the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Each kind of thing an --out path can name, judged where it resolves.
TEST(OutputFileTest, WritesByWhatThePathIsOnDisk) {
    // A header and one row, then 102400 filler bytes and a newline: a little over 100 KiB in all.
    const QByteArray rows = "broker,symbol\npublic,VTI\n" + QByteArray(100 * 1024, 'x') + '\n';
    // The real null device supplies the device number that the device case copies into its own
    // node.
    struct stat nullDevice = statOf("/dev/null", true);
    ASSERT_TRUE(S_ISCHR(nullDevice.st_mode));

    struct Case {
        const char* label;
        std::function<void(const QString& dir)> prepare;
        const char* outPath;                 // inside the case's folder
        std::optional<const char*> failure;  // the end of the reason
        std::function<void(const QString& dir)> check;
    };
    const Case cases[] = {
        {"plain file replaced",
         [](const QString& dir) { writeFile(dir + "/out.csv", "old contents\n"); }, "out.csv",
         std::nullopt,
         [&](const QString& dir) {
             EXPECT_TRUE(S_ISREG(statOf(dir + "/out.csv", false).st_mode));
             EXPECT_EQ(contentOf(dir + "/out.csv"), rows);
         }},
        {"missing file made", [](const QString&) {}, "new.csv", std::nullopt,
         [&](const QString& dir) { EXPECT_EQ(contentOf(dir + "/new.csv"), rows); }},
        {"link to a plain file: the file is replaced, the link kept",
         [](const QString& dir) {
             QDir(dir).mkdir("real");
             writeFile(dir + "/real/target.csv", "old contents\n");
             // The target is relative, so it resolves from the link's own folder to
             // real/target.csv.
             ASSERT_TRUE(QFile::link("real/target.csv", dir + "/link.csv"));
         },
         "link.csv", std::nullopt,
         [&](const QString& dir) {
             EXPECT_TRUE(S_ISLNK(statOf(dir + "/link.csv", false).st_mode));
             EXPECT_EQ(QFile::symLinkTarget(dir + "/link.csv"), dir + "/real/target.csv");
             EXPECT_EQ(contentOf(dir + "/real/target.csv"), rows);
             // Only top-level files, hidden ones included, are listed; the folder real is not
             // counted. A count of one means the link alone is there and nothing was left beside
             // it.
             EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
         }},
        {"link to nothing: the file it names is made",
         [](const QString& dir) { ASSERT_TRUE(QFile::link("named.csv", dir + "/dangling.csv")); },
         "dangling.csv", std::nullopt,
         [&](const QString& dir) {
             EXPECT_TRUE(S_ISLNK(statOf(dir + "/dangling.csv", false).st_mode));
             EXPECT_EQ(contentOf(dir + "/named.csv"), rows);
         }},
        {"a character device like /dev/null stays one",
         [&](const QString& dir) {
             // Making a character device node needs root. A failed ASSERT only leaves this lambda.
             ASSERT_EQ(::mknod(QFile::encodeName(dir + "/null").constData(), S_IFCHR | 0666,
                               nullDevice.st_rdev),
                       0)
                 << "making a device node needs root";
             // mknod's mode is reduced by the process umask, so chmod sets 0666 exactly.
             ASSERT_EQ(::chmod(QFile::encodeName(dir + "/null").constData(), 0666), 0);
         },
         "null", std::nullopt,
         [&](const QString& dir) {
             const struct stat after = statOf(dir + "/null", false);
             EXPECT_TRUE(S_ISCHR(after.st_mode));
             EXPECT_EQ(after.st_rdev, nullDevice.st_rdev);
             // The node, its device number and its 0666 mode are all expected to be kept, which a
             // write that replaced the node would lose.
             EXPECT_EQ(after.st_mode & 07777, 0666u);
         }},
        {"a folder is refused", [](const QString& dir) { QDir(dir).mkdir("folder"); }, "folder",
         ": it is a folder",
         [](const QString& dir) { EXPECT_TRUE(S_ISDIR(statOf(dir + "/folder", false).st_mode)); }},
        {"a missing folder is refused", [](const QString&) {}, "absent/out.csv",
         ": No such file or directory",
         [](const QString& dir) { EXPECT_FALSE(QFileInfo::exists(dir + "/absent")); }},
    };
    // Each case gets its own QTemporaryDir, which is removed at the end of the iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        c.prepare(dir.path());
        const QString out = dir.path() + '/' + QLatin1String(c.outPath);
        if (c.failure) {
            try {
                writeOutputFile(out, rows);
                // Reached only when writeOutputFile returns normally for a case that expects a
                // failure.
                ADD_FAILURE() << "no failure";
            } catch (const Error& e) {
                // The message is expected to start with a fixed prefix, name the file's last
                // component, and end with the case's reason. For absent/out.csv it ends with ": No
                // such file or directory".
                EXPECT_TRUE(e.description().startsWith("Could not write ") &&
                            e.description().contains(QFileInfo(out).fileName()))
                    << e.description().toStdString();
                EXPECT_TRUE(e.description().endsWith(QLatin1String(*c.failure)))
                    << e.description().toStdString();
            }
        } else {
            EXPECT_NO_THROW(writeOutputFile(out, rows));
        }
        // check runs for refused paths too, to show the target was left as it was.
        c.check(dir.path());
    }
}

// A pipe (what `--out >(gzip > x)` names) is written into, never replaced.
TEST(OutputFileTest, APipeIsStreamedToItsReader) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // Opening a named pipe for writing blocks until a reader opens the other end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // More than a pipe holds, so the writer waits for the reader as it reads.
    const QByteArray rows = QByteArray(1024 * 1024, 'r') + '\n';
    // std::launch::async forces a separate thread, so the reader can open and drain the pipe while
    // this thread writes.
    auto reader = std::async(std::launch::async, [&] { return test::readAllFrom(fifo); });
    EXPECT_NO_THROW(writeOutputFile(fifo, rows));
    EXPECT_EQ(reader.get(), rows);
    // lstat shows the path is still a FIFO after the write.
    EXPECT_TRUE(S_ISFIFO(statOf(fifo, false).st_mode));
}

}  // namespace
}  // namespace holdara
