#pragma once
// TREZoNFe: the NF-e / NFC-e component. On top of the fiscal-document base it
// knows the NF-e model name and namespace, the status codes that mean
// authorised or cancelled, the schema files of the services and events, the
// services of the table by layout (SVC-AN / SVC-RS in those contingencies),
// the 36-digit contingency key of contingency printouts and the NFC-e QR code
// and consultation address. It owns the event batch and the number-range
// voiding model.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"

namespace quarv {

class TNFe;
class TNotasFiscais;

class EREZoNFeException : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

class TREZoNFe : public TREZoDFe {
public:
    TREZoNFe();
    ~TREZoNFe() override;

    TConfiguracoesNFe& Configuracoes() const { return static_cast<TConfiguracoesNFe&>(TREZoDFe::Configuracoes()); }

    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    TEventoNFe& EventoNFe() { return FEventoNFe; }
    // When set, signing does not check that the certificate is the issuer's.
    std::function<void()> OnAntesDeAssinar;
    TinutNFe& InutNFe() { return FInutNFe; }

    TStatusREZoNFe Status() const { return FStatus; }
    void SetStatus(TStatusREZoNFe s);

    std::string GetNomeModeloDFe() const override;
    std::string GetNameSpaceURI() const override;
    std::string ObterNomeSchema(std::string_view servico) const override;

    static bool CstatConfirmada(int v) { return v == 100 || v == 150; }
    static bool CstatProcessado(int v) { return v == 100 || v == 150; }
    static bool CstatCancelada(int v) { return v == 101 || v == 135 || v == 151 || v == 155; }
    static bool EhAutorizacao(TpcnVersaoDF versao, TpcnModeloDF modelo, int ufCodigo);

    std::string GerarNomeArqSchema(TLayOut layOut, double versaoServico);
    std::string GerarNomeArqSchemaEvento(TSchemaNFe schemaEvento, double versaoServico) const;
    // The 36 digits printed on contingency printouts.
    static std::string GerarChaveContingencia(const TNFe& nfe);

    // The service's version for the configured model, state, environment and
    // layout version ("0.00").
    std::string LerVersaoDeParams(TLayOut layOut);
    void LerServicoDeParams(TLayOut layOut, double& versao, std::string& url, std::string& servico,
                            std::string& soapAction);
    using TREZoDFe::LerServicoDeParams;
    using TREZoDFe::LerVersaoDeParams;

    // NFC-e QR code and consultation address.
    static TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode versaoQRCode, TpcnVersaoDF versaoXML);
    std::string GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente ambiente, double versao);
    // Versions 1 and 2 from the values; raises when no CSC is configured
    // (a QR code with a made-up token would carry a false hash).
    std::string GetURLQRCode(int cUF, TpcnTipoAmbiente ambiente, std::string_view chaveNFe,
                             std::string_view destinatario, rtl::TDateTime dataHoraEmissao,
                             rtl::Currency valorTotalNF, rtl::Currency valorTotalICMS,
                             std::string_view digestValue, double versao);
    // From the note: version 1, 2 or 3 (3: signed with the certificate).
    std::string GetURLQRCode(const TNFe& nfe);

private:
    std::string TokenCSC(TpcnVersaoQrCode q) const;
    double VersaoQR(TpcnVersaoQrCode q) const;

    TStatusREZoNFe FStatus = stIdle;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    TEventoNFe FEventoNFe;
    TinutNFe FInutNFe;
};

// The digit that closes a 36-digit contingency key (0 unless given 35 digits).
int DigitoChaveContingencia(std::string_view digitos);

}  // namespace quarv
