#pragma once
// "Grupos": the user-group window: the group's flags and limits, the
// outgoing-document types it may issue, its members (grid below) and the
// accounts it may use (a second grid).
#include <optional>
#include <string>
#include <vector>

#include "framework/UnitMCadastro1xNQUARV.h"

namespace ui {
class TCheckBox;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TGroupBox;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMGrupos;

class TFormGrupos : public TFormMCadastro1xNQUARV {
public:
    explicit TFormGrupos(ui::TComponent* AOwner);
    TFormGrupos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TGroupBox* gbPermissoes = nullptr;
    ui::TDBEdit* edLimite = nullptr;
    ui::TDBEdit* edLimiteDesconto = nullptr;
    db::TDataSource DsContas;
    ui::TDBGrid* grdContas = nullptr;

    // A level column: its check box, its edit and the two spin buttons.
    struct TNivel {
        std::string Campo;
        ui::TCheckBox* Marca;
        ui::TDBEdit* Edicao;
        ui::TSpeedButton* Mais;
        ui::TSpeedButton* Menos;
    };
    const std::vector<TNivel>& Niveis() const { return niveis_; }
    const TNivel* Nivel(const std::string& campo) const;
    ui::TDBCheckBox* Permissao(const std::string& campo) const;
    // The six outgoing-document type buttons (V, O, S, C, P, M).
    ui::TSpeedButton* BotaoTipoSaida(char letra) const;

    TDMGrupos* DMGrupos() const;
    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    void NivelClick(const TNivel& nivel);
    void SpinClick(const TNivel& nivel, int passo);
    void TipoSaidaClick();

private:
    void montar();
    void mostrarNiveis();
    void mostrarTiposSaida();
    std::vector<TNivel> niveis_;
    std::vector<ui::TSpeedButton*> tiposSaida_;
    bool mostrando_ = false;
};

// The window's class when its main-menu item is visible to the user.
std::optional<TClasseFormCadastro> ClasseFormGrupos();

}  // namespace quarv
