#pragma once
// Facts about this machine, its user and its processes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/OSError.h"

namespace os {

// The computer name in the Windows form the stored data expect: the host name
// without its domain, in upper case, at most 15 characters
// ("caixa01.loja.local" -> "CAIXA01").
std::string ComputerName();
// The login name of the user running the program.
std::string UserName();
// The login name of an account (its number when it has none), and the
// account that owns a file or folder ("" when it cannot be looked at).
std::string AccountName(unsigned uid);
std::string OwnerName(std::string_view path);

// The first IPv4 address of a host name (or an IPv4 text itself), "" when the
// name cannot be resolved. This machine's own name (the host name or
// ComputerName, without regard to case) gives LocalIPv4, the address other
// stations reach it by, rather than the loopback address the local name
// table often holds for it.
std::string HostIPv4(std::string_view host);
// The first IPv4 address of this machine's network interfaces that is up and
// not a loopback one; "127.0.0.1" when there is none.
std::string LocalIPv4();

struct TProcessInfo {
    int Pid = 0;
    std::string Name;   // the program's file name ("QUARVERP")
    std::string Path;   // full path when readable, else ""
};

// Processes of this machine that can be seen (/proc).
std::vector<TProcessInfo> ListProcesses();
// Processes whose program name is name, without regard to case and with or
// without an ".exe" ending on either side ("quarverp.exe" finds "QUARVERP");
// a name with a separator is compared with the full path instead.
std::vector<TProcessInfo> FindProcesses(std::string_view name);
bool ProcessRunning(std::string_view name);

}  // namespace os
