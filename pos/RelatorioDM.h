#pragma once
// The point of sale's printouts on the graphic and text printers: a plain
// text on a narrow receipt layout (the supply and withdrawal vouchers when
// the receipt printer is the graphic model, the drawer line of F8), a
// template of the report store printed by name with its variables (the PIX
// charge's "QRCodePIX1"), and the trade bill ("DUPLICATA DE VENDA
// MERCANTIL") of a sale sold on term, one text-printer page per instalment.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Pages.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace db {
class TIBDatabase;
}
namespace report {
struct TPrintJob;
class TReport;
class TTextPage;
}  // namespace report

namespace quarv {
// The report store's parameter (framework/RelatorioDados.h).
struct TParametro;
using TParametroArray = std::vector<TParametro>;
}  // namespace quarv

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
    TDMRelatorio();
    ~TDMRelatorio();

    // The lines as one centred block in a monospaced font on paper 80 mm
    // wide; printed on the terminal's graphic printer (the printer dialog
    // when none is set) or previewed. True when printed or shown.
    bool Imprimir(const std::vector<std::string>& ATexto, bool Visualizar);
    // The pages of that text.
    static report::TPreparedReport PaginasTexto(const std::vector<std::string>& ATexto);

    // The stored template of that name (table RELATORIO) into RelatorioFR3;
    // false when no row has the name.
    bool CarregarRelatorio(const std::string& NomeRelatorio);
    // The stored report, each parameter a report variable of its own type,
    // printed on the terminal's graphic printer (the printer dialog when
    // none is set) or previewed; "Relatório '%s' não localizado" when the
    // name is not stored.
    bool Imprimir(const std::string& NomeRelatorio, const TParametroArray& Parametros, bool Visualizar);
    // The database of the stored reports (null: the sale data module's).
    void SetBancoDados(db::TIBDatabase* bd) { bd_ = bd; }
    std::unique_ptr<report::TReport> RelatorioFR3;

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

private:
    bool imprimirPaginas(const report::TPreparedReport& r, bool visualizar);
    db::TIBDatabase* bd_ = nullptr;
};

TDMRelatorio& DMRelatorio();
void LiberarDMRelatorio();

// A stored report printed by name on the terminal's graphic printer; one
// delivered beside the program (Relatorios/<name>.xml) and not yet in the
// store goes into it first, under the title.
void ImprimirRelatorioArmazenado(db::TIBDatabase* bd, const std::string& nome, const std::string& titulo,
                                 const std::vector<std::pair<std::string, rtl::Variant>>& parametros);

}  // namespace quarv::pdv
