/*
 * Lets the user choose filters, groupings and display options for the sales by seller and product,
 * and passes them to the template VendasFuncProd1. The constructor lays the controls out in two
 * columns and ends with a reset, which also puts the dependent boxes into a consistent state. Two
 * click handlers keep that state afterwards: one ties each grouping to its "Simplificado" box, the
 * other decides which display options stay open. Printing reads the controls, the period frame and
 * two strings bound to the product frames. The commission and returns choices pass through the
 * stored settings from a print to the next reset.
 */
#include "business/reports/UnitSEVendasFuncProd.h"

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataHoraIniFin.h"
#include "framework/filtroProduto.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DadosClientes.h"
#include "registers/FornecedoresDados.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

TFormSEVendasFuncProd::TFormSEVendasFuncProd(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasFuncProd");
    SetCaption("Vendas por vendedor/produto - Seleção");
    SetClientWidth(1060);
    SetClientHeight(420);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, 4);
    int y = 4 + FrameVendedor->Height() + 6;
    FramePeriodo = ColocarFrame<TFrameFiltroDataHoraIniFin>(sb, this, "FramePeriodo", 8, y);
    // The frame is tied to both date fields, but printing does not read them: it asks the frame
    // for date and hour together.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    y += FramePeriodo->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblProduto", 8, y, 60, 13, "Produto");
    y += 16;
    FrameProdutoIni = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameProdutoIni", 8, y);
    FrameProdutoIni->SetCaption("Inicial");
    FrameProdutoIni->Produto = &FCodigoInicial;
    y += FrameProdutoIni->Height() + 4;
    FrameProdutoFin = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameProdutoFin", 8, y);
    FrameProdutoFin->SetCaption("Final");
    FrameProdutoFin->Produto = &FCodigoFinal;
    // The initial frame is given its partner, so this link has to wait until both frames exist.
    FrameProdutoIni->SetFrameFinal(FrameProdutoFin);
    y += FrameProdutoFin->Height() + 8;
    FrameColecao = QuadroFiltroCampo(this, sb, "FrameColecao", "Coleção:", "PRODUTOS", "COLECAO", 8, y, 260);
    y += FrameColecao->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    FrameCidadeRegiao->SetBancoDados(bd);

    // Left edge of the second column. From here y starts again at the top and counts the rows of
    // that column.
    const int xd = 536;
    y = 4;
    // Builds a lookup frame over a data module, places it at the current y and moves y on by its
    // height, so the order of the calls is the order on screen. FrameCliente, of another class,
    // stands between two of them and advances y by hand.
    auto consulta = [&](TDMCadastro* dm, const char* nome, const char* titulo, const char* descricao) {
        // The modules are created without an owner, and this list is what lets the destructor free
        // them. The frame created next is given the form as its owner.
        modulos_.push_back(dm);
        auto* f = new TFrameFiltroCampoEstrangeiro(this);
        f->Dispor(sb, nome, xd, y, 380);
        f->Inicializar(titulo, dm, "CODIGO", descricao, "00000");
        y += f->Height() + 4;
        return f;
    };
    FrameEquipe =
        consulta(ui::New<TDMEquipesFuncionarios>(nullptr, nullptr, true), "FrameEquipe", "Equipe", "NOME_EQUIPE");
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", xd, y);
    y += FrameCliente->Height() + 6;
    FrameSecao = consulta(ui::New<TDMSecoes>(nullptr, nullptr, true), "FrameSecao", "Seção", "DESCRICAO");
    FrameFornecedor =
        consulta(ui::New<TDMFornecedores>(nullptr, nullptr, true), "FrameFornecedor", "Fornecedor", "NOME_RAZAOSOCIAL");
    y += 4;
    gbMostrar = ui::Place<ui::TGroupBox>(sb, this, "gbMostrar", xd, y, 200, 44, "Mostrar");
    chkMostrarProdutos = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkMostrarProdutos", 8, 4, 90, 17, "Produtos");
    chkMostrarServicos = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkMostrarServicos", 100, 4, 90, 17, "Serviços");
    chkMostrarComissao = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarComissao", xd + 210, y + 4, 160, 17, "Mostrar comissão");
    chkAbaterDevolucoes =
        ui::Place<ui::TCheckBox>(sb, this, "chkAbaterDevolucoes", xd + 210, y + 26, 160, 17, "Abater devoluções");
    y += 52;
    chkAgruparColecao = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparColecao", xd, y, 180, 17, "Agrupar por coleção");
    chkSimplificadoColecao =
        ui::Place<ui::TCheckBox>(sb, this, "chkSimplificadoColecao", xd + 190, y, 110, 17, "Simplificado");
    y += 22;
    chkAgruparCidade = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCidade", xd, y, 180, 17, "Agrupar por cidade");
    chkSimplificadoCidade = ui::Place<ui::TCheckBox>(sb, this, "chkSimplificadoCidade", xd + 190, y, 110, 17, "Simplificado");
    // The grouping handler needs the box that was clicked, so the sender is passed on; the other
    // handler works from the ticks alone.
    chkAgruparColecao->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
    chkAgruparCidade->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
    chkSimplificadoColecao->OnClick = [this](ui::TObject*) { chkSimplificadoClick(); };
    chkSimplificadoCidade->OnClick = [this](ui::TObject*) { chkSimplificadoClick(); };
    // Runs once the boxes exist and their handlers are attached, because the reset sets ticks and
    // calls both handlers.
    NovaSelecao();
}

TFormSEVendasFuncProd::~TFormSEVendasFuncProd() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// Called on a click and, with nullptr, from the reset. The exclusion has to come before the loop,
// which reads the ticks it leaves.
void TFormSEVendasFuncProd::chkAgruparClick(ui::TObject* Sender) {
    MarcarExclusivo(Sender, {chkAgruparColecao, chkAgruparCidade});
    for (auto [agrupar, simplificado] : {std::pair{chkAgruparColecao, chkSimplificadoColecao},
                                         std::pair{chkAgruparCidade, chkSimplificadoCidade}}) {
        // With the collection grouping on and simplified, a change to city disables and clears
        // chkSimplificadoColecao and opens chkSimplificadoCidade. Without the clearing, the old
        // tick would still send SIMPLIFICADO as 1.
        simplificado->SetEnabled(agrupar->Checked());
        if (!agrupar->Checked()) simplificado->SetChecked(false);
    }
    // Stands after the loop, since a "Simplificado" cleared there gives the commission box back.
    chkMostrarComissao->SetEnabled(!chkSimplificadoColecao->Checked() && !chkSimplificadoCidade->Checked());
}

void TFormSEVendasFuncProd::chkSimplificadoClick() {
    // Only the access changes: the ticks for products and services stay as they were and can be
    // used again once the collections are no longer simplified.
    gbMostrar->SetEnabled(!chkSimplificadoColecao->Checked());
    chkMostrarProdutos->SetEnabled(!chkSimplificadoColecao->Checked());
    chkMostrarServicos->SetEnabled(!chkSimplificadoColecao->Checked());
    chkMostrarComissao->SetEnabled(!(chkAgruparColecao->Checked() && chkSimplificadoColecao->Checked()));
}

void TFormSEVendasFuncProd::NovaSelecao() {
    FrameVendedor->Limpar();
    FramePeriodo->Limpar();
    FrameProdutoIni->Limpar();
    FrameProdutoFin->Limpar();
    // The two codes are cleared here as well, because printing reads these strings and not the
    // frames; an old range must not survive the reset.
    FCodigoInicial.clear();
    FCodigoFinal.clear();
    FrameColecao->Limpar();
    FrameCidadeRegiao->Limpar();
    for (TFrameFiltroCampoEstrangeiro* f : {FrameEquipe, FrameSecao, FrameFornecedor}) f->Limpar();
    FrameCliente->Limpar();
    chkMostrarProdutos->SetChecked(true);
    chkMostrarServicos->SetChecked(true);
    // With nothing stored yet, the commission is shown and, in the setting read next, returns are
    // not deducted.
    chkMostrarComissao->SetChecked(LerConfiguracaoBool("relatorios.vendas_funcionario_produto.mostrar_comissao", true, true));
    chkAbaterDevolucoes->SetChecked(
        LerConfiguracaoBool("relatorios.vendas_funcionario_produto.abater_devolucoes", false, true));
    chkAgruparColecao->SetChecked(false);
    chkAgruparCidade->SetChecked(false);
    // With both groupings off, this call disables and clears the two "Simplificado" boxes. The
    // call after it depends on that, as it opens the display options according to those ticks.
    chkAgruparClick(nullptr);
    chkSimplificadoClick();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEVendasFuncProd::VisualizaImprime(ui::TObject* Sender) {
    // A refused period ends the method before the settings are written, so it changes neither of
    // the stored choices.
    if (!FramePeriodo->Validar(false, true)) return;
    // Written ahead of the report under the keys that NovaSelecao reads, so both choices are kept
    // even if the report then fails.
    GravarConfiguracao("relatorios.vendas_funcionario_produto.mostrar_comissao", TipoConfigBooleano,
                       rtl::Variant(Marcado(chkMostrarComissao)));
    GravarConfiguracao("relatorios.vendas_funcionario_produto.abater_devolucoes", TipoConfigBooleano,
                       rtl::Variant(Marcado(chkAbaterDevolucoes)));
    TParametroArray p;
    AdicionarParametro(p, "DATA_HORA_INICIAL", rtl::Variant::FromDate(FramePeriodo->GetDataHoraInicial()));
    AdicionarParametro(p, "DATA_HORA_FINAL", rtl::Variant::FromDate(FramePeriodo->GetDataHoraFinal()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "COLECAO", rtl::Variant(rtl::Trim(FrameColecao->Text())));
    // Blanks around the codes are trimmed so that they do not take part in the comparison with
    // product codes.
    AdicionarParametro(p, "CODIGO_INICIAL", rtl::Variant(rtl::Trim(FCodigoInicial)));
    AdicionarParametro(p, "CODIGO_FINAL", rtl::Variant(rtl::Trim(FCodigoFinal)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "EQUIPE", rtl::Variant(FrameEquipe->GetCodigo()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "MOSTRAR_PRODUTOS", rtl::Variant(Marcado(chkMostrarProdutos)));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkMostrarServicos)));
    AdicionarParametro(p, "AGRUPAR_COLECAO", rtl::Variant(Marcado(chkAgruparColecao)));
    AdicionarParametro(p, "AGRUPAR_CIDADE", rtl::Variant(Marcado(chkAgruparCidade)));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    AdicionarParametro(p, "MOSTRAR_COMISSAO", rtl::Variant(Marcado(chkMostrarComissao)));
    // One flag serves both groupings, and the AGRUPAR parameters tell which one it concerns. City
    // in short sends AGRUPAR_CIDADE 1, AGRUPAR_COLECAO 0 and SIMPLIFICADO 1.
    AdicionarParametro(p, "SIMPLIFICADO",
                       rtl::Variant(chkSimplificadoColecao->Checked() || chkSimplificadoCidade->Checked() ? 1 : 0));
    ExecutarRelatorio(Sender, "VendasFuncProd1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
