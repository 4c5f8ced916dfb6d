// Citta203 (data version 2.03): the message itself is the SOAP body, once
// validated renamed to its web-service operation under "nfse" ("nfse:
// RecepcionarLoteRpsEnvio", "nfse:ConsultarNfsePorFaixaEnvio"...), without the
// ABRASF default namespace, each RPS of a batch written "rps" (the text sent
// and saved); the "Rps" group carries the RPS Id too; its own codes for the
// withheld ISS.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

namespace {

// One row per service, shared by two steps of the provider: ValidarSchema swaps Raiz for Operacao
// in the text to send, and MontarChamada takes Acao for the SOAP action. Both find the row by
// Servico through OperacaoDaTabela and treat a null result as a service outside the table, so a
// new service needs one row here and no new branch.
struct TRenomeacaoCitta {
    TServicoNFSe Servico;
    std::string_view Raiz;      // as the family writes it
    std::string_view Operacao;  // as the service reads it
    std::string_view Acao;
    bool Lote;                  // the RPS of a batch written "rps"
};

// The two names may differ by more than the prefix: "ConsultarNfseFaixaEnvio" becomes
// "nfse:ConsultarNfsePorFaixaEnvio". The array size is written out, so it has to grow with the
// rows.
constexpr std::array<TRenomeacaoCitta, 10> OperacoesCitta{{
    {svRecepcionar, "EnviarLoteRpsEnvio", "nfse:RecepcionarLoteRpsEnvio", "/RecepcionarLoteRps", true},
    {svRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "nfse:RecepcionarLoteRpsSincronoEnvio",
     "/RecepcionarLoteRpsSincrono", true},
    {svGerarNFSe, "GerarNfseEnvio", "nfse:GerarNfseEnvio", "/GerarNfse", false},
    {svConsultarLote, "ConsultarLoteRpsEnvio", "nfse:ConsultarLoteRpsEnvio", "/ConsultarLoteRps", false},
    {svConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", "nfse:ConsultarNfsePorFaixaEnvio", "/ConsultarNfsePorFaixa",
     false},
    {svConsultarNFSeRps, "ConsultarNfseRpsEnvio", "nfse:ConsultarNfseRpsEnvio", "/ConsultarNfsePorRps", false},
    {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", "nfse:ConsultarNfseServicoPrestadoEnvio",
     "/ConsultarNfseServicoPrestado", false},
    {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", "nfse:ConsultarNfseServicoTomadoEnvio",
     "/ConsultarNfseServicoTomado", false},
    {svCancelarNFSe, "CancelarNfseEnvio", "nfse:CancelarNfseEnvio", "/CancelarNfse", false},
    {svSubstituirNFSe, "SubstituirNfseEnvio", "nfse:SubstituirNfseEnvio", "/SubstituirNfse", false},
}};

// Citta's withheld-ISS codes: "1" withheld, "0" not, "2" substitution, ""
// none.
constexpr std::array<TCodigoMembro, 4> IssRetidoCitta{{
    {stRetencao, "1", ""}, {stNormal, "0", ""}, {stSubstituicao, "2", ""}, {stNenhum, "", ""}}};

}  // namespace

class TNFSeW_Citta203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Citta203"; }
    void Configuracao() override {
        // The family's settings come first, so that they cannot overwrite the flag set after them.
        TNFSeW_ABRASFv2::Configuracao();
        GerarIDRps = true;
    }
};

class TNFSeR_Citta203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceCitta203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TRenomeacaoCitta* o = OperacaoDaTabela(OperacoesCitta, s);
        // A service without a row is refused here, before anything is put in the call.
        if (!o) return false;
        c.Acao = std::string(NameSpaceServicoABRASF) + std::string(o->Acao);
        // The message goes in unwrapped because ValidarSchema has already given its root the
        // "nfse:" name; the prefix is declared just below and must stay the same as in the table.
        c.Corpo = msg;
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceServicoABRASF)};
        return true;
    }
};

class TREZoNFSeProviderCitta203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        DefinirVersoes(*this, "2.03", "2.03", false);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Citta203, TNFSeR_Citta203, TREZoNFSeXWebserviceCitta203)

    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        // The base works on the text while it still has the family's names; everything after it
        // rewrites what the base left in ArquivoEnvio.
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
        std::string m = Substituir(std::move(r.ArquivoEnvio), DeclaracaoPadrao(NameSpaceABRASFv2), "");
        if (const TRenomeacaoCitta* o = OperacaoDaTabela(OperacoesCitta, servico)) {
            // The names in the table have no angle brackets, so the opening and the closing tag
            // both match.
            m = Substituir(std::move(m), o->Raiz, o->Operacao);
            if (o->Lote) {
                // Matching the neighbouring tag singles out the outer "Rps" that wraps the
                // declaration and spares the inner "Rps" group. Both patterns need the tags to
                // touch: a blank or line break between "<Rps>" and "<InfDecla" would leave the old
                // name.
                m = Substituir(std::move(m), "<Rps><InfDecla", "<rps><InfDecla");
                m = Substituir(std::move(m), "Servico></Rps>", "Servico></rps>");
            }
        }
        r.ArquivoEnvio = std::move(m);
    }

    TIssRetido StrToIssRetido(bool& ok, std::string_view s) override {
        // The table's text decides the value, so "2" gives stSubstituicao and an empty text gives
        // stNenhum.
        return static_cast<TIssRetido>(ValorDoCodigo(IssRetidoCitta, s, stRetencao, ok));
    }
};

namespace membros {
void RegistrarCitta() { RegistrarClasseProvedor<TREZoNFSeProviderCitta203>("TREZoNFSeProviderCitta203"); }
}  // namespace membros

}  // namespace quarv::nfse
