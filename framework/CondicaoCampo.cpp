#include "framework/CondicaoCampo.h"

#include <cctype>

#include "platform/db/DB.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TFieldType;

TClasseCampo ClasseCampo(const db::TField& campo) {
    switch (campo.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return TClasseCampo::Texto;
    case TFieldType::ftMemo:
        return TClasseCampo::Memo;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return TClasseCampo::Inteiro;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return TClasseCampo::Decimal;
    case TFieldType::ftDate:
        return TClasseCampo::Data;
    case TFieldType::ftDateTime:
        return TClasseCampo::DataHora;
    default:
        return TClasseCampo::Outra;
    }
}

std::string SemOrdenacao(const std::string& sql) {
    const std::string baixo = rtl::LowerCase(sql);
    int nivel = 0;
    bool aspas = false;
    size_t corte = std::string::npos;
    for (size_t i = 0; i < baixo.size(); ++i) {
        const char c = baixo[i];
        if (c == '\'') aspas = !aspas;
        if (aspas) continue;
        if (c == '(') ++nivel;
        else if (c == ')') --nivel;
        else if (nivel == 0 && baixo.compare(i, 8, "order by") == 0 &&
                 (i == 0 || std::isspace(static_cast<unsigned char>(baixo[i - 1]))))
            corte = i;
    }
    return corte == std::string::npos ? sql : rtl::TrimRight(sql.substr(0, corte));
}

}  // namespace quarv
