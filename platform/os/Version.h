#pragma once
// Version of the running program, fixed at build time (the CMake cache
// variables QUARV_VERSAO and QUARV_BUILD).
#include <string>
#include <string_view>

namespace os {

struct TVersionInfo {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    std::string Text;   // "Major.Minor.Release.Build"
};

std::string ProgramVersion();   // QUARV_VERSAO, e.g. "1.0.0"
std::string ProgramBuild();     // QUARV_BUILD, e.g. "1"
TVersionInfo GetVersionInfo();

// A value of the running program's version block, by its usual name:
// "FileVersion" (GetVersionInfo().Text), "ProductVersion" (ProgramVersion()),
// "InternalName", "OriginalFilename" and "ModuleName" (the program's file
// name); "CompanyName", "FileDescription", "LegalCopyright", "ProductName"
// and any other name give what SetVersionValue stored, else "".
std::string VersionValue(std::string_view name);
// Sets (or replaces) a value, e.g. the product name at start-up.
void SetVersionValue(std::string_view name, std::string value);

}  // namespace os
