// Every member and version of the provider manager's table, one case each:
// the messages the member sends (its batches, its single emission, its
// queries, by key and of documents too, its cancellation, its replacement
// and its login, as many as it offers) are built through its provider and
// sent to a fake server; each message is
// checked against the published schema the project carries for it
// (xmllint), and every signature it holds is verified by xmlsec1 on the
// message alone and again inside what went over the wire (the SOAP envelope
// around it, the text an envelope carries, the gzip and Base64 of a JSON
// body). The samples stay under test-output/nfse/<member>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::todos_membros {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// One class of the manager's table and the version that selects it.
struct TMembroTabela {
    TnfseProvedor Provedor;
    TVersaoNFSe Versao;
    std::string Classe;
};

// The version a class of every version is named after ("Fiorilli200"), else
// the first that selects it.
std::vector<TMembroTabela> MembrosDaTabela() {
    std::vector<TMembroTabela> r;
    std::set<std::string> vistas;
    for (int p = 1; p < QuantidadeProvedores; ++p) {
        const auto provedor = static_cast<TnfseProvedor>(p);
        for (int v = ve100; v <= ve204; ++v) {
            const std::string classe = TREZoNFSeXProviderManager::NomeClasse(provedor, static_cast<TVersaoNFSe>(v));
            if (classe.empty() || !vistas.insert(classe).second) continue;
            TVersaoNFSe versao = static_cast<TVersaoNFSe>(v);
            const std::string digitos = classe.size() > 3 ? classe.substr(classe.size() - 3) : std::string();
            if (std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                bool ok = false;
                const TVersaoNFSe nomeada =
                    StrToVersaoNFSe(ok, std::string(1, digitos[0]) + "." + digitos.substr(1));
                if (ok && TREZoNFSeXProviderManager::NomeClasse(provedor, nomeada) == classe) versao = nomeada;
            }
            r.push_back({provedor, versao, classe});
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// What each member needs of the city table and of the issuer beyond the
// common section (its parameters, its namespaces where its messages are
// checked against a published schema).

const std::string WsTeste = "http://ws.teste";
const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";

struct TExtrasMembro {
    std::string Params;
    std::string XMLNameSpace;   // the messages' namespace, where a schema names it
    std::string NameSpace;      // the web service's
    std::string Chaves = {};    // the member's own keys, lines of the city section
};

// By class (the name after "TREZoNFSeProvider"), else by provider name.
const std::map<std::string, TExtrasMembro>& Extras() {
    // The namespaces of the messages as the published schemas the project
    // carries declare them (each member adds its own path to the table's).
    static const std::string NsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";
    static const std::string NsGinfes = "http://www.ginfes.com.br";
    static const std::map<std::string, TExtrasMembro> e = {
        {"Betha", {"", NsBetha, ""}},
        {"Betha202", {"", NsBetha, ""}},
        {"Ginfes", {"", NsGinfes, ""}},
        {"ISSFortaleza", {"", NsGinfes, ""}},
        {"ISSSJP", {"", NsGinfes, ""}},
        {"Giss204", {"", "http://www.giss.com.br", ""}},
        {"ISSCuritiba", {"", "http://isscuritiba.curitiba.pr.gov.br", ""}},
        {"ISSDSF", {"", "http://localhost:8080", ""}},
        {"ISSNet", {"", "http://www.issnetonline.com.br/webserviceabrasf/vsd/", ""}},
        {"Publica", {"", "http://www.publica.inf.br", ""}},
        {"SimplISS", {"", "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd", ""}},
        {"WebISS", {"", "http://www.abrasf.org.br/nfse", ""}},
        {"EL", {"", "", "", "ProNameSpaceEL=" + WsTeste + "\nHomNameSpaceEL=" + WsTeste + "\n"}},
        {"Equiplano", {"CodigoCidade:1", "http://www.equiplano.com.br/esnfs", ""}},
        {"ISSMap", {"CodigoCidade:1", "", ""}},
        {"GeisWeb", {"AliasCidade:teste", "", ""}},
        {"SiapRudaziza203", {"AliasCidade:teste", "", ""}},
        {"DataSmart202", {"AliasCidade:teste", "", ""}},
        {"Horus", {"AliasCidade:teste", "", ""}},
        {"VersaTecnologia200", {"URLProducao:nfse.teste|URLHomologacao:hom.nfse.teste", "", ""}},
        {"VersaTecnologia201", {"URLProducao:nfse.teste|URLHomologacao:hom.nfse.teste", "", ""}},
        {"VersaTecnologia202", {"URLProducao:nfse.teste|URLHomologacao:hom.nfse.teste", "", ""}},
    };
    return e;
}

// ---------------------------------------------------------------------------
// The operations a member offers

enum TOperacao : uint8_t {
    opLoteAssincrono, opLoteSincrono, opUnitario, opSituacao, opLote, opPorRps, opPorNumero, opFaixa,
    opPrestado, opTomado, opCancelamento, opSubstituicao, opPorChave, opDFe, opToken,
};
constexpr const char* NomesOperacao[] = {
    "lote-assincrono", "lote-sincrono", "emissao", "consulta-situacao", "consulta-lote", "consulta-rps",
    "consulta-nfse", "consulta-faixa", "consulta-prestado", "consulta-tomado", "cancelamento", "substituicao",
    "consulta-chave", "consulta-dfe", "token",
};

// Offered, but never sent by the member's own rule (its steps refuse it
// before anything is built).
bool NuncaEnvia(const std::string& membro, TOperacao o) {
    return membro == "Aspec" && o == opSubstituicao;
}

bool Oferece(const TServicosDispobilizados& s, TOperacao o) {
    switch (o) {
        case opLoteAssincrono: return s.EnviarLoteAssincrono;
        case opLoteSincrono: return s.EnviarLoteSincrono;
        case opUnitario: return s.EnviarUnitario;
        case opSituacao: return s.ConsultarSituacao;
        case opLote: return s.ConsultarLote;
        case opPorRps: return s.ConsultarRps;
        case opPorNumero: return s.ConsultarNfse;
        case opFaixa: return s.ConsultarFaixaNfse;
        case opPrestado: return s.ConsultarServicoPrestado;
        case opTomado: return s.ConsultarServicoTomado;
        case opCancelamento: return s.CancelarNfse;
        case opSubstituicao: return s.SubstituirNfse;
        case opPorChave: return s.ConsultarNfseChave;
        case opToken: return s.GerarToken;
        case opDFe: return s.ConsultarDFe;
    }
    return false;
}

// A full RPS of the issuer 12345678000195 to a company taker.
void PreencherRps(TNFSe& n, const std::string& numero) {
    teste::PreencherRpsServico(n, numero, "3550308");
    n.IdentificacaoRps.Serie = "1";   // numeric, as the national DPS needs
    n.NaturezaOperacao = no1;
    n.OptanteSimplesNacional = snNao;
    n.IncentivadorCultural = snNao;
    n.Servico.Valores.BaseCalculo = 100;
    n.Servico.Valores.ValorIss = 5;
    n.Servico.Valores.ValorLiquidoNfse = 100;
    n.Servico.Valores.IssRetido = stNormal;
    n.Servico.CodigoCnae = "6201501";
    n.Servico.CodigoTributacaoMunicipio = "0107";
    n.Servico.ExigibilidadeISS = exiExigivel;
    n.Servico.MunicipioIncidencia = 3550308;
    n.Prestador.RazaoSocial = "EMPRESA TESTE LTDA";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
    n.Prestador.Endereco.CodigoMunicipio = "3550308";
    n.Prestador.Endereco.xMunicipio = "SAO PAULO";
    n.Prestador.Endereco.UF = "SP";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
    n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "456";
    n.Tomador.RazaoSocial = "CLIENTE TESTE LTDA";
    n.Tomador.Endereco.Endereco = "RUA DAS FLORES";
    n.Tomador.Endereco.Numero = "10";
    n.Tomador.Endereco.Bairro = "CENTRO";
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    n.Tomador.Endereco.xMunicipio = "SAO PAULO";
    n.Tomador.Endereco.UF = "SP";
    n.Tomador.Endereco.CEP = "01001000";
    n.Tomador.Contato.Email = "cliente@teste.com.br";
    n.Tomador.Contato.Telefone = "1133334444";
    n.Tomador.Endereco.CodigoPais = 1058;
    n.Tomador.Endereco.xPais = "BRASIL";
    n.Prestador.Endereco.CEP = "01001000";
    n.infNFSe.verAplic = n.verAplic = "QUARVERP 1.0";
    n.DataEmissaoRps = n.DataEmissao;
    n.cNFSe = 12345678;   // the note's random code and model (Infisc)
    n.ModeloNFSe = "98";
    TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
    item.Descricao = "Suporte";
    item.CodServ = "0107";
    item.CodLCServ = "17";
    item.ItemListaServico = "01.07";
    item.Quantidade = 1;
    item.ValorUnitario = item.ValorTotal = item.BaseCalculo = 100;
    item.Aliquota = 5;
    item.ValorISS = 5;
    n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "87654321";
}

// ---------------------------------------------------------------------------
// The checks, each an outside program run on the files alone

// Every element local name that carries an identifier attribute, with the
// attribute's name as written, for xmlsec1's --id-attr.
std::string AtributosId(const xml::TXmlNode& raiz) {
    std::set<std::string> pares;
    std::vector<xml::TXmlNode> pilha{raiz};
    while (!pilha.empty()) {
        xml::TXmlNode n = pilha.back();
        pilha.pop_back();
        for (const auto& [nome, valor] : n.Attributes())
            if (rtl::LowerCase(nome) == "id" && !valor.empty()) pares.insert(nome + " " + n.LocalName());
        for (xml::TXmlNode f = n.FirstChild(); f; f = f.NextSibling()) pilha.push_back(f);
    }
    std::string r;
    for (const std::string& p : pares) {
        const size_t b = p.find(' ');
        r += " --id-attr:" + p.substr(0, b) + " '" + p.substr(b + 1) + "'";
    }
    return r;
}

// A signature of a message: what its reference names ("" for the whole
// document).
struct TAssinaturaMensagem {
    std::string Uri;
};

std::vector<TAssinaturaMensagem> AssinaturasDe(const xml::TXmlNode& raiz) {
    std::vector<TAssinaturaMensagem> r;
    std::function<void(const xml::TXmlNode&)> visitar = [&](const xml::TXmlNode& n) {
        if (n.LocalName() == "Signature") {
            TAssinaturaMensagem a;
            a.Uri = n.Child("SignedInfo").Child("Reference").Attribute("URI");
            r.push_back(a);
            return;
        }
        for (xml::TXmlNode f = n.FirstChild(); f; f = f.NextSibling()) visitar(f);
    };
    visitar(raiz);
    return r;
}

int ContarAssinaturas(const xml::TXmlNode& no) {
    int n = no.LocalName() == "Signature" ? 1 : 0;
    for (xml::TXmlNode f = no.FirstChild(); f; f = f.NextSibling()) n += ContarAssinaturas(f);
    return n;
}

// xmlsec1 on the i-th signature (1-based) below the element chosen by
// `dentro` ("" for the whole file).
bool AssinaturaConfere(const std::string& arquivo, const std::string& ids, const std::string& ca, int i,
                       const std::string& dentro, std::string* saida) {
    const std::string xpath = "(" + (dentro.empty() ? std::string() : "//*[local-name()='" + dentro + "']") +
                              "//*[local-name()='Signature'])[" + std::to_string(i) + "]";
    const std::string log = arquivo + ".xmlsec" + std::to_string(i) + (dentro.empty() ? "" : "-envelope") + ".txt";
    const std::string comando = "xmlsec1 --verify --node-xpath \"" + xpath + "\"" + ids + " --trusted-pem '" + ca +
                                "' '" + arquivo + "' >'" + log + "' 2>&1";
    const bool ok = std::system(comando.c_str()) == 0;
    if (!ok && saida) *saida = rtl::ReadFileBytes(log);
    return ok;
}

// xmllint on several files against one schema in one run; the files it
// finds invalid, and its report.
std::set<std::string> InvalidosNoSchema(const std::vector<std::string>& arquivos, const std::string& schema,
                                        std::string& saida) {
    std::set<std::string> r;
    if (arquivos.empty()) return r;
    const std::string log = arquivos.front() + ".xmllint.txt";
    std::string comando = "xmllint --noout --schema '" + schema + "'";
    for (const std::string& a : arquivos) comando += " '" + a + "'";
    std::system((comando + " >'" + log + "' 2>&1").c_str());
    saida = rtl::ReadFileBytes(log);
    for (const std::string& a : arquivos)
        if (saida.find(a + " validates") == std::string::npos) r.insert(a);
    return r;
}
// The XML documents a request body carries as text: CDATA sections and
// escaped element content that parse as XML with a signature, and the
// strings of a JSON body (as they are, or gzip and Base64, or Base64).
std::vector<std::string> DocumentosCarregados(const std::string& corpo) {
    std::vector<std::string> r;
    auto candidato = [&r](std::string t) {
        if (t.find('<') == std::string::npos || t.find("Signature") == std::string::npos) return;
        try {
            xml::TXmlDocument::Parse(t);
            r.push_back(std::move(t));
        } catch (const std::exception&) {
        }
    };
    try {
        const xml::TXmlDocument d = xml::TXmlDocument::Parse(corpo);
        std::vector<xml::TXmlNode> pilha{d.Root()};
        while (!pilha.empty()) {
            xml::TXmlNode n = pilha.back();
            pilha.pop_back();
            std::string texto;
            for (const xml::TXmlNode& c : n.ContentNodes())
                if (c.IsText()) texto += c.Text();
            candidato(rtl::Trim(texto));
            for (xml::TXmlNode f = n.FirstChild(); f; f = f.NextSibling()) pilha.push_back(f);
        }
        return r;
    } catch (const std::exception&) {
    }
    std::function<void(const json::TJSONValue&)> visitar = [&](const json::TJSONValue& v) {
        if (v.IsObject())
            for (const auto& [chave, valor] : v.AsObject()) visitar(valor);
        else if (v.IsArray())
            for (const json::TJSONValue& x : v.AsArray()) visitar(x);
        else if (v.IsString()) {
            const std::string t = v.AsString();
            if (t.find('<') != std::string::npos) return candidato(t);
            try {
                std::string b = rtl::Base64Decode(t);
                if (b.size() > 2 && static_cast<unsigned char>(b[0]) == 0x1f && static_cast<unsigned char>(b[1]) == 0x8b)
                    b = rtl::GzipDecompress(b);
                candidato(b);
            } catch (const std::exception&) {
            }
        }
    };
    try {
        visitar(json::ParseJSON(corpo));
    } catch (const std::exception&) {
    }
    return r;
}

// The text of the body from the message root's start tag to its end tag,
// where the body is not XML (a multipart form, a raw post).
std::string TrechoDoCorpo(const std::string& corpo, const std::string& raiz) {
    const std::regex abre("<([A-Za-z0-9_]+:)?" + raiz + "[\\s>]");
    std::smatch m;
    if (!std::regex_search(corpo, m, abre)) return {};
    const size_t a = static_cast<size_t>(m.position(0));
    const std::string fecha = "</" + m[1].str() + raiz + ">";
    const size_t b = corpo.find(fecha, a);
    return b == std::string::npos ? std::string() : corpo.substr(a, b + fecha.size() - a);
}

// ---------------------------------------------------------------------------
// The fixture

std::string NomeCaso(const TMembroTabela& m) { return m.Classe.substr(std::string_view("TREZoNFSeProvider").size()); }

class TodosOsMembros : public ::testing::TestWithParam<TMembroTabela> {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "12345678";
        g.Emitente.RazSocial = "EMPRESA TESTE LTDA";
        g.Emitente.WSUser = "usuario";
        g.Emitente.WSSenha = "senha";
        g.Emitente.WSFraseSecr = "frase";
        g.Emitente.WSChaveAcesso = "chave-acesso";
        g.Emitente.WSChaveAutoriz = "chave-autorizacao";
        g.CNPJPrefeitura = "46395000000139";
        // Each operation alone: no query follows an emission or a cancellation.
        g.ConsultaLoteAposEnvio = g.ConsultaAposCancelar = false;
        a.UsarCertificado();
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
        // A token obtained before (the members that ask for one first).
        a.Componente.WebService().GerarToken.Token = "token-teste";
        for (const char* metodo : {"POST", "GET", "PUT", "DELETE"})
            s.Rota(metodo, "*", [](const TRequisicaoTeste&) {
                return TServidorCidade::Soap11("<Resposta><Mensagem>sem conteudo</Mensagem></Resposta>");
            });
    }

    // The city section: the member, the fake server's address for both
    // environments, the test namespaces, the member's own extras.
    void Cidade(const TMembroTabela& m, bool comNameSpaces = true) {
        const std::string nome = NomeCaso(m);
        TExtrasMembro e;
        if (const auto i = Extras().find(nome); i != Extras().end()) e = i->second;
        else if (const auto j = Extras().find(ProvedorToStr(m.Provedor)); j != Extras().end()) e = j->second;
        const std::string xmlns = e.XMLNameSpace.empty() ? WsTeste : e.XMLNameSpace;
        const std::string ns = e.NameSpace.empty() ? WsTeste : e.NameSpace;
        std::string t = "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=" + ProvedorToStr(m.Provedor) +
                        "\nVersao=" + VersaoNFSeToStr(m.Versao) + "\n";
        if (!e.Params.empty()) t += "Params=" + e.Params + "\n";
        if (comNameSpaces) t += e.Chaves;
        for (const char* amb : {"Pro", "Hom"}) {
            t += std::string(amb) + "Recepcionar=" + s.Url("/ws") + "\n";
            if (comNameSpaces)
                t += std::string(amb) + "NameSpace=" + ns + "\n" + amb + "XMLNameSpace=" + xmlns + "\n" + amb +
                     "SoapAction=" + WsTeste + "/acao/\n";
        }
        // The national standard's addresses come from its provider section.
        if (m.Provedor == proPadraoNacional)
            t += "[PadraoNacional]\nProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                 "\nProConsultarDFe=" + s.Url("/ws") + "\nHomConsultarDFe=" + s.Url("/ws") + "\n";
        a.UsarCidade(3550308, t);
    }

    void NovaNota(const std::string& numero) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        PreencherRps(n, numero);
        if (!Tomador.empty()) n.Tomador.IdentificacaoTomador.CpfCnpj = Tomador;
        if (TomadorExterior) {
            // (a company of Buenos Aires: its tax number, no CNPJ)
            n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
            n.Tomador.IdentificacaoTomador.InscricaoMunicipal.clear();
            n.Tomador.IdentificacaoTomador.Nif = "30712345678";
            n.Tomador.RazaoSocial = "CLIENTE DEL EXTERIOR SA";
            n.Tomador.Endereco.Endereco = "AV CORRIENTES 1234, BUENOS AIRES";
            n.Tomador.Endereco.CodigoMunicipio = "9999999";
            n.Tomador.Endereco.xMunicipio = "BUENOS AIRES";
            n.Tomador.Endereco.UF = "EX";
            n.Tomador.Endereco.CEP.clear();
            n.Tomador.Endereco.CodigoPais = 639;
            n.Tomador.Endereco.xPais = "ARGENTINA";
        }
        // Prescon numbers the note before it is sent; the national code of
        // the service is the list item and its breakdown.
        if (GetParam().Provedor == proPrescon) n.Numero = "900";
        if (GetParam().Provedor == proPadraoNacional) {
            n.Servico.ItemListaServico = "010701";
            n.Servico.CodigoTributacaoMunicipio = "001";
        }
    }

    // Runs one operation; the response it filled.
    const TNFSeWebserviceResponse& Executar(TOperacao o) {
        TREZoNFSeX& c = a.Componente;
        c.NotasFiscais().Clear();
        const TConfigGeral& g = c.Provider()->ConfigGeral();
        // The RPS the queries and the cancellation are about (a member may
        // look its data up in the list).
        if (o != opLoteAssincrono && o != opLoteSincrono && o != opUnitario && o != opSubstituicao) NovaNota("15");
        switch (o) {
            case opToken:
                // (the login the component sends first where no token is
                // kept: the last operation, the token it leaves is the city's)
                c.WebService().GerarToken.Clear();
                c.Provider()->ExecutarGerarToken();
                return c.WebService().GerarToken;
            case opDFe:
                // (by the note's key, or by an NSU where the member asks by one)
                c.ConsultarDFe(std::string("35503082212345678000195000000000000124030000000001"));
                if (c.WebService().ConsultarDFe.Erros.Texto().find("NSU não informado") != std::string::npos)
                    c.ConsultarDFe(int64_t{1});
                return c.WebService().ConsultarDFe;
            case opLoteAssincrono:
            case opLoteSincrono: {
                NovaNota("15");
                if (g.MaxRpsLote > 1) NovaNota("16");
                c.EmitirLote("10", o == opLoteAssincrono ? mdLoteAssincrono : mdLoteSincrono);
                return c.WebService().Emite;
            }
            case opUnitario:
                NovaNota("15");
                c.EmitirLote("10", mdGerarNFSe);
                return c.WebService().Emite;
            case opSituacao: c.ConsultarSituacao("123456", "10"); return c.WebService().ConsultaSituacao;
            case opLote: c.ConsultarLoteRps("123456", "10"); return c.WebService().ConsultaLoteRps;
            case opPorRps: c.ConsultarPorRps("15", "1", "1", "CV900"); return c.WebService().ConsultaNFSeporRps;
            case opPorNumero:
            case opFaixa:
            case opPrestado:
            case opTomado:
            case opPorChave: {
                TInfConsultaNFSe& i = *c.WebService().ConsultaNFSe.InfConsultaNFSe;
                i = TInfConsultaNFSe();
                i.tpConsulta = o == opPorNumero ? tcPorNumero
                               : o == opPorChave ? tcPorChave
                               : o == opFaixa   ? tcPorFaixa
                               : o == opPrestado ? tcServicoPrestado
                                                 : tcServicoTomado;
                // A query by number or range names numbers, one of services
                // the period (the schemas take one or the other).
                if (o == opPorNumero || o == opFaixa) {
                    i.NumeroIniNFSe = "900";
                    i.NumeroFinNFSe = o == opFaixa ? "910" : "900";
                }
                i.DataInicial = rtl::EncodeDate(2024, 3, 1);
                i.DataFinal = rtl::EncodeDate(2024, 3, 31);
                i.SerieNFSe = "1";
                i.NumeroLote = "10";
                i.CodVerificacao = "CV900";
                i.CadEconomico = "12345678";
                i.CodServico = "0107";
                i.CNPJCPFTomador = "11222333000181";
                i.CNPJCPFPrestador = "12345678000195";
                i.IMPrestador = "12345678";
                // (the national key's 50 digits; Infisc's own key has 39)
                i.ChaveNFSe = "35503082212345678000195000000000000124030000000001";
                if (GetParam().Provedor == proInfisc) i.ChaveNFSe.resize(39);
                c.ConsultarComFiltro();
                return c.WebService().ConsultaNFSe;
            }
            case opCancelamento:
            case opSubstituicao: {
                TInfCancelamento k;
                k.NumeroNFSe = "900";
                k.SerieNFSe = "1";
                k.ChaveNFSe = "CV900";
                k.CodVerificacao = "CV900";
                k.CodCancelamento = "1";
                k.MotCancelamento = "Erro no valor";
                k.NumeroRps = 15;
                k.SerieRps = "1";
                k.NumeroLote = "10";
                k.ValorNFSe = 100;
                k.DataEmissaoNFSe = rtl::EncodeDate(2024, 3, 2);
                k.CodMunicipio = 3550308;
                k.CNPJCPFTomador = "11222333000181";
                k.NumeroNFSeSubst = "901";
                k.SerieNFSeSubst = "1";
                k.CodServico = "0107";
                k.email = "cliente@teste.com.br";
                if (o == opCancelamento) {
                    c.SolicitarCancelamento(k);
                    return c.WebService().CancelaNFSe;
                }
                NovaNota("17");
                c.NotasFiscais().Last().NFSe().NfseSubstituida = "900";
                c.SubstituirNFSe(k);
                return c.WebService().SubstituiNFSe;
            }
        }
        return c.WebService().Emite;
    }

    // Each operation the member offers run, and f given it, its response and
    // the number of requests before it (what the member's transport does
    // not carry is left out).
    template <class F>
    void CadaOperacao(F f) {
        const std::string nome = NomeCaso(GetParam());
        const TServicosDispobilizados servicos = a.Componente.Provider()->ConfigGeral().ServicosDisponibilizados;
        for (int i = 0; i <= opToken; ++i) {
            const auto o = static_cast<TOperacao>(i);
            if (!Oferece(servicos, o) || NuncaEnvia(nome, o)) continue;
            const size_t antes = s.Recebidas().size();
            const TNFSeWebserviceResponse* r = nullptr;
            try {
                r = &Executar(o);
            } catch (const std::exception& e) {
                if (std::string(e.what()) != "Serviço não implementado para este provedor.")
                    ADD_FAILURE() << nome << " " << NomesOperacao[o] << ": " << e.what();
                continue;
            }
            f(o, r, antes);
        }
    }

    // The service an operation's message is sent as.
    static TServicoNFSe ServicoDe(TOperacao o, const TNFSeWebserviceResponse& r) {
        switch (o) {
            case opLoteAssincrono: return svRecepcionar;
            case opLoteSincrono: return svRecepcionarSincrono;
            case opUnitario: return svGerarNFSe;
            case opSituacao: return svConsultarSituacao;
            case opLote: return svConsultarLote;
            case opPorRps: return svConsultarNFSeRps;
            case opPorNumero:
            case opFaixa:
            case opPrestado:
            case opTomado:
            case opPorChave: return static_cast<const TNFSeConsultaNFSeResponse&>(r).Metodo;
            case opCancelamento: return svCancelarNFSe;
            case opSubstituicao: return svSubstituirNFSe;
            case opToken: return svGerarToken;
            case opDFe: return svConsultarDFe;
        }
        return svRecepcionar;
    }

    // The schema the member names for the operation's message, where the
    // installation carries it ("" otherwise).
    std::string SchemaDe(TOperacao o, const TNFSeWebserviceResponse& r) {
        IREZoNFSeXProvider& p = *a.Componente.Provider();
        const TConfigSchemas& cs = p.ConfigSchemas();
        if (!cs.Validar) return {};
        if (auto* b = dynamic_cast<TREZoNFSeXProvider*>(&p); b && !b->SchemasDisponiveis) return {};
        const TServicoNFSe sv = ServicoDe(o, r);
        const std::string& nome = cs.SchemaDe(sv);
        if (nome.empty() || nome == "***") return {};
        const std::string arquivo = p.ObterPastaSchemas() + nome;
        return rtl::FileExists(arquivo) ? arquivo : std::string();
    }

    TServidorCidade s;
    TAmbienteNFSe a{"todos-" + NomeCaso(GetParam())};
    // The taker's CPF/CNPJ of the notes (empty: PreencherRps's).
    std::string Tomador;
    // Whether the notes' taker is abroad.
    bool TomadorExterior = false;
};

// One check run beside the others: what it says when it fails.
struct TConferencia {
    std::string Descricao;
    std::function<std::string()> Rodar;   // "" when it passes
};

TEST_P(TodosOsMembros, Mensagens) {
    const TMembroTabela& m = GetParam();
    const std::string nome = NomeCaso(m);
    ASSERT_TRUE(TREZoNFSeXProviderManager::ClasseRegistrada(m.Classe)) << m.Classe;
    Cidade(m);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    const std::string area = "nfse/" + nome;
    const std::string ca = a.Pasta + "/ca.pem";
    std::vector<TConferencia> conferencias;
    // The messages of each schema: the operation, the message, the message
    // as it stands in the envelope.
    struct TValidacao {
        std::string Operacao, Mensagem, NoEnvelope;
    };
    std::map<std::string, std::vector<TValidacao>> validacoes;
    int enviadas = 0;
    CadaOperacao([&](TOperacao o, const TNFSeWebserviceResponse* r, size_t antes) {
        const std::string op = NomesOperacao[o];
        const auto recebidas = s.Recebidas();
        std::string erros = r->Erros.Texto();
        for (const char* codigo : {"X800", "X801"})
            EXPECT_EQ(erros.find(codigo), std::string::npos) << nome << " " << op << ": " << erros.substr(0, 400);
        if (recebidas.size() == antes) {
            // Refused before sending: only for what the member's transport does not carry.
            EXPECT_NE(erros.find("não implementado"), std::string::npos) << nome << " " << op << " sent nothing: " << erros.substr(0, 300);
            return;
        }
        ++enviadas;
        const std::string mensagem = r->ArquivoEnvio;
        const std::string arqMensagem = rtl::teste::GuardarAmostra(area, op + "-mensagem.xml", mensagem);
        // The request that carries the message (a member that asks for a
        // token or opens a session sends that first).
        std::string corpo = recebidas.back().Corpo;
        {
            const std::string semDeclaracao = rtl::Trim(RemoverDeclaracaoXml(mensagem));
            const std::string inicio = semDeclaracao.substr(0, std::min<size_t>(semDeclaracao.size(), 40));
            for (size_t k = antes; k < recebidas.size(); ++k) {
                const std::string& c = recebidas[k].Corpo;
                if ((!inicio.empty() && c.find(inicio) != std::string::npos) ||
                    (!inicio.empty() && c.find(xml::EscapeText(inicio)) != std::string::npos) ||
                    !DocumentosCarregados(c).empty()) {
                    corpo = c;
                    break;
                }
            }
        }
        const std::string arqEnvio = rtl::teste::GuardarAmostra(area, op + "-envio.txt", corpo);
        const std::string texto = rtl::Trim(mensagem);
        if (texto.empty() || texto[0] != '<') return;   // JSON or a text file
        // A member whose message is a list of elements (the parameters of
        // its call) is read as their sequence.
        std::unique_ptr<xml::TXmlDocument> doc;
        std::string arqDocumento = arqMensagem;
        try {
            doc = std::make_unique<xml::TXmlDocument>(xml::TXmlDocument::Parse(mensagem));
        } catch (const std::exception&) {
            try {
                const std::string lista = "<lista>" + RemoverDeclaracaoXml(mensagem) + "</lista>";
                doc = std::make_unique<xml::TXmlDocument>(xml::TXmlDocument::Parse(lista));
                arqDocumento = rtl::teste::GuardarAmostra(area, op + "-mensagem-lista.xml", lista);
            } catch (const std::exception& e) {
                ADD_FAILURE() << nome << " " << op << ": message not well formed: " << e.what() << "\n"
                              << mensagem.substr(0, 400);
                return;
            }
        }
        // The message as it stands in the envelope, as a document of its
        // own (a member may leave the declarations of its prefixes to the
        // envelope).
        std::string noEnvelope;
        try {
            const xml::TXmlDocument d = xml::TXmlDocument::Parse(corpo);
            // (a prefix the message leaves undeclared stays in its name)
            std::string local = doc->Root().LocalName();
            local = local.substr(local.find(':') + 1);
            const xml::TXmlNode m = d.Root().LocalName() == local ? d.Root() : d.Root().Find(local);
            if (m) noEnvelope = rtl::teste::GuardarAmostra(area, op + "-no-envelope.xml", m.StandaloneXml());
        } catch (const std::exception&) {
        }
        // SimplISS 1.00 sends its message under a root of its service's own
        // (the schema's root, in the service's namespace, with the same
        // content): what the schema describes is that root in the layout's
        // namespace.
        if (m.Provedor == proSimplISS && m.Versao == ve100 && !noEnvelope.empty()) {
            std::string t = rtl::ReadFileBytes(noEnvelope);
            const std::string raizSis = "sis:" + doc->Root().LocalName().substr(doc->Root().LocalName().find(':') + 1);
            t = rtl::StringReplace(t, "<" + raizSis + " ", "<nfse:" + raizSis.substr(4) + " ", rtl::rfReplaceAll);
            t = rtl::StringReplace(t, "</" + raizSis + ">", "</nfse:" + raizSis.substr(4) + ">", rtl::rfReplaceAll);
            noEnvelope = rtl::teste::GuardarAmostra(area, op + "-no-layout.xml", t);
        }
        if (const std::string schema = SchemaDe(o, *r); !schema.empty() && arqDocumento == arqMensagem)
            validacoes[schema].push_back({op, arqMensagem, noEnvelope});
        const std::vector<TAssinaturaMensagem> assinaturas = AssinaturasDe(doc->Root());
        if (assinaturas.empty()) return;
        const std::string ids = AtributosId(doc->Root());
        const std::string raiz = doc->Root().LocalName();
        // Where the signatures travel: in the envelope itself when the
        // message is part of it as XML (checked where they stand, and a
        // signature of the whole message on the message as the receiver
        // takes it out), else in the document the request carries as text.
        std::string envelope, retirado, carregado, escopo;
        bool corpoXml = false;
        try {
            const xml::TXmlDocument d = xml::TXmlDocument::Parse(corpo);
            corpoXml = true;
            xml::TXmlNode corpoSoap = d.Root().LocalName() == "Envelope" ? d.Root().Child("Body") : d.Root();
            if (corpoSoap && ContarAssinaturas(corpoSoap) >= static_cast<int>(assinaturas.size())) {
                envelope = arqEnvio;
                if (d.Root().LocalName() == "Envelope") escopo = "Body";
                const xml::TXmlNode m = corpoSoap.LocalName() == raiz ? corpoSoap : corpoSoap.Find(raiz);
                if (m) retirado = rtl::teste::GuardarAmostra(area, op + "-retirado.xml", m.StandaloneXml());
            }
        } catch (const std::exception&) {
        }
        if (envelope.empty()) {
            std::vector<std::string> carregados = DocumentosCarregados(corpo);
            if (carregados.empty() && !corpoXml) {
                if (std::string t = TrechoDoCorpo(corpo, raiz); !t.empty()) carregados.push_back(t);
            }
            if (carregados.empty()) {
                ADD_FAILURE() << nome << " " << op << ": the message's signatures are not in what was sent: " << corpo.substr(0, 300);
                return;
            }
            carregado = rtl::teste::GuardarAmostra(area, op + "-carregado.xml", carregados.front());
            try {
                const xml::TXmlDocument d = xml::TXmlDocument::Parse(carregados.front());
                EXPECT_EQ(ContarAssinaturas(d.Root()), static_cast<int>(assinaturas.size()))
                    << nome << " " << op << ": signatures lost on the way";
            } catch (const std::exception&) {
            }
        }
        for (int k = 1; k <= static_cast<int>(assinaturas.size()); ++k) {
            const TAssinaturaMensagem& as = assinaturas[static_cast<size_t>(k - 1)];
            const std::string qual = op + ": signature " + std::to_string(k);
            // A signature of the whole document (URI="") verifies only on the
            // document it was made on: on the message alone and on the
            // message as the receiver takes it out of the envelope.
            conferencias.push_back({qual + " alone", [=] {
                                        std::string saida;
                                        return AssinaturaConfere(arqDocumento, ids, ca, k, "", &saida) ? std::string()
                                                                                                       : saida;
                                    }});
            std::string onde = carregado, dentro;
            if (!envelope.empty()) {
                onde = envelope, dentro = escopo;
                // The whole message is signed as the receiver takes it out of
                // the envelope: its one signature there is this one.
                if (as.Uri.empty()) onde = retirado, dentro = "";
            }
            if (onde.empty()) {
                ADD_FAILURE() << nome << " " << qual << ": the message's root is not in the envelope";
                continue;
            }
            conferencias.push_back({qual + " as sent", [=] {
                                        std::string saida;
                                        return AssinaturaConfere(onde, ids, ca, k, dentro, &saida) ? std::string()
                                                                                                      : saida;
                                    }});
        }
    });
    EXPECT_GT(enviadas, 0) << m.Classe << " sent nothing";
    // Each schema's messages in one run of xmllint (a message that leaves
    // its prefixes to the envelope is read as it stands there).
    for (const auto& [schema, lista] : validacoes)
        conferencias.push_back({"messages against " + schema, [schema, lista, nome] {
                                    std::vector<std::string> arquivos;
                                    for (const TValidacao& v : lista) arquivos.push_back(v.Mensagem);
                                    std::string saida;
                                    const std::set<std::string> ruins = InvalidosNoSchema(arquivos, schema, saida);
                                    std::vector<std::string> outra;
                                    for (const TValidacao& v : lista)
                                        if (ruins.count(v.Mensagem) && !v.NoEnvelope.empty()) outra.push_back(v.NoEnvelope);
                                    std::string saida2;
                                    const std::set<std::string> ruins2 = InvalidosNoSchema(outra, schema, saida2);
                                    std::string falhas;
                                    for (const TValidacao& v : lista)
                                        if (ruins.count(v.Mensagem) && (v.NoEnvelope.empty() || ruins2.count(v.NoEnvelope)))
                                            falhas += v.Operacao + " ";
                                    return falhas.empty() ? std::string() : falhas + "invalid:\n" + saida;
                                }});
    // The outside programs, a few at a time.
    std::vector<std::future<std::string>> resultados;
    for (const TConferencia& c : conferencias) resultados.push_back(std::async(std::launch::async, c.Rodar));
    for (size_t i = 0; i < conferencias.size(); ++i) {
        const std::string falha = resultados[i].get();
        EXPECT_TRUE(falha.empty()) << nome << " " << conferencias[i].Descricao << ": " << falha.substr(0, 400);
    }
}


// Every member whose messages carry the ABRASF layout's version 2.04, each
// message of every operation it offers, to a taker of the city and to one
// abroad: valid by xmllint against the schema the program checks it against
// before sending it (its own, or the installed ABRASF 2.04 edition for those
// of the plain layout); and a member that sends its messages unchecked in
// the layout's namespace has some that the ABRASF 2.04 schema refuses (its
// own departures from the layout), else it is to be checked against it.
TEST_P(TodosOsMembros, LeiauteABRASF204) {
    const TMembroTabela& m = GetParam();
    const std::string nome = NomeCaso(m);
    Cidade(m);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    if (a.Componente.Provider()->ConfigWebServices().VersaoDados != "2.04") GTEST_SKIP() << "not of the layout 2.04";
    const std::string abrasf = std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/ABRASF/2.04/nfse_v2-04.xsd";
    // (by schema, the files and their operations; "" for those sent unchecked)
    std::map<std::string, std::vector<std::string>> porSchema;
    std::map<std::string, std::string> operacoes;
    for (const bool exterior : {false, true}) {
        TomadorExterior = exterior;
        CadaOperacao([&](TOperacao o, const TNFSeWebserviceResponse* r, size_t) {
            const std::string op = std::string(NomesOperacao[o]) + (exterior ? " (tomador no exterior)" : "");
            const std::string schema = SchemaDe(o, *r);
            // (the address abroad of a schema of the member's own is its
            // own: GISS's asks for values the layout's has not)
            if (exterior && !schema.empty() && schema != abrasf) return;
            EXPECT_EQ(r->Erros.Texto().find("X800"), std::string::npos) << nome << " " << op << ": "
                                                                          << r->Erros.Texto().substr(0, 400);
            const std::string& mensagem = r->ArquivoEnvio;
            if (rtl::Trim(mensagem).rfind("<", 0) != 0) return;
            if (schema.empty()) {
                try {
                    if (xml::TXmlDocument::Parse(mensagem).Root().NamespaceURI() != NsAbrasf) return;
                } catch (const std::exception&) {
                    return;
                }
            }
            const std::string arquivo = rtl::teste::GuardarAmostra(
                "nfse/" + nome + "/abrasf204", std::string(NomesOperacao[o]) + (exterior ? "-exterior" : "") + ".xml",
                mensagem);
            porSchema[schema].push_back(arquivo);
            operacoes[arquivo] = op;
        });
    }
    for (const auto& [schema, arquivos] : porSchema) {
        std::string saida;
        const std::set<std::string> ruins = InvalidosNoSchema(arquivos, schema.empty() ? abrasf : schema, saida);
        if (!schema.empty())
            for (const std::string& ruim : ruins)
                ADD_FAILURE() << nome << " " << operacoes[ruim] << " invalid against " << schema << ":\n"
                              << saida.substr(0, 1500);
        EXPECT_FALSE(schema.empty() && ruins.empty())
            << nome << ": every message is valid against " << abrasf << ", yet none is checked against it";
    }
}

// A city section with the addresses alone (an empty provider section): the
// member either refuses before building, naming the keys it needs, or sends
// messages and envelopes whose namespaces and actions stand without them.
TEST_P(TodosOsMembros, SemNameSpacesNaTabela) {
    const TMembroTabela& m = GetParam();
    const std::string nome = NomeCaso(m);
    if (m.Provedor == proPadraoNacional) GTEST_SKIP() << "its addresses and namespaces are the program's";
    Cidade(m, false);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    CadaOperacao([&](TOperacao o, const TNFSeWebserviceResponse* r, size_t antes) {
        const std::string op = NomesOperacao[o];
        const std::string erros = r->Erros.Texto();
        const auto recebidas = s.Recebidas();
        if (erros.find("X011") != std::string::npos) {
            EXPECT_EQ(recebidas.size(), antes) << nome << " " << op << ": refused and sent";
            EXPECT_NE(erros.find("Parâmetros › Fiscal › NFS-e"), std::string::npos) << erros;
            return;
        }
        for (const char* codigo : {"X800", "X801"})
            EXPECT_EQ(erros.find(codigo), std::string::npos) << nome << " " << op << ": " << erros.substr(0, 300);
        for (size_t k = antes; k < recebidas.size(); ++k) {
            const std::string acao = TServidorCidade::AcaoDe(recebidas[k]);
            EXPECT_FALSE(!acao.empty() && (acao[0] == '/' || acao[0] == '#'))
                << nome << " " << op << ": SOAP action without its base: " << acao;
            const std::string& corpo = recebidas[k].Corpo;
            if (rtl::Trim(corpo).rfind("<", 0) != 0) continue;
            const std::string arquivo = rtl::teste::GuardarAmostra("nfse/" + nome, op + "-sem-namespaces.xml", corpo);
            const std::string log = arquivo + ".txt";
            std::system(("xmllint --noout '" + arquivo + "' >'" + log + "' 2>&1").c_str());
            const std::string saida = rtl::ReadFileBytes(log);
            // No namespace left empty, or a path without the base the table
            // would give (a prefix a member leaves undeclared, or a relative
            // name, by its own rule is not this test's).
            for (const char* falta : {"Empty XML namespace", "xmlns: URI /"})
                EXPECT_EQ(saida.find(falta), std::string::npos) << nome << " " << op << ": " << saida.substr(0, 300);
        }
    });
}

// Each member's reader reads its own RPS's amounts by the layout's form:
// the first amount of the service (100,00) given as a text that is no
// amount of the layout is refused naming its element, never read as 0, as
// a negative value or as another number.
TEST_P(TodosOsMembros, UmValorIlegivelDoRpsEhRecusado) {
    const TMembroTabela& m = GetParam();
    Cidade(m);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    NovaNota("51");
    std::string rps;
    try {
        rps = a.Escrever(a.Componente.NotasFiscais().Last().NFSe());
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no RPS of its own: " << e.what();
    }
    try {
        if (a.Ler(rps)->Servico.Valores.ValorServicos != rtl::Currency(100))
            GTEST_SKIP() << "its reader does not read its RPS's service value";
    } catch (const std::exception& e) {
        GTEST_SKIP() << "its reader does not read its own RPS: " << e.what();
    }
    // The first element whose whole text is the amount 100.
    xml::TXmlDocument d;
    try {
        d = xml::TXmlDocument::Parse(rps);
    } catch (const std::exception&) {
        GTEST_SKIP() << "an RPS that is not XML";
    }
    std::string elemento;
    std::function<void(const xml::TXmlNode&)> procurar = [&](const xml::TXmlNode& n) {
        for (xml::TXmlNode f = n.FirstChild(); f && elemento.empty(); f = f.NextSibling()) {
            const std::string t = rtl::Trim(f.Text());
            if (!f.FirstChild() && std::regex_match(t, std::regex("100([.,]0+)?"))) elemento = f.LocalName();
            else procurar(f);
        }
    };
    procurar(d.Root());
    ASSERT_FALSE(elemento.empty()) << rps.substr(0, 400);
    const std::regex valor("(<(?:[A-Za-z0-9_]+:)?" + elemento + "(?: [^>]*)?>)\\s*100(?:[.,]0+)?\\s*(</)");
    ASSERT_TRUE(std::regex_search(rps, valor)) << elemento;
    for (const char* ruim : {"abc", "1.234,56", "-100.00", "1e2", "100.00.00"}) {
        SCOPED_TRACE(std::string(elemento) + " " + ruim);
        std::smatch achado;
        std::regex_search(rps, achado, valor);
        const std::string texto = achado.prefix().str() + achado[1].str() + ruim + achado[2].str() + achado.suffix().str();
        std::string erro;
        try {
            a.Ler(texto);
        } catch (const ENFSeLeitura& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, "Valor inválido em " + elemento + ": '" + ruim + "'");
    }
}

// The taker's CPF/CNPJ as it is, through the member's emission: a CNPJ of
// digits and a CPF go in its message; a CNPJ with letters goes with its
// letters where the member's layout takes them (ABRASF's fourteen
// characters), otherwise the RPS is refused naming the taker and nothing is
// sent; never as its digits alone, a CPF that is another person's.
TEST_P(TodosOsMembros, ODocumentoDoTomadorVaiComoEh) {
    const TMembroTabela& m = GetParam();
    const std::string nome = NomeCaso(m);
    Cidade(m);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    const TServicosDispobilizados servicos = a.Componente.Provider()->ConfigGeral().ServicosDisponibilizados;
    // (the first emission the member's transport carries)
    int operacao = -1;
    Tomador = "11222333000181";
    for (const TOperacao o : {opUnitario, opLoteSincrono, opLoteAssincrono}) {
        if (operacao >= 0 || !Oferece(servicos, o) || NuncaEnvia(nome, o)) continue;
        const size_t antes = s.Recebidas().size();
        const std::string erros = Executar(o).Erros.Texto();
        if (s.Recebidas().size() > antes || erros.find("não implementado") == std::string::npos) operacao = o;
    }
    if (operacao < 0) GTEST_SKIP() << "issues no note";
    const auto o = static_cast<TOperacao>(operacao);
    const struct {
        const char *Documento, *Digitos;
    } casos[] = {{"11222333000181", "11222333000181"}, {"12345678909", "12345678909"},
                 {"12ABC34501DE35", "123450135"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(nome) + " " + c.Documento);
        Tomador = c.Documento;
        const size_t antes = s.Recebidas().size();
        const TNFSeWebserviceResponse& r = Executar(o);
        const std::string erros = r.Erros.Texto();
        const bool alfanumerico = std::string(c.Documento) != c.Digitos;
        const std::string mensagem = r.ArquivoEnvio;
        if (alfanumerico && s.Recebidas().size() == antes) {
            EXPECT_NE(erros.find("O CNPJ 12.ABC.345/01DE-35 do tomador é alfanumérico"), std::string::npos) << erros;
            EXPECT_EQ(mensagem.find(c.Digitos), std::string::npos) << "built though refused";
            continue;
        }
        EXPECT_EQ(erros.find("alfanumérico"), std::string::npos) << erros;
        ASSERT_GT(s.Recebidas().size(), antes) << erros.substr(0, 300);
        if (mensagem.find("11222333000181") == std::string::npos && std::string(c.Documento) == "11222333000181")
            GTEST_SKIP() << "its message does not carry the taker's document as text";
        EXPECT_NE(mensagem.find(c.Documento), std::string::npos) << mensagem.substr(0, 600);
        if (alfanumerico) {
            EXPECT_EQ(mensagem.find("00" + std::string(c.Digitos)), std::string::npos) << "a CPF of its digits";
        }
    }
}

// The city answered, with what no member can read (a proxy's page cut
// short, in the envelope or bare): each operation the member offers tells
// that the answer could not be read, never a connection failure, and keeps
// nothing of it (no note confirmed, no NFS-e file).
TEST_P(TodosOsMembros, UmaRespostaIlegivelNaoEhFalhaDeConexao) {
    const TMembroTabela& m = GetParam();
    const std::string nome = NomeCaso(m);
    Cidade(m);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    const std::string pagina = "<html><body>Servico em manutencao & <b>volte";
    for (const bool envelope : {true, false}) {
        SCOPED_TRACE(envelope ? "no envelope" : "sem envelope");
        for (const char* metodo : {"POST", "GET", "PUT", "DELETE"})
            s.Rota(metodo, "*", [envelope, pagina](const TRequisicaoTeste&) {
                return envelope ? TServidorCidade::Soap11(xml::EscapeText(pagina))
                                : TServidorCidade::Texto(pagina, "text/html");
            });
        int lidas = 0;
        CadaOperacao([&](TOperacao o, const TNFSeWebserviceResponse* r, size_t antes) {
            const std::string op = NomesOperacao[o];
            if (s.Recebidas().size() == antes) return;   // refused before sending: not this test's
            ++lidas;
            const std::string erros = r->Erros.Texto();
            EXPECT_FALSE(r->Sucesso) << nome << " " << op << ": " << erros << "\n" << r->ArquivoRetorno.substr(0, 300);
            EXPECT_FALSE(r->Erros.Empty()) << nome << " " << op;
            EXPECT_EQ(erros.find("Erro de Conexão"), std::string::npos) << nome << " " << op << ": " << erros;
            EXPECT_EQ(erros.find("X999"), std::string::npos) << nome << " " << op << ": " << erros;
            TNotasFiscais& notas = a.Componente.NotasFiscais();
            for (int i = 0; i < notas.Count(); ++i)
                EXPECT_FALSE(notas[i].Confirmada) << nome << " " << op << ": a note confirmed from the page";
        });
        if (lidas == 0) GTEST_SKIP() << "sends nothing without its own prerequisites";
    }
    for (const std::string& f : a.Arquivos("-nfse.xml"))   // the notes' folder (not the exchanges kept)
        EXPECT_EQ(f.find("/Notas/"), std::string::npos) << nome << ": an NFS-e file from the page: " << f;
}

// The issuer's credentials as the parameters window's NFS-e page labels
// them, each a value of its own: one with an accent, a space, an ampersand
// and a plus (what an escaping, a transliteration or an encoding changes),
// the other of the same length (what it changes, where no form of it is
// found, shows in the requests without moving their parts), and a plain one
// for a member that takes no such characters.
struct TCredencialTeste {
    const char* Rotulo;
    std::string TEmitenteConfNFSe::*Campo;
    const char* Valor;
    const char* Outro;
    const char* Simples;
    bool Segredo;   // never kept in a file
};
const TCredencialTeste Credenciais[] = {
    {"Usuário", &TEmitenteConfNFSe::WSUser, "usuário+71 &q", "usuário+72 &r", "usuario71q", false},
    {"Senha", &TEmitenteConfNFSe::WSSenha, "senhã+71 &w", "senhã+72 &x", "senha71w", true},
    {"Chave Digital", &TEmitenteConfNFSe::WSChaveAcesso, "chave-açesso+71 &e", "chave-açesso+72 &f", "chaveacesso71e", true},
    {"Chave de Autorização", &TEmitenteConfNFSe::WSChaveAutoriz, "chave-autorização+71 &t", "chave-autorização+72 &u",
     "chaveautorizacao71t", true},
    {"Frase Secreta", &TEmitenteConfNFSe::WSFraseSecr, "frase-ação+71 &y", "frase-ação+72 &z", "frase71y", true},
};

// ---------------------------------------------------------------------------
// The forms a value takes in what a writer sends, each written here from
// its own rule.

// The code points of a UTF-8 text.
std::vector<unsigned> CodigosDe(std::string_view t) {
    std::vector<unsigned> r;
    for (size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned v = n == 1 ? c : c & (n == 4 ? 0x07u : n == 3 ? 0x0Fu : 0x1Fu);
        for (size_t k = 1; k < n && i + k < t.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3Fu);
        r.push_back(v);
        i += n;
    }
    return r;
}
std::string Utf8(unsigned v) {
    std::string r;
    if (v < 0x80) r += static_cast<char>(v);
    else if (v < 0x800) r += static_cast<char>(0xC0 | (v >> 6)), r += static_cast<char>(0x80 | (v & 0x3F));
    else
        r += static_cast<char>(0xE0 | (v >> 12)), r += static_cast<char>(0x80 | ((v >> 6) & 0x3F)),
            r += static_cast<char>(0x80 | (v & 0x3F));
    return r;
}
// Each code point through f.
template <class F>
std::string CadaCodigo(std::string_view t, F f) {
    std::string r;
    for (const unsigned v : CodigosDe(t)) r += f(v);
    return r;
}
// The Portuguese letters without their accents.
std::string SemAcentos(std::string_view t) {
    static const std::map<unsigned, char> base = {
        {0xE1, 'a'}, {0xE0, 'a'}, {0xE2, 'a'}, {0xE3, 'a'}, {0xE9, 'e'}, {0xEA, 'e'}, {0xED, 'i'}, {0xF3, 'o'},
        {0xF4, 'o'}, {0xF5, 'o'}, {0xFA, 'u'}, {0xFC, 'u'}, {0xE7, 'c'}, {0xC1, 'A'}, {0xC0, 'A'}, {0xC2, 'A'},
        {0xC3, 'A'}, {0xC9, 'E'}, {0xCA, 'E'}, {0xCD, 'I'}, {0xD3, 'O'}, {0xD4, 'O'}, {0xD5, 'O'}, {0xDA, 'U'},
        {0xC7, 'C'}};
    return CadaCodigo(t, [](unsigned v) {
        const auto i = base.find(v);
        return i != base.end() ? std::string(1, i->second) : Utf8(v);
    });
}
std::string Maiusculas(std::string_view t) {
    return CadaCodigo(t, [](unsigned v) {
        if (v >= 'a' && v <= 'z') return Utf8(v - 32);
        if (v >= 0xE0 && v <= 0xFE && v != 0xF7) return Utf8(v - 32);
        return Utf8(v);
    });
}
std::string Latin1(std::string_view t) {
    return CadaCodigo(t, [](unsigned v) { return std::string(1, static_cast<char>(v < 256 ? v : '?')); });
}
std::string EscapeXml(std::string_view t) {
    std::string r;
    for (const char c : t) r += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return r;
}
// Beyond ASCII as character references: "&#231;", "&#xE7;", "&#xe7;".
std::string Referencias(std::string_view t, const char* formato) {
    return CadaCodigo(t, [formato](unsigned v) {
        if (v < 0x80) return Utf8(v);
        char b[16];
        std::snprintf(b, sizeof b, formato, v);
        return std::string(b);
    });
}
// Percent-encoding of the bytes beyond the unreserved ones, the space as
// "%20" or "+", the hex digits in either case.
std::string PorcentoDe(std::string_view bytes, bool mais, bool maiusculas) {
    std::string r;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') r += ch;
        else if (c == ' ' && mais) r += '+';
        else {
            char b[8];
            std::snprintf(b, sizeof b, maiusculas ? "%%%02X" : "%%%02x", c);
            r += b;
        }
    }
    return r;
}
// JSON's escapes of what lies beyond ASCII.
std::string EscapeJson(std::string_view t, bool maiusculas) {
    return CadaCodigo(t, [maiusculas](unsigned v) {
        if (v < 0x80) return Utf8(v);
        char b[16];
        std::snprintf(b, sizeof b, maiusculas ? "\\u%04X" : "\\u%04x", v);
        return std::string(b);
    });
}

struct TForma {
    std::string Nome, Bytes;
};

// Every form of a value a writer may send: the value as typed, without its
// accents, in capitals (a hash of the password in capitals), in Latin-1;
// each of those XML-escaped once and twice, as character references,
// percent-encoded and JSON-escaped; and the MD5, SHA-1 and SHA-256 of each
// base, in hex of either case or Base64. (A form inside Base64, as a basic
// login carries it, is found by reading the wire's Base64.)
std::vector<TForma> FormasDe(const std::string& v) {
    std::vector<TForma> bases = {{"como digitada", v}, {"sem acentos", SemAcentos(v)},
                                 {"em maiúsculas", Maiusculas(v)}, {"sem acentos em maiúsculas", Maiusculas(SemAcentos(v))},
                                 {"em Latin-1", Latin1(v)}};
    std::vector<TForma> r;
    auto mais = [&r](std::string nome, std::string bytes) {
        for (const TForma& f : r)
            if (f.Bytes == bytes) return;
        r.push_back({std::move(nome), std::move(bytes)});
    };
    for (const TForma& b : bases) {
        mais(b.Nome, b.Bytes);
        mais(b.Nome + ", escapada em XML", EscapeXml(b.Bytes));
        mais(b.Nome + ", escapada duas vezes em XML", EscapeXml(EscapeXml(b.Bytes)));
        for (const char* formato : {"&#%u;", "&#x%X;", "&#x%x;"}) {
            mais(b.Nome + ", em referências " + formato, Referencias(EscapeXml(b.Bytes), formato));
            mais(b.Nome + ", em referências " + formato + " escapadas", EscapeXml(Referencias(EscapeXml(b.Bytes), formato)));
        }
        for (const bool maisEspaco : {false, true})
            for (const bool maiusculas : {false, true})
                mais(b.Nome + ", codificada em URL", PorcentoDe(b.Bytes, maisEspaco, maiusculas));
        for (const bool maiusculas : {false, true}) mais(b.Nome + ", escapada em JSON", EscapeJson(b.Bytes, maiusculas));
        for (const auto& [nome, algoritmo] :
             {std::pair<const char*, rtl::THashAlgorithm>{"MD5", rtl::THashAlgorithm::MD5},
              {"SHA-1", rtl::THashAlgorithm::SHA1}, {"SHA-256", rtl::THashAlgorithm::SHA256}}) {
            const std::string h = rtl::HashBytes(algoritmo, b.Bytes);
            mais(std::string(nome) + " (hex) da " + b.Nome, rtl::HexEncode(h, false));
            mais(std::string(nome) + " (HEX) da " + b.Nome, rtl::HexEncode(h, true));
            mais(std::string(nome) + " (Base64) da " + b.Nome, rtl::Base64Encode(h));
        }
    }
    return r;
}

// What is sent, read as a city may: the bytes themselves, and what each run
// of Base64 in them holds (inflated where it is gzip), twice deep.
std::vector<std::string> LeiturasDe(const std::string& bytes, int profundidade = 2) {
    std::vector<std::string> r = {bytes};
    if (profundidade == 0) return r;
    static const std::regex base64("[A-Za-z0-9+/]{12,}={0,2}");
    for (auto i = std::sregex_iterator(bytes.begin(), bytes.end(), base64); i != std::sregex_iterator(); ++i) {
        std::string d;
        try {
            std::string t = i->str();
            t.resize(t.size() / 4 * 4);
            d = rtl::Base64Decode(t);
            if (d.size() > 2 && static_cast<unsigned char>(d[0]) == 0x1F && static_cast<unsigned char>(d[1]) == 0x8B)
                d = rtl::GzipDecompress(d);
        } catch (const std::exception&) {
            continue;
        }
        for (std::string& l : LeiturasDe(d, profundidade - 1)) r.push_back(std::move(l));
    }
    return r;
}

// The first form of the value found in the readings ("" when none is).
std::string FormaEncontrada(const std::vector<std::string>& leituras, const std::vector<TForma>& formas) {
    for (const TForma& f : formas)
        for (const std::string& l : leituras)
            if (l.find(f.Bytes) != std::string::npos) return f.Nome;
    return {};
}

// The parts of what is sent, cut at the markup's and the addresses'
// separators (a second's fraction or a number that changes its length
// moves no part).
std::vector<std::string> PartesDe(const std::string& t) {
    std::vector<std::string> r(1);
    for (const char c : t) {
        if (std::strchr(" \t\r\n<>\"'&;,?{}[]():", c)) {
            if (!r.back().empty()) r.emplace_back();
        } else r.back() += c;
    }
    return r;
}

// (a suite of its own, run as a test of its own beside the others)
class CredenciaisDoMembro : public TodosOsMembros {};

// Every operation the member offers, sent with each of the issuer's
// credentials a value of its own. A member whose requests carry one, in any
// form (a form of it found in the body, a header or the address, or, where
// none is, the requests changed when it alone changes: a cipher, a hash of
// it with other values), declares it; every credential it declares, or its
// own check asks for, emptied is refused before sending, naming the field
// as the window labels it and where it is; and no file the component keeps
// holds a form of a secret. (A member may ask for more than an operation
// carries: the login its layout requires of every call, a token's
// credentials.)
TEST_P(CredenciaisDoMembro, CadaOperacaoLevaSoAsCredenciaisQuePede) {
    const TMembroTabela& m = GetParam();
    const std::string nome = NomeCaso(m);
    Cidade(m);
    ASSERT_NE(a.Componente.Provider(), nullptr) << m.Classe;
    auto* provedor = dynamic_cast<TREZoNFSeXProvider*>(a.Componente.Provider());
    ASSERT_NE(provedor, nullptr) << m.Classe;
    TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
    struct TEnvio {
        bool Enviado = false;
        std::string Requisicoes, Erros;
    };
    struct TConferenciaDesligada {
        TConferenciaDesligada() { TREZoNFSeXProvider::ConferenciaDeCredenciais = false; }
        ~TConferenciaDesligada() { TREZoNFSeXProvider::ConferenciaDeCredenciais = true; }
    };
    // The values of one run: a credential each, the plain ones or the
    // marked ones, those of `trocas` changed.
    bool simples = false;
    using TTrocas = std::map<const TCredencialTeste*, std::string>;
    auto valores = [&](const TTrocas& trocas) {
        for (const TCredencialTeste& c : Credenciais) {
            const auto t = trocas.find(&c);
            e.*c.Campo = t != trocas.end() ? t->second : simples ? c.Simples : c.Valor;
        }
    };
    // The value of the same length that replaces a credential's.
    auto outro = [&](const TCredencialTeste& c) {
        if (!simples) return std::string(c.Outro);
        std::string t = c.Simples;
        t.back() = t.back() == 'z' ? 'y' : 'z';
        return t;
    };
    std::vector<std::string> falhas, naoComparadas;
    int enviadas = 0;
    CadaOperacao([&](TOperacao o, const TNFSeWebserviceResponse* r, size_t) {
        const std::string op = NomesOperacao[o];
        const unsigned declaradas = provedor->CredenciaisDoPedido(ServicoDe(o, *r));
        // The operation run again: what went to the city, every request in
        // order.
        auto enviar = [&](const TTrocas& trocas) {
            valores(trocas);
            a.Componente.WebService().GerarToken.Token = "token-teste";
            TEnvio envio;
            const size_t antes = s.Recebidas().size();
            try {
                envio.Erros = Executar(o).Erros.Texto();
            } catch (const std::exception& x) {
                envio.Erros = x.what();
            }
            const auto recebidas = s.Recebidas();
            envio.Enviado = recebidas.size() > antes;
            for (size_t k = antes; k < recebidas.size(); ++k) {
                const TRequisicaoTeste& q = recebidas[k];
                auto cabecalhos = q.Cabecalhos;
                std::sort(cabecalhos.begin(), cabecalhos.end());
                envio.Requisicoes += q.Metodo + " " + q.Caminho + "\n";
                for (const auto& [n, v] : q.Parametros) envio.Requisicoes += n + "=" + v + "\n";
                for (const auto& [n, v] : cabecalhos)   // (the connection's own ports are no request's)
                    if (n.rfind("REMOTE_", 0) != 0) envio.Requisicoes += n + ": " + v + "\n";
                envio.Requisicoes += "\n" + q.Corpo + "\n";
                for (const auto& p : q.Partes)   // (a form's parts, as its fields and files)
                    envio.Requisicoes += "-- " + p.Nome + " " + p.NomeArquivo + " " + p.ContentType + "\n" + p.Conteudo + "\n";
            }
            return envio;
        };
        const TConferenciaDesligada desligada;
        simples = false;
        TEnvio base = enviar({});
        std::string semMarcas;
        if (!base.Enviado) {
            semMarcas = base.Erros;
            simples = true;
            base = enviar({});
        }
        if (!base.Enviado) return;   // not sent for reasons of its own (not this test's)
        ++enviadas;
        const std::vector<std::string> leituras = LeiturasDe(base.Requisicoes);
        // Whether the requests change when the credentials of `trocadas`
        // alone take other values, seen twice against runs of their own
        // (what changes from one run to the next by itself, a time, a nonce,
        // a signature over them, is no credential's); none when the parts
        // themselves come and go from run to run. A run whose own parts
        // moved (a clock's second passed during it, and a hash of the
        // credential with that time with it) shows nothing either way: it
        // is run again, a few times.
        auto mudamCom = [&](const std::vector<const TCredencialTeste*>& trocadas) -> std::optional<bool> {
            TTrocas trocas;
            for (const TCredencialTeste* c : trocadas) trocas[c] = outro(*c);
            int mudancas = 0;
            for (int vez = 0; vez < 6 && mudancas < 2; ++vez) {
                const TEnvio a1 = enviar({}), b = enviar(trocas), a2 = enviar({});
                if (!b.Enviado) return false;   // (refused by the member's own check)
                const auto p1 = PartesDe(a1.Requisicoes), pb = PartesDe(b.Requisicoes), p2 = PartesDe(a2.Requisicoes);
                if (p1.size() != p2.size()) return std::nullopt;
                if (pb.size() != p1.size()) {   // a part more or less: it changed
                    ++mudancas;
                    continue;
                }
                bool mudou = false, parados = true;
                for (size_t k = 0; k < p1.size(); ++k)
                    if (p1[k] != p2[k]) parados = false;
                    else if (pb[k] != p1[k]) mudou = true;
                if (mudou) ++mudancas;
                else if (parados) return false;
            }
            return mudancas >= 2;
        };
        // The credentials the member does not ask for: a form found, else
        // the requests changing with them (all of them at once first).
        std::map<const TCredencialTeste*, std::string> levadas;
        std::vector<const TCredencialTeste*> semForma;
        for (size_t i = 0; i < std::size(Credenciais); ++i) {
            if ((declaradas >> i) & 1u) continue;
            const TCredencialTeste& c = Credenciais[i];
            if (std::string f = FormaEncontrada(leituras, FormasDe(simples ? c.Simples : c.Valor)); !f.empty())
                levadas[&c] = f;
            else semForma.push_back(&c);
        }
        if (!semForma.empty()) {
            const std::optional<bool> muda = mudamCom(semForma);
            if (!muda) naoComparadas.push_back(op);
            else if (*muda)
                for (const TCredencialTeste* c : semForma)
                    if (mudamCom({c}).value_or(false)) levadas[c] = "uma forma própria: as requisições mudam com ela";
        }
        // Those it asks for go as typed: a form without the accents typed
        // is another password to the city.
        for (size_t i = 0; i < std::size(Credenciais); ++i)
            if ((declaradas >> i) & 1u)
                for (const TForma& f : FormasDe(simples ? Credenciais[i].Simples : Credenciais[i].Valor))
                    if (f.Nome.starts_with("sem acentos") && !FormaEncontrada(leituras, {f}).empty()) {
                        falhas.push_back(nome + " " + op + " \"" + Credenciais[i].Rotulo + "\": sent changed (" + f.Nome + ")");
                        break;
                    }
        // (a member that sends only plain values: what the marked ones made
        // of its requests)
        if (simples) falhas.push_back(nome + " " + op + ": not sent with the marked credentials: " + semMarcas.substr(0, 300));
        for (const auto& [c, forma] : levadas)
            falhas.push_back(nome + " " + op + " \"" + c->Rotulo + "\": the requests carry it (" + forma +
                             "), the member does not ask for it");
        // Emptied with the check on: each one declared refused naming it;
        // those not declared sent, or refused by the member's own check
        // naming each (all of them at once first).
        auto vazias = [&](const std::vector<const TCredencialTeste*>& quais) {
            TTrocas trocas;
            for (const TCredencialTeste* c : quais) trocas[c] = "";
            TREZoNFSeXProvider::ConferenciaDeCredenciais = true;
            TEnvio v = enviar(trocas);
            TREZoNFSeXProvider::ConferenciaDeCredenciais = false;
            return v;
        };
        std::vector<const TCredencialTeste*> naoDeclaradas;
        for (size_t i = 0; i < std::size(Credenciais); ++i)
            if (!((declaradas >> i) & 1u)) naoDeclaradas.push_back(&Credenciais[i]);
        const bool todasEnviadas = naoDeclaradas.empty() || vazias(naoDeclaradas).Enviado;
        for (size_t i = 0; i < std::size(Credenciais); ++i) {
            const TCredencialTeste& c = Credenciais[i];
            const bool declarada = (declaradas >> i) & 1u;
            if (!declarada && todasEnviadas) continue;
            const std::string qual = nome + " " + op + " \"" + c.Rotulo + "\"";
            const TEnvio vazia = vazias({&c});
            if (vazia.Enviado) {
                if (declarada) falhas.push_back(qual + ": sent empty: " + vazia.Erros.substr(0, 200));
            } else if (vazia.Erros.find("\"" + std::string(c.Rotulo) + "\"") == std::string::npos ||
                       vazia.Erros.find("Parâmetros › Fiscal › NFS-e") == std::string::npos)
                falhas.push_back(qual + ": refused without naming the field: " + vazia.Erros.substr(0, 300));
        }
    });
    // No file the component kept (the exchanges, the notes) holds a secret.
    std::vector<TForma> segredos;
    for (const TCredencialTeste& c : Credenciais)
        if (c.Segredo)
            for (const char* v : {c.Valor, c.Outro, c.Simples})
                for (TForma& f : FormasDe(v)) segredos.push_back({std::string(c.Rotulo) + " " + f.Nome, std::move(f.Bytes)});
    for (const std::string& arquivo : a.Arquivos()) {
        if (arquivo.ends_with("/ca.pem")) continue;
        if (const std::string forma = FormaEncontrada(LeiturasDe(rtl::ReadFileBytes(arquivo)), segredos); !forma.empty())
            falhas.push_back(nome + ": " + arquivo.substr(a.Pasta.size()) + " keeps \"" + forma + "\"");
    }
    if (enviadas == 0) GTEST_SKIP() << "sends nothing without its own prerequisites";
    if (!naoComparadas.empty())
        std::cout << nome << ": where its requests change their parts by themselves, only the forms were looked for: "
                  << rtl::JoinStrings(naoComparadas, ", ") << "\n";
    EXPECT_EQ(falhas, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Credenciais, CredenciaisDoMembro, ::testing::ValuesIn(MembrosDaTabela()),
                         [](const ::testing::TestParamInfo<TMembroTabela>& i) { return NomeCaso(i.param); });

INSTANTIATE_TEST_SUITE_P(Tabela, TodosOsMembros, ::testing::ValuesIn(MembrosDaTabela()),
                         [](const ::testing::TestParamInfo<TMembroTabela>& i) { return NomeCaso(i.param); });

}  // namespace quarv::nfse::todos_membros
