/*
 * Carries out the MDF-e requests to the tax authority, one class per service. The classes fill in
 * the steps of a common frame: Clear resets the state and names the service, the URL step finds
 * address and layout version, DefinirDadosMsg builds the message with that version, and
 * TratarResposta reads the answer into fields. Sending, receipt and situation query share the
 * component's document list and write status, protocol and final XML back to the documents whose
 * key matches. TWebServices holds the service objects, and its Envia joins sending to the receipt
 * query.
 */
#include "fiscal/mdfe/REZoMDFeWebServices.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"

namespace quarv::mdfe {

namespace {

const std::string NS = std::string(NAME_SPACE_MDFE);
// Built from NS, so it must stay below it: constants of one source file are initialised in the
// order they are written.
const std::string DeclaracaoNS = "xmlns=\"" + NS + "\"";

// The first document decides the version of the request. An empty list, or a versao that matches
// no known layout, falls back to padrao.
TVersaoMDFe VersaoDoDocumento(const TManifestos& lista, TVersaoMDFe padrao) {
    if (lista.Count() == 0) return padrao;
    bool ok = false;
    const TVersaoMDFe v = DblToVersaoMDFe(ok, lista[0].MDFe().infMDFe.versao);
    return ok ? v : padrao;
}

std::string DataHoraLog(rtl::TDateTime d) {
    // A zero date means that none was received, and the log shows nothing instead of the zero day
    // of the calendar.
    return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d);
}

// A file name made of an answer's digits: kept only at the exact length the
// identifier has, else a name of the current time.
std::string NomeDeDigitos(std::string_view texto, size_t tamanho) {
    const std::string d = rtl::SomenteNumeros(texto);
    // With tamanho 52, a text of 51 digits is not used at all: the name becomes the current time
    // to the millisecond, 17 digits long.
    return d.size() == tamanho ? d : rtl::FormatDateTime("yyyymmddhhnnsszzz", rtl::Now());
}

// The content between the first start tag of `tag` and its end tag.
std::string Interior(std::string_view elemento, std::string_view tag) {
    // The first closing bracket is taken as the end of the start tag, so elemento must begin with
    // that tag. The end tag is searched from the back. For an element a holding xy, the bracket is
    // at 2 and the end tag at 5, so two characters from 3 are returned; an element with no end tag
    // gives an empty text.
    const size_t a = elemento.find('>');
    const std::string fecho = "</" + std::string(tag) + ">";
    const size_t b = elemento.rfind(fecho);
    if (a == std::string_view::npos || b == std::string_view::npos || b < a) return {};
    return std::string(elemento.substr(a + 1, b - a - 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// The frame

void TMDFeWebService::DefinirURLDe(int cUF, TpcnTipoAmbiente ambiente, TServicoMDFe layout, TVersaoMDFe versao) {
    // Old values go first, so a lookup that finds nothing cannot leave the address of an earlier
    // request in place.
    VersaoServico.clear();
    URL.clear();
    double v = VersaoMDFeToDbl(versao);
    // The qualified name calls the base component's lookup directly, even if the MDF-e component
    // has a method of the same name.
    FPMDFe.TREZoDFe::LerServicoDeParams("MDFe", CodigoUFParaUF(cUF), ambiente, ServicoMDFeToStr(layout), v, URL);
    VersaoServico = Versao2(v);
}

// Gives the state whose service is used. With documents it is the first one's cUF, and that
// document must belong to the configured environment; this stops a test document from going to
// production, or the reverse.
int TMDFeWebService::UFDoEnvio(const TManifestos& lista) const {
    if (lista.Count() == 0) return FPConfiguracoesMDFe.WebServices().UFCodigo();
    const TMDFe& m = lista[0].MDFe();
    if (m.ide.tpAmb != FPConfiguracoesMDFe.WebServices().Ambiente)
        throw EREZoMDFeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                 "(Configuracoes.WebServices.Ambiente)");
    return m.ide.cUF;
}

// Saves according to the settings. A document that must be processed first is judged by its
// current status, so the protocol has to be copied into the tree before this call.
void TMDFeWebService::GravarDocumento(Manifesto& doc) {
    const TArquivosConfMDFe& a = FPConfiguracoesMDFe.Arquivos();
    if (!a.Salvar || (a.SalvarApenasMDFeProcessados && !doc.Processado())) return;
    bool regravado = false;
    if (!doc.NomeArq().empty() && rtl::FileExists(doc.NomeArq())) {
        // A file the document came from is updated in place. If the calculated name differs, a
        // second copy is saved there by GravarXML, which also makes that the document's name.
        FPMDFe.Gravar(doc.NomeArq(), doc.XMLOriginal());
        regravado = true;
    }
    if (!regravado || doc.CalcularNomeArquivoCompleto() != doc.NomeArq()) doc.GravarXML();
}

void TMDFeWebService::GravarProtocolo(Manifesto& doc, const TProtDFeCollectionItem& p, const std::string& xmlProt,
                                      bool processar) {
    TMDFe& m = doc.MDFe();
    // The digest is compared before anything is stored: an answer about a different content raises
    // and leaves the document's protocol untouched.
    if (DigestRecusado(p.digVal, m.signature.DigestValue, doc.NumID()))
        throw EREZoMDFeException("DigestValue do documento " + doc.NumID() + " não confere.");
    TProcMDFe& pr = m.procMDFe;
    CopiarProtocolo(p, pr, pr.chMDFe);
    // Without processar the document only takes over the status and protocol fields; its XML and
    // file stay as they are.
    if (!processar) return;
    auto proc = NovoProcMDFe(VersaoServico);
    proc->XML_DFe = SemDeclaracao(doc.XMLAssinado());
    proc->XML_prot = xmlProt;
    // The text becomes the processed form, document plus protocol, and GravarDocumento then writes
    // this new text.
    doc.SetXMLOriginal(proc->GerarXML());
    GravarDocumento(doc);
}

void TMDFeWebService::EnderecoRecusado(const std::string& url) const {
    throw EREZoMDFeException("Endereço não pertence aos serviços do MDF-e: " + url);
}

// ---------------------------------------------------------------------------
// Service status

void TMDFeStatusServico::Clear() {
    // Iniciar is given the service status, the layout and the two file suffixes, for request and
    // answer; the other services start their Clear in the same way.
    Iniciar(stMDFeStatusServico, svStatusServico, "ped-sta", "sta");
    LimparStatus(FPConfiguracoesMDFe.WebServices().Ambiente, FPConfiguracoesMDFe.WebServices().UFCodigo());
}

void TMDFeStatusServico::DefinirServicoEAction() { ServicoEAcao("MDFeStatusServico", "/mdfeStatusServicoMDF"); }

void TMDFeStatusServico::DefinirDadosMsg() {
    TConsStatServ c(VersaoServico, false, "MDFe", DeclaracaoNS);
    c.tpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    DadosMsg = c.GerarXML();
}

bool TMDFeStatusServico::TratarResposta() {
    RetWS = ConteudoResposta({"mdfeStatusServicoMDFResult"});
    FRetorno = TRetConsStatServ("MDFe");
    FRetorno.LerXml(RetWS);
    // The base fields take the values of the answer, so the lines below read xMotivo, xObs, TMed
    // and cStat as just received.
    FRetorno.CopiarPara(*this);
    Msg = xMotivo + "\r\n" + xObs;
    if (FPConfiguracoesMDFe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesMDFe.WebServices().AguardarConsultaRet = static_cast<unsigned>(TMed) * 1000;
    return cStat == 107;
}

std::string TMDFeStatusServico::GerarMsgLog() { return FRetorno.MsgLog(); }

std::string TMDFeStatusServico::GerarMsgErro(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Sending

TMDFeRecepcao::TMDFeRecepcao(TREZoMDFe& owner, TManifestos& lista) : TMDFeWebService(owner), FManifestos(lista) {}

void TMDFeRecepcao::Clear() {
    Iniciar(stMDFeRecepcao, svRecepcaoSinc, "env-lot", "rec");
    LimparEnvio(FPConfiguracoesMDFe.WebServices().Ambiente, FPConfiguracoesMDFe.WebServices().UFCodigo());
    // Puts an empty answer object in place, so that the log can be written even if no answer is
    // read. Before a version has been looked up, 3.00 stands in.
    MDFeRetornoSincrono = std::make_unique<TRetConsSitMDFe>(VersaoServico.empty() ? "3.00" : VersaoServico);
    MDFeRetorno = std::make_unique<TretEnvDFe>();
}

void TMDFeRecepcao::PrepararServico() {
    Sincrono = true;
    // Set ahead of the base preparation, because DefinirURL uses VersaoDF for the lookup.
    VersaoDF = VersaoDoDocumento(FManifestos, FPConfiguracoesMDFe.Geral().VersaoDF());
    TMDFeWebService::PrepararServico();
}

void TMDFeRecepcao::DefinirURL() {
    // UFDoEnvio may raise here on a different environment, which ends the sending before an
    // address is chosen.
    cUF = UFDoEnvio(FManifestos);
    FPLayout = svRecepcaoSinc;
    TpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    DefinirURLDe(cUF, TpAmb, FPLayout, VersaoDF);
}

void TMDFeRecepcao::DefinirServicoEAction() { ServicoEAcao("MDFeRecepcaoSinc", "/mdfeRecepcao"); }

void TMDFeRecepcao::DefinirDadosMsg() {
    const int n = FManifestos.Count();
    // This service takes a single document per call, so a list of two is refused before anything
    // is compressed.
    if (n > 1)
        GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                       std::to_string(n));
    MsgUnZip.clear();
    if (n == 1) {
        // A document without a signed text is signed at this point, with all that Assinar does,
        // saving included.
        const std::string& x = FManifestos[0].XMLAssinado();
        size_t a = x.find("<MDFe ");
        // Accepts the start tag with or without attributes. The blank or bracket in the search
        // keeps longer names that begin with MDFe from matching.
        if (a == std::string::npos) a = x.find("<MDFe>");
        const size_t b = a == std::string::npos ? a : x.find("</MDFe>", a);
        if (b == std::string::npos) throw EREZoMDFeException("MDFe não encontrada no XML");
        // The end tag has 7 characters, hence b + 7. Only the document element is sent, so a
        // declaration or a processed wrapper around it stays out.
        MsgUnZip = x.substr(a, b + 7 - a);
    }
    DadosMsg = rtl::Base64Encode(rtl::GzipCompress(MsgUnZip));
    // The limit applies to the compressed and encoded text. Base64 turns 3 bytes into 4
    // characters, so 1,572,864 compressed bytes give exactly 2,097,152 characters and still pass.
    if (DadosMsg.size() > 2097152)
        GerarException("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: " +
                       std::to_string(DadosMsg.size() / 1024) + " Kbytes");
    Recibo.clear();
}

bool TMDFeRecepcao::TratarResposta() {
    RetWS = ConteudoResposta({"mdfeRecepcaoLoteResult", "mdfeRecepcaoResult"});
    std::string texto = RetWS;
    if (texto.find("retMDFe") != std::string::npos) {
        // Renames the answer's root element so that the reader of the situation query can also
        // read this answer.
        texto = rtl::StringReplace(texto, "retMDFe", "retConsSitMDFe", rtl::rfReplaceAll | rtl::rfIgnoreCase);
    }
    MDFeRetornoSincrono = std::make_unique<TRetConsSitMDFe>(VersaoServico);
    MDFeRetornoSincrono->XmlRetorno = texto;
    MDFeRetornoSincrono->LerXml();
    const TRetConsSitMDFe& r = *MDFeRetornoSincrono;
    const TProcDFe& prot = *r.protMDFe;
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cUF = r.cUF;
    dhRecbto = prot.dhRecbto;
    // The protocol speaks for the document and the outer status for the call, so the protocol's
    // code and reason win when present.
    cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
    xMotivo = !prot.xMotivo.empty() ? prot.xMotivo : r.xMotivo;
    Msg = xMotivo;
    // Both levels must agree: the outer status is 100 and the protocol's own code counts as
    // processed. In other cases the method ends with the reason in Msg and no document changed.
    if (!(r.cStat == 100 && TREZoMDFe::CstatProcessado(prot.cStat))) return false;
    Protocolo = prot.nProt;
    // Documents are found by the key in the protocol, not by their position in the list.
    const std::string chave = rtl::SomenteNumeros(prot.chDFe);
    bool enviado = false;
    ParaDocumentosDaChave(FManifestos, chave, true, [&](Manifesto& m) {
        GravarProtocolo(m, ItemDoProtocolo(r.tpAmb, r.verAplic, prot), r.XMLprotMDFe, true);
        enviado = true;
    });
    if (enviado) return true;
    // An authorisation of no document of the list is not this sending's.
    Msg = "Protocolo da chave " + chave + " não corresponde a nenhum MDF-e enviado";
    return false;
}

std::string TMDFeRecepcao::GerarMsgLog() {
    const TRetConsSitMDFe& r = *MDFeRetornoSincrono;
    // The log shows the outer status of the answer, which can differ from the cStat field when a
    // protocol replaced it.
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaStr(r.tpAmb) +
           " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
           " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " + CodigoUFParaUF(r.cUF) +
           " \r\ndhRecbto: " + DataHoraLog(r.protMDFe->dhRecbto) + " \r\nchMDFe: " + r.chMDFe + " \r\n";
}

std::string TMDFeRecepcao::GerarPrefixoArquivo() {
    // Besides returning the prefix this sets ArqResp, the suffix of the answer file: a receipt
    // number gives pro-rec, its absence gives the lot number and pro-lot.
    if (!rtl::Trim(Recibo).empty()) {
        ArqResp = "pro-rec";
        return rtl::Trim(Recibo);
    }
    ArqResp = "pro-lot";
    return rtl::Trim(Lote);
}

// ---------------------------------------------------------------------------
// Receipt

TMDFeRetRecepcao::TMDFeRetRecepcao(TREZoMDFe& owner, TManifestos& lista, bool gravar)
    : TMDFeWebService(owner), FManifestos(lista), FGravar(gravar) {}

void TMDFeRetRecepcao::Clear() {
    // The last answer is moved out before the reset, because its protocol list tells which
    // documents have to be cleaned below.
    const std::unique_ptr<TRetConsReciDFe> anterior = std::move(MDFeRetorno);
    Iniciar(FGravar ? stMDFeRetRecepcao : stMDFeRecibo, svRetRecepcao, "ped-rec", "pro-rec");
    LimparRecibo(FPConfiguracoesMDFe.WebServices().Ambiente, FPConfiguracoesMDFe.WebServices().UFCodigo());
    Protocolo.clear();
    ChaveMDFe.clear();
    // The storing form erases the protocol data that the previous answer had given to documents
    // still in the list, so a new query does not start from old results. The other form never
    // changes documents.
    if (FGravar && anterior)
        for (int k = 0; k < anterior->ProtDFe.Count(); ++k)
            ParaDocumentosDaChave(FManifestos, anterior->ProtDFe[k].chDFe, false, [](Manifesto& m) {
                TProcMDFe& p = m.MDFe().procMDFe;
                LimparProtocolo(p, p.chMDFe);
            });
    MDFeRetorno = std::make_unique<TRetConsReciDFe>("MDFe");
}

void TMDFeRetRecepcao::PrepararServico() {
    VersaoDF = VersaoDoDocumento(FManifestos, FPConfiguracoesMDFe.Geral().VersaoDF());
    TMDFeWebService::PrepararServico();
}

void TMDFeRetRecepcao::DefinirURL() {
    const int uf = UFDoEnvio(FManifestos);
    // With an empty list the address uses the configured state, but cUF is not overwritten.
    if (FManifestos.Count() > 0) cUF = uf;
    DefinirURLDe(uf, FPConfiguracoesMDFe.WebServices().Ambiente, FPLayout, VersaoDF);
}

void TMDFeRetRecepcao::DefinirServicoEAction() { ServicoEAcao("MDFeRetRecepcao", "/mdfeRetRecepcao"); }

void TMDFeRetRecepcao::DefinirDadosMsg() {
    TConsReciDFe c(VersaoServico, "MDFe", DeclaracaoNS);
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    // The form that does not store queries with TpAmb, which the caller can set after Clear; the
    // storing form uses the configured environment.
    c.tpAmb = FGravar ? FPConfiguracoesMDFe.WebServices().Ambiente : TpAmb;
    c.nRec = Recibo;
    c.GerarXML();
    DadosMsg = c.Gerador.ArquivoFormatoXML();
}

// Both forms read the answer; the polling repeats while the authority is
// still processing (105).
bool TMDFeRetRecepcao::TratarResposta() {
    RetWS = ConteudoResposta({"mdfeRetRecepcaoResult"});
    MDFeRetorno = std::make_unique<TRetConsReciDFe>("MDFe");
    MDFeRetorno->XmlRetorno = RetWS;
    MDFeRetorno->LerXml();
    CopiarRecibo(*MDFeRetorno);
    Msg = xMotivo;
    // The result has two meanings. For the storing form true asks for another round, as the lot is
    // still being processed; for the other form true means that 104 was reached and the query
    // succeeded.
    return FGravar ? cStat == 105 : cStat == 104;
}

void TMDFeRetRecepcao::EncerrarServico() {
    // The storing form skips the base's closing step.
    if (!FGravar) TMDFeWebService::EncerrarServico();
}

std::string TMDFeRetRecepcao::GerarMsgLog() {
    const TRetConsReciDFe& r = *MDFeRetorno;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaStr(r.tpAmb) +
           " \r\nVersão Aplicativo: " + r.verAplic + " \r\nRecibo: " + r.nRec + " \r\nStatus Código: " +
           std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " + CodigoUFParaUF(r.cUF) +
           " \r\n" + (FGravar ? "cMsg: " + std::to_string(r.cMsg) + " \r\nxMsg: " + r.xMsg + " \r\n" : std::string());
}

std::string TMDFeRetRecepcao::GerarPrefixoArquivo() {
    return FGravar ? rtl::Trim(Recibo) : TMDFeWebService::GerarPrefixoArquivo();
}

bool TMDFeRetRecepcao::Executar() {
    if (!FGravar) return TMDFeWebService::Executar();
    // ConsultarRecibo runs the polling with the wait count Aguardar; the final step accepts the
    // outcome only when the last status is 104 and the protocols could be stored.
    return ConsultarRecibo(stMDFeRetRecepcao, Aguardar, [this] { return cStat == 104 && TratarRespostaFinal(); });
}

bool TMDFeRetRecepcao::TratarRespostaFinal() {
    return GravarProtocolosDoRecibo(
        MDFeRetorno->ProtDFe, FManifestos, *this, Msg, ChaveMDFe, "Manifesto(s) não confirmado(s):\r\n",
        [this](Manifesto& m, const TProtDFeCollectionItem& p) { GravarProtocolo(m, p, p.XMLprotDFe, p.cStat == 100); },
        [](const Manifesto& m) { return m.MDFe().ide.nMDF; });
}

// ---------------------------------------------------------------------------
// Situation query

TMDFeConsulta::TMDFeConsulta(TREZoMDFe& owner, TManifestos& lista) : TMDFeWebService(owner), FManifestos(lista) {}

// The key is not among the fields reset here, so it survives a Clear and the same document can be
// queried again.
void TMDFeConsulta::Clear() {
    Iniciar(stMDFeConsulta, svConsultaProtocolo, "ped-sit", "sit");
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    DhRecbto = 0;
    versao.clear();
    RetMDFeDFe.clear();
    TpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    cUF = FPConfiguracoesMDFe.WebServices().UFCodigo();
    MDFeRetorno = std::make_unique<TRetConsSitMDFe>();
}

void TMDFeConsulta::SetMDFeChave(std::string_view chave) {
    const std::string k = CaracteresChave(chave);
    // Setting the same key again returns without another check. An empty key does not take this
    // way out and goes on to the validation, as does any new one.
    if (k == FMDFeChave && !k.empty()) return;
    if (!ValidarChaveAcesso(k)) throw EREZoMDFeException("Chave \"" + std::string(chave) + "\" inválida.");
    FMDFeChave = k;
}

void TMDFeConsulta::DefinirURL() {
    // The state comes from the key itself, not from the configuration: a key that starts with 35
    // is asked at the service of state 35. The environment follows the first document when there
    // is one.
    cUF = ExtrairUFChave(FMDFeChave);
    TpAmb = FManifestos.Count() > 0 ? FManifestos[0].MDFe().ide.tpAmb : FPConfiguracoesMDFe.WebServices().Ambiente;
    DefinirURLDe(cUF, TpAmb, FPLayout, FPConfiguracoesMDFe.Geral().VersaoDF());
}

void TMDFeConsulta::DefinirServicoEAction() { ServicoEAcao("MDFeConsulta", "/mdfeConsultaMDF"); }

void TMDFeConsulta::DefinirDadosMsg() {
    TConsSitMDFe c;
    c.tpAmb = TpAmb;
    c.chMDFe = FMDFeChave;
    c.versao = VersaoServico;
    DadosMsg = c.GerarXML();
}

std::string TMDFeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

// Splits the events of an answer into files, one per event. It uses versao as read from the
// answer, so TratarResposta fills that field before coming here.
void TMDFeConsulta::SalvarEventos(const std::string& eventosTexto) {
    std::string_view resto = eventosTexto;
    const std::string fecho = "</procEventoMDFe>";
    for (size_t a = resto.find("<procEventoMDFe"); a != std::string_view::npos; a = resto.find("<procEventoMDFe")) {
        // The search stops at the first end tag. For an event nested in a wrapper of the same name
        // the segment therefore holds two start tags, and the wrapper's own end tag is passed over
        // by the next search.
        const size_t b = resto.find(fecho, a);
        if (b == std::string_view::npos) break;
        const std::string_view segmento = resto.substr(a, b + fecho.size() - a);
        resto.remove_prefix(b + fecho.size());
        std::string conteudo = Interior(segmento, "procEventoMDFe");
        // An event inside the answer's wrapper: its own start tag goes.
        if (rtl::Trim(conteudo).rfind("<procEventoMDFe", 0) == 0) conteudo = rtl::Trim(conteudo).substr(rtl::Trim(conteudo).find('>') + 1);
        const std::string arquivo = "<procEventoMDFe versao=\"" + versao + "\" xmlns=\"" + NS + "\">" + conteudo +
                                    "</procEventoMDFe>";
        std::string id;
        if (const size_t p = conteudo.find("Id=\""); p != std::string::npos)
            id = conteudo.substr(p + 6, std::min<size_t>(52, conteudo.size() - std::min(conteudo.size(), p + 6)));
        // The event type, key and sequence: 52 digits, else a generated name.
        const std::string nome = NomeDeDigitos(id, 52);
        bool ok = false;
        TLeitor l;
        l.SetArquivo(std::string(segmento));
        const TpcnTpEvento tipo = StrToTpEventoMDFe(ok, rtl::Trim(l.rCampoTexto("tpEvento")));
        // The folder depends on the event type and the CNPJ written inside this very event, so one
        // answer may fill several folders.
        const std::string pasta = FPConfiguracoesMDFe.Arquivos().GetPathEvento(tipo, rtl::Trim(l.rCampoTexto("CNPJ")));
        FPMDFe.Gravar(nome + "-procEventoMDFe.xml", arquivo, pasta);
    }
}

bool TMDFeConsulta::TratarResposta() {
    RetWS = ConteudoResposta({"mdfeConsultaMDFResult"});
    MDFeRetorno = std::make_unique<TRetConsSitMDFe>(VersaoServico);
    MDFeRetorno->XmlRetorno = RetWS;
    MDFeRetorno->LerXml();
    const TRetConsSitMDFe& r = *MDFeRetorno;
    const TProcDFe& prot = *r.protMDFe;
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    XMotivo = r.xMotivo;
    cUF = r.cUF;
    Msg = XMotivo;
    // Cancellation or closing events take priority over the authorisation protocol. When several
    // are present the last one read supplies Protocolo, DhRecbto and Msg.
    bool marcado = false;
    for (int i = 0; i < r.procEventoMDFe->Count(); ++i) {
        const TRetEventoMDFe& ev = (*r.procEventoMDFe)[i].RetEventoMDFe;
        for (int k = 0; k < ev.retEvento.Count(); ++k) {
            const TRetInfEvento& item = ev.retEvento[k].RetInfEvento;
            if (item.tpEvento == teCancelamento || item.tpEvento == teEncerramento) {
                marcado = true;
                Protocolo = item.nProt;
                DhRecbto = item.dhRegEvento;
                Msg = item.xMotivo;
            }
        }
    }
    if (!marcado && !prot.nProt.empty()) {
        Protocolo = prot.nProt;
        DhRecbto = prot.dhRecbto;
        Msg = prot.xMotivo;
    }
    if (!(TREZoMDFe::CstatProcessado(cStat) || TREZoMDFe::CstatCancelada(cStat) || cStat == 132)) return false;
    // An answer about another key raises here, before a document or a file is touched.
    RecusarOutraChave(FMDFeChave, {r.chMDFe, prot.chDFe});
    const std::string_view eventosAbre = "<procEventoMDFe";
    const size_t inicioEventos = RetWS.find(eventosAbre);
    std::string eventos;
    if (inicioEventos != std::string::npos) {
        // The events are taken as raw text from the first one up to the end of the answer's root,
        // or to the end of the text if that tag is absent. Their original wording thus reaches the
        // files.
        const size_t fim = RetWS.find("</retConsSitMDFe", inicioEventos);
        eventos = RetWS.substr(inicioEventos, (fim == std::string::npos ? RetWS.size() : fim) - inicioEventos);
    }
    const TArquivosConfMDFe& a = FPConfiguracoesMDFe.Arquivos();
    // A query by key alone has no document to update; it can only save the events, and succeeds
    // either way.
    if (FManifestos.Count() == 0) {
        if (ExtrairEventos && a.Salvar && !eventos.empty()) SalvarEventos(eventos);
        return true;
    }
    for (int i = 0; i < FManifestos.Count(); ++i) {
        Manifesto& m = FManifestos[i];
        // The document is found by the digits of its Id. The loop ends after the first match, and
        // a list without a match still gives true.
        if (m.NumID() != FMDFeChave) continue;
        // The XML is rebuilt only if the answer brings a protocol and the status is not a
        // cancellation. Otherwise the document receives the new cStat and nothing more.
        const bool atualizar = !r.XMLprotMDFe.empty() && !TREZoMDFe::CstatCancelada(cStat);
        if (DigestRecusado(prot.digVal, m.MDFe().signature.DigestValue, m.NumID()))
            throw EREZoMDFeException("DigestValue do documento " + m.NumID() + " não confere.");
        TProcMDFe& pm = m.MDFe().procMDFe;
        // Set before the saving test below, since Processado reads this status.
        pm.cStat = cStat;
        if (atualizar) {
            // The document keeps its own authorisation protocol: a closing's
            // or cancellation's protocol goes to Protocolo only.
            pm.tpAmb = r.tpAmb;
            pm.verAplic = r.verAplic;
            pm.chMDFe = r.chMDFe.empty() ? prot.chDFe : r.chMDFe;
            pm.dhRecbto = prot.dhRecbto;
            pm.nProt = prot.nProt;
            pm.digVal = prot.digVal;
            pm.xMotivo = r.xMotivo;
            auto proc = NovoProcMDFe(VersaoServico);
            // Takes just the MDFe element out of the stored text, so a document that is already in
            // processed form is not wrapped a second time. If the element is not found, the whole
            // text without its declaration is used.
            proc->XML_DFe = std::string(procdfe::ElementoDocumento(SemDeclaracao(m.XMLOriginal()), "MDFe"));
            if (proc->XML_DFe.empty()) proc->XML_DFe = SemDeclaracao(m.XMLOriginal());
            proc->XML_prot = r.XMLprotMDFe;
            m.SetXMLOriginal(proc->GerarXML());
            RetMDFeDFe.clear();
            if (!eventos.empty())
                RetMDFeDFe = "<MDFeDFe><procMDFe versao=\"" + versao + "\">" +
                             Interior(procdfe::Elemento(m.XMLOriginal(), "mdfeProc"), "mdfeProc") +
                             "</procMDFe><procEventoMDFe versao=\"" + versao + "\">" + eventos +
                             "</procEventoMDFe></MDFeDFe>";
            if (a.Salvar && (!a.SalvarApenasMDFeProcessados || m.Processado())) {
                const TMDFe& d = m.MDFe();
                const std::string pasta = FPConfiguracoesMDFe.Arquivos().GetPathMDFe(
                    a.EmissaoPathMDFe ? d.ide.dhEmi : rtl::Now(), d.emit.CNPJCPF, d.emit.IE, d.ide.serie);
                // The joint file is named by the key and placed in the document's own folder, next
                // to the normal XML.
                if (!RetMDFeDFe.empty()) FPMDFe.Gravar(FMDFeChave + "-MDFeDFe.xml", RetMDFeDFe, pasta);
                GravarDocumento(m);
                if (ExtrairEventos && !eventos.empty()) SalvarEventos(eventos);
            }
        }
        break;
    }
    return true;
}

std::string TMDFeConsulta::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nIdentificador: " + FMDFeChave + " \r\nAmbiente: " +
           TipoAmbienteParaStr(TpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
           std::to_string(cStat) + " \r\nStatus Descrição: " + XMotivo + " \r\nUF: " + CodigoUFParaUF(cUF) +
           " \r\nChave Acesso: " + FMDFeChave + " \r\nRecebimento: " + DataHoraLog(DhRecbto) + " \r\nProtocolo: " +
           Protocolo + " \r\nDigest Value: " + (MDFeRetorno ? MDFeRetorno->protMDFe->digVal : std::string()) +
           " \r\n";
}

std::string TMDFeConsulta::GerarPrefixoArquivo() { return rtl::Trim(FMDFeChave); }

// ---------------------------------------------------------------------------
// Events

TMDFeEnvEvento::TMDFeEnvEvento(TREZoMDFe& owner, TEventoMDFe& evento) : TMDFeWebService(owner), FEvento(evento) {}

void TMDFeEnvEvento::Clear() {
    Iniciar(stMDFeEvento, svRecepcaoEvento, "ped-eve", "eve");
    cStat = 0;
    xMotivo.clear();
    CNPJ.clear();
    TpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    EventoRetorno = std::make_unique<TRetEventoMDFe>();
}

void TMDFeEnvEvento::DefinirURL() {
    // Address, environment and CNPJ all come from the first event, so an empty lot cannot be sent.
    if (FEvento.Evento.Count() == 0) throw EREZoMDFeException("ERRO: Nenhum Evento adicionado ao Lote");
    const TInfEvento& ev = FEvento.Evento[0].InfEvento;
    CNPJ = ev.CNPJ;
    TpAmb = ev.tpAmb;
    // The state is read from the manifest's key, so the event goes to the state that the key
    // names, whatever the configured one is.
    DefinirURLDe(ExtrairUFChave(ev.chMDFe), TpAmb, FPLayout, FPConfiguracoesMDFe.Geral().VersaoDF());
}

void TMDFeEnvEvento::DefinirServicoEAction() { ServicoEAcao("MDFeRecepcaoEvento", "/mdfeRecepcaoEvento"); }

void TMDFeEnvEvento::DefinirDadosMsg() {
    // Version and lot number must be in the lot before GerarXml writes them; the text is signed
    // only after that.
    FEvento.Versao = VersaoServico;
    FEvento.idLote = idLote;
    ConfigurarOpcoesGerador(FEvento.Gerador.Opcoes);
    FEvento.GerarXml();
    AssinarDadosMsg(FEvento.XmlEnvio, "eventoMDFe", "infEvento", "Falha ao assinar o Envio de Evento ");
    const TInfEvento& ev = FEvento.Evento[0].InfEvento;
    // Links each event type to its detail element and to that element's schema. A new event type
    // needs a row here: without one, schema stays schErro and detalhe holds just the XML
    // declaration.
    static constexpr std::tuple<TpcnTpEvento, std::string_view, TSchemaMDFe> detalhes[] = {
        {teCancelamento, "evCancMDFe", schevCancMDFe},
        {teEncerramento, "evEncMDFe", schevEncMDFe},
        {teInclusaoCondutor, "evIncCondutorMDFe", schevIncCondutorMDFe},
        {teInclusaoDFe, "evIncDFeMDFe", schevInclusaoDFeMDFe},
        {tePagamentoOperacao, "evPagtoOperMDFe", schevPagtoOperMDFe},
        {teConfirmaServMDFe, "evConfirmaServMDFe", schevConfirmaServMDFe},
        {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", schevAlteracaoPagtoServMDFe}};
    std::string detalhe;
    TSchemaMDFe schema = schErro;
    for (const auto& [tipo, grupo, sch] : detalhes)
        if (tipo == ev.tpEvento) {
            schema = sch;
            // The detail is cut from the signed message and given its own namespace declaration,
            // because it is validated as a document by itself.
            const std::string g = Interior(procdfe::Elemento(DadosMsg, grupo), grupo);
            detalhe = "<" + std::string(grupo) + " xmlns=\"" + NS + "\">" + rtl::Trim(g) + "</" +
                      std::string(grupo) + ">";
        }
    detalhe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + detalhe;
    Msg.clear();
    const double versao = rtl::TextToNumber(VersaoServico);
    std::string erro;
    bool ok = FPMDFe.SSL().Validar(DadosMsg, FPMDFe.GerarNomeArqSchema(svRecepcaoEvento, versao), erro);
    // The detail is checked only after the whole message has passed, so erro keeps the text of the
    // first failure.
    if (ok) ok = FPMDFe.SSL().Validar(detalhe, FPMDFe.GerarNomeArqSchemaEvento(schema, versao), erro);
    if (!ok) {
        Msg = erro;
        throw EREZoMDFeException("Falha na validação dos dados do Evento: " + erro);
    }
}

bool TMDFeEnvEvento::TratarResposta() {
    EventoRetorno->idLote = idLote;
    RetWS = ConteudoResposta({"mdfeRecepcaoEventoResult"});
    EventoRetorno->XmlRetorno = RetWS;
    EventoRetorno->LerXml();
    cStat = EventoRetorno->cStat;
    xMotivo = EventoRetorno->xMotivo;
    Msg = xMotivo;
    TpAmb = EventoRetorno->tpAmb;
    // Only these two codes go on to the matching below; any other ends with the authority's reason
    // in Msg.
    if (cStat != 135 && cStat != 136) return false;
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem& item = FEvento.Evento[i];
        bool registrado = false;
        // Each event sent looks for its own registration and stops at the first match, so the
        // answer may list them in a different order.
        for (int k = 0; k < EventoRetorno->retEvento.Count() && !registrado; ++k) {
            TRetInfEvento& ret = EventoRetorno->retEvento[k].RetInfEvento;
            // The event's registration names that very event: its manifest,
            // kind and sequence.
            if (rtl::SomenteNumeros(ret.chMDFe) != rtl::SomenteNumeros(item.InfEvento.chMDFe) ||
                ret.tpEvento != item.InfEvento.tpEvento || ret.nSeqEvento != item.InfEvento.nSeqEvento)
                continue;
            registrado = true;
            item.RetInfEvento.tpAmb = ret.tpAmb;
            item.RetInfEvento.nProt = ret.nProt;
            item.RetInfEvento.dhRegEvento = ret.dhRegEvento;
            item.RetInfEvento.cStat = ret.cStat;
            item.RetInfEvento.xMotivo = ret.xMotivo;
            const std::string v = FPMDFe.LerVersaoDeParams(svRecepcaoEvento);
            const std::string assinado = std::string(procdfe::Elemento(DadosMsg, "eventoMDFe"));
            // Puts the signed event and its registration together as one document. ret.XML still
            // holds the bare registration here and is replaced by the joined text further down, so
            // the order matters.
            const std::string proc = "<procEventoMDFe versao=\"" + v + "\" xmlns=\"" + NS + "\"><eventoMDFe versao=\"" +
                                     v + "\">" + std::string(procdfe::Elemento(assinado, "infEvento")) +
                                     "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
                                     Interior(procdfe::Elemento(assinado, "Signature"), "Signature") +
                                     "</Signature></eventoMDFe><retEventoMDFe versao=\"" + v + "\">" + ret.XML +
                                     "</retEventoMDFe></procEventoMDFe>";
            if (FPConfiguracoesMDFe.Arquivos().Salvar) {
                // The whole identifier's digits name the file, else a generated name.
                const std::string nome = NomeDeDigitos(item.InfEvento.Id, 52) + "-procEventoMDFe.xml";
                const std::string pasta = rtl::IncludeTrailingPathDelimiter(
                    FPConfiguracoesMDFe.Arquivos().GetPathEvento(item.InfEvento.tpEvento, item.InfEvento.CNPJ));
                FPMDFe.Gravar(nome, proc, pasta);
                // Both the answer and the sent event learn the full path, folder included; with
                // saving switched off neither NomeArquivo is set here.
                ret.NomeArquivo = item.RetInfEvento.NomeArquivo = pasta + nome;
            }
            ret.XML = item.RetInfEvento.XML = proc;
        }
        // A 135 that registers no event sent is no registration of it.
        if (!registrado)
            GerarException(rtl::Format("A SEFAZ não registrou o evento enviado (MDF-e %s, sequência %d): o registro "
                                       "recebido é de outro evento",
                                       {item.InfEvento.chMDFe, item.InfEvento.nSeqEvento}));
    }
    return true;
}

std::string TMDFeEnvEvento::GerarMsgLog() {
    const TRetEventoMDFe& r = *EventoRetorno;
    std::string s = "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaStr(r.tpAmb) +
                    " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
                    " \r\nStatus Descrição: " + r.xMotivo + " \r\n";
    if (r.retEvento.Count() > 0) s += "Recebimento: " + DataHoraLog(r.retEvento[0].RetInfEvento.dhRegEvento) + " \r\n";
    return s;
}

std::string TMDFeEnvEvento::GerarPrefixoArquivo() { return std::to_string(idLote); }

// ---------------------------------------------------------------------------
// Manifests not closed

void TMDFeConsultaMDFeNaoEnc::Clear() {
    Iniciar(stMDFeConsulta, svConsNaoEnc, "ped-cons", "cons");
    TpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    cUF = FPConfiguracoesMDFe.WebServices().UFCodigo();
    // InfMDFe collects the manifests found and is emptied here alone; TratarResposta adds to it,
    // so repeated answers without a Clear accumulate.
    InfMDFe = std::make_unique<TRetInfMDFeCollection>();
    RetConsMDFeNaoEnc = std::make_unique<TRetConsMDFeNaoEnc>();
}

void TMDFeConsultaMDFeNaoEnc::DefinirServicoEAction() { ServicoEAcao("MDFeConsNaoEnc", "/mdfeConsNaoEnc"); }

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
    TConsMDFeNaoEnc c;
    c.tpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    // The number is reduced to the characters valid in a CPF or CNPJ, so the caller may pass it
    // with punctuation.
    c.CNPJCPF = rtl::CaracteresCPFCNPJ(CNPJCPF);
    c.versao = VersaoServico;
    DadosMsg = c.GerarXML();
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
    RetWS = ConteudoResposta({"mdfeConsNaoEncResult"});
    RetConsMDFeNaoEnc = std::make_unique<TRetConsMDFeNaoEnc>();
    RetConsMDFeNaoEnc->XmlRetorno = RetWS;
    RetConsMDFeNaoEnc->LerXml();
    const TRetConsMDFeNaoEnc& r = *RetConsMDFeNaoEnc;
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    for (int i = 0; i < r.InfMDFe->Count(); ++i) InfMDFe->New() = (*r.InfMDFe)[i];
    // Two codes count as success; the caller tells them apart through cStat and the number of
    // items.
    return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::GerarMsgLog() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteParaStr(TpAmb) + " \r\nVersão Aplicativo: " +
           verAplic + " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
           " \r\nUF: " + CodigoUFParaUF(cUF) + " \r\n";
}

std::string TMDFeConsultaMDFeNaoEnc::GerarMsgErro(const std::exception&) {
    return "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Distribution

void TDistribuicaoDFe::Clear() {
    Iniciar(stMDFeDistDFeInt, svDistDFeInt, "con-dist-dfe", "dist-dfe");
    // The answer object is created here and TratarResposta only fills it, so Clear has to come
    // before each query.
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("MDFe");
    ListaArqs.clear();
    NomeArq.clear();
}

// The distribution message has one layout, 1.00, whatever the manifests' is.
void TDistribuicaoDFe::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    // A fixed layout, so this service does not use the general VersaoDF setting and has its own
    // lookup instead of DefinirURLDe.
    double v = 1.00;
    const TConfiguracoesMDFe& c = FPConfiguracoesMDFe;
    FPMDFe.TREZoDFe::LerServicoDeParams("MDFe", c.WebServices().UF(), c.WebServices().Ambiente,
                                        ServicoMDFeToStr(svDistDFeInt), v, URL);
    VersaoServico = Versao2(v);
}

void TDistribuicaoDFe::DefinirServicoEAction() { ServicoEAcao("MDFeDistribuicaoDFe", "/mdfeDistDFeInteresse"); }

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt d(VersaoServico, DeclaracaoNS, "", "consChMDFe", "chMDFe", false);
    ConfigurarOpcoesGerador(d.Gerador.Opcoes);
    d.tpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    d.CNPJCPF = CNPJCPF;
    // The three search values are trimmed and all handed over; the message builder receives
    // whichever ones the caller filled.
    d.ultNSU = rtl::Trim(ultNSU);
    d.NSU = rtl::Trim(NSU);
    d.Chave = rtl::Trim(chMDFe);
    d.GerarXML();
    DadosMsg = d.Gerador.ArquivoFormatoXML();
}

bool TDistribuicaoDFe::TratarResposta() {
    RetWS = ConteudoResposta({"mdfeDistDFeInteresseResult"});
    // The shared routine handles the received items and asks the function below for each file
    // name. EmissaoPathMDFe is passed on to it as the choice of date for the folders.
    return TratarDistribuicao(*retDistDFeInt, FPConfiguracoesMDFe.Arquivos().EmissaoPathMDFe, NomeArq, ListaArqs,
                              [](const TdocZipCollectionItem& d, bool& documento) {
                                  // Names come from the answer: digits only, at the identifier's length.
                                  std::string nome;
                                  const std::string chave = rtl::SomenteNumeros(d.resDFe.chDFe);
                                  const std::string id = rtl::SomenteNumeros(d.procEvento.Id);
                                  // Tells the shared routine whether the item is a manifest or
                                  // something else, independently of whether a name could be made.
                                  documento = d.schema == schprocMDFe;
                                  // A key must have exactly 44 digits and an event identifier 52.
                                  // With any other length, or another schema, nome stays empty.
                                  if (documento && chave.size() == 44) nome = chave + "-mdfe.xml";
                                  if (d.schema == schprocEventoMDFe && id.size() == 52)
                                      nome = id + "-procEventoMDFe.xml";
                                  return nome;
                              });
}

std::string TDistribuicaoDFe::GerarMsgLog() {
    const TRetDistDFeInt& r = *retDistDFeInt;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaStr(r.tpAmb) + " \r\nVersão Aplicativo: " +
           r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo +
           " \r\nResposta: " + DataHoraLog(r.dhResp) + " \r\nÚltimo NSU: " + r.ultNSU + " \r\nMáximo NSU: " +
           r.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Caller-made request

TMDFeEnvioWebService::TMDFeEnvioWebService(TREZoMDFe& owner) : TDFeEnvioWebServiceDe(owner) {
    FPStatus = stMDFeEnvioWebService;
}

void TMDFeEnvioWebService::Clear() {
    Iniciar(stMDFeEnvioWebService, svStatusServico, "", "");
    Versao.clear();
}

// The caller's XML is sent as given; nothing is generated, signed or validated here.
void TMDFeEnvioWebService::DefinirDadosMsg() { DadosMsg = XMLEnvio; }

// ---------------------------------------------------------------------------

TWebServices::TWebServices(TREZoMDFe& owner)
    : StatusServico(owner),
      Enviar(owner, owner.Manifestos()),
      Retorno(owner, owner.Manifestos()),
      Recibo(owner, owner.Manifestos(), false),
      Consulta(owner, owner.Manifestos()),
      EnvEvento(owner, owner.EventoMDFe()),
      ConsMDFeNaoEnc(owner),
      DistribuicaoDFe(owner),
      EnvioWebService(owner) {}

// The services keep references to the component's own list and event lot, so those must be built
// before this object and stay alive as long as it does.
TWebServices::~TWebServices() = default;

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
    // Both services are cleared first and the lot number is set afterwards, so that the reset
    // cannot remove it. Clearing Retorno also erases the protocols its last answer had given to
    // documents.
    Enviar.Clear();
    Retorno.Clear();
    Enviar.Lote = lote;
    Enviar.Sincrono = sincrono;
    // Shows the result of the sending through Retorno too, so a caller can read the outcome there
    // even when no receipt query took place.
    auto copiar = [this] {
        Retorno.TpAmb = Enviar.TpAmb;
        Retorno.verAplic = Enviar.verAplic;
        Retorno.cStat = Enviar.cStat;
        Retorno.xMotivo = Enviar.xMotivo;
        Retorno.cUF = Enviar.cUF;
        Retorno.Msg = Enviar.Msg;
        Retorno.Recibo = Enviar.Recibo;
        Retorno.Protocolo = Enviar.Protocolo;
    };
    if (!Enviar.Executar()) {
        // Copied before the exception is raised, so the refused answer can still be read from
        // Retorno.
        copiar();
        Enviar.DFeOwner().GerarException(Enviar.Msg);
        return false;
    }
    // A receipt is queried only when the authority gave one (103).
    if (!rtl::Trim(Enviar.Recibo).empty() && Enviar.cStat == 103) {
        Retorno.Recibo = Enviar.Recibo;
        if (!Retorno.Executar()) {
            Retorno.DFeOwner().GerarException(Retorno.Msg);
            return false;
        }
        return true;
    }
    // No receipt to query: the sending itself brought the final result, and Retorno takes it over.
    copiar();
    return true;
}

}  // namespace quarv::mdfe
