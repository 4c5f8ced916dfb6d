/*
 * Fills a combo with the distinct values of one table column and keeps beside it a list of values
 * to exclude, given out as quoted literals. The table and column names are checked when they are
 * set, because CarregarValores later puts them straight into the text of its select. Entering the
 * combo runs that query; with the exclusion list enabled, F4 or the button opens a dialog that
 * works on a copy of the list, copied back when the dialog ends. The layout code moves the combo's
 * edges so that the button fits beside it whether or not a left margin was set.
 */
#include "framework/filtroCampo.h"

#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroCampoExclusao.h"
#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

// The ranges are written out, so accented letters are refused whatever the locale. A dot is
// refused too: a qualified name such as "T.C" does not pass.
bool IdentificadorValido(std::string_view nome) {
    if (nome.empty() || nome.size() > 63) return false;
    auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letra(nome[0])) return false;
    for (char c : nome)
        if (!letra(c) && !(c >= '0' && c <= '9') && c != '$') return false;
    return true;
}

namespace {
// An empty name passes, since it only means "not set yet" and CarregarValores then reads nothing.
// The setters call this before they store, so a refused name leaves the former one in place.
void ExigirIdentificador(std::string_view nome) {
    if (!nome.empty() && !IdentificadorValido(nome))
        throw rtl::Exception(rtl::Format("Nome inválido para o filtro: '%s'", {std::string(nome)}));
}
}  // namespace

void CopiarLista(const rtl::TStringList& de, rtl::TStringList& para) {
    // Copying a list onto itself would otherwise clear the source before its lines were read.
    if (&de == &para) return;
    para.Clear();
    para.AddStrings(de);
}

TframeFiltroCampo::TframeFiltroCampo(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 205, 21);
    lblCampo = ui::Place<ui::TLabel>(this, this, "lblCampo", 0, 4, 36, 13, "Campo:");
    cbCampo = ui::Place<ui::TComboBox>(this, this, "cbCampo", 60, 0, 145, 21);
    cbCampo->SetAnchors(ui::akTop | ui::akRight);
    lblCampo->FocusControl = cbCampo;
    // The button lies over the right end of the combo (182 to 205, the combo ending at 60 + 145 =
    // 205), so it stays hidden until SetHabilitarListaExclusao makes room for it.
    btnListaExclusao = ui::Place<ui::TSpeedButton>(this, this, "btnListaExclusao", 182, 0, 23, 21);
    btnListaExclusao->SetHint("Lista de exclusão");
    ui::LoadStockGlyph(btnListaExclusao->Glyph(), "remove");
    btnListaExclusao->ShowHint = true;
    btnListaExclusao->SetAnchors(ui::akTop | ui::akRight);
    btnListaExclusao->Hide();
    btnListaExclusao->OnClick = [this](ui::TObject*) { EditarListaExclusao(); };
    caption_ = "Campo:";
    // The query runs again at each entry, so the values offered follow the table.
    cbCampo->OnEnter = [this](ui::TObject*) { CarregarValores(); };
    cbCampo->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::VK_F4 && habilitarLista_) {
            // Zeroing the key marks it as handled, so the combo does not also act on F4. With the
            // list disabled the key passes through untouched.
            key = 0;
            EditarListaExclusao();
        }
    };
}

// The steps run in order and either name may raise: a refused table leaves the new caption set but
// the former table, column and width.
void TframeFiltroCampo::Inicializar(std::string_view Caption, std::string_view Tabela, std::string_view NomeCampo,
                                    int DropDownWidth) {
    SetCaption(Caption);
    SetTabela(Tabela);
    SetNomeCampo(NomeCampo);
    SetDropDownWidth(DropDownWidth);
}

void TframeFiltroCampo::Limpar() {
    cbCampo->SetText("");
    listaExclusao_.Clear();
}

// Each step asks CanFocus first, so the call does nothing when neither the frame nor the combo can
// take the focus.
void TframeFiltroCampo::SetFocus() {
    if (CanFocus()) TWinControl::SetFocus();
    if (cbCampo->CanFocus()) cbCampo->SetFocus();
}

void TframeFiltroCampo::SetNomeCampo(std::string_view s) {
    ExigirIdentificador(s);
    nomeCampo_ = std::string(s);
}

void TframeFiltroCampo::SetTabela(std::string_view s) {
    ExigirIdentificador(s);
    tabela_ = std::string(s);
}

void TframeFiltroCampo::SetCaption(std::string_view s) {
    caption_ = std::string(s);
    lblCampo->SetCaption(s);
}

// Two flags are kept: habilitarLista_ decides whether F4 works, botaoMostrado_ whether the combo
// has already given up its room. Without the second, a repeated call would narrow the combo again.
void TframeFiltroCampo::SetHabilitarListaExclusao(bool h) {
    habilitarLista_ = h;
    if (h == botaoMostrado_) return;
    botaoMostrado_ = h;
    // At the initial sizes this is 23 + 4 = 27: the combo shrinks from 145 to 118 and ends at 178,
    // and the button starts at 182.
    const int passo = btnListaExclusao->Width() + 4;
    // The combo gives up (or takes back) the room of the exclusion list's button, which follows it.
    if (h)
        cbCampo->SetBounds(cbCampo->Left(), cbCampo->Top(), cbCampo->Width() - passo, cbCampo->Height());
    else
        cbCampo->SetBounds(cbCampo->Left(), cbCampo->Top(), cbCampo->Width() + passo, cbCampo->Height());
    cbCampo->SetAnchors(ui::akTop | ui::akRight);
    // Placed from the combo's new right edge, so this must follow the resize above.
    btnListaExclusao->SetBounds(cbCampo->Left() + cbCampo->Width() + 4, cbCampo->Top(), btnListaExclusao->Width(),
                                btnListaExclusao->Height());
    btnListaExclusao->SetAnchors(ui::akTop | ui::akRight);
    btnListaExclusao->SetVisible(h);
}

// Zero or less is stored but moves nothing, so it does not undo an earlier margin. As the right
// edge stays, this may be called before or after the button is shown.
void TframeFiltroCampo::SetMargemEsquerda(int m) {
    margemEsquerda_ = m;
    if (m <= 0) return;
    // Read before the combo moves. With the combo at 60 and 145 wide the edge is 205, so a margin
    // of 20 gives a width of 185.
    const int direita = cbCampo->Left() + cbCampo->Width();
    // The combo starts at the margin given and keeps its right edge.
    cbCampo->SetBounds(m, cbCampo->Top(), direita - m, cbCampo->Height());
    cbCampo->SetAnchors(ui::akTop | ui::akRight);
}

// QuotedStr doubles inner quotes: the values A and O'NEIL give 'A','O''NEIL'. An empty list gives
// an empty string, which cannot stand inside an SQL "in (...)", so callers must test for it.
std::string TframeFiltroCampo::ListaExclusaoStr() const {
    std::string s;
    for (int i = 0; i < listaExclusao_.Count(); ++i) {
        if (i > 0) s += ",";
        s += rtl::QuotedStr(listaExclusao_[i]);
    }
    return s;
}

void TframeFiltroCampo::CarregarValores() {
    if (nomeCampo_.empty() || tabela_.empty()) return;
    // Kept because replacing the items may change the text; it is put back below even when it is
    // not among the values read.
    const std::string texto = cbCampo->Text();
    db::TIBSQL q;
    CriarTransacaoBD(q, bancoDados_);
    // SQL takes no parameters for table or column names, so they go into the text; both have
    // passed ExigirIdentificador in their setters.
    q.SQL().SetText(rtl::Format("select distinct %s from %s", {nomeCampo_, tabela_}));
    q.ExecQuery();
    // Gathered apart from the combo, so a query that fails midway leaves the former items in
    // place.
    rtl::TStringList valores;
    for (; !q.Eof(); q.Next()) {
        db::TField* f = q.Fields(0);
        if (f->IsNull()) continue;
        // Fixed-width columns come padded: the blanks are no part of the value.
        std::string v = rtl::TrimRight(f->AsString());
        // A value made only of blanks is empty after the trim and is dropped here, like an empty
        // one.
        if (v.empty()) continue;
        valores.Add(v);
    }
    q.Close();
    CopiarLista(valores, cbCampo->Items());
    if (cbCampo->Text() != texto) cbCampo->SetText(texto);
}

void TframeFiltroCampo::EditarListaExclusao() {
    auto* dlg = ui::New<TFiltroCampoExclusaoDialog>(this, caption_, tabela_, nomeCampo_, dropDownWidth_,
                                                     margemEsquerda_, bancoDados_);
    // However the dialog ends, its list is the list.
    struct Devolver {
        TFiltroCampoExclusaoDialog* dlg;
        rtl::TStringList& lista;
        // Runs when ShowModal returns and also when it raises. The copy comes before the Free,
        // because the items belong to the dialog.
        ~Devolver() {
            CopiarLista(dlg->lstExclusao->Items(), lista);
            ui::Free(dlg);
        }
    } devolver{dlg, listaExclusao_};
    CopiarLista(listaExclusao_, dlg->lstExclusao->Items());
    dlg->ShowModal();
}

// ColocarFrame takes the parent before the owner, the reverse of the order here.
TframeFiltroCampo* QuadroFiltroCampo(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome,
                                     std::string_view Caption, std::string_view Tabela, std::string_view Campo, int X,
                                     int Y, int Largura, int LarguraLista) {
    auto* f = ColocarFrame<TframeFiltroCampo>(Pai, Dono, Nome, X, Y, Largura);
    f->Inicializar(Caption, Tabela, Campo, LarguraLista);
    return f;
}

}  // namespace quarv
