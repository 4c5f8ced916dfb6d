#pragma once
// The column readers of the block builders (a null column reads empty or 0),
// the position of a CST in its model table, and a purchase's items summed per
// CST and rate into the PIS and COFINS complement registers (C501/C505,
// D101/D105, D501/D505).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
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

struct TLinhaContribuicao {
    std::string CST;
    double Aliquota = 0;
    rtl::Currency Valor, Base, Contribuicao;
};

inline void Somar(std::vector<TLinhaContribuicao>& linhas, const std::string& cst, double aliquota,
                  rtl::Currency valor, rtl::Currency base, rtl::Currency contribuicao) {
    auto l = std::find_if(linhas.begin(), linhas.end(), [&](const TLinhaContribuicao& x) {
        return x.CST == cst && std::fabs(x.Aliquota - aliquota) < 1e-12;
    });
    if (l == linhas.end()) l = linhas.insert(linhas.end(), TLinhaContribuicao{cst, aliquota, {}, {}, {}});
    l->Valor += valor;
    l->Base += base;
    l->Contribuicao += contribuicao;
}

// The sums of a document's items per CST and rate (the freight and
// credit-base natures are the purchase's, the same for all its items).
struct TComplementosDT {
    std::vector<TLinhaContribuicao> PIS, COFINS;
    std::string Produto;   // the last item's, and its CFOP
    int CFOP = 0;
};

// The items of the purchase (the statement stands at or before them).
inline TComplementosDT Complementos(db::TIBSQL& itens, int pedido, std::string* PrimeiroProduto = nullptr,
                             int* PrimeiroCFOP = nullptr) {
    TComplementosDT c;
    auto inteiro = [&](const char* campo) {
        db::TField* f = itens.FieldByName(campo);
        return f->IsNull() ? 0 : f->AsInteger();
    };
    while (!itens.Eof() && inteiro("NUMPEDIDO") < pedido) itens.Next();
    for (bool primeiro = true; !itens.Eof() && inteiro("NUMPEDIDO") == pedido; itens.Next(), primeiro = false) {
        const rtl::Currency valor = Valor(itens, "R54_VALOR_TOTAL");
        Somar(c.PIS, Texto(itens, "CST_PIS"), Numero(itens, "PIS"), valor, Valor(itens, "BASECALC_PIS"),
              Valor(itens, "VALOR_PIS"));
        Somar(c.COFINS, Texto(itens, "CST_COFINS"), Numero(itens, "COFINS"), valor, Valor(itens, "BASECALC_COFINS"),
              Valor(itens, "VALOR_COFINS"));
        c.Produto = Texto(itens, "PRODUTO");
        c.CFOP = inteiro("CFOP");
        if (primeiro && PrimeiroProduto) *PrimeiroProduto = c.Produto;
        if (primeiro && PrimeiroCFOP) *PrimeiroCFOP = c.CFOP;
    }
    return c;
}

inline rtl::Currency Aliquota4(double aliquota) { return rtl::Currency::FromDouble(rtl::SimpleRoundTo(aliquota, -4)); }

// A C501, C505, D101, D105, D501 or D505 from its sums: the register's own CST, base,
// rate and contribution fields.
template <class R>
void Complemento(R& r, uint8_t R::*cst, rtl::Currency R::*base, rtl::Currency R::*aliquota, rtl::Currency R::*valor,
                 const std::array<std::string_view, 34>& tabela, const TLinhaContribuicao& l, uint8_t natureza,
                 std::string conta) {
    r.*cst = PosicaoCST(tabela, l.CST);
    r.VL_ITEM = l.Valor;
    r.NAT_BC_CRED = natureza;
    r.*base = l.Base;
    r.*aliquota = Aliquota4(l.Aliquota);
    r.*valor = l.Contribuicao;
    r.COD_CTA = std::move(conta);
}

}  // namespace quarv::efdcampos
