#include "registers/parameters/EnderecosNFSeDialog.h"

#include <string>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/parameters/ParametrosDados.h"

namespace quarv {

namespace {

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
        if (opcional && !t.empty() && t.back() == ':') t.insert(t.size() - 1, " (vazio: o padrão do provedor)");
        l->SetCaption(t);
    }
}

constexpr const char* RotuloNameSpace = "&Namespace do serviço:";
constexpr const char* RotuloXMLNameSpace = "Namespace das &mensagens:";
constexpr const char* RotuloSoapAction = "Base da ação &SOAP:";
constexpr int AlturaCampo = 42;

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
    edtProducao = campo(this, "edtProducao", "Endereço de &produção:", 30);
    edtHomologacao = campo(this, "edtHomologacao", "Endereço de &homologação:", 72);
    edtNameSpace = campo(this, "edtNameSpace", RotuloNameSpace, 114);
    edtXMLNameSpace = campo(this, "edtXMLNameSpace", RotuloXMLNameSpace, 156);
    edtSoapAction = campo(this, "edtSoapAction", RotuloSoapAction, 198);
}

void TdlgEnderecosNFSe::Mostrar(const TEnderecosNFSe& e, const std::string& Provedor) {
    lblProvedor->SetCaption(Provedor);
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
                                  198 + AlturaCampo * static_cast<int>(i + 1)));
    for (size_t i = 0; i < edtOutras.size(); ++i) {
        const bool usada = i < e.Outras.size();
        if (usada) edtOutras[i]->SetText(e.Outras[i].Valor);
        mostrar(this, edtOutras[i], usada, usada ? e.Outras[i].Rotulo : std::string(), "", false);
    }
    // The keys shown one under the other below the addresses, the dialog as
    // tall as they need.
    std::vector<ui::TEdit*> campos = {edtNameSpace, edtXMLNameSpace, edtSoapAction};
    campos.insert(campos.end(), edtOutras.begin(), edtOutras.end());
    int y = 114;
    for (ui::TEdit* c : campos) {
        if (!c->Visible()) continue;
        if (auto* l = FindComponent(std::string("lb") + (c->Name().c_str() + 3)))
            static_cast<ui::TLabel*>(l)->SetBounds(12, y, 440, 15);
        c->SetBounds(12, y + 16, 480, 21);
        y += AlturaCampo;
    }
    const int painel = y + 4;
    SetClientHeight(painel + 56);
    pnlDialog->SetBounds(8, 8, 504, painel);
    btnOk->SetBounds(356, painel + 20, 75, 25);
    btnCancelar->SetBounds(437, painel + 20, 75, 25);
}

void TdlgEnderecosNFSe::Ler(TEnderecosNFSe& e) const {
    e.Producao = edtProducao->Text();
    e.Homologacao = edtHomologacao->Text();
    if (e.PedeNameSpace) e.NameSpace = edtNameSpace->Text();
    if (e.PedeXMLNameSpace) e.XMLNameSpace = edtXMLNameSpace->Text();
    if (e.PedeSoapAction) e.SoapAction = edtSoapAction->Text();
    for (size_t i = 0; i < e.Outras.size() && i < edtOutras.size(); ++i) e.Outras[i].Valor = edtOutras[i]->Text();
}

bool EditarEnderecosNFSe(TEnderecosNFSe& Enderecos, const std::string& Provedor, ui::TComponent* Dono) {
    auto* d = ui::New<TdlgEnderecosNFSe>(Dono);
    d->Mostrar(Enderecos, Provedor);
    const bool ok = d->ShowModal() == ui::mrOk;
    if (ok) d->Ler(Enderecos);
    ui::Free(d);
    return ok;
}

}  // namespace quarv
