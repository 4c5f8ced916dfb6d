#include "fiscal/printouts/ConjuntosImpressao.h"

#include <cstdlib>

#include "platform/rtl/Strings.h"

namespace quarv::impressao {

using db::TClientDataSet;
using db::TFieldType;

void definir(TClientDataSet& ds, const char* campos) {
    ds.FieldDefs().Clear();
    for (const std::string& c : rtl::SplitString(campos, ";")) {
        if (c.empty()) continue;
        size_t p = c.find(':');
        std::string nome = c.substr(0, p);
        char t = c[p + 1];
        int tam = p + 2 < c.size() ? std::atoi(c.c_str() + p + 2) : 0;
        TFieldType ft = TFieldType::ftString;
        switch (t) {
        case 'F': ft = TFieldType::ftFloat; break;
        case 'I': ft = TFieldType::ftInteger; break;
        case 'D': ft = TFieldType::ftDateTime; break;
        case 'B': ft = TFieldType::ftBoolean; break;
        case 'M': ft = TFieldType::ftBlob; break;
        case 'G': ft = TFieldType::ftBlob, tam = 1000; break;
        case 'C': ft = TFieldType::ftCurrency; break;
        default: break;
        }
        ds.FieldDefs().Add(nome, ft, tam);
    }
}

std::string fone(std::string_view texto) {
    std::string d = rtl::SomenteNumeros(texto);
    bool comecouZero = !d.empty() && d[0] == '0';
    size_t z = d.find_first_not_of('0');
    d = z == std::string::npos ? std::string() : d.substr(z);
    if (d.size() > 12) {
        std::string resto = d.substr(2);
        size_t k = resto.find_first_not_of('0');
        d = d.substr(0, 2) + (k == std::string::npos ? std::string() : resto.substr(k));
    }
    if (d.empty()) return {};
    const char* mascara;
    switch (d.size()) {
    case 9: mascara = "*****-****"; break;
    case 10: mascara = comecouZero && d.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****"; break;
    case 11: mascara = "(**)*****-****"; break;
    case 12: mascara = "+**(**)****-****"; break;
    default: mascara = d.size() > 12 ? "+**(**)*****-****" : "****-****"; break;
    }
    std::string r = mascara;
    size_t pos = d.size();
    for (size_t i = r.size(); i-- > 0;)
        if (r[i] == '*') r[i] = pos > 0 ? d[--pos] : '0';
    return r;
}

}  // namespace quarv::impressao
