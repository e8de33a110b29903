// Where the program keeps its data, and the few platform questions the rest of
// the program asks.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// True when the program's file system is neither a fixed disk nor an optical
// disc: a removable block device, a network file system or one whose kind
// cannot be told.
bool IsRemovableDrive();
// Portable mode keeps books and preferences in a "data" folder beside the
// program: when the program runs from a removable drive, or when a file
// "portable.txt" lies beside it and that folder is writable.
bool IsPortableMode();
// The data folder with a trailing "/": "<program folder>/data/" in portable
// mode, else "<documents>/Vantrel/". Created with its missing parents when
// missing; the data folder itself is the owner's alone (0700). Raises an
// error naming the folder and the system's reason when it cannot be created.
QString GetDataPath();
// From now on every file and folder the process creates (the program, Qt,
// SQLite and every library) is the owner's alone: the process umask 077.
// The program calls it first thing.
void VtKeepNewFilesPrivate();
// Makes a file (0600) or folder (0700) of the current user the owner's alone;
// nothing for a missing path or one of another owner.
void VtMakePrivate(const QString &path);
// The one way the program writes a file of its own (exports, INI files, the
// error log, ...): the bytes go to a temporary file beside the target, which
// replaces it only once complete, so a failed write leaves an older file
// intact; the file is the owner's alone (0600) from its first byte, also
// when it replaces one others could read. Raises "无法写入文件“name”：reason".
// Every byte is on the disk before the file replaces the older one: a full
// disk or a size limit raises with the reason in words (VtFileErrorText)
// and leaves the older file as it was. A path that reaches a book open in
// this process (by any spelling, link or hard link) is refused before
// anything is written (VtOpenBookWriteRefusal).
void VtWritePrivateFile(const QString &fileName, const QByteArray &bytes);
// The same for a file written in pieces as they are made (an export larger
// than memory should hold): Produce hands each piece to the writer it is
// given. The file is replaced only when Produce returns; an error it throws
// leaves the older file intact and is passed on.
using TVtPieceWriter = std::function<void(const QByteArray &bytes)>;
void VtWritePrivateFileBy(const QString &fileName, const std::function<void(const TVtPieceWriter &write)> &produce);
// For a file another writer fills (a printer printing to a PDF file): makes
// it exist as the owner's alone before the first byte is written, a missing
// file created empty with 0600, an existing one of ours set to 0600; the
// writer's truncation keeps that mode. False when it cannot be had.
// Refuses, as VtWritePrivateFile does, a path that reaches a book open here.
bool VtPreparePrivateFile(const QString &fileName);
// The books this process holds open (every connection of TVtDataBase): a
// connection notes its file when it opens and forgets it when it closes.
// The file is known by its device and inode as they were at opening, so a
// later spelling, a link or a hard link reaches it too. Thread-safe.
void VtNoteOpenBookFile(const void *holder, const QString &fileName);
void VtForgetOpenBookFile(const void *holder);
// Why the program may not write a file at that path: it is, or leads to, a
// book open in this process ('' when it does not). Writing there would put
// an export over the book the user is keeping.
QString VtOpenBookWriteRefusal(const QString &fileName);
// The reason a file write failed, said for the user: the common causes
// (a full disk, a size limit, no permission, a read-only disk) in words of
// our own, any other the system's message (Fallback when errno says nothing).
QString VtFileErrorText(int error, const QString &fallback = QString());
// A folder of the user's alone for the program's runtime files (lock, socket,
// fallback logs): "vantrel" in XDG_RUNTIME_DIR, else "vantrel/run" in the
// user's cache folder. Created when missing; raises as GetDataPath.
QString VtPrivateRuntimeDir();
// The system temporary folder.
QString GetTempDir();
// Always true here: the modern-platform branch of every choice that asks.
bool IsVistaOrLater();
// The user-interface font: "微软雅黑" when installed, else the first installed
// CJK font of a short list, else "宋体" (left to font matching).
QString GetDefaultFontName();
// "major.minor" of a file's version; the program's own files carry the version
// compiled into the build, any other file has none ("unknown").
QString GetFileVersionText(const QString &fileName);
QString GetAppVersionText();
// Every file under the folder (recursively) whose extension equals the wanted
// one without regard to case, or every file for ".*". The caller owns the list.
std::unique_ptr<QStringList> FindFilesByExt(const QString &folder, const QString &ext);
// The password of the reference-data update packages (a setting; the
// built-in value is its default).
QString GetInfoUpdatePassword();
