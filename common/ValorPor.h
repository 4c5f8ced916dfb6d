#pragma once
// A money amount in Portuguese words, for printed documents and templates.
#include <string>
#include <string_view>

#include "platform/ui/Component.h"

namespace ui {
class TLabel;
}

namespace quarv {

enum class TTipoTexto { ttMaiuscula, ttMinuscula };

// The text of an amount: "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS,
// CINQUENTA E SEIS CENTAVOS". Amounts are rounded to cents.
std::string TextoPorExtenso(double valor, std::string_view moedaSingular = "REAL",
                            std::string_view moedaPlural = "REAIS",
                            TTipoTexto tipo = TTipoTexto::ttMaiuscula);

class TValorPorExtenso : public ui::TComponent {
public:
    explicit TValorPorExtenso(ui::TComponent* AOwner = nullptr);
    ~TValorPorExtenso() override;

    double Valor() const { return valor_; }
    // A negative amount raises "O valor deve ser sempre maior ou igual a 0,00"
    // and keeps the old one.
    void SetValor(double v);
    const std::string& MoedaNoSingular() const { return singular_; }
    void SetMoedaNoSingular(std::string_view s);
    const std::string& MoedaNoPlural() const { return plural_; }
    void SetMoedaNoPlural(std::string_view s);
    TTipoTexto TipoDoTexto() const { return tipo_; }
    void SetTipoDoTexto(TTipoTexto t);
    // A label that always shows the text (dropped when the label is freed).
    ui::TLabel* LabelAssociado() const;
    void SetLabelAssociado(ui::TLabel* label);

    const std::string& Texto() const { return texto_; }

private:
    void recalcular();
    double valor_ = 0;
    std::string singular_ = "REAL";
    std::string plural_ = "REAIS";
    TTipoTexto tipo_ = TTipoTexto::ttMaiuscula;
    ui::TWeak<ui::TLabel> label_;
    std::string texto_;
};

}  // namespace quarv
