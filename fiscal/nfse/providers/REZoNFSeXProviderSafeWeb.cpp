// SafeWeb200: the asynchronous batch, a "CabecalhoEnvio" header of its own
// (environment, user, municipality) sent with every call, dates with their
// time, and the RPS (not the declaration) identified by an "rps" Id.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_SafeWeb200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SafeWeb200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        FormatoAliquota = fkDe2;   // whatever "Aliquota2Casas" says
        OcorrenciaAliquota = 1;
        GerarIdDeclaracao = false;
        GerarIDRps = true;
    }
    void DefinirIDRps() override {
        FNFSe->InfID.ID = "rps" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
    }
    void DefinirIDDeclaracao() override { FNFSe->InfID.ID.clear(); }
};

class TNFSeR_SafeWeb200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSafeWeb200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o, dados;
        switch (s) {
            case svRecepcionar: o = "RecepcionarLoteRps", dados = "enviarLoteRpsEnvio"; break;
            case svConsultarLote: o = "ConsultarLoteRps", dados = "consultarLoteRpsEnvio"; break;
            case svConsultarNFSePorFaixa: o = "ConsultarNfseFaixa", dados = "consultarNfseFaixaEnvio"; break;
            case svConsultarNFSeRps: o = "ConsultarNfsePorRps", dados = "consultarNfseRpsEnvio"; break;
            case svCancelarNFSe: o = "CancelarNfse", dados = "cancelarNfseEnvio"; break;
            case svSubstituirNFSe: o = "SubstituirNfse", dados = "substituirNfseEnvio"; break;
            default: return false;
        }
        const std::string ns = NameSpaceCidade();
        c.Acao = JuntarUrl(ns, "/" + std::string(o));
        c.Corpo = Elemento(o, Elemento("cabecalho", Carregar(cab, cgEscapado)) +
                                  Elemento(dados, Carregar(msg, cgEscapado)),
                           " xmlns=\"" + xml::EscapeAttribute(JuntarUrl(ns, "/")) + "\"");
        c.Respostas = {std::string(o) + "Result", std::string(NomesABRASF(s).Resposta)};
        return true;
    }
};

class TREZoNFSeProviderSafeWeb200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteAssincrono;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        // The RPS is signed by the Id it carries: its declaration has none,
        // and a signature of the whole document (URI="") made on an RPS does
        // not verify inside the batch.
        FConfigMsgDados.XmlRps.InfElemento = "Rps";
        // Built once, from the settings of this moment.
        const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
        FConfigMsgDados.DadosCabecalho =
            "<CabecalhoEnvio versao=\"2\" xmlns=\"" + std::string(NameSpaceABRASFv2) +
            "\"><versaoDados>2</versaoDados><TpAmb>" + std::to_string(c.WebServices().AmbienteCodigo()) +
            "</TpAmb><Cnpj>" + xml::EscapeText(c.Geral().Emitente.WSUser) + "</Cnpj><CodigoIbge>" +
            std::to_string(c.Geral().CodigoMunicipio()) + "</CodigoIbge></CabecalhoEnvio>";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SafeWeb200, TNFSeR_SafeWeb200, TREZoNFSeXWebserviceSafeWeb200)
};

namespace membros {
void RegistrarSafeWeb() { RegistrarClasseProvedor<TREZoNFSeProviderSafeWeb200>("TREZoNFSeProviderSafeWeb200"); }
}  // namespace membros

}  // namespace quarv::nfse
