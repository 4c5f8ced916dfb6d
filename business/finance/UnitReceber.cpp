/*
 * Builds the window that edits one receivable with its receipts, and keeps its controls in step
 * with the data module. Both constructors run the same building routine. The module comes either
 * with the constructor or later, when the window is created, and whatever depends on it is bound
 * at that point. From then on each change of record or field comes in through the local data
 * source, which refreshes the revenue lists, locks or frees the title's boxes and ends by updating
 * the buttons. The receipts grid sends its keys and clicks to choosers that write back through the
 * module.
 */
#include "business/finance/UnitReceber.h"

#include <algorithm>
#include <vector>

#include "business/finance/ManutencaoReceberForm.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/SelecionarContaContabil.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesFinanceiro.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// The three channels are equal (240 each), so the value is the same grey whichever order the
// colour type stores them in. It marks what cannot be typed in.
constexpr ui::TColor CorBotao = ui::TColor(0xF0F0F0);
}  // namespace

TFormReceber::TFormReceber(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

// The module is already known to the base when montar runs, so montar does the binding itself.
// With Liberar false the module stays with the caller, who can put another window on it after this
// one is freed.
TFormReceber::TFormReceber(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormReceber::montar() {
    // The name comes first because it is also the key under which the proportion of the revenue
    // and group boxes is read below and written in FormClose.
    SetName("FormReceber");
    SetCaption("Contas a receber");
    SetClientWidth(920);
    SetClientHeight(600);
    auto* sb = SBEdicao;
    edNumDoc = CampoCadastro(*this, sb, "edNumDoc", "Nº documento", "NUMDOC", 8, 8, 96);
    edEmissao = CampoCadastro(*this, sb, "edEmissao", "Emissão", "DATAEMISSAO", 112, 8, 84);
    edLancamento = CampoCadastro(*this, sb, "edLancamento", "Lançamento", "DATALANCTO", 204, 8, 84);
    edVencimento = CampoCadastro(*this, sb, "edVencimento", "Vencimento", "DATAVENCTO", 296, 8, 84);
    // The font is copied, changed and set back, so the other boxes keep their normal weight.
    ui::TFont negrito = edVencimento->Font();
    negrito.Style = ui::fsBold;
    edVencimento->SetFont(negrito);
    lbParcelas = RotuloCadastro(*this, sb, "lbParcelas", "Parcelas", 388, 8);
    edNumParc = ui::Place<ui::TSpinEdit>(sb, this, "edNumParc", 388, 24, 56, 21);
    edNumParc->SetMinValue(1);
    edNumParc->SetMaxValue(999);
    // The starting value is set before OnChange is assigned, so building the window does not reach
    // the module.
    edNumParc->SetValue(1);
    edNumParc->OnChange = [this](ui::TObject*) {
        // The module is asked for at each change instead of being captured, because a window
        // opened from the menu has none yet while this code runs.
        if (TDMReceber* dm = DMReceber()) dm->SetNumeroParcelas(edNumParc->Value());
    };
    // The look-ups: the module's search (F5) and the register F6 opens.
    auto pesquisa = [this](void (TDMReceber::*p)()) {
        // The handler keeps its own copy of the method pointer, since it is called long after
        // montar and the outer lambda have gone. Without a module the key does nothing.
        return [this, p](ui::TObject*) {
            if (TDMReceber* dm = DMReceber()) (dm->*p)();
        };
    };
    FrameDevedor = QuadroLabelTop(this, sb, "FrameDevedor", 8, 52, 436);
    FrameDevedor->Inicializar("Devedor", &DSLocal, "CLIENTE", "NOME_CLIENTE",
                              [this](ui::TObject*) {
                                  if (TDMReceber* dm = DMReceber()) dm->PesquisarDevedor();
                              },
                              ClasseFormDoMenu("Pessoas1"));
    edHistorico = CampoCadastro(*this, sb, "edHistorico", "Histórico:", "HISTORICO", 8, 96, 436);
    ReceitaGrupo = MontarCaixasDespesaGrupoRegistro(
        this, sb, &DSLocal, "RECEITA", "cbReceita", "Receita", 8, 140, 436, "ReceitaRW",
        [](ui::TComponent* dono) -> db::TIBDatabase* {
            // The cast holds because the owner handed over above is this window. The database is
            // looked up when it is asked for, and a window still without a module answers null.
            TDMReceber* dm = static_cast<TFormReceber*>(dono)->DMReceber();
            return dm ? dm->FBancoDados : nullptr;
        });
    // Counterpart of GravarProporcao in FormClose; both must use the same name or the saved
    // proportion is not found again.
    ReceitaGrupo.LerProporcao(Name());
    FrameCentroCusto = QuadroLabelTop(this, sb, "FrameCentroCusto", 8, 184, 436);
    FrameCentroCusto->Inicializar("Centro de custo", &DSLocal, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
                                  pesquisa(&TDMReceber::PesquisarCentroCusto), ClasseFormDoMenu("CentrosdeCusto1"));
    // A code 80 wide leaves a gap of 4 before the name box at 84. The name then gives up 28 of its
    // width, which keeps its right edge in place when it started at 56 (56 + 28 = 84).
    FrameCentroCusto->edCodigo->SetWidth(80);
    // The frame's name box follows its wider code.
    FrameCentroCusto->edNome->SetBounds(84, FrameCentroCusto->edNome->Top(), FrameCentroCusto->edNome->Width() - 28,
                                        FrameCentroCusto->edNome->Height());
    // The method's abbreviation between its code and its description.
    FrameFormaPagto = QuadroLabelTop(this, sb, "FrameFormaPagto", 8, 228, 436);
    FrameFormaPagto->Inicializar("Forma de pagamento", &DSLocal, "FORMAPAGTO", "DESCRICAO_FP",
                                 pesquisa(&TDMReceber::PesquisarFormaPagamento), ClasseFormFormaPagamento());
    // The name moves to 104 and loses 48 of its width, on the same reckoning as the cost centre
    // (56 + 48 = 104). The abbreviation goes into the space opened: it starts at 56, is 44 wide,
    // ends at 100 and leaves a gap of 4.
    FrameFormaPagto->edNome->SetBounds(104, FrameFormaPagto->edNome->Top(), FrameFormaPagto->edNome->Width() - 48,
                                       FrameFormaPagto->edNome->Height());
    // The box sits inside the frame, so its position counts from the frame's corner, but the
    // window owns it. It is bound to the title directly and is locked by name in
    // DSLocalDataChange.
    edSiglaFP = ui::Place<ui::TDBEdit>(FrameFormaPagto, this, "edSiglaFP", 56, FrameFormaPagto->edCodigo->Top(), 44, 21);
    edSiglaFP->SetDataSource(&DSLocal);
    edSiglaFP->SetDataField("SIGLA_FP");
    edValor = CampoCadastro(*this, sb, "edValor", "Valor R$", "VALOR", 456, 8, 104);
    struct Somente {
        const char* nome;
        const char* rotulo;
        const char* campo;
        int x, y;
    };
    // The boxes stand on a grid: columns 112 apart (456, 568, 680) and rows 44 apart (8, 52, 96,
    // 140). With boxes 104 wide this leaves 8 between neighbours, so a new amount should take a
    // free cell of the same grid.
    const Somente somente[] = {{"edJuros", "Juros R$", "JUROS", 568, 8},
                               {"edDesconto", "Desconto R$", "DESCONTO", 680, 8},
                               {"edValorRec", "Valor recebido R$", "VALORREC", 456, 52},
                               {"edDevido", "Valor a receber R$", "DEVIDO", 568, 52},
                               {"edPromocional", "Desc. promocional R$", "CPROMOCIONAL", 680, 52},
                               {"edTaxaCobranca", "Taxa de cobrança R$", "TAXA_COBRANCA", 456, 96},
                               {"edValorComissao", "Comissão R$", "VALOR_COMISSAO", 568, 96},
                               {"edValorMulta", "Multa R$", "VALOR_MULTA", 680, 96},
                               {"edRenegociado", "Valor renegociado R$", "VALOR_RENEGOCIADO", 456, 140}};
    for (const Somente& s : somente) {
        ui::TDBEdit* e = CampoCadastro(*this, sb, s.nome, s.rotulo, s.campo, s.x, s.y, 104);
        // Read-only instead of disabled, so these amounts stay out of the lock in
        // DSLocalDataChange and look the same on every title.
        e->SetReadOnly(true);
        e->SetColor(CorBotao);
    }
    CampoCadastro(*this, sb, "edCarencia", "Carência", "CARENCIA", 568, 140, 64);
    CampoCadastro(*this, sb, "edTaxaJuros", "Taxa de juros", "TAXAJUROS", 640, 140, 64);
    CampoCadastro(*this, sb, "edTaxaMulta", "Multa", "TAXAMULTA", 712, 140, 72);
    // The second text of each pair is the stored code, and it does not follow the position: "Em
    // Carteira" is the fourth choice but stores 6, and "Perdida" is the last but stores 4. Choices
    // can be reordered freely as long as each keeps its code.
    rgSituacao = CaixaOpcoesCadastro(*this, sb, "rgSituacao", "Situação", "SITUACAO",
                                     {{"Pendente", "0"}, {"Quitada", "1"}, {"Em Cobrança", "2"}, {"Em Carteira", "6"},
                                      {"Advogado", "3"}, {"SPC/Serasa", "5"}, {"Perdida", "4"}},
                                     456, 184, 216, 160);
    CampoCadastro(*this, sb, "edDataSituacao", "Em", "DATA_SITUACAO", 680, 184, 104);
    CampoCadastro(*this, sb, "edTaxaCobrancaAtual", "Taxa de cobrança atual R$", "TAXA_COBRANCA_ATUAL", 8, 272, 130);
    CampoCadastro(*this, sb, "edPercComissaoAtual", "Com. %", "PERC_COMISSAO_ATUAL", 146, 272, 56);
    CampoCadastro(*this, sb, "edComissaoAtual", "Comissão atual R$", "VALOR_COMISSAO_ATUAL", 210, 272, 100)
        ->SetReadOnly(true);
    edNossoNumero = CampoCadastro(*this, sb, "edNossoNumero", "Nosso número", "LISTA_NOSSO_NUMERO", 318, 272, 126);
    edNossoNumero->SetReadOnly(true);
    edNossoNumero->SetColor(CorBotao);
    FrameCobrador = QuadroLabelTop(this, sb, "FrameCobrador", 8, 316, 436);
    // No register class is passed here, unlike the other three frames. This frame is also missing
    // from the list locked in DSLocalDataChange, so a title that is not editable still leaves the
    // collector open.
    FrameCobrador->Inicializar("Cobrador", &DSLocal, "COBRADOR", "NOME_COBRADOR",
                               pesquisa(&TDMReceber::PesquisarCobrador));

    std::vector<std::pair<const char*, int>> colunas = {
        {"NUMREC", 30}, {"DATAREC", 80}, {"MULTAREC", 70}, {"JUROREC", 70}, {"DESCONTO", 76}, {"TAXA_COBRANCA", 70},
        {"PERC_COMISSAO", 56}, {"VALOR_COMISSAO", 70}, {"VALORREC", 84}, {"FORMA_PAGAMENTO", 36},
        {"DESCRICAO_RESPONSAVEL", 110}, {"DESCRICAO_CONTA", 80}, {"CARTEIRA", 40}, {"DATA_CREDITO", 80},
        {"TAXA_CUSTODIA", 64}, {"CONFIRMADO", 40}, {"REPASSAR_VALOR_COMISSAO", 40}, {"DESCRICAO_COBRADOR", 110},
        {"COMPENSACAO_ID", 56}};
    // Who recorded each receipt comes first for a user who is not a master.
    if (!Usuario.Master)
        std::stable_partition(colunas.begin(), colunas.end(),
                              [](const auto& c) { return std::string(c.first) == "DESCRICAO_RESPONSAVEL"; });
    // The order is final at this point. For a user who is not a master the stable partition has
    // moved one column to the front and kept the rest as listed, so NUMREC comes second.
    for (const auto& [campo, largura] : colunas) {
        ui::TColumn* col = GrdDetalhe->Columns().Add();
        col->SetFieldName(campo);
        col->SetWidth(largura);
    }
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        const std::string& n = col->FieldName();
        if (n == "DESCRICAO_CONTA") col->Title.Caption = "Conta";
        if (n == "COMPENSACAO_ID") col->Title.Caption = "Comp. #";
        // Three columns are read-only for everybody. For a user who is not a master every other
        // column is too, except the responsible: VALORREC, for example, is writable for a master
        // and grey for others. The user is looked at once, while the window is built, so a later
        // change of user does not reach an open window.
        col->ReadOnly = n == "DESCRICAO_CONTA" || n == "DATA_CREDITO" || n == "COMPENSACAO_ID" ||
                        (n != "DESCRICAO_RESPONSAVEL" && !Usuario.Master);
        col->Color = col->ReadOnly ? CorBotao : ui::clWhite;
        // F5 (and the ellipsis of the two choosers): the column's search.
        if (n == "DESCRICAO_CONTA" || n == "DESCRICAO_RESPONSAVEL") col->ButtonStyle = ui::TColumn::cbsEllipsis;
        if (n == "DESCRICAO_CONTA" || n == "DESCRICAO_RESPONSAVEL" || n == "FORMA_PAGAMENTO")
            col->ButtonKeys = {ui::VK_F5};
    }
    // One handler serves both the ellipsis and F5, and the selected column decides what opens. The
    // payment method has no ellipsis, so it gets here by its key.
    GrdDetalhe->OnEditButtonClick = [this](ui::TObject*) {
        db::TField* f = GrdDetalhe->SelectedField();
        if (!f) return;
        if (f->FieldName() == "DESCRICAO_CONTA") EscolherContaRecebimento();
        else if (f->FieldName() == "DESCRICAO_RESPONSAVEL") EscolherResponsavel();
        else if (f->FieldName() == "FORMA_PAGAMENTO") DMReceber()->PesquisarFormaPagamentoRecebimento();
    };
    // Double clicks on other columns do nothing, because AlternarColunaMarcada checks the column
    // itself.
    GrdDetalhe->OnDblClick = [this](ui::TObject*) { AlternarColunaMarcada(); };
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        db::TField* f = GrdDetalhe->SelectedField();
        if (!f) return;
        if (k == ui::VK_SPACE && (f->FieldName() == "CONFIRMADO" || f->FieldName() == "REPASSAR_VALOR_COMISSAO")) {
            AlternarColunaMarcada();
            // The key is cleared so that the grid does not also take the space as text for the
            // cell.
            k = 0;
        }
    };
    // A window made with its module takes it now; one the menu makes gets
    // its module when created (FormCreate).

    TSObservacoes = new ui::TTabSheet(this);
    TSObservacoes->SetName("TSObservacoes");
    TSObservacoes->SetCaption("&2 Observações");
    TSObservacoes->SetPageControl(PCEdicao);
    // The zero bounds do not matter, since the memo is aligned to fill its tab.
    auto* memo = ui::Place<ui::TDBMemo>(TSObservacoes, this, "mmObservacoes", 0, 0, 0, 0);
    memo->SetAlign(ui::alClient);
    memo->SetDataSource(&DSLocal);
    memo->SetDataField("OBSERVACOES");
    auto* tsRenegociacoes = new ui::TTabSheet(this);
    tsRenegociacoes->SetName("TSRenegociacoes");
    tsRenegociacoes->SetCaption("Renegociações");
    tsRenegociacoes->SetPageControl(PCEdicao);
    TSRenegociacoes = tsRenegociacoes;
    // The renegotiations are read when the tab is shown, once per title;
    // their titles are the fields' labels, read or not.
    grdRenegociacoes = ui::Place<ui::TDBGrid>(tsRenegociacoes, this, "grdRenegociacoes", 0, 0, 0, 0);
    grdRenegociacoes->SetAlign(ui::alClient);
    grdRenegociacoes->SetReadOnly(true);
    grdRenegociacoes->SetDataSource(&dsRenegociacoes);
    // The columns are laid out by field name even when no dataset is attached yet; ligarModulo
    // connects the source afterwards.
    ColunasCadastro(*grdRenegociacoes, {{"NUMERO", 100},
                                        {"DATA", 80},
                                        {"VALOR_MULTA", 80},
                                        {"VALOR_JUROS", 80},
                                        {"VALOR_DESCONTO", 80},
                                        {"TAXA_COBRANCA", 80},
                                        {"VALOR_COMISSAO", 80},
                                        {"VALOR_RENEGOCIADO", 120}});
    grdRenegociacoes->OnDblClick = [this](ui::TObject*) { DMReceber()->AbrirRenegociacao(); };
    auto* menuRenegociacoes = new ui::TPopupMenu(this);
    auto* abrir = new ui::TMenuItem(this);
    abrir->SetName("Abrirrenegociacao1");
    abrir->SetCaption("&Abrir renegociação...");
    abrir->OnClick = [this](ui::TObject*) { DMReceber()->AbrirRenegociacao(); };
    menuRenegociacoes->Items().Add(abrir);
    grdRenegociacoes->SetPopupMenu(menuRenegociacoes);
    // This has to come after the grid and its source are set up. It is true for a window built on
    // an existing module; for the others FormCreate makes the same call.
    if (DMReceber()) ligarModulo();
    PCEdicao->OnChange = [this](ui::TObject*) { MostrarRenegociacoes(); };
    // The reports menu: the title's printouts.
    const struct {
        const char* Nome;
        const char* Legenda;
        void (TFormReceber::*Acao)();
    } impressoes[] = {{"Duplicata1", "&Duplicata", &TFormReceber::ImprimirDuplicata},
                      {"Promissoria1", "&Promissória", &TFormReceber::ImprimirPromissoria},
                      {"BoletoBancario1", "&Boleto Bancário", &TFormReceber::ImprimirBoleto}};
    for (const auto& i : impressoes) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(i.Nome);
        item->SetCaption(i.Legenda);
        // The member pointer is copied into the handler because the table is local to montar and
        // is gone by the time the menu is used.
        item->OnClick = [this, acao = i.Acao](ui::TObject*) { (this->*acao)(); };
        MenuRelatorios->Items().Add(item);
    }
    btnManutencao = ui::Place<ui::TButton>(PnBotoes, this, "btnManutencao", 8, 420, 90, 24, "Manutenção");
    btnManutencao->SetHint("Manutenção de contas a receber");
    btnManutencao->OnClick = [this](ui::TObject*) { AbrirManutencao(); };
}

// Null both when there is no module yet and when the module is of another class, which is why
// callers test the result before using it.
TDMReceber* TFormReceber::DMReceber() const { return dynamic_cast<TDMReceber*>(FDM); }

// The window is passed as the owner of the module it makes for itself.
TDMCadastro* TFormReceber::CriarDM() { return ui::New<TDMReceber>(this); }

void TFormReceber::FormCreate(ui::TObject* Sender) {
    // Noted before the base runs, because the base may create the module through CriarDM.
    // Comparing before and after makes the binding happen once: here for a module just made, in
    // montar for one that was passed in.
    const bool tinha = DMReceber() != nullptr;
    TFormMCadastro1xN::FormCreate(Sender);
    if (!tinha && DMReceber()) ligarModulo();
}

// What the window takes from its module: the renegotiations' list and the
// two flags of the instalments drawn as boxes.
void TFormReceber::ligarModulo() {
    dsRenegociacoes.SetDataSet(&DMReceber()->qryRenegociacoes);
    // Only the displayed text changes; the fields keep their integers, so the toggles and the
    // saving still work on numbers.
    for (const char* c : {"CONFIRMADO", "REPASSAR_VALOR_COMISSAO"})
        DMReceber()->TabelaDetalhe.FieldByName(c)->OnGetText = [](db::TField& f, std::string& s, bool) {
            // A null shows as blank, 0 as an empty box and any other number as a ticked one.
            s = f.IsNull() ? std::string() : f.AsInteger() != 0 ? "☑" : "☐";
        };
}

// A locked title has its document number disabled and cannot take the focus, so the cursor goes to
// the situation, which the lock leaves alone.
void TFormReceber::AoEntrarEdicao() {
    if (edNumDoc->CanFocus()) edNumDoc->SetFocus();
    else if (rgSituacao->CanFocus()) rgSituacao->SetFocus();
}

void TFormReceber::AtualizaBotoes() {
    // The base decides the buttons first and the code below only takes away. Run the other way
    // round, the base could enable the delete button again on a locked title.
    TFormMCadastro1xN::AtualizaBotoes();
    TDMReceber* dm = DMReceber();
    const bool inserindo = dm && dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert;
    lbParcelas->SetVisible(inserindo);
    edNumParc->SetVisible(inserindo);
    // An empty list and a title being inserted are left out before TituloEditavel is asked, so the
    // question is put only for an existing title.
    if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() && !inserindo && !dm->TituloEditavel())
        BtExcluir->SetEnabled(false);
}

// Field is null when the record as a whole changed and set when a single field did. A single field
// at most refreshes the revenue lists and then leaves; locks, captions and buttons are recomputed
// for the whole record.
void TFormReceber::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    TDMReceber* dm = DMReceber();
    if (!dm) return;
    // The expenses on offer depend on these two fields, so a change to either refreshes the lists
    // at once, without waiting for the next record.
    if (Field && (Field->FieldName() == "CENTRO_CUSTO" || Field->FieldName() == "GRUPO"))
        AtualizarListasDespesaGrupo(*ReceitaGrupo.Despesa, *ReceitaGrupo.Grupo, Field, dm->FBancoDados);
    if (Field) return;
    if (dm->TabelaPrincipal.Active())
        AtualizarListasDespesaGrupo(*ReceitaGrupo.Despesa, *ReceitaGrupo.Grupo, nullptr, dm->FBancoDados);
    const bool ativo = dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    // With no title on screen, or one being inserted, the boxes stay open. Otherwise the module
    // decides: a title that came from a sale is locked, one typed in by hand is not.
    const bool editavel = !ativo || dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert || dm->TituloEditavel();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edNumDoc, edEmissao, edLancamento, edVencimento,
                                                                 edHistorico, ReceitaGrupo.Despesa, ReceitaGrupo.Grupo,
                                                                 edSiglaFP, edValor})
        c->SetEnabled(editavel);
    for (TframeEdicaoCampoEstrangeiroLabelTop* f : {FrameDevedor, FrameCentroCusto, FrameFormaPagto})
        f->SetEnabled(editavel);
    // A new title starts again from one instalment. If the last insertion left 3, setting 1 also
    // tells the module through OnChange; the comparison skips the write when the box is already at
    // 1.
    if (dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert && edNumParc->Value() != 1) edNumParc->SetValue(1);
    const bool notas = ativo && !dm->TabelaPrincipal.FieldByName("OBSERVACOES")->AsString().empty();
    TSObservacoes->SetCaption(notas ? "&2 Observações *" : "&2 Observações");
    // Called last, and only on whole-record changes, so the instalment box and the delete button
    // follow the same record as the locks above.
    AtualizaBotoes();
}

// The company's permission to type expense and group is read again at each activation, so a change
// made in another window counts when the user comes back to this one.
void TFormReceber::FormActivate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormActivate(Sender);
    TDMReceber* dm = DMReceber();
    if (dm && dm->FBancoDados)
        PrepararCaixasDespesaGrupo(ReceitaGrupo, TParametros(dm->FBancoDados).GetPermitirEdicaoDespesaGrupo(),
                                   dm->FBancoDados);
}

void TFormReceber::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // Saved before the base handles the closing, while the boxes still stand as the user left
    // them.
    ReceitaGrupo.GravarProporcao(Name());
    TFormMCadastro1xN::FormClose(Sender, Action);
}

// The account can be changed only while the title is in an edit mode and there is a receipt to
// change; otherwise the key or the ellipsis is quietly ignored.
void TFormReceber::EscolherContaRecebimento() {
    TDMReceber* dm = DMReceber();
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State()) || !dm->TabelaDetalhe.Active() ||
        dm->TabelaDetalhe.IsEmpty())
        return;
    auto* dlg = ui::New<TFormSelecionarContaContabil>(this, dm->FBancoDados);
    try {
        // The dialog opens on the receipt's present account, and the module is written only after
        // OK. An exception from either step frees the dialog and is passed on.
        dlg->SetConta(dm->GetContaRecebimento());
        if (dlg->ShowModal() == ui::mrOk) dm->SetContaRecebimento(dlg->GetConta());
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

void TFormReceber::EscolherResponsavel() {
    TDMReceber* dm = DMReceber();
    if (!dm || !dm->TabelaDetalhe.Active() || dm->TabelaDetalhe.IsEmpty()) return;
    // The dialog is bound to the receipts' source, so what is chosen goes straight into the
    // current receipt and nothing has to be copied back.
    MostrarModalELiberar(new TdlgResponsavel(this, &DsDetalhe, "RESPONSAVEL", "NOME_RESPONSAVEL",
                                                   [dm](ui::TObject*) { dm->PesquisarResponsavel(); }));
}

void TFormReceber::AlternarColunaMarcada() {
    TDMReceber* dm = DMReceber();
    db::TField* f = GrdDetalhe->SelectedField();
    if (!dm || !f) return;
    if (f->FieldName() == "CONFIRMADO") dm->AlternarConfirmado();
    else if (f->FieldName() == "REPASSAR_VALOR_COMISSAO") dm->AlternarRepasseComissao();
}

void TFormReceber::MostrarRenegociacoes() {
    TDMReceber* dm = DMReceber();
    if (!dm) return;
    // Both states are reported, not just the showing one. The module needs to know that the tab is
    // hidden to put off reading until it is shown again.
    dm->SetRenegociacoesVisiveis(PCEdicao->ActivePage() == TSRenegociacoes);
}

// The window only forwards the three printouts. The module checks for a title and takes the
// station's settings.
void TFormReceber::ImprimirDuplicata() { DMReceber()->ImprimirDuplicata(); }
void TFormReceber::ImprimirPromissoria() { DMReceber()->ImprimirPromissoria(); }
void TFormReceber::ImprimirBoleto() { DMReceber()->ImprimirBoleto(); }
void TFormReceber::AbrirManutencao() {
    TDMReceber* dm = DMReceber();
    if (!dm) return;
    // An open window of this module comes forward instead of a second one.
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormManutencaoReceber*>(ui::Screen().Forms(i)); f && f->DMReceber() == dm) {
            // Show comes first so that a window hidden earlier becomes visible before it is
            // raised.
            f->Show();
            f->BringToFront();
            return;
        }
    // Created without an owner, so this window does not free it as one of its components. The
    // search above finds it again by its module.
    auto* f = ui::New<TFormManutencaoReceber>(nullptr, dm);
    f->Show();
}

}  // namespace quarv
