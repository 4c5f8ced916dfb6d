#pragma once
// Version of the running program, fixed at build time (the CMake cache
// variables QUARV_VERSAO and QUARV_BUILD).
#include <string>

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

}  // namespace os
