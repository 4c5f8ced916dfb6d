#pragma once
// The label chooser ("Etiqueta:"): a layout by its number, with its unit of
// measure and print type, and the number the user chose last kept as the
// default.
#include <string>

#include "framework/FiltroCampoEstrangeiro.h"

namespace quarv {

class TDMEtiquetas;

// The user INI section of the labels of this database: the database file's
// name (no folder, no extension) and ".Etiqueta".
std::string SecaoEtiquetaBanco();

class TframeFiltroEtiqueta : public TFrameFiltroCampoEstrangeiro {
public:
    explicit TframeFiltroEtiqueta(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroEtiqueta() override;

    int GetEtiqueta() const { return GetCodigo(); }
    void SetEtiqueta(int Etiqueta) { SetCodigo(Etiqueta); }
    // MEDIDAS and TIPO of the layout last looked up (0 and "" without one).
    int Medidas() const { return FMedidas; }
    const std::string& Tipo() const { return FTipo; }

    // The stored default: the machine-wide "ModeloPadrao" of "Etiquetas",
    // the user's, then the user's of this database and frame.
    void CarregarPadrao();
    // The number as the user's default of this database and frame.
    void SalvarPadrao();

    void BuscarPorCodigo() override;
    void CarregarRegistroAtual() override;
    void Limpar() override;

private:
    void lerLayout(bool achou);
    TDMEtiquetas* FDMEtiquetas = nullptr;
    int FMedidas = 0;
    std::string FTipo;
};

}  // namespace quarv
