/*
 * Runs the selection window of a financial summary that works in four modes: one day, a free range
 * of dates, the days of a month or the months of a year. The window checks the input for its mode,
 * turns the check boxes into report parameters and starts one of two reports. Day and range pass
 * only parameters, while month and year also sum the account movements into an in-memory data set
 * that the report receives. The choices are saved after a run and loaded again at each new
 * selection, in an ini section shared by the four modes. Helpers find or open the window for a
 * mode and register the four entries.
 */
#include "business/finance/ResumoFinanceiro.h"

#include <map>

#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "framework/EdicaoData.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// What varies by mode on screen: its name, the label beside the input and the edit mask.
struct TDefModo {
    const char* Nome;
    const char* Rotulo;
    const char* Mascara;
};
// The row number is the mode number, the same 0 to 3 that RegistrarResumoFinanceiro hands to the
// constructor, so the rows can't be reordered alone. The second row has no mask because that mode
// takes its dates from FramePeriodo.
constexpr TDefModo kModos[] = {{"Diário", "Dia:", "!99/99/0000;1;_"},
                               {"Período", ":", ""},
                               {"Mensal", "Mês:", "!99/0000;1;_"},
                               {"Anual", "Ano:", "!0000;1;_"}};

// A mode outside 0 to 3 falls back to row 0, so the index never leaves the table: -1 and 4 both
// give the first row.
const TDefModo& defModo(int modo) { return kModos[modo < 0 || modo > 3 ? 0 : modo]; }

// Accepts one to four digits once outer blanks are trimmed, so " 3" gives 3 while "", "1_" and
// "-5" are refused. On false, valor keeps what it had.
bool numero(const std::string& texto, int& valor) {
    const std::string t = rtl::Trim(texto);
    // The limit of four characters also keeps std::stoi below from overflowing.
    if (t.empty() || t.size() > 4) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    valor = std::stoi(t);
    return true;
}

}  // namespace

// Splits the month or year that holds Inicio into inclusive first and last dates, in ascending
// order. For 10/02/2024, monthly mode gives 29 pairs with equal ends, and annual mode gives 12
// pairs, the second being 01/02/2024 to 29/02/2024. Other modes give an empty list.
std::vector<std::pair<rtl::TDateTime, rtl::TDateTime>> PeriodosResumo(int Modo, rtl::TDateTime Inicio) {
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(Inicio, ano, mes, dia);
    std::vector<std::pair<rtl::TDateTime, rtl::TDateTime>> r;
    if (Modo == mrfMensal) {
        for (int d = 1; d <= rtl::DaysInAMonth(ano, mes); ++d) {
            const rtl::TDateTime data = rtl::EncodeDate(ano, mes, d);
            r.emplace_back(data, data);
        }
    } else if (Modo == mrfAnual) {
        for (int m = 1; m <= 12; ++m)
            r.emplace_back(rtl::EncodeDate(ano, m, 1), rtl::EncodeDate(ano, m, rtl::DaysInAMonth(ano, m)));
    }
    return r;
}

// Turns the typed month or year into the first day of that period. In monthly mode "03/2024" is
// cut into "03" and "2024", giving 01/03/2024; the character between them is not examined. In the
// other case "2024" gives 01/01/2024, since mes stays 1. Inicio is written only on success.
bool InicioResumo(int Modo, const std::string& Texto, rtl::TDateTime& Inicio) {
    int mes = 1, ano = 0;
    if (Modo == mrfMensal) {
        // The length test comes first because substr throws when its start lies past the end of
        // the text.
        if (Texto.size() < 7 || !numero(Texto.substr(0, 2), mes) || !numero(Texto.substr(3, 4), ano)) return false;
    } else if (!numero(Texto, ano)) {
        return false;
    }
    // Digits alone still let through month 13 or year 0000, which must not reach EncodeDate.
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999) return false;
    Inicio = rtl::EncodeDate(ano, mes, 1);
    return true;
}

TFormSEResumoFin::TFormSEResumoFin(ui::TComponent* AOwner, int Modo) : TFormMSelecRel(AOwner), FModo(Modo) {
    SetName(NomeLivre(AOwner, "FormSEResumoFin", this));
    SetCaption("Resumo financeiro - Seleção");
    SetClientWidth(460);
    SetClientHeight(270);
    const TDefModo& def = defModo(Modo);
    auto* sb = SbSelecao;
    lbData = ui::Place<ui::TLabel>(sb, this, "lbData", 8, 12, 40, 13, def.Rotulo);
    edDia = ui::Place<TEdicaoData>(sb, this, "edDia", 52, 8, 90, 21);
    // In daily mode the hidden edData follows whatever is typed in edDia.
    edDia->OnChange = [this](ui::TObject*) {
        if (FModo == mrfDiario) edData->SetText(edDia->Text());
    };
    // Takes the same place as edDia; the visibility calls further down leave at most one of the
    // two showing.
    edData = ui::Place<ui::TMaskEdit>(sb, this, "edData", 52, 8, 90, 21);
    edData->SetEditMask(def.Mascara);
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FInicial, &FFinal);
    // The period frame is taller than a single input, so in that mode the boxes start below its
    // real height.
    const int y = Modo == mrfPeriodo ? FramePeriodo->Top() + FramePeriodo->Height() + 6 : 40;
    gbTipoConta = ui::Place<ui::TGroupBox>(sb, this, "gbTipoConta", 8, y, 300, 56, "Tipo de conta");
    chkBancaria = ui::Place<ui::TCheckBox>(gbTipoConta, this, "chkBancaria", 10, 18, 90, 17, "Bancária");
    chkCaixa = ui::Place<ui::TCheckBox>(gbTipoConta, this, "chkCaixa", 110, 18, 80, 17, "Caixa");
    chkOutra = ui::Place<ui::TCheckBox>(gbTipoConta, this, "chkOutra", 200, 18, 80, 17, "Outra");
    chkIgnorarTransferencias = ui::Place<ui::TCheckBox>(sb, this, "chkIgnorarTransferencias", 8, y + 64, 200, 17,
                                                        "Ignorar transferências");
    chkExibirDetalhamento =
        ui::Place<ui::TCheckBox>(sb, this, "chkExibirDetalhamento", 8, y + 84, 200, 17, "Exibir detalhamento");
    // The mode: its label, its input, its boxes.
    lbData->SetVisible(Modo != mrfPeriodo);
    edDia->SetVisible(Modo == mrfDiario);
    edData->SetVisible(Modo == mrfMensal || Modo == mrfAnual);
    FramePeriodo->SetVisible(Modo == mrfPeriodo);
    chkExibirDetalhamento->SetVisible(Modo == mrfMensal || Modo == mrfAnual);
    FramePeriodo->Limpar();
    // The columns must be defined before CreateDataSet. montarPeriodos fills them by these names.
    Periodos.FieldDefs().Add("DATA_INICIAL", db::TFieldType::ftDate);
    Periodos.FieldDefs().Add("DATA_FINAL", db::TFieldType::ftDate);
    for (const char* c : {"CREDITOS", "DEBITOS", "SALDO"}) Periodos.FieldDefs().Add(c, db::TFieldType::ftCurrency);
    Periodos.CreateDataSet();
    // Comes last because it touches the inputs and check boxes created above.
    NovaSelecao();
}

// Fills Periodos with one row per day or month, from a single query over the whole range. Periods
// must not be empty, as front and back are read without a test, so this serves only the monthly
// and annual modes.
void TFormSEResumoFin::montarPeriodos(rtl::TDateTime Inicio) {
    const auto periodos = PeriodosResumo(FModo, Inicio);
    // One sum per day of the whole range, then each row takes its days.
    std::map<int, std::pair<rtl::Currency, rtl::Currency>> dias;
    // An account passes when the box for its type is ticked: 'C', 'B', or any other non-null
    // value. A movement adds to one of the two sums according to DC, and the other sum gets 0 from
    // it.
    ConsultarLinhas(
        "select V.DATA, sum(iif(V.DC = 'C', V.VALOR, 0)), sum(iif(V.DC = 'D', V.VALOR, 0))\n"
        "from VW_MOVCONTAS V\n"
        "inner join CONTAS C on (C.CODIGO = V.CONTA)\n"
        "where V.DATA between :INICIAL and :FINAL\n"
        "and ((C.TIPO = 'C' and :CAIXA = 1) or (C.TIPO = 'B' and :BANCARIAS = 1)\n"
        "  or (C.TIPO not in ('C', 'B') and :OUTRAS = 1))\n"
        "and (:IGNORAR = 0 or V.TRANSFERENCIA = 0)\n"
        "group by V.DATA",
        [&](db::TIBSQL& q) {
            q.ParamByName("INICIAL")->SetAsDate(periodos.front().first);
            q.ParamByName("FINAL")->SetAsDate(periodos.back().second);
            q.ParamByName("CAIXA")->SetAsInteger(chkCaixa->Checked() ? 1 : 0);
            q.ParamByName("BANCARIAS")->SetAsInteger(chkBancaria->Checked() ? 1 : 0);
            q.ParamByName("OUTRAS")->SetAsInteger(chkOutra->Checked() ? 1 : 0);
            q.ParamByName("IGNORAR")->SetAsInteger(chkIgnorarTransferencias->Checked() ? 1 : 0);
        },
        [&](db::TIBSQL& q) {
            // The whole part of a date is its day number, so the cast gives a key that can be
            // compared with the period limits.
            dias[static_cast<int>(q.Fields(0)->AsDateTime())] = {q.Fields(1)->AsCurrency(), q.Fields(2)->AsCurrency()};
        });
    // Drops the rows of the previous run; otherwise a second preview would show both.
    Periodos.EmptyDataSet();
    for (const auto& [inicial, final] : periodos) {
        rtl::Currency creditos, debitos;
        // Starts at the first day with movement on or after inicial and stops after final. For
        // March with credits of 100 on the 5th and 50 on the 20th and a debit of 30, the row gets
        // 150, 30 and a balance of 120.
        for (auto d = dias.lower_bound(static_cast<int>(inicial)); d != dias.end() && d->first <= static_cast<int>(final);
             ++d) {
            creditos += d->second.first;
            debitos += d->second.second;
        }
        // A period without movement still gets its row, so a month always shows all its days.
        Periodos.Append();
        Periodos.FieldByName("DATA_INICIAL")->SetAsDateTime(inicial);
        Periodos.FieldByName("DATA_FINAL")->SetAsDateTime(final);
        Periodos.FieldByName("CREDITOS")->SetAsCurrency(creditos);
        Periodos.FieldByName("DEBITOS")->SetAsCurrency(debitos);
        // The balance belongs to this period alone; nothing is carried over from the row before.
        Periodos.FieldByName("SALDO")->SetAsCurrency(creditos - debitos);
        Periodos.Post();
    }
    // Posting leaves the cursor on the last row, so it goes back to the start for the reader.
    Periodos.First();
}

// Every window of the class keeps its boxes under the first one's name.
std::string TFormSEResumoFin::secaoIni() const { return NomeBaseDados() + ".FormSEResumoFin"; }

// Without saved values, the three account types start ticked and the other two options start
// clear.
void TFormSEResumoFin::lerOpcoes() {
    rtl::TCustomIniFile& ini = GetIniFile();
    const std::string s = secaoIni();
    chkIgnorarTransferencias->SetChecked(ini.ReadBool(s, "IgnorarTransferencias", false));
    chkExibirDetalhamento->SetChecked(ini.ReadBool(s, "ExibirDetalhamento", false));
    chkBancaria->SetChecked(ini.ReadBool(s, "ContasBancarias", true));
    chkCaixa->SetChecked(ini.ReadBool(s, "ContasCaixa", true));
    chkOutra->SetChecked(ini.ReadBool(s, "ContasOutras", true));
}

// Writes all five boxes in every mode, including the details box where it is hidden. The section
// is shared, so the last window to run a report decides what the others load at their next new
// selection.
void TFormSEResumoFin::gravarOpcoes() {
    rtl::TCustomIniFile& ini = GetIniFile();
    const std::string s = secaoIni();
    ini.WriteBool(s, "IgnorarTransferencias", chkIgnorarTransferencias->Checked());
    ini.WriteBool(s, "ExibirDetalhamento", chkExibirDetalhamento->Checked());
    ini.WriteBool(s, "ContasBancarias", chkBancaria->Checked());
    ini.WriteBool(s, "ContasCaixa", chkCaixa->Checked());
    ini.WriteBool(s, "ContasOutras", chkOutra->Checked());
    ini.UpdateFile();
}

void TFormSEResumoFin::NovaSelecao() {
    edDia->SetData(0);
    edData->SetText("");
    FramePeriodo->Limpar();
    lerOpcoes();
    TFormMSelecRel::NovaSelecao();
    ui::TWinControl* foco = FModo == mrfDiario    ? static_cast<ui::TWinControl*>(edDia)
                            : FModo == mrfPeriodo ? static_cast<ui::TWinControl*>(FramePeriodo->edDataINI)
                                                  : static_cast<ui::TWinControl*>(edData);
    // The constructor also comes through here, when the form may not yet be able to take focus,
    // hence the test.
    if (foco->CanFocus()) foco->SetFocus();
}

// Validates the input of the current mode and, on failure in the three single-input modes, names
// the field and moves focus to it. In period mode the frame does the checking and Inicio stays
// untouched, so the caller must take the dates from the frame.
bool TFormSEResumoFin::entradaValida(rtl::TDateTime& Inicio) {
    if (FModo == mrfPeriodo) return FramePeriodo->Validar();
    bool valido = false;
    if (FModo == mrfDiario) valido = edDia->TentarData(Inicio);
    else valido = InicioResumo(FModo, edData->Text(), Inicio);
    if (!valido) {
        ui::MessageDlg(std::string("Valor inválido para o campo ") + defModo(FModo).Rotulo, ui::mtError, ui::mbOK);
        ui::TWinControl* e = FModo == mrfDiario ? static_cast<ui::TWinControl*>(edDia) : edData;
        if (e->CanFocus()) e->SetFocus();
    }
    return valido;
}

// Input and account types are checked before anything runs, and either failure leaves without a
// report and without saving options.
void TFormSEResumoFin::VisualizaImprime(ui::TObject* Sender) {
    rtl::TDateTime inicio = 0;
    if (!entradaValida(inicio)) return;
    if (!chkBancaria->Checked() && !chkCaixa->Checked() && !chkOutra->Checked()) {
        ui::MessageDlg("Selecione ao menos um tipo de conta", ui::mtError, ui::mbOK);
        if (chkBancaria->CanFocus()) chkBancaria->SetFocus();
        return;
    }
    // Boxes travel as 1 or 0, the same form the query in montarPeriodos compares against.
    auto marca = [](ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); };
    TParametroArray p;
    if (FModo == mrfDiario || FModo == mrfPeriodo) {
        // A single day is a range with equal ends: 15/03/2024 is sent as both DATA_INICIAL and
        // DATA_FINAL, so both modes share one report.
        const rtl::TDateTime inicial = FModo == mrfDiario ? inicio : FramePeriodo->GetDataInicial();
        const rtl::TDateTime final = FModo == mrfDiario ? inicio : FramePeriodo->GetDataFinal();
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(inicial));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(final));
        AdicionarParametro(p, "CONTAS_CAIXA", marca(chkCaixa));
        AdicionarParametro(p, "CONTAS_BANCARIAS", marca(chkBancaria));
        AdicionarParametro(p, "CONTAS_OUTRAS", marca(chkOutra));
        AdicionarParametro(p, "RESPONSAVEL", rtl::Variant(0));
        AdicionarParametro(p, "IGNORAR_TRANSFERENCIAS", marca(chkIgnorarTransferencias));
        ExecutarRelatorio(Sender, "ResumoFinanceiro1", p);
    } else {
        AdicionarParametro(p, "DATA", rtl::Variant::FromDate(inicio));
        AdicionarParametro(p, "CONTAS_CAIXA", marca(chkCaixa));
        AdicionarParametro(p, "CONTAS_BANCARIAS", marca(chkBancaria));
        AdicionarParametro(p, "CONTAS_OUTRAS", marca(chkOutra));
        AdicionarParametro(p, "IGNORAR_TRANSFERENCIAS", marca(chkIgnorarTransferencias));
        AdicionarParametro(p, "EXIBIR_DETALHAMENTO", marca(chkExibirDetalhamento));
        AdicionarParametro(p, "TIPO", rtl::Variant(FModo));
        AdicionarParametro(p, "MOSTRAR_SALDO_ANTERIOR", rtl::Variant(0));
        // The rows go to the report as a data set, never as statement text.
        ExecutarRelatorio(Sender, [&](bool visualizar) {
            // The rows are rebuilt inside the callback, before the report reads them. The callback
            // holds inicio and p by reference, so it is valid only while this method is running.
            montarPeriodos(inicio);
            TDBDataSetArray conjuntos;
            AdicionarDataSet(conjuntos, "PERIODOS", &Periodos);
            DMRelatorio().ExecutarComDataSets("ResumoFinanceiro2", p, conjuntos, visualizar, 1, false);
        });
    }
    // Reached only after the report call returns; if that call throws, the saved options stay as
    // they were.
    gravarOpcoes();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Keeps one window per mode: a form already open in that mode is brought forward with its contents
// intact, and a new one is created only when the search finds none.
TFormSEResumoFin* FormAbertoPorModo(int Modo) {
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormSEResumoFin*>(ui::Screen().Forms(i)); f && f->Modo() == Modo) {
            f->Show();
            f->BringToFront();
            return f;
        }
    auto* f = new TFormSEResumoFin(DonoFormsAplicacao(), Modo);
    MostrarNovoForm(f);
    return f;
}

void RegistrarResumoFinanceiro() {
    // The position of a name is its mode, so the order here must agree with kModos.
    const char* itens[] = {"Dirio1", "Perodo1", "Mensal1", "Anual1"};
    for (int modo = 0; modo < 4; ++modo)
        RegistrarTela(itens[modo],
                      TTela{&typeid(TFormSEResumoFin),
                            [modo](ui::TComponent* dono) -> ui::TCustomForm* { return new TFormSEResumoFin(dono, modo); },
                            [modo](const ui::TCustomForm& f) {
                                // The four entries share one form type, so the type alone can't
                                // tell them apart; the mode settles which entry a window belongs
                                // to.
                                auto* r = dynamic_cast<const TFormSEResumoFin*>(&f);
                                return r && r->Modo() == modo;
                            }});
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
