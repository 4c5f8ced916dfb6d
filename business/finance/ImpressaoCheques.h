#pragma once
// Printing the company's own cheques (issued, TIPO "E"): as text on a
// dot-matrix printer with the built-in form or a layout file, as the
// graphic report "Cheque1", or on a cheque-printing device. The cheques of
// a selection must follow one another without a gap; otherwise nothing is
// printed.
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TModeloCheque;
class TPaginaTexto;

// Zero (or 0 dates) selects everything.
struct TSelecaoCheques {
    int Conta = 0;
    int ChequeInicial = 0, ChequeFinal = 0;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    int LancamentoInicial = 0, LancamentoFinal = 0;
    int Folha = 1;
};

struct TChequeSelecionado {
    int NumLancto = 0;
    rtl::TDateTime DataEmissao = 0, DataVencto = 0;
    std::string NumCheque;
    rtl::Currency Valor;
    std::string Favorecido, NumBanco;
    std::string Observacao;   // the paid documents
};

// The print types, as the combo lists them and the INI stores them.
enum TFormatoImpressaoCheque { ficTextoPadrao, ficGrafico, ficTextoLayout, ficImpressoraCheques };
extern const char* const NomesFormatoImpressaoCheque[4];

// "ImpressaoCheque." + database name + "." + account code.
std::string ChaveImpressaoCheque(int Conta, db::TIBDatabase* BancoDados = nullptr);
struct TConfigImpressaoCheque {
    int Formato = 0;
    std::string Layout;
};
// The account's choice in the per-user INI, else the station's defaults.
TConfigImpressaoCheque LerConfigImpressaoCheque(int Conta, db::TIBDatabase* BancoDados = nullptr);
void GravarConfigImpressaoCheque(int Conta, const TConfigImpressaoCheque& Config,
                                 db::TIBDatabase* BancoDados = nullptr);

// The selected cheques in number order: "Nenhum registro selecionado" when
// none, "Sequência inválida. Cheque: '%s'" at the first gap.
std::vector<TChequeSelecionado> SelecionarCheques(const TSelecaoCheques& Selecao,
                                                  db::TIBDatabase* BancoDados = nullptr);
// The number and invoice of the one payment the cheque paid; empty unless
// exactly one.
std::string DocumentosPagos(int NumLancto, db::TIBDatabase* BancoDados = nullptr);
// The text pages of the cheques on the form.
TPaginaTexto PaginasCheques(const TModeloCheque& Modelo, const std::vector<TChequeSelecionado>& Cheques,
                            db::TIBDatabase* BancoDados = nullptr);

// Tipo 0 (text, built-in form, written as Layouts/Modelo001.lch first), 1
// (the report "Cheque1") or 3 (the device; with "ImprimirCopia" the report
// is shown too).
void ImprimirCheques(const TSelecaoCheques& Selecao, bool Visualizar, int Modelo, int Tipo,
                     db::TIBDatabase* BancoDados = nullptr);
// Text with the layout file.
void ImprimirChequesLayout(const TSelecaoCheques& Selecao, bool Visualizar, const std::string& ArquivoLayout,
                           db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
