#include "platform/os/Locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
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

}  // namespace

std::string LockFileName(std::string_view name) {
    bool clean = !name.empty() && name.size() <= kMaxPlainName && name[0] != '.';
    for (char c : name) clean = clean && CleanChar(c);
    std::string file;
    if (clean) {
        file = std::string(name);
    } else {
        for (char c : name.substr(0, kMaxPlainName)) file += CleanChar(c) ? c : '_';
        file += "-" + rtl::SHA256Hex(name).substr(0, 16);
    }
    return rtl::PathCombine(GetSpecialFolder(TSpecialFolder::Runtime, true), file + ".lock");
}

TNamedLock::TNamedLock(std::string_view name) : name_(name), path_(LockFileName(name)) {}

TNamedLock::~TNamedLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool TNamedLock::Acquire(int timeoutMs) {
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw EOSError("Não foi possível abrir o arquivo de bloqueio \"" + path_ + "\": " +
                               rtl::SysErrorMessage(errno),
                           errno);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int rc = ::flock(fd_, timeoutMs < 0 ? LOCK_EX : LOCK_EX | LOCK_NB);
        if (rc == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK)
            throw EOSError("Não foi possível bloquear \"" + name_ + "\": " + rtl::SysErrorMessage(errno), errno);
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    depth_ = 1;
    // The holder's process id, for whoever looks at the file.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
        (void)written;   // informative only
    }
    return true;
}

void TNamedLock::Release() {
    if (depth_ == 0) return;
    if (--depth_ == 0) ::flock(fd_, LOCK_UN);
}

TSingleInstance::TSingleInstance(std::string_view name) : lock_(name) { lock_.Acquire(0); }

bool ClaimSingleInstance(std::string_view name) {
    static std::mutex mutex;
    static std::vector<std::unique_ptr<TSingleInstance>> held;
    auto instance = std::make_unique<TSingleInstance>(name);
    if (!instance->Acquired()) return false;
    std::lock_guard<std::mutex> lock(mutex);
    held.push_back(std::move(instance));
    return true;
}

}  // namespace os
