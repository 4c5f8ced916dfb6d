/*
 * Builds the purchase-entry window in code and keeps it in step with the data module it edits.
 * Both constructors run `montar`, which creates the controls; `FormCreate` then ties the data
 * sources to the module's datasets and sets up the look-ups. From there changes in the data drive
 * the window: row, field and state events reach `AtualizarLayout`, `AtualizaBotoes` and
 * `parcelaAlterada`, which show, rename and enable controls. Buttons, menu items and keys pass the
 * real work to `TDMCompras`. Several methods find controls by name, so the names given while
 * building are part of the logic.
 */
#include "business/purchases/UnitCompras.h"

#include <algorithm>
#include <map>

#include "business/products/UnitSEHistoricoPrecos.h"
#include "business/purchases/CFOPEntrada.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/purchases/DadosCompras.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/IniFile.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/LayoutForm.h"
#include "framework/ModeloDFFrame.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/EdicaoSintegraR50.h"

namespace quarv {

using compras::aparar;

namespace {

// Also given to boxes that become read-only while the window is open, as `AtualizarLayout` does
// with the access key of an own note.
constexpr ui::TColor CorSomenteLeitura = ui::TColor(0xF0F0F0);

// The message of the default handler that the bar buttons and report items get in their loops. An
// item added to such a loop without a handler of its own answers with this text.
const char* const NaoDisponivel = "Esta operação não está disponível nesta versão.";

// `dono` owns the control, which is how `Find` on the form reaches it by name, while `pai` is the
// container it is drawn in. The height is fixed at 25.
ui::TButton* botao(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int largura) {
    return ui::Place<ui::TButton>(pai, dono, nome, x, y, largura, 25, texto);
}

// A list of texts over a field, each storing its value.
ui::TDBValueComboBox* lista(ui::TComponent* dono, ui::TWinControl* pai, db::TDataSource* fonte, const char* nome,
                            const char* campo, int x, int y, int largura,
                            std::initializer_list<std::pair<const char*, const char*>> itens) {
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, dono, nome, x, y, largura, 21);
    // Text and value go in as a pair because the box matches them by position: the third text
    // stores the third value. An empty list is allowed; the credit natures start that way and are
    // filled in `FormCreate`.
    for (auto [texto, valor] : itens) {
        c->Items().Add(texto);
        c->Values().Add(valor);
    }
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    return c;
}

// A box the user does not type in (the module writes its value).
void somenteLeitura(ui::TDBEdit* e) {
    e->SetReadOnly(true);
    e->SetColor(CorSomenteLeitura);
    // Tab passes over the box, so the keyboard goes only through boxes that accept typing.
    e->TabStop = false;
}

}  // namespace

// `montar` runs after the base constructor, since it places its controls on parts the base form
// has made, such as `SBEdicao`, `TSPrincipal`, `PnBotoes` and `GrdDetalhe`.
TFormCompras::TFormCompras(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

// For a module the caller already has, for instance a return entry built by another screen; the
// controls are built in the same way.
TFormCompras::TFormCompras(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Gives null both when there is no module and when the form holds one of another class. The
// handlers test the result for that reason, and new ones should do the same.
TDMCompras* TFormCompras::DMCompras() const { return dynamic_cast<TDMCompras*>(FDM); }

// The module the form makes for itself is owned by the form.
TDMCadastro* TFormCompras::CriarDM() { return ui::New<TDMCompras>(this); }

// The order matters. `montarItens` installs a resize handler that reads the two panels of
// `montarDevolucaoEFrete`, and a data handler that uses `cbTipoDevolucao` from the header. It also
// creates the pages on which `montarRetencoes` and `montarParcelamento` put their controls, so
// those two come after it.
void TFormCompras::montar() {
    SetName("FormCompras");
    SetCaption("Entradas/Compras");
    SetClientWidth(1120);
    SetClientHeight(640);
    montarCabecalho();
    montarValores();
    montarBotoes();
    montarPaginas();
    montarDevolucaoEFrete();
    montarItens();
    montarRetencoes();
    montarParcelamento();
    // The header's labels end with its boxes, so that it scrolls only when
    // the window is narrower than they are.
    for (int i = 0; i < SBEdicao->ControlCount(); ++i)
        if (auto* l = dynamic_cast<ui::TLabel*>(SBEdicao->Controls(i)); l && l->Left() + l->Width() > 966)
            l->SetWidth(966 - l->Left());
}

// The document: number, type, dates, model, series, number and the sender's
// control; the sender and the carrier; the emission (an order's situation in
// its place), the return kind of a returned sale, and the access key after
// them up to its buttons.
void TFormCompras::montarCabecalho() {
    // The rows start at 4, 48 and 92, with a list 16 below its label (label at 92, box at 108).
    // The rows end at 966: 894 + 72 for the control number, 738 + 228 for the carrier, 828 + 138
    // for the freight mode. `montar` cuts the labels at the same 966, so a control placed further
    // right needs that limit changed too.
    ui::TScrollBox* sb = SBEdicao;
    ui::TDBEdit* numero = CampoCadastro(*this, sb, "edNumPedido", "Pedido nº", "NUMPEDIDO", 8, 4, 64);
    numero->SetReadOnly(true);
    numero->SetColor(CorSomenteLeitura);
    // Binds a list to the entry's main row through `DSLocal`, so the header lists name only their
    // field and place.
    auto combo = [this, sb](const char* nome, const char* campo, int x, int y, int largura,
                            std::initializer_list<std::pair<const char*, const char*>> itens) {
        return lista(this, sb, &DSLocal, nome, campo, x, y, largura, itens);
    };
    // The label is "lb" plus the box's name without its two-letter prefix. `mostrar` relies on
    // this to hide a label together with its box, so both names change together.
    RotuloCadastro(*this, sb, "lbTipo", "Tipo de entrada", 80, 4);
    // What is stored is the two-letter code, and `AtualizarLayout` compares it with PC and DV. The
    // texts are this window's own and may differ from the registered names: RD reads "Retorno de
    // Devolução do Fornecedor" here and "Retorno de Devolução" in the table of types.
    cbTipo = combo("cbTipo", "TIPO", 80, 20, 170,
                   {{"Pedido de Compra", "PC"}, {"Compra", "CP"}, {"Compra para Consumo", "CM"},
                    {"Retorno de Devolução do Fornecedor", "RD"}, {"Entrada em Consignação", "EC"},
                    {"Compra Mercadoria Consignada", "CC"}, {"Entrada de Transferência", "ET"},
                    {"Retorno de Remessa a Vender", "RR"}, {"Devolução de Venda", "DV"},
                    {"Bonificação ou Brinde", "BB"}, {"Rascunho", "RA"}});
    // The dates as wide as a date, so that the model shows its whole name.
    edDataPedido = CampoCadastro(*this, sb, "edDataPedido", "Data do pedido", "DATAPEDIDO", 258, 4, 76);
    CampoCadastro(*this, sb, "edDataFatura", "Data de emissão", "DATAFATURA", 342, 4, 76);
    // The label of this box is found by name later and reads "Previsão" while the entry is an
    // order.
    CampoCadastro(*this, sb, "edDataEntrada", "Data de entrada", "DATAENTRADA", 426, 4, 76);
    FrameModeloDF = ui::Place<TFrameModeloDFLabelTop>(sb, this, "FrameModeloDF", 510, 5, 246, 37);
    FrameModeloDF->SetDataSource(&DSLocal);
    FrameModeloDF->SetCampo("MODELO");
    // The frame only reports the choice. `ModeloEscolhido` decides whether it goes into the entry
    // or is taken back.
    FrameModeloDF->SetOnAlterar([this](ui::TObject*) { ModeloEscolhido(); });
    CampoCadastro(*this, sb, "edSerie", "Série", "SERIE", 758, 4, 40);
    CampoCadastro(*this, sb, "edNotaFiscal", "Número", "NOTAFISCAL", 806, 4, 80);
    // Kept in a member so that `DSLocalDataChange` can disable it for an entry that another module
    // made.
    edNumCtrlForn = CampoCadastro(*this, sb, "edNumCtrlForn", "Controle", "NUMCTRLFORN", 894, 4, 72);

    FrameRemetente = QuadroLabelTop(this, sb, "FrameRemetente", 8, 48, 372);
    for (auto [nome, rotulo, c, x, w] :
         {std::tuple{"edCPFCNPJ", "CPF/CNPJ", "CPF_CNPJ", 388, 130}, std::tuple{"edCidade", "Cidade", "CIDADE", 526, 160},
          std::tuple{"edUF", "UF", "UF", 694, 36}}) {
        // These three describe the chosen sender, so they are shown from the entry's row and
        // changed only by choosing another sender.
        ui::TDBEdit* e = CampoCadastro(*this, sb, nome, rotulo, c, x, 48, w);
        e->SetReadOnly(true);
        e->SetColor(CorSomenteLeitura);
    }
    FrameTransportador = QuadroLabelTop(this, sb, "FrameTransportador", 738, 48, 228);

    // The emission (an order's situation in its place), the return kind of a
    // returned sale, and the access key after them up to its buttons.
    RotuloCadastro(*this, sb, "lbTipoNF", "Emissão", 8, 92);
    // The stored "1" is what `AtualizarLayout` and `AtualizaBotoes` test to tell a supplier's note
    // from an own one; the tax columns, the XML buttons and the note buttons depend on it.
    cbTipoNF = combo("cbTipoNF", "TIPO_NOTA_FISCAL", 8, 108, 110, {{"Própria", "0"}, {"Fornecedor", "1"}});
    RotuloCadastro(*this, sb, "lbSituacaoPedido", "Situação do pedido", 8, 92);
    // Lies exactly over `cbTipoNF`, at 8, 108 and 110 wide. `AtualizarLayout` shows one and hides
    // the other by the type PC. The situations are listed in reading order and not by number,
    // which is harmless because each text carries its own value.
    cbSituacaoPedido = combo("cbSituacaoPedido", "SITUACAO_PEDIDO", 8, 108, 110,
                             {{"Pendente", "0"}, {"Confirmado", "1"}, {"Despachado", "4"}, {"Encerrado", "2"},
                              {"Cancelado", "3"}});
    RotuloCadastro(*this, sb, "lbTipoDevolucao", "Tipo da devolução", 126, 92);
    cbTipoDevolucao = combo("cbTipoDevolucao", "TIPO_DEVOLUCAO", 126, 108, 100, {{"Desistência", "0"}, {"Devolução", "1"}});
    // Hidden until a row is there to decide; the first layout pass brings back whichever the entry
    // type needs.
    mostrar("cbSituacaoPedido", false);
    mostrar("cbTipoDevolucao", false);
    // The left edge and the width of 400 hold for an entry without a return kind;
    // `AtualizarLayout` works both out again from the neighbouring controls.
    edChaveDFe = CampoCadastro(*this, sb, "edChaveDFe", "Chave do DF-e", "CHAVE_DFE", 126, 92, 400);
    btnDownloadXML = botao(this, sb, "btnDownloadXML", "Baixar XML", 534, 107, 76);
    btnDownloadXML->SetHint("Fazer download do arquivo XML");
    btnDownloadXML->OnClick = [this](ui::TObject*) {
        TDMCompras* dm = DMCompras();
        // The import fills the entry, so it needs one in edit mode. The test repeats what the
        // button's enabled state already says, in case the click arrives by another path.
        if (!dm || !dm->EmEdicao()) return;
        dm->ImportarNFePorChave(dm->TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString());
        // Leaves the user on the items, whichever page was open before the import.
        tsItensParcelamento->SetActivePage(tsItens);
    };
    btnAbrirXML = botao(this, sb, "btnAbrirXML", "Abrir XML...", 616, 107, 76);
    btnAbrirXML->SetHint("Abrir arquivo XML");
    btnAbrirXML->OnClick = [this](ui::TObject*) { AbrirArquivoXML(); };
    CampoCadastro(*this, sb, "edLocalPagto", "Local de pagamento", "LOCALPAGTO", 700, 92, 120);
    // The freight mode of the note (the NF-e's modFrete): imported from it,
    // or chosen by whoever types the entry; none until then.
    RotuloCadastro(*this, sb, "lbModalidadeFrete", "Modalidade do frete", 828, 92);
    // The values are the digits that the texts begin with; 5 to 8 are not offered.
    cbModalidadeFrete = combo("cbModalidadeFrete", "MODALIDADE_FRETE", 828, 108, 138,
                              {{"0 - Remetente", "0"}, {"1 - Destinatário", "1"}, {"2 - Terceiros", "2"},
                               {"3 - Próprio remet.", "3"}, {"4 - Próprio dest.", "4"}, {"9 - Sem frete", "9"}});
}

// The values, each with whether it goes into the note total; the totals,
// the credit nature, the destination and the own note.
void TFormCompras::montarValores() {
    // Row and column positions here continue the header grid: values at 136, their check boxes at
    // 180, totals at 200.
    ui::TScrollBox* sb = SBEdicao;
    // One value of the row. The three fields of the check box are null together for a value that
    // has none, and `marca` is the one tested.
    struct Valor {
        const char* nome;
        const char* rotulo;
        const char* campo;
        const char* marca;
        const char* rotuloMarca;
        const char* campoMarca;
    };
    // Each value takes a step of 96: a box of 72, a gap of 1, the percent button of 21 and 2 to
    // spare. The tenth starts at 8 + 9 * 96 = 872 and its button ends at 966, the right edge of
    // the header, so an eleventh value does not fit in the row.
    int x = 8;
    for (const Valor& v :
         {Valor{"edDesconto", "Desconto R$", "DESCONTO", "ckDesconto", "+ Desconto", "AD_DSC_TNOTA"},
          Valor{"edFrete", "Frete R$", "FRETE", "ckFrete", "+ Frete", "AD_FRT_TNOTA"},
          Valor{"edSeguro", "Seguro R$", "SEGURO", "ckSeguro", "+ Seguro", "AD_SEG_TNOTA"},
          Valor{"edDespesas", "Despesas R$", "DESPESAS", "ckDespesas", "+ Despesas", "AD_DSP_TNOTA"},
          Valor{"edOutros", "Outros R$", "OUTROS", "ckOutros", "+ Outros", "AD_OUT_TNOTA"},
          Valor{"edValorICMS", "ICMS-ST R$", "VALOR_ICMS", "ckICMS", "+ ICMS-ST", "AD_ICM_TNOTA"},
          Valor{"edValorIPI", "IPI R$", "VALOR_IPI", "ckIPI", "+ IPI", "AD_IPI_TNOTA"},
          Valor{"edDesonICMS", "Deson. ICMS R$", "DESON_ICMS", "ckDeson", "+ Deson. ICMS", "AD_DESON_ICMS_TNOTA"},
          Valor{"edValorICMSDifal", "DIFAL R$", "VALOR_ICMS_DIFAL", nullptr, nullptr, nullptr},
          Valor{"edRetencao", "Retenção R$", "RETENCAO", nullptr, nullptr, nullptr}}) {
        // The percent button is placed from the finished box's position and name, so the box is
        // created first.
        ValorComPercentual(*CampoCadastro(*this, sb, v.nome, v.rotulo, v.campo, x, 136, 72));
        // (the last check box has the room of the values without one)
        if (v.marca)
            MarcaCadastro(*this, sb, v.marca, v.rotuloMarca, v.campoMarca, "S", "N", x, 180)
                ->SetWidth(std::string(v.campoMarca) == "AD_DESON_ICMS_TNOTA" ? 120 : 94);
        x += 96;
    }
    // The totals, the credit nature, the destination and the own note.
    for (auto [nome, rotulo, c, px, largura] : {std::tuple{"edSubtotal", "Sub-total R$", "SUBTOTAL", 8, 90},
                                                std::tuple{"edTotalNota", "Total nota R$", "TOTALNOTA", 104, 90},
                                                std::tuple{"edTotalGeral", "Total geral R$", "TOTALGERAL", 200, 90},
                                                std::tuple{"edTotalQtd", "Quant. total", "TOTAL_QTD", 296, 70}})
        somenteLeitura(CampoCadastro(*this, sb, nome, rotulo, c, px, 200, largura));
    RotuloCadastro(*this, sb, "lbNaturezaCredito", "Natureza do crédito", 374, 200);
    // Starts empty because the choices come from a table, and the module that reads it is reached
    // only in `FormCreate`.
    cbNaturezaCredito = lista(this, sb, &DSLocal, "cbNaturezaCredito", "NATUREZA_BC_CREDITO", 374, 216, 200, {});
    RotuloCadastro(*this, sb, "lbDestino", "Destino", 582, 200);
    CBDestino = ui::Place<ui::TDBComboBox>(sb, this, "CBDestino", 582, 216, 120, 21);
    CBDestino->SetDataSource(&DSLocal);
    CBDestino->SetDataField("DESTINO");
    // The destinations already used are asked for whenever the box gets the focus, so the list
    // does not depend on when the window was opened. The user can still rely on the field itself,
    // which is bound to the entry's row.
    CBDestino->OnEnter = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) d->CarregarValoresDistintos(*CBDestino, "COMPRAS", "DESTINO");
    };
    btnGerarNotaFiscal = botao(this, sb, "btnGerarNotaFiscal", "Gerar Nota Fiscal", 710, 215, 126);
    btnGerarNotaFiscal->OnClick = [this](ui::TObject*) {
        if (TDMCompras* dm = DMCompras()) dm->GerarNotaFiscal();
    };
    btnPesquisarNotaFiscal = botao(this, sb, "btnPesquisarNotaFiscal", "Atribuir Nota Fiscal", 842, 215, 124);
    btnPesquisarNotaFiscal->OnClick = [this](ui::TObject*) {
        if (TDMCompras* dm = DMCompras()) dm->VincularNotaFiscal();
    };
}

// The entry's own operations on the button bar (their windows come later)
// and the reports menu.
void TFormCompras::montarBotoes() {
    {
        // The buttons go below the base form's "Desistir" and take its left edge and width. They
        // are 25 high in steps of 30, so the four start at 40, 70, 100 and 130 below its top.
        int y = BtDesistir->Top() + 40;
        // The list carries the addresses of the members, so that the loop can store each new
        // button in its own variable.
        for (auto [b, nome, texto, dica] :
             {std::tuple{&btnRepasse, "btnRepasse", "Repasse", "Repasse"},
              std::tuple{&btnDevolucao, "btnDevolucao", "Devolução", "Gerar Devolução"},
              std::tuple{&btnTransferencia, "btnTransferencia", "Transferência", "Gerar Transferência"},
              std::tuple{&btnManifestarNFe, "btnManifestarNFe", "Manifestar \rNF-e",
                         "Abrir Manifestação do Destinatário da NF-e"}}) {
            *b = botao(this, PnBotoes, nome, texto, BtDesistir->Left(), y, BtDesistir->Width());
            (*b)->SetHint(dica);
            (*b)->OnClick = [](ui::TObject*) { ui::MessageDlg(NaoDisponivel, ui::mtInformation, ui::mbOK); };
            y += 30;
        }
        // The caption has a line break and needs two lines. It is the last of the column, so the
        // extra height pushes nothing down.
        btnManifestarNFe->SetHeight(40);
        // Replaces the default handler set in the loop. The operation runs inside `MostrandoErro`,
        // unlike the three below, which call the module directly.
        btnDevolucao->OnClick = [this](ui::TObject*) {
            if (TDMCompras* d = DMCompras()) MostrandoErro([d] { d->GerarDevolucaoFornecedor(); });
        };
        btnRepasse->OnClick = [this](ui::TObject*) {
            if (TDMCompras* dm = DMCompras()) dm->GerarRepasse();
        };
        btnTransferencia->OnClick = [this](ui::TObject*) {
            if (TDMCompras* dm = DMCompras()) dm->GerarTransferencia();
        };
        btnManifestarNFe->OnClick = [this](ui::TObject*) {
            if (TDMCompras* dm = DMCompras()) dm->AbrirManifestacaoDestinatario();
        };
    }
    for (auto [nome, texto] : {std::pair{"PedidodeCompra1", "&Pedido de compra"}, std::pair{"Listagem1", "&Listagem..."},
                               std::pair{"HistoricodePrecos1", "&Histórico de preços..."}}) {
        // Owned by the form and not by the menu alone, so that `Find` reaches the item by its
        // name.
        auto* item = new ui::TMenuItem(this);
        item->SetName(nome);
        item->SetCaption(texto);
        item->OnClick = [](ui::TObject*) { ui::MessageDlg(NaoDisponivel, ui::mtInformation, ui::mbOK); };
        MenuRelatorios->Items().Add(item);
    }
    // The result of `Find` is used without a test, because the loop above has just created an item
    // of that name. A new name there must be repeated here and in `AtualizaBotoes`, which looks up
    // two of these items again.
    Find<ui::TMenuItem>("PedidodeCompra1")->OnClick = [this](ui::TObject*) {
        if (TDMCompras* dm = DMCompras()) dm->ImprimirPedidoCompra();
    };
    Find<ui::TMenuItem>("Listagem1")->OnClick = [this](ui::TObject*) {
        if (TDMCompras* dm = DMCompras()) dm->ImprimirListagem();
    };
    // The price history of the entry's products, from its date to today.
    Find<ui::TMenuItem>("HistoricodePrecos1")->OnClick = [this](ui::TObject*) {
        TDMCompras* dm = DMCompras();
        // Without an open table and a current entry there is no order number to ask the history
        // for.
        if (!dm || !dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.IsEmpty()) return;
        AbrirHistoricoPrecosEntrada(dm->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger());
    };
}

// The pages of the import declaration and of the notes.
void TFormCompras::montarPaginas() {
    {
        tsDadosFiscais = new ui::TTabSheet(this);
        tsDadosFiscais->SetName("tsDadosFiscais");
        tsDadosFiscais->SetCaption("&2 Dados Fiscais");
        // Joining the page control puts the page after those already there, so the creation order
        // in this method gives the order 2, 3, 4 announced by the captions.
        tsDadosFiscais->SetPageControl(PCEdicao);
        FrameSintegraR50 = ui::Place<TframeSintegraR50>(tsDadosFiscais, this, "FrameSintegraR50", ui::alClient);
        // The frame has the buttons but does not know the purchases module, so the form supplies
        // their handlers here.
        FrameSintegraR50->btnRecalcular->OnClick = [this](ui::TObject*) {
            // The frame's progress bar is handed over so that the module can report on it without
            // knowing the window.
            if (TDMCompras* d = DMCompras()) d->RecalcularDadosFiscais(FrameSintegraR50->pbProgresso);
        };
        FrameSintegraR50->btnLimpar->OnClick = [this](ui::TObject*) {
            if (TDMCompras* d = DMCompras()) d->LimparDadosFiscais();
        };
    }
    {
        auto* importacao = new ui::TTabSheet(this);
        importacao->SetName("tsImportacao");
        importacao->SetCaption("&3 Importação");
        importacao->SetPageControl(PCEdicao);
        // One box of the declaration: its names, its field and its place. The boxes stand in three
        // rows, at 8, 52 and 96.
        struct CampoDI {
            const char* nome;
            const char* rotulo;
            const char* campo;
            int x, y, largura;
        };
        // These boxes are bound to `dsImportacao`, the declaration's own row, and not to the
        // entry's row as in the header. The source gets its dataset in `FormCreate`.
        for (const CampoDI& c :
             {CampoDI{"edNumeroDI", "Número da DI", "NUMERO", 8, 8, 110},
              CampoDI{"edDataDI", "Data da DI", "DATA_DI", 126, 8, 90},
              CampoDI{"edLocalDesembaraco", "Local do desembaraço", "LOCAL_DESEMBARACO", 224, 8, 300},
              CampoDI{"edUFDesembaraco", "UF", "UF_DESEMBARACO", 532, 8, 36},
              CampoDI{"edDataDesembaraco", "Data do desembaraço", "DATA_DESEMBARACO", 576, 8, 130},
              CampoDI{"edViaTransporte", "Via de transporte", "VIA_TRANSPORTE", 8, 52, 110},
              CampoDI{"edTipoIntermedio", "Tipo de intermédio", "TIPO_INTERMEDIO", 126, 52, 120},
              CampoDI{"edCNPJAdquirente", "CNPJ do adquirente", "CNPJ_ADQUIRENTE", 254, 52, 140},
              CampoDI{"edUFTerceiro", "UF do terceiro", "UF_TERCEIRO", 402, 52, 90},
              CampoDI{"edCodExportador", "Código do exportador", "COD_EXPORTADOR", 500, 52, 206},
              CampoDI{"edValorPISDI", "PIS R$", "VALOR_PIS", 8, 96, 110},
              CampoDI{"edValorCOFINSDI", "COFINS R$", "VALOR_COFINS", 126, 96, 120},
              CampoDI{"edValorAFRMM", "AFRMM R$", "VALOR_AFRMM", 254, 96, 140},
              CampoDI{"edAtoDrawback", "Ato de drawback", "NUM_ACDRAW", 402, 96, 130}})
            CampoCadastro(*this, importacao, c.nome, c.rotulo, &dsImportacao, c.campo, c.x, c.y, c.largura);
        btnAbrirImportacao = botao(this, importacao, "btnAbrirImportacao", "Abrir", 8, 148, 90);
        // The declaration is opened by the module; `AtualizaBotoes` enables this button only while
        // the entry is being edited.
        btnAbrirImportacao->OnClick = [this](ui::TObject*) {
            if (TDMCompras* d = DMCompras()) d->EditarImportacao();
        };
        auto* observacoes = new ui::TTabSheet(this);
        observacoes->SetName("tsObservacoes");
        observacoes->SetCaption("&4 Observações");
        observacoes->SetPageControl(PCEdicao);
        // The size of zero does not matter, since the alignment set next makes the box fill the
        // page.
        auto* memo = ui::Place<ui::TDBMemo>(observacoes, this, "mmObservacoes", 0, 0, 0, 0);
        memo->SetAlign(ui::alClient);
        memo->SetDataSource(&DSLocal);
        memo->SetDataField("OBSERVACOES");
    }
}

// The sales a returned-sale entry takes its items from, and the freight of a
// transport document, both under the header.
void TFormCompras::montarDevolucaoEFrete() {
    ui::TScrollBox* sb = SBEdicao;
    // Has the same corner as `pnlFrete`, 8 and 244. `AtualizarLayout` keeps them from showing
    // together: this panel needs a returned sale whose model is not a transport document.
    pnlDevolucaoVenda = ui::Place<ui::TPanel>(sb, this, "pnlDevolucaoVenda", 8, 244, 420, 29);
    pnlDevolucaoVenda->SetCaption("");
    pnlDevolucaoVenda->SetBevelOuter(ui::bvNone);
    pnlDevolucaoVenda->SetVisible(false);
    // The click passes on whether the search covers the sales to all customers, read from the
    // check box at that moment.
    botao(this, pnlDevolucaoVenda, "btnAdicionarDevolucao", "&Adicionar", 0, 2, 90)->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            DMCompras()->AdicionarItemDevolucao(chkTodosClientes->Checked());
            if (GrdDetalhe->CanFocus()) GrdDetalhe->SetFocus();
        });
    };
    chkTodosClientes = ui::Place<ui::TCheckBox>(pnlDevolucaoVenda, this, "chkTodosClientes", 100, 6, 300, 17,
                                                "Pesquisar vendas para todos os clientes");
    // The user's last choice of the search.
    chkTodosClientes->SetChecked(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("DMCompras", "DV_PesquisarTodos", false));

    // With a height of 82 it ends at 326, and `ajustarAlturaItens` makes the tabs below give way
    // while it is visible.
    pnlFrete = ui::Place<ui::TPanel>(sb, this, "pnlFrete", 8, 244, 958, 82);
    pnlFrete->SetCaption("");
    pnlFrete->SetBevelOuter(ui::bvNone);
    pnlFrete->SetVisible(false);
    RotuloCadastro(*this, pnlFrete, "lbNaturezaFrete", "Natureza do frete", 0, 0);
    auto* natureza = ui::Place<ui::TDBValueComboBox>(pnlFrete, this, "cbNaturezaFrete", 0, 16, 640, 21);
    // The pairs here are value first and text second, the reverse of what `lista` takes; the two
    // lines in the loop put them back in place.
    for (auto [valor, texto] :
         {std::pair{"0", "0 - Operações de vendas, com ônus suportado pelo estabelecimento vendedor"},
          std::pair{"1", "1 - Operações de vendas, com ônus suportado pelo adquirente"},
          std::pair{"2", "2 - Operações de compras (bens para revenda, matérias-prima e outros produtos, geradores de "
                         "crédito"},
          std::pair{"3", "3 - Operações de compras (bens para revenda, matérias-prima e outros produtos, não geradores "
                         "de crédito"},
          std::pair{"4", "4 - Transferência de produtos acabados entre estabelecimentos da pessoa jurídica"},
          std::pair{"5", "5 - Transferência de produtos em elaboração entre estabelecimentos da pessoa jurídica"},
          std::pair{"9", "9 - Outras"}}) {
        natureza->Items().Add(texto);
        natureza->Values().Add(valor);
    }
    // Bound to the freight's own row, so choosing a nature does not touch a field of the entry
    // itself.
    natureza->SetDataSource(&dsEntradaFrete);
    natureza->SetDataField("NATUREZA_FRETE");
    // The cities by name or state (a typed one searches), or through the search.
    for (auto [sufixo, rotulo, nomeCampo, uf, x] :
         {std::tuple{"Origem", "Cidade de origem", "NOME_CIDADE_ORIGEM", "UF_ORIGEM", 0},
          std::tuple{"Destino", "Cidade de destino", "NOME_CIDADE_DESTINO", "UF_DESTINO", 480}}) {
        const std::string s = sufixo;
        // The handler captures this flag, which is copied, to know later which of the two searches
        // it stands for.
        const bool origem = s == "Origem";
        // The button follows the city and the state: 300 for the name, 6 of gap, 36 for the state
        // and 4 more make 346. The same offsets serve both cities, at 0 and at 480.
        auto* botaoCidade = ui::Place<ui::TSpeedButton>(pnlFrete, this, "btnPesquisarCidade" + s, x + 346, 59, 23, 22);
        botaoCidade->Flat = true;
        botaoCidade->SetHint("Pesquisar (F5)");
        botaoCidade->ShowHint = true;
        ui::LoadStockGlyph(botaoCidade->Glyph(), "search");
        botaoCidade->OnClick = [this, origem](ui::TObject*) {
            if (TDMCompras* d = DMCompras()) {
                if (origem) d->PesquisarCidadeOrigem();
                else d->PesquisarCidadeDestino();
            }
        };
        (origem ? btnPesquisarCidadeOrigem : btnPesquisarCidadeDestino) = botaoCidade;
        // The suffix makes the names differ between the two cities, for instance
        // "edNomeCidadeOrigem" and "edNomeCidadeDestino".
        for (auto [nome, rotuloCampo, campoNome, px, largura] :
             {std::tuple{"edNomeCidade" + s, rotulo, nomeCampo, x, 300}, std::tuple{"edUF" + s, "UF", uf, x + 306, 36}}) {
            ui::TDBEdit* e = CampoCadastro(*this, pnlFrete, nome, rotuloCampo, &dsEntradaFrete, campoNome, px, 44, largura);
            // F5 works in the name and in the state box alike and goes through the button, so it
            // obeys the button's enabled state, which follows the edit mode.
            e->OnKeyDown = [botaoCidade](ui::TObject*, ui::TKey& k, ui::TShiftState) {
                if (k != ui::VK_F5) return;
                // Cleared before the button is tested, so F5 is used up even when the search is
                // disabled.
                k = 0;
                if (botaoCidade->Enabled()) botaoCidade->Click();
            };
        }
    }
}

namespace {
// The least width of an item column (the fitted width of an empty or short
// list never squeezes a column below what its kind of value needs): the
// description the widest.
int LarguraMinimaItem(const std::string& campo) {
    // Built on the first call and kept, since the function is called for every item column at each
    // adjustment.
    static const std::map<std::string, int> larguras = {
        {"ITEM", 34},          {"COD_ITEM", 90},   {"PEDIDO_NUMERO", 64}, {"PEDIDO_ITEM", 84},
        {"PRODUTO", 60},       {"REFERENCIA", 90}, {"CODIGO_BARRAS", 100}, {"DESCRICAO", 260},
        {"NCM", 70},           {"CEST", 60},       {"QUANT", 64},         {"UNIDADE", 44},
        {"FATOR_CONVERSAO", 50}, {"CST_ICMS", 64}, {"CFOP", 44},          {"ICMS", 50},
        {"IPI", 50},           {"PIS", 50},        {"COFINS", 56},        {"CEFEM_RETIDO", 50},
        {"NUMERO_ADICAO", 84}, {"ITEM_ADICAO", 90}, {"COD_FABRICANTE", 110}, {"DRAWBACK", 90}};
    const auto l = larguras.find(campo);
    // Columns not in the table, most of the money ones, get 80; VALOR_FRETE is an example.
    return l != larguras.end() ? l->second : 80;
}
}  // namespace

namespace {
// The instalments' columns with short titles and their least widths, so that
// the seven fit beside the instalment being typed.
struct TColunaParcela {
    const char* Campo;
    const char* Titulo;
    int Largura;
};
// The widths add up to 400 in a grid 422 wide, which leaves 22 for borders and a scroll bar.
// `AjustarColunas` uses them again as lower limits, so widening one here pushes the last columns
// out of view.
constexpr TColunaParcela ColunasParcela[] = {{"PARCELA", "Parc.", 36},      {"DESCRICAO_FP", "Forma", 78},
                                             {"NUMERO_DOC", "Nº doc.", 60},    {"DATAVENCTO", "Vencto.", 64},
                                             {"VALOR", "Valor R$", 54},       {"VALOR_RETENCAO", "Retenção", 54},
                                             {"VALOR_LIQUIDO", "Líquido R$", 54}};
}  // namespace

// Items, retentions and instalments in one place under the header: the
// tabs and the item grid with its menu and keys.
void TFormCompras::montarItens() {
    tsItensParcelamento = ui::Place<ui::TPageControl>(TSPrincipal, this, "tsItensParcelamento", 0, 250, 1120, 250);
    // Aligned to the bottom, the tabs take the page's width and keep only their height, and that
    // is what `ajustarAlturaItens` sets.
    tsItensParcelamento->SetAlign(ui::alBottom);
    // The page's own resize drives the height, so the split between header and items follows the
    // window.
    TSPrincipal->OnResize = [this](ui::TObject*) { ajustarAlturaItens(); };
    // Makes a page owned by the form and adds it behind the pages already there.
    auto pagina = [&](const char* nome, const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetName(nome);
        p->SetCaption(titulo);
        p->SetPageControl(tsItensParcelamento);
        return p;
    };
    tsItens = pagina("tsItens", "Itens");
    tsRetencoes = pagina("tsRetencoes", "Retenções");
    tsParcelamento = pagina("tsParcelamento", "Parcelamento");
    // The base form's detail grid fills this page.
    GrdDetalhe->SetParent(tsItens);
    GrdDetalhe->SetAlign(ui::alClient);
    // The columns are created once, in display order, with those that only some entries use among
    // them. Later code only shows or hides them, found by field name through `ColunaItem`, so a
    // column that depends on the type or the emission must be listed here first.
    for (const char* c :
         {"ITEM", "COD_ITEM", "PEDIDO_NUMERO", "PEDIDO_ITEM", "PRODUTO", "REFERENCIA", "CODIGO_BARRAS", "DESCRICAO",
          "NCM", "CEST", "QUANT", "UNIDADE", "FATOR_CONVERSAO", "VALORUNIT", "VALORTOTAL", "VDESCONTO", "VALOR_FRETE",
          "VALOR_SEGURO", "VALOR_DESPESAS", "VALOR_OUTROS", "VALOR_ICMS", "VALOR_ICMS_FCP", "VALOR_DESON_ICMS",
          "VALOR_ICMS_ST", "VALOR_ICMS_MONO_RETEN", "VALOR_ICMS_FCP_ST", "VALOR_IPI", "VALOR_ICMS_DIFAL", "CST_ICMS",
          "CFOP", "ICMS", "IPI", "PIS", "COFINS", "CEFEM_RETIDO", "NUMERO_ADICAO", "ITEM_ADICAO", "COD_FABRICANTE",
          "DESCONTO_ADICAO", "DRAWBACK"})
        GrdDetalhe->Columns().Add()->SetFieldName(c);
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        const std::string& n = col->FieldName();
        // The item number and the factor are not typed. The unit is not typed either, but it can
        // be changed through its button or F4, which call the module's conversion.
        col->ReadOnly = n == "ITEM" || n == "FATOR_CONVERSAO" || n == "UNIDADE";
        col->Color = col->ReadOnly ? CorSomenteLeitura : ui::clWhite;
        if (n == "NCM") col->Title.Caption = "NCM/SH";
        // One "Item" column: the others say whose item they are.
        if (n == "PEDIDO_ITEM") col->Title.Caption = "Item do pedido";
        if (n == "ITEM_ADICAO") col->Title.Caption = "Item da adição";
        // A starting width. `AjustarColunas` fits the columns to their contents later and uses the
        // same function so as not to go below it.
        col->SetWidth(LarguraMinimaItem(n));
        if (n == "CEFEM_RETIDO") col->Title.Caption = "Ret.";
        // Gives the read-only unit a button in its cell; the click arrives in `OnEditButtonClick`
        // just below.
        if (n == "UNIDADE") col->ButtonStyle = ui::TColumn::cbsEllipsis;
    }
    GrdDetalhe->OnEditButtonClick = [this](ui::TObject*) {
        TDMCompras* d = DMCompras();
        db::TField* f = GrdDetalhe->SelectedField();
        // The grid has one handler for the buttons of its cells, so the column is checked before
        // the conversion starts.
        if (d && f && f->FieldName() == "UNIDADE") d->ConverterUnidadeItem();
    };
    // A unit or factor to check, an NCM or CEST other than the product's: yellow.
    GrdDetalhe->OnGetCellColors = [this](ui::TObject*, ui::TColumn* Coluna, ui::TGridDrawState estado,
                                         ui::TColor& fundo, ui::TFont&) {
        TDMCompras* d = DMCompras();
        // A selected cell keeps the selection colour even if its value is to be checked. With no
        // open row there is nothing to compare.
        if (!d || !Coluna || (estado & ui::gdSelected) || !d->TabelaDetalhe.Active() || d->TabelaDetalhe.IsEmpty())
            return;
        const std::string& n = Coluna->FieldName();
        // This runs for each cell that is drawn, but it asks the module only for the three columns
        // that can turn yellow.
        if ((n == "UNIDADE" && d->UnidadeDivergente()) ||
            ((n == "NCM" || n == "CEST") && d->CampoDifereDoProduto(n)))
            fundo = ui::clYellow;
    };
    auto* separador = new ui::TMenuItem(this);
    separador->SetName("N5");
    separador->SetCaption("-");
    MenuGrid->Items().Add(separador);
    auto* removerVinculo = new ui::TMenuItem(this);
    removerVinculo->SetName("Removervinculo1");
    removerVinculo->SetCaption("Remover &vínculo");
    // The module decides what the removal does; whether the item may be chosen is kept up to date
    // by the data handler below.
    removerVinculo->OnClick = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) d->RemoverVinculo();
    };
    MenuGrid->Items().Add(removerVinculo);
    // The link of a supplier's code goes only from an item that has one; the
    // return kind is chosen before the first item.
    DsDetalhe.OnDataChange = [this, removerVinculo](db::TDataSource&, db::TField*) {
        TDMCompras* d = DMCompras();
        // Everything needed to read the item's fields is tested first, so the next statement can
        // use them without a test of its own.
        const bool item = d && d->EmEdicao() && d->TabelaDetalhe.Active() && !d->TabelaDetalhe.IsEmpty();
        // A link has two ends: both the supplier's code and the product must be filled, with
        // blanks counting as empty.
        removerVinculo->SetEnabled(item && !aparar(d->TabelaDetalhe.FieldByName("COD_ITEM")->AsString()).empty() &&
                                   !aparar(d->TabelaDetalhe.FieldByName("PRODUTO")->AsString()).empty());
        // The same rule stands in `DSLocalDataChange`. It is needed here too because adding or
        // deleting an item changes `NovaEntradaSemItens` without a change in the entry's row.
        if (d && d->TabelaPrincipal.Active())
            cbTipoDevolucao->SetEnabled(d->SemOrigem() && cbTipoDevolucao->Visible() && d->NovaEntradaSemItens());
    };
    auto* limpar = new ui::TMenuItem(this);
    limpar->SetName("Limpardadosfiscais1");
    limpar->SetCaption("Limpar dados fiscais do item...");
    limpar->OnClick = [this](ui::TObject*) {
        TDMCompras* d = DMCompras();
        // The menu can be opened over an empty grid, and the question below quotes the current
        // item.
        if (!d || !d->TabelaDetalhe.Active() || d->TabelaDetalhe.IsEmpty()) return;
        const std::string texto =
            "ATENÇÃO!\r\n\r\nOs dados fiscais relacionados ao item \"" +
            d->TabelaDetalhe.FieldByName("PRODUTO")->AsString() + " - " +
            d->TabelaDetalhe.FieldByName("DESCRICAO")->AsString() +
            "\", importados do XML da nota, serão removidos.\r\nEsta operação é IRREVERSÍVEL!\r\n\r\nDeseja continuar?";
        // Only an explicit yes clears the data; closing the question or answering no leaves the
        // item as it is.
        if (ui::MessageDlg(texto, ui::mtWarning, ui::mbYesNo, ui::mbNo) == ui::mrYes) d->LimparTributacaoItem();
    };
    MenuGrid->Items().Add(limpar);
    // The helpers tell whether they used the key. If so it is cleared and the grid does not act on
    // it as well; if not, the grid handles it as usual.
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        db::TField* f = GrdDetalhe->SelectedField();
        if (k == ui::VK_F4 && f && TeclaF4Item(f->FieldName())) k = 0;
        if ((k == ui::VK_F5 || k == ui::VK_F6) && f && TeclaProdutoItem(k, f->FieldName())) k = 0;
    };
}

// The retentions: FUNRURAL and ISSQN, then the federal ones in their group.
void TFormCompras::montarRetencoes() {
    // The panel groups the retentions on their page; its boxes are bound to `dsRetencao`, a row of
    // its own beside the entry.
    pnlRetencao = ui::Place<ui::TPanel>(tsRetencoes, this, "pnlRetencao", 0, 0, 680, 136);
    pnlRetencao->SetCaption("");
    pnlRetencao->SetBevelOuter(ui::bvNone);
    // Makes one line of label and box. The names are built from `nome`, so "INSS" gives "lbINSS"
    // and "edINSS", and from the latter the percent button gets "btPercentualINSS".
    auto retencao = [this](ui::TWinControl* pai, const char* nome, const char* rotulo, const char* nomeCampo, int x,
                           int y, int larguraRotulo) {
        // The label is 4 narrower than the room given to it, which keeps it off the box, and 3
        // lower so that the texts line up.
        RotuloCadastro(*this, pai, std::string("lb") + nome, rotulo, x, y + 3)->SetWidth(larguraRotulo - 4);
        auto* e = ui::Place<ui::TDBEdit>(pai, this, std::string("ed") + nome, x + larguraRotulo, y, 90, 21);
        e->SetDataSource(&dsRetencao);
        e->SetDataField(nomeCampo);
        // Gives the retentions the same percentage of the sub-total as the header values. Their
        // table may have no row yet, a case `CalcularPercentualSubtotal` deals with.
        ValorComPercentual(*e);
    };
    retencao(pnlRetencao, "Funrural", "FUNRURAL R$:", "VALOR_FUNRURAL", 8, 12, 88);
    retencao(pnlRetencao, "ISSQN", "ISSQN R$:", "VALOR_ISSQN", 8, 40, 88);
    auto* federais =
        ui::Place<ui::TGroupBox>(pnlRetencao, this, "gbRetencoesFederais", 230, 4, 440, 108, "Retenções federais");
    int rx = 0;
    for (auto [nome, rotulo, nomeCampo] :
         {std::tuple{"INSS", "INSS R$:", "VALOR_INSS"}, std::tuple{"IR", "IR R$:", "VALOR_IR"},
          std::tuple{"CSLL", "CSLL R$:", "VALOR_CSLL"}, std::tuple{"PIS", "PIS R$:", "VALOR_PIS"},
          std::tuple{"COFINS", "COFINS R$:", "VALOR_COFINS"}, std::tuple{"Outras", "Outras R$:", "VALOR_OUTRAS"}}) {
        // Two columns 214 apart and rows 28 apart, filled left to right. CSLL is the third, with
        // `rx` 2: column 0 and row 1, so x is 12 and y is 34. Outras, with `rx` 5, lands at 226
        // and 62.
        retencao(federais, nome, rotulo, nomeCampo, 12 + (rx % 2) * 214, 6 + (rx / 2) * 28, 72);
        ++rx;
    }
}

// The instalments: the group "Parcela" on the current one, its buttons and
// the grid of all.
void TFormCompras::montarParcelamento() {
    gbParcela = ui::Place<ui::TGroupBox>(tsParcelamento, this, "gbParcela", 4, 2, 560, 216, "Parcela");
    RotuloCadastro(*this, gbParcela, "lbTipoParcela", "Tipo", 8, 16);
    // The stored "0" is a payment at once and "1" one on term; `dsParcelamentoDataChange` chooses
    // the visible frames by it.
    cbTipoParcela =
        lista(this, gbParcela, &dsParcelamento, "cbTipoParcela", "TIPO", 8, 32, 84, {{"À Vista", "0"}, {"A Prazo", "1"}});
    // The kind is shown but not chosen in this box, so it is dressed like the other read-only
    // controls.
    cbTipoParcela->SetReadOnly(true);
    cbTipoParcela->SetColor(CorSomenteLeitura);
    cbTipoParcela->TabStop = false;
    somenteLeitura(CampoCadastro(*this, gbParcela, "edParcela", "Parcela", &dsParcelamento, "PARCELA", 98, 16, 44));
    CampoCadastro(*this, gbParcela, "edDataVencto", "Vencimento", &dsParcelamento, "DATAVENCTO", 148, 16, 86);
    // Looked up once and kept, because its caption changes with the instalment's kind.
    lbDataVencto = Find<ui::TLabel>("lbDataVencto");
    CampoCadastro(*this, gbParcela, "edValorParcela", "Valor R$", &dsParcelamento, "VALOR", 240, 16, 90);
    CampoCadastro(*this, gbParcela, "edNumeroDoc", "Nº Documento", &dsParcelamento, "NUMERO_DOC", 336, 16, 216);
    // Kept in a member because the instalment buttons bring the focus back here for the next
    // entry.
    FrameFormaPagto = QuadroLabelTop(this, gbParcela, "FrameFormaPagto", 8, 58, 270);
    FrameCCusto = QuadroLabelTop(this, gbParcela, "FrameCCusto", 284, 58, 268);
    // The two boxes are created without a parent or a place; `MontarCaixasDespesaGrupo` receives
    // them with the group box and the area they are to share.
    cbDespesa = new ui::TDBComboBox(this);
    cbDespesa->SetName("cbDespesa");
    cbGrupo = new ui::TDBComboBox(this);
    cbGrupo->SetName("cbGrupo");
    // The result describes the pair of boxes and is needed again: `FormCreate` and `FormClose`
    // read and write its proportion, and `FormActivate` prepares it.
    FDespesaGrupo =
        MontarCaixasDespesaGrupo(this, gbParcela, cbDespesa, cbGrupo, "pnDespesaGrupo", "Despesa", 8, 100, 544, "DespesaRW");
    for (auto [caixa, campoCaixa] : {std::pair{cbDespesa, "DESPESA"}, std::pair{cbGrupo, "GRUPO"}}) {
        caixa->SetDataSource(&dsParcelamento);
        caixa->SetDataField(campoCaixa);
        // The box is captured as a pointer by value, so each handler keeps its own box after the
        // loop variable is gone.
        caixa->OnKeyDown = [this, caixa](ui::TObject*, ui::TKey& k, ui::TShiftState) { TeclaDespesaGrupo(*caixa, k); };
        // Typed text: dropping the list down starts editing the instalment.
        caixa->OnDropDown = [this, caixa](ui::TObject*) {
            TDMCompras* d = DMCompras();
            // Only the free-text style needs this. If an instalment is already being edited it is
            // left alone, so a drop-down does not start a second edit.
            if (d && caixa->Style() == ui::csDropDown && !db::InEditModes(d->dstParcelamento.State())) d->EditarParcelas();
        };
    }
    // The account and the responsible for a payment made at once, the
    // creditor for one on term (in the same place).
    FrameConta = QuadroLabelTop(this, gbParcela, "FrameConta", 8, 142, 270);
    FrameResponsavel = QuadroLabelTop(this, gbParcela, "FrameResponsavel", 284, 142, 268);
    FrameConvenio = QuadroLabelTop(this, gbParcela, "FrameConvenio", 8, 142, 544);
    // Until an instalment says otherwise, one paid at once.
    FrameConvenio->SetVisible(false);
    btnIncluirParcela = botao(this, tsParcelamento, "btnIncluirParcela", "Incluir parcela", 570, 4, 104);
    // A new instalment is started and the focus goes to the payment method, the first thing to
    // choose for it.
    btnIncluirParcela->OnClick = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) d->NovaParcela();
        FrameFormaPagto->SetFocus();
    };
    btnRemoverParcela = botao(this, tsParcelamento, "btnRemoverParcela", "Remover parcela", 678, 4, 104);
    btnRemoverParcela->OnClick = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) d->ExcluirParcela();
    };
    btnConfirmarParcela = botao(this, tsParcelamento, "btnConfirmarParcela", "Confirmar", 570, 33, 104);
    // Confirming also starts the next instalment, so several can be typed in a row. Posting comes
    // first, so that the new row does not meet one still open.
    btnConfirmarParcela->OnClick = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) {
            d->PostarParcela();
            d->NovaParcela();
        }
        FrameFormaPagto->SetFocus();
    };
    btnCancelarParcela = botao(this, tsParcelamento, "btnCancelarParcela", "Cancelar alterações", 678, 33, 130);
    btnCancelarParcela->OnClick = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) {
            d->CancelarParcela();
            // If the cancelled instalment was the only one, nothing is left for the group to show,
            // so a fresh one is started. With others in the list the current one stays.
            if (d->dstParcelamento.Active() && d->dstParcelamento.IsEmpty()) d->NovaParcela();
        }
        FrameFormaPagto->SetFocus();
    };
    btnParcelar = botao(this, tsParcelamento, "btnParcelar", "Parcelar", 786, 4, 100);
    // Unlike the other buttons this one does not move the focus; the module handles the whole
    // operation.
    btnParcelar->OnClick = [this](ui::TObject*) {
        if (TDMCompras* d = DMCompras()) d->Parcelar();
    };
    grdParcelamento = ui::Place<ui::TDBGrid>(tsParcelamento, this, "grdParcelamento", 570, 64, 422, 152);
    grdParcelamento->SetDataSource(&dsParcelamento);
    // The grid serves to look and to choose a row: in-place editing is taken out and the row is
    // selected as a whole. The values are typed in the group beside it.
    grdParcelamento->SetOptions((grdParcelamento->Options() & ~ui::dgEditing) | ui::dgRowSelect);
    grdParcelamento->SetReadOnly(true);
    for (const TColunaParcela& c : ColunasParcela) {
        ui::TColumn* col = grdParcelamento->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }
    navParcelamento = ui::Place<ui::TDBNavigator>(tsParcelamento, this, "navParcelamento", 816, 34, 120, 24);
    // Only the four moves are offered. Inserting, deleting and posting go through the buttons
    // above, which apply the module's rules and the enabling of `parcelaAlterada`.
    navParcelamento->SetVisibleButtons((1u << ui::nbFirst) | (1u << ui::nbPrior) | (1u << ui::nbNext) | (1u << ui::nbLast));
    navParcelamento->SetDataSource(&dsParcelamento);
    // The frames follow each change of row or field, while the buttons depend on the editing state
    // and so hang on the state event.
    dsParcelamento.OnDataChange = [this](db::TDataSource&, db::TField* campo) { dsParcelamentoDataChange(campo); };
    dsParcelamento.OnStateChange = [this](db::TDataSource&) { parcelaAlterada(); };
    // Done last, when the three pages exist, so that the window opens on the items.
    tsItensParcelamento->SetActivePage(tsItens);
}

void TFormCompras::FormCreate(ui::TObject* Sender) {
    // The base comes first; the module is asked for only after it has run.
    TFormMCadastro1xN::FormCreate(Sender);
    if (TDMCompras* dm = DMCompras()) {
        // Until these assignments the boxes built by `montar` have no data behind them. The
        // datasets belong to the module, and the form only points its sources at them.
        dsParcelamento.SetDataSet(&dm->dstParcelamento);
        dsRetencao.SetDataSet(&dm->dstRetencao);
        dsEntradaFrete.SetDataSet(&dm->dstEntradaFrete);
        dsImportacao.SetDataSet(&dm->dstImportacao);
        // A part of the purchases module with the fiscal tables. The `OnEnter` handler below keeps
        // a reference to it, so the module has to live as long as the frame can be entered.
        TDMSintegraR50& r50 = dm->SintegraR50();
        FrameSintegraR50->dsSintegraR50M.SetDataSet(&r50.dstR50M);
        FrameSintegraR50->dsSintegraR50D.SetDataSet(&r50.dstR50D);
        FrameSintegraR50->dsSintegraR54.SetDataSet(&r50.dstR54);
        FrameSintegraR50->dsObservacoes.SetDataSet(&r50.dstObservacoes);
        FrameSintegraR50->dsListaObservacoes.SetDataSet(&r50.qyObservacoes);
        FrameSintegraR50->dsAjustesBenInc.SetDataSet(&r50.dstAjustesBenInc);
        FrameSintegraR50->dsClasseConsumo.SetDataSet(&r50.qryClasseConsumo);
        FrameSintegraR50->dsGrupoTensaoEnergia.SetDataSet(&r50.qryGrupoTensao);
        FrameSintegraR50->dsTipoAssinanteComunicacao.SetDataSet(&r50.qryTipoAssinante);
        // The adjustment codes valid at the entry date, offered as the grid is entered.
        FrameSintegraR50->grdAjustes->OnEnter = [this, &r50](ui::TObject*) {
            // The code is taken to be the grid's first column, so that order must be kept in the
            // frame.
            ui::TColumn* codigo = FrameSintegraR50->grdAjustes->Columns()[0];
            // Emptied first, since the handler runs again each time the grid is entered and would
            // otherwise repeat the codes.
            codigo->PickList.Clear();
            codigo->PickList.AddStrings(*r50.ListarAjustes());
        };
        // The credit natures as the table lists them, after an empty one.
        cbNaturezaCredito->Items().Clear();
        // Texts and codes come from two separate lists and are matched by position, so the module
        // must give both in the same order and with the same length.
        cbNaturezaCredito->Items().AddStrings(*dm->ListaNaturezasCredito());
        cbNaturezaCredito->Values().Clear();
        cbNaturezaCredito->Values().AddStrings(*dm->ListaCodigosNaturezaCredito());
        // Items are identified by one of code, reference or barcode.
        const std::string id = dm->Parametros().GetParametro("IDPROCOMPRA");
        // An empty parameter counts as 'C'. Only the first letter is looked at: 'R' shows the
        // reference, 'B' the barcode, and anything else the product code, so one identifying
        // column is visible.
        const char modo = id.empty() ? 'C' : id[0];
        if (ui::TColumn* c = ColunaItem("PRODUTO")) c->SetVisible(modo != 'R' && modo != 'B');
        if (ui::TColumn* c = ColunaItem("REFERENCIA")) c->SetVisible(modo == 'R');
        if (ui::TColumn* c = ColunaItem("CODIGO_BARRAS")) c->SetVisible(modo == 'B');
    }
    // The ICMS situation offered by origin and code, with its description.
    if (ui::TColumn* c = ColunaItem("CST_ICMS")) {
        // Cleared before it is filled, so that the choices appear once however often this runs.
        c->PickList.Clear();
        c->PickList.AddStrings(*ListaCSTICMS());
    }
    // The look-ups: caption, data source, key and name, the search (F5) and
    // the register F6 opens.
    auto pesquisa = [this](void (TFormCompras::*p)(ui::TObject*)) {
        // Turns a member function into the plain handler that the frames take, with the form bound
        // to it.
        return [this, p](ui::TObject* s) { (this->*p)(s); };
    };
    // Found once and used for the three look-ups that name a person: sender, responsible and
    // creditor.
    const TFormRelacionado pessoas = ClasseFormDoMenu("Pessoas1");
    FrameRemetente->Inicializar("Remetente", &DSLocal, "FORNECEDOR", "NOME_FORNECEDOR",
                                pesquisa(&TFormCompras::PesquisarFornecedores), pessoas);
    // No register is passed here, unlike the sender's look-up above.
    FrameTransportador->Inicializar("Transportador", &DSLocal, "TRANSPORTADOR", "NOME_TRANSPORTADOR",
                                    pesquisa(&TFormCompras::PesquisarTransportadores));
    FrameFormaPagto->Inicializar("Forma de pagto.", &dsParcelamento, "FORMA_PAGAMENTO", "DESCRICAO_FP",
                                 pesquisa(&TFormCompras::PesquisarFormaPagamento), ClasseFormFormaPagamento());
    // The account is typed by its number (its code stays in the row).
    FrameConta->Inicializar("Conta", &dsParcelamento, "NUMERO_CONTA", "DESCRICAO_CONTA",
                            pesquisa(&TFormCompras::PesquisarConta), ClasseFormDoMenu("ContasBancrias1"));
    FrameResponsavel->Inicializar("Responsável", &dsParcelamento, "RESPONSAVEL", "NOME_RESPONSAVEL",
                                  pesquisa(&TFormCompras::PesquisarResponsavel), pessoas);
    FrameConvenio->Inicializar("Destinatário", &dsParcelamento, "CONVENIO", "NOME_CONVENIO",
                               pesquisa(&TFormCompras::PesquisarConvenio), pessoas);
    FrameCCusto->Inicializar("Centro de Custo", &dsParcelamento, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
                             pesquisa(&TFormCompras::PesquisarCCusto), ClasseFormDoMenu("CentrosdeCusto1"));
    // The names of the method and the account are only shown. They follow the code, which is typed
    // or found through the search.
    for (TframeEdicaoCampoEstrangeiroLabelTop* f : {FrameFormaPagto, FrameConta}) {
        f->edNome->SetReadOnly(true);
        f->edNome->SetColor(ui::clBtnFace);
        f->edNome->TabStop = false;
    }
    FrameConta->edCodigo->SetWidth(80);
    // The frame's name box follows its wider code.
    FrameConta->edNome->SetBounds(84, FrameConta->edNome->Top(), FrameConta->edNome->Width() - 28,
                                  FrameConta->edNome->Height());
    // Only a master user may change the responsible. `FormActivate` applies the same rule again.
    FrameResponsavel->SetEnabled(Usuario.Master != 0);
    // The key must be the one `FormClose` writes under, or the saved proportion is not found.
    FDespesaGrupo.LerProporcao("FormCompras");
    // Comes after the sources have their datasets, because a grid without one is left out of the
    // fitting.
    AjustarColunas();
}

void TFormCompras::FormActivate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormActivate(Sender);
    TDMCompras* dm = DMCompras();
    if (!dm) return;
    // The parameter is read at each activation, so a change to it reaches a window that is already
    // open.
    PrepararCaixasDespesaGrupo(FDespesaGrupo, dm->Parametros().GetPermitirEdicaoDespesaGrupo(), dm->FBancoDados);
    FrameResponsavel->SetEnabled(Usuario.Master != 0);
}

void TFormCompras::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // Written before the base class goes on with the closing.
    FDespesaGrupo.GravarProporcao("FormCompras");
    TFormMCadastro1xN::FormClose(Sender, Action);
}

// This and the next six are what `FormCreate` gives the look-up frames for their search. They only
// pass the request to the module, which puts the choice into the row; the row's change then
// refreshes the frame.
void TFormCompras::PesquisarFornecedores(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarFornecedor();
}
void TFormCompras::PesquisarTransportadores(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarTransportador();
}
void TFormCompras::PesquisarFormaPagamento(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarFormaPagamento();
}
void TFormCompras::PesquisarConta(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarConta();
}
void TFormCompras::PesquisarResponsavel(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarResponsavel();
}
void TFormCompras::PesquisarConvenio(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarConvenio();
}
void TFormCompras::PesquisarCCusto(ui::TObject*) {
    if (TDMCompras* d = DMCompras()) d->PesquisarCentroCusto();
}

// A null `Field` means that the row as a whole changed, as on opening or moving, and then each
// block runs. With a field only the blocks that depend on it run, so typing a value does not
// rebuild the lists.
void TFormCompras::dsParcelamentoDataChange(db::TField* Field) {
    TDMCompras* dm = DMCompras();
    if (!dm || !dm->dstParcelamento.Active()) return;
    db::TDataSet& p = dm->dstParcelamento;
    const std::string nome = Field ? Field->FieldName() : std::string();
    // Paid at once: from an account, by a responsible; on term: to a creditor.
    if (!Field || nome == "TIPO") {
        // TIPO 0 shows account and responsible with the label "Data pagto."; any other value shows
        // the creditor with "Vencimento". Both sets share one place, so the three calls below must
        // stay opposite.
        const bool aVista = p.FieldByName("TIPO")->AsInteger() == 0;
        FrameConta->SetVisible(aVista);
        FrameResponsavel->SetVisible(aVista);
        FrameConvenio->SetVisible(!aVista);
        lbDataVencto->SetCaption(aVista ? "Data pagto." : "Vencimento");
    }
    // The creditor is chosen only for an agreement's method (else it is the sender).
    if (!Field || nome == "TIPO_CONVENIO") {
        // Any TIPO_CONVENIO other than 0 opens the creditor for choosing.
        const bool convenio = p.FieldByName("TIPO_CONVENIO")->AsInteger() != 0;
        // The parts are switched one by one, so the frame itself stays enabled and visible and
        // still shows who the creditor is.
        for (ui::TControl* c : {static_cast<ui::TControl*>(FrameConvenio->lbCaption),
                                static_cast<ui::TControl*>(FrameConvenio->edCodigo),
                                static_cast<ui::TControl*>(FrameConvenio->edNome),
                                static_cast<ui::TControl*>(FrameConvenio->btnPesquisar)})
            c->SetEnabled(convenio);
    }
    if (!Field || nome == "CENTRO_CUSTO" || nome == "GRUPO")
        AtualizarListasDespesaGrupo(*cbDespesa, *cbGrupo, Field, dm->FBancoDados);
}

// F6 opens the register of the box it is pressed in; other keys go on to the box untouched.
void TFormCompras::TeclaDespesaGrupo(ui::TComboBox& Caixa, ui::TKey& Key) {
    if (Key != ui::VK_F6) return;
    Key = 0;
    // One handler serves both boxes, and the address of the box tells which of them it was.
    const bool despesa = &Caixa == cbDespesa;
    const TFormRelacionado cadastro = ClasseFormDoMenu(despesa ? "Despesas1" : "GruposdeDespesas1");
    // Without a register class for the menu item there is nothing to open; the key has been used
    // up all the same.
    if (!cadastro) return;
    // The values are loaded again after this call, so that a name added in the register can be
    // offered at once.
    AbrirFormCadastro(cadastro.Classe, nullptr, true, false, true);
    if (TDMCompras* d = DMCompras())
        d->CarregarValoresDistintos(Caixa, despesa ? "DESPESA" : "GRUPO", despesa ? "DESPESA" : "GRUPO");
}

// Puts a percent button beside a value box and gives the box F4 for the same calculation. The
// box's own `OnKeyDown` is replaced, so a box that needs other keys must handle F4 itself.
void TFormCompras::ValorComPercentual(ui::TDBEdit& Edit) {
    // The name drops the box's two-letter prefix: "edFrete" gives "btPercentualFrete". `mostrar`
    // builds the same name to hide the button with its box.
    auto* b = ui::Place<ui::TSpeedButton>(Edit.Parent(), this, "btPercentual" + Edit.Name().substr(2),
                                          Edit.Left() + Edit.Width() + 1, Edit.Top(), 21, Edit.Height(), "%");
    b->SetHint("Calcular percentual (F4)");
    b->ShowHint = true;
    // The box is held by reference. Box and button are owned by the same form, so the reference
    // holds while the button can be clicked.
    b->OnClick = [this, &Edit](ui::TObject*) { CalcularPercentualSubtotal(Edit); };
    Edit.OnKeyDown = [this, &Edit](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key != ui::VK_F4) return;
        Key = 0;
        CalcularPercentualSubtotal(Edit);
    };
}

void TFormCompras::CalcularPercentualSubtotal(ui::TDBEdit& Edit) {
    TDMCompras* dm = DMCompras();
    // The dataset comes from the box and not from the form, so the same method serves the header
    // values and the retentions. A box without a source, an open dataset or a field is left alone.
    db::TDataSet* d = Edit.DataSource() ? Edit.DataSource()->DataSet() : nullptr;
    if (!dm || !dm->EmEdicao() || !d || !d->Active() || Edit.DataField().empty()) return;
    double percentual = 0;
    // If no percentage is given the field keeps its value, and no row is opened for editing.
    if (!CalcularPercentual(percentual)) return;
    // Worked out before the row is opened, on the module's own sub-total; the box only receives
    // the result.
    const rtl::Currency valor = dm->PercentualSubtotal(percentual);
    // The header row is normally in edit mode by now, but the retentions are a table of their own:
    // an empty one gets its first row, one with a row has it put in edit mode. The assignment
    // below needs one or the other.
    if (!db::InEditModes(d->State())) {
        if (d->IsEmpty()) d->Append();
        else d->Edit();
    }
    d->FieldByName(Edit.DataField())->SetAsCurrency(valor);
}

// Receives the choice made in the model frame and either stores it or takes it back.
void TFormCompras::ModeloEscolhido() {
    TDMCompras* dm = DMCompras();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    db::TField* modelo = dm->TabelaPrincipal.FieldByName("MODELO");
    // Browsing: the choice is not taken, the list shows the entry's model again.
    if (!dm->EmEdicao()) {
        // The frame has already changed its display, so it is given the stored model again. Blanks
        // are cut because the frame compares plain codes.
        FrameModeloDF->SetModelo(aparar(modelo->AsString()));
        return;
    }
    // Into the entry at once: the layout follows the field.
    const std::string escolhido = FrameModeloDF->GetModelo();
    // Written only if it differs. The assignment raises the data event that leads to
    // `AtualizarLayout`, so an equal value would rearrange the window for nothing.
    if (aparar(modelo->AsString()) != escolhido) modelo->SetAsString(escolhido);
}

// Null when the grid has no column for the field, so callers test before using it. The columns are
// searched in turn, which also works after the user has moved them.
ui::TColumn* TFormCompras::ColunaItem(const std::string& Campo) const {
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i)
        if (GrdDetalhe->Columns()[i]->FieldName() == Campo) return GrdDetalhe->Columns()[i];
    return nullptr;
}

// Shows or hides a control with what belongs to it. "edValorICMS" also covers "lbValorICMS" and
// "btPercentualValorICMS"; names that do not exist are passed over, so it serves lists and check
// boxes too. It depends on the two-letter prefix.
void TFormCompras::mostrar(const char* Nome, bool Visivel) {
    const std::string resto = std::string(Nome).substr(2);
    for (const std::string& n : {std::string(Nome), "lb" + resto, "btPercentual" + resto})
        if (auto* c = Find<ui::TControl>(n)) c->SetVisible(Visivel);
}

// Arranges the window for the current entry. A null field means a new row and runs the three
// blocks; a changed field runs only the block that depends on it. `DSLocalDataChange` calls it for
// each change, so a rule based on a further field needs that field in its block's condition.
void TFormCompras::AtualizarLayout(db::TField* Campo) {
    TDMCompras* dm = DMCompras();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    db::TDataSet& t = dm->TabelaPrincipal;
    const std::string nome = Campo ? Campo->FieldName() : std::string();
    // A column that is missing from the grid is ignored.
    auto coluna = [this](const char* c, bool v) {
        if (ui::TColumn* col = ColunaItem(c)) col->SetVisible(v);
    };
    const std::string tipo = t.FieldByName("TIPO")->AsString();
    // By the entry type and the model: an order has no document but a situation.
    if (!Campo || nome == "TIPO" || nome == "MODELO") {
        // "PC" is an order, which has no document yet: number, series, dates of issue, key and
        // emission disappear, and the situation takes the emission's place.
        const bool pedido = tipo == "PC";
        for (const char* c : {"edNotaFiscal", "edSerie", "edDataFatura", "edChaveDFe", "cbTipoNF"}) mostrar(c, !pedido);
        // These have no label or percent button named after them, so they are switched directly
        // and not through `mostrar`.
        for (ui::TControl* c :
             {static_cast<ui::TControl*>(FrameModeloDF), static_cast<ui::TControl*>(btnGerarNotaFiscal),
              static_cast<ui::TControl*>(btnPesquisarNotaFiscal), static_cast<ui::TControl*>(btnAbrirXML),
              static_cast<ui::TControl*>(btnDownloadXML)})
            c->SetVisible(!pedido);
        mostrar("cbSituacaoPedido", pedido);
        if (auto* l = Find<ui::TLabel>("lbDataEntrada")) l->SetCaption(pedido ? "Previsão" : "Data de entrada");
        // A transport document carries its freight in the carrier's place.
        const std::string modelo = rtl::Trim(t.FieldByName("MODELO")->AsString());
        bool transporte = false;
        for (const char* m : {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "63", "67"})
            transporte = transporte || modelo == m;
        // The freight panel and the carrier are opposites: a transport document brings its own
        // freight row.
        pnlFrete->SetVisible(transporte);
        FrameTransportador->SetVisible(!transporte);
        const bool devolucao = tipo == "DV";
        mostrar("cbTipoDevolucao", devolucao);
        // The freight panel has the same place, so it wins when a returned sale carries a
        // transport model.
        pnlDevolucaoVenda->SetVisible(devolucao && !transporte);
        // Must follow the two panels' visibility, since the height of the tabs is measured from
        // the panels that show.
        ajustarAlturaItens();
        coluna("PEDIDO_NUMERO", devolucao);
        coluna("PEDIDO_ITEM", devolucao);
        // The access key from after the return kind (or the emission) up to
        // its download button.
        ui::TControl* antes = devolucao ? static_cast<ui::TControl*>(cbTipoDevolucao) : cbTipoNF;
        // For a returned sale the kind ends at 126 + 100, so the key starts at 234 and is 534 - 8
        // - 234 = 292 wide. Otherwise the emission ends at 8 + 110, and the key starts at 126 with
        // 400.
        const int esquerda = antes->Left() + antes->Width() + 8;
        edChaveDFe->SetBounds(esquerda, edChaveDFe->Top(), btnDownloadXML->Left() - 8 - esquerda, edChaveDFe->Height());
        if (auto* l = Find<ui::TLabel>("lbChaveDFe")) l->SetLeft(esquerda);
    }
    // By the emission: the supplier's note carries the document and its taxes.
    if (!Campo || nome == "TIPO_NOTA_FISCAL" || nome == "SITUACAO_PEDIDO" || nome == "TIPO_DEVOLUCAO") {
        // With "1" the document comes from the supplier and its tax columns are shown for typing.
        // With an own note they are hidden, and number, series and key become read-only.
        const bool fornecedor = t.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() == 1;
        for (const char* c : {"VALOR_ICMS", "VALOR_ICMS_FCP", "VALOR_DESON_ICMS", "VALOR_ICMS_ST",
                              "VALOR_ICMS_MONO_RETEN", "VALOR_ICMS_FCP_ST", "VALOR_IPI", "VALOR_ICMS_DIFAL", "CST_ICMS",
                              "CFOP", "ICMS", "IPI", "PIS", "COFINS", "COD_ITEM"})
            coluna(c, fornecedor);
        // The opposite of the columns above: the retained mark is for an own note.
        coluna("CEFEM_RETIDO", !fornecedor);
        for (const char* c : {"edChaveDFe", "edNotaFiscal", "edSerie"})
            if (auto* e = Find<ui::TDBEdit>(c)) {
                // The three settings go together, so a box that looks locked is also skipped by
                // Tab. They are set both ways, because the same window moves between the two kinds
                // of entry.
                e->SetReadOnly(!fornecedor);
                e->TabStop = fornecedor;
                e->SetColor(fornecedor ? ui::clWhite : CorSomenteLeitura);
            }
        // One box shows two fields: the supplier's number in NOTAFISCAL, or the own note's in
        // NOTAFISCAL_ENTRADA.
        if (auto* e = Find<ui::TDBEdit>("edNotaFiscal"))
            e->SetDataField(fornecedor ? "NOTAFISCAL" : "NOTAFISCAL_ENTRADA");
        FrameModeloDF->SetEnabled(fornecedor);
        // The check boxes are named apart because `mostrar` derives names from the suffix, and
        // "ValorICMS" does not lead to "ckICMS".
        for (const char* c : {"edValorICMS", "edValorIPI", "ckICMS", "ckIPI"}) mostrar(c, fornecedor);
    }
    // The import declaration's columns, for an import only.
    if (!Campo || nome == "FORNECEDOR") {
        // Asked of the module only when the row or the supplier changes, as it is the sender that
        // makes an entry an import.
        const bool importacao = dm->EntradaDeImportacao();
        for (const char* c : {"NUMERO_ADICAO", "ITEM_ADICAO", "COD_FABRICANTE", "DESCONTO_ADICAO", "DRAWBACK"})
            coluna(c, importacao);
    }
}

void TFormCompras::FormShow(ui::TObject* Sender) {
    TFormMCadastro1xN::FormShow(Sender);
    // Measured again now that the window is shown, because an earlier call leaves the tabs alone
    // while the page has no height.
    ajustarAlturaItens();
}

// Gives the tabs whatever the header leaves free. It runs when the page is resized, when the
// window is shown and when the layout changes the panels.
void TFormCompras::ajustarAlturaItens() {
    const int alto = TSPrincipal->ClientHeight();
    // The page has not been laid out yet; the tabs keep their height until it has.
    if (alto <= 0) return;
    int cabecalho = 250;   // the header's last row ends at 241
    // A visible panel lowers the line, with 6 of margin: the freight panel to 244 + 82 + 6 = 332,
    // the returned-sale panel to 244 + 29 + 6 = 279.
    for (ui::TControl* p : {static_cast<ui::TControl*>(pnlFrete), static_cast<ui::TControl*>(pnlDevolucaoVenda)})
        if (p->Visible()) cabecalho = std::max(cabecalho, p->Top() + p->Height() + 6);
    // With the freight panel on a page of 600 the tabs get 268. Below 200 they stop shrinking, and
    // it is the header that loses room.
    tsItensParcelamento->SetHeight(std::max(200, alto - cabecalho));
}

// Fits both grids to their contents and then applies the lower limits, in that order, as the
// fitting would undo them.
void TFormCompras::AjustarColunas() {
    for (ui::TDBGrid* g : {GrdDetalhe, grdParcelamento})
        if (g->DataSource() && g->DataSource()->DataSet()) AjustarLarguraColunas(*g);
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        // A description fitted to 120 goes up to 260, while a CFOP fitted to 70 stays there, above
        // its least width of 44.
        col->SetWidth(std::max(col->Width(), LarguraMinimaItem(col->FieldName())));
    }
    for (int i = 0; i < grdParcelamento->Columns().Count(); ++i) {
        ui::TColumn* col = grdParcelamento->Columns()[i];
        // The title is matched by field name, so the order of the columns in the grid does not
        // matter.
        for (const TColunaParcela& c : ColunasParcela)
            if (col->FieldName() == c.Campo) col->SetWidth(std::max(col->Width(), c.Largura));
    }
}

// Sets the instalment buttons from two states: that of the instalment and that of the entry. It is
// called when either changes, from the state event of `dsParcelamento` and from `AtualizaBotoes`.
void TFormCompras::parcelaAlterada() {
    TDMCompras* dm = DMCompras();
    const bool editando = dm && db::InEditModes(dm->dstParcelamento.State());
    // An entry that another module made keeps its instalments, so the buttons that change the list
    // stay off even in edit mode.
    const bool entrada = dm && dm->EmEdicao() && dm->SemOrigem();
    btnConfirmarParcela->SetEnabled(editando);
    btnCancelarParcela->SetEnabled(editando);
    // While an instalment is open it must be confirmed or cancelled first; only then can another
    // be added or removed.
    btnIncluirParcela->SetEnabled(entrada && !editando);
    btnRemoverParcela->SetEnabled(entrada && !editando);
    btnParcelar->SetEnabled(entrada);
}

// Editing starts at the order date with the items in view. The focus is tested first, because a
// hidden or disabled box cannot take it.
void TFormCompras::AoEntrarEdicao() {
    if (edDataPedido->CanFocus()) edDataPedido->SetFocus();
    tsItensParcelamento->SetActivePage(tsItens);
}

// The base sets its own buttons first and this method then corrects and completes them, so its
// decisions come after the call.
void TFormCompras::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMCompras* dm = DMCompras();
    const bool aberto = dm && dm->TabelaPrincipal.Active();
    // A closed table counts as empty too, so the later conditions need only this one flag.
    const bool vazio = !aberto || dm->TabelaPrincipal.IsEmpty();
    // The fields cannot be read while the table is closed, so what depends on them is switched off
    // and the method ends here. The instalment buttons are still brought up to date.
    if (!aberto) {
        for (ui::TButton* b : {btnAbrirXML, btnDownloadXML, btnGerarNotaFiscal, btnPesquisarNotaFiscal, btnRepasse,
                               btnAbrirImportacao})
            b->SetEnabled(false);
        btnPesquisarCidadeOrigem->SetEnabled(false);
        btnPesquisarCidadeDestino->SetEnabled(false);
        parcelaAlterada();
        return;
    }
    // Only ever takes the right to delete away; for other entries the decision of the base class
    // stands.
    if (!vazio && !dm->SemOrigem()) BtExcluir->SetEnabled(false);
    const bool fornecedor = !vazio && dm->TabelaPrincipal.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() == 1;
    btnAbrirXML->SetEnabled(dm->EmEdicao() && fornecedor);
    btnDownloadXML->SetEnabled(dm->EmEdicao() && fornecedor);
    // The note is generated from a saved entry, so not during an edit, and only for an own one,
    // since a supplier's note already exists.
    btnGerarNotaFiscal->SetEnabled(!dm->EmEdicao() && !vazio && !fornecedor);
    // Linking changes the entry and so needs edit mode. Once ID_NOTAFISCAL is filled, only a
    // master user may exchange the note.
    btnPesquisarNotaFiscal->SetEnabled(
        dm->EmEdicao() && !vazio && !fornecedor &&
        (Usuario.Master || dm->TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->IsNull()));
    btnRepasse->SetEnabled(!dm->EmEdicao() && !vazio);
    btnManifestarNFe->SetEnabled(!dm->EmEdicao());
    btnAbrirImportacao->SetEnabled(dm->EmEdicao());
    btnPesquisarCidadeOrigem->SetEnabled(dm->EmEdicao());
    btnPesquisarCidadeDestino->SetEnabled(dm->EmEdicao());
    // Empty without an entry, which turns the order's report off. The listing tests `vazio` as
    // well, because an empty type also differs from "PC".
    const std::string tipo = vazio ? std::string() : dm->TabelaPrincipal.FieldByName("TIPO")->AsString();
    if (auto* m = Find<ui::TMenuItem>("PedidodeCompra1")) m->SetEnabled(tipo == "PC");
    if (auto* m = Find<ui::TMenuItem>("Listagem1")) m->SetEnabled(!vazio && tipo != "PC");
    parcelaAlterada();
}

// Runs when the entry goes into or out of edit mode and passes that state on to the rows beside
// it.
void TFormCompras::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    TDMCompras* dm = DMCompras();
    const bool editando = dm && dm->EmEdicao();
    // The side rows are typed into only while the entry is edited.
    for (db::TDataSource* d : {&dsParcelamento, &dsRetencao, &dsEntradaFrete, &dsImportacao}) d->AutoEdit = editando;
    // The sender stays locked in an entry that another module made, while the carrier can be
    // changed in it.
    FrameRemetente->SetEnabled(editando && dm->TabelaPrincipal.Active() && dm->SemOrigem());
    FrameTransportador->SetEnabled(editando);
    GrdDetalhe->Repaint();
}

// The hub for changes in the entry's row: first the layout, then what depends on the origin, then
// the buttons. A null `Field` stands for a whole new row.
void TFormCompras::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    TDMCompras* dm = DMCompras();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    AtualizarLayout(Field);
    // An entry another module made keeps what that module gave it.
    if (!Field) {
        // False for an entry that came from another module. It cannot change while a field is
        // typed, so this is looked at only with a new row.
        const bool semOrigem = dm->SemOrigem();
        cbTipo->SetEnabled(semOrigem);
        cbSituacaoPedido->SetEnabled(semOrigem);
        edNumCtrlForn->SetEnabled(semOrigem);
        // The same condition as in `DSLocalStateChange`; it is repeated because moving to another
        // entry does not change the state.
        FrameRemetente->SetEnabled(semOrigem && dm->EmEdicao());
        cbTipoDevolucao->SetEnabled(semOrigem && cbTipoDevolucao->Visible() && dm->NovaEntradaSemItens());
    }
    // `AtualizaBotoes` reads these two fields, so it runs again when one of them changes and not
    // for each field typed.
    if (!Field || Field->FieldName() == "TIPO" || Field->FieldName() == "TIPO_NOTA_FISCAL") AtualizaBotoes();
}

// Chooses by column what F4 does on an item. True means that the key was used, also when the user
// gave up the percentage; false leaves it to the grid, as for other columns or outside edit mode.
bool TFormCompras::TeclaF4Item(const std::string& Campo) {
    TDMCompras* dm = DMCompras();
    if (!dm || !dm->EmEdicao() || !dm->TabelaDetalhe.Active() || dm->TabelaDetalhe.IsEmpty()) return false;
    if (Campo == "UNIDADE" || Campo == "QUANT") {
        dm->ConverterUnidadeItem();
        return true;
    }
    // A percentage in these columns is taken of the item's total; in the two below it is taken of
    // the net total. The module has a method for each base.
    const bool sobreTotal = Campo == "VDESCONTO" || Campo == "VALOR_FRETE" || Campo == "VALOR_SEGURO" ||
                            Campo == "VALOR_DESPESAS" || Campo == "VALOR_OUTROS";
    const bool sobreLiquido = Campo == "VALOR_IPI" || Campo == "VALOR_DESON_ICMS";
    if (sobreTotal || sobreLiquido) {
        double percentual = 0;
        // Giving up the percentage still counts as handled, so F4 does not go on to the grid.
        if (!CalcularPercentual(percentual)) return true;
        if (sobreTotal) dm->PercentualTotalItem(Campo, percentual);
        else dm->PercentualTotalLiquidoItem(Campo, percentual);
        return true;
    }
    // The item's serial numbers.
    if (Campo == "PRODUTO" || Campo == "REFERENCIA" || Campo == "CODIGO_BARRAS" || Campo == "DESCRICAO") {
        // Opens the serial dialog from the columns that identify the product. A product without
        // serial control opens none, which the module decides.
        MostrandoErro([dm] { dm->EditarSeriacao(); });
        return true;
    }
    // The tax worksheets.
    if (Campo == "VALOR_ICMS_DIFAL") {
        MostrandoErro([dm] { dm->EditarDIFALItem(); });
        return true;
    }
    if (Campo == "VALOR_ICMS_ST") {
        MostrandoErro([dm] { dm->EditarICMSSTItem(); });
        return true;
    }
    return false;
}

// On the columns that identify the product F5 searches and F6 opens the register. The grid calls
// this for those two keys only, so whatever is not F5 is taken as F6.
bool TFormCompras::TeclaProdutoItem(ui::TKey Tecla, const std::string& Campo) {
    TDMCompras* dm = DMCompras();
    if (!dm || !(Campo == "PRODUTO" || Campo == "REFERENCIA" || Campo == "CODIGO_BARRAS" || Campo == "DESCRICAO"))
        return false;
    if (Tecla == ui::VK_F5)
        dm->PesquisarProduto();
    else
        dm->CadastrarProdutoItem();
    return true;
}

void TFormCompras::AbrirArquivoXML() {
    TDMCompras* dm = DMCompras();
    // The button is off outside edit mode, and the test is made again here since the import writes
    // into the entry.
    if (!dm || !dm->EmEdicao()) return;
    ui::TOpenDialog dlg(this);
    dlg.Title = "Importar XML DF-e";
    dlg.Filter = "Arquivos XML (*.xml)|*.xml";
    dlg.FileMustExist = true;
    // Closing the dialog without a file ends here, with the entry and the page as they were.
    if (!dlg.Execute()) return;
    dm->ImportarXMLNFe(dlg.FileName, true);
    tsItensParcelamento->SetActivePage(tsItens);
}

}  // namespace quarv
