#pragma once
// TImpressaoDACTE: the one place that prints, previews, writes as PDF and
// e-mails the CT-e and CT-e OS of the transport-document tables, with their
// correction letters. It holds a CT-e component, the DACTE printout and the
// e-mail component, set up from the company's settings once. Stored XML is
// loaded from memory: no temporary files.
#include <memory>
#include <string>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/printouts/REZoCTeDACTEFR.h"
#include "fiscal/printouts/REZoMail.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TParametros;

class TImpressaoDACTE {
public:
    // Reads through banco, or the main connection when null.
    explicit TImpressaoDACTE(db::TIBDatabase* banco = nullptr);
    ~TImpressaoDACTE();
    TImpressaoDACTE(const TImpressaoDACTE&) = delete;
    TImpressaoDACTE& operator=(const TImpressaoDACTE&) = delete;

    TREZoCTe CTE;
    TREZoCTeDACTEFR DACTE_FR;
    TREZoMail Mail;
    // When on, Imprimir and ImprimirCCe also write the PDF.
    bool FSalvarPDF = false;

    void CarregarConfiguracoes();
    // The template of a model (57, 67) and layout version, by the settings
    // "cte.dacte.path_arquivo_<version>_<model>", "..._<version>" and
    // "cte.dacte.path_arquivo", each tried when the one before names no file.
    std::string CaminhoArquivoDACTE(int modelo, double versao);
    void Imprimir(int ID, bool preview);
    void Visualizar(int ID);
    // The first CT-e of another component (one being typed, one received).
    void ImprimirConhecimento(TREZoCTe& componente, bool cancelada);
    void ImprimirCCe(int ID, int numero);
    void GerarPDF(const std::string& xml, int situacao, const std::string& pasta, rtl::TDateTime dataHoraAutorizacao,
                  const std::string& protocoloCancelamento, const std::string& protocoloAutorizacao);
    // False when nothing was sent (no XML, the question answered No, no password).
    bool EnviarEmail(int ID, const std::string& email, const rtl::TStringList& cc);

private:
    struct TLinhaCTe;
    bool Carregar(int ID, TLinhaCTe& linha, const char* sql);
    TParametros& P();

    db::TIBDatabase* FBanco;
    std::unique_ptr<TParametros> FParametros;
};

// The process's one module, made on first use.
TImpressaoDACTE& ImpressaoDACTE();
// False when freeing it failed.
bool LiberarImpressaoDACTE();

}  // namespace quarv
