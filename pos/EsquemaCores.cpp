/*
 * Loads and saves the colour schemes of the counter's screen. A scheme's name decides where it
 * lives: blank or EsquemaPadrao means the built-in colours and no file, EsquemaAtual the user's
 * INI, and other names a file of their own in the scheme folder. Ler and Gravar both walk one
 * table of fields, so the two stay in step.
 */
#include "pos/EsquemaCores.h"

#include <memory>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv::pdv {

// Pairs each INI key with a label and a member. Renaming a key makes colours already saved under
// the old one fall back to the default.
const TCampoEsquemaCores CamposEsquemaCores[QtdCoresEsquema] = {
    {"CorFundo", "Fundo", &TEsquemaCores::CorFundo},
    {"CorFonte", "Fonte", &TEsquemaCores::CorFonte},
    {"CorFonteBotoes", "Fonte dos botões", &TEsquemaCores::CorFonteBotoes},
    {"CorCamposEntrada", "Campos de entrada", &TEsquemaCores::CorCamposEntrada},
    {"CorFonteCamposEntrada", "Fonte dos campos de entrada", &TEsquemaCores::CorFonteCamposEntrada},
    {"CorGrid", "Grid", &TEsquemaCores::CorGrid},
    {"CorFonteGrid", "Fonte do grid", &TEsquemaCores::CorFonteGrid},
    {"CorFundoUltimoItem", "Fundo último ítem", &TEsquemaCores::CorFundoUltimoItem},
    {"CorCamposUltimoItem", "Campos último ítem", &TEsquemaCores::CorCamposUltimoItem},
    {"CorFonteCamposUltimoItem", "Fonte último ítem", &TEsquemaCores::CorFonteCamposUltimoItem},
    {"CorFundoValorTotal", "Fundo do valor total", &TEsquemaCores::CorFundoValorTotal},
    {"CorCampoValorTotal", "Campo valor total", &TEsquemaCores::CorCampoValorTotal},
    {"CorFonteCampoValorTotal", "Fonte do campo valor total", &TEsquemaCores::CorFonteCampoValorTotal},
};

namespace {

constexpr const char* Secao = "EsquemaCores";

bool SemArquivo(const std::string& nome) { return rtl::Trim(nome).empty() || nome == EsquemaPadrao; }

// A scheme's name is a file name inside the scheme folder, never a path.
std::string NomeSeguro(const std::string& nome) {
    std::string n = rtl::Trim(nome);
    // Separators become underscores, so "../azul" turns into ".._azul" and stays inside the
    // folder; a bare ".." has none and is replaced below.
    for (char& c : n)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    if (n == "." || n == "..") n = "_";
    return n;
}

void Ler(const rtl::TCustomIniFile& ini, TEsquemaCores& esquema) {
    const TEsquemaCores padrao;
    for (const TCampoEsquemaCores& c : CamposEsquemaCores) {
        const std::string texto = rtl::Trim(ini.ReadString(Secao, c.Chave, ""));
        ui::TColor cor = padrao.*c.Campo;
        // A missing key keeps the default. Text that is no colour resets cor explicitly, as the
        // failed conversion may have changed it.
        if (!texto.empty() && !ui::IdentToColor(texto, cor)) cor = padrao.*c.Campo;
        esquema.*c.Campo = cor;
    }
}

void Gravar(rtl::TCustomIniFile& ini, const TEsquemaCores& esquema) {
    for (const TCampoEsquemaCores& c : CamposEsquemaCores) ini.WriteString(Secao, c.Chave, ui::ColorToString(esquema.*c.Campo));
    // Writes the values out to disk after the whole scheme is set.
    ini.UpdateFile();
}

}  // namespace

std::string CaminhoEsquemaCores(const std::string& nome) {
    if (SemArquivo(nome)) return {};
    if (nome == EsquemaAtual) return GetIniFile().FileName();
    return PastaAplicacao() + "EsquemasCores/" + NomeSeguro(nome) + ".eco";
}

void CarregarEsquemaCores(const std::string& nome, TEsquemaCores& esquema) {
    if (SemArquivo(nome)) {
        esquema = TEsquemaCores{};
        return;
    }
    if (nome == EsquemaAtual) {
        Ler(GetIniFile(), esquema);
        return;
    }
    const rtl::TIniFile ini(CaminhoEsquemaCores(nome));
    Ler(ini, esquema);
}

void SalvarEsquemaCores(const TEsquemaCores& esquema, const std::string& nome) {
    // The built-in scheme cannot be overwritten; saving under its name, or a blank one, does
    // nothing.
    if (SemArquivo(nome)) return;
    if (nome == EsquemaAtual) {
        Gravar(GetIniFile(), esquema);
        return;
    }
    const std::string arquivo = CaminhoEsquemaCores(nome);
    // The folder may not exist before the first scheme is saved.
    rtl::CreateDir(rtl::ExtractFilePath(arquivo));
    rtl::TIniFile ini(arquivo);
    Gravar(ini, esquema);
}

}  // namespace quarv::pdv
