// Every row of the city table the program ships that names a member (the
// national standard's aside), one case for each member and version, and the
// members no shipped row names whose messages take a namespace from the
// table, through a row the user writes, and every class that serves every
// version of a provider with schemas here through rows of the other
// versions a user may write (the table's default 1.00, the versions whose
// schemas the project carries): the row as it stands, the fake server's address and only the
// keys the parameters window asks for (each given the test's own value),
// then one issue; then again with every asked base typed the other way (a
// final "/" added or dropped, blanks around it). Every request that reaches
// the fake is read for its namespaces, schema locations and SOAP action (the
// messages it carries escaped or in CDATA unpacked), for the values of the
// keys the window does not ask for (each a host of its own, found however a
// member rewrites it) and for a typed base glued to a path or joined by two
// "/", and the message is checked against the schema that describes its
// layout, where the project carries one. The requests stay under
// test-output/nfse/linhas/<case>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::linhas {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

struct TLinha {
    std::string Provedor, Versao;
    int Ibge;
    bool DoUsuario;   // a row the user writes (no shipped row names the member)
    // The version the member's class is written for, where the manager
    // gives it a class of its own or its name ends with it ("" where the
    // class takes the row's).
    std::string VersaoDaClasse = {};
};

// The version a class of the manager is written for: the one it is mapped
// to, or, for a class of every version, the one its name ends with
// ("TREZoNFSeProviderGiss204": 2.04); "" for neither.
std::string VersaoDaClasse(const TREZoNFSeXProviderManager::TClasseDoProvedor& c) {
    if (c.Versao >= 0) return VersaoNFSeToStr(static_cast<TVersaoNFSe>(c.Versao));
    const std::string& n = c.Classe;
    if (n.size() > 3 && n.find_last_not_of("0123456789") == n.size() - 4)
        return n.substr(n.size() - 3, 1) + "." + n.substr(n.size() - 2);
    return {};
}

// One shipped row for each member and version, in the table's order.
std::vector<TLinha> LinhasDaTabela() {
    std::vector<TLinha> r;
    std::set<std::string> vistos;
    std::string secao, provedor, versao;
    auto fechar = [&] {
        if (secao.empty() || provedor.empty() || provedor == "PadraoNacional") return;
        const std::string v = versao.empty() ? "1.00" : versao;
        if (vistos.insert(provedor + " " + v).second) r.push_back({provedor, v, std::stoi(secao), false});
    };
    for (const std::string& bruta : rtl::SplitString(TextoServicosNFSe(), "\n")) {
        const std::string l = rtl::Trim(bruta);
        if (l.size() > 2 && l.front() == '[' && l.back() == ']') {
            fechar();
            secao = l.substr(1, l.size() - 2);
            if (secao.find_first_not_of("0123456789") != std::string::npos) secao.clear();
            provedor.clear(), versao.clear();
        } else if (l.rfind("Provedor=", 0) == 0) {
            provedor = l.substr(9);
        } else if (l.rfind("Versao=", 0) == 0) {
            versao = l.substr(7);
        }
    }
    fechar();
    // Every other class of the manager, through a row the user writes for a
    // municipality of the national standard: the provider and the version
    // its class is for (the version its name ends with where one class
    // serves every version).
    std::set<std::string> classes;
    for (const TLinha& l : r) {
        bool ok = false;
        classes.insert(TREZoNFSeXProviderManager::NomeClasse(StrToProvedor(l.Provedor), StrToVersaoNFSe(ok, l.Versao)));
    }
    for (const auto& c : TREZoNFSeXProviderManager::Classes()) {
        if (c.Provedor == proPadraoNacional) continue;
        std::string v = VersaoDaClasse(c);
        if (v.empty()) v = "1.00";
        const std::string provedor = ProvedorToStr(c.Provedor);
        std::vector<std::string> versoes;
        if (classes.insert(c.Classe).second) versoes.push_back(v);
        // A class of every version whose provider has schemas here (where the
        // row's version names the folder its messages are validated against):
        // a row of the table's default version and of each version whose
        // schemas the project carries for the provider.
        if (c.Versao < 0) {
            std::vector<std::string> comSchemas;
            for (int k = ve100; k <= ve204; ++k) {
                const std::string outra = VersaoNFSeToStr(static_cast<TVersaoNFSe>(k));
                if (rtl::DirectoryExists(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/" + provedor + "/" + outra))
                    comSchemas.push_back(outra);
            }
            if (!comSchemas.empty()) versoes.push_back("1.00");
            versoes.insert(versoes.end(), comSchemas.begin(), comSchemas.end());
        }
        for (const std::string& versao : versoes)
            if (vistos.insert(provedor + " " + versao).second) r.push_back({provedor, versao, 3539103, true});
    }
    return r;
}

// A row the user writes for each version the manager maps to a class
// besides those the shipped table has: every version for a class of every
// version, the class's own for the others.
std::vector<TLinha> LinhasDasVersoes() {
    std::set<std::string> vistos;
    for (const TLinha& l : LinhasDaTabela())
        if (!l.DoUsuario) vistos.insert(l.Provedor + " " + l.Versao);
    std::vector<TLinha> r;
    for (const auto& c : TREZoNFSeXProviderManager::Classes()) {
        if (c.Provedor == proPadraoNacional) continue;
        const std::string provedor = ProvedorToStr(c.Provedor);
        for (int v = c.Versao >= 0 ? c.Versao : ve100; v <= (c.Versao >= 0 ? c.Versao : ve204); ++v) {
            const std::string versao = VersaoNFSeToStr(static_cast<TVersaoNFSe>(v));
            if (vistos.insert(provedor + " " + versao).second)
                r.push_back({provedor, versao, 3539103, true, VersaoDaClasse(c)});
        }
    }
    return r;
}

std::string NomeCaso(const TLinha& l);
// (as gtest names a failed case)
void PrintTo(const TLinha& l, std::ostream* o) { *o << l.Provedor << " " << l.Versao << " [" << l.Ibge << "]"; }

std::string NomeCaso(const TLinha& l) {
    std::string v = l.Versao;
    v.erase(std::remove(v.begin(), v.end(), '.'), v.end());
    return l.Provedor + v;
}

// The schema of an ABRASF layout that the member's messages follow where it
// carries none of its own (below the installed Schemas folder).
const std::map<std::string, std::string>& SchemasABRASF() {
    static const std::map<std::string, std::string> m = {
        {"ISSPortoVelho200", "ABRASF/2.01/nfse_v201.xsd"},
    };
    return m;
}

// The value given to a key the window does not ask for: a host of its own
// ("http://np-pronamespace.nao-pedida.invalid/"), whose name no request may
// hold in any form, however a member rewrites the value around it.
const std::string HostNaoPedido = "nao-pedida.invalid";
std::string NaoPedida(const std::string& chave) { return "http://np-" + rtl::LowerCase(chave) + "." + HostNaoPedido + "/"; }

// The messages' namespace (the key XMLNameSpace) of the members validated
// against a published schema that declares it, where the shipped table has
// no section of the member's to carry it (the others' sections give it), by
// row ("WebISS100") or by provider (the Ginfes schemas' of ISSSJP and
// ISSFortaleza, which their cities' rows give).
const std::map<std::string, std::string>& NameSpacesDosSchemas() {
    static const std::map<std::string, std::string> m = {
        {"WebISS100", "http://www.abrasf.org.br/nfse"},
        {"ISSSJP", "http://www.ginfes.com.br"},
        {"ISSFortaleza", "http://www.ginfes.com.br"},
    };
    return m;
}

// ---------------------------------------------------------------------------
// What a request declares, read with none of the program's code

struct TDeclaracao {
    std::string Tipo, Valor;
};

std::string Desescapar(std::string t) {
    for (const auto& [de, para] : {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"},
                                   {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        t = rtl::StringReplace(t, de, para, rtl::rfReplaceAll);
    return t;
}

// The text with its entities and character references decoded, as often as
// it holds them (a message carried escaped twice).
std::string DesescaparTudo(std::string t) {
    static const std::regex numerica(R"(&#(x[0-9A-Fa-f]+|[0-9]+);)");
    for (int nivel = 0; nivel < 4; ++nivel) {
        std::string r;
        auto fim = t.cbegin();
        for (auto i = std::sregex_iterator(t.begin(), t.end(), numerica); i != std::sregex_iterator(); ++i) {
            r.append(fim, (*i)[0].first);
            const std::string n = (*i)[1].str();
            const long c = n[0] == 'x' ? std::stol(n.substr(1), nullptr, 16) : std::stol(n);
            r += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string("?");
            fim = (*i)[0].second;
        }
        r.append(fim, t.cend());
        r = Desescapar(r);
        if (r == t) break;
        t = r;
    }
    return t;
}

// The keys not asked for whose values the text carries (decoded, in any
// case, percent-encoded too): found by their host's name.
std::set<std::string> ChavesNaoPedidas(const std::string& texto) {
    std::string t = rtl::LowerCase(DesescaparTudo(texto));
    t = rtl::StringReplace(rtl::StringReplace(t, "%2d", "-", rtl::rfReplaceAll), "%2e", ".", rtl::rfReplaceAll);
    std::set<std::string> r;
    for (size_t i = t.find(HostNaoPedido); i != std::string::npos; i = t.find(HostNaoPedido, i + 1)) {
        size_t a = i;
        while (a > 0 && (std::isalnum(static_cast<unsigned char>(t[a - 1])) || t[a - 1] == '-' || t[a - 1] == '.')) --a;
        const std::string rotulo = t.substr(a, i - a);
        const size_t np = rotulo.rfind("np-");
        r.insert(np == std::string::npos ? rotulo + HostNaoPedido : rotulo.substr(np + 3, rotulo.find('.', np) - np - 3));
    }
    return r;
}

// The places where a typed base meets what a member puts after it with no
// "/" or with two ("http://x/nfsetipos.xsd", "http://x//ws"): each base
// trimmed and without its final "/", found in the text (decoded) followed by
// a letter, a digit or a second "/".
std::vector<std::string> BasesMalJuntadas(const std::string& texto, const std::set<std::string>& bases) {
    const std::string t = DesescaparTudo(texto);
    std::vector<std::string> r;
    for (std::string b : bases) {
        b = rtl::Trim(b);
        while (!b.empty() && b.back() == '/') b.pop_back();
        if (b.find("://") == std::string::npos) continue;
        for (size_t i = t.find(b); i != std::string::npos; i = t.find(b, i + 1)) {
            const size_t f = i + b.size();
            if (f >= t.size()) continue;
            const unsigned char c = static_cast<unsigned char>(t[f]);
            if (std::isalnum(c) || c == '_' || t.compare(f, 2, "//") == 0)
                r.push_back(t.substr(i, std::min<size_t>(b.size() + 30, t.size() - i)));
        }
    }
    return r;
}

// A URI with its scheme and, after "//", its host.
bool Absoluto(const std::string& v) {
    static const std::regex uri(R"(^[A-Za-z][A-Za-z0-9+.-]*:(//[^/?#:@]+|//[^/?#]*@[^/?#:]+|[^/]|/[^/]).*$)");
    return std::regex_match(v, uri);
}

// A namespace absolute, or a bare name as a service's own description may
// give it ("nfse", "issqnwebev3v2"): not empty, not a path left without its
// base ("/nfse.xsd").
bool Aceitavel(const std::string& v) {
    static const std::regex nome(R"(^[A-Za-z0-9_][^:]*$)");
    return Absoluto(v) || (std::regex_match(v, nome) && v.find_first_of("?#") == std::string::npos);
}

// The namespaces and schema locations the text declares (and those of the
// text it carries escaped, twice escaped or in CDATA) that are empty, a path
// without its base or a scheme without its host.
std::vector<TDeclaracao> DeclaracoesRuins(const std::string& texto) {
    std::vector<TDeclaracao> r;
    static const std::regex xmlns(R"re(\sxmlns(:[A-Za-z_][\w.-]*)?\s*=\s*("([^"]*)"|'([^']*)'))re");
    static const std::regex local(R"re(\s[\w.-]+:(noNamespaceS|s)chemaLocation\s*=\s*"([^"]*)")re");
    std::string t = texto;
    for (int nivel = 0; nivel < 3; ++nivel) {
        for (auto i = std::sregex_iterator(t.begin(), t.end(), xmlns); i != std::sregex_iterator(); ++i) {
            const std::string v = Desescapar((*i)[3].matched ? (*i)[3].str() : (*i)[4].str());
            if (v.empty() && !(*i)[1].matched) continue;   // the default namespace undeclared
            if (!Aceitavel(v)) r.push_back({"xmlns" + (*i)[1].str(), v});
        }
        for (auto i = std::sregex_iterator(t.begin(), t.end(), local); i != std::sregex_iterator(); ++i) {
            const std::vector<std::string> partes = rtl::SplitString(rtl::Trim((*i)[2].str()), " ");
            for (size_t k = 0; k < partes.size(); ++k)
                if (partes[k].empty() || partes[k][0] == '/' || ((*i)[1].str() == "s" && k % 2 == 0 && !Aceitavel(partes[k])))
                    r.push_back({"schemaLocation", partes[k]});
        }
        if (t.find("&lt;") == std::string::npos && t.find("&amp;lt;") == std::string::npos) break;
        t = Desescapar(t);
    }
    return r;
}

// ---------------------------------------------------------------------------

class LinhaDaTabela : public ::testing::TestWithParam<TLinha> {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        a.UsarEmitente();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.RazSocial = "EMPRESA TESTE LTDA";
        g.Emitente.InscMun = "12345678";
        g.Emitente.WSFraseSecr = "frase";
        g.Emitente.WSChaveAutoriz = "chave-autorizacao";
        g.CNPJPrefeitura = "46395000000139";
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
        a.Componente.WebService().GerarToken.Token = "token-teste";
        for (const char* metodo : {"POST", "GET"})
            s.Rota(metodo, "*", [](const TRequisicaoTeste&) {
                return TServidorCidade::Soap11("<Resposta><Mensagem>sem conteudo</Mensagem></Resposta>");
            });
    }

    // The user's row: the member where the user names it, the addresses
    // and the keys given.
    void Linha(const std::string& chaves) {
        const TLinha& l = GetParam();
        std::string t = "[" + std::to_string(l.Ibge) + "]\n";
        if (l.DoUsuario) t += "Provedor=" + l.Provedor + "\nVersao=" + l.Versao + "\n";
        t += "ProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n" + chaves;
        a.UsarCidade(l.Ibge, t);
    }

    // The row with the addresses and the keys (below); the member's
    // provider, as the row gives it, or null. `outraForma`: every base the
    // window asks for typed the other way round (its final "/" dropped or
    // added, blanks around it), those the row gives included; the bases
    // typed go to `bases`.
    IREZoNFSeXProvider* ComOQueAJanelaPede(bool outraForma = false, std::set<std::string>* bases = nullptr) {
        const TLinha& l = GetParam();
        const std::string nome = NomeCaso(l);
        Linha("");
        IREZoNFSeXProvider* p = a.Componente.Provider();
        if (!p || a.Componente.Configuracoes().Geral().xProvedor() != l.Provedor) return nullptr;
        // What the window asks for, each given a value of the test's own.
        // (a key the row already gives shows in the window with its value,
        // which the user keeps)
        const TConfigWebServices& w = p->ConfigWebServices();
        std::string chaves;
        auto forma = [&](std::string v) {
            if (!outraForma || v.find("://") == std::string::npos) return v;
            v = rtl::Trim(v);
            if (!v.empty() && v.back() == '/')
                v.pop_back();
            else
                v += "/";
            return " " + v + " ";
        };
        auto dar = [&](bool pede, const std::string& atual, const char* chave, const std::string& valor) {
            if (!pede || (!atual.empty() && !outraForma)) return;
            const std::string v = forma(atual.empty() ? valor : atual);
            if (bases) bases->insert(v);
            chaves += std::string("Pro") + chave + "=" + v + "\nHom" + chave + "=" + v + "\n";
        };
        // (the messages' namespace of a member validated against its published
        // schema is the one the schema declares, as its cities give it)
        auto xmlns = NameSpacesDosSchemas().find(nome);
        if (xmlns == NameSpacesDosSchemas().end()) xmlns = NameSpacesDosSchemas().find(l.Provedor);
        dar(w.ExigeNameSpace || (outraForma && w.LeNameSpace), w.Producao.NameSpace, "NameSpace",
            "http://servico.teste.gov.br/nfse");
        dar(w.ExigeXMLNameSpace || (outraForma && w.LeXMLNameSpace), w.Producao.XMLNameSpace, "XMLNameSpace",
            xmlns == NameSpacesDosSchemas().end() ? "http://mensagens.teste.gov.br" : xmlns->second);
        dar(w.ExigeSoapAction || (outraForma && w.LeSoapAction), w.Producao.SoapAction, "SoapAction",
            "http://acao.teste.gov.br");
        // The member's own keys it cannot do without, each a key of the row or a
        // parameter of its Params.
        std::string params = p->ConfigGeral().Params.AsString();
        for (const TChavePropria& k : w.ChavesProprias) {
            const bool dado = !rtl::Trim(k.ValorPro).empty();
            if (!(k.Exigida || (outraForma && !k.Texto)) || (dado && (!outraForma || k.Texto))) continue;
            std::string valor = k.Texto        ? "12345"
                                : k.SemEsquema ? "servico.teste.gov.br/nfse"
                                               : "http://proprio.teste.gov.br/nfse";
            if (dado) valor = rtl::Trim(k.ValorPro);
            if (!k.Texto) {
                valor = forma(k.SemEsquema ? "http://" + valor : valor);
                if (bases) bases->insert(valor);
                if (k.SemEsquema) valor = rtl::StringReplace(valor, "http://", "", rtl::rfReplaceAll);
            }
            if (k.Parametro) {
                params += (params.empty() ? "" : "|") + k.Pro + ":" + valor;
                if (k.Hom != k.Pro) params += "|" + k.Hom + ":" + valor;
            } else {
                chaves += k.Pro + "=" + valor + "\n" + k.Hom + "=" + valor + "\n";
            }
        }
        if (params != p->ConfigGeral().Params.AsString()) chaves += "Params=" + params + "\n";
        // The keys the window does not ask for and that neither the row nor its
        // provider's section gives, each a value of its own that no request may
        // carry: a member that read one would build on a key nobody was asked.
        auto marcar = [&](bool pede, const TWebserviceInfo& pro, const TWebserviceInfo& hom,
                          std::string TWebserviceInfo::*campo, const char* chave) {
            if (pede || !rtl::Trim(pro.*campo).empty() || !rtl::Trim(hom.*campo).empty()) return;
            for (const char* a : {"Pro", "Hom"}) chaves += a + std::string(chave) + "=" + NaoPedida(a + std::string(chave)) + "\n";
        };
        marcar(w.ExigeNameSpace || w.LeNameSpace, w.Producao, w.Homologacao, &TWebserviceInfo::NameSpace, "NameSpace");
        marcar(w.ExigeXMLNameSpace || w.LeXMLNameSpace, w.Producao, w.Homologacao, &TWebserviceInfo::XMLNameSpace,
               "XMLNameSpace");
        marcar(w.ExigeSoapAction || w.LeSoapAction, w.Producao, w.Homologacao, &TWebserviceInfo::SoapAction, "SoapAction");
        Linha(chaves);
        return a.Componente.Provider();
    }

    // The notes of one batch (as many RPS as the member's batch takes at
    // least), each as the note module builds it and with what a few
    // members' layouts carry besides.
    void Notas(IREZoNFSeXProvider* p) {
        const TLinha& l = GetParam();
        a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
        a.Componente.NotasFiscais().Clear();
        // As many RPS as the member's batch takes at least.
        for (int k = 0; k < std::max(1, p->ConfigGeral().MinRps); ++k) {
            TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
            teste::PreencherRpsServico(n, "15", std::to_string(l.Ibge));
            teste::PreencherTomador(n, std::to_string(l.Ibge), "SP");
            n.IdentificacaoRps.Serie = "1";
            n.OptanteSimplesNacional = snNao;
            n.IncentivadorCultural = snNao;
            n.Servico.CodigoCnae = "6201501";
            n.Servico.CodigoTributacaoMunicipio = "0107";
            n.Servico.ExigibilidadeISS = exiExigivel;
            n.Servico.MunicipioIncidencia = l.Ibge;
            n.Servico.Valores.BaseCalculo = 100;
            n.Servico.Valores.ValorIss = 5;
            n.Servico.Valores.ValorLiquidoNfse = 100;
            n.Prestador.RazaoSocial = "EMPRESA TESTE LTDA";
            n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
            n.Tomador.Contato.Email = "cliente@teste.com.br";
            TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
            item.Descricao = "Suporte";
            item.ItemListaServico = "01.07";
            item.Quantidade = 1;
            item.ValorUnitario = item.ValorTotal = item.BaseCalculo = 100;
            item.Aliquota = 5;
            n.IdentificacaoRps.Numero = std::to_string(15 + k);
            // What the note module gives every RPS, and what a few members' layouts
            // carry besides: the RPS's own date-time, the provider's address, the
            // document's model and code, the item's legal code; Prescon's number,
            // which its cities hand out through their range query.
            n.DataEmissaoRps = n.DataEmissao;
            n.Prestador.Endereco.CodigoMunicipio = std::to_string(l.Ibge);
            n.Prestador.Endereco.xMunicipio = "Municipio";
            n.Prestador.Endereco.UF = "SP";
            n.Prestador.Endereco.CEP = "01001000";
            n.Tomador.Endereco.xMunicipio = "Municipio";
            n.Tomador.Endereco.xPais = "BRASIL";
            n.Tomador.Contato.Telefone = "4733330000";
            n.ModeloNFSe = "1";
            n.cNFSe = 12345678;
            item.CodLCServ = "1";
            if (l.Provedor == "Prescon") n.Numero = std::to_string(900 + k);
        }
    }

    // Whether the member's messages are validated before they leave.
    static bool Validado(IREZoNFSeXProvider* p) {
        const auto* b = dynamic_cast<const TREZoNFSeXProvider*>(p);
        return p->ConfigSchemas().Validar && b && b->SchemasDisponiveis;
    }

    // One batch of the notes with the code `dar` sets, built, signed and
    // validated as it would be sent: what is wrong with the outcome (a code
    // the window offers must pass, one it does not must be refused naming
    // the window's field `campo` and its page), or nothing; the message
    // built goes to `mensagem`.
    std::string LoteCom(IREZoNFSeXProvider* p, const std::function<void(TNFSe&)>& dar, bool oferecido,
                        const std::string& campo, std::string& mensagem) {
        Notas(p);
        for (int i = 0; i < a.Componente.NotasFiscais().Count(); ++i) dar(a.Componente.NotasFiscais()[i].NFSe());
        a.Componente.GerarLote("10");
        const TNFSeEmiteResponse& g = a.Componente.WebService().GerarLote;
        const std::string erros = g.Erros.Texto();
        mensagem = g.ArquivoEnvio;
        if (!oferecido)
            return erros.rfind("X012 - ", 0) == 0 &&
                           erros.find("em \"" + campo + "\", em Parâmetros › Fiscal › NFS-e;") != std::string::npos
                       ? std::string()
                       : " (not offered) not refused by name: " + erros.substr(0, 300);
        return erros.empty() ? std::string() : ": " + erros.substr(0, 300);
    }

    TServidorCidade s;
    TAmbienteNFSe a{"linhas-" + NomeCaso(GetParam())};
};

TEST_P(LinhaDaTabela, EmiteComOQueAJanelaPede) {
    const TLinha& l = GetParam();
    const std::string nome = NomeCaso(l);
    for (const bool outraForma : {false, true}) {
        SCOPED_TRACE(outraForma ? "every asked base typed the other way" : "the bases as the row and the test give them");
        std::set<std::string> bases;
        IREZoNFSeXProvider* p = ComOQueAJanelaPede(outraForma, &bases);
        ASSERT_NE(p, nullptr) << nome << ": no provider " << l.Provedor;
        const size_t antes = s.Recebidas().size();
        Notas(p);
        a.Componente.EmitirLote("10");
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        const std::string erros = r.Erros.Texto();
        const auto recebidas = s.Recebidas();
        // A row of a version the member does not take is refused naming it.
        if (erros.find("X011") != std::string::npos && erros.find("a versão " + l.Versao + " do provedor") != std::string::npos) {
            EXPECT_EQ(recebidas.size(), antes) << nome << ": sent, though refused: " << erros;
            return;
        }
        // (a whole namespace typed with another final "/" is another
        // namespace, which its schema may refuse)
        for (const char* codigo : {"X010", "X011", "X800", "X801"}) {
            if (!outraForma || std::string(codigo) != "X800") {
                EXPECT_EQ(erros.find(codigo), std::string::npos) << nome << ": " << erros.substr(0, 600);
            }
        }
        const bool validacao = outraForma && erros.find("X800") != std::string::npos;
        if (!validacao) {
            ASSERT_GT(recebidas.size(), antes) << nome << " sent nothing: " << erros.substr(0, 400);
        }
        const std::string area = "nfse/linhas/" + nome + (outraForma ? "/outra-forma" : "");
        for (size_t k = antes; k < recebidas.size(); ++k) {
            const TRequisicaoTeste& q = recebidas[k];
            const size_t n = k - antes + 1;
            rtl::teste::GuardarAmostra(area, "requisicao-" + std::to_string(n) + ".txt", q.Corpo);
            const std::string acao = TServidorCidade::AcaoDe(q);
            EXPECT_FALSE(!acao.empty() && (acao[0] == '/' || acao[0] == '#' ||
                                           (acao.find("://") != std::string::npos && !Absoluto(acao))))
                << nome << ": SOAP action " << acao;
            for (const TDeclaracao& d : DeclaracoesRuins(q.Corpo))
                ADD_FAILURE() << nome << ": request " << n << " declares " << d.Tipo << "=\"" << d.Valor << "\"";
            for (const std::string& chave : ChavesNaoPedidas(q.Corpo + "\n" + acao + "\n" + q.Caminho))
                ADD_FAILURE() << nome << ": request " << n << " carries " << chave << ", which the window does not ask for";
            for (const std::string& m : BasesMalJuntadas(q.Corpo + "\n" + acao + "\n" + q.Caminho, bases))
                ADD_FAILURE() << nome << ": request " << n << " joins a typed base to its path as \"" << m << "\"";
        }
        for (const TDeclaracao& d : DeclaracoesRuins(r.ArquivoEnvio))
            ADD_FAILURE() << nome << ": the message declares " << d.Tipo << "=\"" << d.Valor << "\"";
        for (const std::string& m : BasesMalJuntadas(r.ArquivoEnvio, bases))
            ADD_FAILURE() << nome << ": the message joins a typed base to its path as \"" << m << "\"";
        if (outraForma || r.ArquivoEnvio.empty()) continue;

        // The message against the schema of its layout: the one the member
        // validates against, where the project carries it, and the ABRASF one
        // its messages follow.
        std::set<std::string> schemas;
        const TConfigSchemas& cs = p->ConfigSchemas();
        const auto* b = dynamic_cast<const TREZoNFSeXProvider*>(p);
        if (cs.Validar && b && b->SchemasDisponiveis) {
            const TServicoNFSe sv = r.ModoEnvio == mdGerarNFSe     ? svGerarNFSe
                                    : r.ModoEnvio == mdLoteSincrono ? svRecepcionarSincrono
                                                                    : svRecepcionar;
            const std::string& arquivo = cs.SchemaDe(sv);
            if (!arquivo.empty() && arquivo != "***" && rtl::FileExists(p->ObterPastaSchemas() + arquivo))
                schemas.insert(p->ObterPastaSchemas() + arquivo);
        }
        if (const auto i = SchemasABRASF().find(nome); i != SchemasABRASF().end())
            schemas.insert(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/" + i->second);
        const std::string mensagem = rtl::teste::GuardarAmostra(area, "mensagem.xml", r.ArquivoEnvio);
        // (SimplISS's message travels as a fragment of its envelope, which
        // declares its prefixes: the member validates it before it becomes one)
        if (nome == "SimplISS100") schemas.clear();
        for (const std::string& schema : schemas) {
            const std::string log = mensagem + ".xmllint.txt";
            const int rc =
                std::system(("xmllint --noout --schema '" + schema + "' '" + mensagem + "' >'" + log + "' 2>&1").c_str());
            EXPECT_EQ(rc, 0) << nome << " against " << schema << ":\n" << rtl::ReadFileBytes(log).substr(0, 800);
        }
    }
}

// The bases a user types in the window with blanks around them or a closing
// "/" are joined to the member's paths with one "/": Goiânia's messages'
// namespace and its service's action, each key typed
// "http://nfse.goiania.teste/ ".
TEST(BaseDigitada, ComBarraFinalDaUmaBarra) {
    RegistrarProvedoresNFSe();
    TAmbienteNFSe a("base-com-barra");
    a.UsarEmitente();
    TServidorCidade s;
    s.Rota("POST", "/ws", [](const auto&) { return TServidorCidade::Soap11("<GerarNfseResposta/>"); });
    a.UsarCidade(5208707, "[5208707]\nProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                              "\nProNameSpace=http://nfse.goiania.teste/ \nHomNameSpace= http://nfse.goiania.teste/"
                              "\nProXMLNameSpace=http://nfse.goiania.teste/ \nHomXMLNameSpace=http://nfse.goiania.teste/\n");
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
    teste::PreencherRpsServico(n, "15", "5208707");
    teste::PreencherTomador(n, "5208707", "GO");
    n.Servico.CodigoTributacaoMunicipio = "0107";
    a.Componente.EmitirLote("10");
    const std::string erros = a.Componente.WebService().Emite.Erros.Texto();
    ASSERT_EQ(s.Recebidas().size(), 1u) << erros;
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas()[0]), "http://nfse.goiania.teste/ws/GerarNfse");
    const std::string corpo = teste::DesescaparXml(s.Recebidas()[0].Corpo);
    EXPECT_NE(corpo.find("xmlns=\"http://nfse.goiania.teste/xsd/nfse_gyn_v02.xsd\""), std::string::npos) << corpo;
    EXPECT_EQ(corpo.find("teste//"), std::string::npos) << corpo;
}

// One RPS of the municipality, issued from the city table `tabela`: the
// errors of the emission.
std::string UmaNota(TAmbienteNFSe& a, int ibge, const char* uf, const std::string& tabela) {
    a.UsarCidade(ibge, tabela);
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    a.Componente.NotasFiscais().Clear();
    TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
    teste::PreencherRpsServico(n, "15", std::to_string(ibge));
    teste::PreencherTomador(n, std::to_string(ibge), uf);
    n.Servico.CodigoTributacaoMunicipio = "010700188";
    a.Componente.EmitirLote("10");
    return a.Componente.WebService().Emite.Erros.Texto();
}

// A Horus row the user writes with only its addresses: refused before
// anything is built, naming the fields of "Endereços..." it lacks (the
// service's namespace, whose host the member's address is made of, and in
// production the city's alias at the provider); with them typed, the batch
// goes to the alias's host of that namespace, once joined.
TEST(Horus, SoComOsEnderecosRecusadoComOsCamposSai) {
    RegistrarProvedoresNFSe();
    for (const TpcnTipoAmbiente ambiente : {taHomologacao, taProducao}) {
        const bool producao = ambiente == taProducao;
        SCOPED_TRACE(producao ? "production" : "homologation");
        TAmbienteNFSe a(std::string("horus-") + (producao ? "producao" : "homologacao"));
        a.UsarEmitente();
        a.Componente.Configuracoes().WebServices().Ambiente = ambiente;
        TServidorCidade s;
        s.Rota("POST", "/ws", [](const auto&) {
            return TServidorCidade::Soap11("<return>&lt;EnviarLoteRpsResposta&gt;&lt;Protocolo&gt;P1&lt;/Protocolo&gt;"
                                           "&lt;/EnviarLoteRpsResposta&gt;</return>");
        });
        const std::string linha = "[3539103]\nProvedor=Horus\nVersao=1.00\nProRecepcionar=" + s.Url("/ws") +
                                  "\nHomRecepcionar=" + s.Url("/ws") + "\n";
        auto emitir = [&](const std::string& chaves) { return UmaNota(a, 3539103, "SP", linha + chaves); };
        const std::string sem = emitir("");
        EXPECT_EQ(sem.rfind("X011 - ", 0), 0u) << sem;
        EXPECT_NE(sem.find("\"Namespace do serviço\""), std::string::npos) << sem;
        EXPECT_EQ(sem.find("\"Apelido (alias) do município no provedor\"") != std::string::npos, producao) << sem;
        EXPECT_NE(sem.find("Parâmetros › Fiscal › NFS-e › \"Endereços...\"."), std::string::npos) << sem;
        EXPECT_EQ(sem.find("NameSpace"), std::string::npos) << "the table's key, not the window's field: " << sem;
        EXPECT_TRUE(s.Recebidas().empty());

        // (the namespace typed with a final "/" and blanks, as a user may)
        const std::string com =
            emitir("ProNameSpace= https://horus.teste/ \nHomNameSpace=https://horus.teste/\nParams=AliasCidade:jau\n");
        ASSERT_EQ(s.Recebidas().size(), 1u) << com;
        const std::string uri = std::string("https://") + (producao ? "jau" : "teste") + ".horus.teste/service?wsdl";
        EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas()[0]), uri + "#EnviarLoteRpsEnvio");
        EXPECT_NE(s.Recebidas()[0].Corpo.find("xmlns:ser=\"" + uri + "\""), std::string::npos) << s.Recebidas()[0].Corpo;
    }
}

// Belo Horizonte: the shipped table gives its service's namespace, so a row
// with only the addresses typed issues; the namespace typed empty in the
// window is refused naming its field as the window labels it.
TEST(BeloHorizonte, NameSpaceDaTabelaOuRecusaPeloCampo) {
    RegistrarProvedoresNFSe();
    TAmbienteNFSe a("belo-horizonte");
    a.UsarEmitente();
    a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    TServidorCidade s;
    s.Rota("POST", "/ws", [](const auto&) { return TServidorCidade::Soap11("<outputXML>sem conteudo</outputXML>"); });
    const std::string linha = "[3106200]\nProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n";
    auto emitir = [&](const std::string& chaves) { return UmaNota(a, 3106200, "MG", linha + chaves); };
    const std::string vazio = emitir("ProNameSpace=\nHomNameSpace=\n");
    EXPECT_EQ(vazio.rfind("X011 - ", 0), 0u) << vazio;
    EXPECT_NE(vazio.find("Belo Horizonte/MG (provedor BHISS), \"Namespace do serviço\": informe-o em Parâmetros › "
                         "Fiscal › NFS-e › \"Endereços...\"."),
              std::string::npos)
        << vazio;
    EXPECT_TRUE(s.Recebidas().empty());
    const std::string tabela = emitir("");
    EXPECT_EQ(tabela.find("X01"), std::string::npos) << tabela;
    EXPECT_EQ(tabela.find("X80"), std::string::npos) << tabela;
    ASSERT_EQ(s.Recebidas().size(), 1u) << tabela;
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas()[0]).rfind("http://ws.bhiss.pbh.gov.br/", 0), 0u)
        << TServidorCidade::AcaoDe(s.Recebidas()[0]);
}

// Each special tax regime the parameters window offers for the member (a
// code of the member's own table, or of its layout's, that its city takes),
// where the member's messages are validated before they leave: the batch
// built with it is signed and validated as it would be sent, and carries its
// code; a code of the member's that the city's schema refuses is not offered,
// and an RPS that still gives it (a choice stored before) is refused naming
// the field, before the schema would. (A member whose messages nothing
// validates sends every code it has.)
TEST_P(LinhaDaTabela, CadaRegimeQueAJanelaOferece) {
    const std::string nome = NomeCaso(GetParam());
    IREZoNFSeXProvider* p = ComOQueAJanelaPede();
    ASSERT_NE(p, nullptr) << nome;
    if (!Validado(p)) return;
    std::vector<std::string> errados, oferecidos;
    for (int v = retNenhum + 1; v <= retExigibSuspensaAdm; ++v) {
        const auto regime = static_cast<TnfseRegimeEspecialTributacao>(v);
        const std::string codigo = p->RegimeEspecialTributacaoToStr(regime);
        if (codigo.empty()) continue;   // no code of the member's for it
        const bool oferecido = p->RegimeAceito(regime);
        if (oferecido) oferecidos.push_back(codigo);
        std::string mensagem;
        const std::string errado = LoteCom(
            p, [&](TNFSe& n) { n.RegimeEspecialTributacao = regime; }, oferecido, "Regime Especial de Tributação", mensagem);
        if (!errado.empty()) {
            errados.push_back(codigo + errado);
        } else if (oferecido && mensagem.find("RegimeEspecialTributacao") != std::string::npos &&
                   mensagem.find("RegimeEspecialTributacao>" + codigo + "</") == std::string::npos) {
            errados.push_back(codigo + ": not in the message");
        }
    }
    EXPECT_EQ(errados, std::vector<std::string>{}) << nome << " offers " << rtl::JoinStrings(oferecidos, " ");
    EXPECT_FALSE(oferecidos.empty()) << nome;
    if (nome == "ISSPortoVelho200") {
        EXPECT_EQ(rtl::JoinStrings(oferecidos, " "), "2 3 4 7 6 1 8 9") << "the city's own codes, in the window's order";
    }
}

// The same for each nature of operation of the catalogue: where the
// member's messages are validated, each nature the window offers builds,
// signs and validates and carries its code, and one the city's schema
// refuses is not offered and is refused naming the field. (A member whose
// message carries no nature is built once.)
TEST_P(LinhaDaTabela, CadaNaturezaQueAJanelaOferece) {
    const std::string nome = NomeCaso(GetParam());
    IREZoNFSeXProvider* p = ComOQueAJanelaPede();
    ASSERT_NE(p, nullptr) << nome;
    if (!Validado(p)) return;
    // The element the layouts give the nature (Equiplano's "tpTributacao").
    static const std::regex elemento(R"(<(?:\w+:)?(?:NaturezaOperacao|tpTributacao)>([^<]*)<)");
    std::vector<std::string> errados, oferecidos;
    bool semNatureza = false;
    for (int v = 0; v < noNenhum; ++v) {
        const auto natureza = static_cast<TnfseNaturezaOperacao>(v);
        const std::string codigo = NaturezaOperacaoToStr(natureza);
        const bool oferecido = p->NaturezaAceita(natureza);
        if (oferecido) oferecidos.push_back(codigo);
        if (oferecido && semNatureza) continue;
        std::string mensagem;
        const std::string errado =
            LoteCom(p, [&](TNFSe& n) { n.NaturezaOperacao = natureza; }, oferecido, "Natureza de Operação", mensagem);
        if (!errado.empty()) {
            errados.push_back(codigo + errado);
        } else if (!oferecido) {
            continue;
        } else if (std::smatch m; !std::regex_search(mensagem, m, elemento)) {
            semNatureza = true;
        } else if (m[1].str() != codigo) {
            errados.push_back(codigo + ": the message carries " + m[0].str());
        }
    }
    EXPECT_EQ(errados, std::vector<std::string>{}) << nome << " offers " << rtl::JoinStrings(oferecidos, " ");
    EXPECT_FALSE(oferecidos.empty()) << nome;
}

INSTANTIATE_TEST_SUITE_P(Tabela, LinhaDaTabela, ::testing::ValuesIn(LinhasDaTabela()),
                         [](const ::testing::TestParamInfo<TLinha>& i) { return NomeCaso(i.param); });

// A row of each version the manager maps to a class: the batch sent, validated
// (where the member validates against its provider's folder of schemas)
// against the schemas of the class's own version, or of the row's where
// the class takes the row's; or the row refused before anything is sent,
// naming its version and those the member takes.
class VersaoDaLinha : public LinhaDaTabela {};

TEST_P(VersaoDaLinha, EnviaComOsSchemasDaSuaVersaoOuRecusaALinha) {
    const TLinha& l = GetParam();
    const std::string nome = NomeCaso(l);
    IREZoNFSeXProvider* p = ComOQueAJanelaPede();
    ASSERT_NE(p, nullptr) << nome << ": no provider " << l.Provedor;
    Notas(p);
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    const std::string erros = r.Erros.Texto();
    // The versions whose schemas the installation carries for the provider,
    // as its folder holds them.
    const std::string provedor = std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/" + l.Provedor + "/";
    std::vector<std::string> carregadas;
    for (int k = ve100; k <= ve204; ++k) {
        const std::string v = VersaoNFSeToStr(static_cast<TVersaoNFSe>(k));
        if (rtl::DirectoryExists(provedor + v)) carregadas.push_back(v);
    }
    if (erros.find("a versão " + l.Versao + " do provedor") != std::string::npos) {
        EXPECT_TRUE(s.Recebidas().empty()) << nome << ": sent, though refused: " << erros;
        EXPECT_EQ(erros.rfind("X011 - A tabela de municípios dá a ", 0), 0u) << erros;
        EXPECT_NE(erros.find(" a versão " + l.Versao + " do provedor " + l.Provedor + ", que aceita " + rtl::JoinStrings(carregadas, ", ") +
                             ": informe uma delas (Versao) na linha da cidade da tabela de municípios."),
                  std::string::npos)
            << erros;
        EXPECT_EQ(std::find(carregadas.begin(), carregadas.end(), l.Versao), carregadas.end()) << nome << ": " << erros;
        return;
    }
    for (const char* codigo : {"X010", "X011", "X800", "X801"})
        EXPECT_EQ(erros.find(codigo), std::string::npos) << nome << ": " << erros.substr(0, 600);
    EXPECT_FALSE(s.Recebidas().empty()) << nome << " sent nothing: " << erros.substr(0, 400);
    // (a member validated against a published package it names, Publica's
    // "3" or Caxias' Infisc 1.00, takes no version of the row)
    const std::string pasta = p->ObterPastaSchemas();
    const auto* b = dynamic_cast<const TREZoNFSeXProvider*>(p);
    if (Validado(p) && !b->UsaSchemasPublicados()) {
        EXPECT_EQ(pasta, provedor + (l.VersaoDaClasse.empty() ? l.Versao : l.VersaoDaClasse) + "/") << nome;
    }
}

INSTANTIATE_TEST_SUITE_P(Versoes, VersaoDaLinha, ::testing::ValuesIn(LinhasDasVersoes()),
                         [](const ::testing::TestParamInfo<TLinha>& i) { return NomeCaso(i.param); });

}  // namespace quarv::nfse::linhas

