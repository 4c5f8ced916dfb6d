/*
 * Builds the selection form for a bank-slip report, keeps its account-dependent lists in step, and
 * turns the chosen filters into named report parameters. The constructor lays out the controls
 * from top to bottom and ends by resetting them. A change of account refills the wallet, pattern
 * and agreement boxes through CodigoContaChange, which the reset also calls. VisualizaImprime
 * checks the periods and the linked/loose choice before it collects parameters and runs the
 * report. The registration function at the end makes the form available under its screen key.
 */
#include "business/finance/UnitSEBoletos.h"

#include <algorithm>

#include "business/finance/ContasDados.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DadosClientes.h"

namespace quarv {

TFormSEBoletos::TFormSEBoletos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEBoletos");
    SetCaption("Boletos - Seleção");
    SetClientWidth(640);
    SetClientHeight(470);
    auto* sb = SbSelecao;
    // Each period frame is given the addresses of two date members, and VisualizaImprime later
    // reads the dates from those members, not from the frame. The three frames sit side by side
    // with 8 pixels between them: with a width of 200 they start at 8, 216 and 424.
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, 4, &FVencIni, &FVencFin);
    FrameVencimento->SetCaption("Vencimento");
    FrameEmissao = QuadroPeriodo(this, sb, "FrameEmissao", 16 + FrameVencimento->Width(), 4, &FEmisIni, &FEmisFin);
    FrameEmissao->SetCaption("Emissão:");
    FrameProcessamento = QuadroPeriodo(this, sb, "FrameProcessamento", 24 + 2 * FrameVencimento->Width(), 4, &FProcIni,
                                       &FProcFin);
    FrameProcessamento->SetCaption("Processamento:");
    // y is the running top of the next row, so a new row must be placed before y is advanced past
    // it.
    int y = 10 + FrameVencimento->Height();
    FDMClientes = ui::New<TDMClientes>(nullptr, nullptr, true);
    FramePagador = new TFrameFiltroCampoEstrangeiro(this);
    FramePagador->Dispor(sb, "FramePagador", 8, y, 400);
    FramePagador->Inicializar("Pagador", FDMClientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    y += FramePagador->Height() + 6;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", 8, y);
    FrameConta->BancoDados = GetBancoDados();
    // The handler uses the three combo boxes created further down, so the account must not be
    // changed before they exist.
    FrameConta->OnAlterar = [this] { CodigoContaChange(); };
    // The row counts as at least 24 high: a frame 21 high advances y by 30, one 40 high by 46.
    y += std::max(FrameConta->Height(), 24) + 6;
    auto combo = [&](const char* nome, const char* rotulo, int x, int largura, bool lista) {
        // Skipping two characters swaps the "cb" prefix for "lb", so "cbCarteira" gets the label
        // "lbCarteira". Names passed here need a two-character prefix. y is captured by reference,
        // so the row is the one current at the time of the call.
        RotuloCadastro(*this, sb, std::string("lb") + (nome + 2), rotulo, x, y);
        auto* c = ui::Place<ui::TComboBox>(sb, this, nome, x, y + 16, largura, 21);
        if (lista) c->SetStyle(ui::csDropDownList);
        return c;
    };
    cbCarteira = combo("cbCarteira", "Carteira:", 8, 70, false);
    cbPadrao = combo("cbPadrao", "Padrão:", 86, 140, true);
    cbConvenio = combo("cbConvenio", "Convênio:", 234, 100, false);
    RotuloCadastro(*this, sb, "lbNossoNumero", "Nosso número:", 342, y);
    edNossoNumeroInicial = ui::Place<TEdicaoNumero>(sb, this, "edNossoNumeroInicial", 342, y + 16, 80, 21);
    RotuloCadastro(*this, sb, "lbNossoNumeroA", "a", 426, y + 20);
    edNossoNumeroFinal = ui::Place<TEdicaoNumero>(sb, this, "edNossoNumeroFinal", 438, y + 16, 80, 21);
    y += 46;
    auto caixa = [&](ui::TWinControl* pai, const char* nome, const char* texto, int x, int yy, int largura) {
        return ui::Place<ui::TCheckBox>(pai, this, nome, x, yy, largura, 17, texto);
    };
    chkAgruparPagador = caixa(sb, "chkAgruparPagador", "Agrupar por pagador", 8, y, 300);
    chkAgruparContaCarteira =
        caixa(sb, "chkAgruparContaCarteira", "Agrupar por conta/carteira/padrão/convênio", 8, y + 20, 300);
    chkAgruparRemessa = caixa(sb, "chkAgruparRemessa", "Agrupar por última remessa", 8, y + 40, 300);
    chkMostrarTitulosVinculados =
        caixa(sb, "chkMostrarTitulosVinculados", "Mostrar títulos vinculados ao boleto", 8, y + 60, 300);
    gbVinculados = ui::Place<ui::TGroupBox>(sb, this, "gbVinculados", 320, y, 200, 72, "Vinculados / avulsos");
    // The parent is the group box, so these coordinates count from its corner and not from the
    // running y.
    chkMostrarVinculados = caixa(gbVinculados, "chkMostrarVinculados", "Listar boletos vinculados", 8, 18, 180);
    chkMostrarAvulsos = caixa(gbVinculados, "chkMostrarAvulsos", "Listar boletos avulsos", 8, 38, 180);
    // Must stay last, because the reset touches nearly every control created above.
    NovaSelecao();
}

// The client data module is created without being tied to this form, so it is released here by
// hand.
TFormSEBoletos::~TFormSEBoletos() { ui::Free(FDMClientes); }

void TFormSEBoletos::CodigoContaChange() {
    const int conta = FrameConta->CodigoConta;
    ListarCarteirasConta(*cbCarteira, conta, GetBancoDados());
    cbPadrao->Items().Clear();
    cbConvenio->Items().Clear();
    const std::string convenio = rtl::Trim(cbConvenio->Text());
    // Without an account the pattern and agreement lists stay empty.
    if (conta > 0) {
        auto padroes = PadroesCarteiraConta(conta, GetBancoDados());
        for (int i = 0; i < padroes->Count(); ++i) cbPadrao->Items().Add((*padroes)[i]);
        auto convenios = ConveniosBancarios(conta, GetBancoDados());
        for (int i = 0; i < convenios->Count(); ++i) cbConvenio->Items().Add((*convenios)[i]);
    }
    // A position from the previous list could point to a different pattern in the new one, so the
    // choice is dropped.
    cbPadrao->SetItemIndex(-1);
    // An agreement that the new account does not list is blanked; with no account, that means
    // whatever text was there.
    if (cbConvenio->Items().IndexOf(convenio) < 0) cbConvenio->SetText("");
}

void TFormSEBoletos::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEmissao, FrameProcessamento}) f->Limpar();
    FramePagador->Limpar();
    FrameConta->SetConta(0);
    // Called directly so that the lists are rebuilt whether or not SetConta fires OnAlterar.
    CodigoContaChange();
    for (ui::TCheckBox* c : {chkAgruparPagador, chkAgruparContaCarteira, chkAgruparRemessa, chkMostrarTitulosVinculados})
        c->SetChecked(false);
    edNossoNumeroInicial->SetText("");
    edNossoNumeroFinal->SetText("");
    chkMostrarVinculados->SetChecked(true);
    chkMostrarAvulsos->SetChecked(true);
    // The constructor also passes through here, before the form is shown, when the frame may be
    // unable to take the focus.
    if (FrameVencimento->CanFocus()) FrameVencimento->SetFocus();
}

// The wallet and agreement go as bound texts (empty for any).
void TFormSEBoletos::VisualizaImprime(ui::TObject* Sender) {
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEmissao, FrameProcessamento})
        if (!f->Validar(false, true)) return;
    if (!chkMostrarVinculados->Checked() && !chkMostrarAvulsos->Checked())
        throw rtl::Exception("Selecione ao menos uma opção no quadro Vinculados / Avulsos");
    // Check boxes travel as the integers 1 and 0, not as booleans.
    auto marca = [](const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); };
    auto data = [](rtl::TDateTime d) { return rtl::Variant::FromDate(d); };
    TParametroArray p;
    AdicionarParametro(p, "VENCIMENTO_INICIAL", data(FVencIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", data(FVencFin));
    AdicionarParametro(p, "EMISSAO_INICIAL", data(FEmisIni));
    AdicionarParametro(p, "EMISSAO_FINAL", data(FEmisFin));
    AdicionarParametro(p, "PROCESSAMENTO_INICIAL", data(FProcIni));
    AdicionarParametro(p, "PROCESSAMENTO_FINAL", data(FProcFin));
    AdicionarParametro(p, "PAGADOR", rtl::Variant(FramePagador->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_PAGADOR", marca(chkAgruparPagador));
    AdicionarParametro(p, "CONTA", rtl::Variant(FrameConta->CodigoConta));
    AdicionarParametro(p, "CARTEIRA", rtl::Variant(rtl::Trim(cbCarteira->Text())));
    // The pattern goes as its position in the list, -1 when none is chosen. Sorting or filtering
    // the box would therefore change the meaning of the value: the third entry is sent as 2.
    AdicionarParametro(p, "PADRAO_CARTEIRA", rtl::Variant(cbPadrao->ItemIndex()));
    AdicionarParametro(p, "CONVENIO", rtl::Variant(rtl::Trim(cbConvenio->Text())));
    AdicionarParametro(p, "AGRUPAR_CONTA_CARTEIRA", marca(chkAgruparContaCarteira));
    AdicionarParametro(p, "AGRUPAR_REMESSA", marca(chkAgruparRemessa));
    AdicionarParametro(p, "MOSTRAR_TITULOS", marca(chkMostrarTitulosVinculados));
    // Both ends of the number range are passed as 64-bit integers, so values above 2147483647 fit
    // the parameter.
    AdicionarParametro(p, "NOSSO_NUM_INI", rtl::Variant(static_cast<int64_t>(edNossoNumeroInicial->Valor())));
    AdicionarParametro(p, "NOSSO_NUM_FIN", rtl::Variant(static_cast<int64_t>(edNossoNumeroFinal->Valor())));
    AdicionarParametro(p, "MOSTRAR_VINCULADOS", marca(chkMostrarVinculados));
    AdicionarParametro(p, "MOSTRAR_AVULSOS", marca(chkMostrarAvulsos));
    ExecutarRelatorio(Sender, "Boletos1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoBoletos() {
    // The screen key differs from the report key: the form is registered as "Boletos2", while
    // VisualizaImprime runs "Boletos1".
    RegistrarTela<TFormSEBoletos>("Boletos2");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
