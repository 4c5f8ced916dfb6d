/*
 * Four selection forms that turn what the user filters into named parameters and run a report
 * template with them. Each constructor places the controls from top to bottom, wires their
 * handlers and ends with NovaSelecao, which empties the filters. VisualizaImprime first checks the
 * input where a form has something to check, then gathers the parameters, runs the template and
 * calls the base class last; input that fails leaves before both. Some frames work on the form's
 * own members through pointers handed over in the constructor. The birthday helpers at the top
 * read the same "dd/mm" text for the check, the parameters and the button that fills the client
 * list.
 */
#include "business/reports/UnitSEClientesListagens.h"

#include <algorithm>

#include "business/reports/FiltrosRelatorios.h"
#include "business/reports/filtroClientes.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ClassesClienteDados.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// Day and month of a "dd/mm" text as numbers (a blank or unreadable part 0).
void DiaMesDigitados(const std::string& texto, int& dia, int& mes) {
    // Works on a copy in which the mask's "_" blanks become spaces, so that Trim leaves nothing of
    // an unfilled part and StrToIntDef falls back to 0. Positions count from 1: the day is
    // characters 1 and 2, the month 4 and 5, the slash at 3 is skipped. "15/__" gives day 15 and
    // month 0.
    std::string t = texto;
    std::replace(t.begin(), t.end(), '_', ' ');
    dia = rtl::StrToIntDef(rtl::Trim(rtl::Copy(t, 1, 2)), 0);
    mes = rtl::StrToIntDef(rtl::Trim(rtl::Copy(t, 4, 2)), 0);
}

// "mmdd" of a typed birthday, a blank part replaced.
std::string LimiteAniversario(const std::string& texto, int diaVazio, int mesVazio) {
    // Each part is replaced on its own: with 31 and 12 as the fallbacks, an empty text gives
    // "1231" and "15/  " gives "1215". Month first and two digits each make the texts sort in
    // calendar order. Whether the day exists is not checked here.
    int dia, mes;
    DiaMesDigitados(texto, dia, mes);
    return rtl::Format("%.2d%.2d", {mes > 0 ? mes : mesVazio, dia > 0 ? dia : diaVazio});
}

}  // namespace

int MesDiaAniversario(const std::string& Texto) {
    int dia, mes;
    DiaMesDigitados(Texto, dia, mes);
    // The factor 100 keeps the month above any two-digit day, so the numbers sort as the calendar
    // does: 29/02 is 229 and comes before 15/03, which is 315.
    return mes * 100 + dia;
}

bool AniversarioInvalido(const std::string& Texto) {
    int dia, mes;
    DiaMesDigitados(Texto, dia, mes);
    rtl::TDateTime d;
    // The sum is 0 when both parts are blank, which means no limit and passes. With one part
    // filled the other stays 0, no date can be built and the text is refused. 2000 is a leap year,
    // so 29/02 passes while 30/02 does not.
    return dia + mes >= 1 && !rtl::TryEncodeDate(2000, mes, dia, d);
}

// ---- Birthdays ------------------------------------------------------------------------------

TFormSEClientesAniv::TFormSEClientesAniv(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEClientesAniv");
    SetCaption("Aniversário de clientes - Seleção");
    SetClientWidth(700);
    SetClientHeight(470);
    auto* sb = SbSelecao;
    int y = 6;
    ui::Place<ui::TLabel>(sb, this, "lblAniversario", 8, y + 4, 70, 13, "Aniversário:");
    ui::Place<ui::TLabel>(sb, this, "lblAnivIni", 84, y + 4, 40, 13, "Inicial:");
    edAnivINI = ui::Place<ui::TMaskEdit>(sb, this, "edAnivINI", 126, y, 50, 21);
    ui::Place<ui::TLabel>(sb, this, "lblAnivFin", 186, y + 4, 34, 13, "Final:");
    edAnivFIN = ui::Place<ui::TMaskEdit>(sb, this, "edAnivFIN", 222, y, 50, 21);
    // The 1 in the mask keeps the slash in Text(), which DiaMesDigitados relies on to find the
    // month at position 4; "_" is the blank it turns into a space.
    for (ui::TMaskEdit* e : {edAnivINI, edAnivFIN}) e->SetEditMask("99/99;1;_");
    btnAddClientesAniv =
        ui::Place<ui::TButton>(sb, this, "btnAddClientesAniv", 282, y - 1, 120, 23, "Adicionar à lista");
    btnAddClientesAniv->SetHint("Adicionar à lista");
    btnAddClientesAniv->OnClick = [this](ui::TObject*) { btnAddClientesAnivClick(); };
    y += 30;
    frameFiltroClientes = ColocarFrame<TframeFiltroClientes>(sb, this, "frameFiltroClientes", 8, y);
    // The frame edits the form's own vector through this pointer, and Parametros reads the same
    // vector. It is set before NovaSelecao at the end of the constructor, which clears the frame.
    frameFiltroClientes->Clientes = &FClientes;
    y += frameFiltroClientes->Height() + 6;
    frameFiltroCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "frameFiltroCidadeRegiao", 8, y);
    y += frameFiltroCidadeRegiao->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetCaption("Vendedor");
    // Keeps the check box for unlinked clients in step with the seller chosen in the frame.
    FrameVendedor->SetOnAlterar([this](ui::TObject*) { FrameVendedorChange(); });
    y += FrameVendedor->Height() + 6;
    chkMostrarClientesNaoVinculados = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarClientesNaoVinculados", 8, y, 280,
                                                               17, "Mostrar clientes não vinculados");
    y += 24;
    rgOrdenacao = ui::Place<ui::TRadioGroup>(sb, this, "rgOrdenacao", 8, y, 220, 44, "Ordenação");
    rgOrdenacao->SetColumns(2);
    rgOrdenacao->Items().Add("Nome");
    rgOrdenacao->Items().Add("Aniversário");
    rgTipoRel = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoRel", 240, y, 220, 44, "Tipo");
    rgTipoRel->SetColumns(2);
    rgTipoRel->Items().Add("Completo");
    rgTipoRel->Items().Add("Simplificado");
    // Has to come last, since NovaSelecao uses nearly all the controls created above through their
    // pointers.
    NovaSelecao();
}

void TFormSEClientesAniv::FrameVendedorChange() {
    // Code 0 means no seller chosen. The check box for unlinked clients is a choice only beside a
    // seller: without one it is forced on and disabled, with one it is enabled and keeps the mark
    // it had.
    const bool vendedor = FrameVendedor->GetCodigo() != 0;
    chkMostrarClientesNaoVinculados->SetEnabled(vendedor);
    if (!vendedor) chkMostrarClientesNaoVinculados->SetChecked(true);
}

void TFormSEClientesAniv::NovaSelecao() {
    edAnivINI->SetText("");
    edAnivFIN->SetText("");
    frameFiltroClientes->Clear();
    frameFiltroCidadeRegiao->Limpar();
    FrameVendedor->Limpar();
    // Called directly, so the check box follows the emptied seller whether or not Limpar sends the
    // frame's change notification.
    FrameVendedorChange();
    rgOrdenacao->SetItemIndex(0);
    rgTipoRel->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    // The constructor runs this method too, so focus is given only if the field can take it at
    // that moment.
    if (edAnivINI->CanFocus()) edAnivINI->SetFocus();
}

void TFormSEClientesAniv::btnAddClientesAnivClick() {
    // A blank start counts as 01/01 and a blank end as 31/12, so two empty fields cover the whole
    // year, "0101" to "1231". The clients found join those already in the list.
    const std::string ini = LimiteAniversario(edAnivINI->Text(), 1, 1), fin = LimiteAniversario(edAnivFIN->Text(), 31, 12);
    for (int c : ClientesAniversariantes(ini, fin)) frameFiltroClientes->AdicionarCliente(c, false);
    // Parametros reads these same two fields. Emptied, they go out as MD_INI and MD_FIN 0, so the
    // dates used to fill the list are not sent as a filter as well.
    edAnivINI->SetText("");
    edAnivFIN->SetText("");
    if (edAnivINI->CanFocus()) edAnivINI->SetFocus();
}

TParametroArray TFormSEClientesAniv::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "MD_INI", rtl::Variant(MesDiaAniversario(edAnivINI->Text())));
    AdicionarParametro(p, "MD_FIN", rtl::Variant(MesDiaAniversario(edAnivFIN->Text())));
    AdicionarParametro(p, "CIDADE", rtl::Variant(frameFiltroCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(frameFiltroCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    // The codes as a bound list, one a line.
    std::string lista;
    // Each code ends with a line feed, the last one included: 7501 and 7505 give "7501\n7505\n".
    // An empty vector gives an empty text.
    for (int c : FClientes) lista += std::to_string(c) + "\n";
    AdicionarParametro(p, "LISTA_CLIENTES", rtl::Variant(lista));
    // A radio group without a selection has index -1; it is sent as 0, the first option. The type
    // below is treated the same way.
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(std::max(0, rgOrdenacao->ItemIndex())));
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(std::max(0, rgTipoRel->ItemIndex())));
    AdicionarParametro(p, "MOSTRAR_CLIENTES_NAO_VINCULADOS", rtl::Variant(Marcado(chkMostrarClientesNaoVinculados)));
    return p;
}

void TFormSEClientesAniv::VisualizaImprime(ui::TObject* Sender) {
    // The start is checked before the end, so with two bad dates only the message for the start
    // appears. The return skips both the report and the base method, and the focus goes to the
    // field to correct.
    for (auto [edit, msg] : {std::pair{edAnivINI, "Aniversário inicial inválido!"},
                             std::pair{edAnivFIN, "Aniversário final inválido!"}})
        if (AniversarioInvalido(edit->Text())) {
            ui::MessageDlg(msg, ui::mtError, ui::mbOK);
            if (edit->CanFocus()) edit->SetFocus();
            return;
        }
    // The parameters are built before the base class gets control, so the template receives the
    // filters as they stood when the button was pressed.
    ExecutarRelatorio(Sender, "ClientesAniversario1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Clients who stopped buying -------------------------------------------------------------

TFormSEClientesSVendas::TFormSEClientesSVendas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEClientesSVendas");
    SetCaption("Clientes que não compram - Seleção");
    SetClientWidth(760);
    SetClientHeight(440);
    auto* sb = SbSelecao;
    int y = 6;
    ui::Place<ui::TLabel>(sb, this, "lblDias", 8, y + 4, 170, 13, "Clientes que não compram há ");
    edDias = ui::Place<TEdicaoNumero>(sb, this, "edDias", 180, y, 50, 21);
    edDias->SetDisplayFormat("0");
    ui::Place<ui::TLabel>(sb, this, "lblDiasMaximo", 236, y + 4, 140, 13, "dias, até o máximo de ");
    edDiasMaximo = ui::Place<TEdicaoNumero>(sb, this, "edDiasMaximo", 380, y, 50, 21);
    edDiasMaximo->SetDisplayFormat("0");
    // Typing a maximum decides whether clients without sales can be asked for, see
    // edDiasMaximoChange.
    edDiasMaximo->OnChange = [this](ui::TObject*) { edDiasMaximoChange(); };
    ui::Place<ui::TLabel>(sb, this, "lblDiasFim", 436, y + 4, 40, 13, "dias.");
    y += 30;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    y += FrameCidadeRegiao->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetCaption("Vendedor");
    chkAgruparCidadeVendedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCidadeVendedor", 8,
                                                        y + FrameVendedor->Height() + 2, 240, 17,
                                                        "Agrupar por cidade / vendedor");
    y += FrameVendedor->Height() + 26;
    // Created before FrameClasse, which receives it in Inicializar as the source of the codes and
    // descriptions of its look-up. The form keeps the pointer and frees it in its destructor.
    FDMClasses = ui::New<TDMClassesCliente>(nullptr, nullptr, true);
    FrameClasse = new TFrameFiltroCampoEstrangeiro(this);
    FrameClasse->Dispor(sb, "FrameClasse", 8, y, 420);
    FrameClasse->Inicializar("Classe", FDMClasses, "CODIGO", "DESCRICAO", "00000");
    chkAgruparClasse = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparClasse", 440, y + 2, 180, 17, "Agrupar por classe");
    y += FrameClasse->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblSituacao", 8, y + 4, 54, 13, "Situação:");
    CBSituacao = ui::Place<ui::TComboBox>(sb, this, "CBSituacao", 66, y, 150, 21);
    CBSituacao->SetStyle(ui::csDropDownList);
    // The order of these items is tied to the array letras in Parametros, which is read by the
    // index of the selected item. An item added or moved here needs the same change there.
    for (const char* s : {"(todas)", "VIP", "Padrão", "Com restrições", "Negativado", "Inativo"})
        CBSituacao->Items().Add(s);
    chkAgruparSituacao =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparSituacao", 230, y + 2, 180, 17, "Agrupar por situação");
    y += 30;
    const std::vector<ui::TCheckBox*> grupos = {chkAgruparCidadeVendedor, chkAgruparClasse, chkAgruparSituacao};
    // Each handler captures its own copy of the vector, because the local one is gone when the
    // constructor returns. The clicked box and the whole group go to MarcarExclusivo, so that at
    // most one grouping stays marked.
    for (ui::TCheckBox* c : grupos) c->OnClick = [grupos](ui::TObject* s) { MarcarExclusivo(s, grupos); };
    gbTipoVenda = ui::Place<ui::TGroupBox>(sb, this, "gbTipoVenda", 8, y, 300, 46, "Tipo da venda");
    chkVendaAVista = ui::Place<ui::TCheckBox>(gbTipoVenda, this, "chkVendaAVista", 10, 4, 80, 17, "À vista");
    chkVendaAPrazo = ui::Place<ui::TCheckBox>(gbTipoVenda, this, "chkVendaAPrazo", 100, 4, 80, 17, "A prazo");
    chkVendaConvenio = ui::Place<ui::TCheckBox>(gbTipoVenda, this, "chkVendaConvenio", 190, 4, 90, 17, "Convênio");
    // The three sale types start marked here. NovaSelecao of this form does not set them, unlike
    // the other filters.
    for (ui::TCheckBox* c : {chkVendaAVista, chkVendaAPrazo, chkVendaConvenio}) c->SetChecked(true);
    rgOrdenacao = ui::Place<ui::TRadioGroup>(sb, this, "rgOrdenacao", 320, y, 260, 46, "Ordenação");
    rgOrdenacao->SetColumns(2);
    rgOrdenacao->Items().Add("Alfabética");
    rgOrdenacao->Items().Add("Última compra");
    y += 54;
    chkMostrarClientesSemVendas = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarClientesSemVendas", 8, y, 260, 17,
                                                           "Mostrar clientes sem vendas");
    NovaSelecao();
}

TFormSEClientesSVendas::~TFormSEClientesSVendas() { ui::Free(FDMClasses); }

void TFormSEClientesSVendas::edDiasMaximoChange() {
    // 0 means no upper limit. With a limit, clients without sales are unmarked and the box is
    // locked. Going back to 0 unlocks the box but does not mark it again.
    const bool semMaximo = edDiasMaximo->Valor() == 0;
    chkMostrarClientesSemVendas->SetEnabled(semMaximo);
    if (!semMaximo) chkMostrarClientesSemVendas->SetChecked(false);
}

void TFormSEClientesSVendas::NovaSelecao() {
    edDias->SetText("");
    edDiasMaximo->SetText("");
    FrameCidadeRegiao->Limpar();
    FrameVendedor->Limpar();
    FrameClasse->Limpar();
    for (ui::TCheckBox* c : {chkAgruparCidadeVendedor, chkAgruparClasse, chkAgruparSituacao}) c->SetChecked(false);
    CBSituacao->SetItemIndex(0);
    rgOrdenacao->SetItemIndex(0);
    chkMostrarClientesSemVendas->SetChecked(true);
    // Runs after the maximum was emptied and the box marked, so the box ends in the state that
    // belongs to the current maximum even if SetText raises no change event.
    edDiasMaximoChange();
    TFormMSelecRel::NovaSelecao();
    if (edDias->CanFocus()) edDias->SetFocus();
}

std::string TFormSEClientesSVendas::ListaTipoVenda() const {
    // The letters come in a fixed order, so all three marked give "V\nP\nC\n". With none marked
    // the text is empty, which VisualizaImprime takes as the sign that no sale type was chosen.
    std::string l;
    if (chkVendaAVista->Checked()) l += "V\n";
    if (chkVendaAPrazo->Checked()) l += "P\n";
    if (chkVendaConvenio->Checked()) l += "C\n";
    return l;
}

TParametroArray TFormSEClientesSVendas::Parametros() const {
    // One letter for each item of CBSituacao, in the same order: index 0, "(todas)", is "X", and
    // index 3, "Com restrições", is "R".
    static const char* const letras[] = {"X", "V", "P", "R", "N", "I"};
    TParametroArray p;
    AdicionarParametro(p, "DIAS", rtl::Variant(static_cast<int>(edDias->Valor())));
    AdicionarParametro(p, "DIAS_MAXIMO", rtl::Variant(static_cast<int>(edDiasMaximo->Valor())));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CIDADE_VENDEDOR", rtl::Variant(Marcado(chkAgruparCidadeVendedor)));
    // The clamp keeps the index inside the six letters; a combo without a selection has -1 and so
    // sends "X", as "(todas)" does.
    AdicionarParametro(p, "SITUACAO", rtl::Variant(std::string(letras[std::clamp(CBSituacao->ItemIndex(), 0, 5)])));
    AdicionarParametro(p, "AGRUPAR_SITUACAO", rtl::Variant(Marcado(chkAgruparSituacao)));
    AdicionarParametro(p, "CLASSE", rtl::Variant(FrameClasse->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLASSE", rtl::Variant(Marcado(chkAgruparClasse)));
    AdicionarParametro(p, "LISTA_TIPO_VENDA", rtl::Variant(ListaTipoVenda()));
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(std::max(0, rgOrdenacao->ItemIndex())));
    AdicionarParametro(p, "MOSTRAR_CLIENTES_SEM_VENDAS", rtl::Variant(Marcado(chkMostrarClientesSemVendas)));
    return p;
}

void TFormSEClientesSVendas::VisualizaImprime(ui::TObject* Sender) {
    // The focus is moved before the exception, since nothing after the throw runs. The report and
    // the base method are both skipped.
    if (ListaTipoVenda().empty()) {
        if (chkVendaAVista->CanFocus()) chkVendaAVista->SetFocus();
        throw rtl::Exception("Informe ao menos um tipo de venda");
    }
    ExecutarRelatorio(Sender, "ClientesSVendas1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- ABC curve ------------------------------------------------------------------------------

TFormSECurvaABC::TFormSECurvaABC(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECurvaABC");
    SetCaption("Curva ABC");
    SetClientWidth(560);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    // The frame is given the addresses of the form's two date members. VisualizaImprime sends
    // those members, not the frame's text, as the limits of the period.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data da Venda");
    const int y = 4 + FramePeriodo->Height() + 6;
    frameFiltroFuncionario = ColocarFrame<TFrameFiltroVendedor>(sb, this, "frameFiltroFuncionario", 8, y);
    frameFiltroFuncionario->SetCaption("Vendedor");
    lblClassificacao = ui::Place<ui::TLabel>(sb, this, "lblClassificacao", 300, 8, 80, 13, "Classificação:");
    CBClassificacao = ui::Place<ui::TComboBox>(sb, this, "CBClassificacao", 380, 4, 60, 21);
    CBClassificacao->SetStyle(ui::csDropDownList);
    for (const char* c : {"A", "B", "C", "D", "E"}) CBClassificacao->Items().Add(c);
    // The combo is hidden but still in use: its text goes out as CLASSIFICACAO. NovaSelecao
    // selects no item, so that text is empty unless code selects a letter.
    lblClassificacao->SetVisible(false);
    CBClassificacao->SetVisible(false);
    NovaSelecao();
}

void TFormSECurvaABC::NovaSelecao() {
    FramePeriodo->Limpar();
    frameFiltroFuncionario->Limpar();
    CBClassificacao->SetItemIndex(-1);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSECurvaABC::VisualizaImprime(ui::TObject* Sender) {
    // A period the frame refuses ends the run here, before the dates are read and before the base
    // method.
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(frameFiltroFuncionario->GetCodigo()));
    AdicionarParametro(p, "CLASSIFICACAO", rtl::Variant(CBClassificacao->Text()));
    // Visualizando derives from the Sender, the control that started the run, the flag that
    // Executar takes as its last argument.
    DMRelatorio().Executar("CliCurvaABC1", p, Visualizando(Sender));
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Suppliers ------------------------------------------------------------------------------

TFormSEFornec::TFormSEFornec(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEFornec");
    SetCaption("Fornecedores - Seleção");
    SetClientWidth(560);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, 4);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    const int y = 4 + frameFiltroFornecedor->Height() + 8;
    RGTipoRel = ui::Place<ui::TRadioGroup>(sb, this, "RGTipoRel", 8, y, 240, 44, "Tipo");
    RGTipoRel->SetColumns(2);
    RGTipoRel->Items().Add("Detalhado");
    RGTipoRel->Items().Add("Simplificado");
    chkMostrarSaldo = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarSaldo", 264, y + 6, 140, 17, "Mostrar saldo");
    // The rights are read once, when the form is built. For a user without them the box is locked,
    // and as NovaSelecao unmarks it, the balance is not asked for.
    chkMostrarSaldo->SetEnabled(Usuario.Master || Usuario.VisualizarHistoricoFinanceiro);
    chkProdutorRural = ui::Place<ui::TCheckBox>(sb, this, "chkProdutorRural", 264, y + 26, 140, 17, "Produtor rural");
    // The third, grey state stands for no filter on rural producers; a box with two states could
    // not tell "no" from "either".
    chkProdutorRural->AllowGrayed = true;
    NovaSelecao();
}

void TFormSEFornec::NovaSelecao() {
    frameFiltroFornecedor->Limpar();
    RGTipoRel->SetItemIndex(0);
    chkMostrarSaldo->SetChecked(false);
    // Starts grey, so a new selection does not filter by rural producer.
    chkProdutorRural->SetState(ui::cbGrayed);
    TFormMSelecRel::NovaSelecao();
    if (frameFiltroFornecedor->CanFocus()) frameFiltroFornecedor->SetFocus();
}

TParametroArray TFormSEFornec::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "CODIGO", rtl::Variant(frameFiltroFornecedor->GetCodigo()));
    const ui::TCheckBoxState s = chkProdutorRural->State();
    // Checked gives 1, unchecked 0 and grey -1, so the template can tell suppliers who are not
    // producers (0) from no filter (-1).
    AdicionarParametro(p, "PRODUTOR_RURAL", rtl::Variant(s == ui::cbChecked ? 1 : s == ui::cbUnchecked ? 0 : -1));
    AdicionarParametro(p, "MOSTRAR_SALDO", rtl::Variant(Marcado(chkMostrarSaldo)));
    return p;
}

void TFormSEFornec::VisualizaImprime(ui::TObject* Sender) {
    // Only index 1, "Simplificado", picks the second template; any other index, also -1 for no
    // selection, runs the detailed one.
    DMRelatorio().Executar(RGTipoRel->ItemIndex() == 1 ? "ListagemFornec2" : "ListagemFornec1", Parametros(),
                           Visualizando(Sender));
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
