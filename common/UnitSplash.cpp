/*
 * Keeps one translucent round window on screen during start-up and lets the start-up steps change
 * its status line. MostrarSplash builds the form on first use, shows it and registers a callback
 * that reports waits for a database file; MensagemSplash rewrites the status; FecharSplash ends
 * the callback and frees the form. They share one weak reference to the form. Fixed texts and
 * positions are set in the constructor, while version and colours follow through OnCreate.
 */
#include "common/UnitSplash.h"

#include <thread>

#include "common/Funcoes.h"
#include "platform/db/SharedEngine.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Graphics.h"

namespace quarv {

namespace {
ui::TWeak<TFormSplash> splash;

// A missing key yields the default name; a text that names no colour falls through to the default
// too, so a mistyped setting cannot stop the splash.
ui::TColor LerCor(const rtl::TIniFile& ini, const char* chave, const char* padrao) {
    ui::TColor cor;
    if (ui::IdentToColor(ini.ReadString("Splash", chave, padrao), cor)) return cor;
    return ui::StringToColor(padrao);
}

TLabelSombreado CriarLabel(TFormSplash* form, const char* nome, int topo, int altura,
                           int tamanhoFonte, bool negrito, std::string_view texto) {
    // The names pushed below must match those given to the controls: for "Label1" the pairs are
    // "Label1Sombra/Label1", "Shape1/Label1" and "Shape1/Label1Sombra".
    TLabelSombreado l;
    // The shadow lies under its text, and both over the frame.
    for (const std::string& par : {std::string(nome) + "Sombra/" + nome, std::string("Shape1/") + nome,
                                   std::string("Shape1/") + nome + "Sombra"})
        form->MeantOverlaps.push_back(par);
    // Two layers: the shadow, a pixel off, and the text over it.
    for (int camada = 0; camada < 2; ++camada) {
        auto* label = new ui::TLabel(form);
        label->SetName(camada == 0 ? std::string(nome) + "Sombra" : std::string(nome));
        label->SetParent(form);
        label->AutoSize = false;
        label->Alignment = ui::taCenter;
        label->Layout = ui::tlCenter;
        label->Transparent = true;
        label->WordWrap = true;
        const int deslocamento = camada == 0 ? 1 : 0;
        // Centred in the 320-pixel form: 30 + 260 leaves 30 on the right. The shadow starts at 31
        // and topo + 1.
        label->SetBounds(30 + deslocamento, topo + deslocamento, 260, altura);
        ui::TFont fonte = label->Font();
        fonte.Name = "DejaVu Sans";
        fonte.Size = tamanhoFonte;
        fonte.Style = negrito ? static_cast<ui::TFontStyles>(ui::fsBold) : 0u;
        label->SetFont(fonte);
        label->SetCaption(texto);
        (camada == 0 ? l.Sombra : l.Texto) = label;
    }
    return l;
}
}  // namespace

void TLabelSombreado::SetCaption(std::string_view s) {
    Sombra->SetCaption(s);
    Texto->SetCaption(s);
}

const std::string& TLabelSombreado::Caption() const { return Texto->Caption(); }

TFormSplash::TFormSplash(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormSplash");
    SetCaption("QUARV - Sistema Financeiro/Estoque/Vendas");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poScreenCenter);
    FormStyle = ui::fsStayOnTop;
    AlphaBlend = true;
    AlphaBlendValue = 200;
    SetClientWidth(320);
    SetClientHeight(320);
    // The circle below spans 10 to 310 and so lies inside this region.
    SetRegionEllipse({9, 9, 313, 313});

    Shape1 = ui::Place<ui::TShape>(this, this, "Shape1", 10, 10, 300, 300);
    Shape1->SetShape(ui::stCircle);

    Label1 = CriarLabel(this, "Label1", 80, 44, 26, true, "Q U A R V");
    Label2 = CriarLabel(this, "Label2", 126, 26, 13, false, "Gestão Empresarial");
    Label3 = CriarLabel(this, "Label3", 170, 40, 9, false, "");
    Label4 = CriarLabel(this, "Label4", 222, 36, 9, false, "Aguarde... Carregando...");
    OnCreate = [this](ui::TObject*) { FormCreate(); };
}

void TFormSplash::FormCreate() {
    const auto versao = LerVersaoArquivo("");
    Label3.SetCaption("Versão " + versao.ProductVersion + "\n(Compilação " + versao.FileVersion + ")");

    rtl::TIniFile ini(ArquivoIniUsuario());
    const ui::TColor corTexto = LerCor(ini, "CorTexto", "clNavy");
    const ui::TColor corBola = LerCor(ini, "CorBola", "clWhite");
    const ui::TColor corSombra = LerCor(ini, "CorSombra", "clWhite");
    // The form shares the ring's colour, so the thin rim of window outside the circle blends into
    // it.
    SetColor(corTexto);
    ui::TPen pen = Shape1->Pen();
    pen.Color = corTexto;
    pen.Width = 15;
    Shape1->SetPen(pen);
    ui::TBrush brush = Shape1->Brush();
    brush.Color = corBola;
    Shape1->SetBrush(brush);
    // Both layers get the text's font and differ in colour alone, so the shadow keeps matching
    // size and style.
    for (TLabelSombreado* l : {&Label1, &Label2, &Label3, &Label4}) {
        ui::TFont f = l->Texto->Font();
        f.Color = corTexto;
        l->Texto->SetFont(f);
        f.Color = corSombra;
        l->Sombra->SetFont(f);
    }
}

TFormSplash* FormSplash() { return splash.get(); }

namespace {
// Lets the window system draw the splash now, while start-up keeps the loop
// busy; posted calls and timers wait for the loop.
void Redesenhar() { ui::Application().Backend().ProcessEvents(); }
}  // namespace

void MostrarSplash() {
    // A second call reuses the living form, with the status it last showed.
    if (!splash) {
        auto* f = new TFormSplash(&ui::Application());
        splash = f;
        // If FormCreate throws, the half-prepared form is freed, which also empties the weak
        // reference, and the error goes on to the caller.
        try {
            f->AfterConstruction();
        } catch (...) {
            ui::Free(f);
            throw;
        }
    }
    splash->Show();
    splash->BringToFront();
    Redesenhar();
    // A database file another process still holds is waited for under the
    // splash, which says so (from the thread that shows it).
    db::AvisoDeEsperaDoArquivo([principal = std::this_thread::get_id()](const std::string& texto) {
        // A wait on another thread is dropped, not queued: the controls are touched only from the
        // thread that showed the splash.
        if (std::this_thread::get_id() == principal) MensagemSplash(texto);
    });
}

void MensagemSplash(std::string_view texto) {
    TFormSplash* f = splash.get();
    // Start-up steps may report at any time; without a splash the message is ignored.
    if (!f) return;
    f->Label4.SetCaption(texto);
    Redesenhar();
}

void FecharSplash() {
    TFormSplash* f = splash.get();
    if (!f) return;
    // Cleared first, so a call arriving while the form is being hidden or freed finds no splash
    // and returns.
    splash = nullptr;
    // An empty function replaces the callback, so later waits no longer lead here.
    db::AvisoDeEsperaDoArquivo({});
    f->Hide();
    ui::Free(f);
}

}  // namespace quarv
