#pragma once
// "Arquivos Fiscais (Sintegra, SPED)": the monthly tax file of a layout, a
// month and a folder. The layout's page holds its options; "&Gerar" asks for
// confirmation, stores the user's choices and runs the layout's generator.
// SPED Fiscal is written here; Sintegra and EFD-Contribuições run through
// the generators their owners register (RegistrarGeradorArquivoFiscal).
#include <functional>
#include <memory>
#include <string>

#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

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

// The generator of a layout other than SPED Fiscal (0 Sintegra, 2
// EFD-Contribuições): the period and the file name.
using TGeradorArquivoFiscal =
    std::function<void(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal, const std::string& NomeArquivo)>;
void RegistrarGeradorArquivoFiscal(int Layout, TGeradorArquivoFiscal Gerador);

// The file name of a layout: the folder (a path delimiter added when
// missing), the prefix, the CNPJ's digits, "_", the period and ".txt".
std::string NomeArquivoFiscal(int Layout, const std::string& Pasta, const std::string& CNPJ,
                              rtl::TDateTime DataInicial);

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
    void GerarEFDContribuicoes(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    void ConfirmarInventario();

private:
    std::string pasta() const;
    bool periodo(rtl::TDateTime& DataInicial, rtl::TDateTime& DataFinal) const;
};

void RegistrarArquivosFiscais();

}  // namespace quarv
