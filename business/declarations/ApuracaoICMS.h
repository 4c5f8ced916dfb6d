#pragma once
// "Apuração do ICMS": the monthly ICMS assessment window, with its debits and
// credits (recalculated from the month's documents), its adjustments by
// official code and its obligations to pay.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBComboBox;
class TDBLookupComboBox;
class TDBValueComboBox;
class TTabSet;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
class TDBRadioGroup;
class TDBSpinEdit;
class TGroupBox;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMApuracaoICMS;
class TFrameBotoesEdicaoPeq;

class TFormApuracaoICMS : public TFormMCadastro1xN {
public:
    explicit TFormApuracaoICMS(ui::TComponent* AOwner);
    TFormApuracaoICMS(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBSpinEdit* edMes = nullptr;
    ui::TDBSpinEdit* edAno = nullptr;
    ui::TDBRadioGroup* rgTipoApuracao = nullptr;
    ui::TDBEdit* edUF = nullptr;
    ui::TGroupBox* gbDebitos = nullptr;
    ui::TGroupBox* gbCreditos = nullptr;
    ui::TButton* btnRecalcularDebitos = nullptr;
    ui::TButton* btnRecalcularCreditos = nullptr;
    ui::TTabSheet* tsAjustes = nullptr;
    ui::TButton* btnRecalcularAjustes = nullptr;
    // The adjustment being edited: its code from the state's list, its text
    // and value; post and cancel; new, edit and delete.
    ui::TDBLookupComboBox* cbAjuste = nullptr;
    ui::TDBNavigator* nvAjuste = nullptr;
    TFrameBotoesEdicaoPeq* fbAjustes = nullptr;
    db::TDataSource dsTipoAjusteICMS;
    // The current adjustment's processes or fiscal documents.
    ui::TTabSet* tabAjuste = nullptr;
    ui::TDBGrid* grdProcessos = nullptr;
    ui::TDBGrid* grdDocumentosAjuste = nullptr;
    db::TDataSource dsAjusteProcessos, dsAjusteDF;
    ui::TTabSheet* tsICMSRecolher = nullptr;
    ui::TDBGrid* grdICMSRecolher = nullptr;
    // The obligation being edited.
    ui::TDBLookupComboBox* cbObrigacaoICMS = nullptr;
    ui::TDBValueComboBox* cbOrigemProcesso = nullptr;
    ui::TButton* btnNovoICMSRecolher = nullptr;
    ui::TButton* btnAlterarICMSRecolher = nullptr;
    ui::TButton* btnExcluirICMSRecolher = nullptr;
    db::TDataSource dsICMSRecolher, dsObrigacaoICMS;

    // "&4 CIAP": the summary, the asset movements and, for the current one,
    // its other-credit lines or its fiscal documents.
    ui::TTabSheet* tsCIAP = nullptr;
    ui::TDBGrid* grdMovimentacaoCIAP = nullptr;
    ui::TDBComboBox* cbTipoCIAP = nullptr;
    ui::TDBEdit* edCodigoBem = nullptr;
    ui::TButton* btnSelecionarBem = nullptr;
    ui::TButton* btnProdutosCIAP = nullptr;
    ui::TButton* btnImportarCIAP = nullptr;
    ui::TButton* btnNovaMovimentacaoCIAP = nullptr;
    ui::TButton* btnAlterarMovimentacaoCIAP = nullptr;
    ui::TButton* btnExcluirMovimentacaoCIAP = nullptr;
    ui::TTabSet* tabCIAP = nullptr;
    ui::TDBGrid* grdOutrosCreditosCIAP = nullptr;
    ui::TDBGrid* grdDocumentosCIAP = nullptr;
    db::TDataSource dsApuracaoCIAP, dsMovimentacaoCIAP, dsMovimentacaoCIAP_OC, dsMovimentacaoCIAP_DF;

    TDMApuracaoICMS& DMApuracao() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

private:
    void montar();
    void montarCIAP();
};

}  // namespace quarv
