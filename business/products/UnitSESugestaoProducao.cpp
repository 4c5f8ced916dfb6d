/*
 * Gathers the filters of the production suggestion report and passes them on as named parameters.
 * The section, product list and period frames are tied to fields of the form. At least one of the
 * two kinds of planned exit, pre-sales or quotations, has to be ticked. That pair of choices is
 * kept in the user's ini file: it is read whenever the selection is reset and written after the
 * report has run, while the other filters start from their defaults.
 */
#include "business/products/UnitSESugestaoProducao.h"

#include "business/products/filtroSecao.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormSESugestaoProducao::TFormSESugestaoProducao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // Set before NovaSelecao runs, because the form's name is the ini section where the choices
    // are kept. Changing it would lose what users have saved.
    SetName("FormSESugestaoProducao");
    SetCaption("Sugestão de produção - Seleção");
    SetClientWidth(680);
    SetClientHeight(400);
    gbPrevisao = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbPrevisao", 8, 4, 250, 54, "Previsão de saídas");
    chkPreVendas = ui::Place<ui::TCheckBox>(gbPrevisao, this, "chkPreVendas", 10, 20, 100, 17, "Pré-vendas");
    chkOrcamentos = ui::Place<ui::TCheckBox>(gbPrevisao, this, "chkOrcamentos", 120, 20, 100, 17, "Orçamentos");
    frameSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameSecao", 8, 66);
    frameSecao->SetVariavel(&FSecao);
    chkAgruparSecao = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparSecao", 414, 68, 130, 17, "Agrupar por Seção");
    frameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "frameProdutos", 8, 94);
    frameProdutos->Produtos = &FProdutos;
    chkApenasSugestao = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkApenasSugestao", 8, 250, 300, 17,
                                                 "Exibir apenas itens com sugestão de produção");
    framePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "framePeriodo", 8, 274);
    framePeriodo->SetCaption("Período");
    framePeriodo->DataInicial = &FDataInicial;
    framePeriodo->DataFinal = &FDataFinal;
    // Last, since it clears and fills the controls created above.
    NovaSelecao();
}

void TFormSESugestaoProducao::NovaSelecao() {
    framePeriodo->Limpar();
    frameSecao->Limpar();
    frameProdutos->Limpar();
    chkAgruparSecao->SetChecked(false);
    chkApenasSugestao->SetChecked(false);
    rtl::TIniFile ini(ArquivoIniUsuario());
    // Both kinds are ticked when the file has no saved value yet, so a first use already meets the
    // rule checked in VisualizaImprime.
    chkPreVendas->SetChecked(ini.ReadBool(Name(), "PreVendas", true));
    chkOrcamentos->SetChecked(ini.ReadBool(Name(), "Orcamentos", true));
    TFormMSelecRel::NovaSelecao();
    framePeriodo->SetFocus();
}

// Checks the choices, runs the report and then saves the two exit kinds. With neither kind ticked
// it throws before the period is examined; an invalid period ends it without a report.
void TFormSESugestaoProducao::VisualizaImprime(ui::TObject* Sender) {
    if (!chkPreVendas->Checked() && !chkOrcamentos->Checked())
        throw rtl::Exception("Selecione ao menos um tipo de saída para cálculo da previsão");
    // An empty date goes as the zero date (no bound).
    if (!framePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(chkAgruparSecao->Checked() ? 1 : 0));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(framePeriodo->GetDataInicial()));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(framePeriodo->GetDataFinal()));
    AdicionarParametro(p, "PRE_VENDAS", rtl::Variant(chkPreVendas->Checked() ? 1 : 0));
    AdicionarParametro(p, "ORCAMENTOS", rtl::Variant(chkOrcamentos->Checked() ? 1 : 0));
    AdicionarParametro(p, "EXIBIR_APENAS_SUGESTAO", rtl::Variant(chkApenasSugestao->Checked() ? 1 : 0));
    // The listed codes as one bound text, "|" between them.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(Concatenar(FProdutos, "|")));
    ExecutarRelatorio(Sender, "SugestaoProducao1", p);
    {
        // Saved only once ExecutarRelatorio has returned, so a run that throws leaves the earlier
        // choices in place. The block closes the ini object before the base class takes over.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteBool(Name(), "PreVendas", chkPreVendas->Checked());
        ini.WriteBool(Name(), "Orcamentos", chkOrcamentos->Checked());
        ini.UpdateFile();
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSugestaoProducao() {
    RegistrarTela<TFormSESugestaoProducao>("Sugestodeproduo1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
