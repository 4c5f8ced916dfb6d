#pragma once
// "Conversão de unidades": turns the quantity of an entry item's unit into
// stock units by a factor (multiplying a volume into units or dividing units
// into volumes), and optionally makes the stock unit the entry's unit. It
// only computes and hands back; the purchase entry applies the result.
#include <string>

#include "framework/UnitMDialogo.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TCheckBox;
class TEdit;
class TEditNumero;
class TLabel;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMUnidades;

enum class TTipoConversao { Multiplicar, Dividir };

class TdlgConversaoUnidade : public TdlgModelo {
public:
    explicit TdlgConversaoUnidade(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TEdit* edQuantEntrada = nullptr;
    ui::TEdit* edUnidadeEntrada = nullptr;
    ui::TEdit* edDescUnidadeEntrada = nullptr;
    ui::TEdit* edUnitario = nullptr;
    ui::TEdit* edTotal = nullptr;
    ui::TEditNumero* edQuantEstoque = nullptr;
    ui::TEdit* edUnidadeEstoque = nullptr;
    ui::TEdit* edDescUnidadeEstoque = nullptr;
    ui::TSpeedButton* btnPesquisarUnidade = nullptr;
    ui::TEditNumero* edFator = nullptr;
    ui::TRadioGroup* rgTipoConversao = nullptr;
    ui::TCheckBox* cbAlterarUnidade = nullptr;
    ui::TLabel* lbDescricao = nullptr;

    void SetUnidadeEntrada(const std::string& v);
    void SetQuantidade(double v);
    void SetValorUnitario(double v);
    void SetTotal(rtl::Currency v);
    void SetUnidadeEstoque(const std::string& v);
    void SetFator(double v);
    void SetTipoConversao(TTipoConversao v);

    double GetFator() const;
    double GetQuantidadeEntrada() const;
    // "Fator deve ser maior que 0" for a factor not above 0.
    double GetQuantidadeEstoque() const;
    TTipoConversao GetTipoConversao() const;
    std::string GetUnidadeEntrada() const;
    std::string GetUnidadeEstoque() const;
    rtl::Currency GetTotal() const;
    bool GetAlterarUnidade() const;

    // What leaving the fields and changing the choices do.
    void FatorSaiu();
    void QuantEstoqueSaiu();
    void TipoAlterado();
    void AlterarUnidadeClicado();
    void PesquisarUnidade();
    std::string TextoDescricao() const;

private:
    db::TIBDatabase* FBancoDados;
    TDMUnidades* FDMUnidades = nullptr;   // owned
    double FQuantEntrada = 0, FFator = 1, FQuantEstoque = 0, FUnitario = 0;
    // The stock quantity as the program last showed it.
    std::string FTextoEstoque;
    rtl::Currency FTotal;
    void recalcularEstoque();
    void atualizarDescricao();
};

}  // namespace quarv
