/*
 * Builds the receipt selection window and turns its fields into one call to
 * ImprimirReciboPagamento. The radio group steers the rest: tipoAlterado hands the chosen kind to
 * the document frame and shows the creditor field for payments only. NovaSelecao puts the window
 * in its starting state, both at construction and for each new selection.
 */
#include "business/finance/UnitSERecibo.h"

#include "business/finance/ImpressaoRecibo.h"
#include "business/finance/filtroItemDocumento.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

TFormSERecibo::TFormSERecibo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSERecibo");
    SetCaption("Recibo - Seleção");
    SetClientWidth(520);
    SetClientHeight(300);
    auto* sb = SbSelecao;
    rgTipo = ui::Place<ui::TRadioGroup>(sb, this, "rgTipo", 8, 4, 240, 40, "Recibo de");
    rgTipo->SetColumns(2);
    rgTipo->Items().Add("Pagamento");
    rgTipo->Items().Add("Recebimento");
    rgTipo->OnClick = [this](ui::TObject*) { tipoAlterado(); };
    FrameData = ColocarFrame<TframeFiltroDataIniFin>(sb, this, "FrameData", 8, 52);
    // The frame works on the form's own dates through these pointers; printing reads the members,
    // not the frame.
    FrameData->DataInicial = &FDataInicial;
    FrameData->DataFinal = &FDataFinal;
    // Rows follow the real height of the one above: a date frame 40 high puts the document row at
    // 52 + 40 + 8 = 100 and the person row at 132.
    const int yDocumento = FrameData->Top() + FrameData->Height() + 8;
    FrameDocumento = ColocarFrame<TframeFiltroItemDocumento>(sb, this, "FrameDocumento", 8, yDocumento);
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    FramePessoa = ColocarFrame<TFrameFiltroCampoEstrangeiro>(sb, this, "FramePessoa", 8, yDocumento + 32);
    FramePessoa->Inicializar("Pessoa", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    FrameCredor =
        ColocarFrame<TframeFiltroCampo>(sb, this, "FrameCredor", 8, FramePessoa->Top() + FramePessoa->Height() + 8);
    FrameCredor->Inicializar("Nome do Credor", "PAGAR", "NOME_CREDOR", 300);
    // Has to come last, since it touches every frame created above.
    NovaSelecao();
}

TFormSERecibo::~TFormSERecibo() { ui::Free(FDMPessoas); }

void TFormSERecibo::tipoAlterado() {
    // The item order in the constructor must agree with these constants; with nothing selected the
    // kind falls to trRecebimento.
    const int tipo = rgTipo->ItemIndex() == trPagamento ? trPagamento : trRecebimento;
    FrameDocumento->SetTipo(tipo);
    FrameCredor->SetVisible(tipo == trPagamento);
}

void TFormSERecibo::NovaSelecao() {
    rgTipo->SetItemIndex(trRecebimento);
    // Called directly, so the frames match the index whether or not setting it in code fires
    // OnClick.
    tipoAlterado();
    FrameDocumento->SetDocumento("", 1);
    FramePessoa->Limpar();
    FrameData->Limpar();
    FrameCredor->Limpar();
    TFormMSelecRel::NovaSelecao();
    FrameDocumento->SetFocus();
}

void TFormSERecibo::VisualizaImprime(ui::TObject* Sender) {
    if (!FrameData->Validar(false, true)) return;
    const int tipo = rgTipo->ItemIndex() == trPagamento ? trPagamento : trRecebimento;
    const std::string documento = FrameDocumento->GetDocumento();
    const int numero = FrameDocumento->GetNumero();
    // The hidden creditor field may still hold text typed for a payment, so it is ignored for
    // receivables.
    const std::string credor = tipo == trPagamento ? rtl::Trim(FrameCredor->Text()) : std::string();
    const int pessoa = FramePessoa->GetCodigo();
    // Captures by reference, so the callback must run before this method returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The final date goes before the initial one in this call.
        ImprimirReciboPagamento(tipo, documento, numero, visualizar, FDataFinal, FDataInicial, credor, pessoa);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoRecibo() { RegistrarTela<TFormSERecibo>("Recibo1"); }

}  // namespace quarv
