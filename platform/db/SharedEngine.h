#pragma once
// The embedded engine as every program and tool of the system runs it.
//
// Its lock files go to the user's runtime folder: the engine's default
// (/tmp/firebird) belongs to the Firebird server where the server package is
// installed, and an ordinary user may not write there.
//
// It runs in its multi-process mode: several processes (two programs of the
// system, or two copies of one) open one local database file at once, each
// with its own engine coordinated through those lock files. Without it the
// first process to open a file holds it alone. The mode is a setting of the
// engine's own configuration, read when the client library starts; the
// process gets a private engine root (in the user's runtime folder) that is
// the installed one with that setting added, and the library is pointed at it.
#include <string>

namespace db {

// Prepares the process's embedded engine (lock folder and multi-process
// mode). Call it first thing in main(), before any connection is made.
// True when the engine will run in the shared mode; false (the process keeps
// the installed configuration, with its lock folder still moved) when the
// installed engine's files are not found or the root cannot be made.
bool PrepararMotorEmbarcado();

// The lock folder alone (FIREBIRD_LOCK), unless the environment names one
// already; what a local connection needs at the least. Returns the folder.
std::string PrepararPastaTravasMotor();

// The installed engine root the shared one is made from: $FIREBIRD when set
// and not made by this routine, else the build's engine folder.
std::string InstalledEngineRoot();

}  // namespace db
