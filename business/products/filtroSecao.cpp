/*
 * Lets the user pick one section by code and, where permitted, maintain a list of sections to
 * exclude. The frame looks sections up through a small module of its own and copies the code to
 * the host's integer after an edit, a search, a loaded record or a clear. The exclusion list is
 * edited in a modal dialog that works on a copy and contains another instance of the same frame
 * for picking. Inside the dialog, the code list and the list box must keep the same order and
 * length, because removal uses one index for both.
 */
#include "business/products/filtroSecao.h"

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {
// The sections as the filter looks them up (the sections register's own
// screen is not part of this build).
class TDMSecoesFiltro : public TDMCadastro {
public:
    explicit TDMSecoesFiltro(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = true)
        : TDMCadastro(AOwner, BancoDados, ModoInterno) {
        SetName("DMSecoesFiltro");
        // The format pads the code with zeros, so section 12 shows as 00012.
        AdicionarCampo(TabelaPrincipal, "CODIGO", db::TFieldType::ftInteger, 0, "Código", 1)->DisplayFormat = "00000";
        AdicionarCampo(TabelaPrincipal, "DESCRICAO", db::TFieldType::ftString, 40, "Descrição");
    }
    std::string GetSQLPrincipal() override { return "select CODIGO, DESCRICAO from SECOES"; }
};
}  // namespace

TframeFiltroSecao::TframeFiltroSecao(ui::TComponent* AOwner) : TFrameFiltroCodigo(AOwner) {
    FDMSecoes = ui::New<TDMSecoesFiltro>(nullptr, nullptr, true);
    Inicializar("Seção", FDMSecoes, "CODIGO", "DESCRICAO", "00000");
    btnListaExclusao = ui::Place<ui::TSpeedButton>(this, this, "btnListaExclusao", Width() - 23, 0, 23, 22);
    btnListaExclusao->Flat = true;
    btnListaExclusao->SetHint("Lista de exclusão (F4)");
    btnListaExclusao->ShowHint = true;
    ui::LoadStockGlyph(btnListaExclusao->Glyph(), "remove");
    // Hidden to match FPermitirExclusao, which starts false; SetPermitirExclusao returns early on
    // an unchanged value and would not hide it.
    btnListaExclusao->SetVisible(false);
    btnListaExclusao->OnClick = [this](ui::TObject*) { EditarListaExclusao(); };
    auto anterior = edCodigo->OnKeyDown;
    // One handler serves both boxes, and keys other than F4 go on to the handler the code box had
    // before. F4 never reaches that handler; it is consumed only when exclusion is permitted,
    // otherwise the key value is left as it came.
    auto tecla = [this, anterior](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) {
        if (k == ui::VK_F4) {
            if (FPermitirExclusao) {
                k = 0;
                EditarListaExclusao();
            }
            return;
        }
        if (anterior) anterior(s, k, sh);
    };
    edCodigo->OnKeyDown = tecla;
    edDescricao->OnKeyDown = tecla;
    // Every change of the code reaches the host, found or not.
    auto alterado = edCodigo->OnChange;
    edCodigo->OnChange = [this, alterado](ui::TObject* s) {
        if (alterado) alterado(s);
        manterVariavel();
    };
}

// The sections module has no owner, so its lifetime ends here.
TframeFiltroSecao::~TframeFiltroSecao() { ui::Free(FDMSecoes); }

// Copies the current code at once, so the host's integer is right before the first edit. Passing
// null stops the copying.
void TframeFiltroSecao::SetVariavel(int* Variavel) {
    FSecaoHost = Variavel;
    manterVariavel();
}

void TframeFiltroSecao::manterVariavel() {
    if (FSecaoHost) *FSecaoHost = GetCodigo();
}

void TframeFiltroSecao::Limpar() {
    TFrameFiltroCodigo::Limpar();
    FListaExclusao.clear();
    manterVariavel();
}

void TframeFiltroSecao::BuscarPorCodigo() {
    TFrameFiltroCodigo::BuscarPorCodigo();
    manterVariavel();
}

void TframeFiltroSecao::CarregarRegistroAtual() {
    TFrameFiltroCodigo::CarregarRegistroAtual();
    manterVariavel();
}

// An unchanged value returns before any layout work, so repeated calls cost nothing and do not
// move the controls.
void TframeFiltroSecao::SetPermitirExclusao(bool Valor) {
    if (Valor == FPermitirExclusao) return;
    FPermitirExclusao = Valor;
    btnListaExclusao->SetVisible(Valor);
    const int w = Width();
    // Laid out for the frame's width: the description takes what the buttons leave.
    btnListaExclusao->SetBounds(w - btnListaExclusao->Width(), 0, btnListaExclusao->Width(), btnListaExclusao->Height());
    // Positions are worked out from the right edge. With a frame 400 wide and both buttons 23
    // wide, the list button sits at 377 and the search button at 377 - 2 - 23 = 352, so the
    // description ends at 350; without the list button the search button sits at 377 and the
    // description ends at 375.
    const int xPesquisa = Valor ? btnListaExclusao->Left() - 2 - btnPesquisar->Width() : w - btnPesquisar->Width();
    btnPesquisar->SetBounds(xPesquisa, 0, btnPesquisar->Width(), btnPesquisar->Height());
    edDescricao->SetBounds(edDescricao->Left(), edDescricao->Top(), xPesquisa - 2 - edDescricao->Left(),
                           edDescricao->Height());
}

// Codes 3 and 12 come out as '3','12'. An empty list gives an empty string, so the host must leave
// its condition out in that case.
std::string TframeFiltroSecao::GetListaExclusao() const {
    std::vector<std::string> citados;
    for (const std::string& c : FListaExclusao) citados.push_back(rtl::QuotedStr(c));
    return Concatenar(citados, ",");
}

void TframeFiltroSecao::EditarListaExclusao() {
    if (!FPermitirExclusao) return;
    auto* dlg = ui::New<TFiltroSecaoExclusaoDialog>(nullptr);
    // The dialog gets a copy, so nothing it does touches this frame until it has closed.
    dlg->Lista = FListaExclusao;
    // Any result other than mrNone takes the edited list over; the copy back must happen before
    // the dialog is freed.
    const bool ok = dlg->ShowModal() != ui::mrNone;
    if (ok) FListaExclusao = dlg->Lista;
    ui::Free(dlg);
}

// ---- "Lista de exclusão" ----

TFiltroSecaoExclusaoDialog::TFiltroSecaoExclusaoDialog(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FiltroSecaoExclusaoDialog");
    SetCaption("Lista de exclusão");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(430);
    SetClientHeight(290);
    KeyPreview = true;
    EnterAsTab = true;
    // Exclusion is not permitted on this inner frame, so F4 inside the dialog cannot open a second
    // dialog.
    FrameSecao = ColocarFrame<TframeFiltroSecao>(this, this, "FrameSecao", 8, 10);
    FrameSecao->SetVariavel(&Secao);
    btnAdicionar = ui::Place<ui::TButton>(this, this, "btnAdicionar", 8, 40, 90, 25, "&Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };
    lbItens = ui::Place<ui::TListBox>(this, this, "lbItens", 8, 72, 414, 176);
    pmItens = new ui::TPopupMenu(this);
    pmItens->SetName("pmItens");
    Remover1 = new ui::TMenuItem(this);
    Remover1->SetName("Remover1");
    Remover1->SetCaption("&Remover");
    Remover1->OnClick = [this](ui::TObject*) { Remover1Click(); };
    pmItens->Items().Add(Remover1);
    Limparlista1 = new ui::TMenuItem(this);
    Limparlista1->SetName("Limparlista1");
    Limparlista1->SetCaption("&Limpar lista");
    Limparlista1->OnClick = [this](ui::TObject*) { Limparlista1Click(); };
    pmItens->Items().Add(Limparlista1);
    lbItens->SetPopupMenu(pmItens);
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 332, 256, 90, 25, "&Fechar");
    // Closing yields mrOk, and the same button is also the cancel button, so the dialog offers no
    // separate button for dropping the edits.
    btnFechar->ModalResult = ui::mrOk;
    btnFechar->Cancel = true;
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

void TFiltroSecaoExclusaoDialog::FormShow() {
    // Only codes whose section still exists are kept, so that the codes
    // and the entries stay side by side.
    std::vector<std::string> validos;
    lbItens->Clear();
    for (const std::string& c : Lista) {
        // The picking frame doubles as the lookup tool: setting a code makes its description
        // available. Text that is not a number becomes code 0.
        FrameSecao->SetCodigo(rtl::StrToIntDef(c, 0));
        // An empty description is taken as a missing section, and the code is left out of both the
        // entries and the kept list.
        if (FrameSecao->Descricao().empty()) continue;
        validos.push_back(c);
        lbItens->Items().Add(rtl::Format("%5.5d - %s", {FrameSecao->GetCodigo(), FrameSecao->Descricao()}));
    }
    Lista = std::move(validos);
    // Clears the last code looked up in the loop, so the user starts with an empty box.
    FrameSecao->Limpar();
}

void TFiltroSecaoExclusaoDialog::btnAdicionarClick() {
    const std::string entrada = rtl::Format("%5.5d - %s", {FrameSecao->GetCodigo(), FrameSecao->Descricao()});
    // Thrown before either list is touched, so a refused duplicate changes nothing and the typed
    // section stays in the frame.
    if (lbItens->Items().IndexOf(entrada) >= 0) throw rtl::Exception(MsgItemJaAdicionado);
    Lista.push_back(rtl::IntToStr(FrameSecao->GetCodigo()));
    lbItens->Items().Add(entrada);
    FrameSecao->Limpar();
    FrameSecao->SetFocus();
}

void TFiltroSecaoExclusaoDialog::Remover1Click() {
    const int i = lbItens->ItemIndex();
    // Covers no selection (a negative index) and an index past the codes, which would make the
    // erase below undefined.
    if (i < 0 || i >= static_cast<int>(Lista.size())) return;
    lbItens->Items().Delete(i);
    Lista.erase(Lista.begin() + i);
}

void TFiltroSecaoExclusaoDialog::Limparlista1Click() {
    lbItens->Clear();
    Lista.clear();
}

}  // namespace quarv
