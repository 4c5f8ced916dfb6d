/*
 * Gives a test a component that can talk to the fake servers, plus sample notes and XML checks.
 * The constructor prepares folders, authority and time-out; UsarCidade must then load a table and
 * select a municipality before Escrever or Ler, which call the selected provider directly. The
 * certificate, the emitter and the sample notes' provider share one CNPJ, so a change to it has to
 * be made in all three.
 */
#include "fiscal/nfse/testing/AmbienteNFSe.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/testing/ProvedorTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse::teste {

TAmbienteNFSe::TAmbienteNFSe(const std::string& nome) : Pasta(xml::teste::PastaTeste("nfse/" + nome)) {
    RegistrarProvedorTeste();
    // Emptied before it is created again, so files of an earlier run cannot turn up in Arquivos.
    rtl::DeleteTree(Pasta);
    rtl::ForceDirectories(Pasta);
    TConfiguracoesNFSe& c = Componente.Configuracoes();
    c.Arquivos().SetPathSalvar(Pasta + "/Docs");
    c.Arquivos().PathGer = Pasta + "/Ger";
    c.WebServices().SetTimeOut(5000);
    // The authority is handed over as a path, so its certificate has to be on disk first, in the
    // folder made above.
    xml::teste::GravarArquivo(Pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
    c.Certificados().SetArquivoCA(Pasta + "/ca.pem");
    // Waits between queries are not spent in tests.
    Componente.Aguardar = [](unsigned) {};
}

const xml::teste::TCertificadoTeste& TAmbienteNFSe::Certificado() {
    // A static local: the certificate is issued at the first call and shared for the rest of the
    // process, so whatever is signed or sent uses the same key.
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:12345678000195");
    return c;
}

void TAmbienteNFSe::UsarCertificado() {
    TConfiguracoesNFSe& c = Componente.Configuracoes();
    c.Certificados().SetDadosPFX(Certificado().Pkcs12);
    c.Certificados().SetSenha(Certificado().Senha);
}

void TAmbienteNFSe::UsarCidade(int codigo, const std::string& tabela) {
    TConfiguracoesNFSe& c = Componente.Configuracoes();
    // The table replaces the built-in one as the file IniServicos names.
    const std::string arquivo = Pasta + "/REZoNFSeXServicos.ini";
    xml::teste::GravarArquivo(arquivo, tabela);
    c.Arquivos().SetIniServicos(arquivo);
    // Entries of an earlier table are dropped before the new one is read; the municipality is
    // selected last, once its section is loaded.
    c.WebServices().Params.Clear();
    Componente.CarregarIniServicos(false);
    c.Geral().SetCodigoMunicipio(codigo);
}

void TAmbienteNFSe::UsarEmitente() {
    UsarCertificado();
    TEmitenteConfNFSe& e = Componente.Configuracoes().Geral().Emitente;
    e.CNPJ = "12345678000195";
    e.InscMun = "123";
    e.WSUser = "usuario";
    e.WSSenha = "senha";
    e.WSChaveAcesso = "chave";
}

std::vector<std::string> TAmbienteNFSe::Arquivos(const std::string& sufixo) const {
    std::vector<std::string> r;
    rtl::TFindOptions o;
    o.Recursive = true;
    o.FullPaths = true;
    // The length is tested first: for a name shorter than sufixo the subtraction would wrap and
    // compare would throw.
    for (const std::string& a : rtl::FindFiles(Pasta, "*", o))
        if (sufixo.empty() || (a.size() >= sufixo.size() && a.compare(a.size() - sufixo.size(), sufixo.size(), sufixo) == 0))
            r.push_back(a);
    std::sort(r.begin(), r.end());
    return r;
}

std::string TAmbienteNFSe::Escrever(TNFSe& nfse, std::string* alertas) {
    std::string xml, al;
    Componente.Provider()->ProduzirXml(nfse, xml, al);
    if (alertas) *alertas = al;
    return xml;
}

std::unique_ptr<TNFSe> TAmbienteNFSe::Ler(const std::string& texto) {
    auto n = std::make_unique<TNFSe>();
    std::string tratado;
    TtpXML tipo;
    Componente.Provider()->InterpretarXml(texto, *n, tratado, tipo);
    return n;
}

std::string DesescaparXml(std::string t) {
    // The ampersand comes last so that only one level is decoded: a doubly escaped less-than sign
    // becomes an escaped one, not a bare one.
    for (const auto& [de, para] : {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                   {"&amp;", "&"}})
        t = rtl::StringReplace(t, de, para, rtl::rfReplaceAll);
    return t;
}

std::string TextoEscapado(const std::string& corpo, const std::string& inicio, const std::string& nome) {
    // The end tag is sought from the start tag on, so an earlier one of the same name is not
    // taken.
    const size_t i = corpo.find(inicio), f = corpo.find("</" + nome + ">", i == std::string::npos ? 0 : i);
    if (i == std::string::npos || f == std::string::npos) return {};
    return DesescaparXml(corpo.substr(i + inicio.size(), f - i - inicio.size()));
}

bool XmlBemFormado(const std::string& arquivo) {
    // Only exit status 0 counts, so a missing file or a missing xmllint also gives false.
    return std::system(("xmllint --noout '" + arquivo + "' >/dev/null 2>&1").c_str()) == 0;
}

void PreencherRpsServico(TNFSe& x, const std::string& numero, const std::string& municipio) {
    x.IdentificacaoRps.Numero = numero;
    x.IdentificacaoRps.Serie = "A";
    x.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
    x.Competencia = rtl::EncodeDate(2024, 3, 1);
    x.Servico.Valores.ValorServicos = 100;
    x.Servico.Valores.Aliquota = 5;
    x.Servico.ItemListaServico = "01.07";
    x.Servico.Discriminacao = "Suporte";
    x.Servico.CodigoMunicipio = municipio;
    x.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    x.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
}

void PreencherTomador(TNFSe& x, const std::string& municipio, const std::string& uf) {
    // Another CNPJ than the provider's, so a test can tell the two parties apart in the document.
    x.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
    x.Tomador.RazaoSocial = "Cliente";
    x.Tomador.Endereco.Endereco = "Rua A";
    x.Tomador.Endereco.Numero = "1";
    x.Tomador.Endereco.Bairro = "Centro";
    x.Tomador.Endereco.CodigoMunicipio = municipio;
    x.Tomador.Endereco.UF = uf;
    x.Tomador.Endereco.CEP = "30130000";
}

bool XmlValidoNoSchema(const std::string& arquivo, const std::string& schema) {
    return std::system(("xmllint --noout --schema '" + schema + "' '" + arquivo + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace quarv::nfse::teste
