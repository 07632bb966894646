#pragma once

#include <QString>
#include <QtGlobal>

namespace holdara::test {

// A tmpfs of `bytes` of its own, mounted on `mountPoint` (made when missing)
// for the life of the object, so that writes meet a really full disk
// (ENOSPC). Mounting needs root or CAP_SYS_ADMIN; a test asserts
// isMounted() and fails with error() otherwise, never skipping.
class SmallDisk {
public:
    SmallDisk(const QString& mountPoint, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    const QString& error() const { return error_; }

    // Fills the disk with a file of its own until exactly `bytes` (whole
    // pages) are left; false when it cannot.
    bool leaveFree(qint64 bytes);
    qint64 freeBytes() const;

private:
    QString mountPoint_;
    QString error_;
    bool mounted_ = false;
};

}  // namespace holdara::test
