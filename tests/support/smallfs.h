#pragma once

// A small file system of its own for tests of a full disk: a tmpfs of a few
// pages mounted on a fresh folder, removed again at the end of the test.
// Mounting needs the right to mount (root, as in CI); where it is missing,
// Reason() says why and the test skips itself:
//
//     SmallFilesystem fs(64);
//     if (!fs.Ok())
//         GTEST_SKIP() << fs.Reason().toStdString();
//     fs.Fill();  // from here on every write that grows a file fails
//
// or, for a folder that nobody can write to, root included:
//
//     fs.MakeReadOnly();

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallFilesystem {
public:
    explicit SmallFilesystem(int kib)
    {
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            m_reason = QStringLiteral("a small file system cannot be mounted here: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallFilesystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    bool Ok() const { return m_mounted; }
    QString Reason() const { return m_reason; }
    // The mounted folder, without a final "/".
    QString Path() const { return m_dir.path(); }

    // Takes every free byte with a file of its own ("filler"), so that from
    // here on no file can grow; new empty files can still be made.
    void Fill() const
    {
        const int fd = ::open(QFile::encodeName(Path() + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }
    // Gives the space back.
    void Free() const { QFile::remove(Path() + QStringLiteral("/filler")); }
    // Mounts it again read-only, with what it holds; false when that fails.
    bool MakeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(Path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
