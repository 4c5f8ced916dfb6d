/*
 * Builds the selection window of the cash movement report and turns the choices into the report's
 * named parameters. The constructor lays the controls out from top to bottom, with y as the
 * running position, and ends in NovaSelecao, which sets the starting values. VisualizaImprime
 * checks the period, collects the parameters and runs the report. The right to choose another
 * responsible is tested both when the fields are reset and when the parameters are built. The
 * option to show the name is kept in the configuration and written as soon as it is clicked.
 */
#include "business/finance/UnitSECaixa.h"

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

constexpr const char* kMostrarNome = "relatorios.movimento_caixa.mostrar_nome";

// Used for the state of the window and again for the value sent to the report, so both follow the
// same rule.
bool podeEscolherResponsavel() { return Usuario.Master != 0 || Usuario.ConsultarOutrosResponsaveis != 0; }

// Trimmed before quoting, so that spaces typed around the text do not end up inside the quotes and
// become part of the value compared.
std::string citado(const std::string& s) { return rtl::QuotedStr(rtl::Trim(s)); }

}  // namespace

// "?" is passed as the default to tell a missing key from a stored 0. A stored "1" gives true; "0"
// or text that is no number gives false.
bool MostrarNomeMovimentoCaixa() {
    std::string valor;
    LerConfiguracao(kMostrarNome, "?", false, valor);
    if (valor != "?") return rtl::StrToIntDef(rtl::Trim(valor), 0) != 0;
    const bool antigo = LerConfiguracaoBool("caixa.historico.mostrar_nome", false, false);
    // Written even when the older key gave false, so that the next call finds a value here and no
    // longer consults the older key.
    GravarConfiguracao(kMostrarNome, TipoConfigBooleano, rtl::Variant(antigo ? 1 : 0));
    return antigo;
}

TFormSECaixa::TFormSECaixa(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECaixa");
    SetCaption("Caixa - Seleção");
    SetClientWidth(610);
    SetClientHeight(460);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FInicial, &FFinal);
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 4;
    // y is captured by reference: both calls below use its value at that moment and land on the
    // same row. With a width of 210, the first frame ends at 218 and the second starts at 226.
    auto filtro = [&](const char* nome, const char* titulo, const char* tabela, int x) {
        return QuadroFiltroCampo(this, sb, nome, titulo, tabela, "DESCRICAO", x, y, 210);
    };
    FrameDespesa = filtro("FrameDespesa", "Despesa:", "DESPESA", 8);
    FrameGrupo = filtro("FrameGrupo", "Grupo:", "GRUPO", 226);
    y += FrameDespesa->Height() + 4;
    chkAgruparDespesa =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparDespesa", 8, y, 180, 17, "Agrupar por despesa/grupo");
    chkSimplificado = ui::Place<ui::TCheckBox>(sb, this, "chkSimplificado", 196, y, 100, 17, "Simplificado");
    y += 24;
    gbTipos = ui::Place<ui::TGroupBox>(sb, this, "gbTipos", 8, y, 480, 80, "Tipos de lançamento");
    // Each row holds the address of a member pointer, so that the loop can fill the member itself.
    // The order here decides only the place on screen; the order for the report comes from
    // Tipos().
    const struct {
        ui::TCheckBox** caixa;
        const char* nome;
        const char* texto;
    } tipos[] = {{&chkVV, "chkVV", "Vendas à vista"},   {&chkRB, "chkRB", "Recebimentos"},
                 {&chkOC, "chkOC", "Outros créditos"},  {&chkCV, "chkCV", "Compras à vista"},
                 {&chkPM, "chkPM", "Pagamentos"},       {&chkOD, "chkOD", "Outros débitos"},
                 {&chkEN, "chkEN", "Entradas"}};
    // Four boxes to a row: for i = 5 the column is 1 and the row is 1, which puts chkOD at left
    // 126, top 40. The limit of 7 must follow the number of rows in the table.
    for (int i = 0; i < 7; ++i)
        *tipos[i].caixa = ui::Place<ui::TCheckBox>(gbTipos, this, tipos[i].nome, 10 + (i % 4) * 116,
                                                   18 + (i / 4) * 22, 112, 17, tipos[i].texto);
    MenuTipos = new ui::TPopupMenu(this);
    MenuTipos->SetName("MenuTipos");
    for (auto [item, nome, texto, marcar] : {std::tuple{&Marcartodos1, "Marcartodos1", "&Marcar todos", true},
                                             std::tuple{&Desmarcartodos1, "Desmarcartodos1", "&Desmarcar todos", false}}) {
        *item = new ui::TMenuItem(this);
        (*item)->SetName(nome);
        (*item)->SetCaption(texto);
        (*item)->OnClick = [this, m = marcar](ui::TObject*) { marcarTipos(m); };
        MenuTipos->Items().Add(*item);
    }
    gbTipos->SetPopupMenu(MenuTipos);
    y += 88;
    FrameResponsavel = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameResponsavel", 8, y);
    FrameResponsavel->SetCaption("Responsável");
    // Room for the longer caption before the code.
    FrameResponsavel->SetWidth(FrameResponsavel->Width() + 10);
    // Moved by the same 10 the frame was widened by, so the search button keeps its distance from
    // the right edge.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{FrameResponsavel->edCodigo, FrameResponsavel->edDescricao,
                                                                FrameResponsavel->btnPesquisar})
        c->SetLeft(c->Left() + 10);
    FrameResponsavel->SetMostrarInativos(true);
    y += FrameResponsavel->Height() + 4;
    chkAgruparResponsavel =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparResponsavel", 8, y, 180, 17, "Agrupar por responsável");
    y += 24;
    gbHistorico = ui::Place<ui::TGroupBox>(sb, this, "gbHistorico", 8, y, 430, 56, "Histórico");
    chkHistoricoCompleto =
        ui::Place<ui::TCheckBox>(gbHistorico, this, "chkHistoricoCompleto", 10, 18, 180, 17, "Mostrar histórico completo");
    chkMostrarNome = ui::Place<ui::TCheckBox>(gbHistorico, this, "chkMostrarNome", 196, 18, 230, 17,
                                              "Mostrar nome do cedente/destinatário");
    // Stores the choice at once, without waiting for the report to be run. NovaSelecao takes this
    // handler off while it loads the stored value.
    chkMostrarNome->OnClick = [this](ui::TObject*) {
        GravarConfiguracao(kMostrarNome, TipoConfigBooleano, rtl::Variant(chkMostrarNome->Checked() ? 1 : 0), nullptr,
                           false, rtl::Variant(0));
    };
    chkAgruparDespesa->OnClick = [this](ui::TObject*) { agrupamentoClick(); };
    chkAgruparResponsavel->OnClick = [this](ui::TObject*) { agrupamentoClick(); };
    // Has to come last: it uses the frames, boxes and handlers created above.
    NovaSelecao();
}

// VisualizaImprime pairs this list by position with its own list of parameter names. A box added
// or moved here needs the same change there, or its mark goes out under another kind's name.
std::vector<ui::TCheckBox*> TFormSECaixa::Tipos() const { return {chkVV, chkRB, chkOC, chkCV, chkPM, chkOD, chkEN}; }

void TFormSECaixa::marcarTipos(bool Marcar) {
    for (ui::TCheckBox* c : Tipos()) c->SetChecked(Marcar);
}

// "Simplificado" has a meaning only within the grouping by expense, so losing that grouping also
// clears the mark; otherwise a disabled but checked box would still be sent to the report.
void TFormSECaixa::agrupamentoClick() {
    chkSimplificado->SetEnabled(chkAgruparDespesa->Checked());
    if (!chkSimplificado->Enabled()) chkSimplificado->SetChecked(false);
}

void TFormSECaixa::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameDespesa->Limpar();
    FrameGrupo->Limpar();
    chkAgruparDespesa->SetChecked(false);
    chkSimplificado->SetChecked(false);
    chkSimplificado->SetEnabled(false);
    chkHistoricoCompleto->SetChecked(false);
    // Set without its click: reading the setting writes nothing more.
    auto aoClicar = std::move(chkMostrarNome->OnClick);
    // Cleared explicitly, since a handler that has been moved from is not guaranteed to be empty.
    chkMostrarNome->OnClick = nullptr;
    chkMostrarNome->SetChecked(MostrarNomeMovimentoCaixa());
    chkMostrarNome->OnClick = std::move(aoClicar);
    const bool livre = podeEscolherResponsavel();
    FrameResponsavel->SetLiberado(livre);
    FrameResponsavel->Limpar();
    // After Limpar, which would otherwise wipe the code. A user without the right sees their own
    // code in a disabled frame.
    if (!livre) FrameResponsavel->SetCodigo(Usuario.Codigo);
    FrameResponsavel->SetEnabled(livre);
    chkAgruparResponsavel->SetChecked(false);
    marcarTipos(true);
    TFormMSelecRel::NovaSelecao();
    // This method also runs from the constructor, when the window may not yet be able to take the
    // focus.
    if (FramePeriodo->edDataINI->CanFocus()) FramePeriodo->edDataINI->SetFocus();
}

void TFormSECaixa::VisualizaImprime(ui::TObject* Sender) {
    // With a refused period nothing is run, and the base class's step is skipped too.
    if (!FramePeriodo->Validar()) return;
    const rtl::TDateTime inicial = FramePeriodo->GetDataInicial(), final = FramePeriodo->GetDataFinal();
    auto marca = [](const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); };
    TParametroArray p;
    AdicionarParametro(p, "AGRUPAR_DESPESA", marca(chkAgruparDespesa));
    AdicionarParametro(p, "SIMPLIFICADO_DESPESA", marca(chkSimplificado));
    AdicionarParametro(p, "EXPANDIR_HISTORICO", marca(chkHistoricoCompleto));
    AdicionarParametro(p, "MOSTRAR_NOME", marca(chkMostrarNome));
    AdicionarParametro(p, "AGRUPAR_RESPONSAVEL", marca(chkAgruparResponsavel));
    // Same order as Tipos(): the loop below joins name and box by index.
    const char* nomes[] = {"TIPO_VV", "TIPO_RB", "TIPO_OC", "TIPO_CV", "TIPO_PM", "TIPO_OD", "TIPO_EN"};
    const auto tipos = Tipos();
    for (size_t i = 0; i < tipos.size(); ++i) AdicionarParametro(p, nomes[i], marca(tipos[i]));
    // The whole part of a date-time is the day, the fraction the time: 45000.25 and 45000.75 both
    // give 45000 and count as one day. DATA_CAIXA carries that day, or 0 when the period spans
    // several; the two limits are sent in either case.
    const bool umDia = static_cast<int>(inicial) == static_cast<int>(final);
    AdicionarParametro(p, "DATA_CAIXA", umDia ? rtl::Variant::FromDate(inicial) : rtl::Variant(0));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(inicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(final));
    AdicionarParametro(p, "DESPESA", rtl::Variant(citado(FrameDespesa->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(citado(FrameGrupo->Text())));
    // The right is tested again here instead of relying on the disabled frame: without it, the
    // user's own code is sent whatever the frame holds.
    const int responsavel = podeEscolherResponsavel() ? FrameResponsavel->GetCodigo() : Usuario.Codigo;
    AdicionarParametro(p, "RESPONSAVEL", rtl::Variant(responsavel));
    ExecutarRelatorio(Sender, "Caixa1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoCaixa() {
    RegistrarTela<TFormSECaixa>("MovimentodoCaixa2");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
