/*
 * Asks for a period, a ranking order and a number of items, then runs the template
 * "VendasProduto1" with them. The date, section and supplier frames are bound to fields of the
 * window, while the seller is read straight from its frame. The number of items travels through
 * the ini file: VisualizaImprime writes it after the report and NovaSelecao offers it again.
 */
#include "business/reports/UnitSEProdMMVendidos.h"

#include "business/products/filtroSecao.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

// The label after the quantity is created empty, since its text depends on rgListar and is filled
// in by rgListarClick. NovaSelecao needs all the controls and the window's name, so it comes last.
TFormSEProdMMVendidos::TFormSEProdMMVendidos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEProdMMVendidos");
    SetCaption("Produtos Mais/Menos Vendidos");
    SetClientWidth(600);
    SetClientHeight(380);
    rgListar = ui::Place<ui::TRadioGroup>(SbSelecao, this, "rgListar", 8, 8, 230, 44, "Listar os produtos");
    for (const char* i : {"Mais vendidos", "Menos vendidos"}) rgListar->Items().Add(i);
    rgListar->SetColumns(2);
    rgListar->OnClick = [this](ui::TObject*) { rgListarClick(); };
    rgTipoSelecao = ui::Place<ui::TRadioGroup>(SbSelecao, this, "rgTipoSelecao", 248, 8, 230, 44, "Tipo de seleção");
    for (const char* i : {"Por quantidade", "Por valor"}) rgTipoSelecao->Items().Add(i);
    rgTipoSelecao->SetColumns(2);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblExibir", 8, 65, 50, 13, "Exibir os");
    edQuantItens = ui::Place<TEdicaoNumero>(SbSelecao, this, "edQuantItens", 62, 62, 50, 21);
    lblDescricaoMMVendidos = ui::Place<ui::TLabel>(SbSelecao, this, "lblDescricaoMMVendidos", 118, 65, 160, 13, "");
    frameFiltroDataIniFin = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "frameFiltroDataIniFin", 8, 94);
    frameFiltroDataIniFin->DataInicial = &FDataInicial;
    frameFiltroDataIniFin->DataFinal = &FDataFinal;
    int y = 94 + frameFiltroDataIniFin->Height() + 8;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameFiltroSecao", 8, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 6;
    frameFiltroFuncionario = ColocarFrame<TFrameFiltroVendedor>(SbSelecao, this, "frameFiltroFuncionario", 8, y);
    NovaSelecao();
}

// Completes the sentence "Exibir os 10 itens mais vendidos" around the quantity field. Any index
// other than 1, even -1 for no choice, reads as "mais", in line with the value VisualizaImprime
// sends.
void TFormSEProdMMVendidos::rgListarClick() {
    lblDescricaoMMVendidos->SetCaption(rtl::Format("itens %s vendidos", {rgListar->ItemIndex() == 1 ? "menos" : "mais"}));
}

void TFormSEProdMMVendidos::NovaSelecao() {
    rgListar->SetItemIndex(0);
    rgTipoSelecao->SetItemIndex(0);
    // Called directly, so the label is right even if setting the index does not fire OnClick.
    rgListarClick();
    const int quantidade = GetIniFile().ReadInteger(Name(), "QtdItens", 10);
    // A stored 0 or negative number would ask for an empty list, so 10 takes its place, the same
    // as when nothing is stored.
    edQuantItens->SetValor(quantidade > 0 ? quantidade : 10, false);
    frameFiltroDataIniFin->Limpar();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    frameFiltroFuncionario->Limpar();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEProdMMVendidos::VisualizaImprime(ui::TObject* Sender) {
    // With an invalid period the method stops here: no report runs and the ini file keeps its old
    // quantity.
    if (!frameFiltroDataIniFin->Validar(true, true)) return;
    // The cast cuts off decimals, so 7.9 asks for 7 items. The same whole number goes to the
    // report and to the ini file.
    const int quantidade = static_cast<int>(edQuantItens->Valor());
    TParametroArray p;
    // The comparison with 1 turns an unselected group, whose index is -1, into 0, so the template
    // receives 0 or 1 and nothing else.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(rgListar->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "TIPO_SELECAO", rtl::Variant(rgTipoSelecao->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "QTD_ITENS", rtl::Variant(quantidade));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(frameFiltroSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(frameFiltroFornecedor->GetCodigo()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(frameFiltroFuncionario->GetCodigo()));
    ExecutarRelatorio(Sender, "VendasProduto1", p);
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger(Name(), "QtdItens", quantidade);
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
