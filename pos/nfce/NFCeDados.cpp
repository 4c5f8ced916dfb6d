/*
 * Prepares a sale's NFC-e: it sets up the fiscal component for model 65, judges the certificate,
 * reads the tax settings and computes the tax values of sale items. The constructor runs these
 * steps in order, and the item methods depend on FItens, which LerConfiguracoes fills. Item values
 * build on each other: net value, ICMS base, ICMS value, then the PIS and COFINS base, rate and
 * value, which Totais adds up. The two exigir methods throw when a sale's note must not be issued.
 */
#include "pos/nfce/NFCeDados.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Conectividade.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"

namespace quarv::pdv {

using rtl::Currency;

// The result indexes the 12 entries of CFOP_ST, so it must stay within 0 to 11. "00" to "10" give
// their number and "99" gives 11; anything else, such as "5" or "12", gives 0.
int StrToTipoProduto(const std::string& codigo) {
    const std::string c = rtl::Trim(codigo);
    if (c == "99") return 11;
    if (c.size() == 2 && std::isdigit(static_cast<unsigned char>(c[0])) && std::isdigit(static_cast<unsigned char>(c[1]))) {
        const int v = std::stoi(c);
        if (v <= 10) return v;
    }
    return 0;
}

Currency ArredondarNFCe(Currency v) {
    // value / 0.01, plus or minus 0.5, truncated: whole cents of the raw value.
    const int64_t raw = v.Raw();
    // Raw counts ten-thousandths, and halves round away from zero: 10.1250 is raw 101250, which
    // gives 1013 cents, and -10.1250 gives -1013.
    const int64_t centavos = raw >= 0 ? (raw + 50) / 100 : (raw - 50) / 100;
    return Currency::FromRaw(centavos * 100);
}

namespace {

// The value passes through Currency first, so it is already held to four decimals when it is
// rounded to cents.
Currency ArredondarDouble(double v) { return ArredondarNFCe(Currency::FromDoubleHalfUp(v)); }

// Drops the leading origin digit: "060" gives "60". A code shorter than 3 characters gives an
// empty text, which matches none of the CST lists below.
std::string CST(const TItemVendaNFCe& i) { return rtl::Trim(i.ICMS_CST).size() >= 3 ? rtl::Trim(i.ICMS_CST).substr(1, 2) : std::string(); }

bool Em(const std::string& v, std::initializer_list<const char*> lista) {
    for (const char* l : lista)
        if (v == l) return true;
    return false;
}

// Net value of the item, the starting point of the ICMS, ISS, PIS and COFINS bases.
Currency Liquido(const TItemVendaNFCe& i) { return i.VALOR_TOTAL - i.VALOR_DESCONTO; }

// a × b / 100 in money, brought back with four decimals.
Currency Percentual(Currency base, double taxa) { return base * (taxa / 100.0); }

}  // namespace

// ---- Set-up -------------------------------------------------------------------------------

TDMNFCe::TDMNFCe(db::TIBDatabase* bd)
    : FBanco(bd ? bd : GetBancoDados()), FParametros(std::make_unique<TParametros>(FBanco)) {
    // station's clock: the instant in UTC a certificate's end is compared with
    Agora = [] { return rtl::UnixToDateTime(static_cast<int64_t>(std::time(nullptr))); };
    // Waits at least 1000, however small the configured time-out is.
    TestarConexao = [this](const std::string& url) {
        return net::TestarConexaoURL(url, std::max(1000, FParametros->GetNFeTimeout()));
    };
    // Stays unset here unless the local connection is already open.
    if (DMDados && DMDados->ConexaoLOCAL.Connected()) BancoCartoes = &DMDados->ConexaoLOCAL;
    // Must exist before ConfigurarNFe, because NFE() reaches the component through it. It has no
    // owner, so the destructor frees it.
    FNotas = ui::New<TDMNotasFiscais>(nullptr, FBanco, true);
    // Whatever signs the counter's notes judges the certificate on its clock.
    FNotas->Agora = [this] { return Agora(); };
    // The certificate check reads the component's SSL, so the certificate has to be configured
    // first.
    ConfigurarNFe();
    VerificarCertificado();
    LerConfiguracoes();
}

TDMNFCe::~TDMNFCe() { ui::Free(FNotas); }

TDMNotasFiscais& TDMNFCe::Notas() { return *FNotas; }
TREZoNFe& TDMNFCe::NFE() { return FNotas->NFE(); }

std::string TDMNFCe::Configuracao(const std::string& chave, const std::string& padrao) {
    std::string v;
    LerConfiguracao(chave, padrao, true, v, FBanco);
    return v;
}

void TDMNFCe::Log(const std::string& texto) {
    // Without DMDados the text is dropped.
    if (DMDados) DMDados->GravarLog(texto);
}

void TDMNFCe::ConfigurarNFe() {
    // The issuing module set the component up from the company's settings
    // (certificate, CSC, state, time-out, folders, responsible): the NFC-e
    // takes model 65 and its versions.
    TREZoNFe& nfe = NFE();
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    // The point of sale's QR code starts from version 3.
    ConfigurarVersaoNFe(nfe, FBanco, veqr300);
    auto& cert = nfe.Configuracoes().Certificados();
    // The path from the station's configuration is a fallback, used only when neither certificate
    // bytes nor a file have been set.
    if (cert.DadosPFX().empty() && cert.ArquivoPFX().empty())
        cert.SetArquivoPFX(Configuracoes().NFCe_CaminhoCertificado());
    // Expiry is judged by CertificadoValido on the Agora clock instead.
    nfe.Configuracoes().Certificados().VerificarValidade = false;
}

void TDMNFCe::LerConfiguracoes() {
    // One CFOP per product type, indexed by the result of StrToTipoProduto; a setting that is not
    // a number falls back to 5405.
    for (int t = 0; t < 12; ++t)
        FItens.CFOP_ST[t] = rtl::StrToIntDef(Configuracao("notafiscal.cfop_st_" + std::to_string(t), "5405"), 5405);
    FURLVerificacao = Configuracao("nfce.urls_verificacao", "");
    FImprimirVendedorDANFE = LerConfiguracaoBool("pdv.danfce.imprimir_vendedor", true, true, FBanco);
    FItens.CSOSNIsencao = Configuracao("nfce.csosn.isencao", "103");
    FItens.CSOSNNaoTributado = Configuracao("nfce.csosn.nao_tributado", "400");
    FItens.PermitirCSOSNIncompativel = LerConfiguracaoBool("nfce.permitir_csosn_incompativel", false, true, FBanco);
    FNCMGenerico = Configuracao("nfce.ncm_generico", "99999999");
    FNCMGenericoEValido = LerConfiguracaoBool("nfce.ncm_generico.valido", false, true, FBanco);
    // Reading the settings again also ends a forced offline contingency and clears its reason.
    FForcarContingenciaOffLine = false;
    FMotivoContingenciaOffline.clear();
    FRecalcularValorUnitarioNFe = LerConfiguracaoBool("notafiscal.recalcular_valor_unitario_nfe", true, true, FBanco);
    // Kept in FItens so that computing an item does not go back to the parameters; a changed
    // parameter takes effect when this method runs again.
    FItens.AbaterICMSBaseCalcPISCofins = FParametros->GetAbaterICMSBaseCalcPISCofins();
    FItens.AliqPIS = FParametros->GetPIS();
    FItens.AliqCOFINS = FParametros->GetCOFINS();
    FItens.ConverterCST_ST_CF = LerConfiguracaoBool("impostos.icms.st.consumidor_final", true, true, FBanco);
    FItens.ConverterCST_ICMS_NC =
        LerConfiguracaoBool("impostos.icms.converter_cst_nao_contribuinte", true, true, FBanco);
    FItens.CRT = FParametros->GetCRT();
}

// Finds the end of the certificate and warns about it at most once a day. It starts from "valid,
// end unknown" and stays there when the certificate gives an error and no validity is stored.
void TDMNFCe::VerificarCertificado() {
    FCertificadoValido = true;
    FVencimentoCertificado = 0;
    const rtl::TDateTime guardada = FParametros->GetValidadeCertificadoDigitalNfe();
    // The certificate ends at an instant (UTC); the days are the shop's, on
    // its state's clock, whatever zone the station or the server keeps.
    const std::string uf = FParametros->GetUF();
    const TTimeZoneConf fuso;
    auto naLoja = [&](rtl::TDateTime utc) { return DataHoraUTCNoFuso(utc, uf, fuso); };
    std::string erro;
    const rtl::TDateTime vencimento = FimDoCertificado(NFE().SSL(), guardada, uf, fuso, &erro);
    // Without a stored validity there is nothing to check it by.
    if (!erro.empty() && guardada <= 0) return;
    // With a stored validity an error is only logged, and the end that FimDoCertificado returned
    // is still used.
    if (!erro.empty()) Log(rtl::Format("ValidarCertificado: %s", {erro}));
    FVencimentoCertificado = vencimento;
    // Refreshes FCertificadoValido, which the count of remaining days reads below.
    CertificadoValido();
    // The emission goes by the certificate's end; the warning needs a stored validity.
    if (guardada <= 0) return;
    const rtl::TDateTime agora = Agora();
    const rtl::TDateTime hoje = std::floor(naLoja(agora));
    // Whole calendar days, so one ending later today has 0 left and still gets the "about to
    // expire" text. An expired one is forced to -1, even if it ended earlier today, so that the
    // expired text is chosen.
    const int diasRestantes =
        FCertificadoValido ? static_cast<int>(std::floor(naLoja(vencimento)) - hoje) : -1;
    rtl::TCustomIniFile& ini = GetIniFile();
    const rtl::TDateTime ultimo = ini.ReadDate("Avisos", "UltimoAvisoValidadeCertificado", 0);
    // A warning was already given today.
    if (std::floor(hoje) - std::floor(ultimo) < 1) return;
    std::string msg;
    // The comparison in the second branch is strict: with the default of 15, the warning starts at
    // 14 days left.
    if (diasRestantes < 0) {
        msg = "O certificado digital expirou! Nenhuma NFC-e pode ser emitida com ele, nem em contingência: as "
              "vendas ficam com a NFC-e pendente, emitida na próxima abertura do PDV com o novo certificado.\r\r"
              "Acesse o QUARV e carregue um novo certificado digital";
    } else if (diasRestantes <
               rtl::StrToIntDef(Configuracao("nfe.certificado_digital.dias_aviso_validade", "15"), 15)) {
        msg = rtl::Format("O certificado digital em uso está prestes a expirar. %d dias restantes", {diasRestantes});
    }
    if (msg.empty()) return;
    // Recorded only when there is a message, so a day without one does not use up the daily
    // warning.
    ini.WriteDate("Avisos", "UltimoAvisoValidadeCertificado", std::floor(hoje));
    ini.UpdateFile();
    ui::MessageDlg(msg, ui::mtWarning, ui::mbOK);
}

// Judged again at each call, since the certificate can expire while the program stays open; the
// field keeps the latest answer.
bool TDMNFCe::CertificadoValido() {
    FCertificadoValido = !CertificadoExpirado(FVencimentoCertificado, Agora());
    return FCertificadoValido;
}

// Guard to call before issuing: it returns silently or throws a message that names the sale and
// when the certificate expired.
void TDMNFCe::exigirCertificadoValido(int Numero) {
    if (CertificadoValido()) return;
    throw rtl::Exception(rtl::Format(
        "%s: a NFC-e da venda %d não foi emitida (a SEFAZ recusa a nota assinada com ele, também em contingência)."
        "\r\rAcesse o QUARV e carregue um novo certificado digital; a NFC-e será emitida na próxima abertura do PDV.",
        {CertificadoExpirouEm(FVencimentoCertificado, FParametros->GetUF(), TTimeZoneConf()), Numero}));
}

// Guard against a CST 03 item whose rate per unit is not positive. It throws for the first one
// found, checking PIS before COFINS; items with INCIDENCIA "2" are passed over.
void TDMNFCe::exigirAliquotaPorUnidade(int Numero) {
    for (const TItemVendaNFCe& i : ItensVenda(Numero)) {
        if (i.INCIDENCIA == "2") continue;
        for (const bool pis : {true, false}) {
            if (rtl::Trim(pis ? i.PIS_CST : i.COFINS_CST) != "03" ||
                (pis ? AliquotaPISItem(i) : AliquotaCOFINSItem(i)) > 0)
                continue;
            const char* imposto = pis ? "do PIS" : "da COFINS";
            throw rtl::Exception(rtl::Format(
                "O produto %s tem o CST 03 %s (alíquota por unidade de medida) sem a alíquota em reais por unidade: "
                "a NFC-e da venda %d não foi emitida.\r\rInforme a alíquota %s em reais por unidade do produto; a "
                "NFC-e será emitida na próxima abertura do PDV.",
                {rtl::Trim(i.PRODUTO), imposto, Numero, imposto}));
        }
    }
}

void TDMNFCe::VerificarDiretorios() {
    const auto& arq = NFE().Configuracoes().Arquivos();
    // Nothing is written when saving is off, so the folders are not needed.
    if (!arq.Salvar) return;
    for (const std::string& pasta : {arq.PathNFe, arq.PathInu, arq.PathEvento, arq.PathSalvar()})
        CriarPastaGravavel(pasta);
}

std::string TDMNFCe::MascaraVersao() const {
    return FNotas->NFE().Configuracoes().Geral().VersaoDF() == ve200 ? "0000;0" : "00.00;0";
}

std::string TDMNFCe::AjustarGTIN(const std::string& GTIN) const {
    const std::string g = rtl::Trim(GTIN);
    // Layouts after 3.10 want this literal for a product without a code; for earlier ones the
    // field stays empty.
    if (g.empty() && FNotas->NFE().Configuracoes().Geral().VersaoDF() > ve310) return "SEM GTIN";
    return g;
}

// ---- Sale-item tax values -----------------------------------------------------------------

int TDMNFCe::CFOPItem(const TItemVendaNFCe& i, const std::string& CSTICMS) const {
    // The zero padding matters: StrToTipoProduto accepts two characters, so TIPO 4 must arrive as
    // "04".
    const int t = StrToTipoProduto(rtl::Format("%2.2d", {i.TIPO}));
    const std::string cst = CSTICMS.size() >= 3 ? CSTICMS.substr(1, 2) : std::string();
    // Fuel is decided first, whatever the CST.
    if (i.COMBUSTIVEL) return (t == 1 || (t >= 3 && t <= 6)) ? 5653 : 5656;
    const bool st = cst == "30" || cst == "60";
    if (t == 2 || t == 7 || t == 10 || t == 11) return 5949;
    if (t == 8) return 5551;
    if (t == 9) return 5433;
    // Types 0, 1 and 3 to 6 get this far. Type 4 with CST "060" takes CFOP_ST[4]; with "000" it
    // takes 5101.
    if (st) return FItens.CFOP_ST[t];
    return t == 0 ? 5102 : 5101;
}

// Derives the CSOSN from the item's stored CST, before any conversion by CSTICMSItem: "060" gives
// "500", while "000" or a code that is too short gives "102".
std::string TDMNFCe::CSOSNPadrao(const TItemVendaNFCe& i) const {
    const std::string cst = CST(i);
    if (cst == "30" || cst == "40") return FItens.CSOSNIsencao;
    if (cst == "41") return FItens.CSOSNNaoTributado;
    if (cst == "60") return "500";
    return "102";
}

std::string TDMNFCe::CSOSNItem(const TItemVendaNFCe& i) const {
    std::string c = rtl::Trim(i.CSOSN);
    // Turns "101" into "102" and "201" into "202". It must come before the next step, which with
    // its setting on turns that "202" into "102".
    if (c == "101" || c == "201") c = c.substr(0, 2) + "2";
    if (FItens.ConverterCST_ST_CF && !c.empty() && c[0] == '2') c = "1" + c.substr(1, 2);
    // The product's own code counts only when incompatible codes are allowed; otherwise the one
    // derived from the CST replaces it.
    if (c.empty() || !FItens.PermitirCSOSNIncompativel) return CSOSNPadrao(i);
    return c;
}

std::string TDMNFCe::CSTICMSItem(const TItemVendaNFCe& i) const {
    const std::string t = rtl::Trim(i.ICMS_CST);
    const std::string origem = t.substr(0, 1);
    std::string cst = CST(i);
    // The else chain applies one conversion at most and keeps the origin digit: "070" becomes
    // "020" and "130" becomes "141".
    if (FItens.ConverterCST_ST_CF) {
        if (cst == "10") cst = "00";
        else if (cst == "15") cst = "02";
        else if (cst == "30") cst = "41";
        else if (cst == "70") cst = "20";
    }
    if (FItens.ConverterCST_ICMS_NC && cst == "90") cst = "41";
    return origem + cst;
}

namespace {
// Under CRT 1 and 4 the ICMS and ISS bases below are zero, and so are the values computed from
// them.
bool RegimeNormal(int crt) { return crt != 1 && crt != 4; }
}  // namespace

Currency TDMNFCe::BaseCalculoICMSItem(const TItemVendaNFCe& i) const {
    if (!RegimeNormal(FItens.CRT) || i.INCIDENCIA == "2") return Currency();
    const std::string cst = CST(i);
    Currency base = Liquido(i);
    // Total 100.00, discount 10.00, CST "020" and a reduction of 40 give 90.00 x 0.6 = 54.00. The
    // second list has no base at all; any other code, an empty one included, keeps the full net
    // value. The stored CST decides, not the converted one.
    if (Em(cst, {"20", "70", "90"})) base = base * ((100.0 - i.ICMS_REDUCAO_BC) / 100.0);
    else if (Em(cst, {"30", "40", "41", "50", "51", "60", "02", "15", "53", "61"})) base = Currency();
    return ArredondarNFCe(base);
}

Currency TDMNFCe::ValorICMSItem(const TItemVendaNFCe& i) const {
    // Applied to the base already rounded to cents: 54.00 at 18 gives 9.72.
    return ArredondarNFCe(Percentual(BaseCalculoICMSItem(i), i.ALIQUOTA));
}

Currency TDMNFCe::BaseCalculoFCPItem(const TItemVendaNFCe& i) const {
    // Without an FCP rate the base is zero too, not just the value.
    return i.FCP != 0 ? BaseCalculoICMSItem(i) : Currency();
}

Currency TDMNFCe::ValorFCPItem(const TItemVendaNFCe& i) const {
    return ArredondarNFCe(Percentual(BaseCalculoFCPItem(i), i.FCP));
}

double TDMNFCe::BaseQtdICMSMonoItem(const TItemVendaNFCe& i) const {
    // For these CSTs the base is a quantity in converted units, not money.
    return i.INCIDENCIA != "2" && Em(CST(i), {"02", "15", "53"}) ? i.QUANTIDADE * i.FATOR_CONVERSAO : 0;
}

double TDMNFCe::BaseQtdICMSMonoRetItem(const TItemVendaNFCe& i) const {
    return i.INCIDENCIA != "2" && CST(i) == "61" ? i.QUANTIDADE * i.FATOR_CONVERSAO : 0;
}

Currency TDMNFCe::ValorICMSMonoOpItem(const TItemVendaNFCe& i) const {
    // ALIQUOTA_ADREM is money per unit, hence no division by 100: 100 units at 1.25 give 125.00.
    return ArredondarDouble(BaseQtdICMSMonoItem(i) * i.ALIQUOTA_ADREM);
}

Currency TDMNFCe::ValorICMSMonoDifItem(const TItemVendaNFCe& i) const {
    if (CST(i) != "53" || i.ICMS_DIFERIMENTO == 0) return Currency();
    // The deferred share is a percentage of the value already rounded to cents: 10.00 at 33.33
    // gives 3.33.
    return ArredondarNFCe(Percentual(ValorICMSMonoOpItem(i), i.ICMS_DIFERIMENTO));
}

Currency TDMNFCe::ValorICMSMonoRetItem(const TItemVendaNFCe& i) const {
    return ArredondarDouble(BaseQtdICMSMonoRetItem(i) * i.ALIQUOTA_ADREM_RET);
}

namespace {

// The PIS or COFINS base of the item: money for CST 01 and 02, the quantity
// for 03, else 0; rounded.
Currency BasePISCOFINS(const TItemVendaNFCe& i, const std::string& cst, bool abater, Currency icms) {
    Currency v = Liquido(i);
    // Subtracts the item's ICMS when the setting asks for it; the quantity base of CST 03 is not
    // affected.
    if (abater) v -= icms;
    if (cst == "01" || cst == "02") return ArredondarNFCe(v);
    // A quantity carried in a Currency, left with its decimals instead of being rounded to cents.
    if (cst == "03") return Currency::FromDoubleHalfUp(i.QUANTIDADE * i.FATOR_CONVERSAO);
    return Currency();
}

// Takes the product's rate as a function because getting it costs a query: it runs only for the
// CSTs that use it, and not at all when the base is zero.
double AliquotaPISCOFINS(Currency base, const std::string& cst, double empresa, const std::function<double()>& produto) {
    if (base.IsZero()) return 0;
    if (Em(cst, {"01", "50", "53", "54", "55", "56"})) return empresa;
    if (Em(cst, {"02", "03", "51", "52"})) return produto();
    return 0;
}

Currency ValorPISCOFINS(Currency base, double aliquota, const std::string& cst) {
    if (aliquota == 0 || base.IsZero()) return Currency();
    if (Em(cst, {"01", "02", "50", "51", "53", "54", "55", "56"})) return ArredondarNFCe(base * (aliquota / 100.0));
    // Here the rate is money per unit, not a percentage: 10 units at 0.25 give 2.50, while CST 01
    // with a base of 100.00 at 1.65 gives 1.65.
    if (cst == "03" || cst == "52") return ArredondarNFCe(base * aliquota);
    return Currency();
}

}  // namespace

Currency TDMNFCe::BaseCalculoPISItem(const TItemVendaNFCe& i) const {
    return BasePISCOFINS(i, rtl::Trim(i.PIS_CST), FItens.AbaterICMSBaseCalcPISCofins, ValorICMSItem(i));
}
Currency TDMNFCe::BaseCalculoCOFINSItem(const TItemVendaNFCe& i) const {
    return BasePISCOFINS(i, rtl::Trim(i.COFINS_CST), FItens.AbaterICMSBaseCalcPISCofins, ValorICMSItem(i));
}
// CST 01 uses the company's rate from FItens; CST 02 and 03 read the product's rate from the
// database.
double TDMNFCe::AliquotaPISItem(const TItemVendaNFCe& i) {
    return AliquotaPISCOFINS(BaseCalculoPISItem(i), rtl::Trim(i.PIS_CST), FItens.AliqPIS,
                             [&] { return AliquotaPISProduto(i); });
}
double TDMNFCe::AliquotaCOFINSItem(const TItemVendaNFCe& i) {
    return AliquotaPISCOFINS(BaseCalculoCOFINSItem(i), rtl::Trim(i.COFINS_CST), FItens.AliqCOFINS,
                             [&] { return AliquotaCOFINSProduto(i); });
}
Currency TDMNFCe::ValorPISItem(const TItemVendaNFCe& i) {
    // Base and rate are computed afresh at each call, so for CST 02 and 03 each call queries the
    // database.
    return ValorPISCOFINS(BaseCalculoPISItem(i), AliquotaPISItem(i), rtl::Trim(i.PIS_CST));
}
Currency TDMNFCe::ValorCOFINSItem(const TItemVendaNFCe& i) {
    return ValorPISCOFINS(BaseCalculoCOFINSItem(i), AliquotaCOFINSItem(i), rtl::Trim(i.COFINS_CST));
}

namespace {
double AliquotaProduto(db::TIBDatabase* bd, const std::string& produto, const char* sufixo) {
    db::TIBSQL q(bd, nullptr);
    // The read has a transaction of its own, so it neither joins nor ends one the caller has open.
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(bd));
    db::TTransactionGuard leitura(*q.Transaction());
    // The setting's name is built from the product code, as in "produtos.123.pis_aliquota". The
    // code goes in as a parameter, but sufixo is pasted into the SQL, so it must remain a fixed
    // text.
    q.SQL().SetText(std::string("select cast(VALOR as DM_ALIQUOTA) from CONFIGURACAO wHEre NOME = 'produtos.' || "
                                "cast(:CODIGO as DM_CODIGO_PRODUTO) || '") +
                    sufixo + "'");
    q.ParamByName("CODIGO")->SetAsString(produto);
    q.ExecQuery();
    // No row or a null value reads as 0, which exigirAliquotaPorUnidade refuses for CST 03.
    const double v = q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsFloat();
    q.Close();
    leitura.Commit();
    return v;
}
}  // namespace

double TDMNFCe::AliquotaPISProduto(const TItemVendaNFCe& i) { return AliquotaProduto(FBanco, i.PRODUTO, ".pis_aliquota"); }
double TDMNFCe::AliquotaCOFINSProduto(const TItemVendaNFCe& i) {
    return AliquotaProduto(FBanco, i.PRODUTO, ".cofins_aliquota");
}

Currency TDMNFCe::BaseCalculoISSItem(const TItemVendaNFCe& i) const {
    // Only INCIDENCIA "2" counts here.
    return RegimeNormal(FItens.CRT) && i.INCIDENCIA == "2" ? Liquido(i) : Currency();
}
Currency TDMNFCe::BaseCalculoISSTotalItem(const TItemVendaNFCe& i) const {
    // Wider than BaseCalculoISSItem: everything except "1" counts, an empty INCIDENCIA included.
    // ValorISSItem uses this base.
    return RegimeNormal(FItens.CRT) && i.INCIDENCIA != "1" ? Liquido(i) : Currency();
}
Currency TDMNFCe::ValorISSItem(const TItemVendaNFCe& i) const {
    return ArredondarNFCe(Percentual(BaseCalculoISSTotalItem(i), i.ALIQUOTA));
}

// Adds up values already rounded item by item, so the tax totals equal the sum of what each item
// shows.
TDMNFCe::TTotaisNFCe TDMNFCe::Totais(const std::vector<TItemVendaNFCe>& itens) {
    TTotaisNFCe t;
    for (const TItemVendaNFCe& i : itens) {
        t.BaseCalculoICMS += BaseCalculoICMSItem(i);
        t.ICMS += ValorICMSItem(i);
        t.FCP += ValorFCPItem(i);
        t.BaseQtdICMSMono += BaseQtdICMSMonoItem(i);
        t.BaseQtdICMSMonoRet += BaseQtdICMSMonoRetItem(i);
        t.ICMSMono += ValorICMSMonoOpItem(i);
        t.ICMSMonoRet += ValorICMSMonoRetItem(i);
        if (FItens.AliqPIS != 0) t.PIS += ValorPISItem(i);
        if (FItens.AliqCOFINS != 0) t.COFINS += ValorCOFINSItem(i);
        t.ISSQN += ValorISSItem(i);
        t.Desconto += i.VALOR_DESCONTO;
        // Gross values, before discount; the discounts are totalled apart in Desconto.
        if (i.INCIDENCIA == "1") t.Produtos += i.VALOR_TOTAL;
        if (i.INCIDENCIA == "2") t.Servicos += i.VALOR_TOTAL;
    }
    // Matters for Desconto, Produtos and Servicos, which were summed unrounded. The two quantity
    // bases are left out because they are not money.
    for (Currency* c : {&t.ICMS, &t.FCP, &t.ICMSMono, &t.ICMSMonoRet, &t.PIS, &t.COFINS, &t.ISSQN, &t.Desconto,
                        &t.Produtos, &t.Servicos})
        *c = ArredondarNFCe(*c);
    return t;
}

}  // namespace quarv::pdv
