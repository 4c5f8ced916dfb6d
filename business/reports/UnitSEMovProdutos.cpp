/*
 * Builds the selection window of the product movement report and turns its choices into a run. The
 * index chosen in CBRelatorio steers the rest: 0 to 6 go through CriarLayout to a layout form fed
 * with query parameters, 7 and above through executarModelo to a template fed with named
 * parameters. Both paths read the period, section, supplier and products from the F fields, which
 * are bound to the filter frames by address. VisualizaImprime checks the dates, runs, stores the
 * choices and finally lets the base class reset the window, after which NovaSelecao has emptied
 * the filters and reloaded the stored choices.
 */
#include "business/reports/UnitSEMovProdutos.h"

#include "business/products/filtroSecao.h"
#include "business/reports/UnitREMovProdutos.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroColecaoIniFin.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// A saved choice is found by the exact text of its key. With another spelling the reads in
// NovaSelecao would fall back to their defaults.
constexpr const char* ChaveSemMovimentoMov = "relatorios.mov_produtos.mostrar_itens_sem_movimento";
constexpr const char* ChaveMostrarGiroMov = "movimentacao_produtos.mostrar_giro";
constexpr const char* ChaveTipoGiroMov = "movimentacao_produtos.tipo_calculo_giro";
// Position, from 0, of the last item added to CBRelatorio. If the items move, this,
// VariantesLayoutMov and the literals 2, 7, 8 and 9 below must move with them.
constexpr int VarianteDivergenciaMov = 9;

// Order, groups and detail of the layout variants 0 to 6.
struct TVarianteLayoutMov {
    // The sort starts with the columns of the groups, so that the rows of a group come together.
    // The name goes before the code, which keeps two sections or suppliers of the same name apart.
    const char* Ordem;
    // The list does not own its names: their array lasts as long as the static table it is
    // initialised in. Assigning a temporary list to this field later would leave it dangling.
    std::initializer_list<const char*> Grupos;
    // False leaves the totals of the groups without the product lines, as in variants 2, 4 and 6.
    bool Detalhe;
};
// Indexed directly by the variant, so the rows follow the order of the items in CBRelatorio.
// Variants 1 and 2, for instance, share order and groups and differ in the detail alone.
const TVarianteLayoutMov VariantesLayoutMov[] = {
    {"order by PR.DESCRICAO, SP_MP.PRODUTO", {}, true},
    {"order by SE.DESCRICAO, PR.SECAO, PR.TAMANHO, PR.DESCRICAO, SP_MP.PRODUTO", {"GHSecao", "GHTamanho"}, true},
    {"order by SE.DESCRICAO, PR.SECAO, PR.TAMANHO, PR.DESCRICAO, SP_MP.PRODUTO", {"GHSecao", "GHTamanho"}, false},
    {"order by PE.NOME_RAZAOSOCIAL, PR.FORNECEDOR, PR.DESCRICAO, SP_MP.PRODUTO", {"GHFornecedor"}, true},
    {"order by PE.NOME_RAZAOSOCIAL, PR.FORNECEDOR, PR.DESCRICAO, SP_MP.PRODUTO", {"GHFornecedor"}, false},
    {"order by PR.COLECAO, PE.NOME_RAZAOSOCIAL, PR.FORNECEDOR, PR.DESCRICAO, SP_MP.PRODUTO",
     {"GHColecao", "GHFornecedor"}, true},
    {"order by PR.COLECAO, PE.NOME_RAZAOSOCIAL, PR.FORNECEDOR, PR.DESCRICAO, SP_MP.PRODUTO",
     {"GHColecao", "GHFornecedor"}, false},
};
// Must equal the number of rows above: VisualizaImprime relies on it to keep the index within the
// table.
constexpr int VariantesComLayoutMov = 7;

// The box is 17 high, so the steps of 21 in the constructor leave a gap of 4 between two boxes.
ui::TCheckBox* caixaMov(TFormMSelecRel& f, const char* nome, int x, int y, const char* texto, int largura = 300) {
    return ui::Place<ui::TCheckBox>(f.SbSelecao, &f, nome, x, y, largura, 17, texto);
}

}  // namespace

// Stacks the controls from top to bottom, y holding the next free position; the frames add their
// own height, known once they are placed.
TFormSEMovProdutos::TFormSEMovProdutos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // The name doubles as the section of the ini file that holds the chosen variant, so it has to
    // be set before NovaSelecao reads it.
    SetName("FormSEMovProdutos");
    SetCaption("Movimentação de produtos - Seleção");
    SetClientWidth(680);
    SetClientHeight(640);
    int y = 8;
    frameFiltroData = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "frameFiltroData", 8, y);
    frameFiltroData->SetCaption("Data");
    // The frame receives the addresses of the form's fields, and the report parameters are later
    // taken from those fields, not from the controls.
    frameFiltroData->DataInicial = &FDataInicial;
    frameFiltroData->DataFinal = &FDataFinal;
    y += frameFiltroData->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "FrameSecao", 8, y);
    FrameSecao->SetVariavel(&FSecao);
    FrameSecao->SetPermitirExclusao(false);
    y += FrameSecao->Height() + 4;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 4;
    FrameFiltroColecaoIniFin1 =
        ColocarFrame<TframeFiltroColecaoIniFin>(SbSelecao, this, "FrameFiltroColecaoIniFin1", 8, y);
    y += FrameFiltroColecaoIniFin1->Height() + 8;
    chkDiferenca = caixaMov(*this, "chkDiferenca", 8, y, "Listar apenas produtos com diferença");
    chkDiferenca->OnClick = [this](ui::TObject*) { AtualizarOpcoesDivergencia(); };
    y += 21;
    chkMostrarProdutosSemMovimentacao =
        caixaMov(*this, "chkMostrarProdutosSemMovimentacao", 8, y, "Listar produtos sem movimentação");
    chkMostrarProdutosSemMovimentacao->OnClick = [this](ui::TObject*) { chkMostrarProdutosSemMovimentacaoClick(); };
    y += 21;
    chkInativos = caixaMov(*this, "chkInativos", 8, y, "Listar produtos inativos");
    y += 21;
    chkServicos = caixaMov(*this, "chkServicos", 8, y, "Listar serviços");
    y += 21;
    chkMostrarPercGiro = caixaMov(*this, "chkMostrarPercGiro", 8, y, "Mostrar percentual de giro");
    chkMostrarPercGiro->OnClick = [this](ui::TObject*) { chkMostrarPercGiroClick(); };
    y += 24;
    gbGiro = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbGiro", 8, y, 300, 54, "Percentual de giro");
    ui::Place<ui::TLabel>(gbGiro, this, "lblTipoCalculoGiro", 10, 8, 90, 13, "Tipo de cálculo:");
    cbTipoCalculoGiro = ui::Place<ui::TComboBox>(gbGiro, this, "cbTipoCalculoGiro", 104, 4, 180, 21);
    cbTipoCalculoGiro->SetStyle(ui::csDropDownList);
    // The position is what gets stored and handed to the report: 0 for outputs, 1 for sales.
    // Swapping the items would change the meaning of values already stored.
    for (const char* i : {"Por Saídas", "Por Vendas"}) cbTipoCalculoGiro->Items().Add(i);
    y += 62;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblRelatorio", 8, y + 3, 60, 13, "Relatório:");
    CBRelatorio = ui::Place<ui::TComboBox>(SbSelecao, this, "CBRelatorio", 72, y, 300, 21);
    CBRelatorio->SetStyle(ui::csDropDownList);
    for (const char* i : {"Listagem", "Por Seção/Tamanho - Completo", "Por Seção/Tamanho - Simplificado",
                          "Por Fornecedor - Completo", "Por Fornecedor - Simplificado",
                          "Por Coleção/Fornecedor - Completo", "Por Coleção/Fornecedor - Simplificado",
                          "Simplificado - Por Seção", "Simplificado - Por Tipo",
                          "Divergência de Estoque - Por Seção"})
        CBRelatorio->Items().Add(i);
    CBRelatorio->OnChange = [this](ui::TObject*) { CBRelatorioChange(); };
    y += 28;
    chkUsarCustoAtual = caixaMov(*this, "chkUsarCustoAtual", 8, y, "Usar custo atual");
    chkUsarCustoAtual->OnClick = [this](ui::TObject*) { AtualizarOpcoesDivergencia(); };
    y += 21;
    chkConsiderarDivergenciaValor = caixaMov(*this, "chkConsiderarDivergenciaValor", 8, y, "Considerar divergência de valor");
    // Has to come last: it touches the controls created above, down to the two divergence boxes,
    // which would still be null any earlier.
    NovaSelecao();
}

void TFormSEMovProdutos::CBRelatorioChange() {
    const int v = CBRelatorio->ItemIndex();
    // The list of excluded sections is offered for the two simplified variants alone. With no
    // variant chosen the index is -1 and it stays off.
    FrameSecao->SetPermitirExclusao(v == 7 || v == 8);
    AtualizarOpcoesDivergencia();
}

// Settles the two boxes that depend on other choices. It is called from the variant and from the
// clicks on chkDiferenca and chkUsarCustoAtual, because the last option depends on all three.
void TFormSEMovProdutos::AtualizarOpcoesDivergencia() {
    const bool divergencia = CBRelatorio->ItemIndex() == VarianteDivergenciaMov;
    chkUsarCustoAtual->SetEnabled(divergencia);
    // Cleared before the next line reads it. A disabled box left ticked would still be passed on
    // by executarModelo.
    if (!divergencia) chkUsarCustoAtual->SetChecked(false);
    // With variant 9 and "diferença" ticked the option opens; ticking the current cost closes it
    // again and the line below unticks it.
    chkConsiderarDivergenciaValor->SetEnabled(chkDiferenca->Checked() && divergencia && !chkUsarCustoAtual->Checked());
    if (!chkConsiderarDivergenciaValor->Enabled()) chkConsiderarDivergenciaValor->SetChecked(false);
}

// Disabling the combo keeps its index, which still goes to the report and is still stored after a
// run.
void TFormSEMovProdutos::chkMostrarPercGiroClick() { cbTipoCalculoGiro->SetEnabled(chkMostrarPercGiro->Checked()); }

// Stored at the click, unlike the turnover options, which wait for a completed run.
void TFormSEMovProdutos::chkMostrarProdutosSemMovimentacaoClick() {
    GravarConfiguracao(ChaveSemMovimentoMov, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarProdutosSemMovimentacao)),
                       nullptr, false, rtl::Variant(1));
}

// Empties the filters and reads the stored choices again, both when the window opens and after a
// run.
void TFormSEMovProdutos::NovaSelecao() {
    frameFiltroData->Limpar();
    FrameProdutos->Limpar();
    FrameSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    FrameFiltroColecaoIniFin1->Limpar();
    chkDiferenca->SetChecked(false);
    {
        // Restoring the stored state writes nothing back.
        auto clique = std::move(chkMostrarProdutosSemMovimentacao->OnClick);
        chkMostrarProdutosSemMovimentacao->SetChecked(LerConfiguracaoBool(ChaveSemMovimentoMov, true, true));
        // Without giving the handler back, later clicks on the box would no longer be stored.
        chkMostrarProdutosSemMovimentacao->OnClick = std::move(clique);
    }
    chkInativos->SetChecked(false);
    chkServicos->SetChecked(false);
    chkMostrarPercGiro->SetChecked(LerConfiguracaoBool(ChaveMostrarGiroMov, false, true));
    const int tipo = LerConfiguracaoInt(ChaveTipoGiroMov, 0, true);
    // A stored value outside the items falls back to the first: with two items, 2 or -1 becomes 0.
    cbTipoCalculoGiro->SetItemIndex(tipo >= 0 && tipo < cbTipoCalculoGiro->Items().Count() ? tipo : 0);
    // Called outright so that the combo matches the box even if loading the setting left its state
    // as it was.
    chkMostrarPercGiroClick();
    // A stored index beyond the items leaves no variant chosen.
    const int v = GetIniFile().ReadInteger(Name(), "CBRelatorio", 0);
    CBRelatorio->SetItemIndex(v >= 0 && v < CBRelatorio->Items().Count() ? v : -1);
    // Brings the exclusion list and the divergence boxes in line with the index just restored.
    CBRelatorioChange();
    TFormMSelecRel::NovaSelecao();
    frameFiltroData->SetFocus();
}

std::string TFormSEMovProdutos::TituloLayout() const {
    std::string t = "Movimentação de produtos - " + CBRelatorio->Text();
    // The period needs both dates; with a single one the title leaves it out.
    if (FDataInicial != 0 && FDataFinal != 0)
        t += " - " + rtl::DateToStr(FDataInicial) + " a " + rtl::DateToStr(FDataFinal);
    const std::string ini = FrameFiltroColecaoIniFin1->GetColecaoInicial(),
                      fim = FrameFiltroColecaoIniFin1->GetColecaoFinal();
    // One end is enough here: with "VERAO" as the initial collection alone, the title ends in
    // "Coleção: VERAO a ".
    if (!ini.empty() || !fim.empty()) t += rtl::Format(" - Coleção: %s a %s", {ini, fim});
    return t;
}

// Expects v from 0 to 6, without checking it, and the dates already validated. The caller owns the
// returned form and frees it.
TFormREMovProdutos* TFormSEMovProdutos::CriarLayout(int v) {
    auto* r = ui::New<TFormREMovProdutos>(this);
    try {
        r->FApenasDiferenca = chkDiferenca->Checked();
        r->FMostrarGiro = chkMostrarPercGiro->Checked();
        r->SetMostrarSemMovimento(chkMostrarProdutosSemMovimentacao->Checked());
        r->SetTipoCalculoGiro(cbTipoCalculoGiro->ItemIndex());
        r->SetParamValor("DATAINI", db::TFieldType::ftDate, rtl::Variant::FromDate(FDataInicial));
        r->SetParamValor("DATAFIN", db::TFieldType::ftDate, rtl::Variant::FromDate(FDataFinal));
        r->SetParamInteger("SECAO", FSecao);
        r->SetParamInteger("FORNECEDOR", FFornecedor);
        r->SetParamString("COLECAOINI", FrameFiltroColecaoIniFin1->GetColecaoInicial());
        r->SetParamString("COLECAOFIN", FrameFiltroColecaoIniFin1->GetColecaoFinal());
        r->SetParamString("LISTA_PRODUTOS", ListaParametro(FProdutos));
        // The layout's query takes these flags as "S" or "N", while the templates receive the
        // value of Marcado.
        r->SetParamString("INATIVOS", chkInativos->Checked() ? "S" : "N");
        r->SetParamString("SERVICOS", chkServicos->Checked() ? "S" : "N");
        const TVarianteLayoutMov& variante = VariantesLayoutMov[v];
        r->SetOrdem(variante.Ordem);
        for (const char* g : variante.Grupos) r->HabilitarGrupo(g);
        r->FDetalhe = variante.Detalhe;
        r->FLinhaRodape = v == 2;
        r->SetTitulo(TituloLayout());
    } catch (...) {
        // The caller has no pointer yet, so a failure while filling the parameters must free the
        // form here.
        ui::Free(r);
        throw;
    }
    return r;
}

// Runs variants 7 to 9 with one common set of parameters, whatever the template.
void TFormSEMovProdutos::executarModelo(ui::TObject* Sender, int v) {
    // The list is asked for only while exclusion is permitted; variant 9 therefore sends an empty
    // one.
    std::vector<std::string> exclusao = FrameSecao->PermitirExclusao() ? FrameSecao->ListaExclusao()
                                                                        : std::vector<std::string>{};
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "LISTA_EXCLUSAO_SECAO", rtl::Variant(ListaParametro(exclusao)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FFornecedor));
    AdicionarParametro(p, "COLECAO_INICIAL", rtl::Variant(FrameFiltroColecaoIniFin1->GetColecaoInicial()));
    AdicionarParametro(p, "COLECAO_FINAL", rtl::Variant(FrameFiltroColecaoIniFin1->GetColecaoFinal()));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", rtl::Variant(Marcado(chkInativos)));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkServicos)));
    // Variants 7 and 8 share a template and differ by these two flags: 7 sends 1 and 0, 8 sends 0
    // and 1.
    AdicionarParametro(p, "ORDENAR_SECAO", rtl::Variant(v == 7 || v == 9 ? 1 : 0));
    AdicionarParametro(p, "ORDENAR_TIPO", rtl::Variant(v == 8 ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_SEM_MOVIMENTO", rtl::Variant(Marcado(chkMostrarProdutosSemMovimentacao)));
    AdicionarParametro(p, "TIPO_CALCULO_GIRO", rtl::Variant(cbTipoCalculoGiro->ItemIndex()));
    AdicionarParametro(p, "MOSTRAR_GIRO", rtl::Variant(Marcado(chkMostrarPercGiro)));
    AdicionarParametro(p, "MOSTRAR_APENAS_DIFERENCA", rtl::Variant(Marcado(chkDiferenca)));
    AdicionarParametro(p, "CONSIDERAR_DIVERGENCIA_VALOR", rtl::Variant(Marcado(chkConsiderarDivergenciaValor)));
    AdicionarParametro(p, "USAR_CUSTO_ATUAL", rtl::Variant(Marcado(chkUsarCustoAtual)));
    ExecutarRelatorio(Sender, v == VarianteDivergenciaMov ? "MovProdutos2" : "MovProdutos1", p);
}

// An invalid period ends the method at once, and an exception from the run leaves it before
// anything is stored.
void TFormSEMovProdutos::VisualizaImprime(ui::TObject* Sender) {
    // Empty dates stay 0: an open period.
    if (!frameFiltroData->Validar(false, true)) return;
    const int v = CBRelatorio->ItemIndex();
    if (v >= 0 && v < VariantesComLayoutMov) {
        // The layout is created inside the callback, while the filters are still filled; the base
        // call at the end empties them.
        ExecutarRelatorio(Sender, [&](bool visualizar) {
            TFormREMovProdutos* r = CriarLayout(v);
            try {
                // An empty result still prints, its totals at zero.
                r->Executar(visualizar, true);
            } catch (...) {
                ui::Free(r);
                throw;
            }
            ui::Free(r);
        });
    } else if (v >= VariantesComLayoutMov) {
        executarModelo(Sender, v);
    }
    // From here on the run has succeeded or there was nothing to run; the choices are stored in
    // both cases.
    GravarConfiguracao(ChaveTipoGiroMov, TipoConfigInteiro, rtl::Variant(cbTipoCalculoGiro->ItemIndex()), nullptr,
                       false, rtl::Variant(0));
    GravarConfiguracao(ChaveMostrarGiroMov, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarPercGiro)), nullptr, false,
                       rtl::Variant(0));
    rtl::TCustomIniFile& ini = GetIniFile();
    // An index of -1 is written as well, and NovaSelecao reads it back as no variant chosen.
    ini.WriteInteger(Name(), "CBRelatorio", v);
    ini.UpdateFile();
    // Last, because it resets the window: the filters and the turnover options must have been used
    // by now.
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
