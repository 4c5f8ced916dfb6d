// The CT-e services against an authority of this test's own (an HTTPS server
// on 127.0.0.1 whose answers are written here by hand from the retCTe,
// retEventoCTe and retConsSitCTe 4.00 layouts, each held to its schema by
// xmllint): the forms those layouts allow, and a query's answer naming
// another key than the document's.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::cte {
namespace autoridade_a_parte {
namespace {

namespace t = quarv::teste;
// Used twice over: the component reads its schemas from here, and xmllint checks both the
// authority's answers and the files the component keeps against the same folder.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";
const std::string Ns = "http://www.portalfiscal.inf.br/cte";

// Each test gets its own folder and its own authority. NovoAssinado must run before any service
// call, since it is what writes the authority's addresses into the component's settings.
class CTeAutoridadeAParte : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste(std::string("cte-autoridade-a-parte/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is emptied before the test and not after it, so leftovers of an earlier run
        // cannot pass for this run's files, and a failed run's files stay for inspection.
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
    }
    // A component pointed at the authority (its services settings as an
    // administrator writes them) with a road CT-e signed.
    Conhecimento& NovoAssinado(TREZoCTe& comp, int numero) {
        // Static, so the client certificate is issued on the first call and reused by later ones,
        // such as the three passes of the prefix test.
        static const auto cliente =
            net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
        comp.Configuracoes().Arquivos().PathCTe = pasta + "/docs";
        comp.Configuracoes().Arquivos().PathEvento = pasta + "/eventos";
        // The paths given here must match those the tests pass to Responder, or the prepared
        // answer is not the one served.
        t::ApontarParaAAutoridade(comp, pasta,
                                  "[CTe_SP_H]\nCTeRecepcaoSinc_4.00=" + servidor.Url("/ws/CTeRecepcaoSincV4") +
                                      "\nCTeConsultaProtocolo_4.00=" + servidor.Url("/ws/CTeConsultaV4") +
                                      "\nRecepcaoEvento_4.00=" + servidor.Url("/ws/CTeRecepcaoEventoV4") +
                                      "\nURL-QRCode=" + servidor.Url("/qrcode") + "\n",
                                  Schemas, cliente);
        // The item belongs to the component's list, so the returned reference is good only while
        // comp lives.
        Conhecimento& d = comp.Conhecimentos().Add();
        teste::Rodo(d.CTe());
        // The document starts with no protocol, so one found after sending can only have come from
        // the answer.
        d.CTe().protCTe = {};
        d.CTe().ide.tpAmb = taHomologacao;
        d.CTe().ide.nCT = numero;
        d.CTe().ide.dhEmi = rtl::Now();
        // Derived from the number, so documents differ in both: 61 gives 10000061, still eight
        // digits.
        d.CTe().ide.cCT = 10000000 + numero;
        // Signing comes last because the signature covers the fields set above; a later change
        // would not match it.
        comp.Conhecimentos().Assinar();
        return d;
    }

    std::string pasta;
    t::TAutoridadeAParte servidor;
};

TEST_F(CTeAutoridadeAParte, AnswerOfAnotherKeyNeverAuthorisesTheCTe) {
    TREZoCTe comp;
    Conhecimento& d = NovoAssinado(comp, 41);
    t::ConsultaDeOutraChaveNaoAutoriza(servidor, pasta,
                                       {"CTe", Ns, "4.00", "cteConsultaCTResult", Ns + "/wsdl/CTeConsultaV4",
                                        "/ws/CTeConsultaV4", Schemas + "/procCTe_v4.00.xsd"},
                                       comp, d);
}

// A CT-e authorised by a retCTe whose protocol the authority signed, then
// cancelled by a retEventoCTe, each under a prefix of the authority's
// choice: the cteProc and the procEventoCTe kept valid by their schemas,
// each with its protocol.
TEST_F(CTeAutoridadeAParte, CTeAuthorisedAndCancelledByPrefixedAnswers) {
    // Incremented before use, so the passes take 61, 62 and 63.
    int numero = 60;
    for (const std::string prefixo : {"cte", "ns2", ""}) {
        SCOPED_TRACE("prefixo '" + prefixo + "'");
        TREZoCTe comp;
        Conhecimento& d = NovoAssinado(comp, ++numero);
        // Read from the signed XML, so that the protocol written below answers for this very
        // document.
        const auto [chave, digest] = t::ChaveEDigest(d.XMLAssinado(), "CTe");
        auto e = [&](const std::string& nome, const std::string& valor) { return t::Elemento(prefixo, nome, valor); };
        // Fifteen digits: for 61 this gives 135270000070061, and the cancellation below
        // 135270000080061. Keeping them apart shows which protocol ended up where.
        const std::string nProt = "1352700000" + std::to_string(70000 + numero);
        const std::string retCTe = t::RespostaDoTransporte(
            Ns, "4.00", "CTeRecepcaoSincV4", "cteRecepcaoResult", "retCTe",
            e("tpAmb", "2") + e("cUF", "35") + e("verAplic", "SP-CTe-1") + e("cStat", "100") +
                e("xMotivo", "Autorizado o uso do CT-e") + t::ProtocoloDoTransporte("CTe", "4.00", chave, digest, nProt, prefixo, true),
            prefixo);
        // The handwritten answer is checked before it is served, so a mistake in it is not taken
        // for one of the component; an empty result means xmllint had no complaint.
        EXPECT_EQ(t::Xmllint(pasta, t::PayloadDaResposta(retCTe, "cteRecepcaoResult"), Schemas + "/retCTe_v4.00.xsd"), "");
        servidor.Responder("/ws/CTeRecepcaoSincV4", {retCTe});
        // An exception becomes a recorded failure, and the remaining checks and prefixes still
        // run.
        try {
            comp.WebServices().Envia(numero);
        } catch (const std::exception& ex) {
            ADD_FAILURE() << ex.what();
        }
        EXPECT_TRUE(d.Confirmado());
        EXPECT_EQ(d.CTe().protCTe.nProt, nProt);
        EXPECT_EQ(t::Xmllint(pasta, d.XMLOriginal(), Schemas + "/procCTe_v4.00.xsd"), "") << d.XMLOriginal();
        // The schema check alone would not notice a dropped signature, so its value is looked for
        // in the kept XML.
        EXPECT_NE(d.XMLOriginal().find("c2VmYXotc3AgYXNzaW5hdHVyYQ=="), std::string::npos) << "the protocol's signature";

        const std::string nProtCanc = "1352700000" + std::to_string(80000 + numero);
        const std::string retEvento =
            t::RespostaDoTransporte(Ns, "4.00", "CTeRecepcaoEventoV4", "cteRecepcaoEventoResult", "retEventoCTe",
                                    t::RegistroDoEvento("CTe", chave, "110111", "Cancelamento", nProtCanc, prefixo), prefixo);
        EXPECT_EQ(t::Xmllint(pasta, t::PayloadDaResposta(retEvento, "cteRecepcaoEventoResult"),
                             Schemas + "/retEventoCTe_v4.00.xsd"),
                  "");
        servidor.Responder("/ws/CTeRecepcaoEventoV4", {retEvento});
        auto& canc = comp.EventoCTe().Evento.New().InfEvento;
        canc.chCTe = chave;
        canc.tpEvento = teCancelamento;
        canc.dhEvento = rtl::Now();
        canc.detEvento.xJust = "Servico nao prestado ao tomador";
        try {
            EXPECT_TRUE(comp.EnviarEvento(numero));
        } catch (const std::exception& ex) {
            ADD_FAILURE() << ex.what();
        }
        // ASSERT rather than EXPECT, because the next line indexes the first event; a failure here
        // also ends the remaining prefixes.
        ASSERT_EQ(comp.EventoCTe().Evento.Count(), 1);
        const auto& r = comp.EventoCTe().Evento[0].RetInfEvento;
        EXPECT_EQ(r.cStat, 135);
        EXPECT_EQ(r.nProt, nProtCanc);
        EXPECT_EQ(t::Xmllint(pasta, r.XML, Schemas + "/procEventoCTe_v4.00.xsd"), "") << r.XML;
    }
}

}  // namespace
}  // namespace autoridade_a_parte
}  // namespace quarv::cte
