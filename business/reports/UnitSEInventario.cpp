/*
 * Builds the selection window of the inventory report, keeps its dependent options consistent and
 * turns the choices into a run. The filter frames are bound to fields of the form;
 * ParametrosRelatorio gathers those fields and the controls for the template, while executarAntigo
 * hands the choices to the old report form. The click handlers disable and clear options that do
 * not go together, and NovaSelecao calls them after loading the stored values, because they
 * correct what was loaded. VisualizaImprime checks the dates, runs one of the two layouts and
 * afterwards stores the choices that the next selection reads back.
 */
#include "business/reports/UnitSEInventario.h"

#include <optional>

#include "business/products/TiposProduto.h"
#include "business/products/filtroSecao.h"
#include "business/reports/UnitREInventario.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// Choices are stored under these keys and read back by NovaSelecao, so changing the spelling of
// one loses the value already saved under it.
constexpr const char* ChaveUsoConsumo = "relatorios.inventario.mostrar_uso_consumo";
constexpr const char* ChaveAtivoImobilizado = "relatorios.inventario.mostrar_ativo_imobilizado";
constexpr const char* ChaveSeriacao = "relatorios.inventario.mostrar_detalhes_seriacao";
constexpr const char* ChaveOrigemValor = "sped.inventario.origem_valor";
constexpr const char* ChaveCustoAtual = "sped.inventario.usar_custo_atual";
constexpr const char* SecaoInventario = "TFormSEInventario";
constexpr const char* ChaveModeloAntigo = "relatorios.inventario.usar_modelo_antigo";
// The position of "Custo médio" in the rgPreco list filled by the constructor; the two must change
// together.
constexpr int CustoMedio = 2;

// The box sits on the scrolling selection area but is owned by the form, which frees it.
ui::TCheckBox* caixaInv(TFormMSelecRel& f, const char* nome, int x, int y, const char* texto, int largura = 300) {
    return ui::Place<ui::TCheckBox>(f.SbSelecao, &f, nome, x, y, largura, 17, texto);
}

// The product type's value at a position of the type list (7 use and
// consumption, 8 fixed asset, 9 service).
int tipo(int posicao) { return ValorDoTipoProduto(posicao); }

// SimpleRoundTo(valor): two decimals, halves away from zero.
std::optional<rtl::Variant> arredondar(const std::string& nome, const std::vector<rtl::Variant>& args) {
    // The name is compared without regard to case. Another name, or a call without arguments,
    // gives nullopt, so this function yields no value for it.
    if (rtl::UpperCase(nome) != "SIMPLEROUNDTO" || args.empty()) return std::nullopt;
    // The scale is fixed at two decimals and arguments after the first are not read: 1234.567
    // gives 1234.57.
    return rtl::Variant(rtl::SimpleRoundTo(args[0].AsDouble(), -2));
}

}  // namespace

// Places the controls from top to bottom with y as the running position, wires the handlers and
// ends by loading the first selection. The order of creation matters for the handlers, which use
// several controls at once and need them all to exist.
TFormSEInventario::TFormSEInventario(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEInventario");
    SetCaption("Inventário - Seleção");
    SetClientWidth(790);
    SetClientHeight(680);
    int y = 8;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    // The frame receives the address of the form's list, and ParametrosRelatorio and
    // executarAntigo read the list from that field, not from the frame. The section, supplier and
    // last sale frames below are bound in the same way.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameFiltroSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "FrameFiltroSecao", 8, y);
    FrameFiltroSecao->SetVariavel(&FSecao);
    y += FrameFiltroSecao->Height() + 4;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 4;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblLocacao", 8, y + 3, 60, 13, "Locação:");
    frameFiltroLocacaoIni = ColocarFrame<TframeFiltroCampo>(SbSelecao, this, "frameFiltroLocacaoIni", 70, y);
    // Both location frames work on the same column and have no bound field; their text is read and
    // trimmed when the report is run.
    frameFiltroLocacaoIni->Inicializar("Inicial", "PRODUTOS", "LOCACAO", 0);
    frameFiltroLocacaoFin = ColocarFrame<TframeFiltroCampo>(SbSelecao, this, "frameFiltroLocacaoFin", 300, y);
    frameFiltroLocacaoFin->Inicializar("Final", "PRODUTOS", "LOCACAO", 0);
    y += frameFiltroLocacaoIni->Height() + 4;
    FrameUltVenda = ColocarFrame<TframeFiltroDataIniFinH>(SbSelecao, this, "FrameUltVenda", 8, y);
    FrameUltVenda->SetCaption("Últ. venda");
    FrameUltVenda->DataInicial = &FUltVendaIni;
    FrameUltVenda->DataFinal = &FUltVendaFin;
    y += FrameUltVenda->Height() + 6;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblDataEstoque", 8, y + 3, 80, 13, "Data estoque:");
    edDataEstoque = ui::Place<TEdicaoData>(SbSelecao, this, "edDataEstoque", 92, y, 90, 21);
    y += 28;
    rgOrdenacao = ui::Place<ui::TRadioGroup>(SbSelecao, this, "rgOrdenacao", 8, y, 300, 44, "Ordenação");
    // The position in this list is what the report receives as ORDENACAO: 0 description, 1 code, 2
    // reference. A new order of the items would change the meaning of the number.
    for (const char* i : {"Descrição", "Código", "Referência"}) rgOrdenacao->Items().Add(i);
    rgOrdenacao->SetColumns(3);
    rgPreco = ui::Place<ui::TRadioGroup>(SbSelecao, this, "rgPreco", 316, y, 344, 60, "Preço a mostrar");
    // The position is sent as PRECO and also stored in the settings, so moving an item would make
    // saved choices point to another price. New items also need the range check in NovaSelecao
    // widened.
    for (const char* i : {"Compra", "Custo de reposição", "Custo médio", "Custo gerencial"}) rgPreco->Items().Add(i);
    rgPreco->SetColumns(2);
    rgPreco->OnClick = [this](ui::TObject*) { rgPrecoClick(); };
    y += 66;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblImpostoCST", 8, y + 3, 50, 13, "Imposto:");
    cbImpostoCST = ui::Place<ui::TComboBox>(SbSelecao, this, "cbImpostoCST", 62, y, 120, 21);
    cbImpostoCST->SetStyle(ui::csDropDownList);
    // The first item stands for no tax; ParametrosRelatorio subtracts one, so "(nenhum)" is sent
    // as -1, ICMS as 0 and CSOSN as 4.
    for (const char* i : {"(nenhum)", "ICMS", "IPI", "PIS", "COFINS", "CSOSN"}) cbImpostoCST->Items().Add(i);
    cbImpostoCST->OnChange = [this](ui::TObject*) { AtualizarCST(); };
    ui::Place<ui::TLabel>(SbSelecao, this, "lblCodCST", 194, y + 3, 30, 13, "CST:");
    edCodCST = ui::Place<ui::TEdit>(SbSelecao, this, "edCodCST", 228, y, 50, 21);
    edCodCST->SetMaxLength(3);
    chkAgruparCST = caixaInv(*this, "chkAgruparCST", 316, y + 2, "Agrupar por CST", 200);
    y += 30;
    // Remembers the top of the check boxes, where the right-hand column starts again after the
    // left one is placed.
    const int y0 = y;
    chkUsarCustoAtual = caixaInv(*this, "chkUsarCustoAtual", 8, y, "Usar preço atual do item");
    chkAgruparSecao = caixaInv(*this, "chkAgruparSecao", 8, y += 21, "Agrupar por seção");
    chkAgruparLocacao = caixaInv(*this, "chkAgruparLocacao", 8, y += 21, "Agrupar por locação");
    chkConferencia = caixaInv(*this, "chkConferencia", 8, y += 21, "Conferência de estoque");
    chkConferencia->OnClick = [this](ui::TObject*) { chkConferenciaClick(); };
    // Set in by 16 pixels because it depends on the box above: chkConferenciaClick enables it for
    // a stock check alone.
    chkMostrarEstoqueAtual = caixaInv(*this, "chkMostrarEstoqueAtual", 24, y += 21, "Mostrar estoque atual", 284);
    chkIgnorarInativos = caixaInv(*this, "chkIgnorarInativos", 8, y += 21, "Não mostrar itens inativos");
    chkIgnorarInativos->OnClick = [this](ui::TObject*) { AtualizarInativos(); };
    y = y0;
    chkMostrarZeradoNegativo =
        caixaInv(*this, "chkMostrarZeradoNegativo", 316, y, "Mostrar itens com estoque zerado/negativo", 344);
    chkMostrarZeradoNegativo->OnClick = [this](ui::TObject*) { AtualizarInativos(); };
    chkMostrarZeradoNegativoInativo = caixaInv(*this, "chkMostrarZeradoNegativoInativo", 316, y += 21,
                                               "Mostrar itens com estoque zerado/negativo inativos", 344);
    chkMostrarUsoConsumo = caixaInv(*this, "chkMostrarUsoConsumo", 316, y += 21, "Mostrar material de uso e consumo", 344);
    chkMostrarAtivoImobilizado =
        caixaInv(*this, "chkMostrarAtivoImobilizado", 316, y += 21, "Mostrar ativo imobilizado", 344);
    chkMostrarDetalhesSeriacao =
        caixaInv(*this, "chkMostrarDetalhesSeriacao", 316, y += 21, "Mostrar detalhes de seriação", 344);
    // The left column is the longer, with six boxes 21 apart; the last starts at y0 + 105 and ends
    // at y0 + 122, so the group at y0 + 134 clears it.
    y = y0 + 6 * 21 + 8;
    auto* gb = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbCasasDecimais", 8, y, 344, 50, "Casas decimais");
    ui::Place<ui::TLabel>(gb, this, "lblCasasDecimaisQtd", 10, 8, 70, 13, "Quantidade:");
    edCasasDecimaisQtd = ui::Place<ui::TSpinEdit>(gb, this, "edCasasDecimaisQtd", 84, 4, 50, 21);
    edCasasDecimaisQtd->SetMinValue(0);
    edCasasDecimaisQtd->SetMaxValue(4);
    ui::Place<ui::TLabel>(gb, this, "lblCasasDecimaisValorUnit", 150, 8, 84, 13, "Valor unitário:");
    edCasasDecimaisValorUnit = ui::Place<ui::TSpinEdit>(gb, this, "edCasasDecimaisValorUnit", 238, 4, 50, 21);
    edCasasDecimaisValorUnit->SetMinValue(2);
    edCasasDecimaisValorUnit->SetMaxValue(4);
    chkUsarModeloAntigo = caixaInv(*this, "chkUsarModeloAntigo", 370, y + 16, "Usar modelo antigo", 200);
    // The box appears when the setting allows the old layouts. While it is hidden, ModeloAntigo
    // answers false and NovaSelecao does not load its stored value.
    chkUsarModeloAntigo->SetVisible(LerConfiguracaoBool("relatorios.habilitar_modelos_antigos", false, true));
    // This choice is saved at the click itself, while the other stored options wait until a report
    // has been run.
    chkUsarModeloAntigo->OnClick = [this](ui::TObject*) {
        GravarConfiguracao(ChaveModeloAntigo, TipoConfigBooleano, rtl::Variant(Marcado(chkUsarModeloAntigo)), nullptr,
                           false, rtl::Variant(0));
        chkUsarModeloAntigoClick();
    };
    // Must stay last, since it fills and reads all the controls created above. Called from the
    // constructor, it runs this class's version even if a derived class overrides it.
    NovaSelecao();
}

// A stock check is made on the store's current day, with zero and negative items included and no
// choice of price, so these controls are set and then locked. Leaving the mode unlocks them but
// does not bring back the earlier date or tick.
void TFormSEInventario::chkConferenciaClick() {
    const bool conferencia = chkConferencia->Checked();
    chkMostrarEstoqueAtual->SetEnabled(conferencia);
    if (!conferencia) chkMostrarEstoqueAtual->SetChecked(false);
    edDataEstoque->SetEnabled(!conferencia);
    if (conferencia) {
        edDataEstoque->SetData(DiaLoja(GetBancoDados()));
        chkMostrarZeradoNegativo->SetChecked(true);
    }
    chkMostrarZeradoNegativo->SetEnabled(!conferencia);
    rgPreco->SetEnabled(!conferencia);
    // Called explicitly because the tick on zero and negative items may just have changed, and the
    // box for inactive ones depends on it.
    AtualizarInativos();
}

// Inactive items with zero or negative stock can be asked for when such stock is shown and
// inactive items are not left out. In the other cases the box is disabled and cleared, so that no
// hidden tick reaches the report.
void TFormSEInventario::AtualizarInativos() {
    chkMostrarZeradoNegativoInativo->SetEnabled(chkMostrarZeradoNegativo->Checked() && !chkIgnorarInativos->Checked());
    if (!chkMostrarZeradoNegativoInativo->Enabled()) chkMostrarZeradoNegativoInativo->SetChecked(false);
}

// The average cost rules out the item's current price, so that option is cleared as well as
// disabled. With the other three prices it becomes available again, but unticked if it had been
// cleared.
void TFormSEInventario::rgPrecoClick() {
    const bool medio = rgPreco->ItemIndex() == CustoMedio;
    chkUsarCustoAtual->SetEnabled(!medio);
    if (medio) chkUsarCustoAtual->SetChecked(false);
}

// Both conditions count: a ticked box that is not visible does not select the old layout.
bool TFormSEInventario::ModeloAntigo() const {
    return chkUsarModeloAntigo->Visible() && chkUsarModeloAntigo->Checked();
}

// Derives the state of the tax controls from the layout and the chosen tax. The old layout fixes
// ICMS, locks the CST code and allows grouping; the new one needs a tax before the code or the
// grouping can be used.
void TFormSEInventario::AtualizarCST() {
    const bool antigo = ModeloAntigo();
    // The old layout groups by the ICMS rule only.
    cbImpostoCST->SetEnabled(!antigo);
    // Has to come before the tax is read below, so that the old layout counts as having one. Going
    // back to the new layout leaves ICMS selected, as nothing restores the earlier tax.
    if (antigo) cbImpostoCST->SetItemIndex(1);
    const bool imposto = cbImpostoCST->ItemIndex() > 0;
    edCodCST->SetEnabled(imposto && !antigo);
    chkAgruparCST->SetEnabled(antigo || imposto);
    if (!chkAgruparCST->Enabled()) chkAgruparCST->SetChecked(false);
}

// The last sale period, the exclusion of inactive items and the serial details are not passed on
// by executarAntigo, so the old layout clears and disables them instead of letting them seem to
// take effect.
void TFormSEInventario::chkUsarModeloAntigoClick() {
    AtualizarCST();
    const bool antigo = ModeloAntigo();
    FrameUltVenda->SetEnabled(!antigo);
    if (antigo) FrameUltVenda->Limpar();
    for (ui::TCheckBox* c : {chkIgnorarInativos, chkMostrarDetalhesSeriacao}) {
        c->SetEnabled(!antigo);
        if (antigo) c->SetChecked(false);
    }
}

void TFormSEInventario::NovaSelecao() {
    FrameProdutos->Limpar();
    FrameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    frameFiltroLocacaoIni->Limpar();
    frameFiltroLocacaoFin->Limpar();
    edDataEstoque->SetData(DiaLoja(GetBancoDados()));
    rgOrdenacao->SetItemIndex(0);
    const int preco = LerConfiguracaoInt(ChaveOrigemValor, 1, true);
    // A stored number outside the list falls back to 1, replacement cost: 7 or -1 would otherwise
    // select no valid item.
    rgPreco->SetItemIndex(preco >= 0 && preco <= 3 ? preco : 1);
    chkUsarCustoAtual->SetChecked(LerConfiguracaoBool(ChaveCustoAtual, false, true));
    // Comes after both values are loaded: with the average cost stored, it clears a current price
    // option that was stored as ticked.
    rgPrecoClick();
    chkAgruparSecao->SetChecked(false);
    chkAgruparLocacao->SetChecked(false);
    chkConferencia->SetChecked(false);
    chkMostrarEstoqueAtual->SetChecked(false);
    chkIgnorarInativos->SetChecked(false);
    chkMostrarZeradoNegativo->SetChecked(false);
    chkMostrarZeradoNegativoInativo->SetChecked(false);
    // Called once the boxes it governs are reset, so that their enabled state matches an unticked
    // stock check.
    chkConferenciaClick();
    chkMostrarUsoConsumo->SetChecked(LerConfiguracaoBool(ChaveUsoConsumo, false, true));
    chkMostrarAtivoImobilizado->SetChecked(LerConfiguracaoBool(ChaveAtivoImobilizado, false, true));
    chkMostrarDetalhesSeriacao->SetChecked(LerConfiguracaoBool(ChaveSeriacao, false, true));
    rtl::TCustomIniFile& ini = GetIniFile();
    // The decimal places live in the ini file, not in the settings used for the other options;
    // without an entry they are 3 for quantities and 2 for unit values.
    edCasasDecimaisQtd->SetValue(ini.ReadInteger(SecaoInventario, "edCasasDecimaisQtd", 3));
    edCasasDecimaisValorUnit->SetValue(ini.ReadInteger(SecaoInventario, "edCasasDecimaisValorUnit", 2));
    // Applies when nothing is selected yet, as on the first call. A tax chosen earlier is kept for
    // the new selection.
    if (cbImpostoCST->ItemIndex() < 0) cbImpostoCST->SetItemIndex(0);
    if (chkUsarModeloAntigo->Visible()) {
        chkUsarModeloAntigo->SetChecked(LerConfiguracaoBool(ChaveModeloAntigo, false, true));
        // Must follow the loading of the serial details option above, because the old layout
        // clears it again.
        chkUsarModeloAntigoClick();
    }
    // Needed on its own for the case where the old layout's box is hidden and the block above is
    // skipped.
    AtualizarCST();
    TFormMSelecRel::NovaSelecao();
    FrameProdutos->SetFocus();
}

// Collects the choices under the names by which the template asks for them. The section, supplier,
// last sale dates and products come from the bound fields, so VisualizaImprime validates the
// period before calling this.
TParametroArray TFormSEInventario::ParametrosRelatorio() const {
    TParametroArray p;
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FFornecedor));
    AdicionarParametro(p, "ULTVENDA_INICIAL", rtl::Variant::FromDate(FUltVendaIni));
    AdicionarParametro(p, "ULTVENDA_FINAL", rtl::Variant::FromDate(FUltVendaFin));
    AdicionarParametro(p, "LOCACAO_INICIAL", rtl::Variant(rtl::Trim(frameFiltroLocacaoIni->Text())));
    AdicionarParametro(p, "LOCACAO_FINAL", rtl::Variant(rtl::Trim(frameFiltroLocacaoFin->Text())));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "DATA_ESTOQUE", rtl::Variant::FromDate(edDataEstoque->Data()));
    AdicionarParametro(p, "IGNORAR_INATIVOS", rtl::Variant(Marcado(chkIgnorarInativos)));
    AdicionarParametro(p, "SEM_ESTOQUE", rtl::Variant(Marcado(chkMostrarZeradoNegativo)));
    AdicionarParametro(p, "SEM_ESTOQUE_INATIVO", rtl::Variant(Marcado(chkMostrarZeradoNegativoInativo)));
    AdicionarParametro(p, "PRECO", rtl::Variant(rgPreco->ItemIndex()));
    AdicionarParametro(p, "IMPOSTO", rtl::Variant(cbImpostoCST->ItemIndex() - 1));
    AdicionarParametro(p, "CST", rtl::Variant(rtl::Trim(edCodCST->Text())));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_LOCACAO", rtl::Variant(Marcado(chkAgruparLocacao)));
    AdicionarParametro(p, "AGRUPAR_CST", rtl::Variant(Marcado(chkAgruparCST)));
    AdicionarParametro(p, "MOSTRAR_USO_CONSUMO", rtl::Variant(Marcado(chkMostrarUsoConsumo)));
    AdicionarParametro(p, "MOSTRAR_ATIVO_IMOBILIZADO", rtl::Variant(Marcado(chkMostrarAtivoImobilizado)));
    AdicionarParametro(p, "MOSTRAR_DETALHE_SERIACAO", rtl::Variant(Marcado(chkMostrarDetalhesSeriacao)));
    // The types go as the values behind the list positions, so the template receives them as
    // parameters and need not hold them itself.
    AdicionarParametro(p, "TIPO_MATERIAL_USO_CONSUMO", rtl::Variant(tipo(7)));
    AdicionarParametro(p, "TIPO_ATIVO_IMOBILIZADO", rtl::Variant(tipo(8)));
    AdicionarParametro(p, "TIPO_SERVICO", rtl::Variant(tipo(9)));
    AdicionarParametro(p, "USAR_CUSTO_ATUAL", rtl::Variant(Marcado(chkUsarCustoAtual)));
    AdicionarParametro(p, "CONFERENCIA", rtl::Variant(Marcado(chkConferencia)));
    // Outside a stock check the box is unticked and disabled, yet the stock has to be printed, so
    // 1 is sent. In a stock check the box decides, which allows a sheet without the figures.
    AdicionarParametro(p, "MOSTRAR_ESTOQUE_ATUAL",
                       rtl::Variant(chkConferencia->Checked() ? Marcado(chkMostrarEstoqueAtual) : 1));
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(rgOrdenacao->ItemIndex()));
    AdicionarParametro(p, "CASAS_DECIMAIS_QTD", rtl::Variant(edCasasDecimaisQtd->Value()));
    AdicionarParametro(p, "CASAS_DECIMAIS_VALOR_UNIT", rtl::Variant(edCasasDecimaisValorUnit->Value()));
    return p;
}

// Runs the old report form with the same choices, passed partly as fields and setters and partly
// as query parameters. The form is freed on both paths, and an error is thrown again so that the
// caller does not go on to save the choices.
void TFormSEInventario::executarAntigo(bool visualizar) {
    auto* r = ui::New<TFormREInventario>(this);
    try {
        r->FConferencia = chkConferencia->Checked();
        r->FMostrarEstoqueAtual = chkMostrarEstoqueAtual->Checked();
        r->FDataEstoque = edDataEstoque->Data();
        r->FMostrarZeradoNegativo = chkMostrarZeradoNegativo->Checked();
        r->FMostrarZeradoNegativoInativo = chkMostrarZeradoNegativoInativo->Checked();
        r->FPreco = rgPreco->ItemIndex();
        r->SetAgruparLocacao(chkAgruparLocacao->Checked());
        r->SetAgruparCST(chkAgruparCST->Checked());
        r->SetAgruparSecao(chkAgruparSecao->Checked());
        r->SetOrdenacao(rgOrdenacao->ItemIndex());
        const std::string locIni = rtl::Trim(frameFiltroLocacaoIni->Text()), locFin = rtl::Trim(frameFiltroLocacaoFin->Text());
        r->SetParamInteger("SECAO", FSecao);
        r->SetParamInteger("FORNECEDOR", FFornecedor);
        r->SetParamString("LOCACAO_INICIAL", locIni);
        // A flag goes with each location to tell an empty limit from a given one: with "A1" and an
        // empty final location the flags are 1 and 0.
        r->SetParamInteger("temLOCACAO_INICIAL", locIni.empty() ? 0 : 1);
        r->SetParamString("LOCACAO_FINAL", locFin);
        r->SetParamInteger("temLOCACAO_FINAL", locFin.empty() ? 0 : 1);
        r->SetParamInteger("MOSTRAR_USO_CONSUMO", Marcado(chkMostrarUsoConsumo));
        r->SetParamInteger("MOSTRAR_ATIVO_IMOBILIZADO", Marcado(chkMostrarAtivoImobilizado));
        r->SetParamValor("DATA_ESTOQUE", db::TFieldType::ftDate, rtl::Variant::FromDate(edDataEstoque->Data()));
        r->SetParamInteger("USAR_CUSTO_ATUAL", Marcado(chkUsarCustoAtual));
        // The products listed are values matched one by one.
        r->SetParamString("LISTA_PRODUTOS", ListaParametro(FProdutos));
        r->Executar(visualizar, true);
    } catch (...) {
        ui::Free(r);
        throw;
    }
    ui::Free(r);
}

void TFormSEInventario::VisualizaImprime(ui::TObject* Sender) {
    const bool antigo = ModeloAntigo();
    // The old layout has this period cleared and disabled, so there is nothing to validate. In the
    // new one a refused period ends the run here, before anything is printed or stored.
    if (!antigo && !FrameUltVenda->Validar(true, true)) return;
    // A date of zero or less counts as not filled in. The focus moves before the exception leaves
    // the method, so the user lands on the field to correct.
    if (edDataEstoque->Data() <= 0) {
        edDataEstoque->SetFocus();
        throw rtl::Exception("Data do estoque inválida");
    }
    const TParametroArray p = ParametrosRelatorio();
    // The function captures the local variables by reference, so it must be used before this
    // method returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        if (antigo) {
            executarAntigo(visualizar);
            return;
        }
        TFuncaoArray funcoes;
        AdicionarFuncao(funcoes, "SimpleRoundTo", arredondar);
        // The handler is set before the run that needs it. It answers to its own name alone, so
        // other function names get no value from it.
        DMRelatorio().SetOnUserFunction(arredondar);
        DMRelatorio().ExecutarComFuncoes("Inventario1", p, funcoes, visualizar, 1, false, {});
    });
    // Reached when the run has ended without an exception, so a failed report leaves the stored
    // choices as they were. The last argument of these calls equals the default with which
    // NovaSelecao reads the same key: 1 for the price, 0 for the boxes.
    GravarConfiguracao(ChaveUsoConsumo, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarUsoConsumo)), nullptr, false,
                       rtl::Variant(0));
    GravarConfiguracao(ChaveAtivoImobilizado, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarAtivoImobilizado)),
                       nullptr, false, rtl::Variant(0));
    GravarConfiguracao(ChaveSeriacao, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarDetalhesSeriacao)), nullptr,
                       false, rtl::Variant(0));
    GravarConfiguracao(ChaveOrigemValor, TipoConfigInteiro, rtl::Variant(rgPreco->ItemIndex()), nullptr, false,
                       rtl::Variant(1));
    GravarConfiguracao(ChaveCustoAtual, TipoConfigInteiro, rtl::Variant(Marcado(chkUsarCustoAtual)), nullptr, false,
                       rtl::Variant(0));
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger(SecaoInventario, "edCasasDecimaisQtd", edCasasDecimaisQtd->Value());
    ini.WriteInteger(SecaoInventario, "edCasasDecimaisValorUnit", edCasasDecimaisValorUnit->Value());
    ini.UpdateFile();
    // The base method comes last, so nothing it does to the controls can alter the values just
    // stored.
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
