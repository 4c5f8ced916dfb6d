/*
 * Checks the in-memory NF-e model without any XML: a new TNFe comes with its groups built and
 * their defaults set, and collections grow through New or Add. Further tests cover item lifetime
 * and address stability, key extraction from the Id, fuel descriptions and the independence of
 * nested rate groups. Tests build their own objects, so none depends on another having run.
 */
#include "fiscal/nfe/pcnNFe.h"

#include <gtest/gtest.h>

using namespace quarv;

TEST(NFe, NewDocumentHasEveryGroupAndItsDefaults) {
    TNFe nfe;
    EXPECT_EQ(nfe.infNFe.Versao, 0);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
    // Retirada starts with country 0, unlike the emitter and recipient addresses, so the
    // 1058/BRASIL default must not spread to it.
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_EQ(nfe.pag.vTroco, Currency(0));
    EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, tpgNenhum);
    EXPECT_EQ(nfe.Ide.indPag, ipVista);   // first member
    EXPECT_EQ(nfe.Ide.tpEmis, teNormal);
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
    EXPECT_EQ(nfe.Transp.modFrete, mfContaEmitente);
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);
}

TEST(NFe, NewItemsCarryTheirDefaults) {
    TNFe nfe;
    auto& det = nfe.Det.New();
    EXPECT_EQ(det.Prod.indEscala, ieNenhum);
    EXPECT_EQ(det.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(det.Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(det.Imposto.ICMS.indDeduzDeson, tieNenhum);
    EXPECT_EQ(det.Imposto.ICMS.modBCST, dbisPrecoTabelado);
    EXPECT_EQ(det.Prod.IndTot, itSomaTotalNFe);
    auto& pag = nfe.pag.New();
    EXPECT_EQ(pag.indPag, ipNenhum);
    // 255 marks "no brand": the conversion on the next line must give an empty string for it, not
    // fail.
    EXPECT_EQ(int(pag.tBand), 255);
    EXPECT_EQ(BandeiraCartaoParaStr(pag.tBand), "");
    auto& ref = nfe.Ide.NFref.New();
    EXPECT_EQ(ref.RefECF.modelo, ECFModRefVazio);
    EXPECT_EQ(ref.RefNF.nNF, 0);
    auto& di = det.Prod.DI.New();
    EXPECT_EQ(di.adi.Count(), 0);
}

TEST(NFe, NewAppendsAndReturnsTheLastItem) {
    TNFe nfe;
    auto& a = nfe.Det.New();
    auto& b = nfe.Det.Add();
    EXPECT_EQ(nfe.Det.Count(), 2);
    // Checked after the second append: growth must not move existing items, or references handed
    // out by New would dangle.
    EXPECT_EQ(&nfe.Det.Items(0), &a);
    EXPECT_EQ(&nfe.Det.Items(1), &b);
    EXPECT_EQ(&nfe.Det.Last(), &b);
    auto& v = nfe.Transp.Vol.New();
    v.Lacres.New().nLacre = "L1";
    EXPECT_EQ(nfe.Transp.Vol[0].Lacres[0].nLacre, "L1");
    auto novo = std::make_unique<TDetCollectionItem>();
    novo->Prod.cProd = "X";
    // The collection takes over novo, and slot 0 no longer holds the item behind a, so a is not
    // used from here on.
    nfe.Det.SetItems(0, std::move(novo));
    EXPECT_EQ(nfe.Det[0].Prod.cProd, "X");
    // Index 2 is one past the end of two items; a null item is refused with the same exception.
    EXPECT_THROW(nfe.Det.Items(2), rtl::EListError);
    EXPECT_THROW(nfe.Det.SetItems(0, nullptr), rtl::EListError);
    nfe.Det.Delete(0);
    // Deleting slot 0 shifts b from index 1 to 0 while its address stays the same.
    EXPECT_EQ(&nfe.Det[0], &b);
    int n = 0;
    for (auto& item : nfe.Det) n += (&item == &b);
    EXPECT_EQ(n, 1);
    nfe.Det.Clear();
    EXPECT_EQ(nfe.Det.Count(), 0);
}

TEST(NFe, ModelImposesNoMaximum) {
    TNFe nfe;
    for (int i = 0; i < 1000; ++i) nfe.Ide.NFref.New().refNFe = std::to_string(i);
    EXPECT_EQ(nfe.Ide.NFref.Count(), 1000);
    // Nested collections are freed with the document (checked by the sanitizer build).
    for (int i = 0; i < 3; ++i) {
        auto& di = nfe.Det.New().Prod.DI.New();
        di.adi.New();
        di.adi.New();
        nfe.Det.Last().Prod.comb.origComb.New();
    }
}

TEST(NFe, IdReadsTheKeyAfterItsPrefix) {
    TinfNFe inf;
    EXPECT_EQ(inf.ID(), "");
    inf.SetID("NFe35240312345678000195550010000001231123456786");
    EXPECT_EQ(inf.ID(), "35240312345678000195550010000001231123456786");
    EXPECT_EQ(inf.IdCompleto(), "NFe35240312345678000195550010000001231123456786");
    // Shorter than the three-character prefix, so there is no key to cut out and the result is
    // empty.
    inf.SetID("NF");
    EXPECT_EQ(inf.ID(), "");
}

TEST(NFe, FuelDescription) {
    TveicProd v;
    // Codes compare as numbers: "1" and "016" become 01 and 16. Values outside 1 to 18, or not
    // numeric, come back unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"16", "16 - ALCOOL/GASOLINA"}, {"016", "16 - ALCOOL/GASOLINA"},
        {"1", "01 - ALCOOL"},           {"18", "18 - GASOLINA/ELETRICO"},
        {"X", "X"},                     {"0", "0"},
        {"19", "19"},                   {"", ""}};
    for (auto [tp, esperado] : casos) {
        v.tpComb = tp;
        EXPECT_EQ(v.CombDescricao(), esperado) << tp;
    }
}

TEST(NFe, RateGroupsOwnTheirSubGroups) {
    TNFe nfe;
    auto& g = nfe.Det.New().Imposto.IBSCBSSel.gIBSCBS;
    g.gIBSUF.gDif.pDif = 5;
    // A gDif shared between the groups would show the 5 here as well.
    EXPECT_EQ(g.gIBSMun.gDif.pDif, 0);
    EXPECT_EQ(g.gCBS.gDif.pDif, 0);
    g.gCBS.gDeson.vDeson = 1;
    EXPECT_EQ(g.gIBSUF.gDeson.vDeson, 0);
}
