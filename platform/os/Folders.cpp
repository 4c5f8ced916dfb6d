/*
 * Resolves each kind of folder through a chain of sources, environment variables first and fixed
 * or computed defaults last, and builds the process's private temporary folders on top of the
 * Runtime one. GetSpecialFolder asks the helpers above it in order until one gives a non-empty
 * path, so an empty string means "not found, try the next" throughout. PrivateTempFolder writes
 * the process number into the folder's name, and later calls read it back to tell abandoned
 * folders from living ones.
 */
#include "platform/os/Folders.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/Files.h"

namespace os {

namespace {

// Unset and empty are the same to the callers: an override set to "" falls through to the default.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : std::string();
}

std::string Home() {
    std::string h = Env("HOME");
    if (!h.empty()) return h;
    struct passwd pw {};
    struct passwd* res = nullptr;
    char buf[4096];
    // getpwuid_r also returns 0 when the user has no entry, leaving res null, so both are tested.
    // The fields point into buf; the returned string copies the path before buf goes.
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir) return res->pw_dir;
    return "/tmp";
}

std::string Xdg(const char* variable, const char* fallbackBelowHome) {
    std::string v = Env(variable);
    return v.empty() ? Home() + fallbackBelowHome : v;
}

// XDG_DOCUMENTS_DIR="$HOME/Documentos" from user-dirs.dirs.
std::string UserDirsDocuments() {
    std::string file = Xdg("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs";
    std::string text;
    try {
        text = rtl::ReadFileBytes(file);
    } catch (const rtl::EInOutError&) {
        return {};
    }
    const std::string key = "XDG_DOCUMENTS_DIR=";
    size_t p = 0;
    while (p < text.size()) {
        size_t end = text.find('\n', p);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(p, end - p);
        p = end + 1;
        // The key must start the line, so a line commented out with "#" does not match.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With a home of /home/u, "$HOME/Documentos" becomes /home/u/Documentos: the five
        // characters of "$HOME" are replaced and the rest is kept.
        if (v.compare(0, 5, "$HOME") == 0) v = Home() + v.substr(5);
        // The first matching line decides. A path that is not absolute gives an empty string, and
        // the caller then uses the home folder.
        return v.empty() || v[0] != '/' ? std::string() : v;
    }
    return {};
}

// /tmp/quarv-<uid>, created private; refused if someone else made it first.
std::string PrivateTempRuntime() {
    std::string dir = rtl::GetTempDir() + "/quarv-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw EOSError("Não foi possível criar a pasta \"" + dir + "\": " + rtl::SysErrorMessage(errno), errno);
    struct stat st {};
    // lstat does not follow a link, so a symbolic link of that name fails the S_ISDIR test even
    // when it leads to the user's own folder. The mask 077 picks the rights of group and others:
    // 0700 leaves 0, 0755 leaves 055 and is refused. A folder that already existed goes through
    // the same tests as a new one.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        throw EOSError("A pasta \"" + dir + "\" não pertence ao usuário ou está aberta a outros usuários");
    return dir;
}

// The machine-wide folder an install into a prefix made beside its
// programs (<prefix>/lib/<name>/<program> and <prefix>/etc/xdg), so that a
// program started from a menu or a link that sets no XDG_CONFIG_DIRS finds
// it; empty for /usr and /usr/local (whose folder is /etc/xdg) and where the
// prefix has none.
std::string PastaMaquinaDoPrefixo(const std::string& programa) {
    // For /opt/q/lib/app/prog the folder is /opt/q/lib/app, the name above it is "lib" and the
    // prefix is /opt/q, which gives /opt/q/etc/xdg when that folder exists.
    const std::string pasta = rtl::ExtractFileDir(programa);
    const std::string lib = rtl::ExtractFileName(rtl::ExtractFileDir(pasta));
    if (lib != "lib" && lib != "lib64") return {};
    const std::string prefixo = rtl::ExtractFileDir(rtl::ExtractFileDir(pasta));
    if (prefixo.empty() || prefixo == "/usr" || prefixo == "/usr/local") return {};
    const std::string xdg = prefixo + "/etc/xdg";
    return rtl::DirectoryExists(xdg) ? xdg : std::string();
}

}  // namespace

std::string ProgramFileName() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero; the string is built from the length it returns.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string nome(buf, static_cast<size_t>(n));
    // The kernel marks a file replaced (an update) while the program runs;
    // the program keeps the name it was started by.
    static constexpr std::string_view apagado = " (deleted)";
    // The mark is cut only when no file has the marked name, so a program whose real name ends
    // that way keeps it.
    if (nome.ends_with(apagado) && ::access(nome.c_str(), F_OK) != 0) nome.resize(nome.size() - apagado.size());
    return nome;
}

std::string GetSpecialFolder(TSpecialFolder folder, bool create) {
    std::string dir;
    // A failed pick leaves dir empty, whatever it held before; the MachineConfig steps rely on
    // that to go on to the next source.
    auto pick = [&](const char* variable) {
        dir = Env(variable);
        return !dir.empty();
    };
    switch (folder) {
        case TSpecialFolder::UserConfig:
            if (!pick("QUARV_USER_DIR")) dir = Xdg("XDG_CONFIG_HOME", "/.config");
            break;
        case TSpecialFolder::UserData:
            if (!pick("QUARV_USER_DATA_DIR")) dir = Xdg("XDG_DATA_HOME", "/.local/share");
            break;
        case TSpecialFolder::MachineConfig:
            // "/opt/conf:/etc/xdg" gives /opt/conf. Without a colon find returns npos and the
            // whole value stays.
            if (!pick("QUARV_MACHINE_DIR") && pick("XDG_CONFIG_DIRS")) dir = dir.substr(0, dir.find(':'));
            if (dir.empty()) dir = PastaMaquinaDoPrefixo(ProgramFileName());
            if (dir.empty()) dir = "/etc/xdg";
            break;
        case TSpecialFolder::Temp:
            if (!pick("QUARV_TEMP_DIR")) dir = rtl::GetTempDir();
            break;
        case TSpecialFolder::Program:
            if (!pick("QUARV_PROGRAM_DIR")) dir = rtl::ExtractFileDir(ProgramFileName());
            break;
        case TSpecialFolder::Documents:
            if (!pick("QUARV_DOCUMENTS_DIR") && !pick("XDG_DOCUMENTS_DIR")) {
                dir = UserDirsDocuments();
                if (dir.empty()) dir = Home();
            }
            break;
        case TSpecialFolder::Runtime:
            if (!pick("QUARV_RUNTIME_DIR") && !pick("XDG_RUNTIME_DIR")) dir = PrivateTempRuntime();
            break;
        case TSpecialFolder::Home:
            dir = Home();
            break;
    }
    dir = rtl::ExcludeTrailingPathDelimiter(dir);
    if (create && !rtl::ForceDirectories(dir))
        throw EOSError("Não foi possível criar a pasta \"" + dir + "\": " + rtl::SysErrorMessage(errno), errno);
    return dir;
}

namespace {
// Shared by the search pattern, the name parser and the template of new folders, which must agree
// for leftovers to be found.
constexpr const char* PrefixoTemporario = "temp-";

// "temp-<prefix>-<process>-XXXXXX": the process, or 0 for a name of another kind.
long ProcessoDaPasta(const std::string& nome) {
    // The last seven characters are a hyphen and the six that mkdtemp fills in.
    // "temp-contador-1234-AbC123" is cut to "temp-contador-1234", and the digits after its last
    // hyphen give 1234, so the prefix may itself hold hyphens.
    if (nome.rfind(PrefixoTemporario, 0) != 0 || nome.size() < 8 || nome[nome.size() - 7] != '-') return 0;
    const std::string semFim = nome.substr(0, nome.size() - 7);
    const size_t hifen = semFim.rfind('-');
    if (hifen == std::string::npos || hifen + 1 >= semFim.size()) return 0;
    const std::string numero = semFim.substr(hifen + 1);
    // At most nine digits, so stol cannot overflow and the number fits a pid_t.
    if (numero.find_first_not_of("0123456789") != std::string::npos || numero.size() > 9) return 0;
    return std::stol(numero);
}
}  // namespace

std::string PrivateTempFolder(const std::string& prefix) {
    const std::string raiz = GetSpecialFolder(TSpecialFolder::Runtime, true);
    rtl::TFindOptions o;
    o.Files = false;
    o.Directories = true;
    for (const std::string& nome : rtl::FindFiles(raiz, std::string(PrefixoTemporario) + "*", o)) {
        const long pid = ProcessoDaPasta(nome);
        // Zero marks a name of another form, which is left alone; to kill it would mean the
        // caller's own process group.
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 sends nothing and only asks whether the process exists. EPERM means it does,
        // under another account, so its folder stays too.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        rtl::DeleteTree(raiz + "/" + nome);
    }
    std::string modelo = raiz + "/" + PrefixoTemporario + prefix + "-" + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp replaces the X characters inside modelo itself, so the string returned below is the
    // real path.
    if (!::mkdtemp(modelo.data()))
        throw EOSError("Não foi possível criar uma pasta temporária em \"" + raiz + "\": " +
                           rtl::SysErrorMessage(errno),
                       errno);
    return modelo;
}

TPrivateTempFolder::~TPrivateTempFolder() {
    // An empty path_ means Path() never made a folder, so there is nothing to remove.
    if (!path_.empty()) rtl::DeleteTree(path_);
}

const std::string& TPrivateTempFolder::Path() {
    if (path_.empty()) path_ = rtl::IncludeTrailingPathDelimiter(PrivateTempFolder(prefix_));
    return path_;
}

}  // namespace os
