/*
 * Lets the user pick the NFS-e provider and version and edit its service addresses and the keys it
 * asks for. EditarEnderecosNFSe fills the dialog through Mostrar, runs it and on Ok collects the
 * result through Ler. Mostrar keeps a copy of what it shows in FMostrados; a choice in either
 * combo box goes through escolher, which works out the new values from that copy and calls Mostrar
 * again. Edits and labels are paired by name, and the layout is recomputed on each showing.
 */
#include "registers/parameters/EnderecosNFSeDialog.h"

#include <string>
#include <utility>

#include "platform/ui/ExtCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/parameters/ParametrosDados.h"

namespace quarv {

namespace {

// The label takes the edit's name without its first three letters, so edtProducao gets lbProducao.
// The code that later hides, renames or moves the label finds it by that rule, so nome must keep a
// three-letter prefix.
ui::TEdit* campo(TdlgEnderecosNFSe* d, const char* nome, const char* rotulo, int y) {
    auto* l = ui::Place<ui::TLabel>(d->pnlDialog, d, std::string("lb") + (nome + 3), 12, y, 440, 15, rotulo);
    auto* e = ui::Place<ui::TEdit>(d->pnlDialog, d, nome, 12, y + 16, 480, 21);
    l->FocusControl = e;
    return e;
}

// The edit and its label shown only when asked for, the label in the
// member's words where it gives them; a key the member can do without says
// so.
void mostrar(TdlgEnderecosNFSe* d, ui::TEdit* e, bool visivel, const std::string& rotulo, const char* padrao,
             bool opcional) {
    e->SetVisible(visivel);
    if (auto* l = dynamic_cast<ui::TLabel*>(d->FindComponent(std::string("lb") + (e->Name().c_str() + 3)))) {
        l->SetVisible(visivel);
        std::string t = rotulo.empty() ? std::string(padrao) : rotulo;
        // The note goes in before the final colon, as in "Base da ação &SOAP (vazio: o padrão do
        // provedor):". A caption that does not end in a colon stays as it is.
        if (opcional && !t.empty() && t.back() == ':') t.insert(t.size() - 1, " (vazio: o padrão do provedor)");
        l->SetCaption(t);
    }
}

// These captions serve twice: when the edits are created, and again in Mostrar whenever a member
// brings no caption of its own.
constexpr const char* RotuloNameSpace = "&Namespace do serviço:";
constexpr const char* RotuloXMLNameSpace = "Namespace das &mensagens:";
constexpr const char* RotuloSoapAction = "Base da ação &SOAP:";
// One row: the label, the edit 16 pixels below it and 21 high, and 5 pixels of gap. With the first
// row at 58, the next ones start at 100, 142 and so on.
constexpr int AlturaCampo = 42;
constexpr int TopoCampos = 58;   // below the member's row

// The member as the list names it.
std::string NomeMembro(const std::string& Provedor) {
    // For display alone: the selection is matched on the raw Provedor and read back by index, so
    // this text never has to be turned back into a member.
    return Provedor == PadraoNacionalNFSe ? std::string("Padrão Nacional") : Provedor;
}

}  // namespace

TdlgEnderecosNFSe::TdlgEnderecosNFSe(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgEnderecosNFSe");
    SetCaption("Endereços da NFS-e");
    SetClientWidth(520);
    SetClientHeight(300);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 504, 244);
    btnOk->SetBounds(356, 264, 75, 25);
    btnCancelar->SetBounds(437, 264, 75, 25);
    lblProvedor = ui::Place<ui::TLabel>(pnlDialog, this, "lblProvedor", 12, 8, 480, 15, "");
    auto* l = ui::Place<ui::TLabel>(pnlDialog, this, "lbProvedor", 12, 31, 64, 15, "Pro&vedor:");
    cbProvedor = ui::Place<ui::TComboBox>(pnlDialog, this, "cbProvedor", 80, 28, 250, 21);
    cbProvedor->SetStyle(ui::csDropDownList);
    cbProvedor->DropDownCount = 20;
    l->FocusControl = cbProvedor;
    l = ui::Place<ui::TLabel>(pnlDialog, this, "lbVersao", 344, 31, 46, 15, "V&ersão:");
    cbVersao = ui::Place<ui::TComboBox>(pnlDialog, this, "cbVersao", 394, 28, 98, 21);
    cbVersao->SetStyle(ui::csDropDownList);
    l->FocusControl = cbVersao;
    // True means that another member was picked and the version must be chosen anew; false keeps
    // the version the user has just picked.
    cbProvedor->OnChange = [this](ui::TObject*) { escolher(true); };
    cbVersao->OnChange = [this](ui::TObject*) { escolher(false); };
    edtProducao = campo(this, "edtProducao", "Endereço de &produção:", TopoCampos);
    edtHomologacao = campo(this, "edtHomologacao", "Endereço de &homologação:", TopoCampos + AlturaCampo);
    edtNameSpace = campo(this, "edtNameSpace", RotuloNameSpace, TopoCampos + 2 * AlturaCampo);
    edtXMLNameSpace = campo(this, "edtXMLNameSpace", RotuloXMLNameSpace, TopoCampos + 3 * AlturaCampo);
    edtSoapAction = campo(this, "edtSoapAction", RotuloSoapAction, TopoCampos + 4 * AlturaCampo);
}

TdlgEnderecosNFSe::~TdlgEnderecosNFSe() = default;

// Another member (or version) picked: its versions offered, the one its
// city's table gives or its first taken, and its keys shown.
void TdlgEnderecosNFSe::escolher(bool Provedor) {
    // Before the first Mostrar there is nothing to choose from.
    if (!FMostrados) return;
    const TEscolhaProvedorNFSe& x = FMostrados->Escolha;
    // The list is filled in the order of Oferecidos, so the index serves for both.
    const int i = cbProvedor->ItemIndex();
    if (i < 0 || i >= static_cast<int>(x.Oferecidos.size())) return;
    const TMembroNFSe& m = x.Oferecidos[i];
    // After a change of member the version box still lists the old member's versions, so its text
    // is not used.
    std::string versao = Provedor ? std::string() : cbVersao->Text();
    if (versao.empty())
        for (const std::string& v : m.Versoes)
            if (v == (m.Provedor == x.Provedor ? x.Versao : x.VersaoTabela)) versao = v;
    // Say the member offers 1.00 and 2.02: a VersaoTabela of 2.02 is taken, while one that is not
    // offered falls back to 1.00. A member without versions leaves this empty.
    if (versao.empty() && !m.Versoes.empty()) versao = m.Versoes.front();
    // Without a Recarregar function the values shown last stay and just the choice changes. Texts
    // typed since then are not carried over, as neither source reads the edits.
    TEnderecosNFSe novos = Recarregar ? Recarregar(m.Provedor, versao) : *FMostrados;
    novos.Escolha.Provedor = m.Provedor;
    novos.Escolha.Versao = versao;
    // Mostrar replaces FMostrados, into which x and m point, so novos has to be a separate object
    // and neither reference may be used after this call.
    Mostrar(novos, lblProvedor->Caption());
}

// Safe to repeat for another member, but e must not be the object held in FMostrados, which the
// first line destroys.
void TdlgEnderecosNFSe::Mostrar(const TEnderecosNFSe& e, const std::string& Provedor) {
    FMostrados = std::make_unique<TEnderecosNFSe>(e);
    lblProvedor->SetCaption(Provedor);
    // The members offered, the city's (or the one chosen) selected.
    const TEscolhaProvedorNFSe& x = e.Escolha;
    cbProvedor->Items().Clear();
    cbVersao->Items().Clear();
    // Stays -1 when the provider is not among those offered: nothing is selected and the version
    // list remains empty.
    int escolhido = -1;
    for (size_t i = 0; i < x.Oferecidos.size(); ++i) {
        cbProvedor->Items().Add(NomeMembro(x.Oferecidos[i].Provedor));
        if (rtl::SameTextAscii(x.Oferecidos[i].Provedor, x.Provedor)) escolhido = static_cast<int>(i);
    }
    cbProvedor->SetItemIndex(escolhido);
    if (escolhido >= 0)
        for (const std::string& v : x.Oferecidos[escolhido].Versoes) cbVersao->Items().Add(v);
    cbVersao->SetItemIndex(cbVersao->Items().IndexOf(x.Versao));
    cbProvedor->SetEnabled(x.Disponivel);
    // A single version leaves nothing to choose, so the box is enabled from two upwards.
    cbVersao->SetEnabled(x.Disponivel && cbVersao->Items().Count() > 1);
    edtProducao->SetEnabled(e.Disponivel);
    edtHomologacao->SetEnabled(e.Disponivel);
    edtProducao->SetText(e.Producao);
    edtHomologacao->SetText(e.Homologacao);
    edtNameSpace->SetText(e.NameSpace);
    edtXMLNameSpace->SetText(e.XMLNameSpace);
    edtSoapAction->SetText(e.SoapAction);
    mostrar(this, edtNameSpace, e.PedeNameSpace, e.RotuloNameSpace, RotuloNameSpace, e.NameSpaceOpcional);
    mostrar(this, edtXMLNameSpace, e.PedeXMLNameSpace, e.RotuloXMLNameSpace, RotuloXMLNameSpace,
            e.XMLNameSpaceOpcional);
    mostrar(this, edtSoapAction, e.PedeSoapAction, e.RotuloSoapAction, RotuloSoapAction, e.SoapActionOpcional);
    // The member's own keys, one edit each below the others; the dialog
    // grows by as many.
    for (size_t i = edtOutras.size(); i < e.Outras.size(); ++i)
        edtOutras.push_back(campo(this, ("edtChave" + std::to_string(i + 1)).c_str(), "",
                                  TopoCampos + AlturaCampo * static_cast<int>(i + 5)));
    // Edits made for an earlier member are kept and reused; those beyond the present member's keys
    // are hidden, so the loop covers the edits and not just the keys.
    for (size_t i = 0; i < edtOutras.size(); ++i) {
        const bool usada = i < e.Outras.size();
        if (usada) edtOutras[i]->SetText(e.Outras[i].Valor);
        mostrar(this, edtOutras[i], usada, usada ? e.Outras[i].Rotulo : std::string(), "", false);
    }
    // The keys shown one under the other below the addresses, the dialog as
    // tall as they need.
    std::vector<ui::TEdit*> campos = {edtNameSpace, edtXMLNameSpace, edtSoapAction};
    campos.insert(campos.end(), edtOutras.begin(), edtOutras.end());
    // Starts at 58 + 2 * 42 = 142, just below the two addresses, which do not move.
    int y = TopoCampos + 2 * AlturaCampo;
    for (ui::TEdit* c : campos) {
        // Hidden keys take no room. The flag is the one set by the mostrar calls above, so they
        // must run first.
        if (!c->Visible()) continue;
        if (auto* l = FindComponent(std::string("lb") + (c->Name().c_str() + 3)))
            static_cast<ui::TLabel*>(l)->SetBounds(12, y, 440, 15);
        c->SetBounds(12, y + 16, 480, 21);
        y += AlturaCampo;
    }
    // With two keys showing, y ends at 226: the panel is 230 high, the buttons sit at 250 and the
    // client area is 286.
    const int painel = y + 4;
    SetClientHeight(painel + 56);
    pnlDialog->SetBounds(8, 8, 504, painel);
    btnOk->SetBounds(356, painel + 20, 75, 25);
    btnCancelar->SetBounds(437, painel + 20, 75, 25);
}

void TdlgEnderecosNFSe::Ler(TEnderecosNFSe& e) const {
    // The keys are those of the member shown last.
    if (FMostrados) e = *FMostrados;
    e.Producao = edtProducao->Text();
    e.Homologacao = edtHomologacao->Text();
    // A key the member does not ask for keeps the value it was loaded with, not the text of its
    // hidden edit.
    if (e.PedeNameSpace) e.NameSpace = edtNameSpace->Text();
    if (e.PedeXMLNameSpace) e.XMLNameSpace = edtXMLNameSpace->Text();
    if (e.PedeSoapAction) e.SoapAction = edtSoapAction->Text();
    for (size_t i = 0; i < e.Outras.size() && i < edtOutras.size(); ++i) e.Outras[i].Valor = edtOutras[i]->Text();
}

// Enderecos is changed on Ok alone; after Cancel it is as the caller passed it, whatever was
// picked meanwhile. Recarregar may be empty.
bool EditarEnderecosNFSe(TEnderecosNFSe& Enderecos, const std::string& Provedor, ui::TComponent* Dono,
                         std::function<TEnderecosNFSe(const std::string&, const std::string&)> Recarregar) {
    auto* d = ui::New<TdlgEnderecosNFSe>(Dono);
    d->Recarregar = std::move(Recarregar);
    d->Mostrar(Enderecos, Provedor);
    const bool ok = d->ShowModal() == ui::mrOk;
    if (ok) d->Ler(Enderecos);
    // Freed after Ler, which still needs the texts in the edits.
    ui::Free(d);
    return ok;
}

}  // namespace quarv
