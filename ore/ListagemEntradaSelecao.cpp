/*
 * Collects the choices for the lot listing and runs the matching report template with them. The
 * constructor places the controls, wires their events and ends in NovaSelecao, which sets the
 * starting choices; regras then keeps the dependent boxes in step as the user changes them. On a
 * run, VisualizaImprime validates the period first, then Relatorio and Parametros read the
 * controls as they stand. A preset shipment in numeroEmbarque_ reaches the controls only through
 * NovaSelecao, so it has to be set before that call, and a run clears it.
 */
#include "ore/ListagemEntradaSelecao.h"

#include <cstdint>
#include <limits>

#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiroMultiplo.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFinH.h"
#include "ore/ConsultasQuarv.h"
#include "ore/JanelasMinerio.h"
#include "ore/ListaMinerio.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

TFormListagemEntradaSelecao::TFormListagemEntradaSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormListagemEntradaSelecao");
    SetCaption("Entrada de minério - Seleção");
    SetClientWidth(750);
    SetClientHeight(500);
    auto* s = SbSelecao;
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFinH>(s, this, "FramePeriodo", 8, 8);
    // The frame gets the addresses of the form's own dates. Parametros reads those dates, not the
    // boxes, which is why VisualizaImprime calls Validar before it.
    FramePeriodo->DataInicial = &DataInicial;
    FramePeriodo->DataFinal = &DataFinal;
    // y is the top of the row being placed; it moves on by the real height of a frame or by 30 for
    // a plain row.
    int y = 8 + FramePeriodo->Height() + 8;
    auto* cooperados = ui::New<TDMCooperados>(this, nullptr, true);
    cooperados->SetMostrarInativos(true);
    FrameCooperados = ColocarFrame<TFrameFiltroCampoEstrangeiroMultiplo>(s, this, "FrameCooperados", 8, y);
    FrameCooperados->Inicializar("Cooperado", cooperados, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    for (ui::TWinControl* caixa : std::initializer_list<ui::TWinControl*>{
             FrameCooperados->FrameCampoEstrangeiro->edCodigo, FrameCooperados->FrameCampoEstrangeiro->edDescricao}) {
        // Key preview is off while a member box has the focus, so that Enter reaches
        // teclaCooperado without the form handling it first.
        caixa->OnEnter = [this](ui::TObject* o) { DesabilitaKeyPreview(o); };
        // The exit handler already on the box is kept and called first; assigning over it would
        // lose it. It is captured by value because saiu ends with this pass of the loop.
        auto saiu = caixa->OnExit;
        caixa->OnExit = [this, saiu](ui::TObject* o) {
            if (saiu) saiu(o);
            HabilitaKeyPreview(o);
        };
        caixa->OnKeyPress = [this](ui::TObject*, char32_t& k) { teclaCooperado(k); };
    }
    chkAgruparCooperado = ui::Place<ui::TCheckBox>(s, this, "chkAgruparCooperado", 444, y + 16, 180, 20, "Agrupar por cooperado");
    chkSimplificadoCooperado = ui::Place<ui::TCheckBox>(s, this, "chkSimplificadoCooperado", 444, y + 42, 120, 20, "Simplificado");
    y += FrameCooperados->Height() + 8;
    ui::Place<ui::TLabel>(s, this, "lblProcesso", 8, y + 3, 90, 16, "&Processo:");
    edProcesso = ui::Place<ui::TEdit>(s, this, "edProcesso", 110, y, 110, 22);
    chkAgruparProcesso = ui::Place<ui::TCheckBox>(s, this, "chkAgruparProcesso", 444, y, 180, 20, "Agrupar por processo");
    y += 30;
    ui::Place<ui::TLabel>(s, this, "lblNumeroEmbarque", 8, y + 3, 96, 16, "&Embarque nº");
    edNumeroEmbarque =
        ui::Numero(ui::Place<ui::TEditNumero>(s, this, "edNumeroEmbarque", 110, y, 70, 22), "Embarque nº", {}, "0");
    edNumeroEmbarque->Inteiro = true;
    btnPesquisarEmbarque = BotaoPesquisa(s, "btnPesquisarEmbarque", 184, y, edNumeroEmbarque, [this] { PesquisarEmbarque(); });
    edNomeCliente = ui::Place<ui::TEdit>(s, this, "edNomeCliente", 210, y, 200, 22);
    edNomeCliente->SetReadOnly(true);
    // Copied after BotaoPesquisa was given the number box, so the name box answers the same keys
    // as the number box does by then.
    edNomeCliente->OnKeyDown = edNumeroEmbarque->OnKeyDown;
    embarques_ = NovaListaEmbarques(this);
    chkAgruparEmbarque = ui::Place<ui::TCheckBox>(s, this, "chkAgruparEmbarque", 444, y, 180, 20, "Agrupar por embarque");
    y += 30;
    ui::Place<ui::TLabel>(s, this, "lblCondicaoPagamento", 8, y + 3, 160, 16, "Condição de &pagamento:");
    cbCondicaoPagamento = ui::Place<ui::TComboBox>(s, this, "cbCondicaoPagamento", 170, y, 140, 22);
    cbCondicaoPagamento->SetStyle(ui::csDropDownList);
    for (const char* t : {"(todos)", "À vista", "A prazo"}) cbCondicaoPagamento->Items().Add(t);
    y += 30;
    ui::Place<ui::TLabel>(s, this, "lblSituacao", 8, y + 3, 90, 16, "&Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(s, this, "cbSituacao", 110, y, 140, 22);
    cbSituacao->SetStyle(ui::csDropDownList);
    // The order is relied on in three places: regras and NovaSelecao take index 3 as "Faturado",
    // and Parametros sends the index less one, here 2.
    for (const char* t : {"(todos)", "Pesado", "Analisado", "Faturado", "Reservado", "Embarcado", "Estornado"})
        cbSituacao->Items().Add(t);
    chkAgruparSituacao = ui::Place<ui::TCheckBox>(s, this, "chkAgruparSituacao", 444, y, 180, 20, "Agrupar por situação");
    y += 30;
    rgTipoRelatorio = ui::Place<ui::TRadioGroup>(s, this, "rgTipoRelatorio", 8, y, 300, 44, "Tipo");
    rgTipoRelatorio->Items().Add("Resumido");
    rgTipoRelatorio->Items().Add("Detalhado");
    rgTipoRelatorio->SetColumns(2);
    chkAgruparCooperado->OnClick = [this](ui::TObject*) {
        // Cleared before regras runs, because regras enables the member grouping according to this
        // box.
        if (chkAgruparCooperado->Checked()) chkAgruparSituacao->SetChecked(false);
        regras();
    };
    chkSimplificadoCooperado->OnClick = [this](ui::TObject*) { regras(); };
    chkAgruparSituacao->OnClick = [this](ui::TObject*) { regras(); };
    cbSituacao->OnChange = [this](ui::TObject*) { regras(); };
    edNumeroEmbarque->OnChange = [this](ui::TObject*) { AtualizarCliente(); };
    // Comes last, since it touches the controls made above. The preset is still 0 at this point,
    // so a new window starts on "Faturado" with no shipment.
    NovaSelecao();
}

// Derives which boxes are enabled from the current choices, and clears those that no longer apply.
// Each box is cleared before a later line reads it. Going from "Faturado" to "Embarcado" (index
// 5), for example, disables and clears the situation grouping, and that in turn enables the member
// grouping.
void TFormListagemEntradaSelecao::regras() {
    // "Simplificado" only with the member grouping; it hides the type.
    chkSimplificadoCooperado->SetEnabled(chkAgruparCooperado->Checked());
    if (!chkAgruparCooperado->Checked()) chkSimplificadoCooperado->SetChecked(false);
    rgTipoRelatorio->SetEnabled(!chkSimplificadoCooperado->Checked());
    // The situation grouping only for billed lots; it excludes the member one.
    const bool faturado = cbSituacao->ItemIndex() == 3;
    chkAgruparSituacao->SetEnabled(faturado);
    if (!faturado) chkAgruparSituacao->SetChecked(false);
    chkAgruparCooperado->SetEnabled(!chkAgruparSituacao->Checked());
}

void TFormListagemEntradaSelecao::AtualizarCliente() {
    // Emptied first, so a number that is unreadable, out of range or unknown leaves no earlier
    // client showing.
    edNomeCliente->SetText("");
    double lido = 0;
    // The upper limit is tested while the value is still a double: converting one beyond
    // 2147483647 to int is undefined.
    if (!edNumeroEmbarque->Ler(lido) || lido <= 0 || lido > std::numeric_limits<int32_t>::max() || !DMDados) return;
    const int numero = static_cast<int>(lido);
    db::TIBDatabase& bd = BancoDados();
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(&bd, tr.get());
    // Should several shipments share the number, the one with the lowest ID gives the name.
    q.SQL().SetText("select first 1 NOME_CLIENTE from EMBARQUE where NUMERO_EMBARQUE = :N order by ID");
    q.ParamByName("N")->SetAsInteger(numero);
    q.ExecQuery();
    if (!q.Eof()) edNomeCliente->SetText(q.Fields(0)->AsString());
    q.Close();
    guarda.Commit();
}

void TFormListagemEntradaSelecao::PesquisarEmbarque() {
    if (!embarques_->Pesquisar() || embarques_->TabelaPrincipal.IsEmpty()) return;
    const db::TDataSet& t = embarques_->TabelaPrincipal;
    // The name is taken before the number box changes and written after it. Changing the number
    // runs AtualizarCliente, which empties the name and looks it up by number alone; writing it
    // last keeps the client of the row actually chosen.
    const std::string nome = t.FieldByName("NOME_CLIENTE")->AsString();
    edNumeroEmbarque->SetText(t.FieldByName("NUMERO_EMBARQUE")->AsString());
    edNomeCliente->SetText(nome);
}

void TFormListagemEntradaSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    // Index 1 is "Detalhado".
    rgTipoRelatorio->SetItemIndex(1);
    FrameCooperados->Limpar();
    chkAgruparCooperado->SetChecked(false);
    chkSimplificadoCooperado->SetChecked(false);
    // Billed lots, or every lot of the shipment the window was opened for
    // (a saved shipment's lots are shipped).
    cbSituacao->SetItemIndex(numeroEmbarque_ > 0 ? 0 : 3);
    chkAgruparSituacao->SetChecked(false);
    edProcesso->SetText("");
    chkAgruparProcesso->SetChecked(false);
    edNumeroEmbarque->SetText(numeroEmbarque_ > 0 ? std::to_string(numeroEmbarque_) : std::string());
    // Called outright, so the name is refreshed even when the number box already held this text.
    AtualizarCliente();
    chkAgruparEmbarque->SetChecked(numeroEmbarque_ > 0);
    cbCondicaoPagamento->SetItemIndex(0);
    // Only now are the choices all set, so the enabled states are worked out from the final ones.
    regras();
    TFormMSelecRel::NovaSelecao();
}

void TFormListagemEntradaSelecao::teclaCooperado(char32_t& Key) {
    if (Key != U'\r') return;
    // The Enter is used up here, whichever way the method goes on.
    Key = 0;
    // With no code there is nothing to add, so Enter just moves on past the description box.
    if (FrameCooperados->FrameCampoEstrangeiro->GetCodigo() == 0) {
        SelectNext(FrameCooperados->FrameCampoEstrangeiro->edDescricao);
        return;
    }
    // A failed lookup skips Adicionar, and its message is shown here instead of the exception
    // leaving the key handler.
    try {
        // The typed code's member, looked up at once (the pause is not waited for).
        FrameCooperados->FrameCampoEstrangeiro->BuscarPorCodigo();
        FrameCooperados->Adicionar();
    } catch (const rtl::Exception& e) {
        ui::Application().ShowException(e);
    }
}

std::string TFormListagemEntradaSelecao::ListaCooperados() const {
    std::string r;
    for (int codigo : FrameCooperados->Codigos()) r += (r.empty() ? "" : ", ") + std::to_string(codigo);
    return r;
}

std::string TFormListagemEntradaSelecao::Relatorio() const {
    // The simplified template takes precedence over the type, whose radio group is disabled in
    // that case.
    if (chkAgruparCooperado->Checked() && chkSimplificadoCooperado->Checked()) return "EntradaVovozez4";
    return rgTipoRelatorio->ItemIndex() == 0 ? "EntradaVovozez1" : "EntradaVovozez2";
}

TParametroArray TFormListagemEntradaSelecao::Parametros() const {
    std::string processo;
    // Only the digits are passed on: "815.123/2001" becomes "8151232001".
    for (char c : edProcesso->Text())
        if (c >= '0' && c <= '9') processo += c;
    const double lido = edNumeroEmbarque->Valor();
    // AtualizarCliente merely leaves the name empty for such a number; a run must refuse it,
    // naming the field, before the conversion to int.
    if (lido > std::numeric_limits<int32_t>::max())
        throw rtl::EConvertError(rtl::TypedRefusal(edNumeroEmbarque->Text(), edNumeroEmbarque->Campo));
    const int embarque = static_cast<int>(lido);
    // Values the engine binds, as they are (no quotes).
    TParametroArray p;
    AdicionarParametro(p, "LISTA_COOPERADO", rtl::Variant(ListaCooperados()));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(DataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(DataFinal));
    // This window has no box for a lot number, so the parameter goes as a fixed 0.
    AdicionarParametro(p, "NUMERO_LOTE", rtl::Variant(0));
    AdicionarParametro(p, "SITUACAO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    AdicionarParametro(p, "AGRUPAR_SITUACAO", rtl::Variant(Marcado(chkAgruparSituacao)));
    AdicionarParametro(p, "AGRUPAR_COOPERADO", rtl::Variant(Marcado(chkAgruparCooperado)));
    AdicionarParametro(p, "PROCESSO", rtl::Variant(processo));
    AdicionarParametro(p, "AGRUPAR_PROCESSO", rtl::Variant(Marcado(chkAgruparProcesso)));
    AdicionarParametro(p, "NUMERO_EMBARQUE", rtl::Variant(embarque));
    AdicionarParametro(p, "AGRUPAR_EMBARQUE", rtl::Variant(Marcado(chkAgruparEmbarque)));
    AdicionarParametro(p, "CONDICAO_PAGAMENTO", rtl::Variant(cbCondicaoPagamento->ItemIndex() - 1));
    return p;
}

void TFormListagemEntradaSelecao::VisualizaImprime(ui::TObject* Sender) {
    // A refused period returns before anything is cleared, so the preset survives for the next
    // try.
    if (!FramePeriodo->Validar(false, true)) return;
    try {
        // Parametros is evaluated inside the try, so a number it refuses also goes through the
        // cleanup below.
        ExecutarRelatorio(Sender, Relatorio(), Parametros());
    } catch (...) {
        // A failed run ends like a good one, with the preset dropped and the base class called,
        // and then the error goes on to the caller.
        numeroEmbarque_ = 0;
        TFormMSelecRel::VisualizaImprime(Sender);
        throw;
    }
    numeroEmbarque_ = 0;
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv::vovozez
