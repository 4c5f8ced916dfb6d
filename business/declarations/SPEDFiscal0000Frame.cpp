/*
 * Shows the options of the SPED Fiscal file, keeps them in the settings and hands them to the
 * caller through getters. The constructor places the controls, attaches the handlers and then
 * loads the settings; GravarConfiguracoes writes them back. The click and change handlers keep
 * dependent controls enabled or disabled, and the loading code calls them directly to bring the
 * controls into line. The adjustment code lives in the caller's selection record: the combo box is
 * filled from a query, and a change of item is posted to that record. The query therefore has to
 * be given, and open, before the record.
 */
#include "business/declarations/SPEDFiscal0000Frame.h"

#include <memory>

#include "business/declarations/SelecionarProdutosDialog.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/DB.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

using namespace rtl;

namespace quarv {

namespace {

// Besides being stored, this code decides on loading whether the box for CFOP 5929/6929 starts
// checked.
const char* const chaveAjuste = "efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf";
// Completed with the adjustment code, so that each code keeps its own text: code X1 is stored
// under "notafiscal.ajuste_icms.descricao.X1".
const char* const prefixoDescricao = "notafiscal.ajuste_icms.descricao.";

// Builds a combo box that takes no free text and starts on its first item. The order of the items
// matters, because the settings and most getters work with the item's index.
ui::TComboBox* Lista(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, int x, int y, int largura,
                     std::initializer_list<const char*> itens) {
    auto* c = ui::Place<ui::TComboBox>(pai, dono, nome, x, y, largura, 21);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    c->SetItemIndex(0);
    return c;
}

// No selection (-1) counts as the first item, so an index below 0 never reaches the settings or
// the getters.
int Indice(const ui::TComboBox* c) { return c->ItemIndex() < 0 ? 0 : c->ItemIndex(); }

// A stored index outside the list selects the first item: 7 in a list of two gives 0.
void Escolher(ui::TComboBox* c, int i) { c->SetItemIndex(i >= 0 && i < c->Items().Count() ? i : 0); }

// The line of business of a wholesale or industry company turns block K on.
bool BlocoKPadrao() {
    const std::string ramo = UpperCase(std::string(1, Parametros().GetRamoComercial()));
    // Used as the default both on loading and on saving, so a company of another line of business
    // starts with block K off.
    return ramo == "A" || ramo == "I";
}

// Returns as a value the text that LerConfiguracao delivers through its last parameter.
std::string Ler(const std::string& chave, const std::string& padrao) {
    std::string v;
    LerConfiguracao(chave, padrao, true, v);
    return v;
}

}  // namespace

TFrameSPEDFiscal0000::TFrameSPEDFiscal0000(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameSPEDFiscal0000");
    SetBounds(0, 0, 560, 476);
    ui::Place<ui::TLabel>(this, this, "lbCampo11", 8, 8, 260, 13, "Finalidade do arquivo magnético:");
    cbCampo3 = Lista(this, this, "cbCampo3", 8, 24, 300,
                     {"0 - Remessa do arquivo original", "1 - Remessa do arquivo substituto"});
    ui::Place<ui::TLabel>(this, this, "lbCampo12", 8, 52, 260, 13, "Perfil de apresentação do arquivo fiscal:");
    cbCampo14 = Lista(this, this, "cbCampo14", 8, 68, 300, {"A - Perfil A", "B - Perfil B", "C - Perfil C"});

    chkInventario = ui::Place<ui::TCheckBox>(this, this, "chkInventario", 8, 100, 300, 17, "Gerar bloco H (inventário)");
    lblTipoInventario = ui::Place<ui::TLabel>(this, this, "lblTipoInventario", 24, 124, 120, 13, "Tipo");
    cbTipoInventario = Lista(this, this, "cbTipoInventario", 24, 140, 120, {"Mensal", "Anual"});
    lblMotivoInventario = ui::Place<ui::TLabel>(this, this, "lblMotivoInventario", 152, 124, 120, 13, "Motivo");
    cbMotivoInventario =
        Lista(this, this, "cbMotivoInventario", 152, 140, 396,
              {"01 - No final do período", "02 - Na mudança da forma de tributação da mercadoria (ICMS)",
               "03 - Na solicitação da baixa cadastral, paralisação temporária",
               "04 - Na alteração de regime de pagamento - condição do contribuinte",
               "05 - Por determinação dos fiscos"});
    lblSelecaoInventario = ui::Place<ui::TLabel>(this, this, "lblSelecaoInventario", 24, 168, 120, 13, "Seleção");
    cbSelecaoInventario = Lista(this, this, "cbSelecaoInventario", 24, 184, 120, {"Automática", "Manual"});
    btnSelecionarItensInventario =
        ui::Place<ui::TButton>(this, this, "btnSelecionarItensInventario", 152, 182, 120, 25, "Selecionar itens");
    lblItensSelecionados =
        ui::Place<ui::TLabel>(this, this, "lblItensSelecionados", 280, 188, 200, 13, "(todos)");
    lblContaInventario =
        ui::Place<ui::TLabel>(this, this, "lblContaInventario", 24, 212, 200, 13, "Código da conta contábil");
    edContaInventario = ui::Place<ui::TEdit>(this, this, "edContaInventario", 24, 228, 248, 21);

    chkForcarGeracaoRegistros = ui::Place<ui::TCheckBox>(this, this, "chkForcarGeracaoRegistros", 8, 260, 400, 17,
                                                         "Forçar geração dos registros C140, C141 e C170");
    chkGerarBlocoK = ui::Place<ui::TCheckBox>(this, this, "chkGerarBlocoK", 8, 284, 400, 17,
                                              "Gerar bloco K (controle da produção)");
    lblTipoLeiauteBlocoK =
        ui::Place<ui::TLabel>(this, this, "lblTipoLeiauteBlocoK", 24, 306, 200, 13, "Tipo de leiaute utilizado");
    cbTipoLeiauteBlocoK = Lista(this, this, "cbTipoLeiauteBlocoK", 24, 322, 300,
                                {"0 - Leiaute simplificado", "1 - Leiaute completo",
                                 "2 - Leiaute restrito aos saldos de estoque"});
    gbBloco1 = ui::Place<ui::TGroupBox>(this, this, "gbBloco1", 8, 348, 544, 124, "Bloco 1 (Informações gerais)");
    chkGerarRegistro1601 =
        ui::Place<ui::TCheckBox>(gbBloco1, this, "chkGerarRegistro1601", 10, 20, 520, 17,
                                 "Registro 1601 - Operações com instrumentos de pagamentos eletrônicos");
    chkContabilizarDebitos5929 = ui::Place<ui::TCheckBox>(gbBloco1, this, "chkContabilizarDebitos5929", 10, 42, 300,
                                                          17, "Contabilizar débitos para CFOP 5929/6929");
    lblCodAjusteEstornoDebito = ui::Place<ui::TLabel>(gbBloco1, this, "lblCodAjusteEstornoDebito", 26, 64, 240, 13,
                                                      "Código de ajuste para estorno de débito");
    edCodAjusteEstornoDebito = ui::Place<ui::TComboBox>(gbBloco1, this, "edCodAjusteEstornoDebito", 26, 80, 240, 21);
    // Stays empty here; SetConsultaAjustes fills it when the query of codes is known.
    edCodAjusteEstornoDebito->SetStyle(ui::csDropDownList);
    lblDescricaoAjusteEstornoDebito = ui::Place<ui::TLabel>(gbBloco1, this, "lblDescricaoAjusteEstornoDebito", 276,
                                                            64, 250, 13, "Descrição complementar");
    edDescricaoAjusteEstornoDebito =
        ui::Place<ui::TEdit>(gbBloco1, this, "edDescricaoAjusteEstornoDebito", 276, 80, 256, 21);
    // The adjustment fields start disabled, which matches the unchecked box above them;
    // chkContabilizarDebitos5929Click switches all four together.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edCodAjusteEstornoDebito, edDescricaoAjusteEstornoDebito,
                                                                lblCodAjusteEstornoDebito,
                                                                lblDescricaoAjusteEstornoDebito})
        c->SetEnabled(false);

    // The handlers touch several controls at once, so they are attached only after every control
    // has been placed.
    chkInventario->OnClick = [this](ui::TObject*) { chkInventarioClick(); };
    cbMotivoInventario->OnChange = [this](ui::TObject*) { cbMotivoInventarioChange(); };
    cbSelecaoInventario->OnChange = [this](ui::TObject*) { cbSelecaoInventarioChange(); };
    btnSelecionarItensInventario->OnClick = [this](ui::TObject*) { btnSelecionarItensInventarioClick(); };
    chkGerarBlocoK->OnClick = [this](ui::TObject*) { chkGerarBlocoKClick(); };
    chkContabilizarDebitos5929->OnClick = [this](ui::TObject*) { chkContabilizarDebitos5929Click(); };
    chkForcarGeracaoRegistros->OnClick = [this](ui::TObject*) { chkForcarGeracaoRegistrosClick(); };
    edCodAjusteEstornoDebito->OnChange = [this](ui::TObject*) { edCodAjusteEstornoDebitoChange(); };
    // Comes last because loading sets the controls and calls their handlers directly.
    CarregarConfiguracoes();
}

// Sets the controls from the settings, each value before the handler that depends on it. The
// purpose of the file and chkForcarGeracaoRegistros are not stored, so they are chosen again with
// each new frame.
void TFrameSPEDFiscal0000::CarregarConfiguracoes() {
    FCarregando = true;
    // Its destructor lowers FCarregando on every way out, an exception while reading a setting
    // included.
    struct TFim {
        bool& b;
        ~TFim() { b = false; }
    } fim{FCarregando};
    rtl::TIniFile ini(ArquivoIniUsuario());
    const std::string perfil =
        UpperCase(Ler("sped.perfil", "A" + IntToStr(ini.ReadInteger("ArquivosFiscais.SPED", "Perfil", 0))));
    // The first letter gives the item: 'B' - 'A' is 1, profile B. An empty text or a letter after
    // C falls back to the first item.
    Escolher(cbCampo14, perfil.empty() ? 0 : perfil[0] - 'A');
    Escolher(cbTipoInventario, LerConfiguracaoInt("sped.inventario.tipo", 0, true));
    chkInventario->SetChecked(LerConfiguracaoBool("sped.inventario.gerar", false, true));
    // Called directly so that the inventory controls follow the box whatever value was loaded.
    chkInventarioClick();
    Escolher(cbMotivoInventario, LerConfiguracaoInt("sped.inventario.motivo", 0, true));
    Escolher(cbSelecaoInventario, LerConfiguracaoInt("sped.inventario.selecao", 1, true));
    edContaInventario->SetText(Ler("efd_icms_ipi.conta_analitica_H010", ""));
    cbMotivoInventarioChange();
    // Called again because the motive's handler may just have moved the selection to manual. With
    // motive 0 and selection 0 stored, the selection becomes 1, and the button and the count are
    // now set from that 1.
    cbSelecaoInventarioChange();
    chkGerarBlocoK->SetChecked(LerConfiguracaoBool("sped.blocok.gerar", BlocoKPadrao(), true));
    chkGerarBlocoKClick();
    Escolher(cbTipoLeiauteBlocoK, LerConfiguracaoInt("sped.blocok.leiaute", 0, true));
    chkGerarRegistro1601->SetChecked(LerConfiguracaoBool("sped.bloco1.1601.gerar", true, true));
    const bool contabilizar = LerConfiguracaoBool("sped.contabilizar_5929", false, true);
    // A stored adjustment code turns the box on even when its own setting is off or has never been
    // written.
    chkContabilizarDebitos5929->SetChecked(contabilizar || !Trim(Ler(chaveAjuste, "")).empty());
    // In the constructor no selection record is set yet, so an unchecked box only disables the
    // fields. When the settings are loaded again later, it also clears the code in the record.
    chkContabilizarDebitos5929Click();
    mostrarItensSelecionados();
}

// Writes each option with its default. Defaults such as 1 for the inventory selection and true for
// register 1601 are repeated from CarregarConfiguracoes, so a change to one belongs in both
// methods.
void TFrameSPEDFiscal0000::GravarConfiguracoes() {
    auto texto = [](const std::string& chave, const std::string& valor, const std::string& padrao) {
        GravarConfiguracao(chave, TipoConfigTexto, Variant(valor), nullptr, false, Variant(padrao));
    };
    auto inteiro = [](const std::string& chave, int valor, int padrao) {
        GravarConfiguracao(chave, TipoConfigInteiro, Variant(valor), nullptr, false, Variant(padrao));
    };
    auto sim = [](const std::string& chave, bool valor, bool padrao) {
        // Booleans go into the settings as 1 or 0, the default as well.
        GravarConfiguracao(chave, TipoConfigBooleano, Variant(valor ? 1 : 0), nullptr, false, Variant(padrao ? 1 : 0));
    };
    texto("sped.perfil", GetPerfil(), "A");
    sim("sped.inventario.gerar", chkInventario->Checked(), false);
    inteiro("sped.inventario.motivo", Indice(cbMotivoInventario), 0);
    inteiro("sped.inventario.tipo", Indice(cbTipoInventario), 0);
    inteiro("sped.inventario.selecao", Indice(cbSelecaoInventario), 1);
    texto("efd_icms_ipi.conta_analitica_H010", edContaInventario->Text(), "");
    sim("sped.blocok.gerar", chkGerarBlocoK->Checked(), BlocoKPadrao());
    inteiro("sped.blocok.leiaute", Indice(cbTipoLeiauteBlocoK), 0);
    sim("sped.bloco1.1601.gerar", chkGerarRegistro1601->Checked(), true);
    sim("sped.contabilizar_5929", chkContabilizarDebitos5929->Checked(), false);
    // Read once so that the code and the key of its description belong together. The description
    // is found again by edCodAjusteEstornoDebitoChange when the same code is chosen.
    const std::string codigo = CodigoAjuste();
    texto(chaveAjuste, codigo, "");
    texto(prefixoDescricao + codigo, edDescricaoAjusteEstornoDebito->Text(), "");
}

void TFrameSPEDFiscal0000::SetSelecao(db::TDataSet* DataSet) {
    FSelecao = DataSet;
    // Rebuilds the list with the query already held, which also selects the code of the new
    // record.
    SetConsultaAjustes(FConsultaAjustes);
}

// Fills the combo box and FCodigos side by side, so that item i of the box has its bare code at
// FCodigos[i]. The frame keeps the pointer, and SetSelecao reads the query through it again, so
// the query must live as long as the frame uses it.
void TFrameSPEDFiscal0000::SetConsultaAjustes(db::TDataSet* Consulta) {
    FConsultaAjustes = Consulta;
    edCodAjusteEstornoDebito->Items().Clear();
    FCodigos.clear();
    // The empty first item stands for no code; CodigoAjuste relies on it being at index 0.
    edCodAjusteEstornoDebito->Items().Add("");
    FCodigos.push_back({});
    if (Consulta && Consulta->Active()) {
        // Walks the query itself and leaves it at its end, so a caller that needs its position has
        // to restore it.
        for (Consulta->First(); !Consulta->Eof(); Consulta->Next()) {
            const std::string codigo = Trim(Consulta->FieldByName("CODIGO")->AsString());
            FCodigos.push_back(codigo);
            edCodAjusteEstornoDebito->Items().Add(codigo + " - " + Consulta->FieldByName("DESCRICAO")->AsString());
        }
    }
    std::string atual;
    if (FSelecao && FSelecao->Active() && !FSelecao->IsEmpty())
        atual = Trim(FSelecao->FieldByName("COD_AJUSTE_ICMS")->AsString());
    // Selecting runs the change handler, which posts to the record when the codes differ. A code
    // that is missing from the list selects item 0, and the record then receives an empty code.
    escolherCodigo(atual);
}

void TFrameSPEDFiscal0000::escolherCodigo(const std::string& Codigo) {
    // Without a match the empty item stays selected; if a code is listed twice, the last one wins.
    int indice = 0;
    for (size_t i = 0; i < FCodigos.size(); ++i)
        if (FCodigos[i] == Codigo) indice = static_cast<int>(i);
    edCodAjusteEstornoDebito->SetItemIndex(indice);
    // Called directly so that the record and the description follow a selection made by code.
    edCodAjusteEstornoDebitoChange();
}

std::string TFrameSPEDFiscal0000::CodigoAjuste() const {
    const int i = edCodAjusteEstornoDebito->ItemIndex();
    // Index 0 is the empty item and -1 is no selection; both give an empty code.
    return i > 0 && i < static_cast<int>(FCodigos.size()) ? FCodigos[static_cast<size_t>(i)] : std::string();
}

// The index equals the digit at the start of the item, so "1 - Remessa do arquivo substituto"
// gives "1".
std::string TFrameSPEDFiscal0000::GetFinalidade() const { return IntToStr(Indice(cbCampo3)); }
// Index 2 gives 'A' + 2, "C"; the items must stay in letter order without gaps.
std::string TFrameSPEDFiscal0000::GetPerfil() const { return std::string(1, static_cast<char>('A' + Indice(cbCampo14))); }
bool TFrameSPEDFiscal0000::GetGerarInventario() const { return chkInventario->Checked(); }
int TFrameSPEDFiscal0000::GetTipoInventario() const { return Indice(cbTipoInventario); }
// Takes the two digits at the start of the item's text, counted from 1: the second item gives
// "02". A new item needs such a prefix.
std::string TFrameSPEDFiscal0000::GetMotivoInventario() const { return Copy(cbMotivoInventario->Text(), 1, 2); }
int TFrameSPEDFiscal0000::GetSelecaoInventario() const { return Indice(cbSelecaoInventario); }
bool TFrameSPEDFiscal0000::GetGerarBlocoK() const { return chkGerarBlocoK->Checked(); }
int TFrameSPEDFiscal0000::GetLeiauteBlocoK() const { return Indice(cbTipoLeiauteBlocoK); }
bool TFrameSPEDFiscal0000::GetGerarRegistro1601() const { return chkGerarRegistro1601->Checked(); }
bool TFrameSPEDFiscal0000::GetForcarGeracaoRegistros() const { return chkForcarGeracaoRegistros->Checked(); }
bool TFrameSPEDFiscal0000::GetContabilizarDebitos5929() const { return chkContabilizarDebitos5929->Checked(); }

void TFrameSPEDFiscal0000::chkInventarioClick() {
    const bool on = chkInventario->Checked();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{cbTipoInventario, cbMotivoInventario, lblTipoInventario,
                                                                lblMotivoInventario, lblItensSelecionados,
                                                                lblSelecaoInventario})
        c->SetEnabled(on);
    // Index 1 is motive 02, the change of taxation, the one motive that leaves the selection open.
    cbSelecaoInventario->SetEnabled(on && Indice(cbMotivoInventario) == 1);
    // The products can be picked only for an inventory that is on and set to manual, item 1.
    btnSelecionarItensInventario->SetEnabled(on && Indice(cbSelecaoInventario) == 1);
    lblItensSelecionados->SetVisible(btnSelecionarItensInventario->Enabled());
}

// With any motive other than 02 the selection box is disabled and put on manual, and
// GetSelecaoInventario then returns 1.
void TFrameSPEDFiscal0000::cbMotivoInventarioChange() {
    cbSelecaoInventario->SetEnabled(Indice(cbMotivoInventario) == 1);
    cbSelecaoInventarioChange();
    lblSelecaoInventario->SetEnabled(cbSelecaoInventario->Enabled());
    if (!cbSelecaoInventario->Enabled()) cbSelecaoInventario->SetItemIndex(1);
}

void TFrameSPEDFiscal0000::cbSelecaoInventarioChange() {
    btnSelecionarItensInventario->SetEnabled(chkInventario->Checked() && Indice(cbSelecaoInventario) == 1);
    // The count is of interest only while products can be picked, so it appears and disappears
    // with the button.
    lblItensSelecionados->SetVisible(btnSelecionarItensInventario->Enabled());
}

void TFrameSPEDFiscal0000::chkGerarBlocoKClick() {
    cbTipoLeiauteBlocoK->SetEnabled(chkGerarBlocoK->Checked());
    lblTipoLeiauteBlocoK->SetEnabled(chkGerarBlocoK->Checked());
}

void TFrameSPEDFiscal0000::chkContabilizarDebitos5929Click() {
    const bool on = chkContabilizarDebitos5929->Checked();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edCodAjusteEstornoDebito, edDescricaoAjusteEstornoDebito,
                                                                lblCodAjusteEstornoDebito,
                                                                lblDescricaoAjusteEstornoDebito})
        c->SetEnabled(on);
    // Turning the option off also removes the code from the selection record, when there is one.
    // Without an active record the item chosen in the list stays.
    if (!on && FSelecao && FSelecao->Active() && !FSelecao->IsEmpty()) {
        // A record already being edited or inserted is used as it is; the post then saves its
        // other pending changes too.
        if (!db::InEditModes(FSelecao->State())) FSelecao->Edit();
        FSelecao->FieldByName("COD_AJUSTE_ICMS")->SetAsString("");
        FSelecao->Post();
        // The record already holds the empty code, so the change handler finds no difference and
        // does not post a second time.
        escolherCodigo({});
    }
}

void TFrameSPEDFiscal0000::edCodAjusteEstornoDebitoChange() {
    const std::string codigo = CodigoAjuste();
    // The comparison avoids an edit and post when the item was selected from the record's own
    // code.
    if (FSelecao && FSelecao->Active() && !FSelecao->IsEmpty() &&
        Trim(FSelecao->FieldByName("COD_AJUSTE_ICMS")->AsString()) != codigo) {
        if (!db::InEditModes(FSelecao->State())) FSelecao->Edit();
        FSelecao->FieldByName("COD_AJUSTE_ICMS")->SetAsString(codigo);
        FSelecao->Post();
    }
    // Replaces the description shown with the one stored for the new code, so a text not yet saved
    // by GravarConfiguracoes is lost when the code changes.
    edDescricaoAjusteEstornoDebito->SetText(codigo.empty() ? std::string() : Ler(prefixoDescricao + codigo, ""));
}

void TFrameSPEDFiscal0000::chkForcarGeracaoRegistrosClick() {
    // The warning appears only when the box is turned on outside loading. It has just an OK
    // button, so the option stays on afterwards.
    if (FCarregando || !chkForcarGeracaoRegistros->Checked()) return;
    ui::MessageDlg(
        "Esta opção foi incluída com objetivo de facilitar integração com softwares de escrituração fiscal de "
        "terceiros.\r\nEm regra geral, os registros C140 (Fatura) e C141 (Vencimento da fatura) não devem ser gerados "
        "no arquivo EFD em caso de NFe, e os registros C170 (Itens de documento fiscal) em caso de NFe de emissão "
        "própria.\r\nAtivando esta opção esses registros serão gerados no arquivo, porém causarão erro de validação "
        "se importados no aplicativo validador do EFD ICMS/IPI.\r\nSelecione esta opção apenas se solicitado",
        ui::mtWarning, ui::mbOK);
}

void TFrameSPEDFiscal0000::btnSelecionarItensInventarioClick() {
    std::unique_ptr<TdlgSelecionarProdutos> dlg(new TdlgSelecionarProdutos(nullptr, ItensInventario));
    dlg->ShowModal();
    // Needs no test of the dialog's result: Lista starts as the list passed in and changes only in
    // btnOkClick, so cancelling brings the same products back.
    ItensInventario = dlg->Lista;
    mostrarItensSelecionados();
}

void TFrameSPEDFiscal0000::mostrarItensSelecionados() {
    // An empty list stands for all products, not for none; three codes show "3 itens
    // selecionados".
    lblItensSelecionados->SetCaption(ItensInventario.empty()
                                         ? std::string("(todos)")
                                         : Format("%d itens selecionados", {static_cast<int>(ItensInventario.size())}));
}

}  // namespace quarv
