/*
 * Builds three product windows in code, without form resources: cost detail, supplier list and
 * photo. The first two show datasets of a TDMProdutos handed in by the caller, through data
 * sources owned by the form, so the module has to outlive them. The constructors share a pattern:
 * set bounds, place controls, restore the saved window position, and save it again on closing. In
 * the cost detail, the edits are also recorded by name, which lets other code find or focus them.
 */
#include "business/products/JanelasProduto.h"

#include "business/products/ProdutosDados.h"
#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Appends to the columns already in the grid, in list order, so a second call on the same grid
// adds to them.
void ColunasGradeProduto(ui::TDBGrid& Grade, std::initializer_list<TColunaGradeProduto> Colunas) {
    for (const TColunaGradeProduto& c : Colunas) {
        ui::TColumn* col = Grade.Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }
}

namespace {

// Cancel makes Esc press the button. It closes the form through Close, so the OnClose handler that
// saves the position also runs.
ui::TButton* botaoFechar(ui::TForm& f, int x, int y) {
    auto* b = ui::Place<ui::TButton>(&f, &f, "btnFechar", x, y, 86, 25, "&Fechar");
    b->Cancel = true;
    b->OnClick = [&f](ui::TObject*) { f.Close(); };
    return b;
}

// nome needs its two-letter prefix, because the cost detail form cuts off the first two characters
// to build the edits' names.
ui::TGroupBox* grupo(ui::TForm& f, const std::string& nome, const std::string& titulo, int x, int y, int largura,
                     int altura) {
    auto* g = ui::Place<ui::TGroupBox>(&f, &f, nome, x, y, largura, altura, titulo);
    return g;
}

}  // namespace

// ---- Cost detail -------------------------------------------------------------

TFormDetalhementoCustosProduto::TFormDetalhementoCustosProduto(ui::TComponent* AOwner, TDMProdutos& DM)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("FormDetalhementoCustosProduto");
    SetCaption("Detalhamento de custos");
    SetBounds(0, 0, 780, 470);
    KeyPreview = true;
    // The module prepares both cost datasets before the sources below are attached to them.
    DM.PrepararCustoAquisicao();
    DM.PrepararCustoVariavel();
    dsProduto.SetDataSet(&DM.TabelaPrincipal);
    dsCustoAquisicao.SetDataSet(&DM.dstCustoReposicao);
    dsCustoVariavel.SetDataSet(&DM.dstCustoVariavel);

    // Fonte is more than the binding: its address also decides under which key the edit is
    // recorded.
    struct TCampo {
        const char* Rotulo;
        const char* Coluna;
        db::TDataSource* Fonte;
        bool SomenteLeitura;
    };
    // Stacks one labelled edit per entry, 42 pixels apart from y = 20. Eight entries put the last
    // one at 20 + 7 * 42 = 314, within the 370 of the tallest group. The x argument places a
    // second column beside the first.
    auto coluna = [this](ui::TWinControl* pai, std::initializer_list<TCampo> campos, int x) {
        int y = 20;
        for (const TCampo& c : campos) {
            // The group's name keeps the names apart (PCUSTOG shows twice).
            const std::string nome = "ed" + pai->Name().substr(2) + "_" + c.Coluna;
            ui::TDBEdit* e = CampoCadastro(*this, pai, nome, c.Rotulo, c.Fonte, c.Coluna, x, y, 100);
            // Values shown for information are also taken out of the Tab order.
            if (c.SomenteLeitura) {
                e->SetReadOnly(true);
                e->TabStop = false;
            }
            // IPI and OUTROS exist in both the acquisition and the variable costs, so the latter
            // are recorded as "V.IPI" and "V.OUTROS". Without the prefix, Campo would find the
            // acquisition edit for both.
            FCampos.emplace_back(c.Fonte == &dsCustoVariavel ? std::string("V.") + c.Coluna : std::string(c.Coluna),
                                 e);
            y += 42;
        }
    };
    ui::TGroupBox* aquisicao = grupo(*this, "gbAquisicao", "Custo de aquisição", 8, 8, 250, 370);
    coluna(aquisicao,
           {{"Preço de compra:", "PCOMPRA", &dsProduto, false}, {"Frete:", "FRETE", &dsCustoAquisicao, false},
            {"Seguro:", "SEGURO", &dsCustoAquisicao, false}, {"Despesas:", "DESPESAS", &dsCustoAquisicao, false},
            {"Outros custos:", "OUTROS", &dsCustoAquisicao, false}, {"ICMS-ST:", "ICMS_ST", &dsCustoAquisicao, false},
            {"IPI:", "IPI", &dsCustoAquisicao, false}, {"ICMS DIFAL:", "ICMS_DIFAL", &dsCustoAquisicao, false}},
           8);
    coluna(aquisicao,
           {{"ICMS desoneração:", "ICMS_DESON", &dsCustoAquisicao, false},
            {"Desconto:", "DESCONTO", &dsCustoAquisicao, false}, {"Créd. ICMS:", "ICMS_CRED", &dsCustoAquisicao, false},
            {"Créd. IPI:", "IPI_CRED", &dsCustoAquisicao, false}, {"Créd. PIS:", "PIS_CRED", &dsCustoAquisicao, false},
            {"Créd. COFINS:", "COFINS_CRED", &dsCustoAquisicao, false},
            {"Custo de reposição:", "PCUSTOR", &dsProduto, true}},
           128);
    ui::TGroupBox* variavel = grupo(*this, "gbVariavel", "Custo variável", 266, 8, 250, 300);
    coluna(variavel,
           {{"ICMS:", "ICMS", &dsCustoVariavel, false}, {"IPI:", "IPI", &dsCustoVariavel, false},
            {"PIS:", "PIS", &dsCustoVariavel, false}, {"COFINS:", "COFINS", &dsCustoVariavel, false},
            {"SIMPLES:", "SIMPLES", &dsCustoVariavel, false}, {"IRPJ:", "IR", &dsCustoVariavel, false}},
           8);
    coluna(variavel,
           {{"CSLL:", "CSLL", &dsCustoVariavel, false}, {"INSS:", "INSS", &dsCustoVariavel, false},
            {"ISSQN:", "ISSQN", &dsCustoVariavel, false}, {"Comissão:", "COMISSAO", &dsCustoVariavel, false},
            {"Custo operacional:", "OPERACIONAL", &dsCustoVariavel, false},
            {"Outros custos:", "OUTROS", &dsCustoVariavel, false}},
           128);
    ui::TGroupBox* gerencial = grupo(*this, "gbGerencial", "Custo gerencial", 524, 8, 226, 170);
    coluna(gerencial,
           {{"Desp. operacional:", "DESP_OPERACIONAIS", &dsProduto, false},
            {"Outras despesas:", "OUTRAS_DESPESAS", &dsProduto, false},
            {"Custo gerencial:", "PCUSTOG", &dsProduto, true}},
           8);
    ui::TGroupBox* venda = grupo(*this, "gbVenda", "Preço de venda", 524, 186, 226, 200);
    coluna(venda,
           {{"Custo gerencial", "PCUSTOG", &dsProduto, true}, {"Custo variável", "CUSTO_VARIAVEL", &dsProduto, true},
            {"Margem de Lucro Líq.", "MLL", &dsProduto, false}, {"Preço de venda", "PVISTA", &dsProduto, false}},
           8);
    // The margin in red when negative.
    if (ui::TDBEdit* mll = Campo("MLL")) {
        auto pintar = [this, mll] {
            // An inactive table or a missing column counts as not negative and gives the normal
            // colour.
            db::TField* f = FDM.TabelaPrincipal.Active() ? FDM.TabelaPrincipal.FindField("MLL") : nullptr;
            ui::TFont fonte = mll->Font();
            fonte.Color = f && f->AsFloat() < 0 ? ui::clRed : ui::clWindowText;
            // The font is assigned only if it changed, as this runs on each data change of the
            // product row.
            if (!(fonte == mll->Font())) mll->SetFont(fonte);
        };
        dsProduto.OnDataChange = [pintar](db::TDataSource&, db::TField*) { pintar(); };
        // The dataset was attached before the handler existed, so the first colouring is done
        // directly.
        pintar();
    }
    btnFechar = botaoFechar(*this, 664, 396);
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // Enter moves to the next control, as Tab does. KeyPreview lets the form see the key
        // before the focused edit, and zeroing it keeps the edit from handling it too.
        if (k == ui::VK_RETURN) {
            SelectNext(ActiveControl(), true, true);
            k = 0;
        }
    };
    // Comes after SetBounds, whose values would otherwise overwrite the restored position.
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// Returns the first match in the order of creation: PCUSTOG is recorded twice, and the edit of the
// management cost group is the one found. An unknown name gives null.
ui::TDBEdit* TFormDetalhementoCustosProduto::Campo(const std::string& Nome) const {
    for (const auto& [n, e] : FCampos)
        if (n == Nome) return e;
    return nullptr;
}

void TFormDetalhementoCustosProduto::FocarCampo(const std::string& Nome) {
    if (Nome.empty()) return;
    // CUSTO_VARIAVEL is a read-only total, so the focus goes to the first of the edits that make
    // up the variable cost. Unknown names and edits that cannot take the focus leave it where it
    // was.
    ui::TDBEdit* e = Nome == "CUSTO_VARIAVEL" ? Campo("V.ICMS") : Campo(Nome);
    if (e && e->CanFocus()) e->SetFocus();
}

// ---- Suppliers -----------------------------------------------------------------

TFormListaFornecedoresProduto::TFormListaFornecedoresProduto(ui::TComponent* AOwner, TDMProdutos& DM)
    : ui::TForm(AOwner) {
    SetName("FormListaFornecedoresProduto");
    SetCaption("Fornecedores do Produto");
    SetBounds(0, 0, 900, 400);
    lbProduto = ui::Place<ui::TLabel>(this, this, "lbProduto", 8, 8, 700, 16);
    // Read once here, so the product table must already be on the wanted row, and the caption does
    // not follow later moves.
    lbProduto->SetCaption(DM.TabelaPrincipal.FieldByName("CODIGO")->AsString() + " - " +
                          DM.TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
    // The query is merely attached: opening it for the product is left to the module or the
    // caller.
    dsFornecedores.SetDataSet(&DM.qryListaFornecedores);
    grdFornecedores = ui::Place<ui::TDBGrid>(this, this, "grdFornecedores", 8, 32, 868, 290);
    grdFornecedores->SetReadOnly(true);
    grdFornecedores->SetDataSource(&dsFornecedores);
    ColunasGradeProduto(
        *grdFornecedores,
        {{"FORNECEDOR", "Fornecedor", 70}, {"NOME_FORNECEDOR", "Nome", 200}, {"COMPRAS", "Compras", 60},
         {"QUANT_COMPRA", "Qtd. Comprada", 90}, {"ULTIMA_COMPRA", "Última compra", 90},
         {"CUSTO_COMPRA", "Custo Total R$", 100}, {"CUSTO_MEDIO", "Custo Médio R$", 100},
         {"QUANT_ENTRADA", "Outras Entradas", 100}, {"QUANT_PEDIDO", "Pedidos", 70},
         {"PREV_ENTRADA1", "Prev. Inicial", 85}, {"PREV_ENTRADA2", "Prev. Final", 85},
         {"CODIGO_FORNECEDOR", "Códigos do Item/Fornecedor", 180}});
    btnFechar = botaoFechar(*this, 790, 330);
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// ---- Photo -------------------------------------------------------------------------

TFormFotoProd::TFormFotoProd(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormFotoProd");
    SetCaption("Foto do Produto");
    SetBounds(0, 0, 500, 400);
    // The image fills the form and is scaled with it, keeping its proportions and staying centred
    // when the window is resized.
    imgFoto = ui::Place<ui::TImage>(this, this, "imgFoto", ui::alClient);
    imgFoto->Proportional = true;
    imgFoto->Center = true;
    imgFoto->Stretch = true;
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// Takes the picture's bytes themselves, not a file name.
void TFormFotoProd::CarregarJPEG(const std::string& Jpeg) { imgFoto->LoadFromBytes(Jpeg); }

}  // namespace quarv
