/*
 * Tests the update download in three layers. First, zip archives written on the fly with
 * libarchive are extracted. Second, the version is read from an app bundle's Info.plist built with
 * libplist. Third, the archive is fetched from a simulated site or from a peer that misbehaves.
 * Extraction must keep every entry and link target inside the extraction folder and stop at the
 * first entry past a size or count limit; each such refusal is an AppUpdateError with the same
 * description. Downloads go to fresh folders under TMPDIR, which the last fixture points at its
 * own temporary folder so leftovers can be counted.
 */
#include "update/app_update_download.h"

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <plist/plist.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "net/network.h"
#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/sim_process.h"
#include "support/temp_env.h"
#include "update/app_update_error.h"

namespace holdara {
namespace {

using test::runTask;
using test::SimProcess;

// One entry of a test archive: a file, a folder (path ends in "/") or a link.
struct Entry {
    const char* path;
    // Empty for folders and links; only a file entry writes these bytes.
    std::string_view content = "";
    // Null for a plain entry; otherwise the entry is a link to this path, kept verbatim so both
    // relative and absolute targets can be written.
    const char* linkTarget = nullptr;
    // Makes the link a hard link, written as a regular file that names linkTarget.
    bool hardLink = false;
};

// Entries are written in the given order, so a test controls which entry the extractor meets
// first. Paths go in verbatim, including ../ parts, a leading / and . components.
void writeZip(const QString& file, std::initializer_list<Entry> entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(file).constData()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path);
        const bool folder = std::string_view(e.path).ends_with('/');
        const size_t size = e.content.size();
        // The hard-link branch comes first because hard links also set linkTarget and would
        // otherwise be written as symlinks.
        if (e.linkTarget && e.hardLink) {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.linkTarget);
        } else if (e.linkTarget) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.linkTarget);
        } else {
            archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
            archive_entry_set_size(entry, la_int64_t(size));
        }
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        archive_write_header(a, entry);
        // Links and folders carry no content, so only files write data.
        if (size) archive_write_data(a, e.content.data(), size);
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

class AppUpdateExtract : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The zip and the extraction folder both sit in work/. An entry that climbs one level
        // lands in work/, and one that climbs two lands in the temporary folder itself, which is
        // where the escape checks look.
        QDir(dir.path()).mkpath("work/extract");
    }
    QString zipPath() const { return dir.filePath("work/Holdara.zip"); }
    QString extractPath() const { return dir.filePath("work/extract"); }
    void extract(const AppUpdateDownload::Limits& limits = {}) {
        // The host passed here is the one named in the error descriptions the tests compare.
        AppUpdateDownload::extract(zipPath(), extractPath(), "downloads.example.test", limits);
    }

    QTemporaryDir dir;
};

TEST_F(AppUpdateExtract, UnpacksFoldersFilesAndInnerLinks) {
    // Current points back at its own parent folder and stays inside. The ./ parts of the last path
    // must be normalised away.
    writeZip(zipPath(), {{"Holdara.app/"},
                         {"Holdara.app/Contents/"},
                         {"Holdara.app/Contents/Info.plist", "<plist/>"},
                         {"Holdara.app/Contents/Current", "", "../Contents"},
                         {"./Holdara.app/Contents/./Other", "x"}});
    extract();
    EXPECT_TRUE(QFileInfo(extractPath() + "/Holdara.app/Contents").isDir());
    QFile plist(extractPath() + "/Holdara.app/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    EXPECT_EQ(plist.readAll(), "<plist/>");
    EXPECT_TRUE(QFileInfo(extractPath() + "/Holdara.app/Contents/Current").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(extractPath() + "/Holdara.app/Contents/Other"));
}

// In "through a link", in points at Holdara.app itself, so writing in/x.txt goes through a link.
// In "link to a link out", up sits at the top and points at work/, so ../up/x/Contents resolves
// outside even though it reads as inside.
TEST_F(AppUpdateExtract, RefusesEveryWayOut) {
    const struct {
        const char* label;
        std::initializer_list<Entry> entries;
    } cases[] = {
        {"dot-dot", {{"Holdara.app/"}, {"../escape.txt", "x"}}},
        {"inner dot-dot", {{"Holdara.app/../../escape.txt", "x"}}},
        {"absolute", {{"/tmp/holdara-test-absolute-escape.txt", "x"}}},
        {"link out", {{"Holdara.app/"}, {"Holdara.app/out", "", "../../.."}}},
        {"absolute link", {{"Holdara.app/"}, {"Holdara.app/out", "", "/etc"}}},
        {"through a link",
         {{"Holdara.app/"}, {"Holdara.app/in", "", "."}, {"Holdara.app/in/x.txt", "x"}}},
        // Lexically inside, but "b" is the folder itself, so on disk the
        // three ".." climb out of it.
        {"link climbing through a link",
         {{"b", "", "."},
          {"Holdara.app/"},
          {"Holdara.app/Contents", "", "../b/b/b/../../../x/Contents"}}},
        {"link to a link out",
         {{"Holdara.app/"}, {"up", "", ".."}, {"Holdara.app/Contents", "", "../up/x/Contents"}}},
    };
    // For "link climbing through a link": lexically, Holdara.app/../b/b/b/../../.. ends at the
    // extraction folder. But b is that folder, so on disk the three .. climb from it past work/
    // and the temporary folder.
    for (const auto& c : cases) {
        // The folder is emptied before each case so a link left by one case cannot change the
        // next.
        QDir(extractPath()).removeRecursively();
        QDir().mkpath(extractPath());
        writeZip(zipPath(), c.entries);
        try {
            extract();
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const AppUpdateError& e) {
            EXPECT_EQ(e.description(),
                      "The download from downloads.example.test was not a Holdara app.")
                << c.label;
        }
    }
    // These files are checked only after every case has run, so no case may write outside before
    // it is refused.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("escape.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/escape.txt")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/holdara-test-absolute-escape.txt"));
}

TEST_F(AppUpdateExtract, StopsAtTheFirstEntryOverALimit) {
    const std::string threeMB(3 << 20, 'z');  // deflates to a few kilobytes
    const struct {
        const char* label;
        AppUpdateDownload::Limits limits;
        bool accepted;
    } cases[] = {
        {"within", {Network::Cap::archive, 7 << 20, 4}, true},
        {"bytes", {Network::Cap::archive, 5 << 20, 4}, false},
        {"entries", {Network::Cap::archive, 7 << 20, 3}, false},
    };
    // The limits are the archive cap, the unpacked byte total and the entry count. The archive
    // holds four entries counting the folder, and 6 MB plus five bytes unpacked. So 7 MB and 4
    // entries admit it, 5 MB is crossed at b, and 3 entries is crossed at c.
    for (const auto& c : cases) {
        QDir(extractPath()).removeRecursively();
        QDir().mkpath(extractPath());
        writeZip(zipPath(), {{"Holdara.app/"},
                             {"Holdara.app/a", threeMB},
                             {"Holdara.app/b", threeMB},
                             {"Holdara.app/c", "after"}});
        if (c.accepted) {
            EXPECT_NO_THROW(extract(c.limits)) << c.label;
            continue;
        }
        EXPECT_THROW(extract(c.limits), AppUpdateError) << c.label;
        // Nothing past the entry over the limit, and no more bytes than it allows.
        EXPECT_FALSE(QFileInfo::exists(extractPath() + "/Holdara.app/c")) << c.label;
        // Under the 5 MB case, a keeps its 3 MB and b at most the 2 MB left. Under the entry case,
        // a and b are whole, 6 MB within the 7 MB cap.
        EXPECT_LE(QFileInfo(extractPath() + "/Holdara.app/a").size() +
                      QFileInfo(extractPath() + "/Holdara.app/b").size(),
                  c.limits.unpackedBytes)
            << c.label;
    }
}

TEST_F(AppUpdateExtract, NotAZipArchive) {
    QFile file(zipPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, no archive");
    file.close();
    // Bytes that are not a zip fail as an AppUpdateError, like the refusals above.
    EXPECT_THROW(extract(), AppUpdateError);
}

// ---- reading the version ----

QByteArray plistBytes(std::initializer_list<std::pair<const char*, const char*>> keys,
                      bool binary) {
    // Every value is stored as a string. The serialised buffer is copied into the QByteArray
    // before being freed with the free call matching its format.
    plist_t dict = plist_new_dict();
    for (const auto& [key, value] : keys) plist_dict_set_item(dict, key, plist_new_string(value));
    char* data = nullptr;
    uint32_t length = 0;
    if (binary) {
        plist_to_bin(dict, &data, &length);
    } else {
        plist_to_xml(dict, &data, &length);
    }
    QByteArray bytes(data, qsizetype(length));
    binary ? plist_to_bin_free(data) : plist_to_xml_free(data);
    plist_free(dict);
    return bytes;
}

class AppUpdateVersion : public ::testing::Test {
protected:
    QString app() const { return dir.filePath("Holdara.app"); }
    void writePlist(const QByteArray& bytes) {
        QDir().mkpath(app() + "/Contents");
        QFile file(app() + "/Contents/Info.plist");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The version read carries this URL through unchanged, and its host is the one named in the
    // error descriptions below.
    const QUrl zipURL{
        QStringLiteral("https://downloads.example.test/downloads/latest/Holdara.zip")};
    QTemporaryDir dir;
};

TEST_F(AppUpdateVersion, XMLAndBinaryPropertyLists) {
    for (bool binary : {false, true}) {
        writePlist(plistBytes({{"CFBundleIdentifier", "com.zelmor.Holdara"},
                               {"CFBundleShortVersionString", "2.0.1"},
                               {"CFBundleVersion", "77"}},
                              binary));
        EXPECT_EQ(AppUpdateDownload::version(app(), zipURL),
                  (AppSoftwareVersion{"2.0.1", "77", zipURL}))
            << binary;
    }
}

TEST_F(AppUpdateVersion, MissingVersionsReadAsZero) {
    writePlist(plistBytes({{"CFBundleIdentifier", "com.zelmor.Holdara"}}, false));
    // An identifier alone is enough: absent version keys become 0 and 0 instead of an error.
    EXPECT_EQ(AppUpdateDownload::version(app(), zipURL), (AppSoftwareVersion{"0", "0", zipURL}));
}

TEST_F(AppUpdateVersion, ForeignOrMissingIdentifierIsNotThisApp) {
    // All are refused alike: a foreign identifier in binary form, no identifier at all, and a
    // top-level array holding the right identifier as a bare string.
    for (
        const auto& bytes :
        {plistBytes({{"CFBundleIdentifier", "com.example.Other"}}, true),
         plistBytes({{"CFBundleShortVersionString", "1"}}, false),
         QByteArray(
             R"(<?xml version="1.0"?><plist version="1.0"><array><string>com.zelmor.Holdara</string></array></plist>)")}) {
        writePlist(bytes);
        try {
            AppUpdateDownload::version(app(), zipURL);
            ADD_FAILURE() << "accepted";
        } catch (const AppUpdateError& e) {
            EXPECT_EQ(e.description(),
                      "The download from downloads.example.test was not a Holdara app.");
        }
    }
}

TEST_F(AppUpdateVersion, ReadsNothingThroughALinkOutOfTheApplication) {
    // A well-formed property list outside the application, and the
    // application's Contents a link to it.
    QTemporaryDir outside;
    QDir().mkpath(outside.filePath("Contents"));
    const QByteArray planted = plistBytes(
        {{"CFBundleIdentifier", "com.zelmor.Holdara"}, {"CFBundleShortVersionString", "99.0"}},
        false);
    QFile file(outside.filePath("Contents/Info.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(planted);
    file.close();
    // Both an absolute and a relative target reach the outside folder, and each must be refused
    // rather than read as version 99.0.
    for (const QString& target : {outside.filePath("Contents"),
                                  QDir(app()).relativeFilePath(outside.filePath("Contents"))}) {
        QDir(app()).removeRecursively();
        QDir().mkpath(app());
        ASSERT_TRUE(QFile::link(target, app() + "/Contents"));
        EXPECT_THROW(AppUpdateDownload::version(app(), zipURL), AppUpdateError)
            << target.toStdString();
    }
    // A link inside the application is read as any bundle's would be.
    QDir(app()).removeRecursively();
    writePlist(planted);
    // Renaming Contents to Real and linking Contents to it keeps the link inside the app.
    QDir(app()).rename("Contents", "Real");
    ASSERT_TRUE(QFile::link("Real", app() + "/Contents"));
    EXPECT_EQ(AppUpdateDownload::version(app(), zipURL).marketing, "99.0");
    // The planted file is unchanged after the links to it were read and the app folder was
    // removed.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), planted);
}

TEST_F(AppUpdateVersion, UnreadableOrUnparsable) {
    // Failures beneath the bundle check keep their own types: a missing file gives FileError, and
    // garbage gives PropertyListError.
    EXPECT_THROW(AppUpdateDownload::version(app(), zipURL), FileError);
    writePlist("this is no property list");
    EXPECT_THROW(AppUpdateDownload::version(app(), zipURL), PropertyListError);
}

// ---- downloading from the simulated site ----

class AppUpdateDownloadSim : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QStringList downloadDirs() const {
        // Only top-level update folders are counted; the zip and the extraction folder live inside
        // them.
        return QDir(temp.path()).entryList({"Holdara-update-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    static QUrl zipURL(const SimProcess& sim) {
        QUrl url = sim.baseUrl();
        url.setPath("/downloads/latest/Holdara.zip");
        return url;
    }

    QTemporaryDir temp;
    // temp is declared first, so its path exists when TMPDIR is pointed at it, and downloads then
    // create their folders inside temp.
    test::ScopedEnv tmpdir{"TMPDIR", temp.path().toUtf8()};
};

TEST_F(AppUpdateDownloadSim, EachDownloadGetsItsOwnFolder) {
    SimProcess sim;
    const auto first = runTask(AppUpdateDownload::zip(zipURL(sim)));
    const auto second = runTask(AppUpdateDownload::zip(zipURL(sim)));
    // Two downloads of the same URL get distinct folders, each named with an upper-case UUID
    // directly under TMPDIR, and both remain after success.
    EXPECT_NE(first.directory, second.directory);
    const QRegularExpression name(
        "^Holdara-update-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    for (const auto& unpacked : {first, second}) {
        EXPECT_TRUE(name.match(QFileInfo(unpacked.directory).fileName()).hasMatch());
        EXPECT_EQ(QFileInfo(unpacked.directory).absolutePath(),
                  QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo::exists(unpacked.directory + "/Holdara.zip"));
        EXPECT_EQ(unpacked.app, unpacked.directory + "/extract/Holdara.app");
        EXPECT_EQ(AppUpdateDownload::version(unpacked.app, zipURL(sim)),
                  (AppSoftwareVersion{"1.6.0", "61", zipURL(sim)}));
    }
    EXPECT_EQ(downloadDirs().size(), 2);
}

TEST_F(AppUpdateDownloadSim, NotFoundFailsBeforeAnyFolderIsMade) {
    // With this scenario the failure is a URLError of kind badServerResponse. It comes before any
    // folder is made, so TMPDIR stays empty.
    SimProcess sim({QStringLiteral("archive-missing")});
    try {
        runTask(AppUpdateDownload::zip(zipURL(sim)));
        FAIL() << "no error";
    } catch (const URLError& e) {
        EXPECT_EQ(e.kind(), URLError::Kind::badServerResponse);
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(AppUpdateDownloadSim, RefusedArchivesLeaveNothingBehind) {
    // Each refused archive leaves no update folder behind, and no escape file appears in TMPDIR or
    // /tmp.
    for (const char* scenario :
         {"archive-traversal", "archive-absolute", "archive-symlink-escape", "archive-not-zip"}) {
        SimProcess sim({QString::fromLatin1(scenario)});
        EXPECT_THROW(runTask(AppUpdateDownload::zip(zipURL(sim))), AppUpdateError) << scenario;
        EXPECT_TRUE(downloadDirs().isEmpty()) << scenario;
    }
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("holdara-escape.txt")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/holdara-sim-absolute-escape.txt"));
}

TEST_F(AppUpdateDownloadSim, HostileArchivesEndAtTheirLimitStreamedToDisk) {
    using Answer = test::HostilePeer::Answer;
    test::HostilePeer peer;
    peer.on("/endless", Answer::endless());
    peer.on("/trickle", Answer::trickle(std::chrono::milliseconds(50)));
    peer.on("/away", Answer::redirect(QUrl("http://127.0.0.2:9/Holdara.zip")));
    AppUpdateDownload::Limits limits;
    // The endless answer must run into this 48 MB cap on archive bytes.
    limits.archiveBytes = 48 << 20;
    using std::chrono::milliseconds;
    const struct {
        const char* path;
        milliseconds deadline;
        // /endless must end on the size cap with UnknownContentError, /trickle on its 800 ms
        // deadline, and /away with an error that is neither.
        bool tooLarge, timeout;
    } cases[] = {{"/endless", std::chrono::seconds(20), true, false},
                 {"/trickle", milliseconds(800), false, true},
                 {"/away", milliseconds(800), false, false}};
    for (const auto& c : cases) {
        // The peak is reset for each case, so each case's growth is measured on its own.
        test::resetPeakMemory();
        const qint64 before = test::residentMemoryMB();
        QElapsedTimer clock;
        clock.start();
        try {
            // runTask gets five seconds past the download deadline as its own bound, while the
            // elapsed check below allows only two.
            runTask(AppUpdateDownload::zip(peer.url(c.path), c.deadline, limits),
                    c.deadline + std::chrono::seconds(5));
            ADD_FAILURE() << c.path << ": no error";
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.code() == QNetworkReply::UnknownContentError, c.tooLarge) << c.path;
            EXPECT_EQ(e.isTimeout(), c.timeout) << c.path;
        }
        EXPECT_LT(clock.elapsed(), c.deadline.count() + 2000) << c.path;
        // 48 MB went to the disk, not into memory.
        EXPECT_LT(test::peakMemoryMB() - before, 24) << c.path;
        // A failed download leaves no folder in TMPDIR.
        EXPECT_TRUE(QDir(temp.path()).isEmpty()) << c.path;
    }
}

TEST_F(AppUpdateDownloadSim, SilentSiteEndsWithTheTimeout) {
    SimProcess sim({QStringLiteral("download-silent")});
    try {
        // With a site that sends nothing, the 400 ms deadline must surface as a timeout.
        runTask(AppUpdateDownload::zip(zipURL(sim), std::chrono::milliseconds(400)));
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_TRUE(e.isTimeout());
    }
}

}  // namespace
}  // namespace holdara
