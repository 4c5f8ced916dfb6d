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
#include <regex>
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

struct TRespostaAParte {
    std::string Corpo;
    bool Fechar = false;  // the request read, the connection closed
    int CortarEm = -1;    // the body cut after so many bytes
    bool Soap11 = false;  // text/xml rather than application/soap+xml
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
    const std::string assinado = documento.XMLAssinado();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(assinado, m, std::regex("Id=\"" + s.Doc + "([0-9]{44})\"")));
    const std::string chave = m[1];
    ASSERT_TRUE(std::regex_search(assinado, m, std::regex("<DigestValue>([^<]+)</DigestValue>")));
    const std::string digest = m[1];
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
