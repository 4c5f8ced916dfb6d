/*
 * Builds the production run window and the cost table window, and runs the serial number dialog
 * for a run's lines. Both windows create their controls in montar, called from the constructors,
 * and reach their data module through a cast of FDM that may give null, so the handlers test it
 * before use. In the run window the type of the current run decides whether raw materials or cost
 * items are shown, and this is worked out again when the record or TIPO changes. The dialog is a
 * free function that copies a request into the frame and writes the answer back only on OK.
 */
#include "business/products/UnitTransformacao.h"

#include "business/products/EdicaoSeriacaoProduto.h"
#include "business/products/ProdutosDados.h"
#include "business/products/SeriacaoDocumento.h"
#include "business/products/TransformacaoDados.h"
#include "business/products/UnitProdutos.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

int UsarPrecoAtualTransformacao() { return LerConfiguracaoBool("transformacao.usar_preco_atual", false, false) ? 1 : 0; }

namespace {

// Makes a panel with a centred title and a grid below it. The grid is returned and the panel goes
// out through saida, because AtualizaBotoes later shows, hides and resizes the panels. The title
// takes the first 16 pixels, so a height of 200 leaves 184 for the grid.
ui::TDBGrid* grade(ui::TComponent* dono, ui::TWinControl* pai, const char* painel, const char* nome,
                   const char* titulo, db::TDataSource* fonte, int y, int altura, ui::TPanel*& saida) {
    saida = ui::Place<ui::TPanel>(pai, dono, painel, 8, y, 720, altura);
    saida->SetBevelOuter(ui::bvNone);
    auto* rotulo = ui::Place<ui::TLabel>(saida, dono, std::string("lb") + nome, 0, 0, 720, 14, titulo);
    rotulo->Alignment = ui::taCenter;
    auto* g = ui::Place<ui::TDBGrid>(saida, dono, nome, 0, 16, 720, altura - 16);
    g->SetDataSource(fonte);
    return g;
}

}  // namespace

TFormTransformacao::TFormTransformacao(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormTransformacao::TFormTransformacao(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Only creates controls and binds them to data sources. DSSaida, DSEntrada and DSCusto have no
// table yet at this point; FormCreate supplies them.
void TFormTransformacao::montar() {
    SetName("FormTransformacao");
    SetCaption("Transformação");
    SetClientWidth(870);
    SetClientHeight(600);
    ui::TWinControl* p = SBEdicao;
    edID = CampoCadastro(*this, p, "edID", "ID #", "ID", 8, 4, 70);
    edID->SetReadOnly(true);
    edDataInicial = CampoCadastro(*this, p, "edDataInicial", "Data inicial", "DATA_INICIAL", 86, 4, 90);
    edDataFinal = CampoCadastro(*this, p, "edDataFinal", "Data final", "DATA_FINAL", 184, 4, 90);
    edOrdem = CampoCadastro(*this, p, "edOrdem", "Nº da ordem de produção", "ORDEM_PRODUCAO_ID", 282, 4, 170);
    rgTipo = CaixaOpcoesCadastro(*this, p, "rgTipo", "Tipo", "TIPO",
                                 {{"0 - Produção", "0"}, {"1 - Industrialização", "1"}, {"9 - Outros", "9"}}, 460, 0,
                                 150, 80);
    rgTipoProducao = CaixaOpcoesCadastro(*this, p, "rgTipoProducao", "Produção", "TIPO_PRODUCAO",
                                         {{"Própria", "0"}, {"Terceiros", "1"}}, 618, 0, 110, 80);
    ui::Place<ui::TLabel>(p, this, "lbObservacoes", 8, 48, 120, 13, "Observações");
    mmObservacoes = ui::Place<ui::TDBMemo>(p, this, "mmObservacoes", 8, 64, 444, 40);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    btTabelaCusto = ui::Place<ui::TButton>(p, this, "btTabelaCusto", 618, 84, 110, 25, "Tabela de Custos");
    // The cost table window has no owner, so it is freed here once the modal loop ends.
    btTabelaCusto->OnClick = [](ui::TObject*) {
        auto* f = ui::New<TFormTabelaCusto>(nullptr);
        f->SetModoModal(true);
        f->ShowModal();
        ui::Free(f);
    };
    grdSaida = grade(this, p, "pnSaida", "grdSaida", "M A T É R I A   P R I M A", &DSSaida, 112, 200, pnSaida);
    ColunasCadastro(*grdSaida, {{"PRODUTO", 90}, {"DESCRICAO", 200}, {"NUMERO_SERIE", 80}, {"DATA", 80},
                                {"QTD_PREVISTA", 86}, {"QUANTIDADE", 90}, {"UNIDADE", 45}, {"VALOR_UNITARIO", 80},
                                {"VALOR_TOTAL", 80}});
    grdEntrada = grade(this, p, "pnEntrada", "grdEntrada", "P R O D U T O S   I N D U S T R I A L I Z A D O S",
                       &DSEntrada, 316, 150, pnEntrada);
    ColunasCadastro(*grdEntrada, {{"PRODUTO", 90}, {"DESCRICAO", 170}, {"NUMERO_SERIE", 80}, {"QUANTIDADE", 90},
                                  {"UNIDADE", 45}, {"VALOR_UNITARIO", 80}, {"VALOR_DESCONTO", 70}, {"VALOR_TOTAL", 80}});
    // This panel starts at 416 while the products panel, as first placed, ends at 316 + 150 = 466.
    // The two do not overlap on screen because AtualizaBotoes moves the products panel up whenever
    // the cost panel is visible.
    grdCusto = grade(this, p, "pnCusto", "grdCusto", "C U S T O S", &DSCusto, 416, 130, pnCusto);
    ColunasCadastro(*grdCusto, {{"DESCRICAO", 300}, {"PORCENTAGEM", 80}});
    // The module is looked up at each key press, not captured, so the handler also holds when
    // there is none.
    grdSaida->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (DMTransformacao()) teclaGrade(*grdSaida, DMTransformacao()->TBSaida, Key);
    };
    grdEntrada->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (DMTransformacao()) teclaGrade(*grdEntrada, DMTransformacao()->TBEntrada, Key);
    };
    Demonstrativo1 = new ui::TMenuItem(this);
    Demonstrativo1->SetName("Demonstrativo1");
    Demonstrativo1->SetCaption("&Demonstrativo");
    Demonstrativo1->OnClick = [this](ui::TObject*) { Demonstrativo(); };
    MenuRelatorios->Items().Add(Demonstrativo1);
}

// Gives null when FDM is null or is another kind of module; callers have to check.
TDMTransformacao* TFormTransformacao::DMTransformacao() const { return dynamic_cast<TDMTransformacao*>(FDM); }

TDMCadastro* TFormTransformacao::CriarDM() { return ui::New<TDMTransformacao>(this); }

void TFormTransformacao::FormCreate(ui::TObject* Sender) {
    // The base runs first, and the detail tables are attached after it from whatever module the
    // form then has. Without this step the three grids stay empty.
    TFormMCadastro::FormCreate(Sender);
    if (TDMTransformacao* dm = DMTransformacao()) {
        DSEntrada.SetDataSet(&dm->TBEntrada);
        DSSaida.SetDataSet(&dm->TBSaida);
        DSCusto.SetDataSet(&dm->TBCusto);
    }
    AtualizaBotoes();
}

void TFormTransformacao::AoEntrarEdicao() {
    if (edDataInicial->CanFocus()) edDataInicial->SetFocus();
}

// Applies the layout for the run's type and the read-only state of the grids. It may be called
// again at any time, since it sets every property from the current state and keeps nothing between
// calls.
void TFormTransformacao::AtualizaBotoes() {
    TFormMCadastro::AtualizaBotoes();
    // pnCusto is the last of the panels montar creates, so a null here means the controls are not
    // all built and the layout has to wait.
    if (!pnCusto) return;
    TDMTransformacao* dm = DMTransformacao();
    // Type 0 is production; a form without a module is laid out the same way.
    const bool producao = !dm || dm->GetTipo() == 0;
    // Production: the products made above their cost items; otherwise the
    // raw materials take the top half.
    pnSaida->SetVisible(!producao);
    pnCusto->SetVisible(producao);
    // In production the panel covers 112 to 412, just above the cost panel at 416. For other types
    // it covers 316 to 466, below the raw materials, which end at 312.
    pnEntrada->SetBounds(8, producao ? 112 : 316, 720, producao ? 300 : 150);
    // The grid is resized along with its panel, again leaving 16 pixels for the title: 284 high in
    // production, 134 otherwise.
    grdEntrada->SetBounds(0, 16, 720, (producao ? 300 : 150) - 16);
    const bool editando = dm && db::InEditModes(dm->TabelaPrincipal.State());
    // The detail grids accept typing only while the run itself is being inserted or edited.
    for (ui::TDBGrid* g : {grdSaida, grdEntrada, grdCusto}) g->SetReadOnly(!editando);
}

void TFormTransformacao::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    // A null Field means that the record as a whole changed, for instance by moving to another
    // run. Among single fields only TIPO affects the layout, so edits to the others skip the
    // refresh.
    if (!Field || Field->FieldName() == "TIPO") AtualizaBotoes();
}

void TFormTransformacao::Demonstrativo() {
    TDMTransformacao* dm = DMTransformacao();
    // Without a current run there is no ID to pass, so the command does nothing.
    if (!dm || !dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.IsEmpty()) return;
    TParametroArray p;
    AdicionarParametro(p, "TRANSFORMACAO_ID", rtl::Variant(dm->TabelaPrincipal.FieldByName("ID")->AsInteger()));
    AdicionarParametro(p, "USAR_PRECO_ATUAL", rtl::Variant(UsarPrecoAtualTransformacao()));
    DMRelatorio().Executar("Transformacao1", p, true, 1, false, TZoomRelatorio::PaginaInteira);
}

// Works only while the run is being edited; in browse mode the key press has no effect on the
// list. The search uses the run's own database, and cancelling it leaves the row as it was.
void TFormTransformacao::PesquisarProduto(db::TDataSet& Lista) {
    TDMTransformacao* dm = DMTransformacao();
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    auto* produtos = ui::New<TDMProdutos>(nullptr, dm->FBancoDados, true, true);
    try {
        if (produtos->Pesquisar(false) && ModuloTemRegistro(produtos)) {
            const std::string codigo = produtos->TabelaPrincipal.FieldByName("CODIGO")->AsString();
            // Writing a field needs the list in an edit state. An empty list gets a new row,
            // otherwise the chosen code replaces the one on the current row; a row already being
            // typed is used as it is.
            if (!db::InEditModes(Lista.State())) {
                if (Lista.IsEmpty()) Lista.Append();
                else Lista.Edit();
            }
            Lista.FieldByName("PRODUTO")->SetAsString(codigo);
        }
    } catch (...) {
        // The search module has no owner, so it is freed on the error path as well as at the end.
        ui::Free(produtos);
        throw;
    }
    ui::Free(produtos);
}

// Handles F5 and F6, and only while the selected column is PRODUTO or DESCRICAO. Setting Key to 0
// marks the key as used, so the grid does not act on it too. The caller passes the table that
// matches the grid.
void TFormTransformacao::teclaGrade(ui::TDBGrid& grade, db::TDataSet& lista, ui::TKey& Key) {
    const db::TField* campo = grade.SelectedField();
    const std::string nome = campo ? campo->FieldName() : std::string();
    if (nome != "PRODUTO" && nome != "DESCRICAO") return;
    if (Key == ui::VK_F5) {
        Key = 0;
        PesquisarProduto(lista);
    } else if (Key == ui::VK_F6) {
        Key = 0;
        // The product register (when the user may open it) on the row's product.
        const TTela* tela = ClasseFormProdutos();
        if (!tela) return;
        ui::TCustomForm* f = CriarTela(*tela);
        auto* cadastro = dynamic_cast<TFormMCadastro*>(f);
        const std::string codigo = lista.FieldByName("PRODUTO")->AsString();
        // With no code on the row the register still opens, just without being positioned on a
        // product.
        if (cadastro && cadastro->FDM && !codigo.empty()) cadastro->FDM->Localizar("CODIGO", codigo, 0, false);
        if (cadastro) cadastro->SetFecharAoGravar(true);
        f->ShowModal();
        ui::Free(f);
    }
}

// ---- The runs' "Seriação" dialog ----

bool DialogoSeriacaoTransformacao(const TPedidoSeriacaoTransformacao& Pedido, TRespostaSeriacaoTransformacao& Resposta) {
    // The product's own flags, not the request, decide which group of details the frame offers.
    const TProdutoSeriado p = LerProdutoSeriado(Pedido.Produto);
    auto* dlg = ui::New<TdlgSeriacaoProduto>(nullptr);
    bool ok = false;
    try {
        dlg->SetModo(0);
        TFrameEdicaoSeriacaoProduto& f = *dlg->FrameSeriacao;
        if (db::TIBDatabase* bd = GetBancoDados()) f.SetBancoDados(bd);
        f.SetVeiculo(p.Veiculo);
        f.SetVacina(p.Vacina);
        f.SetArmamento(p.Armamento);
        // Lot details are the fallback: they are offered when the product is not a vehicle, a
        // vaccine or a weapon.
        f.SetDetalhesLote(!p.Veiculo && !p.Vacina && !p.Armamento);
        f.SetModo(Pedido.Modo);
        f.SetProduto(Pedido.Produto);
        f.SetDescricaoItem(Pedido.Descricao);
        const TSerieTransformacao& s = Pedido.Serie;
        f.SetNumeroSerie(s.NumeroSerie);
        // Stored details are loaded only in mode 1 and when the series names a product. Otherwise
        // the frame keeps its own starting values and receives just the serial number set above.
        if (Pedido.Modo == 1 && !s.Produto.empty()) {
            f.SetChassi(s.Chassi);
            f.SetMotor(s.Motor);
            f.SetRENAVAM(s.Renavam);
            f.SetAnoFabricacao(s.AnoFabricacao);
            f.SetAnoModelo(s.AnoModelo);
            f.SetTipoPintura(s.TipoPintura);
            f.SetRestricao(s.Restricao);
            f.SetLaboratorio(s.Laboratorio);
            // The frame calls this value Partida and the series calls it Lote; the reading back
            // below makes the same crossing.
            f.SetPartida(s.Lote);
            f.SetFabricacao(s.Fabricacao);
            f.SetVencimento(s.Vencimento);
            f.SetQtdLote(s.QtdLote);
            f.SetNumeroSerieCano(s.SerieCano);
            f.SetDataFabricacao(s.DataFabricacao);
            f.SetDataValidade(s.DataValidade);
        }
        f.SetInformarQuantidade(Pedido.InformarQuantidade);
        f.SetMostrarDisponivel(Pedido.InformarQuantidade);
        // Quantities, unit and factor are passed only when the dialog is to ask for a quantity.
        if (Pedido.InformarQuantidade) {
            f.SetQtdOriginal(Pedido.QtdOriginal);
            f.SetQtdPrevista(Pedido.QtdPrevista);
            f.SetUnidade(Pedido.Unidade);
            f.SetFatorUnidade(Pedido.FatorUnidade);
        }
        // Resposta is touched only on OK. On cancel the function returns false and the caller's
        // values stay unchanged.
        if (dlg->ShowModal() == ui::mrOk) {
            ok = true;
            TSerieTransformacao& r = Resposta.Serie;
            r.NumeroSerie = f.GetNumeroSerie();
            // Outside mode 1 the detail fields of the answer keep what the caller had in them, so
            // only the serial number is replaced.
            if (Pedido.Modo == 1) {
                r.Chassi = f.GetChassi();
                r.Motor = f.GetMotor();
                r.Renavam = f.GetRENAVAM();
                r.AnoFabricacao = f.GetAnoFabricacao();
                r.AnoModelo = f.GetAnoModelo();
                r.TipoPintura = f.GetTipoPintura();
                r.Restricao = f.GetRestricao();
                r.Laboratorio = f.GetLaboratorio();
                r.Lote = f.GetPartida();
                r.Fabricacao = f.GetFabricacao();
                r.Vencimento = f.GetVencimento();
                r.QtdLote = f.GetQtdLote();
                r.SerieCano = f.GetNumeroSerieCano();
                r.DataFabricacao = f.GetDataFabricacao();
                r.DataValidade = f.GetDataValidade();
            }
            // Read from the frame in every mode, even when no quantity was asked for.
            Resposta.Quantidade = f.GetQtdMovimento();
            Resposta.FaltaSobra = f.GetInformarFaltaSobra();
        }
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    return ok;
}

// ---- "Tabela de Custos" ----

TFormTabelaCusto::TFormTabelaCusto(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormTabelaCusto::TFormTabelaCusto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Lays out the cost table fields and takes over the base form's detail grid for the items.
void TFormTabelaCusto::montar() {
    SetName("FormTabelaCusto");
    SetCaption("Tabela de Custos");
    SetClientWidth(640);
    SetClientHeight(460);
    ui::TWinControl* p = SBEdicao;
    edCodigo = CampoCadastro(*this, p, "edCodigo", "Código", "CODIGO", 8, 4, 70);
    edCodigo->SetReadOnly(true);
    ui::Place<ui::TLabel>(p, this, "lbObservacoes", 86, 4, 120, 13, "Observações");
    mmObservacoes = ui::Place<ui::TDBMemo>(p, this, "mmObservacoes", 86, 20, 420, 60);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    ckPadrao = ui::Place<ui::TCheckBox>(p, this, "ckPadrao", 8, 88, 300, 17, "Tabela de custos padrão para nova produção");
    // The box is not bound to a field, so a click is passed to the module by hand. FMostrando is
    // true while AtualizaBotoes is setting the box, which keeps that from being taken for a user's
    // choice.
    ckPadrao->OnClick = [this](ui::TObject*) {
        if (!FMostrando && DMTabelaCusto()) DMTabelaCusto()->SetPadrao(ckPadrao->Checked());
    };
    if (GrdDetalhe) {
        // The base form's detail grid moves here, under the fields.
        GrdDetalhe->SetParent(p);
        GrdDetalhe->SetBounds(8, 112, 498, 200);
        ColunasCadastro(*GrdDetalhe, {{"ITEM", 50}, {"DESCRICAO", 300}, {"PORCENTAGEM", 80}});
    }
}

TDMTabelaCusto* TFormTabelaCusto::DMTabelaCusto() const { return dynamic_cast<TDMTabelaCusto*>(FDM); }

TDMCadastro* TFormTabelaCusto::CriarDM() { return ui::New<TDMTabelaCusto>(this); }

void TFormTabelaCusto::AoEntrarEdicao() {
    if (mmObservacoes->CanFocus()) mmObservacoes->SetFocus();
}

void TFormTabelaCusto::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    // The box does not exist until montar has run, and the base form's part above does not depend
    // on it.
    if (!ckPadrao) return;
    TDMTabelaCusto* dm = DMTabelaCusto();
    ckPadrao->SetEnabled(dm && db::InEditModes(dm->TabelaPrincipal.State()));
    // The flag has to be raised before SetChecked and lowered after it. Otherwise merely showing a
    // table could write its default mark back to the module.
    FMostrando = true;
    ckPadrao->SetChecked(dm && dm->EhPadrao());
    FMostrando = false;
}

void TFormTabelaCusto::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // Refreshes when the whole record changes, so the box follows the current table; edits to
    // single fields do not alter it.
    if (!Field) AtualizaBotoes();
}

}  // namespace quarv
