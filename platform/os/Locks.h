#pragma once
// Named locks between processes: the single-instance lock of a program and
// the system-wide named mutexes that keep two processes (of any user of this
// machine) from doing the same work at once, e.g. the one built from
// "ConsultarDFeDestinados" and the database name.
//
// Each name is a lock file held with flock(2). The kernel drops the lock when
// its holder ends, even when it crashes, so a stale lock cannot remain. Lock
// files are left in place: removing one while another process waits on it
// would let two processes in.
//
// Where the files live:
//   TLockScope::Machine (the default): $QUARV_LOCK_DIR, else /run/lock, else
//     /tmp, as "quarv-<name>.lock". The files are opened without following
//     links and must be plain files; they are made readable by all so that
//     every user's processes can lock them.
//   TLockScope::User: the user's private runtime folder (Folders.h), as
//     "<name>.lock"; other users' processes do not see these locks.
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/os/OSError.h"

namespace os {

enum class TLockScope { Machine, User };

// The lock file of a name. Names made only of letters, digits, '.', '_' and
// '-' are used as they are; any other name has the other characters turned
// into '_' and a short digest of the whole name appended, so that distinct
// names never share a file.
std::string LockFileName(std::string_view name, TLockScope scope = TLockScope::Machine);

// A named mutex. Like a system mutex it belongs to the thread that acquired
// it: the owning thread may acquire it again (nested; as many Release calls
// are needed), other threads of this process wait as other processes do.
// Two objects of one process with the same name exclude each other as well.
class TNamedLock {
public:
    explicit TNamedLock(std::string_view name, TLockScope scope = TLockScope::Machine);
    ~TNamedLock();   // releases
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

    // Waits up to timeoutMs for the lock (0 tries once, a negative value
    // waits without limit). True when this thread holds it. EOSError when
    // the lock file cannot be opened.
    bool Acquire(int timeoutMs = -1);
    bool TryAcquire() { return Acquire(0); }
    // Releases one level, when the calling thread holds the lock.
    void Release();
    bool Held() const;   // by the calling thread
    const std::string& Name() const { return name_; }
    const std::string& FileName() const { return path_; }

private:
    void Open();
    std::string name_;
    std::string path_;
    int fd_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
};

// The single-instance lock of a program (machine-wide): taken at once or not
// at all, and held while the object lives.
class TSingleInstance {
public:
    explicit TSingleInstance(std::string_view name);
    // False when another process holds the name.
    bool Acquired() const { return acquired_; }

private:
    TNamedLock lock_;
    bool acquired_ = false;
};

// Takes the single-instance lock for the rest of the process's life; false
// when another process holds it (or the lock file cannot be opened).
bool ClaimSingleInstance(std::string_view name);

}  // namespace os
