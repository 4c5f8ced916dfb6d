// eReceita202 (data version 2.02): the request pair with its inner elements
// under the "nfs" prefix, bound to the city's namespace +
// "/soap/NfseWebService"; the city's SOAP action text followed by the
// action; rates with two decimal places, always written.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_eReceita202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_eReceita202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaAliquota = 1;
        FormatoItemListaServico = 2;
    }
};

class TNFSeR_eReceita202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceeReceita202 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        if (s == svConsultarNFSeServicoPrestado || s == svConsultarNFSeServicoTomado) return false;
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        std::string acao(n.Acao), operacao(n.Operacao);
        if (s == svConsultarNFSePorFaixa) acao = "ConsultarNfseFaixa", operacao = "ConsultarNfseFaixaRequest";
        c.Acao = JuntarUrl(SoapActionCidade(), "/" + acao);
        c.Corpo = CorpoPadraoA("nfs:" + operacao, cab, msg, cgEscapado, "nfs:");
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("nfs", JuntarUrl(NameSpaceCidade(), "/soap/NfseWebService"))};
        return true;
    }
};

class TREZoNFSeProvidereReceita202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.UseCertificateHTTP = false;
        TServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_eReceita202, TNFSeR_eReceita202, TREZoNFSeXWebserviceeReceita202)
};

namespace membros {
void RegistrareReceita() {
    RegistrarClasseProvedor<TREZoNFSeProvidereReceita202>("TREZoNFSeProvidereReceita202");
}
}  // namespace membros

}  // namespace quarv::nfse
