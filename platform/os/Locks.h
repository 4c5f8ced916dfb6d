#pragma once
// Locks between processes of this user, by name: the single-instance lock of
// a program and the named locks that keep two processes from doing the same
// work at once (e.g. one built from "ConsultarDFeDestinados" and the database
// name).
//
// Each name is a lock file in the runtime folder (see Folders.h) held with
// flock(2). The kernel drops the lock when its holder ends, even when it
// crashes, so a stale lock cannot remain. Lock files are left in place:
// removing one while another process waits on it would let two processes in.
// Two objects of one process on the same name exclude each other, as two
// threads with one system mutex would.
#include <string>
#include <string_view>

#include "platform/os/OSError.h"

namespace os {

// The lock file of a name: names made only of letters, digits, '.', '_' and
// '-' are used as they are; any other name has the other characters turned
// into '_' and a short digest of the whole name appended, so that distinct
// names never share a file.
std::string LockFileName(std::string_view name);

class TNamedLock {
public:
    explicit TNamedLock(std::string_view name);
    ~TNamedLock();   // releases
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

    // Waits up to timeoutMs for the lock (0 tries once, a negative value
    // waits without limit). True when held; acquiring a held lock again
    // nests and needs as many Release calls. EOSError when the lock file
    // cannot be opened.
    bool Acquire(int timeoutMs = -1);
    bool TryAcquire() { return Acquire(0); }
    void Release();
    bool Held() const { return depth_ > 0; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::string path_;
    int fd_ = -1;
    int depth_ = 0;
};

// The single-instance lock of a program: taken at once or not at all.
class TSingleInstance {
public:
    explicit TSingleInstance(std::string_view name);
    // False when another process holds the name.
    bool Acquired() const { return lock_.Held(); }

private:
    TNamedLock lock_;
};

// Takes the single-instance lock for the rest of the process's life; false
// when another process holds it.
bool ClaimSingleInstance(std::string_view name);

}  // namespace os
