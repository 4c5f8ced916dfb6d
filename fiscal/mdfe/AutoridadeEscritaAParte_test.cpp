// The MDF-e services against an authority of this test's own (an HTTPS
// server on 127.0.0.1 whose answers are written here by hand from the
// retMDFe, retEventoMDFe and retConsSitMDFe 3.00 layouts, each held to its
// schema by xmllint): the forms those layouts allow, and a query's answer
// naming another key than the document's.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::mdfe {
namespace autoridade_a_parte {
namespace {

namespace t = quarv::teste;
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00";
const std::string Ns = "http://www.portalfiscal.inf.br/mdfe";

class MDFeAutoridadeAParte : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste(std::string("mdfe-autoridade-a-parte/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
    }
    // A component pointed at the authority (the shared authoriser's section,
    // the state's naming it, as an administrator writes them).
    void Apontar(TREZoMDFe& comp) {
        static const auto cliente =
            net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
        comp.Configuracoes().Arquivos().PathMDFe = pasta + "/docs";
        comp.Configuracoes().Arquivos().PathEvento = pasta + "/eventos";
        t::ApontarParaAAutoridade(comp, pasta,
                                  "[MDFe_SP_H]\nUsar=MDFe_SVRS_H\n\n[MDFe_SVRS_H]\nMDFeRecepcaoSinc_3.00=" +
                                      servidor.Url("/ws/MDFeRecepcaoSinc") + "\nMDFeConsultaProtocolo_3.00=" +
                                      servidor.Url("/ws/MDFeConsulta") + "\nRecepcaoEvento_3.00=" +
                                      servidor.Url("/ws/MDFeRecepcaoEvento") + "\nURL-QRCode=" +
                                      servidor.Url("/qrcode") + "\n",
                                  Schemas, cliente);
    }
    // A road MDF-e signed.
    Manifesto& NovoAssinado(TREZoMDFe& comp, int numero) {
        Apontar(comp);
        Manifesto& d = comp.Manifestos().Add();
        teste::Rodo(d.MDFe());
        d.MDFe().signature = {};
        d.MDFe().ide.tpAmb = taHomologacao;
        d.MDFe().ide.nMDF = numero;
        d.MDFe().ide.cMDF = 10000000 + numero;
        d.MDFe().ide.dhEmi = rtl::Now();
        d.MDFe().ide.dhIniViagem = rtl::Now();
        comp.Manifestos().Assinar();
        return d;
    }

    std::string pasta;
    t::TAutoridadeAParte servidor;
};

TEST_F(MDFeAutoridadeAParte, AnswerOfAnotherKeyNeverAuthorisesTheMDFe) {
    TREZoMDFe comp;
    Manifesto& d = NovoAssinado(comp, 41);
    t::ConsultaDeOutraChaveNaoAutoriza(servidor, pasta,
                                       {"MDFe", Ns, "3.00", "mdfeConsultaMDFResult", Ns + "/wsdl/MDFeConsulta",
                                        "/ws/MDFeConsulta", Schemas + "/procMDFe_v3.00.xsd"},
                                       comp, d);
}

// An MDF-e authorised by a retMDFe whose protocol the authority signed, then
// closed on another station with the protocol its stored document gives
// back, answered by a retEventoMDFe, each under a prefix of the authority's
// choice: the mdfeProc and procEventoMDFe valid by their schemas, the
// closing sent with the authorisation's protocol.
TEST_F(MDFeAutoridadeAParte, MDFeAuthorisedAndClosedByPrefixedAnswers) {
    int numero = 60;
    for (const std::string prefixo : {"mdfe", "ns2", ""}) {
        SCOPED_TRACE("prefixo '" + prefixo + "'");
        TREZoMDFe comp;
        Manifesto& d = NovoAssinado(comp, ++numero);
        const auto [chave, digest] = t::ChaveEDigest(d.XMLAssinado(), "MDFe");
        auto e = [&](const std::string& nome, const std::string& valor) { return t::Elemento(prefixo, nome, valor); };
        const std::string nProt = "9352700000" + std::to_string(70000 + numero);
        const std::string retMDFe = t::RespostaDoTransporte(
            Ns, "3.00", "MDFeRecepcaoSinc", "mdfeRecepcaoResult", "retMDFe",
            e("tpAmb", "2") + e("cUF", "35") + e("verAplic", "RS20240510") + e("cStat", "100") +
                e("xMotivo", "Autorizado o uso do MDF-e") +
                t::ProtocoloDoTransporte("MDFe", "3.00", chave, digest, nProt, prefixo, true),
            prefixo);
        EXPECT_EQ(t::Xmllint(pasta, t::PayloadDaResposta(retMDFe, "mdfeRecepcaoResult"), Schemas + "/retMDFe_v3.00.xsd"),
                  "");
        servidor.Responder("/ws/MDFeRecepcaoSinc", {retMDFe});
        try {
            comp.WebServices().Envia(numero);
        } catch (const std::exception& ex) {
            ADD_FAILURE() << ex.what();
        }
        EXPECT_TRUE(d.Confirmado());
        EXPECT_EQ(t::Xmllint(pasta, d.XMLOriginal(), Schemas + "/procMDFe_v3.00.xsd"), "") << d.XMLOriginal();
        EXPECT_NE(d.XMLOriginal().find("c2VmYXotc3AgYXNzaW5hdHVyYQ=="), std::string::npos) << "the protocol's signature";

        TREZoMDFe outro;
        Apontar(outro);
        ASSERT_TRUE(outro.Manifestos().LoadFromString(d.XMLOriginal()));
        const std::string lido = outro.Manifestos()[0].MDFe().procMDFe.nProt;
        EXPECT_EQ(lido, nProt);
        const std::string nProtEnc = "9352700000" + std::to_string(80000 + numero);
        const std::string retEvento =
            t::RespostaDoTransporte(Ns, "3.00", "MDFeRecepcaoEvento", "mdfeRecepcaoEventoResult", "retEventoMDFe",
                                    t::RegistroDoEvento("MDFe", chave, "110112", "Encerramento", nProtEnc, prefixo), prefixo);
        EXPECT_EQ(t::Xmllint(pasta, t::PayloadDaResposta(retEvento, "mdfeRecepcaoEventoResult"),
                             Schemas + "/retEventoMDFe_v3.00.xsd"),
                  "");
        servidor.Responder("/ws/MDFeRecepcaoEvento", {retEvento});
        auto& enc = outro.EventoMDFe().Evento.New().InfEvento;
        enc.chMDFe = chave;
        enc.tpEvento = teEncerramento;
        enc.dhEvento = rtl::Now();
        enc.detEvento.dtEnc = rtl::Date();
        enc.detEvento.cUF = 33;
        enc.detEvento.cMun = 3304557;
        enc.detEvento.nProt = lido;
        try {
            EXPECT_TRUE(outro.EnviarEvento(numero));
        } catch (const std::exception& ex) {
            ADD_FAILURE() << ex.what();
        }
        EXPECT_NE(servidor.UltimoPedido("/ws/MDFeRecepcaoEvento").find("<nProt>" + nProt + "</nProt>"), std::string::npos);
        ASSERT_EQ(outro.EventoMDFe().Evento.Count(), 1);
        const auto& r = outro.EventoMDFe().Evento[0].RetInfEvento;
        EXPECT_EQ(r.cStat, 135);
        EXPECT_EQ(r.nProt, nProtEnc);
        EXPECT_EQ(t::Xmllint(pasta, r.XML, Schemas + "/procEventoMDFe_v3.00.xsd"), "") << r.XML;
    }
}

}  // namespace
}  // namespace autoridade_a_parte
}  // namespace quarv::mdfe
