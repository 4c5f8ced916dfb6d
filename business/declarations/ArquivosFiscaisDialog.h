#pragma once
// "Arquivos Fiscais (Sintegra, SPED)": the monthly tax file of a layout, a
// month and a folder. The layout's page holds its options; "&Gerar" asks for
// confirmation, stores the user's choices and runs the layout's generator.
// SPED Fiscal and Sintegra are written here; EFD-Contribuições runs through
// the generator its owner registers (RegistrarGeradorArquivoFiscal).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}

namespace db {
class TIBQuery;
}
namespace ui {
class TButton;
class TComboBox;
class TDirectoryEdit;
class TPanel;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TFrameSPEDFiscal0000;
class TFrameSintegra10;

// The generator of a layout written outside this library (2
// EFD-Contribuições): the period and the file name. Its page shows the
// options frame the page maker (when given) puts on it. False when the file
// was not written and the user gave up (no success to report).
using TGeradorArquivoFiscal =
    std::function<bool(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal, const std::string& NomeArquivo)>;
void RegistrarGeradorArquivoFiscal(int Layout, TGeradorArquivoFiscal Gerador);
// Puts the layout's options on its page (the page and the dialog as owner);
// the function it returns is called before every generation to store them.
using TPaginaArquivoFiscal = std::function<std::function<void()>(ui::TPanel* Pagina, ui::TComponent* Dono)>;
void RegistrarPaginaArquivoFiscal(int Layout, TPaginaArquivoFiscal Pagina);

// The file name of a layout: the folder (a path delimiter added when
// missing), the prefix, the CNPJ's digits, "_", the period and ".txt".
std::string NomeArquivoFiscal(int Layout, const std::string& Pasta, const std::string& CNPJ,
                              rtl::TDateTime DataInicial);

// The entries of the period booked as third parties' notes (model and
// number, of an entry type that counts, with items) whose fiscal records are
// missing or lack a row of an item: every tax file reads an entry through
// its records, so these are left out of the file. One line each: the entry's
// number, the note's model, series and number, and the sender.
std::vector<std::string> EntradasSemDadosFiscais(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                                 db::TIBDatabase* Banco = nullptr);

// The company's notes and CT-e of the period not settled at the authority:
// in edition (an NFC-e in offline contingency among them), pending
// authorisation or pending cancellation. No file declares them as they are:
// one line each, its model, series, number, day and situation.
std::vector<std::string> NotasPendentes(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                        db::TIBDatabase* Banco = nullptr);
// Those notes of a database the file declares named to the user, who goes
// on (true) or not; true when there are none. Estabelecimento names a
// branch's database (" na filial 2"), empty for the main one.
bool ContinuarComNotasPendentes(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal, db::TIBDatabase* Banco,
                                const std::string& Estabelecimento = {});

class TdlgArquivosFiscais : public ui::TForm {
public:
    explicit TdlgArquivosFiscais(ui::TComponent* AOwner = nullptr);
    ~TdlgArquivosFiscais() override;

    ui::TComboBox* cbArquivoFiscal;
    ui::TComboBox* cbMes;
    ui::TSpinEdit* seAno;
    ui::TPanel* pnlArquivoFiscal;
    // The notebook: one page per layout, only the chosen one shown.
    ui::TPanel* nbArquivoFiscal;
    ui::TPanel* Paginas[3];
    TFrameSPEDFiscal0000* FrameSPEDFiscal0000;
    TFrameSintegra10* FrameSintegra10;
    ui::TDirectoryEdit* edDestino;
    ui::TButton* btnGerar;
    ui::TButton* btnFechar;
    std::unique_ptr<db::TIBQuery> qryTipoAjusteICMS;
    db::TClientDataSet cdsSelecao;

    void btnGerarClick();
    void cbArquivoFiscalChange();
    void cbMesChange() { AtualizarTiposAjusteICMS(); }
    void seAnoChange() { AtualizarTiposAjusteICMS(); }
    void FormClose();

    void SelecionarArquivoFiscal();
    void AtualizarTiposAjusteICMS();
    void GerarSintegra(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    // False when the file's save failed and the user gave up.
    bool GerarSPEDFiscal(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    bool GerarEFDContribuicoes(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    void ConfirmarInventario();

private:
    std::function<void()> FGravarPagina[3];
    std::string pasta() const;
    bool periodo(rtl::TDateTime& DataInicial, rtl::TDateTime& DataFinal) const;
};

void RegistrarArquivosFiscais();

}  // namespace quarv
