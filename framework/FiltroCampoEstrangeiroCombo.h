#pragma once
// The foreign-key filter whose description is a combo: after a lookup the
// owner fills the texts offered for the code (OnCarregarItens), the
// description found comes first, and the user may pick or type another.
#include "framework/FiltroCampoEstrangeiro.h"
#include "platform/rtl/StringList.h"

namespace quarv {

class TFrameFiltroCampoEstrangeiroCombo : public TFrameFiltroCampoEstrangeiro {
public:
    explicit TFrameFiltroCampoEstrangeiroCombo(ui::TComponent* AOwner = nullptr);

    ui::TComboBox* cbDescricao;

    void BuscarPorCodigo() override;
    void CarregarRegistroAtual() override;
    void Limpar() override;
    void AtualizarHabilitacao() override;

    // The texts the owner offers; assigning copies them and reloads the combo.
    const rtl::TStringList& Items() const { return FItems; }
    rtl::TStringList& Items() { return FItems; }
    void SetItems(const rtl::TStringList& itens);
    void SetOnCarregarItens(ui::TNotifyEvent e) { FOnCarregarItens = std::move(e); }
    // What the combo shows.
    std::string Descricao() const { return cbDescricao->Text(); }

private:
    void recarregar(const std::string& encontrada);
    rtl::TStringList FItems;
    ui::TNotifyEvent FOnCarregarItens;
};

}  // namespace quarv
