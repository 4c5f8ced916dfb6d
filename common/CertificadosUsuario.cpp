/*
 * Keeps and finds the station's certificates and its file of trusted authorities, in a machine
 * folder owned by a group, with a folder of the account as the alternative.
 * InstalarCertificadoEstacao encodes and seals the bytes before GuardarNaEstacao writes them, and
 * DadosCertificado undoes those steps in reverse, so the two must change together. The account's
 * own folder holds the bytes unsealed, and reads from it skip the decoding. Both folders use the
 * same file name, derived from the serial number.
 */
#include "common/CertificadosUsuario.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
// A serial number as a file name: its hexadecimal digits, in capitals.
std::string NomeArquivo(const std::string& NumeroSerie) {
    // Other characters are dropped, so "1a:2b 3c" and "1A2B3C" both give 1A2B3C.pfx, and no slash
    // or dot of the input reaches the path. A text without hexadecimal digits gives an empty name,
    // which callers test before using it.
    std::string nome;
    for (char c : rtl::UpperCase(rtl::Trim(NumeroSerie)))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) nome += c;
    return nome.empty() ? std::string() : nome + ".pfx";
}

// What an account outside the programs' group is told.
std::string ForaDoGrupo(const std::string& caminho, const std::string& motivo) {
    // The reason is set right after "a conta" and the account's name, so it has to be a clause
    // that goes on from there, such as "não pode lê-lo".
    const std::string grupo = GrupoDaMaquina(), conta = NomeDaConta();
    return "O certificado digital desta estação fica em " + caminho + ", das contas do grupo " + grupo +
           ", e a conta " + conta + " " + motivo + ". Peça ao administrador que inclua a conta no grupo " + grupo +
           " (adduser " + conta + " " + grupo + ", vale a partir do próximo login).";
}
}  // namespace

std::string PastaCertificadosEstacao() {
    // Ends in a slash because callers append the file name directly; GuardarNaEstacao strips it
    // again for chmod.
    return rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig)) +
           PastaFabricante + "/Certificados/";
}

std::string PastaCertificadosUsuario() {
    return rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::UserData)) + PastaFabricante +
           "/Certificados/";
}

namespace {
// Writes the file into the station's store (made the group's, 2770, when
// missing): a new file under a name of its own, renamed over the one it
// replaces (whichever account of the group made that), the group's to read
// and to replace (0660).
void GuardarNaEstacao(const std::string& nome, const std::string& dados) {
    const std::string pasta = PastaCertificadosEstacao();
    const std::string nativo = rtl::ExcludeTrailingPathDelimiter(pasta);
    // A folder that already exists keeps its mode; one made here gets it by chmod, because the
    // mode given at creation is subject to the umask. The leading 2 of 02770 is the setgid bit, by
    // which files created inside take the folder's group instead of the account's.
    if (!rtl::DirectoryExists(pasta)) {
        if (!rtl::ForceDirectories(pasta))
            throw rtl::EInOutError("Não foi possível criar a pasta: " + rtl::SysErrorMessage(errno));
        // The private keys are the group's alone, and stay so for what the
        // next account of the group writes.
        if (::chmod(nativo.c_str(), 02770) != 0) throw rtl::EInOutError(rtl::SysErrorMessage(errno));
    }
    rtl::ReplaceFileBytes(pasta + nome, dados, 0660);
}

const char* const NomeAutoridades = "Autoridades.pem";
}  // namespace

bool PodeGuardarNaEstacao(const std::string& arquivo) {
    std::string pasta = rtl::ToNativePath(rtl::ExtractFileDir(arquivo));
    // Climbs to the nearest folder that exists, since that is where a missing one would have to be
    // created: with Certificados and its parent both missing, the machine folder is the one
    // tested. Errors other than ENOENT end the climb, and so does the root, which is its own
    // parent.
    while (!pasta.empty() && ::access(pasta.c_str(), F_OK) != 0 && errno == ENOENT) {
        const std::string acima = rtl::ExtractFileDir(pasta);
        if (acima == pasta) break;
        pasta = acima;
    }
    // Adding or replacing a name takes write and search rights on the folder, hence both bits.
    return rtl::DirectoryExists(pasta) && ::access(pasta.c_str(), W_OK | X_OK) == 0;
}

std::string InstalarCertificadoEstacao(const std::string& NumeroSerie, const std::string& Pfx) {
    const std::string pasta = PastaCertificadosEstacao();
    const std::string nome = NomeArquivo(NumeroSerie);
    if (nome.empty()) throw rtl::Exception("Certificado sem número de série: não pode ser guardado");
    if (!PodeGuardarNaEstacao(pasta + nome)) {
        // An account outside the group keeps it in its own store, closed to
        // others, and is told that the other accounts do not find it.
        const std::string usuario = PastaCertificadosUsuario();
        // Failures in the account's own folder are caught here so that the one message gives both
        // reasons: why the station's store was refused and why this folder failed too.
        try {
            if (!rtl::ForceDirectories(usuario))
                throw rtl::EInOutError("Não foi possível criar a pasta: " + rtl::SysErrorMessage(errno));
            if (::chmod(rtl::ExcludeTrailingPathDelimiter(usuario).c_str(), 0700) != 0)
                throw rtl::EInOutError(rtl::SysErrorMessage(errno));
            rtl::WriteFileBytes(usuario + nome, Pfx, true);
            if (::chmod((usuario + nome).c_str(), 0600) != 0) throw rtl::EInOutError(rtl::SysErrorMessage(errno));
        } catch (const rtl::Exception& e) {
            throw rtl::Exception(ForaDoGrupo(pasta, "não pode guardá-lo ali") + " Nem na pasta desta conta (" +
                                 usuario + "): " + e.Message());
        }
        // Returned instead of raised, because the certificate was kept, though for this account
        // alone; the caller has to show the text or nobody learns of it.
        return ForaDoGrupo(pasta, "não pode guardá-lo ali: ele fica só para esta conta, em " + usuario +
                                      ", e as outras contas não o encontram");
    }
    // Sealed before anything is written: a key that cannot be made says so.
    const std::string selado = CodificarSegredo(rtl::Base64Encode(Pfx));
    try {
        GuardarNaEstacao(nome, selado);
    } catch (const rtl::Exception& e) {
        throw rtl::Exception("Não foi possível guardar o certificado digital da estação em " + pasta + ": " +
                             e.Message() +
                             ". Escolha a biblioteca OpenSSL em Parâmetros › Fiscal para guardá-lo no banco de dados.");
    }
    return {};
}

std::string ArquivoAutoridadesGuardadas() { return PastaCertificadosEstacao() + NomeAutoridades; }

void InstalarAutoridadesEstacao(const std::string& Arquivo) {
    const std::string pasta = PastaCertificadosEstacao();
    if (!PodeGuardarNaEstacao(pasta + NomeAutoridades))
        throw rtl::Exception(ForaDoGrupo(pasta, "não pode guardar ali as autoridades certificadoras"));
    // Read outside the try, so a chosen file that cannot be read raises its own error and is not
    // reported as a failure to store; the copy already there is untouched.
    const std::string dados = rtl::ReadFileBytes(Arquivo);
    try {
        GuardarNaEstacao(NomeAutoridades, dados);
    } catch (const rtl::Exception& e) {
        throw rtl::Exception("Não foi possível guardar as autoridades certificadoras da estação em " + pasta + ": " +
                             e.Message());
    }
}

void RemoverAutoridadesEstacao() {
    const std::string arquivo = ArquivoAutoridadesGuardadas();
    // A file that is already gone counts as removed, so clearing twice raises nothing.
    if (::unlink(rtl::ToNativePath(arquivo).c_str()) != 0 && errno != ENOENT)
        throw rtl::Exception(
            ForaDoGrupo(PastaCertificadosEstacao(), "não pode tirar dali as autoridades certificadoras"));
}

std::string CertificadoUsuario(const std::string& NumeroSerie) {
    const std::string nome = NomeArquivo(NumeroSerie);
    if (nome.empty()) return {};
    const std::string arquivo = PastaCertificadosUsuario() + nome;
    return rtl::FileExists(arquivo) ? arquivo : std::string();
}

std::string DadosCertificado(const std::string& NumeroSerie, std::string* Origem) {
    const std::string nome = NomeArquivo(NumeroSerie);
    if (nome.empty()) return {};
    const std::string estacao = PastaCertificadosEstacao() + nome;
    // The test that follows relies on errno from this access call, so no call that could change
    // errno may come between them.
    const bool la = ::access(rtl::ToNativePath(estacao).c_str(), F_OK) == 0;
    // A folder this account may not even look into: the account's own
    // store, else it is told.
    if (!la && errno == EACCES) {
        if (const std::string doUsuario = CertificadoUsuario(NumeroSerie); !doUsuario.empty()) {
            if (Origem) *Origem = doUsuario;
            return rtl::ReadFileBytes(doUsuario);
        }
        throw rtl::Exception(ForaDoGrupo(PastaCertificadosEstacao(), "não pode lê-lo"));
    }
    if (la) {
        // The station's file exists from here on, and a failure raises instead of falling back, so
        // a station copy that does not open is not silently exchanged for the account's own.
        // Reading and unsealing have separate handlers because the first points to rights and the
        // second to the key.
        std::string selado;
        try {
            selado = rtl::ReadFileBytes(estacao);
        } catch (const rtl::Exception&) {
            throw rtl::Exception(ForaDoGrupo(estacao, "não pode lê-lo"));
        }
        std::string pfx;
        try {
            pfx = rtl::Base64Decode(DecodificarSegredo(selado));
        } catch (const rtl::Exception& e) {
            throw rtl::Exception("O certificado digital desta estação (" + estacao + ") não abre com a chave das "
                                 "credenciais que esta conta lê: " + e.Message());
        }
        // Set once the bytes are decoded, so a failure leaves the caller's text as it was.
        if (Origem) *Origem = estacao;
        return pfx;
    }
    // Reached when the station's file was not found for a reason other than EACCES.
    const std::string doUsuario = CertificadoUsuario(NumeroSerie);
    if (doUsuario.empty()) return {};
    if (Origem) *Origem = doUsuario;
    return rtl::ReadFileBytes(doUsuario);
}

std::string DadosCertificadoEmpresa(TParametros& par, std::string* Origem) {
    // An empty result means not found and lets the configured file be tried; an exception passes
    // straight through, and that file is then not used.
    std::string dados = DadosCertificado(par.GetNumeroSerieCertificado(), Origem);
    if (!dados.empty()) return dados;
    const std::string arquivo = rtl::ToNativePath(rtl::Trim(par.GetArquivoCertificadoEstacao()));
    if (arquivo.empty() || !rtl::FileExists(arquivo)) return {};
    if (Origem) *Origem = arquivo;
    return rtl::ReadFileBytes(arquivo);
}

}  // namespace quarv
