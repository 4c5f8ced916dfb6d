/*
 * Builds the selection form for the product turnover report and turns the user's choices into
 * report parameters. The report runs either over a window of six months or over a free period, and
 * the radio group decides which fields show and which report is called. Several filter frames are
 * handed the addresses of the form's own fields, and ParametrosRelatorio reads those fields, so
 * the dates must be validated before it is called. NovaSelecao loads the starting values from the
 * stored configuration, and VisualizaImprime writes four of them back after a run, so the next
 * selection starts from the last one used.
 */
#include "business/reports/UnitSEGiroProdutos.h"

#include "business/products/filtroSecao.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCampo.h"
#include "framework/filtroColecaoIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// These names identify stored settings, so renaming one makes the form lose the value saved under
// it.
constexpr const char* ChaveTipoFiltro = "relatorios.giro_produtos.tipo_filtro";
constexpr const char* ChaveTipoGiro = "relatorios.giro_produtos.tipo_giro";
// This key is read but not written here; its value serves as the default for ChaveTipoGiro.
constexpr const char* ChaveTipoGiroAntiga = "relatorios.giro_produtos.tipo";
constexpr const char* ChaveInativos = "relatorios.giro_produtos.mostrar_inativos";
constexpr const char* ChaveServicos = "relatorios.giro_produtos.mostrar_servicos";
// The position of "Intervalo de meses" in rgTipoRelatorio, so it must follow the order in which
// the constructor adds the items.
constexpr int IntervaloMeses = 0;
// The window counts its first month, so the last one is five months later, not six.
constexpr int MesesJanela = 6;

// The month and year of a "mm/yyyy" text; false when either is no number.
bool mesAno(const std::string& texto, int& mes, int& ano) {
    // The length is tested first because substr throws when its start lies beyond the end of the
    // text. "03/2026" gives 3 and 2026; the separator is skipped without a look and the ranges are
    // left to the callers.
    return texto.size() >= 7 && rtl::TryStrToInt(texto.substr(0, 2), mes) && rtl::TryStrToInt(texto.substr(3, 4), ano);
}

ui::TCheckBox* caixaGiro(TFormMSelecRel& f, const char* nome, int x, int y, const char* texto) {
    return ui::Place<ui::TCheckBox>(f.SbSelecao, &f, nome, x, y, 230, 17, texto);
}

// The value comes back as text whatever its type, so callers that need a number pass it through
// inteiro.
std::string lerChave(const char* nome, const std::string& padrao, bool gravar, int tipo = TipoConfigTexto) {
    std::string v;
    LerConfiguracao(nome, padrao, gravar, v, nullptr, tipo);
    return v;
}

// Text that is no number becomes 0, but negative and large numbers pass, which is why the callers
// check the range of an index.
int inteiro(const std::string& texto) {
    int v = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), v) ? v : 0;
}

}  // namespace

// Places the controls from top to bottom with y as a running position, so a new row must advance y
// or the next one lands on top of it.
TFormSEGiroProdutos::TFormSEGiroProdutos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEGiroProdutos");
    SetCaption("Giro de Produtos - Seleção");
    SetClientWidth(680);
    SetClientHeight(640);
    int y = 8;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTipoGiro", 8, y + 3, 140, 13, "Tipo de cálculo do giro:");
    cbTipoGiro = ui::Place<ui::TComboBox>(SbSelecao, this, "cbTipoGiro", 152, y, 200, 21);
    cbTipoGiro->SetStyle(ui::csDropDownList);
    for (const char* i : {"Entradas / Saídas", "Entradas / Vendas"}) cbTipoGiro->Items().Add(i);
    y += 30;
    rgTipoRelatorio = ui::Place<ui::TRadioGroup>(SbSelecao, this, "rgTipoRelatorio", 8, y, 344, 44, "Tipo");
    for (const char* i : {"Intervalo de meses", "Período"}) rgTipoRelatorio->Items().Add(i);
    rgTipoRelatorio->SetColumns(2);
    rgTipoRelatorio->OnClick = [this](ui::TObject*) { rgTipoRelatorioClick(); };
    y += 52;
    lblPeriodo = ui::Place<ui::TLabel>(SbSelecao, this, "lblPeriodo", 8, y + 3, 50, 13, "Período:");
    edMesInicial = ui::Place<ui::TMaskEdit>(SbSelecao, this, "edMesInicial", 64, y, 70, 21);
    edMesInicial->SetEditMask("!99/0000;1;_");
    edMesInicial->OnChange = [this](ui::TObject*) { edMesInicialChange(); };
    lblA = ui::Place<ui::TLabel>(SbSelecao, this, "lblA", 142, y + 3, 10, 13, "a");
    edMesFinal = ui::Place<ui::TMaskEdit>(SbSelecao, this, "edMesFinal", 158, y, 70, 21);
    edMesFinal->SetEditMask("!99/0000;1;_");
    // The final month is always derived from the initial one, so the user can't edit it.
    edMesFinal->SetEnabled(false);
    // Placed at the same height as the month fields, since only one of the two sets is visible at
    // a time.
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFinH>(SbSelecao, this, "FramePeriodo", 8, y);
    // The frame keeps pointers to the form's fields, so these must stay valid as long as the frame
    // is in use.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FramePeriodo->SetVisible(false);
    y += FramePeriodo->Height() + 8;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameFiltroSecao", 8, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    y += frameFiltroSecao->Height() + 4;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 4;
    frameFiltroColecaoIniFin = ColocarFrame<TframeFiltroColecaoIniFin>(SbSelecao, this, "frameFiltroColecaoIniFin", 8, y);
    y += frameFiltroColecaoIniFin->Height() + 4;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblLocacao", 8, y + 3, 60, 13, "&Locação");
    FrameLocacaoInicial = ColocarFrame<TframeFiltroCampo>(SbSelecao, this, "FrameLocacaoInicial", 70, y);
    FrameLocacaoInicial->Inicializar("Inicial", "PRODUTOS", "LOCACAO", 0);
    FrameLocacaoFinal = ColocarFrame<TframeFiltroCampo>(SbSelecao, this, "FrameLocacaoFinal", 300, y);
    FrameLocacaoFinal->Inicializar("Final", "PRODUTOS", "LOCACAO", 0);
    y += FrameLocacaoInicial->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    FrameProdutos->OnListaChange = [this](ui::TObject*) { FiltroProdutosListaChange(); };
    y += FrameProdutos->Height() + 8;
    // Remembers the top of the first column of boxes so that the second can start level with it.
    const int y0 = y;
    chkMostrarItensSemMovimento = caixaGiro(*this, "chkMostrarItensSemMovimento", 8, y, "Mostrar itens sem movimento");
    chkMostrarInativos = caixaGiro(*this, "chkMostrarInativos", 8, y += 21, "Mostrar inativos");
    chkMostrarServicos = caixaGiro(*this, "chkMostrarServicos", 8, y += 21, "Mostrar serviços");
    y = y0;
    chkAgruparColecao = caixaGiro(*this, "chkAgruparColecao", 260, y, "Agrupar por coleção");
    chkAgruparLocacao = caixaGiro(*this, "chkAgruparLocacao", 260, y += 21, "Agrupar por locação");
    chkAgruparSecao = caixaGiro(*this, "chkAgruparSecao", 260, y += 21, "Agrupar por seção");
    chkAgruparFornecedor = caixaGiro(*this, "chkAgruparFornecedor", 260, y += 21, "Agrupar por fornecedor");
    // Wired only once all four boxes exist, because agrupamentos copies the pointers as they stand
    // at the call.
    for (ui::TCheckBox* c : agrupamentos())
        c->OnClick = [this](ui::TObject* Sender) { MarcarExclusivo(Sender, agrupamentos()); };
    // Comes last because it touches nearly every control created above.
    NovaSelecao();
}

// The one list of grouping boxes, used both to attach the click handler and to keep the boxes
// exclusive; a new grouping must be added here to take part.
std::vector<ui::TCheckBox*> TFormSEGiroProdutos::agrupamentos() const {
    return {chkAgruparColecao, chkAgruparLocacao, chkAgruparSecao, chkAgruparFornecedor};
}

// Any index other than the month one, even -1 for no choice, shows the period frame.
void TFormSEGiroProdutos::rgTipoRelatorioClick() {
    const bool meses = rgTipoRelatorio->ItemIndex() == IntervaloMeses;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblPeriodo, edMesInicial, lblA, edMesFinal})
        c->SetVisible(meses);
    FramePeriodo->SetVisible(!meses);
}

void TFormSEGiroProdutos::edMesInicialChange() {
    // Emptied first, so an initial month still being typed doesn't leave the end of an earlier
    // window on show.
    edMesFinal->SetText("");
    int mes = 0, ano = 0;
    if (!mesAno(edMesInicial->Text(), mes, ano)) return;
    // The sixth month of the window (a month outside 1 to 12 raises).
    const rtl::TDateTime fim = rtl::IncMonth(rtl::EncodeDate(ano, mes, 1), MesesJanela - 1);
    // An initial month of 10/2025 gives 03/2026.
    edMesFinal->SetText(rtl::FormatDateTime("mm/yyyy", fim));
}

// With products listed, the box for items without movement is ticked and locked. Emptying the list
// unlocks it but leaves the tick.
void TFormSEGiroProdutos::FiltroProdutosListaChange() {
    const bool vazia = FProdutos.empty();
    chkMostrarItensSemMovimento->SetEnabled(vazia);
    if (!vazia) chkMostrarItensSemMovimento->SetChecked(true);
}

void TFormSEGiroProdutos::NovaSelecao() {
    const int tipo = inteiro(lerChave(ChaveTipoFiltro, "0", true, TipoConfigInteiro));
    rgTipoRelatorio->SetItemIndex(tipo >= 0 && tipo <= 1 ? tipo : 0);
    // Called directly so that the visible fields match the index even when setting it raises no
    // click.
    rgTipoRelatorioClick();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    frameFiltroColecaoIniFin->Limpar();
    FrameLocacaoInicial->Limpar();
    FrameLocacaoFinal->Limpar();
    FrameProdutos->Limpar();
    // Unticked after the product list is cleared, because a change in that list can tick this box.
    chkMostrarItensSemMovimento->SetChecked(false);
    // The older setting is read first and becomes the default of the newer one, so a choice saved
    // under the old name still counts.
    const std::string antiga = lerChave(ChaveTipoGiroAntiga, "0", false);
    const int giro = inteiro(lerChave(ChaveTipoGiro, antiga, true, TipoConfigInteiro));
    cbTipoGiro->SetItemIndex(giro >= 0 && giro <= 1 ? giro : 0);
    // Six months back from the current date makes the window end with the last full month: in
    // March 2026 it starts at 09/2025 and ends at 02/2026.
    edMesInicial->SetText(rtl::FormatDateTime("mm/yyyy", rtl::IncMonth(DiaLoja(GetBancoDados()), -MesesJanela)));
    FramePeriodo->Limpar();
    chkMostrarInativos->SetChecked(inteiro(lerChave(ChaveInativos, "0", true, TipoConfigBooleano)) != 0);
    chkMostrarServicos->SetChecked(inteiro(lerChave(ChaveServicos, "0", true, TipoConfigBooleano)) != 0);
    TFormMSelecRel::NovaSelecao();
    // The month field is hidden in period mode and can't take the focus then, so the next control
    // that can is tried.
    if (edMesInicial->CanFocus()) edMesInicial->SetFocus();
    else if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
    else if (rgTipoRelatorio->CanFocus()) rgTipoRelatorio->SetFocus();
}

// Both dates are passed in either mode, and they hold whatever the last validation of the period
// frame stored.
TParametroArray TFormSEGiroProdutos::ParametrosRelatorio() const {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    if (rgTipoRelatorio->ItemIndex() == IntervaloMeses) {
        const std::string texto = edMesInicial->Text();
        int mes = 0, ano = 0;
        rtl::TDateTime inicio = 0;
        // The order matters: the numbers must be read before their ranges are tested, and
        // TryEncodeDate fills the first day of the window. It also refuses a month such as 13.
        if (!mesAno(texto, mes, ano) || ano < 1900 || ano > 2099 || !rtl::TryEncodeDate(ano, mes, 1, inicio))
            throw rtl::EConvertError("'" + rtl::Trim(texto) + "' não é um mês válido para o campo 'Período' (mm/aaaa)");
        for (int n = 1; n <= MesesJanela; ++n) {
            const rtl::TDateTime proximo = rtl::IncMonth(inicio, 1);
            AdicionarParametro(p, "DATAINICIAL" + std::to_string(n), rtl::Variant::FromDate(inicio));
            // The day before the next month starts is the last day of this one, whatever its
            // length. From 03/2026 the pairs run from 01/03 to 31/03 up to 01/08 to 31/08.
            AdicionarParametro(p, "DATAFINAL" + std::to_string(n), rtl::Variant::FromDate(proximo - 1));
            inicio = proximo;
        }
    }
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FFornecedor));
    AdicionarParametro(p, "COLECAO_INICIAL", rtl::Variant(frameFiltroColecaoIniFin->GetColecaoInicial()));
    AdicionarParametro(p, "COLECAO_FINAL", rtl::Variant(frameFiltroColecaoIniFin->GetColecaoFinal()));
    AdicionarParametro(p, "LOCACAO_INICIAL", rtl::Variant(rtl::Trim(FrameLocacaoInicial->Text())));
    AdicionarParametro(p, "LOCACAO_FINAL", rtl::Variant(rtl::Trim(FrameLocacaoFinal->Text())));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "AGRUPAR_COLECAO", rtl::Variant(Marcado(chkAgruparColecao)));
    AdicionarParametro(p, "AGRUPAR_LOCACAO", rtl::Variant(Marcado(chkAgruparLocacao)));
    AdicionarParametro(p, "MOSTRAR_SEM_MOVIMENTO", rtl::Variant(Marcado(chkMostrarItensSemMovimento)));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", rtl::Variant(Marcado(chkMostrarInativos)));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkMostrarServicos)));
    AdicionarParametro(p, "TIPO_CALCULO_GIRO", rtl::Variant(cbTipoGiro->ItemIndex()));
    return p;
}

// Settings are stored only after the report call returns, so a failed validation or an exception
// leaves the saved ones as they were.
void TFormSEGiroProdutos::VisualizaImprime(ui::TObject* Sender) {
    // Validated even when hidden: empty ends become the lowest and highest dates.
    if (!FramePeriodo->Validar(true, true)) return;
    const bool meses = rgTipoRelatorio->ItemIndex() == IntervaloMeses;
    // Only digits count, since the mask can leave its slash in an empty field. A half-filled month
    // passes here and is refused by ParametrosRelatorio with its own message.
    if (meses && rtl::SomenteNumeros(edMesInicial->Text()).empty()) {
        if (edMesInicial->CanFocus()) edMesInicial->SetFocus();
        throw rtl::Exception("Informe o mês inicial");
    }
    // Built before anything runs, so an invalid month throws before the report is called.
    const TParametroArray p = ParametrosRelatorio();
    // Index 0 calls GiroProdutos1, by months, and index 1 calls GiroProdutos2, by period.
    ExecutarRelatorio(Sender, "GiroProdutos" + std::to_string(rgTipoRelatorio->ItemIndex() + 1), p);
    GravarConfiguracao(ChaveTipoFiltro, TipoConfigInteiro, rtl::Variant(rgTipoRelatorio->ItemIndex()), nullptr, false,
                       rtl::Variant(0));
    GravarConfiguracao(ChaveTipoGiro, TipoConfigInteiro, rtl::Variant(cbTipoGiro->ItemIndex()), nullptr, false,
                       rtl::Variant(0));
    GravarConfiguracao(ChaveInativos, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarInativos)), nullptr, false,
                       rtl::Variant(0));
    GravarConfiguracao(ChaveServicos, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarServicos)), nullptr, false,
                       rtl::Variant(0));
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
