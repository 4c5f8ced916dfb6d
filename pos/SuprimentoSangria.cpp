/*
 * Runs the window that records cash put into or taken out of the drawer and prints its voucher.
 * SetTipoLancamento chooses the movement and loads its configured defaults into the accounting
 * fields; the edit handlers keep the descriptions beside the codes up to date. OK validates, asks
 * for confirmation, records through FDados, prints and then closes. FGravado carries the state
 * between recording and printing, so that a failed print can be repeated without recording the
 * movement twice.
 */
#include "pos/SuprimentoSangria.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/Usuario.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "pos/TelaPesq.h"

namespace quarv::pdv {

namespace {

// The first column of the row the statement finds ("" when none).
std::string valor(db::TIBDatabase& bd, const std::string& sql, const std::string& parametro) {
    // The statement comes from a cache and is shared by later calls with the same text, so the
    // result is copied out and the cursor closed before returning. The SQL must have a parameter
    // named CODIGO.
    db::TIBSQL& q = db::ConsultaCacheada(bd, sql);
    q.ParamByName("CODIGO")->SetAsString(parametro);
    q.ExecQuery();
    const std::string r = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    return r;
}

// The search window over a statement; the chosen row's first column.
bool pesquisar(db::TIBDatabase& bd, const std::string& titulo, const std::string& sql, std::string& escolhido) {
    // The query gets a transaction of its own and lives as long as the window. When the search is
    // cancelled or finds no rows, escolhido keeps its former value, so callers must test the
    // result first.
    db::TIBQuery q;
    CriarTransacaoBD(q, &bd);
    q.SQL().SetText(sql);
    q.Open();
    if (!TFTelaPesq::Pesquisar(titulo, q) || q.IsEmpty()) return false;
    escolhido = q.FieldByName("CODIGO")->AsString();
    return true;
}

}  // namespace

TFormSuprimentoSangria::TFormSuprimentoSangria(ui::TComponent* AOwner, TDMDados& Dados,
                                               dev::TREZoPosPrinter* Impressora)
    : ui::TForm(AOwner), FDados(Dados), FImpressora(Impressora) {
    SetName("FormSuprimentoSangria");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(180);
    KeyPreview = true;
    ui::Place<ui::TLabel>(this, "lbFormaPagto", 8, 12, 100, 17, "Forma de pagto.:");
    edFormaPagto = ui::Numero(ui::Place<ui::TEditNumero>(this, "edFormaPagto", 116, 8, 60, 23, "00001"),
                              "Forma de pagto.", {}, "00000");
    edFormaPagto->Inteiro = true;
    edDescricaoFormaPagto = ui::Place<ui::TEdit>(this, "edDescricaoFormaPagto", 182, 8, 230, 23, "");
    edDescricaoFormaPagto->SetReadOnly(true);
    ui::Place<ui::TLabel>(this, "lbValorPago", 8, 44, 100, 17, "Valor:");
    edValorPago = ui::Place<ui::TEditMoeda>(this, "edValorPago", 116, 40, 120, 23, "");
    edValorPago->Campo = "Valor";
    edValorPago->Alignment = ui::taRightJustify;
    ui::Place<ui::TLabel>(this, "lbDiscriminacao", 8, 76, 100, 17, "Discriminação:");
    edDiscriminacao = ui::Place<ui::TEdit>(this, "edDiscriminacao", 116, 72, 296, 23, "");
    edDiscriminacao->SetMaxLength(65);

    pnContabil = ui::Place<ui::TPanel>(this, "pnContabil", 0, 104, 420, 112);
    pnContabil->SetCaption("");
    pnContabil->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnContabil, this, "lbDespesa", 8, 8, 100, 17, "Despesa:");
    cbDespesa = ui::Place<ui::TComboBox>(pnContabil, this, "cbDespesa", 116, 4, 296, 23);
    ui::Place<ui::TLabel>(pnContabil, this, "lbGrupo", 8, 40, 100, 17, "Grupo:");
    cbGrupo = ui::Place<ui::TComboBox>(pnContabil, this, "cbGrupo", 116, 36, 296, 23);
    ui::Place<ui::TLabel>(pnContabil, this, "lbCCusto", 8, 72, 100, 17, "Centro de Custo:");
    edCCusto = ui::Place<ui::TEdit>(pnContabil, this, "edCCusto", 116, 68, 90, 23, "");
    edCCusto->SetMaxLength(65);
    edDescricaoCCusto = ui::Place<ui::TEdit>(pnContabil, this, "edDescricaoCCusto", 212, 68, 200, 23, "");
    edDescricaoCCusto->SetReadOnly(true);
    // Text that is not a number counts as 0 and hides the panel. The hidden fields still matter:
    // OK records the expense, group and cost centre they hold, which are then the configured
    // defaults.
    const bool contabil = rtl::StrToIntDef(rtl::Trim(FDados.GetConfiguracao("pdv.habilitar_campos_contabeis", "0")), 0) != 0;
    pnContabil->SetVisible(contabil);
    // 216 is the panel's top, 104, plus its height, 112. Without the panel the buttons move up to
    // 104 + 20 = 124.
    const int base = contabil ? 216 : 104;
    btnOK = ui::Place<ui::TButton>(this, "btnOK", 246, base + 20, 80, 28, "OK");
    btnOK->SetDefault(true);
    // Errors from btnOKClick are shown here and the window stays open, because the modal result is
    // set as its last step.
    btnOK->OnClick = [this](ui::TObject*) {
        try {
            btnOKClick();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 332, base + 20, 80, 28, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    // With the accounting fields the window is 304 high.
    if (contabil) SetHeight(304);
    else SetClientHeight(base + 60);

    const bool livre = Parametros().GetPermitirEdicaoDespesaGrupo();
    // The style has to be set before SetTipoLancamento runs below, since that method fills a fixed
    // list differently from an editable one.
    for (auto [lista, campo] : {std::pair{cbDespesa, "DESPESA"}, std::pair{cbGrupo, "GRUPO"}}) {
        if (contabil) FDados.PopularComboBox(*lista, campo, campo);
        lista->SetStyle(livre ? ui::csDropDown : ui::csDropDownList);
    }
    // Connected before the defaults are loaded, so that a cost centre set by SetTipoLancamento can
    // bring up its description. The payment code 00001 was placed earlier, which is why
    // mostrarFormaPagamento is called directly further down.
    edFormaPagto->OnChange = [this](ui::TObject*) { mostrarFormaPagamento(); };
    edCCusto->OnChange = [this](ui::TObject*) { mostrarCentroCusto(); };
    edFormaPagto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) PesquisarFormaPagamento();
    };
    edCCusto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) PesquisarCentroCusto();
    };
    Keys.push_back({ui::VK_F9, ui::ssAlt, [this](ui::TKey& k) {
                        SetModoImpressao(FModo == 1 ? 0 : 1);
                        k = 0;
                    }});
    SetTipoLancamento(tlSuprimento);
    SetModoImpressao(1);
    mostrarFormaPagamento();
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// Clears FGravado, so choosing a type starts a new movement. The title also forms the
// configuration keys: "Suprimento" reads pdv.suprimento.despesa_padrao and falls back to
// SUPRIMENTO, while the group falls back to ECF.
void TFormSuprimentoSangria::SetTipoLancamento(TTipoLancamento Tipo) {
    FTipo = Tipo;
    FGravado = false;
    const std::string titulo = Tipo == tlSuprimento ? "Suprimento" : "Sangria";
    SetCaption(titulo);
    const std::string chave = "pdv." + rtl::LowerCase(titulo);
    const std::string despesa = FDados.GetConfiguracao(chave + ".despesa_padrao", rtl::UpperCase(titulo));
    const std::string grupo = FDados.GetConfiguracao(chave + ".grupo_padrao", "ECF");
    for (auto [lista, texto] : {std::pair{cbDespesa, despesa}, std::pair{cbGrupo, grupo}}) {
        // A fixed list can select just what it contains, so a default missing from it is added
        // first. An editable list takes the text directly.
        if (lista->Style() == ui::csDropDownList) {
            if (lista->Items().IndexOf(texto) < 0) lista->Items().Add(texto);
            lista->SetItemIndex(lista->Items().IndexOf(texto));
        } else {
            lista->SetText(texto);
        }
    }
    edCCusto->SetText(FDados.GetConfiguracao(chave + ".ccusto_padrao", ""));
}

// The amount's colour shows the mode: red for 1, navy for other values. Alt+F9 switches between 1
// and 0.
void TFormSuprimentoSangria::SetModoImpressao(int Modo) {
    FModo = Modo;
    ui::TFont f = edValorPago->Font();
    f.Color = Modo == 1 ? ui::clRed : ui::clNavy;
    edValorPago->SetFont(f);
}

void TFormSuprimentoSangria::mostrarFormaPagamento() {
    // Looked up while it reads as a code; OK refuses a text that is none.
    int codigo = 0;
    // This runs on every change, so half-typed text must not raise an error. It counts as 0, and
    // codes of 0 or less clear the description without a query.
    try {
        codigo = ui::ValorInteiro(*edFormaPagto);
    } catch (const rtl::EConvertError&) {
        codigo = 0;   // no code yet, no description
    }
    edDescricaoFormaPagto->SetText(
        codigo <= 0 ? std::string()
                    : valor(FDados.BDDados(), "select DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO",
                            std::to_string(codigo)));
}

void TFormSuprimentoSangria::mostrarCentroCusto() {
    const std::string codigo = rtl::Trim(edCCusto->Text());
    edDescricaoCCusto->SetText(
        codigo.empty() ? std::string()
                       : valor(FDados.BDDados(), "select DESCRICAO from CENTRO_CUSTO where CODIGO = :CODIGO", codigo));
}

// The chosen code is padded with zeros to five digits, 7 becoming 00007, to match the field's
// format. A cancelled search leaves the field alone.
void TFormSuprimentoSangria::PesquisarFormaPagamento() {
    std::string codigo;
    if (pesquisar(FDados.BDDados(), "Pesquisar Forma de Pagamento",
                  "select CODIGO, DESCRICAO from FORMA_PAGAMENTO order by DESCRICAO", codigo))
        edFormaPagto->SetText(rtl::Format("%5.5d", {rtl::StrToIntDef(codigo, 0)}));
}

void TFormSuprimentoSangria::PesquisarCentroCusto() {
    std::string codigo;
    if (pesquisar(FDados.BDDados(), "Pesquisar Centro de Custo",
                  "select CODIGO, DESCRICAO from CENTRO_CUSTO order by DESCRICAO", codigo))
        edCCusto->SetText(codigo);
}

void TFormSuprimentoSangria::btnOKClick() {
    // An empty payment field is accepted, since the payment form is not passed to the recording
    // and just its description goes on the voucher. Text that is no number puts the focus back on
    // the field and stops before anything is recorded.
    if (!edFormaPagto->Vazio()) {
        try {
            (void)ui::ValorInteiro(*edFormaPagto);
        } catch (const rtl::EConvertError&) {
            if (edFormaPagto->CanFocus()) edFormaPagto->SetFocus();
            throw;
        }
    }
    // Read once, so the amount confirmed, recorded and printed in this pass is the same.
    const rtl::Currency v = edValorPago->Valor();
    if (v <= rtl::Currency()) throw rtl::Exception("Valor deve ser maior que zero");
    const bool suprimento = FTipo == tlSuprimento;
    // Skipped when an earlier OK recorded the movement but its printing threw; that retry goes
    // straight to the voucher without asking again.
    if (!FGravado) {
        // The amount as it was read, for the operator to see before it is recorded.
        if (!Confirmar(std::string("Confirma a emissão ") + (suprimento ? "o Suprimento" : "a Sangria") +
                           " no valor de R$ " + rtl::FormatCurr(",0.00", v) + "?",
                       false, this))
            return;
        const std::string ccusto = rtl::Trim(edCCusto->Text());
        if (suprimento)
            FDados.LancarSuprimento("", cbDespesa->Text(), cbGrupo->Text(), ccusto, edDiscriminacao->Text(), v,
                                    Usuario.Codigo);
        else
            FDados.LancarSangria("", cbDespesa->Text(), cbGrupo->Text(), ccusto, edDiscriminacao->Text(), v,
                                 Usuario.Codigo);
        // Recorded: a printer that fails now makes OK print again, never
        // record a second movement.
        FGravado = true;
    }
    // Without a receipt printer object the voucher takes the graphic route, whatever model is
    // configured.
    const bool grafico = Configuracoes().GetINF_IsModeloGrafico() || !FImpressora;
    if (suprimento)
        FDados.ImprimirSuprimento(FImpressora, v, edDescricaoFormaPagto->Text(), edDiscriminacao->Text(), grafico);
    else
        FDados.ImprimirSangria(FImpressora, v, edDescricaoFormaPagto->Text(), edDiscriminacao->Text(), grafico);
    // Reached after printing returns without an exception, so the next OK on this form would
    // confirm and record a new movement.
    FGravado = false;
    SetModalResult(ui::mrOk);
}

}  // namespace quarv::pdv
