// The bank statement reader: an OFX file as the bank's site gave it.
#include "business/banking/OFXReader.h"
#include "fuzz/Fuzz.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    quarv::fuzz::Recusa([&] {
        quarv::TOFXReader r;
        if (!r.LerTexto(texto)) return;
        // Only a statement read to its end is taken.
        quarv::fuzz::Exigir(texto.find("</OFX>") != std::string::npos || texto.find("</ofx>") != std::string::npos,
                            "extrato lido até o fim");
        // Every item accepted has its day, and an amount whose sign its type
        // allows; the balances add up.
        rtl::Currency soma;
        for (const auto& i : r.Itens()) {
            quarv::fuzz::Exigir(i.Data > 0, "lançamento com data");
            const std::string tipo = rtl::UpperCase(std::string(i.Tipo));
            quarv::fuzz::Exigir(!((tipo == "DEBIT" || tipo == "CHECK" || tipo == "FEE") && i.Valor > rtl::Currency()) &&
                                    !((tipo == "CREDIT" || tipo == "DEP") && i.Valor < rtl::Currency()),
                                "sinal do valor conforme o tipo");
            soma += i.Valor;
        }
        quarv::fuzz::Exigir(r.SaldoInicial + soma == r.SaldoFinal, "saldos conferem");
        if (r.Quantidade() > 0) r.Excluir(0);
    });
    // An amount accepted reads back, written in the plain form, as the same.
    rtl::Currency v, relido;
    if (quarv::LerValorOFX(texto, v)) {
        const std::string plano = rtl::FormatCurr("0.0000", v);
        quarv::fuzz::Exigir(quarv::LerValorOFX(plano, relido) && relido == v, "valor relido igual");
        quarv::fuzz::Exigir(texto.find_first_of("eE") == std::string::npos, "valor sem expoente");
    }
    return 0;
}
