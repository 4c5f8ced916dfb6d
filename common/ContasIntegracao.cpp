/*
 * Reads the e-mail, PIX and boleto settings from dotted configuration keys into records, and
 * writes the PIX and boleto ones back. A prefix built from the account's identity selects the set
 * of keys, and reader and writer must build the same one. Secrets are opened while reading and
 * sealed again while writing, so the records hold them in the clear. E-mail records stay in a list
 * owned here, while PIX and boleto records belong to the caller.
 */
#include "common/ContasIntegracao.h"

#include <deque>
#include <random>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace rtl;

namespace {
// Turns the output parameter of LerConfiguracao into a result. With gravar false a missing key
// just answers padrao, as the PIX and boleto readers want.
std::string Ler(const std::string& nome, const std::string& padrao, int tipo, bool gravar, db::TIBDatabase* bd) {
    std::string valor;
    LerConfiguracao(nome, padrao, gravar, valor, bd, tipo);
    return valor;
}
void Gravar(const std::string& nome, const rtl::Variant& valor, int tipo, const rtl::Variant& padrao,
            db::TIBDatabase* bd) {
    GravarConfiguracao(nome, tipo, valor, bd, false, padrao);
}

// The list owns the records through pointers and nothing is removed from it, so an address handed
// out stays good as the list grows.
std::deque<std::unique_ptr<TContaEmail>>& Contas() {
    static std::deque<std::unique_ptr<TContaEmail>> c;
    return c;
}

std::string PrefixoPIX(int codConta) { return "contas.integracao_pix." + IntToStr(codConta) + "."; }
// All four parts identify one registration: account 3, wallet "17", padrao 1 and agreement "12345"
// give "contas.integracao_boleto.3_17_1_12345.".
std::string PrefixoBoleto(int codConta, const std::string& carteira, int padrao, const std::string& convenio) {
    return Format("contas.integracao_boleto.%d_%s_%d_%s.", {codConta, carteira, padrao, convenio});
}
}  // namespace

TContaEmail* GetContasEmail(int index, db::TIBDatabase* bd) {
    if (LerConfiguracaoBool("email.conta_unica", true, true, bd)) index = 0;
    // The number follows either stem: index 2 reads "email.smtp.2.port" and "email.2.nome", while
    // index 0 reads "email.smtp.port" and "email.nome".
    const std::string p = index > 0 ? IntToStr(index) + "." : "";
    auto c = std::make_unique<TContaEmail>();
    c->Email = Ler("email.smtp." + p + "email", "", 4, true, bd);
    c->NomeUsuarioSMTP = Ler("email.smtp." + p + "username", "", 4, true, bd);
    // Unlike the PIX and boleto secrets, a password without a marker is taken as text of the older
    // codec and decoded, not returned as it stands.
    c->SenhaSMTP = DecodificarSenhaArmazenada(Ler("email.smtp." + p + "password", "", 4, true, bd));
    c->ServidorSMTP = Ler("email.smtp." + p + "servername", "", 4, true, bd);
    c->PortaSMTP = LerConfiguracaoInt("email.smtp." + p + "port", 25, true, bd);
    c->UsarSSL = LerConfiguracaoBool("email.smtp." + p + "SSL", false, true, bd);
    c->UsarTLS = LerConfiguracaoBool("email.smtp." + p + "TLS", false, true, bd);
    // (a limit that is no number is the default one, never none at all)
    c->LimiteUpload =
        StrToInt64Def(Trim(Ler("email.smtp." + p + "limite_upload", "10000000", 4, true, bd)), 10000000);
    c->Nome = Ler("email." + p + "nome", "", 4, true, bd);
    c->UsarThread = LerConfiguracaoBool("email." + p + "usar_thread", false, true, bd);
    c->Timeout = LerConfiguracaoInt("email." + p + "timeout", 5000, true, bd);
    c->ReplyTo = Ler("email." + p + "replyto", "", 4, true, bd);
    Contas().push_back(std::move(c));
    return Contas().back().get();
}

// ---- Credential files -----------------------------------------------------------

TArquivosCredenciais::~TArquivosCredenciais() {
    // The folder goes with every file in it, so a path from Caminho must not be used once the
    // record is gone. An empty name means that no file was ever asked for.
    if (!pasta_.empty()) DeleteTree(pasta_);
}

// The certificate and the private key each remember their own path but share one folder. Both are
// checked on disk at each call, so a file or folder removed meanwhile is made again.
std::string TArquivosCredenciais::Caminho(std::string& lembrado, const std::string& texto) {
    if (!lembrado.empty() && FileExists(lembrado)) return lembrado;
    if (pasta_.empty() || !DirectoryExists(pasta_)) pasta_ = os::PrivateTempFolder("credenciais");
    static std::random_device semente;
    std::mt19937 gerador(semente());
    // Both ends are included: 0 gives 'A' and 24 gives 'Y'.
    std::uniform_int_distribution<int> letra(0, 'Y' - 'A');
    std::string nome = "QV";
    for (int i = 0; i < 8; ++i) nome += static_cast<char>('A' + letra(gerador));
    // The file is made owner-only before the text goes in.
    const std::string arquivo = CreateTempFile(pasta_, nome, ".dat");
    WriteFileBytes(arquivo, texto);
    // Remembered only after the write has succeeded; if it throws, the next call does not take the
    // failed file for a good one.
    lembrado = arquivo;
    return lembrado;
}

// A sealed secret that no key of this station opens raises here, and the caller then gets no
// record at all instead of one with a blank secret.
void TConfiguracaoIntegracao::lerCredenciais(const std::string& p, db::TIBDatabase* bd) {
    ChavePIX = Ler(p + "chave_pix", "", 4, false, bd);
    ClientID = Ler(p + "client_id", "", 4, false, bd);
    ClientSecret = DecodificarSegredo(Ler(p + "client_secret", "", 4, false, bd));
    AccessKey = DecodificarSegredo(Ler(p + "access_key", "", 4, false, bd));
    ChavePrivada = DecodificarSegredo(Ler(p + "chave_privada", "", 4, false, bd));
    Certificado = Ler(p + "certificado", "", 4, false, bd);
}

// An empty secret stays empty when coded, so it still equals the default passed with it. Any other
// is sealed with a new random IV, so its stored text differs at each save even when the secret is
// the same.
void TConfiguracaoIntegracao::gravarCredenciais(const std::string& p, db::TIBDatabase* bd) const {
    quarv::Gravar(p + "chave_pix", rtl::Variant(ChavePIX), 4, rtl::Variant(std::string()), bd);
    quarv::Gravar(p + "client_id", rtl::Variant(ClientID), 4, rtl::Variant(std::string()), bd);
    quarv::Gravar(p + "client_secret", rtl::Variant(CodificarSegredo(ClientSecret)), 4, rtl::Variant(std::string()), bd);
    quarv::Gravar(p + "access_key", rtl::Variant(CodificarSegredo(AccessKey)), 4, rtl::Variant(std::string()), bd);
    quarv::Gravar(p + "chave_privada", rtl::Variant(CodificarSegredo(ChavePrivada)), 4, rtl::Variant(std::string()), bd);
    quarv::Gravar(p + "certificado", rtl::Variant(Certificado), 4, rtl::Variant(std::string()), bd);
}

// ---- PIX --------------------------------------------------------------------------

std::unique_ptr<TConfiguracaoPIX> GetConfiguracaoPIX(int codConta, db::TIBDatabase* bd) {
    auto r = std::make_unique<TConfiguracaoPIX>();
    const std::string p = PrefixoPIX(codConta);
    // The stored number is the position in TPSP, with 0 for pspNenhum; new providers go at the end
    // of the enum, or saved accounts would change provider.
    r->PSP = static_cast<TPSP>(LerConfiguracaoInt(p + "psp", 0, false, bd));
    r->VersaoAPI = LerConfiguracaoInt(p + "versao_api", 1, false, bd);
    r->Expiracao = LerConfiguracaoInt(p + "expiracao", 3600, false, bd);
    r->Timeout = LerConfiguracaoInt(p + "timeout", 5000, false, bd);
    r->lerCredenciais(p, bd);
    r->CertificadoCSR = Ler(p + "certificado_csr", "", 4, false, bd);
    return r;
}

void ConferirPIXSemPSP(int codConta, const std::string& forma, db::TIBDatabase* bd) {
    std::unique_ptr<TConfiguracaoPIX> c = GetConfiguracaoPIX(codConta, bd);
    // Either a PSP or a key that is not blank lets the payment through. The whole record has been
    // read by now, so a secret that cannot be opened stops the check with its own error.
    if (c->PSP != pspNenhum || !rtl::Trim(c->ChavePIX).empty()) return;
    throw rtl::Exception(rtl::Format(
        "Pagamento PIX em %s: a conta %d não tem integração com um PSP nem a chave PIX da loja, e o PIX não pode "
        "ser recebido. No QUARVERP, em Cadastros -> Contas, botão \"Integração PIX\" da conta, escolha o PSP ou, "
        "para receber na chave PIX da loja, deixe o PSP \"(nenhum)\" e informe a chave",
        {rtl::Trim(forma), codConta}));
}

// The defaults given here (0, 1, 3600, 5000) repeat those of GetConfiguracaoPIX; change them in
// both places.
void TConfiguracaoPIX::Gravar(int codConta, db::TIBDatabase* bd) const {
    const std::string p = PrefixoPIX(codConta);
    // The quarv:: is needed: inside the class, the plain name finds this method and hides the
    // helper.
    quarv::Gravar(p + "psp", rtl::Variant(static_cast<int>(PSP)), 0, rtl::Variant(0), bd);
    quarv::Gravar(p + "versao_api", rtl::Variant(VersaoAPI), 0, rtl::Variant(1), bd);
    quarv::Gravar(p + "expiracao", rtl::Variant(Expiracao), 0, rtl::Variant(3600), bd);
    quarv::Gravar(p + "timeout", rtl::Variant(Timeout), 0, rtl::Variant(5000), bd);
    gravarCredenciais(p, bd);
    quarv::Gravar(p + "certificado_csr", rtl::Variant(CertificadoCSR), 4, rtl::Variant(std::string()), bd);
}

// ---- Boleto -----------------------------------------------------------------------

std::unique_ptr<TConfiguracaoBoleto> GetConfiguracaoBoleto(int codConta, const std::string& carteira, int padrao,
                                                           const std::string& convenio, db::TIBDatabase* bd) {
    auto r = std::make_unique<TConfiguracaoBoleto>();
    const std::string p = PrefixoBoleto(codConta, carteira, padrao, convenio);
    // This "psp" counts positions in TBancoCobranca, not in TPSP: past the first entries the same
    // number names different banks in the two lists.
    r->BancoCobranca = static_cast<TBancoCobranca>(LerConfiguracaoInt(p + "psp", 0, false, bd));
    r->VersaoAPI = LerConfiguracaoInt(p + "versao_api", 1, false, bd);
    r->VinculadoPIX = LerConfiguracaoBool(p + "vinculado_pix", false, true, bd);
    r->Timeout = LerConfiguracaoInt(p + "timeout", 5000, false, bd);
    r->lerCredenciais(p, bd);
    return r;
}

// The record does not remember where it was read from. Saving with another wallet or agreement
// writes a second set of keys and leaves the first as it was.
void TConfiguracaoBoleto::Gravar(int codConta, const std::string& carteira, int padrao,
                                 const std::string& convenio, db::TIBDatabase* bd) const {
    const std::string p = PrefixoBoleto(codConta, carteira, padrao, convenio);
    quarv::Gravar(p + "psp", rtl::Variant(static_cast<int>(BancoCobranca)), 0, rtl::Variant(0), bd);
    quarv::Gravar(p + "versao_api", rtl::Variant(VersaoAPI), 0, rtl::Variant(1), bd);
    // Written as the number 1 or 0 under type 0, like the other numeric settings; 0 matches the
    // false that the reader takes as default.
    quarv::Gravar(p + "vinculado_pix", rtl::Variant(VinculadoPIX ? 1 : 0), 0, rtl::Variant(0), bd);
    quarv::Gravar(p + "timeout", rtl::Variant(Timeout), 0, rtl::Variant(5000), bd);
    gravarCredenciais(p, bd);
}

}  // namespace quarv
