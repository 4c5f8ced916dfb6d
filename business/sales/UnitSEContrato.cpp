/*
 * Lets the user choose a contract kind, a print type and the client or order it is for, then
 * prints it or opens its standard text for editing. The position in cbContrato is the kind itself,
 * and TipoContratoAlterado derives from it which filter frame is enabled. NovaSelecao restores the
 * last choices from the ini files, and VisualizaImprime writes them back before printing.
 */
#include "business/sales/UnitSEContrato.h"

#include <algorithm>

#include "business/sales/ImpressaoContrato.h"
#include "business/sales/filtroPedido.h"
#include "common/Funcoes.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/filtroCliente.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/TextosForm.h"

namespace quarv {

TFormSEContrato::TFormSEContrato(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEContrato");
    SetCaption("Contrato - Seleção");
    ui::Place<ui::TLabel>(SbSelecao, this, "lblContrato", 8, 8, 120, 13, "Contrato:");
    cbContrato = ui::Place<ui::TComboBox>(SbSelecao, this, "cbContrato", 8, 24, 300, 21);
    cbContrato->SetStyle(ui::csDropDownList);
    // The order of the items must follow the tcContrato constants, since ItemIndex is compared
    // with them and passed on as the kind. The same holds for cbTipoImpressao and the icContrato
    // constants.
    for (const char* t : {"Contrato de compra e venda - por cliente", "Contrato de compra e venda - por pedido",
                          "Contrato de prestação de serviços"})
        cbContrato->Items().Add(t);
    cbContrato->OnChange = [this](ui::TObject*) { TipoContratoAlterado(); };
    btnEditarContrato = ui::Place<ui::TButton>(SbSelecao, this, "btnEditarContrato", 316, 22, 90, 25, "Contrato");
    btnEditarContrato->OnClick = [this](ui::TObject*) { EditarContrato(); };
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTipoImpressao", 8, 52, 120, 13, "Tipo de impressão:");
    cbTipoImpressao = ui::Place<ui::TComboBox>(SbSelecao, this, "cbTipoImpressao", 8, 68, 160, 21);
    cbTipoImpressao->SetStyle(ui::csDropDownList);
    for (const char* t : {"Matricial", "Gráfico"}) cbTipoImpressao->Items().Add(t);
    FrameCliente = ui::Place<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, 100, 398, 22);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    frameFiltroPedido = ui::Place<TframeFiltroPedido>(SbSelecao, this, "frameFiltroPedido", 8, 132, 172, 22);
}

// With nothing selected the index is -1, so both frames end up disabled.
void TFormSEContrato::TipoContratoAlterado() {
    const int tipo = cbContrato->ItemIndex();
    FrameCliente->SetEnabled(tipo == tcContratoCliente);
    frameFiltroPedido->SetEnabled(tipo == tcContratoPedido || tipo == tcContratoServico);
    // Sales are always accepted; service orders only for a service contract.
    frameFiltroPedido->SetIncluirOrdensServico(tipo == tcContratoServico);
}

void TFormSEContrato::NovaSelecao() {
    rtl::TIniFile usuario(ArquivoIniUsuario());
    rtl::TIniFile comum(ArquivoIniComum());
    // The user's file wins, then the common one, then 1. With no user entry and 2 in the common
    // file, the result is 2.
    const int tipo = usuario.ReadInteger("Contrato", "TipoContrato", comum.ReadInteger("Contrato", "TipoContrato", 1));
    const int impressao =
        usuario.ReadInteger("Contrato", "TipoImpressao", comum.ReadInteger("Contrato", "TipoImpressao", 0));
    // A stored value outside the list, such as 7, falls back to the contract by order.
    cbContrato->SetItemIndex(tipo >= 0 && tipo <= tcContratoServico ? tipo : tcContratoPedido);
    cbTipoImpressao->SetItemIndex(impressao == icContratoGrafico ? icContratoGrafico : icContratoMatricial);
    frameFiltroPedido->Limpar();
    // Must come before the focus is set below, because it enables the frame that receives it.
    TipoContratoAlterado();
    TFormMSelecRel::NovaSelecao();
    if (cbContrato->ItemIndex() == tcContratoCliente) FrameCliente->SetFocus();
    else frameFiltroPedido->SetFocus();
}

void TFormSEContrato::VisualizaImprime(ui::TObject* Sender) {
    // No selection (-1) counts as the first item.
    const int tipo = std::max(0, cbContrato->ItemIndex());
    const int impressao = std::max(0, cbTipoImpressao->ItemIndex());
    {
        // Saved before printing, so the choices are kept even if the contract cannot be printed.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("Contrato", "TipoContrato", tipo);
        ini.WriteInteger("Contrato", "TipoImpressao", impressao);
        ini.UpdateFile();
    }
    try {
        // A client's contract has no order and passes 0. Reading the order number inside the try
        // turns an exception there into a message, and the base class step is then skipped.
        const int pedido = tipo == tcContratoCliente ? 0 : frameFiltroPedido->GetNumeroValidado();
        ImprimirContrato(tipo, FrameCliente->GetCodigo(), pedido, Visualizando(Sender), impressao);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

void TFormSEContrato::EditarContrato() {
    const int tipo = cbContrato->ItemIndex();
    if (tipo < tcContratoCliente || tipo > tcContratoServico) return;
    ExigirTelaDoMenu("Textos1");
    auto* dm = ui::New<TDMTextos>(this);
    try {
        dm->SetMalaDireta(true);
        int codigo = 0;
        // With several texts of the same title the lowest CODIGO is taken; with none, codigo stays
        // 0.
        ConsultarLinhas(
            "select first 1 CODIGO from TEXTOS where TIPO = 2 and TITULO = :TITULO order by CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("TITULO")->SetAsString(TituloModeloContrato(tipo)); },
            [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsInteger(); }, dm->FBancoDados);
        if (codigo == 0 || !dm->Localizar("CODIGO", std::to_string(codigo))) {
            // The new text gets the same TIPO and TITULO that the query above looks for, so once
            // saved it is found the next time.
            dm->Novo();
            dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(2);
            dm->TabelaPrincipal.FieldByName("TITULO")->SetAsString(TituloModeloContrato(tipo));
        }
        AbrirFormCadastro(ClasseFormCadastro<TFormTextos>(), dm, true, true, true);
    } catch (...) {
        // The data module is freed here on failure and below on success, so an exception from the
        // register window does not leave it behind.
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

}  // namespace quarv
