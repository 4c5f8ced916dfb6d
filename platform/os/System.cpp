/*
 * Answers questions about the machine from system calls, the user database, the resolver and
 * /proc. Nothing is cached, so each call reflects the state at that moment. Failed lookups yield a
 * fallback value, such as an empty text, an account number or the loopback address, so callers
 * test the result. HostIPv4 builds on ComputerName and LocalIPv4, and the process searches filter
 * the list that ListProcesses builds.
 */
#include "platform/os/System.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/rtl/Files.h"

namespace os {

namespace {

// The caller must have checked that the address family is AF_INET, because the cast relies on it.
std::string Ipv4Text(const sockaddr* sa) {
    char buf[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    if (!::inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf)) return {};
    return buf;
}

// Lower case, ".exe" removed: the form names are compared in.
std::string ProgramKey(std::string_view name) {
    std::string k(name);
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The length test keeps a name that consists of nothing but ".exe" from becoming empty.
    // "QUARVERP.EXE" becomes "quarverp".
    if (k.size() > 4 && k.compare(k.size() - 4, 4, ".exe") == 0) k.resize(k.size() - 4);
    return k;
}

constexpr size_t kMaxComputerName = 15;

std::string HostName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // The last byte of the zeroed buffer is kept out of the call, so the text is terminated even
    // if the name fills the rest.
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

bool SameAscii(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return low(x) == low(y);
           });
}

// A process can end between the listing of /proc and this read, and some entries may not be
// readable; both count as empty.
std::string ReadSmallFile(const std::string& path) {
    try {
        return rtl::ReadFileBytes(path);
    } catch (const rtl::EInOutError&) {
        return {};
    }
}

}  // namespace

std::string ComputerName() {
    std::string name = HostName();
    size_t dot = name.find('.');
    // The domain goes before the length is cut: "servidor-principal.rede" becomes
    // "servidor-principal" and then "SERVIDOR-PRINCI". A leading dot is kept, as cutting there
    // would leave nothing.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.size() > kMaxComputerName) name.resize(kMaxComputerName);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

std::string UserName() {
    struct passwd pw {};
    struct passwd* res = nullptr;
    char buf[4096];
    // getpwuid_r returns 0 with a null res when the account has no entry, so both are tested. The
    // name points into buf and is copied into the returned string before buf goes away.
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name) return res->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string AccountName(unsigned uid) {
    struct passwd pw {};
    struct passwd* res = nullptr;
    char buf[4096];
    if (::getpwuid_r(static_cast<uid_t>(uid), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name)
        return res->pw_name;
    // Account 1005 without an entry gives "1005".
    return std::to_string(uid);
}

std::string OwnerName(std::string_view path) {
    struct stat st {};
    // stat follows symbolic links, so the owner reported is that of the target.
    if (::stat(rtl::ToNativePath(path).c_str(), &st) != 0) return {};
    return AccountName(st.st_uid);
}

std::string HostIPv4(std::string_view host) {
    if (host.empty()) return {};
    // Must come before the resolver, which may answer the machine's own name with a loopback
    // address.
    if (SameAscii(host, HostName()) || SameAscii(host, ComputerName())) return LocalIPv4();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string h(host);
    if (::getaddrinfo(h.c_str(), nullptr, &hints, &list) != 0 || !list) return {};
    std::string ip;
    for (addrinfo* a = list; a && ip.empty(); a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addr) ip = Ipv4Text(a->ai_addr);
    ::freeaddrinfo(list);
    return ip;
}

std::string LocalIPv4() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return "127.0.0.1";
    std::string ip;
    for (ifaddrs* a = list; a && ip.empty(); a = a->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        ip = Ipv4Text(a->ifa_addr);
    }
    ::freeifaddrs(list);
    return ip.empty() ? "127.0.0.1" : ip;
}

std::vector<TProcessInfo> ListProcesses() {
    std::vector<TProcessInfo> out;
    DIR* dir = ::opendir("/proc");
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        // Keeps the entries that are wholly a positive number: "self" converts to 0 and is
        // skipped, and so is a name with anything after its digits.
        if (pid <= 0 || *end != '\0') continue;
        std::string base = std::string("/proc/") + e->d_name;
        TProcessInfo p;
        p.Pid = static_cast<int>(pid);
        char buf[PATH_MAX];
        ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
        if (n > 0) {
            // readlink does not terminate the text, so the length it returned is used.
            p.Path.assign(buf, static_cast<size_t>(n));
            // Linux adds this ending when the program file was removed or replaced while running.
            // Without cutting it, such a process would not be found by name or path.
            const std::string deleted = " (deleted)";
            if (p.Path.size() > deleted.size() && p.Path.ends_with(deleted)) p.Path.resize(p.Path.size() - deleted.size());
            p.Name = rtl::ExtractFileName(p.Path);
        } else {
            // Another user's process: the first word of its command line, or
            // its (possibly shortened) command name.
            std::string cmd = ReadSmallFile(base + "/cmdline");
            // The arguments in cmdline are separated by zero bytes, so the first word ends at the
            // first of them.
            std::string argv0 = cmd.substr(0, cmd.find('\0'));
            p.Name = rtl::ExtractFileName(argv0);
            if (p.Name.empty()) {
                p.Name = ReadSmallFile(base + "/comm");
                while (!p.Name.empty() && p.Name.back() == '\n') p.Name.pop_back();
            }
        }
        if (!p.Name.empty()) out.push_back(std::move(p));
    }
    ::closedir(dir);
    // readdir promises no order; sorting by pid gives callers a stable one.
    std::sort(out.begin(), out.end(), [](const TProcessInfo& a, const TProcessInfo& b) { return a.Pid < b.Pid; });
    return out;
}

std::vector<TProcessInfo> FindProcesses(std::string_view name) {
    bool byPath = name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos;
    // Path and name go through the same key, so full paths are also compared without regard to
    // case or an ".exe" ending.
    std::string key = ProgramKey(byPath ? rtl::ToNativePath(name) : name);
    std::vector<TProcessInfo> out;
    for (auto& p : ListProcesses())
        if (ProgramKey(byPath ? p.Path : p.Name) == key) out.push_back(std::move(p));
    return out;
}

bool ProcessRunning(std::string_view name) { return !FindProcesses(name).empty(); }

}  // namespace os
