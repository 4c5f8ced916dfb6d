// NotaInteligente200: five operations, each the escaped message in "<Body>"
// of an element named after the operation, that name alone as the action,
// the environment's namespace of the city table as the default namespace
// and the whole cleaned answer as the result; asynchronous batch, the taker
// in "TomadorServico", no NFS-e query after a cancellation.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_NotaInteligente200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_NotaInteligente200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_NotaInteligente200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceNotaInteligente200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Espacos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o;
        switch (s) {
            case svRecepcionar: o = "RecepcionarLoteRps"; break;
            case svGerarNFSe: o = "GerarNfse"; break;
            case svConsultarLote: o = "ConsultarLoteRps"; break;
            case svCancelarNFSe: o = "CancelarNfse"; break;
            case svSubstituirNFSe: o = "SubstituirNfse"; break;
            default: return false;
        }
        c.Acao = std::string(o);
        c.Corpo = CorpoPadraoB(o, "Body", msg, cgEscapado);
        c.NameSpaces = {"xmlns=\"" + NameSpaceCidade() + "\""};
        return true;
    }
};

class TREZoNFSeProviderNotaInteligente200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteSincrono = s.ConsultarRps = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_NotaInteligente200, TNFSeR_NotaInteligente200, TREZoNFSeXWebserviceNotaInteligente200)
};

namespace membros {
void RegistrarNotaInteligente() {
    RegistrarClasseProvedor<TREZoNFSeProviderNotaInteligente200>("TREZoNFSeProviderNotaInteligente200");
}
}  // namespace membros

}  // namespace quarv::nfse
