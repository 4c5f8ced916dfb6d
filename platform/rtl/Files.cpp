/*
 * Maps Windows-style paths to native ones and does the file work of the runtime on top of them.
 * Disk functions pass their paths through ToNativePath, which replaces drive letters and UNC
 * prefixes by folders taken from the settings behind g_driveMutex, the environment or a default.
 * Whole-file replacement goes through a temporary file beside the target that is then renamed over
 * it. Simple operations report failure by their return value with the cause in errno; those that
 * read or write whole contents throw EInOutError. Folders that other accounts can write to get
 * stricter handling of links and ownership.
 */
#include "platform/rtl/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace rtl {

namespace {

// Guards both variables below. It is not recursive, so it must be released before calling anything
// that locks it again, such as DriveRoot. The map's keys are upper-case letters.
std::mutex g_driveMutex;
std::string g_driveRoot;
std::map<char, std::string> g_driveFolders;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A variable that is set but empty counts as not set.
std::string EnvOr(const char* name, std::string_view fallback = {}) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : std::string(fallback);
}

// Index just past the last separator (0 when none). A drive "C:" counts as a
// separator, so "C:x.txt" has the name "x.txt".
size_t NameStart(std::string_view path) {
    // For "C:\a\b.txt" the scan from the end stops at the second backslash and returns 5. A colon
    // counts only as the second character after a letter, so "notes:x.txt" is all name.
    for (size_t i = path.size(); i > 0; --i) {
        char c = path[i - 1];
        if (IsPathDelimiter(c)) return i;
        if (c == ':' && i == 2 && IsAsciiLetter(path[0])) return i;
    }
    return 0;
}

// Takes the error number as an argument because building the message may change errno. Callers
// that close a descriptor first must save errno before doing so.
[[noreturn]] void RaiseIo(const char* what, std::string_view path, int err) {
    throw EInOutError(std::string(what) + " \"" + std::string(path) + "\": " + SysErrorMessage(err),
                      err);
}

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. A
        // signal before any byte was written (EINTR) is no failure. On false, errno holds the
        // cause.
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Declared ahead because WriteFileBytes and ReplaceFileBytes call it above its definition. The
// later unnamed namespace is the same one, so this is a single function.
void ReplaceByRename(int fd, const std::string& temp, const std::string& p, std::string_view data, mode_t mode,
                     std::string_view path);

// Judges the folder that holds the path, not the path itself; a bare name is judged by the current
// folder.
bool SharedFolderOf(const std::string& path) {
    const std::string dir = ExtractFileDir(path);
    return PastaDeOutrasContas(dir.empty() ? std::string(".") : dir);
}

// A target that is a link to a file is written where the link points, so a
// replace-by-rename keeps the link; never in a folder other accounts write,
// where the link may be anyone's.
std::string FollowLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || SharedFolderOf(path)) return path;
    // With a null buffer realpath allocates the result, which has to be freed here. A link whose
    // target does not exist yields null, and the link's own path is then used.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string r = real;
    std::free(real);
    return r;
}

// Opens a temporary file beside target (same file system, so rename works).
int OpenSiblingTemp(const std::string& target, std::string& tempPath) {
    std::string dir = ExtractFilePath(target);
    // "/d/a.txt" gives "/d/.a.txt.XXXXXX". mkostemp writes the chosen letters into tempPath
    // itself, so the caller gets the real name to rename or remove. The file starts with mode
    // 0600.
    tempPath = dir + "." + ExtractFileName(target) + ".XXXXXX";
    return ::mkostemp(tempPath.data(), O_CLOEXEC);
}

// Follows links, so a link is judged by its target and a dangling one counts as missing.
bool StatPath(std::string_view path, struct stat& st) {
    std::string p = ToNativePath(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

// Matches the bytes n..ne against the mask m..me. Case is folded for ASCII letters only, so an
// accented capital does not match its small form even with ic set.
bool MaskMatch(const char* n, const char* ne, const char* m, const char* me, bool ic) {
    // Iterative glob with back-tracking to the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (n < ne) {
        if (m < me && *m == '*') {
            // A star first matches nothing; resume remembers where the name stood, so that it can
            // take more later.
            star = m++;
            resume = n;
        } else if (m < me && (*m == '?' || (ic ? AsciiLower(*m) == AsciiLower(*n) : *m == *n))) {
            // '?' takes one whole UTF-8 character
            if (*m == '?') {
                ++n;
                while (n < ne && (static_cast<unsigned char>(*n) & 0xC0) == 0x80) ++n;
                ++m;
                continue;
            }
            ++m;
            ++n;
        } else if (star) {
            // On a mismatch the last star takes one more byte and the rest of the mask is tried
            // again. With "*b.txt" and "aab.txt", 'b' fails at positions 0 and 1, then fits at 2.
            // Earlier stars need no retry, as the last one can absorb whatever they would.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < me && *m == '*') ++m;
    // The name is used up here, so what is left of the mask may only be stars, skipped just above.
    return m == me;
}

void FindInto(const std::string& folder, const std::string& prefix, std::string_view mask,
              const TFindOptions& o, const std::string& outFolder, std::vector<std::string>& out) {
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened adds nothing and raises no error, so a recursive search goes
    // on with the others.
    if (!dir) return;
    // The entries are gathered and the handle closed before going down, so deep trees do not hold
    // one open descriptor per level.
    std::vector<std::pair<std::string, bool>> entries;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = false;
        if (e->d_type == DT_DIR) {
            isDir = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            // Links, and file systems that do not report a type, need a stat. A link to a folder
            // therefore counts as a folder in the results.
            struct stat st {};
            isDir = ::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.emplace_back(std::move(name), isDir);
    }
    ::closedir(dir);
    // readdir gives no useful order; sorting by name bytes makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, isDir] : entries) {
        if (((isDir && o.Directories) || (!isDir && o.Files)) && MatchesMask(name, mask, o.IgnoreCase))
            out.push_back(o.FullPaths ? PathCombine(outFolder, prefix + name) : prefix + name);
        // The descent does not depend on the mask: with "*.txt", a folder "docs" is not listed but
        // is still searched. A folder that is listed comes before its contents.
        if (isDir && o.Recursive) {
            // Do not follow links to folders: they may loop.
            struct stat lst {};
            std::string sub = folder + "/" + name;
            if (::lstat(sub.c_str(), &lst) == 0 && S_ISDIR(lst.st_mode))
                FindInto(sub, prefix + name + "/", mask, o, outFolder, out);
        }
    }
}

}  // namespace

// umask() can read the mask only by setting it, which would briefly change it for the other
// threads, so the value is read from /proc.
unsigned ProcessUmask() {
    FILE* f = ::fopen("/proc/self/status", "re");
    mode_t mask = 022;
    if (!f) return mask;
    char line[256];
    while (::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            // The value is written in octal, as in "0022"; strtoul skips the blank before it.
            // Without the line or the file, 022 is assumed.
            mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
            break;
        }
    }
    ::fclose(f);
    return mask;
}

namespace {

std::string TempFolderOrDefault(std::string_view folder) {
    return folder.empty() ? GetTempDir() : ToNativePath(folder);
}

}  // namespace

// --- path texts -------------------------------------------------------------

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

std::string ExtractFileName(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileDir(std::string_view path) {
    std::string_view p = path.substr(0, NameStart(path));
    // Keep the separator of a root ("/", "C:\", "\").
    bool isRoot = p.size() == 1 || (p.size() == 3 && p[1] == ':') || (p.size() == 2 && p[1] == ':');
    if (!p.empty() && IsPathDelimiter(p.back()) && !isRoot) p.remove_suffix(1);
    return std::string(p);
}

std::string ExtractFileExt(std::string_view path) {
    size_t start = NameStart(path);
    size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "x.d/readme" has no extension. The result
    // includes the dot, and a name such as ".conf" is all extension.
    if (dot == std::string_view::npos || dot < start) return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t start = NameStart(path);
    size_t dot = path.rfind('.');
    // Only the last extension is cut: "a.tar.gz" with ".zip" gives "a.tar.zip". ext must bring its
    // own dot, and an empty ext just removes the old one.
    std::string_view base = (dot == std::string_view::npos || dot < start) ? path : path.substr(0, dot);
    std::string r(base);
    r += ext;
    return r;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    if (!r.empty() && IsPathDelimiter(r.back())) return r;
    // The added separator follows the path's own style: a backslash only if the path has
    // backslashes and no slash.
    bool windows = r.find('\\') != std::string::npos && r.find('/') == std::string::npos;
    r += windows ? '\\' : '/';
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    // Removes one separator at most and leaves a path of a single character alone, so "/" stays
    // the root.
    if (path.size() > 1 && IsPathDelimiter(path.back())) path.remove_suffix(1);
    return std::string(path);
}

std::string PathCombine(std::string_view folder, std::string_view name) {
    // Separators at the start of name are dropped below, so "/d" and "/x" give "/d/x". With no
    // folder the name comes back unchanged, leading separators included.
    if (folder.empty()) return std::string(name);
    while (!name.empty() && IsPathDelimiter(name.front())) name.remove_prefix(1);
    std::string r(folder);
    if (!IsPathDelimiter(r.back())) r += '/';
    r += name;
    return r;
}

// An empty folder gives the choice back to the environment and the default, as DriveRoot treats it
// as not set.
void SetDriveRoot(std::string folder) {
    std::lock_guard<std::mutex> lock(g_driveMutex);
    g_driveRoot = std::move(folder);
}

// An empty folder removes the mapping. The letter is stored in upper case because ToNativePath
// looks it up that way.
void SetDriveFolder(char letter, std::string folder) {
    std::lock_guard<std::mutex> lock(g_driveMutex);
    if (folder.empty())
        g_driveFolders.erase(AsciiUpper(letter));
    else
        g_driveFolders[AsciiUpper(letter)] = std::move(folder);
}

std::string DriveRoot() {
    {
        std::lock_guard<std::mutex> lock(g_driveMutex);
        // Order of choice: the folder set by the program, QUARV_DRIVE_ROOT, XDG_DATA_HOME, then
        // HOME. The lock covers only the shared string.
        if (!g_driveRoot.empty()) return g_driveRoot;
    }
    std::string root = EnvOr("QUARV_DRIVE_ROOT");
    if (!root.empty()) return root;
    std::string data = EnvOr("XDG_DATA_HOME");
    if (data.empty()) data = EnvOr("HOME", "/tmp") + "/.local/share";
    return data + "/quarv/drives";
}

// "C:\dados\a.txt" becomes the folder of drive C plus "/dados/a.txt". Other paths only have their
// backslashes turned into slashes, so applying this again to a native path normally changes
// nothing.
std::string ToNativePath(std::string_view path) {
    std::string rest(path);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::string base;
    // A drive counts only when a separator or nothing follows it; "C:x.txt" is returned as it
    // stands.
    if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':' &&
        (rest.size() == 2 || rest[2] == '/')) {
        char letter = AsciiUpper(rest[0]);
        {
            // This block ends the lock before DriveRoot is called below, which takes the same
            // mutex; holding it there would deadlock.
            std::lock_guard<std::mutex> lock(g_driveMutex);
            auto it = g_driveFolders.find(letter);
            if (it != g_driveFolders.end()) base = it->second;
        }
        if (base.empty()) base = EnvOr((std::string("QUARV_DRIVE_") + letter).c_str());
        if (base.empty()) base = DriveRoot() + "/" + AsciiLower(letter);
        rest.erase(0, 2);
    } else if (rest.size() > 2 && rest[0] == '/' && rest[1] == '/' && rest[2] != '/' &&
               path.substr(0, 2) == "\\\\") {
        // "\\srv\dir\f" becomes "unc/srv/dir/f" under the drive root. The test on the original
        // text leaves a path written as "//srv/dir" untouched.
        base = DriveRoot() + "/unc";
        rest.erase(0, 1);
    } else {
        return rest;
    }
    while (!base.empty() && base.size() > 1 && base.back() == '/') base.pop_back();
    // "C:" and "C:\" both give the drive's folder without a trailing slash.
    if (rest.empty() || rest == "/") return base;
    if (rest[0] != '/') rest.insert(rest.begin(), '/');
    return base + rest;
}

// Works on the text alone: the path need not exist and links are not resolved. A relative path
// starts at the current folder, or at "/" if that cannot be read.
std::string ExpandFileName(std::string_view path) {
    std::string p = ToNativePath(path);
    if (p.empty() || p[0] != '/') {
        char buf[4096];
        std::string cwd = ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
        p = cwd + "/" + p;
    }
    // The parts are views into p, so p must not change until the result is built.
    std::vector<std::string_view> parts;
    std::string_view v(p);
    size_t i = 0;
    while (i <= v.size()) {
        size_t j = v.find('/', i);
        if (j == std::string_view::npos) j = v.size();
        std::string_view part = v.substr(i, j - i);
        if (part == "..") {
            // "/a/./b/../c" gives "/a/c"; a ".." at the root has nothing to remove and is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string r;
    for (auto part : parts) {
        r += '/';
        r += part;
    }
    if (r.empty()) r = "/";
    // Keep a trailing separator the caller gave ("C:\x\" names a folder).
    if (!path.empty() && IsPathDelimiter(path.back()) && r != "/") r += '/';
    return r;
}

// --- disk -------------------------------------------------------------------

std::string SysErrorMessage(int e) {
    switch (e) {
        case 0: return "sem erro";
        case ENOENT: return "arquivo ou pasta não encontrado";
        case EACCES:
        case EPERM: return "permissão negada";
        case EEXIST: return "o arquivo já existe";
        case ENOTDIR: return "o caminho não é uma pasta";
        case EISDIR: return "o caminho é uma pasta";
        case ENOTEMPTY: return "a pasta não está vazia";
        case ENOSPC: return "não há espaço livre no disco";
        case EROFS: return "o disco é somente leitura";
        case EBUSY: return "o arquivo está em uso";
        case EMFILE:
        case ENFILE: return "arquivos abertos demais";
        case ENAMETOOLONG: return "nome de arquivo longo demais";
        case EXDEV: return "origem e destino em discos diferentes";
        case EIO: return "erro de entrada e saída no disco";
        case EINVAL: return "argumento inválido";
        case ELOOP: return "links simbólicos demais no caminho";
        case EFBIG: return "arquivo grande demais";
        case EWOULDBLOCK: return "o recurso está bloqueado";
        default: {
            char buf[256];
            // This is the GNU strerror_r, which may return a text of its own and leave buf unused,
            // so the returned pointer is what counts.
            const char* s = ::strerror_r(e, buf, sizeof buf);
            return std::string("erro do sistema ") + std::to_string(e) + " (" + s + ")";
        }
    }
}

bool FileExists(std::string_view path) {
    struct stat st {};
    // Whatever is not a folder counts as a file, devices and pipes included.
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool ForceDirectories(std::string_view path) {
    std::string p = ExcludeTrailingPathDelimiter(ToNativePath(path));
    if (p.empty()) return false;
    if (DirectoryExists(p)) return true;
    std::string parent = ExtractFileDir(p);
    // Makes the parents first: for "a/b/c" it goes up until a folder exists or no parent is left,
    // then creates each level on the way back.
    if (!parent.empty() && parent != p && !ForceDirectories(parent)) return false;
    if (::mkdir(p.c_str(), 0777) == 0) return true;
    // Another process may have made the folder since the check above. That is success, provided
    // the name is a folder and not a file.
    return errno == EEXIST && DirectoryExists(p);
}

bool CreateDir(std::string_view path) {
    std::string p = ToNativePath(path);
    return !p.empty() && ::mkdir(p.c_str(), 0777) == 0;
}

bool RemoveDir(std::string_view path) {
    std::string p = ToNativePath(path);
    return !p.empty() && ::rmdir(p.c_str()) == 0;
}

bool DeleteFile(std::string_view path) {
    std::string p = ToNativePath(path);
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder can be deleted and its target stays.
    if (p.empty() || ::lstat(p.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return ::unlink(p.c_str()) == 0;
}

bool DeleteTree(std::string_view path) {
    std::string p = ToNativePath(path);
    struct stat st {};
    if (p.empty() || ::lstat(p.c_str(), &st) != 0) return false;
    // A link is removed, never entered, so nothing outside the tree is deleted through it.
    if (!S_ISDIR(st.st_mode)) return ::unlink(p.c_str()) == 0;
    DIR* dir = ::opendir(p.c_str());
    if (!dir) return false;
    bool ok = true;
    // The names are collected first because deleting while readdir is running may upset the
    // listing.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    // The call stands before "&& ok" so that the remaining entries are still deleted after one
    // fails.
    for (const auto& name : names) ok = DeleteTree(p + "/" + name) && ok;
    return ::rmdir(p.c_str()) == 0 && ok;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
    std::string from = ToNativePath(oldName), to = ToNativePath(newName);
    if (from.empty() || to.empty()) return false;
    // The kernel refuses an existing target in the same step as the rename, so nothing is
    // overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE.
    struct stat st {};
    // lstat makes a dangling link at the target count as existing too.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(std::string_view source, std::string_view target, bool overwrite) {
    // The target's link is followed first, so the final rename replaces the file it points to and
    // not the link.
    std::string from = ToNativePath(source), to = FollowLink(ToNativePath(target));
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) errno = EISDIR;
        ::close(in);
        return false;
    }
    struct stat tst {};
    // An early answer that spares the copying. The target may still appear meanwhile, so the final
    // step refuses it again.
    if (!overwrite && ::stat(to.c_str(), &tst) == 0) {
        ::close(in);
        errno = EEXIST;
        return false;
    }
    std::string temp;
    int out = OpenSiblingTemp(to, temp);
    if (out < 0) {
        // close may change errno, so the cause is kept and put back for the caller.
        int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        if (r <= 0) break;
        if (!WriteAll(out, buf, static_cast<size_t>(r))) {
            ok = false;
            break;
        }
    }
    int e = errno;
    // The temporary file was made with mode 0600, so the source's permissions are set explicitly.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    // close comes first in the expression so that it runs even after a failure; a late write error
    // may show up only there.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (ok) {
        if (overwrite) {
            ok = ::rename(temp.c_str(), to.c_str()) == 0;
        } else {
            ok = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
            // Where the flag is not supported, link takes its place: it also fails if the target
            // exists. The temporary name is then removed below, leaving the target as the only
            // one.
            if (!ok && (errno == EINVAL || errno == ENOSYS))
                ok = ::link(temp.c_str(), to.c_str()) == 0;
        }
        e = errno;
    }
    ::unlink(temp.c_str());
    // The unlink above normally fails after a successful rename, because the name is gone, so
    // errno is set from the saved result.
    errno = ok ? 0 : e;
    if (ok) {
        // Keep the source's modification time, as a copy on Windows does.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, to.c_str(), times, 0);
    }
    return ok;
}

int64_t FileSize(std::string_view path) {
    struct stat st {};
    // -1 means missing or a folder, which keeps 0 for an empty file.
    if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// The whole part of the result is the day and the fraction the time. One day before the base date
// at 06:00 gives date -1 and time 0.25, so -1.25 and not -0.75. Nanoseconds are cut to
// milliseconds; a date that cannot be encoded gives 0.
TDateTime UnixTimeToLocalDateTime(std::time_t t, long nanoseconds) {
    struct tm lt {};
    ::localtime_r(&t, &lt);
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, date)) return 0;
    // A leap second (tm_sec 60) is taken as the last millisecond of its minute.
    TryEncodeTime(lt.tm_hour, lt.tm_min, std::min(lt.tm_sec, 59),
                  lt.tm_sec > 59 ? 999 : static_cast<int>(nanoseconds / 1000000), time);
    // Days before 1899-12-30 count backwards with a positive time fraction.
    return date >= 0 ? date + time : date - time;
}

std::time_t LocalDateTimeToUnixTime(TDateTime d) {
    int y, m, dd, h, n, sec, ms;
    DecodeDateTime(d, y, m, dd, h, n, sec, ms);
    struct tm lt {};
    // struct tm counts years from 1900 and months from 0. Milliseconds have no place in it, and
    // FileSetDate adds them itself.
    lt.tm_year = y - 1900;
    lt.tm_mon = m - 1;
    lt.tm_mday = dd;
    lt.tm_hour = h;
    lt.tm_min = n;
    lt.tm_sec = sec;
    // -1 lets mktime decide whether daylight saving applied on that date; a fixed 0 would put
    // summer times an hour off.
    lt.tm_isdst = -1;
    return ::mktime(&lt);
}

bool FileAge(std::string_view path, TDateTime& modified) {
    struct stat st {};
    // On failure modified keeps the value the caller gave it.
    if (!StatPath(path, st)) return false;
    modified = UnixTimeToLocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}

TDateTime FileDateTime(std::string_view path) {
    TDateTime d = 0;
    if (!FileAge(path, d)) RaiseIo("Não foi possível ler a data do arquivo", path, errno);
    return d;
}

bool FileSetDate(std::string_view path, TDateTime modified) {
    std::string p = ToNativePath(path);
    struct timespec times[2];
    // Leaves the access time as it is; only the modification time is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = LocalDateTimeToUnixTime(modified);
    // The part LocalDateTimeToUnixTime drops is added back here: 250 ms become 250000000 ns.
    times[1].tv_nsec = MilliSecondOf(modified) * 1000000L;
    return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

bool MatchesMask(std::string_view name, std::string_view mask, bool ignoreCase) {
    // As on Windows, "*.*" also matches names without a dot; the general matcher would demand one.
    if (mask == "*.*" || mask == "*") return true;
    return MaskMatch(name.data(), name.data() + name.size(), mask.data(), mask.data() + mask.size(),
                     ignoreCase);
}

std::vector<std::string> FindFiles(std::string_view folder, std::string_view mask,
                                   const TFindOptions& options) {
    std::vector<std::string> out;
    std::string native = ToNativePath(folder);
    // With no folder the search is in the current one, and full paths then begin with "./".
    if (native.empty()) native = ".";
    FindInto(native, {}, mask, options, native, out);
    return out;
}

std::string GetTempDir() {
    std::string t = EnvOr("TMPDIR", "/tmp");
    return ExcludeTrailingPathDelimiter(t);
}

std::string CreateTempFile(std::string_view folder, std::string_view prefix,
                           std::string_view suffix) {
    std::string path = PathCombine(TempFolderOrDefault(folder), std::string(prefix) + "XXXXXX");
    path += suffix;
    // mkostemps needs the length of what follows the X's: with the suffix ".pdf" it is 4. The file
    // stays on disk, empty, and the caller has to delete it.
    int fd = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) RaiseIo("Não foi possível criar um arquivo temporário em", folder, errno);
    ::close(fd);
    return path;
}

bool CreateNewFile(std::string_view path, unsigned mode) {
    const std::string p = ToNativePath(path);
    // O_EXCL fails if the name exists, even as a link. open cuts the mode by the process's mask,
    // so the fchmod below sets it exactly as asked.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    ::fchmod(fd, static_cast<mode_t>(mode));
    ::close(fd);
    return true;
}

std::string CreateTempDir(std::string_view folder, std::string_view prefix) {
    std::string path = PathCombine(TempFolderOrDefault(folder), std::string(prefix) + "XXXXXX");
    if (!::mkdtemp(path.data())) RaiseIo("Não foi possível criar uma pasta temporária em", folder, errno);
    return path;
}

std::string ReadFileBytes(std::string_view path) {
    std::string p = ToNativePath(path);
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseIo("Não foi possível abrir o arquivo", path, errno);
    std::string data;
    struct stat st {};
    // Opening a folder for reading succeeds and only read would fail, so folders are refused here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        RaiseIo("Não foi possível ler o arquivo", path, EISDIR);
    }
    // The size only reserves memory. The loop reads to the end, as the file may grow and files
    // under /proc report 0.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            int e = errno;
            ::close(fd);
            RaiseIo("Não foi possível ler o arquivo", path, e);
        }
        if (r == 0) break;
        data.append(buf, static_cast<size_t>(r));
    }
    ::close(fd);
    return data;
}

bool PastaDeOutrasContas(std::string_view folder) {
    const std::string p = ToNativePath(folder);
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return false;
    // True if group or others may write, or if the owner is neither this account nor root. A root
    // folder with mode 0755 gives false, one with 0775 true, and so does the usual /tmp. A folder
    // that cannot be examined gives false.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}

void AppendFileBytes(std::string_view path, std::string_view data) {
    const std::string p = ToNativePath(path);
    const bool shared = SharedFolderOf(p);
    const int nofollow = shared ? O_NOFOLLOW : 0;
    // A new file is made here, by this account; an existing one is taken only
    // where no other account could have made it, or when it is this account's.
    int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The name exists, so it is opened without creating. In a shared folder O_NOFOLLOW makes a
    // link fail with ELOOP, which gets its own message below.
    if (fd < 0 && errno == EEXIST) fd = ::open(p.c_str(), O_WRONLY | O_APPEND | nofollow | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        throw EInOutError("Não foi possível gravar o arquivo \"" + std::string(path) +
                              "\": é um link, numa pasta em que outras contas gravam",
                          ELOOP);
    if (fd < 0) RaiseIo("Não foi possível gravar o arquivo", path, errno);
    struct stat st {};
    // The check uses the open descriptor, not the path, so it applies to the very file that will
    // be written even if the name changes meanwhile.
    if (shared && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode))) {
        ::close(fd);
        throw EInOutError("Não foi possível gravar o arquivo \"" + std::string(path) +
                              "\": ele é de outra conta, numa pasta em que outras contas gravam",
                          EPERM);
    }
    bool ok = WriteAll(fd, data.data(), data.size());
    int e = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) RaiseIo("Não foi possível gravar o arquivo", path, e ? e : errno);
}

void WriteFileBytes(std::string_view path, std::string_view data, bool atomic) {
    std::string p = ToNativePath(path);
    // Where other accounts write, a file is always made anew under a name of
    // its own and renamed into place: no link they left is followed and no
    // file they made (and can read) is written into.
    const bool shared = SharedFolderOf(p);
    if (shared) atomic = true;
    if (!atomic) {
        // Writes in place, which keeps the existing file and its mode, but the old content is gone
        // as soon as it is opened.
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) RaiseIo("Não foi possível criar o arquivo", path, errno);
        bool ok = WriteAll(fd, data.data(), data.size());
        int e = errno;
        ok = ::close(fd) == 0 && ok;
        if (!ok) RaiseIo("Não foi possível gravar o arquivo", path, e ? e : errno);
        return;
    }
    p = FollowLink(p);
    std::string temp;
    int fd = OpenSiblingTemp(p, temp);
    if (fd < 0) RaiseIo("Não foi possível criar o arquivo", path, errno);
    // mkstemp makes 0600 files; give the new file the old one's mode, or the
    // mode a plain create would give. Never wider for other accounts than the
    // process's mask allows: a file left readable by everyone becomes, once
    // rewritten, the owner's and group's as a new one would be.
    struct stat st {};
    mode_t mode;
    // (In a folder of other accounts only a file of this account's own
    // lends its mode: another's may have been left open to them.)
    const bool keepMode = shared ? ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                                 : ::stat(p.c_str(), &st) == 0;
    if (keepMode) {
        // Only the mask's last octal digit is applied: an old mode 0666 with mask 022 becomes
        // 0664, so the group keeps its write access.
        mode = st.st_mode & 07777 & ~(static_cast<mode_t>(ProcessUmask()) & 007);
    } else {
        // With the usual mask 022 this gives 0644.
        mode = 0666 & ~static_cast<mode_t>(ProcessUmask());
    }
    ReplaceByRename(fd, temp, p, data, mode, path);
}

// Unlike WriteFileBytes, this follows no link, so a link at the path is itself replaced. The mode
// is set as given, without the process's mask.
void ReplaceFileBytes(std::string_view path, std::string_view data, unsigned mode) {
    const std::string p = ToNativePath(path);
    std::string temp;
    const int fd = OpenSiblingTemp(p, temp);
    if (fd < 0) RaiseIo("Não foi possível criar o arquivo", path, errno);
    ReplaceByRename(fd, temp, p, data, static_cast<mode_t>(mode), path);
}

namespace {
// Takes over fd and temp: fd is closed in every case, and temp is either renamed to p or removed
// before the exception. path serves only for the message, so the user sees the name as the caller
// wrote it.
void ReplaceByRename(int fd, const std::string& temp, const std::string& p, std::string_view data, mode_t mode,
                     std::string_view path) {
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    bool ok = WriteAll(fd, data.data(), data.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int e = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        // rename swaps the file in one step, so a reader sees the old content or the new, never a
        // mixture.
        ok = ::rename(temp.c_str(), p.c_str()) == 0;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        RaiseIo("Não foi possível gravar o arquivo", path, e);
    }
    // Make the rename itself durable.
    std::string dir = ExtractFileDir(p);
    // By now the file is in place, so failing to open or sync the folder is not reported.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

}  // namespace rtl
