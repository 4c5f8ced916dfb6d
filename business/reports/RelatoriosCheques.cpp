/*
 * Provides the selection windows of two cheque reports, received and issued, and turns the choices
 * made there into report parameters. Each constructor lays out two columns of controls, hands the
 * date frames the addresses of the form's own date fields, and ends in NovaSelecao, which sets the
 * defaults. VisualizaImprime checks the date ranges and the position date first, then gathers
 * fields and controls into one parameter array, runs the report and passes on to the base class.
 * Both windows share the situation combo, whose entry order matters because the index minus one is
 * what the report receives.
 */
#include "business/reports/RelatoriosCheques.h"

#include "business/finance/filtroConta.h"
#include "business/reports/FiltrosRelatorios.h"
#include "business/reports/filtroBanco.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"

namespace quarv {

// The position of an entry is its meaning: the reports get the index minus one, so the blank entry
// gives -1, "Normal" 0, "Quitado" 1, "Devolvido" 2 and "Inutilizado" 3. A new entry can only go at
// the end without shifting the others.
void PreencherSituacoesCheque(ui::TComboBox& Combo) {
    Combo.Items().Clear();
    for (const char* s : {"", "Normal", "Quitado", "Devolvido", "Inutilizado"}) Combo.Items().Add(s);
}

namespace {

// Has to agree with the combo above, where "Quitado" is entry 2 and so code 2 - 1 = 1.
constexpr int SituacaoQuitado = 1;

// Places the label and, 64 pixels to its right, a list that accepts no free text. Nothing is
// selected yet; the window's NovaSelecao does that.
ui::TComboBox* comboSituacao(TFormMSelecRel& f, const char* nome, const char* rotulo, int x, int y) {
    ui::Place<ui::TLabel>(f.SbSelecao, &f, (std::string("lbl") + nome).c_str(), x, y + 4, 60, 13, rotulo);
    auto* c = ui::Place<ui::TComboBox>(f.SbSelecao, &f, nome, x + 64, y, 140, 21);
    c->SetStyle(ui::csDropDownList);
    PreencherSituacoesCheque(*c);
    return c;
}

// The box comes back empty; NovaSelecao fills it with the store's day.
TEdicaoData* dataBase(TFormMSelecRel& f, int x, int y) {
    ui::Place<ui::TLabel>(f.SbSelecao, &f, "lblDataBase", x, y + 4, 70, 13, "Posição em:");
    return ui::Place<TEdicaoData>(f.SbSelecao, &f, "edDataBase", x + 74, y, 101, 21);
}

// The position date typed: "Data de posição inválida!" for none.
rtl::TDateTime lerDataBase(TEdicaoData& e) {
    rtl::TDateTime d = 0;
    // The exception leaves VisualizaImprime before any parameter is built, so no report runs
    // without a position date. The focus goes back to the box first, if it can take it.
    if (!e.TentarData(d)) {
        if (e.CanFocus()) e.SetFocus();
        throw rtl::Exception("Data de posição inválida!");
    }
    return d;
}

}  // namespace

// ---- Received -------------------------------------------------------------------------------

TFormSEChequesRecebidos::TFormSEChequesRecebidos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEChequesRecebidos");
    SetCaption("Cheques Recebidos - Seleção");
    SetClientWidth(920);
    SetClientHeight(440);
    auto* sb = SbSelecao;
    // The frame works on FVenctoIni and FVenctoFin through these addresses, and VisualizaImprime
    // later reads the fields, not the frame. The other date ranges of the window work the same
    // way.
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, 4, &FVenctoIni, &FVenctoFin);
    FrameVencimento->SetCaption("Vencimento");
    // From here y runs down the left column, each control starting below the real height of the
    // one before, so a frame that changes size pushes the rest along.
    int y = 4 + FrameVencimento->Height() + 6;
    FrameEntrada = FaixaDatas(this, sb, "FrameEntrada", "Entrada", 8, y, &FEntradaIni, &FEntradaFin, 10);
    y += FrameEntrada->Height() + 6;
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão", 8, y, &FEmissaoIni, &FEmissaoFin, 10);
    y += FrameEmissao->Height() + 8;
    FrameEmitente = QuadroFiltroCampo(this, sb, "FrameEmitente", "Emitente:", "EMITENTES", "NOMERAZAO", 8, y, 320);
    y += FrameEmitente->Height() + 6;
    frameFiltroBanco = ColocarFrame<TframeFiltroBanco>(sb, this, "frameFiltroBanco", 8, y);
    // The frame is given the form's FBanco by address; VisualizaImprime reads the bank from there.
    frameFiltroBanco->Banco = &FBanco;
    y += frameFiltroBanco->Height() + 8;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblControle", 8, y + 4, 60, 13, "Controle:");
    edControle = ui::Place<TEdicaoNumero>(sb, this, "edControle", 72, y, 80, 21);
    edControle->SetDisplayFormat("00000");
    y += 30;
    FrameFavorecido = QuadroFiltroCampo(this, sb, "FrameFavorecido", "Favorecido:", "CHEQUES", "FAVORECIDO", 8, y, 320);

    // The right column has its own running position, yd, and starts again at the top.
    const int xd = 440;
    int yd = 4;
    auto* lbl = ui::Place<ui::TLabel>(sb, this, "lblNumCheque", xd, yd + 4, 70, 13, "Nº cheque:");
    edNumCheque = ui::Place<TEdicaoNumero>(sb, this, "edNumCheque", xd + 74, yd, 80, 21);
    edNumCheque->SetDisplayFormat("000000");
    btAddNumCheque = ui::Place<ui::TButton>(sb, this, "btAddNumCheque", xd + 160, yd - 1, 90, 23, "Adicionar");
    btAddNumCheque->OnClick = [this](ui::TObject*) { btAddNumChequeClick(); };
    yd += 28;
    LBNumCheque = ui::Place<ui::TListBox>(sb, this, "LBNumCheque", xd, yd, 250, 90);
    // Delete on the list does the same as the "Excluir Item" button.
    LBNumCheque->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_DELETE) btDelNumChequeClick();
    };
    btDelNumCheque = ui::Place<ui::TButton>(sb, this, "btDelNumCheque", xd + 256, yd, 90, 23, "Excluir Item");
    btDelNumCheque->OnClick = [this](ui::TObject*) { btDelNumChequeClick(); };
    btLimpaLBNumCheque = ui::Place<ui::TButton>(sb, this, "btLimpaLBNumCheque", xd + 256, yd + 28, 90, 23, "Limpar");
    btLimpaLBNumCheque->OnClick = [this](ui::TObject*) { btLimpaLBNumChequeClick(); };
    (void)lbl;
    // Enter adds the typed number and stays in the box, so several can be entered in a row; on an
    // empty or zero box it moves to the next control. Setting k to 0 marks the key as used.
    edNumCheque->OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        k = 0;
        if (edNumCheque->Valor() != 0) btAddNumChequeClick();
        else SelectNext(edNumCheque);
    };
    // Key preview is off while this box has the focus, so that the form does not act on Enter
    // before the handler above; leaving the box turns it on again.
    edNumCheque->OnEnter = [this](ui::TObject* s) { DesabilitaKeyPreview(s); };
    edNumCheque->OnExit = [this](ui::TObject* s) { HabilitaKeyPreview(s); };
    yd += 100;
    CBSituacao = comboSituacao(*this, "CBSituacao", "Situação:", xd, yd);
    CBSituacao->OnChange = [this](ui::TObject*) { CBSituacaoChange(); };
    yd += 30;
    FrameQuitacao = FaixaDatas(this, sb, "FrameQuitacao", "Quitação", xd, yd, &FQuitacaoIni, &FQuitacaoFin, 10);
    yd += FrameQuitacao->Height() + 10;
    chkAgruparBanco = CaixaSelecao(*this, "chkAgruparBanco", xd, yd, "Agrupar por banco", 160);
    chkAgruparSituacao = CaixaSelecao(*this, "chkAgruparSituacao", xd + 170, yd, "Agrupar por situação", 170);
    yd += 28;
    edDataBase = dataBase(*this, xd, yd);
    // Has to come last, because it touches controls from both columns and needs them to exist.
    NovaSelecao();
}

// Entry 2 is "Quitado": the settlement range can be edited only for settled cheques.
void TFormSEChequesRecebidos::CBSituacaoChange() { FrameQuitacao->SetEnabled(CBSituacao->ItemIndex() == 2); }

void TFormSEChequesRecebidos::btAddNumChequeClick() {
    if (edNumCheque->Valor() != 0) {
        // Padding to six digits gives each number one spelling, so the text search below finds
        // repeats: 123 becomes "000123" however it was typed. Longer numbers are kept whole.
        const std::string texto = rtl::Format("%6.6d", {static_cast<int>(edNumCheque->Valor())});
        if (LBNumCheque->Items().IndexOf(texto) < 0) LBNumCheque->Items().Add(texto);
    }
    // The box is emptied for a repeated number too, ready for the next one.
    edNumCheque->Limpar();
    if (edNumCheque->CanFocus()) edNumCheque->SetFocus();
}

void TFormSEChequesRecebidos::btDelNumChequeClick() {
    // The index is -1 when no line is selected, and then nothing is deleted.
    if (LBNumCheque->ItemIndex() >= 0) LBNumCheque->Items().Delete(LBNumCheque->ItemIndex());
}

void TFormSEChequesRecebidos::btLimpaLBNumChequeClick() {
    // Asks first, since the numbers were typed one by one and cannot be brought back. NovaSelecao
    // clears the list without asking.
    if (Confirmar(rtl::Format("Tem certeza de que deseja limpar a lista \"%s\"?", {std::string("Nº cheque:")})))
        LBNumCheque->Clear();
}

void TFormSEChequesRecebidos::NovaSelecao() {
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEntrada, FrameEmissao, FrameQuitacao}) f->Limpar();
    FrameEmitente->Limpar();
    frameFiltroBanco->Limpar();
    FrameCliente->Limpar();
    edControle->Limpar();
    edNumCheque->Limpar();
    LBNumCheque->Clear();
    FrameFavorecido->Limpar();
    // Entry 1 is "Normal", sent to the report as 0.
    CBSituacao->SetItemIndex(1);
    // Called directly so that the settlement range follows the new entry without relying on
    // SetItemIndex to raise OnChange.
    CBSituacaoChange();
    chkAgruparBanco->SetChecked(false);
    chkAgruparSituacao->SetChecked(false);
    edDataBase->SetData(DiaLoja(GetBancoDados()));
    TFormMSelecRel::NovaSelecao();
    // This also runs from the constructor, when the window may not be able to take the focus yet,
    // hence the test.
    if (FrameVencimento->CanFocus()) FrameVencimento->SetFocus();
}

void TFormSEChequesRecebidos::VisualizaImprime(ui::TObject* Sender) {
    // Stops at the first range that fails, before anything is gathered or run. The date fields are
    // read only after this loop.
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEntrada, FrameEmissao, FrameQuitacao})
        if (!f->Validar(false, true)) return;
    const rtl::TDateTime base = lerDataBase(*edDataBase);
    std::vector<std::string> numeros;
    // Collected as the padded texts of the list, which ListaParametro then joins into a single
    // parameter.
    for (int i = 0; i < LBNumCheque->Items().Count(); ++i) numeros.push_back(LBNumCheque->Items()[i]);
    TParametroArray p;
    AdicionarParametro(p, "VENCIMENTO_INICIAL", rtl::Variant::FromDate(FVenctoIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", rtl::Variant::FromDate(FVenctoFin));
    AdicionarParametro(p, "ENTRADA_INICIAL", rtl::Variant::FromDate(FEntradaIni));
    AdicionarParametro(p, "ENTRADA_FINAL", rtl::Variant::FromDate(FEntradaFin));
    AdicionarParametro(p, "EMISSAO_INICIAL", rtl::Variant::FromDate(FEmissaoIni));
    AdicionarParametro(p, "EMISSAO_FINAL", rtl::Variant::FromDate(FEmissaoFin));
    AdicionarParametro(p, "EMITENTE", rtl::Variant(rtl::Trim(FrameEmitente->Text())));
    AdicionarParametro(p, "BANCO", rtl::Variant(rtl::Trim(FBanco)));
    // The blank entry is sent as -1 and "Devolvido" as 2.
    AdicionarParametro(p, "SITUACAO", rtl::Variant(CBSituacao->ItemIndex() - 1));
    // The code for settled cheques goes along with the chosen one, so the report has both values
    // to compare.
    AdicionarParametro(p, "SITUACAO_QUITADO", rtl::Variant(SituacaoQuitado));
    AdicionarParametro(p, "QUITACAO_INICIAL", rtl::Variant::FromDate(FQuitacaoIni));
    AdicionarParametro(p, "QUITACAO_FINAL", rtl::Variant::FromDate(FQuitacaoFin));
    AdicionarParametro(p, "LISTA_NUMEROS", rtl::Variant(ListaParametro(numeros)));
    AdicionarParametro(p, "FAVORECIDO", rtl::Variant(rtl::Trim(FrameFavorecido->Text())));
    AdicionarParametro(p, "CONTROLE", rtl::Variant(static_cast<int>(edControle->Valor())));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_BANCO", rtl::Variant(Marcado(chkAgruparBanco)));
    AdicionarParametro(p, "AGRUPAR_SITUACAO", rtl::Variant(Marcado(chkAgruparSituacao)));
    // Despite its name, DATABASE carries the position date typed in edDataBase, not a connection.
    AdicionarParametro(p, "DATABASE", rtl::Variant::FromDate(base));
    ExecutarRelatorio(Sender, "ChequesRecebidos1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Issued ---------------------------------------------------------------------------------

TFormSEChequesEmitidos::TFormSEChequesEmitidos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEChequesEmitidos");
    SetCaption("Cheques emitidos - Seleção");
    SetClientWidth(880);
    SetClientHeight(380);
    auto* sb = SbSelecao;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", 8, 4);
    int y = 4 + FrameConta->Height() + 6;
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, y, &FVenctoIni, &FVenctoFin);
    FrameVencimento->SetCaption("Vencimento");
    y += FrameVencimento->Height() + 6;
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão", 8, y, &FEmissaoIni, &FEmissaoFin, 10);
    y += FrameEmissao->Height() + 8;
    FrameFavorecido = QuadroFiltroCampo(this, sb, "FrameFavorecido", "Favorecido:", "CHEQUES", "FAVORECIDO", 8, y, 320);
    y += FrameFavorecido->Height() + 6;
    // Created here without an owner and kept in FDMFornecedores, so the destructor has to free it.
    auto* fornecedores = ui::New<TDMFornecedores>(nullptr, nullptr, true);
    // Inactive suppliers are included, so cheques issued to them can still be selected.
    fornecedores->SetMostrarInativos(true);
    FDMFornecedores = fornecedores;
    FrameFornecedor = new TFrameFiltroCampoEstrangeiro(this);
    FrameFornecedor->Dispor(sb, "FrameFornecedor", 8, y, 400);
    FrameFornecedor->Inicializar("Credor", fornecedores, "CODIGO", "NOME_RAZAOSOCIAL", "00000");

    const int xd = 440;
    int yd = 4;
    auto* gbFornecedor = ui::Place<ui::TGroupBox>(sb, this, "gbFornecedor", xd, yd, 240, 44, "Fornecedor");
    chkCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkCooperado", 8, 4, 100, 17, "Cooperado");
    chkNaoCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkNaoCooperado", 120, 4, 110, 17, "Não-cooperado");
    yd += 52;
    cbSituacao = comboSituacao(*this, "cbSituacao", "&Situação:", xd, yd);
    yd += 30;
    chkAgruparSituacao = CaixaSelecao(*this, "chkAgruparSituacao", xd, yd, "Agrupar por situação", 180);
    yd += 26;
    rgTipoRelatorio = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoRelatorio", xd, yd, 220, 44, "Tipo");
    rgTipoRelatorio->SetColumns(2);
    rgTipoRelatorio->Items().Add("Completo");
    rgTipoRelatorio->Items().Add("Simplificado");
    yd += 50;
    rgOrdenacao = ui::Place<ui::TRadioGroup>(sb, this, "rgOrdenacao", xd, yd, 300, 44, "Ordenação");
    rgOrdenacao->SetColumns(3);
    // The order of these entries is the value of ORDENACAO: 0 for "Vencimento", 1 for "Emissão", 2
    // for "Número".
    for (const char* o : {"Vencimento", "Emissão", "Número"}) rgOrdenacao->Items().Add(o);
    // Set here and not in NovaSelecao, so the chosen order survives a new selection.
    rgOrdenacao->SetItemIndex(0);
    yd += 52;
    edDataBase = dataBase(*this, xd, yd);
    NovaSelecao();
}

// Frees the supplier module the constructor made; the frame only uses it.
TFormSEChequesEmitidos::~TFormSEChequesEmitidos() { ui::Free(FDMFornecedores); }

void TFormSEChequesEmitidos::NovaSelecao() {
    FrameConta->Limpar();
    FrameVencimento->Limpar();
    FrameEmissao->Limpar();
    FrameFavorecido->Limpar();
    FrameFornecedor->Limpar();
    // Both boxes start ticked, so neither cooperative members nor the others are singled out by
    // default.
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    cbSituacao->SetItemIndex(1);
    chkAgruparSituacao->SetChecked(false);
    rgTipoRelatorio->SetItemIndex(0);
    edDataBase->SetData(DiaLoja(GetBancoDados()));
    TFormMSelecRel::NovaSelecao();
}

void TFormSEChequesEmitidos::VisualizaImprime(ui::TObject* Sender) {
    // If the due date range fails, the issue range is not checked at all, and nothing is run.
    if (!FrameVencimento->Validar(false, true) || !FrameEmissao->Validar(false, true)) return;
    const rtl::TDateTime base = lerDataBase(*edDataBase);
    TParametroArray p;
    AdicionarParametro(p, "CONTA", rtl::Variant(FrameConta->CodigoConta));
    AdicionarParametro(p, "VENCIMENTO_INICIAL", rtl::Variant::FromDate(FVenctoIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", rtl::Variant::FromDate(FVenctoFin));
    AdicionarParametro(p, "EMISSAO_INICIAL", rtl::Variant::FromDate(FEmissaoIni));
    AdicionarParametro(p, "EMISSAO_FINAL", rtl::Variant::FromDate(FEmissaoFin));
    AdicionarParametro(p, "FAVORECIDO", rtl::Variant(rtl::Trim(FrameFavorecido->Text())));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "COOPERADO", rtl::Variant(Marcado(chkCooperado)));
    AdicionarParametro(p, "NAO_COOPERADO", rtl::Variant(Marcado(chkNaoCooperado)));
    AdicionarParametro(p, "DATABASE", rtl::Variant::FromDate(base));
    AdicionarParametro(p, "SITUACAO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    AdicionarParametro(p, "AGRUPAR_SITUACAO", rtl::Variant(Marcado(chkAgruparSituacao)));
    // Only the second entry, "Simplificado", gives 1; "Completo" or no choice gives 0.
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(rgTipoRelatorio->ItemIndex() == 1 ? 1 : 0));
    // With nothing selected the index is -1, and the maximum turns it into 0, the order by due
    // date.
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(std::max(0, rgOrdenacao->ItemIndex())));
    ExecutarRelatorio(Sender, "ChequesEmitidos1", p);
    // The base class takes its turn after the report has run; an exception or an early return
    // above skips it.
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
