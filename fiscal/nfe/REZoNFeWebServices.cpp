/*
 * Talks to the tax authority's NF-e and NFC-e web services, one class per service, with
 * TWebServices holding them over one shared TREZoNFe. Each class fills in the steps of the
 * inherited Executar: clearing, choosing the address, naming the service and action, building
 * DadosMsg, and reading RetornoWS to decide success. The address lookup sets VersaoServico, which
 * the messages carry, so it has to come before they are built. Answers are written back into the
 * shared notes and events. A batch that gets a receipt is handed from Enviar to Retorno, which
 * polls until its protocols arrive.
 */
#include "fiscal/nfe/REZoNFeWebServices.h"

#include <chrono>
#include <regex>
#include <thread>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

std::string Versao2(double v) { return rtl::NumberToText(v, 2); }

const std::string NS = std::string(NAME_SPACE_NFE);

// The protocol fields of an answer as one protocol item.
TProtDFeCollectionItem ProtocoloDe(const TProcDFe& p) {
    // The protocol's XML text is not among the copied fields; callers hand it to GravarProtocolo
    // as a separate argument.
    TProtDFeCollectionItem r;
    r.tpAmb = p.tpAmb;
    r.verAplic = p.verAplic;
    r.chDFe = p.chDFe;
    r.dhRecbto = p.dhRecbto;
    r.nProt = p.nProt;
    r.digVal = p.digVal;
    r.cStat = p.cStat;
    r.xMotivo = p.xMotivo;
    r.cMsg = p.cMsg;
    r.xMsg = p.xMsg;
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// The frame

TNFeWebService::TNFeWebService(TREZoNFe& owner)
    : TDFeWebService(owner), FPNFe(owner), FPConfiguracoesNFe(owner.Configuracoes()) {}

void TNFeWebService::Clear() {
    TDFeWebService::Clear();
    FPStatus = stIdle;
}

// Common start of the Clear methods. The qualified call matters: the overriding Clear methods call
// Iniciar, so a virtual call here would recurse without end. The status is set after it because
// that Clear puts it back to stIdle.
void TNFeWebService::Iniciar(TStatusREZoNFe status, TLayOut layout, std::string arqEnv, std::string arqResp) {
    TNFeWebService::Clear();
    FPStatus = status;
    FPLayout = layout;
    ArqEnv = std::move(arqEnv);
    ArqResp = std::move(arqResp);
}

// Takes the model from the access key, and falls back to the configured model when the key yields
// neither 55 nor 65, as when no key was given.
TpcnModeloDF TNFeWebService::ModeloDFPorChave(std::string_view chave) const {
    const std::string m = ExtrairModeloChave(rtl::Trim(chave));
    if (m == "55") return moNFe;
    if (m == "65") return moNFCe;
    return FPConfiguracoesNFe.Geral().ModeloDF();
}

// Remembers the SSL type and SOAP header so that EncerrarServico can put them back; the header has
// to be saved before it is emptied below.
void TNFeWebService::PrepararServico() {
    TDFeWebService::PrepararServico();
    FOldSSLType = FPNFe.SSL().SSLType;
    FOldHeaderElement = HeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF() > ve310) HeaderElement.clear();   // no SOAP header from 4.00
    FPNFe.SetStatus(FPStatus);
}

// Looks up the address, service name, SOAP action and version of a service in the parameter table.
// Callers pass contingencia as false when the section they name must be used as it stands.
void TNFeWebService::LerServico(TpcnModeloDF modelo, std::string_view uf, TpcnTipoAmbiente ambiente, TLayOut layout,
                                TpcnVersaoDF versao, bool contingencia) {
    std::string estado(uf);
    const TpcnTipoEmissao forma = FPConfiguracoesNFe.Geral().FormaEmissao;
    // In SVC contingency the shared section replaces the state: under teSVCAN, "SP" is looked up
    // as "SVC-AN".
    if (contingencia && forma == teSVCAN) estado = "SVC-AN";
    if (contingencia && forma == teSVCRS) estado = "SVC-RS";
    double v = VersaoDFParaDbl(versao);
    // Emptied first so nothing of an earlier call survives; ServicoPadrao relies on an empty name
    // to know that the table gave none.
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    FPNFe.TREZoDFe::LerServicoDeParams(ModeloDFParaPrefixo(modelo), estado, FPConfiguracoesNFe.WebServices().Ambiente,
                                       LayOutParaServico(layout), v, URL, Servico, SoapAction);
    (void)ambiente;
    // Uses v as the lookup left it, so the version sent is the table's and not necessarily the one
    // asked for.
    VersaoServico = Versao2(v);
}

void TNFeWebService::DefinirURL() {
    VersaoServico.clear();
    const auto& c = FPConfiguracoesNFe;
    LerServico(c.Geral().ModeloDF(), c.WebServices().UF(), c.WebServices().Ambiente, FPLayout, c.Geral().VersaoDF());
}

// Fills in only what the table left empty. Servico goes first because the default action is built
// from it: the namespace plus "NFeStatusServico4" gives an action ending in
// "NFeStatusServico4/nfeStatusServicoNF".
void TNFeWebService::ServicoPadrao(std::string_view nome, std::string_view operacao) {
    if (Servico.empty()) Servico = GerarNameSpaceWSDL() + std::string(nome);
    if (SoapAction.empty()) SoapAction = Servico + "/" + std::string(operacao);
}

// From 4.00 on, names found in the table win and these are defaults. Before 4.00 both values are
// overwritten, and the action is the service name itself.
void TNFeWebService::ServicoPorVersao(std::string_view nome4, std::string_view operacao4,
                                      std::string_view nomeAnterior) {
    if (FPConfiguracoesNFe.Geral().VersaoDF() >= ve400) {
        ServicoPadrao(nome4, operacao4);
    } else {
        Servico = GerarNameSpaceWSDL() + std::string(nomeAnterior);
        SoapAction = Servico;
    }
}

// Counterpart of PrepararServico. A saved header that was empty does not replace the current one.
void TNFeWebService::EncerrarServico() {
    FPNFe.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement.empty() ? HeaderElement : FOldHeaderElement;
    FPNFe.SetStatus(stIdle);
}

// Sends unless this address has a stored 656 answer. In that case the stored text is put in place
// of a reply with HTTP 200, so TratarResposta handles it like any other and no request goes out.
void TNFeWebService::EnviarDados() {
    std::string bloqueio;
    if (TREZoNFe::RespostaConsumoIndevido(URL, bloqueio)) {
        RetWS.clear();
        RetornoWS = std::move(bloqueio);
        FHTTPResultCode = 200;
        FInternalErrorCode = 0;
        bool tratado = false;
        FPNFe.FazerLog("Consumo indevido (656) nesta hora: " + URL + " não foi acessado", tratado);
        return;
    }
    TDFeWebService::EnviarDados();
    // The answer's code by its local name, whatever prefix the authority gives it.
    TLeitor l;
    l.SetArquivo(RetornoWS);
    // Remembers the answer under its address, which is what the check at the top of this method
    // finds on the next call.
    if (rtl::Trim(l.rCampo(tcStr, "cStat")) == "656") TREZoNFe::RegistrarConsumoIndevido(URL, RetornoWS);
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
    // Covers a call made before any address lookup filled in the version.
    if (VersaoServico.empty()) VersaoServico = FPNFe.LerVersaoDeParams(FPLayout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

// Returns the first element, in the order given, that has content. Authorities name the result
// element differently, hence the lists at the callers. No match gives an empty string.
std::string TNFeWebService::ConteudoResposta(std::initializer_list<std::string_view> nomes) const {
    TLeitor l;
    l.SetArquivo(RetornoWS);
    for (std::string_view n : nomes) {
        // The payload with the namespaces it takes from the envelope.
        std::string c = l.rConteudoXml(n);
        if (!c.empty()) return c;
    }
    return {};
}

TpcnVersaoDF TNFeWebService::VersaoDaNota(double v) {
    if (v < 3) return ve200;
    if (v < 3.1 - 1e-9) return ve300;
    if (v < 4 - 1e-9) return ve310;
    return ve400;
}

// Stores a protocol in its note and, when nfeProc is set, rebuilds the note's XML as signed note
// plus protocol. Returns false only for a refused digest, which is checked before any field is
// written, so such a note keeps its former state.
bool TNFeWebService::GravarProtocolo(NotaFiscal& nota, const TProtDFeCollectionItem& p, const std::string& xmlProt,
                                     bool nfeProc) {
    TNFe& n = nota.NFe();
    if (DigestRecusado(p.digVal, n.signature.DigestValue, nota.NumID())) return false;
    TProcNFe& pr = n.procNFe;
    pr.tpAmb = p.tpAmb;
    pr.verAplic = p.verAplic;
    pr.chNFe = p.chDFe;
    pr.dhRecbto = p.dhRecbto;
    pr.nProt = p.nProt;
    pr.digVal = p.digVal;
    pr.cStat = p.cStat;
    pr.xMotivo = p.xMotivo;
    pr.cMsg = p.cMsg;
    pr.xMsg = p.xMsg;
    pr.XML_prot = xmlProt;
    // Protocols that do not count as processed stop here: their code and reason are recorded, but
    // the note's XML is not wrapped.
    if (!nfeProc) return true;
    TProcNFe proc;
    ConfigurarOpcoesGerador(proc.Gerador().Opcoes);
    std::string assinado = nota.XMLAssinado();
    // The signed note becomes a child element, and an XML declaration is allowed only at the start
    // of a document.
    if (assinado.rfind("<?xml", 0) == 0) assinado.erase(0, assinado.find("?>") + 2);
    proc.XML_NFe = assinado;
    proc.XML_prot = xmlProt;
    // The wrapper takes the current VersaoServico, so a caller that needs another version has to
    // change that field around the call, as TNFeConsulta does.
    proc.Versao = VersaoServico;
    proc.GerarXML();
    nota.SetXMLOriginal(proc.Gerador().ArquivoFormatoXML());
    const TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    if (a.Salvar && (!a.SalvarApenasNFeProcessadas || nota.Processada())) {
        // A file already on disk is rewritten under its present name. GravarXML runs only when the
        // calculated name differs from that one.
        if (!nota.NomeArq().empty() && rtl::FileExists(nota.NomeArq())) FPNFe.Gravar(nota.NomeArq(), nota.XMLOriginal());
        if (nota.CalcularNomeArquivoCompleto() != nota.NomeArq()) nota.GravarXML();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Service status

void TNFeStatusServico::Clear() {
    Iniciar(stNFeStatusServico, LayNfeStatusServico, "ped-sta", "sta");
    LimparStatus(FPConfiguracoesNFe.WebServices().Ambiente, FPConfiguracoesNFe.WebServices().UFCodigo());
}

void TNFeStatusServico::DefinirServicoEAction() {
    ServicoPorVersao("NFeStatusServico4", "nfeStatusServicoNF", "NfeStatusServico2");
}

void TNFeStatusServico::DefinirDadosMsg() {
    TConsStatServ c(VersaoServico, true, "", "xmlns=\"" + NS + "\"");
    c.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    c.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    DadosMsg = c.GerarXML();
}

bool TNFeStatusServico::TratarResposta() {
    RetWS = ConteudoResposta({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});
    VerificarResposta();
    // Starts from an empty object so that nothing of the previous answer remains if this one
    // cannot be read.
    FRetorno = TRetConsStatServ("");
    if (FRetorno.LerXml(RetWS)) FRetorno.CopiarPara(*this);
    // The shared authoriser's clock runs an hour ahead outside summer time; it is
    // known by the table's address for its status service (SVRS, or SVC-RS).
    auto urlDaSecao = [&](std::string_view secao) {
        std::string url, servico, acao;
        // Looks the section up at a fixed version, whatever the configuration uses. A section
        // missing from the table gives an empty address, which cannot match because URL is checked
        // to be non-empty.
        double v = 4.00;
        try {
            FPNFe.TREZoDFe::LerServicoDeParams(ModeloDFParaPrefixo(FPConfiguracoesNFe.Geral().ModeloDF()), secao,
                                               FPConfiguracoesNFe.WebServices().Ambiente, "NfeStatusServico", v, url,
                                               servico, acao);
        } catch (const EREZoDFeException&) {
            url.clear();
        }
        return url;
    };
    if (dhRecbto != 0 && !URL.empty() && (URL == urlDaSecao("SVRS") || URL == urlDaSecao("SVC-RS"))) {
        // Against now on the clock of the answer's state, whatever the
        // station's zone.
        TTimeZoneConf pcn;
        pcn.ModoDeteccao = tzPCN;
        // The difference of two dates is in days, hence the factor 24 * 60 to get minutes.
        const double minutos = (dhRecbto - AgoraNoFuso(CodigoUFParaUF(cUF), pcn)) * 24 * 60;
        const bool verao = OffsetUTC(dhRecbto, CodigoUFParaUF(cUF), pcn) == "-02:00";
        // With 15:00 in the answer and 14:00 on the state's clock the gap is 60 minutes, past the
        // limit of 50, so 1/24 of a day comes off and 14:00 remains. A gap of 20 minutes is left
        // alone.
        if (std::abs(minutos) > 50 && !verao) dhRecbto -= 1.0 / 24;
    }
    Msg = xMotivo + "\r\n" + xObs;
    // TMed is turned from seconds into milliseconds, so 2 becomes 2000. TNFeRetRecepcao::Executar
    // uses the setting as its wait before the first query.
    if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesNFe.WebServices().AguardarConsultaRet = static_cast<unsigned>(TMed) * 1000;
    return cStat == 107;
}

std::string TNFeStatusServico::GerarMsgLog() {
    FRetorno.dhRecbto = dhRecbto;   // as corrected
    return FRetorno.MsgLog();
}

std::string TNFeStatusServico::GerarMsgErro(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Batch authorisation

TNFeRecepcao::TNFeRecepcao(TREZoNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), FNotasFiscais(notas) {}

// Resets what the answer fills. Lote, Sincrono and Zipado are not touched here;
// TWebServices::Envia sets them after this call.
void TNFeRecepcao::Clear() {
    Iniciar(stNFeRecepcao, LayNfeRecepcao, "env-lot", "rec");
    versao.clear();
    TMed = 0;
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    Recibo.clear();
    dhRecbto = 0;
    Protocolo.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

// Checks the batch size before anything is prepared: one note for NFC-e, fifty for NF-e. NFC-e
// also turns Sincrono on whatever the caller asked, so code running later must read the member and
// not the original argument.
void TNFeRecepcao::PrepararServico() {
    const int n = FNotasFiscais.Count();
    if (FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe) {
        Sincrono = true;
        if (n > 1)
            GerarException("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: " +
                           std::to_string(n));
    } else if (n > 50) {
        GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                       std::to_string(n));
    }
    PrepararServicoDoLote(FNotasFiscais, VersaoDF);
}

// The first note speaks for the whole batch, and the other notes are not compared with it. An
// empty list falls back to the configuration. Model 65 gives moNFCe, and every other number moNFe.
void TNFeWebService::ModeloEUFDoLote(const TNotasFiscais& notas, TpcnModeloDF& modelo, int& codigoUF) {
    modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    codigoUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    if (notas.Count() == 0) return;
    const TNFe& n = notas[0].NFe();
    modelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
    codigoUF = n.Ide.cUF;
    // The address is looked up for the configured environment, so a first note made for the other
    // one is stopped before sending.
    if (n.Ide.tpAmb != FPConfiguracoesNFe.WebServices().Ambiente)
        GerarException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                       "(Configuracoes.WebServices.Ambiente)");
}

void TNFeWebService::PrepararServicoDoLote(const TNotasFiscais& notas, TpcnVersaoDF& versaoDF) {
    versaoDF = notas.Count() > 0 ? VersaoDaNota(notas[0].NFe().infNFe.Versao)
                                 : FPConfiguracoesNFe.Geral().VersaoDF();
    // Kept because PrepararServico empties the header when 4.00 is configured; a 3.10 note sent
    // under that configuration still needs it.
    const std::string cabecalho = HeaderElement;
    // Qualified on purpose: the overriding PrepararServico methods call this one, so a virtual
    // call would loop.
    TNFeWebService::PrepararServico();
    // The batch's own version decides whether there is a SOAP header.
    HeaderElement = versaoDF < ve400 ? cabecalho : std::string();
}

// Settles FPLayout as well as the address. ServicoDoLote and the batch message read that layout,
// so they depend on this having run.
void TNFeWebService::DefinirURLDoLote(const TNotasFiscais& notas, TpcnVersaoDF versaoDF, TLayOut autorizacao,
                                      TLayOut recepcao) {
    TpcnModeloDF modelo;
    int codigoUF;
    ModeloEUFDoLote(notas, modelo, codigoUF);
    FPLayout = TREZoNFe::EhAutorizacao(versaoDF, modelo, codigoUF) ? autorizacao : recepcao;
    LerServico(modelo, CodigoUFParaUF(codigoUF), FPConfiguracoesNFe.WebServices().Ambiente, FPLayout, versaoDF);
}

// Three cases. The reception layout uses nomeRecepcao, authorisation before 4.00 uses
// nomeAnterior, and 4.00 keeps the table's names or falls back to nome4 and operacao4. For a batch
// sent that means "NfeRecepcao2", "NfeAutorizacao" or "NFeAutorizacao4".
void TNFeWebService::ServicoDoLote(TLayOut recepcao, TpcnVersaoDF versaoDF, std::string_view nomeRecepcao,
                                   std::string_view nomeAnterior, std::string_view nome4,
                                   std::string_view operacao4) {
    if (FPLayout == recepcao || versaoDF < ve400) {
        Servico = GerarNameSpaceWSDL() + std::string(FPLayout == recepcao ? nomeRecepcao : nomeAnterior);
        SoapAction = Servico;
    } else {
        ServicoPadrao(nome4, operacao4);
    }
}

void TNFeRecepcao::DefinirURL() {
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    DefinirURLDoLote(FNotasFiscais, VersaoDF, LayNfeAutorizacao, LayNfeRecepcao);
}

void TNFeRecepcao::DefinirServicoEAction() {
    ServicoDoLote(LayNfeRecepcao, VersaoDF, "NfeRecepcao2", "NfeAutorizacao", "NFeAutorizacao4", "nfeAutorizacaoLote");
    // The suffix is appended to the action, so "nfeAutorizacaoLote" ends as
    // "nfeAutorizacaoLoteZIP" in 4.00. It relies on DefinirURL having reset the action for this
    // call; otherwise a second send would append it again.
    if (Zipado) {
        SoapAction += VersaoDF < ve400 ? "LoteZip" : "ZIP";
        BodyElement = "nfeDadosMsgZip";
    } else {
        // Set in both branches because the object is reused, and a zipped send would otherwise
        // leave its element name behind.
        BodyElement = "nfeDadosMsg";
    }
}

void TNFeRecepcao::DefinirDadosMsg() {
    // The indSinc element is written for the authorisation layout, for NFC-e and from 3.10 on; an
    // older NF-e batch under the reception layout goes without it.
    const bool comIndSinc =
        FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || VersaoDF >= ve310;
    std::string notas;
    // Copies each signed note character for character from "<NFe" to the end of "</NFe>" (six
    // characters, hence b + 6). This drops a declaration or wrapper around it while leaving the
    // signed text unchanged. Text lacking either tag adds nothing to the batch.
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        const std::string& x = FNotasFiscais[i].XMLAssinado();
        const size_t a = x.find("<NFe");
        const size_t b = x.find("</NFe>", a);
        if (a != std::string::npos && b != std::string::npos) notas.append(x, a, b + 6 - a);
    }
    std::string msg = "<enviNFe xmlns=\"" + NS + "\" versao=\"" + VersaoServico + "\"><idLote>" + rtl::Trim(Lote) +
                      "</idLote>";
    if (comIndSinc) msg += std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";
    msg += notas + "</enviNFe>";
    // Compression gives raw bytes that XML cannot carry, so the result is encoded as Base64.
    if (Zipado) msg = rtl::Base64Encode(rtl::GzipCompress("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + msg));
    // Measured after zipping, so the limit applies to what is really sent: 512000 bytes are 500 *
    // 1024.
    if (msg.size() > 512000)
        GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                       std::to_string(msg.size() / 1024) + " Kbytes");
    DadosMsg = std::move(msg);
    // Drops the receipt of an earlier batch, which GerarPrefixoArquivo and TWebServices::Envia
    // would otherwise take for this one's.
    Recibo.clear();
}

// Reads either a receipt (asynchronous) or the note's protocol (synchronous) and returns true when
// the batch was accepted or its note processed.
bool TNFeRecepcao::TratarResposta() {
    RetWS = ConteudoResposta({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult",
                              "nfeResultMsg", "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
    VerificarResposta();
    // An NF-e batch before 3.10 is read as asynchronous even when Sincrono is set.
    const bool assincrono = !Sincrono || (FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && VersaoDF < ve310);
    if (assincrono) {
        TretEnvDFe r;
        r.XmlRetorno = RetWS;
        r.LerXml();
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
        dhRecbto = r.infRec.dhRecbto;
        TMed = r.infRec.tMed;
        Recibo = r.infRec.nRec;
        Msg = xMotivo;
        // A code of zero means none was read. Code 103 without a receipt number is equally
        // unusable, since there would be nothing to poll with.
        if (cStat == 0) RespostaIlegivel("cStat (em retEnviNFe)");
        if (cStat == 103 && rtl::Trim(Recibo).empty()) RespostaIlegivel("nRec (em infRec)");
        return cStat == 103;
    }
    // Synchronous: read as a protocol-query answer.
    std::string texto = RetWS;
    for (std::string_view de : {"retEnviNFe", "retConsReciNFe"}) {
        if (rtl::LowerCase(texto).find(rtl::LowerCase(de)) == std::string::npos) continue;
        // Renames the root in both its opening and closing tags, ignoring case, so that the
        // query's reader accepts it. One of the two names is replaced at most, because the loop
        // stops at the first one found.
        texto = rtl::StringReplace(texto, de, "retConsSitNFe", rtl::rfReplaceAll | rtl::rfIgnoreCase);
        break;
    }
    TRetConsSitNFe r;
    r.XmlRetorno = texto;
    r.LerXml();
    if (r.cStat == 0) RespostaIlegivel("cStat (em retEnviNFe)");
    if (r.cStat == 103) {
        // The authoriser chose to process the batch later: a receipt to poll.
        TretEnvDFe a;
        a.XmlRetorno = RetWS;
        a.LerXml();
        versao = a.versao;
        cStat = a.cStat;
        xMotivo = Msg = a.xMotivo;
        Recibo = a.infRec.nRec;
        if (rtl::Trim(Recibo).empty()) RespostaIlegivel("nRec (em infRec)");
        return true;
    }
    // A processed batch has to bring its protocol; without one the outcome of the note is unknown
    // and must not pass for an ordinary rejection.
    if (r.cStat == 104 && (r.protNFe.cStat == 0 || r.XMLprotNFe.empty())) RespostaIlegivel("protNFe (em retEnviNFe)");
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    dhRecbto = r.protNFe.dhRecbto != 0 ? r.protNFe.dhRecbto : r.dhRecbto;
    cUF = r.cUF;
    Recibo = r.nRec;
    // The note's own result takes precedence over the batch's: batch 104 with protocol 100 leaves
    // cStat at 100. The batch code therefore has to be read from r further down.
    cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    xMotivo = !r.protNFe.xMotivo.empty() ? r.protNFe.xMotivo : r.xMotivo;
    Msg = xMotivo;
    const bool ok = r.cStat == 104 && TREZoNFe::CstatProcessado(r.protNFe.cStat);
    if (!ok) return false;
    Protocolo = r.protNFe.nProt;
    // Reduced to digits for the comparison with NumID, which picks the note that receives the
    // protocol.
    const std::string chave = rtl::SomenteNumeros(r.protNFe.chDFe);
    bool gravado = false;
    for (int i = 0; i < FNotasFiscais.Count() && !gravado; ++i) {
        NotaFiscal& nota = FNotasFiscais[i];
        if (nota.NumID() != chave) continue;
        TProtDFeCollectionItem p = ProtocoloDe(r.protNFe);
        p.tpAmb = r.tpAmb;   // synchronous: environment and application of the answer
        p.verAplic = r.verAplic;
        // A digest mismatch means the protocol does not belong to this note's content, so it ends
        // in an exception and not in a quiet false.
        if (!GravarProtocolo(nota, p, r.XMLprotNFe, true))
            throw EREZoNFeException("DigestValue do documento " + nota.NumID() + " não confere.");
        gravado = true;
    }
    // A protocol of no note sent (of another key, or of none) authorises
    // nothing: never a success.
    if (!gravado && FNotasFiscais.Count() > 0) {
        if (chave.empty()) RespostaIlegivel("chNFe (em protNFe)");
        RecusarOutraChave(FNotasFiscais[0].NumID(), {chave});
    }
    return true;
}

// Also changes ArqResp, not only the prefix. An asynchronous batch keeps its name and uses the
// batch number, a synchronous one with a receipt becomes "pro-rec" under that receipt, and one
// without becomes "pro-lot" under the batch number.
std::string TNFeRecepcao::GerarPrefixoArquivo() {
    if (!Sincrono) return rtl::Trim(Lote);
    if (!rtl::Trim(Recibo).empty()) {
        ArqResp = "pro-rec";
        return rtl::Trim(Recibo);
    }
    ArqResp = "pro-lot";
    return rtl::Trim(Lote);
}

// ---------------------------------------------------------------------------
// Receipt queries

TNFeRetRecepcao::TNFeRetRecepcao(TREZoNFe& owner, TNotasFiscais& notas, bool gravar)
    : TNFeWebService(owner), FNotasFiscais(notas), FGravar(gravar) {
    // The pauses of Executar go through this function object; by default it blocks the calling
    // thread.
    Aguardar = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

void TNFeRetRecepcao::Clear() {
    // FGravar separates two uses of the class: polling after a send, which stores protocols in the
    // notes, and a single receipt query, which leaves the notes alone.
    Iniciar(FGravar ? stNFeRetRecepcao : stNFeRecibo, LayNfeRetRecepcao, "ped-rec", "pro-rec");
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    xMsg.clear();
    cMsg = 0;
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    // Has to run before NFeRetorno is replaced below, as the previous answer is the only record of
    // which notes it named. Notes it did not name keep their protocols.
    if (FGravar && NFeRetorno) {
        // The notes the previous answer named lose that protocol.
        for (int k = 0; k < NFeRetorno->ProtDFe.Count(); ++k) {
            const std::string chave = rtl::SomenteNumeros(NFeRetorno->ProtDFe[k].chDFe);
            for (int i = 0; i < FNotasFiscais.Count(); ++i) {
                TProcNFe& p = FNotasFiscais[i].NFe().procNFe;
                if (FNotasFiscais[i].NumID() != chave) continue;
                p.verAplic.clear();
                p.chNFe.clear();
                p.nProt.clear();
                p.digVal.clear();
                p.xMotivo.clear();
                p.xMsg.clear();
                p.dhRecbto = 0;
                p.cStat = 0;
                p.cMsg = 0;
            }
        }
    }
    NFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");
}

void TNFeRetRecepcao::PrepararServico() { PrepararServicoDoLote(FNotasFiscais, VersaoDF); }

void TNFeRetRecepcao::DefinirURL() {
    DefinirURLDoLote(FNotasFiscais, VersaoDF, LayNfeRetAutorizacao, LayNfeRetRecepcao);
}

void TNFeRetRecepcao::DefinirServicoEAction() {
    ServicoDoLote(LayNfeRetRecepcao, VersaoDF, "NfeRetRecepcao2", "NfeRetAutorizacao", "NFeRetAutorizacao4",
                  "nfeRetAutorizacaoLote");
}

void TNFeRetRecepcao::DefinirDadosMsg() {
    TConsReciDFe c(VersaoServico, "NFe", "xmlns=\"" + NS + "\"");
    c.tpAmb = TpAmb;
    // The receipt comes from the caller: TWebServices::Envia copies it from Enviar before running
    // this service.
    c.nRec = Recibo;
    c.GerarXML();
    DadosMsg = c.Gerador.ArquivoFormatoXML();
}

bool TNFeRetRecepcao::TratarResposta() {
    RetWS = ConteudoResposta({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg",
                              "nfeRetRecepcao2Result"});
    VerificarResposta();
    NFeRetorno->XmlRetorno = RetWS;
    NFeRetorno->LerXml();
    versao = NFeRetorno->versao;
    TpAmb = NFeRetorno->tpAmb;
    verAplic = NFeRetorno->verAplic;
    cStat = NFeRetorno->cStat;
    cUF = NFeRetorno->cUF;
    xMotivo = NFeRetorno->xMotivo;
    cMsg = NFeRetorno->cMsg;
    xMsg = NFeRetorno->xMsg;
    Msg = xMotivo;
    if (cStat == 0) RespostaIlegivel("cStat (em retConsReciNFe)");
    // A finished batch needs at least one protocol and a code in each of them; anything less is
    // treated as unreadable before a note is touched.
    if (cStat == 104) {
        if (NFeRetorno->ProtDFe.Count() == 0) RespostaIlegivel("protNFe (em retConsReciNFe)");
        for (int k = 0; k < NFeRetorno->ProtDFe.Count(); ++k)
            if (NFeRetorno->ProtDFe[k].cStat == 0) RespostaIlegivel("cStat (em protNFe)");
    }
    // The result means different things in the two uses. When polling, true says the batch is
    // still in processing and has to be asked again; in a single query, true says it is finished.
    return FGravar ? cStat == 105 : cStat == 104;
}

void TNFeRetRecepcao::EncerrarServico() {
    if (FGravar) {
        // The status stays with the polling until it ends.
        const TStatusREZoNFe s = FPNFe.Status();
        TNFeWebService::EncerrarServico();
        FPNFe.SetStatus(s);
    } else {
        TNFeWebService::EncerrarServico();
    }
}

std::string TNFeRetRecepcao::GerarPrefixoArquivo() {
    return FGravar ? rtl::Trim(Recibo) : TNFeWebService::GerarPrefixoArquivo();
}

// In polling use, repeats the query while the batch is in processing and then stores the
// protocols. Returns false if the tries run out or the batch ends with a code other than 104.
bool TNFeRetRecepcao::Executar() {
    if (!FGravar) return TNFeWebService::Executar();
    FPNFe.SetStatus(stNFeRetRecepcao);
    bool processando = false;
    try {
        const auto& ws = FPConfiguracoesNFe.WebServices();
        if (ws.AguardarConsultaRet > 0) Aguardar(ws.AguardarConsultaRet);
        // At least one second between tries: a configured 200 ms becomes 1000.
        const unsigned intervalo = std::max(1000u, ws.IntervaloTentativas());
        int tentativas = 0;
        // Only while the batch is in processing (105).
        processando = TNFeWebService::Executar();
        // The first query is not counted, so Tentativas() of 5 allows up to six queries in all.
        while (processando && tentativas < ws.Tentativas()) {
            ++tentativas;
            Aguardar(intervalo);
            processando = TNFeWebService::Executar();
        }
    } catch (...) {
        // EncerrarServico keeps the polling status in this use, so it has to be reset here when an
        // exception leaves the loop.
        FPNFe.SetStatus(stIdle);
        throw;
    }
    FPNFe.SetStatus(stIdle);
    return cStat == 104 ? ProcessarProtocolos() : false;
}

// Hands each protocol to the note with the same key, then sums up the batch. It succeeds if at
// least one note of the list is confirmed, so callers must look at the notes or at Msg to find
// rejected ones.
bool TNFeRetRecepcao::ProcessarProtocolos() {
    TRetConsReciDFe& r = *NFeRetorno;
    if (r.ProtDFe.Count() > 0) Msg = xMotivo = r.ProtDFe[0].xMotivo;
    // Digest mismatches are collected and raised only at the end, once the other notes have been
    // served.
    std::vector<std::string> divergentes;
    for (int k = 0; k < r.ProtDFe.Count(); ++k) {
        const TProtDFeCollectionItem& p = r.ProtDFe[k];
        const std::string chave = rtl::SomenteNumeros(p.chDFe);
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            NotaFiscal& nota = FNotasFiscais[i];
            if (nota.NumID() != chave) continue;
            // A note whose digest does not match keeps its state; the others
            // of the batch still get their protocols.
            if (!GravarProtocolo(nota, p, p.XMLprotDFe, TREZoNFe::CstatProcessado(p.cStat)))
                divergentes.push_back(nota.NumID());
            break;
        }
    }
    bool algumaConfirmada = false;
    std::string naoConfirmadas;
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& nota = FNotasFiscais[i];
        if (nota.Confirmada())
            algumaConfirmada = true;
        else
            naoConfirmadas += std::to_string(nota.NFe().Ide.nNF) + "->" + std::to_string(nota.cStat()) + "-" +
                              nota.Msg() + "\r\n";
    }
    if (!naoConfirmadas.empty()) Msg = "Nota(s) não confirmadas:\r\n" + naoConfirmadas;
    if (r.ProtDFe.Count() > 0) {
        ChaveNFe = r.ProtDFe[0].chDFe;
        Protocolo = r.ProtDFe[0].nProt;
        // From here cStat holds the first protocol's code and no longer the batch's 104.
        cStat = r.ProtDFe[0].cStat;
    }
    // Comes last so that the notes, Msg and the fields above are already filled when the caller
    // catches it.
    if (!divergentes.empty()) {
        std::string msg;
        for (const auto& d : divergentes) msg += "DigestValue do documento " + d + " não confere.\r\n";
        throw EREZoNFeException(rtl::TrimRight(msg));
    }
    return algumaConfirmada;
}

// ---------------------------------------------------------------------------
// Protocol query

TNFeConsulta::TNFeConsulta(TREZoNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), FNotasFiscais(notas) {}

// Keeps the normalised key. Setting the same key again returns before the check, which also lets
// an empty key pass while none is set. An invalid key throws and leaves the former one in place.
void TNFeConsulta::SetNFeChave(std::string_view chave) {
    const std::string d = CaracteresChave(chave);
    if (d == FNFeChave) return;
    if (!ValidarChaveAcesso(d)) throw EREZoNFeException("Chave \"" + std::string(chave) + "\" inválida.");
    FNFeChave = d;
}

// The key survives this call, so it may be set before the service is run.
void TNFeConsulta::Clear() {
    Iniciar(stNFeConsulta, LayNfeConsulta, "ped-sit", "sit");
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    DhRecbto = 0;
    versao.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    Retorno = std::make_unique<TRetConsSitNFe>();
}

void TNFeConsulta::DefinirURL() {
    // The first two digits of the key are the state code, so a key starting with 35 goes to state
    // 35 whatever state is configured. Without a key cUF stays as it was.
    const int codigoUF = FNFeChave.size() >= 2 ? std::stoi(FNFeChave.substr(0, 2)) : cUF;
    cUF = codigoUF;
    if (FNotasFiscais.Count() > 0) TpAmb = FNotasFiscais[0].NFe().Ide.tpAmb;
    LerServico(ModeloDFPorChave(FNFeChave), CodigoUFParaUF(codigoUF), TpAmb, FPLayout,
               FPConfiguracoesNFe.Geral().VersaoDF());
}

void TNFeConsulta::DefinirServicoEAction() {
    ServicoPorVersao("NFeConsultaProtocolo4", "nfeConsultaNF", "NfeConsulta2");
}

void TNFeConsulta::DefinirDadosMsg() {
    DadosMsg = "<consSitNFe xmlns=\"" + NS + "\" versao=\"" + VersaoServico + "\"><tpAmb>" +
               TipoAmbienteParaStr(TpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + FNFeChave +
               "</chNFe></consSitNFe>";
}

// Sends the state DefinirURL took from the key, which can differ from the configured one.
std::string TNFeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

std::string TNFeConsulta::GerarPrefixoArquivo() { return rtl::Trim(FNFeChave); }

// Reads the note's situation, sets Protocolo and DhRecbto to the act that decides it, and updates
// the note with the queried key if the list has it. Returns true for a processed or cancelled
// note.
bool TNFeConsulta::TratarResposta() {
    RetWS = ConteudoResposta({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
    VerificarResposta();
    TRetConsSitNFe& r = *Retorno;
    r.XmlRetorno = RetWS;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    XMotivo = r.xMotivo;
    cUF = r.cUF;
    Msg = XMotivo;
    if (cStat == 0) RespostaIlegivel("cStat (em retConsSitNFe)");
    // These two codes promise a protocol, so an answer lacking it is refused before it can update
    // a note.
    if ((cStat == 100 || cStat == 150) && (r.protNFe.cStat == 0 || r.XMLprotNFe.empty()))
        RespostaIlegivel("protNFe (em retConsSitNFe)");
    // A cancellation outranks the authorisation: its protocol and date are the ones reported.
    // Cancellation events are read after retCancNFe and overwrite it, and the last such event in
    // the answer wins.
    bool cancelamento = false;
    if (r.retCancNFe.cStat > 0) {
        Protocolo = r.retCancNFe.nProt;
        DhRecbto = r.retCancNFe.dhRecbto;
        cancelamento = true;
    }
    for (int i = 0; i < r.procEventoNFe->Count(); ++i) {
        const TRetEventoNFe& e = (*r.procEventoNFe)[i].RetEventoNFe;
        for (int k = 0; k < e.retEvento.Count(); ++k) {
            const TRetInfEvento& x = e.retEvento[k].RetInfEvento;
            if (x.tpEvento == teCancelamento || x.tpEvento == teCancSubst) {
                cancelamento = true;
                Protocolo = x.nProt;
                DhRecbto = x.dhRegEvento;
                Msg = x.xMotivo;
            }
        }
    }
    if (!cancelamento && !r.protNFe.nProt.empty()) {
        Protocolo = r.protNFe.nProt;
        DhRecbto = r.protNFe.dhRecbto;
        Msg = r.protNFe.xMotivo;
    }
    const bool ok = TREZoNFe::CstatProcessado(cStat) || TREZoNFe::CstatCancelada(cStat);
    if (!ok) return false;
    // Comes before the loop so that an answer about another key changes no note.
    RecusarOutraChave(FNFeChave, {r.chNFe, r.protNFe.chDFe});
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& nota = FNotasFiscais[i];
        if (nota.NumID() != FNFeChave) continue;
        const bool cancelada = TREZoNFe::CstatCancelada(cStat);
        // Without protocol XML there is nothing to write, and a cancelled note is rewritten only
        // when the configuration asks for it.
        bool atualizar = !r.XMLprotNFe.empty() && !(cancelada && !FPConfiguracoesNFe.Geral().AtualizarXMLCancelado);
        // A protocol whose own code counts as processed turns the update on, whatever the line
        // above decided.
        if (TREZoNFe::CstatProcessado(r.protNFe.cStat)) atualizar = true;
        if (DigestRecusado(r.protNFe.digVal, nota.NFe().signature.DigestValue, nota.NumID()))
            throw EREZoNFeException("DigestValue do documento " + nota.NumID() + " não confere.");
        // Set even when the rest is not updated, so the note always shows the situation just
        // queried.
        nota.NFe().procNFe.cStat = cStat;
        if (!atualizar) break;
        const TProtDFeCollectionItem p = ProtocoloDe(r.protNFe);
        // GravarProtocolo writes the wrapper with VersaoServico, so the answer's version is put
        // there for that call and the service's own is restored after it.
        const std::string versaoAnterior = VersaoServico;
        if (!versao.empty()) VersaoServico = versao;
        GravarProtocolo(nota, p, rtl::StringReplace(r.XMLprotNFe, "'", "\"", rtl::rfReplaceAll), true);
        VersaoServico = versaoAnterior;
        // GravarProtocolo has just stored the protocol's code. For a cancelled note that would be
        // the authorisation's, so the queried situation is written over it.
        nota.NFe().procNFe.cStat = cStat;
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Events

namespace {

// The schema of an event's details ("none" for the kinds without).
TSchemaNFe SchemaDetalhes(TpcnTpEvento t) {
    // schErro for an unlisted kind is a signal: DefinirDadosMsg refuses to send a batch for which
    // no detail schema was found.
    switch (t) {
        case teCCe: return schEnvCCe;
        case teCancelamento: return schcancNFe;
        case teManifDestConfirmacao: return schManifDestConfirmacao;
        case teManifDestCiencia: return schManifDestCiencia;
        case teManifDestDesconhecimento: return schManifDestDesconhecimento;
        case teManifDestOperNaoRealizada: return schManifDestOperNaoRealizada;
        case teEPECNFe: return schEnvEPEC;
        case tePedProrrog1: return schPedProrrog1;
        case tePedProrrog2: return schPedProrrog2;
        case teCanPedProrrog1: return schCanPedProrrog1;
        case teCanPedProrrog2: return schCanPedProrrog2;
        case teCancSubst: return schCancSubst;
        case teComprEntregaNFe: return schCompEntrega;
        case teCancComprEntregaNFe: return schCancCompEntrega;
        case teAtorInteressadoNFe: return schAtorInteressadoNFe;
        case teInsucessoEntregaNFe: return schInsucessoEntregaNFe;
        case teCancInsucessoEntregaNFe: return schCancInsucessoEntregaNFe;
        case teConcFinanceira: return schConcFinanceira;
        case teCancConcFinanceira: return schCancConcFinanceira;
        default: return schErro;
    }
}

// Pads to two digits, so 3 becomes "03"; larger numbers keep their full length.
std::string Digitos2(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The file name of a text taken from an answer: letters and digits only.
std::string NomeSeguro(std::string_view s) {
    // Dropping everything else means that text from an answer cannot add separators or dots to a
    // path: "../a-1" becomes "a1". The result may be empty, and callers have to allow for that.
    std::string r;
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) r += c;
    return r;
}

}  // namespace

TNFeEnvEvento::TNFeEnvEvento(TREZoNFe& owner, TEventoNFe& evento) : TNFeWebService(owner), FEvento(evento) {}

void TNFeEnvEvento::Clear() {
    Iniciar(stNFeEvento, LayNFeEvento, "ped-eve", "eve");
    cStat = 0;
    xMotivo.clear();
    FCNPJ.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    EventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
    FPLayout = LayNFeEvento;
    // With no event there is nothing to route by, so the address keeps its former value.
    if (FEvento.Evento.Count() == 0) return;
    // The first event decides address, environment and layout for the whole batch.
    const TInfEvento& e = FEvento.Evento[0].InfEvento;
    FCNPJ = e.CNPJ;
    TpAmb = e.tpAmb;
    FIE = e.detEvento.IE;
    const TpcnModeloDF modelo = ModeloDFPorChave(e.chNFe);
    std::string uf = CodigoUFParaUF(e.cOrgao());
    const std::string chave = rtl::SomenteNumeros(e.chNFe);
    // The state in the key takes precedence over the event's organ code when the key has at least
    // two digits.
    if (chave.size() >= 2) uf = CodigoUFParaUF(std::stoi(chave.substr(0, 2)));
    if (FPConfiguracoesNFe.Geral().FormaEmissao == teSVCAN) uf = "SVC-AN";
    if (FPConfiguracoesNFe.Geral().FormaEmissao == teSVCRS) uf = "SVC-RS";
    const TpcnTpEvento t = e.tpEvento;
    // From here the event kind chooses the route. Correction, cancellation and the extension
    // requests go to the state or its contingency, failed delivery and financial settlement to
    // SVRS, and the remaining kinds to the national section "AN". The range test needs the four
    // extension kinds to stay adjacent in the enumeration.
    if (t == teEPECNFe && FPConfiguracoesNFe.WebServices().UFCodigo() == 35 &&
        FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe) {
        FPLayout = LayNFCeEPEC;
    } else if (t == teCCe || t == teCancelamento || (t >= tePedProrrog1 && t <= teCanPedProrrog2) ||
               t == teCancSubst) {
        FPLayout = LayNFeEvento;
    } else if (t == teInsucessoEntregaNFe || t == teCancInsucessoEntregaNFe || t == teConcFinanceira ||
               t == teCancConcFinanceira) {
        FPLayout = LayNFeEvento;
        uf = "SVRS";
    } else {
        FPLayout = LayNFeEventoAN;
        uf = "AN";
    }
    // Contingency is already settled in uf. With the flag on, the lookup would replace "AN" or
    // "SVRS" by a contingency section.
    LerServico(modelo, uf, TpAmb, FPLayout, FPConfiguracoesNFe.Geral().VersaoDF(), false);
}

void TNFeEnvEvento::DefinirServicoEAction() {
    ServicoPorVersao("NFeRecepcaoEvento4", "nfeRecepcaoEvento", "RecepcaoEvento");
}

// Builds the batch, signs its events one by one, then checks first the whole message and
// afterwards the details of each event.
void TNFeEnvEvento::DefinirDadosMsg() {
    FEvento.idLote = idLote;
    TSchemaNFe detalhes = schErro;
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEvento& e = FEvento.Evento[i].InfEvento;
        e.tpAmb = TpAmb;
        if (e.cOrgao() == 0) e.SetcOrgao(0);
        const TSchemaNFe sch = SchemaDetalhes(e.tpEvento);
        // One detail schema serves the whole batch: that of the last event whose kind has one.
        if (sch != schErro) detalhes = sch;
    }
    FEvento.Versao = VersaoServico;
    ConfigurarOpcoesGerador(FEvento.Gerador.Opcoes);
    FEvento.GerarXml();
    const std::string& x = FEvento.XmlEnvio;
    // The text is cut into the envelope's opening, the events, and the closing tag that is added
    // back after signing.
    const size_t primeiro = x.find("<evento ");
    const std::string cabecalho = x.substr(0, primeiro);
    std::string eventos = x.substr(primeiro, x.rfind("</envEvento>") - primeiro);
    // The loop below eats up eventos, and the check of the details needs the unsigned text.
    const std::string naoAssinados = eventos;
    std::string assinados;
    FEventosAssinados.clear();
    // Cuts one event per round; 9 is the length of "</evento>". AssinarDadosMsg leaves its result
    // in DadosMsg, so each signed text is taken from there before the next call overwrites it.
    for (size_t fim = eventos.find("</evento>"); fim != std::string::npos; fim = eventos.find("</evento>")) {
        const std::string um = eventos.substr(0, fim + 9);
        eventos.erase(0, fim + 9);
        AssinarDadosMsg(um, "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
        // Kept in the order of FEvento.Evento, because TratarResposta finds the signed text by the
        // event's index.
        FEventosAssinados.push_back(DadosMsg);
        assinados += DadosMsg;
    }
    DadosMsg = cabecalho + assinados + "</envEvento>";
    Msg.clear();
    std::string erro;
    if (!FPNFe.SSL().Validar(DadosMsg, FPNFe.GerarNomeArqSchema(FPLayout, TLeitor::VersaoOuPadrao(VersaoServico, 0)),
                             erro) ||
        detalhes == schErro) {
        // The schema check's own message takes precedence; this text is used only if it gave none.
        if (detalhes == schErro && erro.empty()) erro = "Schema do Evento não foi definido";
        throw EREZoNFeException("Falha na validação da Mensagem do Evento: " + erro);
    }
    // Each event's details by their own schema.
    const std::string arquivoDetalhes =
        FPNFe.GerarNomeArqSchemaEvento(detalhes, TLeitor::VersaoOuPadrao(VersaoServico, 0));
    for (size_t p = naoAssinados.find("<detEvento"); p != std::string::npos;
         p = naoAssinados.find("<detEvento", p + 1)) {
        const size_t ini = naoAssinados.find('>', p) + 1;
        const size_t fim = naoAssinados.find("</detEvento>", ini);
        // Cut out of the batch, the details lose the namespace they inherit, so they are wrapped
        // again with version and namespace before being checked alone.
        const std::string det = "<detEvento versao=\"" + VersaoServico + "\" xmlns=\"" + NS + "\">" +
                                naoAssinados.substr(ini, fim - ini) + "</detEvento>";
        if (!FPNFe.SSL().Validar(det, arquivoDetalhes, erro))
            throw EREZoNFeException("Falha na validação dos dados do Evento: " + erro);
    }
}

// Returns true once the batch itself was accepted (128). That does not mean each event was: the
// result of each is in its RetInfEvento.
bool TNFeEnvEvento::TratarResposta() {
    FEvento.idLote = idLote;
    RetWS = ConteudoResposta({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
    VerificarResposta();
    EventoRetorno->XmlRetorno = RetWS;
    EventoRetorno->LerXml();
    cStat = EventoRetorno->cStat;
    xMotivo = Msg = EventoRetorno->xMotivo;
    TpAmb = EventoRetorno->tpAmb;
    if (cStat != 128) return false;
    const std::string versaoEvento = FPNFe.LerVersaoDeParams(LayNFeEvento);
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem& item = FEvento.Evento[i];
        const TInfEvento& e = item.InfEvento;
        // The answer of this event: its key, kind and sequence, not the key
        // alone (two events of one note get answers of their own).
        TRetInfEvento* r = nullptr;
        for (int k = 0; k < EventoRetorno->retEvento.Count() && !r; ++k) {
            TRetInfEvento& x = EventoRetorno->retEvento[k].RetInfEvento;
            if (x.chNFe == e.chNFe && x.tpEvento == e.tpEvento && x.nSeqEvento == e.nSeqEvento) r = &x;
        }
        // An event the answer does not mention keeps its RetInfEvento unchanged.
        if (!r) continue;
        TRetInfEvento& ri = item.RetInfEvento;
        ri.tpAmb = r->tpAmb;
        ri.nProt = r->nProt;
        ri.dhRegEvento = r->dhRegEvento;
        ri.cStat = r->cStat;
        ri.xMotivo = r->xMotivo;
        // Only these codes lead to a procEventoNFe document; for others the code and reason copied
        // above are all that is kept.
        if (r->cStat != 135 && r->cStat != 136 && r->cStat != 155) continue;
        const std::string& assinado = static_cast<size_t>(i) < FEventosAssinados.size() ? FEventosAssinados[i] : "";
        // Taken from infEvento up to the closing tag, so the signature that follows infEvento
        // comes along, while the evento tag is written anew with version and namespace.
        const size_t a = assinado.find("<infEvento");
        const size_t b = assinado.rfind("</evento>");
        const std::string proc = "<procEventoNFe versao=\"" + versaoEvento + "\" xmlns=\"" + NS + "\"><evento versao=\"" +
                                 versaoEvento + "\">" +
                                 (a == std::string::npos ? std::string() : assinado.substr(a, b - a)) +
                                 "</evento><retEvento versao=\"" + versaoEvento + "\">" + r->XML +
                                 "</retEvento></procEventoNFe>";
        const std::string xml = ComDeclaracaoUTF8(proc);
        // Only the digits of the event's id make up the file name; if none are left the file is
        // skipped and logged.
        const std::string nome = NomeSeguro(rtl::SomenteNumeros(e.id));
        if (FPConfiguracoesNFe.Arquivos().Salvar) {
            if (nome.empty()) {
                bool tratado = false;
                FPNFe.FazerLog("Evento sem identificação: não foi salvo", tratado);
            } else {
                const std::string pasta = FPConfiguracoesNFe.Arquivos().GetPathEvento(
                    FEvento.Evento[0].InfEvento.tpEvento, e.CNPJ, e.detEvento.IE, rtl::Now());
                FPNFe.Gravar(nome + "-procEventoNFe.xml", xml, pasta);
                r->NomeArquivo = ri.NomeArquivo = rtl::IncludeTrailingPathDelimiter(pasta) + nome +
                                                  "-procEventoNFe.xml";
            }
        }
        // The complete document is stored in both objects even when saving to disk is off.
        r->XML = ri.XML = xml;
    }
    return true;
}

std::string TNFeEnvEvento::GerarPrefixoArquivo() { return std::to_string(idLote); }

// ---------------------------------------------------------------------------
// Number-range voiding

void TNFeInutilizacao::SetJustificativa(std::string_view v) {
    // Length is taken after trimming, so padding does not help: "  erro de serie  " counts 13 and
    // is rejected. The field is assigned after both checks.
    const std::string j = rtl::Trim(v);
    if (j.empty())
        GerarException("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    else if (rtl::Length(j) < 15)
        GerarException("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                       "minimo 15 caracteres");
    FJustificativa = j;
}

void TNFeInutilizacao::Clear() {
    Iniciar(stNFeInutilizacao, LayNfeInutilizacao, "ped-inu", "inu");
    LimparRetorno(FPConfiguracoesNFe.WebServices().Ambiente, FPConfiguracoesNFe.WebServices().UFCodigo());
    XML_ProcInutNFe.clear();
}

void TNFeInutilizacao::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    // Checked before the lookup, since the line below would treat any number other than 65 as
    // NF-e.
    if (Modelo != 55 && Modelo != 65) throw EREZoNFeException("Modelo Inválido: " + std::to_string(Modelo));
    // The configured state, also in contingency.
    const auto& c = FPConfiguracoesNFe;
    LerServico(Modelo == 65 ? moNFCe : moNFe, c.WebServices().UF(), c.WebServices().Ambiente, FPLayout,
               c.Geral().VersaoDF(), false);
}

void TNFeInutilizacao::DefinirServicoEAction() {
    ServicoPorVersao("NFeInutilizacao4", "nfeInutilizacaoNF", "NfeInutilizacao2");
}

void TNFeInutilizacao::DefinirDadosMsg() {
    TinutNFe i;
    i.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    i.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    i.ano = Ano;
    i.CNPJ = CNPJ;
    i.modelo = Modelo;
    i.serie = Serie;
    i.nNFIni = NumeroInicial;
    i.nNFFin = NumeroFinal;
    i.xJust = FJustificativa;
    i.Versao = VersaoServico;
    const std::string texto = i.GerarXML();
    // The ID is formed while the text is generated; GerarPrefixoArquivo names the files after its
    // digits, so it must be copied out here.
    ID = i.ID;
    AssinarDadosMsg(texto, "inutNFe", "infInut", "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
}

bool TNFeInutilizacao::TratarResposta() {
    RetWS = ConteudoResposta({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
    VerificarResposta();
    TRetInutNFe r;
    r.XmlRetorno = RetWS;
    r.LerXml();
    CopiarRetorno(r);
    Msg = xMotivo;
    // Code 563 also yields the combined document and its file, yet the method returns true for 102
    // alone, so TWebServices::Inutiliza still raises an exception for 563.
    if (cStat == 102 || cStat == 563) {
        // DadosMsg still holds the signed request here; the document joins it to the answer.
        XML_ProcInutNFe = ProcessadoXml("ProcInutNFe", VersaoServico, NS, DadosMsg, RetWS);
        auto& a = FPConfiguracoesNFe.Arquivos();
        const std::string pasta =
            rtl::IncludeTrailingPathDelimiter(a.GetPathInu(a.SepararPorCNPJ ? CNPJ : std::string()));
        const std::string nome = NomeSeguro(GerarPrefixoArquivo());
        // Set even when saving is off, so it tells where the file belongs and not that it exists.
        NomeArquivo = pasta + nome + "-procInutNFe.xml";
        if (a.Salvar) FPNFe.Gravar(nome + "-procInutNFe.xml", XML_ProcInutNFe, pasta);
    }
    return cStat == 102;
}

std::string TNFeInutilizacao::GerarPrefixoArquivo() { return rtl::Trim(rtl::SomenteNumeros(ID)); }

// ---------------------------------------------------------------------------
// Document distribution

void TDistribuicaoDFe::Clear() {
    Iniciar(stDistDFeInt, LayDistDFeInt, "con-dist-dfe", "dist-dfe");
    BodyElement = "nfeDistDFeInteresse";
    // This service gets no SOAP header, whatever version is configured.
    HeaderElement.clear();
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("NFe");
    ListaArqs.clear();
}

void TDistribuicaoDFe::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    // Always the national section "AN"; the contingency flag is off so that the section is not
    // swapped.
    LerServico(ModeloDFPorChave(chNFe), "AN", FPConfiguracoesNFe.WebServices().Ambiente, FPLayout,
               FPConfiguracoesNFe.Geral().VersaoDF(), false);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
    Servico = GerarNameSpaceWSDL() + "NFeDistribuicaoDFe";
    SoapAction = Servico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt d(VersaoServico, "xmlns=\"" + NS + "\"", "nfeDadosMsg", "consChNFe", "chNFe", true);
    ConfigurarOpcoesGerador(d.Gerador.Opcoes);
    d.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    d.cUFAutor = cUFAutor;
    d.CNPJCPF = CNPJCPF;
    d.ultNSU = rtl::Trim(ultNSU);
    d.NSU = rtl::Trim(NSU);
    d.Chave = rtl::Trim(chNFe);
    d.GerarXML();
    DadosMsg = d.Gerador.ArquivoFormatoXML();
}

// Gives each readable document a file name and folder by its kind, lists it, and saves it if the
// configuration allows. Documents of other schemas are passed over.
bool TDistribuicaoDFe::TratarResposta() {
    RetWS = ConteudoResposta({"nfeDistDFeInteresseResult", "nfeResultMsg"});
    VerificarResposta();
    TRetDistDFeInt& r = *retDistDFeInt;
    r.XML = RetWS;
    r.LerXml();
    auto& a = FPConfiguracoesNFe.Arquivos();
    for (int i = 0; i < r.docZip.Count(); ++i) {
        TdocZipCollectionItem& d = r.docZip[i];
        // Emptied each round so that a skipped document does not show the name of the one before.
        FNomeArq.clear();
        // A document its reading refused is no document to keep.
        if (d.XML.empty() || !d.Recusa.empty()) continue;
        // Names come from the answer: letters and digits only.
        std::string nome;
        switch (d.schema) {
            case schresNFe: nome = NomeSeguro(d.resDFe.chDFe) + "-resNFe.xml"; break;
            case schresEvento:
                // Kind, key and two-digit sequence together, so that several events of one note
                // get different names.
                nome = NomeSeguro(rtl::SomenteNumeros(TipoEventoParaStr(d.resEvento.tpEvento) + d.resEvento.chDFe +
                                                      Digitos2(d.resEvento.nSeqEvento))) +
                       "-resEventoNFe.xml";
                break;
            case schprocNFe: nome = NomeSeguro(d.resDFe.chDFe) + "-nfe.xml"; break;
            case schprocEventoNFe: nome = NomeSeguro(rtl::SomenteNumeros(d.procEvento.Id)) + "-procEventoNFe.xml"; break;
            default: break;
        }
        // The suffix begins with a hyphen, so a name starting with one means the key or id came
        // out empty.
        if (!nome.empty() && nome.front() == '-') nome.clear();   // nothing of the answer's name was left
        rtl::TDateTime data = rtl::Now();
        if (a.EmissaoPathNFe) {
            // Takes the first date that is set: the note's, then the event summary's, then the
            // full event's. If all are zero, the current time serves.
            data = d.resDFe.dhEmi != 0 ? d.resDFe.dhEmi : d.resEvento.dhEvento != 0 ? d.resEvento.dhEvento
                                                                                     : d.procEvento.dhEvento;
            if (data == 0) data = rtl::Now();
        }
        std::string pasta;
        const bool evento = d.schema == schresEvento || d.schema == schprocEventoNFe;
        if (d.schema == schresNFe || d.schema == schprocNFe)
            pasta = a.GetPathDownload(d.resDFe.xNome, d.resDFe.CNPJCPF, d.resDFe.IE, data);
        else if (evento)
            pasta = a.GetPathDownloadEvento(d.schema == schresEvento ? d.resEvento.tpEvento : d.procEvento.tpEvento,
                                            d.resDFe.xNome,
                                            d.schema == schresEvento ? d.resEvento.CNPJCPF : d.procEvento.CNPJ, "",
                                            data);
        // An empty folder stays empty here and does not turn into a lone delimiter.
        const std::string caminho = pasta.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(pasta);
        d.NomeArq = caminho + nome;
        FNomeArq = d.NomeArq;
        if (nome.empty()) {
            if (!pasta.empty()) {
                bool tratado = false;
                FPNFe.FazerLog("Documento " + d.NSU + " da distribuição sem nome: não foi salvo", tratado);
            }
            continue;
        }
        // Lists the intended path even when nothing is saved, so an entry does not prove that a
        // file exists.
        ListaArqs.push_back(caminho + nome);
        // Events need SalvarEvento on top of the general switch.
        if (a.Salvar && (!evento || a.SalvarEvento)) FPNFe.Gravar(nome, d.XML, caminho);
    }
    Msg = r.xMotivo;
    return r.cStat == 137 || r.cStat == 138;
}

// A query for one NSU goes straight to the base class: a stored 656 answer does not block it, and
// its own answer is not stored. Queries by ultNSU or key go through the check.
void TDistribuicaoDFe::EnviarDados() {
    if (!rtl::Trim(NSU).empty()) {
        TDFeWebService::EnviarDados();
        return;
    }
    TNFeWebService::EnviarDados();
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Taxpayer register

void TNFeConsultaCadastro::Clear() {
    Iniciar(stNFeCadastro, LayNfeCadastro, "ped-cad", "cad");
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    DhCons = 0;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    RetConsCad = std::make_unique<TRetConsCad>();
}

// One condition for two places: PrepararServico changes the body element and DefinirDadosMsg adds
// the inner nfeDadosMsg. Both must agree or the message would be nested wrongly.
bool TNFeConsultaCadastro::CorpoMT() const {
    return FPConfiguracoesNFe.Geral().VersaoDF() >= ve400 && rtl::UpperCase(UF) == "MT";
}

void TNFeConsultaCadastro::PrepararServico() {
    TNFeWebService::PrepararServico();
    FOldBodyElement = BodyElement;
    // MT's service takes its message in an element of its own.
    if (CorpoMT()) BodyElement = "consultaCadastro";
}

void TNFeConsultaCadastro::EncerrarServico() {
    TNFeWebService::EncerrarServico();
    // The object is reused, so a query to MT must not leave its element name for the next state.
    if (!FOldBodyElement.empty()) BodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL() {
    // Filled in when empty because the message and the cUF of the envelope are both built from
    // this field; it stays set after the query.
    if (UF.empty()) UF = FPConfiguracoesNFe.WebServices().UF();
    LerServico(FPConfiguracoesNFe.Geral().ModeloDF(), rtl::UpperCase(UF), FPConfiguracoesNFe.WebServices().Ambiente,
               FPLayout, FPConfiguracoesNFe.Geral().VersaoDF(), false);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
    ServicoPorVersao("CadConsultaCadastro4", "consultaCadastro", "CadConsultaCadastro2");
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
    TConsCad c;
    c.UF = rtl::UpperCase(UF);
    c.IE = IE;
    c.CNPJ = rtl::SomenteNumeros(CNPJ);
    c.CPF = rtl::SomenteNumeros(CPF);
    c.Versao = VersaoServico;
    std::string msg = c.GerarXML();
    if (CorpoMT()) msg = "<nfeDadosMsg>" + msg + "</nfeDadosMsg>";
    DadosMsg = std::move(msg);
}

std::string TNFeConsultaCadastro::GerarUFSoap() {
    // The state being asked, not the configured one.
    return "<cUF>" + std::to_string(UFParaCodigoUF(rtl::UpperCase(UF))) + "</cUF>";
}

bool TNFeConsultaCadastro::TratarResposta() {
    RetWS = ConteudoResposta({"consultaCadastroResult", "consultaCadastro2Result", "nfeResultMsg",
                              "consultaCadastro4Result"});
    VerificarResposta();
    RetConsCad->XmlRetorno = RetWS;
    RetConsCad->LerXML();
    versao = RetConsCad->versao;
    verAplic = RetConsCad->verAplic;
    cStat = RetConsCad->cStat;
    xMotivo = Msg = RetConsCad->xMotivo;
    DhCons = RetConsCad->dhCons;
    cUF = RetConsCad->cUF;
    return cStat == 111 || cStat == 112;
}

// ---------------------------------------------------------------------------
// CSC administration and generic sending

void TAdministrarCSCNFCe::Clear() {
    Iniciar(stAdmCSCNFCe, LayAdministrarCSCNFCe, "", "");
    retAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::PrepararServico() {
    TNFeWebService::PrepararServico();
    // Has to follow the inherited call, which empties the header for 4.00.
    HeaderElement = "nfeCabecMsg";   // this service keeps its SOAP header in 4.00
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
    // Assigned outright, so names from the parameter table are not used for this service.
    Servico = GerarNameSpaceWSDL() + "CscNFCe";
    SoapAction = Servico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
    TAdmCSCNFCe a;
    a.Versao = VersaoServico;
    a.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    a.raizCNPJ = RaizCNPJ;
    a.indOP = indOP;
    a.idCsc = idCsc;
    a.codigoCsc = codigoCsc;
    DadosMsg = a.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta() {
    RetWS = ConteudoResposta({"admCscNFCeResult"});
    VerificarResposta();
    retAdmCSCNFCe->XmlRetorno = RetWS;
    retAdmCSCNFCe->LerXml();
    Msg = retAdmCSCNFCe->xMotivo;
    // Any code from 150 to 153 counts as success, both ends included.
    return retAdmCSCNFCe->cStat >= 150 && retAdmCSCNFCe->cStat <= 153;
}

std::string TAdministrarCSCNFCe::GerarMsgErro(const std::exception&) {
    return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

// Sets the status by hand instead of going through Iniciar, as a free-form message has no layout
// or file names of its own.
void TNFeEnvioWebService::Clear() {
    TNFeWebService::Clear();
    FPStatus = stEnvioWebService;
    FVersao.clear();
}

void TNFeEnvioWebService::DefinirServicoEAction() {
    // The caller's action serves as service name too.
    SoapAction = SoapActionEnvio;
    Servico = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
    TLeitor l;
    l.SetArquivo(XMLEnvio);
    // The version is read from the caller's XML, which is then sent unchanged.
    FVersao = l.rAtributo("versao");
    DadosMsg = XMLEnvio;
}

namespace {
// The inner text of the envelope's Body element, found by its local name.
std::string CorpoSoapBruto(std::string_view r) {
    // The prefix is optional and captured. White space is required before attributes, so an
    // element such as BodyPart does not match. Being static, the pattern is compiled only once.
    static const std::regex abre(R"(<([A-Za-z_][\w.-]*:)?Body(\s[^>]*)?>)");
    std::cmatch m;
    if (!std::regex_search(r.data(), r.data() + r.size(), m, abre)) return {};
    // Built with the prefix just found: "<soap:Body>" is closed by "</soap:Body>".
    const std::string fecha = "</" + m[1].str() + "Body>";
    const std::size_t ini = static_cast<std::size_t>(m.position(0) + m.length(0));
    // Searches from the end, so the same closing tag inside the payload does not cut the text
    // short. With no closing tag after the opening one, the result is empty.
    const std::size_t fim = r.rfind(fecha);
    if (fim == std::string_view::npos || fim < ini) return {};
    return std::string(r.substr(ini, fim - ini));
}
}  // namespace

bool TNFeEnvioWebService::TratarResposta() {
    // The Body's text as it came, whatever prefix the answer's envelope gives it.
    RetWS = CorpoSoapBruto(RetornoWS);
    VerificarResposta();
    // The answer's format is not known here, so no code is judged; the caller has to read RetWS.
    return true;
}

std::string TNFeEnvioWebService::GerarMsgErro(const std::exception&) {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// The holder

TWebServices::TWebServices(TREZoNFe& owner)
    : StatusServico(owner),
      Enviar(owner, owner.NotasFiscais()),
      Retorno(owner, owner.NotasFiscais(), true),
      Recibo(owner, owner.NotasFiscais(), false),
      Consulta(owner, owner.NotasFiscais()),
      Inutilizacao(owner),
      EnvEvento(owner, owner.EventoNFe()),
      DistribuicaoDFe(owner),
      ConsultaCadastro(owner),
      AdministrarCSCNFCe(owner),
      EnvioWebService(owner),
      FREZoNFe(owner) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int64_t lote, bool sincrono, bool zipado) {
    return Envia(std::to_string(lote), sincrono, zipado);
}

// Sends the batch and, if it was only received, polls for the result. Failure of either step is
// raised through GerarException with that service's message.
bool TWebServices::Envia(const std::string& lote, bool sincrono, bool zipado) {
    Enviar.Clear();
    // Done before sending on purpose: this Clear wipes the protocols of notes named in the last
    // polled answer, and after a synchronous send it would wipe those just stored.
    Retorno.Clear();
    Enviar.Lote = lote;
    Enviar.Sincrono = sincrono;
    Enviar.Zipado = zipado;
    if (!Enviar.Executar()) FREZoNFe.GerarException(Enviar.Msg);
    // Reads the member, since PrepararServico may have forced synchronous mode. The protocol is
    // then already in the note, unless the authority answered 103 with a receipt, in which case
    // polling goes on below.
    if (Enviar.Sincrono && (rtl::Trim(Enviar.Recibo).empty() || Enviar.cStat != 103)) return true;
    Retorno.Recibo = Enviar.Recibo;
    if (!Retorno.Executar()) FREZoNFe.GerarException(Retorno.Msg);
    return true;
}

}  // namespace quarv

namespace quarv {

void TWebServices::Inutiliza(const std::string& CNPJ, const std::string& justificativa, int ano, int modelo,
                             int serie, int numeroInicial, int numeroFinal) {
    // Punctuation is removed before the check, so a formatted CNPJ is accepted and only its digits
    // are sent.
    const std::string d = rtl::SomenteNumeros(CNPJ);
    if (!ValidarCNPJ(d)) FREZoNFe.GerarException("CNPJ: " + d + ", inválido.");
    Inutilizacao.CNPJ = d;
    Inutilizacao.Modelo = modelo;
    Inutilizacao.Serie = serie;
    Inutilizacao.Ano = ano;
    Inutilizacao.NumeroInicial = numeroInicial;
    Inutilizacao.NumeroFinal = numeroFinal;
    // Applies its own rules on length, so a reason that is too short is refused before the service
    // runs.
    Inutilizacao.SetJustificativa(justificativa);
    if (!Inutilizacao.Executar()) FREZoNFe.GerarException(Inutilizacao.Msg);
}

}  // namespace quarv
