#pragma once
// TImpressaoDANFE: the one place that prints, previews, e-mails and writes as
// PDF the NF-e and NFC-e of the fiscal-note tables, with their correction
// letters and carrier-authorisation events. It holds an NF-e component, the
// DANFE and DANFCE printouts and the e-mail component, set up from the
// company's settings. Stored XML is loaded from memory: no temporary files.
#include <memory>
#include <string>

#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/printouts/REZoMail.h"
#include "fiscal/printouts/REZoNFeDANFEFR.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TParametros;

class TImpressaoDANFE {
public:
    // Reads through banco, or the main connection when null.
    explicit TImpressaoDANFE(db::TIBDatabase* banco = nullptr);
    ~TImpressaoDANFE();
    TImpressaoDANFE(const TImpressaoDANFE&) = delete;
    TImpressaoDANFE& operator=(const TImpressaoDANFE&) = delete;

    TREZoNFe NFE;
    TREZoNFeDANFEFR DANFE_FR;
    TREZoNFeDANFCEFR DANFCE_FR;
    TREZoMail Mail;
    // When on, Imprimir also writes the PDF of an NF-e, and the event
    // printouts their event PDF.
    bool FSalvarPDF = false;
    // The receipt printer's DANFCE (the point of sale's): when set, Imprimir
    // without preview prints an NFC-e on it instead of the graphic DANFCE.
    TREZoNFeDANFCEClass* DANFCEImpressora = nullptr;

    void CarregarConfiguracoes();
    void Imprimir(int IDNotaFiscal, bool MostrarPreview);
    void Visualizar(int IDNotaFiscal);
    // The first document of another component (a note being issued, a
    // received document).
    void Visualizar(TREZoNFe& REZoNFe, bool ACancelada, const std::string& AProtocolo, rtl::Currency ValorTroco);
    void ImprimirCCe(int IDNotaFiscal);
    void ImprimirEventoAutorizacaoTransportardor(int AIDNotaFiscal, int ASequencial, bool AMostrarPreview);
    // False when nothing was sent (no XML, the question answered No, no password).
    bool EnviarEmail(int IDNotaFiscal, const std::string& EMail, const rtl::TStringList& Anexos,
                     const rtl::TStringList& CC);
    void GerarPDF(const std::string& XML, int Situacao, const std::string& Path, rtl::TDateTime DataHoraProtocolo,
                  const std::string& ProtocoloEPEC, const std::string& ProtocoloCancelamento,
                  const std::string& ProtocoloAutorizacao);
    // The event PDF's full name; empty when either XML cannot be read.
    std::string GerarPDFEvento(const std::string& XMLNFe, const std::string& XMLEvento, const std::string& Path);

private:
    struct TEstado;
    class TGeracaoPDF;
    bool CarregarNota(int IDNotaFiscal);
    TEstado LerEstado(int IDNotaFiscal, bool pagamentos);
    void AplicarProtocolo(TREZoDFeDANFeReport& d, int situacao, const std::string& autorizacao,
                          rtl::TDateTime dataHora, const std::string& cancelamento, const std::string& epec);
    TREZoDFeDANFeReport& ImpressaoDoModelo();
    void OpcoesNFCe();
    void PagamentosNFCe(TREZoNFeDANFCEClass& d, const TEstado& e);

    TParametros& P();

    db::TIBDatabase* FBanco;
    std::unique_ptr<TParametros> FParametros;
};

// The process's one module, made on first use.
TImpressaoDANFE& ImpressaoDANFE();
void LiberarImpressaoDANFE();

}  // namespace quarv
