#pragma once
// The payment-method filter: the user types the method's abbreviation; the
// code box is hidden and keeps the method's code.
#include "framework/FiltroCampoEstrangeiro.h"

namespace quarv {

class TFrameFiltroFormaPagto : public TFrameFiltroCampoEstrangeiro {
public:
    explicit TFrameFiltroFormaPagto(ui::TComponent* AOwner = nullptr);

    ui::TEdit* edSigla;

    using TFrameFiltroCampoEstrangeiro::Inicializar;
    void Inicializar(std::string_view Caption, TDMCadastro* DataModule, std::string_view CampoCodigo,
                     std::string_view CampoSigla, std::string_view CampoDescricao, std::string_view DisplayFormat,
                     TFormRelacionado ClasseForm = {});
    void SetCampoSigla(std::string_view s) { FCampoSigla = std::string(s); }
    std::string GetCampoSigla() const;
    std::string Sigla() const { return edSigla->Text(); }

    void BuscarPorCodigo() override;
    void CarregarRegistroAtual() override;
    void Limpar() override;
    void AtualizarHabilitacao() override;
    void SetFocus() override;

    // Leaving the abbreviation box: the method of that abbreviation, or
    // "%s '%s' não encontrado"; an empty abbreviation does nothing.
    void SiglaConfirmada();

protected:
    std::string FCampoSigla;
};

}  // namespace quarv
