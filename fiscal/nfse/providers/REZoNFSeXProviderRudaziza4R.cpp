// Rudaziza4R200: four services, the RPS signed on its inner "Rps", dates
// with time, and operations whose names and SOAP actions change with the
// environment (homologation: a leading "h" and "AH" in the action).
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_Rudaziza4R200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Rudaziza4R200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        GerarIdDeclaracao = false;
        GerarIDRps = true;
    }
};

class TNFSeR_Rudaziza4R200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebservice4R200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view ns = "Abrasf2", elemento, acao;
        switch (s) {
            case svRecepcionarSincrono: elemento = "RecepcionarLoteRpsSincrono"; acao = "RECEPCIONARLOTERPSSINCRONO"; break;
            case svConsultarLote: ns = "AbrasfNFSe"; elemento = "ConsultarLoteRps"; acao = "CONSULTARLOTERPS"; break;
            case svConsultarNFSeRps: elemento = "ConsultarNfsePorRps"; acao = "CONSULTARNFSEPORRPS"; break;
            case svCancelarNFSe: elemento = "CancelarNfse"; acao = "CANCELARNFSE"; break;
            default: return false;
        }
        const bool h = Homologacao();
        const std::string e = (h ? "h" : "") + std::string(elemento) + ".Execute";
        // The batch query alone has no "/" after "action".
        c.Acao = std::string(ns) + (s == svConsultarLote ? "action" : "action/") + (h ? "AH" : "A") +
                 std::string(acao) + ".Execute";
        c.Corpo = CorpoPadraoB(e, "Entrada", msg, cgEscapado, " xmlns=\"" + std::string(ns) + "\"");
        c.Respostas = {"Resposta", std::string(NomesABRASF(s).Resposta)};
        return true;
    }
};

class TREZoNFSeProvider4R200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.SeparadorLinhas = "&lt;br&gt;";
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
        FConfigMsgDados.XmlRps.InfElemento = FConfigMsgDados.XmlRps.DocElemento = "Rps";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Rudaziza4R200, TNFSeR_Rudaziza4R200, TREZoNFSeXWebservice4R200)
};

namespace membros {
void RegistrarRudaziza4R() { RegistrarClasseProvedor<TREZoNFSeProvider4R200>("TREZoNFSeProvider4R200"); }
}  // namespace membros

}  // namespace quarv::nfse
