/*
 * Carries the CT-e requests to the tax authority's web services and brings the answers back into
 * fields, documents and files. Each service class follows the same path: clear, find the address,
 * name the service and action, build the message, read the answer. The address look-up has to come
 * before the message, because it settles the VersaoServico that the message carries. Sending,
 * receipt and situation query share the component's document list, and what they learn about a
 * document reaches it through GravarProtocolo. TWebServices holds one object per service, and its
 * Envia chains sending with the receipt query.
 */
#include "fiscal/cte/REZoCTeWebServices.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteInutCTe.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"

namespace quarv::cte {

namespace {

const std::string NS = std::string(NAME_SPACE_CTE);
const std::string DeclaracaoNS = "xmlns=\"" + NS + "\"";

// The first document speaks for the whole list. The configured version is used when the list is
// empty or when the document's number is not a known version.
TVersaoCTe VersaoDoDocumento(const TConhecimentos& lista, TVersaoCTe padrao) {
    if (lista.Count() == 0) return padrao;
    bool ok = false;
    const TVersaoCTe v = DblToVersaoCTe(ok, lista[0].CTe().infCte.versao);
    return ok ? v : padrao;
}

}  // namespace

// ---------------------------------------------------------------------------
// The frame

void TCTeWebService::CabecalhoAte300() {
    // Version 4.00 sends no SOAP header, so the element name is emptied there; every other version
    // names it.
    HeaderElement = FPConfiguracoesCTe.Geral().VersaoDF() == ve400 ? std::string() : std::string("cteCabecMsg");
}

// The first document, not the settings, decides model and state; the configured ones serve only an
// empty list. The environment always comes from the settings, which is why a document that
// disagrees with them is refused here.
void TCTeWebService::DefinirURLDoEnvio(const TConhecimentos& lista, TVersaoCTe versao) {
    TModeloCTe modelo = FPConfiguracoesCTe.Geral().ModeloDF();
    int cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
    if (lista.Count() > 0) {
        const TCTe& c = lista[0].CTe();
        bool ok = false;
        modelo = StrToModeloCTe(ok, std::to_string(c.ide.mod));
        // The simplified CT-e is told apart by its tpCTe, not by the model number, so this has to
        // override the model just read from ide.mod.
        if (c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimp) modelo = moCTeSimp;
        cUF = c.ide.cUF;
        if (c.ide.tpAmb != FPConfiguracoesCTe.WebServices().Ambiente)
            throw EREZoCTeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                    "(Configuracoes.WebServices.Ambiente)");
    }
    VersaoServico.clear();
    URL.clear();
    std::string autorizador = CodigoUFParaUF(cUF);
    // In contingency the virtual authoriser takes the place of the state's own, whatever the
    // document's cUF says.
    if (FPConfiguracoesCTe.Geral().FormaEmissao == teSVCRS) autorizador = "SVC-RS";
    if (FPConfiguracoesCTe.Geral().FormaEmissao == teSVCSP) autorizador = "SVC-SP";
    double v = VersaoCTeToDbl(versao);
    FPCTe.TREZoDFe::LerServicoDeParams(ModeloCTeToPrefixo(modelo), autorizador,
                                       FPConfiguracoesCTe.WebServices().Ambiente, ServicoCTeToStr(FPLayout), v, URL);
    // Taken from v after the look-up, not from the version asked for, so that request and address
    // agree if the look-up settles on another version.
    VersaoServico = Versao2(v);
}

// Puts one protocol on one document. Without processar only the protocol fields change; with it
// the signed text and the protocol are also joined into the processed document, which becomes the
// original text and may go to disk.
void TCTeWebService::GravarProtocolo(Conhecimento& doc, const TProtDFeCollectionItem& p, const std::string& xmlProt,
                                     bool processar) {
    TCTe& c = doc.CTe();
    // Checked before anything is copied: a protocol whose digest is refused leaves the document as
    // it was.
    if (DigestRecusado(p.digVal, c.Signature.DigestValue, doc.NumID()))
        throw EREZoCTeException("DigestValue do documento " + doc.NumID() + " não confere.");
    TProcCTe& pr = c.protCTe;
    CopiarProtocolo(p, pr, pr.chCTe);
    if (!processar) return;
    TProcCTe proc;
    proc.XML_CTe = SemDeclaracao(doc.XMLAssinado());
    proc.XML_prot = xmlProt;
    proc.Versao = VersaoServico;
    proc.GerarXML();
    // The text stored here contains the signature, so from now on the signed text is the whole
    // processed document and no longer the bare CT-e. Code that needs the bare element has to cut
    // it out, as TCTeRecepcao::DefinirDadosMsg does.
    doc.SetXMLOriginal(proc.ArquivoFormatoXML());
    const TArquivosConfCTe& a = FPConfiguracoesCTe.Arquivos();
    // Processado is asked after the protocol was copied above; asked earlier it would judge the
    // document by its old status.
    if (a.Salvar && (!a.SalvarApenasCTeProcessados || doc.Processado())) {
        bool regravado = false;
        if (!doc.NomeArq().empty() && rtl::FileExists(doc.NomeArq())) {
            FPCTe.Gravar(doc.NomeArq(), doc.XMLOriginal());
            regravado = true;
        }
        // A document with an existing file is rewritten in place, and also saved under the
        // calculated name when that differs. One loaded from /entrada/a.xml, with settings that
        // lead to another folder, ends up updated in both places; one without a file gets only the
        // calculated one.
        if (!regravado || doc.CalcularNomeArquivoCompleto() != doc.NomeArq()) doc.GravarXML();
    }
}

void TCTeWebService::EnderecoRecusado(const std::string& url) const {
    throw EREZoCTeException("Endereço não pertence aos serviços do CT-e: " + url);
}

// ---------------------------------------------------------------------------
// Service status

void TCTeStatusServico::Clear() {
    Iniciar(stCTeStatusServico, svStatusServico, "ped-sta", "sta");
    LimparStatus(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
}

void TCTeStatusServico::DefinirURL() {
    TCTeWebService::DefinirURL();
    CabecalhoAte300();
}

void TCTeStatusServico::DefinirServicoEAction() {
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF() == ve400;
    // Only the service name changes with the version; the action's ending is the same for both.
    ServicoEAcao(v4 ? "CTeStatusServicoV4" : "CteStatusServico", "/cteStatusServicoCT");
}

void TCTeStatusServico::DefinirDadosMsg() {
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF() == ve400;
    TConsStatServ c(VersaoServico, v4, v4 ? "CTe" : "Cte", DeclaracaoNS);
    c.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    c.cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
    DadosMsg = c.GerarXML();
}

bool TCTeStatusServico::TratarResposta() {
    RetWS = ConteudoResposta({"cteStatusServicoCTResult"});
    // An answer may spell its root with "Cte", while the reader below is made for "CTe". Replacing
    // all occurrences changes the opening and the closing tag together.
    RetWS = rtl::StringReplace(RetWS, "retConsStatServCte", "retConsStatServCTe", rtl::rfReplaceAll);
    FRetorno = TRetConsStatServ("CTe");
    FRetorno.LerXml(RetWS);
    FRetorno.CopiarPara(*this);
    Msg = xMotivo + "\r\n" + xObs;
    // Writes to the component's settings, so the new wait outlives this query: a TMed of 2 leaves
    // 2000 there.
    if (FPConfiguracoesCTe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesCTe.WebServices().AguardarConsultaRet = static_cast<unsigned>(TMed) * 1000;
    // The fields and Msg are filled for any status; only the result depends on these two codes.
    return cStat == 107 || cStat == 113;
}

std::string TCTeStatusServico::GerarMsgLog() { return FRetorno.MsgLog(); }

std::string TCTeStatusServico::GerarMsgErro(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Sending

TCTeRecepcao::TCTeRecepcao(TREZoCTe& owner, TConhecimentos& lista) : TCTeWebService(owner), FConhecimentos(lista) {}

// Fresh answer objects are made so that nothing of an earlier sending is read as part of the next
// one.
void TCTeRecepcao::Clear() {
    Iniciar(stCTeRecepcao, svRecepcao, "env-lot", "rec");
    LimparEnvio(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
    CTeRetorno = std::make_unique<TretEnvDFe>();
    CTeRetornoSincrono = std::make_unique<TRetConsSitCTe>(VersaoServico);
}

// The configured model chooses layout, action, body and the reading of the answer, while
// DefinirURLDoEnvio takes the address section from the first document. The two have to name the
// same model for a sending to be consistent.
TModeloCTe TCTeRecepcao::Modelo() const { return FPConfiguracoesCTe.Geral().ModeloDF(); }

// Version 4.00 has no batch sending, so it forces the synchronous mode whatever the caller asked.
// This is settled before the base prepares the service, because address, action and message all
// depend on Sincrono, and the address also on VersaoDF.
void TCTeRecepcao::PrepararServico() {
    if (FPConfiguracoesCTe.Geral().VersaoDF() == ve400) Sincrono = true;
    VersaoDF = VersaoDoDocumento(FConhecimentos, FPConfiguracoesCTe.Geral().VersaoDF());
    TCTeWebService::PrepararServico();
}

void TCTeRecepcao::DefinirURL() {
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF() == ve400;
    // Besides the layout, each model fixes its header. CT-e OS has one only below 4.00, GTV-e and
    // simplified never, and the plain CT-e only in a batch sending below 4.00.
    switch (Modelo()) {
    case moCTeOS:
        FPLayout = svRecepcaoOS;
        HeaderElement = v4 ? "" : "cteCabecMsg";
        break;
    case moGTVe:
        FPLayout = svRecepcaoGTVe;
        HeaderElement.clear();
        break;
    case moCTeSimp:
        FPLayout = svRecepcaoSimp;
        HeaderElement.clear();
        break;
    default:
        FPLayout = Sincrono ? svRecepcaoSinc : svRecepcao;
        HeaderElement = (Sincrono || v4) ? "" : "cteCabecMsg";
        break;
    }
    // These sendings are answered with the protocol itself instead of a receipt, so the answer's
    // file gets another ending than the one set in Clear.
    if (Modelo() != moCTe || Sincrono) ArqResp = "pro-lot";
    DefinirURLDoEnvio(FConhecimentos, VersaoDF);
}

void TCTeRecepcao::DefinirServicoEAction() {
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF() == ve400;
    switch (Modelo()) {
    case moCTeOS:
        v4 ? ServicoEAcao("CTeRecepcaoOSV4", "/cteRecepcaoOS") : ServicoEAcao("CteRecepcaoOS", "/cteOSRecepcao");
        break;
    case moGTVe: ServicoEAcao(v4 ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoGTVe", "/cteRecepcaoGTVe"); break;
    case moCTeSimp: ServicoEAcao("CTeRecepcaoSimpV4", "/cteRecepcaoSimp"); break;
    default:
        // The batch test comes first because it exists only below 4.00, where PrepararServico
        // leaves Sincrono as given. A synchronous CT-e then goes to CTeRecepcaoSincV4 in 4.00 and
        // to CteRecepcaoSinc otherwise.
        if (!Sincrono)
            ServicoEAcao("CteRecepcao", "/cteRecepcaoLote");
        else if (v4)
            ServicoEAcao("CTeRecepcaoSincV4", "/cteRecepcao");
        else
            ServicoEAcao("CteRecepcaoSinc", "/cteRecepcaoSinc");
        break;
    }
}

// Builds either a single document, usually compressed, or an enviCTe batch. MsgUnZip keeps the
// readable text in both cases, since DadosMsg may hold only its compressed form.
void TCTeRecepcao::DefinirDadosMsg() {
    const TModeloCTe m = Modelo();
    const int n = FConhecimentos.Count();
    const std::string elemento = m == moCTeOS ? "CTeOS" : m == moCTeSimp ? "CTeSimp" : m == moGTVe ? "GTVe" : "CTe";
    // Cuts the bare document out of the signed text, dropping the declaration and any wrapper
    // around it. The tag is searched with a space or ">" after the name, because "<CTe" alone
    // would also match the start of "<CTeOS". A text without both opening and closing tag raises.
    auto documento = [&](int i) {
        const std::string& x = FConhecimentos[i].XMLAssinado();
        const std::string abre = "<" + elemento, fecha = "</" + elemento + ">";
        size_t a = x.find(abre + " ");
        if (a == std::string::npos) a = x.find(abre + ">");
        const size_t b = a == std::string::npos ? a : x.find(fecha, a);
        if (b == std::string::npos) throw EREZoCTeException(elemento + " não encontrada no XML");
        return x.substr(a, b + fecha.size() - a);
    };
    // Everything but a plain CT-e in batch mode goes alone, and then an empty list is refused just
    // like a list of two.
    const bool unico = m != moCTe || Sincrono;
    if (unico) {
        if (n != 1) {
            const char* texto = m == moCTeOS    ? "ERRO: Conjunto de CT-e OS transmitidos (máximo de 1 CT-e OS) excedido. "
                                : m == moCTeSimp ? "ERRO: Conjunto de CT-e Simplificado transmitidos (máximo de 1 CT-e "
                                                   "Simplificado) excedido. "
                                : m == moGTVe    ? "ERRO: Conjunto de GTV-e transmitidos (máximo de 1 GTV-e) excedido. "
                                                 : "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. ";
            GerarException(std::string(texto) + "Quantidade atual: " + std::to_string(n));
        }
        MsgUnZip = n > 0 ? documento(0) : std::string();
        // CT-e and GTV-e are compressed in every version, CT-e OS and simplified only in 4.00. The
        // compressed bytes are then written as Base64, so that they can travel as text inside the
        // envelope.
        const bool comprimir =
            m == moCTe || m == moGTVe || FPConfiguracoesCTe.Geral().VersaoDF() == ve400;
        DadosMsg = comprimir ? rtl::Base64Encode(rtl::GzipCompress(MsgUnZip)) : MsgUnZip;
    } else {
        std::string docs;
        for (int i = 0; i < n; ++i) docs += documento(i);
        DadosMsg = "<enviCTe xmlns=\"" + NS + "\" versao=\"" + VersaoServico + "\"><idLote>" + rtl::Trim(Lote) +
                   "</idLote>" + docs + "</enviCTe>";
        MsgUnZip = DadosMsg;
    }
    // The limit applies to what is sent, so a compressed document is measured after compression
    // and Base64. The message divides in whole numbers: 600000 bytes are reported as 585 Kbytes.
    if (DadosMsg.size() > 512000)
        GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                       std::to_string(DadosMsg.size() / 1024) + " Kbytes");
    // A receipt left from an earlier sending would mislead both GerarPrefixoArquivo and
    // TWebServices::Envia, which decide by whether it is empty.
    Recibo.clear();
}

// Reads two kinds of answer. A batch gives only a receipt, to be queried later; any other sending
// gives the protocol at once, and the document is finished here.
bool TCTeRecepcao::TratarResposta() {
    RetWS = ConteudoResposta({"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                              "cteRecepcaoOSCTResult", "cteRecepcaoSincResult", "CTeRecepcaoGTVeResult",
                              "cteRecepcaoSimpResult", "cteRecepcaoResult"});
    const TModeloCTe m = Modelo();
    // In a batch no document is touched: success means only that the lot was accepted with 103,
    // and the receipt number is passed on by Envia.
    if (m == moCTe && !Sincrono) {
        CTeRetorno->XmlRetorno = RetWS;
        CTeRetorno->LerXml();
        versao = CTeRetorno->versao;
        TpAmb = CTeRetorno->tpAmb;
        verAplic = CTeRetorno->verAplic;
        cStat = CTeRetorno->cStat;
        xMotivo = CTeRetorno->xMotivo;
        cUF = CTeRetorno->cUF;
        dhRecbto = CTeRetorno->infRec.dhRecbto;
        TMed = CTeRetorno->infRec.tMed;
        Msg = xMotivo;
        Recibo = CTeRetorno->infRec.nRec;
        return cStat == 103;
    }
    // The synchronous answers differ in their root element but are read like a situation query.
    // The root is therefore renamed in a copy: "<retCTe versao=...>" becomes "<retConsSitCTe
    // versao=...>" with its attributes kept. RetWS still holds the answer as it came.
    std::string texto = RetWS;
    std::vector<std::string_view> raizes;
    if (m == moCTeOS)
        raizes = {"retCTeOS", "retEnviOS", "retConsReciCTe"};
    else if (m == moCTeSimp)
        raizes = {"retCTeSimp"};
    else if (m == moGTVe)
        raizes = {"retGTVe"};
    else
        raizes = {"retCTe"};
    for (std::string_view r : raizes)
        if (texto.find("<" + std::string(r)) != std::string::npos) {
            texto = rtl::StringReplace(texto, "<" + std::string(r), "<retConsSitCTe", rtl::rfReplaceAll);
            texto = rtl::StringReplace(texto, "</" + std::string(r) + ">", "</retConsSitCTe>", rtl::rfReplaceAll);
            // Only the first root found is renamed, since an answer has a single one.
            break;
        }
    CTeRetornoSincrono = std::make_unique<TRetConsSitCTe>(VersaoServico);
    CTeRetornoSincrono->XmlRetorno = texto;
    CTeRetornoSincrono->LerXml();
    const TRetConsSitCTe& r = *CTeRetornoSincrono;
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cUF = r.cUF;
    // The protocol's own status and reason outrank those of the answer around it: 104 outside with
    // 100 in the protocol gives 100. The outer values remain when there is no protocol, so that a
    // refusal of the whole request is still reported.
    cStat = r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat;
    xMotivo = !r.protCTe.xMotivo.empty() ? r.protCTe.xMotivo : r.xMotivo;
    Msg = xMotivo;
    // Tests the protocol's status, not the merged cStat, so an answer without a protocol ends here
    // and leaves the documents alone.
    if (!TREZoCTe::CstatProcessado(r.protCTe.cStat)) return false;
    Protocolo = r.protCTe.nProt;
    const std::string chave = rtl::SomenteNumeros(r.protCTe.chDFe);
    // The status has already passed the test above, so the matching document is always turned into
    // its processed form.
    ParaDocumentosDaChave(FConhecimentos, chave, true, [&](Conhecimento& c) {
        GravarProtocolo(c, ItemDoProtocolo(r.tpAmb, r.verAplic, r.protCTe), r.XMLprotCTe, true);
    });
    return true;
}

// Besides giving the name, this changes ArqResp to fit it: receipt number with "pro-rec", lot
// number with "pro-lot". A batch of another model than CT-e OS returns the lot at once and leaves
// ArqResp as it was.
std::string TCTeRecepcao::GerarPrefixoArquivo() {
    if (Modelo() != moCTeOS && !Sincrono) return rtl::Trim(Lote);
    if (!Recibo.empty()) {
        ArqResp = "pro-rec";
        return rtl::Trim(Recibo);
    }
    ArqResp = "pro-lot";
    return rtl::Trim(Lote);
}

// ---------------------------------------------------------------------------
// Receipt

TCTeRetRecepcao::TCTeRetRecepcao(TREZoCTe& owner, TConhecimentos& lista, bool gravar)
    : TCTeWebService(owner), FConhecimentos(lista), FGravar(gravar) {}

// FGravar separates two uses of this class: the query that follows a sending and writes to the
// documents, and the query of a loose receipt, which only reports.
void TCTeRetRecepcao::Clear() {
    Iniciar(FGravar ? stCTeRetRecepcao : stCTeRecibo, svRetRecepcao, "ped-rec", "pro-rec");
    LimparRecibo(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
    // Takes back the protocols that the previous answer gave to the documents. It has to run
    // before CTeRetorno is replaced, because that answer holds the list of keys; on the first call
    // there is none and nothing is undone.
    if (FGravar && CTeRetorno)
        for (int k = 0; k < CTeRetorno->ProtDFe.Count(); ++k)
            ParaDocumentosDaChave(FConhecimentos, CTeRetorno->ProtDFe[k].chDFe, false, [](Conhecimento& c) {
                TProcCTe& p = c.CTe().protCTe;
                LimparProtocolo(p, p.chCTe);
            });
    CTeRetorno = std::make_unique<TRetConsReciDFe>("CTe");
}

void TCTeRetRecepcao::PrepararServico() {
    VersaoDF = VersaoDoDocumento(FConhecimentos, FPConfiguracoesCTe.Geral().VersaoDF());
    TCTeWebService::PrepararServico();
}

void TCTeRetRecepcao::DefinirURL() {
    CabecalhoAte300();
    FPLayout = svRetRecepcao;
    DefinirURLDoEnvio(FConhecimentos, VersaoDF);
}

void TCTeRetRecepcao::DefinirServicoEAction() { ServicoEAcao("CteRetRecepcao", "/cteRetRecepcao"); }

void TCTeRetRecepcao::DefinirDadosMsg() {
    TConsReciDFe c(VersaoServico, "CTe", DeclaracaoNS);
    // A loose receipt is queried in the environment held by TpAmb; the query after a sending uses
    // the configured one.
    c.tpAmb = FGravar ? FPConfiguracoesCTe.WebServices().Ambiente : TpAmb;
    c.nRec = Recibo;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    DadosMsg = c.Gerador.ArquivoFormatoXML();
}

bool TCTeRetRecepcao::TratarResposta() {
    // The result may carry its XML as escaped text, so entities are decoded before the reader
    // looks for tags.
    RetWS = TLeitor::DecodificarEntidades(ConteudoResposta({"cteRetRecepcaoResult"}));
    CTeRetorno->XmlRetorno = RetWS;
    CTeRetorno->LerXml();
    CopiarRecibo(*CTeRetorno);
    Msg = xMotivo;
    // After a sending, true means 105 and is not the final success: the closing 104 is judged by
    // the function that Executar hands to ConsultarRecibo. For a loose receipt 104 is the success.
    return FGravar ? cStat == 105 : cStat == 104;
}

void TCTeRetRecepcao::EncerrarServico() {
    if (!FGravar) TCTeWebService::EncerrarServico();
}

std::string TCTeRetRecepcao::GerarPrefixoArquivo() {
    return FGravar ? rtl::Trim(Recibo) : TCTeWebService::GerarPrefixoArquivo();
}

// The loose query runs once like any other service. After a sending, ConsultarRecibo takes over,
// and the outcome is good only when 104 arrives and TratarRespostaFinal accepts the protocols.
bool TCTeRetRecepcao::Executar() {
    if (!FGravar) return TCTeWebService::Executar();
    return ConsultarRecibo(stCTeRetRecepcao, Aguardar, [this] { return cStat == 104 && TratarRespostaFinal(); });
}

bool TCTeRetRecepcao::TratarRespostaFinal() {
    return GravarProtocolosDoRecibo(
        CTeRetorno->ProtDFe, FConhecimentos, *this, Msg, ChaveCTe, "Conhecimento(s) não confirmados:\r\n",
        [this](Conhecimento& c, const TProtDFeCollectionItem& p) {
            // Every protocol is copied to its document, but only one with a processed status
            // rebuilds the XML. A rejected document thus shows its status and reason and keeps its
            // signed text.
            GravarProtocolo(c, p, p.XMLprotDFe, TREZoCTe::CstatProcessado(p.cStat));
        },
        [](const Conhecimento& c) { return c.CTe().ide.nCT; });
}

// ---------------------------------------------------------------------------
// Situation query

TCTeConsulta::TCTeConsulta(TREZoCTe& owner, TConhecimentos& lista) : TCTeWebService(owner), FConhecimentos(lista) {}

// The key is not reset here, so it may be set before or after clearing.
void TCTeConsulta::Clear() {
    Iniciar(stCTeConsulta, svConsultaProtocolo, "ped-sit", "sit");
    RetCTeDFe.clear();
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    DhRecbto = 0;
    versao.clear();
    TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
    CTeRetorno = std::make_unique<TRetConsSitCTe>();
}

void TCTeConsulta::SetCTeChave(std::string_view chave) {
    const std::string k = CaracteresChave(chave);
    // The key is checked in its reduced form and stored only when valid; a wrong one raises and
    // the previous key stays.
    if (!ValidarChaveAcesso(k)) throw EREZoCTeException("Chave \"" + std::string(chave) + "\" inválida.");
    FCTeChave = k;
}

// State and model are read from the key, not from the documents, so a key can be queried with an
// empty list. The configured model steps in only when the key's model is unknown.
void TCTeConsulta::DefinirURL() {
    CabecalhoAte300();
    const int uf = ExtrairUFChave(FCTeChave);
    bool ok = false;
    TModeloCTe modelo = StrToModeloCTe(ok, ExtrairModeloChave(FCTeChave));
    if (!ok) modelo = FPConfiguracoesCTe.Geral().ModeloDF();
    std::string autorizador = CodigoUFParaUF(uf);
    if (FPConfiguracoesCTe.Geral().FormaEmissao == teSVCRS) autorizador = "SVC-RS";
    if (FPConfiguracoesCTe.Geral().FormaEmissao == teSVCSP) autorizador = "SVC-SP";
    double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF());
    URL.clear();
    FPCTe.TREZoDFe::LerServicoDeParams(ModeloCTeToPrefixo(modelo), autorizador,
                                       FPConfiguracoesCTe.WebServices().Ambiente, ServicoCTeToStr(FPLayout), v, URL);
    VersaoServico = Versao2(v);
}

void TCTeConsulta::DefinirServicoEAction() {
    FPConfiguracoesCTe.Geral().VersaoDF() == ve400 ? ServicoEAcao("CTeConsultaV4", "/cteConsultaCT")
                                                    : ServicoEAcao("CteConsulta", "/cteConsultaCT");
}

void TCTeConsulta::DefinirDadosMsg() {
    TConsSitCTe c;
    c.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    c.chCTe = FCTeChave;
    c.Versao = VersaoServico;
    DadosMsg = c.GerarXML();
}

// The header names the state that issued the key, which need not be the configured one.
std::string TCTeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(ExtrairUFChave(FCTeChave)) + "</cUF>"; }

// Copies the answer first, then updates the listed document of that key, and last extracts the
// events if asked. An answer that does not find the document stops before the last two steps.
bool TCTeConsulta::TratarResposta() {
    RetWS = ConteudoResposta({"cteConsultaCTResult"});
    CTeRetorno->XmlRetorno = RetWS;
    CTeRetorno->LerXml();
    const TRetConsSitCTe& r = *CTeRetorno;
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    XMotivo = r.xMotivo;
    cUF = r.cUF;
    DhRecbto = r.dhRecbto;
    Msg = XMotivo;
    // The authorisation protocol stays the document's; a cancellation's goes
    // to Protocolo only.
    Protocolo = r.protCTe.nProt;
    // Only a cancellation registered with 135 or 155 replaces the protocol number and date. There
    // is no early exit, so the last such event in the answer wins.
    for (int i = 0; i < r.procEventoCTe.Count(); ++i) {
        const TRetEventoCTe& ev = r.procEventoCTe[i].RetEventoCTe;
        if (ev.InfEvento.tpEvento == teCancelamento && ev.retEvento.Count() > 0 &&
            (ev.retEvento[0].RetInfEvento.cStat == 135 || ev.retEvento[0].RetInfEvento.cStat == 155)) {
            Protocolo = ev.retEvento[0].RetInfEvento.nProt;
            DhRecbto = ev.retEvento[0].RetInfEvento.dhRegEvento;
        }
    }
    const bool achou = r.cStat == 100 || r.cStat == 101 || r.cStat == 110 || r.cStat == 150 || r.cStat == 151 ||
                       r.cStat == 155 || r.cStat == 301 || r.cStat == 302;
    if (!achou) return false;
    // Comes before any document or file is written, because the answer's keys have to belong to
    // the key that was asked for.
    RecusarOutraChave(FCTeChave, {r.chCTe, r.protCTe.chDFe});
    for (int i = 0; i < FConhecimentos.Count(); ++i) {
        Conhecimento& c = FConhecimentos[i];
        // Documents of other keys are skipped, and without a protocol in the answer no document
        // changes.
        if (c.NumID() != FCTeChave || r.XMLprotCTe.empty()) continue;
        // A different digest means another document: kept as it is.
        if (!r.protCTe.digVal.empty() && !c.CTe().Signature.DigestValue.empty() &&
            r.protCTe.digVal != c.CTe().Signature.DigestValue)
            continue;
        // Asking for XMLAssinado signs a document that has no signed text yet, so this argument
        // can itself cause a signing.
        GravarProtocolo(c, ItemDoProtocolo(r.protCTe.tpAmb, r.protCTe.verAplic, r.protCTe), r.XMLprotCTe,
                        !c.XMLAssinado().empty());
        // The document with its events, beside the document's file.
        RetCTeDFe.clear();
        const size_t ev = RetWS.find("<procEventoCTe");
        if (ev != std::string::npos) {
            // The events run to the end of the answer's root; if its closing tag is not found,
            // everything up to the end is taken.
            const size_t fim = RetWS.find("</retConsSitCTe", ev);
            const std::string eventos = RetWS.substr(ev, (fim == std::string::npos ? RetWS.size() : fim) - ev);
            const std::string_view proc = procdfe::Elemento(c.XMLOriginal(), "cteProc");
            // Keeps what lies between the cteProc tags. The closing tag has 10 characters and one
            // more is for the ">" of the opening tag, hence 11. In "<cteProc>ab</cteProc>" the
            // size is 21 and the ">" stands at 8, so 21 - 8 - 11 = 2 characters remain. Without a
            // cteProc element the content is empty.
            const size_t abre = proc.find('>');
            const std::string conteudo =
                abre == std::string_view::npos ? std::string() : std::string(proc.substr(abre + 1, proc.size() - abre - 11));
            RetCTeDFe = "<CTeDFe><procCTe versao=\"" + versao + "\">" + conteudo + "</procCTe><procEventoCTe versao=\"" +
                        versao + "\">" + eventos + "</procEventoCTe></CTeDFe>";
            const TArquivosConfCTe& a = FPConfiguracoesCTe.Arquivos();
            if (a.Salvar && (!a.SalvarApenasCTeProcessados || c.Processado())) {
                const TCTe& t = c.CTe();
                FPCTe.Gravar(FCTeChave + "-CTeDFe.xml", RetCTeDFe,
                             FPConfiguracoesCTe.Arquivos().GetPathCTe(a.EmissaoPathCTe ? t.ide.dhEmi : rtl::Now(),
                                                                      t.emit.CNPJ, t.emit.IE, t.ide.serie, t.ide.mod));
            }
        }
    }
    // Depends on ExtrairEventos alone; the Salvar setting is not consulted here. It also works
    // with an empty document list, since events come from the answer only.
    if (ExtrairEventos)
        for (int i = 0; i < r.procEventoCTe.Count(); ++i) {
            const TRetEventoCTe& ev = r.procEventoCTe[i].RetEventoCTe;
            const std::string id = rtl::SomenteNumeros(ev.InfEvento.Id);
            // A name from the answer only with the identifier's exact digits.
            const std::string nome = id.size() == 52 || id.size() == 53 ? id : rtl::FormatDateTime("yyyymmddhhnnsszzz", rtl::Now());
            FPCTe.Gravar(nome + "-procEventoCTe.xml", ev.XML,
                         FPConfiguracoesCTe.Arquivos().GetPathEvento(ev.InfEvento.tpEvento));
        }
    return true;
}

std::string TCTeConsulta::GerarPrefixoArquivo() { return FCTeChave; }

// ---------------------------------------------------------------------------
// Events

TCTeEnvEvento::TCTeEnvEvento(TREZoCTe& owner, TEventoCTe& evento) : TCTeWebService(owner), FEvento(evento) {}

void TCTeEnvEvento::Clear() {
    Iniciar(stCTeEvento, svRecepcaoEvento, "ped-eve", "eve");
    cStat = 0;
    xMotivo.clear();
    TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    EventoRetorno = std::make_unique<TRetEventoCTe>();
}

// The first event of the list decides for the whole request: its key gives state and model, its
// kind gives the service. The count is checked before that event is read, as an empty list has no
// element 0.
void TCTeEnvEvento::DefinirURL() {
    CabecalhoAte300();
    if (FEvento.Evento.Count() == 0) throw EREZoCTeException("ERRO: Nenhum Evento adicionado ao Lote");
    const std::string chave = FEvento.Evento[0].InfEvento.chCTe;
    bool ok = false;
    TModeloCTe modelo = StrToModeloCTe(ok, ExtrairModeloChave(chave));
    if (!ok) modelo = FPConfiguracoesCTe.Geral().ModeloDF();
    // The national reception takes every event but the authoriser's own.
    static constexpr TpcnTpEvento proprios[] = {teCCe, teCancelamento, teMultiModal, tePrestDesacordo, teGTV,
                                                teComprEntrega, teCancComprEntrega, teCancPrestDesacordo,
                                                teInsucessoEntregaCTe, teCancInsucessoEntregaCTe};
    const TpcnTpEvento tipo = FEvento.Evento[0].InfEvento.tpEvento;
    FPLayout = std::find(std::begin(proprios), std::end(proprios), tipo) != std::end(proprios) ? svRecepcaoEvento
                                                                                               : svRecepcaoEventoAN;
    std::string autorizador = CodigoUFParaUF(ExtrairUFChave(chave));
    const TpcnTipoEmissao forma = FPConfiguracoesCTe.Geral().FormaEmissao;
    // Under these issuing forms the component names the authoriser; otherwise it is the state in
    // the key.
    if (forma == teSVCRS || forma == teSVCSP || forma == teDPEC) autorizador = FPCTe.GetUFFormaEmissao();
    double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF());
    URL.clear();
    FPCTe.TREZoDFe::LerServicoDeParams(ModeloCTeToPrefixo(modelo), autorizador,
                                       FPConfiguracoesCTe.WebServices().Ambiente, ServicoCTeToStr(FPLayout), v, URL);
    VersaoServico = Versao2(v);
}

void TCTeEnvEvento::DefinirServicoEAction() {
    FPConfiguracoesCTe.Geral().VersaoDF() == ve400 ? ServicoEAcao("CTeRecepcaoEventoV4", "/cteRecepcaoEvento")
                                                    : ServicoEAcao("CteRecepcaoEvento", "/cteRecepcaoEvento");
}

void TCTeEnvEvento::DefinirDadosMsg() {
    // The request carries the first event of the list, in the service's version.
    FEvento.Versao = VersaoServico;
    // Lot and version have to be set before the XML is generated, because they are written into
    // it.
    FEvento.idLote = idLote;
    ConfigurarOpcoesGerador(FEvento.Gerador.Opcoes);
    FEvento.GerarXml();
    AssinarDadosMsg(FEvento.XmlEnvio, "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento ");
    // TratarResposta needs the event exactly as it was signed to build the processed one, so a
    // copy is kept.
    FEventoAssinado = DadosMsg;
    std::string erro;
    const double versao = rtl::TextToNumber(VersaoServico);
    // Validated after signing, so that the text checked is the text sent, and before any contact
    // with the service. The schema is that of svRecepcaoEvento even when the event goes to the
    // national reception.
    if (!FPCTe.SSL().Validar(DadosMsg, FPCTe.GerarNomeArqSchema(svRecepcaoEvento, versao), erro))
        GerarException("Falha na validação dos dados do Evento: " + erro);
}

void TCTeEnvEvento::DefinirEnvelopeSoap() {
    // No header; MT's service reads the envelope under the prefix "soap".
    const std::string versao = SoapVersion, atributos = SoapEnvelopeAtributtes, cabecalho = HeaderElement;
    // The three SOAP fields are changed only while the base builds the envelope. Their copies are
    // put back afterwards, otherwise the "soap" prefix and the missing header would carry over
    // into the object's next request.
    HeaderElement.clear();
    if (FPConfiguracoesCTe.WebServices().UFCodigo() == 51) {
        SoapVersion = "soap";
        SoapEnvelopeAtributtes = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                 "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"";
    }
    TCTeWebService::DefinirEnvelopeSoap();
    EnvelopeSoap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + EnvelopeSoap;
    SoapVersion = versao;
    SoapEnvelopeAtributtes = atributos;
    HeaderElement = cabecalho;
}

// Accepts the answer only for the event that was sent, joins both into the processed event, and
// stores that in the event's own item.
bool TCTeEnvEvento::TratarResposta() {
    RetWS = ConteudoResposta({"cteRecepcaoEventoResult"});
    EventoRetorno->XmlRetorno = RetWS;
    EventoRetorno->LerXml();
    cStat = EventoRetorno->cStat;
    xMotivo = EventoRetorno->xMotivo;
    Msg = xMotivo;
    TpAmb = EventoRetorno->tpAmb;
    const bool ok = cStat == 134 || cStat == 135 || cStat == 136;
    // Also protects the reads below: element 0 of the answer exists only past this test.
    if (!ok || EventoRetorno->retEvento.Count() == 0) return false;
    TRetInfEvento& ret = EventoRetorno->retEvento[0].RetInfEvento;
    TInfEventoCollectionItem& item = FEvento.Evento[0];
    // A registration is the event's only when it names that very event: its
    // CT-e, kind and sequence.
    const TInfEvento& enviado = item.InfEvento;
    if (rtl::SomenteNumeros(ret.chCTe) != rtl::SomenteNumeros(enviado.chCTe) || ret.tpEvento != enviado.tpEvento ||
        ret.nSeqEvento != enviado.nSeqEvento)
        GerarException(rtl::Format("A SEFAZ registrou outro evento (CT-e %s, sequência %d) e não o enviado (CT-e %s, "
                                   "sequência %d): o evento não foi registrado",
                                   {ret.chCTe, ret.nSeqEvento, enviado.chCTe, enviado.nSeqEvento}));
    // The processed event: the event as signed and the answer.
    const std::string evento = std::string(procdfe::Elemento(FEventoAssinado, "eventoCTe"));
    // The authority's registration as it came, whatever prefix it chose,
    // with the namespaces it takes from around it.
    TLeitor l;
    l.SetArquivo(RetWS);
    const std::string resposta = l.rExtrai(1, "retEventoCTe") ? l.GrupoXml() : std::string();
    if (resposta.empty()) GerarException("Resposta ilegível do serviço de eventos: falta o grupo retEventoCTe");
    const std::string proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoCTe versao=\"" + VersaoServico +
                             "\" xmlns=\"" + NS + "\">" + evento + resposta + "</procEventoCTe>";
    // ret refers to the answer's own entry, so the processed text is set there first and then
    // copied into the sent event; both hold it afterwards.
    ret.XML = proc;
    item.RetInfEvento = ret;
    const std::string id = rtl::SomenteNumeros(item.InfEvento.Id);
    const std::string nome = (id.size() == 52 || id.size() == 53) ? id : rtl::FormatDateTime("yyyymmddhhnnsszzz", rtl::Now());
    const std::string pasta = FPConfiguracoesCTe.Arquivos().GetPathEvento(item.InfEvento.tpEvento);
    // The name is recorded even when saving is off, so its presence does not prove that the file
    // exists.
    item.RetInfEvento.NomeArquivo = rtl::IncludeTrailingPathDelimiter(pasta) + nome + "-procEventoCTe.xml";
    if (FPConfiguracoesCTe.Arquivos().Salvar) FPCTe.Gravar(nome + "-procEventoCTe.xml", proc, pasta);
    return true;
}

std::string TCTeEnvEvento::GerarPrefixoArquivo() {
    // With no event, or an identifier without digits, the base's own prefix is used.
    const std::string id = FEvento.Evento.Count() ? rtl::SomenteNumeros(FEvento.Evento[0].InfEvento.Id) : std::string();
    return id.empty() ? TCTeWebService::GerarPrefixoArquivo() : id;
}

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Number voiding

void TCTeInutilizacao::Clear() {
    Iniciar(stCTeInutilizacao, svInutilizacao, "ped-inu", "inu");
    LimparRetorno(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
    XML_ProcInutCTe.clear();
    NomeArquivo.clear();
}

void TCTeInutilizacao::DefinirURL() {
    // Said before the look-up: the services table has no 4.00 voiding address.
    if (FPConfiguracoesCTe.Geral().VersaoDF() == ve400)
        throw EREZoCTeException("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
    CabecalhoAte300();
    VersaoServico.clear();
    URL.clear();
    bool ok = false;
    const TModeloCTe modelo = StrToModeloCTe(ok, std::to_string(Modelo));
    // Unlike in the queries, an unknown model is not replaced by the configured one: the range to
    // void belongs to the model the caller gave.
    if (!ok) throw EREZoCTeException("Modelo Inválido: " + std::to_string(Modelo));
    const auto& ws = FPConfiguracoesCTe.WebServices();
    double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF());
    FPCTe.TREZoDFe::LerServicoDeParams(ModeloCTeToPrefixo(modelo), ws.UF(), ws.Ambiente, ServicoCTeToStr(FPLayout), v,
                                       URL);
    VersaoServico = Versao2(v);
}

void TCTeInutilizacao::DefinirServicoEAction() { ServicoEAcao("CteInutilizacao", "/cteInutilizacaoCT"); }

void TCTeInutilizacao::DefinirDadosMsg() {
    TinutCTe i;
    ConfigurarOpcoesGerador(i.Gerador.Opcoes);
    i.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    i.cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
    i.ano = Ano;
    i.CNPJ = CNPJ;
    i.modelo = Modelo;
    i.serie = Serie;
    i.nCTIni = NumeroInicial;
    i.nCTFin = NumeroFinal;
    i.xJust = Justificativa;
    i.Versao = VersaoServico;
    i.GerarXML();
    // Read after the XML was generated; GerarPrefixoArquivo takes the file names from this ID, so
    // it has to be set before the answer is handled.
    ID = i.IDInutilizacao();
    AssinarDadosMsg(i.Gerador.ArquivoFormatoXML(), "inutCTe", "infInut", "Falha ao assinar Inutilização de numeração.");
}

bool TCTeInutilizacao::TratarResposta() {
    RetWS = ConteudoResposta({"cteInutilizacaoCTResult"});
    TRetInutCTe r;
    r.XmlRetorno = RetWS;
    r.LerXml();
    CopiarRetorno(r);
    Msg = xMotivo;
    // Both codes yield a processed document and its file, but only 102 counts as success. With 682
    // the caller gets false and still finds XML_ProcInutCTe and NomeArquivo filled.
    if (cStat == 102 || cStat == 682) {
        XML_ProcInutCTe = ProcessadoXml("ProcInutCTe", VersaoServico, NS, DadosMsg, RetWS);
        auto& a = FPConfiguracoesCTe.Arquivos();
        // The CNPJ becomes part of the folder only when the settings separate files by it.
        const std::string pasta = rtl::IncludeTrailingPathDelimiter(
            a.GetPathInu(a.SepararPorCNPJ ? rtl::CaracteresCPFCNPJ(CNPJ) : std::string()));
        const std::string nome = GerarPrefixoArquivo() + "-procInutCTe.xml";
        NomeArquivo = pasta + nome;
        if (a.Salvar) FPCTe.Gravar(nome, XML_ProcInutCTe, pasta);
    }
    return cStat == 102;
}

// The digits of the identifier this request built.
std::string TCTeInutilizacao::GerarPrefixoArquivo() { return rtl::SomenteNumeros(ID); }

// ---------------------------------------------------------------------------
// Taxpayer register

void TCTeConsultaCadastro::Clear() {
    Iniciar(stCTeCadastro, svConsultaCadastro, "ped-cad", "cad");
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    DhCons = 0;
    cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
    RetConsCad = std::make_unique<TRetConsCad>();
    // The NF-e register envelope: its body element and no header.
    HeaderElement.clear();
    BodyElement = "nfeDadosMsg";
}

void TCTeConsultaCadastro::DefinirURL() {
    // An empty UF takes the configured state and keeps it; the request, the SOAP cUF and the
    // action's special case all read this field afterwards.
    if (UF.empty()) UF = FPConfiguracoesCTe.WebServices().UF();
    VersaoServico.clear();
    URL.clear();
    double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF());
    FPCTe.TREZoDFe::LerServicoDeParams(FPCTe.GetNomeModeloDFe(), rtl::UpperCase(UF),
                                       FPConfiguracoesCTe.WebServices().Ambiente, ServicoCTeToStr(FPLayout), v, URL);
    VersaoServico = Versao2(v);
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
    const std::string ns = "http://www.portalfiscal.inf.br/nfe/wsdl/";
    // In 2.00 service and action are the same text; in the other versions the action is the
    // service followed by the operation's name.
    if (FPConfiguracoesCTe.Geral().VersaoDF() == ve200) {
        Servico = SoapAction = ns + "CadConsultaCadastro2";
    } else {
        Servico = ns + "CadConsultaCadastro4";
        SoapAction = Servico + "/consultaCadastro";
    }
}

void TCTeConsultaCadastro::DefinirDadosMsg() {
    TConsCad c;
    c.UF = rtl::UpperCase(UF);
    c.IE = IE;
    c.CNPJ = rtl::SomenteNumeros(CNPJ);
    c.CPF = rtl::SomenteNumeros(CPF);
    c.Versao = VersaoServico;
    DadosMsg = c.GerarXML();
    // For MT the message itself is wrapped once more, besides the body element named in Clear.
    // Other states, and version 2.00, get the bare query.
    if (FPConfiguracoesCTe.Geral().VersaoDF() != ve200 && rtl::UpperCase(UF) == "MT")
        DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

std::string TCTeConsultaCadastro::GerarUFSoap() {
    // The state asked about, not the configured one, goes into the header.
    return "<cUF>" + std::to_string(UFParaCodigoUF(rtl::UpperCase(UF))) + "</cUF>";
}

bool TCTeConsultaCadastro::TratarResposta() {
    RetWS = ConteudoResposta({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
    // Runs before the reading, so that it sees the answer before any field is filled from it.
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
// Distribution

void TDistribuicaoDFe::Clear() {
    Iniciar(stCTeDistDFeInt, svDistribuicaoDFe, "con-dist-dfe", "dist-dfe");
    BodyElement = "cteDistDFeInteresse";
    HeaderElement.clear();
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");
    ListaArqs.clear();
    NomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL() {
    CabecalhoAte300();
    VersaoServico.clear();
    URL.clear();
    // Every document kind downloads through the CT-e sections.
    double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF());
    // The authoriser is fixed as "AN", so neither the configured state nor a contingency form
    // changes the address.
    FPCTe.TREZoDFe::LerServicoDeParams("CTe", "AN", FPConfiguracoesCTe.WebServices().Ambiente,
                                       ServicoCTeToStr(FPLayout), v, URL);
    VersaoServico = Versao2(v);
}

void TDistribuicaoDFe::DefinirServicoEAction() { ServicoEAcao("CTeDistribuicaoDFe", "/cteDistDFeInteresse"); }

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt d(VersaoServico, DeclaracaoNS, "cteDadosMsg", "consChCTe", "chCTe", true);
    ConfigurarOpcoesGerador(d.Gerador.Opcoes);
    d.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    d.cUFAutor = cUFAutor;
    d.CNPJCPF = CNPJCPF;
    // All three search values are handed over, trimmed; this method does not choose between them.
    d.ultNSU = rtl::Trim(ultNSU);
    d.NSU = rtl::Trim(NSU);
    d.Chave = rtl::Trim(chCTe);
    d.GerarXML();
    DadosMsg = d.Gerador.ArquivoFormatoXML();
}

bool TDistribuicaoDFe::TratarResposta() {
    RetWS = ConteudoResposta({"cteDistDFeInteresseResult"});
    // The shared routine walks through the received items and asks the function below for each
    // file name. The function also reports through documento whether the item is a whole document;
    // an empty name leaves the item without a file.
    return TratarDistribuicao(*retDistDFeInt, FPConfiguracoesCTe.Arquivos().EmissaoPathCTe, NomeArq, ListaArqs,
                              [this](const TdocZipCollectionItem& d, bool& documento) {
                                  // Names come from the answer: its digits, only at the identifier's length.
                                  std::string nome;
                                  const std::string chave = rtl::SomenteNumeros(d.resDFe.chDFe);
                                  const std::string id = rtl::SomenteNumeros(d.procEvento.Id);
                                  documento = d.schema == schprocCTe || d.schema == schprocCTeOS ||
                                              d.schema == schprocGTVe || d.schema == schprocCTeSimp;
                                  // The key has to consist of exactly its 44 digits. "CTe"
                                  // followed by 44 digits also reduces to 44, but differs from the
                                  // received text and therefore gives no name.
                                  if (documento && chave.size() == 44 && chave == rtl::Trim(d.resDFe.chDFe))
                                      nome = chave + "-cte.xml";
                                  if (d.schema == schprocEventoCTe && (id.size() == 52 || id.size() == 53))
                                      nome = id + "-procEventoCTe.xml";
                                  // Only documents and processed events are logged when no name
                                  // can be made. Items of another schema are left unnamed
                                  // silently, as they are not meant to have one here.
                                  if (nome.empty() && (documento || d.schema == schprocEventoCTe)) {
                                      bool tratado = false;
                                      FPCTe.FazerLog("Documento " + d.NSU +
                                                                " da distribuição sem nome válido: não foi salvo",
                                                            tratado);
                                  }
                                  return nome;
                              });
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------
// Caller-made request

TCTeEnvioWebService::TCTeEnvioWebService(TREZoCTe& owner) : TDFeEnvioWebServiceDe(owner) {
    FPStatus = stCTeEnvioWebService;
}

void TCTeEnvioWebService::Clear() {
    // The request belongs to the caller, so no file endings are given, and the status service
    // stands in as the layout.
    Iniciar(stCTeEnvioWebService, svStatusServico, "", "");
    Versao.clear();
}

void TCTeEnvioWebService::DefinirDadosMsg() {
    TLeitor l;
    l.SetArquivo(XMLEnvio);
    // Versao is only read from the caller's text, which is then sent unchanged.
    Versao = l.rAtributo("versao=");
    DadosMsg = XMLEnvio;
}

// Sending, receipt and query objects all refer to the owner's one list, so the owner's list and
// event batch have to exist before this object. Recibo gets false and therefore never writes
// protocols to the documents.
TWebServices::TWebServices(TREZoCTe& owner)
    : StatusServico(owner),
      Enviar(owner, owner.Conhecimentos()),
      Retorno(owner, owner.Conhecimentos()),
      Recibo(owner, owner.Conhecimentos(), false),
      Consulta(owner, owner.Conhecimentos()),
      EnvEvento(owner, owner.EventoCTe()),
      Inutilizacao(owner),
      ConsultaCadastro(owner),
      DistribuicaoDFe(owner),
      EnvioWebService(owner) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
    // Clearing comes before the lot and mode are set, so it cannot undo them. Clearing Retorno
    // also removes the protocols its previous answer had put on the documents.
    Enviar.Clear();
    Retorno.Clear();
    Enviar.Lote = lote;
    Enviar.Sincrono = sincrono;
    if (!Enviar.Executar()) {
        Enviar.DFeOwner().GerarException(Enviar.Msg);
        return false;
    }
    // A synchronous sending is normally finished here. It goes on to the receipt query only when
    // the service answered 103 with a receipt number, as for a batch. Sincrono is read from the
    // object, not the parameter, because PrepararServico may have turned it on.
    if (Enviar.Sincrono && (Enviar.Recibo.empty() || Enviar.cStat != 103)) return true;
    Retorno.Recibo = Enviar.Recibo;
    if (!Retorno.Executar()) {
        Retorno.DFeOwner().GerarException(Retorno.Msg);
        return false;
    }
    return true;
}

// Stops once the lot is accepted; a batch receipt stays in Enviar.Recibo for a later query.
// Retorno is cleared all the same, so results of an earlier lot do not remain.
bool TWebServices::EnviaSemRetorno(const std::string& lote) {
    Enviar.Clear();
    Retorno.Clear();
    Enviar.Lote = lote;
    if (!Enviar.Executar()) {
        Enviar.DFeOwner().GerarException(Enviar.Msg);
        return false;
    }
    return true;
}

}  // namespace quarv::cte
