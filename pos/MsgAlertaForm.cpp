#include "pos/MsgAlertaForm.h"

#include <cmath>

#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Acesso.h"
#include "pos/Controles.h"

namespace quarv::pdv {

TFormMsgAlerta::TFormMsgAlerta(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormMsgAlerta");
    SetCaption("Alerta");
    SetBorderStyle(ui::bsNone);
    SetClientWidth(600);
    SetClientHeight(80);
    KeyPreview = true;
    // The frame is drawn round the texts.
    MeantOverlaps = {"shpMoldura/lblMsgAlerta", "shpMoldura/lblRetornar"};
    auto* moldura = CriarControle<ui::TShape>(this, this, "shpMoldura", 0, 0, 600, 80);
    moldura->SetAlign(ui::alClient);
    lblMsgAlerta = CriarControle<ui::TLabel>(this, this, "lblMsgAlerta", 10, 10, 580, 40);
    lblMsgAlerta->Alignment = ui::taCenter;
    lblMsgAlerta->WordWrap = true;
    lblMsgAlerta->AutoSize = false;
    ui::TFont fonte;
    fonte.Name = "DejaVu Sans";
    fonte.Size = 16;
    fonte.Style = ui::fsBold;
    lblMsgAlerta->SetFont(fonte);
    lblRetornar = CriarControle<ui::TLabel>(this, this, "lblRetornar", 10, 60, 580, 14, "Pressione ESC para retornar");
    lblRetornar->Alignment = ui::taCenter;
    lblRetornar->AutoSize = false;
    lblRetornar->SetAnchors(ui::akLeft | ui::akRight | ui::akBottom);
    // Alt+F4 does nothing; Esc returns (with the supervisor's word when asked).
    Keys.push_back({ui::VK_F4, ui::ssAlt, [](ui::TKey& k) { k = 0; }});
    Keys.push_back({ui::VK_ESCAPE, 0, [this](ui::TKey& k) {
                        k = 0;
                        // A refusal raises: the window stays open.
                        if (ValidarPermissao)
                            VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, msg_, this);
                        fechando_ = true;
                        SetModalResult(ui::mrCancel);
                    }});
    // Only Esc closes it (not the window manager's close, not Alt+F4).
    OnCloseQuery = [this](ui::TObject*, bool& pode) { pode = fechando_; };
}

namespace {

// The lines a text takes in the font when wrapped at words to the width
// (each line break of the text starts a line).
int LinhasQuebradas(const ui::TFont& fonte, const std::string& texto, int largura) {
    const ui::IBackend& b = ui::Application().Backend();
    int linhas = 0;
    for (const std::string& paragrafo : rtl::SplitString(rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll), "\n")) {
        ++linhas;
        std::string linha;
        for (const std::string& palavra : rtl::SplitString(paragrafo, " ")) {
            const std::string junta = linha.empty() ? palavra : linha + " " + palavra;
            if (!linha.empty() && b.TextWidth(fonte, junta) > largura) {
                ++linhas;
                linha = palavra;
            } else {
                linha = junta;
            }
        }
    }
    return std::max(1, linhas);
}

}  // namespace

void TFormMsgAlerta::SetMsgAlerta(const std::string& msg) {
    msg_ = msg;
    lblMsgAlerta->SetCaption(msg);
    // The label as tall as its wrapped lines, the window as tall as the
    // label and the hint below it need; the text centred in its height.
    const int largura = ClientWidth() - 20;
    const int altura = LinhasQuebradas(lblMsgAlerta->Font(), msg, largura) *
                       ui::Application().Backend().TextHeight(lblMsgAlerta->Font());
    if (ClientHeight() < altura + 40) SetClientHeight(altura + 40);
    lblMsgAlerta->SetBounds(10, std::max(10, (ClientHeight() - 20 - altura) / 2), largura, altura);
    lblRetornar->SetBounds(10, ClientHeight() - 20, largura, 14);
}

ui::TRect TFormMsgAlerta::Posicao(const ui::TRect& dono) {
    const int largura = dono.Right - dono.Left;
    const int altura = dono.Bottom - dono.Top;
    const int esquerda = dono.Left + static_cast<int>(std::lround(0.2 * largura));
    const int topo = dono.Top + static_cast<int>(std::lround(0.4 * altura));
    return {esquerda, topo, esquerda + static_cast<int>(std::lround(0.6 * largura)), topo + 100};
}

namespace {
// The alert being shown: one at a time.
ui::TWeak<TFormMsgAlerta> mostrado;
}  // namespace

void TFormMsgAlerta::Exibir(const std::string& AMsgAlerta, ui::TComponent* AOwner, bool AValidarPermissao) {
    // An alert raised while one is shown (another Enter on the product field,
    // a TEF message) shows its text in that window, which Esc still closes.
    if (TFormMsgAlerta* aberto = mostrado.get()) {
        aberto->ValidarPermissao = aberto->ValidarPermissao || AValidarPermissao;
        aberto->SetMsgAlerta(rtl::AnsiUpperCase(AMsgAlerta));
        return;
    }
    auto* f = new TFormMsgAlerta(AOwner);
    mostrado = f;
    if (auto* dono = dynamic_cast<ui::TCustomForm*>(AOwner)) {
        const ui::TRect r = Posicao({dono->Left(), dono->Top(), dono->Left() + dono->Width(),
                                     dono->Top() + dono->Height()});
        f->SetPosition(ui::poDesigned);
        // Over the whole work area.
        f->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        f->SetClientWidth(r.Right - r.Left);
        f->SetClientHeight(100);
        f->lblMsgAlerta->SetWidth(f->ClientWidth() - 20);
    } else {
        f->SetPosition(ui::poScreenCenter);
    }
    // Along the bottom of the window, at its size.
    f->lblRetornar->SetBounds(10, f->ClientHeight() - 20, f->ClientWidth() - 20, 14);
    f->ValidarPermissao = AValidarPermissao;
    f->SetMsgAlerta(rtl::AnsiUpperCase(AMsgAlerta));
    try {
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

void TFormMsgAlerta::FormKeyDown(ui::TKey& key, ui::TShiftState shift) { RunKey(key, shift); }

}  // namespace quarv::pdv
