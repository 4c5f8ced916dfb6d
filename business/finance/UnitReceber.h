#pragma once
// "Contas a receber": one receivable with its receipts and the
// renegotiations that took it.
#include "framework/UnitMCadastro1xN.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TDBEdit;
class TDBGrid;
class TDBRadioGroup;
class TLabel;
class TSpinEdit;
class TTabSheet;
class TButton;
}  // namespace ui

namespace quarv {

class TDMReceber;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormReceber : public TFormMCadastro1xN {
public:
    explicit TFormReceber(ui::TComponent* AOwner);
    TFormReceber(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edNumDoc = nullptr;
    ui::TDBEdit* edEmissao = nullptr;
    ui::TDBEdit* edLancamento = nullptr;
    ui::TDBEdit* edVencimento = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameDevedor = nullptr;
    ui::TDBEdit* edHistorico = nullptr;
    TCaixasDespesaGrupo ReceitaGrupo;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCentroCusto = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameFormaPagto = nullptr;
    ui::TDBEdit* edSiglaFP = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCobrador = nullptr;
    ui::TDBEdit* edNossoNumero = nullptr;
    ui::TDBEdit* edValor = nullptr;
    ui::TDBRadioGroup* rgSituacao = nullptr;
    ui::TLabel* lbParcelas = nullptr;
    ui::TSpinEdit* edNumParc = nullptr;
    ui::TTabSheet* TSObservacoes = nullptr;
    ui::TTabSheet* TSRenegociacoes = nullptr;
    ui::TDBGrid* grdRenegociacoes = nullptr;
    db::TDataSource dsRenegociacoes;
    ui::TButton* btnManutencao = nullptr;

    TDMReceber* DMReceber() const;
    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;

    // F5 or the ellipsis on the account column: the account chooser.
    void EscolherContaRecebimento();
    // F5 or the ellipsis on the responsible column: the "Responsável" dialog.
    void EscolherResponsavel();
    // Double click or space on the two check-box columns.
    void AlternarColunaMarcada();
    // The renegotiations tab shown: its list is read (once per title).
    void MostrarRenegociacoes();
    void ImprimirDuplicata();
    void ImprimirPromissoria();
    void ImprimirBoleto();
    void AbrirManutencao();

private:
    void montar();
    void ligarModulo();
};

}  // namespace quarv
