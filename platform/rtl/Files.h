#pragma once
// Files, folders and path texts.
//
// Paths stored by the system (settings, database rows, INI files) are often
// Windows texts such as "C:\Sistema\Log" or "..\Relatorios". The text helpers
// below (ExtractFileName, ChangeFileExt, ...) accept both '\' and '/' as
// separators and keep the text as it is; every routine that touches the disk
// first converts its argument with ToNativePath, so a stored text can be
// passed straight in.
//
// ToNativePath rules:
//   - every '\' becomes '/';
//   - a drive "X:" at the start ("C:\Sistema", "c:/x", "D:") is replaced by
//     the drive's folder: the folder given by SetDriveFolder('X', ...), else
//     the environment variable QUARV_DRIVE_X (letter in upper case), else
//     <drive root>/x (letter in lower case). The drive root is the one given
//     by SetDriveRoot, else $QUARV_DRIVE_ROOT, else
//     ${XDG_DATA_HOME:-$HOME/.local/share}/quarv/drives.
//     "C:\Sistema\Log" is thus "~/.local/share/quarv/drives/c/Sistema/Log".
//   - a network name "\\server\share\x" becomes <drive root>/unc/server/share/x;
//   - anything else (relative texts, native absolute paths) only has its
//     separators converted. Names keep their case.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace rtl {

constexpr char PathDelim = '/';

// --- path texts (no disk access) -------------------------------------------

bool IsPathDelimiter(char c);   // '/' or '\'
// "C:\a\b.txt" -> "b.txt"
std::string ExtractFileName(std::string_view path);
// "C:\a\b.txt" -> "C:\a\" (keeps the trailing separator)
std::string ExtractFilePath(std::string_view path);
// "C:\a\b.txt" -> "C:\a" (no trailing separator, except for a root)
std::string ExtractFileDir(std::string_view path);
// "b.tar.gz" -> ".gz"; "" when the name has no '.'
std::string ExtractFileExt(std::string_view path);
// ChangeFileExt("a\b.txt", ".xml") -> "a\b.xml"; an empty ext removes it.
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// Adds a separator unless one ends the text already: '\' when the text uses
// only '\' separators, '/' otherwise.
std::string IncludeTrailingPathDelimiter(std::string_view path);
// Removes one trailing separator ("/" itself is kept).
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// Joins two parts with one separator between them (native '/').
std::string PathCombine(std::string_view folder, std::string_view name);

// Stored text -> native path, by the rules at the top of this file.
std::string ToNativePath(std::string_view path);
// Absolute native path without "." and ".." parts (symbolic links are not
// resolved), relative texts taken from the current folder.
std::string ExpandFileName(std::string_view path);

// Drive mapping used by ToNativePath. An empty folder removes the setting.
void SetDriveRoot(std::string folder);
void SetDriveFolder(char letter, std::string folder);
std::string DriveRoot();

// --- disk -----------------------------------------------------------------

// The system's error text of an errno value, in Portuguese for the common
// cases ("arquivo ou pasta não encontrado", "permissão negada", ...).
std::string SysErrorMessage(int errorCode);

bool FileExists(std::string_view path);        // a file (or a link to one)
bool DirectoryExists(std::string_view path);   // a folder (or a link to one)
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(std::string_view path);
bool CreateDir(std::string_view path);    // one level, false if it exists
bool RemoveDir(std::string_view path);    // empty folders only
bool DeleteFile(std::string_view path);
// Removes a folder and everything in it (links are removed, not followed).
bool DeleteTree(std::string_view path);
// Fails (false) when newName exists, as the original platform does.
bool RenameFile(std::string_view oldName, std::string_view newName);
// Copies contents and permission bits; with overwrite=false an existing
// target is left alone and false returned. The copy is written to a temporary
// file beside the target and renamed, so a failed copy leaves no half file
// (and, in a folder of other accounts, a link at the target is replaced).
bool CopyFile(std::string_view source, std::string_view target, bool overwrite = true);

// Size in bytes, -1 when the file does not exist.
int64_t FileSize(std::string_view path);
// Last modification as local TDateTime; false when the file does not exist.
bool FileAge(std::string_view path, TDateTime& modified);
// Last modification, raising EInOutError when the file does not exist.
TDateTime FileDateTime(std::string_view path);
// Sets the last modification (local time).
bool FileSetDate(std::string_view path, TDateTime modified);

// Unix time (seconds) <-> local TDateTime, as the file routines use.
TDateTime UnixTimeToLocalDateTime(std::time_t t, long nanoseconds = 0);
std::time_t LocalDateTimeToUnixTime(TDateTime d);

// "*" any run of characters, "?" exactly one; "*.*" also matches names
// without a dot, as on Windows.
bool MatchesMask(std::string_view name, std::string_view mask, bool ignoreCase = true);

struct TFindOptions {
    bool IgnoreCase = true;     // masks match without regard to (ASCII) case
    bool Files = true;
    bool Directories = false;
    bool Recursive = false;     // names below subfolders come as "sub/name"
    bool FullPaths = false;     // native folder + name instead of the name alone
};
// Names in folder matching mask, sorted; "." and ".." never appear. A missing
// folder gives an empty list.
std::vector<std::string> FindFiles(std::string_view folder, std::string_view mask = "*",
                                   const TFindOptions& options = {});

// The process's umask, read without changing it (umask(2) would race with
// other threads creating files).
unsigned ProcessUmask();

// The temporary folder: $TMPDIR, else /tmp.
std::string GetTempDir();
// Creates a new empty file, readable only by the user (0600), named
// folder/prefixXXXXXX+suffix, and returns its path. Raises EInOutError.
std::string CreateTempFile(std::string_view folder = {}, std::string_view prefix = "quarv",
                           std::string_view suffix = {});
// Creates the file only when no file of that name exists (the name is then
// taken for the caller), empty and with the given mode; false when it exists
// or cannot be created.
bool CreateNewFile(std::string_view path, unsigned mode = 0600);
// Creates a new private folder (0700) the same way.
std::string CreateTempDir(std::string_view folder = {}, std::string_view prefix = "quarv");

// Whether another account can add, replace or remove the folder's entries:
// it is written by its group or by everyone (the group's shared folders, the
// system's temporary folder), or it belongs to another account than this
// process's (root's excepted). A file written there by the routines below
// follows no link and takes no name another account made.
bool PastaDeOutrasContas(std::string_view folder);

// The whole file as bytes; EInOutError when it cannot be read.
std::string ReadFileBytes(std::string_view path);
// Writes (replacing) the file. With atomic=true the bytes go to a temporary
// file in the same folder, are flushed to disk and the file is renamed over
// the target, so readers see either the old or the new contents.
// In a folder of other accounts (PastaDeOutrasContas) the write is always
// the atomic one, and a link at path is replaced, never followed.
void WriteFileBytes(std::string_view path, std::string_view data, bool atomic = false);
// Replaces the file by a new one with these bytes and this mode (a link at
// path replaced, never followed), made under a name of its own beside it
// and renamed into place: whoever made the old file, readers see the old or
// the new one whole.
void ReplaceFileBytes(std::string_view path, std::string_view data, unsigned mode);
// Appends to the file, making it when missing (each write goes to the end,
// whoever else appends). In a folder of other accounts a link at path is
// refused, and so is a file that is not this account's: EInOutError.
void AppendFileBytes(std::string_view path, std::string_view data);

}  // namespace rtl
