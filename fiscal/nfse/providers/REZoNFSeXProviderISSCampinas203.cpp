// Campinas 2.03: ABRASF 2.0x messages without namespace declarations, rates
// with two decimals, the batch and each RPS signed, and the bare message
// inside the "nfse:" operation element (the version 1.00 of the city speaks
// the ISSDSF layout).
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_ISSCampinas203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSCampinas203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        GerarNSRps = false;
    }
};

class TNFSeR_ISSCampinas203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSCampinas203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {UTF8, Declaracao, Corpo, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        struct TOperacao {
            TServicoNFSe Servico;
            std::string_view Elemento, Resposta;
        };
        static constexpr TOperacao Operacoes[] = {
            {svRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
            {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
            {svGerarNFSe, "GerarNfse", "GerarNfseResposta"},
            {svConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
            {svConsultarNFSeRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
            {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
            {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
            {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
            {svCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
            {svSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"}};
        for (const TOperacao& o : Operacoes) {
            if (o.Servico != s) continue;
            c.Corpo = Elemento("nfse:" + std::string(o.Elemento), msg);
            c.Respostas = {std::string(o.Resposta)};
            c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceServicoABRASF)};
            return true;
        }
        return false;
    }
};

class TREZoNFSeProviderISSCampinas203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        DefinirVersoes(*this, "2.03", "2.03", true);
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.RpsGerarNFSe = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
        a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
        a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        SetXmlNameSpace("");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSCampinas203, TNFSeR_ISSCampinas203, TREZoNFSeXWebserviceISSCampinas203)
};

namespace membros {
void RegistrarISSCampinas203() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSCampinas203>("TREZoNFSeProviderISSCampinas203");
}
}  // namespace membros

}  // namespace quarv::nfse
