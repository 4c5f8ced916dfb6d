// SiapRudaziza203: lower-case message names with an "nfse:" prefix, a fixed
// header, a batch built with "Id" and "Versao" elements instead of
// attributes, and namespace and SOAP action made of the city's
// "AliasCidade" parameter.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_SiapRudaziza203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SiapRudaziza203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        TagTomador = "TomadorServico";
        OcorrenciaIdDeclaracao = 1;
        OcorrenciaCodigoPaisServico = OcorrenciaRegimeEspecialTributacao = -1;
    }
};

class TNFSeR_SiapRudaziza203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSiapRudaziza203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        std::string_view acao, o, resposta;
        switch (s) {
            case svRecepcionar:
                acao = "ARECEPCIONARLOTERPS.Execute", o = "RecepcionarLoteRps.Execute", resposta = "Enviarloterpsresposta";
                break;
            case svRecepcionarSincrono:
                acao = "ARECEPCIONARLOTERPSSINCRONO.Execute", o = "RecepcionarLoteRpsSincrono.Execute",
                resposta = "Enviarloterpssincronoresposta";
                break;
            case svGerarNFSe: acao = "AGERARNFSE.Execute", o = "GerarNfse.Execute", resposta = "Gerarnfseresposta"; break;
            case svConsultarLote:
                acao = "ACONSULTARLOTERPS.Execute", o = "ConsultarLoteRps.Execute", resposta = "Consultarloterpsresposta";
                break;
            case svCancelarNFSe:
                acao = "ACANCELARNFSE.Execute", o = "CancelarNfse.Execute", resposta = "Cancelarnfseresposta";
                break;
            default: return false;
        }
        // Read on every call: the alias may change with the city table.
        const std::string alias = Parametros().ValorParametro("AliasCidade");
        c.Acao = alias + "RPSaction/" + std::string(acao);
        c.Corpo = Elemento("nfse:" + std::string(o), cab + msg);
        c.Respostas = {std::string(resposta)};
        c.NameSpaces = {DeclaracaoNS("nfse", alias + "RPS")};
        return true;
    }
};

class TREZoNFSeProviderSiapRudaziza203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.ConsultarRps = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
        s.SubstituirNfse = false;
        FConfigAssinar = TConfigAssinar{};
        FConfigAssinar.IdAtrib = false;
        FConfigWebServices.AtribVersao.clear();
        TConfigMsgDados& m = FConfigMsgDados;
        m.LoteRps.DocElemento = "nfse:Enviarloterpsenvio";
        m.LoteRpsSincrono.DocElemento = "nfse:Enviarloterpssincronoenvio";
        m.ConsultarLote.DocElemento = "nfse:Consultarloterpsenvio";
        m.CancelarNFSe.DocElemento = "nfse:Cancelarnfseenvio";
        m.GerarNFSe.DocElemento = "nfse:Gerarnfseenvio";
        m.DadosCabecalho = "<nfse:Cabecalho xmlns=\"" + std::string(NameSpaceABRASFv2) +
                           "\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>";
        FConfigSchemas.Validar = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SiapRudaziza203, TNFSeR_SiapRudaziza203, TREZoNFSeXWebserviceSiapRudaziza203)

    // The batch carries its number, the issuer, the count, the RPS, its Id
    // and its version as elements; the other modes send the RPS alone.
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        const std::string& P = p.Prefixo;
        const std::string& T = p.Prefixo2;
        if (r.ModoEnvio != mdLoteAssincrono && r.ModoEnvio != mdLoteSincrono) {
            r.ArquivoEnvio = Elemento(P + p.TagEnvio, p.Xml, p.NameSpace);
            return;
        }
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const std::string numero = xml::EscapeText(r.NumeroLote);
        const std::string lote =
            Elemento(T + "NumeroLote", numero) + Elemento(T + "Cnpj", GetCpfCnpj(e.CNPJ, T)) +
            GetInscMunic(e.InscMun, T) +
            Elemento(T + "QuantidadeRps", std::to_string(FAOwner->NotasFiscais().Count())) +
            Elemento(T + "ListaRps", p.Xml) + Elemento(T + "Id", "Lote_" + numero) +
            Elemento(T + "Versao", xml::EscapeText(FConfigWebServices.VersaoDados));
        r.ArquivoEnvio = Elemento(P + p.TagEnvio, Elemento(P + "LoteRps", lote, p.NameSpace2), p.NameSpace);
    }

    // The cancellation request under its own root name.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemCancelaNFSe(r, p);
        const std::string raiz = p.Prefixo + "CancelarNfseEnvio";
        std::string& a = r.ArquivoEnvio;
        const std::string& nome = FConfigMsgDados.CancelarNFSe.DocElemento;
        if (a.rfind("<" + raiz, 0) != 0 || a.size() < raiz.size() + 3) return;
        a = "<" + nome + a.substr(raiz.size() + 1, a.size() - 2 * raiz.size() - 4) + "</" + nome + ">";
    }
};

namespace membros {
void RegistrarSiapRudaziza() {
    RegistrarClasseProvedor<TREZoNFSeProviderSiapRudaziza203>("TREZoNFSeProviderSiapRudaziza203");
}
}  // namespace membros

}  // namespace quarv::nfse
