#pragma once
// Version of the program, fixed at build time from the CMake cache variables
// QUARV_VERSAO ("Major.Minor.Release") and QUARV_BUILD.
//
// Every program linked with this unit carries a version block, a text of the
// form "QUARV_VERSION_BLOCK:FileVersion=1.0.0.1;ProductVersion=1.0;", so that
// the version of another program file (an update waiting in a network
// folder) can be read without running it: FileVersionValue.
#include <string>
#include <string_view>

namespace os {

struct TVersionInfo {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    std::string Text;          // file version "Major.Minor.Release.Build"
    std::string ProductText;   // product version "Major.Minor"
};

std::string ProgramVersion();   // QUARV_VERSAO, e.g. "1.0.0"
std::string ProgramBuild();     // QUARV_BUILD, e.g. "1"
TVersionInfo GetVersionInfo();

// A value of the running program's version block, by its usual name:
// "FileVersion" (Text), "ProductVersion" (ProductText), "InternalName",
// "OriginalFilename" and "ModuleName" (the program's file name);
// "CompanyName", "FileDescription", "LegalCopyright", "ProductName" and any
// other name give what SetVersionValue stored, else "".
std::string VersionValue(std::string_view name);
// Sets (or replaces) a value, e.g. the product name at start-up; an empty
// value removes what was set.
void SetVersionValue(std::string_view name, std::string value);

// "FileVersion" or "ProductVersion" of a program file's version block; ""
// when the file cannot be read or carries no block (or for other names).
std::string FileVersionValue(std::string_view path, std::string_view name);

}  // namespace os
