// EL 2.04, on the ABRASF 2.0x bases: each operation "nfse:<op>" holds
// "nfse:<op>Request" with the header and the message each in one CDATA
// section; the ABRASF web-service namespace (ProNameSpace) is "nfse" and the
// stem of the action "<namespace>/<op>"; the answer comes in "outputXML" of
// "<op>Response".
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_EL204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_EL204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCep = 1;
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_EL204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceEL204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, DeclaracaoTodas});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade(), op(n.Acao);
        c.Acao = ns + "/" + op;
        c.Corpo = Elemento("nfse:" + op, CorpoPadraoA("nfse:" + op + "Request", cab, msg, cgCDATA));
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("nfse", ns)};
        return true;
    }
};

class TREZoNFSeProviderEL204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_EL204, TNFSeR_EL204, TREZoNFSeXWebserviceEL204)
};

namespace membros {
void RegistrarEL() { RegistrarClasseProvedor<TREZoNFSeProviderEL204>("TREZoNFSeProviderEL204"); }
}  // namespace membros

}  // namespace quarv::nfse
