#pragma once
// What the fiscal-note windows share to place their controls: a label with
// a control under it, plain or data-aware, and the name tables of the
// referenced documents. Other controls are placed with ui::Place.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ui {
class TCheckBox;
class TComboBox;
class TComponent;
class TEdit;
class TEditMoeda;
class TEditNumero;
class TLabel;
class TWinControl;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TEdicaoNumero;

ui::TLabel* RotuloNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Texto, int X, int Y,
                       int Largura = 0);
ui::TEdit* TextoNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                     int X, int Y, int Largura);
// An amount, named in its refusals as its label names it.
ui::TEditMoeda* MoedaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                          int X, int Y, int Largura);
// A count or a code typed as every number in the windows, a fraction or a
// sign refused naming it as its label does.
ui::TEditNumero* InteiroNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome,
                             std::string_view Rotulo, int X, int Y, int Largura);
TEdicaoNumero* NumeroNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome,
                          std::string_view Rotulo, int X, int Y, int Largura);
TEdicaoData* DataNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                      int X, int Y);
// A drop-down list of the texts given (the first chosen).
ui::TComboBox* ListaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome,
                         std::string_view Rotulo, std::initializer_list<const char*> Itens, int X, int Y,
                         int Largura);
ui::TCheckBox* MarcaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Texto,
                         int X, int Y, int Largura = 120);

// The names of the referenced documents' byte fields.
inline constexpr const char* NomesOperacaoDF[] = {"Entrada", "Saída"};
inline constexpr const char* NomesEmissaoDF[] = {"Própria", "Terceiros"};
inline constexpr const char* NomesModeloDA[] = {"Doc. Estadual de Arrecadação", "GNRE"};
inline constexpr const char* NomesOrigemProcesso[] = {"Sefaz", "Justiça Federal", "Justiça Estadual", "Secex/SRF",
                                                      "Outros"};
// The name at the index; "" outside the table.
template <size_t N>
const char* NomeDaTabela(const char* const (&Tabela)[N], int Indice) {
    return Indice >= 0 && static_cast<size_t>(Indice) < N ? Tabela[Indice] : "";
}

}  // namespace quarv
