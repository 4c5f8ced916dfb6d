/*
 * Collects the filters and print choices for collection notes and hands them to ImprimirCobranca.
 * NovaSelecao clears the filters but loads the print choices from the stored configuration, and
 * VisualizaImprime stores them again before printing. The radio groups are stored and passed on by
 * item position, so the order of their items is part of the saved data. The period travels through
 * two fields of the window that the period frame points to.
 */
#include "business/finance/UnitSECobranca.h"

#include "business/finance/ImpressaoCobranca.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroCobranca.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormSECobranca::TFormSECobranca(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECobranca");
    SetCaption("Emissão de cobrança - Seleção");
    SetClientWidth(600);
    SetClientHeight(400);
    auto* sb = SbSelecao;
    FrameCobranca = ColocarFrame<TFrameFiltroCobranca>(sb, this, "FrameCobranca", 8, 8);
    FrameCobrador = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameCobrador", 8, 36);
    FrameCobrador->SetCaption("Cobrador");
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(sb, this, "FramePeriodo", 8, 36 + FrameCobrador->Height() + 6);
    // The frame keeps the addresses of these fields, and VisualizaImprime takes the dates from the
    // fields, not from the frame.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    chkMostrarQuitadas = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarQuitadas", 8, y, 200, 17, "Mostrar contas quitadas");
    y += 24;
    rgOrdenacao = ui::Place<ui::TRadioGroup>(sb, this, "rgOrdenacao", 8, y, 260, 100, "Ordenação da listagem");
    // The position in the list is the stored number: inserting an item in the middle would change
    // the meaning of choices already saved.
    for (const char* o : {"Nome / Razão Social", "Apelido / Nome de fantasia", "Código",
                          "Endereço (CEP, cidade, logradouro, nº)"})
        rgOrdenacao->Items().Add(o);
    rgCnpjCpf = ui::Place<ui::TRadioGroup>(sb, this, "rgCnpjCpf", 276, y, 200, 100, "CNPJ / CPF");
    for (const char* o : {"Não exibir", "Anonimizar CPF", "Anonimizar CNPJ e CPF", "Exibir CNPJ e CPF completos"})
        rgCnpjCpf->Items().Add(o);
    y += 106;
    rgRelatorio = ui::Place<ui::TRadioGroup>(sb, this, "rgRelatorio", 8, y, 468, 44, "Relatório:");
    rgRelatorio->SetColumns(3);
    for (const char* o : {"Listagem", "Carta de cobrança", "Recibo em 2 vias"}) rgRelatorio->Items().Add(o);
    NovaSelecao();
}

void TFormSECobranca::NovaSelecao() {
    FrameCobranca->Limpar();
    FrameCobrador->Limpar();
    FramePeriodo->Limpar();
    const TConfigCobranca c = LerConfigCobranca();
    chkMostrarQuitadas->SetChecked(c.MostrarQuitadas);
    // A stored number outside the list falls back to the first item: 7 becomes 0. The upper limits
    // here and below follow the item counts, 3 for four items and 2 for three, and must grow with
    // them.
    rgOrdenacao->SetItemIndex(c.Ordenacao >= 0 && c.Ordenacao <= 3 ? c.Ordenacao : 0);
    rgCnpjCpf->SetItemIndex(c.ExibirCnpjCpf >= 0 && c.ExibirCnpjCpf <= 3 ? c.ExibirCnpjCpf : 0);
    rgRelatorio->SetItemIndex(c.TipoRelatorio >= 0 && c.TipoRelatorio <= 2 ? c.TipoRelatorio : 0);
    TFormMSelecRel::NovaSelecao();
    FrameCobranca->SetFocus();
}

void TFormSECobranca::VisualizaImprime(ui::TObject* Sender) {
    TConfigCobranca c;
    c.MostrarQuitadas = chkMostrarQuitadas->Checked();
    c.Ordenacao = rgOrdenacao->ItemIndex();
    c.ExibirCnpjCpf = rgCnpjCpf->ItemIndex();
    c.TipoRelatorio = rgRelatorio->ItemIndex();
    // Saved before the period is checked, so the choices are kept even when the period is refused
    // and nothing is printed.
    GravarConfigCobranca(c);
    if (!FramePeriodo->Validar(false, true)) return;
    // Captures by reference, so the callback has to run before this method returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The final date goes before the initial one. Both have the same type, so the compiler
        // would not notice them swapped.
        ImprimirCobranca(FrameCobranca->GetNumero(), FrameCobrador->GetCodigo(), c.MostrarQuitadas, visualizar,
                         c.TipoRelatorio, c.ExibirCnpjCpf, c.Ordenacao, FDataFinal, FDataInicial);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoCobranca() {
    RegistrarTela<TFormSECobranca>("EmissodeCobrana2");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
