/*
 * Lays out the window for bills to pay, with the bill above and its payments in a grid below, and
 * leaves the business rules to TDMPagar. Both constructors run montar, which creates the controls
 * and their handlers; FormCreate then connects the creditor and cost centre frames. Changes in the
 * bill arrive at DSLocalDataChange, which asks the data module what may be altered and enables the
 * controls to suit. AtualizaBotoes does the same for the delete button, the instalment box and the
 * receipt item. Payment columns that need a dialog are all routed through AcaoColunaPagamento.
 */
#include "business/finance/UnitPagar.h"

#include "business/finance/PagarDados.h"
#include "business/finance/SelecionarContaContabil.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// Background of the boxes and grid columns that cannot be typed in.
constexpr ui::TColor CorSomenteLeitura = ui::TColor(0xF0F0F0);
}

TFormPagar::TFormPagar(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormPagar::TFormPagar(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Relies on the base constructor having created the edit area, the payment grid and its menu. The
// form's name is set first because the saved proportion of the expense boxes is looked up under
// it.
void TFormPagar::montar() {
    SetName("FormPagar");
    SetCaption("Contas a pagar");
    SetClientWidth(860);
    SetClientHeight(560);
    auto* sb = SBEdicao;
    edID = CampoCadastro(*this, sb, "edID", "ID", "ID", 8, 8, 64);
    edID->SetReadOnly(true);
    edNumeroDoc = CampoCadastro(*this, sb, "edNumeroDoc", "Nº documento", "NUMERO_DOCUMENTO", 80, 8, 160);
    edDataEmissao = CampoCadastro(*this, sb, "edDataEmissao", "Emissão", "DATAEMISSAO", 248, 8, 84);
    edDataLancto = CampoCadastro(*this, sb, "edDataLancto", "Lançamento", "DATALANCTO", 340, 8, 84);
    edDataVencto = CampoCadastro(*this, sb, "edDataVencto", "Vencimento", "DATAVENCTO", 432, 8, 84);
    ui::TFont negrito = edDataVencto->Font();
    negrito.Style = ui::fsBold;
    edDataVencto->SetFont(negrito);
    edAgendaPagamento =
        CampoCadastro(*this, sb, "edAgendaPagamento", "&Previsão para pagamento", "AGENDA_PAGAMENTO", 524, 8, 120);
    lbParcelas = RotuloCadastro(*this, sb, "lbParcelas", "Parcelas", 660, 8);
    edNumParc = ui::Place<ui::TSpinEdit>(sb, this, "edNumParc", 660, 24, 56, 21);
    edNumParc->SetMinValue(1);
    edNumParc->SetMaxValue(999);
    edNumParc->SetValue(1);
    // Connected after the starting value is set, so that the 1 above does not call the data
    // module.
    edNumParc->OnChange = [this](ui::TObject*) {
        if (TDMPagar* dm = DMPagar()) dm->SetNumeroParcelas(edNumParc->Value());
    };
    FrameFornecedor = QuadroLabelTop(this, sb, "FrameFornecedor", 8, 52, 372);
    lbNomeCredor = RotuloCadastro(*this, sb, "lbNomeCredor", "Credor:", 388, 52);
    cbNomeCredor = ui::Place<ui::TDBComboBox>(sb, this, "cbNomeCredor", 388, 68, 256, 21);
    cbNomeCredor->SetDataSource(&DSLocal);
    cbNomeCredor->SetDataField("NOME_CREDOR");
    // The names are read when the box is entered, not at every activation.
    cbNomeCredor->OnEnter = [this](ui::TObject*) { ListarNomesCredores(); };
    DespesaGrupo = MontarCaixasDespesaGrupoRegistro(
        this, sb, &DSLocal, "DESPESA", "cbDespesa", "Despesa", 8, 96, 448, "DespesaRW",
        [](ui::TComponent* dono) -> db::TIBDatabase* {
            // The database is looked up when it is asked for, not while the form is being built,
            // and is null as long as there is no data module. The cast is valid because this form
            // is passed as the owner.
            TDMPagar* dm = static_cast<TFormPagar*>(dono)->DMPagar();
            return dm ? dm->FBancoDados : nullptr;
        });
    DespesaGrupo.LerProporcao(Name());
    FrameCCusto = QuadroLabelTop(this, sb, "FrameCCusto", 464, 96, 272);
    edHistorico = CampoCadastro(*this, sb, "edHistorico", "Histórico:", "HISTORICO", 8, 140, 380);
    edAnoMes = CampoCadastro(*this, sb, "edAnoMes", "Mês ref.", "MES_REFERENCIA", 396, 140, 64);
    edValor = CampoCadastro(*this, sb, "edValor", "Valor", "VALOR", 468, 140, 90);
    struct Somente {
        const char* nome;
        const char* rotulo;
        const char* campo;
        int x;
    };
    // These six boxes are display only. Just the source document's box is kept in a member, since
    // DSLocalDataChange has to hide and show it.
    for (const Somente& s : {Somente{"edJuros", "Juros", "JUROS", 8}, Somente{"edDesconto", "Desconto", "DESCONTO", 106},
                             Somente{"edValorPago", "Valor pago R$", "VALORPAGO", 204},
                             Somente{"edValorDevido", "Valor devido R$", "DEVIDO", 302},
                             Somente{"edDocOrigem", "Doc. origem", "DOC_ORIGEM", 400},
                             Somente{"edNotaFiscal", "Nº NF", "NOTAFISCAL", 498}}) {
        ui::TDBEdit* e = CampoCadastro(*this, sb, s.nome, s.rotulo, s.campo, s.x, 184, 90);
        e->SetReadOnly(true);
        e->SetColor(CorSomenteLeitura);
        if (e->Name() == "edDocOrigem") edDocOrigem = e;
    }
    // The caption was created along with its box, so it is fetched by name; the result is null if
    // it is not found or is no label, hence the test before its use.
    lbDocOrigem = dynamic_cast<ui::TLabel*>(FindComponent("lbDocOrigem"));
    auto* menuHistorico = new ui::TPopupMenu(this);
    menuHistorico->SetName("MenuHistorico");
    Msdevencimentoporextenso1 = new ui::TMenuItem(this);
    Msdevencimentoporextenso1->SetName("Msdevencimentoporextenso1");
    Msdevencimentoporextenso1->SetCaption("Mês de vencimento (por extenso)");
    // The marker goes into the text as it stands; nothing is replaced by a month or year at this
    // point.
    Msdevencimentoporextenso1->OnClick = [this](ui::TObject*) { InserirMacro("<<mes_vencimento_extenso>>"); };
    menuHistorico->Items().Add(Msdevencimentoporextenso1);
    Anodevencimento1 = new ui::TMenuItem(this);
    Anodevencimento1->SetName("Anodevencimento1");
    Anodevencimento1->SetCaption("Ano de vencimento");
    Anodevencimento1->OnClick = [this](ui::TObject*) { InserirMacro("<<ano_vencimento>>"); };
    menuHistorico->Items().Add(Anodevencimento1);
    edHistorico->SetPopupMenu(menuHistorico);

    ColunasCadastro(*GrdDetalhe, {{"NUMPAG", 30},
                                  {"DATAPAGTO", 80},
                                  {"JUROPAGO", 70},
                                  {"DESCONTO", 70},
                                  {"VALORPAGO", 80},
                                  {"DESC_RESPONSAVEL", 110},
                                  {"SIGLA_FP", 36},
                                  {"DESCRICAO_FP", 110},
                                  {"DESCRICAO_CONTA", 80},
                                  {"NUMCHEQUE", 70},
                                  {"COMPENSACAO_ID", 56}});
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        const std::string& n = col->FieldName();
        // The responsible employee can be typed by a master user and is closed to others. This is
        // decided once, while the form is built, and the colour follows from it.
        col->ReadOnly = n == "DESCRICAO_CONTA" || n == "NUMCHEQUE" || n == "COMPENSACAO_ID" ||
                        (n == "DESC_RESPONSAVEL" && !Usuario.Master);
        col->Color = col->ReadOnly ? CorSomenteLeitura : ui::clWhite;
    }
    // The account and the responsible are chosen in their dialogs (the ellipsis or F5).
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        if (col->FieldName() == "DESCRICAO_CONTA" || col->FieldName() == "DESC_RESPONSAVEL")
            col->ButtonStyle = ui::TColumn::cbsEllipsis;
    }
    GrdDetalhe->OnEditButtonClick = [this](ui::TObject*) {
        // The ellipsis passes false and F5 passes true, which lets AcaoColunaPagamento keep the
        // payment method search for the key alone.
        if (db::TField* f = GrdDetalhe->SelectedField()) AcaoColunaPagamento(f->FieldName(), false);
    };
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        db::TField* f = GrdDetalhe->SelectedField();
        // The key is cleared only when the column had an action, so in other columns F5 goes on to
        // its usual handling.
        if (k == ui::VK_F5 && f && AcaoColunaPagamento(f->FieldName(), true)) k = 0;
    };
    Imprimirrecibo1 = new ui::TMenuItem(this);
    Imprimirrecibo1->SetName("Imprimirrecibo1");
    Imprimirrecibo1->SetCaption("Imprimir &recibo");
    Imprimirrecibo1->OnClick = [this](ui::TObject*) { DMPagar()->ImprimirRecibo(); };
    MenuGrid->Items().Add(Imprimirrecibo1);
    PagarcomPIX1 = new ui::TMenuItem(this);
    PagarcomPIX1->SetName("PagarcomPIX1");
    PagarcomPIX1->SetCaption("Pagar com PI&X...");
    PagarcomPIX1->OnClick = [this](ui::TObject*) { DMPagar()->PagarComPIX(); };
    MenuGrid->Items().Add(PagarcomPIX1);
    // The receipt item follows the payments too.
    DsDetalhe.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        // No field means that the record or the whole set changed; edits to a single value leave
        // the buttons alone.
        if (!f) AtualizaBotoes();
    };
}

// Gives null when there is no data module yet or it is of another type, which is why callers test
// the result.
TDMPagar* TFormPagar::DMPagar() const { return dynamic_cast<TDMPagar*>(FDM); }

TDMCadastro* TFormPagar::CriarDM() { return ui::New<TDMPagar>(this); }

void TFormPagar::AoEntrarEdicao() {
    // The number box may be disabled for an existing bill, in which case the focus goes to the
    // payments.
    if (edNumeroDoc->CanFocus()) edNumeroDoc->SetFocus();
    else if (GrdDetalhe->CanFocus()) GrdDetalhe->SetFocus();
}

// The base class sets the buttons first and this method then adjusts them. The number of
// instalments can be chosen only while a bill is being inserted.
void TFormPagar::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMPagar* dm = DMPagar();
    const bool inserindo = dm && dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert;
    lbParcelas->SetVisible(inserindo);
    edNumParc->SetVisible(inserindo);
    // Deletion is only ever taken away here; when the data may be altered, the base class's
    // decision stands.
    if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() && !inserindo &&
        !dm->PermiteAlterarDados())
        BtExcluir->SetEnabled(false);
    // A receipt needs a bill that is not being edited and at least one payment.
    const bool recibo = dm && dm->TabelaPrincipal.State() == db::TDataSetState::dsBrowse &&
                        dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() && dm->TabelaDetalhe.Active() &&
                        !dm->TabelaDetalhe.IsEmpty();
    Imprimirrecibo1->SetEnabled(recibo);
}

// With a field given, only what depends on that field is renewed; without one, the whole form is.
// A change to VALOR therefore stops at the early return, while a change to FORNECEDOR first
// switches the free-text creditor on or off.
void TFormPagar::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    TDMPagar* dm = DMPagar();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    // The free-text name is open only while no registered creditor is chosen. An empty table is
    // tested first, so the data module is not asked about a bill that is not there.
    if (!Field || Field->FieldName() == "FORNECEDOR")
        habilitarNomeCredor(dm->TabelaPrincipal.IsEmpty() || !dm->CredorCadastrado());
    // Both fields affect which expenses and groups the boxes offer, so the lists are brought up to
    // date when either one changes.
    if (!Field || Field->FieldName() == "CENTRO_CUSTO" || Field->FieldName() == "GRUPO")
        AtualizarListasDespesaGrupo(*DespesaGrupo.Despesa, *DespesaGrupo.Grupo, Field, dm->FBancoDados);
    if (Field) return;
    // An empty table counts as new, which leaves the boxes enabled when there is no bill to
    // protect.
    const bool novo = dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert || dm->TabelaPrincipal.IsEmpty();
    const bool dados = novo || dm->PermiteAlterarDados();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edDataEmissao, edDataLancto, edDataVencto,
                                                                 DespesaGrupo.Despesa, DespesaGrupo.Grupo, edHistorico,
                                                                 edValor})
        c->SetEnabled(dados);
    FrameFornecedor->SetEnabled(dados);
    FrameCCusto->SetEnabled(dados);
    // The free-text creditor also waits for the registered one to be cleared.
    habilitarNomeCredor(dados && (dm->TabelaPrincipal.IsEmpty() || !dm->CredorCadastrado()));
    // The number has a permission of its own, so it can be open while the other data are closed,
    // or the reverse.
    edNumeroDoc->SetEnabled(novo || dm->PermiteAlterarNumero());
    const bool origem = !dm->TabelaPrincipal.IsEmpty() && !dm->TabelaPrincipal.FieldByName("DOC_ORIGEM")->IsNull();
    edDocOrigem->SetVisible(origem);
    if (lbDocOrigem) lbDocOrigem->SetVisible(origem);
    // A count left over from an earlier insertion must not carry over to the next bill.
    if (dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert && edNumParc->Value() != 1) edNumParc->SetValue(1);
    AtualizaBotoes();
}

void TFormPagar::habilitarNomeCredor(bool Habilitar) {
    // The focus moves to the next control before the box is disabled, so that it does not stay on
    // a control that no longer takes keys.
    if (!Habilitar && cbNomeCredor->Focused()) SelectNext(cbNomeCredor, true, true);
    lbNomeCredor->SetEnabled(Habilitar);
    cbNomeCredor->SetEnabled(Habilitar);
}

void TFormPagar::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    // The search handlers fetch the data module at the moment of the click and do nothing without
    // one. The last argument is the form class tied to the named menu item.
    FrameFornecedor->Inicializar(
        "Credor:", &DSLocal, "FORNECEDOR", "NOME_FORNECEDOR",
        [this](ui::TObject*) {
            if (TDMPagar* dm = DMPagar()) dm->PesquisarCredor();
        },
        ClasseFormDoMenu("Pessoas1"));
    FrameCCusto->Inicializar(
        "Centro de Custo", &DSLocal, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
        [this](ui::TObject*) {
            if (TDMPagar* dm = DMPagar()) dm->PesquisarCentroCusto();
        },
        ClasseFormDoMenu("CentrosdeCusto1"));
}

void TFormPagar::FormActivate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormActivate(Sender);
    TDMPagar* dm = DMPagar();
    if (!dm || !dm->FBancoDados) return;
    // The parameter is read again at each activation, so a changed setting takes effect when the
    // user comes back to this window.
    PrepararCaixasDespesaGrupo(DespesaGrupo, TParametros(dm->FBancoDados).GetPermitirEdicaoDespesaGrupo(), dm->FBancoDados);
}

void TFormPagar::ListarNomesCredores() {
    TDMPagar* dm = DMPagar();
    if (!dm || !dm->FBancoDados) return;
    rtl::TStringList nomes;
    // The select drops nulls and repeated names; names made up of blanks pass it and are dropped
    // here. The others are listed exactly as stored.
    ConsultarLinhas(
        "select distinct NOME_CREDOR from PAGAR where NOME_CREDOR is not null order by 1", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) {
            if (!rtl::Trim(q.Fields(0)->AsString()).empty()) nomes.Add(q.Fields(0)->AsString());
        },
        dm->FBancoDados);
    ListarNaCaixa(*cbNomeCredor, nomes);
}

void TFormPagar::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // Stored under the same form name that montar reads it by; the two must stay equal for the
    // proportion to be found again.
    DespesaGrupo.GravarProporcao(Name());
    TFormMCadastro1xN::FormClose(Sender, Action);
}

void TFormPagar::InserirMacro(const std::string& Macro) {
    TDMPagar* dm = DMPagar();
    // The menu can be opened over the box at any time, so the text is touched only while the bill
    // is being inserted or edited.
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    edHistorico->SetSelText(Macro);
}

// The result tells whether the column has an action, not whether the user chose something: a
// cancelled dialog still gives true. "SIGLA_FP" gives true with F5 and false with the ellipsis.
bool TFormPagar::AcaoColunaPagamento(const std::string& Campo, bool TeclaF5) {
    if (Campo == "DESCRICAO_CONTA") {
        EscolherContaPagamento();
    } else if (Campo == "DESC_RESPONSAVEL") {
        EscolherResponsavel();
    } else if (TeclaF5 && (Campo == "SIGLA_FP" || Campo == "DESCRICAO_FP")) {
        if (TDMPagar* dm = DMPagar()) dm->PesquisarFormaPagamento();
    } else {
        return false;
    }
    return true;
}

void TFormPagar::EscolherResponsavel() {
    TDMPagar* dm = DMPagar();
    // The payment has to be open for editing before the dialog appears, since the dialog is bound
    // to the payments' own data source.
    if (!dm || !dm->EditarPagamentoAtual()) return;
    MostrarModalELiberar(new TdlgResponsavel(this, &DsDetalhe, "RESPONSAVEL", "NOME_RESPONSAVEL", [this](ui::TObject*) {
        if (TDMPagar* d = DMPagar()) d->PesquisarResponsavel();
    }));
}

// Unlike the responsible's dialog, this one is not bound to the record: it receives the current
// account and its choice is written back on OK alone, so cancelling leaves the account as it was.
void TFormPagar::EscolherContaPagamento() {
    TDMPagar* dm = DMPagar();
    if (!dm || !dm->EditarPagamentoAtual()) return;
    auto* dlg = ui::New<TFormSelecionarContaContabil>(this, dm->FBancoDados);
    try {
        dlg->SetConta(dm->ContaPagamento());
        if (dlg->ShowModal() == ui::mrOk) dm->DefinirContaPagamento(dlg->GetConta());
    } catch (...) {
        // The dialog is released by hand on both ways out, and the error then goes on to the
        // caller.
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

}  // namespace quarv
