/*
 * Selects which trade bills to print and on which form, in two modes: by sale or by document. The
 * mode and the form decide which controls are enabled, and opcoesAlteradas recomputes this from
 * the current state whenever either changes. NovaSelecao loads the stored mode, form and layout
 * and empties the rest; VisualizaImprime stores those three and passes everything to
 * ImprimirDuplicata. A small frame for the renegotiation number comes first, with its own search,
 * and it works on the connection that the window hands to it.
 */
#include "business/finance/UnitSEDuplicata.h"

#include "business/finance/ImpressaoDuplicata.h"
#include "business/finance/RenegociacaoReceberDados.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The position in this list is the number of the form: it is compared with the id constants,
// stored, and given to the printing. The order must stay in step with those constants.
constexpr const char* Formularios[] = {"Matricial", "Pré-Impresso (Matricial)", "Gráfico", "Pré-Impresso (Gráfico)"};

// A number typed, read as every number in the windows (0 when empty); one
// that is no whole number is refused naming the box.
int numeroDuplicata(const ui::TEditNumero* e) { return static_cast<int>(e->Valor()); }

}  // namespace

// ---------------------------------------------------------------- the frame

TFrameFiltroRenegociacao::TFrameFiltroRenegociacao(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameFiltroRenegociacao");
    SetBounds(0, 0, 250, 24);
    lbRenegociacao = ui::Place<ui::TLabel>(this, this, "lbRenegociacao", 0, 4, 100, 13, "Renegociação nº:");
    edNumero = ui::Numero(ui::Place<ui::TEditNumero>(this, this, "edNumero", 104, 0, 80, 21, ""), "Renegociação nº",
                          {}, "0000000");
    edNumero->Inteiro = true;
    edNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) Pesquisar();
    };
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisar", 186, 0, 23, 21, "...");
    btnPesquisar->SetHint("Pesquisar Renegociação");
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

int TFrameFiltroRenegociacao::GetNumero() const { return numeroDuplicata(edNumero); }

void TFrameFiltroRenegociacao::Limpar() { edNumero->SetText(""); }

// The frame and its three controls are switched together, so that none of them is left looking
// usable while the others are off.
void TFrameFiltroRenegociacao::Habilitar(bool v) {
    SetEnabled(v);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbRenegociacao, edNumero, btnPesquisar})
        c->SetEnabled(v);
}

// Without a connection it ends quietly. A search that is cancelled or finds nothing leaves the
// number already typed as it was.
void TFrameFiltroRenegociacao::Pesquisar() {
    db::TIBDatabase* bd = BancoDados ? BancoDados : GetBancoDados();
    if (!bd) return;
    auto* dm = ui::New<TDMRenegociacaoReceber>(nullptr, bd, true);
    try {
        // The record is looked at only after a successful search. The number is padded to seven
        // digits, like the box's own format: 42 becomes 0000042.
        if (dm->Pesquisar() && ModuloTemRegistro(dm))
            edNumero->SetText(rtl::Format("%7.7d", {dm->TabelaPrincipal.FieldByName("NUMERO")->AsInteger()}));
    } catch (...) {
        // The module has no owner, so it must be freed on both ways out; the error then goes on to
        // the caller.
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

// ---------------------------------------------------------------- the window

TFormSEDuplicata::TFormSEDuplicata(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEDuplicata");
    SetCaption("Duplicata - Seleção");
    SetClientWidth(520);
    SetClientHeight(360);
    auto* sb = SbSelecao;
    rbPedido = ui::Place<ui::TRadioButton>(sb, this, "rbPedido", 8, 6, 100, 17, "Por &pedido");
    rbDocumento = ui::Place<ui::TRadioButton>(sb, this, "rbDocumento", 120, 6, 110, 17, "Por &documento");
    // Both buttons share the handler, which reads the state afresh, so it does not matter which of
    // them fires or in what order.
    rbPedido->OnClick = [this](ui::TObject*) { opcoesAlteradas(); };
    rbDocumento->OnClick = [this](ui::TObject*) { opcoesAlteradas(); };
    int y = 32;
    ui::Place<ui::TLabel>(sb, this, "lbPedido", 8, y + 3, 100, 15, "Pedido nº:");
    FramePedido = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "FramePedido", 112, y, 80, 21, ""), "Pedido nº", {}, "0");
    FramePedido->Inteiro = true;
    y += 27;
    FrameRenegociacao = ColocarFrame<TFrameFiltroRenegociacao>(sb, this, "FrameRenegociacao", 8, y);
    y += 27;
    ui::Place<ui::TLabel>(sb, this, "lbNumDocumento", 8, y + 3, 100, 15, "Documento nº:");
    edNumDocumento = ui::Place<ui::TEdit>(sb, this, "edNumDocumento", 112, y, 120, 21, "");
    y += 27;
    rgValorDupli = ui::Place<ui::TRadioGroup>(sb, this, "rgValorDupli", 8, y, 240, 40, "Valor na duplicata");
    rgValorDupli->SetColumns(2);
    rgValorDupli->Items().Add("Valor principal");
    rgValorDupli->Items().Add("Valor devido");
    // The constant serves as the item's position, so the two items above must keep the order of
    // the value kinds.
    rgValorDupli->SetItemIndex(tvValorPrincipal);
    y += 46;
    ui::Place<ui::TLabel>(sb, this, "lbFormulario", 8, y + 3, 70, 15, "F&ormulário:");
    cbFormulario = ui::Place<ui::TComboBox>(sb, this, "cbFormulario", 80, y, 220, 21, "");
    // A closed list: no free text can be typed, and the form can be read by position alone.
    cbFormulario->SetStyle(ui::csDropDownList);
    for (const char* f : Formularios) cbFormulario->Items().Add(f);
    cbFormulario->OnChange = [this](ui::TObject*) { opcoesAlteradas(); };
    y += 27;
    ui::Place<ui::TLabel>(sb, this, "lbLayout", 8, y + 3, 70, 15, "Layout:");
    edLayout = ui::Place<ui::TEdit>(sb, this, "edLayout", 80, y, 300, 21, "");
    btnLayout = ui::Place<ui::TSpeedButton>(sb, this, "btnLayout", 384, y, 23, 21, "...");
    btnLayout->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog d(this);
        d.DefaultExt = "ldp";
        d.Filter = "Layout de Duplicata (*.ldp)|*.ldp|Todos os Arquivos (*.*)|*.*";
        d.FileName = edLayout->Text();
        // Cancelling the dialog keeps the path already in the box.
        if (d.Execute()) edLayout->SetText(d.FileName);
    };
    y += 27;
    btnCriarModeloPadrao = ui::Place<ui::TButton>(sb, this, "btnCriarModeloPadrao", 80, y, 160, 25,
                                                  "Criar modelo padrão");
    btnCriarModeloPadrao->OnClick = [this](ui::TObject*) { CriarModeloPadrao(); };
    NovaSelecao();
}

// Holds no state of its own and can be called at any time. It only enables and disables: text in a
// disabled box stays there, so going back to the other mode brings it back.
void TFormSEDuplicata::opcoesAlteradas() {
    // By sale there is one bill for the whole sale: the renegotiation, the
    // document and the value kind do not apply.
    const bool porDocumento = rbDocumento->Checked();
    FrameRenegociacao->Habilitar(porDocumento);
    edNumDocumento->SetEnabled(porDocumento);
    rgValorDupli->SetEnabled(porDocumento);
    // The layout file can be edited only for this one form. With another form the path remains in
    // the box and is still stored, ready for the next time.
    const bool layout = cbFormulario->ItemIndex() == idPreImpressoMatricial;
    edLayout->SetEnabled(layout);
    btnLayout->SetEnabled(layout);
    btnCriarModeloPadrao->SetEnabled(layout);
}

void TFormSEDuplicata::NovaSelecao() {
    const TConfigDuplicata c = LerConfigDuplicata();
    rbDocumento->SetChecked(c.PorDocumento);
    rbPedido->SetChecked(!c.PorDocumento);
    // A stored form outside the known range, for instance from a damaged setting, falls back to
    // the first one instead of leaving the list without a selection.
    cbFormulario->SetItemIndex(c.TipoImpressao >= idMatricial && c.TipoImpressao <= idPreImpressoGrafico
                                   ? c.TipoImpressao
                                   : idMatricial);
    edLayout->SetText(c.Layout);
    FramePedido->SetText("");
    FrameRenegociacao->Limpar();
    // The constructor also comes through here, before a caller can set BancoDados. A connection
    // given to the window afterwards reaches the frame's search the next time this method runs.
    FrameRenegociacao->BancoDados = BancoDados;
    edNumDocumento->SetText("");
    rgValorDupli->SetItemIndex(tvValorPrincipal);
    // Called explicitly, so that the enabled state is right whether or not setting the values by
    // code fires the events.
    opcoesAlteradas();
    TFormMSelecRel::NovaSelecao();
}

// Puts the path returned by the writing into the box. It becomes the stored layout only when
// VisualizaImprime runs.
void TFormSEDuplicata::CriarModeloPadrao() { edLayout->SetText(GravarModeloPadraoDuplicata()); }

void TFormSEDuplicata::VisualizaImprime(ui::TObject* Sender) {
    TConfigDuplicata c;
    c.PorDocumento = rbDocumento->Checked();
    c.TipoImpressao = cbFormulario->ItemIndex();
    c.Layout = rtl::Trim(edLayout->Text());
    // Read in both modes, so a sale number can also accompany a selection by document.
    const int venda = numeroDuplicata(FramePedido);
    // By sale, the three values that do not apply are replaced by neutral ones, because their
    // disabled boxes may still hold something: a document typed before switching to "Por pedido"
    // is not sent.
    const int renegociacao = c.PorDocumento ? FrameRenegociacao->GetNumero() : 0;
    const std::string documento = c.PorDocumento ? rtl::Trim(edNumDocumento->Text()) : std::string();
    const int valor = c.PorDocumento ? rgValorDupli->ItemIndex() : tvValorPrincipal;
    // Saved after the numbers are read, so an exception raised while reading one leaves the stored
    // choices untouched.
    GravarConfigDuplicata(c);
    // The callback uses the local values by reference and so has to run before this method ends.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ImprimirDuplicata(c.TipoImpressao, c.PorDocumento, venda, true, c.Layout, visualizar, valor, documento,
                          renegociacao, BancoDados);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoDuplicata() { RegistrarTela<TFormSEDuplicata>("Duplicata1"); }

}  // namespace quarv
