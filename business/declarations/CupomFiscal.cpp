/*
 * Builds the fiscal coupon window in code and passes its work on to the coupon data module. The
 * constructors lay out fields bound to DSLocal, the item grid and the key handlers; FormCreate
 * then ties the grid and the printer frame to the data module, which the handlers look up only
 * when they fire. Changes of the coupon's state decide whether typing in the grid may start an
 * edit. Two key combinations ask for a period and run a bulk operation over it, and a last
 * function registers the four fiscal-book windows.
 */
#include "business/declarations/CupomFiscal.h"

#include "business/declarations/ApuracaoICMS.h"
#include "business/declarations/ApuracaoIPI.h"
#include "business/declarations/CupomFiscalDados.h"
#include "business/declarations/ImportacaoCAT52.h"
#include "business/declarations/ReducaoZ.h"
#include "business/products/UnitProdutos.h"
#include "business/tax/UnitImpFiscais.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Both constructors call montar() after the base constructor, because it works on controls the
// base form supplies: SBEdicao, GrdDetalhe and PnBotoes.
TFormCupomFiscal::TFormCupomFiscal(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormCupomFiscal::TFormCupomFiscal(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormCupomFiscal::montar() {
    SetName("FormCupomFiscal");
    SetCaption("Cupons Fiscais");
    SetClientWidth(900);
    SetClientHeight(560);
    ui::TScrollBox* sb = SBEdicao;
    CampoCadastro(*this, sb, "edID", "#", "ID_CUPOMFISCAL", 8, 8, 60)->SetReadOnly(true);
    edData = CampoCadastro(*this, sb, "edData", "Data", "DATA_MOVIMENTO", 76, 8, 90);
    CampoCadastro(*this, sb, "edModelo", "Mod.", "MODELO", 174, 8, 40);
    CampoCadastro(*this, sb, "edCOO", "Número (COO)", "COO", 222, 8, 90);
    CampoCadastro(*this, sb, "edCCF", "Número (CCF)", "CCF", 320, 8, 90);
    FrameECF = QuadroLabelTop(this, sb, "FrameECF", 418, 8, 360);
    RotuloCadastro(*this, sb, "lbSituacao", "Situação", 8, 52);
    cbSituacao = ui::Place<ui::TDBValueComboBox>(sb, this, "cbSituacao", 8, 68, 200, 21);
    cbSituacao->SetStyle(ui::csDropDownList);
    // Items and Values are parallel lists: the entry at one position shows the text and stores the
    // value at the same position, so "Cancelado" writes "1" to SITUACAO. Add to both in the same
    // order.
    for (const auto& [item, valor] : {std::pair{"Normal", "0"}, std::pair{"Cancelado", "1"}}) {
        cbSituacao->Items().Add(item);
        cbSituacao->Values().Add(valor);
    }
    cbSituacao->SetDataSource(&DSLocal);
    cbSituacao->SetDataField("SITUACAO");
    CampoCadastro(*this, sb, "edCPFCNPJ", "CPF / CNPJ:", "CPFCNPJ_DESTINATARIO", 216, 52, 140);
    CampoCadastro(*this, sb, "edNome", "Nome:", "NOME_DESTINATARIO", 364, 52, 240);
    CampoCadastro(*this, sb, "edEndereco", "Endereço:", "ENDERECO_DESTINATARIO", 8, 100, 400);
    // Each box is 110 wide with a gap of 8, so the four start at 8, 126, 244 and 362.
    int x = 8;
    for (const auto& [nome, rotulo, campo] : {std::tuple{"edValorTotal", "Valor Total R$", "VALOR_TOTAL"},
                                              std::tuple{"edDesconto", "Desconto R$", "VALOR_DESCONTO"},
                                              std::tuple{"edAcrescimo", "Acréscimo R$", "VALOR_ACRESCIMO"},
                                              std::tuple{"edLiquido", "Líquido R$", "VALOR_LIQUIDO"}}) {
        auto* e = CampoCadastro(*this, sb, nome, rotulo, campo, x, 144, 110);
        // Total and net cannot be typed, while discount and surcharge can. The string_view
        // compares the text; == on the bare pointers would compare addresses.
        if (std::string_view(campo) == "VALOR_TOTAL" || std::string_view(campo) == "VALOR_LIQUIDO") e->SetReadOnly(true);
        x += 118;
    }
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(sb);
    // The alignment is dropped before the bounds are set, since an aligned grid would take its
    // size from its parent instead.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 192, 770, 250);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe,
                    {{"ITEM", 40},          {"COD_ITEM", 80},         {"DESCRICAO", 200},        {"QUANTIDADE", 60},
                     {"UNIDADE", 40},       {"VALOR_UNITARIO", 90},   {"VALOR_TOTAL", 90},       {"VALOR_DESCONTO", 90},
                     {"VALOR_ACRESCIMO", 90}, {"ICMS_CST", 40},       {"CFOP", 50},              {"ICMS_BASECALC", 100},
                     {"ICMS", 60},          {"VALOR_ICMS", 90},       {"PIS_CST", 70},           {"PIS_BASECALC", 100},
                     {"PIS", 70},           {"VALOR_PIS", 90},        {"COFINS_CST", 90},        {"COFINS_BASECALC", 120},
                     {"COFINS", 80},        {"VALOR_COFINS", 100},    {"CODIGO_TOTALIZADOR", 100},
                     {"NUMERO_TOTALIZADOR", 100}, {"RATEIO_DESCONTO", 110}, {"RATEIO_ACRESCIMO", 115},
                     {"IAT", 40},           {"IPPT", 40},             {"CARGA_TRIBUTARIA", 100}, {"VALOR_TRIBUTOS", 120},
                     {"CANCELADO", 70}});
    // A cancelled item in silver; selected, white on silver.
    GrdDetalhe->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                         ui::TFont& fonte) {
        // The grid may paint while the form has no data module, and DMCupom() would then
        // dereference null.
        if (!FDM) return;
        db::TDataSet& d = DMCupom().TabelaDetalhe;
        const bool cancelado = d.Active() && !d.IsEmpty() && d.FieldByName("CANCELADO")->AsInteger() != 0;
        const ui::TColor prata = ui::TColor(0xC0C0C0);
        // Selected cells get white text whether cancelled or not, and only a cancelled one changes
        // the background. Otherwise the silver goes to the text.
        if (estado & ui::gdSelected) {
            if (cancelado) fundo = prata;
            fonte.Color = ui::clWhite;
        } else if (cancelado) {
            fonte.Color = prata;
        }
    };
    // In the product columns, F5 searches the product and F6 opens the
    // product register on it, the coupon staying open.
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key != ui::VK_F5 && Key != ui::VK_F6) return;
        const int i = GrdDetalhe->SelectedIndex();
        // The column is identified by its field name, not its position, so reordering the columns
        // does not affect the keys. With no column selected the name is empty and the key passes
        // through.
        const std::string campo = i >= 0 ? GrdDetalhe->Columns()[i]->FieldName() : std::string();
        if (campo != "COD_ITEM" && campo != "DESCRICAO") return;
        const bool pesquisar = Key == ui::VK_F5;
        // Zero marks the key as handled, which is why the choice between search and register is
        // stored first.
        Key = 0;
        if (pesquisar) MostrandoErro([this] { DMCupom().PesquisarProduto(); });
        else abrirProduto();
    };
    cat52::BotaoImportarCAT52(*this, PnBotoes, 298, [this](const std::string& Arquivo) { DMCupom().ImportarCAT52(Arquivo); });
    // The coupon's second copy is printed by the fiscal printer itself: the
    // button is there, disabled.
    btnSegundaVia = ui::Place<ui::TButton>(sb, this, "btnSegundaVia", 8, 450, 170, 25, "Emitir 2ª via do cupom");
    btnSegundaVia->SetEnabled(false);
    OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState Shift) {
        // Other keys, and F4 or F5 without Ctrl, go on untouched. Ctrl+F4 gives true and Ctrl+F5
        // false.
        if (!(Shift & ui::ssCtrl) || (Key != ui::VK_F4 && Key != ui::VK_F5)) return;
        const bool ratear = Key == ui::VK_F4;
        Key = 0;
        ExecutarPeriodo(ratear);
    };
}

// Both dates are asked for before any work starts, so a cancelled prompt or an invalid date leaves
// the coupons as they were. There is no second try: after the message the command has to be given
// again.
void TFormCupomFiscal::ExecutarPeriodo(bool Ratear) {
    const rtl::TDateTime hoje = DiaLojaPadrao();
    rtl::TDateTime datas[2] = {hoje, hoje};
    const char* titulos[2] = {"Data Inicial", "Data Final"};
    const char* rotulos[2] = {"Informe a data inicial:", "Informe a data final:"};
    for (int i = 0; i < 2; ++i) {
        std::string texto = rtl::FormatDateTime("dd/mm/yyyy", datas[i]);
        if (!ui::InputQuery(titulos[i], rotulos[i], texto)) return;
        // The parsed date replaces the default in datas[i], which the calls below use.
        if (!rtl::TryTypedToDate(rtl::Trim(texto), datas[i])) {
            ui::MessageDlg(rtl::Format("Data '%s' inválida", {texto}), ui::mtError, ui::mbOK);
            return;
        }
    }
    MostrandoErro([&] {
        // The leading 0 selects no single printer, so the period is worked over all of them.
        if (Ratear) DMCupom().RatearCuponsPeriodo(0, datas[0], datas[1]);
        else DMCupom().RecalcularTotaisItensPeriodo(0, datas[0], datas[1]);
    });
}

// The product register beside the coupon, on the item's product when it has
// one; nothing when the menu does not offer the register.
void TFormCupomFiscal::abrirProduto() {
    const TTela* tela = ClasseFormProdutos();
    if (!tela) return;
    db::TDataSet& d = DMCupom().TabelaDetalhe;
    // The code is read before the other window opens. An empty item list or a blank code gives an
    // empty string, and the register then opens without a search.
    const std::string codigo = d.Active() && !d.IsEmpty() ? rtl::Trim(d.FieldByName("COD_ITEM")->AsString()) : "";
    // Created without an owner, so destroying the coupon form does not destroy it, and shown
    // non-modally.
    ui::TCustomForm* f = tela->Criar(nullptr);
    f->Show();
    // Criar returns a general form, so the search is made only if it proves to be a register form
    // that has its data module.
    auto* cadastro = dynamic_cast<TFormMCadastro*>(f);
    if (!codigo.empty() && cadastro && cadastro->FDM) cadastro->FDM->Localizar("CODIGO", codigo);
}

// The cast is unchecked: FDM must be set and be a TDMCupomFiscal. CriarDM provides one, and a
// module passed to the second constructor must be of that type too.
TDMCupomFiscal& TFormCupomFiscal::DMCupom() const { return *static_cast<TDMCupomFiscal*>(FDM); }

TDMCadastro* TFormCupomFiscal::CriarDM() { return ui::New<TDMCupomFiscal>(this); }

void TFormCupomFiscal::FormCreate(ui::TObject* Sender) {
    // The base step comes first because the lines after it need FDM.
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMCupom().TabelaDetalhe);
    FrameECF->Inicializar("ECF", &DSLocal, "IMPFISCAL_ID", "DESCRICAO_ECF",
                          [this](ui::TObject*) { DMCupom().PesquisarECF(); }, ClasseFormImpFiscais());
}

void TFormCupomFiscal::AoEntrarEdicao() {
    // Focus is requested only when the date field can take it, as it may be hidden or disabled at
    // that moment.
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormCupomFiscal::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    // The state can change while there is no data module, and the state read below needs one.
    if (!FDM) return;
    const db::TDataSetState s = DMCupom().TabelaPrincipal.State();
    // Typing in the item grid opens an item for editing only while the coupon itself is being
    // edited or inserted; in browse mode the grid does not start an edit by itself.
    DsDetalhe.AutoEdit = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
}

// Ties each form type to the string key it is registered under, so this has to run before a window
// is requested by its key. The keys are used exactly as spelled.
void RegistrarTelasLivrosFiscais() {
    RegistrarTela<TFormCupomFiscal>("CuponsFiscais1");
    RegistrarTela<TFormReducaoZ>("ReduoZ1");
    RegistrarTela<TFormApuracaoICMS>("ApuraodoICMS1");
    RegistrarTela<TFormApuracaoIPI>("ApuraodoIPI1");
}

}  // namespace quarv
