#pragma once
// "Compensação de contas": the offsetting register window; the person's
// receivables taken on the left, the payables on the right, each with its
// total, the titles added by type and due period under the note settings,
// and both sides balanced before saving. A saved offset is only reversed.
#include "business/finance/CompensacaoContasDados.h"
#include "framework/UnitMCadastro.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TEdit;
class TGroupBox;
class TLabel;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TframeEdicaoCampoEstrangeiroLabelTop;
class TframeFiltroDataIniFin;

class TFormCompensacaoContas : public TFormMCadastro, public IObservadorCompensacao {
public:
    explicit TFormCompensacaoContas(ui::TComponent* AOwner);
    TFormCompensacaoContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormCompensacaoContas() override;

    ui::TDBEdit *edID = nullptr, *edData = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FramePessoa = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TGroupBox* gbFiltro = nullptr;
    ui::TComboBox* cbTipoDocumento = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    ui::TCheckBox* chkAddContasComNF = nullptr;
    ui::TCheckBox* chkAddContasSemNF = nullptr;
    ui::TCheckBox* chkAddContasAvulsas = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TButton* btnConciliarContas = nullptr;
    ui::TLabel* lbReceber = nullptr;
    ui::TLabel* lbPagar = nullptr;
    ui::TDBGrid* grdReceber = nullptr;
    ui::TDBGrid* grdPagar = nullptr;
    ui::TEdit* edTotalReceber = nullptr;
    ui::TEdit* edTotalPagar = nullptr;
    db::TDataSource dsCompensacaoReceber, dsCompensacaoPagar;
    ui::TMenuItem* Demonstrativo1 = nullptr;   // "&Demonstrativo" of the current offset

    TDMCompensacaoContas* DMCompensacao() const;
    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void Atualizar() override;
    void btnAdicionarClick();
    void btnConciliarContasClick();
    void chkAddContasComNFClick();
    void chkAddContasSemNFClick();
    void chkAddContasAvulsasClick();

private:
    void montar();
    void atualizarEstado();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

void RegistrarCompensacaoContas();

}  // namespace quarv
