#pragma once
// The Firebird services manager: a backup run by the server (or by the
// embedded engine for a local database), its verbose output delivered line
// by line, and the service's own verdict on the run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/IBError.h"

namespace db {

// Receives each line of the service's output as it comes.
using TIBServiceOutput = std::function<void(const std::string& linha)>;

struct TIBBackupFile {
    std::string FileName;
    int64_t Length = 0;   // the file's size limit for a split backup; 0: none
};

// TIBBackupService: attach to the services manager, start a backup, read its
// output to the end, detach. ServerName empty means the local (embedded)
// services manager, "service_mgr"; otherwise "host" or "host/port" over TCP.
class TIBBackupService {
public:
    std::string ServerName;
    std::string DatabaseName;   // the path as the server (or this machine) sees it
    std::string UserName;
    std::string Password;
    std::vector<TIBBackupFile> BackupFiles;
    bool Verbose = true;
    TIBServiceOutput OnOutput;

    // The services manager's address for ServerName.
    std::string ServiceName() const;

    // Runs the backup to its end. Raises EIBError when the service cannot be
    // reached, refuses the request, or reports that the backup failed; the
    // output read before the failure has been delivered already.
    void Execute();

    // Whether the last Execute handed the backup to the services manager. A
    // failure raised after that is the backup's own (a database that cannot
    // be read, a file that cannot be written), in whatever words the service
    // tells it: the engine may report it before it has added its closing
    // line. A failure before it means the service could not be used at all.
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace db
