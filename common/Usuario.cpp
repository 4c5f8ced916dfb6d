/*
 * Holds the process-wide current user and access number, resets a user's rights, and passes login
 * data to another reader through a file. GravarArquivo joins the fields, encodes them and writes
 * the file; ConsumirArquivo reads, deletes and decodes it. Both find the file by the session
 * number alone.
 */
#include "common/Usuario.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

namespace quarv {

TUsuario Usuario;
int32_t NumeroAcesso = 0;

// Matricula is kept, because LimparPermissoes carries it over.
void LimparUsuario(TUsuario& usuario) {
    usuario.Codigo = 0;
    usuario.Nome.clear();
    usuario.Master = 0;
    LimparPermissoes(usuario);
}

int32_t ResponsavelUsuario() {
    if (Usuario.Codigo < 0) throw rtl::Exception(MsgCadastrarFuncionario);
    return Usuario.Codigo;
}

void LimparPermissoes(TUsuario& usuario) {
    // Starting from a default-built user means a newly added right is cleared without a change
    // here; a new field that must survive has to be copied below.
    TUsuario limpo;
    limpo.Codigo = usuario.Codigo;
    limpo.Nome = std::move(usuario.Nome);
    limpo.Matricula = std::move(usuario.Matricula);
    limpo.Master = usuario.Master;
    usuario = std::move(limpo);
}

std::string TInfoAcesso::GetTexto() const {
    std::string dataHora;
    if (dataHora_ != 0) {
        // In these formats "nn" is minutes, as "mm" is the month.
        dataHora = rtl::FormatDateTime("dd/mm/yyyy", dataHora_);
        if (rtl::TimeOf(dataHora_) != 0) dataHora += " " + rtl::FormatDateTime("hh:nn:ss", dataHora_);
    }
    return Concatenar({rtl::IntToStr(sessao_), rtl::IntToStr(usuario_), matricula_, senha_, dataHora}, ";");
}

std::string TInfoAcesso::ArquivoAcesso(int32_t sessao) {
    return rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Runtime, true)) + "login" +
           rtl::IntToStr(sessao) + ".qvx";
}

std::string TInfoAcesso::GravarArquivo() const {
    const std::string caminho = ArquivoAcesso(sessao_);
    const std::string linha = CodificarTexto(GetTexto()) + "\r\n";
    // Owner-only from its creation; a link planted under the name is refused.
    int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw rtl::EInOutError("Não foi possível criar o arquivo " + caminho + ": " + std::strerror(errno), errno);
    // The mode given to open counts only when the file is created; a file left from before would
    // keep its old one.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t escrito = 0;
    // write may take only part of the data, so each round goes on from escrito; an interrupted
    // call is repeated.
    while (ok && escrito < linha.size()) {
        ssize_t n = ::write(fd, linha.data() + escrito, linha.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else escrito += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    // Saved now, since close and unlink may overwrite errno before the message is built.
    int erro = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(caminho.c_str());
        throw rtl::EInOutError("Não foi possível gravar o arquivo " + caminho + ": " + std::strerror(erro), erro);
    }
    return caminho;
}

std::string TInfoAcesso::ConsumirArquivo(int32_t sessao) {
    const std::string caminho = ArquivoAcesso(sessao);
    if (!rtl::FileExists(caminho)) return {};
    std::string conteudo = rtl::ReadFileBytes(caminho);
    // Deleting comes before decoding, so an error while decoding does not skip it.
    rtl::DeleteFile(caminho);
    while (!conteudo.empty() && (conteudo.back() == '\n' || conteudo.back() == '\r')) conteudo.pop_back();
    // The line ending was added after encoding, so it had to come off first.
    return DecodificarTexto(conteudo);
}

}  // namespace quarv
