/*
 * Keeps an in-memory list of products with a tax percentage each and writes the percentages to the
 * products register. Rows come in bulk from a section, supplier and NCM-prefix filter, or one at a
 * time from a code typed in the grid; both ways set the CODIGO field, whose validation looks the
 * product up and completes the read-only columns. The one FDMProdutos data module is the source of
 * the bulk add and later the target of the save, so the add removes its filter and closes the
 * table before it returns. The register is not altered until the OK button's question is accepted.
 */
#include "business/products/AtualizarCargaTributariaProdutosForm.h"

#include "business/products/ProdutosDados.h"
#include "business/products/filtroSecao.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

using db::TFieldType;

namespace {
constexpr const char* MsgNenhumRegistro = "Nenhum registro selecionado";

// The progress window freed with the loop.
struct TProgressoAberto {
    TFProgresso* janela;
    // Runs on each way out of the save loop, the EAbort of a refused save included, so the
    // progress window does not outlive it.
    ~TProgressoAberto() { ui::Free(janela); }
};
}  // namespace

TFormAtualizarCargaTributariaProdutos::TFormAtualizarCargaTributariaProdutos(ui::TComponent* AOwner)
    : TdlgModelo(AOwner) {
    SetName("FormAtualizarCargaTributariaProdutos");
    SetCaption("Atualizar carga tributária de produtos");
    SetClientWidth(760);
    SetClientHeight(470);
    DisporPainel(744, 417);
    btnOk->SetCaption("OK");
    // With mrNone the button does not close the dialog by itself. btnOkClick sets mrOk after the
    // whole list was handled, so a refusal or a declined question leaves the list open.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };

    // The list: only the code and the percentage are typed.
    auto* codigo = AdicionarCampo(cdsProdutos, "CODIGO", TFieldType::ftString, 16, "Produto");
    // The read-only columns are filled by produtoDigitado, not by typing.
    AdicionarCampo(cdsProdutos, "DESCRICAO", TFieldType::ftString, 60, "Descrição")->ReadOnly = true;
    AdicionarCampo(cdsProdutos, "SECAO", TFieldType::ftString, 40, "Seção")->ReadOnly = true;
    AdicionarCampo(cdsProdutos, "FORNECEDOR", TFieldType::ftString, 60, "Fornecedor")->ReadOnly = true;
    AdicionarCampo(cdsProdutos, "NCM", TFieldType::ftString, 8, "NCM")->ReadOnly = true;
    AdicionarCampo(cdsProdutos, "CARGA_TRIBUTARIA", TFieldType::ftFloat, 0, "Tributos")->DisplayFormat = ",0.###%";
    // Fires for a code typed in the grid and for one set by btnAdicionarClick alike; an exception
    // raised in it refuses the code.
    codigo->OnValidate = [this](db::TField& f) { produtoDigitado(f); };
    // The fields must be defined first: CreateDataSet builds the in-memory table from them and
    // opens it.
    cdsProdutos.CreateDataSet();
    dsProdutos.SetDataSet(&cdsProdutos);

    gbFiltro = ui::Place<ui::TGroupBox>(pnlDialog, this, "gbFiltro", 8, 8, 728, 118, "Filtro");
    frameSecao = ColocarFrame<TframeFiltroSecao>(gbFiltro, this, "frameSecao", 8, 18);
    // The frame keeps FSecao equal to the chosen code, and btnAdicionarClick reads it from there;
    // 0 means no section filter. The supplier frame works the same way with FFornecedor.
    frameSecao->SetVariavel(&FSecao);
    frameFornecedor = ColocarFrame<TframeFiltroFornecedor>(gbFiltro, this, "frameFornecedor", 8, 44);
    frameFornecedor->SetVariavel(&FFornecedor);
    ui::Place<ui::TLabel>(gbFiltro, this, "lblNCM", 8, 74, 40, 13, "NCM:");
    edNCM = ui::Place<ui::TMaskEdit>(gbFiltro, this, "edNCM", 71, 70, 80, 21);
    // The 0 in the mask's second part keeps the dots out of Text: 8471.30.12 is read as 84713012,
    // the form the LIKE condition needs.
    edNCM->SetEditMask("9999.99.99;0;_");
    ui::Place<ui::TLabel>(gbFiltro, this, "lblTotalTributos", 420, 22, 110, 13, "Total dos tributos");
    edTotalTributos =
        ui::Numero(ui::Place<ui::TEditNumero>(gbFiltro, this, "edTotalTributos", 420, 38, 90, 21), "Total dos tributos", "%");
    btnAdicionar = ui::Place<ui::TButton>(gbFiltro, this, "btnAdicionar", 420, 68, 90, 25, "Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };

    grdProdutos = ui::Place<ui::TDBGrid>(pnlDialog, this, "grdProdutos", 8, 132, 728, 277);
    grdProdutos->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdProdutos->SetDataSource(&dsProdutos);
    grdProdutos->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                            ui::dgRowLines | ui::dgAlwaysShowSelection);
    // The order matters to teclaGrade, which takes the first column as the code and the last one
    // as the percentage.
    for (auto [campo, largura] : {std::pair{"CODIGO", 90}, {"DESCRICAO", 200}, {"SECAO", 120},
                                  {"FORNECEDOR", 150}, {"NCM", 70}, {"CARGA_TRIBUTARIA", 60}}) {
        auto* c = grdProdutos->Columns().Add();
        c->SetFieldName(campo);
        c->SetWidth(largura);
    }
    // Entering the grid goes to the code column, and an empty list gets a blank row so that a code
    // can be typed at once.
    grdProdutos->OnEnter = [this](ui::TObject*) {
        grdProdutos->SetSelectedIndex(0);
        if (cdsProdutos.IsEmpty()) cdsProdutos.Append();
    };
    grdProdutos->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) { teclaGrade(k); };

    FDMProdutos = ui::New<TDMProdutos>(this, nullptr, false, true);
}

// The destructor body runs before the members are destroyed, so the list closes while dsProdutos
// still exists.
TFormAtualizarCargaTributariaProdutos::~TFormAtualizarCargaTributariaProdutos() { cdsProdutos.Close(); }

double TFormAtualizarCargaTributariaProdutos::CargaTributaria() const {
    return edTotalTributos->Valor();
}

// Looks up the trimmed code and fills the row's description, section, supplier and NCM. The inner
// joins mean that a product is found when its section and its cost supplier exist.
void TFormAtualizarCargaTributariaProdutos::produtoDigitado(db::TField& Campo) {
    if (FPreenchendo) return;
    const std::string codigo = rtl::Trim(Campo.AsString());
    std::string descricao, secao, fornecedor, ncm;
    bool achou = false;
    ConsultarLinhas(
        "select PR.CODIGO\n, PR.DESCRICAO\n, PR.SECAO\n, SE.DESCRICAO DESC_SECAO\n, PR.FORNECEDOR_CUSTO\n"
        ", PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR\n, PR.NCM\nfrom PRODUTOS PR\n"
        "inner join SECOES SE on (SE.CODIGO = PR.SECAO)\ninner join PESSOAS PE on (PE.CODIGO = PR.FORNECEDOR_CUSTO)\n"
        "where PR.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
        [&](db::TIBSQL& q) {
            if (q.Eof()) return;
            achou = true;
            descricao = q.FieldByName("DESCRICAO")->AsString();
            // Five digits with leading zeros: section 1 named GERAL becomes "00001 - GERAL".
            secao = rtl::Format("%5.5d - %s", {q.FieldByName("SECAO")->AsInteger(), q.FieldByName("DESC_SECAO")->AsString()});
            fornecedor = rtl::Format("%5.5d - %s", {q.FieldByName("FORNECEDOR_CUSTO")->AsInteger(),
                                                    q.FieldByName("NOME_FORNECEDOR")->AsString()});
            ncm = rtl::Trim(q.FieldByName("NCM")->AsString());
        },
        FDMProdutos->TabelaPrincipal.Database());
    // Raised inside the validation, before the descriptive columns are touched, so a refused code
    // does not leave another product's data in the row.
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), codigo}));
    for (auto [nome, valor] : {std::pair{"DESCRICAO", &descricao}, {"SECAO", &secao}, {"FORNECEDOR", &fornecedor},
                               {"NCM", &ncm}})
        AtribuirCalculado(*cdsProdutos.FieldByName(nome), rtl::Variant(*valor));
}

// Turns the filter into a condition with parameters, applies it to the data module and merges the
// products found into the list. Running it again updates rows already there: a product added at
// 12.5 that also matches a later run at 20 ends at 20, still as one row.
void TFormAtualizarCargaTributariaProdutos::btnAdicionarClick() {
    const std::string ncm = rtl::Trim(edNCM->Text());
    // The question is asked when all three filters are empty. A supplier code that does not exist
    // is not 0, so it filters and finds nothing.
    if (FSecao == 0 && FFornecedor == 0 && ncm.empty() &&
        !Confirmar("Você está prestes a adicionar TODOS os produtos. Continua?", true))
        return;
    // Section, supplier and NCM prefix reach the statement as values.
    std::string condicao;
    TParametrosCondicao parametros;
    // Keeps text and parameters in step: a call adds one condition and the parameter it names.
    // Section 5 with supplier 7002 gives two conditions joined by "and" and two parameters.
    auto condicaoValor = [&](const char* texto, const char* nome, auto definir) {
        condicao += std::string(condicao.empty() ? "" : " and ") + texto;
        db::TParam p(nome);
        definir(p);
        parametros.push_back(p);
    };
    if (FSecao != 0)
        condicaoValor("PR.SECAO = :FILTRO_SECAO", "FILTRO_SECAO", [&](db::TParam& p) { p.SetAsInteger(FSecao); });
    if (FFornecedor != 0)
        condicaoValor("PR.FORNECEDOR_CUSTO = :FILTRO_FORNECEDOR", "FILTRO_FORNECEDOR",
                      [&](db::TParam& p) { p.SetAsInteger(FFornecedor); });
    // The wildcard is part of the value, so 8471 matches 84713012 and 84719000 but not 39269090.
    if (!ncm.empty())
        condicaoValor("PR.NCM LIKE :FILTRO_NCM", "FILTRO_NCM", [&](db::TParam& p) { p.SetAsString(ncm + "%"); });
    // Accepts each product that has a code, so the filter text is not empty when all products were
    // confirmed.
    if (condicao.empty()) condicao = "PR.CODIGO is not null";

    TDMProdutos& dm = *FDMProdutos;
    dm.FFiltro.SetText(condicao);
    dm.FParametrosFiltro = parametros;
    dm.AplicarFiltro();
    db::TIBDataSet& t = dm.TabelaPrincipal;
    // Read once before the loop: the whole run takes the same percentage.
    const double carga = CargaTributaria();
    try {
        // Thrown inside the try so that the filter is undone on this path too.
        if (!t.Active() || t.IsEmpty()) throw rtl::Exception(MsgNenhumRegistro);
        // Discards a row still being edited, such as the blank one appended on entering the grid,
        // before Locate moves away from it.
        if (cdsProdutos.State() != db::TDataSetState::dsBrowse) cdsProdutos.Cancel();
        for (t.First(); !t.Eof(); t.Next()) {
            const std::string codigo = t.FieldByName("CODIGO")->AsString();
            // A product already listed takes the new percentage.
            if (cdsProdutos.Locate("CODIGO", rtl::Variant(codigo))) cdsProdutos.Edit();
            else {
                cdsProdutos.Append();
                // Setting the code runs produtoDigitado, which fills the other columns; a row
                // found by Locate already has them.
                cdsProdutos.FieldByName("CODIGO")->SetAsString(codigo);
            }
            cdsProdutos.FieldByName("CARGA_TRIBUTARIA")->SetAsFloat(carga);
            cdsProdutos.Post();
        }
    } catch (...) {
        // btnOkClick uses the same data module, so a failed run must not leave its filter behind.
        // The filter fields keep what was typed, ready for a correction.
        dm.FFiltro.Clear();
        dm.FParametrosFiltro.clear();
        dm.SetFiltrado(false);
        t.Close();
        throw;
    }
    dm.FFiltro.Clear();
    dm.FParametrosFiltro.clear();
    dm.SetFiltrado(false);
    t.Close();
    frameSecao->Limpar();
    frameFornecedor->Limpar();
    edNCM->SetText("");
    edTotalTributos->SetText("");
    frameSecao->SetFocus();
}

// Saves the list product by product, each with its own Alterar and Gravar on the register, so
// there is no single transaction around the whole list.
void TFormAtualizarCargaTributariaProdutos::btnOkClick() {
    // Posts the row still being edited, so that its percentage is saved and the emptiness test
    // counts it.
    if (cdsProdutos.State() != db::TDataSetState::dsBrowse) cdsProdutos.Post();
    if (!cdsProdutos.Active() || cdsProdutos.IsEmpty()) throw rtl::Exception(MsgNenhumRegistro);
    if (!Confirmar("Confirma a atualização do total de tributos dos itens listados?")) return;
    TDMProdutos& dm = *FDMProdutos;
    {
        TProgressoAberto progresso{
            TFProgresso::Inicializar("Atualizando total de tributos...", cdsProdutos.RecordCount(), false)};
        for (cdsProdutos.First(); !cdsProdutos.Eof(); cdsProdutos.Next()) {
            const std::string codigo = rtl::Trim(cdsProdutos.FieldByName("CODIGO")->AsString());
            // A product removed meanwhile is skipped.
            if (!codigo.empty() && dm.Localizar("CODIGO", codigo, 0, false) && !dm.TabelaPrincipal.IsEmpty()) {
                dm.Alterar();
                dm.TabelaPrincipal.FieldByName("CARGA_TRIBUTARIA")
                    ->SetAsFloat(cdsProdutos.FieldByName("CARGA_TRIBUTARIA")->AsFloat());
                // A refused save was shown by the register: the loop stops
                // there, the products saved before stay saved.
                if (!dm.Gravar()) {
                    // Takes the register out of edit mode, so the list that stays open can be
                    // saved again.
                    if (dm.EmEdicao()) dm.Desistir();
                    // EAbort ends the click without a second message, and mrOk is not reached, so
                    // the dialog stays open.
                    throw rtl::EAbort("");
                }
            }
            progresso.janela->IncProgresso();
        }
    }
    SetModalResult(ui::mrOk);
}

// Makes Enter walk the two typed columns, so a whole list can be entered from the keyboard: code,
// percentage, next code.
void TFormAtualizarCargaTributariaProdutos::teclaGrade(ui::TKey& Key) {
    if (Key != ui::VK_RETURN) return;
    // Clearing the key keeps the grid from acting on Enter as well.
    Key = 0;
    // To the next editable column; from the last one, the next row's first.
    if (grdProdutos->SelectedIndex() == 0) {
        // The columns between the code and the percentage are read-only and are skipped.
        grdProdutos->SetSelectedIndex(grdProdutos->Columns().Count() - 1);
        return;
    }
    // The row is posted before moving on; past the last one a new row begins.
    if (cdsProdutos.State() != db::TDataSetState::dsBrowse) cdsProdutos.Post();
    cdsProdutos.Next();
    if (cdsProdutos.Eof()) cdsProdutos.Append();
    grdProdutos->SetSelectedIndex(0);
}

void RegistrarAtualizacaoCargaTributaria() {
    RegistrarTela<TFormAtualizarCargaTributariaProdutos>("Atualizartotaldetributosdeprodutos1");
}

}  // namespace quarv
