/*
 * Lists products with their new promotions in a grid and saves them together. btSelecionarClick
 * copies the filters into a TFiltroPromocao and has TDMPromocao add the matching rows to
 * TBAddPromocao; rows can also be typed straight into the grid, which shows that same dataset.
 * btOKClick asks for the right to change promotions and then calls Gravar. The section, supplier
 * and product frames are bound by address to members of the form, so those members have to live as
 * long as the frames do.
 */
#include "business/products/UnitAtuProm.h"

#include "business/products/ProdutosDados.h"
#include "business/products/filtroSecao.h"
#include "business/products/uDMPromocao.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "common/Usuario.h"
#include "framework/filtroColecaoIniFin.h"
#include "framework/filtroDataHoraIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// A date range on one line with a caption wider than the frame's own.
TframeFiltroDataIniFinH* periodoPromocao(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* titulo,
                                 int x, int y) {
    // The frame is created first and then its inner parts are moved, as the positions below
    // replace its own layout. The last edit ends at 212 + 101 = 313, exactly the width given to
    // the frame.
    auto* f = ColocarFrame<TframeFiltroDataIniFinH>(pai, dono, nome, x, y);
    // The date range and its parts, placed closer for this window.
    f->SetBounds(x, y, 313, 21);
    f->SetCaption(titulo);
    f->lblData->SetBounds(0, 4, 84, 13);
    f->edDataINI->SetBounds(90, 0, 101, 21);
    f->lblA->SetBounds(198, 4, 6, 13);
    f->edDataFIN->SetBounds(212, 0, 101, 21);
    // An empty range is accepted, which means the user may leave the purchase or sale dates out.
    f->SetPermitirVazio(true);
    return f;
}

// Places a label and, 54 to its right, a percentage edit of width 70. With x = 132 the edit runs
// from 186 to 256 and so fits the panel of width 260; with x = 0 it ends at 124, inside the one of
// 130.
ui::TEditNumero* percentualPromocao(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* rotulo,
                                    int x) {
    ui::Place<ui::TLabel>(pai, dono, std::string("lb") + nome, x, 4, 50, 13, rotulo);
    return ui::Numero(ui::Place<ui::TEditNumero>(pai, dono, nome, x + 54, 0, 70, 21), ui::CampoDoRotulo(rotulo), "%");
}

}  // namespace

TFormAtualizarPromocaoProdutos::TFormAtualizarPromocaoProdutos(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormAtualizarPromocaoProdutos");
    SetCaption("Atualizar Promoção de Produtos");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(790);
    SetClientHeight(560);
    KeyPreview = true;
    EnterAsTab = true;

    // Created before the controls, since their handlers and the call to cbTipoPromocaoChange at
    // the end of this constructor use it.
    FDM = ui::New<TDMPromocao>(this);
    dsPromocao.SetDataSet(&FDM->TBAddPromocao);

    gbFiltro = ui::Place<ui::TGroupBox>(this, this, "gbFiltro", 8, 4, 774, 172, "Filtrar produtos");
    frameProdutoInicial = ColocarFrame<TframeFiltroProduto>(gbFiltro, this, "frameProdutoInicial", 8, 18);
    frameProdutoInicial->SetCaption("Inicial");
    // The frame works on the form's own string through this pointer.
    frameProdutoInicial->Produto = &FProdutoInicial;
    frameProdutoFinal = ColocarFrame<TframeFiltroProduto>(gbFiltro, this, "frameProdutoFinal", 8, 44);
    frameProdutoFinal->SetCaption("Final");
    frameProdutoFinal->Produto = &FProdutoFinal;
    frameProdutoInicial->SetFrameFinal(frameProdutoFinal);
    frameSecao = ColocarFrame<TframeFiltroSecao>(gbFiltro, this, "frameSecao", 8, 72);
    frameSecao->SetVariavel(&FSecao);
    frameFornecedor = ColocarFrame<TframeFiltroFornecedor>(gbFiltro, this, "frameFornecedor", 8, 98);
    frameFornecedor->SetVariavel(&FFornecedor);
    frameColecao = ColocarFrame<TframeFiltroColecaoIniFin>(gbFiltro, this, "frameColecao", 8, 126);
    frameUltimaCompra = periodoPromocao(gbFiltro, this, "frameUltimaCompra", "Ultima compra:", 448, 18);
    frameUltimaVenda = periodoPromocao(gbFiltro, this, "frameUltimaVenda", "Última venda:", 448, 44);
    cbApenasEstoque = ui::Place<ui::TCheckBox>(gbFiltro, this, "cbApenasEstoque", 448, 74, 180, 17,
                                               "Apenas itens em estoque");

    ui::Place<ui::TLabel>(this, this, "lbTipo", 12, 190, 30, 13, "Tipo:");
    cbTipoPromocao = ui::Place<ui::TComboBox>(this, this, "cbTipoPromocao", 48, 186, 140, 21);
    cbTipoPromocao->SetStyle(ui::csDropDownList);
    // The order of the entries matters: the index is used as the promotion type, 0 for the general
    // percentage and 1 for cash and term. Nothing is selected at first, so the index starts at -1.
    cbTipoPromocao->Items().Add("Geral");
    cbTipoPromocao->Items().Add("Á Vista / A Prazo");
    cbTipoPromocao->OnChange = [this](ui::TObject*) { cbTipoPromocaoChange(); };
    // Shares its place with pnVistaPrazo; cbTipoPromocaoChange shows at most one of the two.
    pnGeral = ui::Place<ui::TPanel>(this, this, "pnGeral", 200, 186, 130, 21);
    pnGeral->SetBevelOuter(ui::bvNone);
    pnGeral->SetCaption("");
    edPercG = percentualPromocao(pnGeral, this, "edPercG", "Geral:", 0);
    pnVistaPrazo = ui::Place<ui::TPanel>(this, this, "pnVistaPrazo", 200, 186, 260, 21);
    pnVistaPrazo->SetBevelOuter(ui::bvNone);
    pnVistaPrazo->SetCaption("");
    edPercV = percentualPromocao(pnVistaPrazo, this, "edPercV", "À Vista:", 0);
    edPercP = percentualPromocao(pnVistaPrazo, this, "edPercP", "A Prazo:", 132);
    for (ui::TEditNumero* e : {edPercG, edPercV, edPercP}) e->OnChange = [this](ui::TObject*) { percentualAlterado(); };
    framePeriodo = ColocarFrame<TFrameFiltroDataHoraIniFin>(this, this, "framePeriodo", 476, 180);
    framePeriodo->SetCaption("Período");
    btSelecionar = ui::Place<ui::TButton>(this, this, "btSelecionar", 700, 210, 82, 25, "Selecionar");
    btSelecionar->OnClick = [this](ui::TObject*) { btSelecionarClick(); };

    grdPromocao = ui::Place<ui::TDBGrid>(this, this, "grdPromocao", 8, 246, 774, 274);
    grdPromocao->SetDataSource(&dsPromocao);
    grdPromocao->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                            ui::dgRowLines | ui::dgAlwaysShowSelection);
    // The third value marks columns that only inform. It makes the column read-only, and
    // teclaGrade skips such columns when Enter moves on.
    const struct {
        const char* campo;
        int largura;
        bool leitura;
    } colunas[] = {{"PRODUTO", 90, false},       {"DESCRICAO", 200, false},     {"SECAO", 110, true},
                   {"FORNECEDOR", 130, true},    {"COLECAO", 80, true},         {"ESTOQUE", 60, true},
                   {"UNIDADE", 50, true},        {"ULTIMA_COMPRA", 75, true},   {"ULTIMA_VENDA", 75, true},
                   {"TIPOPERCENTUAL", 110, false}, {"PERCG", 60, false},        {"PERCV", 60, false},
                   {"PERCP", 60, false},         {"DATAHORA_INICIO", 115, false}, {"DATAHORA_FIM", 115, false}};
    for (const auto& c : colunas) {
        auto* col = grdPromocao->Columns().Add();
        col->SetFieldName(c.campo);
        col->SetWidth(c.largura);
        col->ReadOnly = c.leitura;
        // The grid offers a third type, "Forma de Pagto.", which the combo above does not have, so
        // it can be chosen only row by row.
        if (std::string(c.campo) == "TIPOPERCENTUAL")
            for (const char* t : {"Geral", "À Vista / A Prazo", "Forma de Pagto."}) col->PickList.Add(t);
    }
    // The form stops previewing keys, so Enter reaches teclaGrade instead of acting as Tab. An
    // empty list gets a new row at once, ready for typing.
    grdPromocao->OnEnter = [this](ui::TObject*) {
        KeyPreview = false;
        grdPromocao->SetSelectedIndex(0);
        if (FDM->TBAddPromocao.IsEmpty()) FDM->TBAddPromocao.Append();
    };
    grdPromocao->OnExit = [this](ui::TObject*) { KeyPreview = true; };
    grdPromocao->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) { teclaGrade(k); };

    btOK = ui::Place<ui::TButton>(this, this, "btOK", 626, 528, 75, 25, "OK");
    btOK->OnClick = [this](ui::TObject*) { btOKClick(); };
    btCancelar = ui::Place<ui::TButton>(this, this, "btCancelar", 707, 528, 75, 25, "Cancelar");
    btCancelar->Cancel = true;
    btCancelar->OnClick = [this](ui::TObject*) { Close(); };

    // With nothing pending the window closes without a question; otherwise the answer decides.
    OnCloseQuery = [this](ui::TObject*, bool& pode) {
        pode = !FDM->Pendente() || Confirmar("Alterações pendentes. Deseja sair mesmo assim?", true);
    };
    cbTipoPromocaoChange();
}

// Members are destroyed before the base class, so the link is cut here, while the data source and
// the dataset both still exist.
TFormAtualizarPromocaoProdutos::~TFormAtualizarPromocaoProdutos() { dsPromocao.SetDataSet(nullptr); }

// With no selection (-1) both panels are hidden and the data module gets type 0. Index 1 shows the
// cash and term edits and passes 1.
void TFormAtualizarPromocaoProdutos::cbTipoPromocaoChange() {
    const int tipo = cbTipoPromocao->ItemIndex();
    pnGeral->SetVisible(tipo == 0);
    pnVistaPrazo->SetVisible(tipo == 1);
    FDM->SetTipoPercentual(tipo < 0 ? 0 : tipo);
}

void TFormAtualizarPromocaoProdutos::percentualAlterado() {
    // While typing: what cannot be read yet changes nothing (leaving the
    // edit refuses it).
    double v = 0;
    // Each value is passed on only if its own edit could be read, so one unfinished number does
    // not hold back the other two.
    if (edPercG->Ler(v)) FDM->SetPercGeral(v);
    if (edPercV->Ler(v)) FDM->SetPercVista(v);
    if (edPercP->Ler(v)) FDM->SetPercPrazo(v);
}

void TFormAtualizarPromocaoProdutos::btSelecionarClick() {
    // The checks run before anything is read, and the first one that fails ends the click with the
    // list and the filters untouched.
    if (!framePeriodo->Validar()) return;
    if (!frameUltimaCompra->Validar(true, true) || !frameUltimaVenda->Validar(true, true)) return;
    if (cbTipoPromocao->ItemIndex() < 0) {
        cbTipoPromocao->SetFocus();
        throw rtl::Exception("Selecione o tipo da promoção");
    }
    TFiltroPromocao f;
    f.ProdutoInicial = rtl::Trim(frameProdutoInicial->GetProduto());
    f.ProdutoFinal = rtl::Trim(frameProdutoFinal->GetProduto());
    f.Secao = FSecao;
    f.Fornecedor = FFornecedor;
    f.ColecaoInicial = frameColecao->GetColecaoInicial();
    f.ColecaoFinal = frameColecao->GetColecaoFinal();
    f.UltimaCompraInicial = frameUltimaCompra->GetDataInicial();
    f.UltimaCompraFinal = frameUltimaCompra->GetDataFinal();
    f.UltimaVendaInicial = frameUltimaVenda->GetDataInicial();
    f.UltimaVendaFinal = frameUltimaVenda->GetDataFinal();
    f.ApenasEmEstoque = cbApenasEstoque->Checked();
    // The type goes along with all three percentages, including those on the hidden panel.
    f.Tipo = cbTipoPromocao->ItemIndex();
    f.PercGeral = edPercG->Valor();
    f.PercVista = edPercV->Valor();
    f.PercPrazo = edPercP->Valor();
    f.Inicio = framePeriodo->GetDataHoraInicial();
    f.Fim = framePeriodo->GetDataHoraFinal();
    // The button is disabled during the selection, so a second click cannot start another one.
    // Every way out enables it again: the catch does so before passing the error on.
    btSelecionar->SetEnabled(false);
    try {
        FDM->Selecionar(f);
    } catch (...) {
        btSelecionar->SetEnabled(true);
        throw;
    }
    // Reached only after a successful selection; after an error the filters stay as typed and can
    // be corrected.
    LimparFiltros();
    btSelecionar->SetEnabled(true);
}

void TFormAtualizarPromocaoProdutos::btOKClick() {
    // Promotions change under the same right as in the product register.
    if (!AutorizarProdutos("Atualização de promoção de produtos",
                           [](const TUsuario& u) { return u.Master || u.AlterarPromocao; }))
        return;
    FDM->Gravar();
    LimparFiltros();
}

// Empties the filters, the percentages and the validity, but leaves the promotion type and the
// rows already listed. A further selection therefore needs its period entered again.
void TFormAtualizarPromocaoProdutos::LimparFiltros() {
    frameProdutoInicial->Limpar();
    frameProdutoFinal->Limpar();
    frameSecao->Limpar();
    frameFornecedor->Limpar();
    frameColecao->Limpar();
    frameUltimaCompra->Limpar();
    frameUltimaVenda->Limpar();
    cbApenasEstoque->SetChecked(false);
    // The percentages are set to "0", not to an empty text.
    for (ui::TEdit* e : {edPercG, edPercV, edPercP}) e->SetText("0");
    framePeriodo->Limpar();
    if (frameProdutoInicial->edProduto->CanFocus()) frameProdutoInicial->SetFocus();
}

// F5 searches for a product and Enter walks through the cells. Other keys are left to the grid.
void TFormAtualizarPromocaoProdutos::teclaGrade(ui::TKey& Key) {
    db::TDataSet& t = FDM->TBAddPromocao;
    if (Key == ui::VK_F5) {
        const std::string campo = grdPromocao->SelectedField() ? grdPromocao->SelectedField()->FieldName() : "";
        // The search needs a row being edited or inserted. In the browse state, or on another
        // column, F5 is not consumed.
        if ((campo == "PRODUTO" || campo == "DESCRICAO") && t.State() != db::TDataSetState::dsBrowse) {
            Key = 0;
            FDM->PesquisarProduto();
        }
        return;
    }
    if (Key != ui::VK_RETURN) return;
    Key = 0;
    // To the next editable column; from the last one, the next row.
    const int n = grdPromocao->Columns().Count();
    // From DESCRICAO (column 1) the read-only columns 2 to 8 are skipped and TIPOPERCENTUAL
    // (column 9) is next. From DATAHORA_FIM (column 14) the loop finds nothing and the row is
    // finished below.
    for (int i = grdPromocao->SelectedIndex() + 1; i < n; ++i)
        if (!grdPromocao->Columns()[i]->ReadOnly && grdPromocao->Columns()[i]->Visible()) {
            grdPromocao->SetSelectedIndex(i);
            return;
        }
    // Post is called only on a row being changed. If it throws, the cursor stays on that row and
    // cell, because the move comes afterwards.
    if (t.State() != db::TDataSetState::dsBrowse) t.Post();
    t.Next();
    // Past the last row a new one is opened, so a list can be typed with Enter alone.
    if (t.Eof()) t.Append();
    grdPromocao->SetSelectedIndex(0);
}

void RegistrarAtualizarPromocao() { RegistrarTela<TFormAtualizarPromocaoProdutos>("AtuPromocao"); }

}  // namespace quarv
