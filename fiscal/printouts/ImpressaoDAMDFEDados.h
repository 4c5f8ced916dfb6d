#pragma once
// TImpressaoDAMDFE: the one place that prints, previews, writes as PDF and
// e-mails the MDF-e of the manifest tables, with their driver, document and
// payment events. It holds an MDF-e component, the DAMDFE printout and the
// e-mail component, set up from the company's settings once. Stored XML is
// loaded from memory: no temporary files.
#include <memory>
#include <string>

#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/printouts/REZoMDFeDAMDFEFR.h"
#include "fiscal/printouts/REZoMail.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TParametros;

class TImpressaoDAMDFE {
public:
    // Reads through banco, or the main connection when null.
    explicit TImpressaoDAMDFE(db::TIBDatabase* banco = nullptr);
    ~TImpressaoDAMDFE();
    TImpressaoDAMDFE(const TImpressaoDAMDFE&) = delete;
    TImpressaoDAMDFE& operator=(const TImpressaoDAMDFE&) = delete;

    TREZoMDFe MDFe;
    TREZoMDFeDAMDFEFR DAMDFe_FR;
    TREZoMail Mail;
    // When on, Imprimir also writes the PDF.
    bool FSalvarPDF = false;

    void CarregarConfiguracoes();
    // True when a manifest was printed.
    bool Imprimir(int ID, bool preview);
    void Visualizar(int ID);
    // The first manifest of another component (one being typed, one received).
    void ImprimirManifesto(TREZoMDFe& componente, bool cancelado);
    void GerarPDF(const std::string& xml, int situacao, const std::string& protocoloAutorizacao,
                  const std::string& protocoloCancelamento, rtl::TDateTime dataHoraAutorizacao,
                  const std::string& pasta);
    // False when nothing was sent (no XML, the question answered No, no password).
    bool EnviarEmail(int ID, const std::string& email, const rtl::TStringList& cc);
    void ImprimirEventoInclusaoCondutor(int ID, int sequencial);
    void ImprimirEventoInclusaoDFe(int ID, int sequencial);
    void ImprimirEventoPagamento(int ID);

private:
    struct TLinhaMDFe;
    bool Carregar(int ID, TLinhaMDFe& linha, const char* sql);
    void ImprimirEvento(int ID, const char* sql, const int* sequencial);
    TParametros& P();

    db::TIBDatabase* FBanco;
    std::unique_ptr<TParametros> FParametros;
};

// The environment, web-service UF, exchanged-message display, line break
// and file folders of an MDF-e component, from the company's settings.
void ConfigurarArquivosMDFe(TREZoMDFe& MDFe, db::TIBDatabase* Banco);

// The process's one module, made on first use.
TImpressaoDAMDFE& ImpressaoDAMDFE();
// False when freeing it failed.
bool LiberarImpressaoDAMDFE();

}  // namespace quarv
