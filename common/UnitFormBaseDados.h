#pragma once
// "Selecione a base de dados": the station's list of known databases
// (BASE.DAT), with entries added and removed; OK saves the list.
#include <memory>
#include <string>

#include "common/UnitBaseDados.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TListBox;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TFormBaseDados : public ui::TForm {
public:
    // The list comes from the file (BASE.DAT beside the program by default).
    explicit TFormBaseDados(ui::TComponent* AOwner, std::string arquivo = ArquivoBaseDados());
    ~TFormBaseDados() override;

    ui::TListBox* lvBases;   // descriptions; the icon of entry i is Lista().Registros()[i].Icone
    ui::TButton* btAdicionar;
    ui::TButton* btRemover;
    ui::TButton* btOK;
    ui::TButton* btCancelar;

    TBaseDados& Lista() { return *lista_; }
    // The chosen entry once the dialog closed with OK.
    const std::string& CaminhoEscolhido() const { return caminho_; }
    const std::string& DescricaoEscolhida() const { return descricao_; }

    void Adicionar();
    void Remover();
    // Raises "Você deve escolher uma base de dados para conectar-se" without
    // a chosen entry; otherwise saves the list and closes with OK.
    void Confirmar();

private:
    void Recarregar();
    std::unique_ptr<TBaseDados> lista_;
    std::string caminho_, descricao_;
};

// "Nova Base de Dados": path, description and icon of a new entry.
class TFormNovaBaseDados : public ui::TForm {
public:
    explicit TFormNovaBaseDados(ui::TComponent* AOwner);
    ui::TEdit* edCaminho;
    ui::TButton* btProcurar;
    ui::TEdit* edDescricao;
    ui::TSpinEdit* seIcone;   // 0 to 32
    ui::TButton* btOK;
    ui::TButton* btCancelar;
    // The entry typed (texts cut to 255 characters).
    TRegistroBaseDados Registro() const;
};

}  // namespace quarv
