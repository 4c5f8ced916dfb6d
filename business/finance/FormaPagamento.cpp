/*
 * Builds the edit form for payment methods in code and keeps its controls in step with the current
 * record. Both constructors run montar, which creates the controls, binds them to fields through
 * DSLocal and hooks up the handlers. From then on AplicarRegras decides what is shown and enabled.
 * It is reached from the option boxes, from the rate check box and from DSLocalDataChange, and it
 * reads the fields of TabelaPrincipal, not the controls. The data module comes through DMForma,
 * and its users test the result for null.
 */
#include "business/finance/FormaPagamento.h"

#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/UnitContas.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"

namespace quarv {

TFormFormaPagamento::TFormFormaPagamento(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormFormaPagamento::TFormFormaPagamento(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Parents must exist before their children: the account controls need pnAVista and the term
// controls need pnAPrazo. Positions inside a panel count from that panel's corner, not from the
// form's.
void TFormFormaPagamento::montar() {
    SetName("FormFormaPagamento");
    SetCaption("Formas de pagamento");
    SetClientWidth(730);
    SetClientHeight(580);
    auto* sb = SBEdicao;
    edCodigo = CampoCadastro(*this, sb, "edCodigo", "Código", "CODIGO", 8, 8, 60);
    edDescricao = CampoCadastro(*this, sb, "edDescricao", "Descrição", "DESCRICAO", 76, 8, 300);
    edSigla = CampoCadastro(*this, sb, "edSigla", "Sigla", "SIGLA", 384, 8, 50);
    cbTipo = CaixaOpcoesCadastro(*this, sb, "cbTipo", "Tipo", "TIPO",
                                 {{"À Vista - Contabilizar em Conta", "0"}, {"A Prazo - Gerar Contas a Receber", "1"}},
                                 8, 52, 260, 70);
    cbTipo->OnChange = [this](ui::TObject*) { AplicarRegras(); };
    MarcaCadastro(*this, sb, "chkTEF", "TEF", "TEF", "1", "0", 280, 56);
    MarcaCadastro(*this, sb, "chkPagarConta", "Permitir no pagamento/recebimento", "PAGAR_CONTA", "1", "0", 280, 76);
    MarcaCadastro(*this, sb, "chkPreencherValorPDV", "Preencher valor automaticamente no PDV", "PREENCHER_VALOR_PDV",
                  "1", "0", 280, 96);
    RotuloCadastro(*this, sb, "lbTipoNFCe", "Tipo NFC-e:", 8, 128);
    cbTipoNFCe = ui::Place<ui::TDBComboBox>(sb, this, "cbTipoNFCe", 8, 144, 300, 21);
    auto tipos = ListaTiposNFCe();
    // Sorted before the copy, so the combo box lists the types in sorted order rather than in the
    // order ListaTiposNFCe gives them.
    tipos->Sort();
    cbTipoNFCe->Items().AddStrings(*tipos);
    cbTipoNFCe->SetDataSource(&DSLocal);
    cbTipoNFCe->SetDataField("TIPO_NFCE");
    CaixaOpcoesCadastro(*this, sb, "cbSituacao", "Situação:", "SITUACAO", {{"Ativo", "1"}, {"Inativo", "0"}}, 320, 128,
                        150, 50)
        ->SetColumns(2);
    // One handler serves both convênio frames. It looks up the data module when it is called, not
    // while the form is being built, and does nothing if DMForma returns null.
    auto pesquisarConvenio = [this](ui::TObject*) {
        if (TDMFormaPagamento* dm = DMForma()) dm->PesquisarConvenio();
    };
    // The cash and the term panels share one place: one shows at a time,
    // the cash one while no method is shown.
    pnAVista = ui::Place<ui::TPanel>(sb, this, "pnAVista", 8, 184, 596, 134);
    cbTipoConta = CaixaOpcoesCadastro(*this, pnAVista, "cbTipoConta", "Tipo da conta:", "TIPO_CONTA",
                                      {{"(não especificada)", "0"}, {"(pré-definida)", "9"}, {"Caixa", "C"}, {"Bancária", "B"}},
                                      4, 4, 200, 100);
    cbTipoConta->OnChange = [this](ui::TObject*) { AplicarRegras(); };
    FrameConta = QuadroLabelTop(this, pnAVista, "FrameConta", 212, 4, 376);
    FrameConta->Inicializar("Conta", &DSLocal, "NUMERO_CONTA", "DESCRICAO_CONTA",
                            [this](ui::TObject*) {
                                if (TDMFormaPagamento* dm = DMForma()) dm->PesquisarConta();
                            },
                            ClasseFormContas());
    // The number takes the room of the code; the bank's name is only shown.
    CodigoLargoNomeSomenteLeitura(*FrameConta, 80);
    edTaxaAdm = CampoCadastro(*this, pnAVista, "edTaxaAdm", "Taxa adm.:", "TAXA_ADM", 212, 46, 70);
    CampoCadastro(*this, pnAVista, "edDiasCredito", "Carência (dias):", "DIAS_CREDITO", 290, 46, 70);
    MarcaCadastro(*this, pnAVista, "chkDataCreditoProximoDiaUtil", "Data do crédito no próximo dia útil",
                  "DATA_CREDITO_PROXIMO_DIA_UTIL", "1", "0", 368, 64)
        ->SetWidth(220);
    lbContaBancaria = RotuloCadastro(*this, pnAVista, "lbContaBancaria",
                                     "Sem conta própria: o PDV a recusa até a conta ser informada.",
                                     4, 105);
    // Two lines under the account kinds (a hand-set bound: the text wraps).
    lbContaBancaria->AutoSize = false;
    lbContaBancaria->WordWrap = true;
    lbContaBancaria->SetBounds(4, 105, 200, 28);
    lbContaBancaria->SetVisible(false);
    // This frame and FrameConvenioAPrazo are bound to the same PESSOA and NOME_PESSOA fields, so a
    // record holds one convênio whichever panel is showing.
    FrameConvenioAVista = QuadroLabelTop(this, pnAVista, "FrameConvenioAVista", 212, 90, 376);
    FrameConvenioAVista->Inicializar("Convênio", &DSLocal, "PESSOA", "NOME_PESSOA", pesquisarConvenio,
                                     ClasseFormContatos());
    pnAPrazo = ui::Place<ui::TPanel>(sb, this, "pnAPrazo", 8, 184, 596, 134);
    pnAPrazo->SetVisible(false);
    cbTipoConvenio = CaixaOpcoesCadastro(*this, pnAPrazo, "cbTipoConvenio", "Tipo do convênio:", "TIPO_CONVENIO",
                                         {{"(nenhum)", "0"}, {"Administradora de Cartões", "1"}, {"Outro - Particular", "2"}},
                                         4, 4, 220, 80);
    cbTipoConvenio->OnChange = [this](ui::TObject*) { AplicarRegras(); };
    FrameConvenioAPrazo = QuadroLabelTop(this, pnAPrazo, "FrameConvenioAPrazo", 232, 4, 356);
    FrameConvenioAPrazo->Inicializar("Convênio", &DSLocal, "PESSOA", "NOME_PESSOA", pesquisarConvenio,
                                     ClasseFormContatos());
    chkHerdarTaxa = MarcaCadastro(*this, pnAPrazo, "chkHerdarTaxa", "Usar taxas do cadastro do convênio", "HERDAR_TAXA",
                                  "1", "0", 232, 56);
    chkHerdarTaxa->OnClick = [this](ui::TObject*) { AplicarRegras(); };
    ColunasCadastro(*GrdDetalhe, {{"NUM_PARCELAS", 90}, {"TAXA_ADM", 80}});
}

// Gives null when FDM is unset or holds another kind of data module, so a new caller has to test
// the result before using it.
TDMFormaPagamento* TFormFormaPagamento::DMForma() const { return dynamic_cast<TDMFormaPagamento*>(FDM); }

TDMCadastro* TFormFormaPagamento::CriarDM() { return ui::New<TDMFormaPagamento>(this); }

void TFormFormaPagamento::AoEntrarEdicao() {
    // AplicarRegras disables this box for codes 1 to 9; the test keeps focus from being sent to a
    // control that can't take it.
    if (edCodigo->CanFocus()) edCodigo->SetFocus();
}

void TFormFormaPagamento::AtualizaBotoes() {
    // The base class sets the buttons first. The check below can then only take deletion away,
    // never grant it.
    TFormMCadastro1xN::AtualizaBotoes();
    if (TDMFormaPagamento* dm = DMForma())
        if (!dm->PodeExcluir()) BtExcluir->SetEnabled(false);
}

// Safe to call repeatedly, as it works out each state afresh from the record. With no open table
// or no record it returns early and leaves the controls as they were.
void TFormFormaPagamento::AplicarRegras() {
    TDMFormaPagamento* dm = DMForma();
    if (!dm || !dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.IsEmpty()) return;
    // TIPO 0 selects the cash panel and any other value the term panel.
    const bool aVista = dm->TabelaPrincipal.FieldByName("TIPO")->AsInteger() == 0;
    pnAVista->SetVisible(aVista);
    pnAPrazo->SetVisible(!aVista);
    cbTipoConta->SetEnabled(aVista);
    // An account can be picked only for the predefined kind, "9". With "C" or "B" the frame stays
    // visible but disabled.
    FrameConta->SetEnabled(aVista && dm->TabelaPrincipal.FieldByName("TIPO_CONTA")->AsString() == "9");
    lbContaBancaria->SetVisible(aVista && rtl::Trim(dm->TabelaPrincipal.FieldByName("TIPO_CONTA")->AsString()) == "B");
    edTaxaAdm->SetEnabled(aVista);
    FrameConvenioAVista->SetEnabled(aVista);
    cbTipoConvenio->SetEnabled(!aVista);
    // Example: TIPO 1 with TIPO_CONVENIO 2 enables the convênio frame and the check box. With
    // TIPO_CONVENIO 0 both are disabled.
    const bool convenio = !aVista && dm->TabelaPrincipal.FieldByName("TIPO_CONVENIO")->AsInteger() != 0;
    FrameConvenioAPrazo->SetEnabled(convenio);
    chkHerdarTaxa->SetEnabled(convenio);
    // The installment rates can be edited only on a term method that doesn't take its rates from
    // the convênio: TIPO 1 with HERDAR_TAXA 0 enables the grid, HERDAR_TAXA 1 disables it.
    GrdDetalhe->SetEnabled(!aVista && dm->TabelaPrincipal.FieldByName("HERDAR_TAXA")->AsInteger() == 0);
    const int codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    // Methods with codes 1 to 9 keep their code, description and abbreviation locked, while their
    // other settings stay under the rules above. Code 9 is locked, code 10 is not.
    const bool embutida = codigo >= 1 && codigo <= 9;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edCodigo, edDescricao, edSigla})
        c->SetEnabled(!embutida);
}

void TFormFormaPagamento::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // A null Field means the record as a whole changed, for example after moving to another row.
    // Otherwise only the four fields that AplicarRegras uses to choose between panels and options
    // trigger it; a new rule based on another field needs that field's name here.
    if (!Field || Field->FieldName() == "TIPO" || Field->FieldName() == "TIPO_CONTA" ||
        Field->FieldName() == "TIPO_CONVENIO" || Field->FieldName() == "HERDAR_TAXA")
        AplicarRegras();
    // Buttons are refreshed for record-level changes only, not on each field edit.
    if (!Field) AtualizaBotoes();
}

}  // namespace quarv
