#pragma once

// Tells how a file was opened: the system reports each close of a
// descriptor of the file itself (not of whatever later takes its name), and
// whether that descriptor could write it.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class WriteCloses {
public:
    explicit WriteCloses(const QString &path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    ~WriteCloses()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteCloses(const WriteCloses &) = delete;
    WriteCloses &operator=(const WriteCloses &) = delete;

    bool Watching() const { return m_watch >= 0; }

    // The closes reported since the last call: of descriptors open for
    // writing, and of the others.
    struct Closes {
        int writing = 0;
        int reading = 0;
    };
    Closes Take()
    {
        Closes closes;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(m_fd, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                closes.writing += (event->mask & IN_CLOSE_WRITE) != 0;
                closes.reading += (event->mask & IN_CLOSE_NOWRITE) != 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return closes;
    }

private:
    int m_fd;
    int m_watch = -1;
};
