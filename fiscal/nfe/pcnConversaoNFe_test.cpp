/*
 * Pins down the conversions of the NF-e codes: first every descriptor table through a shared
 * checker, then the edge cases where a fallback, an empty code or a rounded version decides the
 * result. The tests share no fixture, but the last one adds a converter to the program-wide event
 * registry, and that registration outlives the test. Within a test the ok flag is reused from call
 * to call, so the order of the statements matters: each check of ok speaks of the call just before
 * it.
 */
#include "fiscal/nfe/pcnConversaoNFe.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversaoTeste.h"

using namespace quarv;

// Covers only the tables that DescritoresConversaoNFe lists; an enumeration left out of that span
// is not checked here.
TEST(ConversaoNFe, EveryTableRoundTripsThroughItsCodes) {
    VerificarDescritores(DescritoresConversaoNFe());
}

TEST(ConversaoNFe, TableEdgeCases) {
    // Starts as true so that the first EXPECT_FALSE proves that the call itself cleared the flag.
    bool ok = true;
    EXPECT_EQ(StrParaIndicadorTotal(ok, "2"), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaIndicadorTotal(ok, "1"), itSomaTotalNFe);
    EXPECT_TRUE(ok);
    // The empty code is a listed one here, unlike "28" below, which falls back on bcVisa and
    // clears ok.
    EXPECT_EQ(StrParaBandeiraCartao(ok, ""), bcNenhuma);
    EXPECT_TRUE(ok);
    EXPECT_EQ(int(bcNenhuma), 255);
    EXPECT_EQ(BandeiraCartaoParaStr(bcNenhuma), "");
    EXPECT_EQ(StrParaBandeiraCartao(ok, "28"), bcVisa);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaIndicadorPagamento(ok, ""), ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaModeloDF(ok, "65"), moNFCe);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaModeloDF(ok, "57"), moNFe);
    EXPECT_FALSE(ok);
    // The name is given in lower case on purpose: the lookup has to ignore case.
    EXPECT_EQ(ServicoParaLayOut(ok, "recepcaoevento"), LayNFeEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ServicoParaLayOut(ok, "Nada"), LayNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutParaServico(LayNFeURLQRCode), "");
    EXPECT_EQ(LayOutParaServico(LayNfeConsulta), "NfeConsultaProtocolo");
    EXPECT_EQ(FormaPagamentoParaStr(fpFalhaHardware), "22");
    EXPECT_EQ(StrParaFormaPagamento(ok, "20"), fpPagamentoInstantaneoEstatico);
    EXPECT_EQ(TipoAtoParaStr(taTermoAcordo), "08");
    EXPECT_EQ(VersaoDFParaStr(ve310), "3.10");
    EXPECT_EQ(VersaoQrCodeParaStr(veqr200), "2");
}

// Checks each strict pair in one direction or the other, then the exact error text. The text names
// the enumeration, so renaming a type in the message breaks this test.
TEST(ConversaoNFe, StrictConversions) {
    EXPECT_EQ(CodigoParaIndicadorPagamento(""), ipNenhum);
    EXPECT_EQ(CodigoParaIndicadorPagamento("1"), ipPrazo);
    EXPECT_EQ(IndicadorPagamentoParaCodigo(ipOutras), "2");
    EXPECT_EQ(CodigoParaTipoGuia(""), tpgNenhum);
    EXPECT_EQ(CodigoParaTipoGuia("7"), tpgGuiaFlorestal);
    EXPECT_EQ(TipoGuiaParaCodigo(tpgPTV), "5");
    EXPECT_EQ(CodigoParaIndicadorMultaJuros("0"), timjMulta);
    EXPECT_EQ(IndicadorMultaJurosParaCodigo(timjJuros), "1");
    EXPECT_EQ(CodigoParaTipoCompraGov("4"), tcgMunicipios);
    EXPECT_EQ(TipoCompraGovParaCodigo(tcgUniao), "1");
    EXPECT_EQ(CodigoParaIndicadorPerecimento("1"), tipPercimento);
    EXPECT_EQ(IndicadorPerecimentoParaCodigo(tipNenhum), "");

    // Each case holds a call that must raise and the whole message expected from it. The lambdas
    // drop the converted value, since only the exception matters.
    struct Caso {
        std::function<void()> chamar;
        const char* mensagem;
    };
    // The message quotes the input unchanged. " 0" therefore leaves two blanks after the colon,
    // which shows that nothing was trimmed, and "" leaves the message ending in a blank.
    const Caso casos[] = {
        {[] { CodigoParaIndicadorPagamento("3"); },
         "Valor string inválido para TpcnIndicadorPagamento: 3"},
        {[] { CodigoParaTipoGuia("8"); }, "Valor string inválido para TtpGuia: 8"},
        {[] { CodigoParaIndicadorMultaJuros(" 0"); },
         "Valor string inválido para TindMultaJuros:  0"},
        {[] { CodigoParaTipoCompraGov(""); }, "Valor string inválido para TtpCompraGov: "},
        {[] { CodigoParaIndicadorPerecimento("X"); },
         "Valor string inválido para TindPerecimento: X"},
    };
    // A call that returns normally reaches ADD_FAILURE, so a missing exception fails the case
    // instead of passing unseen. An exception of a type not derived from EREZoException leaves the
    // loop and fails the whole test.
    for (const auto& c : casos) {
        try {
            c.chamar();
            ADD_FAILURE() << "no error for " << c.mensagem;
        } catch (const EREZoException& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}

TEST(ConversaoNFe, VersionsPrefixesAndSchemas) {
    bool ok = false;
    EXPECT_EQ(DblParaVersaoDF(ok, 3.1), ve310);
    EXPECT_TRUE(ok);
    // Just under 3.1, so the version below is taken and not the nearest one.
    EXPECT_EQ(DblParaVersaoDF(ok, 3.0999), ve300);
    EXPECT_EQ(DblParaVersaoDF(ok, 4.01), ve400);
    // Cleared again so that the next EXPECT_TRUE shows the call setting the flag even for a value
    // below the lowest version.
    ok = false;
    EXPECT_EQ(DblParaVersaoDF(ok, 1.1), ve200);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DblParaVersaoDF(ok, -5), ve200);
    // NaN compares false with every number, so no version threshold is reached and the lowest
    // version remains.
    EXPECT_EQ(DblParaVersaoDF(ok, std::numeric_limits<double>::quiet_NaN()), ve200);
    for (auto v : {ve200, ve300, ve310, ve400}) EXPECT_EQ(DblParaVersaoDF(ok, VersaoDFParaDbl(v)), v);
    // 9 fits the uint8_t base of the enumeration, so the cast is valid and exercises the branch
    // for undeclared versions.
    EXPECT_EQ(VersaoDFParaDbl(static_cast<TpcnVersaoDF>(9)), 0);
    EXPECT_EQ(VersaoQrCodeParaDbl(veqr000), 0);
    EXPECT_EQ(VersaoQrCodeParaDbl(veqr300), 3);
    EXPECT_EQ(ModeloDFParaPrefixo(moNFCe), "NFCe");
    EXPECT_EQ(ModeloDFParaPrefixo(moNFe), "NFe");
    EXPECT_EQ(LayOutParaSchema(LayNfeAutorizacao), schNfe);
    EXPECT_EQ(LayOutParaSchema(LayNfeRecepcao), schNfe);
    EXPECT_EQ(LayOutParaSchema(LayNFeEventoAN), schenvEvento);
    EXPECT_EQ(LayOutParaSchema(LayNfeRetRecepcao), schconsReciNFe);
    EXPECT_EQ(LayOutParaSchema(LayNfeRetAutorizacao), schretEnviNFe);
    EXPECT_EQ(LayOutParaSchema(LayNFCeEPEC), scheventoEPEC);
    EXPECT_EQ(LayOutParaSchema(LayURLConsultaNFe), schErro);
    EXPECT_EQ(SchemaNFeParaStr(schNfe), "Nfe");
    EXPECT_EQ(SchemaNFeParaStr(schconsReciNFe), "consReciNFe");
    EXPECT_EQ(SchemaNFeParaStr(schInsucessoEntregaNFe), "InsucessoEntregaNFe");
}

// Covers the three ways in which an unlisted value shows up: an empty text, a fixed text, or the
// input followed by a fixed text.
TEST(ConversaoNFe, Descriptions) {
    EXPECT_EQ(ModalidadeFreteParaDescricao(mfContaEmitente, ve310), "0 - EMITENTE");
    EXPECT_EQ(ModalidadeFreteParaDescricao(mfContaEmitente, ve400), "0 - REMETENTE");
    EXPECT_EQ(ModalidadeFreteParaDescricao(mfContaDestinatario, ve200), "1 - DEST/REM");
    EXPECT_EQ(ModalidadeFreteParaDescricao(mfSemFrete, static_cast<TpcnVersaoDF>(7)), "");
    // An empty xPag does not blank the description.
    EXPECT_EQ(FormaPagamentoParaDescricao(fpOutro, ""), "Outro");
    EXPECT_EQ(FormaPagamentoParaDescricao(fpOutro, "Troca"), "Troca");
    // The caller's text replaces the description for fpOutro but not for fpDinheiro.
    EXPECT_EQ(FormaPagamentoParaDescricao(fpDinheiro, "Troca"), "Dinheiro");
    EXPECT_EQ(FormaPagamentoParaDescricao(fpPagamentoInstantaneo), "PIX - Dinâmico");
    EXPECT_EQ(BandeiraCartaoParaDescricao(bcDinersClub), "Diners Club");
    EXPECT_EQ(BandeiraCartaoParaDescricao(bcNenhuma), "");
    EXPECT_EQ(IndicadorProcessoParaDescricao(ipSecexRFB), "SECEX / RFB");
    EXPECT_EQ(TipoOperacaoParaDescricao(toOutros), "0-OUTROS");
    EXPECT_EQ(CondicaoVeiculoParaDescricao(cvSemiAcabado), "3-SEMI-ACABADO");
    EXPECT_EQ(TipoArmaParaDescricao(taUsoRestrito), "1-USO RESTRITO");
    EXPECT_EQ(TipoArmaParaDescricao(static_cast<TpcnTipoArma>(5)), "");
    EXPECT_EQ(CorVeiculoParaDescricao("01"), "01-AMARELO");
    EXPECT_EQ(CorVeiculoParaDescricao("1"), "01-AMARELO");
    EXPECT_EQ(CorVeiculoParaDescricao("99"), "99NÃO DEFINIDA");
    EXPECT_EQ(CorVeiculoParaDescricao("AZ"), "AZNÃO DEFINIDA");
    EXPECT_EQ(RestricaoVeiculoParaDescricao(9), "9-OUTRAS");
    EXPECT_EQ(RestricaoVeiculoParaDescricao(5), "5NÃO DEFINIDO");
    EXPECT_EQ(VINParaDescricao("R"), "R-REMARCADO");
    EXPECT_EQ(VINParaDescricao("n"), "NÃO DEFINIDA");
    EXPECT_EQ(EspecieVeiculoParaDescricao(7), "07-COLEÇÃO");
    EXPECT_EQ(EspecieVeiculoParaDescricao(0), "0NÃO DEFINIDA");
    EXPECT_EQ(TipoVeiculoParaDescricao(26), "26-MOTOR-CASA");
    EXPECT_EQ(TipoVeiculoParaDescricao(27), "27NÃO DEFINIDO");
    EXPECT_EQ(CombustivelParaDescricao("16"), "16-ÁLCOOL/GASOLINA");
    EXPECT_EQ(CombustivelParaDescricao("19"), "19NÃO DEFINIDO");
}

TEST(ConversaoNFe, EventCodesThroughTheRegistry) {
    // One code, two events: the document's converter decides.
    EXPECT_EQ(TipoEventoParaStr(teCancSubst), "110112");
    EXPECT_EQ(TipoEventoParaStr(teEncerramento), "110112");
    bool ok = false;
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110112", "nfe"), teCancSubst);
    EXPECT_TRUE(ok);
    // The registry has to find the same converter whatever the case of the name.
    for (const char* nome : {"NFe", "NFE", "nfe"}) {
        ok = false;
        EXPECT_EQ(StrParaTipoEventoDFe(ok, "110111", nome), teCancelamento) << nome;
        EXPECT_TRUE(ok);
    }
    // Run once with ok true and once with ok false: only the pair shows that an unregistered name
    // leaves the flag as it was.
    ok = true;
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110111", "BPe"), teNaoMapeado);
    EXPECT_TRUE(ok);   // untouched
    ok = false;
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110111", "BPe"), teNaoMapeado);
    EXPECT_FALSE(ok);

    ok = true;
    EXPECT_EQ(StrParaTipoEventoNFe(ok, "110113"), teNaoMapeado);   // a CT-e code
    EXPECT_FALSE(ok);
    // This is a listed code of teNaoMapeado itself, so ok is true, whereas the unknown "999999"
    // gives the same member with ok false.
    EXPECT_EQ(StrParaTipoEventoNFe(ok, "-99999"), teNaoMapeado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaTipoEventoNFe(ok, "999999"), teNaoMapeado);
    EXPECT_FALSE(ok);

    // A second converter under a registered name leaves the first in place.
    RegistrarConversorEventoDFe([](bool& k, std::string_view) { k = true; return teGTV; }, "nFe");
    // The lambda would have returned teGTV, so getting teCancelamento proves that the later
    // registration was ignored, also with its name in another case.
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110111", "NFe"), teCancelamento);

    EXPECT_EQ(TipoEventoParaNome(teInsucessoEntregaNFe), "");
    EXPECT_EQ(TipoEventoParaNome(teCancSubst), "CancelamentoPorSubstituicao");
    EXPECT_EQ(TipoEventoParaNome(teRegistroPassagemMDFe), "RegistroPassagemMDFe");
    EXPECT_EQ(TipoEventoParaStr(teRegistroPassagemMDFe), "510630");
    // schenvEvento is the envelope and not one event, so it has no event schema name.
    EXPECT_EQ(SchemaEventoParaStr(schenvEvento), "");
    EXPECT_EQ(SchemaEventoParaStr(schcancNFe), "e110111");

    ok = false;
    EXPECT_EQ(StrParaAutorizacao(ok, ""), taNaoInformar);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaTipoAutor(ok, "4"), taEmpresaEmitente);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoMotivoParaStr(tmOutro), "4");
}
