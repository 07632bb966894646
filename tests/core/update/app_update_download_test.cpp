#include "update/app_update_download.h"

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <plist/plist.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/network.h"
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
    const char* content = "";
    const char* linkTarget = nullptr;
    bool hardLink = false;
};

void writeZip(const QString& file, std::initializer_list<Entry> entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(file).constData()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path);
        const bool folder = std::string_view(e.path).ends_with('/');
        const size_t size = std::string_view(e.content).size();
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
        if (size) archive_write_data(a, e.content, size);
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

class AppUpdateExtract : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("work/extract");
    }
    QString zipPath() const { return dir.filePath("work/Holdara.zip"); }
    QString extractPath() const { return dir.filePath("work/extract"); }
    void extract() {
        AppUpdateDownload::extract(zipPath(), extractPath(), "downloads.example.test");
    }

    QTemporaryDir dir;
};

TEST_F(AppUpdateExtract, UnpacksFoldersFilesAndInnerLinks) {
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
    };
    for (const auto& c : cases) {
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
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("escape.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/escape.txt")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/holdara-test-absolute-escape.txt"));
}

TEST_F(AppUpdateExtract, NotAZipArchive) {
    QFile file(zipPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, no archive");
    file.close();
    EXPECT_THROW(extract(), AppUpdateError);
}

// ---- reading the version ----

QByteArray plistBytes(std::initializer_list<std::pair<const char*, const char*>> keys,
                      bool binary) {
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
    EXPECT_EQ(AppUpdateDownload::version(app(), zipURL), (AppSoftwareVersion{"0", "0", zipURL}));
}

TEST_F(AppUpdateVersion, ForeignOrMissingIdentifierIsNotThisApp) {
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

TEST_F(AppUpdateVersion, UnreadableOrUnparsable) {
    EXPECT_THROW(AppUpdateDownload::version(app(), zipURL), FileError);
    writePlist("this is no property list");
    EXPECT_THROW(AppUpdateDownload::version(app(), zipURL), PropertyListError);
}

// ---- downloading from the simulated site ----

class AppUpdateDownloadSim : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QStringList downloadDirs() const {
        return QDir(temp.path()).entryList({"Holdara-update-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    static QUrl zipURL(const SimProcess& sim) {
        QUrl url = sim.baseUrl();
        url.setPath("/downloads/latest/Holdara.zip");
        return url;
    }

    QTemporaryDir temp;
    test::ScopedEnv tmpdir{"TMPDIR", temp.path().toUtf8()};
};

TEST_F(AppUpdateDownloadSim, EachDownloadGetsItsOwnFolder) {
    SimProcess sim;
    const auto first = runTask(AppUpdateDownload::zip(zipURL(sim)));
    const auto second = runTask(AppUpdateDownload::zip(zipURL(sim)));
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
    for (const char* scenario :
         {"archive-traversal", "archive-absolute", "archive-symlink-escape", "archive-not-zip"}) {
        SimProcess sim({QString::fromLatin1(scenario)});
        EXPECT_THROW(runTask(AppUpdateDownload::zip(zipURL(sim))), AppUpdateError) << scenario;
        EXPECT_TRUE(downloadDirs().isEmpty()) << scenario;
    }
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("holdara-escape.txt")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/holdara-sim-absolute-escape.txt"));
}

TEST_F(AppUpdateDownloadSim, SilentSiteEndsWithTheTimeout) {
    SimProcess sim({QStringLiteral("download-silent")});
    try {
        runTask(AppUpdateDownload::zip(zipURL(sim), std::chrono::milliseconds(400)));
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_TRUE(e.isTimeout());
    }
}

}  // namespace
}  // namespace holdara
