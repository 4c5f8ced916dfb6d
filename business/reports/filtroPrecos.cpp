/*
 * Keeps a list box and the owner's price slots in step. Settings fill both at load; the add and
 * remove buttons then change both and call OnAlterado if it is set. FPrecos must point at the
 * owner's array before Carregar or a button click. The price picked in the selector reaches the
 * add button through FPreco, and the database is read only to build the descriptions shown.
 */
#include "business/reports/filtroPrecos.h"

#include "business/products/filtroPreco.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

constexpr const char* SecaoListaPrecos = "ListaPrecos";

// A slot's stored value: an integer of 0 or more, else empty.
int lerSlot(const std::string& texto) {
    // "3" gives 3, while "-2" and "abc" both give -1, so the rest of the class tests a free slot
    // with v < 0 alone.
    int v = -1;
    return rtl::TryStrToInt(rtl::Trim(texto), v) && v >= 0 ? v : -1;
}

}  // namespace

TframeFiltroPrecos::TframeFiltroPrecos(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroPrecos");
    SetBounds(0, 0, 520, 110);
    frameFiltroPreco = ColocarFrame<TframeFiltroPreco>(this, this, "frameFiltroPreco", 0, 0);
    frameFiltroPreco->SetVariavel(&FPreco);
    BtAddPreco = ui::Place<ui::TButton>(this, this, "BtAddPreco", 432, 0, 60, 23, "Adic.");
    BtAddPreco->OnClick = [this](ui::TObject*) { BtAddPrecoClick(); };
    BtRemPreco = ui::Place<ui::TButton>(this, this, "BtRemPreco", 432, 28, 60, 23, "Rem.");
    BtRemPreco->OnClick = [this](ui::TObject*) { BtRemPrecoClick(); };
    LsPrecos = ui::Place<ui::TListBox>(this, this, "LsPrecos", 0, 28, 424, 80);
}

void TframeFiltroPrecos::SetEnabled(bool e) {
    ui::TFrame::SetEnabled(e);
    frameFiltroPreco->SetEnabled(e);
    BtAddPreco->SetEnabled(e);
    BtRemPreco->SetEnabled(e);
    LsPrecos->SetEnabled(e);
}

std::string TframeFiltroPrecos::DescricaoPreco(int Preco) const {
    if (Preco == 0) return "00 - A VISTA";
    db::TIBTransaction tr(GetBancoDados());
    db::TIBSQL q(GetBancoDados(), &tr);
    db::TTransactionGuard leitura(tr);
    q.SQL().SetText("select CODIGO, DESCRICAO from PRECOS where CODIGO = :PRECO");
    q.ParamByName("PRECO")->SetAsInteger(Preco);
    q.ExecQuery();
    std::string r;
    if (!q.Eof()) r = rtl::FormatFloat("00", q.Fields(0)->AsInteger()) + " - " + q.Fields(1)->AsString();
    q.Close();
    leitura.Commit();
    return r;
}

void TframeFiltroPrecos::Carregar() {
    frameFiltroPreco->Limpar();
    LsPrecos->Items().Clear();
    rtl::TCustomIniFile &todos = GetIniFile2(), &usuario = GetIniFile();
    for (int n = 1; n <= MaximoPrecosLista; ++n) {
        const std::string chave = "Preco" + std::to_string(n);
        // The all-users value is the default for the user's key: with 2 there and no user key the
        // slot gets 2, while a user's own -1 keeps it empty.
        const int padrao = lerSlot(todos.ReadString(SecaoListaPrecos, chave, "-1"));
        const int v = lerSlot(usuario.ReadString(SecaoListaPrecos, chave, std::to_string(padrao)));
        (*FPrecos)[n - 1] = v;
        if (v >= 0) LsPrecos->Items().Add(DescricaoPreco(v));
    }
}

void TframeFiltroPrecos::BtAddPrecoClick() {
    for (int v : *FPrecos)
        if (v == FPreco) {
            ui::MessageDlg(MsgPrecoJaIncluido, ui::mtInformation, ui::mbOK);
            return;
        }
    if (LsPrecos->Items().Count() >= MaximoPrecosLista) {
        ui::MessageDlg(MsgLimitePrecos, ui::mtError, ui::mbOK);
        return;
    }
    const std::string descricao = DescricaoPreco(FPreco);
    // The first free slot is taken, so slot order can differ from list order: 1, 2, 3 without 2
    // and then with 5 is stored as 1, 5, 3 but listed as 1, 3, 5.
    for (int& v : *FPrecos)
        if (v < 0) {
            v = FPreco;
            break;
        }
    LsPrecos->Items().Add(descricao);
    frameFiltroPreco->Limpar();
    frameFiltroPreco->SetFocus();
    if (OnAlterado) OnAlterado(this);
}

void TframeFiltroPrecos::BtRemPrecoClick() {
    const int i = LsPrecos->ItemIndex();
    if (i >= 0) {
        const std::string item = LsPrecos->Items()[i];
        // The code is read back from the text before the first " - ", so "03 - PRAZO" gives 3. The
        // format built by DescricaoPreco must keep that separator.
        const int codigo = rtl::StrToIntDef(rtl::Trim(item.substr(0, item.find(" - "))), -1);
        for (int& v : *FPrecos)
            if (v == codigo) v = -1;
        LsPrecos->Items().Delete(i);
    }
    frameFiltroPreco->Limpar();
    frameFiltroPreco->SetFocus();
    if (OnAlterado) OnAlterado(this);
}

}  // namespace quarv
