/*
 * Brings the program up to date by two routes, both of which start a new executable only after its
 * Ed25519 signature has been verified. TAtualizador compares the running version with a file at a
 * configured origin, copies it beside the executable and swaps the two by renaming.
 * ProcurarAtualizacao asks the web service for a version, downloads the offered file to the
 * temporary folder and runs it there. Both share MaiorVersao for the comparison and
 * AssinaturaConfiguradaValida for the check, which expects the signature in a file of the same
 * name plus ".sig". Failures inside their try blocks end in an error dialog and a false result.
 */
#include "common/Atualizador.h"

#include "quarv_chave_atualizacao.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/Progresso.h"
#include "common/ServicosFabricante.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/os/Version.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

constexpr const char* SecaoAtualizador = "Atualizador";

// Splits a version into four numbers, padding with zeros and ignoring a fifth part: "3.10" gives
// 3, 10, 0, 0. A part that is not a number counts as 0.
std::vector<int> Partes(const std::string& v) {
    std::vector<int> p(4, 0);
    size_t inicio = 0;
    // The test on inicio keeps substr within range; after a trailing dot, as in "3.", inicio
    // equals the size and the part reads as empty, so 0.
    for (int i = 0; i < 4 && inicio <= v.size(); ++i) {
        const size_t fim = v.find('.', inicio);
        p[i] = StrToIntDef(Trim(v.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio)), 0);
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    return p;
}

// The progress window of a download: position and size in KB, and the stop
// button, which cancels the transfer. Freed with the object, so that it is
// gone whatever the download's outcome.
class TProgressoDownload {
public:
    explicit TProgressoDownload(const std::string& nome)
        : nome_(nome), janela_(TFProgresso::Inicializar("Baixando " + nome + "...", 0, true)) {}
    ~TProgressoDownload() { ui::Free(janela_); }
    // The object owns janela_ through a raw pointer, so a copy would free the window twice.
    TProgressoDownload(const TProgressoDownload&) = delete;
    TProgressoDownload& operator=(const TProgressoDownload&) = delete;
    // The transfer's callback: false (cancel) once the stop was pressed.
    net::TProgressoHttp Acompanhar() {
        // The callback captures this, so the object must outlive the transfer that calls it.
        return [this](int64_t atual, int64_t total) {
            try {
                // Bytes become whole KB before the cast to int: 2621440 bytes show as 2560.
                const int kbTotal = static_cast<int>(total / 1024), kb = static_cast<int>(atual / 1024);
                // Without a known total the maximum and the status text are left alone and just
                // the position moves.
                if (total > 0 && kbTotal != janela_->MaxValue()) janela_->SetMaxValue(kbTotal);
                if (total > 0) janela_->SetStatus(Format("Baixando %s (%d de %d KB)", {nome_, kb, kbTotal}));
                janela_->SetProgresso(kb);
                return true;
            } catch (const EProcessoInterrompido&) {
                // The stop button's exception is turned into a return value here, so it does not
                // travel through the transfer code.
                return false;
            }
        };
    }

private:
    std::string nome_;
    TFProgresso* janela_;
};

// The station's key file when it names one, else the maker's key built in.
std::string ChavePublicaConfigurada() {
    const std::string arquivo = ValorDaMaquina(SecaoAtualizador, "ChavePublica");
    if (arquivo.empty()) return kChavePublicaAtualizacao;
    // A configured file that is missing yields an empty key, which AssinaturaValida refuses; there
    // is no fallback to the built-in key.
    if (!FileExists(arquivo)) return {};
    return ReadFileBytes(arquivo);
}

}  // namespace

std::string MaiorVersao(const std::string& a, const std::string& b) {
    if (a == b) return {};
    if (a.empty()) return b;
    if (b.empty()) return a;
    const auto pa = Partes(a), pb = Partes(b);
    for (int i = 0; i < 4; ++i) {
        if (pa[i] > pb[i]) return a;
        if (pb[i] > pa[i]) return b;
    }
    return {};
}

// Any failure, from a missing file to an unreadable key, comes back as false. The signature is the
// raw 64 bytes of Ed25519, not a text encoding of them.
bool AssinaturaValida(const std::string& arquivo, const std::string& assinatura, const std::string& chavePublicaPem) {
    if (chavePublicaPem.empty() || assinatura.size() != 64 || !FileExists(arquivo)) return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(chavePublicaPem.data(),
                                                                  static_cast<int>(chavePublicaPem.size())),
                                                  BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                              EVP_PKEY_free);
    // Keys of another type are refused even when their PEM parses, because the rest assumes
    // Ed25519.
    if (!chave || EVP_PKEY_id(chave.get()) != EVP_PKEY_ED25519) return false;
    std::string dados;
    try {
        // OpenSSL offers Ed25519 as a one-shot operation, so the whole file is read into memory
        // instead of being fed in blocks.
        dados = ReadFileBytes(arquivo);
    } catch (const std::exception&) {
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing; naming one makes the
    // call fail.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, chave.get()) != 1) return false;
    // Success is exactly 1; a mismatch gives 0 and other errors may be negative, so the result
    // must not be tested as a plain boolean.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                            reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
}

// The reads here are outside any try, so their exceptions go to the caller; both callers below
// catch them.
bool AssinaturaConfiguradaValida(const std::string& arquivo) {
    const std::string sig = arquivo + ".sig";
    if (!FileExists(sig)) return false;
    return AssinaturaValida(arquivo, ReadFileBytes(sig), ChavePublicaConfigurada());
}

TAtualizador::TAtualizador() : Executavel(os::ProgramFileName()) {
    // Held as a callable, so the version is obtained when AtualizarSistema runs rather than at
    // construction.
    VersaoAtual = [] { return os::GetVersionInfo().Text; };
}

std::string TAtualizador::Origem() const {
    const TIniComum ini;
    return Trim(ini.ReadString(SecaoAtualizador, "Origem", ""));
}

void TAtualizador::SetOrigem(const std::string& origem) {
    TIniComum ini;
    // Stored as given; trimming and conversion to a native path happen on reading.
    ini.WriteString(SecaoAtualizador, "Origem", origem);
    ini.UpdateFile();
}

// An empty result covers both no origin and an origin file that is absent, and AtualizarSistema
// then leaves without a message.
std::string TAtualizador::VersaoOrigem() const {
    const std::string origem = ToNativePath(Origem());
    if (origem.empty() || !FileExists(origem)) return {};
    return os::FileVersionValue(origem, "FileVersion");
}

// True means the new executable is in place and started; this method does not itself end the
// running process.
bool TAtualizador::AtualizarSistema(bool perguntar) {
    const std::string versaoOrigem = Trim(VersaoOrigem());
    if (versaoOrigem.empty()) return false;
    // Equal versions make MaiorVersao return an empty string, which differs from versaoOrigem, so
    // they stop here just as an older origin does.
    if (MaiorVersao(VersaoAtual(), versaoOrigem) != versaoOrigem) return false;
    if (perguntar && ui::MessageDlg(Format("Há uma nova versão disponível (%s). Deseja atualizar agora?", {versaoOrigem}),
                                    ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
        return false;
    const std::string origem = ToNativePath(Origem());
    // The copy sits in the executable's own folder, so the later renames stay within one file
    // system. For "app.bin" the names are "app.bin.new" and "app.old".
    const std::string novo = Executavel + ".new";
    const std::string antigo = ChangeFileExt(Executavel, ".old");
    try {
        // The copy is checked, not the origin: what is started is what was checked.
        DeleteFile(novo);
        if (!CopyFile(origem, novo, true))
            throw EInOutError("Não foi possível copiar " + origem + ": " + SysErrorMessage(errno));
        // An origin without a signature gets an empty one, which fails the 64-byte test and so is
        // refused like a wrong signature.
        WriteFileBytes(novo + ".sig", FileExists(origem + ".sig") ? ReadFileBytes(origem + ".sig") : std::string());
        const bool assinado = AssinaturaConfiguradaValida(novo);
        DeleteFile(novo + ".sig");
        if (!assinado) {
            DeleteFile(novo);
            throw Exception("A nova versão não tem uma assinatura válida do fabricante e não será instalada.");
        }
        ::chmod(novo.c_str(), 0755);
        if (FileExists(antigo)) DeleteFile(antigo);
        if (!RenameFile(Executavel, antigo))
            throw EInOutError("Não foi possível renomear " + Executavel + ": " + SysErrorMessage(errno));
        if (!RenameFile(novo, Executavel)) {
            // Saved first, because the rename that restores the old program may overwrite errno.
            const int erro = errno;
            RenameFile(antigo, Executavel);   // the station keeps its program
            throw EInOutError("Não foi possível instalar " + Executavel + ": " + SysErrorMessage(erro));
        }
        os::StartProgram(Executavel, {});
        return true;
    } catch (const std::exception& e) {
        DeleteFile(novo);
        ui::MessageDlg(Format("Erro na atualização\r\rMensagem: %s", {std::string(e.what())}), ui::mtError, ui::mbOK);
        return false;
    }
}

// Returns true once the downloaded program has been started. The interativo flag affects just the
// "already up to date" message; the question and the errors appear either way.
bool ProcurarAtualizacao(const TDadosSobre& dados, const std::string& versaoDesejada, bool interativo) {
    const std::string versaoPrograma = dados.VersaoPrograma.empty() ? os::GetVersionInfo().Text : dados.VersaoPrograma;
    const size_t ponto = versaoDesejada.find('.');
    std::vector<std::pair<std::string, std::string>> campos = {
        {"VERSAO_MAIOR", versaoDesejada.substr(0, ponto)},
        {"VERSAO_MENOR", ponto == std::string::npos ? std::string() : versaoDesejada.substr(ponto + 1)},
        {"NOME_SISTEMA", LerInfoVersao("", "ProductName")},
        {"CNPJ", SomenteNumeros(dados.CNPJCPF)},
        {"NOME_USUARIO", dados.NomeUsuario},
        {"VERSAO", versaoPrograma}};
    if (!dados.BancoDados.empty()) {
        campos.emplace_back("BANCO_DADOS", dados.BancoDados);
        campos.emplace_back("TAMANHO_DADOS", IntToStr(dados.TamanhoMB));
    }
    campos.emplace_back("TERMINAIS_ATIVOS", IntToStr(dados.TerminaisAtivos));
    campos.emplace_back("USUARIOS_ATIVOS", IntToStr(dados.UsuariosAtivos));
    try {
        net::THttpRequest r;
        r.Method = "POST";
        r.Url = UrlServicoWeb("/ws/TRWS_UltimaVersao3.php");
        r.SetForm(campos);
        const net::THttpResponse resposta = ClienteServicosWeb().Execute(r);
        if (!resposta.Ok()) throw net::ENetError(Format("HTTP %d %s", {resposta.StatusCode, resposta.StatusText}),
                                                 net::TTipoFalhaRede::Outro);
        const std::string texto = Trim(resposta.Body);
        const std::string marca = "\"VERSAO\":\"";
        std::string oferecida;
        // The version is cut from the raw text before any JSON parsing, so a reply without this
        // exact marker leaves oferecida empty and counts as no update, not as an error.
        if (const size_t p = texto.find(marca); p != std::string::npos) {
            const size_t inicio = p + marca.size();
            oferecida = texto.substr(inicio, texto.find('"', inicio) - inicio);
        }
        // An empty offer loses to the program's version, so it takes the same exit as an older
        // one.
        const std::string maior = MaiorVersao(oferecida, versaoPrograma);
        if (maior.empty() || maior == versaoPrograma) {
            if (interativo) ui::MessageDlg("Você já tem a última versão disponível", ui::mtInformation, ui::mbOK);
            return false;
        }
        if (ui::MessageDlg("Há uma atualização disponível " + oferecida + "\r\rDeseja atualizar agora?",
                           ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
            return false;
        // The first and last characters are dropped before parsing, which turns an array of one
        // object, [{...}], into the object itself.
        const json::TJSONObject objeto =
            json::TJSONObject::Parse(texto.size() >= 2 ? std::string_view(texto).substr(1, texto.size() - 2) : "");
        const std::string endereco = EnderecoServicosWeb() + objeto.GetString("URL");
        const std::string nome = endereco.substr(endereco.rfind('/') + 1);
        // The name is joined to the temporary folder, and these three values would designate a
        // folder instead of a file in it.
        if (nome.empty() || nome == "." || nome == "..") throw Exception("Endereço de download inválido: " + endereco);
        const std::string arquivo = IncludeTrailingPathDelimiter(GetTempDir()) + nome;
        net::THttpResponse baixado;
        try {
            // Lives just for this block, so the progress window is gone before the handlers or any
            // later dialog run.
            TProgressoDownload progresso(nome);
            baixado = ClienteServicosWeb().Download(endereco, arquivo, progresso.Acompanhar());
        } catch (const net::ENetError& e) {
            // Stopping the download is the user's choice and ends quietly; other network failures
            // go on to the outer handler and its dialog.
            if (e.Tipo == net::TTipoFalhaRede::Cancelado) return false;   // the user stopped it
            throw;
        }
        if (!baixado.Ok()) throw net::ENetError(Format("HTTP %d ao baixar %s", {baixado.StatusCode, nome}),
                                                net::TTipoFalhaRede::Outro);
        baixado = ClienteServicosWeb().Download(endereco + ".sig", arquivo + ".sig");
        if (!baixado.Ok() || !AssinaturaConfiguradaValida(arquivo)) {
            DeleteFile(arquivo);
            DeleteFile(arquivo + ".sig");
            ui::MessageDlg("O arquivo baixado não tem uma assinatura válida do fabricante e não será executado.",
                           ui::mtError, ui::mbOK);
            return false;
        }
        // This optional callback gets the file after its signature has been accepted and before it
        // starts; an exception from it prevents the start.
        if (dados.ArmazenarAtualizacao) dados.ArmazenarAtualizacao(arquivo, oferecida);
        ::chmod(arquivo.c_str(), 0755);
        os::StartProgram(arquivo, {"/silent", "/run"}, GetTempDir());
        return true;
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return false;
    }
}

}  // namespace quarv
