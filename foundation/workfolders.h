#pragma once

// Numbered work folders and the recent-files list.
//
// Every running copy of the program (and of its sibling programs) unpacks
// what it opens into a numbered folder of its own under the folder "Temp"
// of the data folder: this program's are "TRF1", "TRF2", ... A copy claims
// a number by creating the folder, and holds the lock file beside it (for
// instance "TRF2.lock") for as long as it keeps the folder: the lock tells
// the other copies that the folder is in use, and it vanishes with the
// process that held it. The folder of a copy that died (killed, crashed,
// power cut) is recognised by its lock, which no live process holds any
// more: such a folder is emptied and removed when it is found, so that its
// number is free again.
//
// While an opening replaces what the folder holds, the copy keeps the old
// contents in the folder's aside folder beside it ("TRF2.prev"), which no
// copy claims as a work folder and which goes with the folder it belongs to.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QLockFile;

// Kinds of work folder, numbered 1 to 10; kinds 3 and 7 are both "TRF".
QString WorkKind(int32_t kind);
inline constexpr int32_t TrfKind = 7;

// The folder under which the work folders lie: ScDataPath + "Temp/".
QString WorkBase();

// Every base below ends in "/".

// The smallest number n >= 1 for which no folder base + prefix + n exists.
// It creates nothing.
int32_t UfcOpenWorks(const QString &base, const QString &prefix);

// A work folder claimed by this running copy, locked while the object lives.
class WorkFolder {
public:
    // Creates base when it is missing, then the first folder base + prefix + n
    // that this call itself creates and can lock: of two copies racing for a
    // number only one creates the folder; the folder of a copy that died is
    // removed and its number taken. Throws AppError when base or the folder
    // cannot be created or locked.
    static std::unique_ptr<WorkFolder> Claim(const QString &base, const QString &prefix);
    // Releases the lock; the folder stays.
    ~WorkFolder();

    int32_t Number() const { return m_number; }
    const QString &Path() const { return m_path; } // without a final "/"

    // Deletes everything in the folder and, only when that succeeded, the
    // folder itself; the same for the aside folder, whatever became of the
    // folder. False when something is left. The lock stays held.
    bool Remove();

    // Moves everything the folder holds into the aside folder at once (an
    // aside folder left from before is deleted first), leaving the folder
    // empty, and gives the aside folder's path. Throws AppError when the
    // folder cannot be moved or made again.
    QString PutAside();
    // Deletes what the folder holds and moves back what was put aside;
    // nothing happens when nothing is aside. False when the folder cannot
    // be emptied or the contents not moved back.
    bool TakeBack();
    // Deletes what was put aside.
    void DropAside();

private:
    WorkFolder(int32_t number, const QString &path, std::unique_ptr<QLockFile> lock);

    int32_t m_number;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// Empties and removes the folders base + prefix + n of copies that died,
// with their locks. A folder that a live copy holds, and a folder without a
// lock file (it may be a claim in the making), are left alone. The program
// calls it at start-up.
void ReclaimDeadWorks(const QString &base, const QString &prefix);

// True when no other running copy holds one of the numbered folders of the
// ten kinds under base: a folder counts as in use while its lock is held by
// a live process; the folder of a copy that died does not count, and is
// removed on the way. The caller's own folder (kind nKind, number nSlot) is
// never probed.
bool UfcCtrlOpenWorks(const QString &base, int32_t nKind, int32_t nSlot);

// The section of the recent-files list: keys "01" to "26", "01" the most
// recent, each the full path of a price-list file.
inline constexpr char RecentSection[] = "RECENTI";
inline constexpr int RecentCount = 26;
QByteArray RecentKey(int place); // "01" ... "26"

// Puts fileName, as a full path, at the top of the recent-files list of the
// settings file ScDataPath + iniName + ".ini"; a blank name changes
// nothing. Returns 0.
// Throws AppError when the settings file cannot be written.
int32_t UfcCloseWorks(const QString &fileName, const QString &iniName);

// The most recent entry of the list whose extension is ext (letters in
// any case), other than current; empty when there is none.
QString UfcGetRecentWork(const QString &ext, const QString &current);
