/*
 * Writes, lists, reads and extracts zip archives through libzip, turning failures into EZipError.
 * Extraction runs in two stages: the chosen entries are first checked and collected in a plan,
 * then each one is unpacked through folder descriptors into a temporary file that is renamed into
 * place. One byte budget is shared by the entries of an extraction, so the limit applies to their
 * total. Writing queues entries in an open archive, and they reach the disk only when it is
 * closed.
 */
#include "platform/rtl/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"

namespace rtl {

namespace {

// Being noreturn, it lets callers end a branch, or a whole function with a result, without a
// return. err carries an errno value where a system call failed and stays 0 for libzip errors.
[[noreturn]] void Fail(std::string message, int err = 0) { throw EZipError(std::move(message), err); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// why is the rest of a sentence that begins with the entry name, so it must start with a verb.
[[noreturn]] void FailEntry(std::string_view name, const char* why) {
    Fail("O item " + Quoted(name) + " do arquivo compactado " + why);
}

// Splits an entry name into its folder parts, refusing names that would leave
// the target folder. Empty and "." parts are dropped.
std::vector<std::string> SafeParts(std::string_view name) {
    // Backslashes become slashes before any check, so "C:\x" is tested as "C:/x" and "\\server\x"
    // as "//server/x"; both are then refused as absolute.
    std::string n(name);
    for (char& c : n)
        if (c == '\\') c = '/';
    if (n.empty()) FailEntry(name, "não tem nome");
    if (n[0] == '/' || (n.size() >= 2 && n[1] == ':' &&
                        ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'))))
        FailEntry(name, "tem um caminho absoluto");
    std::vector<std::string> parts;
    size_t i = 0;
    // The bound is <= so that the empty piece after a final slash is visited too; substr accepts a
    // start equal to the length. "a//b/./c/" gives a, b, c.
    while (i <= n.size()) {
        size_t j = n.find('/', i);
        if (j == std::string::npos) j = n.size();
        std::string part = n.substr(i, j - i);
        // Any ".." is refused, even in "a/../b", which would stay inside the target. No resolving
        // is needed, and the returned parts can be used one at a time as plain folder names.
        if (part == "..") FailEntry(name, "sai da pasta de destino (\"..\")");
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        i = j + 1;
    }
    return parts;
}

// Rebuilds a name for writing under the same rules that extraction applies: "docs\.\a.txt" becomes
// "docs/a.txt". The final slash is what marks an entry as a folder, so it is added back only for
// directories.
std::string NormalizeName(std::string_view name, bool directory) {
    std::vector<std::string> parts = SafeParts(name);
    if (parts.empty()) FailEntry(name, "não tem nome");
    std::string r;
    for (const auto& p : parts) {
        if (!r.empty()) r += '/';
        r += p;
    }
    if (directory) r += '/';
    return r;
}

// Owns a read-only libzip handle for as long as the object lives. Both constructors either leave
// za open or throw, so the other methods use it without checking. Copying is disabled because two
// owners would discard the same handle.
struct Archive {
    zip_t* za = nullptr;
    std::string path;

    explicit Archive(std::string_view zipPath) : path(zipPath) {
        int err = 0;
        std::string native = ToNativePath(zipPath);
        za = zip_open(native.c_str(), ZIP_RDONLY, &err);
        if (!za) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            // The text belongs to the error object, so it is copied before zip_error_fini releases
            // it.
            std::string detail = zip_error_strerror(&ze);
            zip_error_fini(&ze);
            if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN)
                Fail("Não foi possível abrir o arquivo compactado " + Quoted(path) + ": " + detail);
            Fail("O arquivo " + Quoted(path) + " não é um arquivo compactado zip válido: " + detail);
        }
    }
    // An archive held in memory (not copied: the bytes must outlive it).
    struct Memoria {};
    Archive(std::string_view data, Memoria) : path("(memória)") {
        zip_error_t ze;
        zip_error_init(&ze);
        // The 0 tells libzip not to free the buffer, which still belongs to the caller.
        zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &ze);
        if (src) za = zip_open_from_source(src, ZIP_RDONLY, &ze);
        if (!za) {
            std::string detail = zip_error_strerror(&ze);
            // A successful open takes over the source. After a failed one it is still ours and
            // must be freed here.
            if (src) zip_source_free(src);
            zip_error_fini(&ze);
            Fail("O conteúdo não é um arquivo compactado zip válido: " + detail);
        }
        zip_error_fini(&ze);
    }
    ~Archive() {
        // Discards rather than closes, since a reader has nothing to write back.
        if (za) zip_discard(za);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_int64_t Count() const { return zip_get_num_entries(za, 0); }

    // Fields that libzip does not mark as valid keep a neutral value such as 0 or an empty name,
    // so a caller cannot tell a missing size from a size of zero.
    TZipEntry Entry(zip_uint64_t i) const {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, 0, &st) != 0)
            Fail("Arquivo compactado " + Quoted(path) + " danificado: " + zip_strerror(za));
        TZipEntry e;
        e.Name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        e.Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        e.Crc32 = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        if (st.valid & ZIP_STAT_MTIME) e.Modified = UnixTimeToLocalDateTime(st.mtime);
        e.Encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        mode_t mode = 0;
        // Unix tools keep the file mode in the upper 16 bits of the attributes: 0xA1FF0000 gives
        // 0120777, a symbolic link. For other systems mode stays 0, and neither mode test below
        // matches.
        if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX)
            mode = static_cast<mode_t>(attr >> 16);
        e.IsSymlink = S_ISLNK(mode);
        // The name alone is enough to mark a folder, with either kind of slash, because archives
        // from other systems may carry no Unix mode.
        e.IsDirectory = (!e.Name.empty() && (e.Name.back() == '/' || e.Name.back() == '\\')) || S_ISDIR(mode);
        return e;
    }

    // Permission bits stored by a Unix zip tool, 0 when there are none.
    mode_t UnixMode(zip_uint64_t i) const {
        // The 0777 mask keeps only read, write and execute bits, so set-user-ID, set-group-ID and
        // sticky bits from an archive are never applied.
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX)
            return static_cast<mode_t>((attr >> 16) & 0777);
        return 0;
    }

    // Reads entry i, handing each block to sink; counts bytes against budget.
    template <class Sink>
    void Read(zip_uint64_t i, const std::string& name, uint64_t& budget, uint64_t limit, Sink&& sink) const {
        // budget is taken by reference and lowered as data arrives, so a caller can pass the same
        // variable for several entries. limit serves only the error message.
        zip_file_t* f = zip_fopen_index(za, i, 0);
        if (!f) Fail("Não foi possível ler o item " + Quoted(name) + " do arquivo compactado: " + zip_strerror(za));
        char buf[65536];
        for (;;) {
            zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                std::string detail = zip_error_strerror(zip_file_get_error(f));
                zip_fclose(f);
                Fail("O item " + Quoted(name) + " do arquivo compactado está danificado: " + detail);
            }
            if (n == 0) break;
            // Counts the bytes really unpacked, not the size stated in the archive, and tests
            // before the sink sees the block. With a budget of 100000, a block of 65536 leaves
            // 34464, and a following block of 40000 raises without being delivered.
            if (static_cast<uint64_t>(n) > budget) {
                zip_fclose(f);
                Fail("O conteúdo do arquivo compactado excede o limite de " + std::to_string(limit) + " bytes");
            }
            budget -= static_cast<uint64_t>(n);
            sink(buf, static_cast<size_t>(n));
        }
        zip_fclose(f);
    }
};

// Sole owner of a file descriptor, with -1 meaning none. Assigning a new Fd closes the one held
// before, which the folder walk uses at each step and extraction uses to close a finished file.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
    // nothing.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Opens (creating) the folders parts[0..count) below root, never following a
// link on the way.
int OpenFolderChain(int root, const std::vector<std::string>& parts, size_t count, std::string_view name) {
    // Works on a duplicate, so that stepping down or leaving on an error never closes the caller's
    // root. With count 0 the duplicate itself is returned.
    Fd cur(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (size_t k = 0; k < count; ++k) {
        // EEXIST is accepted for whatever has that name; the openat below decides whether it is a
        // real folder.
        if (::mkdirat(cur.get(), parts[k].c_str(), 0777) != 0 && errno != EEXIST)
            Fail("Não foi possível criar a pasta do item " + Quoted(name) + ": " + SysErrorMessage(errno), errno);
        // Each folder is opened relative to the descriptor of its parent, not by full path, so
        // exchanging a parent for a link meanwhile cannot redirect the walk. O_NOFOLLOW applies to
        // the one component opened here.
        int next = ::openat(cur.get(), parts[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            if (errno == ELOOP || errno == ENOTDIR)
                FailEntry(name, "passaria por um link simbólico ou arquivo da pasta de destino");
            Fail("Não foi possível abrir a pasta do item " + Quoted(name) + ": " + SysErrorMessage(errno), errno);
        }
        cur = Fd(next);
    }
    return cur.release();
}

// An entry that passed the checks in Plan. parts is never empty, which extraction relies on when
// it takes the last part as the file name.
struct Planned {
    zip_uint64_t index;
    TZipEntry entry;
    std::vector<std::string> parts;
};

// Unpacks in plan order. If an entry fails, its temporary file is removed, but entries already
// renamed into place stay.
void ExtractPlanned(const Archive& a, const std::vector<Planned>& plan, std::string_view targetFolder,
                    uint64_t limit) {
    std::string target = ToNativePath(targetFolder);
    if (!ForceDirectories(target))
        Fail("Não foi possível criar a pasta " + Quoted(targetFolder) + ": " + SysErrorMessage(errno), errno);
    // Without O_NOFOLLOW, the target folder itself may be a link; only what lies below it may not.
    Fd root(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0)
        Fail("Não foi possível abrir a pasta " + Quoted(targetFolder) + ": " + SysErrorMessage(errno), errno);
    mode_t umask = static_cast<mode_t>(ProcessUmask());
    // Declared outside the loop so that the limit covers the sum of all entries.
    uint64_t budget = limit;
    for (const Planned& p : plan) {
        const std::string& name = p.entry.Name;
        if (p.entry.IsDirectory) {
            Fd dir(OpenFolderChain(root.get(), p.parts, p.parts.size(), name));
            continue;
        }
        // The last part is the file name, so only the parts before it are folders. For "a/b/c.txt"
        // the chain is a, b.
        Fd dir(OpenFolderChain(root.get(), p.parts, p.parts.size() - 1, name));
        const std::string& last = p.parts.back();
        // The temporary file sits in the same folder as the final one, because a rename cannot
        // cross file systems. The random piece avoids clashes, and O_EXCL below refuses a name
        // that already exists.
        std::string temp = "." + last + "." + HexEncode(RandomBytes(6)) + ".tmp";
        Fd out(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (out.get() < 0)
            Fail("Não foi possível criar o arquivo do item " + Quoted(name) + ": " + SysErrorMessage(errno), errno);
        try {
            a.Read(p.index, name, budget, limit, [&](const char* data, size_t n) {
                // write may accept fewer bytes than asked, so the loop continues with the rest,
                // and it repeats a call interrupted by a signal.
                while (n > 0) {
                    ssize_t w = ::write(out.get(), data, n);
                    if (w < 0 && errno == EINTR) continue;
                    if (w < 0)
                        Fail("Não foi possível gravar o item " + Quoted(name) + ": " + SysErrorMessage(errno), errno);
                    data += w;
                    n -= static_cast<size_t>(w);
                }
            });
            // fchmod ignores the process umask, so it is applied by hand: 0777 with umask 022
            // gives 0755. A mode of 0 means none was stored, and the file keeps its creation mode.
            if (mode_t mode = a.UnixMode(p.index)) ::fchmod(out.get(), mode & ~umask);
            // Set after the last write, since writing would move the modification time again.
            // UTIME_OMIT leaves the access time alone.
            if (p.entry.Modified != 0) {
                struct timespec times[2];
                times[0].tv_sec = 0;
                times[0].tv_nsec = UTIME_OMIT;
                times[1].tv_sec = LocalDateTimeToUnixTime(p.entry.Modified);
                times[1].tv_nsec = 0;
                ::futimens(out.get(), times);
            }
            // Closes the file before it gets its final name.
            out = Fd();
            // The rename replaces an existing file in one step, so readers see the old or the new
            // content, never a partial one. A link with that name is itself replaced, not
            // followed.
            if (::renameat(dir.get(), temp.c_str(), dir.get(), last.c_str()) != 0)
                Fail("Não foi possível gravar o item " + Quoted(name) + ": " + SysErrorMessage(errno), errno);
        } catch (...) {
            ::unlinkat(dir.get(), temp.c_str(), 0);
            // Rethrown unchanged, so the caller gets the first error and not one from the cleanup.
            throw;
        }
    }
}

// Builds the whole list before extraction writes anything, so a bad name or a link entry found
// here leaves the target untouched. An empty only selects every entry.
std::vector<Planned> Plan(const Archive& a, std::string_view only) {
    std::vector<Planned> plan;
    zip_int64_t count = a.Count();
    for (zip_int64_t i = 0; i < count; ++i) {
        TZipEntry e = a.Entry(static_cast<zip_uint64_t>(i));
        // The comparison is exact and comes before the checks, so when one entry is wanted, a bad
        // name elsewhere in the archive does not stop it.
        if (!only.empty() && e.Name != only) continue;
        std::vector<std::string> parts = SafeParts(e.Name);
        if (e.IsSymlink) FailEntry(e.Name, "é um link simbólico");
        if (parts.empty()) {
            if (e.IsDirectory) continue;   // "./"
            FailEntry(e.Name, "não tem nome");
        }
        plan.push_back({static_cast<zip_uint64_t>(i), std::move(e), std::move(parts)});
    }
    // An archive without entries is accepted when all are wanted; a named entry must exist.
    if (!only.empty() && plan.empty())
        Fail("O item " + Quoted(only) + " não existe no arquivo compactado " + Quoted(a.path));
    return plan;
}

}  // namespace

// --- TZipWriter -------------------------------------------------------------

struct TZipWriter::Impl {
    zip_t* za = nullptr;
    std::string path;
    int level = -1;
};

TZipWriter::TZipWriter(std::string_view zipPath, int level) : impl_(std::make_unique<Impl>()) {
    // Checked before libzip is called, so a wrong level touches no file.
    if (level < -1 || level > 9) Fail("Nível de compactação inválido: " + std::to_string(level));
    impl_->path = std::string(zipPath);
    impl_->level = level;
    int err = 0;
    std::string native = ToNativePath(zipPath);
    // ZIP_TRUNCATE ignores the contents of an existing archive, but the file on disk is not
    // replaced until Close.
    impl_->za = zip_open(native.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!impl_->za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        std::string detail = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        Fail("Não foi possível criar o arquivo compactado " + Quoted(zipPath) + ": " + detail);
    }
}

TZipWriter::~TZipWriter() {
    // za is null after Close, so this acts only on an archive left open, for example when an
    // exception passes through.
    if (impl_->za) zip_discard(impl_->za);
}

void TZipWriter::SetCompression(int64_t index, std::string_view entryName) {
    // Level 0 stores, and the rest deflate. Level -1 passes flags 0, which lets libzip pick its
    // default, while 1 to 9 are passed as they are.
    zip_int32_t method = impl_->level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    zip_uint32_t flags = impl_->level > 0 ? static_cast<zip_uint32_t>(impl_->level) : 0;
    if (zip_set_file_compression(impl_->za, static_cast<zip_uint64_t>(index), method, flags) != 0)
        Fail("Não foi possível incluir " + Quoted(entryName) + " no arquivo compactado: " + zip_strerror(impl_->za));
}

void TZipWriter::AddFile(std::string_view sourcePath, std::string_view entryName) {
    if (!impl_->za) Fail("O arquivo compactado já foi fechado");
    std::string name = NormalizeName(entryName.empty() ? ExtractFileName(sourcePath) : entryName, false);
    std::string native = ToNativePath(sourcePath);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        Fail("Não foi possível incluir " + Quoted(sourcePath) + " no arquivo compactado: " +
                 SysErrorMessage(S_ISDIR(st.st_mode) ? EISDIR : errno),
             errno);
    // Only a reference to the file is kept, so the source must stay in place until Close and is
    // packed with the content it has then.
    zip_source_t* src = zip_source_file(impl_->za, native.c_str(), 0, -1);
    if (!src) Fail("Não foi possível incluir " + Quoted(sourcePath) + " no arquivo compactado: " + zip_strerror(impl_->za));
    zip_int64_t idx = zip_file_add(impl_->za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
        // zip_file_add takes over the source only on success, so after a failure it must be freed
        // here.
        zip_source_free(src);
        Fail("Não foi possível incluir " + Quoted(sourcePath) + " no arquivo compactado: " + zip_strerror(impl_->za));
    }
    SetCompression(idx, name);
    // Stores the mode in the upper 16 bits, where Entry and UnixMode look for it. A file with 0755
    // gives 0100755, that is 0x81ED0000.
    zip_file_set_external_attributes(impl_->za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>((S_IFREG | (st.st_mode & 0777)) << 16));
}

void TZipWriter::AddData(std::string_view entryName, std::string_view data) {
    if (!impl_->za) Fail("O arquivo compactado já foi fechado");
    std::string name = NormalizeName(entryName, false);
    // The copy comes from malloc because libzip will release it with free. At least one byte is
    // asked for, since malloc(0) may return null and would look like a lack of memory.
    void* copy = std::malloc(data.size() ? data.size() : 1);
    if (!copy) Fail("Memória insuficiente para o arquivo compactado");
    if (!data.empty()) std::copy(data.begin(), data.end(), static_cast<char*>(copy));
    zip_source_t* src = zip_source_buffer(impl_->za, copy, data.size(), 1);
    if (!src) {
        // Until a source exists the copy is ours; from then on, freeing the source frees the copy
        // as well.
        std::free(copy);
        Fail("Não foi possível incluir " + Quoted(entryName) + " no arquivo compactado: " + zip_strerror(impl_->za));
    }
    zip_int64_t idx = zip_file_add(impl_->za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
        zip_source_free(src);
        Fail("Não foi possível incluir " + Quoted(entryName) + " no arquivo compactado: " + zip_strerror(impl_->za));
    }
    SetCompression(idx, name);
    // Bytes from memory have no file time, so the entry gets the current one.
    zip_file_set_mtime(impl_->za, static_cast<zip_uint64_t>(idx), ::time(nullptr), 0);
}

void TZipWriter::AddDirectory(std::string_view entryName) {
    if (!impl_->za) Fail("O arquivo compactado já foi fechado");
    std::string name = NormalizeName(entryName, true);
    // ZIP_FL_OVERWRITE is not given, so adding a folder name that is already present raises,
    // whereas files and data replace the earlier entry.
    if (zip_dir_add(impl_->za, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
        Fail("Não foi possível incluir a pasta " + Quoted(entryName) + " no arquivo compactado: " +
             zip_strerror(impl_->za));
}

void TZipWriter::Close() {
    // A second Close does nothing, while the Add methods raise once the archive is closed.
    if (!impl_->za) return;
    if (zip_close(impl_->za) != 0) {
        // A failed zip_close leaves the handle open, so it is discarded here. The message is
        // copied first because it belongs to the handle.
        std::string detail = zip_strerror(impl_->za);
        zip_discard(impl_->za);
        impl_->za = nullptr;
        Fail("Não foi possível gravar o arquivo compactado " + Quoted(impl_->path) + ": " + detail);
    }
    impl_->za = nullptr;
}

// --- reading ----------------------------------------------------------------

std::vector<TZipEntry> ZipList(std::string_view zipPath) {
    Archive a(zipPath);
    std::vector<TZipEntry> out;
    zip_int64_t count = a.Count();
    // Names come back as stored, without the checks of SafeParts, so a listing can show entries
    // that extraction would refuse.
    for (zip_int64_t i = 0; i < count; ++i) out.push_back(a.Entry(static_cast<zip_uint64_t>(i)));
    return out;
}

std::string ZipReadEntry(std::string_view zipPath, std::string_view entryName, uint64_t maxSize) {
    Archive a(zipPath);
    std::string name(entryName);
    // With flags 0 the lookup needs the full stored name, folders included, in the same letter
    // case.
    zip_int64_t idx = zip_name_locate(a.za, name.c_str(), 0);
    if (idx < 0) Fail("O item " + Quoted(entryName) + " não existe no arquivo compactado " + Quoted(zipPath));
    std::string out;
    uint64_t budget = maxSize;
    a.Read(static_cast<zip_uint64_t>(idx), name, budget, maxSize,
           [&](const char* data, size_t n) { out.append(data, n); });
    return out;
}

std::string ZipReadFirstEntryFromMemory(std::string_view zipData, uint64_t maxSize) {
    Archive a(zipData, Archive::Memoria{});
    // Folders and links are skipped, and the first remaining entry is returned even when it is
    // empty. Its text is a copy, so it does not depend on zipData afterwards.
    for (zip_int64_t i = 0; i < a.Count(); ++i) {
        const TZipEntry e = a.Entry(static_cast<zip_uint64_t>(i));
        if (e.IsDirectory || e.IsSymlink) continue;
        std::string out;
        uint64_t budget = maxSize;
        a.Read(static_cast<zip_uint64_t>(i), e.Name, budget, maxSize,
               [&](const char* data, size_t n) { out.append(data, n); });
        return out;
    }
    Fail("O arquivo compactado não tem nenhum arquivo");
}

void ZipExtractAll(std::string_view zipPath, std::string_view targetFolder, uint64_t maxTotalSize) {
    Archive a(zipPath);
    // Plan runs as an argument, so it has finished before ExtractPlanned creates the target
    // folder.
    ExtractPlanned(a, Plan(a, {}), targetFolder, maxTotalSize);
}

void ZipExtractEntry(std::string_view zipPath, std::string_view entryName, std::string_view targetFolder,
                     uint64_t maxTotalSize) {
    // An empty name would make Plan select the whole archive, so it is refused first.
    if (entryName.empty()) Fail("Informe o item a extrair do arquivo compactado");
    Archive a(zipPath);
    ExtractPlanned(a, Plan(a, entryName), targetFolder, maxTotalSize);
}

}  // namespace rtl
