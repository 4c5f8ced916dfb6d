/*
 * Checks the conversions twice over: once wholesale, by running VerificarDescritores over the list
 * DescritoresConversao returns, and once by picked values whose results a reader would not guess.
 * The reading functions taking ok set it to tell a hit from a miss and return a value either way,
 * so their results are mostly checked together with the flag. The same ok variable serves many
 * calls in a test, which means that each check of it belongs to the call just before it.
 */
#include "fiscal/dfe/pcnConversao.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversaoTeste.h"

using namespace quarv;

// SCOPED_TRACE names the failing type in the output. An ASSERT that fails inside the helper
// returns from it, so the descriptors after that one go unchecked in that run.
TEST(Conversao, EveryTableRoundTripsThroughItsCodes) {
    VerificarDescritores(DescritoresConversao());
}

// "A" stands in the list twice, with 7 and 9, so that the two rules give different numbers: a hit
// on "a" takes the last match, 9, while a miss on "C" falls back to the first entry, 7.
TEST(Conversao, GenericLookupsOverParallelLists) {
    const std::string_view codigos[] = {"A", "B", "A"};
    const int valores[] = {7, 8, 9};
    bool ok = false;
    EXPECT_EQ(StrParaEnumerado(ok, "a", codigos, valores), 9);   // last match, any case
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaEnumerado(ok, "C", codigos, valores), 7);   // first entry
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoParaStr(8, codigos, valores), "B");
    EXPECT_EQ(EnumeradoParaStr(5, codigos, valores), "");
    // Lists of different lengths: only the common part is walked.
    const int poucos[] = {1};
    EXPECT_EQ(EnumeradoParaStr(1, codigos, poucos), "A");
    // "B" sits at index 1, past the single value in poucos, so it counts as unlisted and the
    // fallback 1 comes back with ok false.
    EXPECT_EQ(StrParaEnumerado(ok, "B", codigos, poucos), 1);
    EXPECT_FALSE(ok);
    // With no first entry to fall back on, the result is 0.
    EXPECT_EQ(StrParaEnumerado(ok, "B", {}, {}), 0);
    EXPECT_FALSE(ok);
}

TEST(Conversao, CommonEnumerationEdgeCases) {
    bool ok = true;
    EXPECT_EQ(StrParaTipoEmissao(ok, ""), teNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaTipoEmissao(ok, "9"), teOffLine);
    EXPECT_TRUE(ok);
    // Here the empty text is a listed code, so ok is true; for StrParaTipoEmissao above, the same
    // text is a miss.
    EXPECT_EQ(StrParaIndicadorEx(ok, ""), tieNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(IndicadorExParaStr(tieNenhum), "");
    // A padded code is a miss, and the fallback is itself a valid environment: only ok tells the
    // two cases apart.
    EXPECT_EQ(StrParaTipoAmbiente(ok, "2 "), taProducao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaIndicador(ok, ""), isnSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaIndicador(ok, "2"), isnSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaSituacaoDFe(ok, "9"), snAutorizado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoNavegacaoParaStr(static_cast<TTipoNavegacao>(7)), "");
    EXPECT_EQ(ModalParaStr(mdMultimodal), "06");
    EXPECT_EQ(UnidadeMedidaCargaParaStr(umcM3), "00");
    EXPECT_EQ(IndicadorIEDestParaStr(inNaoContribuinte), "9");
}

TEST(Conversao, States) {
    // State letters are matched exactly, unlike the code tables, which ignore case: "sp" and "SP "
    // both give -1.
    EXPECT_EQ(UFParaCodigoUF("sp"), -1);
    EXPECT_EQ(UFParaCodigoUF("SP"), 35);
    EXPECT_EQ(UFParaCodigoUF("SP "), -1);
    EXPECT_EQ(CodigoUFParaUF(99), "");
    EXPECT_EQ(CodigoUFParaUF(53), "DF");
    EXPECT_EQ(TabelaUF().size(), 27u);
    // Going from letters to code and back also proves that no two states share a code, since one
    // of them would come back as the other.
    for (const auto& e : TabelaUF()) EXPECT_EQ(CodigoUFParaUF(UFParaCodigoUF(e.UF)), e.UF);
}

TEST(Conversao, DistributionSchemaNames) {
    EXPECT_EQ(StrParaSchemaDFe("resEvento_v1.01"), schresEvento);
    EXPECT_EQ(StrParaSchemaDFe("resNFe_v1.01.xsd"), schresNFe);
    EXPECT_EQ(StrParaSchemaDFe("schprocMDFe"), schprocMDFe);
    EXPECT_EQ(StrParaSchemaDFe("procEventoNFe_v1.00"), schprocEventoNFe);
    EXPECT_EQ(StrParaSchemaDFe("PROCNFE_v4.00"), schprocNFe);   // ASCII case ignored
    // The loop counts through the enumeration, so the values between these two must stay
    // contiguous and each must have a name. substr(3) takes off "sch": "schresNFe" is read back
    // from "resNFe_v1.00".
    for (int v = schresNFe; v <= schprocCTeSimp; ++v) {
        auto nome = SchemaDFeParaNome(static_cast<TSchemaDFe>(v));
        EXPECT_EQ(StrParaSchemaDFe(nome.substr(3) + "_v1.00"), v) << nome;
    }
    // EXPECT_THROW cannot look at the message, hence the explicit try. The EREZoDFeException
    // handler comes first so that the narrower type is not taken for the general one. The expected
    // text shows the name after its version was cut and "sch" was put in front.
    try {
        StrParaSchemaDFe("retDistDFeInt_v1.01");
        FAIL() << "no error";
    } catch (const EREZoDFeException&) {
        FAIL() << "the general error is expected, not the fiscal-document one";
    } catch (const EREZoException& e) {
        EXPECT_EQ(e.Message(), "\"schretDistDFeInt\" não é um valor TSchemaDFe válido.");
    }
    // "Sch" is not the prefix (case-sensitive check), so "sch" is put in front.
    EXPECT_THROW(StrParaSchemaDFe("SchresNFe"), EREZoException);
}

TEST(Conversao, IcmsSituations) {
    bool ok = true;
    EXPECT_EQ(StrParaCSTICMS(ok, "XX"), cstVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaCSTICMS(ok, ""), cstVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaCSTICMS(ok, "10PART"), cstPart10);
    EXPECT_TRUE(ok);
    // Reading and writing are not mirror images here: "91" reads as cstICMSOutraUF, which is
    // written as "90", the same text that cst90 and cstPart90 stand for. Writing then reading
    // therefore keeps the code but not always the value.
    EXPECT_EQ(StrParaCSTICMS(ok, "91"), cstICMSOutraUF);
    EXPECT_EQ(StrParaCSTICMS(ok, "sn"), cstICMSSN);
    EXPECT_EQ(StrParaCSTICMS(ok, "90"), cst90);
    EXPECT_EQ(StrParaCSTICMS(ok, "60rep"), cstRep60);
    EXPECT_EQ(CSTICMSParaStr(cstPart90), "90");
    EXPECT_EQ(CSTICMSParaStr(cstICMSOutraUF), "90");
    EXPECT_EQ(CSTICMSParaStr(cstRep41), "41");
    EXPECT_EQ(CSTICMSParaStr(cst74), "");
    // Several situations share one group: 41 and 50 both give "06", while 45 has no entry and
    // gives the empty text.
    EXPECT_EQ(CSTICMSParaIdGrupo(cst41), "06");
    EXPECT_EQ(CSTICMSParaIdGrupo(cst50), "06");
    EXPECT_EQ(CSTICMSParaIdGrupo(cst45), "");
    EXPECT_EQ(CSTICMSParaIdGrupo(cstPart10), "10a");
    EXPECT_EQ(CSTICMSParaIdGrupo(cst61), "16");
    EXPECT_EQ(CSTICMSParaIdGrupo(cst01), "");
    EXPECT_EQ(CSTICMSParaDescricao(cstVazio), "VAZIO");
    EXPECT_EQ(CSTICMSParaDescricao(cst00), "00 - TRIBUTAÇÃO NORMAL DO ICMS");
    EXPECT_EQ(CSTICMSParaDescricao(cst12), "");
    // The eight values without entries are never produced by reading.
    for (int v = cst01; v <= cst74; ++v) {
        EXPECT_EQ(CSTICMSParaStr(static_cast<TpcnCSTIcms>(v)), "");
        EXPECT_EQ(CSTICMSParaDescricao(static_cast<TpcnCSTIcms>(v)), "");
    }
}

TEST(Conversao, SimplesNacionalGroups) {
    EXPECT_EQ(CSOSNParaGrupo(csosn400), "102");
    EXPECT_EQ(CSOSNParaIdGrupo(csosn400), "10d");
    EXPECT_EQ(CSOSNParaGrupo(csosnVazio), "");
    EXPECT_EQ(CSOSNParaIdGrupo(csosnVazio), "");
    // The functions return only the suffix; the caller puts "ICMSSN" or "N" in front to get the
    // full group name or id.
    EXPECT_EQ("ICMSSN" + CSOSNParaGrupo(csosn102), "ICMSSN102");
    EXPECT_EQ("N" + CSOSNParaIdGrupo(csosn102), "N10d");
    EXPECT_EQ(CSOSNParaGrupo(csosn203), "202");
    EXPECT_EQ(CSOSNParaIdGrupo(csosn900), "10h");
}

TEST(Conversao, TaxCodesEdgeCases) {
    bool ok = true;
    EXPECT_EQ(StrParaOrigemMercadoria(ok, "X"), oeNacional);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaOrigemMercadoria(ok, ""), oeVazio);
    EXPECT_TRUE(ok);
    // The blank and the unlisted "5" give the same regime, so only ok separates a listed blank
    // from a miss.
    EXPECT_EQ(StrParaCRT(ok, ""), crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaCRT(ok, "5"), crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CRTParaStr(crtRegimeNormal), "3");
    EXPECT_EQ(StrParaRegimeTributacaoICMS(ok, "1"), rtiSimplesNacional);
    EXPECT_TRUE(ok);
    for (const char* s : {"0", "3"}) {
        EXPECT_EQ(StrParaRegimeTributacaoICMS(ok, s), rtiRegimeNormal);
        EXPECT_TRUE(ok);
    }
    for (const char* s : {"2", "4"}) {
        EXPECT_EQ(StrParaRegimeTributacaoICMS(ok, s), rtiRegimeNormal);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(StrParaDeterminacaoBaseIcmsST(ok, ""), dbisNenhum);
    EXPECT_TRUE(ok);
    // Pins the number behind dbisNenhum, which lies well apart from the listed codes.
    EXPECT_EQ(int(StrParaDeterminacaoBaseIcmsST(ok, "")), 255);
    EXPECT_EQ(StrParaDeterminacaoBaseIcmsST(ok, "7"), dbisPrecoTabelado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DeterminacaoBaseIcmsSTParaDescricao(dbisNenhum), "");
    EXPECT_EQ(DeterminacaoBaseIcmsSTParaDescricao(dbisPauta), "5 - Pauta (valor)");
    EXPECT_EQ(DeterminacaoBaseIcmsParaDescricao(dbiPrecoTabelado),
              "2 - Preço Tabelado Máx. (valor)");
    EXPECT_EQ(DeterminacaoBaseIcmsSTParaStr(dbisNenhum), "");
    EXPECT_EQ(StrParaMotivoDesoneracao(ok, "16"), mdiOlimpiadaRio2016);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaMotivoDesoneracao(ok, "13"), mdiTaxi);
    EXPECT_FALSE(ok);
    EXPECT_EQ(MotivoDesoneracaoParaStr(mdiNenhum), "");
    EXPECT_EQ(StrParaMotivoDesoneracao(ok, ""), mdiNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaRegTribISSQN(ok, "9"), RTISSNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(RegTribISSQNParaStr(RTISSNenhum), "0");
    EXPECT_EQ(StrParaIndicadorIncentivo(ok, ""), iiSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CSTPISParaStr(pis75), "75");
    EXPECT_EQ(CSTCOFINSParaStr(cof98), "98");
    EXPECT_EQ(StrParaCSTCOFINS(ok, "56"), cof56);
    EXPECT_EQ(CSTIPIParaStr(ipi99), "99");
    EXPECT_EQ(StrParaISSQNcSitTrib(ok, "r"), ISSQNcSitTribRETIDA);
}
