#include "platform/os/Version.h"

#include <cstdlib>

#include "quarv_version.h"

namespace os {

std::string ProgramVersion() { return QUARV_VERSAO; }

std::string ProgramBuild() { return QUARV_BUILD; }

TVersionInfo GetVersionInfo() {
    TVersionInfo v;
    int* parts[] = {&v.Major, &v.Minor, &v.Release};
    const char* p = QUARV_VERSAO;
    for (int* part : parts) {
        char* end = nullptr;
        *part = static_cast<int>(std::strtol(p, &end, 10));
        if (end == p || *end != '.') break;
        p = end + 1;
    }
    v.Build = static_cast<int>(std::strtol(QUARV_BUILD, nullptr, 10));
    v.Text = std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Release) + "." +
             std::to_string(v.Build);
    return v;
}

}  // namespace os
