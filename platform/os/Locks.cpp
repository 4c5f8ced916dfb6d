/*
 * Turns a name into a lock file and holds it in two layers: owner_ and depth_, guarded by mutex_,
 * settle which thread of this process may proceed, and flock then settles it between processes and
 * between separate objects. LockFileName fixes the path at construction, and the file is opened at
 * the first Acquire and kept open until destruction. TSingleInstance and ClaimSingleInstance build
 * on a lock that is tried once and never waited for.
 */
#include "platform/os/Locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"

namespace os {

namespace {

bool CleanChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

constexpr size_t kMaxPlainName = 100;

// An empty QUARV_LOCK_DIR counts as unset. The folder it names is created when missing, while the
// two fallbacks are used as they are.
std::string MachineLockFolder() {
    const char* dir = std::getenv("QUARV_LOCK_DIR");
    if (dir && *dir) {
        std::string d = rtl::ExcludeTrailingPathDelimiter(dir);
        if (!rtl::ForceDirectories(d))
            throw EOSError("Não foi possível criar a pasta \"" + d + "\": " + rtl::SysErrorMessage(errno), errno);
        return d;
    }
    if (::access("/run/lock", W_OK | X_OK) == 0) return "/run/lock";
    return "/tmp";
}

[[noreturn]] void RaiseOpen(const std::string& path, int err) {
    throw EOSError("Não foi possível abrir o arquivo de bloqueio \"" + path + "\": " + rtl::SysErrorMessage(err), err);
}

}  // namespace

std::string LockFileName(std::string_view name, TLockScope scope) {
    // A leading '.' also sends a name to the digest form, which keeps out hidden files and names
    // such as "..".
    bool clean = !name.empty() && name.size() <= kMaxPlainName && name[0] != '.';
    for (char c : name) clean = clean && CleanChar(c);
    std::string file;
    if (clean) {
        file = std::string(name);
    } else {
        for (char c : name.substr(0, kMaxPlainName)) file += CleanChar(c) ? c : '_';
        // The digest covers the whole name although the readable part stops at 100 characters: "a
        // b" and "a/b" both begin "a_b-" and differ after it. The longest machine file name is 6 +
        // 100 + 1 + 16 + 5 = 128 characters.
        file += "-" + rtl::SHA256Hex(name).substr(0, 16);
    }
    if (scope == TLockScope::User)
        return rtl::PathCombine(GetSpecialFolder(TSpecialFolder::Runtime, true), file + ".lock");
    return rtl::PathCombine(MachineLockFolder(), "quarv-" + file + ".lock");
}

TNamedLock::TNamedLock(std::string_view name, TLockScope scope) : name_(name), path_(LockFileName(name, scope)) {}

TNamedLock::~TNamedLock() {
    // Closing the descriptor gives up the flock at whatever depth it was held, unless a forked
    // child still has a copy of it.
    if (fd_ >= 0) ::close(fd_);
}

void TNamedLock::Open() {
    // Read access is all flock needs. An existing file is opened without
    // O_CREAT (a shared sticky folder refuses O_CREAT on another user's
    // file); O_NONBLOCK keeps a FIFO planted under the name from blocking.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // If another process creates the file between the two opens, O_EXCL fails with EEXIST and the
    // next round opens that file instead. O_EXCL also means that the fchmod touches just a file
    // created here.
    for (int attempt = 0; attempt < 5 && fd_ < 0; ++attempt) {
        fd_ = ::open(path_.c_str(), flags);
        if (fd_ >= 0 || errno != ENOENT) break;
        fd_ = ::open(path_.c_str(), flags | O_CREAT | O_EXCL, 0644);
        if (fd_ >= 0) {
            ::fchmod(fd_, 0644);   // whatever the umask: others must open it
            break;
        }
        if (errno != EEXIST) break;
    }
    if (fd_ < 0) RaiseOpen(path_, errno);
    struct stat st {};
    // The type is checked on the open descriptor rather than the path, so what was checked is what
    // gets locked. A refused file resets fd_, and the next Acquire opens again.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        RaiseOpen(path_, EINVAL);
    }
}

bool TNamedLock::Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // depth_ is tested too because owner_ is already set while Acquire still waits for flock.
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

bool TNamedLock::Acquire(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers both the wait for other threads and the wait for other processes.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return true;
    }
    // Other threads of this process first.
    auto free = [&] { return owner_ == std::thread::id(); };
    // Threads sharing this object share one descriptor, on which flock would succeed for all of
    // them, so owner_ has to keep them apart.
    if (timeoutMs < 0)
        released_.wait(lock, free);
    else if (!released_.wait_until(lock, deadline, free))
        return false;
    owner_ = self;   // claimed in this process; now the other processes
    try {
        if (fd_ < 0) Open();
    } catch (...) {
        owner_ = std::thread::id();
        released_.notify_one();
        throw;
    }
    // mutex_ is let go during the flock wait so that other threads can call Held or reach their
    // own timeouts; owner_, already claimed, keeps them from using fd_.
    lock.unlock();
    bool got = false;
    int err = 0;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd_, timeoutMs < 0 ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) {
            got = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            err = errno;
            break;
        }
        auto now = Clock::now();
        if (now >= deadline) break;
        // The pauses double from 1 ms up to 50 ms and are cut to the time left. Acquire(150)
        // sleeps about 1, 2, 4, 8, 16, 32, 50 and 37 ms, then tries a last time at the deadline.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    lock.lock();
    if (got) {
        depth_ = 1;
        return true;
    }
    // The claim is handed back before returning or throwing, or the other threads would wait on an
    // owner that holds nothing.
    owner_ = std::thread::id();
    released_.notify_one();
    if (err) throw EOSError("Não foi possível bloquear \"" + name_ + "\": " + rtl::SysErrorMessage(err), err);
    return false;
}

void TNamedLock::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
    if (--depth_ > 0) return;
    ::flock(fd_, LOCK_UN);
    owner_ = std::thread::id();
    released_.notify_one();
}

TSingleInstance::TSingleInstance(std::string_view name) : lock_(name) {
    try {
        acquired_ = lock_.Acquire(0);
    } catch (const EOSError&) {
        // Treated as taken, as a failure to create the mutex is.
    }
}

bool ClaimSingleInstance(std::string_view name) {
    static std::mutex mutex;
    // Pointers are stored because an instance contains a mutex and cannot be moved. A second claim
    // of a name already in this list fails, since its new object opens a descriptor of its own.
    static std::vector<std::unique_ptr<TSingleInstance>> held;
    auto instance = std::make_unique<TSingleInstance>(name);
    if (!instance->Acquired()) return false;
    std::lock_guard<std::mutex> lock(mutex);
    held.push_back(std::move(instance));
    return true;
}

}  // namespace os
