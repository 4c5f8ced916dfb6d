// Futurize202 (data version 2.02): one NFS-e per call on the ABRASF request
// pair under the "nfse" prefix; the synchronous batch travels under the
// asynchronous batch's root and is answered with it.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_Futurize202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Futurize202"; }
};

class TNFSeR_Futurize202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// Takes its calls from the "nfse" base class and changes only how answers are cleaned and which
// answer element the synchronous batch expects.
class TREZoNFSeXWebserviceFuturize202 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, SemCDATA, Quebras}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        // The base fills c first; when it refuses the service, the refusal is passed on and c is
        // not touched further.
        if (!TREZoNFSeXWebservicePadraoNfse::MontarChamada(s, cab, msg, c)) return false;
        // Replaces the last name the base put in the list, so the base must have left at least one
        // there: back() on an empty list is undefined.
        if (s == svRecepcionarSincrono) c.Respostas.back() = "EnviarLoteRpsResposta";
        return true;
    }
};

class TREZoNFSeProviderFuturize202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // Follows the base configuration, as do all the settings below, so that these values are
        // the ones that stand.
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        FConfigGeral.UseCertificateHTTP = false;
        FConfigGeral.ModoEnvio = mdGerarNFSe;
        TConfigAssinar& a = FConfigAssinar;
        // Only these three are switched on here; the other signing options keep what the base
        // configuration left in them.
        a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
        // Goes with the answer name set in MontarChamada: "EnviarLoteRpsEnvio" goes out and
        // "EnviarLoteRpsResposta" is expected back. Change one and the other must follow.
        FConfigMsgDados.LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Futurize202, TNFSeR_Futurize202, TREZoNFSeXWebserviceFuturize202)
};

namespace membros {
void RegistrarFuturize() { RegistrarClasseProvedor<TREZoNFSeProviderFuturize202>("TREZoNFSeProviderFuturize202"); }
}  // namespace membros

}  // namespace quarv::nfse
