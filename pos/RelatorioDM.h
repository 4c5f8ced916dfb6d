#pragma once
// The point of sale's printouts on the graphic and text printers: a plain
// text on a narrow receipt layout (the supply and withdrawal vouchers when
// the receipt printer is the graphic model, the drawer line of F8), and the
// trade bill ("DUPLICATA DE VENDA MERCANTIL") of a sale sold on term, one
// text-printer page per instalment.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Pages.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}
namespace report {
struct TPrintJob;
class TTextPage;
}  // namespace report

namespace quarv::pdv {

// One instalment of the trade bill.
struct TDuplicata {
    rtl::TDateTime DataEmissao = 0, DataVencto = 0;
    double ValorFatura = 0, Valor = 0, MoraDReal = 0;
    int NumFatura = 0, Cliente = 0, QtParc = 0;
    std::string NumDoc, NomeRazaoSocial, Endereco, Bairro, Telefone, Cidade, UF, CEP, TipoPessoa, CPFCNPJ, RGIE;
};

// The company data printed on the bill.
struct TEmpresaDuplicata {
    std::string Nome, RazaoSocial, CNPJCPF, Endereco, Numero, Bairro, InscricaoEstadual, CEP, Cidade, UF;
};

class TDMRelatorio {
public:
    // The lines as one centred block in a monospaced font on paper 80 mm
    // wide; printed on the terminal's graphic printer (the printer dialog
    // when none is set) or previewed. True when printed or shown.
    bool Imprimir(const std::vector<std::string>& ATexto, bool Visualizar);
    // The pages of that text.
    static report::TPreparedReport PaginasTexto(const std::vector<std::string>& ATexto);

    // Every instalment of the sale, one page each; nothing without one.
    void ImprimirDuplicata(int venda, bool Visualizar);
    std::vector<TDuplicata> LerDuplicatas(db::TIBDatabase& bd, int venda);
    // The 80-column lines of one instalment.
    static std::vector<std::string> LinhasDuplicata(const TDuplicata& d, const TEmpresaDuplicata& e,
                                                    rtl::TDateTime hoje);

    // Where jobs go: the printer dialog (false: cancelled), the preview and
    // the print itself; the program's by default, replaced in tests.
    std::function<bool(report::TPrintJob&)> EscolherImpressora;
    std::function<void(const report::TPreparedReport&)> Visualizar;
    std::function<void(const report::TPreparedReport&, const report::TPrintJob&)> ImprimirPaginas;
    std::function<void(const std::string& dados, const std::string& impressora)> ImprimirTexto;
};

TDMRelatorio& DMRelatorio();
void LiberarDMRelatorio();

}  // namespace quarv::pdv
