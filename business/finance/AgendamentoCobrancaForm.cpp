/*
 * Schedules titles for collection: a date and hour, observations, a filter that adds titles and
 * the grid of those chosen. The list behind it is a TDMQuitacaoReceber, either made here or handed
 * over by the caller, and in both cases deleted with the form. The date and hour boxes are only an
 * entry to the module's value: edDataHoraChange sends them there and mostrarData shows what the
 * module holds. Adding and confirming both read the boxes first, so the module has the date before
 * it adds or schedules titles.
 */
#include "business/finance/AgendamentoCobrancaForm.h"

#include <cmath>

#include "business/finance/QuitacaoReceberDados.h"
#include "business/finance/UnitQtReceber.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormAgendamentoCobranca::TFormAgendamentoCobranca(ui::TComponent* AOwner) : TFormAgendamentoCobranca(AOwner, nullptr) {}

TFormAgendamentoCobranca::TFormAgendamentoCobranca(ui::TComponent* AOwner, TDMQuitacaoReceber* Modulo)
    : ui::TForm(AOwner), FDM(Modulo), FProprio(Modulo == nullptr) {
    SetName("FormAgendamentoCobranca");
    SetCaption("Agenda de Cobrança - Agendamento");
    SetClientWidth(1100);
    SetClientHeight(560);
    KeyPreview = true;
    if (!FDM) FDM = new TDMQuitacaoReceber(nullptr, GetBancoDados());
    montar();
    RestaurarPosicaoForm(*this);
    // Only a list made here is started afresh; one handed over keeps the titles and date its
    // caller gave it.
    if (FProprio) {
        FDM->NovaQuitacao();
        FDM->ValidarDataQuitacao(0);
        mmObservacoes->SetText("");
    }
    mostrarData();
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        // Enter moves to the next control, except in the grid and the memo, which need the key
        // themselves. Setting k to 0 keeps the key from the control that had the focus.
        if (k == '\r' && ActiveControl() != GrdTitulos && ActiveControl() != mmObservacoes) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TFormAgendamentoCobranca::~TFormAgendamentoCobranca() {
    // FDS is a member and outlives this body, so it lets go of cdsSelecao before the module is
    // deleted. The delete does not ask FProprio: a list passed to the constructor belongs to the
    // form.
    FDS.SetDataSet(nullptr);
    delete FDM;
}

void TFormAgendamentoCobranca::montar() {
    auto rotulo = [this](ui::TWinControl* pai, const char* texto, int x, int y, int w) {
        return ui::Place<ui::TLabel>(pai, this, {}, x, y, w, 13, texto);
    };
    rotulo(this, "Agendar para", 8, 8, 100);
    edData = ui::Place<TEdicaoData>(this, this, "edData", 8, 24, 100, 21);
    edData->OnExit = [this](ui::TObject*) { edDataHoraChange(); };
    rotulo(this, "Hora", 116, 8, 60);
    edHora = ui::Place<ui::TMaskEdit>(this, this, "edHora", 116, 24, 56, 21);
    edHora->SetEditMask("!90:00;1;_");
    edHora->OnExit = [this](ui::TObject*) { edDataHoraChange(); };
    rotulo(this, "Observações", 184, 8, 100);
    mmObservacoes = ui::Place<ui::TMemo>(this, this, "mmObservacoes", 184, 24, 908, 60);

    gbFiltro = ui::Place<ui::TGroupBox>(this, this, "gbFiltro", 8, 92, 1084, 124, "Filtro");
    FrameDevedor = new TFrameFiltroCliente(this);
    FrameDevedor->Dispor(gbFiltro, "FrameDevedor", 8, 16, 330);
    FrameDevedor->SetCaption("&Devedor");
    FrameVencimento = ColocarFrame<TframeFiltroDataIniFin>(gbFiltro, this, "FrameVencimento", 346, 16);
    FrameVencimento->SetCaption("&Vencimento");
    FrameVencimento->SetPermitirVazio(true);
    // The frame holds pointers to these fields of the form, so they have to live as long as it
    // does.
    FrameVencimento->DataInicial = &FVencimentoInicial;
    FrameVencimento->DataFinal = &FVencimentoFinal;
    FrameEmissao = ColocarFrame<TframeFiltroDataIniFin>(gbFiltro, this, "FrameEmissao", 516, 16);
    FrameEmissao->SetCaption("&Emissão");
    FrameEmissao->SetPermitirVazio(true);
    FrameEmissao->DataInicial = &FEmissaoInicial;
    FrameEmissao->DataFinal = &FEmissaoFinal;
    rotulo(gbFiltro, "Venda", 8, 64, 60);
    edVenda = ui::Numero(ui::Place<ui::TEditNumero>(gbFiltro, this, "edVenda", 8, 80, 90, 21), "Venda", {}, "0");
    edVenda->Inteiro = true;
    BtAdicionar = ui::Place<ui::TButton>(this, this, "BtAdicionar", 8, 222, 100, 25, "&Adicionar");
    BtAdicionar->OnClick = [this](ui::TObject*) { BtAdicionarClick(); };
    LbAguarde = ui::Place<ui::TLabel>(this, this, "LbAguarde", 120, 228, 80, 13, "Aguarde...");
    LbAguarde->SetVisible(false);
    Barra = ui::Place<ui::TProgressBar>(this, this, "Barra", 204, 226, 300, 17);
    Barra->SetVisible(false);

    FDS.SetDataSet(&FDM->cdsSelecao);
    GrdTitulos = ui::Place<ui::TDBGrid>(this, this, "GrdTitulos", 8, 254, 1084, 258);
    GrdTitulos->SetDataSource(&FDS);
    GrdTitulos->SetOptions(GrdTitulos->Options() | ui::dgEditing);
    ColunasCadastro(*GrdTitulos, {{"NUMDOC", 80},        {"FPV", 40},           {"DATA_VENCIMENTO", 76},
                                  {"VALOR_DEVIDO", 80},  {"VALOR_MULTA", 70},   {"JUROS", 70},
                                  {"DESCONTO", 70},      {"PERC_COMISSAO", 56}, {"VALOR_COMISSAO", 70},
                                  {"DATA_EMISSAO", 76},  {"VALOR", 80},         {"TOTAL_RECEBIDO", 80},
                                  {"NOME_CLIENTE", 220}});
    for (int i = 0; i < GrdTitulos->Columns().Count(); ++i) {
        ui::TColumn* c = GrdTitulos->Columns()[i];
        if (c->FieldName() == "FPV") c->Title.Caption = "FP";
        // Editing is on for the grid as a whole, so the columns are locked one by one and NUMDOC
        // alone stays open for typing.
        c->ReadOnly = c->FieldName() != "NUMDOC";
    }
    PrepararGradeQuitacao(*GrdTitulos, *FDM);
    BtOk = ui::Place<ui::TButton>(this, this, "BtOk", 900, 522, 90, 27, "&Ok");
    BtOk->OnClick = [this](ui::TObject*) { BtOkClick(); };
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 1000, 522, 90, 27, "&Cancelar");
    BtCancelar->OnClick = [this](ui::TObject*) {
        if (Modal()) SetModalResult(ui::mrCancel);
        else Close();
    };
}

void TFormAgendamentoCobranca::mostrarData() {
    const rtl::TDateTime d = FDM->DataHoraAgenda();
    edData->SetData(d);
    // Zero means no date, and the hour box is then left empty instead of showing 00:00.
    edHora->SetText(d == 0 ? std::string() : rtl::FormatDateTime("hh:nn", d));
}

// A readable date goes to the module together with the hour, and an empty box sends 0, no date. A
// text that is neither sends nothing, and mostrarData puts the module's earlier value back in the
// boxes.
void TFormAgendamentoCobranca::edDataHoraChange() {
    rtl::TDateTime dia = 0, hora = 0;
    if (edData->TentarData(dia)) {
        const std::string h = rtl::Trim(edHora->EditText());
        // Date and time are one number, the day before the point and the hour after it: day 46000
        // with 18:00 becomes 46000.75. An hour that does not parse leaves the date as it was read.
        if (rtl::TryStrToTime(h, hora)) dia = std::floor(dia) + (hora - std::floor(hora));
        FDM->ValidarDataQuitacao(dia);
    } else if (edData->Vazia()) {
        FDM->ValidarDataQuitacao(0);
    }
    mostrarData();
}

void TFormAgendamentoCobranca::BtAdicionarClick() {
    if (!FrameVencimento->Validar(false, true) || !FrameEmissao->Validar(false, true)) return;
    edDataHoraChange();
    if (edData->Vazia()) {
        edData->SetFocus();
        throw rtl::Exception("Informe a data de agendamento");
    }
    TFiltroQuitacao f;
    f.Cliente = FrameDevedor->GetCodigo();
    f.Venda = ui::ValorInteiro(*edVenda);
    f.VencimentoInicial = FrameVencimento->GetDataInicial();
    f.VencimentoFinal = FrameVencimento->GetDataFinal();
    f.EmissaoInicial = FrameEmissao->GetDataInicial();
    f.EmissaoFinal = FrameEmissao->GetDataFinal();
    // A second click during the load could start another one, so the button is off until the load
    // ends, whether by success or by exception.
    BtAdicionar->SetEnabled(false);
    try {
        FDM->AdicionarTitulos(0, f, Barra, LbAguarde);
    } catch (...) {
        BtAdicionar->SetEnabled(true);
        throw;
    }
    BtAdicionar->SetEnabled(true);
    // The filter is cleared only after success; after an exception it stays for another try.
    FrameDevedor->Limpar();
    FrameVencimento->Limpar();
    FrameEmissao->Limpar();
    edVenda->SetText("");
    FrameDevedor->SetFocus();
}

void TFormAgendamentoCobranca::BtOkClick() {
    // Takes in a date or hour still being typed when the button is reached without leaving the
    // box.
    edDataHoraChange();
    BtOk->SetEnabled(false);
    try {
        FDM->Agendar(mmObservacoes->Text(), LbAguarde, Barra);
    } catch (...) {
        // When scheduling fails the form stays open with its list, and the button works again for
        // another try.
        BtOk->SetEnabled(true);
        throw;
    }
    BtOk->SetEnabled(true);
    // Opened without ShowModal, the form has no modal loop to end and is closed instead.
    if (Modal()) SetModalResult(ui::mrOk);
    else Close();
}

}  // namespace quarv
