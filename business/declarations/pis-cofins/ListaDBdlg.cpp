#include "business/declarations/pis-cofins/ListaDBdlg.h"

#include "common/Funcoes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace rtl;

namespace quarv {

namespace {
const char* const secaoFiliais = "DBFiliais";
const char* const pergunta = "Informe a string de conexão para o banco de dados:";
}  // namespace

TdlgListaDBFiliais::TdlgListaDBFiliais(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgListaDBFiliais");
    SetCaption("Filiais");
    dbList = ui::Place<ui::TListBox>(pnlDialog, this, "dbList", 8, 8, 420, 248);
    dbList->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    auto item = [this](const char* nome, const char* texto, void (TdlgListaDBFiliais::*acao)()) {
        auto* i = new ui::TMenuItem(this);
        i->SetName(nome);
        i->SetCaption(texto);
        if (acao) i->OnClick = [this, acao](ui::TObject*) { (this->*acao)(); };
        PopupMenu1->Items().Add(i);
    };
    item("Incluir1", "&Incluir", &TdlgListaDBFiliais::Incluir);
    item("Remover1", "&Remover", &TdlgListaDBFiliais::Remover);
    item("Modificar1", "&Modificar", &TdlgListaDBFiliais::Modificar);
    item("N1", "-", nullptr);
    item("Limpar1", "&Limpar", &TdlgListaDBFiliais::Limpar);
    dbList->SetPopupMenu(PopupMenu1);
    dbList->OnDblClick = [this](ui::TObject*) { Modificar(); };
    dbList->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key == ui::VK_INSERT) Incluir();
        else if (Key == ui::VK_DELETE) Remover();
        else if (Key == ui::VK_RETURN) Modificar();
        else return;
        Key = 0;
    };
    btnOk->OnClick = [this](ui::TObject*) { Gravar(); };

    TIniFile ini(ArquivoIniUsuario());
    const int quantidade = ini.ReadInteger(secaoFiliais, "DBCount", 0);
    for (int i = 0; i < quantidade; ++i) dbList->Items().Add(ini.ReadString(secaoFiliais, "CaminhoBD" + IntToStr(i), ""));
}

void TdlgListaDBFiliais::Incluir() {
    std::string texto;
    if (ui::InputQuery("Adicionar", pergunta, texto)) dbList->Items().Add(texto);
}

void TdlgListaDBFiliais::Remover() {
    const int i = dbList->ItemIndex();
    if (i >= 0 && i < dbList->Count()) dbList->Items().Delete(i);
}

void TdlgListaDBFiliais::Modificar() {
    const int i = dbList->ItemIndex();
    if (i < 0 || i >= dbList->Count()) return;
    std::string texto = dbList->Items()[i];
    if (ui::InputQuery("Modificar", pergunta, texto)) dbList->Items().SetStrings(i, texto);
}

void TdlgListaDBFiliais::Limpar() { dbList->Clear(); }

void TdlgListaDBFiliais::Gravar() {
    TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger(secaoFiliais, "DBCount", dbList->Count());
    for (int i = 0; i < dbList->Count(); ++i) ini.WriteString(secaoFiliais, "CaminhoBD" + IntToStr(i), dbList->Items()[i]);
    ini.UpdateFile();
}

}  // namespace quarv
