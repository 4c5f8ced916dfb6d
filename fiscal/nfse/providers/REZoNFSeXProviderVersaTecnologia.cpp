// VersaTecnologia 2.00, 2.01 and 2.02: the service address comes from the
// city-table parameters "URLProducao" and "URLHomologacao" (written without
// the scheme), namespaces and SOAP actions are built from it, and after
// validation every request declares the namespace its service expects.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Adapts three versions of one service to the ABRASF v2 family, each version built on the one
// before. Configuracao loads the city's parameters, Versionar then fixes the versions, header and
// schema for 2.01 and 2.02, and the factories pick the writer and reader of the version. A request
// is validated first and has its root namespace swapped in ValidarSchema, and MontarChamada wraps
// it for sending. The provider and the web service both depend on the same two address parameters.
// This table gives the codes for who withholds the tax, and all three versions use it.
constexpr TCodigoMembro CodigosResponsavelVersa[] = {{rtTomador, "1", "1 - Tomador"}, {rtPrestador, "2", "2 - Prestador"}};

}  // namespace

// Base writer of the three versions: 2.01 and 2.02 inherit these settings and change only the tag
// of the service taker.
class TNFSeW_VersaTecnologia200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_VersaTecnologia200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        // On by default; a city opts out by having NaoDividir100 among its parameters.
        DivAliq100 = !Provedor().ConfigGeral().Params.TemParametro("NaoDividir100");
        // The list holds addresses, so the assignment reaches the members themselves and not
        // copies. It runs after the family's Configuracao, which could otherwise put its own
        // values back.
        for (int* o : {&OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss, &OcorrenciaValorIr,
                       &OcorrenciaValorCsll, &OcorrenciaValorIss, &OcorrenciaOutrasRetencoes,
                       &OcorrenciaDescontoIncondicionado, &OcorrenciaDescontoCondicionado,
                       &OcorrenciaResponsavelRetencao, &OcorrenciaCodigoPaisServico,
                       &OcorrenciaRazaoSocialIntermediario})
            *o = 1;
    }
};

class TNFSeW_VersaTecnologia201 : public TNFSeW_VersaTecnologia200 {
public:
    using TNFSeW_VersaTecnologia200::TNFSeW_VersaTecnologia200;
    std::string NomeClasse() const override { return "TNFSeW_VersaTecnologia201"; }
    void Configuracao() override {
        TNFSeW_VersaTecnologia200::Configuracao();
        TagTomador = "TomadorServico";
    }
};

class TNFSeW_VersaTecnologia202 : public TNFSeW_VersaTecnologia200 {
public:
    using TNFSeW_VersaTecnologia200::TNFSeW_VersaTecnologia200;
    std::string NomeClasse() const override { return "TNFSeW_VersaTecnologia202"; }
    void Configuracao() override {
        TNFSeW_VersaTecnologia200::Configuracao();
        TagTomador = "Tomador";
    }
};

class TNFSeR_VersaTecnologia200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceVersaTecnologia200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    // The service's address: host and path, without the scheme.
    // (in homologation the production one where the test one is not given)
    std::string Endereco() const {
        std::string base = rtl::Trim(Parametros().ValorParametro("URLHomologacao"));
        // Production always reads URLProducao, even when a test address is filled in, because the
        // first test discards the value read above.
        if (!Homologacao() || base.empty()) base = rtl::Trim(Parametros().ValorParametro("URLProducao"));
        return JuntarUrl(base, Configuracoes().Geral().Versao == ve201 ? "/webservice" : "/webservices/2.02");
    }

    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string e = Endereco();
        c.Acao = "http://" + e + "/servicos#" + std::string(n.Acao);
        c.Corpo = CorpoPadraoA("ns1:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        // The prefix declared here has to be the "ns1" used in the body two lines up, or the
        // operation element would have no namespace.
        c.NameSpaces = {DeclaracaoNS("ns1", "http://" + e + "/nfse.wsdl")};
        return true;
    }
};

class TREZoNFSeProviderVersaTecnologia200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.UseCertificateHTTP = false;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
        // The service's address, host and path, from which the namespaces
        // and actions are built: a parameter of the city's row.
        TChavePropria k;
        // The two key names are also read by Endereco in the web service; renaming one means
        // changing both places. They are set before the values below, which are looked up through
        // them.
        k.Pro = "URLProducao";
        k.Hom = "URLHomologacao";
        k.Rotulo = "Endereço do &serviço (host e caminho, sem \"http://\" nem \"/webservice...\"):";
        k.Parametro = k.SemEsquema = true;
        k.ValorPro = rtl::Trim(FConfigGeral.Params.ValorParametro(k.Pro));
        k.ValorHom = rtl::Trim(FConfigGeral.Params.ValorParametro(k.Hom));
        FConfigWebServices.ChavesProprias = {k};
    }
    // 2.01 and 2.02 override the writer and reader but not the web service, so this one serves all
    // three and tells the versions apart in Endereco.
    QUARV_CRIADORES_MEMBRO(TNFSeW_VersaTecnologia200, TNFSeR_VersaTecnologia200,
                           TREZoNFSeXWebserviceVersaTecnologia200)

    // After validation the root declares the service namespace of the
    // environment instead of the XML namespace; a request whose root does
    // not declare exactly the XML namespace is sent unchanged.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        // The family's validation has to run while the root still declares the XML namespace;
        // swapping first would show it a different namespace.
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
        const TConfigWebServices& w = FConfigWebServices;
        const std::string x = "xmlns=\"" + w.Producao.XMLNameSpace + "\"";
        // Ambiente 1 selects homologation, the same test that Versionar uses for the header.
        std::string valor = FConfigGeral.Ambiente == 1 ? w.Homologacao.NameSpace : w.Producao.NameSpace;
        if (w.VersaoDados == "2.01") {
            const size_t p = valor.find("/webservice");
            if (p != std::string::npos) valor.erase(p, 11);
        }
        const std::string n = "xmlns=\"" + valor + "\"";
        std::string_view raiz;
        switch (servico) {
            case svRecepcionar: raiz = "EnviarLoteRpsEnvio"; break;
            case svConsultarLote: raiz = "ConsultarLoteRpsEnvio"; break;
            case svConsultarNFSeRps: raiz = "ConsultarNfseRpsEnvio"; break;
            case svConsultarNFSePorFaixa: raiz = "ConsultarNfseFaixaEnvio"; break;
            case svConsultarNFSeServicoPrestado: raiz = "ConsultarNfseServicoPrestadoEnvio"; break;
            case svConsultarNFSeServicoTomado: raiz = "ConsultarNfseServicoTomadoEnvio"; break;
            case svCancelarNFSe: raiz = "CancelarNfseEnvio"; break;
            case svGerarNFSe: raiz = "GerarNfseEnvio"; break;
            case svRecepcionarSincrono: raiz = "EnviarLoteRpsSincronoEnvio"; break;
            case svSubstituirNFSe: raiz = "SubstituirNfseEnvio"; break;
            default: return;
        }
        // The match is literal: one blank, xmlns as the sole attribute, then ">". A root with a
        // further attribute or other spacing is not found and the request stays as it was.
        const std::string inicio = "<" + std::string(raiz) + " " + x + ">";
        const std::string fim = "</" + std::string(raiz) + ">";
        std::string& envio = r.ArquivoEnvio;
        const size_t a = envio.find(inicio);
        if (a == std::string::npos) return;
        // The search for the closing tag starts after the opening one, so the length computed
        // below cannot be negative.
        const size_t b = envio.find(fim, a + inicio.size());
        if (b == std::string::npos) return;
        // Only the root element is kept: text before it, such as an XML declaration, and text
        // after it are dropped. The content between the tags is copied unchanged, so
        // <GerarNfseEnvio xmlns="A">x</GerarNfseEnvio> becomes <GerarNfseEnvio
        // xmlns="B">x</GerarNfseEnvio>.
        envio = "<" + std::string(raiz) + " " + n + ">" + envio.substr(a + inicio.size(), b - a - inicio.size()) + fim;
    }

    std::string ResponsavelRetencaoToStr(TResponsavelRetencao v) override {
        return CodigoDoValor(CodigosResponsavelVersa, v);
    }
    std::string ResponsavelRetencaoToDescricao(TResponsavelRetencao v) override {
        return DescricaoDoValor(CodigosResponsavelVersa, v);
    }
    TResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override {
        // "1" gives rtTomador and "2" rtPrestador; rtNenhum is the fallback for a code outside the
        // table.
        return static_cast<TResponsavelRetencao>(ValorDoCodigo(CodigosResponsavelVersa, s, rtNenhum, ok));
    }
};

class TREZoNFSeProviderVersaTecnologia201 : public TREZoNFSeProviderVersaTecnologia200 {
public:
    using TREZoNFSeProviderVersaTecnologia200::TREZoNFSeProviderVersaTecnologia200;

    void Configuracao() override {
        TREZoNFSeProviderVersaTecnologia200::Configuracao();
        Versionar("2.01", "201", "nfse_v201.xsd");
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_VersaTecnologia201>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_VersaTecnologia201>(*this, nfse);
    }
    std::string ObterPastaSchemas() override {
        // Each city has its own schema folder, named by its IBGE code. The two parts are joined
        // directly, so the schemas path must already end with a separator.
        return rtl::IncludeTrailingPathDelimiter(FAOwner->Configuracoes().Arquivos().PathSchemas() +
                                                 FConfigGeral.CodIBGE);
    }
    // The cancellation request's InfPedidoCancelamento carries only its Id.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        // Cleared before the inherited method runs, since that method composes the message from p.
        p.NameSpace2.clear();
        TREZoNFSeProviderVersaTecnologia200::MontarMensagemCancelaNFSe(r, p);
    }

protected:
    // Common last step of Configuracao for 2.01 and 2.02. It reads the web service settings, so
    // the inherited Configuracao must have run before it.
    void Versionar(std::string_view dados, std::string_view atrib, std::string_view schema) {
        const TConfigWebServices& w = FConfigWebServices;
        DefinirVersoes(*this, dados, atrib, false);
        FConfigMsgDados.DadosCabecalho =
            GetCabecalho(FConfigGeral.Ambiente == 1 ? w.Homologacao.NameSpace : w.Producao.NameSpace);
        // The production XML namespace is used in both environments. ValidarSchema searches the
        // request for this same value, so changing it in one place only would stop the swap.
        SetXmlNameSpace(w.Producao.XMLNameSpace);
        SetSchemas(schema);
    }
};

class TREZoNFSeProviderVersaTecnologia202 : public TREZoNFSeProviderVersaTecnologia201 {
public:
    using TREZoNFSeProviderVersaTecnologia201::TREZoNFSeProviderVersaTecnologia201;

    void Configuracao() override {
        // Calls the 2.00 settings directly, passing over those of 2.01, so that Versionar runs
        // once and with the 2.02 values only.
        TREZoNFSeProviderVersaTecnologia200::Configuracao();
        Versionar("2.02", "202", "nfse_v202.xsd");
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_VersaTecnologia202>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_VersaTecnologia202>(*this, nfse);
    }
    // The cancellation message of the family (the 2.01 shape is 2.01's own).
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        // Passes over the 2.01 override, which would empty NameSpace2.
        TREZoNFSeProviderVersaTecnologia200::MontarMensagemCancelaNFSe(r, p);
    }
};

namespace membros {
void RegistrarVersaTecnologia() {
    RegistrarClasseProvedor<TREZoNFSeProviderVersaTecnologia200>("TREZoNFSeProviderVersaTecnologia200");
    RegistrarClasseProvedor<TREZoNFSeProviderVersaTecnologia201>("TREZoNFSeProviderVersaTecnologia201");
    RegistrarClasseProvedor<TREZoNFSeProviderVersaTecnologia202>("TREZoNFSeProviderVersaTecnologia202");
}
}  // namespace membros

}  // namespace quarv::nfse
