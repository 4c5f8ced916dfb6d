#pragma once
// Small helpers the boleto register and the remittance batches share.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"

namespace quarv {
class TframeFiltroDataIniFinH;
}

namespace quarv::cobranca {

// The module's connection, or the main one.
inline db::TIBDatabase* Banco(db::TIBDatabase* bd) { return bd ? bd : GetBancoDados(); }

inline std::string Digitos(const std::string& s) { return ManterCaracteres(s, "0123456789"); }
inline std::string LetrasEDigitos(const std::string& s) {
    return ManterCaracteres(s, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// The non-empty parts joined by the separator.
inline std::string Juntar(const std::vector<std::string>& partes, const std::string& separador) {
    std::string r;
    for (const auto& p : partes) {
        if (p.empty()) continue;
        if (!r.empty()) r += separador;
        r += p;
    }
    return r;
}

// A whole number typed in a box: 0 when empty, not only digits or longer
// than the digits allowed.
inline int64_t NumeroDigitado(const std::string& texto, size_t maxDigitos) {
    const std::string t = rtl::Trim(texto);
    if (t.empty() || t.size() > maxDigitos || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(t);
}
// The wallet as the shop registers it (CARTEIRAS_BANCARIAS.CARTEIRA) and as
// its bank writes it in a remittance or a return stand for one wallet when
// their meanings agree; each bank's pairs live here alone:
// - Santander: 101 is written as its collection code 5 (or 1 when the bank
//   prints the boleto), 102 as 4, 201 as 6;
// - Sicredi: the registered titles' "A" is wallet 1;
// - Sicoob: the wallet is the first character, the modality follows it;
// - Caixa: the SIGCB wallets 1 and 2 are "RG" and "SR"; the SICOB wallet
//   8 of the printed boleto is the simple collection its files code 01;
// - HSBC: its returns give the collection "CSB" as 1 and "CNR" as 2;
// - Banestes: wallet 11 is written as 1 and 13 as 3;
// - Banco do Nordeste: its return gives the kind of wallet (1 or 4 simple,
//   2 or 5 bound, I indexed) for the codes 21 (01, 04), 41 (02, 05), 51
//   (I); 06 is 31.
// Any other wallet is itself, a number without its leading zeros.
inline std::string SentidoCarteira(int Banco, const std::string& Carteira) {
    std::string c = rtl::UpperCase(rtl::Trim(Carteira));
    if (!c.empty() && rtl::IsDigits(c)) {
        const size_t i = c.find_first_not_of('0');
        c = i == std::string::npos ? "0" : c.substr(i);
    }
    switch (Banco) {
        case 33:
            if (c == "1" || c == "5") return "101";
            if (c == "4") return "102";
            if (c == "6") return "201";
            break;
        case 748:
            if (c == "A") return "1";
            break;
        case 756: return c.substr(0, 1);
        case 4:
            if (c == "1" || c == "4" || c == "21") return "21";
            if (c == "2" || c == "5" || c == "41") return "41";
            if (c == "6" || c == "31") return "31";
            if (c == "I" || c == "51") return "51";
            break;
        case 21:
            if (c == "11") return "1";
            if (c == "13") return "3";
            break;
        case 104:
            if (c == "RG" || c == "8") return "1";
            if (c == "SR") return "2";
            break;
        case 399:
            if (c == "CSB") return "1";
            if (c == "CNR") return "2";
            break;
        default: break;
    }
    return c;
}
inline bool MesmaCarteira(int Banco, const std::string& Registrada, const std::string& DoArquivo) {
    return SentidoCarteira(Banco, Registrada) == SentidoCarteira(Banco, DoArquivo);
}

// A control of the windows placed in its parent.
template <class T>
T* Controle(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int l, int a) {
    return ui::Place<T>(pai, dono, nome, x, y, l, a);
}

// A frame placed in its parent.
template <class T>
T* Quadro(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y) {
    return ColocarFrame<T>(pai, dono, nome, x, y);
}

// A date range on one line under its caption, bound to the owner's dates.
TframeFiltroDataIniFinH* Periodo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* titulo,
                                 int x, int y, rtl::TDateTime* de, rtl::TDateTime* ate);

}  // namespace quarv::cobranca
