/*
 * Four selection windows, each of which collects filters, builds a parameter list and runs a
 * report template: products not sold, sales without a lot, sales or quotes by supplier and
 * customer, and cooperative members. All follow one cycle: the constructor places the controls and
 * calls NovaSelecao, and VisualizaImprime validates the dates, sends the parameters and ends with
 * the inherited method. The window of products not sold also works out a period counted back from
 * the store's day, gives its template a function for elapsed time and keeps its options in the ini
 * file.
 */
#include "business/reports/UnitSEProdNaoVendidos.h"

#include "business/products/filtroSecao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

// Gives the first day of an interval that ends on Final. Tipo follows the order of the items in
// cbTipoIntervalo: 0 for days, 1 for months, and any other value falls through to years.
rtl::TDateTime InicioIntervalo(rtl::TDateTime Final, int N, int Tipo) {
    if (Tipo == 0) return Final - N;
    // The added day keeps the matching date of the earlier month out of the interval: one month
    // back from 15 March is 15 February, so the interval runs from 16 February to 15 March.
    // IncMonth shortens the day where the month is too short, so 31 March 2023 goes to 28 February
    // and the interval starts on 1 March.
    if (Tipo == 1) return rtl::IncMonth(Final, -N) + 1;
    int ano, mes, dia;
    rtl::DecodeDate(Final, ano, mes, dia);
    // The year is reduced before the leap day is tested, because the test concerns the target
    // year.
    ano -= N;
    // The leap day has no match in a common year: its eve stands for it.
    if (mes == 2 && dia == 29 && !rtl::IsLeapYear(ano)) dia = 28;
    // From 29 February 2024, one year back gives 28 February 2023, and the interval starts on 1
    // March 2023. From 10 May 2024 it starts on 11 May 2023.
    return rtl::EncodeDate(ano, mes, dia) + 1;
}

// Answers the report's calls to TempoAtras with the time between a date and the store's current
// day, as text. The name is compared in capitals, so its case in the template does not matter.
// Another name, or a call without arguments, yields nullopt, which is different from an empty
// answer.
std::optional<rtl::Variant> FuncaoTempoAtras(const std::string& Nome, const std::vector<rtl::Variant>& Args) {
    if (rtl::UpperCase(Nome) != "TEMPOATRAS" || Args.empty()) return std::nullopt;
    // A null date gives an empty text, so a row without a date prints nothing instead of a span
    // counted from day zero.
    if (Args[0].IsNull()) return rtl::Variant(std::string());
    // Both dates are cut to whole days, so the hour plays no part: a date value of 45000.75 counts
    // as 45000. The store's day is asked for again on each call.
    const rtl::TDateTime hoje = static_cast<int>(DiaLoja(GetBancoDados()));
    return rtl::Variant(DiferencaDatasTexto(static_cast<int>(Args[0].AsDateTime()), hoje));
}

// ---- Products not sold ----------------------------------------------------------------------

TFSEProdNaoVendidos::TFSEProdNaoVendidos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // Set first because NovaSelecao, at the end of the constructor, reads the ini section that
    // bears this name.
    SetName("FSEProdNaoVendidos");
    SetCaption("Produtos Não Vendidos - Seleção");
    SetClientWidth(700);
    SetClientHeight(330);
    auto* sb = SbSelecao;
    rgSelecaoPeriodo = ui::Place<ui::TRadioGroup>(sb, this, "rgSelecaoPeriodo", 8, 4, 220, 44, "Seleção");
    rgSelecaoPeriodo->SetColumns(2);
    rgSelecaoPeriodo->Items().Add("Período");
    rgSelecaoPeriodo->Items().Add("Diferença");
    rgSelecaoPeriodo->OnClick = [this](ui::TObject*) { rgSelecaoPeriodoClick(); };
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 240, 4, &FDataInicial, &FDataFinal);
    // Takes the same place as the period frame, at 240 and 4. rgSelecaoPeriodoClick shows one of
    // the two and hides the other.
    pnIntervalo = ui::Place<ui::TPanel>(sb, this, "pnIntervalo", 240, 4, 240, 30, "");
    pnIntervalo->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnIntervalo, this, "lblIntervalo", 0, 6, 50, 13, "Últimos:");
    edIntervalo = ui::Place<ui::TSpinEdit>(pnIntervalo, this, "edIntervalo", 54, 2, 60, 21);
    edIntervalo->SetMinValue(1);
    edIntervalo->SetMaxValue(9999);
    cbTipoIntervalo = ui::Place<ui::TComboBox>(pnIntervalo, this, "cbTipoIntervalo", 120, 2, 90, 21);
    cbTipoIntervalo->SetStyle(ui::csDropDownList);
    for (const char* i : {"dias", "meses", "anos"}) cbTipoIntervalo->Items().Add(i);
    // The rows below are measured from the period frame even when the panel is the visible one, so
    // they do not move when the choice changes.
    int y = 4 + frameFiltroDataIniFin->Height() + 6;
    frameFiltroFuncionario = ColocarFrame<TFrameFiltroVendedor>(sb, this, "frameFiltroFuncionario", 8, y);
    y += frameFiltroFuncionario->Height() + 6;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "frameFiltroSecao", 8, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    chkAgruparSecao = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparSecao", 420, y + 2, 150, 17, "Agrupar por Seção");
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 8;
    chkMostrarSemEstoque =
        ui::Place<ui::TCheckBox>(sb, this, "chkMostrarSemEstoque", 8, y, 220, 17, "Mostrar itens sem estoque");
    chkMostrarProdEstBaixo = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarProdEstBaixo", 240, y, 240, 17,
                                                      "Mostrar itens com estoque baixo");
    NovaSelecao();
}

// Everything but index 1 counts as a period, so a group without a choice still shows the date
// frame.
void TFSEProdNaoVendidos::rgSelecaoPeriodoClick() {
    const bool periodo = rgSelecaoPeriodo->ItemIndex() != 1;
    frameFiltroDataIniFin->SetVisible(periodo);
    pnIntervalo->SetVisible(!periodo);
}

// Options come back from the ini file, while dates, seller, section and supplier start empty. With
// nothing stored, the window offers a period, an interval of 30 days and the low stock items
// checked.
void TFSEProdNaoVendidos::NovaSelecao() {
    rtl::TCustomIniFile& ini = GetIniFile();
    rgSelecaoPeriodo->SetItemIndex(ini.ReadInteger(Name(), "SelecaoPeriodo", 0) == 1 ? 1 : 0);
    // The visibility has to be settled before the focus is chosen at the end, as CanFocus depends
    // on it.
    rgSelecaoPeriodoClick();
    frameFiltroDataIniFin->Limpar();
    edIntervalo->SetValue(ini.ReadInteger(Name(), "Intervalo", 30));
    // The list has three items, so a stored index is forced into 0 to 2: a 7 becomes 2 (years) and
    // a -1 becomes 0 (days).
    cbTipoIntervalo->SetItemIndex(std::clamp(ini.ReadInteger(Name(), "TipoIntervalo", 0), 0, 2));
    frameFiltroFuncionario->Limpar();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    chkAgruparSecao->SetChecked(ini.ReadBool(Name(), "AgruparSecao", false));
    chkMostrarSemEstoque->SetChecked(ini.ReadBool(Name(), "MostrarSemEstoque", false));
    chkMostrarProdEstBaixo->SetChecked(ini.ReadBool(Name(), "MostrarEstoqueBaixo", true));
    TFormMSelecRel::NovaSelecao();
    // SetFocus fails on a control that is hidden or whose window is not shown yet, as happens when
    // the constructor calls this method. Hence both tests, and no focus at all if neither control
    // can take it.
    if (frameFiltroDataIniFin->CanFocus()) frameFiltroDataIniFin->SetFocus();
    else if (edIntervalo->CanFocus()) edIntervalo->SetFocus();
}

// Both kinds of selection end in FDataInicial and FDataFinal, so the parameters below are built in
// one way. A typed period is validated first; an interval is computed and needs no check of the
// date frame.
void TFSEProdNaoVendidos::VisualizaImprime(ui::TObject* Sender) {
    const int tipoSelecao = rgSelecaoPeriodo->ItemIndex() == 1 ? 1 : 0;
    if (tipoSelecao == 0) {
        if (!frameFiltroDataIniFin->Validar(true, true)) return;
    } else {
        // The interval ends on the store's day, the same source FuncaoTempoAtras counts from, so
        // period and elapsed times agree.
        FDataFinal = DiaLoja(GetBancoDados());
        FDataInicial = InicioIntervalo(FDataFinal, edIntervalo->Value(), cbTipoIntervalo->ItemIndex());
    }
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "SECAO", rtl::Variant(frameFiltroSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(frameFiltroFornecedor->GetCodigo()));
    AdicionarParametro(p, "MOSTRAR_SEM_ESTOQUE", rtl::Variant(Marcado(chkMostrarSemEstoque)));
    AdicionarParametro(p, "MOSTRAR_ESTOQUE_BAIXO", rtl::Variant(Marcado(chkMostrarProdEstBaixo)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(frameFiltroFuncionario->GetCodigo()));
    AdicionarParametro(p, "TIPO_SELECAO", rtl::Variant(tipoSelecao));
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The handler is installed before the run, because the template calls the function while
        // it is being filled. The name declared below must match the one FuncaoTempoAtras tests,
        // apart from its case; otherwise the handler answers nullopt.
        DMRelatorio().SetOnUserFunction(FuncaoTempoAtras);
        TFuncaoArray funcoes;
        AdicionarFuncao(funcoes, "TempoAtras", {});
        DMRelatorio().ExecutarComFuncoes("VendasProduto2", p, funcoes, visualizar, 1, false, {});
    });
    rtl::TCustomIniFile& ini = GetIniFile();
    // Reached after the report has run, so a rejected period changes no stored option. The keys
    // and the section must stay equal to those NovaSelecao reads.
    ini.WriteInteger(Name(), "SelecaoPeriodo", tipoSelecao);
    ini.WriteBool(Name(), "AgruparSecao", chkAgruparSecao->Checked());
    ini.WriteBool(Name(), "MostrarSemEstoque", chkMostrarSemEstoque->Checked());
    ini.WriteBool(Name(), "MostrarEstoqueBaixo", chkMostrarProdEstBaixo->Checked());
    ini.WriteInteger(Name(), "Intervalo", edIntervalo->Value());
    ini.WriteInteger(Name(), "TipoIntervalo", cbTipoIntervalo->ItemIndex());
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Sales without a lot --------------------------------------------------------------------

TFSEVendasSemLote::TFSEVendasSemLote(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FSEVendasSemLote");
    SetCaption("Vendas sem Lote - Seleção");
    SetClientWidth(600);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    rgTipoRelatorio = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoRelatorio", 190, 4, 220, 44, "Tipo do relatório");
    rgTipoRelatorio->SetColumns(2);
    rgTipoRelatorio->Items().Add("Completo");
    rgTipoRelatorio->Items().Add("Simplificado");
    const int y = 4 + FramePeriodo->Height() + 6;
    FrameCidade = QuadroFiltroCampo(this, sb, "FrameCidade", "Cidade", "CIDADES", "CIDADE", 8, y, 260);
    chkAgruparCidade = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCidade", 290, y + 2, 160, 17, "Agrupar por Cidade");
    NovaSelecao();
}

// Nothing is remembered between uses here: the window goes back to the complete report, with no
// grouping by city.
void TFSEVendasSemLote::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCidade->Limpar();
    chkAgruparCidade->SetChecked(false);
    rgTipoRelatorio->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    // The constructor calls this method before the window is shown, when the frame cannot take the
    // focus yet.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFSEVendasSemLote::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "AGRUPAR_CIDADE", rtl::Variant(Marcado(chkAgruparCidade)));
    // The city is passed as trimmed text, not as a code, so blanks alone count as an empty filter.
    AdicionarParametro(p, "CIDADE", rtl::Variant(rtl::Trim(FrameCidade->Text())));
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(rgTipoRelatorio->ItemIndex() == 1 ? 1 : 0));
    ExecutarRelatorio(Sender, "VendasSemLote1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv

#include "framework/filtroCliente.h"

namespace quarv {

// One class serves three windows. Orcamentos takes precedence over ComSecao in the name, the
// caption and the template, while the section filter depends on ComSecao alone. A caller that
// wants quotes with a section filter therefore passes both as true.
TFormSEVendasFornecCli::TFormSEVendasFornecCli(ui::TComponent* AOwner, bool ComSecao, bool Orcamentos)
    : TFormMSelecRel(AOwner), FComSecao(ComSecao), FOrcamentos(Orcamentos) {
    SetName(Orcamentos ? "FormSEOrcamentosFornecSecaoCli"
            : ComSecao ? "FormSEVendasFornecSecaoCli"
                       : "FormSEVendasFornecCli");
    SetCaption(Orcamentos ? "Orçamentos por Fornecedor/Seção/Cliente - Seleção"
               : ComSecao ? "Vendas por fornecedor/seção/cliente - seleção"
                          : "Vendas por fornecedor/cliente - Seleção");
    SetClientWidth(620);
    SetClientHeight(260);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    rgTipoRel = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoRel", 190, 4, 220, 44, ComSecao ? "Tipo" : "Tipo de relatório");
    rgTipoRel->SetColumns(2);
    rgTipoRel->Items().Add("Completo");
    rgTipoRel->Items().Add("Simplificado");
    int y = 4 + FramePeriodo->Height() + 6;
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "FrameFornecedor", 8, y);
    FrameFornecedor->SetVariavel(&FFornecedor);
    y += FrameFornecedor->Height() + 6;
    // Without a section FrameSecao stays null and the customer frame moves up into its place. Code
    // that uses the frame has to test for this, as NovaSelecao and VisualizaImprime do.
    if (ComSecao) {
        FrameSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "FrameSecao", 8, y);
        FrameSecao->SetVariavel(&FSecao);
        y += FrameSecao->Height() + 6;
    }
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    NovaSelecao();
}

void TFormSEVendasFornecCli::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameFornecedor->Limpar();
    if (FrameSecao) FrameSecao->Limpar();
    FrameCliente->Limpar();
    rgTipoRel->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEVendasFornecCli::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    // FComSecao holds the flag that decided whether the frame was created, so the pointer is valid
    // here. Without it the parameter is left out altogether, not sent as 0.
    if (FComSecao) AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // The template name is a base chosen by the flags plus a digit for the type: sales with
    // section and "Simplificado" give "VendasFornecSecCli2". With no type chosen the digit is 1,
    // the complete report.
    const std::string modelo = std::string(FOrcamentos ? "OrcamentosFSC" : FComSecao ? "VendasFornecSecCli" : "VendasFornecCli") +
                               (rgTipoRel->ItemIndex() == 1 ? "2" : "1");
    ExecutarRelatorio(Sender, modelo, p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv

#include "business/reports/FiltrosRelatorios.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "registers/CidadesDados.h"

namespace quarv {

// Two date ranges, a city and a choice about members on leave. The city data module must exist
// before Inicializar receives it, and it has no owner, so the destructor frees it.
TFormSECooperados::TFormSECooperados(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECooperados");
    SetCaption("Cooperados - Seleção");
    SetClientWidth(640);
    SetClientHeight(240);
    auto* sb = SbSelecao;
    FrameAdmissao = QuadroPeriodo(this, sb, "FrameAdmissao", 8, 4, &FAdmIni, &FAdmFin);
    FrameAdmissao->SetCaption("Admissão");
    rgExibicaoAfastados = ui::Place<ui::TRadioGroup>(sb, this, "rgExibicaoAfastados", 190, 4, 260, 80, "Exibir");
    for (const char* i : {"Apenas não afastados", "Afastados e não afastados", "Apenas afastados"})
        rgExibicaoAfastados->Items().Add(i);
    // The admission frame and the radio group stand side by side, so the next row starts below the
    // taller one. With a frame 44 high the group's 80 decides, and y becomes 92.
    int y = 4 + std::max(FrameAdmissao->Height(), 80) + 8;
    FrameSaida = FaixaDatas(this, sb, "FrameSaida", "Saída", 8, y, &FSaidaIni, &FSaidaFin);
    y += FrameSaida->Height() + 8;
    FDMCidades = ui::New<TDMCidades>(nullptr, nullptr, true);
    FrameCidade = new TFrameFiltroCampoEstrangeiro(this);
    FrameCidade->Dispor(sb, "FrameCidade", 8, y, 400);
    FrameCidade->Inicializar("Cidade", FDMCidades, "CODIGO", "CIDADE", "00000");
    NovaSelecao();
}

TFormSECooperados::~TFormSECooperados() { ui::Free(FDMCidades); }

// Index 0 leaves out the members on leave, so they appear only after a deliberate choice.
void TFormSECooperados::NovaSelecao() {
    FrameAdmissao->Limpar();
    FrameSaida->Limpar();
    FrameCidade->Limpar();
    rgExibicaoAfastados->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FrameAdmissao->CanFocus()) FrameAdmissao->SetFocus();
}

void TFormSECooperados::VisualizaImprime(ui::TObject* Sender) {
    // The ranges are checked from left to right and the first failure ends the method, so a wrong
    // admission period is dealt with before the exit period is looked at.
    if (!FrameAdmissao->Validar(false, true) || !FrameSaida->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "ADMISSAO_INICIAL", rtl::Variant::FromDate(FAdmIni));
    AdicionarParametro(p, "ADMISSAO_FINAL", rtl::Variant::FromDate(FAdmFin));
    AdicionarParametro(p, "SAIDA_INICIAL", rtl::Variant::FromDate(FSaidaIni));
    AdicionarParametro(p, "SAIDA_FINAL", rtl::Variant::FromDate(FSaidaFin));
    AdicionarParametro(p, "CODIGO_CIDADE", rtl::Variant(FrameCidade->GetCodigo()));
    // The index itself is the parameter, so the order of the three items in the constructor is
    // part of the agreement with the template. An unselected group, -1, is sent as 0.
    AdicionarParametro(p, "EXIBICAO_AFASTADOS", rtl::Variant(std::max(0, rgExibicaoAfastados->ItemIndex())));
    ExecutarRelatorio(Sender, "ListagemCooperado1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
