/*
 * Plays the tax authority's web services for tests, over a local server. A request reaches
 * Atender, which finds the service by its path, takes a scripted step if one waits, checks the
 * message against its schema and lets Responder build the answer from the state in Impl. The
 * answer is checked too, and a fault such as a cut or unreadable answer is applied last, so a note
 * can be authorised although its sender never learns it. Problems are gathered as texts for the
 * test to read, not thrown. The request handler and the test's own calls share that state under
 * trava, which Responder and its helpers expect to be held already. Scripts, delays and expected
 * rejections go in before the request they are meant for.
 */
#include "fiscal/nfe/testing/AutoridadeFalsa.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "platform/rtl/DateTime.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::teste {

namespace {

// Serves both as the default namespace of the answers and, with "/wsdl/" and the service name
// added, as the namespace of the SOAP message.
const std::string NS = "http://www.portalfiscal.inf.br/nfe";

// Nome must equal the last part of the addresses IniServicos writes. An empty schema name switches
// off the check of that message in Atender.
struct TServico {
    const char* Nome;
    const char* Operacao;
    const char* SchemaPedido;
    const char* SchemaResposta;
};

// The response schema's name also yields an answer's root element: Rejeicao656 cuts it at the
// first underscore, so "retEnviNFe_v4.00.xsd" gives retEnviNFe. A new row needs a branch in
// Responder as well, or its answers have an empty body.
constexpr TServico servicos[] = {
    {"NFeAutorizacao4", "nfeAutorizacaoLote", "enviNFe_v4.00.xsd", "retEnviNFe_v4.00.xsd"},
    {"NFeRetAutorizacao4", "nfeRetAutorizacaoLote", "consReciNFe_v4.00.xsd", "retConsReciNFe_v4.00.xsd"},
    {"NFeConsultaProtocolo4", "nfeConsultaNF", "consSitNFe_v4.00.xsd", "retConsSitNFe_v4.00.xsd"},
    {"NFeStatusServico4", "nfeStatusServicoNF", "consStatServ_v4.00.xsd", "retConsStatServ_v4.00.xsd"},
    {"NFeRecepcaoEvento4", "nfeRecepcaoEvento", "envEvento_v1.00.xsd", "retEnvEvento_v1.00.xsd"},
    {"NFeInutilizacao4", "nfeInutilizacaoNF", "inutNFe_v4.00.xsd", "retInutNFe_v4.00.xsd"},
    {"NFeDistribuicaoDFe", "nfeDistDFeInteresse", "distDFeInt_v1.01.xsd", "retDistDFeInt_v1.01.xsd"},
    {"CadConsultaCadastro4", "consultaCadastro", "consCad_v2.00.xsd", "retConsCad_v2.00.xsd"},
    {"CscNFCe", "admCscNFCe", "", ""},
};

// By the last part of the path (sections may prefix it: "/SVC-AN/...").
const TServico* Servico(std::string_view caminho) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken as the
    // name.
    const std::string_view ultimo = caminho.substr(caminho.rfind('/') + 1);
    for (const auto& s : servicos)
        if (ultimo == s.Nome) return &s;
    // Atender turns the null into a 404 and an entry in the error list.
    return nullptr;
}

// The answer element: the CSC service names its own.
std::string Resultado(const TServico& s) {
    return std::string(s.Nome) == "CscNFCe" ? "admCscNFCeResult" : "nfeResultMsg";
}

// The prefix is a parameter so that a scripted step (OutroPrefixo) can send the same answer with
// "env" in place of "soap".
std::string Envelope(const TServico& s, const std::string& corpo, const std::string& prefixo = "soap") {
    return EnvelopeResposta(Resultado(s), NS + "/wsdl/" + s.Nome, corpo, prefixo);
}

// The UTC instant a date-time with offset stands for (0 when it has none).
rtl::TDateTime InstanteUTC(const std::string& texto) {
    const std::string t = rtl::Trim(texto);
    int minutos = 0;
    // Accepts just the full form with offset, 25 characters such as "2024-03-05T10:20:30-03:00":
    // 19 for date and time, 6 for the offset. Other lengths give 0, which callers take as no
    // instant.
    if (t.size() != 25 || !MinutosDoOffset(t.substr(19), minutos)) return 0;
    // The parts are put in day/month/year order for the conversion: the example becomes
    // "05/03/2024 10:20:30".
    const rtl::TDateTime relogio = rtl::StrToDateTimeDef(t.substr(8, 2) + "/" + t.substr(5, 2) + "/" + t.substr(0, 4) +
                                                             " " + t.substr(11, 8),
                                                         0);
    // A TDateTime counts days, so minutes are divided by 24 * 60. With -03:00 as -180 minutes,
    // subtracting adds an eighth of a day and 10:20:30 becomes 13:20:30 UTC.
    return relogio <= 0 ? 0 : relogio - double(minutos) / (24 * 60);
}

// Whole seconds of the system clock. Comparing this with InstanteUTC needs no time zone, as both
// are UTC.
rtl::TDateTime AgoraUTC() {
    return rtl::UnixToDateTime(std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

// The state of the service's section ("/NFe_AM_H/NFeAutorizacao4": AM);
// "" for the shared authorisers (SVRS, SVAN, SVC), which serve the note's.
std::string UFDaSecao(std::string_view caminho) {
    // Looks at the two letters after the first underscore. "/NFe_AM_H" gives AM; in "/NFe_SVRS_H"
    // the letters SV are followed by R and not by an underscore, so the result is empty.
    const size_t a = caminho.find('_');
    if (a == std::string_view::npos || caminho.size() < a + 3) return {};
    const std::string uf(caminho.substr(a + 1, 2));
    // The length is tested before caminho[a + 3] is read, because the check above only ensures
    // that the two letters exist.
    return caminho.size() > a + 3 && caminho[a + 3] == '_' && UFParaCodigoUF(uf) > 0 ? uf : std::string();
}

}  // namespace

// Holds the state behind the public class and answers the requests. Code reached from Responder
// runs with trava held, so it appends to erros directly; Erro takes the lock itself and is for the
// parts of Atender outside it.
struct TAutoridadeFalsa::Impl : TServidorFiscalFalso {
    // The handler keeps a pointer to this object, so the object must stay at its address while the
    // server can still call it.
    explicit Impl(std::string pasta)
        : TServidorFiscalFalso(std::move(pasta), [this](const net::teste::TRequisicaoTeste& q) { return Atender(q); }) {}

    // Atender takes a step from here before it reads the message, so a request that turns out to
    // be unreadable has used up its step too.
    std::deque<TPasso> roteiro;
    // Services whose every answer is held after the request was processed.
    struct TAtraso {
        // Called with the lock released, after the request changed the state and before its answer
        // goes out, so it may query or script the authority from inside the call.
        int ms = 0;
        std::function<void()> aoSegurar;
    };
    // Keyed by the service name of the table, not by the path, so a delay holds for that service
    // in all sections.
    std::map<std::string, TAtraso> atrasos;
    // Copied into a lot when its receipt is given. Changing it later leaves lots already received
    // as they were.
    int pendente = 0;
    // One counter numbers the protocols of notes, events and voided ranges, so no two of them
    // share a number.
    long long proximoProtocolo = 135000000000001;
    long long proximoRecibo = 351000000000001;
    bool bloqueado = false;   // after a 656, every request is refused
    // The state the request being answered is about: its answer carries that
    // state's code and the clock of the authority that serves it.
    int ufPedido = 35;
    // Reads ufPedido, so it has to be called under the same lock that set it for the current
    // request. A positive argument moves the clock ahead, as the scripted fast clock of the status
    // service does with 3600 seconds.
    std::string Agora(int adiantarSegundos = 0) const {
        return AgoraDaAutoridade(ufPedido, {13, 51, 50}, adiantarSegundos);
    }
    std::string CUF() const { return std::to_string(ufPedido); }

    // What is kept of an authorised note, under its key. Protocolo fills it when it hands out a
    // number, and the protocol query, the distribution by key and the events look it up later.
    struct TAutorizada {
        std::string nProt, digVal, dhRecbto;
        // Doubles as the cancelled flag: while it is empty the protocol query answers 100,
        // otherwise 101 with this XML added.
        std::string procEventoCancelamento;   // set once cancelled
        std::string nfe;                      // the document as received
    };
    // The documents received (key and digest -> the NFe as sent), and the
    // key authorised for each number (issuer, model, series and number).
    std::map<std::string, std::string> recebidas;
    // Counts notes refused afterwards as well, so a test can tell a resend from a query even when
    // nothing was authorised.
    std::map<std::string, int> vezesRecebida;   // key -> requests for authorisation that carried it
    std::map<std::string, std::string> chavePorNumero;
    // Takes 28 characters from position 6 of the 44-digit key: issuer (14), model (2), series (3)
    // and number (9). The state and month before them, and the emission form, random code and
    // check digit after them, stay out. Two keys that differ only in the random code thus give the
    // same number, which is what the 539 and 613 answers rest on.
    static std::string Numero(const std::string& chave) { return chave.size() == 44 ? chave.substr(6, 28) : chave; }
    std::map<std::string, int> inutilizadas;   // Id -> times asked
    // Ready docZip elements, put into the answer as they are for a taxpayer that has no queue.
    std::string distribuicao;
    // One document of a queue. An empty Schema makes it a gap: its NSU exists but is not delivered
    // by number. A Documento that starts with "!" is sent as written after that mark, without
    // compression or encoding.
    struct TPacote {
        std::string Schema, Documento, Chave;
    };
    // The NSU is the position plus one: package n stands at index n - 1. Packages must only be
    // added at the end, or numbers already handed out would point to other documents.
    std::map<std::string, std::vector<TPacote>> filas;   // CNPJ -> packages, NSU 1 first
    // How many further queue requests by last NSU are refused with 656. It runs down by itself,
    // unlike bloqueado, which stays set.
    int consumoIndevido = 0;
    // key -> (CNPJ, packages) released by a manifestation on the key
    std::map<std::string, std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> aposManifestacao;
    // Expects the lock to be held: the public method of the same name takes it, and Responder
    // calls this one while holding it. Naming a taxpayer creates its queue even when no package is
    // given, and from then on its requests are answered by RespostaDaFila.
    void Enfileirar(const std::string& cnpj, const std::vector<std::pair<std::string, std::string>>& pacotes) {
        auto& fila = filas[cnpj];
        for (const auto& [schema, documento] : pacotes) {
            // The key of the package: the first 44 digits after "chNFe>" or "Id=\"NFe".
            std::string chave;
            // The marks are tried in this order and the first one found wins, so a document with
            // both is filed under its chNFe even if the Id stands earlier in the text.
            for (const char* marca : {"<chNFe>", "Id=\"NFe"}) {
                const size_t i = documento.find(marca);
                if (i != std::string::npos && chave.empty()) chave = documento.substr(i + std::string(marca).size(), 44);
            }
            fila.push_back({schema, documento, chave});
        }
    }
    // Requests answered from a queue, in order of arrival and in short form: "ult:5", "nsu:7" or
    // "chave:" with the key.
    std::vector<std::string> pedidosDistribuicao;
    std::map<std::string, TAutorizada> autorizadas;
    // A lot waiting behind its receipt. Its notes get their verdict when the receipt is queried,
    // not when the lot arrives.
    struct TLoteRecebido {
        std::vector<std::pair<std::string, std::string>> notas;   // key, digVal
        int pendente = 0;
    };
    std::map<std::string, TLoteRecebido> lotes;
    std::map<int, int> respostas;   // cStat of a note's protocol -> times
    // The receipt rules' verdict on each note received (key and digest ->
    // code and reason; absent when it passed), the rejections a test said
    // it sends on purpose, and every rejection given.
    std::map<std::string, std::pair<int, std::string>> reprovadas;
    // Codes stay listed once added, so a single call covers any number of rejections with that
    // code.
    std::vector<int> rejeicoesEsperadas;
    std::vector<std::string> rejeicoes;

    // The rules of the offline check, as the authority applies them on
    // receipt: the note read back from what was sent, its date-times moved
    // to its state's clock by the offsets written (so a wrong offset is the
    // wrong instant it stands for), the authority's clock now.
    void AplicarRegras(const std::string& chaveDigest, const std::string& texto, const std::string& caminho) {
        TNFe nfe;
        try {
            TNFeR leitor(nfe);
            leitor.LerXml(texto);
        } catch (const std::exception& e) {
            // Added directly because the lock is held here. Without a readable note there is no
            // verdict in reprovadas, so the note is later answered as if it had passed.
            erros.push_back("regras: nota ilegível: " + std::string(e.what()));
            return;
        }
        const std::string ufNota = CodigoUFParaUF(nfe.Ide.cUF);
        TTimeZoneConf pcn;
        pcn.ModoDeteccao = tzPCN;
        const rtl::TDateTime utc = AgoraUTC();
        int fuso = 0;
        // fuso becomes the offset of the note's state in minutes, -240 for a state at -04:00. The
        // clock handed to OffsetUTC is UTC moved back three hours, so it is near local time and
        // not UTC.
        MinutosDoOffset(OffsetUTC(utc - 3.0 / 24, ufNota, pcn), fuso);
        // The text is parsed a second time because the instants are worked out from the date-times
        // as written, with their offsets.
        const auto doc = xml::TXmlDocument::Parse(texto);
        const auto ide = doc.Root().Child("infNFe").Child("ide");
        for (auto [campo, valor] : {std::pair<const char*, rtl::TDateTime*>{"dhEmi", &nfe.Ide.dEmi},
                                    {"dhSaiEnt", &nfe.Ide.dSaiEnt},
                                    {"dhCont", &nfe.Ide.dhCont}}) {
            // For a state at -04:00, "10:20:30-03:00" is 13:20:30 UTC and becomes 09:20:30 on the
            // state's clock. An absent or unreadable field gives 0 and keeps the value the reader
            // set.
            const rtl::TDateTime instante = InstanteUTC(ide.ChildText(campo));
            if (instante > 0) *valor = instante + double(fuso) / (24 * 60);
        }
        TRecepcaoRegrasNFe r;
        // The path without the service name, such as "/NFe_SP_H", tells which authoriser was
        // addressed. The rules are then judged from the address used, and not just from what the
        // note says of itself.
        const std::string secao = caminho.substr(0, caminho.rfind('/'));
        r.FormaEmissao = secao.find("SVC-AN") != std::string::npos   ? teSVCAN
                         : secao.find("SVC-RS") != std::string::npos ? teSVCRS
                                                                     : teNormal;
        // Production needs the section to end in "_P"; a path without a section counts as the test
        // environment.
        r.Ambiente = secao.size() >= 2 && secao.substr(secao.size() - 2) == "_P" ? taProducao : taHomologacao;
        const std::string ufSecao = UFDaSecao(secao);
        // A section of a single state judges the note by that state's code, so a note sent to the
        // wrong state can be refused. The shared authorisers take the state of the note.
        r.UFCodigo = ufSecao.empty() ? nfe.Ide.cUF : UFParaCodigoUF(ufSecao);
        // Uses the same offset as the dates above, so the rules compare times on one clock.
        r.Agora = utc + double(fuso) / (24 * 60);
        const std::string falhas = FalhasRegrasNegocioNFe(nfe, r);
        if (falhas.empty()) return;
        // The first rule that fails answers, as an authority does.
        const std::string linha = falhas.substr(0, falhas.find("\r\n"));
        // A line has the form code, dash, reason: "578-Rejeicao: texto" gives 578 and "Rejeicao:
        // texto". Splitting at the first dash leaves later dashes in the reason.
        const size_t traco = linha.find('-');
        const int cStat = std::atoi(linha.substr(0, traco).c_str());
        // Kept by key and digest, so a corrected note sent again under the same key has another
        // digest and is judged afresh.
        reprovadas[chaveDigest] = {cStat, rtl::Trim(linha.substr(traco + 1))};
        // The list for the test gets the failures of all rules, whereas the sender sees the first
        // one only.
        Rejeitar(chaveDigest.substr(0, 44), cStat, falhas);
    }

    // A rejection given: kept, and a problem of the test unless it said
    // it sends such a note.
    void Rejeitar(const std::string& chave, int cStat, const std::string& falhas) {
        // Failures on several lines are joined with " | " so that one rejection stays one entry.
        const std::string texto = chave + ": " + rtl::StringReplace(rtl::Trim(falhas), "\r\n", " | ", rtl::rfReplaceAll);
        rejeicoes.push_back(texto);
        // An expected code keeps the rejection out of erros but not out of rejeicoes. The
        // expectation must be there before the note arrives, because the choice is made here once.
        if (std::find(rejeicoesEsperadas.begin(), rejeicoesEsperadas.end(), cStat) == rejeicoesEsperadas.end())
            erros.push_back("rejeitada pelas regras de recepção: " + texto);
    }

    // Takes the lock itself, so it must not be called from code that already holds it.
    void Erro(const std::string& e) {
        std::lock_guard l(trava);
        erros.push_back(e);
    }

    // Builds the protNFe of one note. With comNumero the note also becomes authorised: it gets a
    // number and is entered under its key. Without it nothing but the counter of the code changes,
    // so a refused note may be sent again and accepted.
    std::string Protocolo(const std::string& chave, const std::string& digVal, int cStat, const std::string& xMotivo,
                          bool comNumero) {
        std::string r = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic><chNFe>" +
                        chave + "</chNFe><dhRecbto>" + Agora() + "</dhRecbto>";
        if (comNumero) {
            const std::string n = Digitos(15, proximoProtocolo++);
            // The document is looked up by key and digest, which is why Responder stores a
            // received note before asking for its protocol.
            autorizadas[chave] = {n, digVal, Agora(), {}, recebidas[chave + "|" + digVal]};
            // From here on another key with the same issuer, model, series and number is answered
            // 539 on authorisation and 613 on query.
            chavePorNumero[Numero(chave)] = chave;
            r += "<nProt>" + n + "</nProt>";
        }
        // Refusals come with an empty digest, and the element is left out of the answer
        // altogether.
        if (!digVal.empty()) r += "<digVal>" + digVal + "</digVal>";
        r += "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
        ++respostas[cStat];
        return r;
    }

    // The protocol of a note received now: authorised, a scripted code, or
    // the duplicate of one authorised before.
    std::string ProtocoloDaNota(const std::string& chave, const std::string& digVal, int codigo, bool digValErrado) {
        // The order of the tests decides the answer: a repeated key comes before a scripted code,
        // and a scripted code before the verdict of the rules. A note already authorised therefore
        // gives 204 even when the step asks for something else.
        if (autorizadas.count(chave)) return Protocolo(chave, "", 204, "Rejeicao: Duplicidade de NF-e", false);
        // Another key for a number already authorised, as an authoriser answers it.
        auto outra = chavePorNumero.find(Numero(chave));
        if (outra != chavePorNumero.end() && outra->second != chave)
            return Protocolo(chave, "", 539,
                             "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe:" + outra->second +
                                 "][nRec:" + Digitos(15, proximoRecibo - 1) + "]",
                             false);
        // A scripted 100 passes this line and also skips the verdict of the rules below, so a step
        // can authorise a note the rules refused.
        if (codigo && codigo != 100) return Protocolo(chave, "", codigo, "Rejeicao: scripted " + std::to_string(codigo), false);
        auto reprovada = reprovadas.find(chave + "|" + digVal);
        if (!codigo && reprovada != reprovadas.end())
            return Protocolo(chave, "", reprovada->second.first, reprovada->second.second, false);
        std::string dv = digVal;
        // Twenty bytes is the length of a SHA-1 digest, so the answer keeps a well-formed digVal
        // that does not match the note.
        if (digValErrado) dv = rtl::Base64Encode(std::string(20, 'x'));
        return Protocolo(chave, dv, 100, "Autorizado o uso da NF-e", true);
    }

    // Handles one request from path to answer. The lock is taken in short stretches: schema checks
    // and the aoSegurar call run outside it, while Responder runs wholly inside it.
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& q) {
        const TServico* s = Servico(q.Caminho);
        net::teste::TRespostaTeste resposta;
        resposta.ContentType = "application/soap+xml; charset=utf-8";
        if (!s) {
            Erro("serviço desconhecido: " + q.Caminho);
            resposta.Status = 404;
            return resposta;
        }
        TPasso passo;
        {
            std::lock_guard l(trava);
            // Counted under the service name and again under the full path, so a test can ask how
            // often a service was used or which section was addressed.
            ++requisicoes[s->Nome];
            ++requisicoes[q.Caminho];
            passo = Tirar(roteiro, s->Nome);
        }
        const std::string nome = s->Nome;
        std::string corpo;
        std::vector<std::string> problemas;
        try {
            // Only the CSC service keeps its SOAP header in layout 4.00.
            const auto cabecalho = [&](const xml::TXmlNode& c) {
                if (c && nome != "CscNFCe") problemas.push_back(nome + ": SOAP header in layout 4.00");
            };
            // The distribution wraps its message once more.
            corpo = LerPedido(q, nome, NS + "/wsdl/" + nome, s->Operacao, "", false, "nfeDadosMsg", cabecalho,
                              problemas)
                        .Mensagem;
            // What LerPedido finds is noted for the test, and the request is still answered. Only
            // an exception leads to the 400 below.
            for (const auto& p : problemas) Erro(p);
        } catch (const std::exception& e) {
            for (const auto& p : problemas) Erro(p);
            Erro(std::string(s->Nome) + ": request not readable: " + e.what());
            resposta.Status = 400;
            return resposta;
        }
        std::string detalhe;
        // A message that breaks its schema is an error of the test but is processed all the same.
        if (*s->SchemaPedido && !Valido(corpo, s->SchemaPedido, detalhe)) Erro(std::string(s->Nome) + ": " + detalhe);

        std::string retorno;
        {
            std::lock_guard l(trava);
            // Set in the same locked stretch as the answer is built, since Agora and CUF read it;
            // released in between, another request could replace the state.
            ufPedido = UFDoPedido(corpo);
            // The scripted 656 sets the block for good: later requests to any known service get
            // 656 without reaching Responder.
            if (bloqueado || passo.Falha == TFalha::Rejeitar656) {
                bloqueado = true;
                retorno = Rejeicao656(*s);
            } else if (passo.Falha == TFalha::Demorar && !passo.Processar) {
                retorno = {};
            } else {
                retorno = Responder(*s, corpo, passo, q.Caminho);
            }
        }
        // The authority's own answers are held to the schema too, before a fault spoils them, so a
        // mistake in the XML built here shows up as an error of the test.
        if (!retorno.empty() && *s->SchemaResposta) {
            std::string d;
            if (!Valido(retorno, s->SchemaResposta, d)) Erro(std::string(s->Nome) + " answer: " + d);
        }
        // Copied under the lock because aoSegurar has to be called without it.
        TAtraso atraso;
        {
            std::lock_guard l(trava);
            if (const auto a = atrasos.find(nome); a != atrasos.end()) atraso = a->second;
        }
        // Applies to undisturbed answers only, so it does not replace the time a Demorar step sets
        // for itself.
        if (atraso.ms > 0 && passo.Falha == TFalha::Nenhuma) {
            if (atraso.aoSegurar) atraso.aoSegurar();
            resposta.AtrasoMs = atraso.ms;
        }
        // A step may supply the whole body itself, computed from the message received. The request
        // has gone through the usual processing by then, and of the faults just the cut is still
        // applied.
        if (passo.Resposta) {
            resposta.Corpo = passo.Resposta(corpo);
            if (passo.Falha == TFalha::CortarResposta) resposta.CortarEm = static_cast<int>(resposta.Corpo.size() / 2);
            return resposta;
        }
        // Apart from a Demorar step without Processar, the request has taken effect by this point.
        // A note may be authorised while its sender gets a 500, half a text or a closed
        // connection, and must then find out by query.
        switch (passo.Falha) {
            case TFalha::Demorar:
                resposta.AtrasoMs = passo.AtrasoMs;
                resposta.Corpo = Envelope(*s, retorno);
                return resposta;
            case TFalha::Http500:
                resposta.Status = 500;
                resposta.Corpo = FalhaSoap();
                return resposta;
            case TFalha::NaoXml:
                resposta.ContentType = "text/html";
                resposta.Corpo = "<html><body>Servico indisponivel";
                return resposta;
            // The body handed over is already half an envelope. CortarResposta instead hands over
            // the whole body together with the position at which to cut it.
            case TFalha::Truncada: {
                const std::string e = Envelope(*s, retorno);
                resposta.Corpo = e.substr(0, e.size() / 2);
                return resposta;
            }
            case TFalha::FecharConexao:
                resposta.Fechar = true;
                return resposta;
            case TFalha::CortarResposta:
                resposta.Corpo = Envelope(*s, retorno);
                resposta.CortarEm = static_cast<int>(resposta.Corpo.size() / 2);
                return resposta;
            case TFalha::OutroPrefixo:
                resposta.Corpo = Envelope(*s, retorno, "env");
                return resposta;
            // Also the way out for faults that Responder has worked into the content, such as a
            // wrong digest or a fast clock.
            default:
                resposta.Corpo = Envelope(*s, retorno);
                return resposta;
        }
    }

    // The refusal in the form of the service asked. Two answers have their own layout, with the
    // time of receipt and, for the protocol query, a chNFe; that key is a fixed number and not the
    // one asked for.
    std::string Rejeicao656(const TServico& s) {
        const std::string raiz = std::string(s.SchemaResposta).substr(0, std::string(s.SchemaResposta).find('_'));
        if (raiz == "retEnviNFe")
            return "<retEnviNFe xmlns=\"" + NS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic>"
                   "<cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" +
                   Agora() + "</dhRecbto></retEnviNFe>";
        if (raiz == "retConsSitNFe")
            return "<retConsSitNFe xmlns=\"" + NS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA"
                   "</verAplic><cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo><cUF>" + CUF() + "</cUF>"
                   "<dhRecbto>" + Agora() + "</dhRecbto><chNFe>35000000000000000000000000000000000000000000"
                   "</chNFe></retConsSitNFe>";
        return "<" + raiz + " xmlns=\"" + NS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic>"
               "<cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo><cUF>" + CUF() + "</cUF></" + raiz + ">";
    }

    // Builds the answer of one service and makes its changes to the state. The caller holds the
    // lock and has set ufPedido. The branches compare the service name, so a message is read as
    // what its address says it is.
    std::string Responder(const TServico& s, const std::string& corpo, const TPasso& passo, const std::string& caminho) {
        const auto doc = xml::TXmlDocument::Parse(corpo);
        const auto raiz = doc.Root();
        const std::string nome = s.Nome;
        if (nome == "NFeStatusServico4")
            return "<retConsStatServ xmlns=\"" + NS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA"
                   "</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" +
                   Agora(passo.Falha == TFalha::RelogioAdiantado ? 3600 : 0) + "</dhRecbto><tMed>1</tMed></retConsStatServ>";
        if (nome == "NFeAutorizacao4") {
            std::vector<std::pair<std::string, std::string>> notas;
            size_t p = 0;
            for (const auto& nfe : raiz.Children("NFe")) {
                // The Id is "NFe" followed by the key, hence the substr(3) wherever the key is
                // needed.
                const std::string id = nfe.Child("infNFe").Attribute("Id");
                const std::string digVal =
                    rtl::Trim(nfe.Child("Signature").Child("SignedInfo").Child("Reference").ChildText("DigestValue"));
                // Each note as sent (it declares its own namespace).
                const size_t a = corpo.find("<NFe ", p);
                // The note is cut out of the text as received, because its signature is verified
                // on that text. The 6 is the length of "</NFe>", and p moves past each note so
                // that the next search finds the following one.
                const size_t b = corpo.find("</NFe>", a);
                if (a != std::string::npos && b != std::string::npos) {
                    VerificarAssinatura(corpo.substr(a, b + 6 - a));
                    recebidas[id.substr(3) + "|" + digVal] = corpo.substr(a, b + 6 - a);
                    // Comes after the note is stored and before any protocol is made, since
                    // ProtocoloDaNota reads the verdict left here.
                    AplicarRegras(id.substr(3) + "|" + digVal, corpo.substr(a, b + 6 - a), caminho);
                    p = b;
                }
                ++vezesRecebida[id.substr(3)];
                notas.emplace_back(id.substr(3), digVal);
            }
            const bool sincrono = raiz.ChildText("indSinc") == "1";
            const std::string cab = "<retEnviNFe xmlns=\"" + NS +
                                    "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic>";
            // A lot not marked as synchronous gets a receipt, and a scripted 103 forces a receipt
            // on a synchronous one.
            if (!sincrono || passo.cStat == 103) {
                const std::string nRec = Digitos(15, proximoRecibo++);
                lotes[nRec] = {notas, pendente};
                return cab + "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>" + CUF() + "</cUF>"
                             "<dhRecbto>" + Agora() + "</dhRecbto><infRec><nRec>" + nRec +
                       "</nRec><tMed>1</tMed></infRec></retEnviNFe>";
            }
            // A synchronous lot is answered for its first note.
            const auto& n = notas.front();
            return cab + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" + Agora() +
                   "</dhRecbto>" + ProtocoloDaNota(n.first, n.second, passo.cStat, passo.Falha == TFalha::DigValErrado) +
                   "</retEnviNFe>";
        }
        if (nome == "NFeRetAutorizacao4") {
            const std::string nRec = rtl::Trim(raiz.ChildText("nRec"));
            const std::string cab = "<retConsReciNFe xmlns=\"" + NS +
                                    "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic><nRec>" +
                                    nRec + "</nRec>";
            auto it = lotes.find(nRec);
            // A receipt query carries no key, so the state comes from the lot: a first key
            // starting with "35" makes the answer come from state 35.
            if (it != lotes.end() && !it->second.notas.empty())
                ufPedido = std::stoi(it->second.notas.front().first.substr(0, 2));
            if (it == lotes.end())
                return cab + "<cStat>106</cStat><xMotivo>Lote nao localizado</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" +
                       Agora() + "</dhRecbto></retConsReciNFe>";
            // With pendente at 2, two queries get 105 and the third gets the protocols. A scripted
            // 105 also uses up one of the pending rounds, if there are any left.
            if (it->second.pendente > 0 || passo.cStat == 105) {
                if (it->second.pendente > 0) --it->second.pendente;
                return cab + "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" +
                       Agora() + "</dhRecbto></retConsReciNFe>";
            }
            std::string prots;
            auto notas = it->second.notas;
            std::reverse(notas.begin(), notas.end());   // not in the order sent
            // Taken after the reversal, so DigValErradoNoPrimeiro spoils the first protocol of the
            // answer, which belongs to the last note sent.
            const std::string primeira = notas.empty() ? std::string() : notas.front().first;
            for (const auto& n : notas)
                prots += ProtocoloDaNota(n.first, n.second, passo.cStat,
                                         passo.Falha == TFalha::DigValErrado ||
                                             (passo.Falha == TFalha::DigValErradoNoPrimeiro && n.first == primeira));
            // A receipt is answered once. Asking again gives 106, and the notes must then be
            // queried by key.
            lotes.erase(it);
            return cab + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" + Agora() +
                   "</dhRecbto>" + prots + "</retConsReciNFe>";
        }
        if (nome == "NFeRecepcaoEvento4") {
            std::string rets;
            std::vector<std::string> lista;
            size_t p = 0;
            for (const auto& ev : raiz.Children("evento")) {
                const size_t a = corpo.find("<evento ", p);
                const size_t b = corpo.find("</evento>", a);
                // Cut from the text as received for the signature check, with 9 as the length of
                // "</evento>". The same text is stored if the event cancels a note.
                const std::string texto = a == std::string::npos ? std::string() : corpo.substr(a, b + 9 - a);
                p = b;
                VerificarAssinaturaEvento(texto);
                const auto inf = ev.Child("infEvento");
                const std::string chave = rtl::Trim(inf.ChildText("chNFe"));
                const std::string tipo = rtl::Trim(inf.ChildText("tpEvento"));
                const std::string seq = rtl::Trim(inf.ChildText("nSeqEvento"));
                int cStat = 135;
                std::string motivo = "Evento registrado e vinculado a NF-e";
                // A recipient's manifestation (2102xx, organ 91) is registered
                // whether or not the note was authorised here.
                const bool manifestacao = tipo.rfind("2102", 0) == 0;
                if (!autorizadas.count(chave) && !manifestacao) {
                    cStat = 136;
                    motivo = "Evento registrado, mas nao vinculado a NF-e";
                }
                // The event's moment, the instant its offset stands for,
                // is not later than the authority's clock.
                const rtl::TDateTime quando = InstanteUTC(inf.ChildText("dhEvento"));
                // Allows five minutes of clock difference. A date that cannot be read gives 0 and
                // is refused with the same code.
                if (quando <= 0 || quando > AgoraUTC() + 5.0 / (24 * 60)) {
                    cStat = 578;
                    motivo = "Rejeicao: A data do evento nao pode ser maior que a data do processamento";
                    Rejeitar(chave, cStat, "578-" + motivo + " (" + inf.ChildText("dhEvento") + ")");
                }
                // A scripted code wins over the outcome worked out above, but a rejection for the
                // date has been recorded by then and stays on record.
                if (passo.cStat) {
                    cStat = passo.cStat;
                    motivo = "Rejeicao: scripted " + std::to_string(cStat);
                }
                std::string ret = "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTO_FALSO"
                                  "</verAplic><cOrgao>" + std::string(manifestacao ? "91" : CUF()) + "</cOrgao><cStat>" +
                                  std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><chNFe>" + chave +
                                  "</chNFe><tpEvento>" + tipo + "</tpEvento><xEvento>" +
                                  (manifestacao ? "Manifestacao registrada" : "Cancelamento registrado") +
                                  "</xEvento><nSeqEvento>" + seq +
                                  "</nSeqEvento><dhRegEvento>" +
                                  (manifestacao ? AgoraDaAutoridade(91, {}) : Agora()) + "</dhRegEvento>";
                // Only a registered manifestation releases the packages waiting for the key. They
                // are then erased, so a second manifestation does not queue them again.
                if (manifestacao && cStat == 135) {
                    auto liberar = aposManifestacao.find(chave);
                    if (liberar != aposManifestacao.end()) {
                        Enfileirar(liberar->second.first, liberar->second.second);
                        aposManifestacao.erase(liberar);
                    }
                }
                // These three codes mean the event was registered, so they carry a protocol
                // number; a refused event uses none up.
                if (cStat == 135 || cStat == 136 || cStat == 155) ret += "<nProt>" + Digitos(15, proximoProtocolo++) + "</nProt>";
                ret += "</infEvento></retEvento>";
                // 110111 is the cancellation. The event and its answer are stored together, so
                // later protocol queries return 101 with both. A 136, an event not tied to a note,
                // leaves nothing behind.
                if ((cStat == 135 || cStat == 155) && tipo == "110111")
                    autorizadas[chave].procEventoCancelamento =
                        "<procEventoNFe versao=\"1.00\">" + texto + ret + "</procEventoNFe>";
                lista.push_back(ret);
            }
            std::reverse(lista.begin(), lista.end());   // not in the order sent
            for (const auto& r : lista) rets += r;
            return "<retEnvEvento xmlns=\"" + NS + "\" versao=\"1.00\"><idLote>" + rtl::Trim(raiz.ChildText("idLote")) +
                   "</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTO_FALSO</verAplic><cOrgao>" + CUF() + "</cOrgao><cStat>128"
                   "</cStat><xMotivo>Lote de Evento Processado</xMotivo>" + rets + "</retEnvEvento>";
        }
        if (nome == "NFeInutilizacao4") {
            const auto inf = raiz.Child("infInut");
            const std::string id = inf.Attribute("Id");
            VerificarAssinaturaEvento(corpo);
            // A scripted code (241, 242 ...) refuses the request; else the
            // first request of a range is voided and a repeat answered 563.
            const int vezes = passo.cStat ? 0 : inutilizadas[id]++;
            const int cStat = passo.cStat ? passo.cStat : vezes == 0 ? 102 : 563;
            // The issuer is identified by one of the two numbers, and the answer repeats whichever
            // was sent.
            const std::string doc = !inf.ChildText("CNPJ").empty() ? "<CNPJ>" + inf.ChildText("CNPJ") + "</CNPJ>"
                                                                   : "<CPF>" + inf.ChildText("CPF") + "</CPF>";
            return "<retInutNFe xmlns=\"" + NS + "\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA"
                   "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
                   (cStat == 102   ? "Inutilizacao de numero homologado"
                    : cStat == 563 ? "Rejeicao: Ja existe pedido de inutilizacao"
                                   : "Rejeicao: scripted " + std::to_string(cStat)) +
                   "</xMotivo><cUF>" + CUF() + "</cUF><ano>" + inf.ChildText("ano") + "</ano>" + doc + "<mod>" +
                   inf.ChildText("mod") + "</mod><serie>" + inf.ChildText("serie") + "</serie><nNFIni>" +
                   inf.ChildText("nNFIni") + "</nNFIni><nNFFin>" + inf.ChildText("nNFFin") + "</nNFFin><dhRecbto>" +
                   Agora() + "</dhRecbto>" + (cStat == 102 ? "<nProt>" + Digitos(15, proximoProtocolo++) + "</nProt>" : "") +
                   "</infInut></retInutNFe>";
        }
        // Repeats the operation asked for, with the same code pair whatever the operation was. The
        // table names no schema for this service, so neither message is checked.
        if (nome == "CscNFCe")
            return "<retAdmCscNFCe xmlns=\"" + NS + "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>" +
                   rtl::Trim(raiz.ChildText("indOp")) + "</indOp><cStat>150</cStat><xMotivo>Consulta realizada"
                   "</xMotivo><dadosCsc><idCsc>000001</idCsc><codigoCsc>ABCDEF0123456789</codigoCsc></dadosCsc>"
                   "</retAdmCscNFCe>";
        if (nome == "CadConsultaCadastro4") {
            const auto inf = raiz.Child("infCons");
            const std::string uf = rtl::Trim(inf.ChildText("UF"));
            // The later lines win: a CPF replaces an IE, and an IE replaces the fixed CNPJ. A
            // query by CNPJ is answered with this fixed number and not with the one asked for.
            std::string id = "<CNPJ>12345678000195</CNPJ>";
            if (!inf.ChildText("IE").empty()) id = "<IE>" + inf.ChildText("IE") + "</IE>";
            if (!inf.ChildText("CPF").empty()) id = "<CPF>" + inf.ChildText("CPF") + "</CPF>";
            return "<retConsCad xmlns=\"" + NS + "\" versao=\"2.00\"><infCons><verAplic>SP_CAD_FALSO</verAplic><cStat>"
                   "111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>" + uf + "</UF>" + id +
                   "<dhCons>" + Agora() + "</dhCons><cUF>" + CUF() + "</cUF><infCad><IE>110042490114</IE><CNPJ>12345678000195"
                   "</CNPJ><UF>" + uf + "</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe>"
                   "<xNome>EMPRESA TESTE LTDA</xNome></infCad></infCons></retConsCad>";
        }
        // A taxpayer with a queue is served from it, ahead of the simpler answer below. The two
        // numbers are joined because a request names one of them and the other adds nothing.
        if (nome == "NFeDistribuicaoDFe" && filas.count(rtl::Trim(raiz.ChildText("CNPJ")) + rtl::Trim(raiz.ChildText("CPF"))))
            return RespostaDaFila(raiz, filas[rtl::Trim(raiz.ChildText("CNPJ")) + rtl::Trim(raiz.ChildText("CPF"))]);
        if (nome == "NFeDistribuicaoDFe") {
            std::string docs = distribuicao;
            // A key asked for: the authorised document with its protocol.
            const std::string pedida = rtl::Trim(raiz.Child("consChNFe").ChildText("chNFe"));
            auto aut = autorizadas.find(pedida);
            // Text set by Distribuicao goes first. Otherwise a request by key returns the
            // authorised note, if its document is on file.
            if (docs.empty() && !pedida.empty() && aut != autorizadas.end() && !aut->second.nfe.empty()) {
                const auto& a = aut->second;
                const std::string proc =
                    "<nfeProc xmlns=\"" + NS + "\" versao=\"4.00\">" + a.nfe +
                    "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic><chNFe>" +
                    pedida + "</chNFe><dhRecbto>" + a.dhRecbto + "</dhRecbto><nProt>" + a.nProt + "</nProt><digVal>" +
                    a.digVal + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
                    "</protNFe></nfeProc>";
                // A docZip holds its document compressed with gzip and then written in Base64.
                docs = "<docZip NSU=\"000000000000009\" schema=\"procNFe_v4.00.xsd\">" +
                       rtl::Base64Encode(rtl::GzipCompress(proc)) + "</docZip>";
            }
            const bool achou = !docs.empty();
            // Last and highest NSU are the same here, which tells the client that nothing more is
            // waiting.
            return "<retDistDFeInt xmlns=\"" + NS + "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.7.3</verAplic><cStat>" +
                   (achou ? "138</cStat><xMotivo>Documento localizado</xMotivo>"
                          : "137</cStat><xMotivo>Nenhum documento localizado</xMotivo>") +
                   "<dhResp>" + Agora() + "</dhResp><ultNSU>000000000000009</ultNSU><maxNSU>000000000000009</maxNSU>" +
                   (achou ? "<loteDistDFeInt>" + docs + "</loteDistDFeInt>" : "") + "</retDistDFeInt>";
        }
        if (nome == "NFeConsultaProtocolo4") {
            const std::string chave = rtl::Trim(raiz.ChildText("chNFe"));
            const std::string cab = "<retConsSitNFe xmlns=\"" + NS +
                                    "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_FALSA</verAplic>";
            // A scripted code answers for the key without its protocol (613
            // key conflict, 217 unknown ...); 101 answers an authorised key
            // as cancelled.
            if (passo.cStat && passo.cStat != 101)
                return cab + "<cStat>" + std::to_string(passo.cStat) + "</cStat><xMotivo>Rejeicao: scripted " +
                       std::to_string(passo.cStat) + "</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" + Agora() +
                       "</dhRecbto><chNFe>" + chave + "</chNFe></retConsSitNFe>";
            auto it = autorizadas.find(chave);
            // The number is authorised under another key: the key differs
            // from the one on file.
            auto outra = chavePorNumero.find(Numero(chave));
            // Has to come before the 217 test, since both cases start from a key that was not
            // authorised.
            if (it == autorizadas.end() && outra != chavePorNumero.end() && outra->second != chave)
                return cab + "<cStat>613</cStat><xMotivo>Rejeicao: Chave de Acesso difere da existente em BD</xMotivo>"
                             "<cUF>" + CUF() + "</cUF><dhRecbto>" + Agora() + "</dhRecbto><chNFe>" + chave +
                       "</chNFe></retConsSitNFe>";
            if (it == autorizadas.end())
                return cab + "<cStat>217</cStat><xMotivo>Rejeicao: NF-e nao consta na base de dados da SEFAZ"
                             "</xMotivo><cUF>" + CUF() + "</cUF><dhRecbto>" + Agora() + "</dhRecbto><chNFe>" + chave +
                       "</chNFe></retConsSitNFe>";
            const auto& a = it->second;
            // A scripted 101 answers as cancelled without any event in the answer, because the
            // stored event is empty then; a real cancellation brings its event along.
            const bool cancelada = !a.procEventoCancelamento.empty() || passo.cStat == 101;
            const std::string digVal =
                passo.Falha == TFalha::DigValErrado ? std::string("ZXJyYWRvZXJyYWRvZXJyYWRvZXI=") : a.digVal;
            return cab + (cancelada ? "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
                                    : "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>") +
                   "<cUF>" + CUF() + "</cUF><dhRecbto>" +
                   Agora() + "</dhRecbto><chNFe>" + chave + "</chNFe><protNFe versao=\"4.00\"><infProt><tpAmb>2"
                   "</tpAmb><verAplic>SP_NFE_FALSA</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" + a.dhRecbto +
                   "</dhRecbto><nProt>" + a.nProt + "</nProt><digVal>" + digVal + "</digVal><cStat>100</cStat>"
                   "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>" + a.procEventoCancelamento +
                   "</retConsSitNFe>";
        }
        // An empty result makes Atender skip the schema check and send an envelope without
        // content.
        return {};
    }

    // A queue's answer to a request by last NSU, by NSU or by key.
    std::string RespostaDaFila(const xml::TXmlNode& raiz, const std::vector<TPacote>& fila) {
        // The queue's length is also its highest NSU, as numbering starts at 1.
        const long long ultimo = static_cast<long long>(fila.size());
        std::vector<long long> nsus;
        long long ult = 0;
        std::string pedido;
        if (const auto dist = raiz.Child("distNSU")) {
            const long long de = rtl::StrToInt64Def(rtl::Trim(dist.ChildText("ultNSU")), 0);
            pedido = std::to_string(de);
            // The refusal is recorded like any other request and returns no documents. It gives
            // the queue's end as the last NSU.
            if (consumoIndevido > 0) {
                --consumoIndevido;
                pedidosDistribuicao.push_back("ult:" + pedido);
                return RespostaDistribuicaoFila(656, "Rejeicao: Consumo Indevido (Deve ser utilizado o ultNSU nas "
                                                     "solicitacoes subsequentes. Tente apos 1 hora)",
                                                ultimo, ultimo, {}, fila);
            }
            // Returns at most 50 documents after the NSU given. With 60 packages and no gaps, 0
            // brings 1 to 50 and 50 brings 51 to 60. Gaps are passed over and do not count towards
            // the 50.
            for (long long n = de + 1; n <= ultimo && nsus.size() < 50; ++n)
                if (!fila[static_cast<size_t>(n - 1)].Schema.empty()) nsus.push_back(n);
            // The client goes on from this number, so it is the last one delivered. With nothing
            // new it stays where the client was, but not beyond the end of the queue.
            ult = nsus.empty() ? std::min(de, ultimo) : nsus.back();
            pedido = "ult:" + pedido;
        } else if (const auto cons = raiz.Child("consNSU")) {
            const long long n = rtl::StrToInt64Def(rtl::Trim(cons.ChildText("NSU")), 0);
            // A number outside the queue or a gap leaves the list empty, which becomes the answer
            // 137.
            if (n >= 1 && n <= ultimo && !fila[static_cast<size_t>(n - 1)].Schema.empty()) nsus.push_back(n);
            ult = n <= ultimo ? n : ultimo;
            pedido = "nsu:" + std::to_string(n);
        } else {
            const std::string chave = rtl::Trim(raiz.Child("consChNFe").ChildText("chNFe"));
            // The document's present state: its last package.
            for (long long n = ultimo; n >= 1 && nsus.empty(); --n)
                if (fila[static_cast<size_t>(n - 1)].Chave == chave) nsus.push_back(n);
            ult = ultimo;
            pedido = "chave:" + chave;
        }
        pedidosDistribuicao.push_back(pedido);
        if (nsus.empty()) return RespostaDistribuicaoFila(137, "Nenhum documento localizado", ult, ultimo, {}, fila);
        return RespostaDistribuicaoFila(138, "Documento localizado", ult, ultimo, nsus, fila);
    }

    // Writes the answer for the given NSUs, which must lie between 1 and the queue's size since
    // they are used as positions without a further test. An empty list leaves out loteDistDFeInt.
    // Unlike the answers built in Responder it states environment 1, production.
    std::string RespostaDistribuicaoFila(int cStat, const std::string& motivo, long long ult, long long max,
                                         const std::vector<long long>& nsus, const std::vector<TPacote>& fila) {
        std::string lote;
        for (long long n : nsus) {
            const TPacote& p = fila[static_cast<size_t>(n - 1)];
            lote += "<docZip NSU=\"" + Digitos(15, n) + "\" schema=\"" + p.Schema + "\">" +
                    (p.Documento.rfind("!", 0) == 0 ? p.Documento.substr(1)
                                                    : rtl::Base64Encode(rtl::GzipCompress(p.Documento))) +
                    "</docZip>";
        }
        return "<retDistDFeInt xmlns=\"" + NS + "\" versao=\"1.01\"><tpAmb>1</tpAmb><verAplic>1.7.3</verAplic><cStat>" +
               std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><dhResp>" + Agora() +
               "</dhResp><ultNSU>" + Digitos(15, ult) + "</ultNSU><maxNSU>" + Digitos(15, max) + "</maxNSU>" +
               (lote.empty() ? std::string() : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") + "</retDistDFeInt>";
    }

    // Used for events and for voiding requests. A bad signature becomes an error of the test and
    // does not alter the answer. The caller holds the lock.
    void VerificarAssinaturaEvento(const std::string& texto) {
        const auto v = xml::VerificarAssinaturaXml(texto);
        if (!v.Valida) erros.push_back("assinatura do evento: " + v.Erro);
    }

    // A note's signature is verified twice, by the program's own code and by the separate tool
    // xmlsec1, so that a mistake shared by the signing and checking code here does not go
    // unnoticed.
    void VerificarAssinatura(const std::string& nfe) {
        const auto v = xml::VerificarAssinaturaXml(nfe);
        if (!v.Valida) {
            erros.push_back("assinatura: " + v.Erro);
            return;
        }
        // A missing tool is reported as an error, so a test cannot pass with the second check
        // silently left out.
        if (std::system("command -v xmlsec1 >/dev/null 2>&1") != 0) {
            erros.push_back("xmlsec1 ausente (pacote xmlsec1): a assinatura não foi verificada por ele");
            return;
        }
        // The test programs that run a fake authority side by side each
        // verify in a folder of their own.
        const xml::teste::TPastaPropria pasta("autoridade-falsa");
        const std::string arq = pasta.Caminho() + "/nfe.xml";
        xml::teste::GravarArquivo(arq, nfe);
        // Without a DTD xmlsec1 does not know that Id is an identifier, and the signature's
        // reference to infNFe could not be resolved; the id-attr option tells it. With --insecure
        // the certificate is not verified, just the signature.
        const std::string cmd = "xmlsec1 --verify --insecure --id-attr:Id infNFe '" + arq + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) erros.push_back("xmlsec1 não verificou a assinatura");
    }
};

TAutoridadeFalsa::TAutoridadeFalsa(std::string pastaSchemas) {
    // A new authority: no block of an earlier one on a reused port.
    TREZoNFe::LiberarConsumoIndevido();
    impl_ = std::make_unique<Impl>(std::move(pastaSchemas));
}

// Defined here because destroying the owned Impl needs its complete type.
TAutoridadeFalsa::~TAutoridadeFalsa() = default;

std::string TAutoridadeFalsa::Url(const std::string& servico) const { return impl_->Url(servico); }

// Writes the service addresses as the text of an INI file: two models, 32 authorisers and two
// environments give 128 sections. Section [NFe_SP_H] leads to paths such as
// "NFe_SP_H/NFeAutorizacao4", from which UFDaSecao and AplicarRegras read the state and the
// environment back.
std::string TAutoridadeFalsa::IniServicos() const {
    static const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO",
                                "SVAN", "SVRS", "SVC-AN", "SVC-RS", "AN"};
    std::string r;
    for (const char* modelo : {"NFe", "NFCe"})
        for (const char* uf : ufs)
            for (const char* amb : {"P", "H"}) {
                r += std::string("[") + modelo + "_" + uf + "_" + amb + "]\n";
                // Each section under a path of its own, so a test sees which one was used.
                const std::string p = std::string(modelo) + "_" + uf + "_" + amb + "/";
                // The key on the left is what the reader of the INI looks up. The last part of the
                // address must be a Nome of the service table, or the request ends in a 404.
                r += "NfeStatusServico_4.00=" + Url(p + "NFeStatusServico4") + "\n";
                r += "NfeAutorizacao_4.00=" + Url(p + "NFeAutorizacao4") + "\n";
                r += "NfeRetAutorizacao_4.00=" + Url(p + "NFeRetAutorizacao4") + "\n";
                r += "NfeConsultaProtocolo_4.00=" + Url(p + "NFeConsultaProtocolo4") + "\n";
                r += "NfeInutilizacao_4.00=" + Url(p + "NFeInutilizacao4") + "\n";
                r += "NfeConsultaCadastro_4.00=" + Url(p + "CadConsultaCadastro4") + "\n";
                r += "RecepcaoEvento_4.00=" + Url(p + "NFeRecepcaoEvento4") + "\n";
                r += "NFeDistribuicaoDFe_1.01=" + Url(p + "NFeDistribuicaoDFe") + "\n";
                r += "AdministrarCSCNFCe_1.00=" + Url(p + "CscNFCe") + "\n";
                r += "URL-QRCode=" + Url("qrcode") + "\n";
                r += "URL-ConsultaNFCe=" + Url("consulta") + "\n\n";
            }
    return r;
}

void TAutoridadeFalsa::AtrasarRespostas(const std::string& servico, int ms, std::function<void()> aoSegurar) {
    std::lock_guard l(impl_->trava);
    // Zero or less ends the delay. The name is compared with the service name of the table, so a
    // path would not match.
    if (ms <= 0) impl_->atrasos.erase(servico);
    else impl_->atrasos[servico] = {ms, std::move(aoSegurar)};
}

void TAutoridadeFalsa::Roteiro(TPasso passo) {
    std::lock_guard l(impl_->trava);
    // Steps wait in the order given, and Atender takes the one for the service being asked.
    impl_->roteiro.push_back(std::move(passo));
}

void TAutoridadeFalsa::Distribuicao(std::string docZips) {
    std::lock_guard l(impl_->trava);
    // Replaces the earlier text. A taxpayer that has a queue does not see it.
    impl_->distribuicao = std::move(docZips);
}

void TAutoridadeFalsa::Enfileirar(const std::string& cnpj,
                                  const std::vector<std::pair<std::string, std::string>>& pacotes) {
    std::lock_guard l(impl_->trava);
    // The packages get the numbers after those already queued, so several calls continue one
    // sequence.
    impl_->Enfileirar(cnpj, pacotes);
}

void TAutoridadeFalsa::AposManifestacao(const std::string& cnpj, const std::string& chave,
                                        const std::vector<std::pair<std::string, std::string>>& pacotes) {
    std::lock_guard l(impl_->trava);
    // A second call for the same key replaces the packages that were waiting. They reach the queue
    // when a manifestation on the key is answered with 135.
    impl_->aposManifestacao[chave] = {cnpj, pacotes};
}

void TAutoridadeFalsa::ConsumoIndevidoDistribuicao(int vezes) {
    std::lock_guard l(impl_->trava);
    // Sets the count and does not add to it. It applies to queue requests by last NSU, not to
    // those by NSU or by key.
    impl_->consumoIndevido = vezes;
}

// Returns a copy made under the lock, so the test can go through it while further requests arrive.
std::vector<std::string> TAutoridadeFalsa::PedidosDistribuicao() const {
    std::lock_guard l(impl_->trava);
    return impl_->pedidosDistribuicao;
}

// To be called before the note or event is sent, because a rejection is sorted when it is given.
void TAutoridadeFalsa::EsperarRejeicao(int cStat) {
    std::lock_guard l(impl_->trava);
    impl_->rejeicoesEsperadas.push_back(cStat);
}

std::vector<std::string> TAutoridadeFalsa::Rejeicoes() const {
    std::lock_guard l(impl_->trava);
    return impl_->rejeicoes;
}

void TAutoridadeFalsa::ProcessamentoPendente(int vezes) {
    std::lock_guard l(impl_->trava);
    // Affects lots received from now on; each takes its own copy of the number.
    impl_->pendente = vezes;
}

// Goes straight to the server and not through the script, so no step of the script is used up.
void TAutoridadeFalsa::FecharAntesDoPedido(int vezes) { impl_->servidor->FecharAntesDoPedido(vezes); }

std::string TAutoridadeFalsa::CertificadoAutoridadePem() { return net::teste::TServidorTeste::Autoridade().CertPem; }

std::vector<std::string> TAutoridadeFalsa::Erros() const { return impl_->Erros(); }

// Takes either a service name or a full path, as Atender counts under both.
int TAutoridadeFalsa::Requisicoes(const std::string& servico) const { return impl_->Requisicoes(servico); }

int TAutoridadeFalsa::VezesRecebida(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    const auto it = impl_->vezesRecebida.find(chave);
    // Zero for a key that was never sent. Refused notes count too.
    return it == impl_->vezesRecebida.end() ? 0 : it->second;
}

std::vector<std::string> TAutoridadeFalsa::ChavesRecebidas() const {
    std::lock_guard l(impl_->trava);
    std::vector<std::string> r;
    for (const auto& [chave, nfe] : impl_->recebidas) {
        (void)nfe;
        const std::string k = chave.substr(0, chave.find('|'));
        // The map is sorted by key and digest, so versions of one note stand next to each other
        // and comparing with the last entry is enough to list a key once. The order is that of the
        // keys, not of arrival.
        if (r.empty() || r.back() != k) r.push_back(k);
    }
    return r;
}

std::map<std::string, std::string> TAutoridadeFalsa::Autorizadas() const {
    std::lock_guard l(impl_->trava);
    std::map<std::string, std::string> r;
    // Cancelled notes are still listed, since a cancellation does not remove the entry.
    for (const auto& [chave, a] : impl_->autorizadas) r[chave] = a.nProt;
    return r;
}

// Counts the codes inside the notes' protocols, such as 100, 204 or 539. The codes of a lot (103,
// 104, 105) and of events are not in it.
int TAutoridadeFalsa::Respostas(int cStat) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->respostas.find(cStat);
    return it == impl_->respostas.end() ? 0 : it->second;
}

std::string TAutoridadeFalsa::ProtocoloDe(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizadas.find(chave);
    // An empty text means that the key has no authorisation here.
    return it == impl_->autorizadas.end() ? std::string() : it->second.nProt;
}

// Gives the NFe element as it was sent, without the protocol around it.
std::string TAutoridadeFalsa::DocumentoDe(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizadas.find(chave);
    return it == impl_->autorizadas.end() ? std::string() : it->second.nfe;
}

}  // namespace quarv::teste
