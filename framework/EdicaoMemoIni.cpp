/*
 * Keeps a multi-line text in INI files as a line count and one key per line, and edits it in a
 * frame with load and save buttons. Inicializar has to supply the sections and the prefix before
 * Carregar or Gravar, because the keys are built from them and the description. The last
 * description loaded or saved is remembered and offered by the next prompt.
 */
#include "framework/EdicaoMemoIni.h"

#include "common/Funcoes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {
// Prefix "Obs" and description "Padrao" give "Obs_Padrao_QtdLinhas"; the lines are
// "Obs_Padrao_Linha1", "Obs_Padrao_Linha2" and so on. Changing either pattern would make texts
// already saved unreadable.
std::string ChaveQuantidade(const std::string& prefixo, const std::string& descricao) {
    return rtl::Format("%s_%s_%s", {prefixo, descricao, std::string("QtdLinhas")});
}
std::string ChaveLinha(const std::string& prefixo, const std::string& descricao, int n) {
    return rtl::Format("%s_%s_%s%d", {prefixo, descricao, std::string("Linha"), n});
}
}  // namespace

std::string LerLinhasIni(const std::string& Descricao, const std::string& Secao, const std::string& SecaoGravacao,
                         const std::string& Prefixo) {
    rtl::TIniFile comum(ArquivoIniComum());
    rtl::TIniFile usuario(ArquivoIniUsuario());
    // Each value through the three places, each giving the next its default.
    auto ler = [&](const std::string& chave, const std::string& padrao) {
        // The last place that has the key wins. A count of 3 in the common file and 2 in the
        // user's writing section reads as 2. Each key is resolved by itself, so the lines of one
        // text may come from different places.
        std::string v = comum.ReadString(Secao, chave, padrao);
        v = usuario.ReadString(Secao, chave, v);
        return usuario.ReadString(SecaoGravacao, chave, v);
    };
    // A missing or non-numeric count becomes 0, which gives an empty text.
    const int linhas = rtl::StrToIntDef(ler(ChaveQuantidade(Prefixo, Descricao), "0"), 0);
    std::string texto;
    for (int n = 1; n <= linhas; ++n) {
        // The break goes before each line but the first, so the text does not end in one.
        if (n > 1) texto += "\r\n";
        texto += ler(ChaveLinha(Prefixo, Descricao, n), "");
    }
    return texto;
}

TFrameEdicaoMemoIni::TFrameEdicaoMemoIni(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 516, 76);
    lblCaption = ui::Place<ui::TLabel>(this, "lblCaption", 0, 3, 200, 13, "Observações:");
    // Anchored to the right edge, the buttons keep their distance from it as the frame is widened.
    auto botao = [this](const char* nome, int x, const char* dica, const char* glifo) {
        auto* b = ui::Place<ui::TSpeedButton>(this, nome, x, 0, 23, 20);
        b->Flat = true;
        b->SetHint(dica);
        b->ShowHint = true;
        b->SetAnchors(ui::akTop | ui::akRight);
        ui::LoadStockGlyph(b->Glyph(), glifo);
        return b;
    };
    btnImportar = botao("btnImportar", 445, "Importar", "add");
    btnCarregar = botao("btnCarregar", 469, "Carregar", "open");
    btnSalvar = botao("btnSalvar", 493, "Salvar", "save");
    // Hidden until SetMenuImportar is given a menu.
    btnImportar->SetVisible(false);
    mmMemo = ui::Place<ui::TMemo>(this, "mmMemo", 0, 21, 516, 55);
    mmMemo->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    mmMemo->ScrollBars = ui::ssBoth;
    mmMemo->WordWrap = false;
    btnCarregar->OnClick = [this](ui::TObject*) { btnCarregarClick(); };
    btnSalvar->OnClick = [this](ui::TObject*) { btnSalvarClick(); };
    btnImportar->OnClick = [this](ui::TObject*) {
        if (!FMenuImportar) return;
        // Dropped down at the button's lower left corner.
        int x = 0, y = btnImportar->Height();
        // Adds the offsets of the button and of each parent, the outermost included, to turn a
        // position inside the frame into the one handed to Popup.
        for (ui::TControl* c = btnImportar; c; c = c->Parent()) {
            x += c->Left();
            y += c->Top();
        }
        FMenuImportar->Popup(x, y);
    };
}

void TFrameEdicaoMemoIni::Inicializar(const std::string& Caption, const std::string& Secao,
                                      const std::string& SecaoGravacao, const std::string& Prefixo) {
    FCaption = Caption;
    lblCaption->SetCaption(Caption);
    FSecao = Secao;
    FSecaoGravacao = SecaoGravacao;
    FPrefixo = Prefixo;
}

void TFrameEdicaoMemoIni::Carregar(const std::string& Descricao) {
    mmMemo->SetText(LerLinhasIni(Descricao, FSecao, FSecaoGravacao, FPrefixo));
    // Set after the load, so a failed read leaves the earlier description as the one offered.
    FDescricao = Descricao;
}

void TFrameEdicaoMemoIni::Gravar(const std::string& Descricao) {
    rtl::TIniFile usuario(ArquivoIniUsuario());
    const rtl::TStringList& linhas = mmMemo->Lines();
    usuario.WriteInteger(FSecaoGravacao, ChaveQuantidade(FPrefixo, Descricao), linhas.Count());
    // Keys count from 1 and the list from 0. Saving 2 lines over 5 leaves Linha3 to Linha5 in the
    // file, but the new count keeps them from being read.
    for (int n = 1; n <= linhas.Count(); ++n)
        usuario.WriteString(FSecaoGravacao, ChaveLinha(FPrefixo, Descricao, n), linhas[n - 1]);
    usuario.UpdateFile();
    FDescricao = Descricao;
}

void TFrameEdicaoMemoIni::SetMenuImportar(ui::TPopupMenu* menu) {
    FMenuImportar = menu;
    btnImportar->SetVisible(menu != nullptr);
}

void TFrameEdicaoMemoIni::btnCarregarClick() {
    std::string descricao = FDescricao;
    // The prompt works on a copy, so cancelling changes neither the memo nor the remembered
    // description.
    if (ui::InputQuery("Carregar", "Descricao", descricao)) Carregar(descricao);
}

void TFrameEdicaoMemoIni::btnSalvarClick() {
    std::string descricao = FDescricao;
    if (ui::InputQuery("Salvar", "Descricao", descricao)) Gravar(descricao);
}

}  // namespace quarv
