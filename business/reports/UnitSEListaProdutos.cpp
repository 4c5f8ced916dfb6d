/*
 * Builds the selection form of the product listing and turns its controls into the named
 * parameters of the "ListagemProdutos1" report. The constructor lays out the controls from top to
 * bottom, ties the filter frames to fields of the form and ends by applying the defaults through
 * NovaSelecao. VisualizaImprime validates the period, collects the parameters, runs the report and
 * then saves the chosen margin type, which NovaSelecao reads back from the INI file.
 */
#include "business/reports/UnitSEListaProdutos.h"

#include "business/products/filtroSecao.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// A margin typed with one decimal ("12,5" or "12,5%"); empty or unreadable
// while typing is 0 (the run refuses an unreadable one).

}  // namespace

TFormSEListaProdutos::TFormSEListaProdutos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // Set first because NovaSelecao, called at the end of this constructor, uses the name as its
    // INI section. Changing it would lose the stored margin type.
    SetName("FormSEListaProdutos");
    SetCaption("Listagem de produtos");
    SetClientWidth(640);
    SetClientHeight(520);
    FrameSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "FrameSecao", 8, 8);
    // The frame gets the address of the form's field and keeps the chosen code there;
    // VisualizaImprime reads FSecao, not the control. The supplier and period frames are tied in
    // the same way.
    FrameSecao->SetVariavel(&FSecao);
    // y is the running top edge. Frames add their own height, so a control put in between must
    // advance y as well or the rest will overlap it.
    int y = 8 + FrameSecao->Height() + 6;
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "FrameFornecedor", 8, y);
    FrameFornecedor->SetVariavel(&FFornecedor);
    y += FrameFornecedor->Height() + 6;
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, y);
    FramePeriodo->SetCaption("Ú&ltima compra");
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    y += FramePeriodo->Height() + 8;
    // Positions are relative to pai, so boxes inside a group start again near 0, while the form
    // stays the owner of them all.
    const auto caixa = [this](ui::TWinControl* pai, const char* nome, int x, int yy, int w, const char* texto) {
        return ui::Place<ui::TCheckBox>(pai, this, nome, x, yy, w, 17, texto);
    };
    chkComEstoque = caixa(SbSelecao, "chkComEstoque", 8, y, 300, "Listar apenas produtos com &estoque");
    y += 24;
    auto* gbSituacao = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbSituacao", 8, y, 170, 46, "&Situação");
    chkSituacaoAtivo = caixa(gbSituacao, "chkSituacaoAtivo", 8, 4, 70, "&Ativo");
    chkSituacaoInativo = caixa(gbSituacao, "chkSituacaoInativo", 84, 4, 80, "&Inativo");
    auto* gbTipo = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbTipo", 186, y, 190, 46, "Tipo");
    chkMostrarProdutos = caixa(gbTipo, "chkMostrarProdutos", 8, 4, 80, "&Produtos");
    chkMostrarServicos = caixa(gbTipo, "chkMostrarServicos", 94, 4, 90, "&Serviços");
    y += 54;
    auto* gbMargem = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbMargem", 8, y, 508, 100, "Margem de lucro");
    ui::Place<ui::TLabel>(gbMargem, this, "lblPercentual", 8, 7, 60, 13, "Per&centual:");
    edMargemInicial = ui::Numero(ui::Place<ui::TEditNumero>(gbMargem, this, "edMargemInicial", 76, 4, 70, 21), "Percentual");
    ui::Place<ui::TLabel>(gbMargem, this, "lblMargemA", 152, 7, 10, 13, "a");
    edMargemFinal = ui::Numero(ui::Place<ui::TEditNumero>(gbMargem, this, "edMargemFinal", 166, 4, 70, 21), "Percentual");
    // A product sold at a loss has a negative margin.
    edMargemInicial->AceitaNegativo = edMargemFinal->AceitaNegativo = true;
    // Both handlers use chkMLPos and chkMLNeg, which are created further down, so no text may be
    // set in these edits before then.
    edMargemInicial->OnChange = [this](ui::TObject*) { MargemChange(*edMargemInicial); };
    edMargemFinal->OnChange = [this](ui::TObject*) { MargemChange(*edMargemFinal); };
    ui::Place<ui::TLabel>(gbMargem, this, "lblExibir", 8, 35, 40, 13, "E&xibir:");
    cbTipoMLAExibir = ui::Place<ui::TComboBox>(gbMargem, this, "cbTipoMLAExibir", 76, 32, 290, 21);
    cbTipoMLAExibir->SetStyle(ui::csDropDownList);
    // The order is part of the data: the index 0, 1 or 2 is sent as TIPO_ML and stored in the INI
    // file. A new entry belongs at the end and needs the limit of 3 in NovaSelecao raised.
    for (const char* i : {"MLC - Margem de lucro sobre o custo", "MLV - Margem de lucro sobre a venda",
                          "MLL - Margem de lucro líquida"})
        cbTipoMLAExibir->Items().Add(i);
    chkOrdenarMargem = caixa(gbMargem, "chkOrdenarMargem", 8, 62, 260, "&Ordenar por margem de lucro");
    auto* gbRetorno = ui::Place<ui::TGroupBox>(gbMargem, this, "gbRetorno", 374, 0, 126, 80, "Relação de retorno");
    chkMLPos = caixa(gbRetorno, "chkMLPos", 8, 2, 110, "Posi&tiva");
    chkMLNeg = caixa(gbRetorno, "chkMLNeg", 8, 22, 110, "&Negativa");
    chkMLZer = caixa(gbRetorno, "chkMLZer", 8, 42, 110, "&Zerada");
    y += 108;
    FrameInsumo = ColocarFrame<TframeFiltroProduto>(SbSelecao, this, "FrameInsumo", 8, y);
    FrameInsumo->SetCaption("Insumo");
    y += FrameInsumo->Height() + 6;
    chkMostrarInsumos = caixa(SbSelecao, "chkMostrarInsumos", 8, y, 200, "Mostrar insumos");
    // Comes last because it touches controls from every group above.
    NovaSelecao();
}

// Keeps the return boxes in step with the typed range: -5 ticks "Negativa" and 12,5 ticks
// "Positiva", since a bound on an unticked side would ask for products that the boxes exclude. It
// never unticks a box, and zero or text that can't be read yet changes nothing.
void TFormSEListaProdutos::MargemChange(ui::TEditNumero& Edit) {
    double v = 0;
    if (!Edit.Ler(v)) return;
    if (v < 0) chkMLNeg->SetChecked(true);
    if (v > 0) chkMLPos->SetChecked(true);
}

void TFormSEListaProdutos::NovaSelecao() {
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    FramePeriodo->Limpar();
    chkComEstoque->SetChecked(false);
    chkSituacaoAtivo->SetChecked(true);
    chkSituacaoInativo->SetChecked(false);
    chkMostrarProdutos->SetChecked(true);
    chkMostrarServicos->SetChecked(true);
    // If setting the text fires MargemChange, zero leaves the return boxes alone.
    edMargemInicial->SetText("0");
    edMargemFinal->SetText("0");
    const int tipo = GetIniFile().ReadInteger(Name(), "cbTipoMLAExibir", 0);
    // A stored index outside the list, such as -1 or 7, falls back to the first entry.
    cbTipoMLAExibir->SetItemIndex(tipo >= 0 && tipo < 3 ? tipo : 0);
    for (ui::TCheckBox* c : {chkMLPos, chkMLNeg, chkMLZer}) c->SetChecked(true);
    FrameInsumo->Limpar();
    chkMostrarInsumos->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    // The constructor also gets here, before the form is on screen, when the frame may not be able
    // to take the focus.
    if (FrameSecao->CanFocus()) FrameSecao->SetFocus();
}

void TFormSEListaProdutos::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    // Both margins are read before the report runs or anything is stored, so an error raised here
    // leaves no trace.
    const double inicial = NumeroDigitado(edMargemInicial), final = NumeroDigitado(edMargemFinal);
    TParametroArray p;
    // The report finds these values by name, so a name changed here must change in the template
    // too.
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FFornecedor));
    AdicionarParametro(p, "COM_ESTOQUE", rtl::Variant(Marcado(chkComEstoque)));
    AdicionarParametro(p, "MOSTRAR_PRODUTOS", rtl::Variant(Marcado(chkMostrarProdutos)));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkMostrarServicos)));
    // ItemIndex is -1 when nothing is selected; it is sent as 0, the first margin type.
    AdicionarParametro(p, "TIPO_ML", rtl::Variant(cbTipoMLAExibir->ItemIndex() < 0 ? 0 : cbTipoMLAExibir->ItemIndex()));
    AdicionarParametro(p, "MLPOS", rtl::Variant(Marcado(chkMLPos)));
    AdicionarParametro(p, "MLNEG", rtl::Variant(Marcado(chkMLNeg)));
    AdicionarParametro(p, "MLZER", rtl::Variant(Marcado(chkMLZer)));
    AdicionarParametro(p, "MARGEM_INICIAL", rtl::Variant(inicial));
    AdicionarParametro(p, "MARGEM_FINAL", rtl::Variant(final));
    AdicionarParametro(p, "ORDENAR_MARGEM", rtl::Variant(Marcado(chkOrdenarMargem)));
    AdicionarParametro(p, "SITUACAO_ATIVO", rtl::Variant(Marcado(chkSituacaoAtivo)));
    AdicionarParametro(p, "SITUACAO_INATIVO", rtl::Variant(Marcado(chkSituacaoInativo)));
    // Passed as a date, because a TDateTime given as a plain value would be just a number.
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "COD_INSUMO", rtl::Variant(rtl::Trim(FrameInsumo->GetProduto())));
    AdicionarParametro(p, "MOSTRAR_INSUMOS", rtl::Variant(Marcado(chkMostrarInsumos)));
    const int tipo = cbTipoMLAExibir->ItemIndex();
    ExecutarRelatorio(Sender, "ListagemProdutos1", p);
    rtl::TCustomIniFile& ini = GetIniFile();
    // Written after the report returns, so a run that ends in an exception keeps the previous
    // choice.
    ini.WriteInteger(Name(), "cbTipoMLAExibir", tipo < 0 ? 0 : tipo);
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
