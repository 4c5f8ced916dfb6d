#pragma once
// "Lançamento em Ficha": loose debits and credits kept against a person, by
// document type, with account, responsible employee, cost centre, expense
// group and expense; a debit on a bank account may pay out a cheque.
#include "framework/UnitMCadastroQUARV.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TCheckBox;
class TMenuItem;
class TDBEdit;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMFichaPessoa;
class TDMPessoas2;
class TFrameEdicaoConta;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroTipoDocumento;
class TframeFiltroDataIniFin;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormFichaPessoa : public TFormMCadastroQUARV {
public:
    explicit TFormFichaPessoa(ui::TComponent* AOwner);
    TFormFichaPessoa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumLancto = nullptr, *edData = nullptr, *edNumDoc = nullptr, *edHistorico = nullptr,
                *edDC = nullptr, *edValor = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* frameEdicaoPessoa = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameResponsavel = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameTipoDocumento = nullptr;
    TFrameEdicaoConta* FrameConta = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCCusto = nullptr;
    TCaixasDespesaGrupo DespesaGrupo;
    ui::TPanel* pnlContaBanco = nullptr;
    ui::TCheckBox* chkEmitirCheque = nullptr;
    ui::TMenuItem* Comprovante1 = nullptr;

    TDMFichaPessoa* DMFichaPessoa() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The cheque box stands only beside a bank account.
    void FrameContaChange();
    // The current entry's receipt ("FichaPessoa1"), previewed.
    void ImprimirComprovante();

private:
    void montar();
    void atualizarCheque();
    bool FPessoaFixa = false;
};

// "Lançamentos em ficha - Seleção": the entries of a period, document type
// and person, grouped by type and/or person ("FichaPessoa2").
class TFormFichaPessoaSelecao : public TFormMSelecRel {
public:
    explicit TFormFichaPessoaSelecao(ui::TComponent* AOwner);
    ~TFormFichaPessoaSelecao() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroTipoDocumento* FrameTipoDocumento = nullptr;
    TFrameFiltroCampoEstrangeiro* FramePessoa = nullptr;
    ui::TCheckBox* chkAgruparTipoDocumento = nullptr;
    ui::TCheckBox* chkAgruparPessoa = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TDMPessoas2* FDMPessoas = nullptr;
};

// The window "&Lançamento em ficha..." opens (ClasseFormFichaPessoa gives it
// when the item is visible to the user).
void RegistrarFichaPessoa();

}  // namespace quarv
