/*
 * Builds and runs the window that edits cash movements, on top of the inherited register form.
 * Both constructors call montar, which creates the controls bound to DSLocal and the report items;
 * FormCreate then wires the two lookup frames montar made, and FormActivate applies what depends
 * on the main menu and the parameters. Record changes arrive in DSLocalDataChange, which asks the
 * data module what may be altered, enables the fields to match and refreshes the buttons. The data
 * module is always reached through DMCaixa, whose result may be null and is tested before use.
 */
#include "business/finance/UnitCaixa.h"

#include "business/finance/CaixaDados.h"
#include "business/finance/ManutencaoConta.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/GruposDados.h"

namespace quarv {

// The controls are built in this class's constructors because its pointers get their null initial
// value only after the base constructor has finished; pointers set earlier would be overwritten.
TFormCaixa::TFormCaixa(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormCaixa::TFormCaixa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Relies on the base constructor having made SBEdicao, PnBotoes and MenuRelatorios, which serve as
// parents here.
void TFormCaixa::montar() {
    SetName("FormCaixa");
    SetCaption("Caixa");
    SetClientWidth(760);
    SetClientHeight(470);
    auto* sb = SBEdicao;
    RotuloCadastro(*this, sb, "lbDC", "Déb/Créd.:", 8, 8);
    CBDC = ui::Place<ui::TDBValueComboBox>(sb, this, "CBDC", 8, 24, 96, 21);
    // Items and Values are matched by position, so each text goes in together with its code:
    // choosing "Crédito" stores "C" in DC.
    for (auto [texto, valor] : {std::pair{"Débito", "D"}, {"Crédito", "C"}}) {
        CBDC->Items().Add(texto);
        CBDC->Values().Add(valor);
    }
    CBDC->SetDataSource(&DSLocal);
    CBDC->SetDataField("DC");
    edNumLancto = CampoCadastro(*this, sb, "edNumLancto", "Lancto. nº", "NUMLANCTO", 112, 8, 80);
    edNumLancto->SetReadOnly(true);
    edNumLancto->SetColor(ui::clBtnFace);
    edData = CampoCadastro(*this, sb, "edData", "Data", "DATA", 200, 8, 90);
    edNumDoc = CampoCadastro(*this, sb, "edNumDoc", "Documento nº", "NUMDOC", 298, 8, 180);
    DespesaGrupo = MontarCaixasDespesaGrupoRegistro(
        this, sb, &DSLocal, "DESPESA", "cbDespesa", "Despesa", 8, 52, 360, "DespesaRW",
        [](ui::TComponent* dono) -> db::TIBDatabase* {
            // The lambda captures nothing and finds the form through dono. The cast is unchecked,
            // so the owner passed above has to be a TFormCaixa.
            TDMCaixa* dm = static_cast<TFormCaixa*>(dono)->DMCaixa();
            return dm ? dm->FBancoDados : nullptr;
        });
    // Read under the form's name, the key FormClose writes with, so SetName has to run before
    // this.
    DespesaGrupo.LerProporcao(Name());
    FrameCCusto = QuadroLabelTop(this, sb, "FrameCCusto", 376, 52, 260);
    edHistorico = CampoCadastro(*this, sb, "edHistorico", "Histórico:", "HISTORICO", 8, 96, 470);
    edValor = CampoCadastro(*this, sb, "edValor", "Valor R$:", "VALOR", 486, 96, 110);
    RotuloCadastro(*this, sb, "lbObservacoes", "Observações", 8, 140);
    mmObservacoes = ui::Place<ui::TDBMemo>(sb, this, "mmObservacoes", 8, 156, 588, 70);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    FrameResponsavel = QuadroLabelTop(this, sb, "FrameResponsavel", 8, 234, 460);

    btnManutencaoCaixa = new ui::TSpeedButton(this);
    btnManutencaoCaixa->SetName("btnManutencaoCaixa");
    btnManutencaoCaixa->SetHint("Manutenção do caixa");
    btnManutencaoCaixa->ShowHint = true;
    btnManutencaoCaixa->Flat = true;
    ui::LoadStockGlyph(btnManutencaoCaixa->Glyph(), "open");
    // At the sequence button's place: this register has none.
    btnManutencaoCaixa->SetBounds(71, 196, 28, 25);
    btnManutencaoCaixa->SetParent(PnBotoes);
    btnManutencaoCaixa->OnClick = [this](ui::TObject*) { btnManutencaoCaixaClick(); };

    // The first two items only forward to items of the main menu; the third prints from this
    // form's own data module, looked up at the click.
    const TRelatoriosCaixa r = AdicionarRelatoriosCaixa(
        *MenuRelatorios, [] { ExecutarItemMenuPrincipal("MovimentodoCaixa2"); },
        [] { ExecutarItemMenuPrincipal("Dirio1"); },
        [this] {
            if (TDMCaixa* dm = DMCaixa()) dm->ImprimirFicha();
        });
    MovimentodoCaixa1 = r.Movimento;
    ResumoFinanceiroDiario1 = r.Resumo;
    FichadeMovimentacao1 = r.Ficha;
}

// The main form and its menu are looked up on each call, so callers hold no pointer to a window
// that may be gone.
void ExecutarItemMenuPrincipal(const char* Item) {
    if (ui::TCustomForm* principal = ui::Application().MainForm())
        if (TMenuPrincipal* menu = TMenuPrincipal::De(*principal)) menu->Executar(Item);
}

TRelatoriosCaixa AdicionarRelatoriosCaixa(ui::TPopupMenu& Menu, std::function<void()> Movimento,
                                          std::function<void()> Resumo, std::function<void()> Ficha) {
    // Menu is captured by reference, which is enough because item is used only during this call.
    // The action is moved into the click handler and must not be empty: calling an empty
    // std::function throws std::bad_function_call.
    auto item = [&Menu](const char* nome, const char* texto, std::function<void()> acao) {
        auto* i = new ui::TMenuItem(Menu.Owner());
        i->SetName(nome);
        i->SetCaption(texto);
        i->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        Menu.Items().Add(i);
        return i;
    };
    // Elements of a braced list are evaluated left to right, so the items enter the menu in this
    // order. They fill TRelatoriosCaixa by position, so its fields must keep the same order.
    return {item("MovimentodoCaixa1", "&Movimento do Caixa...", std::move(Movimento)),
            item("ResumoFinanceiroDiario1", "&Resumo Financeiro Diário...", std::move(Resumo)),
            item("FichadeMovimentacao1", "Ficha de Movimentação", std::move(Ficha))};
}

// Gives null when there is no data module yet or when the one passed to the constructor is of
// another type.
TDMCaixa* TFormCaixa::DMCaixa() const { return dynamic_cast<TDMCaixa*>(FDM); }
TDMCadastro* TFormCaixa::CriarDM() { return ui::New<TDMCaixa>(this); }

void TFormCaixa::AoEntrarEdicao() {
    // DSLocalDataChange disables the date on records that may not be altered; the remarks stay out
    // of its list, so they take the focus instead.
    if (edData->CanFocus()) edData->SetFocus();
    else if (mmObservacoes->CanFocus()) mmObservacoes->SetFocus();
}

// The base class sets the buttons first and this method only switches some off, so it can narrow
// the base's decision but never widen it. It acts only while browsing.
void TFormCaixa::AtualizaBotoes() {
    TFormMCadastro::AtualizaBotoes();
    TDMCaixa* dm = DMCaixa();
    if (!dm || !dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.State() != db::TDataSetState::dsBrowse) return;
    // A transfer loses the alter button even if PermiteAlterar is true; the delete button depends
    // on PermiteAlterar alone.
    if (dm->Transferencia()) BtAlterar->SetEnabled(false);
    if (!dm->PermiteAlterar()) BtExcluir->SetEnabled(false);
}

void TFormCaixa::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    TDMCaixa* dm = DMCaixa();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    // A null Field means the record as a whole changed. The lists are rebuilt then, and also when
    // the cost centre or the group is edited; an edit of VALOR, for instance, leaves them alone.
    if (!Field || Field->FieldName() == "CENTRO_CUSTO" || Field->FieldName() == "GRUPO")
        AtualizarListasDespesaGrupo(*DespesaGrupo.Despesa, *DespesaGrupo.Grupo, Field, dm->FBancoDados);
    // What may be altered is decided per record, so an edit of a single field stops here.
    if (Field) return;
    const bool alterar = dm->PermiteAlterar();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edData, edNumDoc, DespesaGrupo.Despesa,
                                                                 DespesaGrupo.Grupo, edHistorico, CBDC, edValor})
        c->SetEnabled(alterar);
    FrameCCusto->SetEnabled(alterar);
    // The responsible person needs both conditions: on an alterable record a user who is not
    // Master can change the cost centre but not this frame.
    FrameResponsavel->SetEnabled(alterar && Usuario.Master);
    AtualizaBotoes();
}

void TFormCaixa::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    FrameCCusto->Inicializar(
        "Centro de custo", &DSLocal, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
        [this](ui::TObject*) {
            if (TDMCaixa* dm = DMCaixa()) dm->PesquisarCentroCusto();
        },
        ClasseFormDoMenu("CentrosdeCusto1"));
    FrameResponsavel->Inicializar(
        "Responsável", &DSLocal, "RESPONSAVEL", "NOME_RESPONSAVEL",
        [this](ui::TObject*) {
            if (TDMCaixa* dm = DMCaixa()) dm->PesquisarResponsavel();
        },
        ClasseFormDoMenu("Pessoas1"));
}

void TFormCaixa::FormActivate(ui::TObject* Sender) {
    TFormMCadastro::FormActivate(Sender);
    // Checked at each activation, so a report is offered here only while its main menu counterpart
    // is visible.
    MovimentodoCaixa1->SetEnabled(ItemMenuPrincipalVisivel("MovimentodoCaixa2"));
    ResumoFinanceiroDiario1->SetEnabled(ItemMenuPrincipalVisivel("Dirio1"));
    TDMCaixa* dm = DMCaixa();
    if (!dm || !dm->FBancoDados) return;
    PrepararCaixasDespesaGrupo(DespesaGrupo, TParametros(dm->FBancoDados).GetPermitirEdicaoDespesaGrupo(),
                               dm->FBancoDados);
}

void TFormCaixa::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // Saved before the base class handles the close, so it is kept whatever Action the base
    // chooses.
    DespesaGrupo.GravarProporcao(Name());
    TFormMCadastro::FormClose(Sender, Action);
}

void TFormCaixa::btnManutencaoCaixaClick() {
    TDMCaixa* dm = DMCaixa();
    auto* dlg = ui::New<TFormManutencaoConta>(this, dm ? dm->FBancoDados : nullptr);
    try {
        // The account is fixed to the cash desk's and then locked, so the dialog cannot be moved
        // to another account from here.
        dlg->SetConta(ContaCaixa);
        dlg->SetContaHabilitada(false);
        dlg->ShowModal();
    } catch (...) {
        // The dialog is freed on both paths, and the exception goes on to the caller.
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

}  // namespace quarv
