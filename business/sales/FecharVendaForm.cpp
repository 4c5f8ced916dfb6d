#include "business/sales/FecharVendaForm.h"

#include "business/sales/VendasDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

ui::TLabel* rotuloFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& texto, int x, int y) {
    auto* l = new ui::TLabel(dono);
    l->SetParent(pai);
    l->SetCaption(texto);
    l->SetBounds(x, y, 160, 15);
    return l;
}

ui::TDBEdit* campoFechar(ui::TComponent* dono, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                   const std::string& texto, const std::string& coluna, int x, int y, int largura, bool somenteLeitura) {
    rotuloFechar(dono, pai, texto, x, y);
    auto* e = new ui::TDBEdit(dono);
    e->SetName(nome);
    e->SetParent(pai);
    e->SetBounds(x, y + 16, largura, 21);
    e->SetDataSource(&ds);
    e->SetDataField(coluna);
    if (somenteLeitura) e->SetReadOnly(true);
    return e;
}

ui::TEdit* edicaoFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                  int y, int largura) {
    rotuloFechar(dono, pai, texto, x, y);
    auto* e = new ui::TEdit(dono);
    e->SetName(nome);
    e->SetParent(pai);
    e->SetBounds(x, y + 16, largura, 21);
    return e;
}

ui::TButton* botaoFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                   int y, int largura, std::function<void()> acao) {
    auto* b = new ui::TButton(dono);
    b->SetName(nome);
    b->SetParent(pai);
    b->SetCaption(texto);
    b->SetBounds(x, y, largura, 25);
    b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
    return b;
}

struct TColunaFechar {
    const char* Campo;
    int Largura;
    const char* Titulo = "";   // empty: the field's label
};

ui::TDBGrid* gradeFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, db::TDataSource& ds,
                   std::initializer_list<TColunaFechar> colunas, int x, int y, int largura, int altura) {
    auto* g = new ui::TDBGrid(dono);
    g->SetName(nome);
    g->SetParent(pai);
    g->SetBounds(x, y, largura, altura);
    g->SetDataSource(&ds);
    for (const TColunaFechar& c : colunas) {
        ui::TColumn* col = g->Columns().Add();
        col->SetFieldName(c.Campo);
        col->SetWidth(c.Largura);
        col->Title.Caption = c.Titulo;
    }
    return g;
}

}  // namespace

TFormFecharVenda::TFormFecharVenda(ui::TComponent* AOwner, TDMVendas& DM) : ui::TForm(AOwner), dm_(DM) { montar(); }

TFormFecharVenda::~TFormFecharVenda() = default;

bool TFormFecharVenda::PagamentosEditaveis() const { return dm_.FPagamentosEditaveis; }

void TFormFecharVenda::montar() {
    SetName("FormFecharVenda");
    SetCaption("Fechar venda");
    SetClientWidth(790);
    SetClientHeight(540);
    KeyPreview = true;
    dsPrincipal.SetDataSet(&dm_.TabelaPrincipal);
    dsAVista.SetDataSet(&dm_.dstAVista);
    dsPCVenda.SetDataSet(&dm_.TBPCVenda);
    const bool editando = dm_.CabecalhoEmEdicao();
    for (db::TDataSource* ds : {&dsPrincipal, &dsAVista, &dsPCVenda}) ds->AutoEdit = editando;

    // Header "Pedido".
    campoFechar(this, this, dsPrincipal, "edNumero", "Pedido", "NUMERO", 8, 4, 80, true);
    campoFechar(this, this, dsPrincipal, "edCliente", "Cliente", "NOME_RAZAOSOCIAL", 96, 4, 300, true);
    campoFechar(this, this, dsPrincipal, "edData", "Data", "DATA", 404, 4, 90, true);
    campoFechar(this, this, dsPrincipal, "edPrazo", "Prazo", "DESCPRAZO", 502, 4, 150, true);
    campoFechar(this, this, dsPrincipal, "edValor", "Valor R$", "VALORTOTAL", 660, 4, 120, true);

    pcPagamentos = new ui::TPageControl(this);
    pcPagamentos->SetName("pcPagamentos");
    pcPagamentos->SetParent(this);
    pcPagamentos->SetBounds(8, 48, 774, 420);
    tsAVista = new ui::TTabSheet(this);
    tsAVista->SetName("tsAVista");
    tsAVista->SetCaption("&1 À vista");
    tsAVista->SetPageControl(pcPagamentos);
    tsAPrazo = new ui::TTabSheet(this);
    tsAPrazo->SetName("tsAPrazo");
    tsAPrazo->SetCaption("&2 A prazo");
    tsAPrazo->SetPageControl(pcPagamentos);

    // Cash page: group "Pagamento" on the current row, the rows below.
    edFormaAVista = campoFechar(this, tsAVista, dsAVista, "edFormaAVista", "Forma de pagamento", "FORMA_PAGAMENTO", 8, 4, 60, false);
    edDescricaoFormaAVista = campoFechar(this, tsAVista, dsAVista, "edDescricaoFormaAVista", "", "DESCRICAO_FORMA", 72, 4, 200, true);
    edValorAVista = campoFechar(this, tsAVista, dsAVista, "edValorAVista", "Valor R$", "VALOR_RECEBIDO", 280, 4, 100, false);
    edConta = campoFechar(this, tsAVista, dsAVista, "edConta", "Conta", "CONTA", 388, 4, 70, false);
    edResponsavel = campoFechar(this, tsAVista, dsAVista, "edResponsavel", "Responsável", "RESPONSAVEL", 466, 4, 70, false);
    edResponsavel->SetEnabled(Usuario.Master != 0);
    edTaxaAdm = campoFechar(this, tsAVista, dsAVista, "edTaxaAdm", "Taxa adm.", "TAXA_ADM", 8, 46, 70, false);
    edValorCredito = campoFechar(this, tsAVista, dsAVista, "edValorCredito", "Valor do crédito R$", "VALOR_CREDITO", 86, 46, 110, true);
    edDataCredito = campoFechar(this, tsAVista, dsAVista, "edDataCredito", "Data do crédito", "DATA_CREDITO", 204, 46, 90, true);
    edTroco = campoFechar(this, tsAVista, dsAVista, "edTroco", "Troco R$", "VALOR_TROCO", 302, 46, 90, true);
    edAutorizacaoAVista = campoFechar(this, tsAVista, dsAVista, "edAutorizacaoAVista", "Autorização nº", "NUMERO_AUTORIZACAO", 400, 46, 120, false);
    grdAVista = gradeFechar(this, tsAVista, "grdAVista", dsAVista,
                      {{"DESCRICAO_FORMA", 150, "Forma de pagamento"}, {"VALOR_RECEBIDO", 90}, {"NUMERO_CONTA", 90},
                       {"RESPONSAVEL", 80}, {"NOME_RESPONSAVEL", 140}, {"NUMERO_AUTORIZACAO", 90}},
                      8, 92, 650, 290);
    grdAVista->SetReadOnly(true);
    btnConfirmar = botaoFechar(this, tsAVista, "btnConfirmar", "Confirmar", 666, 92, 100, [this] { btnConfirmarClick(); });
    btnCancelarAlteracoes = botaoFechar(this, tsAVista, "btnCancelarAlteracoes", "Cancelar alterações", 666, 122, 100, [this] {
        dm_.CancelarPagamentoAVista();
        AtualizarEstado();
    });
    btnIncluirParcela = botaoFechar(this, tsAVista, "btnIncluirParcela", "Incluir parcela", 666, 152, 100, [this] {
        dm_.NovoPagamentoAVista();
        AtualizarEstado();
    });
    btnRemoverParcela = botaoFechar(this, tsAVista, "btnRemoverParcela", "Remover parcela", 666, 182, 100, [this] {
        dm_.ExcluirPagamentoAVista();
        AtualizarEstado();
    });

    // Term page.
    btnAtualizarParcelas = botaoFechar(this, tsAPrazo, "btnAtualizarParcelas", "&Atualizar parcelas", 8, 20, 140,
                                 [this] { btnAtualizarParcelasClick(); });
    btnAtualizarParcelas->SetHint("Relança as parcelas de acordo com o prazo da venda");
    edFormaAPrazo = edicaoFechar(this, tsAPrazo, "edFormaAPrazo", "Forma de pagamento", 156, 4, 112);
    edFormaAPrazo->OnChange = [this](ui::TObject*) { formaAPrazoAlterada(); };
    edDestinatario = edicaoFechar(this, tsAPrazo, "edDestinatario", "Destinatário", 276, 4, 76);
    edCentroCusto = edicaoFechar(this, tsAPrazo, "edCentroCusto", "Centro de custo", 360, 4, 90);
    edReceita = edicaoFechar(this, tsAPrazo, "edReceita", "Receita", 458, 4, 110);
    edGrupo = edicaoFechar(this, tsAPrazo, "edGrupo", "Grupo", 576, 4, 90);
    edAutorizacaoAPrazo = edicaoFechar(this, tsAPrazo, "edAutorizacaoAPrazo", "Autorização nº", 674, 4, 92);
    grdParcelas = gradeFechar(this, tsAPrazo, "grdParcelas", dsPCVenda,
                        {{"PARCELA", 50}, {"DATAVENCTO", 80}, {"VALOR", 80}, {"PROMOCIONAL", 90}, {"VPROM", 120},
                         {"FORMA_PAGAMENTO", 60, "Forma"}, {"DESCRICAO_FORMA", 150, "Forma de pagamento"},
                         {"PESSOA", 70}, {"NOME_DESTINATARIO", 150}, {"TAXA_ADM", 70}, {"VALOR_TAXA", 80, "Taxa R$"},
                         {"VALOR_LIQUIDO", 80, "Líquido R$"}, {"NUMERO_AUTORIZACAO", 90}, {"SITUACAO_PROMOCIONAL", 120},
                         {"RECEITA", 110}, {"GRUPO", 110}, {"CENTRO_CUSTO", 90}, {"DESCRICAO_CCUSTO", 170}},
                        8, 50, 758, 330);

    // Totals and "&Fechar".
    ui::TFont negrito;
    negrito.Style = ui::fsBold;
    edTotalAVista = campoFechar(this, this, dsPrincipal, "edTotalAVista", "Valor à vista R$", "TOTAL_AVISTA", 8, 476, 120, true);
    edTotalAPrazo = campoFechar(this, this, dsPrincipal, "edTotalAPrazo", "Valor a prazo R$", "TOTAL_APRAZO", 136, 476, 120, true);
    edTotalPromocional = campoFechar(this, this, dsPrincipal, "edTotalPromocional", "Valor promocional R$", "TOTAL_PROMOCIONAL",
                               264, 476, 120, true);
    edTotalTroco = campoFechar(this, this, dsPrincipal, "edTotalTroco", "Troco R$", "TOTAL_TROCO", 392, 476, 120, true);
    for (ui::TDBEdit* e : {edTotalAVista, edTotalAPrazo, edTotalPromocional, edTotalTroco}) e->SetFont(negrito);
    btnFechar = botaoFechar(this, this, "btnFechar", "&Fechar", 682, 500, 100, [this] { Close(); });
    btnFechar->Cancel = true;

    // Pages by the payment kind.
    dm_.PrazoAtual();
    const bool entrada = dm_.PrazoComEntrada();
    tsAPrazo->SetTabVisible(dm_.FTipoPagamento == 1 || dm_.FTipoPagamento == 2);
    tsAVista->SetTabVisible(dm_.FTipoPagamento == 0 || entrada);
    pcPagamentos->SetActivePage(tsAVista->TabVisible() ? tsAVista : tsAPrazo);
    // The default term payment method: the pre-sale's, the client's, the company's.
    int forma = dm_.Cab("PV_FORMAPAGTO").AsInteger();
    if (forma <= 0) forma = dm_.LerCliente(dm_.Cab("CLIENTE").AsInteger()).PadFormaPag;
    if (forma <= 0) forma = dm_.FConfig.FormaPrazoPadrao;
    edFormaAPrazo->SetText(std::to_string(forma));
    edDestinatario->SetText(dm_.Cab("CLIENTE").AsString());
    edReceita->SetText(dm_.Configuracao("vendas.prazo.receita_padrao", "DUPLICATAS"));
    edGrupo->SetText(dm_.Configuracao("vendas.prazo.grupo_padrao", ""));
    edCentroCusto->SetText(dm_.Configuracao("vendas.prazo.ccusto_padrao", ""));
    dsAVista.OnStateChange = [this](db::TDataSource&) { AtualizarEstado(); };
    dsPCVenda.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarEstado(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) { fechando(acao); };
    AtualizarEstado();
}

void TFormFecharVenda::formaAPrazoAlterada() {
    const int forma = rtl::StrToIntDef(rtl::Trim(edFormaAPrazo->Text()), 0);
    int convenio = 0, pessoa = 0;
    dm_.ExecutarConsulta("select coalesce(TIPO_CONVENIO, 0), PESSOA from FORMA_PAGAMENTO where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(forma); },
                         [&](db::TIBSQL& q) {
                             convenio = q.Fields(0)->AsInteger();
                             pessoa = q.Fields(1)->AsInteger();
                         });
    if (dm_.FTipoPagamento != 1 || convenio != 0) edDestinatario->SetText(pessoa > 0 ? std::to_string(pessoa) : "");
    else edDestinatario->SetText(dm_.Cab("CLIENTE").AsString());
    edDestinatario->SetEnabled(PagamentosEditaveis() && convenio != 0 && pessoa == 0);
}

void TFormFecharVenda::AtualizarEstado() {
    const bool editavel = PagamentosEditaveis();
    const bool editando = db::InEditModes(dm_.dstAVista.State());
    const bool cabecalho = dm_.CabecalhoEmEdicao();
    btnConfirmar->SetEnabled(editando);
    btnCancelarAlteracoes->SetEnabled(editando);
    btnIncluirParcela->SetEnabled(editavel && cabecalho && !editando);
    btnRemoverParcela->SetEnabled(editavel && cabecalho && !editando);
    grdAVista->SetReadOnly(!editavel);
    for (ui::TDBEdit* e : {edFormaAVista, edConta, edTaxaAdm}) e->SetEnabled(editavel);
    edResponsavel->SetEnabled(editavel && Usuario.Master != 0);
    const bool modificar = editavel && cabecalho && rtl::Trim(dm_.ParametroEmpresa("ALTPARCVENDA")) == "S";
    grdParcelas->SetReadOnly(!modificar);
    btnAtualizarParcelas->SetEnabled(cabecalho);
    edFormaAPrazo->SetEnabled(editavel);
    ui::TFont fonte = edTotalAPrazo->Font();
    fonte.Color = dm_.ParcelamentoConfere() ? ui::clGreen : ui::clRed;
    edTotalAPrazo->SetFont(fonte);
}

void TFormFecharVenda::btnConfirmarClick() {
    dm_.GravarPagamentoAVista();
    AtualizarEstado();
    if (dm_.Cab("TOTAL_AVISTA").AsCurrency() < dm_.Cab("VALORTOTAL").AsCurrency() && edFormaAVista->CanFocus())
        edFormaAVista->SetFocus();
    else if (btnFechar->CanFocus())
        btnFechar->SetFocus();
}

void TFormFecharVenda::btnAtualizarParcelasClick() {
    bool manterTroco = false;
    if (dm_.Cab("TOTAL_TROCO").AsCurrency() > rtl::Currency())
        manterTroco = ui::MessageDlg("Manter troco?", ui::mtConfirmation, ui::mbYesNo, ui::mbYes) == ui::mrYes;
    dm_.GerarParcelas(rtl::StrToIntDef(rtl::Trim(edFormaAPrazo->Text()), 0),
                      rtl::StrToIntDef(rtl::Trim(edDestinatario->Text()), 0), manterTroco, rtl::Trim(edCentroCusto->Text()),
                      rtl::Trim(edGrupo->Text()), rtl::Trim(edReceita->Text()), rtl::Trim(edAutorizacaoAPrazo->Text()));
    AtualizarEstado();
}

void TFormFecharVenda::fechando(ui::TCloseAction&) {
    if (db::InEditModes(dm_.dstAVista.State())) {
        if (dm_.AVista("VALOR_RECEBIDO").AsCurrency() > rtl::Currency()) dm_.GravarPagamentoAVista();
        else dm_.CancelarPagamentoAVista();
        if (db::InEditModes(dm_.dstAVista.State())) dm_.CancelarPagamentoAVista();
    }
}

void RegistrarFecharVendaForm() {
    RegistrarFecharVenda([](TDMVendas& dm) {
        auto* f = ui::New<TFormFecharVenda>(nullptr, dm);
        f->ShowModal();
        ui::Free(f);
    });
}

}  // namespace quarv
