/*
 * Holds one table's state and works out its tip and amount due from the stored figures. The tip
 * flag gates the rate, and the rate feeds ValorGorjeta, on which ValorAPagar builds.
 */
#include "business/sales/MesasClasses.h"

#include "platform/rtl/Strings.h"

namespace quarv {

void TMesa::SetAdicionarGorjeta(bool v) {
    FAdicionarGorjeta = v;
    if (!v) FTaxaGorjeta = 0;
}

// Turn the tip on before setting the rate; in the other order the rate is stored as 0.
void TMesa::SetTaxaGorjeta(double v) { FTaxaGorjeta = FAdicionarGorjeta ? v : 0; }

rtl::Currency TMesa::ValorGorjeta() const {
    // (items - discount) x rate / 100, in whole cents, halves away from zero:
    // in ten-thousandths the base times the rate is the tip in cents x 10^8.
    const __int128 produto = static_cast<__int128>((ValorItens - ValorDesconto).Raw()) *
                             rtl::Currency::FromDouble(FTaxaGorjeta).Raw();
    constexpr __int128 escala = 100000000;
    // Base 10.05 at 10%: 100500 x 100000 = 10050000000; adding half the scale and dividing gives
    // 101 cents, so 1.01. The half takes the product's sign because integer division truncates
    // toward zero.
    const __int128 centavos = (produto + (produto < 0 ? -escala / 2 : escala / 2)) / escala;
    return rtl::Currency::FromRaw(static_cast<int64_t>(centavos * 100));
}

rtl::Currency TMesa::ValorAPagar() const { return ValorGorjeta() + ValorItens - ValorDesconto - ValorRecebido; }

std::string TMesa::DescricaoSituacao() const {
    static const char* const nomes[] = {"Disponível", "Ocupada", "Indisponível"};
    return Situacao >= 0 && Situacao <= 2 ? nomes[Situacao] : "";
}

bool TMesa::Limpar() {
    Identificacao.clear();
    DataHoraChegada = 0;
    Funcionario = 0;
    ValorItens = rtl::Currency();
    ValorRecebido = rtl::Currency();
    QtdPagamentos = 0;
    PedidoID = 0;
    ValorDesconto = rtl::Currency();
    FAdicionarGorjeta = false;
    Situacao = SituacaoMesaLivre;
    return true;
}

std::string TMesa::NomeCurto(const std::string& Nome) {
    const std::string n = rtl::Trim(Nome);
    const size_t p1 = n.find(' ');
    if (p1 == std::string::npos) return n;
    // "Ana Paula Lima" gives "Ana"; "Jo Ana Lima" gives "Jo Ana".
    if (rtl::Length(n.substr(0, p1)) <= 2) {
        const size_t p2 = n.find(' ', p1 + 1);
        if (p2 != std::string::npos) return n.substr(0, p2);
    }
    return n.substr(0, p1);
}

}  // namespace quarv
