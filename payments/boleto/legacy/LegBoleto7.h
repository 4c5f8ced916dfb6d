#pragma once
// The legacy pack's printed boleto: one A4 page of three copies of a
// title's data (the payer's receipt, the cash-desk copy and the
// compensation copy with the digitable line and the bar code), drawn from
// the form template of our report format.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace report {
class TReport;
struct TPreparedReport;
struct TBeforePrintItem;
}  // namespace report

namespace quarv::legado {

// The form template (our report format), carried in the library.
std::string_view ModeloLegBoleto();

class TBoleto {
public:
    TBoleto();
    ~TBoleto();
    TBoleto(const TBoleto&) = delete;
    TBoleto& operator=(const TBoleto&) = delete;

    // The value fields by name: the first copy's ("txtNomeBanco"), the second's and third's
    // with the suffix 2 and 3; "imgCodigoBarras3" holds the bar code's digits.
    std::map<std::string, std::string> Campos;
    std::string Valor(const std::string& campo) const;

    // The report of the form (its title is the boleto's).
    report::TReport& Relatorio() { return *relatorio_; }
    // The print event of the three place-of-payment fields: 6 points for a
    // text of two lines (one with a carriage return), else 8.
    static void LocalDePagamentoPrint(report::TBeforePrintItem& item);
    // Lays the page out and appends it to `into`.
    void Preparar(report::TPreparedReport& into);

private:
    std::unique_ptr<report::TReport> relatorio_;
};

// The form a title owns: a copy of the title starts without one.
class TBoletoDoTitulo {
public:
    TBoletoDoTitulo();
    ~TBoletoDoTitulo();
    TBoletoDoTitulo(const TBoletoDoTitulo&);
    TBoletoDoTitulo& operator=(const TBoletoDoTitulo&);
    TBoleto* Get() const { return boleto_.get(); }
    TBoleto& Criar();

private:
    std::unique_ptr<TBoleto> boleto_;
};

}  // namespace quarv::legado
