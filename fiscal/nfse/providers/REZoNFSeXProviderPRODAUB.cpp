// PRODAUB204: declaration Ids "ID_<number><series><type>", cancellation Ids
// "ID_PEDIDO_CANCELAMENTO_<number>", signature Ids "ID_ASSINATURA_" and the
// signed element's Id after its first "_"; the taker is "TomadorServico" and
// the batch's provider identification sits in "Prestador".
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// Adapts the ABRASF 2 writer, reader, transport and provider, mostly by changing settings and the
// way Ids are composed. The writer gives each declaration its Id, the provider gives one to the
// cancellation, and MontarIdAssinatura derives the signature's Id from the signed element. These
// Ids depend on one another through the first "_", so their prefixes must be changed together.
class TNFSeW_PRODAUB204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_PRODAUB204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaInformacoesComplementares = 0;
        TagTomador = "TomadorServico";
    }
    void DefinirIDDeclaracao() override {
        const TIdentificacaoRps& i = FNFSe->IdentificacaoRps;
        // Only the number is reduced to digits; the series is used as it is. Number "15", series
        // "A" and a type written "1" give "ID_15A1".
        FNFSe->InfID.ID = "ID_" + rtl::SomenteNumeros(i.Numero) + i.Serie + Provedor().TipoRpsToStr(i.Tipo);
    }
};

class TNFSeR_PRODAUB204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebservicePRODAUB204 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Prefixos});
    }
};

class TREZoNFSeProviderPRODAUB204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        a.IdSignature = "ID_ASSINATURA_";
        DefinirVersoes(*this, "2.04", "2.04", false);
        FConfigWebServices.AtribVersao = "versao";
        // Taken last, so that the header is requested after the versions and the version
        // attribute's name are set.
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_PRODAUB204, TNFSeR_PRODAUB204, TREZoNFSeXWebservicePRODAUB204)

    std::string MontarIdAssinatura(std::string_view xml, std::string_view elemento, std::string_view atributo) override {
        if (FConfigAssinar.IdSignature.empty()) return {};
        std::string valor;
        // If the signed element is not in the text, valor stays empty and the Id is the bare
        // prefix.
        if (xml.find("<" + std::string(elemento)) != std::string_view::npos)
            valor = ExtrairURI(xml, elemento, atributo.empty() ? std::string_view("Id") : atributo);
        // Cuts up to the first "_" only: "ID_15A1" gives "ID_ASSINATURA_15A1", and
        // "ID_PEDIDO_CANCELAMENTO_15" gives "ID_ASSINATURA_PEDIDO_CANCELAMENTO_15".
        if (const size_t p = valor.find('_'); p != std::string::npos) valor.erase(0, p + 1);
        return " Id=\"" + xml::EscapeAttribute(FConfigAssinar.IdSignature + valor) + "\"";
    }
    std::string AtributoIdCancelamento(std::string_view, std::string_view, std::string_view numero) override {
        // The configured Identificador is the attribute's name, so without it no attribute can be
        // written.
        if (FConfigGeral.Identificador.empty()) return {};
        return " " + FConfigGeral.Identificador + "=\"" +
               xml::EscapeAttribute("ID_PEDIDO_CANCELAMENTO_" + std::string(numero)) + "\"";
    }
};

namespace membros {
void RegistrarPRODAUB() { RegistrarClasseProvedor<TREZoNFSeProviderPRODAUB204>("TREZoNFSeProviderPRODAUB204"); }
}  // namespace membros

}  // namespace quarv::nfse
