#pragma once
// An authority of a test's own, written apart from the program's readers and
// writers and from the project's other fakes: an HTTPS server on 127.0.0.1
// (certificates of the test authority, a client certificate required) that
// answers each path with the bodies a test queued, written by hand from the
// published return layouts; and the tools such a test judges with, the
// system's own (xmllint, gzip, base64), never the program's code.
#include <gtest/gtest.h>

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "platform/net/testing/TestServer.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::teste {

// The authorities' clock, Brasília's (UTC-3), so many seconds from now.
std::string AgoraBrasilia(int segundos = 0);
// A shell command's standard output.
std::string SaidaDoComando(const std::string& comando);
// xmllint's verdict on a text against a schema file: "" when valid. The
// text goes through a file in `pasta`.
std::string Xmllint(const std::string& pasta, const std::string& texto, const std::string& schema);
// A document gzipped and Base64-encoded by the system's gzip and base64 (an
// authority's docZip), lines wrapped at `largura` (0 none).
std::string DocZipDoSistema(const std::string& pasta, const std::string& doc, int largura = 0);
// Another key of the same issuer and month: the number changed, the check
// digit computed again (modulus 11, weights 2 to 9 from the right).
std::string OutraChaveDoEmitente(std::string chave);
// A situation query's answer (retConsSit<doc>) for a transport document,
// SOAP 1.2, its result element `resultado` of the service's `wsdl`: cStat
// 100 with the protocol of `chave`, `digVal` and `nProt`; its elements
// under `prefixo` ("" the default namespace).
std::string ConsultaAutorizada(const std::string& doc, const std::string& ns, const std::string& versao,
                               const std::string& resultado, const std::string& wsdl, const std::string& chave,
                               const std::string& digVal, const std::string& nProt, const std::string& prefixo);

// A transport document's situation query as its service answers it.
struct TServicoConsulta {
    std::string Doc;         // "CTe", "MDFe": the Id's prefix and the elements' suffix
    std::string Ns;
    std::string Versao;
    std::string Resultado;   // the result element
    std::string Wsdl;
    std::string Caminho;     // the address's path
    std::string SchemaProc;  // the stored document's schema file
};

// The authority's signature over its element of Id `id` (a fixed value: no
// reader checks the authority's own), under the prefix "ds:" (declared by
// the caller, on the answer's root) or in the default namespace declared on
// itself.
std::string AssinaturaDaAutoridade(const std::string& id, bool prefixada);
// A SOAP 1.2 answer of a transport document's service (`ns` its documents'
// namespace, `ns`/wsdl/`servico` its service's), result element
// `resultado`, its payload the root `raiz` of layout `versao` holding
// `corpo`; with `prefixo` the payload's elements under it and "ds" declared
// beside it on the root.
std::string RespostaDoTransporte(const std::string& ns, const std::string& versao, const std::string& servico,
                                 const std::string& resultado, const std::string& raiz, const std::string& corpo,
                                 const std::string& prefixo);
// An element under a prefix ("" none).
std::string Elemento(const std::string& prefixo, const std::string& nome, const std::string& valor);
// A transport document's authorisation protocol (prot<doc> of layout
// `versao`): infProt of `chave`, `digVal` and `nProt`, cStat 100; with an Id
// and the authority's signature when `assinado` (its "ds" prefix when the
// protocol is prefixed).
std::string ProtocoloDoTransporte(const std::string& doc, const std::string& versao, const std::string& chave,
                                  const std::string& digVal, const std::string& nProt, const std::string& prefixo,
                                  bool assinado);
// A transport document's event registration (infEvento of retEvento<doc>,
// cStat 135, signed by the authority).
std::string RegistroDoEvento(const std::string& doc, const std::string& chave, const std::string& tpEvento,
                             const std::string& xEvento, const std::string& nProt, const std::string& prefixo);
// The key (of its Id, `doc` + 44 digits) and the digest of a signed
// document, read from its text.
struct TChaveEDigest {
    std::string Chave, Digest;
};
TChaveEDigest ChaveEDigest(const std::string& assinado, const std::string& doc);

// The payload inside an answer's result element.
std::string PayloadDaResposta(const std::string& soap, const std::string& resultado);

struct TRespostaAParte {
    std::string Corpo;
    bool Fechar = false;  // the request read, the connection closed
    int CortarEm = -1;    // the body cut after so many bytes
    bool Soap11 = false;  // text/xml rather than application/soap+xml
    // The body made from the request's (for an answer naming what was sent);
    // Corpo when null.
    std::function<std::string(const std::string& pedido)> Gerar = nullptr;
};

class TAutoridadeAParte {
public:
    TAutoridadeAParte();
    std::string Url(const std::string& caminho) const { return servidor.Url(caminho); }
    // Queued for a path; a path with nothing queued answers 500. With
    // `sempre` the answer stays, for every request to the path.
    void Responder(const std::string& caminho, TRespostaAParte r, bool sempre = false);
    size_t Pedidos(const std::string& caminho);
    std::string UltimoPedido(const std::string& caminho);

private:
    std::mutex trava;
    std::map<std::string, std::deque<TRespostaAParte>> respostas;
    std::map<std::string, TRespostaAParte> fixas;
    std::map<std::string, std::vector<std::string>> pedidos;
    net::teste::TServidorTeste servidor{{.Https = true, .ExigirCertificadoCliente = true}};
};

// A component pointed at the authority as an administrator points it: the
// services settings `ini` and the authority's certificate written in
// `pasta`, the client certificate, schemas, homologation in SP, files under
// `pasta`/docs.
template <class Componente>
void ApontarParaAAutoridade(Componente& comp, const std::string& pasta, const std::string& ini,
                            const std::string& schemas, const xml::teste::TCertificadoTeste& cliente) {
    xml::teste::GravarArquivo(pasta + "/servicos.ini", ini);
    xml::teste::GravarArquivo(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
    auto& c = comp.Configuracoes();
    c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
    c.Arquivos().SetPathSchemas(schemas);
    c.Arquivos().SetPathSalvar(pasta + "/docs");
    c.Certificados().SetDadosPFX(cliente.Pkcs12);
    c.Certificados().SetSenha(cliente.Senha);
    c.Certificados().SetArquivoCA(pasta + "/ca.pem");
    c.WebServices().SetUF("SP");
    c.WebServices().Ambiente = taHomologacao;
    c.WebServices().TimeZoneConf.ModoDeteccao = tzPCN;
    c.WebServices().SetTimeOut(5000);
    comp.CarregarIniServicos(false);
}

// The first document of `comp` (signed), queried twice against answers of
// another key of its issuer carrying its digest (default namespace, then a
// prefix), then against its own key's, prefixed: never authorised by
// another's protocol; by its own, authorised and stored valid by xmllint.
template <class Componente, class Documento>
void ConsultaDeOutraChaveNaoAutoriza(TAutoridadeAParte& autoridade, const std::string& pasta,
                                     const TServicoConsulta& s, Componente& comp, Documento& documento) {
    const auto [chave, digest] = ChaveEDigest(documento.XMLAssinado(), s.Doc);
    ASSERT_FALSE(chave.empty());
    const std::string outra = OutraChaveDoEmitente(chave);
    ASSERT_NE(outra, chave);
    const std::string nProt = "135270000077777";
    auto responder = [&](const std::string& ch, const std::string& prefixo) {
        autoridade.Responder(s.Caminho, {ConsultaAutorizada(s.Doc, s.Ns, s.Versao, s.Resultado, s.Wsdl, ch, digest,
                                                            nProt, prefixo)});
    };
    for (const char* prefixo : {"", "r"}) {
        SCOPED_TRACE(*prefixo ? "prefixada" : "padrao");
        responder(outra, prefixo);
        try {
            comp.Consultar();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(outra), std::string::npos) << e.what();
        }
        EXPECT_FALSE(documento.Confirmado()) << "authorised by the protocol of " << outra;
        EXPECT_EQ(documento.XMLOriginal().find(nProt), std::string::npos) << documento.XMLOriginal();
    }
    responder(chave, "ns2");
    ASSERT_NO_THROW(comp.Consultar());
    EXPECT_TRUE(documento.Confirmado());
    EXPECT_NE(documento.XMLOriginal().find(nProt), std::string::npos);
    EXPECT_EQ(Xmllint(pasta, documento.XMLOriginal(), s.SchemaProc), "") << documento.XMLOriginal();
}

}  // namespace quarv::teste
