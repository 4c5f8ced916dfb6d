#pragma once
// Change vouchers ("vale-troco"): a numbered ticket worth an amount, stored
// in VALE and printed on the station's receipt printer, or on its text
// printer when the station has one (receipt-printer model 14 and above).
// The voucher is stored first and printed after: a printer that fails
// leaves it stored, and its number is offered for printing again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace dev {
class TREZoPosPrinter;
}
namespace ui {
class TButton;
class TEdit;
class TEditMoeda;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TPaginaTexto;

struct TValeTroco {
    int Numero = 0;
    rtl::TDateTime Emissao = 0;
    std::string Destinatario, Historico;
    rtl::Currency Valor;
    int Responsavel = 0;
};

// The station's receipt printer from its "INF" settings (model, port, baud
// rate, code page, lines between receipts); null for a text printer.
std::unique_ptr<dev::TREZoPosPrinter> ImpressoraValeTroco(db::TIBDatabase* BancoDados = nullptr);

// Stores the voucher (its number from GEN_VALE_NUMERO) and prints it;
// returns its number. A failed store raises and stores nothing; a failed
// print is logged and offered again.
int EmitirValeTroco(dev::TREZoPosPrinter* Impressora, const std::string& Destinatario, const std::string& Historico,
                    rtl::Currency Valor, rtl::TDateTime Emissao, db::TIBDatabase* BancoDados = nullptr);
bool ValeTrocoCadastrado(int Numero, db::TIBDatabase* BancoDados = nullptr);
// Prints a stored voucher ("pdv.vale_troco.qtd_vias" copies on the receipt
// printer); nothing when the number is not stored.
void ImprimirValeTroco(dev::TREZoPosPrinter* Impressora, int Numero, db::TIBDatabase* BancoDados = nullptr);

// Where a voucher goes when the station has no receipt printer: the text
// page by default; the point of sale sets its report printer, which gets
// the receipt's lines without their markup.
void RegistrarImpressaoValeTrocoSemImpressora(std::function<void(const std::vector<std::string>& Linhas)> Imprimir);
// The lines without the receipt printer's tags ("<n>", "</linha_simples>", ...).
std::vector<std::string> LinhasSemMarcacao(const std::vector<std::string>& Linhas);

// The layouts: the lines in the receipt printer's markup, and the text page
// of 43 lines of 80 columns.
std::vector<std::string> LinhasValeTroco(const TValeTroco& Vale, db::TIBDatabase* BancoDados = nullptr);
TPaginaTexto PaginaValeTroco(const TValeTroco& Vale, db::TIBDatabase* BancoDados = nullptr);

// "Emitir vale-troco".
class TFormValeTroco : public ui::TForm {
public:
    explicit TFormValeTroco(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TEdit* edDestinatario = nullptr;
    TEdicaoData* edData = nullptr;
    ui::TEditMoeda* edValor = nullptr;
    ui::TEdit* edHistorico = nullptr;
    ui::TButton* btnOK = nullptr;
    ui::TButton* btnCancelar = nullptr;
    int NumeroEmitido = 0;
    // The receipt printer the voucher goes to (the point of sale's; null for
    // none); the station's from its settings when not set.
    std::function<dev::TREZoPosPrinter*()> Impressora;

    void SetValor(rtl::Currency Valor);
    void btnOKClick();

private:
    db::TIBDatabase* bd_;
};

}  // namespace quarv
