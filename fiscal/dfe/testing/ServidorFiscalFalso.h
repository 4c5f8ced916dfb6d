#pragma once
// What the fake tax-authority servers of the tests share: an HTTPS server on
// 127.0.0.1 that requires a client certificate of the test authority, the
// record of the requests and of the problems found, the reading of a SOAP 1.2
// request (content type and action, envelope, body namespace, the message as
// sent or un-gzipped) and the writing of the answer's envelope.
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace xml {
class TXmlNode;
}

namespace quarv::teste {

// "2026-12-17T10:20:30-03:00", now (plus some seconds): the fake
// authorities' clock, Brasília's whatever the machine's zone.
std::string Agora(int adiantarSegundos = 0);
// The clock of the authority that answers for the state cUF, as a real one
// writes it: "-04:00" where that state's own authority sits in the Amazon's
// zone (the states of `amazonicos`: AM, MT and MS for the NF-e, MT and MS for
// the CT-e), Brasília's "-03:00" for the others (the other states' own and
// the virtual authorities, which serve Acre).
std::string AgoraDaAutoridade(int cUF, std::initializer_list<int> amazonicos, int adiantarSegundos = 0);
// The state a request is about: its first access key's (an Id or a chNFe,
// chCTe, chMDFe), else its cUF, cOrgao or cUFAutor; `padrao` when it names
// none.
int UFDoPedido(std::string_view pedido, int padrao = 35);
// v in n digits, zero-padded.
std::string Digitos(std::size_t n, long long v);
// An answer's SOAP 1.2 envelope: the result element in the service's namespace.
std::string EnvelopeResposta(std::string_view resultado, std::string_view ns, std::string_view corpo,
                             std::string_view prefixo = "soap");
// The body of an HTTP 500 answer: a SOAP 1.2 receiver fault.
std::string FalhaSoap();

// A distribution answer (retDistDFeInt 1.00 of namespace ns): each document
// (schema name, XML) gzipped in a docZip, NSUs from 1; none answers 137.
// With the query's text (`pedido`), the documents after its ultNSU, at most
// 50, maxNSU the last.
std::string RespostaDistribuicao(const std::string& ns,
                                 const std::vector<std::pair<std::string, std::string>>& documentos,
                                 const std::string& pedido = "");

// A distributed document whose Id ("<prefixo><chave>") points out of any
// folder, and the file it would write (it must not exist).
std::string DocumentoHostil(const std::string& xml, const std::string& prefixo, const std::string& chave);
std::string CaminhoHostil(const std::string& chave);
// What is wrong with a distribution that should have saved one file, `nome`,
// inside `pasta`, and nothing for the hostile document of `chave`; "" when
// nothing is.
std::string ProblemaDaDistribuicao(const std::vector<std::string>& salvos, const std::string& nome,
                                   const std::string& pasta, const std::string& chave);

struct TServidorFiscalFalso {
    TServidorFiscalFalso(std::string pastaSchemas, net::teste::TManipulador atender);
    TServidorFiscalFalso(const TServidorFiscalFalso&) = delete;
    TServidorFiscalFalso& operator=(const TServidorFiscalFalso&) = delete;

    std::string Url(const std::string& caminho) const;
    std::vector<std::string> Erros() const;
    // Requests of a service or of a path.
    int Requisicoes(const std::string& servico) const;
    std::vector<std::string> Pedidos(const std::string& servico) const;
    // Against a schema of the schema folder; d gets the problems.
    bool Valido(const std::string& texto, const std::string& schema, std::string& d) const;
    // A group of a document (a modal, an event's detail) against its own
    // schema, in the document's namespace ns; d gets the problems (the group
    // itself among them when it is absent).
    bool GrupoValido(const xml::TXmlNode& grupo, const std::string& ns, const std::string& schema,
                     std::string& d) const;

    // A request's message. The content type must be SOAP 1.2 with `acao`
    // (plus "ZIP" when the body's element is a ...Zip one), the envelope SOAP
    // 1.2 and the body's element (`elemento`, "" the first) in namespace ns.
    // Its text is un-gzipped when zipped; otherwise the message is the
    // element's child as sent, its group `interno` unwrapped. `cabecalho`
    // checks the SOAP header (a null node when there is none). Problems go to
    // `problemas`; an unreadable request throws.
    struct TPedidoSoap {
        std::string Mensagem;
        bool Zipado = false;
    };
    static TPedidoSoap LerPedido(const net::teste::TRequisicaoTeste& q, const std::string& nome,
                                 const std::string& ns, const std::string& acao, std::string_view elemento,
                                 bool zipado, std::string_view interno,
                                 const std::function<void(const xml::TXmlNode&)>& cabecalho,
                                 std::vector<std::string>& problemas);

    // The first step of a script meant for a service ("" any), taken out; a
    // default step when there is none.
    template <class P>
    static P Tirar(std::deque<P>& roteiro, std::string_view servico) {
        for (auto it = roteiro.begin(); it != roteiro.end(); ++it)
            if (it->Servico.empty() || it->Servico == servico) {
                P passo = *it;
                roteiro.erase(it);
                return passo;
            }
        return P{};
    }

    std::string pastaSchemas;
    mutable std::mutex trava;
    std::vector<std::string> erros;
    std::map<std::string, int> requisicoes;
    std::map<std::string, std::vector<std::string>> pedidos;
    std::unique_ptr<net::teste::TServidorTeste> servidor;
};

}  // namespace quarv::teste
