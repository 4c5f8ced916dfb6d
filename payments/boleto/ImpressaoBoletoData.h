#pragma once
// The boleto printout: a list of generated TImpBoleto printed with the
// report engine as full-page boletos (kind 0) or as a booklet of three forms
// a page (kind 1), previewed, printed or exported as PDF, and one boleto
// mailed as a PDF attachment.
#include <memory>
#include <string>
#include <vector>

#include "payments/boleto/ImpBoleto.h"

namespace report {
class TReport;
class TSpooler;
struct TPreparedReport;
}  // namespace report

namespace quarv {
class TContaEmail;
}

namespace quarv::impboleto {

// The templates of both reports (our report format).
std::string_view ModeloBoleto();
std::string_view ModeloBoletoCarne();

class TImpressaoBoleto {
public:
    TImpressaoBoleto();
    ~TImpressaoBoleto();
    TImpressaoBoleto(const TImpressaoBoleto&) = delete;
    TImpressaoBoleto& operator=(const TImpressaoBoleto&) = delete;

    // The boletos (not owned).
    TImpBoletoList& Boletos() { return boletos_; }
    void SetBoletos(const TImpBoletoList& lista);
    const std::string& PathLogos() const { return pathLogos_; }
    void SetPathLogos(const std::string& pasta);
    // Where the e-mailed PDF is made; empty: a private temporary folder.
    std::string PastaPDF;
    // The spooler printing goes through (null: the system's).
    report::TSpooler* Spooler = nullptr;

    // The prepared pages of kind 0 (boleto) or 1 (booklet); "Tipo inválido" otherwise.
    report::TPreparedReport Preparar(int tipo);
    // Shows the preview window (preview) or sends the report to the printer.
    void Imprimir(int tipo, bool preview);
    void ExportarPDF(int tipo, const std::string& arquivo);

    // The value of a field of the current boleto, as the templates and the
    // e-mail placeholders see it (empty for an unknown name).
    static std::string ValorCampo(const TImpBoleto& b, const std::string& campo);
    // The logo of a bank (and agency), empty when there is none.
    std::string ArquivoLogo(const std::string& codigoBanco, const std::string& agencia) const;

private:
    void configurar(report::TReport& r, int tipo);
    TImpBoletoList boletos_{false};
    std::string pathLogos_ = "./Logos";
};

// Prints a list (kind 0 or 1), with the logo folder when one is given.
void ImprimirBoletos(const TImpBoletoList& lista, int tipo, const std::string& pathLogos, bool preview);

// The e-mail subject or body of a boleto with its placeholders replaced:
// %Vencimento%, %DataDocumento% and %DataProcessamento% by those dates, then
// %<field>% by every field of the printout's data in their order.
std::string SubstituirMarcadoresBoleto(const std::string& texto, const TImpBoleto& b);

// Mails one boleto as a PDF to `destinatario` (and `outros` as copies)
// through e-mail account 1 with the configured subject and body; false when
// the user declined or gave no password. The PDF is made in a private
// folder and removed afterwards, also on failure.
bool EnviarBoletoEmail(TImpBoleto& b, const std::string& destinatario, const std::string& pathLogos,
                       const std::vector<std::string>& outros = {});
// The same with the account and texts given.
bool EnviarBoletoEmail(TImpBoleto& b, const std::string& destinatario, const std::string& pathLogos,
                       const std::vector<std::string>& outros, const TContaEmail& conta, const std::string& assunto,
                       const std::string& corpo);

}  // namespace quarv::impboleto
