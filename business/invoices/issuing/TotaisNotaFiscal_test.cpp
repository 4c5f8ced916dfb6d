/*
 * Checks the row walk, the apportionment of an amount and the note total. The walk runs on an
 * in-memory data set whose change event starts a second walk over the same rows, as a window's
 * total does. The other two tests call plain functions, with expected cents worked out by hand.
 */
#include "business/invoices/issuing/TotaisNotaFiscal.h"

#include <gtest/gtest.h>

#include <string>

#include "business/invoices/issuing/CamposNota.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using rtl::Currency;

namespace {

Currency C(double v) { return Currency::FromDouble(v); }

// Joins the shares with spaces. The decimal comma becomes a point, so the expected texts hold
// under either separator.
std::string partes(const std::vector<Currency>& v) {
    std::string r;
    for (Currency c : v) r += (r.empty() ? "" : " ") + rtl::StringReplace(rtl::FormatCurr("0.00", c), ",", ".", rtl::rfReplaceAll);
    return r;
}

// A walk of the rows that runs on every move of another walk (a total shown
// beside a grid) leaves that walk on its row, past the end when it was
// there, so the other walk ends; the current row stays where it was.
TEST(PercorrerLinhas, ANestedWalkLeavesTheOuterOneWhereItWas) {
    db::TClientDataSet d;
    d.FieldDefs().Add("VALOR", db::TFieldType::ftCurrency);
    d.CreateDataSet();
    for (double v : {13.33, 13.33, 13.34}) {
        d.Append();
        d.FieldByName("VALOR")->SetAsCurrency(C(v));
        d.Post();
    }
    Currency total;
    bool somando = false;   // as the window's total: not again from its own walk's end
    db::TDataSource fonte(&d);
    fonte.OnDataChange = [&](db::TDataSource&, db::TField*) {
        if (somando) return;
        somando = true;
        // The event comes again as the outer walk moves, so the total restarts from zero;
        // otherwise 40 would pile up on 40.
        total = {};
        PercorrerLinhas(d, [&] { total += Moeda(d, "VALOR"); });
        somando = false;
    };
    int voltas = 0;
    Currency soma;
    // The bound of ten turns a walk that never ends into a failed count instead of a hung test.
    for (d.First(); !d.Eof() && voltas < 10; d.Next()) {
        ++voltas;
        soma += Moeda(d, "VALOR");
    }
    EXPECT_EQ(voltas, 3);
    EXPECT_EQ(soma, C(40));
    EXPECT_EQ(total, C(40));
    EXPECT_TRUE(d.Eof());
    // The middle row is neither end, so a walk that lost its place shows in RecNo, Eof or Bof.
    d.SetRecNo(2);
    PercorrerLinhas(d, [] {});
    EXPECT_EQ(d.RecNo(), 2);
    EXPECT_FALSE(d.Eof());
    EXPECT_FALSE(d.Bof());
    d.First();
    PercorrerLinhas(d, [] {});
    EXPECT_TRUE(d.Bof());
    EXPECT_EQ(d.RecNo(), 1);
}

TEST(RateioValor, SharesFollowQuantityAndPriceAndAddUp) {
    const std::vector<TLinhaRateio> tres = {{1, 1, C(1)}, {1, 1, C(1)}, {1, 1, C(1)}};
    struct Caso {
        const char* nome;
        double valor;
        std::vector<TLinhaRateio> linhas;
        bool limitar;
        const char* esperado;
    } const casos[] = {
        {"the first row takes the cent left", 10, tres, false, "3.34 3.33 3.33"},
        {"a cent given too many comes back from the last", 0.02, tres, false, "0.01 0.01 0.00"},
        {"zero clears every share", 0, tres, true, "0.00 0.00 0.00"},
        {"a cent no row can take under the limit is left", 3.01, tres, true, "1.00 1.00 1.00"},
        {"without the limit it goes to the first row", 3.01, tres, false, "1.01 1.00 1.00"},
        {"shares above the totals are kept, the excess cent comes back", 5, tres, true, "1.67 1.67 1.66"},
        {"the share follows quantity and price, not the typed total", 3, {{2, 1, C(1)}, {1, 1, C(2)}}, false,
         "2.00 1.00"},
        {"without rows nothing is shared", 10, {}, false, ""},
    };
    // For 0.02 over three equal rows each share is 0.0067, rounded to 0.01; the sum of 0.03 is a
    // cent too many, so the last row drops to 0.00.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(partes(RatearValor(C(c.valor), c.linhas, c.limitar)), c.esperado);
    }
}

TEST(TotalNota, WhatAddsAndWhatDeducts) {
    TPartesTotalNota p;
    p.Produtos = C(100);
    p.Frete = C(10);
    p.Desconto = C(5);
    p.IPI = C(3);
    p.ICMSST = C(2);
    p.FCPST = C(1);
    p.Funrural = C(4);
    p.ICMSDesonerado = C(6);
    p.ICMSMonoRetencao = C(0.5);
    p.ICMS = C(18);
    p.PIS = C(1.65);
    p.COFINS = C(7.6);
    EXPECT_EQ(TotalNota(p), C(101.5));
    p.DeduzirDesonerado = false;
    EXPECT_EQ(TotalNota(p), C(107.5));
    p.Importacao = true;
    // An import adds 18 + 1.65 + 7.60 = 27.25 to the 107.50 above.
    EXPECT_EQ(TotalNota(p), C(134.75));
}

}  // namespace
