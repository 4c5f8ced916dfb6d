/*
 * Runs a modal window that gathers titles into a selection and generates bank boletos from it for
 * one account, wallet, standard and agreement. AdicionarSelecao copies the filter controls into a
 * TFiltroTitulosBoleto for FDMBoleto, whose Selecao is the working list; cdsSelecao is a copy that
 * mostrarSelecao rebuilds for the grid. A change of account refills the dependent boxes,
 * proporCarteira proposes values that have a single candidate, and CarregarConfiguracoesCarteira
 * then loads the settings stored under the resulting keys. btnGerarClick checks the choices, asks
 * for confirmation, generates, saves the choices and closes with mrOk. The two functions at the
 * end own the form: they set its presets before showing it, or read its results before freeing it.
 */
#include "business/boleto/GerarBoleto.h"

#include <algorithm>
#include <cmath>

#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/filtroConta.h"
#include "business/invoices/windows/FiltrosOrigem.h"
#include "business/sales/filtroPedido.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroDataIniFinH.h"
#include "business/boleto/BoletoDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/IniFile.h"
#include "business/boleto/FuncoesCobranca.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/CidadesDados.h"
#include "registers/DadosClientes.h"

namespace quarv {

using cobranca::Controle;
using cobranca::Periodo;
using cobranca::Quadro;

namespace {

// Shared section of the ini files; secaoUsuario derives the section of the current database from
// it.
constexpr const char* SecaoBoleto = "Boleto";
constexpr const char* LocalPagamentoPadrao = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";

// The database name is part of the section, so choices remembered for one database do not show up
// in another that uses the same ini file.
std::string secaoUsuario() { return std::string(SecaoBoleto) + "." + NomeBaseDados(); }

// Returns the setting as a value, so that reads can be chained: the result of one call can serve
// as the default of the next, as cbOrigemDocChange does.
std::string lerTexto(const std::string& chave, const std::string& padrao, bool gravar) {
    std::string v;
    LerConfiguracao(chave, padrao, gravar, v);
    return v;
}

// A typed rate ("2,5"; "2.5" typed is 2,5); 0 when nothing is typed; text
// that is no number, or a negative (a fine or interest that lowers what the
// customer pays), is refused naming the field.
double decimal(const ui::TEdit& e, const char* campo) {
    if (rtl::Trim(e.Text()).empty()) return 0;
    const double v = rtl::TypedToFloat(e.Text(), campo);
    // The sign is tested on the typed text, after the conversion has already refused text that is
    // no number.
    if (rtl::TypedNegative(e.Text())) throw rtl::EConvertError(rtl::TypedRefusal(e.Text(), campo));
    return v;
}

// Digits only, otherwise 0, so callers cannot tell a typed zero from blank or bad text;
// btnGerarClick relies on this to refuse all of them with one test. The limit of 18 digits keeps
// std::stoll in range, as an int64_t holds any 18-digit number but not every 19-digit one.
int64_t inteiro64(const std::string& texto) {
    const std::string t = rtl::Trim(texto);
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(t);
}

ui::TLabel* rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int l) {
    auto* r = Controle<ui::TLabel>(dono, pai, nome, x, y, l, 13);
    r->SetCaption(texto);
    return r;
}

}  // namespace

// Prefix of the settings shared by a whole wallet: account 12 with wallet 101 gives
// "boleto.12.101". Stored settings are found by this exact text, so a change of format loses them.
std::string ChaveBoletoCarteira(int Conta, const std::string& Carteira) {
    return rtl::Format("%s.%d.%s", {std::string("boleto"), Conta, Carteira});
}

// Extends the wallet key with the standard and the agreement: account 12, wallet 101, standard 0
// and agreement 4567 give "boleto.12.101.0.4567". An empty agreement leaves the key ending in a
// dot, which is still a distinct key.
std::string ChaveBoletoConvenio(int Conta, const std::string& Carteira, int Padrao, const std::string& Convenio) {
    return rtl::Format("%s.%d.%s", {ChaveBoletoCarteira(Conta, Carteira), Padrao, Convenio});
}

// Tries 0 to 3 decimals and returns the first count at which the scaled value is whole. 2.5 fails
// at 0 (2.5 against 3) and passes at 1 (25), so it needs 1; 0.033 passes at 3 (33). Whatever still
// has a fraction at 3 gets 4, even if it has more digits than that.
int CasasDecimaisNecessarias(double Percentual) {
    for (int casas = 0; casas < 4; ++casas) {
        const double escala = std::pow(10.0, casas);
        // A tolerance instead of equality, because decimal fractions are rarely exact in binary:
        // 0.07 * 100 may come out a hair away from 7 and would otherwise ask for more decimals.
        if (std::fabs(Percentual * escala - std::round(Percentual * escala)) < 1e-6) return casas;
    }
    return 4;
}

// The order matters: the data modules and the dataset must exist before montar, which hands them
// to the frames and the grid, and the controls must exist before CarregarConfiguracoes writes to
// them.
TFormGerarBoleto::TFormGerarBoleto(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    FDMBoleto = ui::New<TDMBoleto>(this, nullptr, true);
    FDMClientes = ui::New<TDMClientes>(this, nullptr, true);
    FDMCidades = ui::New<TDMCidades>(this, nullptr, true);
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(this, nullptr, true);
    FDMFormaPagamento->SetMostrarInativos(false);
    cdsSelecao.FieldDefs().Add("NUMDOC", db::TFieldType::ftString, 11);
    cdsSelecao.FieldDefs().Add("EMISSAO", db::TFieldType::ftDate);
    cdsSelecao.FieldDefs().Add("NOTA_FISCAL", db::TFieldType::ftInteger);
    cdsSelecao.FieldDefs().Add("CLIENTE", db::TFieldType::ftInteger);
    cdsSelecao.FieldDefs().Add("ENDERECO_ID", db::TFieldType::ftInteger);
    cdsSelecao.FieldDefs().Add("NOME_CLIENTE", db::TFieldType::ftString, 120);
    cdsSelecao.FieldDefs().Add("VENCIMENTO", db::TFieldType::ftDate);
    for (const char* c : {"VALOR_DEVIDO", "MORA_DIARIA", "VALOR_MULTA", "VALOR_DESCONTO"})
        cdsSelecao.FieldDefs().Add(c, db::TFieldType::ftCurrency);
    cdsSelecao.FieldDefs().Add("DATA_DESCONTO", db::TFieldType::ftDate);
    // The fields have to be defined before this call, and the dataset created before montar, which
    // looks the fields up by name to set their display formats.
    cdsSelecao.CreateDataSet();
    FDSSelecao.SetDataSet(&cdsSelecao);
    montar();
    RestaurarPosicaoForm(*this);
    // Opened before the remembered choices are loaded, since that loading already queries
    // FDMBoleto for the standards and the next number.
    FDMBoleto->AbrirSelecao();
    CarregarConfiguracoes();
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { FormClose(); };
}

TFormGerarBoleto::~TFormGerarBoleto() = default;

// Creates the controls from top to bottom and wires their events. Handlers touch controls made
// elsewhere in this method, so moving a block can make an event reach a pointer that is not set
// yet.
void TFormGerarBoleto::montar() {
    SetName("FormGerarBoleto");
    SetCaption("Gerar boleto bancário");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(900);
    SetClientHeight(672);
    KeyPreview = true;
    EnterAsTab = true;

    gbFiltro = Controle<ui::TGroupBox>(this, this, "gbFiltro", 8, 4, 884, 146);
    gbFiltro->SetCaption("&Filtro");
    FrameFiltroCliente = Quadro<TFrameFiltroCampoEstrangeiro>(this, gbFiltro, "FrameFiltroCliente", 8, 20);
    FrameFiltroCliente->Inicializar("Cliente", FDMClientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    FramePedido = Quadro<TframeFiltroPedido>(this, gbFiltro, "FramePedido", 420, 20);
    FrameDocumento = Quadro<TframeFiltroDocumento>(this, gbFiltro, "FrameDocumento", 620, 4);
    // The frame writes into the two elements of FEmissao, start and end; AdicionarSelecao reads
    // the array and not the frame. FrameVencimento works the same way with FVencimento.
    FrameEmissao = Periodo(this, gbFiltro, "FrameEmissao", "Emissão:", 8, 52, &FEmissao[0], &FEmissao[1]);
    FrameVencimento = Periodo(this, gbFiltro, "FrameVencimento", "Vencimento:", 320, 52,
                                        &FVencimento[0], &FVencimento[1]);
    rotulo(this, gbFiltro, "lbCidade", "Cidade:", 636, 56, 44);
    edCidade = Controle<ui::TEdit>(this, gbFiltro, "edCidade", 684, 52, 160, 21);
    edCidade->OnEnter = [this](ui::TObject*) { edCidadeEnter(); };
    edCidade->OnExit = [this](ui::TObject*) { edCidadeExit(); };
    edCidade->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // Zeroing the key marks F5 as handled before the search window opens.
        k = 0;
        btnPesqCidadeClick();
    };
    btnPesqCidade = Controle<ui::TSpeedButton>(this, gbFiltro, "btnPesqCidade", 848, 52, 23, 21);
    btnPesqCidade->SetHint("Pesquisar (F5)");
    btnPesqCidade->ShowHint = true;
    ui::LoadStockGlyph(btnPesqCidade->Glyph(), "search");
    btnPesqCidade->OnClick = [this](ui::TObject*) { btnPesqCidadeClick(); };
    FrameFormaPagto = Quadro<TFrameFiltroCampoEstrangeiro>(this, gbFiltro, "FrameFormaPagto", 8, 84);
    FrameFormaPagto->Inicializar("Tipo:", FDMFormaPagamento, "CODIGO", "DESCRICAO", "00000");
    chkIncluirVinculados = Controle<ui::TCheckBox>(this, gbFiltro, "chkIncluirVinculados", 420, 84, 360, 21);
    chkIncluirVinculados->SetCaption("Incluir títulos já vinculados a boleto bancário");

    auto* gbMulta = Controle<ui::TGroupBox>(this, this, "gbMultaJuros", 8, 154, 320, 86);
    gbMulta->SetCaption("Multa e juros");
    chkUsarTaxaMultaJurosPadrao = Controle<ui::TCheckBox>(this, gbMulta, "chkUsarTaxaMultaJurosPadrao", 8, 18, 300, 21);
    chkUsarTaxaMultaJurosPadrao->SetCaption("Usar taxa de multa e juros padrão");
    // Ticked before OnClick is assigned, so the handler has not run for this initial state.
    chkUsarTaxaMultaJurosPadrao->SetChecked(true);
    chkUsarTaxaMultaJurosPadrao->OnClick = [this](ui::TObject*) { chkUsarTaxaMultaJurosPadraoClick(); };
    lbMulta = rotulo(this, gbMulta, "lbMulta", "Multa", 8, 48, 40);
    edMulta = ui::Numero(Controle<ui::TEditNumero>(this, gbMulta, "edMulta", 52, 44, 70, 21), "Multa");
    lbJuros = rotulo(this, gbMulta, "lbJuros", "Juros (a.m.)", 140, 48, 76);
    edJuros = ui::Numero(Controle<ui::TEditNumero>(this, gbMulta, "edJuros", 220, 44, 70, 21), "Juros (a.m.)");
    edMulta->OnExit = [this](ui::TObject*) { edPercentualEditExit(*edMulta); };
    edJuros->OnExit = [this](ui::TObject*) { edPercentualEditExit(*edJuros); };

    auto* gbDesconto = Controle<ui::TGroupBox>(this, this, "gbDesconto", 336, 154, 320, 86);
    gbDesconto->SetCaption("Desconto");
    chkUsarDescontoPadrao = Controle<ui::TCheckBox>(this, gbDesconto, "chkUsarDescontoPadrao", 8, 18, 300, 21);
    chkUsarDescontoPadrao->SetCaption("Usar desconto padrão");
    chkUsarDescontoPadrao->SetChecked(true);
    chkUsarDescontoPadrao->OnClick = [this](ui::TObject*) { chkUsarDescontoPadraoClick(); };
    lbDesconto = rotulo(this, gbDesconto, "lbDesconto", "Desconto R$", 8, 48, 76);
    edDesconto = Controle<ui::TEditMoeda>(this, gbDesconto, "edDesconto", 88, 44, 90, 21);
    edDesconto->Campo = "Desconto";
    edDesconto->Formato = "0.00";
    lbDiasDesconto = rotulo(this, gbDesconto, "lbDiasDesconto", "Dias", 196, 48, 30);
    edDiasDesconto = Controle<ui::TEdit>(this, gbDesconto, "edDiasDesconto", 230, 44, 50, 21);
    // Both handlers are called by hand to bring the boxes into line with the ticked defaults. They
    // touch the labels and edits of both groups, so all of those must have been created by this
    // point.
    chkUsarTaxaMultaJurosPadraoClick();
    chkUsarDescontoPadraoClick();

    btnAdicionar = Controle<ui::TButton>(this, this, "btnAdicionar", 668, 164, 100, 25);
    btnAdicionar->SetCaption("Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };
    chkAgruparCliente = Controle<ui::TCheckBox>(this, this, "chkAgruparCliente", 668, 198, 200, 17);
    chkAgruparCliente->SetCaption("Agrupar por cliente");
    chkAgruparCliente->OnClick = [this](ui::TObject*) { chkAgruparClienteClick(); };
    chkAgruparVencimento = Controle<ui::TCheckBox>(this, this, "chkAgruparVencimento", 668, 220, 200, 17);
    chkAgruparVencimento->SetCaption("Agrupar por vencimento");
    // Grouping by due date exists only within grouping by customer; chkAgruparClienteClick enables
    // this box.
    chkAgruparVencimento->SetEnabled(false);
    chkAgruparVencimento->OnClick = [this](ui::TObject*) { chkAgruparVencimentoClick(); };

    grdContas = Controle<ui::TDBGrid>(this, this, "grdContas", 8, 246, 884, 180);
    grdContas->SetDataSource(&FDSSelecao);
    grdContas->SetReadOnly(true);
    grdContas->SetOptions((grdContas->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    const std::pair<const char*, const char*> colunas[] = {
        {"NUMDOC", "Documento"},     {"EMISSAO", "Emissão"},         {"NOTA_FISCAL", "Nota fiscal"},
        {"CLIENTE", "Cliente"},      {"NOME_CLIENTE", "Nome"},       {"VENCIMENTO", "Vencimento"},
        {"VALOR_DEVIDO", "Valor"},   {"VALOR_MULTA", "Multa"},       {"MORA_DIARIA", "Mora diária"},
        {"VALOR_DESCONTO", "Desconto"}, {"DATA_DESCONTO", "Desconto até"}};
    // Paired by position with colunas: one width for each of its eleven entries. A column added
    // there needs a width here, or the loop below reads past the end of this array.
    const int larguras[] = {76, 74, 66, 50, 170, 74, 70, 56, 70, 64, 78};
    for (size_t i = 0; i < std::size(colunas); ++i) {
        ui::TColumn* c = grdContas->Columns().Add();
        c->SetFieldName(colunas[i].first);
        c->Title.Caption = colunas[i].second;
        c->SetWidth(larguras[i]);
    }
    // Zero-padded for display only: invoice 1234 shows as 001234, while the field keeps the
    // integer.
    cdsSelecao.FieldByName("NOTA_FISCAL")->DisplayFormat = "000000";
    cdsSelecao.FieldByName("CLIENTE")->DisplayFormat = "00000";
    for (const char* c : {"VALOR_DEVIDO", "MORA_DIARIA", "VALOR_MULTA", "VALOR_DESCONTO"})
        cdsSelecao.FieldByName(c)->DisplayFormat = ",0.00";
    // Rows due on or after the server's date in green, earlier ones in red.
    grdContas->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                        ui::TFont& fonte) {
        // The painted row is used as an index into the selection itself, which holds only while
        // the grid shows the rows in the order mostrarSelecao appended them. Sorting cdsSelecao
        // alone would colour the wrong rows.
        const int linha = grdContas->PaintedRow();
        const auto& selecao = FDMBoleto->Selecao();
        // Painting may ask for a row the selection does not have, such as when it is empty; the
        // colours are then left alone.
        if (linha < 0 || static_cast<size_t>(linha) >= selecao.size()) return;
        const ui::TColor cor =
            selecao[static_cast<size_t>(linha)].VENCIMENTO >= FDMBoleto->DataServidor() ? ui::clGreen : ui::clRed;
        // On a selected row the colour goes to the background, on the others to the text, so the
        // due state shows in both cases.
        if (estado & ui::gdSelected) fundo = cor;
        else fonte.Color = cor;
    };

    auto* pnl = Controle<ui::TGroupBox>(this, this, "gbBoleto", 8, 430, 884, 200);
    pnl->SetCaption("Boleto");
    FrameConta = Quadro<TframeFiltroConta>(this, pnl, "FrameConta", 60, 20);
    FrameConta->lbConta->SetVisible(false);
    FrameConta->SetMostrarSituacao(false);
    FrameConta->BancoDados = GetBancoDados();
    // A new account refills the three lists that depend on it, while merely leaving the number box
    // reloads only the settings of the current choice.
    FrameConta->OnAlterar = [this] { CodigoContaChange(); };
    FrameConta->edNumConta->OnExit = [this](ui::TObject*) { CarregarConfiguracoesCarteira(); };
    rotulo(this, pnl, "lbConta", "C&onta:", 8, 24, 48);
    rotulo(this, pnl, "lbCarteira", "Carteira:", 400, 24, 56);
    cbCarteira = Controle<ui::TComboBox>(this, pnl, "cbCarteira", 460, 20, 80, 21);
    rotulo(this, pnl, "lbConvenio", "Convênio:", 552, 24, 60);
    cbConvenio = Controle<ui::TComboBox>(this, pnl, "cbConvenio", 616, 20, 110, 21);
    rotulo(this, pnl, "lbPadrao", "Padrão:", 736, 24, 48);
    cbPadrao = Controle<ui::TComboBox>(this, pnl, "cbPadrao", 786, 20, 90, 21);
    cbPadrao->SetStyle(ui::csDropDownList);
    // The three boxes share one handler, since together with the account they form the settings
    // key. It runs both on change and on exit.
    for (ui::TComboBox* c : {cbCarteira, cbConvenio, cbPadrao}) {
        c->OnChange = [this](ui::TObject*) { cbCarteiraChange(); };
        c->OnExit = [this](ui::TObject*) { cbCarteiraChange(); };
    }
    rotulo(this, pnl, "lbNossoNumero", "Nosso Número inicial", 8, 52, 130);
    edNossoNumero = Controle<ui::TEdit>(this, pnl, "edNossoNumero", 8, 68, 120, 21);
    // A placeholder: CarregarConfiguracoesCarteira replaces it with the next number for the chosen
    // wallet.
    edNossoNumero->SetText("0000000001");
    rotulo(this, pnl, "lbLocalPagamento", "Local de pagamento", 140, 52, 200);
    edLocalPagamento = Controle<ui::TEdit>(this, pnl, "edLocalPagamento", 140, 68, 400, 21);
    rotulo(this, pnl, "lbEspecie", "Espécie", 552, 52, 60);
    edEspecie = Controle<ui::TEdit>(this, pnl, "edEspecie", 552, 68, 60, 21);
    rotulo(this, pnl, "lbOrigemDoc", "Documento", 624, 52, 100);
    cbOrigemDoc = Controle<ui::TComboBox>(this, pnl, "cbOrigemDoc", 624, 68, 140, 21);
    cbOrigemDoc->SetStyle(ui::csDropDownList);
    // The position is what counts, not the caption: 0 is the document number and 1 the invoice
    // number. That index is stored as origem_doc, is part of the especie_doc keys and is passed to
    // GerarBoletos, so the order of these items must stay.
    cbOrigemDoc->Items().Add("Nº Documento");
    cbOrigemDoc->Items().Add("Nº Nota Fiscal");
    cbOrigemDoc->SetItemIndex(0);
    cbOrigemDoc->OnChange = [this](ui::TObject*) { cbOrigemDocChange(); };
    FrameEdicaoInstrucoes = Quadro<TFrameEdicaoMemoIni>(this, pnl, "FrameEdicaoInstrucoes", 8, 96);
    FrameEdicaoInstrucoes->Inicializar("Instruções", SecaoBoleto, secaoUsuario(), "Instrucoes");
    chkRegistrarAutomatico = Controle<ui::TCheckBox>(this, pnl, "chkRegistrarAutomatico", 540, 120, 330, 21);
    chkRegistrarAutomatico->SetCaption("Registrar boletos após a geração");

    btnGerar = Controle<ui::TButton>(this, this, "btnGerar", 708, 638, 88, 27);
    btnGerar->SetCaption("&Gerar");
    btnGerar->OnClick = [this](ui::TObject*) { btnGerarClick(); };
    btnCancelar = Controle<ui::TButton>(this, this, "btnCancelar", 804, 638, 88, 27);
    btnCancelar->SetCaption("&Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
}

int TFormGerarBoleto::conta() const { return FrameConta->CodigoConta; }

// Key of the settings for the current choice in the boxes. With no standard selected the index is
// -1, which is taken as 0, the same value the boleto parameters use.
std::string TFormGerarBoleto::chave2() const {
    return ChaveBoletoConvenio(conta(), rtl::Trim(cbCarteira->Text()), std::max(0, cbPadrao->ItemIndex()),
                               rtl::Trim(cbConvenio->Text()));
}

// Rebuilds the grid's copy from FDMBoleto's selection; call it after anything that changes that
// selection or its grouping. Rows are appended in the order of the vector, which the cell
// colouring depends on.
void TFormGerarBoleto::mostrarSelecao() {
    // The grid is detached during the refill so that it does not repaint for each row.
    cdsSelecao.DisableControls();
    cdsSelecao.EmptyDataSet();
    for (const TTituloSelecionado& t : FDMBoleto->Selecao()) {
        cdsSelecao.Append();
        auto f = [&](const char* n) -> db::TField& { return *cdsSelecao.FieldByName(n); };
        f("NUMDOC").SetAsString(t.NUMDOC);
        // A zero date means none: the field stays null and the cell blank, instead of showing the
        // zero day of TDateTime. The invoice number and the discount date follow the same rule.
        if (t.EMISSAO > 0) f("EMISSAO").SetAsDateTime(t.EMISSAO);
        if (t.NOTA_FISCAL > 0) f("NOTA_FISCAL").SetAsInteger(t.NOTA_FISCAL);
        f("CLIENTE").SetAsInteger(t.CLIENTE);
        f("ENDERECO_ID").SetAsInteger(t.ENDERECO_ID);
        f("NOME_CLIENTE").SetAsString(t.NOME_CLIENTE);
        f("VENCIMENTO").SetAsDateTime(t.VENCIMENTO);
        f("VALOR_DEVIDO").SetAsCurrency(t.VALOR_DEVIDO);
        f("MORA_DIARIA").SetAsCurrency(t.MORA_DIARIA);
        f("VALOR_MULTA").SetAsCurrency(t.VALOR_MULTA);
        f("VALOR_DESCONTO").SetAsCurrency(t.VALOR_DESCONTO);
        if (t.DATA_DESCONTO > 0) f("DATA_DESCONTO").SetAsDateTime(t.DATA_DESCONTO);
        cdsSelecao.Post();
    }
    cdsSelecao.First();
    cdsSelecao.EnableControls();
}

// Switches the filters, the grid and the action buttons together around a long operation. Each
// call with false needs one with true on every way out, exceptions included.
void TFormGerarBoleto::habilitar(bool Valor) {
    gbFiltro->SetEnabled(Valor);
    btnAdicionar->SetEnabled(Valor);
    btnGerar->SetEnabled(Valor);
    btnCancelar->SetEnabled(Valor);
    grdContas->SetEnabled(Valor);
}

// ---- Remembered choices -------------------------------------------------------------------

void TFormGerarBoleto::CarregarConfiguracoes() {
    // Each value found becomes the default of the next read, so the last source that has the key
    // wins: GetIniFile2's shared section, then GetIniFile's shared section, then the section of
    // this database. With "1" in the first and "5" in the last, the result is "5".
    auto ler = [](const char* chave) {
        std::string v = GetIniFile2().ReadString(SecaoBoleto, chave, "");
        v = GetIniFile().ReadString(SecaoBoleto, chave, v);
        return GetIniFile().ReadString(secaoUsuario(), chave, v);
    };
    int codigo = 0;
    rtl::TryStrToInt(rtl::Trim(ler("Conta")), codigo);
    const std::string carteira = ler("Carteira"), convenio = ler("Convenio");
    int padrao = 0;
    rtl::TryStrToInt(rtl::Trim(ler("Padrao")), padrao);
    // The account comes first because CodigoContaChange refills the lists and blanks a wallet or
    // agreement the account lacks; the remembered texts are therefore set after it. With no
    // remembered account it is called directly, so the lists are still set up.
    if (codigo > 0) FrameConta->SetConta(codigo);
    else CodigoContaChange();
    cbCarteira->SetText(carteira);
    cbConvenio->SetText(convenio);
    // The remembered index is used only if the account's list still reaches that far.
    if (padrao >= 0 && padrao < cbPadrao->Items().Count()) cbPadrao->SetItemIndex(padrao);
    proporCarteira(true);
    CarregarConfiguracoesCarteira();
}

// Refills the wallets, standards and agreements for the new account, keeping each earlier choice
// where the new list also has it. Each choice is read before its list is cleared.
void TFormGerarBoleto::CodigoContaChange() {
    const int c = conta();
    auto carteiras = CarteirasBancarias(c, GetBancoDados());
    const std::string carteira = cbCarteira->Text();
    cbCarteira->Items().Clear();
    cbCarteira->Items().AddStrings(*carteiras);
    cbCarteira->SetText(carteiras->IndexOf(carteira) >= 0 ? carteira : std::string());
    auto padroes = FDMBoleto->PadroesDaConta(c);
    const int padrao = cbPadrao->ItemIndex();
    cbPadrao->Items().Clear();
    cbPadrao->Items().AddStrings(*padroes);
    // Standards are kept by position: index 2 stays when the new account has 3 of them, falls back
    // to 0 when it has 2, and becomes -1 when it has none.
    cbPadrao->SetItemIndex(padrao >= 0 && padrao < padroes->Count() ? padrao : (padroes->Count() > 0 ? 0 : -1));
    auto convenios = ConveniosBancarios(c, GetBancoDados());
    const std::string convenio = cbConvenio->Text();
    cbConvenio->Items().Clear();
    cbConvenio->Items().AddStrings(*convenios);
    cbConvenio->SetText(convenios->IndexOf(convenio) >= 0 ? convenio : std::string());
    proporCarteira(true);
    CarregarConfiguracoesCarteira();
}

void TFormGerarBoleto::cbCarteiraChange() {
    // proporCarteira itself changes these boxes, which can raise their events; without this test a
    // proposal could start another one inside itself.
    if (FPropondo) return;
    // False, so that a wallet box the user has just emptied is not filled in again at once.
    proporCarteira(false);
    CarregarConfiguracoesCarteira();
}

// Fills in what the account's registered wallets leave no doubt about, working from wallet to
// standard to agreement, each step using the result of the one before. Carteira says whether an
// empty wallet box may be filled too.
void TFormGerarBoleto::proporCarteira(bool Carteira) {
    rtl::TFlagGuard propondo(FPropondo);
    struct TCarteira {
        std::string carteira, convenio;
        int padrao;
    };
    std::vector<TCarteira> carteiras;
    ConsultarLinhas(
        "select CARTEIRA, PADRAO, CONVENIO from CARTEIRAS_BANCARIAS where CODIGO = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(conta()); },
        [&](db::TIBSQL& q) {
            // A null standard counts as 0, matching how an unselected standard is read from the
            // box further down.
            carteiras.push_back({rtl::Trim(q.Fields(0)->AsString()), rtl::Trim(q.Fields(2)->AsString()),
                                 q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger()});
        },
        GetBancoDados());
    std::string carteira = rtl::Trim(cbCarteira->Text());
    // Counts rows and not distinct wallets: a single wallet registered under two standards gives
    // two rows and is not proposed.
    if (Carteira && carteira.empty() && carteiras.size() == 1) {
        carteira = carteiras[0].carteira;
        cbCarteira->SetText(carteira);
    }
    // Holds pointers into carteiras, so that vector must not grow from here on.
    std::vector<const TCarteira*> daCarteira;
    for (const TCarteira& c : carteiras)
        if (c.carteira == carteira) daCarteira.push_back(&c);
    // A wallet that is not registered for this account gives nothing to propose, so the standard
    // and agreement stay as they are.
    if (daCarteira.empty()) return;
    // The wallet's standard when it has only one, then its agreement under
    // that standard when it has only one and none of its own is chosen.
    if (std::all_of(daCarteira.begin(), daCarteira.end(),
                    [&](const TCarteira* c) { return c->padrao == daCarteira[0]->padrao; }) &&
        daCarteira[0]->padrao >= 0 && daCarteira[0]->padrao < cbPadrao->Items().Count())
        cbPadrao->SetItemIndex(daCarteira[0]->padrao);
    // Must come after the standard has been settled. With rows (101, 0, 123) and (101, 1, 456) the
    // standard is not unique and stays as selected; if that is 0, only the first row remains and
    // agreement 123 is proposed.
    std::vector<const TCarteira*> doPadrao;
    for (const TCarteira* c : daCarteira)
        if (c->padrao == std::max(0, cbPadrao->ItemIndex())) doPadrao.push_back(c);
    // An agreement registered under this standard is kept. One that is not is replaced when there
    // is a single candidate, and left in the box when there are several or none.
    const std::string convenio = rtl::Trim(cbConvenio->Text());
    const bool escolhido = std::any_of(doPadrao.begin(), doPadrao.end(),
                                       [&](const TCarteira* c) { return c->convenio == convenio; });
    if (!escolhido && doPadrao.size() == 1) cbConvenio->SetText(doPadrao[0]->convenio);
}

// Loads the next number and the stored settings for the current account, wallet, standard and
// agreement, overwriting what the boxes hold. It has to run after any proposal, because the key is
// made from the final contents of those boxes.
void TFormGerarBoleto::CarregarConfiguracoesCarteira() {
    // montar creates this frame after wiring the account and wallet events that lead here, so an
    // early event finds nothing to fill yet.
    if (!FrameEdicaoInstrucoes) return;
    const TCarteiraBoleto c{conta(), rtl::Trim(cbCarteira->Text()), std::max(0, cbPadrao->ItemIndex()),
                            rtl::Trim(cbConvenio->Text())};
    std::string proximo;
    // A failure to get the number is only a warning: the box ends up empty, the other settings
    // still load, and btnGerarClick refuses to go on until a number is entered.
    try {
        proximo = FDMBoleto->ProximoNossoNumero(c);
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.Message(), ui::mtWarning, ui::mbOK);
    }
    edNossoNumero->SetText(proximo);
    const std::string k1 = ChaveBoletoCarteira(c.Conta, c.Carteira), k2 = chave2();
    std::string instrucoes = lerTexto(k2 + ".instrucoes", "", true);
    // Instructions are looked up from the narrowest place to the widest: this agreement, then the
    // whole wallet, then the text the frame loads under "Padrao". An empty text counts as not
    // stored at each step.
    if (instrucoes.empty()) instrucoes = lerTexto(k1 + ".instrucoes", "", false);
    if (instrucoes.empty()) {
        FrameEdicaoInstrucoes->Carregar("Padrao");
        // Carregar puts its text in the memo, so it is read back from there; the common path below
        // then writes it again.
        instrucoes = FrameEdicaoInstrucoes->mmMemo->Text();
    }
    FrameEdicaoInstrucoes->mmMemo->SetText(instrucoes);
    edLocalPagamento->SetText(lerTexto(k2 + ".local_pagamento", LocalPagamentoPadrao, true));
    const int origem = LerConfiguracaoInt(k2 + ".origem_doc", 0, false);
    // Anything stored other than 1 is treated as 0, so the index always fits the two items of the
    // list.
    cbOrigemDoc->SetItemIndex(origem == 1 ? 1 : 0);
    // Called after the index is set, because the kind of document depends on it, and directly, so
    // that it is refreshed even when the index stays the same.
    cbOrigemDocChange();
    edDiasDesconto->SetText(std::to_string(LerConfiguracaoInt(k2 + ".dias_desconto", 0, true)));
    chkRegistrarAutomatico->SetChecked(LerConfiguracaoBool(k2 + ".registro_automatico", false, true));
}

// Works out the document kind by passing each result on as the default of a narrower key. For
// account 12, wallet 101, standard 0, agreement 4567 and index 1 it starts from the ini value or
// "NF", then reads boleto.12.101.especie_doc, boleto.12.101.1.especie_doc and
// boleto.12.101.0.4567.1.especie_doc; the last one stored wins.
void TFormGerarBoleto::cbOrigemDocChange() {
    const int i = std::max(0, cbOrigemDoc->ItemIndex());
    const std::string k1 = ChaveBoletoCarteira(conta(), rtl::Trim(cbCarteira->Text())), k2 = chave2();
    std::string especie = GetIniFile().ReadString(SecaoBoleto, "EspecieDoc", i == 1 ? "NF" : "DM");
    especie = lerTexto(k1 + ".especie_doc", especie, false);
    especie = lerTexto(rtl::Format("%s.%d.%s", {k1, i, std::string("especie_doc")}), especie, true);
    especie = lerTexto(rtl::Format("%s.%d.%s", {k2, i, std::string("especie_doc")}), especie, true);
    edEspecie->SetText(especie);
}

// Writes the choices to the database's own section, the one CarregarConfiguracoes reads last and
// so prefers. The shared sections are left untouched.
void TFormGerarBoleto::SalvarConfiguracoes() {
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteString(secaoUsuario(), "Conta", std::to_string(conta()));
    ini.WriteString(secaoUsuario(), "Carteira", rtl::Trim(cbCarteira->Text()));
    ini.WriteString(secaoUsuario(), "Padrao", std::to_string(std::max(0, cbPadrao->ItemIndex())));
    ini.WriteString(secaoUsuario(), "Convenio", rtl::Trim(cbConvenio->Text()));
    // Ini classes may hold writes in memory; this call sends them to the file.
    ini.UpdateFile();
    SalvarConfiguracoesCarteira();
}

// Stores the boleto settings under the same keys that CarregarConfiguracoesCarteira and
// cbOrigemDocChange read, so a key changed on one side must change on the other.
void TFormGerarBoleto::SalvarConfiguracoesCarteira() {
    const std::string k2 = chave2();
    const int i = std::max(0, cbOrigemDoc->ItemIndex());
    GravarConfiguracao(k2 + ".instrucoes", TipoConfigTexto, rtl::Variant(FrameEdicaoInstrucoes->mmMemo->Text()));
    GravarConfiguracao(k2 + ".local_pagamento", TipoConfigTexto, rtl::Variant(edLocalPagamento->Text()));
    GravarConfiguracao(k2 + ".origem_doc", TipoConfigInteiro, rtl::Variant(i));
    // Stored with the document index in the key, so each numbering source remembers its own kind
    // for the same agreement.
    GravarConfiguracao(rtl::Format("%s.%d.%s", {k2, i, std::string("especie_doc")}), TipoConfigTexto,
                       rtl::Variant(rtl::Trim(edEspecie->Text())));
    GravarConfiguracao(k2 + ".dias_desconto", TipoConfigInteiro,
                       rtl::Variant(static_cast<int>(inteiro64(edDiasDesconto->Text()))));
    GravarConfiguracao(k2 + ".registro_automatico", TipoConfigBooleano,
                       rtl::Variant(chkRegistrarAutomatico->Checked() ? 1 : 0));
}

// ---- Filters and selection ------------------------------------------------------------------

void TFormGerarBoleto::FormShow() {
    // Cleared before the presets are applied, since clearing afterwards would wipe them.
    LimparFiltros();
    // Any one preset is enough to run the search at once; with none, the window waits for the
    // user. The payment form is tested against 0 and not for being positive, so a negative code
    // counts as a preset too.
    if (PresetPedido > 0 || PresetFormaPagamento != 0 || PresetEmissao > 0) {
        if (PresetPedido > 0) FramePedido->SetNumero(PresetPedido);
        if (PresetFormaPagamento != 0) FrameFormaPagto->SetCodigo(PresetFormaPagamento);
        if (PresetEmissao > 0) {
            // The same date at both ends limits the search to that one day.
            FrameEmissao->SetDataInicial(PresetEmissao);
            FrameEmissao->SetDataFinal(PresetEmissao);
        }
        AdicionarSelecao();
    }
}

// Counterpart of RestaurarPosicaoForm in the constructor.
void TFormGerarBoleto::FormClose() { SalvarPosicaoForm(*this); }

void TFormGerarBoleto::btnAdicionarClick() { AdicionarSelecao(); }

// Turns the filters into one request to FDMBoleto, shows the resulting selection and clears the
// filters for the next search. If anything throws, the filters keep their contents so the user can
// correct them.
void TFormGerarBoleto::AdicionarSelecao() {
    // Both ranges are validated before anything is disabled, so a refused date returns with the
    // window unchanged.
    if (!FrameEmissao->Validar(false, true) || !FrameVencimento->Validar(false, true)) return;
    habilitar(false);
    try {
        TFiltroTitulosBoleto f;
        f.Devedor = FrameFiltroCliente->GetCodigo();
        f.Documento = FrameDocumento->GetNumDoc();
        f.Fatura = FramePedido->GetNumeroValidado();
        f.EmissaoDe = FEmissao[0];
        f.EmissaoAte = FEmissao[1];
        f.VencimentoDe = FVencimento[0];
        f.VencimentoAte = FVencimento[1];
        f.Cidade = rtl::Trim(edCidade->Text());
        f.FormaPagamento = FrameFormaPagto->GetCodigo();
        f.IncluirVinculados = chkIncluirVinculados->Checked();
        f.UsarTaxasPadrao = chkUsarTaxaMultaJurosPadrao->Checked();
        // Read even when the standard rates are in use; the boxes are blank then and give 0. Text
        // that is no number throws here, inside the try, so the controls come back.
        f.TaxaMulta = decimal(*edMulta, "Multa");
        f.TaxaJuros = decimal(*edJuros, "Juros (a.m.)");
        f.UsarDescontoPadrao = chkUsarDescontoPadrao->Checked();
        f.Desconto = edDesconto->Valor();
        f.DiasDesconto = static_cast<int>(inteiro64(edDiasDesconto->Text()));
        FDMBoleto->SelecionarTitulos(f);
        mostrarSelecao();
    } catch (...) {
        // Without this, an error would leave the whole window disabled, the cancel button
        // included.
        habilitar(true);
        throw;
    }
    habilitar(true);
    // Comes after habilitar(true) because it moves the focus into the filter group, which must be
    // enabled to take it.
    LimparFiltros();
}

// Resets only what picks titles. The rates, discount and grouping options stay, so they also apply
// to the next addition.
void TFormGerarBoleto::LimparFiltros() {
    FrameFiltroCliente->Limpar();
    FramePedido->Limpar();
    FrameDocumento->Limpar();
    FrameEmissao->Limpar();
    FrameVencimento->Limpar();
    edCidade->SetText("");
    FrameFormaPagto->Limpar();
    chkIncluirVinculados->SetChecked(false);
    FrameFiltroCliente->SetFocus();
}

// Keeps the text that edCidadeExit goes back to when the new city is not found.
void TFormGerarBoleto::edCidadeEnter() { FCidadeAnterior = edCidade->Text(); }

// Accepts only a city in the register and replaces the typed text with the register's spelling. An
// unknown name brings back the previous text; an empty box is accepted and means no city filter.
void TFormGerarBoleto::edCidadeExit() {
    const std::string texto = rtl::Trim(edCidade->Text());
    if (texto == FCidadeAnterior || texto.empty()) return;
    if (FDMCidades->Localizar("CIDADE", texto))
        edCidade->SetText(FDMCidades->TabelaPrincipal.FieldByName("CIDADE")->AsString());
    else
        edCidade->SetText(FCidadeAnterior);
}

// Reached from the button and from F5 in the city box; the box changes only if the search returns
// a choice.
void TFormGerarBoleto::btnPesqCidadeClick() {
    if (FDMCidades->Pesquisar()) edCidade->SetText(FDMCidades->TabelaPrincipal.FieldByName("CIDADE")->AsString());
}

void TFormGerarBoleto::chkAgruparClienteClick() {
    const bool agrupar = chkAgruparCliente->Checked();
    if (!agrupar) {
        // Due-date grouping cannot outlive customer grouping, so it is turned off first, in the
        // box and in FDMBoleto. Setting it in FDMBoleto directly avoids depending on whether
        // SetChecked raises the click event.
        chkAgruparVencimento->SetChecked(false);
        FDMBoleto->SetAgruparPorVencimento(false);
    }
    chkAgruparVencimento->SetEnabled(agrupar);
    FDMBoleto->SetAgruparPorCliente(agrupar);
    mostrarSelecao();
}

// Its box is enabled only while customer grouping is on, so this refines that grouping and does
// not stand alone.
void TFormGerarBoleto::chkAgruparVencimentoClick() {
    FDMBoleto->SetAgruparPorVencimento(chkAgruparVencimento->Checked());
    mostrarSelecao();
}

// Own rates can be typed only while the standard is off. Ticking it also empties the boxes, so no
// earlier rate stays behind in a disabled box.
void TFormGerarBoleto::chkUsarTaxaMultaJurosPadraoClick() {
    const bool padrao = chkUsarTaxaMultaJurosPadrao->Checked();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbMulta, lbJuros, edMulta, edJuros})
        c->SetEnabled(!padrao);
    if (padrao) {
        edMulta->SetText("");
        edJuros->SetText("");
    }
}

// The same arrangement for the discount and its days: both boxes are emptied and disabled when the
// standard discount is used.
void TFormGerarBoleto::chkUsarDescontoPadraoClick() {
    const bool padrao = chkUsarDescontoPadrao->Checked();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbDesconto, lbDiasDesconto, edDesconto, edDiasDesconto})
        c->SetEnabled(!padrao);
    if (padrao) {
        edDesconto->SetText("");
        edDiasDesconto->SetText("");
    }
}

// Rewrites a typed rate with just the decimals it needs: "2,50" is read as 2.5, needs 1 decimal
// and is shown through the mask "0.0". An empty box stays empty, and bad or negative text is
// refused by decimal.
void TFormGerarBoleto::edPercentualEditExit(ui::TEdit& Edit) {
    if (rtl::Trim(Edit.Text()).empty()) return;
    // One handler serves both boxes, so the box is identified by its address to name the right
    // field in an error message.
    const double v = decimal(Edit, &Edit == edMulta ? "Multa" : "Juros (a.m.)");
    const int casas = CasasDecimaisNecessarias(v);
    Edit.SetText(rtl::FormatFloat(casas == 0 ? "0" : "0." + std::string(static_cast<size_t>(casas), '0'), v));
}

// ---- Generation ---------------------------------------------------------------------------

void TFormGerarBoleto::btnGerarClick() {
    // Both buttons are off for the whole run, so a second click cannot start another generation
    // and the window is not cancelled halfway.
    btnGerar->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    // Turns the buttons back on in its destructor, which covers every way out below: the thrown
    // messages, the early returns and the normal end.
    struct Religar {
        TFormGerarBoleto* f;
        ~Religar() {
            f->btnGerar->SetEnabled(true);
            f->btnCancelar->SetEnabled(true);
        }
    } religar{this};
    if (FDMBoleto->Selecao().empty()) throw rtl::Exception("Seleção vazia");
    // The choices are read once here; the question, the generation, the registration and the
    // results then all use this same copy.
    const TCarteiraBoleto c{conta(), rtl::Trim(cbCarteira->Text()), std::max(0, cbPadrao->ItemIndex()),
                            rtl::Trim(cbConvenio->Text())};
    // Gives 0 for blank text, for anything but digits and for more than 18 digits, and all of
    // these are refused below.
    const int64_t primeiro = inteiro64(edNossoNumero->Text());
    if (c.Conta == 0) throw rtl::Exception("Informe a conta");
    if (c.Carteira.empty()) throw rtl::Exception("Informe a carteira");
    if (primeiro == 0) throw rtl::Exception("Informe o nosso número inicial");
    // The name is only for the question. With nothing selected it is empty, although the standard
    // passed on is 0.
    const std::string padrao = cbPadrao->ItemIndex() >= 0 ? cbPadrao->Items()[cbPadrao->ItemIndex()] : std::string();
    const std::string pergunta =
        rtl::Format("Conta: %s - %s\r\nCarteira: %s\r\nPadrão: %s\r\nConvênio: %s\r\nNosso número inicial: %s",
                    {FrameConta->edNumConta->Text(), FrameConta->edNomeBanco->Text(), c.Carteira, padrao, c.Convenio,
                     std::to_string(primeiro)}) +
        "\r\n\r\nConfirma a geração?";
    if (!Confirmar(pergunta, true, this)) return;
    const int64_t ultimo = FDMBoleto->GerarBoletos(c, primeiro, FrameEdicaoInstrucoes->GetLinhas(),
                                                   edLocalPagamento->Text(), std::max(0, cbOrigemDoc->ItemIndex()),
                                                   rtl::Trim(edEspecie->Text()));
    // A last number of 0, or one below the first, means there is no range to report: the window
    // stays open, with no results set and no choices saved.
    if (ultimo == 0 || ultimo < primeiro) return;
    // MostrarGerarBoleto copies these once the window has closed, while the form still exists.
    ResultadoConta = c.Conta;
    ResultadoCarteira = c.Carteira;
    ResultadoPadrao = c.Padrao;
    ResultadoConvenio = c.Convenio;
    ResultadoPrimeiro = primeiro;
    ResultadoUltimo = ultimo;
    // Comes after the generation, with the same account, wallet, standard and agreement, because
    // it registers what has just been generated.
    if (chkRegistrarAutomatico->Checked()) FDMBoleto->RegistrarBoletos(c);
    // The choices are saved only after a generation, so a cancelled window does not change what is
    // proposed next time.
    SalvarConfiguracoes();
    // Ends ShowModal; this result is what makes MostrarGerarBoleto return true.
    SetModalResult(ui::mrOk);
}

// Opens the window for one sale. The presets must be set before ShowModal, because FormShow reads
// them and runs the search. Nothing is returned, so the caller does not learn whether boletos were
// generated.
void MostrarGerarBoletoVenda(int Numero, int FormaPagamento, rtl::TDateTime Data) {
    auto* form = ui::New<TFormGerarBoleto>(nullptr);
    form->PresetPedido = Numero;
    form->PresetFormaPagamento = FormaPagamento;
    form->PresetEmissao = Data;
    try {
        form->ShowModal();
    } catch (...) {
        // The form has no owner, so it must be freed by hand on both paths, the one that rethrows
        // included.
        ui::Free(form);
        throw;
    }
    ui::Free(form);
}

// Returns true only when the window closed with mrOk. Otherwise Gerados keeps whatever the caller
// had in it, so check the result before using it.
bool MostrarGerarBoleto(TBoletosGerados& Gerados) {
    auto* form = ui::New<TFormGerarBoleto>(nullptr);
    int resultado = ui::mrNone;
    try {
        resultado = form->ShowModal();
    } catch (...) {
        ui::Free(form);
        throw;
    }
    // The values are copied before the form that holds them is freed. They are matched by
    // position, with the standard ahead of the wallet, so this order must follow the fields of
    // TBoletosGerados.
    if (resultado == ui::mrOk)
        Gerados = {form->ResultadoConta, form->ResultadoPadrao, form->ResultadoCarteira, form->ResultadoConvenio,
                   form->ResultadoPrimeiro, form->ResultadoUltimo};
    ui::Free(form);
    return resultado == ui::mrOk;
}

}  // namespace quarv
