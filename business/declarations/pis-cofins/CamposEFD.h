#pragma once
// The column readers of the block builders (a null column reads empty or 0)
// and the position of a CST in its model table.
#include <array>
#include <string>
#include <string_view>

#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace quarv::efdcampos {

inline std::string Texto(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? std::string() : rtl::Trim(f->AsString());
}
inline rtl::Currency Valor(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? rtl::Currency() : f->AsCurrency();
}
inline double Numero(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? 0.0 : f->AsFloat();
}
inline rtl::TDateTime Data(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? 0 : f->AsDateTime();
}
// The empty entry (33) for a text that is not one of the table's codes.
inline uint8_t PosicaoCST(const std::array<std::string_view, 34>& tabela, const std::string& cst) {
    for (size_t i = 0; i < tabela.size(); ++i)
        if (!cst.empty() && tabela[i] == cst) return static_cast<uint8_t>(i);
    return 33;
}

}  // namespace quarv::efdcampos
