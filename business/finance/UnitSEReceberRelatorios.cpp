/*
 * Provides two selection windows over receivables: one by situation, which runs "Receber3", and
 * one for receipts in a wallet, which runs "Receber4". Both build their debtor and employee
 * filters with the helpers below, and both constructors end in NovaSelecao. The period frames are
 * given the addresses of the forms' date members; VisualizaImprime validates the frames first and
 * then reads those members into the parameters. In the wallet window the account also decides
 * which wallets are listed.
 */
#include "business/finance/UnitSEReceberRelatorios.h"

#include <algorithm>

#include "business/finance/ContasDados.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {

// Hands the new data module back through pessoas, and the calling form must free it in its
// destructor. The frame is initialised with that module, so the module is created first.
TFrameFiltroCampoEstrangeiro* devedor(ui::TComponent* dono, ui::TWinControl* pai, TDMPessoas2*& pessoas, int y) {
    pessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    auto* f = new TFrameFiltroCampoEstrangeiro(dono);
    f->Dispor(pai, "FrameDevedor", 8, y, 400);
    f->Inicializar("Devedor", pessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    return f;
}

// Shared by the seller range of the first window and the single seller of the second, which differ
// in name, title, place and width.
TFrameFiltroFuncionario* funcionario(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* titulo,
                                     int x, int y, int largura) {
    auto* f = new TFrameFiltroFuncionario(dono);
    f->Dispor(pai, nome, x, y, largura);
    f->SetCaption(titulo);
    f->SetLiberado(true);
    return f;
}

rtl::Variant data(rtl::TDateTime d) { return rtl::Variant::FromDate(d); }
rtl::Variant marca(const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); }

}  // namespace

// ---- Receivables by situation -------------------------------------------------------------

TFormSEReceberSituacao::TFormSEReceberSituacao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEReceberSituacao");
    SetCaption("Contas a receber por situação - Seleção");
    SetClientWidth(600);
    SetClientHeight(340);
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lbSituacao", 8, 8, 80, 13, "Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(sb, this, "cbSituacao", 8, 24, 180, 21);
    cbSituacao->SetStyle(ui::csDropDownList);
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 200, 4, &FDataInicial, &FDataFinal);
    // The period frame starts at 4, so this leaves a gap of 4 below it: with a height of 60 it
    // ends at 64 and the next row starts at 68.
    int y = 8 + frameFiltroDataIniFin->Height();
    frameFiltroFuncionarioIni = funcionario(this, sb, "frameFiltroFuncionarioIni", "Inicial", 8, y, 230);
    frameFiltroFuncionarioFin = funcionario(this, sb, "frameFiltroFuncionarioFin", "Final", 246, y, 230);
    y += frameFiltroFuncionarioIni->Height() + 6;
    // Also fills FDMPessoas, which the helper takes by reference.
    FrameDevedor = devedor(this, sb, FDMPessoas, y);
    y += FrameDevedor->Height() + 6;
    chkAgruparVendedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 8, y, 200, 17, "Agrupar por vendedor");
    chkAgruparDevedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparDevedor", 216, y, 200, 17, "Agrupar por devedor");
    // Both handlers act on a tick alone. Clearing the other box may raise its click, but that
    // finds it unticked and does nothing, so the two cannot call each other endlessly, and both
    // may be off.
    chkAgruparVendedor->OnClick = [this](ui::TObject*) {
        if (chkAgruparVendedor->Checked()) chkAgruparDevedor->SetChecked(false);
    };
    chkAgruparDevedor->OnClick = [this](ui::TObject*) {
        if (chkAgruparDevedor->Checked()) chkAgruparVendedor->SetChecked(false);
    };
    NovaSelecao();
}

TFormSEReceberSituacao::~TFormSEReceberSituacao() { ui::Free(FDMPessoas); }

void TFormSEReceberSituacao::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    // The list is rebuilt at each reset, and without this clearing the situations would appear
    // twice after the second one.
    cbSituacao->Items().Clear();
    auto lista = ListaSituacoesReceber();
    // The items keep the order of ListaSituacoesReceber because VisualizaImprime later turns a
    // position, not a text, into a code.
    for (int i = 0; i < lista->Count(); ++i) cbSituacao->Items().Add((*lista)[i]);
    // No entry selected stands for no filter on the situation.
    cbSituacao->SetItemIndex(-1);
    frameFiltroDataIniFin->Limpar();
    frameFiltroFuncionarioIni->Limpar();
    frameFiltroFuncionarioFin->Limpar();
    chkAgruparVendedor->SetChecked(false);
    if (cbSituacao->CanFocus()) cbSituacao->SetFocus();
}

void TFormSEReceberSituacao::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    const int posicao = cbSituacao->ItemIndex();
    TParametroArray p;
    // The flag carries whether a situation was picked, so the 0 sent as SITUACAO without a choice
    // is not taken for one. Position -1 sends 0 and 0; position 2 sends 1 and the code
    // CodigoSituacaoReceber gives for 2.
    AdicionarParametro(p, "temSITUACAO", rtl::Variant(posicao >= 0 ? 1 : 0));
    AdicionarParametro(p, "SITUACAO", rtl::Variant(posicao >= 0 ? CodigoSituacaoReceber(posicao) : 0));
    AdicionarParametro(p, "DATA_INICIAL", data(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", data(FDataFinal));
    AdicionarParametro(p, "VENDEDOR_INICIAL", rtl::Variant(frameFiltroFuncionarioIni->GetCodigo()));
    AdicionarParametro(p, "VENDEDOR_FINAL", rtl::Variant(frameFiltroFuncionarioFin->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", marca(chkAgruparVendedor));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameDevedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", marca(chkAgruparDevedor));
    ExecutarRelatorio(Sender, "Receber3", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Receipts in a bank wallet --------------------------------------------------------------

TFormSEReceberEmCarteira::TFormSEReceberEmCarteira(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEReceberEmCarteira");
    SetCaption("Contas recebidas em carteira - Seleção");
    SetClientWidth(640);
    SetClientHeight(420);
    auto* sb = SbSelecao;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", 8, 4);
    FrameConta->BancoDados = GetBancoDados();
    // Keeps the wallet list in step with the account chosen.
    FrameConta->OnAlterar = [this] { CodigoContaChange(); };
    // The account frame starts at 8, so 16 plus its width leaves a gap of 8 before the wallet
    // column.
    const int xc = 16 + FrameConta->Width();
    ui::Place<ui::TLabel>(sb, this, "lbCarteira", xc, 4, 60, 13, "Carteira:");
    cbCarteira = ui::Place<ui::TComboBox>(sb, this, "cbCarteira", xc, 20, 70, 21);
    // The wallet box ends at 20 + 21 = 41, and max makes sure the next row clears it even beside a
    // low account frame: a height of 30 gives 61, a height of 50 gives 70.
    int y = 20 + std::max(FrameConta->Height(), 41);
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, y, &FVencIni, &FVencFin);
    FrameVencimento->SetCaption("Vencimento:");
    FrameBaixa = QuadroPeriodo(this, sb, "FrameBaixa", 16 + FrameVencimento->Width(), y, &FBaixaIni, &FBaixaFin);
    FrameBaixa->SetCaption("Baixa:");
    // The three periods stand in one row with gaps of 8, assuming equal widths: at a width of 200
    // they start at 8, 216 and 424.
    FrameConfirmacao = QuadroPeriodo(this, sb, "FrameConfirmacao", 24 + 2 * FrameVencimento->Width(), y, &FConfIni,
                                     &FConfFin);
    FrameConfirmacao->SetCaption("Confirmação:");
    y += FrameVencimento->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lbSituacao", 8, y, 80, 13, "Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(sb, this, "cbSituacao", 8, y + 16, 140, 21);
    cbSituacao->SetStyle(ui::csDropDownList);
    // The order is tied to the SITUACAO parameter, which is this index minus one.
    for (const char* s : {"(todas)", "Pendente", "Confirmada"}) cbSituacao->Items().Add(s);
    y += 44;
    FrameDevedor = devedor(this, sb, FDMPessoas, y);
    y += FrameDevedor->Height() + 4;
    chkAgruparDevedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparDevedor", 8, y, 180, 17, "Agrupar por devedor");
    y += 24;
    FrameVendedor = funcionario(this, sb, "FrameVendedor", "Vendedor", 8, y, 400);
    NovaSelecao();
}

TFormSEReceberEmCarteira::~TFormSEReceberEmCarteira() { ui::Free(FDMPessoas); }

// Refills the wallets from the account the frame holds now, over the same connection the frame was
// given.
void TFormSEReceberEmCarteira::CodigoContaChange() {
    ListarCarteirasConta(*cbCarteira, FrameConta->CodigoConta, GetBancoDados());
}

void TFormSEReceberEmCarteira::NovaSelecao() {
    FrameConta->SetConta(0);
    // Follows the account reset on purpose: SetConta may run CodigoContaChange, and whatever that
    // lists is dropped here.
    cbCarteira->Items().Clear();
    cbCarteira->SetText("");
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameBaixa, FrameConfirmacao}) f->Limpar();
    FrameDevedor->Limpar();
    FrameVendedor->Limpar();
    // The window starts on "Pendente" rather than on all situations.
    cbSituacao->SetItemIndex(1);
    chkAgruparDevedor->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
}

// The wallet goes as a bound text (empty for any).
void TFormSEReceberEmCarteira::VisualizaImprime(ui::TObject* Sender) {
    // Checks due date, settlement and confirmation in that order and stops at the first one
    // refused, before any parameter is built.
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameBaixa, FrameConfirmacao})
        if (!f->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "CONTA", rtl::Variant(FrameConta->CodigoConta));
    AdicionarParametro(p, "CARTEIRA", rtl::Variant(rtl::Trim(cbCarteira->Text())));
    AdicionarParametro(p, "VENCIMENTO_INICIAL", data(FVencIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", data(FVencFin));
    AdicionarParametro(p, "BAIXA_INICIAL", data(FBaixaIni));
    AdicionarParametro(p, "BAIXA_FINAL", data(FBaixaFin));
    AdicionarParametro(p, "CONFIRMACAO_INICIAL", data(FConfIni));
    AdicionarParametro(p, "CONFIRMACAO_FINAL", data(FConfFin));
    // Shifts the list position to the value sent: "(todas)" gives -1, "Pendente" 0 and
    // "Confirmada" 1.
    AdicionarParametro(p, "SITUACAO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    AdicionarParametro(p, "DEVEDOR", rtl::Variant(FrameDevedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_DEVEDOR", marca(chkAgruparDevedor));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    ExecutarRelatorio(Sender, "Receber4", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecoesReceber() {
    RegistrarTela<TFormSEReceberSituacao>("ContasPerdidas1");
    RegistrarTela<TFormSEReceberEmCarteira>("ContasRecebidasemCarteira1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
