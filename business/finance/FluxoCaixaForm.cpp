/*
 * Runs the cash-flow window: it builds the controls, restores the user's last choices, hands them
 * to the data module and shows the dataset that module fills. A change of type, year, month or
 * week goes through handlers that bring the list of weeks and the dates into step with it. The
 * projection is computed only by the refresh button, which checks the input, sets up the module,
 * runs it and then enables printing and exporting and saves the choices. Printing keeps the path
 * of its HTML file, so that the next print, the closing or the destructor can remove it.
 */
#include "business/finance/FluxoCaixaForm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "business/finance/FluxoCaixaDados.h"
#include "business/finance/filtroConta.h"
#include "business/finance/filtroContaExclusao.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/ExportarDados.h"
#include "framework/LayoutForm.h"
#include "framework/UnitPesquisar.h"
#include "framework/filtroDataIniFin.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FiltroCCustoFrame.h"

namespace quarv {

namespace {

// Choices are written under the first section only; the second is read as a fallback for keys the
// first does not have yet.
const char* const kSecao = "TFormFluxoCaixa";
const char* const kSecaoAntiga = "FormFluxoCaixa";

// Red goes in the lowest byte and blue in the third, the order TColor uses: Cor(206, 255, 228) is
// 0xE4FFCE.
constexpr ui::TColor Cor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Each channel lowered by 50, not below 0.
ui::TColor Escurecer(ui::TColor cor) {
    const ui::TColor c = ui::ColorToRGB(cor);
    const auto canal = [&](int deslocamento) {
        // The cast to int comes before the subtraction so that a dark channel goes negative and is
        // clamped: 30 gives 0, not a huge unsigned number. Cor(253, 203, 203) becomes 203, 153,
        // 153.
        return static_cast<unsigned>(std::max(0, static_cast<int>((c >> deslocamento) & 0xFF) - 50)) << deslocamento;
    };
    return static_cast<ui::TColor>(canal(0) | canal(8) | canal(16));
}

}  // namespace

// The module is made in the initialiser list because montar already reads its days of grace and
// binds its dataset. The layout is restored once the controls exist, and lerOpcoes comes last
// because it fills the boxes and runs the type's handler.
TFormFluxoCaixa::TFormFluxoCaixa(ui::TComponent* AOwner)
    : ui::TForm(AOwner), FDM(std::make_unique<TDMFluxoCaixa>(GetBancoDados())) {
    SetName("FormFluxoCaixa");
    SetCaption("Fluxo de caixa");
    SetClientWidth(980);
    SetClientHeight(600);
    montar();
    RestaurarLayoutForm(*this);
    lerOpcoes();
    // Enter moves to the next control, and clearing the key keeps the control from handling it as
    // well. The grid is left out, so there the key keeps its own effect.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == '\r' && ActiveControl() != grdFluxoCaixa) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarLayoutForm(*this);
        apagarTemporario();
        acao = ui::caFree;
    };
}

// The temporary page is removed here too, for a window destroyed without being closed; after a
// close the path is empty and the call does nothing. The data source lets go of the dataset while
// both are alive: members are destroyed in reverse order, so FDS goes before the FDM that holds
// the dataset.
TFormFluxoCaixa::~TFormFluxoCaixa() {
    apagarTemporario();
    FDS.SetDataSet(nullptr);
}

void TFormFluxoCaixa::montar() {
    rgTipoFluxoCaixa = ui::Place<ui::TRadioGroup>(this, this, "rgTipoFluxoCaixa", 8, 4, 300, 42, "Tipo");
    rgTipoFluxoCaixa->SetColumns(4);
    for (const char* t : {"Anual", "Mensal", "Semanal", "Período"}) rgTipoFluxoCaixa->Items().Add(t);
    rgTipoFluxoCaixa->OnClick = [this](ui::TObject*) { rgTipoFluxoCaixaClick(); };
    ui::Place<ui::TLabel>(this, this, {}, 316, 6, 40, 13, "Ano:");
    cbAno = ui::Place<ui::TComboBox>(this, this, "cbAno", 316, 22, 64, 21);
    // The list is centred on the shop's year, which may differ from the station's around midnight
    // of 31 December. It holds 100 years, newest first: for 2026, from 2105 down to 2006. The box
    // stays editable, so any other year can be typed and is checked by lerAno.
    const int ano = rtl::YearOf(DiaLojaPadrao(GetBancoDados()));
    for (int a = ano + 79; a >= ano - 20; --a) cbAno->Items().Add(rtl::IntToStr(a));
    cbAno->OnChange = [this](ui::TObject*) { cbAnoChange(); };
    ui::Place<ui::TLabel>(this, this, {}, 388, 6, 40, 13, "Mês:");
    cbMes = ui::Place<ui::TComboBox>(this, this, "cbMes", 388, 22, 100, 21);
    cbMes->SetStyle(ui::csDropDownList);
    // January is item 0, which is why the rest of the window adds 1 to the index to get a month
    // number, and why no choice (-1) becomes month 0.
    for (const std::string& m : rtl::FormatSettings().LongMonthNames) cbMes->Items().Add(m);
    cbMes->OnChange = [this](ui::TObject*) { cbAnoChange(); };
    ui::Place<ui::TLabel>(this, this, {}, 496, 6, 50, 13, "Semana:");
    cbSemana = ui::Place<ui::TComboBox>(this, this, "cbSemana", 496, 22, 56, 21);
    cbSemana->SetStyle(ui::csDropDownList);
    cbSemana->OnChange = [this](ui::TObject*) { cbSemanaChange(); };
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(this, this, "FramePeriodo", 560, 4);
    FramePeriodo->SetCaption("Período");

    FrameConta = ColocarFrame<TframeFiltroConta>(this, this, "FrameConta", 8, 68);
    FrameConta->BancoDados = GetBancoDados();
    FrameConta->SetIncluirContaCaixa(true);
    FrameConta->SetMostrarSituacao(false);
    btnListaExclusao = ui::Place<ui::TButton>(this, this, "btnListaExclusao", 348, 66, 110, 25, "Lista de exclusão");
    btnListaExclusao->OnClick = [this](ui::TObject*) { btnListaExclusaoClick(); };
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(this, this, "FrameCCusto", 468, 68);

    gbAgrupamento = ui::Place<ui::TGroupBox>(this, this, "gbAgrupamento", 8, 98, 200, 44, "Agrupamento");
    rbDetalhado = ui::Place<ui::TRadioButton>(gbAgrupamento, this, "rbDetalhado", 8, 2, 84, 17, "Detalhado");
    rbSimplificado = ui::Place<ui::TRadioButton>(gbAgrupamento, this, "rbSimplificado", 100, 2, 94, 17, "Simplificado");
    chkIgnorarTransferencias =
        ui::Place<ui::TCheckBox>(this, this, "chkIgnorarTransferencias", 216, 102, 160, 17, "Ignorar transferências");
    chkIgnorarLancamentosEmFicha = ui::Place<ui::TCheckBox>(this, this, "chkIgnorarLancamentosEmFicha", 216, 120, 180,
                                                            17, "Ignorar lançamentos em ficha");
    lblDataPrevisaoReceitas = ui::Place<ui::TLabel>(
        this, this, "lblDataPrevisaoReceitas", 404, 112, 200, 13,
        rtl::Format("Data de previsão de receitas: D+%d", {FDM->DiasCarenciaReceitas()}));
    btnAtualizar = ui::Place<ui::TButton>(this, this, "btnAtualizar", 700, 106, 84, 27, "&Atualizar");
    btnAtualizar->OnClick = [this](ui::TObject*) { btnAtualizarClick(); };
    btnImprimir = ui::Place<ui::TButton>(this, this, "btnImprimir", 792, 106, 84, 27, "&Imprimir");
    btnImprimir->OnClick = [this](ui::TObject*) { btnImprimirClick(); };
    // Printing and exporting need a computed projection, so both buttons stay off until
    // btnAtualizarClick succeeds.
    btnImprimir->SetEnabled(false);
    btnExportar = ui::Place<ui::TButton>(this, this, "btnExportar", 884, 106, 88, 27, "Exportar");
    btnExportar->OnClick = [this](ui::TObject*) { btnExportarClick(); };
    btnExportar->SetEnabled(false);

    FDS.SetDataSet(&FDM->cdsFluxoCaixa);
    grdFluxoCaixa = ui::Place<ui::TDBGrid>(this, this, "grdFluxoCaixa", 8, 150, 964, 442);
    grdFluxoCaixa->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdFluxoCaixa->SetDataSource(&FDS);
    grdFluxoCaixa->SetReadOnly(true);
    grdFluxoCaixa->SetOptions((grdFluxoCaixa->Options() & ~ui::dgEditing) | ui::dgRowSelect);
    // Called for each cell, with the dataset standing on the line being drawn. The order of the
    // steps matters: the sign colours the text, the line type picks the background, the heading
    // lines then override the text colour, and the selection darkens whatever background came out.
    grdFluxoCaixa->OnGetCellColors = [this](ui::TObject*, ui::TColumn* coluna, ui::TGridDrawState estado,
                                            ui::TColor& fundo, ui::TFont& fonte) {
        const db::TDataSet& d = FDM->cdsFluxoCaixa;
        const int tipo = d.FieldByName("TPLINHA")->AsInteger();
        const bool titulo = coluna && coluna->FieldName() == "TITULO";
        // True for cells of the column holding today; only the receipt and expense lines and their
        // totals are tinted by it. An index of -1 matches no field, so a period without today has
        // no tinted column.
        const bool atual = coluna && coluna->Field() && coluna->Field()->Index() == FDM->IndiceColunaAtual();
        if (tipo != lfcReceita && tipo != lfcDespesa) fonte.Style |= ui::fsBold;
        // TITULO is text and must not be read as an amount, and the heading lines get their text
        // colour further down. A zero keeps the grid's own colour.
        if (!titulo && coluna && coluna->Field() && tipo != lfcReceitas && tipo != lfcDespesas) {
            const rtl::Currency v = coluna->Field()->AsCurrency();
            if (v > rtl::Currency()) fonte.Color = ui::clGreen;
            else if (v < rtl::Currency()) fonte.Color = ui::clRed;
        }
        switch (tipo) {
            case lfcReceitas: fundo = ui::clGreen; break;
            case lfcDespesas: fundo = ui::clRed; break;
            case lfcSaldoInicial:
            case lfcSaldoPeriodo:
            case lfcSaldoFinal: fundo = ui::clSilver; break;
            case lfcReceita:
            case lfcTotalReceitas: fundo = atual ? Cor(243, 234, 182) : Cor(206, 255, 228); break;
            case lfcDespesa:
            case lfcTotalDespesas: fundo = atual ? Cor(243, 234, 182) : Cor(253, 203, 203); break;
            default: break;
        }
        // Heading lines hold zeros in their amount columns; painting those in the background's
        // colour leaves a plain band with only the white title on it.
        if (tipo == lfcReceitas || tipo == lfcDespesas) fonte.Color = titulo ? ui::clWhite : fundo;
        if (estado & ui::gdSelected) fundo = Escurecer(fundo);
    };
    SaveDialog1 = NovoDialogoExportacao(this);
}

// With the year box empty, as in a free period, or unreadable, the module's year stands in. That
// year starts at 0, which montarSemanas and PeriodoFluxoCaixa both take as no year.
int TFormFluxoCaixa::anoEscolhido() const {
    int a = 0;
    return lerAno(a) ? a : FDM->Ano();
}

// The year typed or chosen, read as every number typed in the windows ("2.026"
// is 2,026, no year); false for a text that is no year of four digits.
bool TFormFluxoCaixa::lerAno(int& ano) const {
    // The truncation test refuses a fraction and the range test refuses 999 and 10000, both before
    // the cast to int. The parameter is written only on success, so a caller's value survives a
    // refusal.
    double v = 0;
    if (!rtl::TryKeyedToFloat(cbAno->Text(), v) || v != std::trunc(v) || v < 1000 || v > 9999) return false;
    ano = static_cast<int>(v);
    return true;
}

void TFormFluxoCaixa::lerOpcoes() {
    rtl::TCustomIniFile& ini = GetIniFile();
    // The inner read supplies the default of the outer one, so the current section wins, then the
    // old one, then the default. A type saved only as 1 in the old section gives 1; missing from
    // both it gives 2, weekly.
    const auto inteiro = [&](const char* chave, int padrao) {
        return ini.ReadInteger(kSecao, chave, ini.ReadInteger(kSecaoAntiga, chave, padrao));
    };
    const auto logico = [&](const char* chave, bool padrao) {
        return ini.ReadBool(kSecao, chave, ini.ReadBool(kSecaoAntiga, chave, padrao));
    };
    rbDetalhado->SetChecked(logico("rbDetalhado", true));
    rbSimplificado->SetChecked(logico("rbSimplificado", false));
    chkIgnorarTransferencias->SetChecked(logico("chkIgnorarTransferencias", true));
    chkIgnorarLancamentosEmFicha->SetChecked(logico("chkIgnorarLancamentosEmFicha", false));
    const std::string chave = FrameConta->Name() + "-Exclusao";
    const std::string lista = ini.ReadString(kSecao, chave, ini.ReadString(kSecaoAntiga, chave, ""));
    ContasExcluidas.clear();
    // The list is kept on one INI line with the four characters \r\n written out between codes, so
    // they are turned into real line breaks before splitting: 8\r\n9 gives "8" and "9". Blank
    // pieces are dropped because the module refuses any code that is not decimal text.
    for (const std::string& c : rtl::SplitString(rtl::StringReplace(lista, "\\r\\n", "\n", rtl::rfReplaceAll), "\n"))
        if (!rtl::Trim(c).empty()) ContasExcluidas.push_back(rtl::Trim(c));
    // A stored index outside the four types is brought to the nearest one: 7 becomes 3, the free
    // period, and -1 becomes 0.
    rgTipoFluxoCaixa->SetItemIndex(std::clamp(inteiro("rgTipoFluxoCaixa", 2), 0, 3));
    // Called directly, so the boxes and dates are filled whether or not setting the index fires
    // the click.
    rgTipoFluxoCaixaClick();
}

// Runs only after a successful refresh. The year, month, week, free dates, account and cost centre
// are not stored, so a new window starts from today for them. Any key written here hides the same
// key of the old section from then on.
void TFormFluxoCaixa::gravarOpcoes() {
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger(kSecao, "rgTipoFluxoCaixa", rgTipoFluxoCaixa->ItemIndex());
    ini.WriteBool(kSecao, "rbDetalhado", rbDetalhado->Checked());
    ini.WriteBool(kSecao, "rbSimplificado", rbSimplificado->Checked());
    ini.WriteBool(kSecao, "chkIgnorarTransferencias", chkIgnorarTransferencias->Checked());
    ini.WriteBool(kSecao, "chkIgnorarLancamentosEmFicha", chkIgnorarLancamentosEmFicha->Checked());
    ini.WriteString(kSecao, FrameConta->Name() + "-Exclusao", rtl::JoinStrings(ContasExcluidas, "\\r\\n"));
    ini.UpdateFile();
}

// The ISO weeks of the month chosen, as the monthly columns.
void TFormFluxoCaixa::montarSemanas() {
    cbSemana->Items().Clear();
    const int ano = anoEscolhido();
    const int mes = cbMes->ItemIndex() + 1;
    // No year or no month leaves the list empty; EncodeDate must not be reached with month 0.
    if (ano <= 999 || mes < 1) return;
    const rtl::TDateTime primeiro = rtl::EncodeDate(ano, mes, 1);
    // Steps back to the Monday of the week holding day 1. February 2026 starts on a Sunday, day 7,
    // so 6 days come off and the list begins on 26 January with week 5, then 6 to 9.
    rtl::TDateTime segunda = primeiro - (rtl::DayOfTheWeek(primeiro) - 1);
    // The test comes after the step because the first Monday may lie in the previous month;
    // testing it beforehand would end the loop with no week at all.
    do {
        cbSemana->Items().Add(rtl::IntToStr(SemanaISO(segunda)));
        segunda += 7;
    } while (rtl::MonthOf(segunda) == mes);
}

void TFormFluxoCaixa::mostrarPeriodo() {
    const int tipo = rgTipoFluxoCaixa->ItemIndex();
    // A free period belongs to the user, so its dates are not overwritten.
    if (tipo < 0 || tipo > 2) return;
    rtl::TDateTime inicial = FramePeriodo->GetDataInicial(), final = FramePeriodo->GetDataFinal();
    // The dates go in with the frame's values and come back unchanged when the year, month or week
    // is out of range. Without a chosen week 0 is passed, which is such a value.
    PeriodoFluxoCaixa(tipo, anoEscolhido(), cbMes->ItemIndex() + 1,
                      cbSemana->ItemIndex() >= 0 ? rtl::StrToInt(cbSemana->Text()) : 0, inicial, final);
    FramePeriodo->SetDataInicial(inicial);
    FramePeriodo->SetDataFinal(final);
}

// Each change of type puts the choices back on the shop's today. The boxes are enabled first
// because the lines below ask Enabled(); the month is set before the weeks are listed, the week is
// looked up in the new list, and the dates come last since they read all three.
void TFormFluxoCaixa::rgTipoFluxoCaixaClick() {
    const int tipo = rgTipoFluxoCaixa->ItemIndex();
    const rtl::TDateTime hoje = DiaLojaPadrao(GetBancoDados());
    cbAno->SetEnabled(tipo >= 0 && tipo <= 2);
    cbMes->SetEnabled(tipo == 1 || tipo == 2);
    cbSemana->SetEnabled(tipo == 2);
    FramePeriodo->SetEnabled(tipo == 3);
    if (cbAno->Enabled()) cbAno->SetItemIndex(cbAno->Items().IndexOf(rtl::IntToStr(rtl::YearOf(hoje))));
    else cbAno->SetText("");
    cbMes->SetItemIndex(cbMes->Enabled() ? rtl::MonthOf(hoje) - 1 : -1);
    montarSemanas();
    cbSemana->SetItemIndex(cbSemana->Enabled() ? cbSemana->Items().IndexOf(rtl::IntToStr(SemanaISO(hoje))) : -1);
    mostrarPeriodo();
}

void TFormFluxoCaixa::cbAnoChange() {
    montarSemanas();
    mostrarPeriodo();
}

// A week of January above 6 belongs to December of the previous year.
void TFormFluxoCaixa::cbSemanaChange() {
    // January's list can open with week 52 or 53, which the year and month shown do not own. For
    // January 2021 and week 53 the boxes move to 2020 and December, whose list ends with week 53.
    if (cbMes->ItemIndex() == 0 && cbSemana->ItemIndex() >= 0 && rtl::StrToInt(cbSemana->Text()) > 6) {
        // The text is copied first because montarSemanas empties the list it comes from.
        const std::string semana = cbSemana->Text();
        cbAno->SetText(rtl::IntToStr(anoEscolhido() - 1));
        cbMes->SetItemIndex(11);
        montarSemanas();
        cbSemana->SetItemIndex(cbSemana->Items().IndexOf(semana));
    }
    mostrarPeriodo();
}

void TFormFluxoCaixa::btnAtualizarClick() {
    const int tipo = rgTipoFluxoCaixa->ItemIndex();
    if (tipo == 3 && !FramePeriodo->Validar()) return;
    // A year typed that is none is refused naming the box, not passed over
    // for the module's own.
    if (int ano = 0; cbAno->Enabled() && !lerAno(ano)) {
        ui::MessageDlg(rtl::TypedRefusal(cbAno->Text(), "Ano"), ui::mtError, ui::mbOK);
        cbAno->SetFocus();
        return;
    }
    // Print and Export stay off if anything below throws, so they cannot work on a projection that
    // failed; only the refresh button is turned on again in the catch.
    btnImprimir->SetEnabled(false);
    btnExportar->SetEnabled(false);
    btnAtualizar->SetEnabled(false);
    try {
        TDMFluxoCaixa& dm = *FDM;
        dm.SetTipo(tipo);
        dm.SetAgrupamento(rbDetalhado->Checked() ? 0 : 1);
        dm.SetConta(FrameConta->CodigoConta);
        dm.SetContasExcluidas(ContasExcluidas);
        dm.SetCentroCusto(FrameCCusto->GetCentroCusto());
        // Taken again at each refresh, so a window left open past midnight moves on to the new
        // day.
        dm.SetDataAtual(AgoraLojaPadrao(GetBancoDados()));
        dm.SetAno(anoEscolhido());
        dm.SetMes(cbMes->ItemIndex() + 1);
        if (cbSemana->ItemIndex() >= 0) dm.SetSemana(rtl::StrToInt(cbSemana->Text()));
        // Only a free period brings its own dates; those of the other types follow from the year,
        // month and week.
        if (tipo == 3) {
            dm.SetDataInicial(FramePeriodo->GetDataInicial());
            dm.SetDataFinal(FramePeriodo->GetDataFinal());
        }
        dm.SetIgnorarTransferencias(chkIgnorarTransferencias->Checked());
        dm.SetIgnorarLancamentosFicha(chkIgnorarLancamentosEmFicha->Checked());
        dm.Atualizar();
        // The grid takes the new columns (the type's field is hidden).
        FDS.SetDataSet(nullptr);
        FDS.SetDataSet(&dm.cdsFluxoCaixa);
        const int atual = dm.IndiceColunaAtual();
        // Selecting the field of today's column makes it the grid's current one; -1 means that
        // today is outside the period.
        if (atual >= 0) grdFluxoCaixa->SetSelectedField(dm.cdsFluxoCaixa.Fields().Fields(atual));
        AjustarLarguraColunas(*grdFluxoCaixa);
        // Most lines are drawn bold: the widths measured in the grid's font grow by that much.
        ui::TFont negrito = grdFluxoCaixa->Font();
        negrito.Style |= ui::fsBold;
        const ui::IBackend& b = ui::Application().Backend();
        for (int i = 0; i < grdFluxoCaixa->Columns().Count(); ++i) {
            ui::TColumn* c = grdFluxoCaixa->Columns()[i];
            const std::string t = c->TitleCaption() + "  -0.000.000,00";
            // The sample text is the caption plus a signed amount in the millions, measured in
            // both fonts. Only the difference is added, and never a negative one, so no column
            // becomes narrower.
            c->SetWidth(c->Width() + std::max(0, b.TextWidth(negrito, t) - b.TextWidth(grdFluxoCaixa->Font(), t)));
        }
        btnImprimir->SetEnabled(true);
        btnExportar->SetEnabled(true);
        grdFluxoCaixa->SetFocus();
        // Saved last, so choices the module refused are not remembered.
        gravarOpcoes();
    } catch (...) {
        btnAtualizar->SetEnabled(true);
        throw;
    }
    btnAtualizar->SetEnabled(true);
}

void TFormFluxoCaixa::btnListaExclusaoClick() {
    auto* d = ui::New<TFiltroContaExclusaoDialog>(this);
    d->Contas = ContasExcluidas;
    d->ShowModal();
    // The dialog works on a copy, taken back however it was closed and before it is freed. The new
    // list reaches the module and the INI at the next refresh.
    ContasExcluidas = d->Contas;
    ui::Free(d);
}

// The file goes before its folder, since a folder is removed only when empty. The error_code forms
// do not throw, which lets the destructor call this, and the cleared path makes a second call
// harmless.
void TFormFluxoCaixa::apagarTemporario() {
    if (FArquivoTemporario.empty()) return;
    std::error_code e;
    const std::filesystem::path arquivo(FArquivoTemporario);
    std::filesystem::remove(arquivo, e);
    std::filesystem::remove(arquivo.parent_path(), e);
    FArquivoTemporario.clear();
}

// The grid as an HTML page in a folder of this user's alone, opened by the
// desktop's browser, which prints it.
void TFormFluxoCaixa::btnImprimirClick() {
    apagarTemporario();
    btnImprimir->SetEnabled(false);
    try {
        std::vector<TColunaExportacao> colunas;
        for (int i = 0; i < grdFluxoCaixa->Columns().Count(); ++i) {
            ui::TColumn* c = grdFluxoCaixa->Columns()[i];
            // Hidden columns, such as the line type, stay out of the printed page.
            if (c->Visible() && c->Field()) colunas.push_back({c->FieldName(), c->TitleCaption()});
        }
        const std::string html =
            ExportarDadosTexto(FDM->cdsFluxoCaixa, colunas, TFormatoExportacao::Html, {}, "Fluxo de caixa");
        // (In the user's private folder: a run killed while the browser
        // has it leaves it to the next run to remove.)
        const std::string modelo = os::PrivateTempFolder("fluxo-caixa");
        std::random_device semente;
        const std::string arquivo =
            modelo + "/QUARVtemp_" + std::to_string(std::uniform_int_distribution<int>(0, 998)(semente)) + ".html";
        // Kept before the file is opened, so a page left half written by an error is still removed
        // later.
        FArquivoTemporario = arquivo;
        // O_EXCL makes an existing name an error instead of overwriting it, and mode 0600 lets
        // only this user read the page.
        const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        bool gravado = fd >= 0;
        // One write may take only part of the text: with 10,000 bytes and 4,096 written, the next
        // call starts at 4,096 with 5,904 left. Zero or an error ends the loop as a failure.
        for (size_t feito = 0; gravado && feito < html.size();) {
            const ssize_t n = ::write(fd, html.data() + feito, html.size() - feito);
            gravado = n > 0;
            if (gravado) feito += static_cast<size_t>(n);
        }
        // The close stands on the left of && so that it runs even after a failed write; its own
        // failure counts too, as some write errors are reported only there.
        if (fd >= 0) gravado = ::close(fd) == 0 && gravado;
        if (!gravado) throw rtl::Exception("Erro na exportação do fluxo de caixa");
        os::OpenDocument(arquivo);
    } catch (...) {
        btnImprimir->SetEnabled(true);
        throw;
    }
    btnImprimir->SetEnabled(true);
}

void TFormFluxoCaixa::btnExportarClick() {
    // An inactive dataset or a cancelled dialog ends the export without a word.
    if (!FDM->cdsFluxoCaixa.Active() || !SaveDialog1->Execute()) return;
    btnExportar->SetEnabled(false);
    try {
        ExportarGrade(*grdFluxoCaixa, FDM->cdsFluxoCaixa, *SaveDialog1);
    } catch (...) {
        btnExportar->SetEnabled(true);
        throw;
    }
    btnExportar->SetEnabled(true);
}

// Ties the window to the menu item of this name, whose click opens it.
void RegistrarFluxoCaixa() { RegistrarTela<TFormFluxoCaixa>("Fluxodecaixa1"); }

}  // namespace quarv
