/*
 * Draws purchases and sales per month as paired bars and prints the same chart. Carregar reads the
 * typed months, runs the month query and keeps its rows open; AtualizarGrafico turns those rows
 * into labels and values; desenhar renders them to a PNG shown in the window. Changing the returns
 * option therefore reuses the loaded rows, and showing values or resizing just redraws. The query
 * runs in a transaction owned by the form, so it has to be closed before that transaction goes
 * away.
 */
#include "business/reports/UnitGRComprasVendas.h"

#include <algorithm>

#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/UnitVisualizaRelatorio.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

// MESES starts at the first month and adds one month while the last row is still before the final
// month: 11/2023 to 02/2024 gives four rows. PERIODOS finds each month's last day by going one
// month forward and one day back, so 1 November ends on the 30th. The totals are separate
// subqueries with coalesce, so a month without movement still yields a row of zeros. The first row
// does not depend on the final month, so the caller must put the range in order.
const char* const SQLComprasVendas =
    "with recursive MESES (DATA_INICIAL) as (\n"
    "  select cast(cast(:ANO_INICIAL as varchar(4)) || '-' || cast(:MES_INICIAL as varchar(2)) || '-01' as date)\n"
    "  from RDB$DATABASE\n"
    "  union all\n"
    "  select dateadd(1 month to M.DATA_INICIAL) from MESES M\n"
    "  where M.DATA_INICIAL < cast(cast(:ANO_FINAL as varchar(4)) || '-' || cast(:MES_FINAL as varchar(2)) || '-01' "
    "as date)\n"
    "), PERIODOS as (\n"
    "  select M.DATA_INICIAL, dateadd(-1 day to dateadd(1 month to M.DATA_INICIAL)) DATA_FINAL from MESES M\n"
    ")\n"
    "select cast(case extract(month from P.DATA_INICIAL) when 1 then 'JAN' when 2 then 'FEV' when 3 then 'MAR'\n"
    "    when 4 then 'ABR' when 5 then 'MAI' when 6 then 'JUN' when 7 then 'JUL' when 8 then 'AGO'\n"
    "    when 9 then 'SET' when 10 then 'OUT' when 11 then 'NOV' else 'DEZ' end\n"
    "    || '/' || lpad(extract(year from P.DATA_INICIAL), 4, '0') as char(8)) MESANO,\n"
    "  P.DATA_INICIAL, P.DATA_FINAL,\n"
    "  cast(coalesce((select sum(C.TOTAL_NOTA) from COMPRAS C where C.TIPO in ('CP', 'CC', 'CM')\n"
    "    and C.DATAENTRADA between P.DATA_INICIAL and P.DATA_FINAL), 0) as DM_MOEDA) TOTAL_COMPRAS,\n"
    "  cast(coalesce((select sum(V.TOTALGERAL) from VENDAS V where V.TIPO = 'V'\n"
    "    and V.DATA between P.DATA_INICIAL and P.DATA_FINAL), 0) as DM_MOEDA) TOTAL_VENDAS,\n"
    "  cast(coalesce((select sum(C.TOTAL_NOTA) from COMPRAS C where C.TIPO = 'DV'\n"
    "    and C.DATAENTRADA between P.DATA_INICIAL and P.DATA_FINAL), 0) as DM_MOEDA) TOTAL_DEVOLUCAO_VENDA,\n"
    // VALOR_TOTAL of a movement is already net of its discount.
    "  cast(coalesce((select sum(MP.VALOR_TOTAL) from DEVOLUCAO_FORNECEDOR D\n"
    "    inner join ITEM_DEVOLUCAO_FORNECEDOR I on (I.DEVOLUCAO_ID = D.ID)\n"
    "    inner join MOVIMENTO_PRODUTO MP on (MP.ID = I.MOVIMENTO_ID)\n"
    "    where D.TIPO = 7 and D.DATA between P.DATA_INICIAL and P.DATA_FINAL), 0) as DM_MOEDA)\n"
    "    TOTAL_DEVOLUCAO_COMPRA,\n"
    "  cast(coalesce((select sum(C.TOTAL_NOTA) from COMPRAS C where C.TIPO = 'RD'\n"
    "    and C.DATAENTRADA between P.DATA_INICIAL and P.DATA_FINAL), 0) as DM_MOEDA) TOTAL_RETORNO_DEVOLUCAO_COMPRA\n"
    "from PERIODOS P\n"
    "order by P.DATA_INICIAL";

namespace {

// Lower-case names for the foot of the chart; the axis labels come in upper case from the query.
// The array starts at 0, hence the m - 1 where it is read.
const char* const kMeses[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};

std::string MesAno(rtl::TDateTime d) {
    int a, m, dia;
    rtl::DecodeDate(d, a, m, dia);
    return std::string(kMeses[m - 1]) + "/" + rtl::Format("%.4d", {a});
}

// The first day of the "mm/yyyy" typed; the date routines' error for a
// month or year that is no number or a month outside 1-12.
rtl::TDateTime PrimeiroDia(const std::string& texto) {
    // Copy counts from 1: in "02/2024" the month is characters 1-2 and the year characters 4-7,
    // skipping the slash. Trim removes the blanks of a part left unfilled, so an empty year
    // reaches StrToInt as no number and raises.
    const int mes = rtl::StrToInt(rtl::Trim(rtl::Copy(texto, 1, 2)));
    const int ano = rtl::StrToInt(rtl::Trim(rtl::Copy(texto, 4, 4)));
    return rtl::EncodeDate(ano, mes, 1);
}

}  // namespace

// Builds the window, the chart's fixed settings and the query, but reads no rows; the first load
// waits for OnShow.
TFormGRComprasVendas::TFormGRComprasVendas(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormGRComprasVendas");
    SetCaption("Gráfico de compras e vendas");
    SetClientWidth(900);
    SetClientHeight(560);
    KeyPreview = true;
    EnterAsTab = true;
    pnTopo = ui::Place<ui::TPanel>(this, this, "pnTopo", 0, 0, 900, 40, "");
    pnTopo->SetAlign(ui::alTop);
    ui::Place<ui::TLabel>(pnTopo, this, "lblPeriodo", 8, 13, 50, 13, "&Período:");
    edMesInicial = ui::Place<ui::TMaskEdit>(pnTopo, this, "edMesInicial", 62, 9, 64, 21);
    ui::Place<ui::TLabel>(pnTopo, this, "lblA", 132, 13, 10, 13, "a");
    edMesFinal = ui::Place<ui::TMaskEdit>(pnTopo, this, "edMesFinal", 146, 9, 64, 21);
    // The 1 in the mask keeps the slash in Text, which the character positions in PrimeiroDia rely
    // on.
    for (ui::TMaskEdit* e : {edMesInicial, edMesFinal}) e->SetEditMask("!99/0000;1;_");
    btnAtualizar = ui::Place<ui::TButton>(pnTopo, this, "btnAtualizar", 220, 7, 80, 25, "&Atualizar");
    btnAtualizar->OnClick = [this](ui::TObject*) { btnAtualizarClick(); };
    btnImprimir = ui::Place<ui::TButton>(pnTopo, this, "btnImprimir", 306, 7, 80, 25, "&Imprimir");
    btnImprimir->OnClick = [this](ui::TObject*) { btnImprimirClick(); };
    chkMostrarValores = ui::Place<ui::TCheckBox>(pnTopo, this, "chkMostrarValores", 400, 11, 130, 17, "&Mostrar valores");
    // Showing the values changes neither the rows nor the bars, so a redraw is enough.
    chkMostrarValores->OnClick = [this](ui::TObject*) {
        Grafico.ShowMarks = chkMostrarValores->Checked();
        desenhar();
    };
    chkAbaterDevolucoes =
        ui::Place<ui::TCheckBox>(pnTopo, this, "chkAbaterDevolucoes", 540, 11, 150, 17, "Abater &devoluções");
    chkAbaterDevolucoes->OnClick = [this](ui::TObject*) { AtualizarGrafico(); };
    btnFechar = ui::Place<ui::TButton>(pnTopo, this, "btnFechar", 812, 7, 80, 25, "&Fechar");
    btnFechar->SetAnchors(ui::akTop | ui::akRight);
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    GrfPrinc = ui::Place<ui::TImage>(this, this, "GrfPrinc", 0, 40, 900, 520);
    GrfPrinc->SetAlign(ui::alClient);
    GrfPrinc->Stretch = true;
    GrfPrinc->OnResize = [this](ui::TObject*) { desenhar(); };

    Grafico.Title = "Compras e vendas";
    Grafico.TitleFont.Family = "Tahoma";
    Grafico.TitleFont.Size = 14;   // 19 pixels
    Grafico.TitleFont.Bold = true;
    Grafico.TitleFont.Color = 0x800000;
    Grafico.AxisTitle = "Total R$";
    Grafico.ValueMask = "###,###,##0.00";
    Grafico.Foot = {"Últimos 12 meses"};
    Grafico.LabelField = "MESANO";
    // The order matters: AtualizarGrafico fills the series by position, purchases at 0 and sales
    // at 1.
    Grafico.Series = {{"Compras", 0x004080, "LIQUIDO_COMPRAS", {}}, {"Vendas", 0x008000, "LIQUIDO_VENDAS", {}}};

    // The query uses the form's own transaction through a plain pointer, while FTransacao keeps
    // the ownership.
    FTransacao = NovaTransacao();
    QyComprasVendas.SetDatabase(FTransacao->DefaultDatabase());
    QyComprasVendas.SetTransaction(FTransacao.get());
    QyComprasVendas.SQL().SetText(SQLComprasVendas);

    // A change of size can redraw the image through OnResize, so the chart and the query are set
    // up before this.
    SetWindowState(ui::wsMaximized);
    // Both end months count, so going back 12 months shows thirteen: opened in March 2024, the
    // range is 03/2023 to 03/2024.
    OnShow = [this](ui::TObject*) {
        const rtl::TDateTime hoje = DiaLoja(GetBancoDados());
        edMesInicial->SetText(rtl::FormatDateTime("mm/yyyy", rtl::IncMonth(hoje, -12)));
        edMesFinal->SetText(rtl::FormatDateTime("mm/yyyy", hoje));
        Carregar();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        if (QyComprasVendas.Active()) QyComprasVendas.Close();
    };
}

// FTransacao is declared after the query and so is destroyed before it. The query is closed here,
// while its transaction still exists, and then the transaction is rolled back, as the form just
// reads.
TFormGRComprasVendas::~TFormGRComprasVendas() {
    if (QyComprasVendas.Active()) QyComprasVendas.Close();
    if (FTransacao) db::RollbackQuietly(*FTransacao);
}

void TFormGRComprasVendas::Carregar() {
    rtl::TDateTime ini = 0, fin = 0;
    // Both months are converted before the query is touched, so a bad entry returns with the old
    // rows still open and the chart as it was.
    try {
        ini = PrimeiroDia(edMesInicial->Text());
        fin = PrimeiroDia(edMesFinal->Text());
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    if (fin < ini) std::swap(ini, fin);
    ui::Application().ProcessMessages();
    {
        // The wait cursor lasts until the end of this inner block, covering the query but not the
        // redraw.
        ui::TWaitCursor espera;
        QyComprasVendas.Close();
        int a, m, d;
        rtl::DecodeDate(ini, a, m, d);
        // The parameters go in as zero-padded text because the query joins them into a date:
        // "2023" and "11" become 2023-11-01.
        QyComprasVendas.ParamByName("MES_INICIAL")->SetAsString(rtl::Format("%.2d", {m}));
        QyComprasVendas.ParamByName("ANO_INICIAL")->SetAsString(rtl::Format("%.4d", {a}));
        rtl::DecodeDate(fin, a, m, d);
        QyComprasVendas.ParamByName("MES_FINAL")->SetAsString(rtl::Format("%.2d", {m}));
        QyComprasVendas.ParamByName("ANO_FINAL")->SetAsString(rtl::Format("%.4d", {a}));
        NovaLeitura(*FTransacao);
        QyComprasVendas.Open();
    }
    // Recorded once Open has succeeded, so the range named in the chart's foot is that of the rows
    // loaded.
    FMesInicial = ini;
    FMesFinal = fin;
    AtualizarGrafico();
    ui::Application().ProcessMessages();
}

void TFormGRComprasVendas::btnAtualizarClick() {
    // Carregar processes pending messages, so a second click could otherwise start another load
    // inside the first. The button is enabled again on both the normal and the exception path.
    btnAtualizar->SetEnabled(false);
    try {
        Carregar();
    } catch (...) {
        btnAtualizar->SetEnabled(true);
        throw;
    }
    btnAtualizar->SetEnabled(true);
}

void TFormGRComprasVendas::AtualizarGrafico() {
    const bool abater = chkAbaterDevolucoes->Checked();
    // Labels and values are emptied first, since the loop appends and a second call would
    // otherwise double the bars.
    Grafico.Labels.clear();
    for (report::TChartSeries& s : Grafico.Series) s.Values.clear();
    if (QyComprasVendas.Active()) {
        auto moeda = [this](const char* c) { return QyComprasVendas.FieldByName(c)->AsCurrency(); };
        for (QyComprasVendas.First(); !QyComprasVendas.Eof(); QyComprasVendas.Next()) {
            rtl::Currency compras = moeda("TOTAL_COMPRAS"), vendas = moeda("TOTAL_VENDAS");
            if (abater) {
                // What the supplier sent back reduces the return before it is deducted: purchases
                // of 300, returns of 500 and 100 back give 300 - (500 - 100) = -100. A negative
                // bar is a valid result.
                compras = compras - (moeda("TOTAL_DEVOLUCAO_COMPRA") - moeda("TOTAL_RETORNO_DEVOLUCAO_COMPRA"));
                vendas = vendas - moeda("TOTAL_DEVOLUCAO_VENDA");
            }
            Grafico.Labels.push_back(rtl::Trim(QyComprasVendas.FieldByName("MESANO")->AsString()));
            // The subtraction is done in Currency; the conversion to double happens just for
            // plotting.
            Grafico.Series[0].Values.push_back(compras.ToDouble());
            Grafico.Series[1].Values.push_back(vendas.ToDouble());
        }
        Grafico.Foot = {"Período: " + MesAno(FMesInicial) + " a " + MesAno(FMesFinal),
                        std::string("Abater devoluções: ") + (abater ? "Sim" : "Não")};
    }
    desenhar();
}

void TFormGRComprasVendas::desenhar() {
    // Converts pixels to millimetres at 96 pixels an inch: 900 by 520 pixels become about 238.1 by
    // 137.6 mm. The minimums of 100 and 80 keep the drawing from having no size when the image is
    // collapsed.
    const double w = std::max(100, GrfPrinc->Width()) * 25.4 / 96, h = std::max(80, GrfPrinc->Height()) * 25.4 / 96;
    FPng = Grafico.Png(w, h);
    GrfPrinc->LoadFromBytes(FPng);
}

void TFormGRComprasVendas::btnImprimirClick() {
    auto relatorio = std::make_shared<report::TPreparedReport>(Grafico.Report("Compras e vendas"));
    // The preview is created without an owner, so this method frees it, also when ShowModal
    // throws.
    auto* f = NovaVisualizacao(nullptr, relatorio, GetBancoDados());
    f->SetCaption("Visualizar impressão");
    try {
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    desenhar();
}

}  // namespace quarv
