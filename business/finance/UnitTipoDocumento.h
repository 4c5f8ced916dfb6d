#pragma once
// "Tipos de Documento": the register of the document types of the person
// accounts (prefix, description, the side of the money and the proposed
// account); and the filter frame that picks one by its prefix.
#include <string>

#include "framework/UnitMCadastroQUARV.h"
#include "platform/ui/Forms.h"

namespace ui {
class TDBEdit;
class TDBRadioGroup;
class TEdit;
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMTipoDocumento;
class TFrameEdicaoConta;

class TFormTipoDocumento : public TFormMCadastroQUARV {
public:
    explicit TFormTipoDocumento(ui::TComponent* AOwner);
    TFormTipoDocumento(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edPrefixo = nullptr, *edDescricao = nullptr;
    ui::TDBRadioGroup* rgDC = nullptr;
    TFrameEdicaoConta* FrameConta = nullptr;

    TDMTipoDocumento* DMTipoDocumento() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// "Tipo de documento:": a prefix typed shows its description when it is a
// whole existing prefix; F5 or the button searches the types.
class TFrameFiltroTipoDocumento : public ui::TFrame {
public:
    explicit TFrameFiltroTipoDocumento(ui::TComponent* AOwner = nullptr);
    ~TFrameFiltroTipoDocumento() override;

    ui::TLabel* lbCaption = nullptr;
    ui::TEdit* edPrefixo = nullptr;
    ui::TEdit* edDescricao = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    ui::TNotifyEvent OnAlterar;

    void Limpar();
    std::string GetPrefixo() const;
    void Pesquisar();
    TDMTipoDocumento& Modulo() const { return *FDM; }

private:
    void prefixoAlterado();
    TDMTipoDocumento* FDM = nullptr;
};

// The register's window (always available).
TClasseFormCadastro ClasseFormTipoDocumento();

}  // namespace quarv
