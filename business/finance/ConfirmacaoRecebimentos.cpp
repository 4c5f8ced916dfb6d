/*
 * Builds the screen on which a user gathers unconfirmed receipts into a grid and confirms them
 * together. The form holds only widgets, filter state and event wiring; the queries, the row
 * checks and the update live in its data module FDM, whose dataset the grid shows through FDS.
 * Adding runs filters into FDM.AdicionarRecebimentos and may be repeated before confirming, since
 * the rows accumulate. Confirming passes one date to FDM.ConfirmarRecebimentos, which empties the
 * list on success.
 */
#include "business/finance/ConfirmacaoRecebimentos.h"

#include <cmath>

#include "business/finance/ContasDados.h"
#include "business/finance/filtroConta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormConfirmacaoRecebimentos::TFormConfirmacaoRecebimentos(ui::TComponent* AOwner)
    : ui::TForm(AOwner), FDM(GetBancoDados()) {
    SetName("FormConfirmacaoRecebimentos");
    SetCaption("Confirmação de recebimentos");
    SetClientWidth(760);
    SetClientHeight(520);
    ui::Place<ui::TLabel>(this, this, {}, 8, 8, 60, 13, "Data");
    edData = ui::Place<TEdicaoData>(this, this, "edData", 8, 24, 100, 21);
    edData->DataDeDinheiro = true;
    gbSelecao = ui::Place<ui::TGroupBox>(this, this, "gbSelecao", 8, 52, 744, 150, "Seleção");
    FrameCliente = new TFrameFiltroCliente(this);
    FrameCliente->Dispor(gbSelecao, "FrameCliente", 8, 4, 330);
    FrameVencimento = ColocarFrame<TframeFiltroDataIniFin>(gbSelecao, this, "FrameVencimento", 346, 4);
    FrameVencimento->SetCaption("Vencimento:");
    FrameVencimento->SetPermitirVazio(true);
    // The frame gets the addresses of two form members, so the range chosen in it is read from
    // those members and not asked of the frame.
    FrameVencimento->DataInicial = &FVencimentoInicial;
    FrameVencimento->DataFinal = &FVencimentoFinal;
    FrameConta = ColocarFrame<TframeFiltroConta>(gbSelecao, this, "FrameConta", 8, 72);
    FrameConta->BancoDados = GetBancoDados();
    FrameConta->OnAlterar = [this] { CodigoContaChange(); };
    ui::Place<ui::TLabel>(gbSelecao, this, {}, 346, 72, 60, 13, "Carteira:");
    cbCarteira = ui::Place<ui::TComboBox>(gbSelecao, this, "cbCarteira", 346, 88, 80, 21);
    ui::Place<ui::TLabel>(gbSelecao, this, {}, 434, 72, 60, 13, "Pedido:");
    edPedido = ui::Numero(ui::Place<ui::TEditNumero>(gbSelecao, this, "edPedido", 434, 88, 90, 21), "Pedido", {}, "0");
    edPedido->Inteiro = true;
    ui::Place<ui::TLabel>(gbSelecao, this, {}, 532, 72, 100, 13, "Documento nº:");
    edDocumento = ui::Place<ui::TEdit>(gbSelecao, this, "edDocumento", 532, 88, 110, 21);
    btnAdicionar = ui::Place<ui::TButton>(this, this, "btnAdicionar", 8, 208, 100, 25, "&Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };
    // The data source links the grid to the module's in-memory dataset, so edits in the grid run
    // that dataset's OnValidate handlers.
    FDS.SetDataSet(&FDM.cdsConfirmacao);
    GrdConfirmacao = ui::Place<ui::TDBGrid>(this, this, "GrdConfirmacao", 8, 240, 744, 236);
    GrdConfirmacao->SetDataSource(&FDS);
    GrdConfirmacao->SetOptions(GrdConfirmacao->Options() | ui::dgEditing);
    ColunasCadastro(*GrdConfirmacao, {{"NUMDOC", 90}, {"NUMREC", 30}, {"NOME_CLIENTE", 220}, {"DATAREC", 76},
                                      {"VALORREC", 80}, {"DESCRICAO_CONTA", 70}, {"CARTEIRA", 40},
                                      {"DATAVENCTO", 76}, {"PRAZO", 44}});
    // The user types only the key, NUMDOC and NUMREC; the other columns are filled by the module's
    // lookup or calculated, so typing in them is blocked.
    for (int i = 0; i < GrdConfirmacao->Columns().Count(); ++i) {
        ui::TColumn* c = GrdConfirmacao->Columns()[i];
        c->ReadOnly = c->FieldName() != "NUMDOC" && c->FieldName() != "NUMREC";
    }
    btnConfirmar = ui::Place<ui::TButton>(this, this, "btnConfirmar", 560, 486, 90, 27, "Con&firmar");
    btnConfirmar->OnClick = [this](ui::TObject*) { btnConfirmarClick(); };
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 660, 486, 90, 27, "&Cancelar");
    btnCancelar->OnClick = [this](ui::TObject*) { Close(); };
    RestaurarPosicaoForm(*this);
    OnShow = [this](ui::TObject*) { NovaConfirmacao(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarPosicaoForm(*this);
        acao = ui::caFree;
    };
    // Gives the form a date and empty filters as soon as it exists; OnShow repeats this, so
    // showing the form again starts a fresh list.
    NovaConfirmacao();
}

// Detaches the data source while the dataset and the grid both still exist, before the members are
// destroyed.
TFormConfirmacaoRecebimentos::~TFormConfirmacaoRecebimentos() { FDS.SetDataSet(nullptr); }

// Starts over: drops the gathered rows, takes the date from the database server and clears the
// filters. The floor removes the time of day, so 45000.75 becomes 45000.
void TFormConfirmacaoRecebimentos::NovaConfirmacao() {
    FDM.Limpar();
    edData->SetData(std::floor(DataHoraServidor(GetBancoDados())));
    LimparFiltros();
}

// Resets the filters alone; the gathered rows and the confirmation date stay, which lets the user
// add several batches in a row.
void TFormConfirmacaoRecebimentos::LimparFiltros() {
    FrameCliente->Limpar();
    FrameVencimento->Limpar();
    FrameConta->Limpar();
    edPedido->SetText("");
    edDocumento->SetText("");
    // The wallets belong to the account just cleared, so the list goes along with the text.
    cbCarteira->Items().Clear();
    cbCarteira->SetText("");
}

// Wallets depend on the account, so each change reported by the account frame lists them again.
void TFormConfirmacaoRecebimentos::CodigoContaChange() {
    ListarCarteirasConta(*cbCarteira, FrameConta->CodigoConta, GetBancoDados());
}

void TFormConfirmacaoRecebimentos::btnAdicionarClick() {
    // An invalid range ends the click with the filters untouched. This check has to precede the
    // reading of FVencimentoInicial and FVencimentoFinal below.
    if (!FrameVencimento->Validar(true, true)) return;
    const int pedido = ui::ValorInteiro(*edPedido);
    FDM.AdicionarRecebimentos(FrameCliente->GetCodigo(), pedido, cbCarteira->Text(), FrameConta->CodigoConta,
                              edDocumento->Text(), FVencimentoInicial, FVencimentoFinal);
    // Reached only when the batch was added; an exception above leaves the filters as typed, so
    // the user can adjust them.
    LimparFiltros();
    FrameCliente->SetFocus();
}

void TFormConfirmacaoRecebimentos::btnConfirmarClick() {
    // Date 0 counts as not filled in. The exception leaves before the buttons are disabled, so
    // nothing needs restoring.
    if (edData->Data() == 0) {
        edData->SetFocus();
        throw rtl::Exception("Informe a data da confirmação");
    }
    // Both buttons stay disabled during the update, so the batch can't be confirmed twice or the
    // form closed by Cancelar midway.
    btnConfirmar->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    try {
        const std::vector<std::string> outros = FDM.ConfirmarRecebimentos(edData->Data());
        // The returned "document/number" entries are rows the update didn't change; the others are
        // already committed by now, so this informs and doesn't undo anything.
        if (!outros.empty())
            ui::MessageDlg("Recebimentos já confirmados em outra estação, mantidos como estavam: " +
                               rtl::JoinStrings(outros, ", "),
                           ui::mtInformation, ui::mbOK);
    } catch (const rtl::Exception& e) {
        // The message is shown here and not rethrown, so control reaches the lines that enable the
        // buttons again. If the failure came before the commit, the rows are still in the grid for
        // another attempt.
        ui::ShowMessage(e.Message());
    }
    btnConfirmar->SetEnabled(true);
    btnCancelar->SetEnabled(true);
}

void RegistrarConfirmacaoRecebimentos() { RegistrarTela<TFormConfirmacaoRecebimentos>("Confirmao1"); }

}  // namespace quarv
