/*
 * Builds the collection-note window in code and leaves the valuing, adding, removing and printing
 * of titles to the TDMCobranca module. Both constructors run montar, which creates the fields, the
 * filters for adding titles, the grid and the menu items, and hangs the handlers on them. The
 * late-charge terms live in the interest frame and are copied into the module by
 * JurosCarenciaChange, so that call has to come before titles are added. Adding runs from the
 * filters through AdicionarTitulos and ends by resetting both the terms and the filters.
 */
#include "business/finance/UnitCobranca.h"

#include "business/finance/CobrancaDados.h"
#include "business/finance/JurosCarencia.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormCobranca::TFormCobranca(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormCobranca::TFormCobranca(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Gives null when FDM is empty or holds another kind of module, so code that can run before the
// module exists has to test the result.
TDMCobranca* TFormCobranca::DMCobranca() const { return dynamic_cast<TDMCobranca*>(FDM); }

TDMCadastro* TFormCobranca::CriarDM() { return ui::New<TDMCobranca>(this); }

void TFormCobranca::montar() {
    SetName("FormCobranca");
    SetCaption("Emissão de cobrança");
    SetClientWidth(980);
    SetClientHeight(620);
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Número", "NUMERO", 8, 4, 70);
    edNumero->SetReadOnly(true);
    edEmissao = CampoCadastro(*this, SBEdicao, "edEmissao", "Emissão", "DATA", 86, 4, 90);
    edPrevisao = CampoCadastro(*this, SBEdicao, "edPrevisao", "Previsão para cobrança", "DATACOB", 184, 4, 130);
    rgTipo = CaixaOpcoesCadastro(*this, SBEdicao, "rgTipo", "Tipo", "TIPO", {{"Visita", "0"}, {"Contato", "1"}}, 322,
                                 0, 150, 44);
    edCobrador = CampoCadastro(*this, SBEdicao, "edCobrador", "Cobrador", "COBRADOR", 480, 4, 70);
    edCobrador->SetHint("F5 pesquisa os cobradores");
    edCobrador->ShowHint = true;
    // Zeroing the key marks F5 as handled, so it is not processed again after the search. Other
    // keys leave at the first test and reach the field as usual.
    edCobrador->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        MostrandoErro([this] { DMCobranca()->PesquisarCobrador(); });
    };
    edNomeCobrador = CampoCadastro(*this, SBEdicao, "edNomeCobrador", "", "NOME_COBRADOR", 554, 4, 250);
    edNomeCobrador->SetReadOnly(true);
    edNomeCobrador->TabStop = false;

    int x = 8;
    // Places one amount box and moves x on by 94, the box's 88 plus a gap of 6, so the order of
    // the calls is the order on screen. The first box is at 8 and the ninth at 8 + 8 * 94 = 760.
    // Boxes that are not editable also leave the tab order.
    auto valor = [&](const char* nome, const char* rotulo, const char* campo, bool editavel) {
        ui::TDBEdit* e = CampoCadastro(*this, SBEdicao, nome, rotulo, campo, x, 50, 88);
        e->SetReadOnly(!editavel);
        if (!editavel) e->TabStop = false;
        x += 94;
        return e;
    };
    edTaxaCobranca = valor("edTaxaCobranca", "Taxa Cob.", "TAXA_COBRANCA", true);
    edPercComissao = valor("edPercComissao", "Comissão %", "PERC_COMISSAO", true);
    edComissao = valor("edComissao", "Comissão", "VALOR_COMISSAO", true);
    edSubtotal = valor("edSubtotal", "Sub-total R$", "SUBTOTAL", false);
    edMulta = valor("edMulta", "Multa R$", "TOTAL_MULTA", true);
    edJuros = valor("edJuros", "Juros R$", "TOTAL_JUROS", true);
    edDesconto = valor("edDesconto", "Desconto R$", "TOTAL_DESCONTO", true);
    edDevido = valor("edDevido", "Devido R$", "TOTAL_DEVIDO", false);
    edTotal = valor("edTotal", "Total R$:", "TOTAL", false);
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações:", 8, 94);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 110, 500, 48);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    // Adding titles.
    FrameDevedor = new TFrameFiltroCliente(this);
    FrameDevedor->Dispor(SBEdicao, "FrameDevedor", 8, 164, 330);
    FrameDevedor->SetCaption("Devedor");
    FrameVencimento = ColocarFrame<TframeFiltroDataIniFin>(SBEdicao, this, "FrameVencimento", 346, 164);
    FrameVencimento->SetCaption("Vencto.:");
    // An empty period is a legal filter: btnAdicionarClick reads a date of 0 as no limit on that
    // side.
    FrameVencimento->SetPermitirVazio(true);
    // The frame receives the addresses of two members of this form, so they must stay members and
    // not become locals of montar.
    FrameVencimento->DataInicial = &FVencimentoInicial;
    FrameVencimento->DataFinal = &FVencimentoFinal;
    FrameVendedor = new TFrameFiltroFuncionario(this);
    FrameVendedor->Dispor(SBEdicao, "FrameVendedor", 516, 164, 330);
    FrameVendedor->SetCaption("Vendedor");
    FrameVendedor->SetLiberado(true);
    RotuloCadastro(*this, SBEdicao, "lbCidade", "Cidade", 8, 232);
    edCidade = ui::Place<ui::TEdit>(SBEdicao, this, "edCidade", 8, 248, 180, 21);
    RotuloCadastro(*this, SBEdicao, "lbRegiao", "Região", 196, 232);
    edRegiao = ui::Place<ui::TEdit>(SBEdicao, this, "edRegiao", 196, 248, 120, 21);
    btnAdicionar = ui::Place<ui::TButton>(SBEdicao, this, "btnAdicionar", 324, 246, 90, 25, "Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnAdicionarClick(); }); };
    LbAguarde = ui::Place<ui::TLabel>(SBEdicao, this, "LbAguarde", 422, 252, 70, 13, "Aguarde...");
    LbAguarde->SetVisible(false);
    Barra = ui::Place<ui::TProgressBar>(SBEdicao, this, "Barra", 496, 250, 200, 17);
    Barra->SetVisible(false);
    FrameJurosCarencia = ui::Place<TframeJurosCarencia>(SBEdicao, this, "FrameJurosCarencia", 520, 94, 330, 62);
    FrameJurosCarencia->SetOnChange([this](ui::TObject*) { JurosCarenciaChange(); });

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // The alignment is dropped before the bounds are set, because an aligned control is placed by
    // its parent's layout and would not keep them.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 280, 848, 280);
    ColunasCadastro(*GrdDetalhe, {{"NUMDOC", 80},        {"SIGLA_FP", 36},        {"DATAVENCTO", 76},
                                  {"VALORDOC", 80},      {"VALORDEVIDO", 86},     {"MULTA", 64},
                                  {"JUROS", 64},         {"DESCONTO", 70},        {"SUBTOTAL", 80},
                                  {"TAXA_COBRANCA", 64}, {"PERC_COMISSAO", 50},   {"VALOR_COMISSAO", 64},
                                  {"TOTAL", 80},         {"NOME_CLIENTE", 200},   {"APELIDO_FANTASIA", 120},
                                  {"ENDERECO", 200},     {"BAIRRO", 100},         {"CIDADE", 120},
                                  {"UF", 30}});
    // The item's state: past the grace red, a promotional discount purple,
    // within the grace olive, not yet due green.
    GrdDetalhe->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                         ui::TFont& fonte) {
        TDMCobranca* dm = DMCobranca();
        // Without an open detail table or a current row there is no item to ask the state of, and
        // the cell keeps the colours it came with.
        if (!dm || !dm->TabelaDetalhe.Active() || dm->TabelaDetalhe.IsEmpty()) return;
        static const ui::TColor cores[] = {ui::clRed, ui::clPurple, ui::clOlive};
        const int e = dm->EstadoItem();
        // The range test also protects the array. State 0 gives red, 1 purple and 2 olive, while a
        // value outside 0 to 2, such as -1 or 3, falls to green. A new coloured state needs both a
        // new entry in the array and a wider test.
        const ui::TColor cor = e >= 0 && e < 3 ? cores[e] : ui::clGreen;
        // The selected cell takes the colour as its background while the grid has the focus. In
        // the other cells, and in that one once the focus moves elsewhere, the colour goes to the
        // text.
        if ((estado & ui::gdFocused) && (estado & ui::gdSelected) && GrdDetalhe->Focused()) fundo = cor;
        else fonte.Color = cor;
    };
    auto* sep = new ui::TMenuItem(this);
    sep->SetCaption("-");
    MenuGrid->Items().Add(sep);
    Removeritensdestecliente1 = new ui::TMenuItem(this);
    Removeritensdestecliente1->SetName("Removeritensdestecliente1");
    Removeritensdestecliente1->SetCaption("Remover itens deste &cliente");
    Removeritensdestecliente1->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMCobranca()->RemoverTitulosDoCliente(); });
    };
    MenuGrid->Items().Add(Removeritensdestecliente1);

    // Adds one report item to the menu. The function is moved into the click handler because the
    // handler outlives this call, and the module is looked up at the click, not when the menu is
    // built.
    auto relatorio = [this](const char* nome, const char* texto, std::function<void(TDMCobranca&)> f) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [this, f = std::move(f)](ui::TObject*) { MostrandoErro([&] { f(*DMCobranca()); }); };
        MenuRelatorios->Items().Add(m);
        return m;
    };
    Listagem1 = relatorio("Listagem1", "&Listagem...", [](TDMCobranca& dm) { dm.ImprimirListagemCobranca(); });
    CartadeCobranca1 =
        relatorio("CartadeCobranca1", "&Carta de Cobrança...", [](TDMCobranca& dm) { dm.ImprimirCartaCobranca(); });
    Reciboem2vias1 =
        relatorio("Reciboem2vias1", "&Recibo em 2 vias...", [](TDMCobranca& dm) { dm.ImprimirReciboCobranca(); });
}

void TFormCobranca::AoEntrarEdicao() {
    if (edEmissao->CanFocus()) edEmissao->SetFocus();
}

// The frame may not have reported a change yet when the window appears, so its starting choice is
// sent to the module here.
void TFormCobranca::FormShow(ui::TObject* Sender) {
    TFormMCadastro1xN::FormShow(Sender);
    JurosCarenciaChange();
}

// Titles can be added only while the note is being inserted or edited. The base class goes first,
// then this button follows the state of DSLocal.
void TFormCobranca::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    const bool edicao = db::InEditModes(DSLocal.State());
    btnAdicionar->SetEnabled(edicao);
}

// Copies all three settings each time, so the module never holds a mix of old and new terms.
// Without a module the call does nothing, and FormShow or the next addition sends the values
// again.
void TFormCobranca::JurosCarenciaChange() {
    TDMCobranca* dm = DMCobranca();
    if (!dm) return;
    dm->SetUsarEncargosDoTitulo(FrameJurosCarencia->GetPadrao());
    dm->SetTaxaJuros(FrameJurosCarencia->GetTaxaJuros());
    dm->SetCarencia(FrameJurosCarencia->GetCarencia());
}

void TFormCobranca::btnAdicionarClick() {
    if (!FrameVencimento->Validar(false, true)) return;
    const int devedor = FrameDevedor->GetCodigo();
    const int vendedor = FrameVendedor->GetCodigo();
    const std::string cidade = rtl::Trim(edCidade->Text());
    const std::string regiao = rtl::Trim(edRegiao->Text());
    const rtl::TDateTime inicial = FrameVencimento->GetDataInicial(), final_ = FrameVencimento->GetDataFinal();
    // The question appears only when all six filters are empty, since the && chain stops at the
    // first one that is filled. A city typed as blanks is trimmed to nothing and counts as empty,
    // while a seller code of 7 alone skips the question. Any answer but yes leaves with nothing
    // changed.
    if (devedor == 0 && vendedor == 0 && inicial == 0 && final_ == 0 && cidade.empty() && regiao.empty() &&
        ui::MessageDlg("Você está prestes a adicionar TODAS as contas a receber. Confirma?", ui::mtConfirmation,
                       ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    JurosCarenciaChange();
    // The button stays disabled while the titles are added, so it cannot start a second addition
    // on top of the running one.
    btnAdicionar->SetEnabled(false);
    LbAguarde->SetVisible(true);
    Barra->SetVisible(true);
    // Restores the button, the label and the bar. It is shared by the normal end and the catch
    // below, because a failure must not leave the window in its waiting state.
    auto fim = [this] {
        btnAdicionar->SetEnabled(true);
        LbAguarde->SetVisible(false);
        Barra->SetVisible(false);
    };
    try {
        DMCobranca()->AdicionarTitulos(devedor, vendedor, inicial, final_, cidade, regiao, Barra);
    } catch (...) {
        // The error goes on to MostrandoErro, which wraps this click. The filters are still filled
        // at that point, so the user can correct one and try again.
        fim();
        throw;
    }
    fim();
    // Typed interest and grace serve one addition: after a success the frame returns to the
    // titles' own charges. The explicit call after it updates the module whether or not SetPadrao
    // raises the change event.
    FrameJurosCarencia->SetPadrao(true);
    JurosCarenciaChange();
    FrameDevedor->Limpar();
    FrameVencimento->Limpar();
    edCidade->SetText("");
    edRegiao->SetText("");
    FrameVendedor->Limpar();
}

// The key must stay identical to the one in RegistrarTelaCobranca, unusual spelling included, or
// the lookup and the registration would speak of different menu items.
const TTela* ClasseFormCobranca() { return ClasseFormDoMenu("EmissodeCobrana1"); }

void RegistrarTelaCobranca() { RegistrarTela<TFormCobranca>("EmissodeCobrana1"); }

}  // namespace quarv
