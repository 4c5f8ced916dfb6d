// ISSDigital200: the password and the secret phrase in the provider
// identification (of the RPS and of four queries) instead of the client
// certificate; each message escaped in "xml" of a "ws:" operation, no SOAP
// action.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_ISSDigital200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSDigital200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 3;
        OcorrenciaValorIss = OcorrenciaAliquota = OcorrenciaProducao = 1;
        OcorrenciaSenha = OcorrenciaFraseSecreta = 1;
        GerarIDRps = true;
    }
};

class TNFSeR_ISSDigital200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSDigital200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o, resposta;
        switch (s) {
            case svRecepcionar: o = "RecepcionarLoteRps", resposta = "EnviarLoteRpsResposta"; break;
            case svRecepcionarSincrono: o = "RecepcionarLoteRpsSincrono", resposta = "EnviarLoteRpsSincronoResposta"; break;
            case svGerarNFSe: o = "GerarNfse", resposta = "GerarNfseResposta"; break;
            case svConsultarLote: o = "ConsultarLoteRps", resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSePorFaixa: o = "ConsultarNfseFaixa", resposta = "ConsultarNfsePorFaixaResposta"; break;
            case svConsultarNFSeRps: o = "ConsultarNfsePorRps", resposta = "ConsultarNfseRpsResposta"; break;
            // The answer element of its sisters; without it the reading
            // takes "return" itself.
            case svConsultarNFSeServicoPrestado:
                o = "ConsultarNfseServicoPrestado", resposta = "ConsultarNfseServicoPrestadoResposta";
                break;
            case svConsultarNFSeServicoTomado:
                o = "ConsultarNfseServicoTomado", resposta = "ConsultarNfseServicoTomadoResposta";
                break;
            case svCancelarNFSe: o = "CancelarNfse", resposta = "CancelarNfseResposta"; break;
            case svSubstituirNFSe: o = "SubstituirNfse", resposta = "SubstituirNfseResposta"; break;
            default: return false;
        }
        c.Corpo = CorpoPadraoB("ws:" + std::string(o), "xml", msg, cgEscapado);
        c.Respostas = {"return", std::string(resposta)};
        c.NameSpaces = {DeclaracaoNS("ws", JuntarUrl(NameSpaceCidade(), "/"))};
        return true;
    }
};

class TREZoNFSeProviderISSDigital200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerFraseSecreta = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSDigital200, TNFSeR_ISSDigital200, TREZoNFSeXWebserviceISSDigital200)

    // The password and the secret phrase travel in the RPS's provider and in
    // the four queries below; no request carries the user.
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        switch (servico) {
            case svRecepcionar:
            case svRecepcionarSincrono:
            case svGerarNFSe:
            case svSubstituirNFSe:
            case svConsultarLote:
            case svConsultarNFSeRps:
            case svConsultarNFSePorFaixa:
            case svConsultarNFSeServicoPrestado: return crSenha | crFraseSecreta;
            default: return 0u;
        }
    }

    // The password and the secret phrase (escaped) close the "Prestador" of
    // the batch query, the query by RPS, the range query and the query of
    // services provided.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        if (servico == svConsultarLote || servico == svConsultarNFSeRps || servico == svConsultarNFSePorFaixa ||
            servico == svConsultarNFSeServicoPrestado) {
            const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
            if (const size_t p = r.ArquivoEnvio.find("</Prestador>"); p != std::string::npos)
                r.ArquivoEnvio.insert(p, "<Senha>" + xml::EscapeText(e.WSSenha) + "</Senha><FraseSecreta>" +
                                             xml::EscapeText(e.WSFraseSecr) + "</FraseSecreta>");
        }
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
    }
};

namespace membros {
void RegistrarISSDigital() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSDigital200>("TREZoNFSeProviderISSDigital200");
}
}  // namespace membros

}  // namespace quarv::nfse
