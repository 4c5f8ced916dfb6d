/*
 * Builds the renegotiation window in code and turns its clicks, keys and choices into calls on
 * TDMRenegociacaoReceber, which holds the data and does the calculation. montar creates the
 * controls once; ligarModulo then joins them to the module's datasets, either at the end of montar
 * or in FormCreate, depending on when the module comes to exist. Entering edit mode clears the
 * title filters and refills the instalment panel with the module's defaults. From there
 * AdicionarTitulos brings titles in and AtualizarParcelas generates the instalments from the
 * panel. FPreenchendoPainel is shared by the revenue and group handlers so that a change made by
 * code in one box does not set off the other.
 */
#include "business/finance/RenegociacaoReceberForm.h"

#include <algorithm>

#include "business/finance/RenegociacaoReceberDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoData.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"

namespace quarv {

namespace {
// All three colour bytes are equal, so the grey is the same whichever order red, green and blue
// are stored in.
constexpr ui::TColor CorLeituraRenegociacao = ui::TColor(0xF0F0F0);
// Room for a group's filters (or panel) and a few rows of its grid.
constexpr int AlturaMinimaGrupoRenegociacao = 150;

ui::TLabel* rotuloRenegociacao(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y) {
    return RotuloCadastro(dono, pai, nome, texto, x, y);
}
}  // namespace

TFormRenegociacaoReceber::TFormRenegociacaoReceber(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

// Here the caller supplies the module, so montar can find it in FDM and join the controls to it
// before the constructor ends.
TFormRenegociacaoReceber::TFormRenegociacaoReceber(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// The order matters: the form's name is set first because it is the key under which the panel's
// proportion is read further down, and ligarModulo comes last because it uses the instalment grid,
// dsPainel and the revenue and group boxes.
void TFormRenegociacaoReceber::montar() {
    SetName("FormRenegociacaoReceber");
    SetCaption("Renegociação  de contas a receber");
    SetClientWidth(1064);
    SetClientHeight(690);
    auto* sb = SBEdicao;
    edNumero = CampoCadastro(*this, sb, "edNumero", "Número", "NUMERO", 8, 8, 70);
    edNumero->SetReadOnly(true);
    edNumero->SetColor(CorLeituraRenegociacao);
    edData = CampoCadastro(*this, sb, "edData", "Data", "DATA", 86, 8, 90);
    edHora = CampoCadastro(*this, sb, "edHora", "Hora", "HORA", 184, 8, 70);
    FramePessoa = QuadroLabelTop(this, sb, "FramePessoa", 262, 8, 440);
    FramePessoa->Inicializar("Devedor", &DSLocal, "PESSOA", "NOME_PESSOA",
                             [this](ui::TObject*) {
                                 // The module is looked up at the moment of the click and not
                                 // captured, since montar may run before there is one.
                                 if (TDMRenegociacaoReceber* dm = DMRenegociacao()) dm->PesquisarDevedor();
                             },
                             ClasseFormDoMenu("Pessoas1"));
    edValorTotal = CampoCadastro(*this, sb, "edValorTotal", "Valor Total R$", "VALOR_TOTAL", 712, 8, 120);
    edValorTotal->SetReadOnly(true);
    edValorTotal->SetColor(CorLeituraRenegociacao);
    rotuloRenegociacao(*this, sb, "lbObservacoes", "Observações", 8, 52);
    mmObservacoes = ui::Place<ui::TDBMemo>(sb, this, "mmObservacoes", 8, 68, 824, 36);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    // The two groups share a panel; the splitter between them sets the titles' height.
    pnGrupos = ui::Place<ui::TPanel>(sb, this, "pnGrupos", 8, 112, 930, 508);
    pnGrupos->SetCaption("");
    pnGrupos->SetBevelOuter(ui::bvNone);
    gbTitulos = ui::Place<ui::TGroupBox>(pnGrupos, this, "gbTitulos", 0, 0, 930, 250);
    // Top, splitter and client alignment stack the three parts: the titles keep their own height,
    // the splitter sits under them and the instalments take what is left.
    gbTitulos->SetAlign(ui::alTop);
    gbTitulos->SetCaption("&Títulos a renegociar");
    // The frame is given the addresses of two form members; AdicionarTitulos reads the chosen
    // period from those members and not from the frame.
    FrameEmissao = QuadroPeriodo(this, gbTitulos, "FrameEmissao", 8, 16, &FEmissaoInicial, &FEmissaoFinal);
    FrameEmissao->SetCaption("Emissão");
    // An empty period is allowed because it means no filter by issue date; the due-date frame
    // below works the same way.
    FrameEmissao->SetPermitirVazio(true);
    FrameVencimento =
        QuadroPeriodo(this, gbTitulos, "FrameVencimento", 180, 16, &FVencimentoInicial, &FVencimentoFinal);
    FrameVencimento->SetCaption("Vencimento");
    FrameVencimento->SetPermitirVazio(true);
    rotuloRenegociacao(*this, gbTitulos, "lbPedido", "Pedido", 352, 20);
    FramePedido = ui::Place<ui::TEdit>(gbTitulos, this, "FramePedido", 352, 36, 80, 21);
    rotuloRenegociacao(*this, gbTitulos, "lbLimite", "Limite R$", 440, 20);
    edLimite = ui::Place<ui::TEditMoeda>(gbTitulos, this, "edLimite", 440, 36, 100, 21);
    edLimite->Campo = "Limite R$";
    btnAddTitulo = ui::Place<ui::TButton>(gbTitulos, this, "btnAddTitulo", 548, 34, 90, 25, "&Adicionar");
    btnAddTitulo->OnClick = [this](ui::TObject*) { AdicionarTitulos(); };
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(gbTitulos);
    // The alignment has to go before the bounds are set, as an aligned control takes its position
    // from its parent. The anchors follow the bounds because they hold the distances to the edges
    // as they are at that moment.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 84, 914, 140);
    GrdDetalhe->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    ColunasCadastro(*GrdDetalhe, {{"NUMDOC_RECEBER", 90},
                                  {"SIGLA_FP", 40},
                                  {"DATAVENCTO", 80},
                                  {"VALOR_MULTA", 80},
                                  {"VALOR_JUROS", 80},
                                  {"VALOR_DESCONTO", 80},
                                  {"TAXA_COBRANCA", 80},
                                  {"VALOR_COMISSAO", 80},
                                  {"VALOR_RENEGOCIADO", 120},
                                  {"DATAEMISSAO", 80},
                                  {"VALOR", 80}});
    // The columns that describe the original title are locked and greyed, while the loop leaves
    // fine, interest, discount, fees and VALOR_RENEGOCIADO alone, so the user can still adjust
    // what the title is worth in the renegotiation.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        const std::string& n = c->FieldName();
        c->ReadOnly = n == "SIGLA_FP" || n == "DATAVENCTO" || n == "DATAEMISSAO" || n == "VALOR";
        if (c->ReadOnly) c->Color = CorLeituraRenegociacao;
    }
    // Each title in its colour: late, promotional, on time, within grace.
    GrdDetalhe->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                         ui::TFont& fonte) {
        TDMRenegociacaoReceber* dm = DMRenegociacao();
        if (!dm) return;
        // On the focused, selected cell the title's colour fills the background; elsewhere it goes
        // to the text, so the colour still shows under the cursor.
        if ((estado & ui::gdFocused) && (estado & ui::gdSelected)) fundo = dm->CorTitulo();
        else fonte.Color = dm->CorTitulo();
    };

    spTitulos = ui::Place<ui::TSplitter>(pnGrupos, this, "spTitulos", ui::alTop);
    // Controls aligned to the top are stacked by their Top, so the splitter is placed at the lower
    // edge of the titles: 0 + 250 = 250. With its height of 8 the instalment group starts at 258,
    // and 258 + 250 fills the panel's 508.
    spTitulos->SetTop(gbTitulos->Top() + gbTitulos->Height());
    spTitulos->SetHeight(8);
    // The same minimum limits dragging here and the restored height in FormShow, so a stored
    // height cannot give less room than the splitter would.
    spTitulos->MinSize = AlturaMinimaGrupoRenegociacao;
    gbParcelamento = ui::Place<ui::TGroupBox>(pnGrupos, this, "gbParcelamento", 0, 258, 930, 250);
    gbParcelamento->SetAlign(ui::alClient);
    gbParcelamento->SetCaption("&Parcelamento");
    // Both boxes are owned by the form. The revenue box goes in the place of the expense box,
    // which is why the rest of the code reaches it as ReceitaGrupoPrazo.Despesa.
    auto* receita = new ui::TComboBox(this);
    receita->SetName("cbReceitaPrazo");
    auto* grupo = new ui::TComboBox(this);
    grupo->SetName("cbGrupoPrazo");
    ReceitaGrupoPrazo = MontarCaixasDespesaGrupo(this, gbParcelamento, receita, grupo, "pnReceitaGrupoPrazo",
                                                 "Receita", 8, 16, 420, "DespesaPrazoRW");
    // Read under the form's name, the same key FormClose writes with.
    ReceitaGrupoPrazo.LerProporcao(Name());
    receita->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) { teclaReceitaGrupo(true, k); };
    grupo->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) { teclaReceitaGrupo(false, k); };
    receita->OnChange = [this](ui::TObject*) { receitaEscolhida(); };
    grupo->OnChange = [this](ui::TObject*) { grupoEscolhido(); };
    FrameCCustoPrazo = QuadroLabelTop(this, gbParcelamento, "FrameCCustoPrazo", 436, 16, 240);
    FrameCCustoPrazo->Inicializar("C. Custo", &dsPainel, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
                                  [this](ui::TObject*) {
                                      if (TDMRenegociacaoReceber* dm = DMRenegociacao()) dm->PesquisarCentroCustoPainel();
                                  },
                                  ClasseFormDoMenu("CentrosdeCusto1"));
    FrameFormaPagtoPrazo = QuadroLabelTop(this, gbParcelamento, "FrameFormaPagtoPrazo", 684, 16, 238);
    FrameFormaPagtoPrazo->Inicializar("Forma de Pagto", &dsPainel, "FORMA_PAGAMENTO", "DESCRICAO_FP",
                                      [this](ui::TObject*) {
                                          if (TDMRenegociacaoReceber* dm = DMRenegociacao())
                                              dm->PesquisarFormaPagamentoPainel();
                                      },
                                      ClasseFormFormaPagamento());
    rotuloRenegociacao(*this, gbParcelamento, "lbVencimento", "1º Vencimento", 8, 60);
    edVencimento = ui::Place<TEdicaoData>(gbParcelamento, this, "edVencimento", 8, 76, 100, 21);
    edVencimento->DataDeDinheiro = true;
    rotuloRenegociacao(*this, gbParcelamento, "lbDias", "Dias Int.", 116, 60);
    edDias = ui::Place<ui::TSpinEdit>(gbParcelamento, this, "edDias", 116, 76, 70, 21);
    edDias->SetMinValue(0);
    edDias->SetMaxValue(999);
    rotuloRenegociacao(*this, gbParcelamento, "lbQtdParcelas", "Parcelas", 194, 60);
    edQtdParcelas = ui::Place<ui::TSpinEdit>(gbParcelamento, this, "edQtdParcelas", 194, 76, 70, 21);
    // At least one instalment and at most 999 can be asked for; the interval above may also be 0
    // days.
    edQtdParcelas->SetMinValue(1);
    edQtdParcelas->SetMaxValue(999);
    edQtdParcelas->SetValue(1);
    btnAtualizarParcelas =
        ui::Place<ui::TButton>(gbParcelamento, this, "btnAtualizarParcelas", 272, 74, 140, 25, "&Atualizar Parcelas");
    btnAtualizarParcelas->SetHint("Relança as parcelas de acordo com o prazo da venda");
    btnAtualizarParcelas->OnClick = [this](ui::TObject*) { AtualizarParcelas(); };
    grdParcelamento = ui::Place<ui::TDBGrid>(gbParcelamento, this, "grdParcelamento", 8, 106, 914, 122);
    grdParcelamento->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdParcelamento->SetDataSource(&dsParcelamento);
    grdParcelamento->SetOptions(grdParcelamento->Options() | ui::dgEditing);
    ColunasCadastro(*grdParcelamento, {{"PARCELA", 50},
                                       {"VENCIMENTO", 80},
                                       {"VALOR", 90},
                                       {"FORMA_PAGAMENTO", 84},
                                       {"DESCRICAO_FP", 140},
                                       {"RECEITA", 140},
                                       {"GRUPO", 130},
                                       {"CENTRO_CUSTO", 70},
                                       {"DESCRICAO_CCUSTO", 110}});
    LigarEventosGrade(*grdParcelamento);

    Duplicata1 = new ui::TMenuItem(this);
    Duplicata1->SetName("Duplicata1");
    Duplicata1->SetCaption("&Duplicata");
    Duplicata1->OnClick = [this](ui::TObject*) { ImprimirDuplicatas(); };
    MenuRelatorios->Items().Add(Duplicata1);
    // True when the module came through the constructor; otherwise FormCreate does the joining
    // later.
    if (DMRenegociacao()) ligarModulo();
}

// Gives null while FDM is empty or holds a module of another class, so the handlers test the
// result before using it.
TDMRenegociacaoReceber* TFormRenegociacaoReceber::DMRenegociacao() const {
    return dynamic_cast<TDMRenegociacaoReceber*>(FDM);
}

TDMCadastro* TFormRenegociacaoReceber::CriarDM() { return ui::New<TDMRenegociacaoReceber>(this); }

void TFormRenegociacaoReceber::FormCreate(ui::TObject* Sender) {
    // Remembers whether montar already found a module. The base FormCreate may set FDM, and only
    // in that case is ligarModulo still to be run, so the joining is not done twice.
    const bool tinha = DMRenegociacao() != nullptr;
    TFormMCadastro1xN::FormCreate(Sender);
    if (!tinha && DMRenegociacao()) ligarModulo();
}

// The user's height of the title group and share of the revenue box, kept
// between sessions.
void TFormRenegociacaoReceber::FormShow(ui::TObject* Sender) {
    TFormMCadastro1xN::FormShow(Sender);
    // The largest height that still leaves the instalments their minimum. With a panel of 508 that
    // is 508 - 8 - 150 = 350, so a stored 400 becomes 350 and a stored 100 becomes 150.
    const int maxima = pnGrupos->Height() - spTitulos->Height() - AlturaMinimaGrupoRenegociacao;
    const int altura = rtl::TIniFile(ArquivoIniUsuario()).ReadInteger(Name(), "TitulosHeight", gbTitulos->Height());
    // std::clamp needs its upper bound to be no less than its lower one. On a panel only 200 high
    // the maximum would be 200 - 8 - 150 = 42; std::max lifts it to 150 and the height is then
    // exactly 150.
    gbTitulos->SetHeight(std::clamp(altura, AlturaMinimaGrupoRenegociacao, std::max(AlturaMinimaGrupoRenegociacao, maxima)));
}

void TFormRenegociacaoReceber::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    TFormMCadastro1xN::FormClose(Sender, Action);
    try {
        ReceitaGrupoPrazo.GravarProporcao(Name());
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger(Name(), "TitulosHeight", gbTitulos->Height());
        // Flushing inside the try block matters, because a file that cannot be written may only
        // show itself here.
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The user's INI may be read-only; these are only preferences.
    }
}

// The caller must have checked that the module exists, as it is used here without a test. Nothing
// in the two instalment sources shows data until they are given their datasets here.
void TFormRenegociacaoReceber::ligarModulo() {
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    dsParcelamento.SetDataSet(&dm->dstParcelamento);
    dsPainel.SetDataSet(&dm->PainelParcelamento);
    // Typed text in the revenue and group boxes only when the company allows it.
    PrepararCaixasDespesaGrupo(ReceitaGrupoPrazo, TParametros(dm->FBancoDados).GetPermitirEdicaoDespesaGrupo(),
                               dm->FBancoDados);
    // The pick lists of the instalments' revenue and group columns.
    for (int i = 0; i < grdParcelamento->Columns().Count(); ++i) {
        ui::TColumn* c = grdParcelamento->Columns()[i];
        const std::string& n = c->FieldName();
        // Descriptions are only for display in this grid; the loop leaves the code columns
        // FORMA_PAGAMENTO and CENTRO_CUSTO as they were.
        if (n == "SIGLA_FP" || n == "DESCRICAO_FP" || n == "DESCRICAO_CCUSTO") {
            c->ReadOnly = true;
            c->Color = CorLeituraRenegociacao;
        }
    }
}

// Filters left from an earlier edit are cleared so that they cannot narrow the next search unseen.
// The panel's row is prepared before the boxes that are not bound to it are filled from the
// module's defaults.
void TFormRenegociacaoReceber::AoEntrarEdicao() {
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    if (!dm) return;
    FrameEmissao->Limpar();
    FrameVencimento->Limpar();
    FramePedido->SetText("");
    edLimite->SetText("");
    // The instalment panel's defaults.
    dm->PrepararPainelParcelamento();
    edQtdParcelas->SetValue(1);
    edVencimento->SetData(dm->PrimeiroVencimento());
    edDias->SetValue(dm->DiasIntervalo());
    // Both lists are loaded before the default texts are set, with no group given, so the revenue
    // box starts without being narrowed to one.
    ListarNaCaixa(*ReceitaGrupoPrazo.Despesa, *TDMDespesa::ListaDespesas("", dm->FBancoDados));
    ListarNaCaixa(*ReceitaGrupoPrazo.Grupo, *TDMGrupo::ListaGrupos("", dm->FBancoDados));
    ReceitaGrupoPrazo.Despesa->SetText(dm->ReceitaPadrao());
    // With the flag up, a change event from the group box returns at once from grupoEscolhido;
    // otherwise it would reload the revenue list and set the cost centre over the defaults just
    // prepared.
    FPreenchendoPainel = true;
    ReceitaGrupoPrazo.Grupo->SetText(dm->GrupoPadrao());
    FPreenchendoPainel = false;
    // Focusing a control that is hidden or disabled raises an error, hence the test.
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormRenegociacaoReceber::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    if (!dm) return;
    const bool editando = db::InEditModes(dm->TabelaPrincipal.State());
    // The debtor has its own rule in the module, separate from the edit state that governs the
    // other controls here.
    FramePessoa->SetEnabled(dm->PodeAlterarDevedor());
    btnAddTitulo->SetEnabled(editando);
    btnAtualizarParcelas->SetEnabled(editando);
    FrameCCustoPrazo->SetEnabled(editando);
    FrameFormaPagtoPrazo->SetEnabled(editando);
    grdParcelamento->SetReadOnly(!editando);
    // Trade bills can be printed only outside editing and with a record on screen. Active is
    // tested before IsEmpty, so a closed table is never asked whether it is empty.
    Duplicata1->SetEnabled(!editando && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty());
}

void TFormRenegociacaoReceber::AdicionarTitulos() {
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    if (!dm) return;
    // Both periods are checked before the button is disabled, so returning here leaves nothing to
    // restore.
    if (!FrameEmissao->Validar(true) || !FrameVencimento->Validar(true)) return;
    // An open end is no bound.
    auto limite = [](rtl::TDateTime d) { return d <= DataMinimaFiltro || d >= DataMaximaFiltro ? 0 : d; };
    btnAddTitulo->SetEnabled(false);
    // Shared by the normal and the failing path, so the button cannot stay disabled after an
    // error.
    auto fim = [this] {
        btnAddTitulo->SetEnabled(true);
        FrameEmissao->SetFocus();
    };
    try {
        const std::string pedido = rtl::Trim(FramePedido->Text());
        const rtl::Currency teto = edLimite->Valor();
        // An empty order means 0, any sale. Text that is not a number makes StrToInt throw; this
        // happens inside the try block, so the button comes back and the error still reaches the
        // user. The false leaves MostrarPerdidas off.
        dm->AdicionarTitulos(pedido.empty() ? 0 : rtl::StrToInt(pedido), false, teto, limite(FEmissaoInicial),
                             limite(FEmissaoFinal), limite(FVencimentoInicial), limite(FVencimentoFinal));
    } catch (...) {
        fim();
        throw;
    }
    // Reached only on success: after an error the filters keep what was typed, so the user can
    // correct them and try again.
    FrameEmissao->Limpar();
    FrameVencimento->Limpar();
    FramePedido->SetText("");
    edLimite->SetText("");
    fim();
}

void TFormRenegociacaoReceber::AtualizarParcelas() {
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    if (!dm) return;
    // What is being typed in a panel box counts.
    if (db::InEditModes(dm->PainelParcelamento.State())) dm->PainelParcelamento.UpdateRecord();
    rtl::TDateTime vencimento = 0;
    // An invalid date stops here with the focus on the box, before GerarParcelas is called, so the
    // present instalments are not touched.
    if (!edVencimento->TentarData(vencimento)) {
        if (edVencimento->CanFocus()) edVencimento->SetFocus();
        throw rtl::Exception("1º Vencimento inválido");
    }
    // The payment method and cost centre come from the panel's row, the rest straight from the
    // controls. Group goes before revenue; both are strings, so swapping them would compile
    // without complaint.
    dm->GerarParcelas(dm->FormaPagamentoPainel(), edQtdParcelas->Value(), dm->CentroCustoPainel(),
                      ReceitaGrupoPrazo.Grupo->Text(), ReceitaGrupoPrazo.Despesa->Text(), edDias->Value(),
                      vencimento);
}

void TFormRenegociacaoReceber::teclaReceitaGrupo(bool Receita, ui::TKey& Key) {
    if (Key != ui::VK_F6) return;
    // Clearing the key marks it as handled, so the box does not also act on F6.
    Key = 0;
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    const TFormRelacionado cadastro = ClasseFormDoMenu(Receita ? "Despesas1" : "GruposdeDespesas1");
    // A menu entry without a form gives an empty class, and there is then nothing to open.
    if (!dm || !cadastro) return;
    AbrirFormCadastro(cadastro.Classe, nullptr, true, false, true);
    // The list is read again after the register's call so that it can show what was added there.
    // The revenue list stays narrowed to the group now in the box; the group list is loaded with
    // no filter.
    if (Receita)
        ListarNaCaixa(*ReceitaGrupoPrazo.Despesa,
                      *TDMDespesa::ListaDespesas(rtl::Trim(ReceitaGrupoPrazo.Grupo->Text()), dm->FBancoDados));
    else
        ListarNaCaixa(*ReceitaGrupoPrazo.Grupo, *TDMGrupo::ListaGrupos("", dm->FBancoDados));
}

// A group chosen: the revenue items of that group, and its cost centre.
void TFormRenegociacaoReceber::grupoEscolhido() {
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    // Returns when the group is being set by code: by the defaults in AoEntrarEdicao or by
    // receitaEscolhida.
    if (!dm || FPreenchendoPainel) return;
    FPreenchendoPainel = true;
    try {
        const std::string grupo = rtl::Trim(ReceitaGrupoPrazo.Grupo->Text());
        ListarNaCaixa(*ReceitaGrupoPrazo.Despesa, *TDMDespesa::ListaDespesas(grupo, dm->FBancoDados));
        dm->GrupoEscolhidoNoPainel(grupo);
    } catch (...) {
        // The flag must come down on failure too. Left up, it would make both this handler and
        // receitaEscolhida return at once from then on.
        FPreenchendoPainel = false;
        throw;
    }
    FPreenchendoPainel = false;
}

// A revenue item chosen: its group selected (or written).
void TFormRenegociacaoReceber::receitaEscolhida() {
    TDMRenegociacaoReceber* dm = DMRenegociacao();
    if (!dm || FPreenchendoPainel) return;
    const std::string grupo =
        rtl::Trim(TDMDespesa::GrupoDaDespesa(rtl::Trim(ReceitaGrupoPrazo.Despesa->Text()), dm->FBancoDados));
    // An item without a group, or one whose group is already in the box, changes nothing, so a
    // cost centre chosen by hand is kept.
    if (grupo.empty() || grupo == rtl::Trim(ReceitaGrupoPrazo.Grupo->Text())) return;
    // Selecting the group below could otherwise run grupoEscolhido, which would reload the revenue
    // list while the user has just picked an item from it.
    FPreenchendoPainel = true;
    ui::TComboBox& g = *ReceitaGrupoPrazo.Grupo;
    const int i = g.Items().IndexOf(grupo);
    if (i >= 0) g.SetItemIndex(i);
    else if (g.Style() != ui::csDropDownList) g.SetText(grupo);
    FPreenchendoPainel = false;
    // grupoEscolhido was held back by the flag, so its other half, setting the group's cost
    // centre, is done here directly.
    if (TDMRenegociacaoReceber* d = DMRenegociacao()) d->GrupoEscolhidoNoPainel(grupo);
}

void TFormRenegociacaoReceber::ImprimirDuplicatas() {
    // The edit state is not tested here; AtualizaBotoes keeps the menu item disabled while editing
    // or with no record.
    if (TDMRenegociacaoReceber* dm = DMRenegociacao()) dm->ImprimirDuplicatasRenegociacao();
}

// The class is found by the menu item's name, so this string must match that name exactly,
// spelling included.
const TTela* ClasseFormRenegociacaoReceber() { return ClasseFormDoMenu("Renegociao1"); }

}  // namespace quarv
