/*
 * Builds the stock adjustment window and the "Zerar estoque" dialog, and passes what the user does
 * there to TDMAjuste, which holds the data and does the stock work. A reading travels from
 * edProdutoKeyPress to ProcessarConteudoEdit, which splits the text and calls AdicionarItemLido,
 * and then back to LimparConteudoEdit for the next one. Which controls are usable follows the
 * state of the data module: AtualizaBotoes handles the buttons and the reading group,
 * atualizarDataEFlag the stock date and the to-deliver flag. The dialog only collects a date and
 * filters; btnZerarEstoqueClick reads them before it frees the dialog.
 */
#include "business/products/UnitAjuste.h"

#include "business/products/AjusteDados.h"
#include "business/products/AjustesSelecao.h"
#include "business/products/UnitProdutos.h"
#include "business/products/filtroSecao.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/Interfaces.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// Field names in the order of the grid columns. montar compares these same strings to choose
// visibility and width, so a name changed here must change there too.
constexpr const char* ColunasItens[] = {"ITEM",  "PRODUTO", "REFERENCIA", "CODIGO_BARRAS", "DESCRICAO", "NUMERO_SERIE",
                                        "MODELO", "COR",    "TAMANHO",    "UNIDADE",       "FATOR_CONVERSAO",
                                        "ESTOQUEATUAL", "ESTOQUEREAL", "QUANTAJUSTE", "PCUSTO", "CUSTO_TOTAL",
                                        "PVISTA", "VALORTOTAL"};
}  // namespace

TFormAjuste::TFormAjuste(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormAjuste::TFormAjuste(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Gives null when FDM is null or is not a TDMAjuste, so every caller tests the result before using
// it.
TDMAjuste* TFormAjuste::DMAjuste() const { return dynamic_cast<TDMAjuste*>(FDM); }

TDMCadastro* TFormAjuste::CriarDM() { return ui::New<TDMAjuste>(this); }

// Runs from both constructors, after the base class has been built. The call at the end to
// AtualizarLabelProduto needs lblProduto, edProduto and chkRemoverItem, so they have to be created
// before it.
void TFormAjuste::montar() {
    SetName("FormAjuste");
    SetCaption("Ajuste de Estoque");
    SetClientWidth(900);
    SetClientHeight(560);
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Nº do ajuste", "NUMERO", 8, 4, 70);
    edNumero->SetReadOnly(true);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data do estoque", "DATA", 86, 4, 96);
    edDataLancamento = CampoCadastro(*this, SBEdicao, "edDataLancamento", "Data do lançamento", "DATA_LANCAMENTO", 190,
                                     4, 110);
    edResponsavel = CampoCadastro(*this, SBEdicao, "edResponsavel", "Responsável", "RESPONSAVEL", 308, 4, 70);
    // Read-only and disabled: the person responsible is shown here but cannot be typed or focused.
    edResponsavel->SetReadOnly(true);
    edResponsavel->SetEnabled(false);
    edNomeResponsavel = CampoCadastro(*this, SBEdicao, "edNomeResponsavel", "Nome do responsável", "NOME_RESPONSAVEL",
                                      386, 4, 250);
    edNomeResponsavel->SetReadOnly(true);
    edNomeResponsavel->SetEnabled(false);
    // Font() is read into a local copy, so the bold style reaches the edit only through SetFont.
    auto negrito = [](ui::TDBEdit* e) {
        e->SetReadOnly(true);
        ui::TFont f = e->Font();
        f.Style |= ui::fsBold;
        e->SetFont(f);
    };
    edCustoTotal = CampoCadastro(*this, SBEdicao, "edCustoTotal", "Custo total R$", "CUSTO_TOTAL", 644, 4, 100);
    negrito(edCustoTotal);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor total R$", "VALORTOTAL", 644, 48, 100);
    negrito(edValorTotal);
    chkIncluirQtdAEntregarEstoque = ui::Place<ui::TDBCheckBox>(SBEdicao, this, "chkIncluirQtdAEntregarEstoque", 8, 50,
                                                              330, 17, "Incluir quantidade a entregar no cálculo do estoque");
    chkIncluirQtdAEntregarEstoque->SetDataSource(&DSLocal);
    chkIncluirQtdAEntregarEstoque->SetDataField("INCLUIR_QTD_A_ENTREGAR_ESTOQUE");
    // The two values the box exchanges with the field: ticked is "1", unticked "0".
    chkIncluirQtdAEntregarEstoque->ValueChecked = "1";
    chkIncluirQtdAEntregarEstoque->ValueUnchecked = "0";
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 346, 48);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 346, 64, 290, 40);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // The alignment is taken off first, because an aligned control gets its place from its parent
    // and would not keep the bounds set next.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 112, 770, 298);
    TDMAjuste* dm = DMAjuste();
    // Only the column of the configured product identification is shown among the three codes.
    // With "R", REFERENCIA is visible while PRODUTO and CODIGO_BARRAS are hidden. Without a data
    // module "C" applies, so PRODUTO shows, and MODELO, COR and TAMANHO stay hidden.
    const std::string id = dm ? dm->FConfig.IdentificacaoProduto : std::string("C");
    for (const char* c : ColunasItens) {
        ui::TColumn* col = GrdDetalhe->Columns().Add();
        col->SetFieldName(c);
        const std::string n = c;
        bool visivel = true;
        if (n == "PRODUTO") visivel = id == "C";
        else if (n == "REFERENCIA") visivel = id == "R";
        else if (n == "CODIGO_BARRAS") visivel = id == "B";
        else if (n == "MODELO") visivel = dm && dm->FConfig.MostrarModelo;
        else if (n == "COR") visivel = dm && dm->FConfig.MostrarCor;
        else if (n == "TAMANHO") visivel = dm && dm->FConfig.MostrarTamanho;
        // Hidden columns are still added, so a column index is the same under every configuration.
        col->SetVisible(visivel);
        if (n == "DESCRICAO") col->SetWidth(220);
        if (n == "ITEM") col->SetWidth(40);
        if (n == "ESTOQUEREAL" || n == "QUANTAJUSTE" || n == "CUSTO_TOTAL" || n == "VALORTOTAL") col->SetWidth(80);
    }
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) { GrdDetalheKeyDown(k, s); };
    // A change in the detail data can add the first item or remove the last one, so the date and
    // the flag are checked again each time.
    DsDetalhe.OnDataChange = [this](db::TDataSource&, db::TField*) { DsDetalheDataChange(); };

    gbAdicionarProduto = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbAdicionarProduto", 8, 416, 770, 88, "");
    lblProduto = ui::Place<ui::TLabel>(gbAdicionarProduto, this, "lblProduto", 10, 4, 500, 14, "");
    edProduto = ui::Place<ui::TEdit>(gbAdicionarProduto, this, "edProduto", 10, 22, 620, 34);
    ui::TFont grande = edProduto->Font();
    grande.Size = 16;
    edProduto->SetFont(grande);
    edProduto->OnKeyPress = [this](ui::TObject*, char32_t& k) { edProdutoKeyPress(k); };
    // While this edit has the focus the form no longer previews keys, so Enter from the keyboard
    // or a reader arrives at edProdutoKeyPress. OnExit gives the preview back to the rest of the
    // window.
    edProduto->OnEnter = [this](ui::TObject*) { KeyPreview = false; };
    edProduto->OnExit = [this](ui::TObject*) { KeyPreview = true; };
    chkRemoverItem = ui::Place<ui::TCheckBox>(gbAdicionarProduto, this, "chkRemoverItem", 640, 30, 120, 17, "&Remover item");
    chkRemoverItem->OnClick = [this](ui::TObject*) { chkRemoverItemClick(); };

    btnZerarEstoque = ui::Place<ui::TButton>(PnBotoes, this, "btnZerarEstoque", 9, 300, 90, 40, "&Zerar\restoque");
    btnZerarEstoque->OnClick = [this](ui::TObject*) { btnZerarEstoqueClick(); };
    // Gives the label its first text; until this call its caption is empty.
    AtualizarLabelProduto();
}

void TFormAjuste::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    atualizarDataEFlag();
}

void TFormAjuste::AoEntrarEdicao() {
    // The focus is set only where the control can take it; a hidden or disabled one cannot.
    if (edDataLancamento->CanFocus()) edDataLancamento->SetFocus();
}

void TFormAjuste::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMAjuste* d = DMAjuste();
    // Zeroing and item reading exclude each other: the zero button works only while the header is
    // not being edited, the reading group only while it is. Without a data module both are off.
    const bool editando = d && d->CabecalhoEmEdicao();
    btnZerarEstoque->SetEnabled(d && !editando);
    gbAdicionarProduto->SetEnabled(editando);
    edProduto->SetEnabled(editando);
    chkRemoverItem->SetEnabled(editando);
}

void TFormAjuste::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    atualizarDataEFlag();
}

void TFormAjuste::DsDetalheDataChange() { atualizarDataEFlag(); }

// The stock date and the to-deliver flag are fixed from the first item on.
void TFormAjuste::atualizarDataEFlag() {
    TDMAjuste* d = DMAjuste();
    // Without a data module both controls are disabled as well.
    const bool livre = d && AjusteNovoSemItens(*d);
    edData->SetEnabled(livre);
    chkIncluirQtdAEntregarEstoque->SetEnabled(livre);
}

// Shows the mode of chkRemoverItem in three places: the wording, the bold label and the colours of
// the edit (white on red for removing). It reads the box itself, so it has to run after the tick
// changes.
void TFormAjuste::AtualizarLabelProduto() {
    const bool remover = chkRemoverItem->Checked();
    lblProduto->SetCaption(std::string("Informe o item a ") + (remover ? "REMOVER" : "adicionar") +
                           " ou leia o código de barras");
    ui::TFont f = lblProduto->Font();
    if (remover) f.Style |= ui::fsBold;
    else f.Style &= ~ui::fsBold;
    lblProduto->SetFont(f);
    edProduto->SetColor(remover ? ui::clRed : ui::clWindow);
    ui::TFont fe = edProduto->Font();
    fe.Color = remover ? ui::clWhite : ui::clWindowText;
    edProduto->SetFont(fe);
}

void TFormAjuste::chkRemoverItemClick() {
    AtualizarLabelProduto();
    // The focus goes back to the edit, so the next reading can follow the click directly.
    if (edProduto->CanFocus()) edProduto->SetFocus();
}

void TFormAjuste::LimparConteudoEdit() {
    edProduto->SetText("");
    // Removing lasts for one reading only; the next one adds again unless the box is ticked anew.
    chkRemoverItem->SetChecked(false);
    if (edProduto->CanFocus()) {
        edProduto->SetFocus();
        edProduto->SelectAll();
    }
}

void TFormAjuste::edProdutoKeyPress(char32_t& Key) {
    // A line feed is swallowed without effect. A reader that ends its code with carriage return
    // and line feed thus causes one reading, at the carriage return, and leaves no stray character
    // in the emptied edit.
    if (Key == U'\n') {
        Key = 0;
        return;
    }
    if (Key != U'\r') return;
    Key = 0;
    const std::string texto = rtl::Trim(edProduto->Text());
    if (texto.empty()) {
        // Enter on an empty or blank edit reads nothing and moves on to the next control, as Tab
        // would.
        SelectNext(edProduto, true, true);
        return;
    }
    ProcessarConteudoEdit();
}

// Takes text such as "3*789" apart into quantity 3 and product 789. The remove box is read for the
// call before LimparConteudoEdit unticks it. An EAbort is passed over without a message and ends
// in the same clearing as a success.
void TFormAjuste::ProcessarConteudoEdit() {
    const std::string texto = rtl::Trim(edProduto->Text());
    try {
        const double quantidade = ExtrairQtdTexto(texto);
        if (TDMAjuste* d = DMAjuste())
            d->AdicionarItemLido(ExtrairProdutoTexto(texto), chkRemoverItem->Checked(), quantidade);
    } catch (const rtl::EAbort&) {
    } catch (const std::exception& e) {
        // Cleared before the message opens, so the refused text is already gone while the error is
        // on screen.
        LimparConteudoEdit();
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    LimparConteudoEdit();
}

void TFormAjuste::GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState) {
    TDMAjuste* d = DMAjuste();
    // No selected column gives null here, and the key is then left alone.
    ui::TColumn* c = GrdDetalhe->SelectedIndex() >= 0 ? GrdDetalhe->Columns()[GrdDetalhe->SelectedIndex()] : nullptr;
    if (!d || !c) return;
    const std::string campo = c->FieldName();
    // The shortcuts work only on the columns that identify a product; elsewhere the keys pass
    // through unchanged.
    if (campo != "PRODUTO" && campo != "DESCRICAO" && campo != "REFERENCIA" && campo != "CODIGO_BARRAS") return;
    try {
        if (Key == ui::VK_F5) {
            // F5 is consumed even when the header is not being edited, but the search opens only
            // during editing.
            Key = 0;
            if (d->CabecalhoEmEdicao()) d->PesquisarProduto();
        } else if (Key == ui::VK_F6) {
            Key = 0;
            // The product register opens only if the menu has a form class under this name.
            if (ClasseFormDoMenu("ProdutosServios1")) MostrarFormCadastro<TFormProdutos>(true);
        }
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

void TFormAjuste::btnZerarEstoqueClick() {
    TDMAjuste* d = DMAjuste();
    if (!d) return;
    // The dialog has no owner, so this method must free it on both paths: after an error and at
    // the normal end.
    auto* dlg = ui::New<TdlgZerarEstoque>(nullptr);
    try {
        // The dialog starts with the store's current date, taken through the database of the data
        // module.
        dlg->SetData(AgoraLoja(d->FBancoDados));
        // Mind the order of the four flags in the call: inactive, active, negative, positive. All
        // are bool, so a swap would compile and select other products.
        if (dlg->ShowModal() == ui::mrOk)
            d->ZerarEstoque(dlg->Secao, rtl::Trim(dlg->FrameLocacaoInicial->Text()),
                            rtl::Trim(dlg->FrameLocacaoFinal->Text()), Usuario.Codigo, dlg->chkInativo->Checked(),
                            dlg->chkAtivo->Checked(), dlg->chkNegativo->Checked(), dlg->chkPositivo->Checked(),
                            dlg->Data());
    } catch (const std::exception& e) {
        // Everything needed from the dialog has been read by now. It is freed before the message,
        // and the error text lives in the exception, not in the dialog.
        ui::Free(dlg);
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        AtualizaBotoes();
        return;
    }
    ui::Free(dlg);
    AtualizaBotoes();
}

// ---- "Zerar estoque" ----

TdlgZerarEstoque::TdlgZerarEstoque(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgZerarEstoque");
    SetCaption("Zerar estoque");
    SetClientWidth(452);
    SetClientHeight(260);
    DisporPainel(436, 208);
    auto* lbData = ui::Place<ui::TLabel>(pnlDialog, this, "lbData", 12, 16, 40, 13, "&Data:");
    edData = ui::Place<TEdicaoData>(pnlDialog, this, "edData", 66, 12, 90, 21);
    lbData->FocusControl = edData;
    edData->DataDeDinheiro = true;
    // A date that is none is refused with the dialog still open.
    btnOk->ModalResult = ui::mrNone;
    // With no modal result of its own, the button closes the dialog only through this handler.
    // Data() is called just for its exception: if it throws, SetModalResult is not reached.
    btnOk->OnClick = [this](ui::TObject*) {
        Data();
        SetModalResult(ui::mrOk);
    };
    FrameSecao = ColocarFrame<TframeFiltroSecao>(pnlDialog, this, "FrameSecao", 12, 42);
    // The frame is given the address of Secao, and btnZerarEstoqueClick reads the chosen section
    // from that member, not from the frame.
    FrameSecao->SetVariavel(&Secao);
    auto* gbLocacao = ui::Place<ui::TGroupBox>(pnlDialog, this, "gbLocacao", 12, 72, 410, 58, "Locação");
    ui::Place<ui::TLabel>(gbLocacao, this, "lbLocacaoInicial", 10, 22, 40, 13, "Inicial");
    FrameLocacaoInicial = ui::Place<ui::TComboBox>(gbLocacao, this, "FrameLocacaoInicial", 56, 18, 140, 21);
    ui::Place<ui::TLabel>(gbLocacao, this, "lbLocacaoFinal", 212, 22, 40, 13, "Final");
    FrameLocacaoFinal = ui::Place<ui::TComboBox>(gbLocacao, this, "FrameLocacaoFinal", 256, 18, 140, 21);
    // Both boxes get the same sorted list of the locations in use, without blanks or repeats. With
    // no database they stay empty.
    if (db::TIBDatabase* bd = GetBancoDados())
        ConsultarLinhas("select distinct LOCACAO from PRODUTOS where coalesce(LOCACAO, '') <> '' order by 1", nullptr,
                        [this](db::TIBSQL& q) {
                            FrameLocacaoInicial->Items().Add(q.Fields(0)->AsString());
                            FrameLocacaoFinal->Items().Add(q.Fields(0)->AsString());
                        },
                        bd);
    auto* gbEstoque = ui::Place<ui::TGroupBox>(pnlDialog, this, "gbEstoque", 12, 138, 200, 56, "&Estoque");
    chkPositivo = ui::Place<ui::TCheckBox>(gbEstoque, this, "chkPositivo", 10, 24, 86, 17, "Positivo");
    chkNegativo = ui::Place<ui::TCheckBox>(gbEstoque, this, "chkNegativo", 100, 24, 90, 17, "Negativo");
    auto* gbSituacao = ui::Place<ui::TGroupBox>(pnlDialog, this, "gbSituacao", 222, 138, 200, 56, "S&ituação");
    chkAtivo = ui::Place<ui::TCheckBox>(gbSituacao, this, "chkAtivo", 10, 24, 86, 17, "Ativo");
    chkInativo = ui::Place<ui::TCheckBox>(gbSituacao, this, "chkInativo", 100, 24, 90, 17, "Inativo");
    for (ui::TCheckBox* c : {chkPositivo, chkNegativo, chkAtivo, chkInativo}) c->SetChecked(true);
}

TdlgZerarEstoque::~TdlgZerarEstoque() = default;

void TdlgZerarEstoque::SetData(rtl::TDateTime Data) { edData->SetData(Data); }
// Throws when the edit holds no valid date, so a returned value can be used directly.
rtl::TDateTime TdlgZerarEstoque::Data() const { return edData->DataExigida("Data"); }

void RegistrarTelasAjuste() {
    RegistrarTela<TFormAjuste>("AjustedeEstoque1");
    RegistrarSelecoesAjuste();
}

}  // namespace quarv
