/*
 * Moves bytes to and from memory or POSIX file descriptors through the primitives Read, Write and
 * Seek, the first two of which may transfer less than asked. The base class builds its
 * exact-count, string and copy operations by looping over them, so a stream type gets those by
 * supplying the primitives. A memory stream keeps its own position beside its bytes, while a file
 * stream relies on the descriptor's offset. End of data is a 0 from Read, and system failures
 * become exceptions carrying the errno value.
 */
#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/Files.h"

namespace rtl {

namespace {

[[noreturn]] void RaiseNegativeSeek() {
    throw EStreamError("Posição inválida no fluxo de dados", EINVAL);
}

[[noreturn]] void RaiseOpen(const char* what, const std::string& name, int err) {
    throw EFOpenError(std::string(what) + " \"" + name + "\": " + SysErrorMessage(err), err);
}

}  // namespace

// --- TStream ----------------------------------------------------------------

int64_t TStream::Size() {
    // The size is found by travelling to the end, so the position is noted first and put back
    // afterwards.
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    auto* p = static_cast<char*>(buffer);
    while (count > 0) {
        int64_t r = Read(p, count);
        // Bytes read before the failure stay in the buffer, and the position has moved past them.
        if (r <= 0) throw EReadError("Erro de leitura do fluxo de dados: fim dos dados antes do esperado");
        p += r;
        count -= r;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    auto* p = static_cast<const char*>(buffer);
    while (count > 0) {
        int64_t w = Write(p, count);
        if (w <= 0) throw EWriteError("Erro de gravação do fluxo de dados");
        p += w;
        count -= w;
    }
}

std::string TStream::ReadString(int64_t count) {
    // A position beyond the end would give a negative length (size 6, position 8: -2), hence the
    // floor of 0.
    if (count < 0) count = std::max<int64_t>(0, Size() - Position());
    std::string s(static_cast<size_t>(count), '\0');
    int64_t done = 0;
    while (done < count) {
        int64_t r = Read(s.data() + done, count - done);
        if (r <= 0) break;
        done += r;
    }
    // The string was allocated for the full count; a source that ends early leaves a tail of zeros
    // to cut off.
    s.resize(static_cast<size_t>(done));
    return s;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    int64_t total = count;
    char buf[65536];
    while (count > 0) {
        // 150000 bytes travel as 65536, 65536 and 18928. If the source runs out, the pieces
        // already written stay in the target.
        int64_t n = std::min<int64_t>(count, sizeof buf);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        count -= n;
    }
    return total;
}

// --- TMemoryStream ----------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    int64_t size = Size();
    if (count <= 0 || pos_ >= size) return 0;
    int64_t n = std::min(count, size - pos_);
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    int64_t end = pos_ + count;
    // Growing also zero-fills any gap left by a seek past the end: size 6, position 8 and one byte
    // written give size 9, with bytes 6 and 7 zero.
    if (end > Size()) data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : Size();
    int64_t p = base + offset;
    // Checked before pos_ is assigned, so a refused seek leaves the position as it was.
    if (p < 0) RaiseNegativeSeek();
    pos_ = p;
    return pos_;
}

void TMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0) RaiseNegativeSeek();
    data_.resize(static_cast<size_t>(newSize));
    if (pos_ > newSize) pos_ = newSize;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(std::string_view path) {
    data_ = ReadFileBytes(path);
    pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    // The source is rewound first, and ends up at its end rather than where the caller had it.
    source.SetPosition(0);
    data_ = source.ReadString();
    pos_ = 0;
}

void TMemoryStream::SaveToFile(std::string_view path) const { WriteFileBytes(path, data_); }

void TMemoryStream::SaveToStream(TStream& target) const {
    target.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

// --- TFileStream ------------------------------------------------------------

TFileStream::TFileStream(std::string_view fileName, unsigned mode) : fileName_(fileName) {
    std::string native = ToNativePath(fileName);
    // Only the high byte is compared, so share bits may be present: 0xFF10 still means create.
    if ((mode & 0xFF00) == fmCreate) {
        fd_ = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) RaiseOpen("Não é possível criar o arquivo", fileName_, errno);
    } else {
        unsigned access = mode & 0x3;
        int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
        fd_ = ::open(native.c_str(), flags | O_CLOEXEC);
        if (fd_ < 0) RaiseOpen("Não é possível abrir o arquivo", fileName_, errno);
        struct stat st {};
        // The system lets a directory be opened for reading, so it has to be refused here.
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            // The descriptor is closed by hand because a constructor that throws never gets its
            // destructor run.
            fd_ = -1;
            RaiseOpen("Não é possível abrir o arquivo", fileName_, EISDIR);
        }
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    for (;;) {
        ssize_t r = ::read(fd_, buffer, static_cast<size_t>(count));
        if (r >= 0) return r;
        // A signal that interrupts the call before any byte is read is no error: the read is
        // simply tried again.
        if (errno != EINTR)
            throw EReadError("Erro de leitura do arquivo \"" + fileName_ + "\": " + SysErrorMessage(errno),
                             errno);
    }
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    for (;;) {
        ssize_t w = ::write(fd_, buffer, static_cast<size_t>(count));
        // May be less than count; WriteBuffer is the one that goes on until everything is written.
        if (w >= 0) return w;
        if (errno != EINTR)
            throw EWriteError("Erro de gravação do arquivo \"" + fileName_ + "\": " +
                                  SysErrorMessage(errno),
                              errno);
    }
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) {
        if (errno == EINVAL) RaiseNegativeSeek();
        throw EStreamError("Erro ao posicionar no arquivo \"" + fileName_ + "\": " + SysErrorMessage(errno),
                           errno);
    }
    return static_cast<int64_t>(r);
}

void TFileStream::SetSize(int64_t newSize) {
    if (newSize < 0) RaiseNegativeSeek();
    int64_t pos = Position();
    if (::ftruncate(fd_, static_cast<off_t>(newSize)) != 0)
        throw EWriteError("Erro ao mudar o tamanho do arquivo \"" + fileName_ + "\": " +
                              SysErrorMessage(errno),
                          errno);
    // ftruncate leaves the offset alone, so a position beyond the new end is brought back to it,
    // as in the memory stream.
    if (pos > newSize) Seek(newSize, soBeginning);
}

void TFileStream::Flush() {
    if (::fsync(fd_) != 0)
        throw EWriteError("Erro de gravação do arquivo \"" + fileName_ + "\": " + SysErrorMessage(errno),
                          errno);
}

}  // namespace rtl
