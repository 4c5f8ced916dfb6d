#pragma once
// Streams of bytes: the abstract TStream, TMemoryStream, TStringStream and
// TFileStream. Byte data is carried in std::string, as elsewhere in rtl.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace rtl {

// Every stream error is an EInOutError, so one handler catches them all.
class EStreamError : public EInOutError {
public:
    using EInOutError::EInOutError;
};
// A file stream that cannot be created or opened.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// TFileStream modes: one access mode, optionally or-ed with a share mode.
// Share modes are accepted for compatibility and have no effect.
constexpr unsigned fmCreate = 0xFF00;   // create or truncate, read and write
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmOpenWrite = 0x0001;
constexpr unsigned fmOpenReadWrite = 0x0002;
constexpr unsigned fmShareCompat = 0x0000;
constexpr unsigned fmShareExclusive = 0x0010;
constexpr unsigned fmShareDenyWrite = 0x0020;
constexpr unsigned fmShareDenyRead = 0x0030;
constexpr unsigned fmShareDenyNone = 0x0040;

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Up to count bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Returns how many bytes were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Returns the new position. Seeking past the end is allowed; a negative
    // resulting position raises EStreamError.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size();
    virtual void SetSize(int64_t newSize) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }

    // Exactly count bytes, or EReadError / EWriteError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    void WriteString(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); }
    // Up to count bytes from the position (count < 0: to the end).
    std::string ReadString(int64_t count = -1);

    // Copies count bytes from source's position; count = 0 copies the whole of
    // source from its beginning (the original platform's rule). Returns the
    // number copied; EReadError when source has fewer than count bytes.
    int64_t CopyFrom(TStream& source, int64_t count = 0);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    void SetSize(int64_t newSize) override;

    void Clear();
    // Replaces the contents with the file's / stream's whole contents; the
    // position goes to 0.
    void LoadFromFile(std::string_view path);
    void LoadFromStream(TStream& source);
    // Writes the whole contents, whatever the position.
    void SaveToFile(std::string_view path) const;
    void SaveToStream(TStream& target) const;

    const char* Memory() const { return data_.data(); }
    char* Memory() { return data_.data(); }
    const std::string& Bytes() const { return data_; }

protected:
    std::string data_;
    int64_t pos_ = 0;
};

class TStringStream : public TMemoryStream {
public:
    TStringStream() = default;
    explicit TStringStream(std::string data) { data_ = std::move(data); }
    const std::string& DataString() const { return data_; }
};

class TFileStream : public TStream {
public:
    // EFOpenError when the file cannot be created or opened.
    TFileStream(std::string_view fileName, unsigned mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;

    const std::string& FileName() const { return fileName_; }
    int Handle() const { return fd_; }
    // Flushes written data to the disk.
    void Flush();

private:
    std::string fileName_;
    int fd_ = -1;
};

}  // namespace rtl
