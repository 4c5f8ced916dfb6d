// The DANFE bases: links, "not implemented" entry points and the texts the
// printouts share.
#include "fiscal/nfe/REZoNFeDANFEClass.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"

using namespace quarv;

namespace {

// Model amounts are Currency, so the cases write plain numbers and still compare like with like.
rtl::Currency M(double v) { return rtl::Currency::FromDouble(v); }

}  // namespace

// Walks a printout through its life: unlinked, linked, replaced by another printout, and left
// behind by a component that is destroyed first.
TEST(DANFEClass, EntryPointsAndTheComponentLink) {
    TREZoNFeDANFEClass d;
    EXPECT_EQ(d.TipoDANFE(), tiRetrato);
    try {
        // The base class prints nothing itself. The message carries both the method and the class,
        // so a caller sees which printout lacks the entry point.
        d.ImprimirDANFEPDF();
        FAIL();
    } catch (const EREZoNFeException& e) {
        EXPECT_STREQ(e.what(), "ImprimirDANFEPDF não implementado em: TREZoNFeDANFEClass");
    }
    // Cancelled printing clears the flag again, also when printing fails.
    EXPECT_THROW(d.ImprimirDANFECancelado(), EREZoNFeException);
    EXPECT_FALSE(d.Cancelada);

    // Held by pointer so that the component can be destroyed further down while the printouts are
    // still alive.
    auto nfe = std::make_unique<TREZoNFe>();
    nfe->Configuracoes().WebServices().QuebradeLinha = ";";
    // Without a component the break character is "|"; once linked, it is read from the component's
    // WebServices settings.
    EXPECT_EQ(d.CaractereQuebraDeLinha(), "|");
    d.SetREZoNFe(nfe.get());
    EXPECT_EQ(nfe->DANFE(), &d);
    EXPECT_EQ(d.CaractereQuebraDeLinha(), ";");
    {
        TREZoNFeDANFCEClass outra;
        outra.SetREZoNFe(nfe.get());
        EXPECT_EQ(nfe->DANFE(), &outra);
        // Unlinking the current printout leaves the component with none: it does not fall back to
        // d, which has to be linked again below.
        outra.SetREZoNFe(nullptr);
        EXPECT_EQ(nfe->DANFE(), nullptr);
    }
    d.SetREZoNFe(nfe.get());
    // The component goes: every printout that refers to it forgets it, the
    // one it prints with and one that another took over from.
    TREZoNFeDANFCEClass anterior;
    anterior.SetREZoNFe(nfe.get());
    d.SetREZoNFe(nfe.get());
    nfe.reset();
    EXPECT_EQ(d.REZoNFe(), nullptr);
    EXPECT_EQ(anterior.REZoNFe(), nullptr);
}

// Covers the texts of an item's columns, then its description and its net values. The flags set on
// d stay set from one check to the next, so the order of the checks matters.
TEST(DANFEClass, ItemTexts) {
    TREZoNFeDANFEClass d;
    d.ImprimeCodigoEan = true;
    // "SEM GTIN" and an empty GTIN both fall back to the product's own code. Whichever code is
    // used comes out trimmed.
    EXPECT_EQ(d.ManterCodigo("SEM GTIN", " P01 "), "P01");
    EXPECT_EQ(d.ManterCodigo(" 7891234567895 ", "P01"), "7891234567895");
    EXPECT_EQ(d.ManterCodigo("", "P01"), "P01");
    // Under crtSimplesNacional and crtMEI the CSOSN is printed (102 here), except where the CST is
    // 02 or 61, which is printed instead. The other two regimes print the CST although a CSOSN is
    // passed as well.
    struct {
        TpcnCRT crt;
        TpcnCSTIcms cst;
        const char* esperado;
    } csts[] = {{crtSimplesNacional, cst00, "102"}, {crtMEI, cst00, "102"},       {crtSimplesNacional, cst02, "02"},
                {crtSimplesNacional, cst61, "61"},  {crtRegimeNormal, cst00, "00"}, {crtSimplesExcessoReceita, cst10, "10"}};
    for (auto& c : csts) EXPECT_EQ(d.ManterCst(c.crt, csosn102, c.cst), c.esperado) << c.esperado;
    EXPECT_EQ(d.TrataDocumento("12345678000195"), " CNPJ: 12.345.678/0001-95");
    // Nine digits are filled with zeros on the left to the eleven of a CPF: 123456789 becomes
    // 00123456789. The label keeps its leading space, and an empty document gives no label at all.
    EXPECT_EQ(d.TrataDocumento("123456789"), " CPF: 001.234.567-89");
    EXPECT_EQ(d.TrataDocumento(""), "");
    EXPECT_EQ(d.ManterUnidades(" UN ", "CX"), "UN\r\nCX");
    d.ImprimeTotalLiquido = true;
    // With ImprimeTotalLiquido the first argument comes off the second: 1244.50 - 10 = 1234.50.
    EXPECT_EQ(d.ManterVprod(10, 1244.5), "1.234,50");

    TNFe n;
    teste::PreencherNFeBase(n);
    auto& item = teste::AdicionarItem(n);
    item.Prod.xProd = "PARAFUSO";
    // The "|" is a line break inside the free text. It is printed as CRLF at first and as " - "
    // once QuebraLinhaEmDetalhamentos is off.
    item.infAdProd = "LOTE 5|VALIDADE 2027";
    item.Prod.xPed = "PED-9";
    item.Prod.nItemPed = "3";
    d.ImprimeXPedNItemPed = true;
    EXPECT_EQ(d.ManterXProd(n, 0),
              "PARAFUSO\r\nLOTE 5\r\nVALIDADE 2027\r\nN.Pedido = PED-9  N.Item = 3");
    d.QuebraLinhaEmDetalhamentos = false;
    d.ImprimeXPedNItemPed = false;
    EXPECT_EQ(d.ManterXProd(n, 0), "PARAFUSO - LOTE 5 - VALIDADE 2027");
    // The note has no item 7. ManterXProd answers with an empty text, while ManterXPedNItemPed
    // raises when its flag is on.
    EXPECT_EQ(d.ManterXProd(n, 7), "");
    d.ImprimeXPedNItemPed = true;
    EXPECT_THROW(d.ManterXPedNItemPed(n, 7), std::exception);

    // Values net of discount, relief counted as discount when asked.
    item.Prod.vProd = M(100), item.Prod.vDesc = M(10), item.Prod.vOutro = M(2), item.Prod.vFrete = M(3);
    item.Prod.vSeg = M(1), item.Imposto.ICMS.vICMSDeson = M(4);
    // 100 - 10 + 2 + 3 + 1 = 96. Counting the relief of 4 as discount brings the net value to 92
    // and the discount to 10 + 4 = 14. An index without an item gives zero.
    EXPECT_EQ(d.CalcularValorLiquidoItem(n, 0), M(96));
    d.ExibeICMSDesoneradoComoDesconto = true;
    EXPECT_EQ(d.CalcularValorLiquidoItem(n, 0), M(92));
    EXPECT_EQ(d.CalcularValorDescontoItem(n, 0), M(14));
    EXPECT_EQ(d.CalcularValorLiquidoItem(n, 3), M(0));
}

// Covers the blocks of the additional information. Each one brings its own ending ("|", "; " or
// CRLF), because the blocks are put one after the other.
TEST(DANFEClass, AdditionalInformationTexts) {
    TREZoNFeDANFEClass d;
    TNFe n;
    teste::PreencherNFeBase(n);
    n.InfAdic.obsCont.Clear();
    auto& p1 = n.InfAdic.procRef.New();
    p1.nProc = "123";
    p1.indProc = ipJusticaFederal;
    auto& p2 = n.InfAdic.procRef.New();
    p2.nProc = "456";
    p2.indProc = ipOutros;
    // Each process closes with "|", and one space ends the whole text.
    EXPECT_EQ(d.ManterProcreferenciado(n),
              "PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: JUSTIÇA FEDERAL|"
              "PROCESSO OU ATO CONCESSÓRIO Nº: 456 - ORIGEM: OUTROS| ");
    n.InfAdic.infAdFisco = "FISCO\r\n";
    EXPECT_EQ(d.ManterInfAdFisco(n), "FISCO|");
    EXPECT_EQ(d.ManterInfCompl(n), "Documento emitido para teste & conferência; ");

    // References: a kind's label once, before its first entry.
    const std::string A = "35240612345678000195550010000012341123456789";
    // The two digits after the issuer's CNPJ are the model: 55 in A and B, 65 in C. The label is
    // chosen by them.
    const std::string B = "35240612345678000195550010000012351123456780";
    const std::string C = "35240612345678000195650010000012361123456781";
    // The list is cleared on each call, so every case sees only its own keys, in the order given.
    auto refs = [&](std::initializer_list<std::string> chaves) {
        n.Ide.NFref.Clear();
        for (auto& c : chaves) n.Ide.NFref.New().refNFe = c;
        return d.ManterDocreferenciados(n);
    };
    auto g = [](const std::string& k) { return "(" + FormatarChaveAcesso(k) + ")"; };
    EXPECT_EQ(refs({A, B, C}), "NFe Ref.:" + g(A) + ", " + g(B) + ", NFCe Ref.:" + g(C) + "\r\n");
    // The order of the note is kept and a label is not repeated, so B, although of model 55,
    // follows C without a label of its own.
    EXPECT_EQ(refs({A, C, B}), "NFe Ref.:" + g(A) + ", NFCe Ref.:" + g(C) + ", " + g(B) + "\r\n");

    n.Ide.tpEmis = teFSDA;
    EXPECT_EQ(d.ManterContingencia(n), "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS|");
    d.ExibeCampoDePagamento = eipAdicionais;
    n.pag.Clear();
    n.pag.New().tPag = fpDinheiro;
    n.pag[0].vPag = M(1234.5);
    EXPECT_EQ(d.ManterPagamentos(n), "Pagamento(s): (Dinheiro R$1.234,50)\r\n");
}

// Covers the optional details of an item, the ways to work out the tax percentage, and the
// settings of the roll printout.
TEST(DANFEClass, ItemDetailsAndPercentages) {
    TREZoNFeDANFEClass d;
    EXPECT_EQ(d.DetVeiculos, (std::set<TDetVeiculo>{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod,
                                                    dv_anoFab}));
    TNFe n;
    teste::PreencherNFeBase(n);
    auto& item = teste::AdicionarItem(n);
    auto& med = item.Prod.med.New();
    med.cProdANVISA = "1234567890123";
    med.nLote = "L1";
    std::string t = d.ManterMedicamentos(n, 0);
    EXPECT_EQ(t, "\r\nRegistro ANVISA 1234567890123\r\n");   // layout 4.00: no batch data
    // The layout version is read from the note itself, so changing it there is enough to bring the
    // batch data back.
    n.infNFe.Versao = 3.10;
    EXPECT_NE(d.ManterMedicamentos(n, 0).find("LOTE: L1"), std::string::npos);

    d.ExibeTotalTributosItem = true;
    d.SetTributosPercentual(ptValorNF);
    // Every part of the item's value is set to zero so that the base is zero and no division can
    // take place. With vProd at 50 the percentage is 5 / 50 = 10%.
    item.Prod.vProd = M(0);
    item.Prod.vFrete = item.Prod.vOutro = item.Prod.vSeg = M(0);
    item.Imposto.IPI.vIPI = item.Imposto.ICMS.vICMSST = M(0);
    item.Imposto.vTotTrib = M(5);
    EXPECT_EQ(d.ManterValAprox(n, 0), "\r\nVal Aprox Tributos: 5,00");   // no base, no percentage
    item.Prod.vProd = M(50);
    EXPECT_EQ(d.ManterValAprox(n, 0), "\r\nVal Aprox Tributos: 5,00 (10,00%)");

    // A custom percentage is taken only while the mode is ptPersonalizado. Set earlier it is
    // ignored, and leaving the mode puts it back to 0.
    d.SetTributosPercentualPersonalizado(7);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
    d.SetTributosPercentual(ptPersonalizado);
    d.SetTributosPercentualPersonalizado(7);
    EXPECT_EQ(d.ManterVTribPerc(100, 50, 5), 7);
    d.SetTributosPercentual(ptValorProdutos);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
    // Here the base is the second argument: 5 / 50 = 10%. The custom mode above returned its 7
    // whatever the amounts were.
    EXPECT_EQ(d.ManterVTribPerc(100, 50, 5), 10);

    TREZoNFeDANFCEClass c;
    EXPECT_EQ(c.LarguraBobina, 302);
    EXPECT_TRUE(c.FormularioContinuo);
    c.SetImprimeEmDuasLinhas(true);
    // The two settings exclude each other: turning one on turns the other off, so the last one set
    // wins.
    c.SetImprimeEmUmaLinha(true);
    EXPECT_TRUE(c.ImprimeEmUmaLinha());
    EXPECT_FALSE(c.ImprimeEmDuasLinhas());
    TpagCollectionItem p;
    p.tPag = fpCartaoCredito;
    p.tBand = bcVisa;
    p.cAut = "A1";
    // The authorisation code is added to the description because this option is in the set; the
    // text then ends in "- Aut: A1".
    c.DescricaoPagamentos.insert(icaAutorizacao);
    EXPECT_EQ(c.ManterDescricaoPagamentos(p), "Cartão de Crédito Visa - Aut: A1");
}
