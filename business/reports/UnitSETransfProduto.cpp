/*
 * Collects the filters for goods transferred by product and hands them to the "Transferencia2"
 * template. The constructor lays the controls out in two columns, opens the lookup data for brands
 * and recipients and finishes with NovaSelecao, which puts the form in its starting state. Clicks
 * on the grouping boxes pass through chkAgruparClick, which keeps them and their summary boxes
 * consistent. VisualizaImprime validates the period and then turns the state of the controls into
 * named parameters.
 */
#include "business/reports/UnitSETransfProduto.h"

#include "business/products/filtroProdutos.h"
#include "business/products/filtroSecao.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCampoEstrangeiroLabelTop.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

TFormSETransfProduto::TFormSETransfProduto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSETransfProduto");
    SetCaption("Transferências por Produto - Seleção");
    SetClientWidth(1060);
    SetClientHeight(420);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, 4, &FDataInicial, &FDataFinal);
    ui::Place<ui::TLabel>(sb, this, "lblTipo", 190, 8, 40, 13, "Tipo:");
    cbTipo = ui::Place<ui::TComboBox>(sb, this, "cbTipo", 190, 24, 160, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    // The order matters: VisualizaImprime tells the two types apart by index, 0 for "S" and 1 for
    // "R".
    cbTipo->Items().Add("Saída");
    cbTipo->Items().Add("Remessa a vender");
    int y = 4 + frameFiltroDataIniFin->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The frame works directly on this form's list, which VisualizaImprime later reads, so
    // FProdutos must live as long as the frame uses it.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblNumeroSerie", 8, y + 4, 60, 13, "Nº Série:");
    edNumeroSerie = ui::Place<ui::TEdit>(sb, this, "edNumeroSerie", 72, y, 150, 21);
    edNumeroSerie->SetMaxLength(20);
    ui::Place<ui::TLabel>(sb, this, "lblChassi", 232, y + 4, 44, 13, "Chassi:");
    edChassi = ui::Place<ui::TEdit>(sb, this, "edChassi", 280, y, 150, 21);
    edChassi->SetMaxLength(17);
    y += 28;
    chkMostrarSeriacao =
        ui::Place<ui::TCheckBox>(sb, this, "chkMostrarSeriacao", 8, y, 220, 17, "Mostrar detalhes de seriação");

    // Left edge of the second column; y goes back to the top for it, and the boxes beside others
    // stand 190 further right.
    const int xd = 536;
    y = 4;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "frameFiltroSecao", xd, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", xd, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 4;
    chkAgruparFornecedor =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparFornecedor", xd, y, 180, 17, "Agrupar por fornecedor");
    chkSimplificadoFornecedor =
        ui::Place<ui::TCheckBox>(sb, this, "chkSimplificadoFornecedor", xd + 190, y, 170, 17, "Relatório simplificado");
    y += 26;
    // Created without an owner, so the destructor has to free it. It must exist before FrameMarca
    // is initialised with it.
    FDMMarcas = ui::New<TDMMarcas>(nullptr, bd, true);
    FrameMarca = new TFrameFiltroCampoEstrangeiro(this);
    FrameMarca->Dispor(sb, "FrameMarca", xd, y, 380);
    FrameMarca->Inicializar("Marca", FDMMarcas, "CODIGO", "DESCRICAO", "00000");
    y += FrameMarca->Height() + 4;
    chkAgruparMarca = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparMarca", xd, y, 180, 17, "Agrupar por marca");
    chkSimplificadoMarca =
        ui::Place<ui::TCheckBox>(sb, this, "chkSimplificadoMarca", xd + 190, y, 170, 17, "Relatório simplificado");
    y += 26;
    // Also without an owner and freed in the destructor.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, bd, true);
    FrameDestinatario = new TFrameFiltroCampoEstrangeiroLabelTop(this);
    FrameDestinatario->Dispor(sb, "FrameDestinatario", xd, y, 380);
    FrameDestinatario->Inicializar("Destinatário", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    chkAgruparFornecedor->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
    chkAgruparMarca->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
    // Comes last because it touches every control made above and sets which summary boxes start
    // enabled.
    NovaSelecao();
}

TFormSETransfProduto::~TFormSETransfProduto() {
    ui::Free(FDMMarcas);
    ui::Free(FDMPessoas);
}

// The two groupings exclude one another; each enables its own summary form
// only while ticked (a disabled one is cleared).
void TFormSETransfProduto::chkAgruparClick(ui::TObject* Sender) {
    // Sender tells which box was just ticked and so which one stays. Ticking the brand while the
    // supplier is ticked clears the supplier; the loop then disables and clears the supplier's
    // summary and enables the brand's.
    MarcarExclusivo(Sender, {chkAgruparFornecedor, chkAgruparMarca});
    for (auto [agrupar, simplificado] : {std::pair{chkAgruparFornecedor, chkSimplificadoFornecedor},
                                         std::pair{chkAgruparMarca, chkSimplificadoMarca}}) {
        simplificado->SetEnabled(agrupar->Checked());
        if (!agrupar->Checked()) simplificado->SetChecked(false);
    }
}

void TFormSETransfProduto::NovaSelecao() {
    frameFiltroDataIniFin->Limpar();
    FrameProdutos->Limpar();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    FrameMarca->Limpar();
    FrameDestinatario->Limpar();
    chkAgruparFornecedor->SetChecked(false);
    chkAgruparMarca->SetChecked(false);
    // Called directly so that both summary boxes end up disabled and cleared, whatever the state
    // before; there is no clicked box to pass.
    chkAgruparClick(nullptr);
    // Selects "Saída", so a type is chosen from the start.
    cbTipo->SetItemIndex(0);
    edNumeroSerie->Clear();
    edChassi->Clear();
    chkMostrarSeriacao->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    // Tested first, as the constructor also comes through here, possibly before the form can take
    // the focus.
    if (frameFiltroDataIniFin->CanFocus()) frameFiltroDataIniFin->SetFocus();
}

void TFormSETransfProduto::VisualizaImprime(ui::TObject* Sender) {
    // Nothing is gathered or printed when the period is refused.
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    TParametroArray p;
    // Only index 1 gives "R"; anything else, even no selection, counts as "S".
    AdicionarParametro(p, "TIPO", rtl::Variant(std::string(cbTipo->ItemIndex() == 1 ? "R" : "S")));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    // The whole product list travels as a single parameter.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(frameFiltroSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(frameFiltroFornecedor->GetCodigo()));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    AdicionarParametro(p, "MOSTRAR_DETALHES_SERIACAO", rtl::Variant(Marcado(chkMostrarSeriacao)));
    AdicionarParametro(p, "NUMERO_SERIE", rtl::Variant(edNumeroSerie->Text()));
    AdicionarParametro(p, "CHASSI", rtl::Variant(edChassi->Text()));
    AdicionarParametro(p, "DESTINATARIO", rtl::Variant(FrameDestinatario->GetCodigo()));
    // As chkAgruparClick leaves them, at most one grouping is set, and a SIMPLIFICADO flag only
    // goes with its own AGRUPAR.
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "SIMPLIFICADO_FORNECEDOR", rtl::Variant(Marcado(chkSimplificadoFornecedor)));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    AdicionarParametro(p, "SIMPLIFICADO_MARCA", rtl::Variant(Marcado(chkSimplificadoMarca)));
    ExecutarRelatorio(Sender, "Transferencia2", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
