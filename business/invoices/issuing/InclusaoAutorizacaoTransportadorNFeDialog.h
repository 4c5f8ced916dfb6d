#pragma once
// The transporter an authorised NF-e names by event as interested in it (who
// may download its XML and, when allowed, authorise others): name (with the
// transporter register's search), CNPJ and IE. Only a valid CNPJ closes the
// dialog with OK.
#include <string>

#include "framework/UnitMDialogo.h"

namespace ui {
class TEdit;
class TCheckBox;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMTransportadores;

class TdlgInclusaoAutorizacaoTransportadorNFe : public TdlgModelo {
public:
    explicit TdlgInclusaoAutorizacaoTransportadorNFe(ui::TComponent* AOwner = nullptr);
    ~TdlgInclusaoAutorizacaoTransportadorNFe() override;

    ui::TEdit* edNome;
    ui::TSpeedButton* btnPesquisar;
    ui::TEdit* edCPFCNPJ;
    ui::TEdit* edIE;
    ui::TCheckBox* chkPermitirAutorizar;

    // What the caller reads after OK: the CNPJ's digits, the IE as typed,
    // the name trimmed, the mark.
    std::string GetCNPJ() const;
    std::string GetIE() const;
    std::string GetNome() const;
    bool GetPermiteAutorizar() const;

    void Pesquisar();
    // "CNPJ inválido" (the dialog stays) unless a valid 14-digit CNPJ.
    void Confirmar();

private:
    TDMTransportadores* FTransportadores = nullptr;
};

}  // namespace quarv
