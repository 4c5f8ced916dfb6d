#pragma once
// The special folders, mapped to XDG-style folders. Like the Windows special
// folders they stand for, they are roots: the program adds its own maker and
// program folders below them. Each one can be moved by an environment
// variable (so that tests run in temporary folders):
//
//   folder         variable              default
//   UserConfig     QUARV_USER_DIR        $XDG_CONFIG_HOME, else $HOME/.config
//   UserData       QUARV_USER_DATA_DIR   $XDG_DATA_HOME, else $HOME/.local/share
//   MachineConfig  QUARV_MACHINE_DIR     the first folder of $XDG_CONFIG_DIRS, else <prefix>/etc/xdg
//                                        of a program installed in <prefix>/lib/<name>/ (a prefix
//                                        other than /usr and /usr/local) where it exists, else
//                                        /etc/xdg
//   Temp           QUARV_TEMP_DIR        $TMPDIR, else /tmp
//   Program        QUARV_PROGRAM_DIR     folder of the running program (/proc/self/exe)
//   Documents      QUARV_DOCUMENTS_DIR   $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR
//                                        line of ~/.config/user-dirs.dirs, else $HOME
//   Runtime        QUARV_RUNTIME_DIR     $XDG_RUNTIME_DIR, else /tmp/quarv-<uid>
//   Home           (HOME)                $HOME, else the user's entry in the password file
//
// The machine-wide folder is shared by every user of the machine: the
// installation gives its program folders the rights the users need, or
// points QUARV_MACHINE_DIR at a folder that has them.
//
// Folders come without a trailing separator. Runtime is created when missing
// (mode 0700) and must belong to the user and be closed to others.
#include <string>
#include <utility>

#include "platform/os/OSError.h"

namespace os {

enum class TSpecialFolder { UserConfig, UserData, MachineConfig, Temp, Program, Documents, Runtime, Home };

// With create=true the folder and its parents are created when missing
// (EOSError when that fails).
std::string GetSpecialFolder(TSpecialFolder folder, bool create = false);

// The full path of the running program.
std::string ProgramFileName();

// A new folder of this process's own for files that carry clients' data (an
// export mailed, an attachment, a PDF a viewer or a browser opens), inside
// the user's private Runtime folder: "temp-<prefix>-<process>-XXXXXX", 0700,
// out of every other account's reach whatever the system's temporary folder
// is. The folders of processes no longer running (a run killed before it
// removed its own) are removed first.
std::string PrivateTempFolder(const std::string& prefix);

// PrivateTempFolder for a scope: made when first asked for, removed with
// everything in it when the object goes.
class TPrivateTempFolder {
public:
    explicit TPrivateTempFolder(std::string prefix) : prefix_(std::move(prefix)) {}
    ~TPrivateTempFolder();
    TPrivateTempFolder(const TPrivateTempFolder&) = delete;
    TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;
    // The folder, with a trailing separator.
    const std::string& Path();
    // A file of that name in it.
    std::string File(const std::string& name) { return Path() + name; }

private:
    std::string prefix_, path_;
};

}  // namespace os
