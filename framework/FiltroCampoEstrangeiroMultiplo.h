#pragma once
// A list of several codes of another register, chosen one at a time
// through an inner foreign-key filter.
#include <vector>

#include "framework/filtroCampoEstrangeiroLabelTop.h"

namespace quarv {

class TFrameFiltroCampoEstrangeiroMultiplo : public ui::TFrame {
public:
    explicit TFrameFiltroCampoEstrangeiroMultiplo(ui::TComponent* AOwner = nullptr);

    TFrameFiltroCampoEstrangeiroLabelTop* FrameCampoEstrangeiro;
    ui::TListBox* ListaItens;
    ui::TSpeedButton* btnAdicionar;
    ui::TSpeedButton* btnExcluir;
    ui::TSpeedButton* btnLimpar;

    void Inicializar(std::string_view Caption, TDMCadastro* DataModule, std::string_view CampoCodigo,
                     std::string_view CampoDescricao, std::string_view DisplayFormat,
                     TFormRelacionado ClasseForm = {});
    // Empties the inner filter and the list (no event).
    void Limpar();
    // The codes, in the order added.
    const std::vector<int>& Codigos() const { return FCodigos; }
    void SetOnAlterar(ui::TNotifyEvent e) { FOnAlterar = std::move(e); }

    void Adicionar();
    void ExcluirItem();
    void LimparLista();

private:
    std::string formatar(int codigo) const;
    void alterado();
    std::vector<int> FCodigos;
    ui::TNotifyEvent FOnAlterar;
};

}  // namespace quarv
