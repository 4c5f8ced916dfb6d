/*
 * Pins the exact output of the note's text builders, down to spacing, decimal commas and CRLF
 * breaks. The first test keeps changing one pair of records, so each expectation rests on the
 * options left on by the steps before it. The others call the builders with literal inputs or a
 * one-row in-memory dataset.
 */
#include "business/invoices/TextosNotaFiscal.h"

#include <gtest/gtest.h>

#include "platform/db/DBClient.h"
#include "platform/rtl/Exception.h"

using namespace quarv;

namespace {

TEST(TextosNotaFiscal, ComplementaryInformationLines) {
    TDadosAdicionais d;
    TEntradaInformacoes e;
    e.Dados = &d;
    EXPECT_EQ(InformacoesComplementares(e), "");   // no option, no text
    d.NomeVendedor = d.NumeroPedido = d.TotalizarTributacoes = d.SuframaDestinatario = true;
    d.Observacoes = "  Entregar pela manhã  ";
    e.Vendedores = "00007-ABC, 00012-HIJK";
    e.Origens = {"12", "13"};
    TTotalizadorTributacoes t;
    // The two "000" amounts at 18 % share a key and add up to 150, in the place where the key
    // first appeared; a rate of 0 leaves the key as plain "060".
    t.Somar("000", 18, 100);
    t.Somar("060", 0, 30);
    t.Somar("000", 18, 50);
    e.Tributacoes = t.Texto();
    e.SuframaDestinatario = "123456789";
    EXPECT_EQ(InformacoesComplementares(e),
              "Vendedor: 00007-ABC, 00012-HIJK\r\nNº Pedido(s): 12, 13\r\n000-18%=150,00   060=30,00\r\n"
              "SUFRAMA do destinatário: 12.3456.78-9\r\nEntregar pela manhã\r\n");
    // A purchase entry: no seller line, the supplier's SUFRAMA as the sender's.
    e.TipoNF = 5;
    // NomeVendedor is still on here, so it is the note kind that drops the seller line.
    EXPECT_EQ(InformacoesComplementares(e),
              "Nº Entrada(s): 12, 13\r\n000-18%=150,00   060=30,00\r\nSUFRAMA do remetente: 12.3456.78-9\r\n"
              "Entregar pela manhã\r\n");
    // Kind 10 is the last one with a label; 11 raises.
    e.TipoNF = 10;
    d.TotalizarTributacoes = d.SuframaDestinatario = false;
    d.Observacoes.clear();
    EXPECT_EQ(InformacoesComplementares(e), "Origem(s): 12, 13\r\n");
    EXPECT_THROW(RotuloOrigem(11), rtl::Exception);
}

TEST(TextosNotaFiscal, FunruralUnitsAndTelephone) {
    // The raw value counts ten-thousandths: 12345000 is 1234.50. With no authority text, no line
    // break is added.
    EXPECT_EQ(TextoFunrural(TValorExato::Texto("1.5"), rtl::Currency::FromRaw(12345000), ""),
              "FUNRURAL: 1,5% - R$ 1.234,50");
    EXPECT_EQ(TextoFunrural(TValorExato::Texto("1.5"), 15, " Isento "), "FUNRURAL: 1,5% - R$ 15,00\r\nIsento");
    EXPECT_EQ(TextoFunrural(0, 15, ""), "");

    const std::vector<TUnidadeProduto> unidades = {{"UN", 1}, {"CX", 12}, {"PCT", 0}, {"DZ", 12}};
    // Mode 0 returns before the unit is checked, so the unknown "XX" does not raise.
    EXPECT_EQ(UnidadesProduto(0, unidades, "P1", "XX", 2, "UN"), "");
    // 2 CX × 12 = 24 base units, and 24 / 12 = 2 DZ. "cx " matches CX despite its case and
    // trailing blank.
    EXPECT_EQ(UnidadesProduto(1, unidades, "P1", "cx ", 2, "UN"), "DZ=2");   // a unit without a factor is left out
    EXPECT_EQ(UnidadesProduto(2, unidades, "P1", "CX", 2, "DZ"), "[*DT_PRD*]Qtde_aux=24 [*DT_PRD_FIM*]");
    EXPECT_EQ(UnidadesProduto(2, unidades, "P1", "UN", 2, "UN"), "");
    try {
        UnidadesProduto(1, unidades, "P1", "KG", 2, "UN");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Erro ao calcular fator unitário\r\n\r\nCód. Produto: P1\r\nUnidade: KG");
    }
    // PCT belongs to the product, but a factor of 0 cannot convert the item's quantity.
    EXPECT_THROW(UnidadesProduto(1, unidades, "P1", "PCT", 2, "UN"), rtl::Exception);

    // The first ten of the twenty digits make the telephone, and the trailing space is part of the
    // result.
    EXPECT_EQ(FormatarTelefoneDestinatario("11333344441133335555", true), "(11) 3333-4444 ");
    EXPECT_EQ(FormatarTelefoneDestinatario("11333344441133335555", false), "11333344441133335555");
    EXPECT_EQ(FormatarTelefoneDestinatario("(11) 3333-4444", true), "(11) 3333-4444");
}

TEST(TextosNotaFiscal, UnifiedServiceText) {
    db::TClientDataSet s;
    s.AddField("PRODUTO", db::TFieldType::ftString, 16);
    s.AddField("DESCRICAO", db::TFieldType::ftString, 60);
    s.AddField("QUANTIDADE", db::TFieldType::ftBCD, 4);
    s.AddField("VALOR_UNITARIO", db::TFieldType::ftBCD, 4);
    s.AddField("VALOR_TOTAL", db::TFieldType::ftBCD, 4);
    s.CreateDataSet();
    s.Append();
    s.FieldByName("PRODUTO")->SetAsString("S1");
    s.FieldByName("DESCRICAO")->SetAsString("INSTALAÇÃO");
    s.FieldByName("QUANTIDADE")->SetAsFloat(2);
    s.FieldByName("VALOR_UNITARIO")->SetAsFloat(1500);
    s.FieldByName("VALOR_TOTAL")->SetAsFloat(3000);
    s.Post();
    // The inner field marker must be resolved before MONEY can format its value: 1500 becomes
    // 1.500,00, while the bare quantity prints as 2.
    EXPECT_EQ(TextoServicoUnificado("<<QyServicos:PRODUTO>> - <<QyServicos:DESCRICAO>> (QTD: <<QyServicos:QUANTIDADE>> "
                                    "VL. UNIT: <<Funcoes:MONEY(<<QyServicos:VALOR_UNITARIO>>)>> VL. TOTAL: "
                                    "<<Funcoes:MONEY(<<QyServicos:VALOR_TOTAL>>)>>)",
                                    s),
              "S1 - INSTALAÇÃO (QTD: 2 VL. UNIT: 1.500,00 VL. TOTAL: 3.000,00)");
}

}  // namespace
