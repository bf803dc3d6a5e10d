#pragma once

// Small routines on files, folders, lists and tables that the book and the
// shell share.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QList>
#include <QString>
#include <optional>

class Sqlite3Dataset;

// True when Ext is one of the picture types the book loads, written in
// lower case without a dot ("png", "jpg" ...).
bool ValidTypeImage(QByteArrayView Ext);

// The file name, without the folder, under which the dBase table Name lies
// in Folder (which ends with "/"), whatever the case of its letters; the
// upper-case name + ".dbf" when there is none.
QString CtrlNameFileDbf(const QString &Folder, const QString &Name);

// Moves DS to the first row whose fields (names separated by ";") match
// Values, one per name, and tells whether there is one. With lLocate the
// dataset's own exact Locate does the work (it stays put when nothing
// matches); otherwise values are compared without their trailing blanks and
// DS goes back to the first row when nothing matches. A closed dataset
// gives false. A name the table lacks raises AppError when there are rows.
bool UfcLocate(Sqlite3Dataset &DS, QByteArrayView Fields, const QList<QByteArray> &Values, bool lLocate);

// The integer written in Text, plus 1 with lNext; nothing when Text is not
// an integer (or the sum would not fit).
std::optional<int> IntManuEx(QByteArrayView Text, bool lNext);

// The entry of Folder, among those Filters lists, named Name but for the
// case of ASCII letters: the first in name order, or empty.
QString EntryIgnoringCase(const QString &Folder, const QString &Name, QDir::Filters Filters);

// Deletes everything inside Folder and keeps the folder itself; links are
// removed, never followed. False when something could not be deleted.
bool EmptyFolder(const QString &Folder);

// Moves what the folder From holds into the folder To, the two merged: a
// file takes the place of what stands at its name in To (a file or a link,
// never a folder), a folder is made in To when it is missing and filled in
// turn. Nothing is moved into or through a link that stands in To: what
// would go there stays in From, as does what meets a file where a folder
// goes or a folder where a file goes. From and To lie on one file system.
void MoveInto(const QString &From, const QString &To);

// Empties and removes the folder Path when it exists, then creates it
// anew; true when it exists afterwards. A link at Path is never followed,
// however the path is written ("link", "link/", "link/."): the link itself
// is removed and a folder takes its place. Raises AppError when it cannot
// be removed or created, and for a path that names no folder of its own
// (empty, the current folder, the root, a folder's parent).
bool MakeDirectory(const QString &Path);

// True when FileName opens as a price-list database with the table "Dati";
// otherwise shows the invalid-file warning titled Caption and gives false.
bool UfcCtrlFile(const QString &FileName, const QString &Caption);

// True when some entry of List equals Text, trailing blanks aside.
bool AScan(const QList<QByteArray> &List, QByteArrayView Text);
