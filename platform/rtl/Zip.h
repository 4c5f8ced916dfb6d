#pragma once
// Zip archives (libzip): writing, listing and extracting.
//
// Extraction is confined to the target folder: an entry whose name is
// absolute ("/etc/x", "C:\x", "\\server\x"), climbs out with "..", is a
// symbolic link, or would be written through a link already in the target
// folder is refused with EZipError, and then nothing of the archive is
// extracted (names are checked before anything is written).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace rtl {

class EZipError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

struct TZipEntry {
    std::string Name;          // as stored, "/" separated
    uint64_t Size = 0;         // uncompressed
    uint64_t CompressedSize = 0;
    TDateTime Modified = 0;    // local time
    uint32_t Crc32 = 0;
    bool IsDirectory = false;
    bool IsSymlink = false;
    bool Encrypted = false;
};

// Default upper bound of the bytes one extraction may write: 4 GiB.
constexpr uint64_t kDefaultUnzipLimit = uint64_t(4) << 30;

class TZipWriter {
public:
    // Creates (or replaces, on Close) the archive. level: 0 stores,
    // 1..9 deflates, -1 the default deflate level.
    explicit TZipWriter(std::string_view zipPath, int level = -1);
    ~TZipWriter();   // an archive not closed is discarded
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Adds a file from disk, read when the archive is closed. An empty
    // entryName takes the file's name. Names use "/" ("\" is converted);
    // absolute names and ".." parts raise EZipError.
    void AddFile(std::string_view sourcePath, std::string_view entryName = {});
    // Adds bytes held in memory (copied).
    void AddData(std::string_view entryName, std::string_view data);
    void AddDirectory(std::string_view entryName);
    // Writes the archive: it is built in a temporary file and renamed, so a
    // failure leaves any previous archive as it was. EZipError on failure.
    void Close();

private:
    void SetCompression(int64_t index, std::string_view entryName);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Entries in archive order. EZipError when the file is not a readable zip.
std::vector<TZipEntry> ZipList(std::string_view zipPath);
// The bytes of one entry; EZipError when absent, damaged or larger than maxSize.
std::string ZipReadEntry(std::string_view zipPath, std::string_view entryName,
                         uint64_t maxSize = kDefaultUnzipLimit);
// The bytes of the first file entry of an archive held in memory (an HTTP
// answer, say); EZipError when it is not a readable zip, holds no file or the
// entry is larger than maxSize.
std::string ZipReadFirstEntryFromMemory(std::string_view zipData, uint64_t maxSize = kDefaultUnzipLimit);
// Extracts everything below targetFolder (created when missing), replacing
// files of the same name, keeping modification times and the execute bit.
void ZipExtractAll(std::string_view zipPath, std::string_view targetFolder,
                   uint64_t maxTotalSize = kDefaultUnzipLimit);
// Extracts one entry, keeping its folders below targetFolder.
void ZipExtractEntry(std::string_view zipPath, std::string_view entryName,
                     std::string_view targetFolder, uint64_t maxTotalSize = kDefaultUnzipLimit);

}  // namespace rtl
