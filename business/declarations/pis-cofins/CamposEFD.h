#pragma once
// The column readers of the block builders (a null column reads empty or 0),
// the position of a CST in its model table, the contribution of a source row
// checked against its base and rate, the credit lines' own rules, and a
// purchase's items summed per CST and rate into the PIS and COFINS complement
// registers (C501/C505, D101/D105, D501/D505).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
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

// ---- Contributions ----

// The contribution of a base at a rate, to the cent (halves up).
inline rtl::Currency ContribuicaoDaBase(rtl::Currency Base, double Aliquota) {
    return rtl::RoundCurrHalfUp(Base * (Aliquota / 100), 2);
}
// How far a stored contribution may lie from its base × rate (a rounding,
// the cent of a truncation).
inline constexpr rtl::Currency ToleranciaContribuicao = rtl::Currency::FromRaw(100);

inline std::string Reais(rtl::Currency v) { return rtl::FormatFloat("#,##0.00", v.ToDouble()); }

// The stored contribution when it lies within a cent of the due one, the due
// one when nothing is stored; none when they lie apart.
inline std::optional<rtl::Currency> ArmazenadaOuDevida(rtl::Currency Armazenada, rtl::Currency Devida) {
    if (Armazenada.IsZero()) return Devida;
    const rtl::Currency diferenca = Armazenada > Devida ? Armazenada - Devida : Devida - Armazenada;
    if (!(diferenca > ToleranciaContribuicao)) return Armazenada;
    return std::nullopt;
}

// A source row's contribution (an item, a CT-e, a bill's line) against its
// base and rate: the stored one when it lies within a cent of base × rate;
// base × rate, to the cent, when nothing is stored (0) though there are a
// base and a rate; any other value stops the file, naming the row's
// document (Documento() gives its words: "do item 1 da nota fiscal 3101").
template <class F>
rtl::Currency ContribuicaoConferida(rtl::Currency Base, double Aliquota, rtl::Currency Armazenada, const char* Imposto,
                                    F&& Documento) {
    if (!(Base > rtl::Currency()) || !(Aliquota > 0)) return Armazenada;
    const rtl::Currency devida = ContribuicaoDaBase(Base, Aliquota);
    if (const auto v = ArmazenadaOuDevida(Armazenada, devida)) return *v;
    throw rtl::Exception(rtl::Format("O %s %s é de %s, mas a base de %s à alíquota de %s%% dá %s.\r\rCorrija os "
                                     "valores do documento e gere o arquivo novamente.",
                                     {Imposto, Documento(), Reais(Armazenada), Reais(Base),
                                      rtl::FormatFloat("0.00##", Aliquota), Reais(devida)}));
}

// A credit CST (50 to 66: operations with credit, presumed credits).
inline bool CSTDeCredito(const std::string& CST) {
    const std::string c = rtl::Trim(CST);
    if (c.size() != 2 || !rtl::IsDigits(c)) return false;
    const int n = (c[0] - '0') * 10 + (c[1] - '0');
    return n >= 50 && n <= 66;
}
// A credit line of the document: with a base it has a rate, and it carries
// the nature of its credit base (NAT_BC_CRED, the document's own: Natureza
// is its code, empty when the entry has none); otherwise the file stops,
// naming the document ("da nota fiscal 3101").
template <class F>
void ExigirCredito(const std::string& CST, rtl::Currency Base, double Aliquota, const std::string& Natureza,
                   const char* Imposto, F&& Documento) {
    if (!CSTDeCredito(CST)) return;
    if (rtl::Trim(Natureza).empty())
        throw rtl::Exception(rtl::Format("O CST %s do %s %s dá crédito, mas a entrada não tem a natureza da base de "
                                         "crédito.\r\rInforme a natureza do crédito nos dados fiscais da entrada e "
                                         "gere o arquivo novamente.",
                                         {rtl::Trim(CST), Imposto, Documento()}));
    if (Base > rtl::Currency() && !(Aliquota > 0))
        throw rtl::Exception(rtl::Format("O CST %s do %s %s dá crédito sobre a base de %s, mas a alíquota é 0.\r\r"
                                         "Informe a alíquota do crédito nos dados fiscais da entrada (ou o CST sem "
                                         "direito a crédito) e gere o arquivo novamente.",
                                         {rtl::Trim(CST), Imposto, Documento(), Reais(Base)}));
}

// The sums of the rows of one line (per CST and rate): their values, bases,
// checked contributions and the contributions the rows stored.
struct TLinhaContribuicao {
    std::string CST;
    double Aliquota = 0;
    rtl::Currency Valor, Base, Contribuicao, Armazenada;
};
// The line's contribution: its rows' own when their sum lies within a cent
// of the line's base × rate, else that base × rate (rows rounded one by
// one drift apart; the line is the base × rate the file states).
inline rtl::Currency ContribuicaoDaLinha(rtl::Currency Base, double Aliquota, rtl::Currency Contribuicao) {
    if (!(Base > rtl::Currency()) || !(Aliquota > 0)) return Contribuicao;
    const rtl::Currency devida = ContribuicaoDaBase(Base, Aliquota);
    const rtl::Currency diferenca = Contribuicao > devida ? Contribuicao - devida : devida - Contribuicao;
    return diferenca > ToleranciaContribuicao ? devida : Contribuicao;
}
inline rtl::Currency ContribuicaoDaLinha(const TLinhaContribuicao& l) {
    return ContribuicaoDaLinha(l.Base, l.Aliquota, l.Contribuicao);
}
// ---- A rate per unit (CST 03) ----

// CST 03: the contribution is a quantity base times a rate in reais per
// unit; the line carries QUANT_BC and ALIQ_QUANT, no base in reais and no
// percentage.
inline bool CSTPorUnidade(const std::string& CST) { return rtl::Trim(CST) == "03"; }
// A quantity × a rate in reais per unit, to the cent (halves up).
inline rtl::Currency ContribuicaoPorUnidade(rtl::Currency Quantidade, double Aliquota) {
    return rtl::RoundCurrHalfUp(rtl::Currency::FromDoubleHalfUp(Quantidade.ToDouble() * Aliquota), 2);
}
// A CST 03 row's contribution against its quantity and rate per unit, as
// ContribuicaoConferida does for a percentage; a row without its quantity or
// its rate per unit stops the file naming it (never a contribution of 0).
template <class F>
rtl::Currency ContribuicaoPorUnidadeConferida(rtl::Currency Quantidade, double Aliquota, rtl::Currency Armazenada,
                                              const char* Imposto, F&& Documento) {
    const bool semAliquota = !(Aliquota > 0);
    if (semAliquota || !(Quantidade > rtl::Currency()))
        throw rtl::Exception(rtl::Format(
            "O %s %s tem o CST 03 (alíquota por unidade de medida), sem %s (%s_%s).\r\rInforme no item a quantidade "
            "da base e a alíquota %s em reais por unidade e gere o arquivo novamente.",
            {Imposto, Documento(), semAliquota ? "a alíquota em reais por unidade" : "a quantidade da base",
             semAliquota ? "ALIQ" : "QUANT_BC", semAliquota ? std::string(Imposto) + "_QUANT" : std::string(Imposto),
             std::string(Imposto) == "PIS" ? "do PIS" : "da COFINS"}));
    const rtl::Currency devida = ContribuicaoPorUnidade(Quantidade, Aliquota);
    if (const auto v = ArmazenadaOuDevida(Armazenada, devida)) return *v;
    throw rtl::Exception(rtl::Format("O %s %s é de %s, mas a quantidade de %s à alíquota de R$ %s por unidade dá %s."
                                     "\r\rCorrija os valores do documento e gere o arquivo novamente.",
                                     {Imposto, Documento(), Reais(Armazenada),
                                      rtl::FormatFloat("#,##0.000", Quantidade.ToDouble()),
                                      rtl::FormatFloat("0.00##", Aliquota), Reais(devida)}));
}
// A row's contribution by its CST: per unit for 03, else a percentage.
template <class F>
rtl::Currency ContribuicaoConferidaDoCST(const std::string& CST, rtl::Currency Base, double Aliquota,
                                         rtl::Currency Armazenada, const char* Imposto, F&& Documento) {
    if (CSTPorUnidade(CST)) return ContribuicaoPorUnidadeConferida(Base, Aliquota, Armazenada, Imposto, Documento);
    return ContribuicaoConferida(Base, Aliquota, Armazenada, Imposto, Documento);
}
// A summed line's contribution by its CST (see ContribuicaoDaLinha).
inline rtl::Currency ContribuicaoDaLinhaDoCST(const std::string& CST, rtl::Currency Base, double Aliquota,
                                              rtl::Currency Contribuicao) {
    if (!CSTPorUnidade(CST)) return ContribuicaoDaLinha(Base, Aliquota, Contribuicao);
    if (!(Base > rtl::Currency()) || !(Aliquota > 0)) return Contribuicao;
    const rtl::Currency devida = ContribuicaoPorUnidade(Base, Aliquota);
    const rtl::Currency diferenca = Contribuicao > devida ? Contribuicao - devida : devida - Contribuicao;
    return diferenca > ToleranciaContribuicao ? devida : Contribuicao;
}
// A summed line whose contribution is its rows' own as they were issued: as
// ContribuicaoDaLinhaDoCST keeps it, and within a cent of its base × rate
// unrounded (as the line states them).
inline bool LinhaComoEmitida(const std::string& CST, rtl::Currency Base, double Aliquota, rtl::Currency Contribuicao) {
    if (ContribuicaoDaLinhaDoCST(CST, Base, Aliquota, Contribuicao) != Contribuicao) return false;
    if (!(Base > rtl::Currency()) || !(Aliquota > 0)) return true;
    const rtl::Currency exata =
        rtl::Currency::FromDoubleHalfUp(Base.ToDouble() * (CSTPorUnidade(CST) ? Aliquota : Aliquota / 100));
    return std::llabs((Contribuicao - exata).Raw()) <= ToleranciaContribuicao.Raw();
}
// The PIS or COFINS fields of a line (C170, C175, C381 …) from its CST, base
// and rate: for CST 03 the quantity and the rate per unit, the base and
// percentage left empty; otherwise the base and the percentage, the
// quantity fields empty.
template <class R, class V>
void CamposDaLinha(R& r, const std::string& CST, const V& Base, const V& Aliquota, V R::*VL_BC, V R::*ALIQ,
                   V R::*QUANT_BC, V R::*ALIQ_QUANT) {
    if (CSTPorUnidade(CST)) {
        r.*VL_BC = V();
        r.*ALIQ = V();
        // The quantity as the document holds it (four decimals), which the
        // line writes to the thousandth and block M sums unrounded.
        r.*QUANT_BC = Base.IsNull() ? V() : V(rtl::Currency::FromDoubleHalfUp(Base.AsDouble()));
        r.*ALIQ_QUANT = Aliquota;
    } else {
        r.*VL_BC = Base;
        r.*ALIQ = Aliquota;
    }
}

// What the lines add to their document's stored total (the parent's VL_PIS
// or VL_COFINS follows its lines).
inline rtl::Currency AcrescimoDasLinhas(const std::vector<TLinhaContribuicao>& Linhas) {
    rtl::Currency a;
    for (const TLinhaContribuicao& l : Linhas) a += ContribuicaoDaLinha(l) - l.Armazenada;
    return a;
}

// A row into its line: the row's contribution checked (Documento names it).
template <class F>
void Somar(std::vector<TLinhaContribuicao>& linhas, const std::string& cst, double aliquota, rtl::Currency valor,
           rtl::Currency base, rtl::Currency contribuicao, const char* Imposto, F&& Documento) {
    auto l = std::find_if(linhas.begin(), linhas.end(), [&](const TLinhaContribuicao& x) {
        return x.CST == cst && std::fabs(x.Aliquota - aliquota) < 1e-12;
    });
    if (l == linhas.end()) l = linhas.insert(linhas.end(), TLinhaContribuicao{cst, aliquota, {}, {}, {}, {}});
    l->Valor += valor;
    l->Base += base;
    l->Contribuicao += ContribuicaoConferida(base, aliquota, contribuicao, Imposto, Documento);
    l->Armazenada += contribuicao;
}

// The sums of a document's items per CST and rate (the freight and
// credit-base natures are the purchase's, the same for all its items).
struct TComplementosDT {
    std::vector<TLinhaContribuicao> PIS, COFINS;
    std::string Produto;   // the last item's, and its CFOP
    int CFOP = 0;
};

// The items of the purchase (the statement stands at or before them); each
// item's contributions checked and its credit CSTs with the purchase's
// nature (Natureza) and a rate; Nota is the purchase's note number.
inline TComplementosDT Complementos(db::TIBSQL& itens, int pedido, const std::string& Nota,
                                    const std::string& Natureza, std::string* PrimeiroProduto = nullptr,
                                    int* PrimeiroCFOP = nullptr) {
    TComplementosDT c;
    auto inteiro = [&](const char* campo) {
        db::TField* f = itens.FieldByName(campo);
        return f->IsNull() ? 0 : f->AsInteger();
    };
    while (!itens.Eof() && inteiro("NUMPEDIDO") < pedido) itens.Next();
    for (bool primeiro = true; !itens.Eof() && inteiro("NUMPEDIDO") == pedido; itens.Next(), primeiro = false) {
        const rtl::Currency valor = Valor(itens, "R54_VALOR_TOTAL");
        const std::string item = Texto(itens, "ITEM");
        auto documento = [&] { return "do item " + item + " da nota fiscal " + Nota; };
        for (const auto& [imposto, cst, aliquota, base, contribuicao, linhas] :
             {std::tuple{"PIS", "CST_PIS", "PIS", "BASECALC_PIS", "VALOR_PIS", &c.PIS},
              std::tuple{"COFINS", "CST_COFINS", "COFINS", "BASECALC_COFINS", "VALOR_COFINS", &c.COFINS}}) {
            ExigirCredito(Texto(itens, cst), Valor(itens, base), Numero(itens, aliquota), Natureza, imposto, documento);
            Somar(*linhas, Texto(itens, cst), Numero(itens, aliquota), valor, Valor(itens, base),
                  Valor(itens, contribuicao), imposto, documento);
        }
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
    r.*valor = ContribuicaoDaLinha(l);
    r.COD_CTA = std::move(conta);
}

}  // namespace quarv::efdcampos
