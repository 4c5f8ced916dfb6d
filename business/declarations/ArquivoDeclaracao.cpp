/*
 * Writes a file beside its destination and renames it into place when done. The constructor opens
 * the descriptor, Escrever appends through it, and Concluir or Descartar ends its life; both leave
 * the descriptor at -1 and the temporary name empty, so the destructor can run after either.
 * Failures surface as one exception built from the system error number.
 */
#include "business/declarations/ArquivoDeclaracao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"

using namespace rtl;

namespace quarv {

void ErroGravacaoArquivo(const std::string& Arquivo, int Erro) {
    throw EInOutError("Não foi possível gravar o arquivo \"" + Arquivo + "\": " + SysErrorMessage(Erro), Erro);
}

TArquivoTemporario::TArquivoTemporario(std::string Destino) : FDestino(std::move(Destino)) {
    const std::string nativo = ToNativePath(FDestino);
    std::string modelo = nativo + ".XXXXXX";
    FFd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (FFd < 0) ErroGravacaoArquivo(FDestino, errno);
    FTemporario = std::move(modelo);
}

TArquivoTemporario::~TArquivoTemporario() { Descartar(); }

void TArquivoTemporario::Escrever(std::string_view Dados) {
    if (FFd < 0) ErroGravacaoArquivo(FDestino, EBADF);
    const char* p = Dados.data();
    size_t n = Dados.size();
    while (n > 0 && FErro == 0) {
        // write may take fewer bytes than asked, so the loop advances by what was taken; a call
        // interrupted by a signal is repeated.
        const ssize_t w = ::write(FFd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            FErro = errno;
            break;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    if (FErro != 0) {
        const int erro = FErro;
        Descartar();
        ErroGravacaoArquivo(FDestino, erro);
    }
}

void TArquivoTemporario::Concluir() {
    if (FFd < 0) ErroGravacaoArquivo(FDestino, EBADF);
    const std::string destino = ToNativePath(FDestino);
    // The replaced file's mode, never wider for other accounts than the
    // process's mask allows (as rtl::WriteFileBytes replaces a file).
    struct stat st {};
    const mode_t mascara = static_cast<mode_t>(ProcessUmask());
    // With a mask of 027 an existing 0664 file is replaced as 0660, its group bits kept, and a new
    // one gets 0640.
    const mode_t modo = ::stat(destino.c_str(), &st) == 0 ? (st.st_mode & 07777 & ~(mascara & 007)) : (0666 & ~mascara);
    int erro = FErro;
    if (erro == 0 && ::fchmod(FFd, modo) != 0) erro = errno;
    // Flushed before the rename, so that the final name does not come to point at data still
    // waiting to reach the disk.
    if (erro == 0 && ::fsync(FFd) != 0) erro = errno;
    if (::close(FFd) != 0 && erro == 0) erro = errno;
    // A closed number may be reused by another file, so it is forgotten before Descartar could
    // close it again.
    FFd = -1;
    if (erro == 0 && ::rename(FTemporario.c_str(), destino.c_str()) != 0) erro = errno;
    if (erro != 0) {
        ::unlink(FTemporario.c_str());
        FTemporario.clear();
        ErroGravacaoArquivo(FDestino, erro);
    }
    FTemporario.clear();
}

void TArquivoTemporario::Descartar() {
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTemporario.empty()) {
        ::unlink(FTemporario.c_str());
        FTemporario.clear();
    }
}

}  // namespace quarv
