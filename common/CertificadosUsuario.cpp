#include "common/CertificadosUsuario.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
// A serial number as a file name: its hexadecimal digits, in capitals.
std::string NomeArquivo(const std::string& NumeroSerie) {
    std::string nome;
    for (char c : rtl::UpperCase(rtl::Trim(NumeroSerie)))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) nome += c;
    return nome.empty() ? std::string() : nome + ".pfx";
}
}  // namespace

std::string PastaCertificadosUsuario() {
    return rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::UserData)) + PastaFabricante +
           "/Certificados/";
}

void InstalarCertificadoUsuario(const std::string& NumeroSerie, const std::string& Pfx) {
    const std::string pasta = PastaCertificadosUsuario();
    const std::string nome = NomeArquivo(NumeroSerie);
    if (nome.empty()) throw rtl::Exception("Certificado sem número de série: não pode ser guardado");
    try {
        if (!rtl::ForceDirectories(pasta))
            throw rtl::EInOutError("Não foi possível criar a pasta: " + rtl::SysErrorMessage(errno));
        // The private keys are the user's alone.
        if (::chmod(rtl::ExcludeTrailingPathDelimiter(pasta).c_str(), 0700) != 0)
            throw rtl::EInOutError(rtl::SysErrorMessage(errno));
        rtl::WriteFileBytes(pasta + nome, Pfx, true);
        if (::chmod((pasta + nome).c_str(), 0600) != 0) throw rtl::EInOutError(rtl::SysErrorMessage(errno));
    } catch (const rtl::Exception& e) {
        throw rtl::Exception("Não foi possível guardar o certificado digital no repositório de certificados deste "
                             "usuário (" + pasta + "): " + e.Message() +
                             ". Escolha a biblioteca OpenSSL em Parâmetros › Fiscal para guardá-lo no banco de dados.");
    }
}

std::string CertificadoUsuario(const std::string& NumeroSerie) {
    const std::string nome = NomeArquivo(NumeroSerie);
    if (nome.empty()) return {};
    const std::string arquivo = PastaCertificadosUsuario() + nome;
    return rtl::FileExists(arquivo) ? arquivo : std::string();
}

std::string ArquivoCertificadoEmpresaUsuario(TParametros& par) {
    const std::string doUsuario = CertificadoUsuario(par.GetNumeroSerieCertificado());
    if (!doUsuario.empty()) return doUsuario;
    const std::string estacao = rtl::ToNativePath(rtl::Trim(par.GetArquivoCertificadoEstacao()));
    return !estacao.empty() && rtl::FileExists(estacao) ? estacao : std::string();
}

}  // namespace quarv
