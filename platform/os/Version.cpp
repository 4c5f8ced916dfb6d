/*
 * Supplies version data from two sources: constants built into this program, and a marked text
 * block searched for in the bytes of any program file. VersionValue answers by name, combining the
 * constants, values registered at run time through SetVersionValue, and the program's file name.
 * The registered values are shared between threads under one mutex.
 */
#include "platform/os/Version.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "quarv_version.h"

namespace os {

namespace {

// Guards g_values; hold it for each access to the map.
std::mutex g_valuesMutex;
// The transparent std::less lets find take a string_view without building a string first.
std::map<std::string, std::string, std::less<>> g_values;

// The block read by FileVersionValue. "used" keeps it in the binary even
// though nothing reads it as a variable.
[[gnu::used]] const char kVersionBlock[] = "QUARV_VERSION_BLOCK:FileVersion=" QUARV_FILE_VERSION
                                           ";ProductVersion=" QUARV_PRODUCT_VERSION ";";

}  // namespace

std::string ProgramVersion() { return QUARV_VERSAO; }

std::string ProgramBuild() { return QUARV_BUILD; }

TVersionInfo GetVersionInfo() {
    // Text such as "2.5.1" fills Major 2, Minor 5 and Release 1. With "2.5" the loop stops after
    // Minor, and Release keeps its initial value.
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
    v.Text = QUARV_FILE_VERSION;
    v.ProductText = QUARV_PRODUCT_VERSION;
    return v;
}

std::string VersionValue(std::string_view name) {
    // These two are answered before the map is consulted, so a registered value cannot replace
    // them. The names further down come after it and can be overridden.
    if (name == "FileVersion") return GetVersionInfo().Text;
    if (name == "ProductVersion") return GetVersionInfo().ProductText;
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
    // An empty value removes the entry, so "InternalName" goes back to the program's file name.
    if (value.empty()) {
        auto it = g_values.find(name);
        if (it != g_values.end()) g_values.erase(it);
    } else {
        g_values[std::string(name)] = std::move(value);
    }
}

std::string FileVersionValue(std::string_view path, std::string_view name) {
    // The block holds just these two values, so other names return before the file is opened.
    if (name != "FileVersion" && name != "ProductVersion") return {};
    // The marker as this code looks for it also sits in this program's
    // constants; only a marker followed by a digit is the block.
    const std::string marker = "QUARV_VERSION_BLOCK:FileVersion=";
    std::string window;
    try {
        rtl::TFileStream f(path, rtl::fmOpenRead);
        std::string buf(1 << 16, '\0');
        for (;;) {
            int64_t n = f.Read(buf.data(), static_cast<int64_t>(buf.size()));
            // End of file without a complete block.
            if (n <= 0) return {};
            window.append(buf.data(), static_cast<size_t>(n));
            for (size_t at = window.find(marker); at != std::string::npos; at = window.find(marker, at + 1)) {
                size_t start = at + marker.size();
                // The zero that terminates the string constant marks the end of the block.
                size_t end = window.find('\0', start);
                if (end == std::string::npos) break;   // the rest comes with the next read
                // A marker followed directly by its zero is the search constant itself, so the
                // search moves on to the next one.
                if (start == end || window[start] < '0' || window[start] > '9') continue;
                // "1.0.0.1;ProductVersion=1.0;"
                std::string block = window.substr(start, end - start);
                if (name == "FileVersion") return block.substr(0, block.find(';'));
                const std::string key = ";ProductVersion=";
                // In the example above the key is found at 7 and is 16 long, so the value starts
                // at 23 and ends before the semicolon at 26, giving "1.0".
                size_t k = block.find(key);
                if (k == std::string::npos) return {};
                k += key.size();
                return block.substr(k, block.find(';', k) - k);
            }
            // Keep a tail long enough for a block cut between two reads.
            if (window.size() > 256) window.erase(0, window.size() - 256);
        }
    } catch (const rtl::EInOutError&) {
        return {};
    }
}

}  // namespace os
