#include "platform/os/Version.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"

#include "quarv_version.h"

namespace os {

namespace {

std::mutex g_valuesMutex;
std::map<std::string, std::string, std::less<>> g_values;

}  // namespace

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

std::string VersionValue(std::string_view name) {
    if (name == "FileVersion") return GetVersionInfo().Text;
    if (name == "ProductVersion") return ProgramVersion();
    {
        std::lock_guard<std::mutex> lock(g_valuesMutex);
        auto it = g_values.find(name);
        if (it != g_values.end()) return it->second;
    }
    if (name == "InternalName" || name == "OriginalFilename" || name == "ModuleName")
        return rtl::ExtractFileName(ProgramFileName());
    return {};
}

void SetVersionValue(std::string_view name, std::string value) {
    std::lock_guard<std::mutex> lock(g_valuesMutex);
    g_values[std::string(name)] = std::move(value);
}

}  // namespace os
