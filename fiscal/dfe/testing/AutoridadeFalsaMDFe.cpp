/*
 * Plays the MDF-e authority for tests: it reads each SOAP request, checks it against schemas and
 * signatures, keeps the state of the manifests it has authorised and answers from that state. A
 * request enters at Atender, which finds the service by the path's last part, unwraps the message,
 * checks it and has Responder compose the payload, then checks that payload too before wrapping
 * it. Most faults found in a request are added to an error list and the answer goes on, so a test
 * has to look at Erros as well as at the answers. A submission must come before the queries and
 * events on its key, since they look it up among the authorised manifests. One mutex covers the
 * state, and Responder runs with it already held.
 */
#include "fiscal/dfe/testing/AutoridadeFalsaMDFe.h"

#include <deque>
#include <map>
#include <mutex>

#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv::teste {

namespace {

// Also the base of each service's own namespace, which Atender forms by adding "/wsdl/" and the
// service's name.
const std::string NSMDFe = "http://www.portalfiscal.inf.br/mdfe";

// Nome has to equal the last part of the service's path; it is also the key for the request
// counts, the stored requests and the scripted steps.
struct TServicoMDFe {
    const char* Nome;
    const char* Operacao;
    const char* Resultado;
    const char* SchemaPedido;
    const char* SchemaResposta;
    bool Zipado;
};

// A new service needs a row here, a branch in Responder, which otherwise returns an empty payload,
// and an address in IniServicos. The submission is the one service whose message travels zipped.
// The distribution's schemas belong to another layout and are reached through a sibling folder.
constexpr TServicoMDFe servicosMDFe[] = {
    {"MDFeStatusServico", "mdfeStatusServicoMDF", "mdfeStatusServicoMDFResult", "consStatServMDFe_v3.00.xsd",
     "retConsStatServMDFe_v3.00.xsd", false},
    {"MDFeRecepcaoSinc", "mdfeRecepcao", "mdfeRecepcaoResult", "mdfe_v3.00.xsd", "retMDFe_v3.00.xsd", true},
    {"MDFeConsulta", "mdfeConsultaMDF", "mdfeConsultaMDFResult", "consSitMDFe_v3.00.xsd", "retConsSitMDFe_v3.00.xsd",
     false},
    {"MDFeRecepcaoEvento", "mdfeRecepcaoEvento", "mdfeRecepcaoEventoResult", "eventoMDFe_v3.00.xsd",
     "retEventoMDFe_v3.00.xsd", false},
    {"MDFeConsNaoEnc", "mdfeConsNaoEnc", "mdfeConsNaoEncResult", "consMDFeNaoEnc_v3.00.xsd",
     "retConsMDFeNaoEnc_v3.00.xsd", false},
    {"MDFeDistribuicaoDFe", "mdfeDistDFeInteresse", "mdfeDistDFeInteresseResult",
     "../distdfe_v1.00/distDFeInt_v1.00.xsd", "../distdfe_v1.00/retDistDFeInt_v1.00.xsd", false},
};

// The service of a path's last part.
const TServicoMDFe* ServicoMDFe(std::string_view caminho) {
    // "MDFe_SVRS_H/MDFeConsulta" gives "MDFeConsulta". Without a slash, npos + 1 is 0 and the
    // whole path is compared.
    const std::string_view ultimo = caminho.substr(caminho.rfind('/') + 1);
    for (const auto& s : servicosMDFe)
        if (ultimo == s.Nome) return &s;
    return nullptr;
}

// Trimmed, so that blanks around a value don't upset the comparisons and map lookups made with it.
std::string CampoMDFe(const xml::TXmlNode& n, std::string_view nome) { return rtl::Trim(n.ChildText(nome)); }

// The detail groups of the events and their schemas.
const std::map<std::string, std::pair<std::string, std::string>> Detalhes = {
    {"110111", {"evCancMDFe", "evCancMDFe_v3.00.xsd"}},
    {"110112", {"evEncMDFe", "evEncMDFe_v3.00.xsd"}},
    {"110114", {"evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"}},
    {"110115", {"evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"}},
    {"110116", {"evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"}},
};

}  // namespace

// The base class receives a handler that forwards to Atender. The outer class takes the same mutex
// when it changes or reads these members.
struct TAutoridadeFalsaMDFe::Impl : TServidorFiscalFalso {
    explicit Impl(std::string pasta)
        : TServidorFiscalFalso(std::move(pasta), [this](const net::teste::TRequisicaoTeste& q) { return Atender(q); }) {}

    std::deque<TPasso> roteiro;
    // One counter serves manifests and events alike, so no two registrations share a protocol
    // number.
    long long proximoProtocolo = 941000000000001;
    // Holds the finished protMDFe text, so later queries repeat the very protocol given at
    // authorisation. The final event is kept as a whole document and stays empty until a
    // cancellation or a closing.
    struct TAutorizado {
        std::string nProt, protocolo, emitente, eventoFinal;
        bool cancelado = false, encerrado = false;
    };
    // Filled by accepted submissions alone, under the key without its "MDFe" prefix. Nothing is
    // removed: a cancelled manifest stays, with its flag set.
    std::map<std::string, TAutorizado> autorizados;
    // The state the request being answered is about, whose code its answer
    // carries (every state's MDF-e is answered by one authority, on
    // Brasília's clock).
    int ufPedido = 35;
    std::string CUF() const { return std::to_string(ufPedido); }
    std::vector<std::pair<std::string, std::string>> distribuicao;   // schema, document

    // Returns the payload without its envelope. A non-zero cStat in the step forces a rejection in
    // the submission, the query and the event; the status, distribution and open-manifest branches
    // don't look at it.
    std::string Responder(const TServicoMDFe& s, const std::string& corpo, const TPasso& passo) {
        const std::string nome = s.Nome;
        const std::string cab = "<tpAmb>2</tpAmb>";
        if (nome == "MDFeDistribuicaoDFe") return RespostaDistribuicao(NSMDFe, distribuicao, corpo);
        if (nome == "MDFeStatusServico")
            return "<retConsStatServMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab +
                   "<verAplic>RS-MDFe-FALSA</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
                   "<cUF>43</cUF><dhRecbto>" + Agora() + "</dhRecbto><tMed>1</tMed></retConsStatServMDFe>";
        if (nome == "MDFeRecepcaoSinc") {
            const auto doc = xml::TXmlDocument::Parse(corpo);
            const auto inf = doc.Root().Child("infMDFe");
            // The Id is "MDFe" followed by the key, so the first four characters are dropped. An
            // Id shorter than that throws, and Atender records it.
            const std::string chave = inf.Attribute("Id").substr(4);
            const auto v = xml::VerificarAssinaturaXml(corpo);
            // A bad signature is recorded but doesn't stop the authorisation.
            if (!v.Valida) erros.push_back("assinatura do MDF-e: " + v.Erro);
            std::string r = "<retMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab +
                            "<cUF>" + CUF() + "</cUF><verAplic>RS-MDFe-FALSA</verAplic>";
            int cStat = passo.cStat ? passo.cStat : 100;
            // Checked after the scripted code and overrides it: a key authorised earlier gets 204
            // whatever the step says.
            if (autorizados.count(chave)) cStat = 204;
            // A rejection leaves before a protocol number is used or the key is stored, so the
            // same manifest can be sent again and authorised.
            if (cStat != 100)
                return r + "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Rejeicao: codigo " +
                       std::to_string(cStat) + "</xMotivo></retMDFe>";
            const std::string nProt = Digitos(15, proximoProtocolo++);
            // The protocol repeats the digest of the manifest's own signature, which ties it to
            // that exact document.
            const std::string digVal = rtl::Trim(doc.Root().Child("Signature").Child("SignedInfo").Child("Reference").ChildText("DigestValue"));
            // Written without a namespace of its own: it takes the one of the answer around it,
            // here and when a query embeds it again.
            const std::string prot = "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS-MDFe-FALSA</verAplic><chMDFe>" +
                                     chave + "</chMDFe><dhRecbto>" + Agora() + "</dhRecbto><nProt>" + nProt +
                                     "</nProt><digVal>" + digVal +
                                     "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
            autorizados[chave] = {nProt, prot, CampoMDFe(inf.Child("emit"), "CNPJ"), {}};
            return r + "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>" + prot + "</retMDFe>";
        }
        if (nome == "MDFeConsulta") {
            const std::string chave = CampoMDFe(xml::TXmlDocument::Parse(corpo).Root(), "chMDFe");
            std::string r = "<retConsSitMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab + "<verAplic>RS-MDFe-FALSA</verAplic>";
            auto it = autorizados.find(chave);
            // Comes before the lookup result is used, so a scripted code applies to known and
            // unknown keys alike.
            if (passo.cStat)
                return r + "<cStat>" + std::to_string(passo.cStat) + "</cStat><xMotivo>Rejeicao: codigo " +
                       std::to_string(passo.cStat) + "</xMotivo><cUF>" + CUF() + "</cUF></retConsSitMDFe>";
            if (it == autorizados.end())
                return r + "<cStat>217</cStat><xMotivo>Rejeicao: MDF-e nao consta na base de dados da SEFAZ</xMotivo>"
                           "<cUF>" + CUF() + "</cUF></retConsSitMDFe>";
            const auto& a = it->second;
            // Cancellation is tested first, so a manifest with both flags set answers 101 rather
            // than 132.
            r += a.cancelado   ? "<cStat>101</cStat><xMotivo>Cancelamento de MDF-e homologado</xMotivo>"
                 : a.encerrado ? "<cStat>132</cStat><xMotivo>Encerramento de MDF-e homologado</xMotivo>"
                               : "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>";
            // The original authorisation protocol is sent in all three situations, also after a
            // cancellation or closing.
            r += "<cUF>" + CUF() + "</cUF>" + a.protocolo;
            // The stored text is a complete procEventoMDFe of its own, placed inside the answer's
            // element of the same name.
            if (!a.eventoFinal.empty()) r += "<procEventoMDFe versao=\"3.00\">" + a.eventoFinal + "</procEventoMDFe>";
            return r + "</retConsSitMDFe>";
        }
        if (nome == "MDFeRecepcaoEvento") {
            const auto v = xml::VerificarAssinaturaXml(corpo);
            // As with the submission, the error is recorded and the event is still processed.
            if (!v.Valida) erros.push_back("assinatura do evento: " + v.Erro);
            const auto doc = xml::TXmlDocument::Parse(corpo);
            const auto inf = doc.Root().Child("infEvento");
            const std::string chave = CampoMDFe(inf, "chMDFe"), tipo = CampoMDFe(inf, "tpEvento"), seq = CampoMDFe(inf, "nSeqEvento");
            // The detail against its own schema.
            auto det = Detalhes.find(tipo);
            // An unknown type is recorded as an error, yet an authorised key still gets its 135
            // below.
            if (det == Detalhes.end()) {
                erros.push_back("evento desconhecido: " + tipo);
            } else {
                const auto grupo = inf.Child("detEvento").Child(det->second.first);
                std::string d;
                if (!GrupoValido(grupo, NSMDFe, det->second.second, d))
                    erros.push_back("detalhe " + tipo + ": " + d + "\n" + (grupo ? grupo.OuterXml() : std::string()));
            }
            // A closing is dated on the day its event is (both on the issuer state's clock).
            if (tipo == "110112") {
                // The first ten characters of dhEvento are its date: an event at
                // "2025-03-01T23:30:00-03:00" must carry dtEnc "2025-03-01", though the UTC day is
                // already the 2nd. A difference is recorded and doesn't reject the event.
                const std::string dhEvento = CampoMDFe(inf, "dhEvento");
                const auto enc = inf.Child("detEvento").Child("evEncMDFe");
                const std::string dtEnc = enc ? CampoMDFe(enc, "dtEnc") : std::string();
                if (dtEnc.empty() || dhEvento.substr(0, 10) != dtEnc)
                    erros.push_back("encerramento: dtEnc " + dtEnc + " fora do dia de dhEvento " + dhEvento);
            }
            // The answering body is the state code in the first two digits of the key, not the
            // state of the request.
            std::string r = "<retEventoMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\"><infEvento>" + cab +
                            "<verAplic>RS-MDFe-FALSA</verAplic><cOrgao>" + chave.substr(0, 2) + "</cOrgao>";
            auto it = autorizados.find(chave);
            // Either an unknown key (217) or a scripted code ends here, with the same reason text
            // for both. No number is used and the manifest's state doesn't change.
            if (it == autorizados.end() || passo.cStat)
                return r + "<cStat>" + std::to_string(passo.cStat ? passo.cStat : 217) +
                       "</cStat><xMotivo>Rejeicao: MDF-e inexistente</xMotivo><chMDFe>" + chave +
                       "</chMDFe></infEvento></retEventoMDFe>";
            const std::string nProt = Digitos(15, proximoProtocolo++);
            r += "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" + chave +
                 "</chMDFe><tpEvento>" + tipo + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>" + seq +
                 "</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento><nProt>" + nProt +
                 "</nProt></infEvento></retEventoMDFe>";
            // Just the cancellation and the closing change the manifest. The other events get a
            // protocol and leave it open, so a later query doesn't show them.
            if (tipo == "110111" || tipo == "110112") {
                (tipo == "110111" ? it->second.cancelado : it->second.encerrado) = true;
                // The request is cut from its root element on, since an XML declaration can't
                // stand in the middle of a document. The answer is joined to it, and a later
                // cancellation or closing replaces what was stored.
                it->second.eventoFinal = "<procEventoMDFe xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" +
                                         corpo.substr(corpo.find("<eventoMDFe")) + r + "</procEventoMDFe>";
            }
            return r;
        }
        if (nome == "MDFeConsNaoEnc") {
            const auto pedido = xml::TXmlDocument::Parse(corpo);
            const auto raiz = pedido.Root();
            std::string doc = CampoMDFe(raiz, "CNPJ");
            // The request names its issuer by one of the two numbers, and the CPF is read when
            // there is no CNPJ.
            if (doc.empty()) doc = CampoMDFe(raiz, "CPF");
            std::string itens;
            // Goes through the authorised manifests in key order and keeps those of this issuer
            // that are neither cancelled nor closed. An empty list turns the answer from 111 into
            // 112.
            for (const auto& [chave, a] : autorizados)
                if (a.emitente == doc && !a.cancelado && !a.encerrado)                if (a.emitente == doc && !a.cancelado && !a.encerrado)
                    itens += "<infMDFe><chMDFe>" + chave + "</chMDFe><nProt>" + a.nProt + "</nProt></infMDFe>";
            return "<retConsMDFeNaoEnc xmlns=\"" + NSMDFe + "\" versao=\"3.00\">" + cab +
                   "<verAplic>RS-MDFe-FALSA</verAplic>" +
                   (itens.empty() ? "<cStat>112</cStat><xMotivo>Nao existe MDF-e nao encerrado</xMotivo><cUF>" + CUF() + "</cUF>"
                                  : "<cStat>111</cStat><xMotivo>Consulta com MDF-e nao encerrado</xMotivo><cUF>" + CUF() + "</cUF>" +
                                        itens) +
                   "</retConsMDFeNaoEnc>";
        }
        return {};
    }

    // Two faults end early with an HTTP error: an unknown service (404) and an unreadable envelope
    // (400). Past them the request gets a normal answer even when a check has failed.
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& q) {
        net::teste::TRespostaTeste resposta;
        resposta.ContentType = "application/soap+xml; charset=utf-8";
        const TServicoMDFe* s = ServicoMDFe(q.Caminho);
        // Held to the end of the request, including the step's own Resposta function, which
        // therefore must not call this object's locking methods such as Roteiro or ProtocoloDe.
        std::lock_guard l(trava);
        if (!s) {
            erros.push_back("serviço desconhecido: " + q.Caminho);
            resposta.Status = 404;
            return resposta;
        }
        // Counted before the body is read, while the body is stored after it, so an unreadable
        // request shows in the count but not among the stored ones.
        ++requisicoes[s->Nome];
        const TPasso passo = Tirar(roteiro, s->Nome);
        const std::string ns = NSMDFe + "/wsdl/" + s->Nome;
        const std::string nome = s->Nome;
        std::string corpo;
        try {
            // The distribution has its own layout.
            const std::string versao = nome == "MDFeDistribuicaoDFe" ? "1.00" : "3.00";
            // A request without a SOAP header arrives here as an empty node, which is passed on as
            // it is and recorded by the same test as a header lacking its fields. The version must
            // be the service's layout: 1.00 for the distribution, 3.00 for the others.
            const auto cabecalho = [&](const xml::TXmlNode& c) {
                const auto cab = c ? c.Child("mdfeCabecMsg") : c;
                if (!cab || CampoMDFe(cab, "cUF").empty() || CampoMDFe(cab, "versaoDados") != versao)
                    erros.push_back(nome + ": mdfeCabecMsg with cUF and versaoDados missing");
            };
            corpo = LerPedido(q, nome, ns, s->Operacao, "mdfeDadosMsg", s->Zipado, "", cabecalho, erros).Mensagem;
        } catch (const std::exception& e) {
            erros.push_back(std::string(s->Nome) + ": request not readable: " + e.what());
            resposta.Status = 400;
            return resposta;
        }
        pedidos[s->Nome].push_back(corpo);
        std::string d;
        if (!Valido(corpo, s->SchemaPedido, d)) erros.push_back(std::string(s->Nome) + ": " + d);
        // The modal, which the manifest's schema leaves open, against its own.
        if (nome == "MDFeRecepcaoSinc") {
            // The modal group's local name picks its schema. An empty infModal and an unlisted
            // name both end as the unknown-modal error.
            static const std::map<std::string, std::string> modais = {
                {"rodo", "mdfeModalRodoviario_v3.00.xsd"}, {"aquav", "mdfeModalAquaviario_v3.00.xsd"},
                {"aereo", "mdfeModalAereo_v3.00.xsd"}, {"ferrov", "mdfeModalFerroviario_v3.00.xsd"}};
            try {
                const auto doc = xml::TXmlDocument::Parse(corpo);
                const auto modal = doc.Root().Child("infMDFe").Child("infModal").FirstChild();
                const auto m = modal ? modais.find(modal.LocalName()) : modais.end();
                std::string dm;
                if (m == modais.end()) erros.push_back(nome + ": modal desconhecido");
                else if (!GrupoValido(modal, NSMDFe, m->second, dm)) erros.push_back(nome + ": modal " + m->first + ": " + dm);
            } catch (const std::exception& e) {
                erros.push_back(nome + ": modal ilegível: " + e.what());
            }
        }
        std::string retorno;
        try {
            // Set before Responder runs, because the answers take their cUF from it through CUF.
            ufPedido = UFDoPedido(corpo);
            retorno = Responder(*s, corpo, passo);
        } catch (const std::exception& e) {
            erros.push_back(std::string(s->Nome) + ": " + e.what());
        }
        // The payload made here is checked as well, so a mistake in this authority's own answers
        // shows up in Erros instead of passing for a fault of the program.
        if (!Valido(retorno, s->SchemaResposta, d)) erros.push_back(std::string(s->Nome) + " answer: " + d + "\n" + retorno);
        // The step's text replaces the whole HTTP body, envelope included, after the normal
        // processing. A manifest may thus be authorised here while the program receives something
        // else, and that text isn't checked against a schema.
        if (passo.Resposta) {
            resposta.Corpo = passo.Resposta(corpo);
            return resposta;
        }
        resposta.Corpo = EnvelopeResposta(s->Resultado, ns, retorno);
        return resposta;
    }
};

TAutoridadeFalsaMDFe::TAutoridadeFalsaMDFe(std::string pasta) : impl_(std::make_unique<Impl>(std::move(pasta))) {}

// Defined here, where Impl is complete, as the owning pointer needs the full type to delete it.
TAutoridadeFalsaMDFe::~TAutoridadeFalsaMDFe() = default;

std::string TAutoridadeFalsaMDFe::Url(const std::string& caminho) const { return impl_->Url(caminho); }

// Each of the 27 states gets a production and a homologation section, 54 in all, that just refer
// to the shared section of their environment; the addresses stand in those two.
std::string TAutoridadeFalsaMDFe::IniServicos() const {
    static const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    std::string r;
    for (const char* uf : ufs)
        for (const char* amb : {"P", "H"}) r += std::string("[MDFe_") + uf + "_" + amb + "]\nUsar=MDFe_SVRS_" + amb + "\n\n";
    for (const char* amb : {"P", "H"}) {
        // The section name is also the path's first part, for example "MDFe_SVRS_H/MDFeConsulta".
        // Atender looks at the last part alone, so both environments share the same manifests and
        // answers.
        const std::string secao = std::string("MDFe_SVRS_") + amb;
        const std::string p = secao + "/";
        r += "[" + secao + "]\n";
        r += "MDFeStatusServico_3.00=" + Url(p + "MDFeStatusServico") + "\n";
        r += "MDFeRecepcaoSinc_3.00=" + Url(p + "MDFeRecepcaoSinc") + "\n";
        // The setting's name and the path differ here, as they do for the events and the
        // distribution: the path must end in the name from servicosMDFe, or the request gets a
        // 404.
        r += "MDFeConsultaProtocolo_3.00=" + Url(p + "MDFeConsulta") + "\n";
        r += "RecepcaoEvento_3.00=" + Url(p + "MDFeRecepcaoEvento") + "\n";
        r += "MDFeConsNaoEnc_3.00=" + Url(p + "MDFeConsNaoEnc") + "\n";
        // Both versions lead to one address, and the message header must say 1.00 in either case.
        r += "MDFeDistDFeInt_1.00=" + Url(p + "MDFeDistribuicaoDFe") + "\n";
        r += "MDFeDistDFeInt_3.00=" + Url(p + "MDFeDistribuicaoDFe") + "\n";
        r += "URL-QRCode=" + Url("qrcode") + "\n";
        r += "URL-ConsultaMDFe=" + Url("consulta") + "\n\n";
    }
    return r;
}

// Replaces the whole list; documents from an earlier call aren't kept.
void TAutoridadeFalsaMDFe::Distribuicao(std::vector<std::pair<std::string, std::string>> documentos) {
    std::lock_guard l(impl_->trava);
    impl_->distribuicao = std::move(documentos);
}

void TAutoridadeFalsaMDFe::Roteiro(TPasso passo) {
    std::lock_guard l(impl_->trava);
    impl_->roteiro.push_back(std::move(passo));
}

std::vector<std::string> TAutoridadeFalsaMDFe::Erros() const { return impl_->Erros(); }

int TAutoridadeFalsaMDFe::Requisicoes(const std::string& servico) const { return impl_->Requisicoes(servico); }

std::vector<std::string> TAutoridadeFalsaMDFe::Pedidos(const std::string& servico) const {
    return impl_->Pedidos(servico);
}

// Gives the number of the authorisation, not that of a later event, and an empty text for a key
// that wasn't authorised.
std::string TAutoridadeFalsaMDFe::ProtocoloDe(const std::string& chave) const {
    std::lock_guard l(impl_->trava);
    auto it = impl_->autorizados.find(chave);
    return it == impl_->autorizados.end() ? std::string() : it->second.nProt;
}

}  // namespace quarv::teste
