/*
 * Asks the national distribution service for fiscal documents that concern the company, stores
 * them as rows of DFE_DESTINADOS and sends the recipient's manifestation events. A query starts at
 * the last NSU stored for its model, passes each returned package through the refusal and
 * signature checks, saves the rows and only then advances the NSU, so a batch that failed to save
 * is delivered again. The three service components are created on first use and shared by later
 * calls, so their lists are cleared before reuse. ConsultarDFeDestinados decides from the stored
 * status and time whether a background query is due.
 */
#include "business/purchases/DFeDestinados.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/nfe/CertificadoEmpresa.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "framework/InterfacesCompras.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "registers/CidadesDados.h"

namespace quarv {

// The three hooks are static, so they apply to all instances. Each runs as the last step of its
// Configurar method when set, and what it changes therefore overrides the values read from the
// settings.
std::function<void(TREZoNFe&)> TDFeDestinados::AoConfigurarNFe;
std::function<void(TREZoCTe&)> TDFeDestinados::AoConfigurarCTe;
std::function<void(TREZoMDFe&)> TDFeDestinados::AoConfigurarMDFe;
// The pause between single NSU queries, replaceable from outside. recuperarNSUs calls it without
// testing it, and an empty std::function throws when called, so a replacement has to be callable.
std::function<void(int)> TDFeDestinados::Aguardar = [](int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
};

namespace {

constexpr const char* kModulo = "DMCompras";

// A log line that cannot be written does not stop the distribution.
void Log(const std::string& linha) {
    try {
        GravarLog(linha);
    } catch (...) {
    }
}

// The key suffix of a model's state ("" NF-e, "_cte", "_mdfe").
std::string Sufixo(int Modelo) {
    switch (Modelo) {
        // Models 57 and 67 share one set of keys, so a query for either continues from the same
        // NSU, status and time.
        case 57:
        case 67: return "_cte";
        case 58: return "_mdfe";
        default: return "";
    }
}

// "manifestacao_destinatario.<nome><sufixo>." + company 1; the message key
// has its "_msg" after the model's suffix.
std::string Chave(const char* Nome, int Modelo, const char* Depois = "") {
    // Chave("ultimo_nsu", 57) gives "manifestacao_destinatario.ultimo_nsu_cte.1", and
    // Chave("ultimo_cstat", 58, "_msg") gives "manifestacao_destinatario.ultimo_cstat_mdfe_msg.1".
    // These names locate stored state, so changing the pattern would make the queries start again
    // from the defaults.
    return std::string("manifestacao_destinatario.") + Nome + Sufixo(Modelo) + Depois + ".1";
}

// The recipient's CNPJ or CPF of an NF-e's text ("" when it has none).
std::string DocumentoDestinatario(const std::string& xml) {
    // The search is confined to the text between the dest tags, because the issuer and other
    // parties carry CNPJ and CPF elements too. Without a closing tag, the rest of the text is
    // searched.
    const size_t a = xml.find("<dest>");
    if (a == std::string::npos) return {};
    const size_t b = xml.find("</dest>", a);
    const std::string_view dest = std::string_view(xml).substr(a, b == std::string::npos ? std::string::npos : b - a);
    for (const char* tag : {"CNPJ", "CPF"}) {
        const std::string abre = std::string("<") + tag + ">";
        const size_t i = dest.find(abre);
        // CNPJ is tried before CPF. The first element present decides, even when it is empty;
        // neither present gives an empty result, which ProcessarDocZip treats as a different
        // recipient.
        if (i == std::string_view::npos) continue;
        const size_t f = dest.find('<', i + abre.size());
        return rtl::SomenteNumeros(dest.substr(i + abre.size(), f - i - abre.size()));
    }
    return {};
}

void Informar(const std::string& texto) { ui::MessageDlg(texto, ui::mtInformation, {ui::mbOK}); }
void Erro(const std::string& texto) { ui::MessageDlg(texto, ui::mtError, {ui::mbOK}); }

}  // namespace

TDFeDestinados::TDFeDestinados(db::TIBDatabase* bd) : FBancoDados(bd) {
    // Both switches are read once, so a changed setting is picked up by the next object and not by
    // this one. The first allows recuperarNSUs to run at all; the second makes it stop at the
    // first NSU the service doesn't find.
    FConsumoIndevido = LerConfiguracaoBool("manifestacao_destinatario.download_nsu_consumo_indevido", true, true, bd);
    FInterromperNaoLocalizado = LerConfiguracaoBool(
        "manifestacao_destinatario.download_nsu_consumo_indevido.interromper_nao_localizado", true, true, bd);
}

// Defined here, where the component types are complete, because a unique_ptr needs the full type
// to delete what it holds.
TDFeDestinados::~TDFeDestinados() = default;

// The settings are read on the first call only. Later calls return the same component with
// whatever its lists and last answer still hold, which is why callers clear the lists they fill.
TREZoNFe& TDFeDestinados::NFE() {
    if (!FNFe) {
        FNFe = std::make_unique<TREZoNFe>();
        ConfigurarNFe();
    }
    return *FNFe;
}

// May also be called directly to read the settings again; an existing component is then
// reconfigured and not replaced, so references to it stay valid.
void TDFeDestinados::ConfigurarNFe() {
    if (!FNFe) FNFe = std::make_unique<TREZoNFe>();
    TParametros par(FBancoDados);
    db::TIBDatabase* bd = FBancoDados;
    TConfiguracoesNFe& cfg = FNFe->Configuracoes();
    ConfigurarCertificadoEmpresa(cfg, par);
    // The environment is fixed to production here and not taken from the company's parameters; the
    // CT-e and MDF-e configurations do the same.
    cfg.WebServices().Ambiente = taProducao;
    // The key belongs to this query alone and falls back to the company's general SSL type, so the
    // connection for received documents can differ from the one used for issuing.
    const int ssl = LerConfiguracaoInt("manifestacao_destinatario.nfe.ssl_type", par.GetSSLType(), true, bd);
    cfg.WebServices().SetSSLType(TipoSSLDaLista(ssl));
    cfg.WebServices().SetUF(par.GetUFWS());
    cfg.WebServices().SetTimeOut(par.GetNFeTimeout());
    cfg.WebServices().QuebradeLinha = ";";
    cfg.Arquivos().Salvar = par.GetSalvarNFe();
    cfg.Geral().Salvar = par.GetSalvarNFe();
    cfg.WebServices().Salvar = par.GetSalvarNFe();
    ConfigurarOrdenacaoPastasNFe(*FNFe, par);
    TArquivosConfNFe& arq = cfg.Arquivos();
    arq.EmissaoPathNFe = true;
    const std::string pasta = ExpandirCaminho(par.GetPathNFeDestinadas());
    // Received notes and downloads share one folder, the one for addressed NF-e, instead of the
    // folder of the company's own notes.
    arq.PathNFe = pasta;
    arq.DownloadDFe.PathDownload = pasta;
    arq.DownloadDFe.SepararPorNome = false;
    arq.PathInu = ExpandirCaminho(par.GetPathInu());
    arq.PathEvento = ExpandirCaminho(par.GetPathEventoNFeDestinadas());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarNFe()));
    arq.SetPathSchemas(ExpandirCaminho(par.GetPathSchemasNFe()));
    cfg.Geral().SetCSC(par.GetNFCeCSC());
    cfg.Geral().SetIdCSC(par.GetNFCeIdCSC());
    cfg.Geral().SetModeloDF(moNFe);
    ConfigurarVersaoNFe(*FNFe, bd);
    if (AoConfigurarNFe) AoConfigurarNFe(*FNFe);
}

TREZoCTe& TDFeDestinados::CTE() {
    if (!FCTe) ConfigurarCTe();
    return *FCTe;
}

// Follows the order of ConfigurarNFe, with the CT-e's own folders, timeout and SSL key. Called
// again, it reconfigures the existing component.
void TDFeDestinados::ConfigurarCTe() {
    if (!FCTe) FCTe = std::make_unique<TREZoCTe>();
    TParametros par(FBancoDados);
    db::TIBDatabase* bd = FBancoDados;
    TConfiguracoesCTe& cfg = FCTe->Configuracoes();
    ConfigurarCertificadoEmpresa(cfg, par);
    cfg.WebServices().Ambiente = taProducao;
    const int ssl = LerConfiguracaoInt("manifestacao_destinatario.cte.ssl_type", par.GetSSLType(), true, bd);
    cfg.WebServices().SetSSLType(TipoSSLDaLista(ssl));
    cfg.WebServices().SetUF(par.GetUFWS());
    cfg.WebServices().SetTimeOut(LerConfiguracaoInt("cte.timeout", 5000, true, bd));
    cfg.WebServices().QuebradeLinha = ";";
    TArquivosConfCTe& arq = cfg.Arquivos();
    arq.Salvar = par.GetSalvarCTe();
    cfg.Geral().Salvar = par.GetSalvarCTeWS();
    cfg.WebServices().Salvar = par.GetSalvarCTeWS();
    // The ordering list has to be emptied first: the component survives a second configuration,
    // and adding to the old list would repeat the folder levels. The levels then apply in the
    // order added: date, CNPJ, model.
    arq.OrdenacaoPath.Clear();
    if (par.GetPastaMensalCTe()) {
        arq.OrdenacaoPath.Add(opData);
        arq.SetSepararPorMes(true);
    }
    if (par.GetSepararCNPJCTe()) arq.OrdenacaoPath.Add(opCNPJ);
    if (par.GetSepararModeloCTe()) arq.OrdenacaoPath.Add(opModelo);
    arq.EmissaoPathCTe = true;
    arq.PathCTe = ExpandirCaminho(par.GetPathCTe());
    arq.PathInu = ExpandirCaminho(par.GetPathInuCTe());
    arq.PathEvento = ExpandirCaminho(par.GetPathEventoCTe());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarCTe()));
    // Downloads go to the folder for addressed CT-e, apart from PathCTe.
    arq.DownloadDFe.PathDownload = ExpandirCaminho(par.GetPathCTeDestinados());
    arq.DownloadDFe.SepararPorNome = false;
    arq.SetPathSchemas(ExpandirCaminho(par.GetPathSchemasCTe()));
    cfg.Geral().SetVersaoDF(cte::ve400);
    const int versao = LerConfiguracaoInt("cte.versao_xml", -1, true, bd);
    // Version 4.00 is set first and stays when the setting is absent (-1) or outside the known
    // range. The range is tested before the cast, so the enum receives only values it covers.
    if (versao >= cte::ve200 && versao <= cte::ve400) cfg.Geral().SetVersaoDF(static_cast<cte::TVersaoCTe>(versao));
    if (AoConfigurarCTe) AoConfigurarCTe(*FCTe);
}

TREZoMDFe& TDFeDestinados::MDFE() {
    if (!FMDFe) ConfigurarMDFe();
    return *FMDFe;
}

// Follows ConfigurarCTe with the MDF-e's own keys; the folder levels here are date and CNPJ,
// without a model level.
void TDFeDestinados::ConfigurarMDFe() {
    if (!FMDFe) FMDFe = std::make_unique<TREZoMDFe>();
    TParametros par(FBancoDados);
    db::TIBDatabase* bd = FBancoDados;
    TConfiguracoesMDFe& cfg = FMDFe->Configuracoes();
    ConfigurarCertificadoEmpresa(cfg, par);
    cfg.WebServices().Ambiente = taProducao;
    const int ssl = LerConfiguracaoInt("manifestacao_destinatario.mdfe.ssl_type", par.GetSSLType(), true, bd);
    cfg.WebServices().SetSSLType(TipoSSLDaLista(ssl));
    cfg.WebServices().SetUF(par.GetUFWS());
    cfg.WebServices().SetTimeOut(LerConfiguracaoInt("mdfe.timeout", 5000, true, bd));
    cfg.WebServices().QuebradeLinha = ";";
    TArquivosConfMDFe& arq = cfg.Arquivos();
    arq.Salvar = par.GetSalvarMDFe();
    cfg.Geral().Salvar = par.GetSalvarMDFeWS();
    cfg.WebServices().Salvar = par.GetSalvarMDFeWS();
    arq.OrdenacaoPath.Clear();
    if (par.GetPastaMensalMDFe()) {
        arq.OrdenacaoPath.Add(opData);
        arq.SetSepararPorMes(true);
    }
    if (par.GetSepararCNPJMDFe()) arq.OrdenacaoPath.Add(opCNPJ);
    arq.EmissaoPathMDFe = true;
    arq.PathMDFe = ExpandirCaminho(par.GetPathMDFe());
    arq.PathEvento = ExpandirCaminho(par.GetPathEventoMDFe());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarMDFe()));
    arq.DownloadDFe.SepararPorNome = false;
    arq.SetPathSchemas(ExpandirCaminho(par.GetPathSchemasMDFe()));
    cfg.Geral().SetVersaoDF(mdfe::ve300);
    const int versao = LerConfiguracaoInt("mdfe.versao_xml", -1, true, bd);
    // As for the CT-e, a setting outside the range leaves the version set just above, here 3.00.
    if (versao >= mdfe::ve100 && versao <= mdfe::ve300) cfg.Geral().SetVersaoDF(static_cast<mdfe::TVersaoMDFe>(versao));
    if (AoConfigurarMDFe) AoConfigurarMDFe(*FMDFe);
}

// ---- State ----------------------------------------------------------------

int64_t TDFeDestinados::GetUltimoNSU(int Modelo) {
    std::string v;
    LerConfiguracao(Chave("ultimo_nsu", Modelo), "0", true, v, FBancoDados, TipoConfigInteiro);
    // A missing or unreadable value becomes 0, and the next query then sends 0 as its starting
    // NSU.
    return rtl::StrToInt64Def(rtl::Trim(v), 0);
}

// Stores the value as given, without comparing it with the previous one. Keeping it from running
// ahead of the saved rows is the callers' task: they call this only after the save methods
// returned true.
void TDFeDestinados::SetUltimoNSU(int Modelo, int64_t NSU) {
    GravarConfiguracao(Chave("ultimo_nsu", Modelo), TipoConfigInteiro, rtl::Variant(std::to_string(NSU)), FBancoDados);
}

int TDFeDestinados::GetUltimoCStat(int Modelo) {
    return LerConfiguracaoInt(Chave("ultimo_cstat", Modelo), 0, true, FBancoDados);
}

std::string TDFeDestinados::GetUltimoCStatMsg(int Modelo) {
    std::string v;
    LerConfiguracao(Chave("ultimo_cstat", Modelo, "_msg"), "", true, v, FBancoDados);
    return v;
}

rtl::TDateTime TDFeDestinados::GetDataHoraUltimaPesquisa(int Modelo) {
    std::string v;
    LerConfiguracao(Chave("data_hora_ultima_pesquisa", Modelo), "", true, v, FBancoDados);
    // Before the first query the text is empty and the result is 0. The elapsed time measured from
    // it is then so large that no waiting interval in ConsultarDFeDestinados holds the query back.
    return LerDataHora(v);
}

void TDFeDestinados::GravarResultado(int Modelo, int CStat, const std::string& Mensagem) {
    // The time comes from the database server and not from the station, because
    // ConsultarDFeDestinados measures the interval against the server's clock and stations may
    // disagree.
    const rtl::TDateTime agora = DataHoraServidor(FBancoDados);
    GravarConfiguracao(Chave("ultimo_cstat", Modelo), TipoConfigInteiro, rtl::Variant(CStat), FBancoDados);
    GravarConfiguracao(Chave("ultimo_cstat", Modelo, "_msg"), TipoConfigTexto, rtl::Variant(Mensagem), FBancoDados);
    GravarConfiguracao(Chave("data_hora_ultima_pesquisa", Modelo), TipoConfigTexto,
                       rtl::Variant(TextoDataHora(agora)), FBancoDados);
}

std::string TDFeDestinados::TextoDataHora(rtl::TDateTime Momento) {
    // A fixed layout, independent of the station's regional settings, so a moment stored by one
    // station can be read by another. In this format nn stands for minutes, mm for months.
    return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", Momento);
}

rtl::TDateTime TDFeDestinados::LerDataHora(const std::string& Texto) {
    const std::string t = rtl::Trim(Texto);
    int a = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    char sobra = 0;
    // The seventh conversion exists to catch leftovers: an exact text fills six values, while a
    // trailing character raises the count to 7 and fails the test. The date and the upper limits
    // of hour, minute and second are then checked before they are combined.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &a, &m, &d, &h, &n, &s, &sobra) == 6) {
        rtl::TDateTime r = 0;
        if (rtl::TryEncodeDate(a, m, d, r) && h < 24 && n < 60 && s < 60)
            return r + rtl::EncodeTime(h, n, s, 0);
    }
    // Text in another layout is tried as a regional date and time. If that fails too, 0 is
    // returned, which reads as never queried.
    rtl::TDateTime r = 0;
    // not typed: a stored moment, written by TextoDataHora
    return rtl::TryStrToDateTime(t, r) ? r : 0;
}

int TDFeDestinados::CodigoUFAutor() {
    TParametros par(FBancoDados);
    const std::string ibge = IBGEPaisPorNome(par.GetCidade(), par.GetUF(), FBancoDados);
    int codigo = 0;
    // The state is the first two digits of the seven-digit city code: 3550308 / 100000 = 35. A
    // code one digit short, such as 355030, gives 3 and is refused, as is text that isn't a
    // number. The exception stops the query before the service is called.
    if (!rtl::TryStrToInt(rtl::Trim(ibge), codigo) || codigo / 100000 < 11 || codigo / 100000 > 99)
        throw rtl::Exception("Código do IBGE inválido para a cidade da empresa atual");
    return codigo / 100000;
}

std::string TDFeDestinados::CNPJEmpresa() {
    TParametros par(FBancoDados);
    std::string r;
    // Drops the punctuation but keeps letters as well as digits, with their case unchanged.
    for (char c : par.GetCNPJCPF())
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
    return r;
}

// ---- Rows and events ---------------------------------------------------------

db::TIBSQL& TDFeDestinados::comando(std::unique_ptr<db::TIBSQL>& q, const char* SQL) {
    // The statement is prepared once and kept in the caller's slot. On later calls the SQL
    // argument is ignored, so a slot must always be used with the same text.
    if (!q) {
        q = std::make_unique<db::TIBSQL>();
        CriarTransacaoBD(*q, FBancoDados);
        q->SQL().SetText(SQL);
        q->Prepare();
    }
    return *q;
}

namespace {

// One statement per XML column: the other column is left as it is, and so
// is the situation of a row already stored.
#define QUARV_GRAVAR_DFE(COLUNA, INCLUSAO)                                                                        \
    "update or insert into DFE_DESTINADOS (EMPRESA_ID, CHAVE_DFE, CNPJ, NOME_RAZAOSOCIAL, IE, DATA_EMISSAO, "     \
    "TIPO, VALOR_TOTAL, SITUACAO_DFE, NSU, SITUACAO_INCLUSAO, DATAHORA_INCLUSAO, " COLUNA ", TIPO_INTERESSE) "   \
    "values (1, :CHAVE_DFE, :CNPJ, :NOME, :IE, :DATA_EMISSAO, :TIPO, :VALOR_TOTAL, "                             \
    "coalesce((select D.SITUACAO_DFE from DFE_DESTINADOS D where D.EMPRESA_ID = 1 and D.CHAVE_DFE = "            \
    ":CHAVE_DFE), :SITUACAO_DFE), :NSU, " INCLUSAO ", LOCALTIMESTAMP, :XML, :TIPO_INTERESSE) "                   \
    "matching (EMPRESA_ID, CHAVE_DFE)"

// Both statements match on company and key, so a package delivered twice updates one row instead
// of adding another. That is what allows a query to be repeated from the same NSU. The full
// document goes to XML_DFE with inclusion 3, the summary to XML_DFE_RESUMO with inclusion 0.
constexpr const char* kGravarCompleto = QUARV_GRAVAR_DFE("XML_DFE", "3");
constexpr const char* kGravarResumo = QUARV_GRAVAR_DFE("XML_DFE_RESUMO", "0");
#undef QUARV_GRAVAR_DFE

}  // namespace

// Writes one document in a transaction of its own and reports failure as false instead of
// throwing, so the other packages of the batch are still tried. The caller uses the result to
// decide whether the NSU may advance.
bool TDFeDestinados::SalvarDFeDestinado(const TDFeDestinado& D) {
    try {
        db::TIBSQL& q = D.XMLCompleto ? comando(FGravarCompleto, kGravarCompleto) : comando(FGravarResumo, kGravarResumo);
        db::TTransactionGuard guarda(*q.Transaction());
        q.ParamByName("CHAVE_DFE")->SetAsString(D.Chave);
        q.ParamByName("CNPJ")->SetAsString(D.CNPJ);
        // The name is cut to 120 characters, so an overlong one doesn't cost the whole row.
        q.ParamByName("NOME")->SetAsString(rtl::Copy(D.Nome, 1, 120));
        q.ParamByName("IE")->SetAsString(D.IE);
        // A zero TDateTime means the date wasn't given; written as it is, it would be stored as
        // the type's day zero, so the column is set to null.
        if (D.Emissao != 0)
            q.ParamByName("DATA_EMISSAO")->SetAsDate(rtl::DateOf(D.Emissao));
        else
            q.ParamByName("DATA_EMISSAO")->Clear();
        q.ParamByName("TIPO")->SetAsString(D.Tipo == tnEntrada ? "E" : "S");
        q.ParamByName("VALOR_TOTAL")->SetAsCurrency(D.ValorTotal);
        // Takes effect for a new row only. For a stored one the statement keeps the existing
        // SITUACAO_DFE, so a repeated package doesn't undo a cancellation recorded by
        // IncluirEventoDFe.
        q.ParamByName("SITUACAO_DFE")->SetAsInteger(static_cast<int>(D.Situacao));
        q.ParamByName("NSU")->SetAsLargeInt(D.NSU);
        // The document's bytes as delivered (its column is binary).
        q.ParamByName("XML")->SetAsBlob(D.XML);
        q.ParamByName("TIPO_INTERESSE")->SetAsInteger(D.TipoInteresse);
        q.ExecQuery();
        q.Close();
        guarda.Commit();
        return true;
    } catch (const std::exception& e) {
        Log(rtl::Format("%s [%s]: %s", {kModulo, D.Chave, e.what()}));
        return false;
    }
}

bool TDFeDestinados::IncluirEventoDFe(const std::string& Chave, TpcnTpEvento Tipo, int64_t NSU,
                                      rtl::TDateTime Momento) {
    const std::string codigo = TipoEventoParaStr(Tipo);
    const std::string momento = rtl::DateTimeToStr(Momento);
    // Only a cancellation changes the row. Other events are logged and count as handled: returning
    // false would hold the NSU back, and the same event would arrive with each new query.
    if (Tipo != teCancelamento) {
        Log(rtl::Format("[A] DistribuicaoDFe [%s, %s, %s]: Evento não processado: %s",
                        {Chave, momento, std::to_string(NSU), codigo}));
        return true;
    }
    try {
        db::TIBSQL& q = comando(FEvento, "update DFE_DESTINADOS set SITUACAO_DFE = 2 "
                                         "where EMPRESA_ID = 1 and CHAVE_DFE = :CHAVE_DFE");
        db::TTransactionGuard guarda(*q.Transaction());
        q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
        q.ExecQuery();
        const int alteradas = q.RowsAffected();
        q.Close();
        guarda.Commit();
        // No row with this key exists to be cancelled. It is logged and still counts as handled,
        // since asking again would bring the same event and not the document.
        if (alteradas == 0)
            Log(rtl::Format("[A] DistribuicaoDFe [%s, %s, %s]: Evento não processado: %s. Chave de acesso não cadastrada",
                            {Chave, momento, std::to_string(NSU), codigo}));
        return true;
    } catch (const std::exception& e) {
        Log(rtl::Format("[E] %s [%s, %s]: %s", {"IncluirEventoDFe", codigo, Chave, e.what()}));
        return false;
    }
}

bool TDFeDestinados::documentoAceito(const TdocZipCollectionItem& Pacote, int64_t NSU) {
    const TTipoDocumentoRecebido* tipo = nullptr;
    // Picks the document type the signature check expects for the schema. Packages other than full
    // documents, such as summaries and events, return true here without a check.
    switch (Pacote.schema) {
        case schprocNFe: tipo = &DocumentoNFe; break;
        case schprocCTe: tipo = &DocumentoCTe; break;
        case schprocCTeOS: tipo = &DocumentoCTeOS; break;
        case schprocGTVe: tipo = &DocumentoGTVe; break;
        case schprocMDFe: tipo = &DocumentoMDFe; break;
        default: return true;
    }
    try {
        // Read once, its signature verified on the very element that is read,
        // whether it came from the service or from a saved answer.
        const TDocumentoRecebido r = VerificarDocumentoRecebido(Pacote.XML, *tipo);
        // Thrown inside the try so that an invalid signature and an unreadable document end in the
        // same handler: one log line with the key and the NSU, and false to the caller.
        if (!r.AssinaturaValida) throw EREZoDFeException("Documento fiscal recusado: " + r.ErroAssinatura);
        return true;
    } catch (const std::exception& e) {
        Log(rtl::Format("[E] DistribuicaoDFe [%s, %s]: %s", {Pacote.resDFe.chDFe, std::to_string(NSU), e.what()}));
        return false;
    }
}

bool TDFeDestinados::documentoLido(const TdocZipCollectionItem& Pacote, int64_t NSU) {
    // Recusa carries the reason the reader gave for a package it couldn't accept; empty means the
    // parsed fields can be used. Callers test this before they look at the schema or the fields.
    if (Pacote.Recusa.empty()) return true;
    // The received documents' check says it in its own words already.
    const std::string recusa = Pacote.Recusa.rfind("Documento fiscal recusado: ", 0) == 0
                                   ? Pacote.Recusa
                                   : "Documento fiscal recusado: " + Pacote.Recusa;
    // The key the refused document names, or that none could be read.
    const std::string chave = Pacote.ChaveRecusada.empty() ? "chave não lida" : Pacote.ChaveRecusada;
    Log(rtl::Format("[E] DistribuicaoDFe [%s, %s]: %s", {chave, std::to_string(NSU), recusa}));
    return false;
}

// Goes through all the packages even after a failed save, and returns true only if no save failed.
// The caller then advances the NSU for the whole batch or leaves it.
bool TDFeDestinados::ProcessarDocZip(const TdocZipCollection& Pacotes, const std::string& CNPJ) {
    const std::string documento = rtl::SomenteNumeros(CNPJ);
    bool ok = true;
    for (int i = 0; i < Pacotes.Count(); ++i) {
        const TdocZipCollectionItem& p = Pacotes[i];
        const int64_t nsu = rtl::StrToInt64Def(rtl::Trim(p.NSU), 0);
        // A refused package is skipped without changing ok, so the NSU still moves past it.
        // Holding the NSU would bring the same refused package back and block those behind it. The
        // same goes for a document refused by documentoAceito.
        if (!documentoLido(p, nsu)) continue;
        switch (p.schema) {
            case schresNFe:
            case schprocNFe: {
                if (p.schema == schprocNFe && !documentoAceito(p, nsu)) break;
                const TresDFe& r = p.resDFe;
                TDFeDestinado d;
                d.Chave = r.chDFe;
                d.CNPJ = r.CNPJCPF;
                d.Nome = r.xNome;
                d.IE = r.IE;
                d.Emissao = r.dhEmi;
                d.Tipo = r.tpNF;
                d.ValorTotal = r.vNF;
                d.Situacao = r.cSitDFe;
                d.NSU = nsu;
                d.XML = p.XML;
                d.XMLCompleto = p.schema == schprocNFe;
                // 0 marks a document meant for the company, 1 one that only mentions it, for
                // example a note received by another firm. A summary carries no recipient block to
                // compare, so it stays 0.
                d.TipoInteresse = d.XMLCompleto && DocumentoDestinatario(p.XML) != documento ? 1 : 0;
                // The save stands before && on purpose: written the other way round, the first
                // failure would stop the later packages from being saved.
                ok = SalvarDFeDestinado(d) && ok;
                break;
            }
            case schresEvento:
                ok = IncluirEventoDFe(p.resEvento.chDFe, p.resEvento.tpEvento, nsu, p.resEvento.dhEvento) && ok;
                break;
            case schprocEventoNFe:
                ok = IncluirEventoDFe(p.procEvento.chDFe, p.procEvento.tpEvento, nsu, p.procEvento.dhEvento) && ok;
                break;
            default: break;
        }
    }
    return ok;
}

// ---- Queries -----------------------------------------------------------------

void TDFeDestinados::DistribuicaoDFe(int Modelo, bool Interativo) {
    // Other models are ignored silently. Model 67 takes the CT-e route and shares its state with
    // 57.
    if (Modelo != 55 && Modelo != 57 && Modelo != 67 && Modelo != 58) return;
    // Declared outside the try so the handler can log it; it is still empty there when reading the
    // company's number was what failed.
    std::string cnpj;
    try {
        cnpj = CNPJEmpresa();
        // For the NF-e, a failure of the query itself is recorded inside distribuicaoNFe and
        // doesn't come out. What reaches the handler below is a failure before the query, or an
        // error other than 656 from the two transport routes.
        if (Modelo == 55)
            distribuicaoNFe(Interativo);
        else if (Modelo == 58)
            distribuicaoMDFe(Interativo);
        else
            distribuicaoCTe(Interativo);
    } catch (const std::exception& e) {
        // A service that could not be reached is asked again at the next
        // turn: a warning.
        Log(rtl::Format("%s%s.%s [%s, %s]: %s", {std::string(FalhaDeComunicacao(e) ? "[A] " : ""), kModulo,
                                                 "DistribuicaoDFe", cnpj, std::to_string(Modelo), e.what()}));
        throw;
    }
}

void TDFeDestinados::nadaEncontrado(int Modelo, const std::string& CNPJ, const std::string& Motivo, bool Interativo) {
    const std::string texto = "Não foram encontrados novos documentos fiscais de interesse da empresa atual";
    // The 137 stored here makes ConsultarDFeDestinados wait the interval in hours before asking
    // again. The stored NSU is left as it was. The service's own reason is stored, while the user
    // sees the fixed text.
    GravarResultado(Modelo, 137, Motivo);
    Log(rtl::Format("[i] DistribuicaoDFe [%s, %s]: %s", {CNPJ, std::to_string(Modelo), texto}));
    if (Interativo) Informar(texto);
}

// Queries from the last stored NSU and records the outcome in both branches. Errors of the query
// end here as stored status, log line and, when interactive, a dialog; they aren't thrown on.
void TDFeDestinados::distribuicaoNFe(bool Interativo) {
    const int uf = CodigoUFAutor();
    const std::string cnpj = CNPJEmpresa();
    const int64_t ultimo = GetUltimoNSU(55);
    TREZoNFe& nfe = NFE();
    TDistribuicaoDFe& ws = nfe.WebServices().DistribuicaoDFe;
    try {
        nfe.DistribuicaoDFePorUltNSU(uf, cnpj, std::to_string(ultimo));
        TRetDistDFeInt& r = *ws.retDistDFeInt;
        if (r.cStat == 137) {
            nadaEncontrado(55, cnpj, r.xMotivo, Interativo);
            return;
        }
        // Every row is committed before the NSU moves past it; a row that
        // could not be written keeps the NSU where it was, and the next
        // query brings the same packages again.
        const bool gravados = ProcessarDocZip(r.docZip, cnpj);
        if (gravados) SetUltimoNSU(55, rtl::StrToInt64Def(rtl::Trim(r.ultNSU), 0));
        GravarResultado(55, r.cStat, r.xMotivo);
    } catch (const std::exception& e) {
        // The service object keeps its last answer even when the call raised. A null answer gives
        // cStat 0, and r is dereferenced below only when cStat is positive, which implies that r
        // is set.
        const TRetDistDFeInt* r = ws.retDistDFeInt.get();
        const int cStat = r ? r->cStat : 0;
        // An answer that says found (138) but could not be read is told by
        // what went wrong, not by its "Documento localizado".
        const std::string mensagem = cStat > 0 && cStat != 137 && cStat != 138 ? r->xMotivo : std::string(e.what());
        // The service not reached is asked again at the next turn: a warning.
        Log(rtl::Format("[%s] DistribuicaoDFe [%s, %s]: %s",
                        {std::string(cStat == 0 && FalhaDeComunicacao(e) ? "A" : "E"), cnpj, "55", mensagem}));
        // Status 656 means the service refuses the query for excessive use, yet its answer names
        // the last NSU reached. With 100 stored and 130 in the answer, the missing numbers from
        // 101 on are fetched one by one.
        if (cStat == 656) {
            const int64_t ultNSU = rtl::StrToInt64Def(rtl::Trim(r->ultNSU), 0);
            if (ultNSU > ultimo) recuperarNSUs(ultimo + 1, ultNSU, Interativo);
        }
        // Runs after the recovery, so the stored time is that of the last request and the waiting
        // period after a 656 counts from there. When the service wasn't reached, the status stored
        // is 0.
        GravarResultado(55, cStat, mensagem);
        if (Interativo) Erro(GetUltimoCStatMsg(55));
    }
}

namespace {

// Whether the company is the CT-e's issuer or its taker.
bool CTeDaEmpresa(const cte::TCTe& c, const std::string& cnpj) {
    // An empty document never matches, so a party left blank in the CT-e isn't taken for the
    // company.
    const auto igual = [&](const std::string& doc) { return !doc.empty() && rtl::SomenteNumeros(doc) == cnpj; };
    if (igual(c.emit.CNPJ)) return true;
    // A filled toma4 names the taker directly and settles the question. Otherwise toma03 only says
    // which party pays, and the document is taken from that party.
    if (!rtl::Trim(c.ide.toma4.CNPJCPF).empty()) return igual(c.ide.toma4.CNPJCPF);
    switch (c.ide.toma03.toma) {
        case cte::tmRemetente: return igual(c.rem.CNPJCPF);
        case cte::tmExpedidor: return igual(c.exped.CNPJCPF);
        case cte::tmRecebedor: return igual(c.receb.CNPJCPF);
        case cte::tmDestinatario: return igual(c.dest.CNPJCPF);
        default: return false;
    }
}

}  // namespace

namespace {

// Whether the company owns the traction vehicle or a trailer, or contracts the transport.
bool MDFeDaEmpresa(const mdfe::TMDFe& m, const std::string& cnpj) {
    const auto igual = [&](const std::string& doc) { return !doc.empty() && rtl::SomenteNumeros(doc) == cnpj; };
    // Any one match is enough: the traction vehicle's owner, a trailer's owner or a contractor.
    // The issuer isn't among the parties compared.
    if (igual(m.rodo.veicTracao.prop.CNPJCPF)) return true;
    for (int i = 0; i < m.rodo.veicReboque.Count(); ++i)
        if (igual(m.rodo.veicReboque[i].prop.CNPJCPF)) return true;
    for (int i = 0; i < m.rodo.infANTT.infContratante.Count(); ++i)
        if (igual(m.rodo.infANTT.infContratante[i].CNPJCPF)) return true;
    return false;
}

}  // namespace

// Shared by CT-e and MDF-e; the flag selects the schemas, the component used for parsing and the
// test for the company's interest. Like ProcessarDocZip, it tries all the packages and returns
// false if a save failed. Schemas that are neither a full document nor an event of the kind asked
// for are passed over.
bool TDFeDestinados::processarTransporte(const TRetDistDFeInt& r, const std::string& CNPJ, bool MDFe) {
    bool gravados = true;
    const std::string documento = rtl::SomenteNumeros(CNPJ);
    for (int i = 0; i < r.docZip.Count(); ++i) {
        const TdocZipCollectionItem& p = r.docZip[i];
        const int64_t nsu = rtl::StrToInt64Def(rtl::Trim(p.NSU), 0);
        if (!documentoLido(p, nsu)) continue;
        const bool documentoCompleto = MDFe ? p.schema == schprocMDFe
                                            : p.schema == schprocCTe || p.schema == schprocCTeOS ||
                                                  p.schema == schprocGTVe;
        if (documentoCompleto) {
            if (!documentoAceito(p, nsu)) continue;
            bool daEmpresa = false;
            // The document is parsed only to learn whether it concerns the company. If that fails,
            // daEmpresa is false and the row is still saved with interest 1, so the document isn't
            // lost.
            try {
                if (MDFe) {
                    mdfe::TManifestos& lista = MDFE().Manifestos();
                    // The list belongs to the shared component. It is emptied before loading, so
                    // that index 0 is this document, and again afterwards, so that nothing stays
                    // behind for the next operation.
                    lista.Clear();
                    if (lista.LoadFromString(p.XML) && lista.Count() > 0) daEmpresa = MDFeDaEmpresa(lista[0].MDFe(), documento);
                    lista.Clear();
                } else {
                    cte::TConhecimentos& lista = CTE().Conhecimentos();
                    lista.Clear();
                    if (lista.LoadFromString(p.XML) && lista.Count() > 0) daEmpresa = CTeDaEmpresa(lista[0].CTe(), documento);
                    lista.Clear();
                }
            } catch (const std::exception&) {
                daEmpresa = false;
            }
            const TresDFe& res = p.resDFe;
            TDFeDestinado d;
            d.Chave = res.chDFe;
            d.CNPJ = res.CNPJCPF;
            d.Nome = res.xNome;
            d.IE = res.IE;
            d.Emissao = res.dhEmi;
            // Transport documents are stored as outgoing regardless of the package, so TIPO says
            // nothing about the company's role; TipoInteresse tells that.
            d.Tipo = tnSaida;
            d.ValorTotal = res.vNF;
            d.Situacao = res.cSitDFe;
            d.NSU = nsu;
            d.XML = p.XML;
            d.XMLCompleto = true;
            d.TipoInteresse = daEmpresa ? 0 : 1;
            gravados = SalvarDFeDestinado(d) && gravados;
        } else if (p.schema == (MDFe ? schprocEventoMDFe : schprocEventoCTe)) {
            // As with the documents, the call comes before && so the event is processed even after
            // an earlier failure.
            gravados = IncluirEventoDFe(p.procEvento.chDFe, p.procEvento.tpEvento, nsu, p.procEvento.dhEvento) &&
                       gravados;
        }
    }
    return gravados;
}

// Unlike the NF-e and CT-e queries, this one sends no state code, so it doesn't depend on
// CodigoUFAutor.
void TDFeDestinados::distribuicaoMDFe(bool Interativo) {
    const std::string cnpj = CNPJEmpresa();
    const int64_t ultimo = GetUltimoNSU(58);
    TREZoMDFe& mdfe = MDFE();
    mdfe::TDistribuicaoDFe& ws = mdfe.WebServices().DistribuicaoDFe;
    try {
        mdfe.DistribuicaoDFePorUltNSU(cnpj, std::to_string(ultimo));
        TRetDistDFeInt& r = *ws.retDistDFeInt;
        if (r.cStat == 137) {
            nadaEncontrado(58, cnpj, r.xMotivo, Interativo);
            return;
        }
        if (processarTransporte(r, cnpj, true)) SetUltimoNSU(58, rtl::StrToInt64Def(rtl::Trim(r.ultNSU), 0));
        GravarResultado(58, r.cStat, r.xMotivo);
    } catch (const std::exception&) {
        const TRetDistDFeInt* r = ws.retDistDFeInt.get();
        // Only the excessive use answer is recorded and ends here. Other errors go on to
        // DistribuicaoDFe, which logs and rethrows them; status and time stay as they were, so the
        // failed attempt starts no new waiting period.
        if (!r || r->cStat != 656) throw;
        GravarResultado(58, r->cStat, r->xMotivo);
        Log(rtl::Format("[E] DistribuicaoDFe [%s, %s]: %s", {cnpj, "58", GetUltimoCStatMsg(58)}));
        if (Interativo) Erro(GetUltimoCStatMsg(58));
    }
}

// Also serves model 67; the state is read and written under 57, which has the same keys.
void TDFeDestinados::distribuicaoCTe(bool Interativo) {
    const int uf = CodigoUFAutor();
    const std::string cnpj = CNPJEmpresa();
    const int64_t ultimo = GetUltimoNSU(57);
    TREZoCTe& cte = CTE();
    cte::TDistribuicaoDFe& ws = cte.WebServices().DistribuicaoDFe;
    try {
        cte.DistribuicaoDFePorUltNSU(uf, cnpj, std::to_string(ultimo));
        TRetDistDFeInt& r = *ws.retDistDFeInt;
        if (r.cStat == 137) {
            nadaEncontrado(57, cnpj, r.xMotivo, Interativo);
            return;
        }
        // As for the NF-e, the NSU moves only after the rows it carried.
        const bool gravados = processarTransporte(r, cnpj, false);
        if (gravados) SetUltimoNSU(57, rtl::StrToInt64Def(rtl::Trim(r.ultNSU), 0));
        GravarResultado(57, r.cStat, r.xMotivo);
    } catch (const std::exception&) {
        const TRetDistDFeInt* r = ws.retDistDFeInt.get();
        // The same rule as for the MDF-e. There is no recovery by single NSU here: after a 656 the
        // stored NSU stays and the next query continues from it.
        if (!r || r->cStat != 656) throw;
        GravarResultado(57, r->cStat, r->xMotivo);
        Log(rtl::Format("[E] DistribuicaoDFe [%s, %s]: %s", {cnpj, "57", GetUltimoCStatMsg(57)}));
        if (Interativo) Erro(GetUltimoCStatMsg(57));
    }
}

// Fetches NF-e packages one NSU at a time after a 656 answer, advancing the stored NSU after each
// one. An interruption therefore repeats at most the number being processed.
void TDFeDestinados::recuperarNSUs(int64_t Primeiro, int64_t Ultimo, bool Interativo) {
    if (!FConsumoIndevido || Primeiro > Ultimo) return;
    // At most 20 numbers per call: for 101 to 130, 101 + 19 = 120 is the last one. A later 656
    // continues from the NSU stored by then.
    const int64_t fim = std::min(Primeiro + 19, Ultimo);
    const int uf = CodigoUFAutor();
    const std::string cnpj = CNPJEmpresa();
    TREZoNFe& nfe = NFE();
    TDistribuicaoDFe& ws = nfe.WebServices().DistribuicaoDFe;
    const std::string titulo = "Consulta por terceiros detectada.";
    // The progress window must be released through ui::Free and not by delete. Held in the
    // unique_ptr, it goes away on a break, at the normal end and when an exception leaves the
    // loop.
    struct Liberar {
        void operator()(TFProgresso* p) const { ui::Free(p); }
    };
    std::unique_ptr<TFProgresso, Liberar> progresso;
    if (Interativo) progresso.reset(TFProgresso::Inicializar(titulo, static_cast<int>(fim - Primeiro + 1), false));
    for (int64_t nsu = Primeiro; nsu <= fim; ++nsu) {
        // One second before each request, the first included, because the recovery starts right
        // after the service complained of too many queries.
        Aguardar(1000);
        if (progresso) {
            progresso->SetStatus(rtl::Format("Consulta por terceiros detectada. Buscando NSU [%s a %s]",
                                             {std::to_string(nsu), std::to_string(fim)}));
            progresso->IncProgresso();
        }
        try {
            nfe.DistribuicaoDFePorNSU(uf, cnpj, std::to_string(nsu));
            TRetDistDFeInt& r = *ws.retDistDFeInt;
            if (r.cStat == 137) {
                Log(rtl::Format("[A] DistribuicaoDFePorNSU [%s, %s, %s]: %s",
                                {cnpj, "55", std::to_string(nsu), r.xMotivo}));
                // A number not found either ends the recovery, leaving the stored NSU before it,
                // or is stepped over by storing it as done, depending on the setting read in the
                // constructor.
                if (FInterromperNaoLocalizado) break;
                SetUltimoNSU(55, nsu);
                continue;
            }
            // Stops before the NSU is stored. Going on would let a later number be stored and skip
            // the row that couldn't be written.
            if (!ProcessarDocZip(r.docZip, cnpj)) break;
            SetUltimoNSU(55, nsu);
        } catch (const std::exception& e) {
            const TRetDistDFeInt* r = ws.retDistDFeInt.get();
            Log(rtl::Format("[E] DistribuicaoDFePorNSU [%s, %s, %s]: %s",
                            {cnpj, "55", std::to_string(nsu), r && r->cStat > 0 ? r->xMotivo : std::string(e.what())}));
            // An error ends the loop without being thrown on; distribuicaoNFe then still records
            // the 656 that led here.
            break;
        }
    }
}

// Fetches a single document by its key. Stored NSU, status and time aren't touched, so it doesn't
// disturb the sequence of the regular query.
void TDFeDestinados::DistribuicaoDFePorChave(const std::string& Chave, bool Interativo) {
    try {
        const int uf = CodigoUFAutor();
        const std::string cnpj = CNPJEmpresa();
        TREZoNFe& nfe = NFE();
        nfe.DistribuicaoDFePorChaveNFe(uf, cnpj, Chave);
        TRetDistDFeInt& r = *nfe.WebServices().DistribuicaoDFe.retDistDFeInt;
        if (r.cStat == 137) {
            if (Interativo)
                Informar(rtl::Format("Chave da NFe %s não foi encontrada no ambiente nacional\rPor favor, tente "
                                     "novamente mais tarde",
                                     {Chave}));
            return;
        }
        // The result is ignored because no NSU depends on it; a failed save has already been
        // logged.
        ProcessarDocZip(r.docZip, cnpj);
    } catch (const std::exception& e) {
        Log(rtl::Format("%s.%s: %s", {kModulo, "DistribuicaoDFe", e.what()}));
        // Without a user waiting, the logged error ends here. ManifestarDFe depends on this: its
        // manifestation is already registered when it asks for the download, and a failed download
        // mustn't make it look failed.
        if (Interativo) throw;
    }
}

// ---- Manifestation -------------------------------------------------------------

namespace {

TpcnTpEvento EventoDaManifestacao(TManifestacaoDFe t) {
    switch (t) {
        case TManifestacaoDFe::Ciencia: return teManifDestCiencia;
        case TManifestacaoDFe::Confirmacao: return teManifDestConfirmacao;
        case TManifestacaoDFe::Desconhecimento: return teManifDestDesconhecimento;
        case TManifestacaoDFe::NaoRealizada: return teManifDestOperNaoRealizada;
        // The CT-e's disagreement events end here; ManifestarDFe hands them to
        // EnviarManifestacaoCTe before this function is reached.
        default: throw rtl::Exception("Tipo de evento inválido");
    }
}

// The same values 2 to 4 are listed in the query of NotificarDFeNaoManifestados, so the two have
// to change together.
bool Definitiva(int situacao) { return situacao >= 2 && situacao <= 4; }

// SITUACAO_INCLUSAO of a manifestation's situation (-1: null).
int InclusaoDaSituacao(int situacao) {
    // Several situations share one inclusion value: 1 and 2 give 1, while 3, 4 and 5 give 2. Value
    // 3 of the column never comes from here; it is set when the full XML is stored.
    switch (situacao) {
        case 0: return 0;
        case 1:
        case 2: return 1;
        case 3:
        case 4:
        case 5: return 2;
        default: return -1;
    }
}

}  // namespace

int TDFeDestinados::ManifestarDFe(const std::string& Chave, TManifestacaoDFe Tipo, const std::string& Texto,
                                  bool Forcar, bool Mostrar) {
    // Returns the cStat of the event's answer, or 0 when nothing was registered: the key has no
    // row, the user declined, or the answer contained no event. Disagreement events belong to the
    // CT-e service and take the other route.
    if (Tipo == TManifestacaoDFe::Desacordo || Tipo == TManifestacaoDFe::CancelamentoDesacordo)
        return EnviarManifestacaoCTe(Chave, Tipo, Texto, Forcar);
    struct {
        bool achou = false;
        std::string cnpj, nome;
        rtl::TDateTime emissao = 0;
        rtl::Currency valor;
        int situacao = -1;
        int64_t nsu = 0;
    } linha;
    // The row is copied into linha, so the confirmation dialog and the call to the service below
    // don't keep this transaction open while they wait.
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select CNPJ, NOME_RAZAOSOCIAL, DATA_EMISSAO, VALOR_TOTAL, SITUACAO_MANIFESTACAO, NSU "
                        "from DFE_DESTINADOS where EMPRESA_ID = 1 and CHAVE_DFE = :CHAVE_DFE");
        q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
        q.ExecQuery();
        if (q.Eof()) return;
        linha.achou = true;
        linha.cnpj = q.Fields(0)->AsString();
        linha.nome = q.Fields(1)->AsString();
        linha.emissao = q.Fields(2)->AsDateTime();
        linha.valor = q.Fields(3)->AsCurrency();
        // -1 stands for a row without manifestation, which must stay distinct from situation 0.
        linha.situacao = q.Fields(4)->IsNull() ? -1 : q.Fields(4)->AsInteger();
        linha.nsu = q.Fields(5)->AsLargeInt();
    });
    if (!linha.achou) return 0;
    const int situacao = static_cast<int>(Tipo);
    // Asks only when one definitive manifestation would replace a different one: stored 2 and
    // requested 3 asks, while stored 1, none, or the same value again goes straight on.
    if (Definitiva(situacao) && Definitiva(linha.situacao) && linha.situacao != situacao &&
        !Confirmar(rtl::Format("ATENÇÃO!\r\n\r\nJá existe uma manifestação definitiva registrada para esta NFe.\r\n"
                               "É permitida a retificação de uma manifestação definitiva uma única vez, caso você "
                               "confirme o envio de nova manifestação não poderá retificar novamente.\r\n\r\nChave "
                               "da NFe: %s\r\nEmitente: %s - %s\r\nEmissão: %s\r\nValor R$: %.2f\r\n\r\nConfirma o "
                               "envio da manifestação?",
                               {Chave, FormatarCPFCNPJ(linha.cnpj), linha.nome, rtl::DateToStr(linha.emissao),
                                linha.valor.ToDouble()}),
                   true))
        return 0;
    TREZoNFe& nfe = NFE();
    // The component is shared, so earlier notes and events are removed first; an event left in the
    // batch would be sent again with this one.
    nfe.NotasFiscais().Clear();
    TEventoNFe& lote = nfe.EventoNFe();
    lote.Evento.Clear();
    TInfEvento& ev = lote.Evento.New().InfEvento;
    ev.SetcOrgao(91);
    ev.chNFe = Chave;
    ev.CNPJ = CNPJEmpresa();
    // Now on the clock of the authority the event goes to (the database
    // server's machine may run in another zone).
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), nfe.Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = EventoDaManifestacao(Tipo);
    ev.versaoEvento = "1.00";
    ev.detEvento.xJust = Texto;
    nfe.EnviarEvento(linha.nsu);
    const TRetEventoNFe& ret = *nfe.WebServices().EnvEvento.EventoRetorno;
    if (ret.retEvento.Count() == 0) return 0;
    const TRetInfEvento& r = ret.retEvento[0].RetInfEvento;
    // A protocol number is the sign that the event was registered, so the local record is written
    // only then.
    if (!rtl::Trim(r.nProt).empty()) {
        IncluirManifestacao(Chave, Tipo, r.nProt, r.dhRegEvento);
        if (LerConfiguracaoBool("manifestacao_destinatario.download_automatico_apos_manifestacao", false, true,
                                FBancoDados))
            DistribuicaoDFePorChave(Chave, false);
    } else if (Mostrar && (Forcar || r.cStat != 573)) {
        Informar(rtl::Format("Id: %s\r\ntpAmb: %s\r\nverAplic: %s\r\ncOrgao: %s\r\ncStat: %s\r\nxMotivo: %s\r\n"
                             "chNFe: %s\r\ntpEvento: %s\r\nxEvento: %s\r\nnSeqEvento: %s\r\nCNPJDest: %s\r\n"
                             "emailDest: %s\r\ndhRegEvento: %s\r\nnProt: %s",
                             {r.Id, TipoAmbienteParaStr(r.tpAmb), r.verAplic, std::to_string(r.cOrgao), std::to_string(r.cStat),
                              r.xMotivo, r.chNFe, TipoEventoParaStr(r.tpEvento), r.xEvento,
                              std::to_string(r.nSeqEvento), r.CNPJDest, r.emailDest, rtl::DateTimeToStr(r.dhRegEvento),
                              r.nProt}));
    }
    // A duplicate means the service already holds this event, so only the local row is brought
    // into line. Ciencia does so only for a row without situation: with 2 stored, a duplicate
    // Ciencia must not replace the definitive manifestation.
    if (r.cStat == 573 && (Tipo != TManifestacaoDFe::Ciencia || linha.situacao < 0))
        AtualizarSituacaoDFeDestinada(Chave, Tipo);
    return r.cStat;
}

int TDFeDestinados::EnviarManifestacaoCTe(const std::string& Chave, TManifestacaoDFe Tipo, const std::string& Texto,
                                          bool Forcar) {
    if (Tipo != TManifestacaoDFe::Desacordo && Tipo != TManifestacaoDFe::CancelamentoDesacordo)
        throw rtl::Exception("Tipo de evento inválido");
    const int64_t nsu = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select NSU from DFE_DESTINADOS where EMPRESA_ID = 1 and CHAVE_DFE = :CHAVE_DFE");
        q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
        q.ExecQuery();
        // -1 means no row, and the method then returns 0 without sending. A stored NSU of 0 isn't
        // mistaken for that.
        return q.Eof() ? int64_t(-1) : q.Fields(0)->AsLargeInt();
    });
    if (nsu < 0) return 0;
    TREZoCTe& cte = CTE();
    cte.Conhecimentos().Clear();
    cte::TEventoCTe& lote = cte.EventoCTe();
    lote.Evento.Clear();
    cte::TInfEvento& ev = lote.Evento.New().InfEvento;
    // The key begins with the state's code: a key starting with 35 gives 35. That one value
    // decides the receiving authority, the clock for the event's time and the service address
    // chosen below.
    const int uf = rtl::StrToIntDef(Chave.substr(0, 2), 0);
    ev.SetcOrgao(uf);
    ev.chCTe = Chave;
    ev.CNPJ = CNPJEmpresa();
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), cte.Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = Tipo == TManifestacaoDFe::Desacordo ? tePrestDesacordo : teCancPrestDesacordo;
    ev.detEvento.xOBS = Texto;
    // Sent to the state of the key, the station's state back afterwards.
    TWebServicesConf& ws = cte.Configuracoes().WebServices();
    // The old state is copied into this object before SetUF changes it, and the destructor puts it
    // back on every way out, exceptions included. Otherwise the shared component would send the
    // next distribution query to the state of this key.
    struct TRestaurar {
        TWebServicesConf& w;
        std::string uf;
        ~TRestaurar() { w.SetUF(uf); }
    } restaurar{ws, ws.UF()};
    ws.SetUF(CodigoUFParaUF(uf));
    // A refused event raises; its answer is handled as the accepted one's.
    try {
        cte.EnviarEvento(nsu);
    } catch (const std::exception&) {
        const auto& e = cte.WebServices().EnvEvento.EventoRetorno;
        // The exception is swallowed only if the answer holds an event with a status. With no
        // answer, no event or status 0 there is nothing to evaluate, and the error goes to the
        // caller.
        if (!e || e->retEvento.Count() == 0 || e->retEvento[0].RetInfEvento.cStat == 0) throw;
    }
    const auto& ret = *cte.WebServices().EnvEvento.EventoRetorno;
    if (ret.retEvento.Count() == 0) return 0;
    const auto& r = ret.retEvento[0].RetInfEvento;
    if (!rtl::Trim(r.nProt).empty()) {
        IncluirManifestacao(Chave, Tipo, r.nProt, r.dhRegEvento);
    } else if (Forcar || r.cStat != 573) {
        Informar(rtl::Format("Id: %s\r\ntpAmb: %s\r\nverAplic: %s\r\ncOrgao: %s\r\ncStat: %s\r\nxMotivo: %s\r\n"
                             "chCTe: %s\r\ntpEvento: %s\r\nxEvento: %s\r\nnSeqEvento: %s\r\nCNPJDest: %s\r\n"
                             "emailDest: %s\r\ndhRegEvento: %s\r\nnProt: %s",
                             {r.Id, TipoAmbienteParaStr(r.tpAmb), r.verAplic, std::to_string(r.cOrgao),
                              std::to_string(r.cStat), r.xMotivo, r.chCTe, TipoEventoParaStr(r.tpEvento), r.xEvento,
                              std::to_string(r.nSeqEvento), r.CNPJDest, r.emailDest,
                              rtl::DateTimeToStr(r.dhRegEvento), r.nProt}));
    }
    if (r.cStat == 573) AtualizarSituacaoDFeDestinada(Chave, Tipo);
    return r.cStat;
}

void TDFeDestinados::IncluirManifestacao(const std::string& Chave, TManifestacaoDFe Tipo, const std::string& Protocolo,
                                         rtl::TDateTime Registro) {
    // Cancelling a disagreement returns the document to situation 0, as if nothing had been
    // declared; the other types are stored under their own number.
    const int situacao = Tipo == TManifestacaoDFe::CancelamentoDesacordo ? 0 : static_cast<int>(Tipo);
    try {
        // The history row and the new situation are written in the same transaction, so the
        // document doesn't show a situation that its history lacks.
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            // ITEM numbers the manifestations of one key: the first gets 0 + 1 = 1, the next 2.
            q.SQL().SetText(
                "insert into MANIFESTACAO_DFE (EMPRESA_ID, CHAVE_DFE, ITEM, DATA_HORA, TIPO, PROTOCOLO) values (1, "
                ":CHAVE_DFE, (select coalesce(max(M.ITEM), 0) + 1 from MANIFESTACAO_DFE M where M.EMPRESA_ID = 1 and "
                "M.CHAVE_DFE = :CHAVE_DFE), :DATA_HORA, :TIPO, :PROTOCOLO)");
            q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
            q.ParamByName("DATA_HORA")->SetAsDateTime(Registro);
            q.ParamByName("TIPO")->SetAsInteger(situacao);
            q.ParamByName("PROTOCOLO")->SetAsString(Protocolo);
            q.ExecQuery();
            atualizarSituacao(q, Chave, situacao);
        });
    } catch (const std::exception& e) {
        // The error is only logged. The service has already registered the event, and the caller
        // still has its status to return.
        Log(rtl::Format("[E] IncluirManifestacao [%s]: %s", {Chave, e.what()}));
    }
}

void TDFeDestinados::atualizarSituacao(db::TIBSQL& q, const std::string& Chave, int Situacao) {
    // The caller's query is used again to stay inside its transaction, and it may still hold the
    // statement just executed, so it is closed before the text changes.
    q.Close();
    // The "is distinct from" comparison also matches a null situation, which a plain <> would
    // skip. A row that already has the situation isn't touched and keeps its DATAHORA_INCLUSAO.
    q.SQL().SetText("update DFE_DESTINADOS set SITUACAO_MANIFESTACAO = :SITUACAO, SITUACAO_INCLUSAO = :INCLUSAO, "
                    "DATAHORA_INCLUSAO = LOCALTIMESTAMP where EMPRESA_ID = 1 and CHAVE_DFE = :CHAVE_DFE and "
                    "SITUACAO_MANIFESTACAO is distinct from :SITUACAO");
    q.ParamByName("SITUACAO")->SetAsInteger(Situacao);
    const int inclusao = InclusaoDaSituacao(Situacao);
    if (inclusao < 0)
        q.ParamByName("INCLUSAO")->Clear();
    else
        q.ParamByName("INCLUSAO")->SetAsInteger(inclusao);
    q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
    q.ExecQuery();
}

void TDFeDestinados::AtualizarSituacaoDFeDestinada(const std::string& Chave, TManifestacaoDFe Situacao) {
    try {
        NaTransacaoPropria(FBancoDados,
                           [&](db::TIBSQL& q) { atualizarSituacao(q, Chave, static_cast<int>(Situacao)); });
    } catch (const std::exception& e) {
        Log(rtl::Format("[E] AtualizarSituacaoDFeDestinada [%s, %s]: %s",
                        {Chave, std::to_string(static_cast<int>(Situacao)), e.what()}));
        // Unlike IncluirManifestacao, this rethrows after logging, so a caller outside learns that
        // the row wasn't updated.
        throw;
    }
}

void TDFeDestinados::EnviarCienciaAutomatica(int64_t NSU) {
    try {
        const std::string chave = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            // The digits from position 21 of the key are the model. NSUs are kept separately for
            // each model, so a CT-e or MDF-e row may carry the same number; the filter keeps it
            // from being chosen.
            q.SQL().SetText("select first 1 CHAVE_DFE from DFE_DESTINADOS where EMPRESA_ID = 1 and NSU = :NSU and "
                            "substring(CHAVE_DFE from 21 for 2) = '55'");
            q.ParamByName("NSU")->SetAsLargeInt(NSU);
            q.ExecQuery();
            return q.Eof() ? std::string() : rtl::Trim(q.Fields(0)->AsString());
        });
        // An NSU that brought an event or a refused package has no row here, so nothing is sent
        // for it.
        if (!chave.empty()) ManifestarDFe(chave, TManifestacaoDFe::Ciencia, "Ciência de emissão automática", false, false);
    } catch (const std::exception& e) {
        // One failed manifestation doesn't stop the caller's loop over the remaining NSUs.
        Log(rtl::Format("[E] EnviarCienciaAutomatica [%s]: %s", {std::to_string(NSU), e.what()}));
    }
}

void NotificarDFeNaoManifestados(db::TIBDatabase* bd) {
    const int minimo = LerConfiguracaoInt("manifestacao_destinatario.qtd_dias_notificar_nao_manifestados", 7, true, bd);
    const int maximo =
        LerConfiguracaoInt("manifestacao_destinatario.qtd_dias_maximo_notificar_nao_manifestados", 180, true, bd);
    // A maximum below the minimum leaves no age that could match, so the check ends without a
    // query.
    if (maximo < minimo) return;
    const int quantos = NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // Counts NF-e meant for the company, with SITUACAO_DFE 0 and no definitive manifestation,
        // whose age lies between the limits, both included: with 7 and 180, notes issued 7 to 180
        // days ago. The coalesce matters because a null situation would make "not in" unknown and
        // drop just the notes never manifested.
        q.SQL().SetText("select count(*) from DFE_DESTINADOS dd where dd.EMPRESA_ID = 1 and dd.TIPO_INTERESSE = 0 "
                        "and substring(dd.CHAVE_DFE from 21 for 2) = '55' and dd.SITUACAO_DFE = 0 "
                        "and coalesce(dd.SITUACAO_MANIFESTACAO, -1) not in (2, 3, 4) "
                        "and (current_date - cast(dd.DATA_EMISSAO as DM_DATA)) between :QTD_DIAS and "
                        ":QTD_DIAS_MAXIMO");
        q.ParamByName("QTD_DIAS")->SetAsInteger(minimo);
        q.ParamByName("QTD_DIAS_MAXIMO")->SetAsInteger(maximo);
        q.ExecQuery();
        return q.Fields(0)->AsInteger();
    });
    if (quantos > 0)
        ui::MessageDlg(rtl::Format("Dentre os documentos fiscais destinatos à empresa atual emitidos até %d dias atrás, "
                                   "há %d documentos sem manifestação definitiva há mais de %d dias",
                                   {maximo, quantos, minimo}),
                       ui::mtWarning, ui::mbOK);
}

void TDFeDestinados::AtualizarXMLDFeDestinado(const std::string& Chave, const std::string& XML) {
    // An empty text would erase a stored document and still mark the row as complete.
    if (XML.empty()) return;
    try {
        // Updates an existing row only; a key without a row changes nothing. Errors are logged and
        // not thrown, so the caller isn't told of them.
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("update DFE_DESTINADOS set XML_DFE = :XML, SITUACAO_INCLUSAO = 3 where EMPRESA_ID = 1 and "
                            "CHAVE_DFE = :CHAVE_DFE");
            q.ParamByName("XML")->SetAsBlob(XML);
            q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
            q.ExecQuery();
        });
    } catch (const std::exception& e) {
        Log(rtl::Format("%s [%s]: %s", {"AtualizarXMLDFeDestinado", Chave, e.what()}));
    }
}

bool TDFeDestinados::BaixarNFe(const std::string& Chave, int& CStat, std::string& Motivo) {
    // The normalised key is used for the query and for the update, so both refer to the same row
    // however the caller formatted it.
    const std::string chave = CaracteresChave(Chave);
    TREZoNFe& nfe = NFE();
    nfe.NotasFiscais().Clear();
    nfe.DistribuicaoDFePorChaveNFe(CodigoUFAutor(), CNPJEmpresa(), chave);
    const TRetDistDFeInt& r = *nfe.WebServices().DistribuicaoDFe.retDistDFeInt;
    // Both outputs are filled before the tests, so after a false result the caller can show what
    // the service answered. Errors of the call itself are thrown and leave them unset.
    CStat = r.cStat;
    Motivo = r.xMotivo;
    // Only a full NF-e in the first package counts as downloaded. The service may answer 138 with
    // just a summary, which gives false.
    if (r.cStat != 138 || r.docZip.Count() == 0 || r.docZip[0].schema != schprocNFe) return false;
    const int64_t nsu = rtl::StrToInt64Def(rtl::Trim(r.docZip[0].NSU), 0);
    if (!documentoLido(r.docZip[0], nsu) || !documentoAceito(r.docZip[0], nsu)) return false;
    AtualizarXMLDFeDestinado(chave, r.docZip[0].XML);
    return true;
}

void TDFeDestinados::ProcessarArquivoDistribuicao(const std::string& Arquivo) {
    TRetDistDFeInt r("NFe");
    r.XML = rtl::ReadFileBytes(Arquivo);
    // A quick look for the expected element gives a clear message for a wrong file before the
    // parser is tried.
    if (r.XML.find("retDistDFeInt") == std::string::npos)
        throw rtl::Exception("Arquivo de retorno da distribuição de DF-e inválido: " + Arquivo);
    try {
        r.LerXml();
    } catch (const std::exception& e) {
        throw rtl::Exception("Arquivo de retorno da distribuição de DF-e inválido: " + Arquivo + "\r\n" + e.what());
    }
    // The saved answer takes the same path as a live one, including the signature check. The
    // stored NSU isn't changed, so an old file can be processed again without moving the sequence.
    ProcessarDocZip(r.docZip, CNPJEmpresa());
}

// ---- The background check ------------------------------------------------------

bool TrataDocumentoTransporte(TDocumentoDestinado Tipo, db::TIBDatabase& bd) {
    // RDB$DATABASE has exactly one row, so the query returns one row if any of the conditions
    // holds and none otherwise; the test for Eof is the whole answer.
    const char* const sql =
        Tipo == TDocumentoDestinado::CTe
            ? "select 1 from RDB$DATABASE where exists(select 1 from CONHECIMENTO) or "
              "exists(select 1 from ENTRADA_FRETE) or "
              "exists(select 1 from DFE_DESTINADOS where substring(CHAVE_DFE from 21 for 2) = '57')"
            : "select 1 from RDB$DATABASE where exists(select 1 from MANIFESTO) or "
              "exists(select 1 from DFE_DESTINADOS where substring(CHAVE_DFE from 21 for 2) = '58')";
    return NaTransacaoPropria(&bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(sql);
        q.ExecQuery();
        return !q.Eof();
    });
}

void ConsultarDFeDestinados(TDocumentoDestinado Tipo, db::TIBDatabase& bd) {
    const int modelo = Tipo == TDocumentoDestinado::NFe ? 55 : Tipo == TDocumentoDestinado::CTe ? 57 : 58;
    // The NF-e settings are read for all types, since the transport documents take their switch
    // and interval in hours from them by default.
    const bool nfeLigada = LerConfiguracaoBool("parametros.procurar_nfe_destinadas", true, true, &bd);
    const int horasNFe = LerConfiguracaoInt("parametros.procurar_nfe_destinadas.intervalo_horas", 24, true, &bd);
    bool ligada = nfeLigada;
    int horas = horasNFe;
    int minimo = 5;
    switch (Tipo) {
        case TDocumentoDestinado::NFe:
            minimo = LerConfiguracaoInt("parametros.procurar_nfe_destinadas.intervalo_minimo_minutos", 5, true, &bd);
            break;
        case TDocumentoDestinado::CTe:
        case TDocumentoDestinado::MDFe: {
            const std::string base = Tipo == TDocumentoDestinado::CTe ? "parametros.procurar_cte_destinados"
                                                                       : "parametros.procurar_mdfe_destinados";
            // The setting when one was chosen; else, with the NF-e's query
            // on, only for a company that deals with the document by its
            // registers (not written here: a company that starts issuing
            // them is asked for them from then on).
            ligada = LerConfiguracaoBool(base, nfeLigada && TrataDocumentoTransporte(Tipo, bd), false, &bd);
            // At least one hour, so that a setting of 0 or less can't cancel the wait after an
            // empty answer.
            horas = std::max(1, LerConfiguracaoInt(base + ".intervalo_horas", horasNFe, true, &bd));
            minimo = LerConfiguracaoInt(base + ".intervalo_minimo_minutos", 5, true, &bd);
            break;
        }
    }
    if (!ligada) return;
    // Only a company set up to query asks the service: its CNPJ and its
    // certificate given (a new database's demonstration company has none).
    {
        TParametros par(&bd);
        if (!CPFCNPJValido(rtl::SomenteNumeros(par.GetCNPJCPF())) || !CertificadoEmpresaConfigurado(par)) return;
    }
    TDFeDestinados dfe(&bd);
    // Last query and current time both come from the server's clock, so the station's clock has no
    // part in the intervals.
    const rtl::TDateTime ultima = dfe.GetDataHoraUltimaPesquisa(modelo);
    const rtl::TDateTime agora = DataHoraServidor(&bd);
    const int cStat = dfe.GetUltimoCStat(modelo);
    // The waits depend on the last status. After nothing found (137) it is the interval in hours;
    // after excessive use (656) two hours; in addition the minimum in minutes holds for any
    // status. HoursBetween counts whole hours, so 1 h 59 min after a 656 counts as 1 and still
    // waits.
    if (cStat == 137 && rtl::HoursBetween(agora, ultima) < horas) return;
    if (cStat == 656 && rtl::HoursBetween(agora, ultima) < 2) return;
    if (rtl::MinutesBetween(agora, ultima) < minimo) return;
    // Automatic acknowledgement applies to NF-e only, so the transport documents end here.
    if (Tipo != TDocumentoDestinado::NFe) {
        dfe.DistribuicaoDFe(modelo, false);
        return;
    }
    const bool ciencia = LerConfiguracaoBool("manifestacao_destinatario.ciencia_automatica", false, true, &bd);
    // Read before the query, because the difference between the two values shows what the query
    // brought.
    const int64_t anterior = dfe.GetUltimoNSU(modelo);
    dfe.DistribuicaoDFe(modelo, false);
    if (!ciencia) return;
    const int64_t ultimo = dfe.GetUltimoNSU(modelo);
    // With 100 before and 150 after, the numbers 101 to 150 are gone through. If a row couldn't be
    // saved and the NSU stayed, the loop doesn't run, and the acknowledgements follow once the
    // packages have been stored.
    for (int64_t nsu = anterior + 1; nsu <= ultimo; ++nsu) dfe.EnviarCienciaAutomatica(nsu);
}

}  // namespace quarv
