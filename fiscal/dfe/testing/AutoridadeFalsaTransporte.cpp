/*
 * Plays the CT-e authoriser for tests: it answers the CT-e web services and remembers what it
 * authorised, so later queries and events agree with earlier submissions. A request enters
 * Atender, which finds the service by the last path segment, takes a scripted step, reads and
 * validates the message, has Responder build the answer, checks that answer too and wraps it in
 * SOAP. A bad signature or schema mismatch is recorded in erros while the exchange goes on, so a
 * test sees it by asking for the errors afterwards. Requests and the methods that script or
 * inspect the state share the members of Impl under the lock trava.
 */
#include "fiscal/dfe/testing/AutoridadeFalsaTransporte.h"

#include <deque>
#include <map>
#include <mutex>

#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv::teste {

namespace {

// Serves twice: as the namespace of the CT-e messages and, followed by "/wsdl/" and the service
// name, as the namespace of the SOAP operations.
const std::string NS = "http://www.portalfiscal.inf.br/cte";

// One row per service, read by both the request checks and the answer. An empty schema name
// switches off that validation, and Documento together with Zipado selects the branch in
// Responder. The last two members have defaults so that most rows can leave them out.
struct TServico {
    const char* Nome;
    const char* Operacao;
    const char* Resultado;
    const char* SchemaPedido;    // "" none (layout 3.00)
    const char* SchemaResposta;
    const char* Documento;       // the element submitted, "" for the other services
    bool Zipado;
    bool ComCabecalho;           // layout 3.00
    const char* Corpo = "cteDadosMsg";   // the SOAP body's element
    const char* NSWsdl = nullptr;        // the service's namespace when not the CT-e's
};

// Nome must equal the last segment of the URLs written by IniServicosCTe, letter case included:
// the layout 3.00 names begin with "Cte", the 4.00 ones with "CTe". CteRecepcao names a Documento
// but is not zipped, which keeps it out of the synchronous branch of Responder and leads it to the
// batch one.
constexpr TServico servicos[] = {
    {"CTeStatusServicoV4", "cteStatusServicoCT", "cteStatusServicoCTResult", "consStatServCTe_v4.00.xsd",
     "retConsStatServCTe_v4.00.xsd", "", false, false},
    {"CTeRecepcaoSincV4", "cteRecepcao", "cteRecepcaoResult", "cte_v4.00.xsd", "retCTe_v4.00.xsd", "CTe", true, false},
    {"CTeRecepcaoOSV4", "cteRecepcaoOS", "cteRecepcaoOSResult", "cteOS_v4.00.xsd", "retCTeOS_v4.00.xsd", "CTeOS", true,
     false},
    {"CTeRecepcaoGTVeV4", "cteRecepcaoGTVe", "cteRecepcaoGTVeResult", "GTVe_v4.00.xsd", "retGTVe_v4.00.xsd", "GTVe",
     true, false},
    {"CTeRecepcaoSimpV4", "cteRecepcaoSimp", "cteRecepcaoSimpResult", "cteSimp_v4.00.xsd", "retCTeSimp_v4.00.xsd",
     "CTeSimp", true, false},
    {"CTeConsultaV4", "cteConsultaCT", "cteConsultaCTResult", "consSitCTe_v4.00.xsd", "retConsSitCTe_v4.00.xsd", "",
     false, false},
    {"CTeRecepcaoEventoV4", "cteRecepcaoEvento", "cteRecepcaoEventoResult", "eventoCTe_v4.00.xsd",
     "retEventoCTe_v4.00.xsd", "", false, false},
    {"CteRecepcao", "cteRecepcaoLote", "cteRecepcaoLoteResult", "", "", "CTe", false, true},
    {"CteRetRecepcao", "cteRetRecepcao", "cteRetRecepcaoResult", "", "", "", false, true},
    {"CteInutilizacao", "cteInutilizacaoCT", "cteInutilizacaoCTResult", "", "", "", false, true},
    {"CadConsultaCadastro4", "consultaCadastro", "nfeResultMsg", "", "", "", false, false, "nfeDadosMsg",
     "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4"},
    {"CTeDistribuicaoDFe", "cteDistDFeInteresse", "cteDistDFeInteresseResult", "../distdfe_v1.00/distDFeInt_v1.00.xsd",
     "../distdfe_v1.00/retDistDFeInt_v1.00.xsd", "", false, false, "cteDistDFeInteresse"},
};

// Returns a pointer into the static table, or null for an unknown service.
const TServico* Servico(std::string_view caminho) {
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is compared.
    // "CTe_SP_H/CTeConsultaV4" gives "CTeConsultaV4".
    const std::string_view ultimo = caminho.substr(caminho.rfind('/') + 1);
    for (const auto& s : servicos)
        if (ultimo == s.Nome) return &s;
    return nullptr;
}

std::string Envelope(const TServico& s, const std::string& corpo) {
    return EnvelopeResposta(s.Resultado, NS + "/wsdl/" + s.Nome, corpo);
}

// The first element `tag` of a text, whole.
std::string Elemento(const std::string& texto, const std::string& tag, size_t de = 0) {
    // The name must be followed by a space or ">", so a search for "CTe" does not stop at
    // "<CTeOS". The nearer of the two forms wins, and a2 also takes over when the form with
    // attributes is absent.
    size_t a = texto.find("<" + tag + " ", de);
    const size_t a2 = texto.find("<" + tag + ">", de);
    if (a == std::string::npos || (a2 != std::string::npos && a2 < a)) a = a2;
    if (a == std::string::npos) return {};
    const std::string fecho = "</" + tag + ">";
    // The element ends at the first closing tag of that name, so an element nested in another of
    // the same name would cut it short. An unclosed element counts as not found.
    const size_t b = texto.find(fecho, a);
    return b == std::string::npos ? std::string() : texto.substr(a, b + fecho.size() - a);
}

// Gives the raw text between the tags, with entities left as they are; empty when the element is
// missing.
std::string Campo(const std::string& texto, const std::string& tag) {
    const std::string e = Elemento(texto, tag);
    if (e.empty()) return {};
    const size_t a = e.find('>') + 1;
    // The closing tag is three characters longer than its name. For "<nRec>12</nRec>", 15
    // characters with a = 6, the length is 15 - 6 - 4 - 3 = 2.
    return e.substr(a, e.size() - a - tag.size() - 3);
}

}  // namespace

// The base class owns the server and hands each request to the lambda, which leads to Atender; the
// helpers and containers used below but not declared here, such as erros, pedidos, requisicoes and
// trava, come from it.
struct TAutoridadeFalsaTransporte::Impl : TServidorFiscalFalso {
    explicit Impl(std::string pasta)
        : TServidorFiscalFalso(std::move(pasta), [this](const net::teste::TRequisicaoTeste& q) { return Atender(q); }) {}

    std::deque<TPasso> roteiro;
    // Both counters start at 15 digits, the width Digitos is asked for, and grow by one with each
    // number given out, so protocols and receipts do not repeat during a run.
    long long proximoProtocolo = 135000000000001;
    long long proximoRecibo = 351000000000001;
    // The number of "still processing" answers given to batches received from now on. Each batch
    // takes a copy, so changing this does not affect those already received.
    int pendente = 0;
    // The state the request being answered is about: its answer carries that
    // state's code and the clock of the authority that serves it.
    int ufPedido = 35;
    // Reads ufPedido, so a time written before that is set for the current request would follow
    // the previous request's state.
    std::string Agora(int adiantarSegundos = 0) const { return AgoraDaAutoridade(ufPedido, {51, 50}, adiantarSegundos); }
    std::string CUF() const { return std::to_string(ufPedido); }
    struct TAutorizada {
        std::string nProt, digVal, protocolo, documento, cancelamento;
    };
    // Keyed by the access key, which is the document's Id without its first three characters. An
    // entry means authorised; a non-empty cancelamento means cancelled as well. documento stays
    // empty for documents that came in a batch.
    std::map<std::string, TAutorizada> autorizadas;
    struct TLote {
        std::vector<std::pair<std::string, std::string>> documentos;   // key, digest
        int cStatSegundo = 0;
        int pendente = 0;
    };
    // Keyed by the receipt number given in the CteRecepcao answer, which CteRetRecepcao then asks
    // about.
    std::map<std::string, TLote> lotes;
    std::vector<std::pair<std::string, std::string>> distribuicao;   // schema, document

    // Builds the protocol fragment without a namespace of its own, so it takes that of the answer
    // around it. A protocol number is spent and written for code 100 alone, and an empty digVal
    // leaves out its element, which is how the rejections are made.
    std::string Protocolo(const std::string& chave, const std::string& digVal, int cStat, const std::string& xMotivo) {
        std::string r = "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-CTe-FALSA</verAplic><chCTe>" +
                        chave + "</chCTe><dhRecbto>" + Agora() + "</dhRecbto>";
        std::string nProt;
        if (cStat == 100) {
            nProt = Digitos(15, proximoProtocolo++);
            r += "<nProt>" + nProt + "</nProt>";
        }
        if (!digVal.empty()) r += "<digVal>" + digVal + "</digVal>";
        r += "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protCTe>";
        return r;
    }

    // The protocol of a document received now.
    std::string ProtocoloDoDocumento(const std::string& documento, int codigo, bool digValErrado) {
        // The Id is a prefix of three letters and the key: "CTe3526..." gives "3526...".
        const std::string id = xml::TXmlDocument::Parse(documento).Root().Child("infCte").Attribute("Id");
        const std::string chave = id.substr(3);
        std::string digVal = rtl::Trim(Campo(documento, "DigestValue"));
        const auto v = xml::VerificarAssinaturaXml(documento);
        // A bad signature is recorded for the test but does not change the verdict; the document
        // can still be authorised.
        if (!v.Valida) erros.push_back("assinatura: " + v.Erro);
        // The duplicate check comes before the scripted code, so a key already authorised answers
        // 204 whatever the step says, and its first record stays untouched.
        if (autorizadas.count(chave)) return Protocolo(chave, "", 204, "Rejeicao: Duplicidade de CT-e");
        if (codigo && codigo != 100) return Protocolo(chave, "", codigo, "Rejeicao: codigo " + std::to_string(codigo));
        const std::string p = Protocolo(chave, digVal, 100, "Autorizado o uso do CT-e");
        // Stored before the digest may be altered below, so a later query returns the true
        // protocol. The substitute digest encodes 20 bytes, the size of a SHA-1 digest, so it
        // keeps the usual 28 characters and differs in value, not in form.
        autorizadas[chave] = {Campo(p, "nProt"), digVal, p, documento, {}};
        // A damaged answer: the record keeps the document's digest.
        if (digValErrado)
            return rtl::StringReplace(p, "<digVal>" + digVal + "</digVal>",
                                      "<digVal>" + rtl::Base64Encode(std::string(20, 'x')) + "</digVal>",
                                      rtl::rfReplaceAll);
        return p;
    }

    // Returns the message without its SOAP envelope and applies its effects on the shared state,
    // so it must run once per request and with trava held.
    std::string Responder(const TServico& s, const std::string& corpo, const TPasso& passo) {
        const std::string nome = s.Nome;
        const std::string cab = "<tpAmb>2</tpAmb>";
        if (nome == "CTeStatusServicoV4")
            return "<retConsStatServCTe xmlns=\"" + NS + "\" versao=\"4.00\">" + cab +
                   "<verAplic>SP-CTe-FALSA</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
                   "<cUF>" + CUF() + "</cUF><dhRecbto>" + Agora() + "</dhRecbto><tMed>1</tMed></retConsStatServCTe>";
        // The four synchronous submissions share this branch. The outer 104 says the submission
        // was processed; the verdict, including a scripted code, is inside the protocol. A step
        // with cStat 539 thus yields 104 outside and 539 inside.
        if (*s.Documento && s.Zipado) {
            const std::string p = ProtocoloDoDocumento(corpo, passo.cStat, passo.Falha == TFalha::DigValErrado);
            const std::string raiz = nome == "CTeRecepcaoSincV4"   ? "retCTe"
                                     : nome == "CTeRecepcaoOSV4"   ? "retCTeOS"
                                     : nome == "CTeRecepcaoGTVeV4" ? "retGTVe"
                                                                   : "retCTeSimp";
            return "<" + raiz + " xmlns=\"" + NS + "\" versao=\"4.00\">" + cab +
                   "<cUF>" + CUF() + "</cUF><verAplic>SP-CTe-FALSA</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo>" +
                   p + "</" + raiz + ">";
        }
        if (nome == "CteRecepcao") {
            TLote lote;
            // Starting the next search at de + 1 moves past the tag just read; from de itself the
            // loop would find the same document again.
            for (size_t de = corpo.find("<CTe"); de != std::string::npos; de = corpo.find("<CTe ", de + 1)) {
                const std::string doc = Elemento(corpo, "CTe", de);
                if (doc.empty()) break;
                const std::string id = xml::TXmlDocument::Parse(doc).Root().Child("infCte").Attribute("Id");
                const auto v = xml::VerificarAssinaturaXml(doc);
                if (!v.Valida) erros.push_back("assinatura do lote: " + v.Erro);
                // Keeps just the key and digest. Nothing is authorised at reception; that waits
                // for the receipt query, as in an asynchronous service.
                lote.documentos.emplace_back(id.substr(3), rtl::Trim(Campo(doc, "DigestValue")));
            }
            // The step belongs to this request but its code shows up later, so the batch carries
            // it until CteRetRecepcao is asked.
            lote.cStatSegundo = passo.cStat;
            lote.pendente = pendente;
            const std::string nRec = Digitos(15, proximoRecibo++);
            lotes[nRec] = lote;
            return "<retEnviCte xmlns=\"" + NS + "\" versao=\"3.00\">" + cab +
                   "<cUF>" + CUF() + "</cUF><verAplic>SP-CTe-FALSA</verAplic><cStat>103</cStat><xMotivo>Lote recebido com "
                   "sucesso</xMotivo><infRec><nRec>" + nRec + "</nRec><dhRecbto>" + Agora() +
                   "</dhRecbto><tMed>1</tMed></infRec></retEnviCte>";
        }
        if (nome == "CteInutilizacao") {
            const std::string pedido = Elemento(corpo, "inutCTe", 0);
            const auto v = xml::VerificarAssinaturaXml(pedido);
            if (!v.Valida) erros.push_back("assinatura da inutilização: " + v.Erro);
            // Without a scripted code the numbers are voided with 102. Any other code leaves out
            // the echoed range, the time and the protocol number.
            const int cStat = passo.cStat ? passo.cStat : 102;
            std::string r = "<retInutCTe xmlns=\"" + NS + "\" versao=\"3.00\"><infInut>" + cab +
                            "<verAplic>SP-CTe-FALSA</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
                            (cStat == 102 ? "Inutilizacao de numero homologado" : "Rejeicao") + "</xMotivo><cUF>" + CUF() + "</cUF>";
            // The range is copied from the request itself, in the order the answer lists it, so
            // the caller can compare it with what it sent.
            if (cStat == 102)
                for (const char* campo : {"ano", "CNPJ", "mod", "serie", "nCTIni", "nCTFin"})
                    r += std::string("<") + campo + ">" + Campo(pedido, campo) + "</" + campo + ">";
            if (cStat == 102)
                r += "<dhRecbto>" + Agora() + "</dhRecbto><nProt>" + std::to_string(proximoProtocolo++) + "</nProt>";
            return r + "</infInut></retInutCTe>";
        }
        // Finds a single taxpayer for any CNPJ: the one asked about is echoed and the rest is
        // fixed.
        if (nome == "CadConsultaCadastro4") {
            const std::string cnpj = Campo(corpo, "CNPJ");
            return "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                   "<verAplic>SP-CAD-FALSA</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia"
                   "</xMotivo><UF>SP</UF><CNPJ>" + cnpj + "</CNPJ><dhCons>" + Agora() + "</dhCons><cUF>" + CUF() + "</cUF>"
                   "<infCad><IE>123456789110</IE><CNPJ>" + cnpj + "</CNPJ><UF>SP</UF><cSit>1</cSit>"
                   "<xNome>TRANSPORTES TESTE LTDA</xNome></infCad></infCons></retConsCad>";
        }
        if (nome == "CTeDistribuicaoDFe") return RespostaDistribuicao(NS, distribuicao, corpo);
        if (nome == "CteRetRecepcao") {
            const std::string nRec = Campo(corpo, "nRec");
            auto it = lotes.find(nRec);
            std::string r = "<retConsReciCTe xmlns=\"" + NS + "\" versao=\"3.00\">" + cab +
                            "<verAplic>SP-CTe-FALSA</verAplic><nRec>" + nRec + "</nRec>";
            // An unknown receipt ends here, before the iterator is used.
            if (it == lotes.end())
                return r + "<cStat>248</cStat><xMotivo>Rejeicao: UF do Recibo diverge</xMotivo><cUF>" + CUF() + "</cUF></retConsReciCTe>";
            // Counts down on the stored batch. After ProcessamentoPendente(2), a new batch answers
            // 105 to its first two queries and 104 to the third.
            if (it->second.pendente > 0) {
                --it->second.pendente;
                return r + "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>" + CUF() + "</cUF></retConsReciCTe>";
            }
            r += "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>" + CUF() + "</cUF>";
            int k = 0;
            for (const auto& [chave, digVal] : it->second.documentos) {
                // The scripted code hits the second document alone, to give a mixed result. In a
                // batch of three with code 539, the first and third are authorised and the second
                // is rejected; a batch of one ignores the code.
                const int codigo = (k++ == 1 && it->second.cStatSegundo) ? it->second.cStatSegundo : 0;
                // Also catches a key repeated inside the same batch, since the first occurrence
                // was authorised a moment earlier in this loop.
                if (autorizadas.count(chave)) {
                    r += Protocolo(chave, "", 204, "Rejeicao: Duplicidade de CT-e");
                } else if (codigo && codigo != 100) {
                    r += Protocolo(chave, "", codigo, "Rejeicao: codigo " + std::to_string(codigo));
                } else {
                    const std::string p = Protocolo(chave, digVal, 100, "Autorizado o uso do CT-e");
                    // The batch kept no document text, so documento is left empty here.
                    autorizadas[chave] = {Campo(p, "nProt"), digVal, p, {}, {}};
                    r += p;
                }
            }
            return r + "</retConsReciCTe>";
        }
        if (nome == "CTeConsultaV4") {
            const std::string chave = Campo(corpo, "chCTe");
            std::string r = "<retConsSitCTe xmlns=\"" + NS + "\" versao=\"4.00\">" + cab + "<verAplic>SP-CTe-FALSA</verAplic>";
            auto it = autorizadas.find(chave);
            if (it == autorizadas.end())
                return r + "<cStat>217</cStat><xMotivo>Rejeicao: CT-e nao consta na base de dados da SEFAZ</xMotivo>"
                           "<cUF>" + CUF() + "</cUF></retConsSitCTe>";
            // A cancelled document still answers with its authorisation protocol, followed by the
            // cancellation event; the code alone changes from 100 to 101.
            const bool cancelada = !it->second.cancelamento.empty();
            r += cancelada ? "<cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo>"
                           : "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>";
            r += "<cUF>" + CUF() + "</cUF>" + it->second.protocolo;
            if (cancelada) r += it->second.cancelamento;
            return r + "</retConsSitCTe>";
        }
        if (nome == "CTeRecepcaoEventoV4") {
            const auto v = xml::VerificarAssinaturaXml(corpo);
            if (!v.Valida) erros.push_back("assinatura do evento: " + v.Erro);
            const auto doc = xml::TXmlDocument::Parse(corpo);
            // The fields are read through the parsed tree, limited to infEvento, so elements of
            // the same name elsewhere in the message cannot be picked up.
            const auto inf = doc.Root().Child("infEvento");
            const std::string chave = rtl::Trim(inf.ChildText("chCTe"));
            const std::string tipo = rtl::Trim(inf.ChildText("tpEvento"));
            const std::string seq = rtl::Trim(inf.ChildText("nSeqEvento"));
            std::string r = "<retEventoCTe xmlns=\"" + NS + "\" versao=\"4.00\"><infEvento>" + cab +
                            "<verAplic>SP-CTe-FALSA</verAplic><cOrgao>" + CUF() + "</cOrgao>";
            auto it = autorizadas.find(chave);
            // Any non-zero scripted code rejects the event, even for a known key, and wins over
            // the default 236. This return comes before a protocol number is spent or a
            // cancellation is stored.
            if (it == autorizadas.end() || passo.cStat)
                return r + "<cStat>" + std::to_string(passo.cStat ? passo.cStat : 236) +
                       "</cStat><xMotivo>Rejeicao: Chave de Acesso inexistente</xMotivo><chCTe>" + chave +
                       "</chCTe></infEvento></retEventoCTe>";
            const std::string nProt = Digitos(15, proximoProtocolo++);
            r += "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave +
                 "</chCTe><tpEvento>" + tipo + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>" + seq +
                 "</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento><nProt>" + nProt +
                 "</nProt></infEvento></retEventoCTe>";
            // Other event types are answered as registered but leave no trace in the record. The
            // request is copied from "<eventoCTe" on, because an XML declaration may not stand
            // inside another element. The outer wrapper must keep versao as its first attribute
            // and the inner one xmlns: ValidarResposta tells them apart by that.
            if (tipo == "110111")
                // Inside the situation answer: the processed event within its wrapper.
                it->second.cancelamento = "<procEventoCTe versao=\"4.00\"><procEventoCTe xmlns=\"" + NS +
                                          "\" versao=\"4.00\">" + corpo.substr(corpo.find("<eventoCTe")) + r +
                                          "</procEventoCTe></procEventoCTe>";
            return r;
        }
        return {};
    }

    // The situation answer's events sit in a strict wildcard the answer's
    // schemas declare nothing for: each is checked against its own schema
    // and the answer without them against the answer's.
    void ValidarResposta(const TServico& s, const std::string& retorno) {
        // Services without a published answer schema in the table are not checked.
        if (!*s.SchemaResposta) return;
        std::string semEventos = retorno, d;
        // Matches the outer wrapper alone, since the inner element begins with xmlns. The search
        // restarts from the beginning each time because the event found is erased below, which
        // also ends the loop.
        for (size_t a = semEventos.find("<procEventoCTe versao"); a != std::string::npos;
             a = semEventos.find("<procEventoCTe versao")) {
            const size_t fim = semEventos.find("</procEventoCTe></procEventoCTe>", a);
            // 32 is the length of the two closing tags, 16 characters each.
            const std::string externo = semEventos.substr(a, fim + 32 - a);
            // Strips the outer wrapper: 17 is its closing tag of 16 characters plus the ">" that
            // the start position skips.
            const std::string interno = externo.substr(externo.find('>') + 1, externo.size() - externo.find('>') - 17);
            if (!Valido(interno, "procEventoCTe_v4.00.xsd", d)) erros.push_back("procEventoCTe da consulta: " + d);
            // Erased even when invalid, so a faulty event is reported once and not again as a
            // fault of the answer.
            semEventos.erase(a, externo.size());
        }
        if (!Valido(semEventos, s.SchemaResposta, d)) erros.push_back(std::string(s.Nome) + " answer: " + d + "\n" + retorno);
    }

    // Handles one request from path to body. The lock is held until return, so requests are
    // answered one at a time and each sees the complete effects of the one before.
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& q) {
        net::teste::TRespostaTeste resposta;
        resposta.ContentType = "application/soap+xml; charset=utf-8";
        const TServico* s = Servico(q.Caminho);
        std::lock_guard l(trava);
        // An unknown path is recorded and answered 404 without taking a step from the script or
        // counting as a request.
        if (!s) {
            erros.push_back("serviço desconhecido: " + q.Caminho);
            resposta.Status = 404;
            return resposta;
        }
        // Counted under two keys, the service name and the full path, so a test can ask for the
        // total of a service or find out which section's address was called.
        ++requisicoes[s->Nome];
        ++requisicoes[q.Caminho];
        // Chosen by service name before the body is read, so an unreadable message has no say in
        // which step applies.
        const TPasso passo = Tirar(roteiro, s->Nome);
        const std::string ns = s->NSWsdl ? std::string(s->NSWsdl) : NS + "/wsdl/" + s->Nome;
        const std::string nome = s->Nome;
        std::string corpo;
        try {
            const auto cabecalho = [&](const xml::TXmlNode& c) {
                // Fails both ways: a layout 3.00 service must have the header and the others must
                // not.
                if (s->ComCabecalho != !c.IsNull())
                    erros.push_back(nome + (s->ComCabecalho ? ": no SOAP header" : ": SOAP header in 4.00"));
                if (c && c.Child("cteCabecMsg").IsNull()) erros.push_back(nome + ": header without cteCabecMsg");
            };
            // The distribution wraps its message in an inner cteDadosMsg.
            corpo = LerPedido(q, nome, ns, s->Operacao, s->Corpo, s->Zipado, "cteDadosMsg", cabecalho, erros).Mensagem;
        } catch (const std::exception& e) {
            // Without a message there is nothing to answer, so unlike the validation errors below
            // this one ends the request.
            erros.push_back(std::string(s->Nome) + ": request not readable: " + e.what());
            resposta.Status = 400;
            return resposta;
        }
        // Kept before validation, so a test can inspect a message that breaks its schema.
        pedidos[s->Nome].push_back(corpo);
        std::string d;
        if (*s->SchemaPedido && !Valido(corpo, s->SchemaPedido, d)) erros.push_back(std::string(s->Nome) + ": " + d);
        // The modal of a CT-e or CT-e OS, which their schemas leave open,
        // against its own.
        if (nome == "CTeRecepcaoSincV4" || nome == "CTeRecepcaoOSV4") {
            // Keyed by the local name of the element found inside infModal; a modal missing from
            // this map is reported as unknown.
            static const std::map<std::string, std::string> modais = {
                {"rodo", "cteModalRodoviario_v4.00.xsd"},   {"rodoOS", "cteModalRodoviarioOS_v4.00.xsd"},
                {"aquav", "cteModalAquaviario_v4.00.xsd"},  {"aereo", "cteModalAereo_v4.00.xsd"},
                {"ferrov", "cteModalFerroviario_v4.00.xsd"}, {"duto", "cteModalDutoviario_v4.00.xsd"},
                {"multimodal", "cteMultiModal_v4.00.xsd"}};
            try {
                const auto doc = xml::TXmlDocument::Parse(corpo);
                const auto modal = doc.Root().Child("infCte").Child("infCTeNorm").Child("infModal").FirstChild();
                if (modal) {   // a complement or a substitute carries none
                    const auto m = modais.find(modal.LocalName());
                    std::string dm;
                    if (m == modais.end()) erros.push_back(nome + ": modal desconhecido " + modal.LocalName());
                    else if (!GrupoValido(modal, NS, m->second, dm)) erros.push_back(nome + ": modal " + m->first + ": " + dm);
                }
            } catch (const std::exception& e) {
                // A message that cannot be parsed here is recorded and the request goes on to its
                // answer.
                erros.push_back(nome + ": modal ilegível: " + e.what());
            }
        }
        std::string retorno;
        // Must come before any answer is built: CUF and Agora read it, both in Responder and in
        // the 656 answer below.
        ufPedido = UFDoPedido(corpo);
        // Responder is not called for this refusal, so the document or event in the request leaves
        // no record and can be sent again.
        if (passo.Falha == TFalha::Rejeitar656) {
            retorno = "<retConsStatServCTe xmlns=\"" + NS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                      "<cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" +
                      Agora() + "</dhRecbto></retConsStatServCTe>";
        } else if (passo.Falha != TFalha::Http500) {
            // Runs for the other outcomes, including the delayed and truncated ones: the request
            // takes effect though the caller may not get a usable answer, and a later query shows
            // it as authorised. An HTTP 500 skips this and changes nothing.
            retorno = Responder(*s, corpo, passo);
            ValidarResposta(*s, retorno);
        }
        // Takes precedence over the failures below, so a step with both gets no delay and no 500
        // status. The text is sent without an envelope, so the callback has to supply one if it
        // wants it. It runs with trava held.
        if (passo.Resposta) {
            resposta.Corpo = passo.Resposta(corpo);
            return resposta;
        }
        switch (passo.Falha) {
            // Leaves the switch and sends the complete answer, just later.
            case TFalha::Demorar: resposta.AtrasoMs = passo.AtrasoMs; break;
            case TFalha::Http500:
                resposta.Status = 500;
                resposta.Corpo = FalhaSoap();
                return resposta;
            case TFalha::Truncada: {
                const std::string e = Envelope(*s, retorno);
                // Half of the envelope cannot be well-formed XML, since the closing tags are gone.
                resposta.Corpo = e.substr(0, e.size() / 2);
                return resposta;
            }
            default: break;
        }
        resposta.Corpo = Envelope(*s, retorno);
        return resposta;
    }
};

TAutoridadeFalsaTransporte::TAutoridadeFalsaTransporte(std::string pasta)
    : impl_(std::make_unique<Impl>(std::move(pasta))) {}

TAutoridadeFalsaTransporte::~TAutoridadeFalsaTransporte() = default;

std::string TAutoridadeFalsaTransporte::Url(const std::string& caminho) const { return impl_->Url(caminho); }

// Writes a section for each document type, authority and environment: 4 x 31 x 2 = 248. The
// section name is also the first part of its paths, so the path counters reveal which section the
// client chose.
std::string TAutoridadeFalsaTransporte::IniServicosCTe() const {
    static const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO",
                                "SVRS", "SVC-RS", "SVC-SP", "AN"};
    std::string r;
    for (const char* doc : {"CTe", "CTeOS", "GTVe", "CTeSimp"})
        for (const char* uf : ufs)
            for (const char* amb : {"P", "H"}) {
                // For instance "CTe_SP_H", whose status address ends in
                // "CTe_SP_H/CTeStatusServicoV4".
                const std::string secao = std::string(doc) + "_" + uf + "_" + amb;
                const std::string p = secao + "/";
                r += "[" + secao + "]\n";
                r += "CTeStatusServico_4.00=" + Url(p + "CTeStatusServicoV4") + "\n";
                r += "CTeRecepcaoSinc_4.00=" + Url(p + "CTeRecepcaoSincV4") + "\n";
                r += "CTeRecepcaoOS_4.00=" + Url(p + "CTeRecepcaoOSV4") + "\n";
                r += "CTeRecepcaoGTVe_4.00=" + Url(p + "CTeRecepcaoGTVeV4") + "\n";
                r += "CTeRecepcaoSimp_4.00=" + Url(p + "CTeRecepcaoSimpV4") + "\n";
                r += "CTeConsultaProtocolo_4.00=" + Url(p + "CTeConsultaV4") + "\n";
                r += "RecepcaoEvento_4.00=" + Url(p + "CTeRecepcaoEventoV4") + "\n";
                // The leading "AN/" changes the path but not its last segment: the same service
                // answers, while the path counter tells these events from the ones above.
                r += "RecepcaoEventoAN_4.00=" + Url("AN/" + p + "CTeRecepcaoEventoV4") + "\n";
                r += "CTeRecepcao_3.00=" + Url(p + "CteRecepcao") + "\n";
                r += "CTeRetRecepcao_3.00=" + Url(p + "CteRetRecepcao") + "\n";
                r += "CTeInutilizacao_3.00=" + Url(p + "CteInutilizacao") + "\n";
                r += "CTeConsultaCadastro_4.00=" + Url(p + "CadConsultaCadastro4") + "\n";
                r += "CTeDistribuicaoDFe_1.00=" + Url(p + "CTeDistribuicaoDFe") + "\n";
                // These two addresses are there to be printed or compared; they match no service,
                // so a request to them gets 404 and an error.
                r += "URL-QRCode=" + Url("qrcode") + "\n";
                r += "URL-ConsultaCTe=" + Url("consulta") + "\n\n";
            }
    return r;
}

// Steps are queued behind those already waiting. The lock is needed because the server may be
// answering a request meanwhile.
void TAutoridadeFalsaTransporte::Roteiro(TPasso passo) {
    std::lock_guard l(impl_->trava);
    impl_->roteiro.push_back(std::move(passo));
}

// Replaces the whole list; an empty one clears it.
void TAutoridadeFalsaTransporte::Distribuicao(std::vector<std::pair<std::string, std::string>> documentos) {
    std::lock_guard l(impl_->trava);
    impl_->distribuicao = std::move(documentos);
}

// Applies to batches received after this call.
void TAutoridadeFalsaTransporte::ProcessamentoPendente(int vezes) {
    std::lock_guard l(impl_->trava);
    impl_->pendente = vezes;
}

std::vector<std::string> TAutoridadeFalsaTransporte::Erros() const { return impl_->Erros(); }

int TAutoridadeFalsaTransporte::Requisicoes(const std::string& servico) const { return impl_->Requisicoes(servico); }

std::vector<std::string> TAutoridadeFalsaTransporte::Pedidos(const std::string& servico) const {
    return impl_->Pedidos(servico);
}

// Empty for a key that was not authorised, including one that was rejected. Works for batch
// documents too, once their receipt has been queried.
std::string TAutoridadeFalsaTransporte::ProtocoloDe(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizadas.find(chave);
    return it == impl_->autorizadas.end() ? std::string() : it->second.nProt;
}

// False both for an unknown key and for an authorised document without a cancellation.
bool TAutoridadeFalsaTransporte::Cancelada(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizadas.find(chave);
    return it != impl_->autorizadas.end() && !it->second.cancelamento.empty();
}

// The message text exactly as it was read from the request. Empty for an unknown key and also for
// a document authorised through a batch, so an empty result does not prove that it was refused.
std::string TAutoridadeFalsaTransporte::DocumentoRecebido(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizadas.find(chave);
    return it == impl_->autorizadas.end() ? std::string() : it->second.documento;
}

}  // namespace quarv::teste
