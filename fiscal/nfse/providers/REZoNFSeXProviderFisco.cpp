// Fisco203 (data version 2.03) on SOAP 1.2: each message in CDATA inside
// "nfse:xml" of a lower-case "nfse:" operation under the city's namespace +
// "/wsnfseabrasf/ServicosNFSEAbrasf.asmx"; dates of its answers day first;
// the ABRASF default namespace taken off every request once it is
// validated (the text sent and saved).
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

#include <cctype>

namespace quarv::nfse {

// The ABRASF v2 writer unchanged but for the format of the rate; every other element comes from
// the base class.
class TNFSeW_Fisco203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Fisco203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base configuration has run, so that this format is the one that stands
        // whatever the base chose.
        FormatoAliquota = fkDe2;
    }
};

// Each override swaps the base's date reading for DataPorTipo with fkDatBR, so 05/03 is taken as 5
// March. A date read any other way would swap day and month without an error whenever the day is
// 12 or less.
class TNFSeR_Fisco203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    // Confirmation and cancellation both read "DataHora", and the two issue dates below both read
    // "DataEmissao"; only the node handed in tells them apart.
    rtl::TDateTime ExtrairDataHoraConfirmacao(const TNo& e) override { return DataPorTipo(e, "DataHora", fkDatBR); }
    rtl::TDateTime ExtrairDataHoraCancelamento(const TNo& e) override { return DataPorTipo(e, "DataHora", fkDatBR); }
    rtl::TDateTime ExtrairDataEmissao(const TNo& e) override { return DataPorTipo(e, "DataEmissao", fkDatBR); }
    rtl::TDateTime ExtrairDataEmissaoRps(const TNo& e) override { return DataPorTipo(e, "DataEmissao", fkDatBR); }
    rtl::TDateTime ExtrairCompetencia(const TNo& e) override { return DataPorTipo(e, "Competencia", fkDatBR); }
};

// Every operation below ends in Chamar, which builds the call from the service code alone.
class TREZoNFSeXWebserviceFisco203 : public TREZoNFSeXWebserviceSoap12 {
public:
    using TREZoNFSeXWebserviceSoap12::TREZoNFSeXWebserviceSoap12;

// The first argument of each operation is left unnamed and goes unused; only the message reaches
// Chamar. A further operation needs a line in the list below and a name for its service in
// NomesABRASF, since Chamar takes both the operation and the answer from there.
#define QUARV_OPERACAO_FISCO(nome, servico)                                                  \
    std::string nome(const std::string&, const std::string& m) override { return Chamar(servico, m); }
    QUARV_OPERACAO_FISCO(Recepcionar, svRecepcionar)
    QUARV_OPERACAO_FISCO(RecepcionarSincrono, svRecepcionarSincrono)
    QUARV_OPERACAO_FISCO(GerarNFSe, svGerarNFSe)
    QUARV_OPERACAO_FISCO(ConsultarLote, svConsultarLote)
    QUARV_OPERACAO_FISCO(ConsultarNFSePorFaixa, svConsultarNFSePorFaixa)
    QUARV_OPERACAO_FISCO(ConsultarNFSeRps, svConsultarNFSeRps)
    QUARV_OPERACAO_FISCO(ConsultarNFSeServicoPrestado, svConsultarNFSeServicoPrestado)
    QUARV_OPERACAO_FISCO(ConsultarNFSeServicoTomado, svConsultarNFSeServicoTomado)
    QUARV_OPERACAO_FISCO(CancelarNFSe, svCancelarNFSe)
    QUARV_OPERACAO_FISCO(SubstituirNFSe, svSubstituirNFSe)
#undef QUARV_OPERACAO_FISCO

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

private:
    // For the action "RecepcionarLoteRps" the SOAP action is the namespace joined with
    // "/recepcionarLoteRps", the body is "nfse:recepcionarLoteRps", and the answer is looked for
    // under "recepcionarLoteRpsResult" and then the service's own answer element.
    std::string Chamar(TServicoNFSe s, const std::string& msg) {
        const TNomesABRASF& n = NomesABRASF(s);
        // "RecepcionarLoteRps" -> "recepcionarLoteRps".
        std::string o(n.Acao);
        // The cast to unsigned char is needed because tolower is undefined for a negative char.
        o[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(o[0])));
        const TConfigWebServices& w = FREZoNFSe->Provider()->ConfigWebServices();
        // Code 2 is the test environment; any other code takes the production namespace.
        const bool homologacao = FREZoNFSe->Configuracoes().WebServices().AmbienteCodigo() == 2;
        // The same text begins the SOAP action and is bound to the "nfse" prefix, so both change
        // together.
        const std::string ns = JuntarUrl(homologacao ? w.Homologacao.NameSpace : w.Producao.NameSpace,
                                         "/wsnfseabrasf/ServicosNFSEAbrasf.asmx");
        // Keeps the bare message, as it is before the CDATA wrapping.
        DadosMsg = msg;
        // The synchronous batch is looked for under the asynchronous batch's answer name, not
        // under the one the table gives.
        const std::string resposta =
            s == svRecepcionarSincrono ? std::string("EnviarLoteRpsResposta") : std::string(n.Resposta);
        return Executar(JuntarUrl(ns, "/" + o), Elemento("nfse:" + o, Elemento("nfse:xml", Carregar(msg, cgCDATA))),
                        {o + "Result", resposta}, {DeclaracaoNS("nfse", ns)});
    }
};

class TREZoNFSeProviderFisco203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        // The reader names fkDatBR itself in its own overrides, so a change of date format has to
        // be made there as well as here.
        TipoDataRecebimento = TipoDataEmissao = TipoDataHoraCancelamento = fkDatBR;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        DefinirVersoes(*this, "2.03", "2.03", false);
        FConfigWebServices.AtribVersao = "versao";
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Fisco203>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Fisco203>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        // "application/soap+xml" is the content type of SOAP 1.2; SOAP 1.1 uses "text/xml".
        return NovoWebserviceMembro<TREZoNFSeXWebserviceFisco203>(*this, servico, {}, "application/soap+xml");
    }

    // Validated as built; sent without the ABRASF default namespace.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        // The order matters: the base step must see the text with its namespace, and only then is
        // the declaration taken off. It is done for every service, as servico is not looked at.
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
        r.ArquivoEnvio = Substituir(std::move(r.ArquivoEnvio), DeclaracaoPadrao(NameSpaceABRASFv2), "");
    }
};

namespace membros {
// The name is given as text, so renaming the class does not change it.
void RegistrarFisco() { RegistrarClasseProvedor<TREZoNFSeProviderFisco203>("TREZoNFSeProviderFisco203"); }
}  // namespace membros

}  // namespace quarv::nfse
