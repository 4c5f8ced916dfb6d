/*
 * Answers questions about the fiscal web services: whether the NF-e and CT-e services respond, and
 * which NFS-e provider, code texts and addresses a city has. Each status check builds its own
 * component, applies the screen's settings and then the stored ones, and formats the answer. The
 * NFS-e methods share one cached component, keyed by city and chosen provider, which is rebuilt
 * when that key changes. Saving compares the screen with the values in force, writes the
 * differences and drops the cache, so that the next question reads the table again.
 */
#include "business/invoices/issuing/ServicosFiscaisParametros.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/Parametro.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/nfse/ConfiguracaoNFSe.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "framework/Interfaces.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The settings of the screen common to the status checks: certificate,
// SSL type, environment and state.
void PrepararConsulta(TREZoDFe& componente, const TConfiguracaoConsultaServico& c) {
    TConfiguracoes& cfg = componente.Configuracoes();
    cfg.Certificados().SetDadosPFX(c.Certificado);
    // Without a station file the component keeps the authority file it already has.
    if (const std::string ca = ArquivoAutoridadesEstacao(); !ca.empty()) cfg.Certificados().SetArquivoCA(ca);
    cfg.Certificados().SetSenha(c.Senha);
    // TipoSSLDaLista reports here that it replaced the choice. The check still goes on, and the
    // log tells the user which protocol was used instead.
    bool rebaixado = false;
    cfg.WebServices().SetSSLType(TipoSSLDaLista(c.TipoSSL, &rebaixado));
    if (rebaixado) {
        bool tratado = false;
        componente.FazerLog("Versão de SSL/TLS escolhida não é mais aceita: usado TLS 1.2", tratado);
    }
    cfg.WebServices().Ambiente = c.Producao ? taProducao : taHomologacao;
    cfg.WebServices().SetUF(c.UF);
}

// The service's answer as shown to the user.
template <class TStatus>
std::string TextoDoStatus(const TStatus& s) {
    std::string r = rtl::Format("Status: %d - %s\r\nUF: %s\r\nAmbiente: %s\r\nVersão do aplicativo: %s",
                                {s.cStat, s.xMotivo, CodigoUFParaUF(s.cUF), TipoAmbienteParaStr(s.tpAmb), s.verAplic});
    // A zero time is treated as not given and its line is left out.
    if (s.dhRecbto != 0) r += "\r\nRecebimento: " + rtl::DateTimeToStr(s.dhRecbto);
    r += rtl::Format("\r\nTempo médio: %d s", {s.TMed});
    if (!s.xObs.empty()) r += "\r\nObservação: " + s.xObs;
    return r;
}

}  // namespace

std::string TServicosFiscaisParametros::ConsultarServicoNFe(const TConfiguracaoConsultaServico& c) {
    TParametros par(FBancoDados);
    TREZoNFe nfe;
    TConfiguracoesNFe& cfg = nfe.Configuracoes();
    PrepararConsulta(nfe, c);
    cfg.WebServices().SetTimeOut(par.GetNFeTimeout());
    cfg.Arquivos().SetPathSchemas(ExpandirCaminho(par.GetPathSchemasNFe()));
    // The exchanged messages go where the setting names (the user's data
    // folder by default), never beside the program.
    cfg.Arquivos().SetPathSalvar(ExpandirCaminho(par.GetPathSalvarNFe()));
    ConfigurarVersaoNFe(nfe, FBancoDados);
    // The hook runs after all the settings, so its values prevail, and before the services are
    // loaded, so a services table it names is the one read.
    if (AntesDeConsultar) AntesDeConsultar(cfg);
    nfe.CarregarIniServicos(false);
    TNFeStatusServico& s = nfe.WebServices().StatusServico;
    s.Executar();
    return TextoDoStatus(s);
}

std::string TServicosFiscaisParametros::ConsultarServicoCTe(const TConfiguracaoConsultaServico& c) {
    TParametros par(FBancoDados);
    TREZoCTe cte;
    TConfiguracoesCTe& cfg = cte.Configuracoes();
    PrepararConsulta(cte, c);
    cfg.Arquivos().SetPathSalvar(ExpandirCaminho(par.GetPathSalvarCTe()));
    // 4.00 unless the setting names a known layout (0 "2.00", 1 "3.00", 2 "4.00").
    cfg.Geral().SetVersaoDF(cte::ve400);
    // A missing setting reads as -1. Both -1 and, say, 3 fail the range test below, so the 4.00
    // set above stays and the cast never leaves the enumeration.
    const int versao = LerConfiguracaoInt("cte.versao_xml", -1, true, FBancoDados);
    if (versao >= cte::ve200 && versao <= cte::ve400) cfg.Geral().SetVersaoDF(static_cast<cte::TVersaoCTe>(versao));
    std::string pastaSchemas;
    LerConfiguracao("cte.path_schemas", "{app}\\Schemas\\CTe", true, pastaSchemas, FBancoDados);
    cfg.Arquivos().SetPathSchemas(ExpandirCaminho(pastaSchemas));
    // As in the NF-e check, the hook must come after the settings and before the services are
    // loaded.
    if (AntesDeConsultarCTe) AntesDeConsultarCTe(cfg);
    cte.CarregarIniServicos(false);
    cte::TCTeStatusServico& s = cte.WebServices().StatusServico;
    s.Executar();
    return TextoDoStatus(s);
}

TServicosFiscaisParametros::TServicosFiscaisParametros(db::TIBDatabase* bd) : FBancoDados(bd) {}
// Defined here because the header only forward-declares TREZoNFSeX, and the unique_ptr needs the
// complete type to destroy it.
TServicosFiscaisParametros::~TServicosFiscaisParametros() = default;

nfse::IREZoNFSeXProvider* TServicosFiscaisParametros::provedorNFSe(int IBGE, const std::string& Provedor,
                                                                   const std::string& Versao) {
    // The version counts only together with a provider: "X" with "2.02" gives the key "X|2.02",
    // while an empty provider gives an empty key whatever the version.
    const std::string escolhido = Provedor.empty() ? std::string() : Provedor + "|" + Versao;
    // The pointer returned at the end comes from the component held in FNFSe, so use it before a
    // call with another city or choice replaces that component.
    if (!FNFSe || FIBGENFSe != IBGE || FEscolhaNFSe != escolhido) {
        FIBGENFSe = IBGE;
        FEscolhaNFSe = escolhido;
        FNFSe = std::make_unique<nfse::TREZoNFSeX>();
        try {
            UsarTabelaCidadesNFSe(*FNFSe, FBancoDados);   // the note module's table
            if (!Provedor.empty()) {
                // The shop's choice laid over the tables, as its save will write it.
                nfse::TWebServicesConfNFSe& w = FNFSe->Configuracoes().WebServices();
                // The merge lays the city's two keys over the existing text, so the tables must be
                // loaded first; merged into an empty text, the city's other keys would be missing.
                if (w.Params.Count() == 0) w.LerParams();
                w.Params.SetText(nfse::MesclarTabelaCidades(
                    w.Params.Text(), "[" + std::to_string(IBGE) + "]\nProvedor=" + Provedor + "\nVersao=" + Versao + "\n"));
            }
            // The schemas where the note module reads them: what the lists
            // offer is what its messages are validated against.
            FNFSe->Configuracoes().Arquivos().SetPathSchemas(ExpandirCaminho(TParametros(FBancoDados).GetPathSchemasNFSe()));
            FNFSe->Configuracoes().Geral().MontarPathSchema = true;
            // Setting the city comes last because the selection depends on the table, the choice
            // and the schema folder set above.
            FNFSe->Configuracoes().Geral().SetCodigoMunicipio(IBGE);   // picks the city's provider
        } catch (...) {
            // The key was already updated, so a half-configured component must not remain: the
            // next call with the same key would take it as ready. With FNFSe empty, that call
            // builds again and raises again if the cause persists.
            FNFSe.reset();
            throw;
        }
    }
    return FNFSe->Provider();
}

// An empty result means the code is not to be offered for this city.
std::string TServicosFiscaisParametros::DescricaoRegimeEspecialNFSe(int IBGE, int Codigo) {
    nfse::IREZoNFSeXProvider* p = provedorNFSe(IBGE);   // a city without provider raises
    // The range is checked before the cast; retExigibSuspensaAdm itself is still accepted, while
    // noNenhum is excluded in the method below.
    if (!p || Codigo < 0 || Codigo > nfse::retExigibSuspensaAdm) return {};
    const auto v = static_cast<nfse::TnfseRegimeEspecialTributacao>(Codigo);
    // A regime the member's city does not take is not offered.
    if (!p->RegimeAceito(v)) return {};
    const std::string d = p->RegimeEspecialTributacaoToDescricao(v);
    return d.empty() ? p->RegimeEspecialTributacaoToStr(v) : d;
}

// Unlike the special regime, a city without a provider still gets a text here. The provider's
// description is tried first, then the standard one, then the code; an empty result is left for
// codes out of range or refused by the provider.
std::string TServicosFiscaisParametros::DescricaoNaturezaOperacaoNFSe(int IBGE, int Codigo) {
    if (Codigo < 0 || Codigo >= nfse::noNenhum) return {};
    const auto v = static_cast<nfse::TnfseNaturezaOperacao>(Codigo);
    nfse::IREZoNFSeXProvider* p = nullptr;
    try {
        p = provedorNFSe(IBGE);
    } catch (const std::exception&) {
        // No provider: the standard texts.
    }
    // A nature the member's city does not take is not offered.
    if (p && !p->NaturezaAceita(v)) return {};
    std::string d = p ? p->NaturezaOperacaoToDescricao(v) : std::string();
    if (d.empty()) d = nfse::NaturezaOperacaoDescricaoPadrao(v);
    // (a code without a text shows as its code, not as its position)
    return d.empty() ? nfse::NaturezaOperacaoToStr(v) : d;
}

// The choice is looked up first, so a city still waiting for one gets that request rather than the
// error of a failed selection.
std::string TServicosFiscaisParametros::ProvedorNFSe(int IBGE) {
    // A city that no table gives a member waits for the shop's choice.
    if (const TEscolhaProvedorNFSe x = escolha(IBGE); x.Disponivel && x.Provedor.empty())
        return "Provedor: a escolher em \"Endereços...\"";
    try {
        // Called to fill FNFSe, from which the text below is read; its error message becomes the
        // answer itself.
        provedorNFSe(IBGE);
    } catch (const std::exception& e) {
        return "Provedor: " + std::string(e.what());
    }
    const nfse::TGeralConfNFSe& g = FNFSe->Configuracoes().Geral();
    return "Provedor: " + g.xProvedor() + " " + nfse::VersaoNFSeToStr(g.Versao) +
           (g.OrigemMunicipio() == nfse::omArquivoUsuario ? " (tabela do usuário)" : " (tabela do programa)");
}

// Compares the city's section in the program's table with the one in force after LerParams, and
// lists the members the shop may choose. It uses a component of its own, so FNFSe and its key stay
// untouched.
TEscolhaProvedorNFSe TServicosFiscaisParametros::escolha(int IBGE) {
    TEscolhaProvedorNFSe r;
    nfse::TREZoNFSeX componente;
    UsarTabelaCidadesNFSe(componente, FBancoDados);
    nfse::TWebServicesConfNFSe& w = componente.Configuracoes().WebServices();
    const std::string secao = std::to_string(IBGE);
    const nfse::TIniCidades programa(w.TabelaDoPrograma());
    // A city absent from the program's table goes back before Disponivel is set, with no members
    // to offer.
    if (!programa.SectionExists(secao)) return r;
    w.LerParams();
    const nfse::TIniCidades atual(w.Params.Text());
    // A version means nothing without a provider, so it is then empty; a provider with no version
    // reads as 1.00.
    auto versao = [&](const nfse::TIniCidades& t) {
        return t.ReadString(secao, "Provedor").empty() ? std::string() : t.ReadString(secao, "Versao", "1.00");
    };
    r.Disponivel = true;
    r.ProvedorTabela = programa.ReadString(secao, "Provedor");
    r.VersaoTabela = versao(programa);
    r.Provedor = atual.ReadString(secao, "Provedor");
    r.Versao = versao(atual);
    // The national standard always heads the list, which is why the loop below skips it.
    r.Oferecidos.push_back({PadraoNacionalNFSe, {"1.00"}});
    // Each member with the versions the provider manager builds it for, in
    // the enumeration's order.
    std::vector<TMembroNFSe> membros;
    for (const auto& c : nfse::TREZoNFSeXProviderManager::Classes()) {
        if (c.Provedor == nfse::proNenhum || c.Provedor == nfse::proPadraoNacional ||
            !nfse::TREZoNFSeXProviderManager::ClasseRegistrada(c.Classe))
            continue;
        const std::string nome = nfse::ProvedorToStr(c.Provedor);
        auto m = std::find_if(membros.begin(), membros.end(), [&](const TMembroNFSe& x) { return x.Provedor == nome; });
        // Several classes can serve one provider, so they are merged by name. insert returns an
        // iterator to the new element, which keeps m valid even when the vector has to grow.
        if (m == membros.end()) m = membros.insert(membros.end(), {nome, {}});
        std::vector<std::string> versoes;
        // A negative Versao stands for every version from ve100 to ve204.
        if (c.Versao < 0)
            for (int v = nfse::ve100; v <= nfse::ve204; ++v) versoes.push_back(nfse::VersaoNFSeToStr(static_cast<nfse::TVersaoNFSe>(v)));
        else
            versoes.push_back(nfse::VersaoNFSeToStr(static_cast<nfse::TVersaoNFSe>(c.Versao)));
        for (const std::string& v : versoes)
            if (std::find(m->Versoes.begin(), m->Versoes.end(), v) == m->Versoes.end()) m->Versoes.push_back(v);
    }
    for (TMembroNFSe& m : membros) std::sort(m.Versoes.begin(), m.Versoes.end());
    // A city whose table names no member, or the national standard, may choose any registered one.
    // Otherwise only the table's member and the one in force are offered. If the table gives A in
    // 2.00 and the shop uses B, A appears with 2.00 alone and B with all its versions; if A is in
    // force, it appears with all of its own.
    const bool aberta = r.ProvedorTabela.empty() || rtl::SameTextAscii(r.ProvedorTabela, PadraoNacionalNFSe);
    for (const TMembroNFSe& m : membros)
        if (aberta || rtl::SameTextAscii(m.Provedor, r.ProvedorTabela) || rtl::SameTextAscii(m.Provedor, r.Provedor)) {
            TMembroNFSe oferecido = m;
            // A city's own member in the version its table gives.
            if (!aberta && rtl::SameTextAscii(m.Provedor, r.ProvedorTabela) && !rtl::SameTextAscii(m.Provedor, r.Provedor))
                oferecido.Versoes = {r.VersaoTabela};
            r.Oferecidos.push_back(std::move(oferecido));
        }
    return r;
}

TEnderecosNFSe TServicosFiscaisParametros::EnderecosNFSe(int IBGE) { return EnderecosNFSe(IBGE, {}, {}); }

TEnderecosNFSe TServicosFiscaisParametros::EnderecosNFSe(int IBGE, const std::string& Provedor,
                                                         const std::string& Versao) {
    TEnderecosNFSe r;
    r.Escolha = escolha(IBGE);
    // A choice not saved yet can be passed in, to show the addresses that member would use;
    // nothing is written here.
    if (!Provedor.empty()) {
        r.Escolha.Provedor = Provedor;
        r.Escolha.Versao = Versao;
    }
    nfse::IREZoNFSeXProvider* p = nullptr;
    try {
        p = provedorNFSe(IBGE, Provedor, Versao);
    } catch (const std::exception&) {
        // Escolha is already filled, so the caller can still offer a choice of member to a city
        // that has no provider yet.
        return r;   // no provider: nothing to set
    }
    if (!p) return r;
    const nfse::TConfigWebServices& w = p->ConfigWebServices();
    // (one value for both environments: the production one, else the test one)
    auto um = [](const std::string& pro, const std::string& hom) { return pro.empty() ? hom : pro; };
    r.Disponivel = true;
    r.Producao = w.Producao.Recepcionar;
    r.Homologacao = w.Homologacao.Recepcionar;
    r.NameSpace = um(w.Producao.NameSpace, w.Homologacao.NameSpace);
    r.XMLNameSpace = um(w.Producao.XMLNameSpace, w.Homologacao.XMLNameSpace);
    r.SoapAction = um(w.Producao.SoapAction, w.Homologacao.SoapAction);
    // A value is asked for when the member requires it or merely reads it, and is optional unless
    // required. Read but not required gives asked and optional; neither gives not asked, and then
    // the optional flag has no use.
    r.PedeNameSpace = w.ExigeNameSpace || w.LeNameSpace;
    r.PedeXMLNameSpace = w.ExigeXMLNameSpace || w.LeXMLNameSpace;
    r.PedeSoapAction = w.ExigeSoapAction || w.LeSoapAction;
    r.NameSpaceOpcional = !w.ExigeNameSpace;
    r.XMLNameSpaceOpcional = !w.ExigeXMLNameSpace;
    r.SoapActionOpcional = !w.ExigeSoapAction;
    r.RotuloNameSpace = w.RotuloNameSpace;
    r.RotuloXMLNameSpace = w.RotuloXMLNameSpace;
    r.RotuloSoapAction = w.RotuloSoapAction;
    for (const nfse::TChavePropria& k : w.ChavesProprias)
        r.Outras.push_back({k.Rotulo, um(k.ValorPro, k.ValorHom), k.Pro, k.Hom, k.Parametro});
    return r;
}

namespace {

// The row's Params with the parameter given its value (taken out when
// empty), the others as they were.
std::string ComParametro(const std::string& params, const std::string& nome, const std::string& valor) {
    // With "A:1|B:2|C:3", giving B the value 5 makes "A:1|B:5|C:3", giving B an empty value makes
    // "A:1|C:3", and giving D the value 4 appends "|D:4".
    std::string r;
    bool posto = false;
    for (const std::string& p : rtl::SplitString(params, "|")) {
        if (rtl::Trim(p).empty()) continue;
        // An item without a colon is its own name, since substr up to npos takes the whole text.
        const std::string chave = rtl::Trim(p.substr(0, p.find(':')));
        std::string item = p;
        if (rtl::SameTextAscii(chave, nome)) {
            // Only the first item of that name gets the new value; repeated ones are dropped, as
            // is the name itself when the value is empty.
            if (posto || nfse::Aparar(valor).empty()) continue;
            item = nome + ":" + std::string(nfse::Aparar(valor));
            posto = true;
        }
        r += (r.empty() ? "" : "|") + item;
    }
    if (!posto && !nfse::Aparar(valor).empty()) r += (r.empty() ? "" : "|") + nome + ":" + std::string(nfse::Aparar(valor));
    return r;
}

}  // namespace

void TServicosFiscaisParametros::GravarEnderecosNFSe(int IBGE, const TEnderecosNFSe& e) {
    // The shop's choice of member first: the keys below are that member's.
    const TEscolhaProvedorNFSe& x = e.Escolha;
    if (x.Disponivel && !x.Provedor.empty()) {
        // Read before anything is written, so that both the member in force and the table's own
        // can be compared with the new choice.
        const TEscolhaProvedorNFSe antes = escolha(IBGE);
        if (!rtl::SameTextAscii(x.Provedor, antes.Provedor) || x.Versao != antes.Versao) {
            nfse::TREZoNFSeX componente;
            UsarTabelaCidadesNFSe(componente, FBancoDados);
            // (the program's table's own member and version: the user's keys taken out)
            const bool daTabela = rtl::SameTextAscii(x.Provedor, antes.ProvedorTabela) && x.Versao == antes.VersaoTabela;
            nfse::GravarChavesTabelaUsuario(componente.Configuracoes().Arquivos().IniServicos(), std::to_string(IBGE),
                                            {{"Provedor", daTabela ? std::string() : x.Provedor},
                                             {"Versao", daTabela ? std::string() : x.Versao}});
            // EnderecosNFSe below asks with the same city and an empty choice, so a cached
            // component would still match its key and answer with the former member's values.
            FNFSe.reset();
            FIBGENFSe = 0;
        }
    }
    const TEnderecosNFSe atual = EnderecosNFSe(IBGE);
    // A choice of member written above stays saved even when no provider can be built for it.
    if (!atual.Disponivel) return;
    std::vector<std::pair<std::string, std::string>> chaves;
    // Only a value that differs after trimming is queued, so untouched fields are not copied into
    // the user's table and go on following the program's. One screen value may fill several keys,
    // such as those of both environments.
    auto mudou = [&](const std::string& novo, const std::string& antes, std::initializer_list<const char*> nomes) {
        if (nfse::Aparar(novo) == nfse::Aparar(antes)) return;
        for (const char* n : nomes) chaves.emplace_back(n, novo);
    };
    mudou(e.Producao, atual.Producao, {"ProRecepcionar"});
    mudou(e.Homologacao, atual.Homologacao, {"HomRecepcionar"});
    // A value the member does not ask for is ignored, whatever the caller's structure holds.
    if (atual.PedeNameSpace) mudou(e.NameSpace, atual.NameSpace, {"ProNameSpace", "HomNameSpace"});
    if (atual.PedeXMLNameSpace) mudou(e.XMLNameSpace, atual.XMLNameSpace, {"ProXMLNameSpace", "HomXMLNameSpace"});
    if (atual.PedeSoapAction) mudou(e.SoapAction, atual.SoapAction, {"ProSoapAction", "HomSoapAction"});
    // The member's own keys; its parameters into the row's Params.
    std::string params = FNFSe->Provider() ? FNFSe->Provider()->ConfigGeral().Params.AsString() : std::string();
    const std::string paramsAntes = params;
    // The entries are paired by position, so the caller must return Outras in the order
    // EnderecosNFSe gave it; the shorter list sets the limit.
    for (size_t i = 0; i < atual.Outras.size() && i < e.Outras.size(); ++i) {
        const TChaveEnderecoNFSe& a = atual.Outras[i];
        if (nfse::Aparar(e.Outras[i].Valor) == nfse::Aparar(a.Valor)) continue;
        if (a.Parametro) {
            params = ComParametro(params, a.ChavePro, e.Outras[i].Valor);
            // Both environments may share one parameter, which is then set only once.
            if (a.ChaveHom != a.ChavePro) params = ComParametro(params, a.ChaveHom, e.Outras[i].Valor);
        } else {
            mudou(e.Outras[i].Valor, a.Valor, {a.ChavePro.c_str(), a.ChaveHom.c_str()});
        }
    }
    // All the parameters live in a single key, so their changes are gathered first and written
    // together.
    if (params != paramsAntes) chaves.emplace_back("Params", params);
    if (chaves.empty()) return;
    nfse::GravarChavesTabelaUsuario(FNFSe->Configuracoes().Arquivos().IniServicos(), std::to_string(IBGE), chaves);
    FNFSe.reset();   // the next look-up reads the table again
    FIBGENFSe = 0;
}

void RegistrarServicosFiscaisDosParametros() {
    // The registration is given the object's address, so the object is static and outlives this
    // call. Built without a connection, it reads its settings on the main one.
    static TServicosFiscaisParametros servicos;
    RegistrarServicosFiscaisParametros(&servicos);
}

}  // namespace quarv
