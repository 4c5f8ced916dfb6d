// Business rules: a valid note passes; each case breaks one rule of it.
#include <gtest/gtest.h>

#include <functional>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/testing/NFeTeste.h"

namespace quarv {
namespace {

// Fixture built around one TREZoNFe. GoogleTest makes a new fixture object for each test, so
// settings and notes do not leak between tests; within one test the note list has to be cleared by
// hand before the next note is checked.
class RegrasDeNegocio : public ::testing::Test {
protected:
    void SetUp() override {
        nfe.Configuracoes().WebServices().TimeZoneConf.ModoDeteccao = tzSistema;
        // Must agree with the tpAmb that NotaValida writes, because a difference is itself a
        // broken rule (252 in the table below).
        nfe.Configuracoes().WebServices().Ambiente = taProducao;
    }

    // A note that passes every rule: written once so its key matches.
    NotaFiscal& NotaValida(void (*preencher)(TNFe&) = teste::NotaUmItem) {
        // The note belongs to the list, so the returned reference is good only until the list is
        // cleared. The steps build on each other: the filler runs first, the fields it set are
        // then overridden, and the totals are added before the XML is generated from them.
        NotaFiscal& n = nfe.NotasFiscais().Add();
        preencher(n.NFe());
        // The date rules compare with the current time, so a fixed fixture date would sooner or
        // later fail them.
        teste::EmitirEm(n.NFe(), rtl::Now());
        n.NFe().Ide.dSaiEnt = 0;
        n.NFe().Ide.tpAmb = taProducao;
        n.NFe().Emit.IE = "110042490114";
        Totalizar(n.NFe());
        n.GerarXML();
        return n;
    }

    // The ICMS totals the writer's fixtures leave out, and the note's total.
    static void Totalizar(TNFe& n) {
        auto& K = n.Total.ICMSTot;
        // Everything the loop adds to starts at zero, so values left by the filler do not count
        // twice.
        K.vBCST = K.vST = K.vICMSDeson = K.vFCPST = K.vFCPSTRet = K.vFCP = K.vBC = K.vICMS = 0;
        K.vProd = K.vFrete = K.vSeg = K.vOutro = K.vDesc = K.vII = K.vIPI = K.vPIS = K.vCOFINS = K.vTotTrib = 0;
        // Summed apart because it has no field in K here; it only enters vNF.
        rtl::Currency monoReten;
        for (int i = 0; i < n.Det.Count(); ++i) {
            const auto& d = n.Det[i];
            const auto& c = d.Imposto.ICMS;
            K.vBC += c.vBC;
            K.vICMS += c.vICMS;
            K.vBCST += c.vBCST;
            K.vST += c.vICMSST;
            K.vICMSDeson += c.vICMSDeson;
            K.vFCP += c.vFCP;
            K.vFCPST += c.vFCPST;
            K.vFCPSTRet += c.vFCPSTRet;
            monoReten += c.vICMSMonoReten;
            K.vProd += d.Prod.vProd;
            K.vFrete += d.Prod.vFrete;
            K.vSeg += d.Prod.vSeg;
            K.vOutro += d.Prod.vOutro;
            K.vDesc += d.Prod.vDesc;
            K.vII += d.Imposto.II.vII;
            K.vIPI += d.Imposto.IPI.vIPI;
            K.vPIS += d.Imposto.PIS.vPIS;
            K.vCOFINS += d.Imposto.COFINS.vCOFINS;
            K.vTotTrib += d.Imposto.vTotTrib;
        }
        // Products 100, freight 10 and discount 5 give 105. The vICMS, vPIS and vCOFINS totals are
        // summed above but do not enter this amount.
        K.vNF = K.vProd + K.vST + K.vFrete + K.vSeg + K.vOutro + K.vII + K.vIPI + K.vFCPST + monoReten -
                (K.vDesc + K.vICMSDeson);
        rtl::Currency pagos;
        for (int i = 0; i < n.pag.Count(); ++i) pagos += n.pag[i].vPag;
        // Shifts the first payment until payments minus change equal vNF. With vNF 105, payments
        // of 60 and 40 and change 5, the first gains 105 - 100 + 5 = 10, so 110 is paid and 5
        // returned. A note without payments is left as it is.
        if (n.pag.Count() > 0) n.pag[0].vPag += K.vNF - pagos + n.pag.vTroco;
    }

    // The codes of the failed rules, in order.
    std::string Codigos(NotaFiscal& n) {
        // Cases change the note after NotaValida generated its XML, so the text is built again
        // before the rules run.
        n.GerarXML();
        n.ValidarRegrasdeNegocios();
        std::string r;
        const std::string& e = n.ErroRegrasdeNegocios();
        // Reads the three characters after each line break, so text before the first break is
        // ignored. Lines starting 701 and 768 give "701,768".
        for (size_t p = e.find("\r\n"); p != std::string::npos; p = e.find("\r\n", p + 2)) {
            const std::string linha = e.substr(p + 2, 3);
            // The length check drops a short last line, and the cast keeps isdigit defined for
            // bytes above 127, such as accented letters.
            if (linha.size() == 3 && std::isdigit(static_cast<unsigned char>(linha[0]))) r += (r.empty() ? "" : ",") + linha;
        }
        return r;
    }

    TREZoNFe nfe;
};

TEST_F(RegrasDeNegocio, ValidNotesPass) {
    // The unary plus turns the lambda into a plain function pointer; without it the two list
    // elements would have different types and the loop would not compile.
    for (auto preencher : {teste::NotaUmItem, +[](TNFe& n) { teste::NotaCinquentaItens(n, false); }}) {
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = NotaValida(preencher);
        EXPECT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios();
        EXPECT_TRUE(n.ErroRegrasdeNegocios().empty());
    }
}

TEST_F(RegrasDeNegocio, EachCaseBreaksOneRule) {
    // The expected text lists the codes in the order the rules report them. One change may trip
    // several rules: version 3.0 is expected to give both 701 and 768.
    struct Caso {
        const char* esperado;
        std::function<void(TNFe&)> quebrar;
    };
    // Dates count in days, so 6.0 / (24 * 60) is six minutes and 31 is thirty-one days. Where a
    // change would also upset a neighbouring rule, the case moves both values: 610 raises vNF and
    // the payment by 1 together, so the payment still matches.
    const Caso casos[] = {
        {"701,768", [](TNFe& n) { n.infNFe.Versao = 3.0; }},
        {"703", [](TNFe& n) { n.Ide.dEmi = rtl::Now() + 6.0 / (24 * 60); }},
        {"228", [](TNFe& n) { n.Ide.dEmi = rtl::Now() - 31; }},
        {"270", [](TNFe& n) { n.Ide.cMunFG = 3550309; }},
        {"271", [](TNFe& n) { n.Ide.cMunFG = 3304557; }},
        {"252", [](TNFe& n) { n.Ide.tpAmb = taHomologacao; }},
        {"556", [](TNFe& n) { n.Ide.xJust = "Entrada em contingencia"; }},
        {"253,207", [](TNFe& n) { n.Emit.CNPJCPF = "12345678000100"; }},
        {"229,209", [](TNFe& n) { n.Emit.IE.clear(); }},
        {"208", [](TNFe& n) { n.Dest.CNPJCPF = "11222333000100"; }},
        {"724", [](TNFe& n) { n.Dest.xNome.clear(); }},
        {"726", [](TNFe& n) { n.Dest.EnderDest.xLgr.clear(); }},
        {"727", [](TNFe& n) { n.Ide.idDest = doExterior; n.Dest.indIEDest = inNaoContribuinte; }},
        {"254", [](TNFe& n) { n.Ide.finNFe = fnComplementar; }},
        {"321", [](TNFe& n) { n.Ide.finNFe = fnDevolucao; n.pag[0].tPag = fpSemPagamento; }},
        {"711", [](TNFe& n) { n.Ide.tpEmis = teOffLine; n.Ide.xJust = "Sem conexao com a SEFAZ desde cedo";
                              // The contingency time and reason are filled along with the emission
                              // type, leaving 711 as the one rule broken.
                              n.Ide.dhCont = rtl::Now(); }},
        {"325", [](TNFe& n) { n.autXML.New().CNPJCPF = "12345678900"; }},
        {"323", [](TNFe& n) { n.autXML.New().CNPJCPF = "11222333000100"; }},
        {"777", [](TNFe& n) { n.Det[0].Prod.NCM = "1234"; }},
        {"629,630,564,610", [](TNFe& n) { n.Det[0].Prod.vProd += rtl::Currency(1); }},
        {"611,612", [](TNFe& n) { n.Det[0].Prod.cEAN = "7891234567890"; n.Det[0].Prod.cEANTrib = "7891234567890"; }},
        {"532", [](TNFe& n) { n.Total.ICMSTot.vICMS += rtl::Currency(1); }},
        {"537", [](TNFe& n) { n.Total.ICMSTot.vDesc += rtl::Currency(1); }},
        {"610", [](TNFe& n) { n.Total.ICMSTot.vNF += rtl::Currency(1); n.pag[0].vPag += rtl::Currency(1); }},
        {"866", [](TNFe& n) { n.pag[0].vPag += rtl::Currency(5); }},
        {"869", [](TNFe& n) { n.pag[0].vPag += rtl::Currency(5); n.pag.vTroco = rtl::Currency(4); }},
        {"769", [](TNFe& n) { n.pag.Clear(); }},
        {"895,902", [](TNFe& n) { n.Cobr.Fat.vOrig = rtl::Currency(10); n.Cobr.Fat.vDesc = rtl::Currency(20);
                                  // A discount of 20 exceeds the original 10, and 5 is not 10 -
                                  // 20, hence two codes.
                                  n.Cobr.Fat.vLiq = rtl::Currency(5); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = NotaValida();
        // Applied after Totalizar ran, so the totals keep their old values and a changed item
        // shows up as a mismatch.
        c.quebrar(n.NFe());
        EXPECT_EQ(Codigos(n), c.esperado) << n.ErroRegrasdeNegocios();
    }
}

TEST_F(RegrasDeNegocio, NFCeRulesAndPaymentsWithChange) {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    NotaFiscal& n = NotaValida(teste::NotaNFCe);
    n.NFe().Dest.indIEDest = inNaoContribuinte;
    EXPECT_EQ(Codigos(n), "") << n.ErroRegrasdeNegocios();
    // Paid more than the total: the change must account for the difference.
    const rtl::Currency troco = n.NFe().pag.vTroco;
    n.NFe().pag.vTroco = 0;
    // Payments were set to vNF plus the change, so dropping the change leaves them too high by
    // exactly that amount. A fixture without change breaks nothing here.
    EXPECT_EQ(Codigos(n), troco > 0 ? "866" : "");
    n.NFe().pag.vTroco = troco;
    // Issued six minutes ago in normal emission: 704; in offline
    // contingency it is not late.
    n.NFe().Ide.dEmi = rtl::Now() - 6.0 / (24 * 60);
    EXPECT_EQ(Codigos(n), "704");
    n.NFe().Ide.tpEmis = teOffLine;
    n.NFe().Ide.xJust = "Sem conexao com a SEFAZ desde cedo";
    // Seven minutes ago, one minute before the issue time, so contingency began before the note
    // was issued.
    n.NFe().Ide.dhCont = rtl::Now() - 7.0 / (24 * 60);
    // Looks for 704 alone, since other rules may answer to the switch of emission type.
    EXPECT_EQ(Codigos(n).find("704"), std::string::npos);
}

TEST_F(RegrasDeNegocio, ListReportsIdenticalFailuresOnce) {
    for (int i = 0; i < 3; ++i) {
        NotaFiscal& n = NotaValida();
        n.NFe().Dest.xNome.clear();
        // The same number on all three notes makes their failure texts alike.
        n.NFe().Ide.nNF = 7;
        n.GerarXML();
    }
    std::string erros;
    EXPECT_FALSE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    // The first and last positions coincide only when the code does not occur twice.
    EXPECT_EQ(erros.find("724"), erros.rfind("724")) << erros;
}

}  // namespace
}  // namespace quarv
