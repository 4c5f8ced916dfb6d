/*
 * Builds a list of products with label quantities in an in-memory dataset and sends it to the
 * label printer. Rows come from a single product, from all the items of a purchase, or from typing
 * in the grid; the first two go through somar, which keeps one row per code. Field validation
 * keeps code and description in step, using FPreenchendo to stop one handler from setting off the
 * other and FUltimaDescricao as the last accepted description. VisualizaImprime posts any open
 * edit, copies the rows out, prints them and stores the chosen label and remarks as defaults.
 */
#include "business/products/UnitSEEtiqProdutos.h"

#include <cmath>

#include "business/products/ImpEtiquetas.h"
#include "business/products/ProdutosDados.h"
#include "business/products/UnitEtiquetas.h"
#include "business/products/filtroEtiqueta.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroProduto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using db::TFieldType;

TFormSEEtiqProdutos::TFormSEEtiqProdutos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEEtiqProdutos");
    SetCaption("Etiquetas de produtos");
    SetClientWidth(720);
    SetClientHeight(520);
    AdicionarCampo(cdsEtiquetas, "CODIGO", TFieldType::ftString, 16, "Código");
    AdicionarCampo(cdsEtiquetas, "DESCRICAO", TFieldType::ftString, 60, "Descrição");
    AdicionarCampo(cdsEtiquetas, "QUANTIDADE", TFieldType::ftInteger, 0, "Quant.");
    cdsEtiquetas.CreateDataSet();
    // A row typed in the grid starts at one label. somar overwrites this with 0 before adding its
    // own quantity.
    cdsEtiquetas.OnNewRecord = [](db::TDataSet& d) { d.FieldByName("QUANTIDADE")->SetAsInteger(1); };
    cdsEtiquetas.FieldByName("CODIGO")->OnValidate = [this](db::TField& f) { codigoValidate(f); };
    cdsEtiquetas.FieldByName("DESCRICAO")->OnValidate = [this](db::TField& f) { descricaoValidate(f); };
    // Moving to another row makes that row's description the reference descricaoValidate compares
    // with and restores. Without this, an edit would be judged against the previous row.
    cdsEtiquetas.AfterScroll = [this](db::TDataSet& d) {
        FUltimaDescricao = d.FieldByName("DESCRICAO")->AsString();
    };
    dsEtiquetas.SetDataSet(&cdsEtiquetas);
    FDMProdutos = ui::New<TDMProdutos>(nullptr, nullptr, true, true);

    ui::TWinControl* p = SbSelecao;
    rgTipo = ui::Place<ui::TRadioGroup>(p, this, "rgTipo", 8, 4, 300, 40);
    rgTipo->SetColumns(2);
    rgTipo->Items().Add("Por produto");
    rgTipo->Items().Add("Por compra/entrada");
    rgTipo->OnClick = [this](ui::TObject*) { mostrarTipo(); };

    pnProduto = ui::Place<ui::TPanel>(p, this, "pnProduto", 8, 50, 500, 46);
    pnProduto->SetBevelOuter(ui::bvNone);
    frameProduto = ColocarFrame<TframeFiltroProduto>(pnProduto, this, "frameProduto", 0, 0);
    ui::Place<ui::TLabel>(pnProduto, this, "lbQuantidade", frameProduto->Width() + 8, 0, 70, 13, "Quantidade");
    edQuantidade = ui::Numero(ui::Place<ui::TEditNumero>(pnProduto, this, "edQuantidade", frameProduto->Width() + 8, 16, 60, 21), "Quantidade");
    edQuantidade->Inteiro = true;
    // Occupies the same place as pnProduto; mostrarTipo keeps just one of the two visible.
    pnCompra = ui::Place<ui::TPanel>(p, this, "pnCompra", 8, 50, 500, 46);
    pnCompra->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnCompra, this, "lbCompra", 0, 0, 120, 13, "Compra/entrada:");
    edCompra = ui::Numero(ui::Place<ui::TEditNumero>(pnCompra, this, "edCompra", 0, 16, 90, 21), "Compra/entrada", {}, "0");
    edCompra->Inteiro = true;
    btAdicionar = ui::Place<ui::TButton>(p, this, "btAdicionar", 516, 64, 86, 25, "Adicionar");
    btAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };

    grdEtiquetas = ui::Place<ui::TDBGrid>(p, this, "grdEtiquetas", 8, 100, 500, 200);
    ColunasCadastro(*grdEtiquetas, {{"CODIGO", 110}, {"DESCRICAO", 270}, {"QUANTIDADE", 60}});
    grdEtiquetas->SetDataSource(&dsEtiquetas);
    btRemover = ui::Place<ui::TButton>(p, this, "btRemover", 516, 100, 86, 25, "Remover");
    btRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btLimpar = ui::Place<ui::TButton>(p, this, "btLimpar", 516, 131, 86, 25, "Limpar");
    btLimpar->OnClick = [this](ui::TObject*) { Limpar(); };

    auto* gbInicio = ui::Place<ui::TGroupBox>(p, this, "gbInicio", 8, 306, 180, 64, "Iniciar em:");
    ui::Place<ui::TLabel>(gbInicio, this, "lbLinha", 8, 8, 34, 13, "Linha:");
    edLinha = ui::Numero(ui::Place<ui::TEditNumero>(gbInicio, this, "edLinha", 44, 4, 36, 21), "Linha", {}, "0");
    edLinha->Inteiro = true;
    ui::Place<ui::TLabel>(gbInicio, this, "lbColuna", 88, 8, 42, 13, "Coluna:");
    edColuna = ui::Numero(ui::Place<ui::TEditNumero>(gbInicio, this, "edColuna", 132, 4, 36, 21), "Coluna", {}, "0");
    edColuna->Inteiro = true;
    frameEtiqueta = ColocarFrame<TframeFiltroEtiqueta>(p, this, "frameEtiqueta", 196, 322);
    frameObservacoes = ColocarFrame<TFrameEdicaoMemoIni>(p, this, "frameObservacoes", 8, 378);
    frameObservacoes->Inicializar("Observações", "Etiqueta", SecaoEtiquetaBanco(), "Observacoes1");
    // Comes last because it resets the edits, both selection frames and the remarks, which must
    // all exist by then.
    NovaSelecao();
}

TFormSEEtiqProdutos::~TFormSEEtiqProdutos() {
    // Closed in the destructor body, while the members used by the dataset's event handlers still
    // exist.
    cdsEtiquetas.Close();
    ui::Free(FDMProdutos);
}

void TFormSEEtiqProdutos::mostrarTipo() {
    // Index 1 means purchase; any other index, including no selection, shows the product panel.
    const bool compra = rgTipo->ItemIndex() == 1;
    pnProduto->SetVisible(!compra);
    pnCompra->SetVisible(compra);
}

void TFormSEEtiqProdutos::NovaSelecao() {
    // Read again at each reset, so a changed setting takes effect with the next selection and
    // stays fixed until then.
    FHabilitarEdicao = LerConfiguracaoInt("etiquetas.habilitar_edicao", 0, false) != 0;
    cdsEtiquetas.EmptyDataSet();
    frameProduto->Limpar();
    edQuantidade->SetText("1");
    edLinha->SetText("1");
    edColuna->SetText("1");
    edCompra->SetText("");
    frameEtiqueta->CarregarPadrao();
    rgTipo->SetItemIndex(0);
    // Called directly so that the panels match the index even if setting it from code raises no
    // click.
    mostrarTipo();
    frameObservacoes->Carregar("Padrao");
    TFormMSelecRel::NovaSelecao();
}

// Adds to the row of a code already listed, or creates it. With 2 labels of a code listed, adding
// 3 gives 5; a new code starts from 0 and gets 3. Setting CODIGO runs codigoValidate, which fills
// in the description or throws for an unknown product, so in that case the Post is not reached.
void TFormSEEtiqProdutos::somar(const std::string& codigo, int quantidade) {
    if (cdsEtiquetas.Locate("CODIGO", rtl::Variant(codigo))) {
        cdsEtiquetas.Edit();
    } else {
        cdsEtiquetas.Append();
        cdsEtiquetas.FieldByName("CODIGO")->SetAsString(codigo);
        cdsEtiquetas.FieldByName("QUANTIDADE")->SetAsInteger(0);
    }
    db::TField* q = cdsEtiquetas.FieldByName("QUANTIDADE");
    q->SetAsInteger(q->AsInteger() + quantidade);
    cdsEtiquetas.Post();
}

void TFormSEEtiqProdutos::Adicionar() {
    if (rgTipo->ItemIndex() == 1) {
        const int compra = static_cast<int>(edCompra->Valor());
        if (compra <= 0) return;
        // The items are collected first and added afterwards, because somar can trigger
        // codigoValidate, which runs a query of its own for each new code.
        std::vector<std::pair<std::string, double>> linhas;
        ConsultarLinhas(
            "select PRODUTO, cast(sum(QUANT) as DM_QUANT) QUANT from ITCOMPRA where NUMPEDIDO = :NUMCOMPRA group by 1",
            [&](db::TIBSQL& q) { q.ParamByName("NUMCOMPRA")->SetAsInteger(compra); },
            [&](db::TIBSQL& q) {
                linhas.emplace_back(q.FieldByName("PRODUTO")->AsString(), q.FieldByName("QUANT")->AsFloat());
            });
        // Purchase quantities may be fractional while labels are whole: 2.4 becomes 2 and 2.5
        // becomes 3. Rounding is applied to the product's total, not to each purchase line.
        for (const auto& [codigo, quant] : linhas) somar(codigo, static_cast<int>(std::lround(quant)));
        edCompra->SetText("");
        if (edCompra->CanFocus()) edCompra->SetFocus();
        return;
    }
    const std::string codigo = rtl::Trim(frameProduto->GetProduto());
    if (codigo.empty()) return;
    somar(codigo, static_cast<int>(edQuantidade->Valor()));
    // Ready for the next product: the code is cleared, the quantity returns to 1 and the focus
    // goes back to the product. A blank code returns earlier and leaves the typed quantity alone.
    frameProduto->Limpar();
    edQuantidade->SetText("1");
    frameProduto->SetFocus();
}

void TFormSEEtiqProdutos::Remover() {
    if (!cdsEtiquetas.IsEmpty()) cdsEtiquetas.Delete();
}

void TFormSEEtiqProdutos::Limpar() { cdsEtiquetas.EmptyDataSet(); }

// Looks up the typed code and copies the product's description into the row. A blank code passes
// without a lookup, and an unknown one throws before the description is touched.
void TFormSEEtiqProdutos::codigoValidate(db::TField& Campo) {
    if (FPreenchendo) return;
    const std::string codigo = rtl::Trim(Campo.AsString());
    if (codigo.empty()) return;
    bool achou = false;
    ConsultarLinhas(
        "select DESCRICAO from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            FUltimaDescricao = q.FieldByName("DESCRICAO")->AsString();
        });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), codigo}));
    // Writing DESCRICAO fires descricaoValidate; the flag makes it return at once, so no search by
    // description starts.
    FPreenchendo = true;
    cdsEtiquetas.FieldByName("DESCRICAO")->SetAsString(FUltimaDescricao);
    FPreenchendo = false;
}

// The reverse path: finds a product by the typed description and takes both code and description
// from it. Blank or unmatched text is replaced by FUltimaDescricao, so free text does not stay in
// the row.
void TFormSEEtiqProdutos::descricaoValidate(db::TField& Campo) {
    if (FPreenchendo) return;
    const std::string texto = Campo.AsString();
    // The comparison ignores case, so retyping "Parafuso" as "PARAFUSO" starts no search and
    // leaves the code as it is.
    if (rtl::SameText(texto, FUltimaDescricao)) return;
    std::string codigo;
    if (!rtl::Trim(texto).empty() && FDMProdutos->Localizar("DESCRICAO", texto, 2, true) &&
        ModuloTemRegistro(FDMProdutos))
        codigo = FDMProdutos->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // Needed for both writes below: setting Campo would re-enter this same handler, and setting
    // CODIGO would run codigoValidate and query the product again.
    FPreenchendo = true;
    if (codigo.empty()) {
        Campo.SetAsString(FUltimaDescricao);
    } else {
        cdsEtiquetas.FieldByName("CODIGO")->SetAsString(codigo);
        FUltimaDescricao = FDMProdutos->TabelaPrincipal.FieldByName("DESCRICAO")->AsString();
        Campo.SetAsString(FUltimaDescricao);
    }
    FPreenchendo = false;
}

// The checks come before the button is disabled and before Fim exists, so a refused request leaves
// the list as it was for the user to correct.
void TFormSEEtiqProdutos::VisualizaImprime(ui::TObject* Sender) {
    const bool visualizar = Visualizando(Sender);
    if (visualizar && frameEtiqueta->Tipo() == "G")
        throw rtl::Exception("Visualização não disponível para este formato");
    if (frameEtiqueta->GetEtiqueta() == 0) throw rtl::Exception("Selecione a etiqueta para impressão");
    // A row still being edited in the grid is posted first, otherwise its pending values could be
    // missing from the labels.
    if (db::InEditModes(cdsEtiquetas.State())) cdsEtiquetas.Post();
    if (cdsEtiquetas.IsEmpty()) throw rtl::Exception("Nenhum registro selecionado");
    TItemEtiquetaArray itens;
    for (cdsEtiquetas.First(); !cdsEtiquetas.Eof(); cdsEtiquetas.Next())
        itens.push_back({cdsEtiquetas.FieldByName("CODIGO")->AsString(),
                         cdsEtiquetas.FieldByName("QUANTIDADE")->AsInteger()});
    BtImprimir->SetEnabled(false);
    // The list is emptied after every attempt, printed or not.
    struct Fim {
        TFormSEEtiqProdutos* f;
        ui::TObject* s;
        // Runs at the end of the function or while an exception leaves it. The qualified call
        // reaches the base method; an unqualified one would enter this override again. Exceptions
        // are swallowed because one escaping a destructor ends the program.
        ~Fim() {
            try {
                f->TFormMSelecRel::VisualizaImprime(s);
            } catch (...) {
            }
        }
    } fim{this, Sender};
    // A blank row or column means 1, the first position on the sheet. The first argument follows
    // the type selected now, not the one in use when each row was added.
    ImprimirEtiquetasProdutos(rgTipo->ItemIndex() == 1, itens, edLinha->Vazio() ? 1 : static_cast<int>(edLinha->Valor()),
                              edColuna->Vazio() ? 1 : static_cast<int>(edColuna->Valor()), frameEtiqueta->GetEtiqueta(),
                              frameEtiqueta->Medidas(), visualizar, frameObservacoes->mmMemo->Text(),
                              FHabilitarEdicao);
    // Reached only if printing did not throw, so a failed attempt does not change the defaults.
    // Both are saved before Fim runs, and NovaSelecao loads them again.
    frameEtiqueta->SalvarPadrao();
    frameObservacoes->Gravar("Padrao");
}

void RegistrarEtiquetas() {
    RegistrarTela<TFormEtiquetas>("ConfigurarEtiquetas1");
    RegistrarTela<TFormSEEtiqProdutos>("Produtos2");
    // The static initialiser runs once per process, so repeated calls do not add the report to the
    // catalogue again. The two window registrations above are outside it and run on each call.
    static const bool catalogado = [] {
        RegistrarRelatoriosPadrao();
        TRelatorio("EtiquetaProdutos1", "Etiquetas de produtos", "EtiquetaProdutos1.xml").Registrar();
        return true;
    }();
    (void)catalogado;
}

}  // namespace quarv
