#pragma once

// The data archives that an update leaves in the folder "update" of the
// data folder, and the hand-over to the updater, the browser and the mail
// client.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// Applies the data archive Name ("Prezzari", "Loghi") when it is there:
// unpacks it into a folder made anew for it in the update folder, moves the
// files its copy list "Lista" + Name + ".txt" names into their folders under
// ArchiveRoot, created with their parents when missing, and moves what no
// line took into the update folder. A line of the list is
// "file;SCRootPath+folder", "+Slash+" standing for "/", the file named as
// in the update folder: the archive's own, else one the update folder held
// before, reached through no link there. A line whose file is "Directory"
// only creates its folder, a line whose file is missing (and was not in the
// archive) or whose parts are absolute or hold ".." is skipped. A source
// goes only once its copy is in place; the list and the archive go when
// every line was applied. Nothing is written through a link that stands in
// the update folder, and such a link stays. An archive that cannot be
// unpacked safely, a destination folder that cannot be created, a file that
// cannot be copied or a file of the archive that went before it was copied
// set the archive and its list aside (their names followed by
// ".non-applicato"), so that the next start does not meet them again, and
// raise AppError with a message that says so; nothing of the archive is
// left in the update folder.
//
// One copy of the program at a time applies the archives, holding a lock
// on the file "update.lock" of the data folder. While another copy holds
// it, waiting (when given) is asked every few milliseconds whether to wait
// on; without it, or once it says no, the call returns and the archive
// waits for the next start, or for the other copy, which applies it. With
// the lock held, the call first removes what a run killed while it applied
// an archive left unfinished: the copies under ArchiveRoot and the folder
// it unpacked into.
void UnzipFile(const QByteArray &name, const std::function<bool()> &waiting = {});

// The folder under which the copy list of the archive Name places its
// files: a folder named after the archive next to the data folder when the
// data folder is named after the product (/Applications/Librenza/ gives
// /Applications/Prezzari/), otherwise inside the data folder.
QString ArchiveRoot(const QString &dataPath, const QByteArray &name);

// The updater that AggiornamentoApp starts: the updater bundle's
// executable in the program's folder when it is there, else the sibling
// product's updater there, whether or not that is there.
QString UpdaterPath();

// UpdaterPath when something is there; empty when nothing is.
QString UpdaterProgram();

// Starts UpdaterProgram, without waiting and without arguments, when the
// program closes after an update was accepted. False when there is none
// (gone since the update was accepted) or the system would not start it.
bool AggiornamentoApp();

// Opens a web page or a prepared e-mail with the user's browser or mail
// client and returns at once. Only http, https (with a host) and mailto
// addresses are opened; an address that starts with "www." is taken as
// http. An address refused, or one that could not be handed over (no
// browser or mail client), is told in a message box, and gives false.
// Each call first writes the debug line "Path=" and " Params=" with the
// browser command in use.
bool GoFeedback(const QString &address);
bool GoFeedback(const QUrl &url);

// A mailto address for a prepared e-mail, subject and body percent-encoded.
QUrl MailUrl(const QString &to, const QString &subject, const QString &body);
