#pragma once

// The program's settings file: sections of "key=value" lines. Section and
// key names match without regard to letter case; a missing file reads as
// empty; a key present with an empty value reads as empty text (a default
// applies only to an absent key); every write rewrites the whole file at
// once, atomically (SaveWholeFile: a write that fails, on a full disk say,
// leaves the old file whole), and a write that cannot reach the file raises
// AppError. Only a regular file is read, of at most 1 MiB: anything else in
// its place (a pipe, a device, a huge file) reads as empty and is never
// written over.
//
// Several running copies share the file, and a write rewrites it whole from
// what its object read: a change is therefore read, modified and written
// under the file's lock (LockedIniFile), so that another copy's change can
// never come between and be written over. Only reading needs no lock.

#include "dates.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

class QLockFile;

// The settings file, read when the object is made.
class IniFile {
public:
    // Reads the file when it exists; it never waits on what stands there.
    explicit IniFile(const QString &path);

    const QString &Path() const { return m_path; }

    bool ValueExists(QByteArrayView section, QByteArrayView key) const;
    QByteArray ReadString(QByteArrayView section, QByteArrayView key, QByteArrayView def) const;
    // A value that is not a whole number gives the default.
    int32_t ReadInteger(QByteArrayView section, QByteArrayView key, int32_t def) const;
    // True when the value's first character is "1"; an empty value gives
    // the default.
    bool ReadBool(QByteArrayView section, QByteArrayView key, bool def) const;
    // A value that is no "dd/mm/yyyy" date gives the default.
    TDateTime ReadDate(QByteArrayView section, QByteArrayView key, TDateTime def) const;

    // Reads a date written "dd/mm/yyyy" (day and month may have one digit);
    // false, leaving date untouched, for anything else or an impossible date.
    static bool TextToDate(QByteArrayView text, TDateTime &date);

protected:
    struct Entry {
        QByteArray key;
        QByteArray value;
        bool kept = false; // a comment or other line, kept as it stands in value
    };
    struct Section {
        QByteArray name;
        QList<Entry> entries;
    };
    const Entry *Find(QByteArrayView section, QByteArrayView key) const;
    void Load(QByteArray content);
    void Save() const;

    QString m_path;
    QList<Section> m_sections;
    QList<QByteArray> m_leading; // lines before the first section, kept as they stand
    bool m_unreadable = false;   // something is there but could not be read: never overwrite it
};

// The lock of a settings file, held while the object lives: the file
// "<settings file>.lock" beside it. A lock that no living copy holds (left
// by a copy that died, on this machine or, a while ago, on another; garbage;
// a link) is taken over at once. It waits a while (waitMs) for a living
// holder, and when that holder keeps it longer (it hangs, or is stopped),
// the lock is HeldByAnother. When it cannot be had otherwise (the folder
// cannot be written, something other than a regular file stands in its
// place) the change goes on without it, and a write that cannot reach the
// file reports itself.
class IniLock {
public:
    // How long a change waits for another copy's change of the settings
    // file: one takes milliseconds.
    static constexpr int WaitMs = 5000;

    explicit IniLock(const QString &iniPath, int waitMs = WaitMs);
    ~IniLock();
    IniLock(const IniLock &) = delete;
    IniLock &operator=(const IniLock &) = delete;

    bool Held() const;
    bool HeldByAnother() const { return m_heldByAnother; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByAnother = false;
};

// The settings file opened to be changed: the lock is taken before the file
// is read and held until the object goes, so the reads and writes made
// through it are one read-modify-write. Open one in the routine that
// changes the settings, read what the change depends on and write through
// it; never open a second one for the same file while one lives (it would
// wait for the first).
class LockedIniFile : private IniLock, public IniFile {
public:
    explicit LockedIniFile(const QString &path);

    // Each write changes the key (a new key at the end of its section, a new
    // section at the end of the file) and rewrites the file before it
    // returns. A write with an empty section or key is ignored; a line break
    // in a value is stored as a blank, so that the value stays on its line.
    // A file that exists but cannot be read is never overwritten, nor one
    // whose lock another copy kept past the wait: writing to it raises
    // AppError.
    void WriteString(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    void WriteInteger(QByteArrayView section, QByteArrayView key, int32_t value);
    void WriteBool(QByteArrayView section, QByteArrayView key, bool value);
    void WriteDate(QByteArrayView section, QByteArrayView key, TDateTime value);
    // Writes the keys of a section as WriteString does, in order, with one
    // rewrite of the file for them all.
    void WriteStrings(QByteArrayView section, const QList<std::pair<QByteArray, QByteArray>> &values);

private:
    // Changes the key in memory only.
    void Set(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    // Rewrites the file from memory.
    void Rewrite() const;
};

// Removes what saves of the settings file at iniPath killed midway left
// beside it. Copies save it only while they hold its lock: the lock is taken
// first, so that a save in progress is never taken for one left; when it
// cannot be had at once, nothing is removed.
void RemoveLeftSettingsCopies(const QString &iniPath);
