#pragma once
// The running copies of a program, counted per name (the program's full
// path, so copies started from another folder do not count): a lock file
// serialises every check, and a state file beside it lists the copies that
// registered and still run, each with its contact point. A copy refused
// asks the copy that registered last, through a local socket, to bring its
// window forward.
//
// Files live in the user's runtime folder (Folders.h), so each user counts
// their own copies. A copy that crashed drops out of the count at the next
// check (its process is gone). The contact point answers only processes of
// the same user.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace os {

class TCountedInstance {
public:
    // onForward runs on a thread of the listener when a refused copy asks
    // this one to come forward (post it to the main loop).
    TCountedInstance(std::string_view name, std::function<void()> onForward);
    ~TCountedInstance();   // takes this copy off the list
    TCountedInstance(const TCountedInstance&) = delete;
    TCountedInstance& operator=(const TCountedInstance&) = delete;

    // False when this copy may run: it is then counted (until destroyed).
    // True when `maximum` copies already run: the copy registered last was
    // asked to come forward, and this one should end. Also true when the
    // lock or the state cannot be read (the safe answer).
    bool Check(int maximum);
    // The copies registered and running.
    int Count() const;
    bool Registered() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
