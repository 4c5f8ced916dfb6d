#pragma once
// The options of the SPED Fiscal (EFD ICMS/IPI) file on the fiscal files
// dialog: purpose, profile, inventory (block H) with its products, block K,
// register 1601 and the debits of CFOP 5929/6929 with their adjustment code.
// The options come back from the settings at creation and are stored there
// when the dialog confirms a generation.
#include <string>

#include "business/declarations/DadosSPED.h"
#include "platform/ui/Forms.h"

namespace db {
class TDataSet;
}
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

namespace quarv {

class TFrameSPEDFiscal0000 : public ui::TFrame {
public:
    explicit TFrameSPEDFiscal0000(ui::TComponent* AOwner = nullptr);

    ui::TComboBox* cbCampo3;
    ui::TComboBox* cbCampo14;
    ui::TCheckBox* chkInventario;
    ui::TLabel* lblTipoInventario;
    ui::TComboBox* cbTipoInventario;
    ui::TLabel* lblMotivoInventario;
    ui::TComboBox* cbMotivoInventario;
    ui::TLabel* lblSelecaoInventario;
    ui::TComboBox* cbSelecaoInventario;
    ui::TButton* btnSelecionarItensInventario;
    ui::TLabel* lblItensSelecionados;
    ui::TLabel* lblContaInventario;
    ui::TEdit* edContaInventario;
    ui::TCheckBox* chkForcarGeracaoRegistros;
    ui::TCheckBox* chkGerarBlocoK;
    ui::TLabel* lblTipoLeiauteBlocoK;
    ui::TComboBox* cbTipoLeiauteBlocoK;
    ui::TGroupBox* gbBloco1;
    ui::TCheckBox* chkGerarRegistro1601;
    ui::TCheckBox* chkContabilizarDebitos5929;
    ui::TLabel* lblCodAjusteEstornoDebito;
    ui::TComboBox* edCodAjusteEstornoDebito;   // "CODIGO - DESCRICAO" of each code
    ui::TLabel* lblDescricaoAjusteEstornoDebito;
    ui::TEdit* edDescricaoAjusteEstornoDebito;

    // The products of a manual inventory; empty means all.
    TListaProdutos ItensInventario;

    void CarregarConfiguracoes();
    void GravarConfiguracoes();
    // The dialog's selection record (field COD_AJUSTE_ICMS) and its list of
    // adjustment codes (CODIGO, DESCRICAO), read again on each call.
    void SetSelecao(db::TDataSet* DataSet);
    void SetConsultaAjustes(db::TDataSet* Consulta);

    std::string GetFinalidade() const;
    std::string GetPerfil() const;
    bool GetGerarInventario() const;
    int GetTipoInventario() const;
    std::string GetMotivoInventario() const;
    int GetSelecaoInventario() const;
    bool GetGerarBlocoK() const;
    int GetLeiauteBlocoK() const;
    bool GetGerarRegistro1601() const;
    bool GetForcarGeracaoRegistros() const;
    bool GetContabilizarDebitos5929() const;
    // The adjustment code chosen (empty when none).
    std::string CodigoAjuste() const;

    void btnSelecionarItensInventarioClick();
    void cbMotivoInventarioChange();
    void cbSelecaoInventarioChange();
    void chkContabilizarDebitos5929Click();
    void chkForcarGeracaoRegistrosClick();
    void chkGerarBlocoKClick();
    void chkInventarioClick();
    void edCodAjusteEstornoDebitoChange();

private:
    void mostrarItensSelecionados();
    void escolherCodigo(const std::string& Codigo);
    db::TDataSet* FSelecao = nullptr;
    db::TDataSet* FConsultaAjustes = nullptr;
    std::vector<std::string> FCodigos;   // the code of each item of edCodAjusteEstornoDebito
    bool FCarregando = false;
};

}  // namespace quarv
