// SiapNet200: the ABRASF request pair under the "nfse" prefix; its answers
// may carry six-digit municipality codes, which the reader completes to the
// IBGE codes, and a retained ISS that keeps its value.
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

class TNFSeW_SiapNet200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SiapNet200"; }
};

class TNFSeR_SiapNet200 : public TNFSeR_EnderecoMunicipioProprio {
public:
    using TNFSeR_EnderecoMunicipioProprio::TNFSeR_EnderecoMunicipioProprio;

    void ExtrairServico(const TNo& e) override {
        const TNo s = e.Child("Servico");
        if (s.IsNull()) return;
        TNFSe& n = *FNFSe;
        TDadosServico& sv = n.Servico;
        IREZoNFSeXProvider& p = *FProvedor;
        bool ok = false;
        ExtrairValores(s);
        const std::string responsavel = Texto(s, "ResponsavelRetencao");
        sv.ResponsavelRetencao = responsavel.empty() ? rtNenhum : p.StrToResponsavelRetencao(ok, responsavel);
        sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
        sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
        sv.CodigoCnae = Texto(s, "CodigoCnae");
        sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
        sv.CodigoNBS = Texto(s, "CodigoNbs");
        sv.Discriminacao = RestaurarQuebras(Texto(s, "Discriminacao"));
        LerItensDiscriminacao(sv.Discriminacao);
        sv.CodigoMunicipio = Completar(Texto(s, "CodigoMunicipio"));
        sv.MunicipioPrestacaoServico = NomeUfMunicipio(sv.CodigoMunicipio);
        sv.CodigoPais = ExtrairCodigoPaisServico(s);
        sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
        sv.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
        sv.MunicipioIncidencia = rtl::StrToIntDef(Completar(Texto(s, "MunicipioIncidencia")), 0);
        sv.NomeMunicipioIncidencia = NomeUfMunicipio(std::to_string(sv.MunicipioIncidencia));
        sv.NumeroProcesso = Texto(s, "NumeroProcesso");
        if (sv.Valores.IssRetido == stNenhum) sv.Valores.IssRetido = p.StrToIssRetido(ok, Texto(s, "IssRetido"));
        CalcularDerivados(false, false);
    }

private:
    // An empty code stays empty; any other goes through the completion.
    static std::string Completar(const std::string& codigo) {
        return codigo.empty() ? codigo : CompletarCodigoMunicipio(codigo);
    }

protected:
    // The code completed, then named by the municipality table.
    void NomearMunicipio(TEndereco& a) override {
        a.CodigoMunicipio = Completar(a.CodigoMunicipio);
        std::string uf;
        ObterNomeMunicipio(rtl::StrToIntDef(a.CodigoMunicipio, 0), uf, a.xMunicipio);
        if (a.UF.empty()) a.UF = uf;
    }
};

class TREZoNFSeXWebserviceSiapNet200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Quebras, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        if (!ChamadaPadraoNfse(s, cab, msg, c, {"outputXML"})) return false;
        if (s == svRecepcionar) c.Respostas.back() = "RecepcionarLoteRpsResposta";
        return true;
    }
};

class TREZoNFSeProviderSiapNet200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SiapNet200, TNFSeR_SiapNet200, TREZoNFSeXWebserviceSiapNet200)
};

namespace membros {
void RegistrarSiapNet() { RegistrarClasseProvedor<TREZoNFSeProviderSiapNet200>("TREZoNFSeProviderSiapNet200"); }
}  // namespace membros

}  // namespace quarv::nfse
