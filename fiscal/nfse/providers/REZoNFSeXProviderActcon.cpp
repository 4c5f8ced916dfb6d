// Actcon201 and Actcon202: asynchronous batches; each message in the request
// pair of a "nfse:" operation declaring the city's namespace, the city's
// SOAP action text followed by the action; the message namespace from the
// city table; schemas in a folder of the municipality and environment.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

class TNFSeW_Actcon200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Actcon200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = "TomadorServico";
    }
};

class TNFSeW_Actcon201 : public TNFSeW_Actcon200 {
public:
    using TNFSeW_Actcon200::TNFSeW_Actcon200;
    std::string NomeClasse() const override { return "TNFSeW_Actcon201"; }
};

class TNFSeW_Actcon202 : public TNFSeW_Actcon200 {
public:
    using TNFSeW_Actcon200::TNFSeW_Actcon200;
    std::string NomeClasse() const override { return "TNFSeW_Actcon202"; }
    void Configuracao() override {
        TNFSeW_Actcon200::Configuracao();
        const TREZoNFSeXConfigParams& p = Provedor().ConfigGeral().Params;
        // The parameter is compared in lower case, so "Date" and "DATE" both select the date
        // alone; a missing or different value keeps date and time.
        FormatoEmissao = rtl::LowerCase(p.ValorParametro("DataEmissao")).find("date") != std::string::npos ? fkDat : fkDatHor;
        // The mere presence of NaoDividir100 turns the division off, whatever value it has.
        DivAliq100 = !p.TemParametro("NaoDividir100");
        // Set after the call to the base, which has just put "TomadorServico" here.
        TagTomador = "Tomador";
    }
};

class TNFSeR_Actcon201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceActcon200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        std::string t = TratarRetorno(r, {Corpo, Entidades, Declaracao});
        // The declaration is put back only when no "<?" remains anywhere in the treated answer, so
        // it is not doubled.
        if (t.find("<?") == std::string::npos) t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t;
        return t;
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        // An operation without an action name is not supported, and false is returned before the
        // call is touched.
        if (n.Acao.empty()) return false;
        c.Acao = JuntarUrl(SoapActionCidade(), "/" + std::string(n.Acao));
        c.Corpo = CorpoPadraoA("nfse:" + std::string(n.Operacao), cab, msg, cgEscapado, {},
                               " " + DeclaracaoNS("nfse", NameSpaceCidade()));
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        return true;
    }
};

// W is the writer class and also decides the version: the comparison with TNFSeW_Actcon202 in
// Configuracao picks the data version and the schema file. Reader and web service are shared by
// both versions.
template <class W>
class TREZoNFSeProviderActcon : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.ModoEnvio = mdLoteAssincrono;
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        const bool v202 = std::is_same_v<W, TNFSeW_Actcon202>;
        DefinirVersoes(*this, v202 ? "2.02" : "2.01", "1.00", false);
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        // DadosCabecalho stores the header text as GetCabecalho returns it at this point, so the
        // versions and the namespace are set before it; a change made further down would not reach
        // the stored text.
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        SetSchemas(v202 ? "nfse_v202.xsd" : "nfse_v201.xsd");
    }
    QUARV_CRIADORES_MEMBRO(W, TNFSeR_Actcon201, TREZoNFSeXWebserviceActcon200)

    std::string ObterPastaSchemas() override {
        // The municipality code is joined straight to the base folder. Code 1234567 in production
        // adds "1234567/Producao/", and in the test environment "1234567/Homologacao/".
        return TREZoNFSeProviderABRASFv2::ObterPastaSchemas() +
               std::to_string(FAOwner->Configuracoes().Geral().CodigoMunicipio()) +
               (AmbienteHomologacao(*this) ? "/Homologacao/" : "/Producao/");
    }
};

using TREZoNFSeProviderActcon201 = TREZoNFSeProviderActcon<TNFSeW_Actcon201>;
using TREZoNFSeProviderActcon202 = TREZoNFSeProviderActcon<TNFSeW_Actcon202>;

namespace membros {
void RegistrarActcon() {
    RegistrarClasseProvedor<TREZoNFSeProviderActcon201>("TREZoNFSeProviderActcon201");
    RegistrarClasseProvedor<TREZoNFSeProviderActcon202>("TREZoNFSeProviderActcon202");
}
}  // namespace membros

}  // namespace quarv::nfse
