#pragma once
// Colour schemes of the sale screen: thirteen colours kept as a small INI
// text (section "EsquemaCores") in "EsquemasCores/<name>.eco" beside the
// program, so that terminals can copy them; the scheme in use,
// "EsquemaDeCoresAtual", lives in the operator's own INI file. "Padrão" (or
// no name) is the built-in set.
#include <string>

#include "platform/ui/Graphics.h"

namespace quarv::pdv {

struct TEsquemaCores {
    ui::TColor CorFundo = ui::clGray;
    ui::TColor CorFonte = ui::clWindowText;
    ui::TColor CorFonteBotoes = ui::clWindowText;
    ui::TColor CorCamposEntrada = ui::clWindow;
    ui::TColor CorFonteCamposEntrada = ui::clWindowText;
    ui::TColor CorGrid = ui::clWindow;
    ui::TColor CorFonteGrid = ui::clWindowText;
    ui::TColor CorFundoUltimoItem = ui::clWindow;
    ui::TColor CorCamposUltimoItem = ui::clWindow;
    ui::TColor CorFonteCamposUltimoItem = ui::clWindowText;
    ui::TColor CorFundoValorTotal = ui::clWindow;
    ui::TColor CorCampoValorTotal = ui::clWindow;
    ui::TColor CorFonteCampoValorTotal = ui::clRed;

    bool operator==(const TEsquemaCores&) const = default;
};

// The thirteen colours in their order: INI key (the field's name), the
// window's label, and the field.
struct TCampoEsquemaCores {
    const char* Chave;
    const char* Rotulo;
    ui::TColor TEsquemaCores::*Campo;
};
inline constexpr int QtdCoresEsquema = 13;
extern const TCampoEsquemaCores CamposEsquemaCores[QtdCoresEsquema];

// The scheme in use.
inline constexpr const char* EsquemaAtual = "EsquemaDeCoresAtual";
inline constexpr const char* EsquemaPadrao = "Padrão";

// The file that holds a scheme (empty for "Padrão" or no name).
std::string CaminhoEsquemaCores(const std::string& nome);
// Fills every colour from the scheme's file (a missing file or key gives the
// default, and so does a value that is no colour); "Padrão" or no name: the
// defaults.
void CarregarEsquemaCores(const std::string& nome, TEsquemaCores& esquema);
// Writes the thirteen colours under the name (nothing for an empty name or
// "Padrão"), making the scheme folder when it is missing.
void SalvarEsquemaCores(const TEsquemaCores& esquema, const std::string& nome);

}  // namespace quarv::pdv
