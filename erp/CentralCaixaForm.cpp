/*
 * Builds and drives the cash desk window, created in code rather than loaded from a form resource.
 * Three panels share one area and SetVisao shows one of them: pending orders (0), a single order
 * (1) or the day's cash entries (2). FDia and Responsavel() decide which entries and totals are
 * read, and SetDia, Atualizar and the timer reload them through the form's own data modules.
 * Entries and orders are edited in short-lived separate modules, after which the lists here are
 * refreshed. The constructor must run montar first, then create the modules, connect the data
 * sources and choose the day.
 */
#include "erp/CentralCaixaForm.h"

#include "business/finance/CaixaDados.h"
#include "business/finance/ManutencaoContaDados.h"
#include "business/finance/ResumoFinanceiro.h"
#include "business/finance/UnitCaixa.h"
#include "business/finance/UnitSECaixa.h"
#include "business/finance/ValeTroco.h"
#include "business/invoices/windows/EmitirNFCeForm.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "business/sales/filtroPedido.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/Interfaces.h"
#include "framework/LarguraColunas.h"
#include "framework/filtroDataIniFin.h"
#include "framework/UnitMCadastro.h"
#include "framework/filtroFuncionario.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

namespace {

// Account given to GetSituacao, FecharMovimento and ReabrirMovimento alike; if one call used
// another account, the button would show one movement's state and change another's.
constexpr int ContaCaixaCentral = 99999;
// Shared by the warning shape, the label on top of it and the balance box, so that they read as
// one signal.
constexpr ui::TColor CorAviso = ui::TColor(9762291);
constexpr const char* kSemPermissao = "Usuário sem permissão para esta operação";

// The logged-in employee as the cash's responsible; none for the special
// users ("(cadastrar)" of a new database) that are no employee.
int UsuarioResponsavel() { return Usuario.Codigo > 0 ? Usuario.Codigo : 0; }

// Takes the owner before the parent, the reverse of ui::Place. Forms and panels fit both
// parameters, so swapped arguments would still compile.
ui::TPanel* painel(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int w, int h) {
    auto* p = ui::Place<ui::TPanel>(pai, dono, nome, x, y, w, h, "");
    p->SetBevelOuter(ui::bvNone);
    return p;
}

// Button whose action may refuse by throwing: EAbort ends it silently and other standard
// exceptions appear in an error dialog. The silent catch must stay first, or the general one could
// take the abort and show it. Actions such as abrirVendas rely on this to report a missing
// permission.
ui::TButton* botao(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int w, std::function<void()> acao) {
    auto* b = ui::Place<ui::TButton>(pai, dono, nome, x, y, w, 25, texto);
    // The closure keeps its own std::function, because the parameter is gone by the time the user
    // clicks.
    b->OnClick = [acao = std::move(acao)](ui::TObject*) {
        try {
            acao();
        } catch (const rtl::EAbort&) {
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    return b;
}

// Grids here only display; changes to the rows go through the entry and sales forms.
ui::TDBGrid* grade(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, db::TDataSource* fonte, int x, int y,
                   int w, int h) {
    auto* g = ui::Place<ui::TDBGrid>(pai, dono, nome, x, y, w, h, "");
    g->SetDataSource(fonte);
    g->SetReadOnly(true);
    return g;
}

struct TColunaGrade {
    const char* campo;
    const char* titulo;  // empty: the field's display label
    int largura;
};

// Appends the columns in list order without clearing what is there, so a second call on the same
// grid would duplicate them. It has to run before the constructor restores saved widths, which
// need the columns to exist.
void colunas(ui::TDBGrid* g, std::initializer_list<TColunaGrade> lista) {
    for (const TColunaGrade& c : lista) {
        ui::TColumn* col = g->Columns().Add();
        col->SetFieldName(c.campo);
        col->Title.Caption = c.titulo;
        col->SetWidth(c.largura);
    }
}

// Font() is copied into a local, so the bold style and size take effect only with SetFont.
ui::TLabel* titulo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int w) {
    auto* l = ui::Place<ui::TLabel>(pai, dono, nome, x, y, w, 17, texto);
    ui::TFont f = l->Font();
    f.Style = ui::fsBold;
    f.Size = 10;
    l->SetFont(f);
    return l;
}

// Field of the order view, locked and painted in the form's grey to show that it can't be typed
// in. nome names the control, campoNome the dataset field it shows.
ui::TDBEdit* campo(ui::TComponent* dono, ui::TWinControl* pai, db::TDataSource* fonte, const char* nome,
                   const char* rotulo, const char* campoNome, int x, int y, int w) {
    ui::TDBEdit* e = CampoCadastro(*dono, pai, nome, rotulo, fonte, campoNome, x, y, w);
    e->SetReadOnly(true);
    e->SetColor(ui::clBtnFace);
    return e;
}

// Thousands separators and two decimals: 1234.5 becomes 1.234,50 under Brazilian regional
// settings, and zero still shows its decimals.
std::string dinheiro(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }

}  // namespace

// A null BancoDados falls back to the shared database of DMDados, and stays null if that module
// doesn't exist either. montar comes first because the lines after it configure controls that it
// creates.
TFormCentralCaixa::TFormCentralCaixa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner), bd_(BancoDados ? BancoDados : (DMDados ? &DMDados->BDDados : nullptr)) {
    montar();
    // FormCreate
    TParametros p(bd_);
    // Zero or less turns the high-balance warning off; see the test in AtualizarResumo.
    FSaldoMaximo = p.GetSaldoCaixaMaximo();
    FMostrarSaldoInicial = LerConfiguracaoBool("central_caixa.mostrar_saldo_inicial", true, true, bd_);
    DMVendas = ui::New<TDMVendas>(this, bd_);
    // A master skips this setting and keeps the module's own default. abrirVendas repeats the rule
    // for its temporary module, so change both together.
    if (!Usuario.Master)
        DMVendas->FPagamentosEditaveis =
            LerConfiguracaoBool("central_caixa.permitir_alteracao_pagamentos", true, true, bd_);
    DMCaixa = ui::New<TDMCaixa>(this, bd_);
    DMManutencao = std::make_unique<TDMManutencaoConta>(bd_, this);
    // montar already bound the controls to these sources while they were empty; they start to show
    // data from here on.
    dsPedidos.SetDataSet(&DMVendas->dstPedidosPendentes);
    dsPedido.SetDataSet(&DMVendas->TabelaPrincipal);
    dsItens.SetDataSet(&DMVendas->TabelaDetalhe);
    dsAVista.SetDataSet(&DMVendas->dstAVista);
    dsParcelas.SetDataSet(&DMVendas->TBPCVenda);
    dsLancamentos.SetDataSet(&DMCaixa->TabelaPrincipal);
    // A null field means the record as a whole changed, by moving, opening or refreshing; a change
    // to one field doesn't need the buttons worked out again.
    dsPedido.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f) pedidoAlterado();
    };
    // Filled in before the change handler is attached, so this first value starts no reload.
    FrameResponsavel->SetCodigo(UsuarioResponsavel());
    FrameResponsavel->SetEnabled(Usuario.Master != 0);
    FrameResponsavel->SetOnAlterar([this](ui::TObject*) { Atualizar(); });
    // The responsible matters only for "Individual", so the filter hides for "Geral". The choice
    // affects the entries and their totals, hence no reload in the order views.
    rgCaixa->OnClick = [this](ui::TObject*) {
        FrameResponsavel->SetVisible(rgCaixa->ItemIndex() == 1);
        if (FVisao == 2) Atualizar();
    };
    // Milliseconds: the default 30000 reloads twice a minute. Zero or a negative value switches
    // the timer off; a negative one is turned into 0 because the unsigned cast would make it a
    // huge interval.
    const int intervalo = LerConfiguracaoInt("central_caixa.intervalo_atualizacao", 30000, true, bd_);
    tmrAtualizar->SetInterval(intervalo > 0 ? static_cast<unsigned>(intervalo) : 0u);
    tmrAtualizar->SetEnabled(intervalo > 0);
    RestaurarPosicaoForm(*this);
    rtl::TCustomIniFile& ini = GetIniFile();
    // Sizes come from the user's ini file, with the built size as default. The floor of 4 keeps a
    // stored 0 or negative number from making the panel or grid disappear.
    pnPagamentos->SetWidth(std::max(4, ini.ReadInteger(Name(), "pnPagamentos", pnPagamentos->Width())));
    grdPagamentos->SetHeight(std::max(4, ini.ReadInteger(Name(), "grdPagamentos", grdPagamentos->Height())));
    // Widths are stored under form name plus dataset name; salvarLayout must use the same pair or
    // they won't be found again.
    RestaurarLargurasColunas(*grdPedidos, Name(), DMVendas->dstPedidosPendentes.Name);
    RestaurarLargurasColunas(*grdLancamentos, Name(), DMCaixa->TabelaPrincipal.Name);
    // Shows the first panel before a day is set; Atualizar loads nothing while FDia is zero.
    SetVisao(0);
    edData->SetData(DiaLoja(bd_));
    // Called outright, so the first load doesn't depend on the date box raising its change event.
    SetDia(edData->Data());
}

// The data sources are members and are destroyed before the base class frees the components the
// form owns. Detaching them here, with the timer stopped, keeps the data modules from notifying
// sources that no longer exist.
TFormCentralCaixa::~TFormCentralCaixa() {
    tmrAtualizar->SetEnabled(false);
    for (db::TDataSource* d : {&dsPedidos, &dsPedido, &dsItens, &dsAVista, &dsParcelas, &dsLancamentos})
        d->SetDataSet(nullptr);
}

// Creates the controls and their handlers but reads no data: the data modules don't exist yet.
// Handlers that use DMVendas or DMCaixa must therefore not fire before the constructor has created
// them.
void TFormCentralCaixa::montar() {
    SetName("FormCentralCaixa");
    SetCaption("Central de Caixa");
    SetClientWidth(900);
    SetClientHeight(600);
    // The form receives keys before the focused control does; without it F8 would be lost while a
    // grid or edit box has the focus.
    KeyPreview = true;
    auto* topo = painel(this, this, "pnTopo", 0, 0, 900, 64);
    topo->SetAlign(ui::alTop);
    ui::Place<ui::TLabel>(topo, this, "lbData", 8, 4, 40, 15, "Data");
    edData = ui::Place<TEdicaoData>(topo, this, "edData", 8, 20, 90, 21, "");
    edData->DataDeDinheiro = true;
    // A date still being typed fails TentarData and is ignored. The casts drop the time of day, so
    // 45000.75 and 45000 count as the same day and cause no reload.
    edData->OnChange = [this](ui::TObject*) {
        rtl::TDateTime d;
        if (edData->TentarData(d) && static_cast<int>(d) != static_cast<int>(FDia)) SetDia(d);
    };
    rgCaixa = ui::Place<ui::TRadioGroup>(topo, this, "rgCaixa", 106, 2, 150, 44, "Caixa");
    // The order fixes the indexes tested elsewhere: 0 is the general cash, 1 the individual one.
    rgCaixa->Items().Add("Geral");
    rgCaixa->Items().Add("Individual");
    rgCaixa->SetColumns(2);
    rgCaixa->SetItemIndex(1);
    // Its connection is set before it joins; it is then placed for the longer caption.
    FrameResponsavel = new TFrameFiltroFuncionario(this);
    FrameResponsavel->SetName("FrameResponsavel");
    if (TDMCadastro* dm = FrameResponsavel->DataModule()) dm->SetBancoDados(bd_);
    FrameResponsavel->SetParent(topo);
    FrameResponsavel->SetCaption("Responsável");
    // Room for the longer caption before the code; a shorter name box.
    FrameResponsavel->edDescricao->SetWidth(160);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{FrameResponsavel->edCodigo,
                                                                FrameResponsavel->edDescricao})
        c->SetLeft(c->Left() + 10);
    // 160 for the name box plus a gap of 6. The frame's width on the next line and the radio
    // buttons' x follow from this position, so they move along if the boxes are resized.
    FrameResponsavel->btnPesquisar->SetLeft(FrameResponsavel->edDescricao->Left() + 166);
    FrameResponsavel->SetBounds(264, 20, FrameResponsavel->btnPesquisar->Left() + 23, FrameResponsavel->Height());
    const int x = 264 + FrameResponsavel->Width() + 8;
    rbPedidos = ui::Place<ui::TRadioButton>(topo, this, "rbPedidos", x, 8, 160, 17, "Pedidos");
    // Checked before OnClick is assigned, so that no click calls SetVisao while the panels are
    // still missing.
    rbPedidos->SetChecked(true);
    rbPedidos->OnClick = [this](ui::TObject*) { SetVisao(0); };
    rbLancamentos = ui::Place<ui::TRadioButton>(topo, this, "rbLancamentos", x, 30, 160, 17, "Lançamentos do caixa");
    rbLancamentos->OnClick = [this](ui::TObject*) { SetVisao(2); };
    btnAtualizar = botao(this, topo, "btnAtualizar", "&Atualizar", 900 - 144, 8, 66, [this] { Atualizar(); });
    btnFechar = botao(this, topo, "btnFechar", "&Fechar", 900 - 74, 8, 66, [this] { Close(); });
    lbGaveta = ui::Place<ui::TLabel>(topo, this, "lbGaveta", 900 - 144, 40, 136, 15, "F8 - Abrir gaveta");

    // Takes the bottom 30 of the 600 pixels, just where the panels end (64 + 506 = 570).
    // AtualizarResumo stretches the panels over this strip when there is no warning.
    shAviso = ui::Place<ui::TShape>(this, this, "shAviso", 0, 570, 900, 30, "");
    shAviso->SetBrush({CorAviso, ui::bsSolid});
    shAviso->SetVisible(false);
    lbAviso = ui::Place<ui::TLabel>(this, this, "lbAviso", 8, 577, 880, 17,
                                    "Saldo de caixa individual acima do recomendado. Faça uma sangria de caixa.");
    lbAviso->SetVisible(false);
    lbAviso->SetColor(CorAviso);
    // The warning can appear over the order views too, so a click leads to the entries, where the
    // withdrawal button is. Checking the radio button keeps it in step with the view.
    lbAviso->OnClick = [this](ui::TObject*) {
        rbLancamentos->SetChecked(true);
        SetVisao(2);
    };

    // View 0.
    pnPedidos = painel(this, this, "pnPedidos", 0, 64, 900, 506);
    titulo(this, pnPedidos, "lbPedidos", "P E D I D O S   P E N D E N T E S", 8, 4, 400);
    grdPedidos = grade(this, pnPedidos, "grdPedidos", &dsPedidos, 8, 24, 884, 440);
    colunas(grdPedidos, {{"NUMERO", "Pedido nº", 70},
                         {"TIPO", "Tipo", 40},
                         {"DATA", "Data", 76},
                         {"HORA", "Hora", 60},
                         {"NUMCTRLVEND", "Controle", 70},
                         {"NOME_RAZAOSOCIAL", "Cliente", 190},
                         {"DESCPRAZO", "Prazo", 110},
                         {"NOMEFUNCIONARIO", "Vendedor", 140},
                         {"TOTALGERAL", "Total R$", 90}});
    grdPedidos->OnDblClick = [this](ui::TObject*) { AbrirPedidoSelecionado(); };
    // Only marks the widths as changed; salvarLayout writes them when the form closes.
    grdPedidos->OnColumnResized = [this](ui::TObject*, ui::TColumn*) { FLargurasPedidos = true; };
    btnPesquisar = botao(this, pnPedidos, "btnPesquisar", "&Pesquisar", 8, 472, 100, [this] {
        if (DMVendas->Pesquisar()) SetVisao(1);
    });
    btnNovoPedido = botao(this, pnPedidos, "btnNovoPedido", "N&ovo pedido", 116, 472, 100, [this] { abrirVendas(true); });

    // View 1.
    pnPedido = painel(this, this, "pnPedido", 0, 64, 900, 506);
    campo(this, pnPedido, &dsPedido, "edNumero", "Pedido nº", "NUMERO", 8, 4, 80);
    ui::Place<ui::TLabel>(pnPedido, this, "lbTipoPedido", 96, 4, 40, 15, "Tipo");
    auto* tipo = ui::Place<ui::TDBValueComboBox>(pnPedido, this, "cbTipoPedido", 96, 20, 100, 21, "");
    // Items and Values are paired by position: TIPO "P" shows as "Pré-Venda". The box is disabled,
    // so it only translates the code.
    for (auto [texto, valor] : {std::pair{"Venda", "V"}, {"Pré-Venda", "P"}, {"Orçamento", "O"}, {"O.S.", "S"},
                                {"Condicional", "C"}}) {
        tipo->Items().Add(texto);
        tipo->Values().Add(valor);
    }
    tipo->SetDataSource(&dsPedido);
    tipo->SetDataField("TIPO");
    tipo->SetEnabled(false);
    campo(this, pnPedido, &dsPedido, "edDataPedido", "Data", "DATA", 204, 4, 90);
    campo(this, pnPedido, &dsPedido, "edHora", "Hora", "HORA", 302, 4, 70);
    auto* cliente = ui::Place<ui::TGroupBox>(pnPedido, this, "gbCliente", 8, 48, 884, 122, "Cliente");
    campo(this, cliente, &dsPedido, "edCliente", "Cliente", "NOME_RAZAOSOCIAL", 8, 16, 360);
    campo(this, cliente, &dsPedido, "edFantasia", "Nome de fantasia", "APELIDO_FANTASIA", 376, 16, 250);
    campo(this, cliente, &dsPedido, "edTelefone", "Telefone", "TELEFONE", 634, 16, 120);
    campo(this, cliente, &dsPedido, "edEndereco", "Endereço", "ENDERECO_COMPLETO", 8, 60, 360);
    campo(this, cliente, &dsPedido, "edBairro", "Bairro", "BAIRRO", 376, 60, 200);
    campo(this, cliente, &dsPedido, "edCidade", "Cidade", "CIDADE", 584, 60, 200);
    campo(this, cliente, &dsPedido, "edUF", "UF", "UF", 792, 60, 40);
    int y = 176;
    campo(this, pnPedido, &dsPedido, "edSubtotal", "Sub-total R$", "SUBTOTAL", 8, y, 100);
    campo(this, pnPedido, &dsPedido, "edPDesconto", "Desc. %", "PDESCONTO", 116, y, 70);
    campo(this, pnPedido, &dsPedido, "edVDesconto", "Desconto R$", "VDESCONTO", 194, y, 100);
    campo(this, pnPedido, &dsPedido, "edCreditosTrocas", "Créditos R$", "CREDITOTROCAS", 302, y, 100);
    campo(this, pnPedido, &dsPedido, "edTotal", "Valor total R$", "TOTALGERAL", 410, y, 110);
    grdItens = grade(this, pnPedido, "grdItens", &dsItens, 8, 222, 560, 240);
    pnPagamentos = painel(this, pnPedido, "pnPagamentos", 576, 222, 316, 240);
    grdPagamentos = grade(this, pnPagamentos, "grdPagamentos", &dsAVista, 0, 0, 316, 120);
    grdParcelas = grade(this, pnPagamentos, "grdParcelas", &dsParcelas, 0, 126, 316, 114);
    const int yb = 472;
    btnFecharPedido = botao(this, pnPedido, "btnFecharPedido", "F&echar pedido", 8, yb, 100, [this] { FecharPedidoAtual(); });
    // rbPedidos may still be checked, as when the order was opened from the list, and checking it
    // again can't be relied on to raise a click; the direct SetVisao call makes the change
    // certain.
    btnVoltar = botao(this, pnPedido, "btnVoltar", "&Voltar", 116, yb, 80, [this] {
        rbPedidos->SetChecked(true);
        SetVisao(0);
    });
    btnAlterarPedido = botao(this, pnPedido, "btnAlterarPedido", "&Alterar pedido", 204, yb, 100,
                             [this] { abrirVendas(false); });
    btnGerarNota = botao(this, pnPedido, "btnGerarNota", "Gerar &nota fiscal", 312, yb, 110,
                         [this] { DMVendas->GerarNotaFiscal(); });
    btnEmitirNFCe = botao(this, pnPedido, "btnEmitirNFCe", "Emitir NF&C-e", 430, yb, 100, [this] {
        // Comes before the form is created, so a refusal by exception leaves no form behind.
        ExigirTelaDoMenu("EmitirNFCe1");
        auto* f = new TFormEmitirNFCe(nullptr, bd_);
        f->framePedido->SetNumero(DMVendas->TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
        // Focusing a control that can't take the focus raises an error, hence the test.
        if (f->edCPFCNPJ->CanFocus()) f->edCPFCNPJ->SetFocus();
        f->ShowModal();
        ui::Free(f);
    });
    btnValeTroco = botao(this, pnPedido, "btnValeTroco", "Emitir vale-&troco", 538, yb, 110, [this] { EmitirValeTroco(); });
    // The order view needs its own refresh button: Atualizar does nothing for view 1, and SetVisao
    // hides btnAtualizar there.
    btnAtualizarPedido = botao(this, pnPedido, "btnAtualizarPedido", "Atuali&zar", 656, yb, 80,
                               [this] { DMVendas->Atualizar(); });

    // View 2.
    pnLancamentos = painel(this, this, "pnLancamentos", 0, 64, 900, 506);
    titulo(this, pnLancamentos, "lbLancamentos", "L A N Ç A M E N T O S   D O   C A I X A", 8, 4, 400);
    grdLancamentos = grade(this, pnLancamentos, "grdLancamentos", &dsLancamentos, 8, 24, 884, 350);
    // Empty captions leave the titles to the dataset's display labels, unlike the orders grid.
    colunas(grdLancamentos, {{"NUMLANCTO", "", 70},
                             {"DATA", "", 76},
                             {"NUMDOC", "", 80},
                             {"HISTORICO", "", 230},
                             {"DC", "", 64},
                             {"VALOR", "", 90},
                             {"NOME_RESPONSAVEL", "", 150},
                             {"DESPESA", "", 110},
                             {"CENTRO_CUSTO", "", 90},
                             {"DESCRICAO_CCUSTO", "", 160}});
    grdLancamentos->OnDblClick = [this](ui::TObject*) {
        if (!DMCaixa->TabelaPrincipal.Active() || DMCaixa->TabelaPrincipal.IsEmpty()) return;
        if (!ClasseFormDoMenu("MovimentodoCaixa1")) {
            ui::MessageDlg(kSemPermissao, ui::mtError, ui::mbOK);
            return;
        }
        // A separate module edits the entry, so the list keeps its own filter and position. It has
        // no owner; the unique_ptr frees it on the early return as well.
        auto dm = std::unique_ptr<TDMCaixa>(ui::New<TDMCaixa>(nullptr, bd_));
        const std::string n = DMCaixa->TabelaPrincipal.FieldByName("NUMLANCTO")->AsString();
        // The list may be older than the database, so the entry is looked up again and may be gone
        // by now.
        if (!dm->Localizar("NUMLANCTO", n) || dm->TabelaPrincipal.IsEmpty()) {
            ui::MessageDlg(rtl::Format("%s '%s' não cadastrado", {std::string("Lancto. nº"), n}), ui::mtError, ui::mbOK);
            return;
        }
        AbrirFormCadastro<TFormCaixa>(dm.get(), true, true, true);
        Atualizar();
    };
    grdLancamentos->OnColumnResized = [this](ui::TObject*, ui::TColumn*) { FLargurasLancamentos = true; };
    montarMenuRelatorios();
    btnSuprimento = botao(this, pnLancamentos, "btnSuprimento", "&Suprimento", 8, 382, 100, [this] { Suprimento(); });
    btnSangria = botao(this, pnLancamentos, "btnSangria", "San&gria", 116, 382, 100, [this] { Sangria(); });
    gbResumo = ui::Place<ui::TGroupBox>(pnLancamentos, this, "gbResumo", 472, 382, 420, 84, "Resumo");
    // Builds a label and a right-aligned read-only box as a pair. Only the opening balance keeps
    // its label, since AtualizarResumo hides the two together; the other calls take just the box.
    auto valor = [this](const char* nome, const char* rotulo, int x) {
        ui::TLabel* l = ui::Place<ui::TLabel>(gbResumo, this, std::string("lb") + nome, x, 18, 96, 15, rotulo);
        ui::TEdit* e = ui::Place<ui::TEdit>(gbResumo, this, nome, x, 36, 96, 23, "");
        e->SetReadOnly(true);
        e->Alignment = ui::taRightJustify;
        return std::pair{l, e};
    };
    std::tie(lbSaldoInicial, edSaldoInicial) = valor("edSaldoInicial", "Saldo inicial", 8);
    edDebitos = valor("edDebitos", "Débitos", 112).second;
    edCreditos = valor("edCreditos", "Créditos", 216).second;
    edSaldo = valor("edSaldo", "Saldo", 320).second;
    ui::Place<ui::TLabel>(pnLancamentos, this, "lbSituacao", 224, 382, 60, 15, "Situação");
    edSituacao = ui::Place<ui::TEdit>(pnLancamentos, this, "edSituacao", 224, 400, 100, 23, "");
    edSituacao->SetReadOnly(true);
    btnFecharReabrir = botao(this, pnLancamentos, "btnFecharReabrir", "Fechar movimento", 332, 398, 132,
                             [this] { FecharReabrir(); });

    tmrAtualizar = new ui::TTimer(this);
    tmrAtualizar->SetName("tmrAtualizar");
    // Stays off until the constructor has set the interval and created the modules that the
    // handler uses.
    tmrAtualizar->SetEnabled(false);
    // Nobody asked for this reload, so errors go to the log; a dialog would come back at each tick
    // while the database is unreachable. View 1 refreshes the open order, the others go through
    // Atualizar.
    tmrAtualizar->SetOnTimer([this](ui::TObject*) {
        try {
            if (FVisao == 1) DMVendas->Atualizar();
            else Atualizar();
        } catch (const std::exception& e) {
            GravarLog(std::string("[E] Central de Caixa: ") + e.what());
        }
    });
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F8) return;
        // Zero marks the key as handled, so the focused control doesn't receive F8 as well.
        k = 0;
        try {
            AbrirGaveta();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    // Usuario is global and may hold someone else by the time the window is activated again, so
    // the rights are applied anew: without Master the cash is forced to "Individual" and the
    // responsible can't be changed.
    OnActivate = [this](ui::TObject*) {
        rgCaixa->SetEnabled(Usuario.Master != 0);
        if (!Usuario.Master && rgCaixa->ItemIndex() != 1) rgCaixa->SetItemIndex(1);
        FrameResponsavel->SetCodigo(UsuarioResponsavel());
        FrameResponsavel->SetEnabled(Usuario.Master != 0);
        if (FVisao == 2) AtualizarResumo();
    };
    // The timer stops first, and the layout is saved while grids and modules still exist; caFree
    // then destroys the form.
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        tmrAtualizar->SetEnabled(false);
        salvarLayout();
        acao = ui::caFree;
    };
}

// Counterpart of the restoring lines in the constructor, with the same ini keys. Column widths are
// written only if the user resized a column, so untouched grids keep following the built-in
// widths.
void TFormCentralCaixa::salvarLayout() {
    SalvarPosicaoForm(*this);
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger(Name(), "pnPagamentos", pnPagamentos->Width());
    ini.WriteInteger(Name(), "grdPagamentos", grdPagamentos->Height());
    ini.UpdateFile();
    if (FLargurasPedidos) GravarLargurasColunas(*grdPedidos, Name(), DMVendas->dstPedidosPendentes.Name);
    if (FLargurasLancamentos) GravarLargurasColunas(*grdLancamentos, Name(), DMCaixa->TabelaPrincipal.Name);
    FLargurasPedidos = FLargurasLancamentos = false;
}

// The cash entries' reports: the cash movement and the day's summary on the
// desk's day (each when its main-menu item is the user's), and the sheet of
// the entry.
void TFormCentralCaixa::montarMenuRelatorios() {
    MenuRelatorios = new ui::TPopupMenu(this);
    MenuRelatorios->SetName("MenuRelatorios");
    const TRelatoriosCaixa r = AdicionarRelatoriosCaixa(
        *MenuRelatorios,
        [this] {
            ExecutarItemMenuPrincipal("MovimentodoCaixa2");
            // Running the menu item returns no form, so the open windows are searched; each report
            // window of this type gets the desk's day as both ends of its period.
            for (int i = 0; i < ui::Screen().FormCount(); ++i)
                if (auto* f = dynamic_cast<TFormSECaixa*>(ui::Screen().Forms(i))) {
                    f->FramePeriodo->SetDataInicial(FDia);
                    f->FramePeriodo->SetDataFinal(FDia);
                }
        },
        [this] {
            TFormSEResumoFin* f = FormAbertoPorModo(0);
            f->Show();
            f->BringToFront();
            f->edDia->SetData(FDia);
        },
        [this] { DMCaixa->ImprimirFicha(); });
    MovimentodoCaixa1 = r.Movimento;
    ResumoFinanceiroDiario1 = r.Resumo;
    FichadeMovimentacao1 = r.Ficha;
    // Checked at each opening of the menu, since the rights depend on who is logged in then. The
    // entry's sheet isn't tied to a menu permission.
    MenuRelatorios->OnPopup = [this](ui::TObject*) {
        MovimentodoCaixa1->SetEnabled(ClasseFormDoMenu("MovimentodoCaixa2") != nullptr);
        ResumoFinanceiroDiario1->SetEnabled(ClasseFormDoMenu("Dirio1") != nullptr);
    };
    grdLancamentos->SetPopupMenu(MenuRelatorios);
}

// 0 stands for no particular responsible: "Geral" gives it, and so does "Individual" with no
// employee chosen. Code that must tell them apart has to look at rgCaixa, as FecharReabrir does.
int TFormCentralCaixa::Responsavel() const { return rgCaixa->ItemIndex() == 0 ? 0 : FrameResponsavel->GetCodigo(); }

// FVisao is set first because Atualizar chooses what to reload by it. The radio buttons aren't
// touched here, so callers that switch view by other means check them themselves. The timer is
// started again unless its interval is 0, which means switched off by configuration.
void TFormCentralCaixa::SetVisao(int Visao) {
    FVisao = Visao;
    pnPedidos->SetVisible(Visao == 0);
    pnPedido->SetVisible(Visao == 1);
    pnLancamentos->SetVisible(Visao == 2);
    if (tmrAtualizar->Interval() != 0) tmrAtualizar->SetEnabled(true);
    btnAtualizar->SetVisible(Visao != 1);
    if (Visao == 1) DMVendas->Atualizar();
    else Atualizar();
}

// Loads orders, entries and summary whatever the view, so the balance warning is right even while
// the orders are showing. Atualizar later refreshes the pending orders without passing a date, so
// it relies on this call having opened them.
void TFormCentralCaixa::SetDia(rtl::TDateTime Dia) {
    FDia = rtl::DateOf(Dia);
    DMVendas->AbrirPedidosPendentes(FDia);
    DMCaixa->FiltrarDia(Responsavel(), FDia);
    AtualizarResumo();
}

void TFormCentralCaixa::Atualizar() {
    // A reload started by the timer and one by a button never overlap.
    if (FAtualizando || FDia == 0) return;
    FAtualizando = true;
    // Clears the flag and enables the button on leaving the function, also when a query throws.
    // Otherwise one failed reload would block the later ones for as long as the form lives.
    struct TFim {
        TFormCentralCaixa& f;
        ~TFim() {
            f.FAtualizando = false;
            f.btnAtualizar->SetEnabled(true);
        }
    } fim{*this};
    btnAtualizar->SetEnabled(false);
    ui::TWaitCursor espera;
    if (FVisao == 0) {
        DMVendas->AtualizarPedidosPendentes();
    } else if (FVisao == 2) {
        DMCaixa->FiltrarDia(Responsavel(), FDia);
        AtualizarResumo();
    }
}

bool TFormCentralCaixa::AvisoVisivel() const { return shAviso->Visible(); }

// Recalculates the day's totals, the warning and the open or closed state from the database;
// callers run it after anything that changes an entry, the day or the responsible.
void TFormCentralCaixa::AtualizarResumo() {
    const int responsavel = Responsavel();
    lbSaldoInicial->SetVisible(FMostrarSaldoInicial);
    edSaldoInicial->SetVisible(FMostrarSaldoInicial);
    // With the opening balance hidden it counts as zero, so the balance covers just the day:
    // credits 250 and debits 80 give 170, or 270 with an opening balance of 100 shown.
    const rtl::Currency inicial = FMostrarSaldoInicial ? DMCaixa->SaldoAnterior(responsavel, FDia) : rtl::Currency();
    const rtl::Currency debitos = DMCaixa->TotalDebitos(responsavel, FDia);
    const rtl::Currency creditos = DMCaixa->TotalCreditos(responsavel, FDia);
    FSaldo = inicial + creditos - debitos;
    edSaldoInicial->SetText(dinheiro(inicial));
    edDebitos->SetText(dinheiro(debitos));
    edCreditos->SetText(dinheiro(creditos));
    edSaldo->SetText(dinheiro(FSaldo));
    const bool hoje = static_cast<int>(FDia) == static_cast<int>(DiaLoja(bd_));
    // Warns for one responsible, on the store's current day and strictly above the limit: with a
    // limit of 500.00, a balance of 500.00 passes and 500.01 warns.
    const bool aviso = responsavel > 0 && FSaldoMaximo > rtl::Currency() && hoje && FSaldo > FSaldoMaximo;
    shAviso->SetVisible(aviso);
    lbAviso->SetVisible(aviso);
    ui::TFont fonte = aviso ? lbAviso->Font() : edSaldoInicial->Font();
    // Measured from the opening balance box, not from edSaldo itself, or the text would grow by 2
    // at each refresh.
    fonte.Size = edSaldoInicial->Font().Size + 2;
    fonte.Style |= ui::fsBold;
    edSaldo->SetFont(fonte);
    edSaldo->SetColor(aviso ? CorAviso : ui::clBtnFace);
    // The panels end above the strip when it shows and at the form's bottom otherwise: at 600
    // pixels high, 506 or 536 tall. The max keeps a very low window from giving a negative height.
    const int fundo = aviso ? shAviso->Top() : ClientHeight();
    for (ui::TPanel* p : {pnPedidos, pnPedido, pnLancamentos}) p->SetHeight(std::max(0, fundo - p->Top()));
    FFechado = DMManutencao->GetSituacao(ContaCaixaCentral, responsavel, true, FDia) == scFechado;
    edSituacao->SetText(FFechado ? "FECHADO" : "ABERTO");
    btnFecharReabrir->SetCaption(FFechado ? "Reabrir movimento" : "Fechar movimento");
}

// Asks for the state again instead of trusting FFechado or the caption, which may be out of date
// if another station closed or reopened the movement. geral goes along because a responsible of 0
// doesn't by itself mean the general cash.
void TFormCentralCaixa::FecharReabrir() {
    const int responsavel = Responsavel();
    const bool geral = rgCaixa->ItemIndex() == 0;
    if (DMManutencao->GetSituacao(ContaCaixaCentral, responsavel, true, FDia) == scFechado)
        DMManutencao->ReabrirMovimento(ContaCaixaCentral, responsavel, geral, FDia);
    else
        DMManutencao->FecharMovimento(ContaCaixaCentral, responsavel, geral, FDia);
    AtualizarResumo();
}

// Opens the entry form on a new record already filled in as a supply or a withdrawal. It throws
// when the user may not use the cash entry screen. Inside, the parameter hides the method of the
// same name.
void TFormCentralCaixa::lancar(bool Suprimento) {
    if (!ClasseFormDoMenu("MovimentodoCaixa1")) throw rtl::Exception(kSemPermissao);
    auto dm = std::unique_ptr<TDMCaixa>(ui::New<TDMCaixa>(nullptr, bd_));
    // "Geral" keeps the current user as the responsible; a master may still
    // leave the field empty there.
    dm->FCaixaGeral = Usuario.Master && rgCaixa->ItemIndex() == 0;
    dm->Novo();
    db::TIBDataSet& t = dm->TabelaPrincipal;
    const std::string tipo = Suprimento ? "suprimento" : "sangria";
    std::string despesa, grupo, centro;
    // The kind is part of the key, as in "caixa.sangria.despesa_padrao", so supplies and
    // withdrawals have separate defaults. Without a setting the expense gets the name of the kind,
    // and group and cost centre stay empty.
    LerConfiguracao("caixa." + tipo + ".despesa_padrao", Suprimento ? "SUPRIMENTO" : "SANGRIA", true, despesa, bd_);
    LerConfiguracao("caixa." + tipo + ".grupo_padrao", "", true, grupo, bd_);
    LerConfiguracao("caixa." + tipo + ".ccusto_padrao", "", true, centro, bd_);
    t.FieldByName("DESPESA")->SetAsString(despesa);
    t.FieldByName("GRUPO")->SetAsString(grupo);
    // A blank cost centre is not assigned, so the field keeps what Novo left in it.
    if (!rtl::Trim(centro).empty()) t.FieldByName("CENTRO_CUSTO")->SetAsString(centro);
    // A supply is a credit and raises the balance in AtualizarResumo; a withdrawal is a debit and
    // lowers it.
    t.FieldByName("DC")->SetAsString(Suprimento ? "C" : "D");
    // A master on "Individual" enters it for the employee chosen in the filter; in the other cases
    // the responsible stays as Novo set it.
    if (Usuario.Master && rgCaixa->ItemIndex() == 1)
        t.FieldByName("RESPONSAVEL")->SetAsInteger(FrameResponsavel->GetCodigo());
    AbrirFormCadastro<TFormCaixa>(dm.get(), true, true, true);
    dm.reset();
    // Reloaded directly, since Atualizar would skip the entries in another view or during a
    // running reload.
    DMCaixa->FiltrarDia(Responsavel(), FDia);
    AtualizarResumo();
}

void TFormCentralCaixa::AbrirPedidoSelecionado() {
    if (!DMVendas->dstPedidosPendentes.Active() || DMVendas->dstPedidosPendentes.IsEmpty()) return;
    DMVendas->LocalizarPedidoPendente();
    // Browse state shows that the order was opened; otherwise the list stays on screen.
    if (DMVendas->TabelaPrincipal.State() == db::TDataSetState::dsBrowse) SetVisao(1);
}

// Sets the order buttons by type. A sale ("V") is already closed, so it allows the invoice and,
// under further conditions, the NFC-e and the change voucher; the other types can only be closed.
void TFormCentralCaixa::pedidoAlterado() {
    db::TIBDataSet& t = DMVendas->TabelaPrincipal;
    const bool tem = t.Active() && !t.IsEmpty();
    // Without a record the type stays empty, which turns off the three sale buttons by comparison
    // alone and keeps TOTAL_TROCO from being read on an empty dataset.
    const std::string tipo = tem ? t.FieldByName("TIPO")->AsString() : std::string();
    btnFecharPedido->SetEnabled(tem && tipo != "V");
    btnGerarNota->SetEnabled(tipo == "V");
    btnEmitirNFCe->SetEnabled(tipo == "V" && !TParametros(bd_).GetNFCeCSC().empty());
    btnValeTroco->SetEnabled(tipo == "V" && t.FieldByName("TOTAL_TROCO")->AsCurrency() > rtl::Currency());
}

void TFormCentralCaixa::FecharPedidoAtual() {
    DMVendas->BloquearEdicaoPedido();
    // Refreshed before the question, so the user confirms the order as it now stands in the
    // database.
    DMVendas->Atualizar();
    if (!Confirmar("Confirma o fechamento do pedido?")) return;
    if (!DMVendas->FecharPedido()) {
        rbPedidos->SetChecked(true);
        SetVisao(0);
    }
    // Closing can change the type, on which the enabled buttons depend.
    pedidoAlterado();
}

// Edits in a module of its own, so the order on display isn't put into edit state. Novo starts an
// empty order; otherwise the displayed one is found again by number, and nothing opens if it can't
// be found.
void TFormCentralCaixa::abrirVendas(bool Novo) {
    if (!ClasseFormDoMenu("SadasVendas1")) throw rtl::Exception(kSemPermissao);
    auto dm = std::unique_ptr<TDMVendas>(ui::New<TDMVendas>(nullptr, bd_));
    if (!Usuario.Master)
        dm->FPagamentosEditaveis = LerConfiguracaoBool("central_caixa.permitir_alteracao_pagamentos", true, true, bd_);
    if (Novo) {
        dm->Novo();
    } else {
        const std::string numero = DMVendas->TabelaPrincipal.FieldByName("NUMERO")->AsString();
        if (!dm->Localizar("NUMERO", numero)) return;
        dm->Alterar();
    }
    AbrirFormCadastro<TFormVendas>(dm.get(), true, true, true);
    dm.reset();
    // The change was made through another module, so this one has to be told: a new order may
    // belong in the pending list, while a changed one is checked against what is on display.
    if (Novo) DMVendas->AtualizarPedidosPendentes();
    else DMVendas->VerificarAlteracaoExterna();
}

void TFormCentralCaixa::EmitirValeTroco() {
    db::TIBDataSet& t = DMVendas->TabelaPrincipal;
    // A master or a user with the voucher right passes at once; the && chain asks for another
    // user's authorization only when both tests fail, and that user must hold the right.
    if (!Usuario.Master && !Usuario.PDV_ValeTroco &&
        !DMVendas->Autorizar("Emissão de vale-troco", false, [](const TUsuario& u) { return u.PDV_ValeTroco; }, true))
        throw rtl::Exception("Autorizador sem permissões suficientes");
    auto* f = new TFormValeTroco(nullptr, bd_);
    f->SetValor(t.FieldByName("TOTAL_TROCO")->AsCurrency());
    f->ShowModal();
    ui::Free(f);
}

void TFormCentralCaixa::AbrirGaveta() {
    ui::TFont negrito = lbGaveta->Font();
    const ui::TFont antes = negrito;
    negrito.Style |= ui::fsBold;
    lbGaveta->SetFont(negrito);
    // Puts the label's old font back on leaving the function, including when an exception reports
    // a missing printer; bold thus lasts just as long as the attempt.
    struct TVolta {
        ui::TLabel* l;
        ui::TFont f;
        ~TVolta() { l->SetFont(f); }
    } volta{lbGaveta, antes};
    // Tested before the printer object is requested; a null printer below ends in the same
    // message, so the user sees one explanation for both cases.
    if (TParametros(bd_).GetINF_Modelo() > 13)
        throw rtl::Exception("Não há impressora não fiscal configurada para abertura de gaveta");
    std::unique_ptr<dev::TREZoPosPrinter> impressora = ImpressoraValeTroco(bd_);
    if (!impressora) throw rtl::Exception("Não há impressora não fiscal configurada para abertura de gaveta");
    // The device has to be active to receive the drawer command and is released right after it.
    impressora->Ativar();
    impressora->AbrirGaveta(1);
    impressora->Desativar();
}

// Ties the form to a main menu item by name; the string must match that item's name, like the keys
// passed to ClasseFormDoMenu.
void RegistrarCentralCaixa() { RegistrarTela<TFormCentralCaixa>("CentraldoCaixa1"); }

}  // namespace quarv
