/*
 * Builds the register of account movements, where an entry carries a debit and a credit account,
 * an expense with its group, a cost centre, a value and conciliation marks. The constructors lay
 * out the controls, FormCreate binds the lookup frames to their fields and searches, and
 * FormActivate prepares the expense and group boxes. Data and searches go through the data module,
 * whose LancamentoEditavel decides, as records change, which controls and whether deletion are
 * available. The proportion of the expense and group boxes is read during construction and written
 * back on closing, under the form's name.
 */
#include "business/banking/UnitMovContas.h"

#include "business/banking/MovContasDados.h"
#include "business/finance/ManutencaoConta.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "business/finance/UnitContas.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFormMovContas::TFormMovContas(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormMovContas::TFormMovContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Called by both constructors once the base constructor has run, because it places controls on
// SBEdicao and PnBotoes and adds an item to MenuRelatorios. The lookup frames are merely placed
// here.
void TFormMovContas::montar() {
    // Must precede LerProporcao below, which uses the name as its key.
    SetName("FormMovContas");
    SetCaption("Movimentação de contas");
    SetClientWidth(760);
    SetClientHeight(500);
    auto* sb = SBEdicao;
    edNumLancto = CampoCadastro(*this, sb, "edNumLancto", "Lancto. nº", "NUMLANCTO", 8, 8, 80);
    edNumLancto->SetReadOnly(true);
    edNumLancto->SetColor(ui::clBtnFace);
    // The entry number cannot be typed, so the Tab key skips it.
    edNumLancto->TabStop = false;
    edData = CampoCadastro(*this, sb, "edData", "Data", "DATA", 96, 8, 90);
    edNumDoc = CampoCadastro(*this, sb, "edNumDoc", "Documento nº", "NUMDOC", 194, 8, 200);
    FrameContaDebito = QuadroLabelTop(this, sb, "FrameContaDebito", 8, 52, 310);
    FrameContaCredito = QuadroLabelTop(this, sb, "FrameContaCredito", 326, 52, 310);
    DespesaGrupo = MontarCaixasDespesaGrupoRegistro(
        this, sb, &DSLocal, "DESPESA", "cbDespesa", "Despesa", 8, 96, 310, "DespesaRW",
        [](ui::TComponent* dono) -> db::TIBDatabase* {
            // The cast relies on the component received being this form, which is passed as the
            // first argument above. The connection is looked up when asked for, and is null while
            // there is no module of the expected class.
            TDMMovContas* dm = static_cast<TFormMovContas*>(dono)->DMMovContas();
            return dm ? dm->FBancoDados : nullptr;
        });
    DespesaGrupo.LerProporcao(Name());
    FrameCCusto = QuadroLabelTop(this, sb, "FrameCCusto", 326, 96, 310);
    edHistorico = CampoCadastro(*this, sb, "edHistorico", "Histórico", "HISTORICO", 8, 140, 510);
    edValor = CampoCadastro(*this, sb, "edValor", "Valor R$", "VALOR", 526, 140, 110);
    // Makes one conciliation box bound to a field that holds 1 when ticked and 0 when not. The
    // debit and credit sides differ in field and horizontal position alone.
    auto marca = [&](const char* nome, const char* texto, const char* campo, int x) {
        auto* c = ui::Place<ui::TDBCheckBox>(sb, this, nome, x, 200, 150, 17, texto);
        c->ValueChecked = "1";
        c->ValueUnchecked = "0";
        c->SetDataSource(&DSLocal);
        c->SetDataField(campo);
        return c;
    };
    chkDebitoConciliado = marca("chkDebitoConciliado", "Conciliado (D)", "DEBITO_CONCILIADO", 8);
    edDebitoDataConciliacao = CampoCadastro(*this, sb, "edDebitoDataConciliacao", "Data da conciliação (D)",
                                            "DEBITO_DATA_CONCILIACAO", 166, 184, 130);
    chkCreditoConciliado = marca("chkCreditoConciliado", "Conciliado (C)", "CREDITO_CONCILIADO", 326);
    edCreditoDataConciliacao = CampoCadastro(*this, sb, "edCreditoDataConciliacao", "Data da conciliação (C)",
                                             "CREDITO_DATA_CONCILIACAO", 484, 184, 130);
    RotuloCadastro(*this, sb, "lbObservacoes", "Observações", 8, 228);
    mmObservacoes = ui::Place<ui::TDBMemo>(sb, this, "mmObservacoes", 8, 244, 628, 64);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    FrameResponsavel = QuadroLabelTop(this, sb, "FrameResponsavel", 8, 316, 460);

    btnManutencaoCaixa = ui::Place<ui::TSpeedButton>(PnBotoes, this, "btnManutencaoCaixa", 71, 196, 28, 25);
    btnManutencaoCaixa->SetHint("Manutenção de contas");
    btnManutencaoCaixa->ShowHint = true;
    btnManutencaoCaixa->Flat = true;
    ui::LoadStockGlyph(btnManutencaoCaixa->Glyph(), "open");
    btnManutencaoCaixa->OnClick = [this](ui::TObject*) { btnManutencaoCaixaClick(); };

    FichadeMovimentao1 = new ui::TMenuItem(this);
    FichadeMovimentao1->SetName("FichadeMovimentao1");
    FichadeMovimentao1->SetCaption("Ficha de Movimentação");
    FichadeMovimentao1->OnClick = [this](ui::TObject*) {
        if (TDMMovContas* dm = DMMovContas()) dm->ImprimirFicha();
    };
    MenuRelatorios->Items().Add(FichadeMovimentao1);
}

// Null when the module is absent or of another class; the callers here handle that case.
TDMMovContas* TFormMovContas::DMMovContas() const { return dynamic_cast<TDMMovContas*>(FDM); }
TDMCadastro* TFormMovContas::CriarDM() { return ui::New<TDMMovContas>(this); }

void TFormMovContas::AoEntrarEdicao() {
    // The date is disabled on an entry that cannot be edited and then refuses the focus. The notes
    // take it instead, since DSLocalDataChange does not disable them.
    if (edData->CanFocus()) edData->SetFocus();
    else if (mmObservacoes->CanFocus()) mmObservacoes->SetFocus();
}

void TFormMovContas::AtualizaBotoes() {
    TFormMCadastro::AtualizaBotoes();
    TDMMovContas* dm = DMMovContas();
    // The lock is applied in browse state; in other states the buttons stay as the base form set
    // them.
    if (!dm || !dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.State() != db::TDataSetState::dsBrowse) return;
    // Runs after the base form and can only take deletion away, so a button the base left disabled
    // is not switched on for an editable entry.
    if (!dm->LancamentoEditavel()) BtExcluir->SetEnabled(false);
}

// A null Field means the record as a whole changed, otherwise one field did. Moving to another
// entry refreshes the lists and the locks, changing GRUPO refreshes the lists and stops, and
// changing VALOR does neither.
void TFormMovContas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    TDMMovContas* dm = DMMovContas();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    if (!Field || Field->FieldName() == "CENTRO_CUSTO" || Field->FieldName() == "GRUPO")
        AtualizarListasDespesaGrupo(*DespesaGrupo.Despesa, *DespesaGrupo.Grupo, Field, dm->FBancoDados);
    // The enabled state is recomputed per record, not on each field change.
    if (Field) return;
    const bool editavel = dm->LancamentoEditavel();
    // The conciliation boxes, their dates and the notes are left out of this list, so a locked
    // entry does not disable them here.
    for (ui::TControl* c :
         std::initializer_list<ui::TControl*>{edData, edNumDoc, DespesaGrupo.Despesa, DespesaGrupo.Grupo, edHistorico,
                                              edValor, FrameCCusto, FrameContaDebito, FrameContaCredito})
        c->SetEnabled(editavel);
    // Needs both conditions: an editable entry and a master user.
    FrameResponsavel->SetEnabled(editavel && Usuario.Master);
    // Deletion depends on the record too, so the buttons are brought up to date with it.
    AtualizaBotoes();
}

void TFormMovContas::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    // Sets up the debit or the credit frame. The debito flag is captured by value because the
    // search handler runs after conta has returned, when a reference to the parameter would
    // dangle.
    auto conta = [this](TframeEdicaoCampoEstrangeiroLabelTop* quadro, const char* rotulo, const char* numero,
                        const char* banco, bool debito) {
        quadro->Inicializar(
            rotulo, &DSLocal, numero, banco,
            [this, debito](ui::TObject*) {
                if (TDMMovContas* dm = DMMovContas()) debito ? dm->PesquisarContaDebito() : dm->PesquisarContaCredito();
            },
            ClasseFormContas());
        CodigoLargoNomeSomenteLeitura(*quadro, 90);
    };
    conta(FrameContaDebito, "Débito", "NUMCONTA_DEBITO", "BANCO_DEBITO", true);
    conta(FrameContaCredito, "Crédito", "NUMCONTA_CREDITO", "BANCO_CREDITO", false);
    FrameCCusto->Inicializar(
        "Centro de custo", &DSLocal, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
        [this](ui::TObject*) {
            if (TDMMovContas* dm = DMMovContas()) dm->PesquisarCentroCusto();
        },
        ClasseFormDoMenu("CentrosdeCusto1"));
    FrameResponsavel->Inicializar(
        "Responsável", &DSLocal, "RESPONSAVEL", "NOME_RESPONSAVEL",
        [this](ui::TObject*) {
            if (TDMMovContas* dm = DMMovContas()) dm->PesquisarResponsavel();
        },
        ClasseFormDoMenu("Pessoas1"));
    // Starting state before a record is known; DSLocalDataChange later adds the test of whether
    // the entry is editable.
    FrameResponsavel->SetEnabled(Usuario.Master);
}

void TFormMovContas::FormActivate(ui::TObject* Sender) {
    TFormMCadastro::FormActivate(Sender);
    TDMMovContas* dm = DMMovContas();
    if (!dm || !dm->FBancoDados) return;
    // The permission is read at each activation, so a parameter changed meanwhile takes effect
    // when the user comes back to the form.
    PrepararCaixasDespesaGrupo(DespesaGrupo, TParametros(dm->FBancoDados).GetPermitirEdicaoDespesaGrupo(),
                               dm->FBancoDados);
}

void TFormMovContas::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // Saved before the base form handles the closing, under the same name montar read it with.
    DespesaGrupo.GravarProporcao(Name());
    TFormMCadastro::FormClose(Sender, Action);
}

void TFormMovContas::btnManutencaoCaixaClick() {
    TDMMovContas* dm = DMMovContas();
    // The dialog works on this form's connection, or receives null when there is no module. It is
    // freed on both paths, and an exception from it goes on to the caller.
    auto* dlg = ui::New<TFormManutencaoConta>(this, dm ? dm->FBancoDados : nullptr);
    try {
        dlg->ShowModal();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

}  // namespace quarv
