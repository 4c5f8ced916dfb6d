// Link3200: the bare escaped message in a lower-case "tns:" operation, the
// operation name as the SOAP action, no header; the ISS amount and the rate
// always written. The declaration carries the family's Id, so that the RPS
// signature refers to it (a signature of the whole document made on an RPS
// does not verify inside the batch).
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

#include <cctype>

namespace quarv::nfse {

class TNFSeW_Link3200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Link3200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaValorIss = OcorrenciaAliquota = 1;
    }
};

class TNFSeR_Link3200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceLink3200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        // "RecepcionarLoteRps" -> "recepcionarLoteRps".
        std::string o(n.Acao);
        o[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(o[0])));
        c.Acao = o;
        c.Corpo = Elemento("tns:" + o, Carregar(msg, cgEscapado));
        c.Respostas = {"return", "outputXML", s == svConsultarNFSePorFaixa ? std::string("ConsultarNfsePorFaixaResposta")
                                                                           : std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("tns", JuntarUrl(NameSpaceCidade(), "/"))};
        return true;
    }
};

class TREZoNFSeProviderLink3200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Link3200, TNFSeR_Link3200, TREZoNFSeXWebserviceLink3200)
};

namespace membros {
void RegistrarLink3() { RegistrarClasseProvedor<TREZoNFSeProviderLink3200>("TREZoNFSeProviderLink3200"); }
}  // namespace membros

}  // namespace quarv::nfse
