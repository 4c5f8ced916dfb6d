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
#include <vector>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"

namespace quarv {

class TNFe;
class TNotasFiscais;
class TWebServices;
class TREZoDFeDANFeReport;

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
    TWebServices& WebServices() { return *FWebServices; }
    TEventoNFe& EventoNFe() { return FEventoNFe; }
    // When set, signing does not check that the certificate is the issuer's.
    std::function<void()> OnAntesDeAssinar;
    TinutNFe& InutNFe() { return FInutNFe; }

    // The printout of the notes and events (not owned; the printout links
    // itself through its SetREZoNFe). The print operations raise
    // "Componente DANFE não associado." without one.
    TREZoDFeDANFeReport* DANFE() const { return FDANFE; }
    void SetDANFE(TREZoDFeDANFeReport* v) { FDANFE = v; }
    // Every printout that refers to the component, current or not: each hears
    // of its end (TREZoDFeDANFeReport::SetREZoNFe keeps the list).
    void LigarImpressao(TREZoDFeDANFeReport* v);
    void DesligarImpressao(TREZoDFeDANFeReport* v);
    TREZoDFeDANFeReport& DANFEObrigatorio() const;
    void ImprimirEvento();
    void ImprimirEventoPDF();

    TStatusREZoNFe Status() const { return FStatus; }
    void SetStatus(TStatusREZoNFe s);

    std::string GetNomeModeloDFe() const override;
    std::string GetNameSpaceURI() const override;
    std::string ObterNomeSchema(std::string_view servico) const override;

    static bool CstatConfirmada(int v) { return v == 100 || v == 150; }
    static bool CstatProcessado(int v) { return v == 100 || v == 150; }
    static bool CstatCancelada(int v) { return v == 101 || v == 135 || v == 151 || v == 155; }
    static bool EhAutorizacao(TpcnVersaoDF versao, TpcnModeloDF modelo, int ufCodigo);

    // The improper-use block (656): once a service address answers it, for
    // one hour every request of this program to that address gets the same
    // answer without being sent. The clock can be replaced (tests).
    static void RegistrarConsumoIndevido(const std::string& URL, const std::string& Resposta);
    static bool RespostaConsumoIndevido(const std::string& URL, std::string& Resposta);
    static void LiberarConsumoIndevido();
    static void SetRelogioConsumoIndevido(rtl::TDateTime (*Relogio)());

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

    // Signs the unsigned notes, validates them and sends them (at most 50).
    bool Enviar(const std::string& lote, bool sincrono = false, bool zipado = false);
    bool Enviar(int64_t lote, bool sincrono = false, bool zipado = false) {
        return Enviar(std::to_string(lote), sincrono, zipado);
    }
    // The protocol query of a key (the list is emptied first) or of every
    // loaded note.
    bool Consultar(std::string_view chave = {}, bool extrairEventos = false);
    // Sends the event batch (at most 20), filling what the loaded notes know.
    bool EnviarEvento(int64_t idLote);

    // Documents addressed to a CNPJ/CPF: after a last NSU, one NSU or one key.
    bool DistribuicaoDFe(int cUFAutor, std::string_view CNPJCPF, std::string_view ultNSU, std::string_view NSU,
                         std::string_view chNFe);
    bool DistribuicaoDFePorUltNSU(int cUFAutor, std::string_view CNPJCPF, std::string_view ultNSU) {
        return DistribuicaoDFe(cUFAutor, CNPJCPF, ultNSU, {}, {});
    }
    bool DistribuicaoDFePorNSU(int cUFAutor, std::string_view CNPJCPF, std::string_view NSU) {
        return DistribuicaoDFe(cUFAutor, CNPJCPF, {}, NSU, {});
    }
    bool DistribuicaoDFePorChaveNFe(int cUFAutor, std::string_view CNPJCPF, std::string_view chNFe) {
        return DistribuicaoDFe(cUFAutor, CNPJCPF, {}, {}, chNFe);
    }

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
    std::unique_ptr<TWebServices> FWebServices;
    TEventoNFe FEventoNFe;
    TinutNFe FInutNFe;
    TREZoDFeDANFeReport* FDANFE = nullptr;
    std::vector<TREZoDFeDANFeReport*> FImpressoes;
};

// The digit that closes a 36-digit contingency key (0 unless given 35 digits).
int DigitoChaveContingencia(std::string_view digitos);

}  // namespace quarv
