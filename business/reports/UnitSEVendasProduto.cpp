/*
 * Builds two selection forms for sales reports, one by product and one by period, and turns what
 * the user picks into named report parameters. Each constructor lays out its controls and finishes
 * with NovaSelecao, which puts the filters at their starting values. VisualizaImprime then
 * validates the period, packs the controls into a TParametroArray, runs the report and hands over
 * to the base class. The date members, and the code lists of the product form, are shared with the
 * frames by address, so VisualizaImprime reads them without asking the frames. The product form
 * also remembers its returns option in the ini file between runs.
 */
#include "business/reports/UnitSEVendasProduto.h"

#include "business/products/filtroProdutos.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionarios.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CidadesDados.h"
#include "registers/ClassesClienteDados.h"
#include "registers/DadosClientes.h"
#include "registers/FornecedoresDados.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

// Two columns are laid out with running offsets: y serves the left one first and is then restarted
// for the right one, while yl later continues the left one. Each block starts where the previous
// frame's Height ends, so creation order is also screen order.
TFormSEVendasProduto::TFormSEVendasProduto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasProduto");
    SetCaption("Vendas por produto - Seleção");
    SetClientWidth(1100);
    SetClientHeight(520);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    // The frame receives the addresses of the two date members, and VisualizaImprime reads those
    // members after Validar.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The frame is given the form's own list by address; VisualizaImprime later turns the same
    // list into LISTA_PRODUTOS.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
    FrameVendedores->Funcionarios = &FVendedores;
    FrameVendedores->SetCaption("Vendedor");

    // Right: the lookups, each with its "Agrupar" box (one at a time).
    const int xd = 536;
    // Back to the top for the right column. The left column picks up again from the position of
    // FrameVendedores, so losing y here is harmless.
    y = 4;
    // Makes one lookup row and moves y below it. The data module goes into modulos_ so the
    // destructor can free it. The lambda captures locals by reference, so it may only be used
    // while the constructor runs. A null agrupar gives a row without a grouping box.
    auto consulta = [&](TDMCadastro* dm, const char* nome, const char* titulo, const char* descricao,
                        ui::TCheckBox** agrupar, const char* nomeAgrupar) {
        modulos_.push_back(dm);
        auto* f = new TFrameFiltroCampoEstrangeiro(this);
        f->Dispor(sb, nome, xd, y, 360);
        f->Inicializar(titulo, dm, "CODIGO", descricao, "00000");
        if (agrupar) {
            *agrupar = ui::Place<ui::TCheckBox>(sb, this, nomeAgrupar, xd + 368, y + 18, 72, 17, "Agrupar");
            // The click handler outlives this call, so it keeps its own copy of the box pointer
            // instead of a reference to the agrupar parameter.
            ui::TCheckBox* c = *agrupar;
            // The six members are read through this at click time, not now. That matters because
            // the first handler is attached before the other five boxes exist.
            c->OnClick = [this, c](ui::TObject*) {
                MarcarExclusivo(c, {chkAgruparSecao, chkAgruparFornecedor, chkAgruparCliente, chkAgruparMarca,
                                    chkAgruparTransportador, chkAgruparClasse});
            };
        }
        y += f->Height() + 4;
        return f;
    };
    FrameSecao = consulta(ui::New<TDMSecoes>(nullptr, nullptr, true), "FrameSecao", "Seção", "DESCRICAO",
                          &chkAgruparSecao, "chkAgruparSecao");
    FrameFornecedor = consulta(ui::New<TDMFornecedores>(nullptr, nullptr, true), "FrameFornecedor", "Fornecedor",
                               "NOME_RAZAOSOCIAL", &chkAgruparFornecedor, "chkAgruparFornecedor");
    FrameCliente = consulta(ui::New<TDMClientes>(nullptr, nullptr, true), "FrameCliente", "Cliente", "NOME_RAZAOSOCIAL",
                            &chkAgruparCliente, "chkAgruparCliente");
    FrameMarca = consulta(ui::New<TDMMarcas>(nullptr, nullptr, true), "FrameMarca", "Marca", "DESCRICAO",
                          &chkAgruparMarca, "chkAgruparMarca");
    FrameTransportador =
        consulta(ui::New<TDMTransportadores>(nullptr, nullptr, true), "FrameTransportador", "Transportador",
                 "NOME_RAZAOSOCIAL", &chkAgruparTransportador, "chkAgruparTransportador");
    FrameClasse = consulta(ui::New<TDMClassesCliente>(nullptr, nullptr, true), "FrameClasse", "Classe", "DESCRICAO",
                           &chkAgruparClasse, "chkAgruparClasse");
    // The team can filter but not group, hence the two nulls.
    FrameEquipe = consulta(ui::New<TDMEquipesFuncionarios>(nullptr, nullptr, true), "FrameEquipe", "Equipe",
                           "NOME_EQUIPE", nullptr, nullptr);
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", xd, y);
    FrameCidadeRegiao->SetBancoDados(bd);
    ui::Place<ui::TLabel>(sb, this, "lblUF", xd + 220, y + 4, 24, 13, "UF:");
    cbUF = ui::Place<ui::TComboBox>(sb, this, "cbUF", xd + 248, y, 60, 21);
    cbUF->SetStyle(ui::csDropDownList);
    // Added ahead of the loop so that it takes index 0, the entry NovaSelecao selects; the states
    // follow from index 1.
    cbUF->Items().Add("");
    auto ufs = ListaUFs(false, bd);
    for (int i = 0; i < ufs->Count(); ++i) cbUF->Items().Add((*ufs)[i]);
    y += FrameCidadeRegiao->Height() + 6;

    // Below the lists on the left: sizes, serials, kinds and options.
    int yl = FrameVendedores->Top() + FrameVendedores->Height() + 6;
    // yl starts just under the sellers frame, and each 28 added to it below opens a new row.
    ui::Place<ui::TLabel>(sb, this, "lblTamanho", 8, yl + 4, 60, 13, "Tamanho:");
    edTamIni = ui::Place<ui::TEdit>(sb, this, "edTamIni", 72, yl, 50, 21);
    ui::Place<ui::TLabel>(sb, this, "lblTamA", 128, yl + 4, 10, 13, "a");
    edTamFin = ui::Place<ui::TEdit>(sb, this, "edTamFin", 142, yl, 50, 21);
    ui::Place<ui::TLabel>(sb, this, "lblNumeroSerie", 204, yl + 4, 70, 13, "Nº de série:");
    edNumeroSerie = ui::Place<ui::TEdit>(sb, this, "edNumeroSerie", 278, yl, 150, 21);
    edNumeroSerie->SetMaxLength(20);
    yl += 28;
    ui::Place<ui::TLabel>(sb, this, "lblChassi", 204, yl + 4, 70, 13, "Chassi:");
    edChassi = ui::Place<ui::TEdit>(sb, this, "edChassi", 278, yl, 150, 21);
    edChassi->SetMaxLength(17);
    chkMostrarSeriacao =
        ui::Place<ui::TCheckBox>(sb, this, "chkMostrarSeriacao", 8, yl + 2, 190, 17, "Mostrar detalhes de seriação");
    yl += 28;
    RGTipoVenda = ui::Place<ui::TRadioGroup>(sb, this, "RGTipoVenda", 8, yl, 200, 44, "Tipo de venda");
    RGTipoVenda->SetColumns(2);
    RGTipoVenda->Items().Add("À Vista");
    RGTipoVenda->Items().Add("A Prazo");
    RGTipoRel = ui::Place<ui::TRadioGroup>(sb, this, "RGTipoRel", 216, yl, 212, 44, "Tipo de relatório");
    RGTipoRel->SetColumns(2);
    RGTipoRel->Items().Add("Completo");
    RGTipoRel->Items().Add("Simplificado");
    RGTipoRel->SetItemIndex(0);
    // Attached after the initial SetItemIndex. The handler touches edNumeroSerie, edChassi and
    // chkMostrarSeriacao, which already exist at this point.
    RGTipoRel->OnClick = [this](ui::TObject*) { RGTipoRelClick(); };
    // Here y is the right column's offset, below the city and region frame. The two boxes inside
    // use coordinates relative to the group box.
    auto* gbMostrar = ui::Place<ui::TGroupBox>(sb, this, "gbMostrar", xd, y, 200, 44, "Mostrar");
    chkMostrarProdutos = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkMostrarProdutos", 8, 4, 90, 17, "Produtos");
    chkMostrarServicos = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkMostrarServicos", 100, 4, 90, 17, "Serviços");
    chkAbaterDevolucoes =
        ui::Place<ui::TCheckBox>(sb, this, "chkAbaterDevolucoes", xd + 216, y + 18, 160, 17, "Abater devoluções");
    // Must stay last, because it dereferences nearly every control created above.
    NovaSelecao();
}

// Frees the seven data modules collected by the consulta lambda. The lookup frames were
// initialised with these pointers, so they must not be used for lookups from here on.
TFormSEVendasProduto::~TFormSEVendasProduto() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// Serial details apply to the complete report only, which is index 0. The controls are just
// disabled, not cleared, so typed text is still there when the user switches back.
void TFormSEVendasProduto::RGTipoRelClick() {
    const bool completo = RGTipoRel->ItemIndex() == 0;
    // The casts give the braced list a single element type; edit and check box pointers mixed
    // together would not compile.
    for (ui::TControl* c : {static_cast<ui::TControl*>(edNumeroSerie), static_cast<ui::TControl*>(edChassi),
                            static_cast<ui::TControl*>(chkMostrarSeriacao)})
        c->SetEnabled(completo);
}

void TFormSEVendasProduto::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameProdutos->Limpar();
    FrameVendedores->Limpar();
    for (TFrameFiltroCampoEstrangeiro* f :
         {FrameSecao, FrameFornecedor, FrameCliente, FrameMarca, FrameTransportador, FrameClasse, FrameEquipe})
        f->Limpar();
    FrameCidadeRegiao->Limpar();
    cbUF->SetItemIndex(0);
    // No button is selected, so the sale type starts as neither cash nor instalments and TIPOVENDA
    // takes its last branch.
    RGTipoVenda->SetItemIndex(-1);
    chkMostrarProdutos->SetChecked(true);
    chkMostrarServicos->SetChecked(true);
    // The section is the form's Name, so SetName has to run before this. A missing key gives
    // false. VisualizaImprime writes the same section and key.
    chkAbaterDevolucoes->SetChecked(GetIniFile().ReadBool(Name(), "AbaterDevolucoes", false));
    // Called directly to bring the serial fields in line with the current report type, whether or
    // not a click has happened.
    RGTipoRelClick();
    TFormMSelecRel::NovaSelecao();
    // The constructor also reaches this line, before the window is shown, hence the test before
    // asking for focus.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

// An invalid period stops everything: no report runs, the ini file is not written and the base
// class is not called. Otherwise each filter is sent, even one left unset, so the report receives
// the same set of parameter names on every run.
void TFormSEVendasProduto::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    // Code lists go as one bound value, one code a line.
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    AdicionarParametro(p, "TRANSPORTADOR", rtl::Variant(FrameTransportador->GetCodigo()));
    // Sizes travel as typed text, with no numeric conversion or check that the first is below the
    // second.
    AdicionarParametro(p, "TAMANHO_INICIAL", rtl::Variant(edTamIni->Text()));
    AdicionarParametro(p, "TAMANHO_FINAL", rtl::Variant(edTamFin->Text()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "UF", rtl::Variant(cbUF->Text()));
    AdicionarParametro(p, "EQUIPE", rtl::Variant(FrameEquipe->GetCodigo()));
    AdicionarParametro(p, "DESCRICAO_EQUIPE", rtl::Variant(FrameEquipe->Descricao()));
    AdicionarParametro(p, "CLASSE", rtl::Variant(FrameClasse->GetCodigo()));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    const int tipo = RGTipoVenda->ItemIndex();
    // The codes are three characters wide: index 0 gives V plus two spaces, index 1 gives P plus
    // two spaces. Keep the padding when editing.
    AdicionarParametro(p, "TIPOVENDA", rtl::Variant(std::string(tipo == 0 ? "V  " : tipo == 1 ? "P  " : "")));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkMostrarServicos)));
    AdicionarParametro(p, "MOSTRAR_PRODUTOS", rtl::Variant(Marcado(chkMostrarProdutos)));
    AdicionarParametro(p, "MOSTRAR_SERIACAO", rtl::Variant(Marcado(chkMostrarSeriacao)));
    AdicionarParametro(p, "NUMERO_SERIE", rtl::Variant(edNumeroSerie->Text()));
    AdicionarParametro(p, "CHASSI", rtl::Variant(edChassi->Text()));
    // The click handlers pass these six boxes through MarcarExclusivo, so a new grouping needs its
    // box in that list as well as a parameter here.
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    AdicionarParametro(p, "AGRUPAR_TRANSPORTADOR", rtl::Variant(Marcado(chkAgruparTransportador)));
    AdicionarParametro(p, "AGRUPAR_CLASSE", rtl::Variant(Marcado(chkAgruparClasse)));
    // The report type selects a different report rather than a parameter: index 1 runs
    // VendasProduto4, anything else VendasProduto3. Both get the same p.
    ExecutarRelatorio(Sender, RGTipoRel->ItemIndex() == 1 ? "VendasProduto4" : "VendasProduto3", p);
    rtl::TCustomIniFile& ini = GetIniFile();
    // Saved only once the report call has returned, for the next NovaSelecao to read back.
    ini.WriteBool(Name(), "AbaterDevolucoes", chkAbaterDevolucoes->Checked());
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By period ------------------------------------------------------------------------------

TFormSEVendasPeriodo::TFormSEVendasPeriodo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // A single column: period, client, then the report options.
    SetName("FormSEVendasPeriodo");
    SetCaption("Vendas por período - Seleção");
    SetClientWidth(560);
    SetClientHeight(260);
    FramePeriodo = QuadroPeriodo(this, SbSelecao, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 8;
    RGTipoRel = ui::Place<ui::TRadioGroup>(SbSelecao, this, "RGTipoRel", 8, y, 230, 44, "Tipo do relatório");
    RGTipoRel->SetColumns(2);
    RGTipoRel->Items().Add("Completo");
    RGTipoRel->Items().Add("Simplificado");
    // The group box ends at x 238 (8 + 230), so both check boxes sit beside it at 250, stacked
    // within its height of 44.
    chkAbaterDevolucoes =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAbaterDevolucoes", 250, y + 6, 180, 17, "Abater devoluções");
    chkMostrarParcelamento =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkMostrarParcelamento", 250, y + 26, 180, 17, "Mostrar parcelamento");
    NovaSelecao();
}

// Unlike the product form, the returns option goes back to a fixed false here and nothing is read
// from the ini file.
void TFormSEVendasPeriodo::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    RGTipoRel->SetItemIndex(0);
    chkAbaterDevolucoes->SetChecked(false);
    chkMostrarParcelamento->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEVendasPeriodo::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // No control on this form feeds NUMERO; it is sent as a constant zero.
    AdicionarParametro(p, "NUMERO", rtl::Variant(0));
    // Here both report types share one report name and the choice travels as a flag: index 1 sends
    // 1, any other index sends 0.
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(RGTipoRel->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    AdicionarParametro(p, "MOSTRAR_PARCELAMENTO", rtl::Variant(Marcado(chkMostrarParcelamento)));
    ExecutarRelatorio(Sender, "VendasPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
