#pragma once
// The embedded engine in its multi-process mode: several processes (two
// programs of the system, or two copies of one) open one local database file
// at once, each with its own engine coordinated through the engine's lock
// files. Without it the first process to open a file holds it alone.
//
// The mode is a setting of the engine's own configuration, read when the
// client library starts; this routine gives the process a private engine
// root (in the user's runtime folder) that is the installed one with that
// setting added, and points the library at it. Call it first thing in
// main(), before any connection is made.
#include <string>

namespace db {

// True when the process will run the engine in the shared mode; false (and
// the process keeps the installed configuration) when the installed engine's
// files are not found or the root cannot be made.
bool EnableSharedEmbeddedAccess();

// The installed engine root the shared one is made from: $FIREBIRD when set
// and not made by this routine, else the build's engine folder.
std::string InstalledEngineRoot();

}  // namespace db
