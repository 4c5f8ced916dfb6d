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
