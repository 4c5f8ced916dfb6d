/*
 * Edits the rows of ACESSO, which say which group has which menu command, by way of a copied menu
 * and a set of group buttons. Choosing a command stores its name in itemAtual_ and loads its
 * grants into the buttons; a button click then writes a row for that name at once. Reads and
 * writes of ACESSO share one transaction opened in the constructor, so returning to a command
 * shows clicks not yet committed. OK commits them all together.
 */
#include "registers/UnitDefineAcesso.h"

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"

namespace quarv {

TFormDefineAcesso::TFormDefineAcesso(ui::TComponent* AOwner, const ui::TMainMenu& menu, db::TIBDatabase* bd)
    : ui::TForm(AOwner), Grupos(this, this, 12, 12), bd_(bd ? bd : GetBancoDados()) {
    SetName("FormDefineAcesso");
    SetCaption("Define Acesso");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(160);

    Menu = new ui::TMainMenu(this);
    Menu->SetName("MenuAcesso");
    copiar(menu.Items(), Menu->Items());
    SetMenu(Menu);
    Menu->Rebuild();

    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 216, 120, 80, 28, "OK");
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };

    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 304, 120, 80, 28, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->OnClick = [this](ui::TObject*) { btnCancelarClick(); };

    transacao_ = NovaTransacao(bd_);
    // transaction by hand: the window's changes, kept by OK and dropped by any other close
    transacao_->StartTransaction();
    // The existing groups are read once, here; the buttons enabled now stay the same while the
    // window is open.
    Grupos.SetGruposDisponiveis(ListaGrupos(bd_), bd_);
    Grupos.OnClick = [this](char letra, bool abaixado) { GrupoClick(letra, abaixado); };
    // Closed any other way, the changes are dropped.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        // Both buttons end the transaction before the form closes, so this test leaves work only
        // for the other ways of closing.
        if (transacao_->InTransaction()) transacao_->Rollback();
    };
}

TFormDefineAcesso::~TFormDefineAcesso() {
    // Covers a form destroyed without having been closed, where OnClose does not run.
    if (transacao_) db::RollbackQuietly(*transacao_);
}

// Copies one level and calls itself for the children, so the tree keeps its shape and order. The
// originals' handlers are not carried over: a click here chooses the command instead of running
// it.
void TFormDefineAcesso::copiar(const ui::TMenuItem& origem, ui::TMenuItem& destino) {
    for (int i = 0; i < origem.Count(); ++i) {
        const ui::TMenuItem& o = *origem.Items(i);
        auto* c = new ui::TMenuItem(this);
        // The component name is the key stored in ACESSO.ITEMMENU and the one Item searches by, so
        // it must be copied unchanged.
        c->SetName(o.Name());
        c->SetCaption(o.Caption());
        destino.Add(c);
        if (!o.IsLine()) c->OnClick = [this, c](ui::TObject*) { ItemMenuClick(*c); };
        copiar(o, *c);
    }
}

ui::TMenuItem* TFormDefineAcesso::Item(std::string_view nome) const { return Find<ui::TMenuItem>(nome); }

void TFormDefineAcesso::ItemMenuClick(ui::TMenuItem& item) {
    // Only end commands carry rights; submenus and separator lines leave the current choice as it
    // was.
    if (item.Count() > 0 || item.IsLine()) return;
    itemAtual_ = item.Name();
    SetCaption(LimparCaptionMenu(item.Caption()));
    db::TIBSQL q(bd_, transacao_.get());
    q.SQL().SetText("select * from ACESSO\nwhere ITEMMENU = :ITEMMENU");
    q.ParamByName("ITEMMENU")->SetAsString(itemAtual_);
    q.ExecQuery();
    std::string concedidos;
    // Only NIVEL 1 is a grant, and a group is known by the first character of GRUPO. Rows A/1, B/0
    // and C/1 give "AC".
    for (; !q.Eof(); q.Next())
        if (q.FieldByName("NIVEL")->AsInteger() == 1) {
            const std::string g = q.FieldByName("GRUPO")->AsString();
            if (!g.empty()) concedidos += g[0];
        }
    q.Close();
    Grupos.SetGruposSelecionados(concedidos);
}

void TFormDefineAcesso::GrupoClick(char letra, bool abaixado) {
    if (itemAtual_.empty()) {
        // Nothing chosen yet: the button goes back as it was.
        if (ui::TSpeedButton* b = Grupos.Botao(letra)) b->SetDown(false);
        return;
    }
    db::TIBSQL q(bd_, transacao_.get());
    q.SQL().SetText(
        "update or insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values (:GRUPO, :ITEMMENU, :NIVEL)\n"
        "matching (GRUPO, ITEMMENU)");
    q.ParamByName("GRUPO")->SetAsString(std::string(1, letra));
    q.ParamByName("ITEMMENU")->SetAsString(itemAtual_);
    // Withdrawing a command keeps the row with NIVEL 0 instead of deleting it; the matching clause
    // makes repeated clicks update that same row.
    q.ParamByName("NIVEL")->SetAsInteger(abaixado ? 1 : 0);
    q.ExecQuery();
}

void TFormDefineAcesso::btnOKClick() {
    // The commit is the work: the window's save.
    if (transacao_->InTransaction()) transacao_->Commit();
    SetModalResult(ui::mrOk);
}

void TFormDefineAcesso::btnCancelarClick() {
    if (transacao_->InTransaction()) transacao_->Rollback();
    SetModalResult(ui::mrCancel);
}

}  // namespace quarv
