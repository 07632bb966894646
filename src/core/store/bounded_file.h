#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace holdara {

// A file descriptor closed with its owner.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    bool isValid() const { return fd_ >= 0; }
    int release();

private:
    int fd_;
};

// Opens `relative` inside the folder `root`, resolving each link where it
// leads on disk and refusing every step that would leave the folder (an
// absolute link, ".." above it, a link climbing out). Invalid with errno set
// on failure: EXDEV when the path leads out, ENOSYS on a kernel without
// openat2 (then nothing is opened at all).
FileHandle openBeneath(int root, const QString& relative, int flags);

// A folder opened to resolve paths beneath it; a link in its own place is refused.
FileHandle openFolder(const QString& path);

// Room left after what readBounded reads (unless the file grew meanwhile), so
// that a JSON parser may read past the end without copying it first.
inline constexpr size_t readSpareBytes = 64;

// The whole content of the regular file open at `fd`, when it holds at most
// `maxBytes` (judged on the open file, so it cannot be swapped in between);
// nothing when it is larger, not a regular file, or unreadable.
std::optional<QByteArray> readBounded(int fd, qint64 maxBytes);

// readBounded of the file at `path` (a FIFO planted there does not block).
std::optional<QByteArray> readFileBounded(const QString& path, qint64 maxBytes);

}  // namespace holdara
