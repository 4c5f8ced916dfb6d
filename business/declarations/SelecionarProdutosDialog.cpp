/*
 * Lets the user build a list of product codes, typed one by one in a grid or added in bulk by
 * section, supplier and NCM range. The rows live in the in-memory table cdsProdutos; whenever a
 * code is set there, its validator reads the product from the database and fills in the other
 * columns. The same path serves the codes passed in, the typed ones and the bulk ones. Lista holds
 * the starting codes and is rewritten from the grid only when OK succeeds.
 */
#include "business/declarations/SelecionarProdutosDialog.h"

#include <algorithm>

#include "business/products/filtroSecao.h"
#include "framework/filtroProduto.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

using namespace rtl;

namespace quarv {

namespace {
// The product with its section and cost supplier (both required).
const char* const sqlProduto =
    "select PR.CODIGO, PR.DESCRICAO, PR.SECAO, SE.DESCRICAO DESC_SECAO, PR.FORNECEDOR_CUSTO, "
    "PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PR.NCM from PRODUTOS PR join SECOES SE on SE.CODIGO = PR.SECAO "
    "join PESSOAS PE on PE.CODIGO = PR.FORNECEDOR_CUSTO";
}  // namespace

TdlgSelecionarProdutos::TdlgSelecionarProdutos(ui::TComponent* AOwner, const TListaProdutos& Lista_)
    : TdlgModelo(AOwner), Lista(Lista_) {
    SetName("dlgSelecionarProdutos");
    SetCaption("Selecionar produtos");
    SetClientWidth(640);
    SetClientHeight(430);
    DisporPainel(624, 379);
    // With no result of its own, the button cannot close the dialog before btnOkClick has posted
    // the last row and rebuilt Lista.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };

    FrameProdutoInicial = ColocarFrame<TframeFiltroProduto>(pnlDialog, this, "FrameProdutoInicial", 10, 6);
    FrameProdutoInicial->SetCaption("Produto");
    FrameProdutoInicial->Produto = &FProdutoInicial;
    FrameProdutoFinal = ColocarFrame<TframeFiltroProduto>(pnlDialog, this, "FrameProdutoFinal", 10, 34);
    FrameProdutoFinal->SetCaption("até");
    FrameProdutoFinal->Produto = &FProdutoFinal;
    FrameProdutoInicial->SetFrameFinal(FrameProdutoFinal);
    FrameSecao = ColocarFrame<TframeFiltroSecao>(pnlDialog, this, "FrameSecao", 10, 62);
    // The frame writes the chosen section straight into FSecao, as the next one does for
    // FFornecedor; 0 means no filter in BitBtn1Click.
    FrameSecao->SetVariavel(&FSecao);
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(pnlDialog, this, "FrameFornecedor", 10, 90);
    FrameFornecedor->SetVariavel(&FFornecedor);
    ui::Place<ui::TLabel>(pnlDialog, this, "lbNCM", 10, 124, 40, 13, "NCM:");
    edNCMInicial = ui::Place<ui::TEdit>(pnlDialog, this, "edNCMInicial", 56, 120, 90, 21);
    ui::Place<ui::TLabel>(pnlDialog, this, "lbNCMa", 154, 124, 12, 13, "a");
    edNCMFinal = ui::Place<ui::TEdit>(pnlDialog, this, "edNCMFinal", 172, 120, 90, 21);
    BitBtn1 = ui::Place<ui::TButton>(pnlDialog, this, "BitBtn1", 280, 118, 90, 25, "Adicionar");
    BitBtn1->OnClick = [this](ui::TObject*) { BitBtn1Click(); };

    using db::TFieldType;
    cdsProdutos.FieldDefs().Add("CODIGO", TFieldType::ftString, 16);
    cdsProdutos.FieldDefs().Add("DESCRICAO", TFieldType::ftString, 60);
    cdsProdutos.FieldDefs().Add("SECAO", TFieldType::ftString, 40);
    cdsProdutos.FieldDefs().Add("FORNECEDOR", TFieldType::ftString, 60);
    cdsProdutos.FieldDefs().Add("NCM", TFieldType::ftString, 8);
    // The fields exist only after this call, so the labels and the validator are set below it.
    cdsProdutos.CreateDataSet();
    const char* rotulos[] = {"Produto", "Descrição", "Seção", "Fornecedor", "NCM"};
    for (int i = 0; i < 5; ++i) {
        db::TField* f = cdsProdutos.Fields()[i];
        f->SetDisplayLabel(rotulos[i]);
    }
    // Attached before the rows are loaded, since only the code is assigned there and the validator
    // supplies the rest.
    cdsProdutos.FieldByName("CODIGO")->OnValidate = [this](db::TField& f) { cdsProdutosCODIGOValidate(f); };
    dsProdutos = std::make_unique<db::TDataSource>(&cdsProdutos);
    grdProdutos = ui::Place<ui::TDBGrid>(pnlDialog, this, "grdProdutos", 10, 152, 604, 216);
    grdProdutos->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdProdutos->OnEnter = [this](ui::TObject*) { grdProdutosEnter(); };
    grdProdutos->OnExit = [this](ui::TObject*) { grdProdutosExit(); };
    grdProdutos->OnKeyPress = [this](ui::TObject*, char32_t& k) { grdProdutosKeyPress(k); };
    grdProdutos->SetDataSource(dsProdutos.get());
    // Only the code is typed; the rest comes with it.
    const char* campos[] = {"CODIGO", "DESCRICAO", "SECAO", "FORNECEDOR", "NCM"};
    const int larguras[] = {80, 186, 120, 140, 60};
    for (int i = 0; i < 5; ++i) {
        ui::TColumn* c = grdProdutos->Columns().Add();
        c->SetFieldName(campos[i]);
        c->SetWidth(larguras[i]);
        // Column 0, the code, is the only one open for typing.
        c->ReadOnly = i > 0;
    }
    // Also in place before loading, so that the starting rows widen the columns.
    cdsProdutos.AfterPost = [this](db::TDataSet&) { ajustarColunas(); };
    // Each code is looked up again, so the rows show current product data; a code without a
    // product raises here.
    for (const std::string& codigo : Lista) {
        cdsProdutos.Append();
        cdsProdutos.FieldByName("CODIGO")->SetAsString(codigo);
        cdsProdutos.Post();
    }
    cdsProdutos.First();
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// The table and its data source are members and are destroyed before the base class releases the
// controls, so the grid must let go of them first.
TdlgSelecionarProdutos::~TdlgSelecionarProdutos() { grdProdutos->SetDataSource(nullptr); }

void TdlgSelecionarProdutos::cdsProdutosCODIGOValidate(db::TField& Campo) {
    const std::string codigo = Trim(Campo.AsString());
    db::TIBDatabase* bd = GetBancoDados();
    // The lookup has a short transaction of its own, committed once the values are copied.
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard leitura(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText(std::string(sqlProduto) + " where PR.CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsString(codigo);
    q.ExecQuery();
    // The inner joins also count here: a product whose section or cost supplier is missing is
    // reported as not found.
    if (q.Eof()) throw Exception(Format("%s '%s' não encontrado", {Campo.DisplayLabel(), codigo}));
    auto& t = Campo.DataSet();
    t.FieldByName("DESCRICAO")->SetAsString(q.FieldByName("DESCRICAO")->AsString());
    // The number is padded to five digits, so section 12 shows as "00012 - " followed by its
    // description.
    t.FieldByName("SECAO")->SetAsString(
        Format("%5.5d - %s", {q.FieldByName("SECAO")->AsInteger(), q.FieldByName("DESC_SECAO")->AsString()}));
    t.FieldByName("FORNECEDOR")->SetAsString(Format(
        "%5.5d - %s", {q.FieldByName("FORNECEDOR_CUSTO")->AsInteger(), q.FieldByName("NOME_FORNECEDOR")->AsString()}));
    t.FieldByName("NCM")->SetAsString(q.FieldByName("NCM")->IsNull() ? std::string() : q.FieldByName("NCM")->AsString());
    q.Close();
    leitura.Commit();
}

// Widens the columns for the row just posted, then the dialog to match. Columns only grow here:
// one of 80 with a text of 90 pixels becomes 98. The starting widths add up to 586, which gives a
// dialog of 656; a total of 1400 would ask for 1470 and is held at 1340.
void TdlgSelecionarProdutos::ajustarColunas() {
    const ui::IBackend& backend = ui::Application().Backend();
    int total = 0;
    for (int i = 0; i < grdProdutos->Columns().Count(); ++i) {
        ui::TColumn* c = grdProdutos->Columns()[i];
        if (db::TField* f = c->Field())
            c->SetWidth(std::max(c->Width(), backend.TextWidth(grdProdutos->Font(), f->DisplayText()) + 8));
        total += c->Width();
    }
    // The grid keeps 70 pixels of the dialog's width for the margins, its
    // frame, its row marks and the scroll bar; past the screen's width it
    // scrolls.
    SetClientWidth(std::clamp(total + 70, 640, 1340));
}

void TdlgSelecionarProdutos::BitBtn1Click() {
    // Only the digits count, so "1905.90" becomes "190590".
    const std::string ncmInicial = SomenteNumeros(edNCMInicial->Text());
    const std::string ncmFinal = SomenteNumeros(edNCMFinal->Text());
    // Without any of these filters the query returns all products, so the user has to confirm.
    if (FSecao == 0 && FFornecedor == 0 && ncmInicial.empty() && ncmFinal.empty() &&
        !Confirmar("Você está prestes a adicionar TODOS os produtos. Continua?", true))
        return;
    // The filters as bound values.
    std::string sql = std::string(sqlProduto) +
                      " where (:SECAO = 0 or PR.SECAO = :SECAO) and (:FORNECEDOR = 0 or PR.FORNECEDOR_CUSTO = "
                      ":FORNECEDOR) and (:TEM_NCM_INICIAL = 0 or PR.NCM >= :NCM_INICIAL) and (:TEM_NCM_FINAL = 0 "
                      "or PR.NCM <= :NCM_FINAL) order by PR.CODIGO";
    db::TIBDatabase* bd = GetBancoDados();
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard leitura(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText(sql);
    q.ParamByName("SECAO")->SetAsInteger(FSecao);
    q.ParamByName("FORNECEDOR")->SetAsInteger(FFornecedor);
    // The flags switch each bound off when its field is empty. NCMs compare as text, so "19053100"
    // lies between "1905" and "1906"; a product with a null NCM passes only when neither bound is
    // given.
    q.ParamByName("TEM_NCM_INICIAL")->SetAsInteger(ncmInicial.empty() ? 0 : 1);
    q.ParamByName("TEM_NCM_FINAL")->SetAsInteger(ncmFinal.empty() ? 0 : 1);
    q.ParamByName("NCM_INICIAL")->SetAsString(ncmInicial);
    q.ParamByName("NCM_FINAL")->SetAsString(ncmFinal);
    q.ExecQuery();
    std::vector<std::string> codigos;
    // The codes are collected first, so this query and its transaction are finished before the
    // validator opens its own for each row.
    for (; !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("CODIGO")->AsString());
    q.Close();
    leitura.Commit();
    // Raised before the grid is touched, so the rows and the filters stay as they were.
    if (codigos.empty()) throw Exception("Nenhum registro selecionado");
    // Drops a row still being typed, which the search and the appends below would otherwise have
    // to deal with.
    if (db::InEditModes(cdsProdutos.State())) cdsProdutos.Cancel();
    for (const std::string& c : codigos) {
        // A code already in the grid is edited instead of added again; setting it once more
        // refreshes its other columns.
        if (cdsProdutos.Locate("CODIGO", Variant(c))) cdsProdutos.Edit();
        else cdsProdutos.Append();
        cdsProdutos.FieldByName("CODIGO")->SetAsString(c);
        cdsProdutos.Post();
    }
    // The filters are cleared only after all rows are in, so an error on the way leaves them for
    // another try.
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    edNCMInicial->SetText("");
    edNCMFinal->SetText("");
}

void TdlgSelecionarProdutos::grdProdutosEnter() {
    // While the grid has the focus the form does not see the keys first, so Enter reaches
    // grdProdutosKeyPress; leaving the grid turns the preview on again.
    KeyPreview = false;
    grdProdutos->SetSelectedIndex(0);
    // An empty grid opens a row at once, ready for the first code.
    if (!grdProdutos->ReadOnly() && cdsProdutos.IsEmpty()) cdsProdutos.Append();
}

void TdlgSelecionarProdutos::grdProdutosExit() { KeyPreview = true; }

void TdlgSelecionarProdutos::grdProdutosKeyPress(char32_t& Key) {
    if (Key != '\r') return;
    // Consumes the key so that the grid does not act on Enter as well.
    Key = 0;
    // Only the code is typed: Enter posts the row and goes to the next one.
    if (db::InEditModes(cdsProdutos.State())) cdsProdutos.Post();
    // On the last row this sets Eof, and a new row is then opened for the next code.
    cdsProdutos.Next();
    if (cdsProdutos.Eof() && !grdProdutos->ReadOnly()) cdsProdutos.Append();
    grdProdutos->SetSelectedIndex(0);
}

void TdlgSelecionarProdutos::btnOkClick() {
    if (db::InEditModes(cdsProdutos.State())) {
        // An empty row started for typing is not a product.
        if (Trim(cdsProdutos.FieldByName("CODIGO")->AsString()).empty()) cdsProdutos.Cancel();
        else cdsProdutos.Post();
    }
    // Reached only after the pending row was posted or dropped. If its code is refused, the
    // exception leaves Lista unchanged and the dialog open.
    Lista.clear();
    for (cdsProdutos.First(); !cdsProdutos.Eof(); cdsProdutos.Next()) {
        const std::string c = Trim(cdsProdutos.FieldByName("CODIGO")->AsString());
        if (!c.empty()) Lista.push_back(c);
    }
    // Closes the dialog, now that Lista is complete and in the order of the grid.
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
