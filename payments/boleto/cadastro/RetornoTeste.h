#pragma once
// Banco do Brasil CNAB 240 return files for tests and benchmarks: per title
// a segment T (nosso número under the agreement, occurrence, face value,
// tariff) and a segment U (interest, amounts paid, occurrence and credit
// dates), under a header of the account given.
#include <cstdio>
#include <string>
#include <vector>

#include "payments/boleto/CNABTeste.h"

namespace quarv::teste {

struct TTituloRetorno {
    long long nossoNumero;
    const char* ocorrencia;   // "06" settlement, "03" rejection, "28" tariff ...
    const char* valor;        // 15 digits, 2 decimals
    const char* tarifa;
    const char* juros;
};

inline std::string RetornoBB240(const std::vector<TTituloRetorno>& titulos, const std::string& conta = "000000098765") {
    Linha h(240);
    h.Em(1, "001").Em(8, "0").Em(18, "2").Em(19, "11222333000181").Em(33, "001234567").Em(53, "01234")
        .Em(58, "5").Em(59, conta).Em(71, "0").Em(73, "COMERCIO AVILA").Em(143, "2")
        .Em(144, "21052024").Em(158, "000042");
    std::string r;
    r.reserve((titulos.size() * 2 + 4) * 242);
    r += h.s + "\r\n";
    Linha lote(240);
    lote.Em(1, "00100011T01");
    r += lote.s + "\r\n";
    long long seq = 1;
    char buf[64];
    for (const auto& t : titulos) {
        Linha st(240, '0');
        std::snprintf(buf, sizeof buf, "1234567%010lld   ", t.nossoNumero);
        const std::string nn = buf;
        std::snprintf(buf, sizeof buf, "00100013%05lldT %s", seq++ % 100000, t.ocorrencia);
        st.Em(1, buf).Em(18, "012345000000098765 ").Em(38, nn).Em(58, "7")
            .Em(59, ("NF" + std::to_string(t.nossoNumero) + std::string(15, ' ')).substr(0, 15)).Em(74, "20052024")
            .Em(82, t.valor).Em(106, std::string(25, ' ')).Em(199, t.tarifa).Em(214, "00          ");
        Linha su(240, '0');
        std::snprintf(buf, sizeof buf, "00100013%05lldU %s", seq++ % 100000, t.ocorrencia);
        su.Em(1, buf).Em(18, t.juros).Em(78, t.valor).Em(93, t.valor).Em(138, "21052024").Em(146, "23052024");
        r += st.s + "\r\n" + su.s + "\r\n";
    }
    Linha tr(240);
    tr.Em(1, "00100015");
    Linha ta(240);
    ta.Em(1, "00199999");
    return r + tr.s + "\r\n" + ta.s + "\r\n";
}

}  // namespace quarv::teste
