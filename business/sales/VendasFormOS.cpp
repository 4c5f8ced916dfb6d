// The sale window's object group (the object a service order services) and
// its "Ordem de serviço" tab.
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

// Builds the controls for the object of a service order and for the order itself, and keeps them
// in step with the data. The group box edits two rows: dsObjetoOS supplies the object's
// description, serial number, brand and model, dsOS the owner, the responsible person and the
// odometer. Typing a description or a change in the object's row leads to AtualizarCamposObjeto,
// which opens the other fields only once there is a description. Searches and new objects go to
// the sale module, from the buttons and menu or from the keys in TeclaObjeto. The group starts
// hidden.
void TFormVendas::montarObjetoOS() {
    gbObjetoOS = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbObjetoOS", 8, 134, 856, AlturaObjetoOS - 6);
    gbObjetoOS->SetCaption("");
    gbObjetoOS->SetVisible(false);
    auto* g = gbObjetoOS;
    edObjetoOS = CampoCadastro(*this, g, "edObjetoOS", "Objeto", &dsObjetoOS, "DESCRICAO", 8, 10, 160);
    // The positions are set by hand: the description edit ends at 8 + 160 = 168, the search button
    // starts at 170, and the next one at 170 + 23 + 2 = 195.
    auto botao = [this, g](const char* nome, const char* dica, const char* glifo, int x, std::function<void()> acao) {
        auto* b = ui::Place<ui::TSpeedButton>(g, this, nome, x, 26, 23, 21);
        b->SetHint(dica);
        b->ShowHint = true;
        ui::LoadStockGlyph(b->Glyph(), glifo);
        b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        return b;
    };
    auto pesquisar = [this](bool cliente) {
        TDMVendas* d = DMVendas();
        if (!d) return;
        try {
            d->PesquisarObjetoOS(cliente);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    // MenuObjetos is created further down; the lambda reads the member at the click, so the order
    // does not matter.
    btnPesquisarObjeto = botao("btnPesquisarObjeto", "Pesquisar objeto", "search", 170, [this] {
        MenuObjetos->Popup(btnPesquisarObjeto->Left(), btnPesquisarObjeto->Top() + btnPesquisarObjeto->Height());
    });
    btnNovoObjeto = botao("btnNovoObjeto", "Novo objeto (F2)", "add", 195, [this] { operacao(&TDMVendas::NovoObjetoOS); });
    CampoCadastro(*this, g, "edSerieObjeto", "Nº série / placa / chassi", &dsObjetoOS, "NUMERO_SERIE", 226, 10, 128);
    CampoCadastro(*this, g, "edMarcaObjeto", "Marca", &dsObjetoOS, "MARCA", 362, 10, 80);
    CampoCadastro(*this, g, "edModeloObjeto", "Modelo", &dsObjetoOS, "MODELO", 450, 10, 80);
    CampoCadastro(*this, g, "edProprietarioOS", "Proprietário", &dsOS, "PROPRIETARIO", 538, 10, 110);
    CampoCadastro(*this, g, "edResponsavelOS", "Responsável", &dsOS, "RESPCONS", 656, 10, 110);
    CampoCadastro(*this, g, "edHodometroOS", "Hodômetro", &dsOS, "ODOMETRO", 774, 10, 74);
    edObjetoOS->OnChange = [this](ui::TObject*) { AtualizarCamposObjeto(); };
    // A null field means the whole row changed, for instance on moving to another object, so the
    // fields are checked again; a change to a single field matters only if it is the description.
    dsObjetoOS.OnDataChange = [this](db::TDataSource&, db::TField* campo) {
        if (!campo || campo->FieldName() == "DESCRICAO") AtualizarCamposObjeto();
    };

    MenuObjetos = new ui::TPopupMenu(this);
    MenuObjetos->SetName("MenuObjetos");
    PesquisarObjetosCliente1 = new ui::TMenuItem(this);
    PesquisarObjetosCliente1->SetName("PesquisarObjetosCliente1");
    PesquisarObjetosCliente1->SetCaption("F5 Pesquisar objetos do &cliente...");
    // The handler holds its own copy of pesquisar, since the local one is gone when the menu is
    // used.
    PesquisarObjetosCliente1->OnClick = [pesquisar](ui::TObject*) { pesquisar(true); };
    MenuObjetos->Items().Add(PesquisarObjetosCliente1);
    PesquisarTodosObjetos1 = new ui::TMenuItem(this);
    PesquisarTodosObjetos1->SetName("PesquisarTodosObjetos1");
    PesquisarTodosObjetos1->SetCaption("Shift-F5 Pesquisar todos os objetos...");
    PesquisarTodosObjetos1->OnClick = [pesquisar](ui::TObject*) { pesquisar(false); };
    MenuObjetos->Items().Add(PesquisarTodosObjetos1);
    edObjetoOS->SetPopupMenu(MenuObjetos);
}

void TFormVendas::montarAbaOS() {
    ui::TScrollBox* sb = paginaAba(6, "SBOrdemServico");
    edAberturaOS = CampoCadastro(*this, sb, "edAberturaOS", "Abertura", &dsOS, "DATA_ABERTURA", 8, 4, 90);
    CampoCadastro(*this, sb, "edHoraAberturaOS", "Hora", &dsOS, "HORA_ABERTURA", 104, 4, 70);
    CampoCadastro(*this, sb, "edEncerramentoOS", "Encerramento", &dsOS, "DATA_ENCERRAMENTO", 190, 4, 90);
    CampoCadastro(*this, sb, "edHoraEncerramentoOS", "Hora", &dsOS, "HORA_ENCERRAMENTO", 286, 4, 70);
    RotuloCadastro(*this, sb, "lbSituacaoOS", "Situação", 372, 4);
    cbSituacaoOS = ui::Place<ui::TDBValueComboBox>(sb, this, "cbSituacaoOS", 372, 20, 120, 21);
    cbSituacaoOS->SetStyle(ui::csDropDownList);
    int valor = 0;
    // Each text is stored as its position, "Pendente" as 0 up to "Cancelada" as 5. A text inserted
    // in the middle would change the meaning of the values already saved.
    for (const char* texto : {"Pendente", "Ativa", "Em pausa", "Encerrada", "Faturada", "Cancelada"}) {
        cbSituacaoOS->Items().Add(texto);
        cbSituacaoOS->Values().Add(std::to_string(valor++));
    }
    cbSituacaoOS->SetDataSource(&dsOS);
    cbSituacaoOS->SetDataField("SITUACAO");
    ckBoxRapido = ui::Place<ui::TDBCheckBox>(sb, this, "ckBoxRapido", 8, 52, 180, 17);
    ckBoxRapido->SetCaption("Serviço em box rápido");
    ckBoxRapido->ValueChecked = "1";
    ckBoxRapido->ValueUnchecked = "0";
    ckBoxRapido->SetDataSource(&dsOS);
    ckBoxRapido->SetDataField("BOX_RAPIDO");
}

// Tells whether the sale has a real service order. Type "S" counts even with a row not yet saved;
// in another type, such as "V", a row still usInserted does not count, but a stored one does.
bool TFormVendas::TemOS() const {
    // A row that a sale's creation prepared (and its save will drop) is not one.
    TDMVendas* d = DMVendas();
    if (!d || !d->dstOS.Active() || d->dstOS.IsEmpty()) return false;
    return d->GetTipo() == "S" || d->dstOS.UpdateStatus() != db::TUpdateStatus::usInserted;
}

void TFormVendas::AtualizarCamposObjeto() {
    if (!gbObjetoOS) return;
    // Blanks alone do not count as a description.
    const bool descrito = !rtl::Trim(edObjetoOS->Text()).empty();
    // Going through the group's children covers the labels too, and a field added to the group
    // later needs no change here.
    for (int i = 0; i < gbObjetoOS->ControlCount(); ++i) {
        ui::TControl* c = gbObjetoOS->Controls(i);
        // The description and its two buttons stay enabled, as they are the way to get a
        // description in the first place.
        if (c == edObjetoOS || c == btnPesquisarObjeto || c == btnNovoObjeto) continue;
        // The description's label is recognised by its caption, so renaming it in montarObjetoOS
        // means changing this text as well.
        if (auto* l = dynamic_cast<ui::TLabel*>(c); l && l->Caption() == "Objeto") continue;
        c->SetEnabled(descrito);
    }
}

// Returns true when the key was one of its own, so that the caller can tell it from a key still to
// be handled.
bool TFormVendas::TeclaObjeto(ui::TKey Tecla, ui::TShiftState Estado) {
    TDMVendas* d = DMVendas();
    if (!d) return false;
    try {
        if (Tecla == ui::VK_F2) d->NovoObjetoOS();
        else if (Tecla == ui::VK_F5) d->PesquisarObjetoOS(!(Estado & ui::ssShift));
        else return false;
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    // Also reached after an error was shown: the key was still used up.
    return true;
}

}  // namespace quarv
