/*
 * Checks the built-in table of NF-e and NFC-e service addresses through the same lookup the
 * requests use, without contacting any address. The fixture registers the table, selects it by
 * resource name and points the program folder to an empty temporary one, so the answers come from
 * the table itself. A few addresses are compared in full, and a wide sweep then checks that the
 * services resolve for each state, model and environment. The last parts compare the table with
 * its generator's output and the national event addresses.
 */
#include "fiscal/nfe/NFeServicos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fiscal/dfe/REZoDFe.h"
#include "platform/rtl/Files.h"

using namespace quarv;

namespace {

// Lookups through the built-in table, as the NF-e component makes them. No
// address is contacted.
class NFeServicosTest : public ::testing::Test {
protected:
    // Google Test builds the fixture's members before this runs, so dfe already exists here. The
    // folder, the registration and the resource name therefore have to be in place before the
    // first lookup, not before dfe is created.
    void SetUp() override {
        pasta = rtl::IncludeTrailingPathDelimiter(rtl::CreateTempDir({}, "nfe_servicos"));
        setenv("QUARV_PROGRAM_DIR", pasta.c_str(), 1);   // no services file beside the program
        RegistrarServicosNFe();
        dfe.Configuracoes().WebServices().ResourceName = std::string(RecursoServicosNFe);
    }
    void TearDown() override { rtl::DeleteTree(pasta); }

    // versao goes in as the version asked for and comes back as the version found. The namespace
    // and SOAP action are dropped; a test that needs them calls the lookup directly.
    std::string Url(std::string_view modelo, std::string_view uf, TpcnTipoAmbiente amb,
                    std::string_view servico, double& versao) {
        std::string url, ns, soap;
        dfe.LerServicoDeParams(modelo, uf, amb, servico, versao, url, ns, soap);
        return url;
    }

    std::string pasta;
    TREZoDFe dfe;
};

TEST_F(NFeServicosTest, KnownAddressesResolve) {
    struct Caso {
        const char *modelo, *uf;
        TpcnTipoAmbiente amb;
        const char* servico;
        // The version asked for and the one the table should answer with; they differ where the
        // table holds just an older version.
        double pedida, achada;
        const char* url;
    };
    const Caso casos[] = {
        {"NFe", "SP", taProducao, "NfeAutorizacao", 4.00, 4.00,
         "https://nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx"},
        {"NFe", "RS", taHomologacao, "NfeStatusServico", 4.00, 4.00,
         "https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
        // A state authorised by SVRS, and MA by SVAN.
        {"NFe", "PB", taProducao, "NfeAutorizacao", 4.00, 4.00,
         "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        {"NFe", "MA", taProducao, "NfeStatusServico", 4.00, 4.00,
         "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
        // Events are of version 1.00: the highest not above the one asked.
        {"NFe", "SP", taProducao, "RecepcaoEvento", 4.00, 1.00,
         "https://nfe.fazenda.sp.gov.br/ws/nferecepcaoevento4.asmx"},
        {"NFe", "SVC-AN", taProducao, "NfeAutorizacao", 4.00, 4.00,
         "https://www.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx"},
        {"NFe", "AN", taProducao, "NFeDistribuicaoDFe", 1.01, 1.01,
         "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"},
        // NFC-e: own services, and a state sent to SVRS that keeps its QR-code page.
        {"NFCe", "SP", taHomologacao, "NfeAutorizacao", 4.00, 4.00,
         "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeAutorizacao4.asmx"},
        {"NFCe", "AC", taProducao, "NfeAutorizacao", 4.00, 4.00,
         "https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        {"NFCe", "AC", taProducao, "URL-QRCode", 2.00, 2.00,
         "http://www.sefaznet.ac.gov.br/nfce/qrcode"},
    };
    for (const Caso& c : casos) {
        // Names the row in any failure message, since all rows share the same checks.
        SCOPED_TRACE(std::string(c.modelo) + " " + c.uf + " " + c.servico);
        // A copy, because the lookup overwrites it with the version found.
        double versao = c.pedida;
        EXPECT_EQ(Url(c.modelo, c.uf, c.amb, c.servico, versao), c.url);
        EXPECT_DOUBLE_EQ(versao, c.achada);
    }
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taProducao, "URL-ConsultaNFCe", 0),
              "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");
}

// Every lookup the requests make (status, authorisation and its receipt, protocol
// query, disablement, events), for every state, both models and environments; the
// shared authorities' own services; the taxpayer query where a state offers it.
TEST_F(NFeServicosTest, EveryLookupOfTheRequestsResolves) {
    const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                         "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    struct Pedido {
        const char* servico;
        double pedida, achada;
    };
    // The six services asked of each state. Events are requested as 4.00 and found as 1.00, the
    // others are found as requested.
    const Pedido doEstado[] = {{"NfeStatusServico", 4.00, 4.00},     {"NfeAutorizacao", 4.00, 4.00},
                               {"NfeRetAutorizacao", 4.00, 4.00},    {"NfeConsultaProtocolo", 4.00, 4.00},
                               {"NfeInutilizacao", 4.00, 4.00},      {"RecepcaoEvento", 4.00, 1.00}};
    // Failures don't stop the sweep, so one run lists all the entries that are missing.
    auto resolve = [&](const char* modelo, const char* uf, TpcnTipoAmbiente amb, const Pedido& p) {
        SCOPED_TRACE(std::string(modelo) + " " + uf + " " + (amb == taProducao ? "P " : "H ") + p.servico);
        double versao = p.pedida;
        std::string url;
        // If the lookup throws, url stays empty and the prefix check below fails as well.
        EXPECT_NO_THROW(url = Url(modelo, uf, amb, p.servico, versao));
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_DOUBLE_EQ(versao, p.achada);
    };
    for (TpcnTipoAmbiente amb : {taProducao, taHomologacao}) {
        // 27 states, 6 services and 2 models make 324 lookups in each environment.
        for (const char* modelo : {"NFe", "NFCe"})
            for (const char* uf : ufs)
                for (const Pedido& p : doEstado) resolve(modelo, uf, amb, p);
        // The contingency authorities are checked for NF-e alone.
        for (const char* svc : {"SVC-AN", "SVC-RS"})
            for (const Pedido& p : doEstado) resolve("NFe", svc, amb, p);
        // The national environment has event entries for both versions, so 4.00 is answered with
        // 4.00 here and not with 1.00 as for the states.
        for (const Pedido& p : {Pedido{"RecepcaoEvento", 4.00, 4.00}, Pedido{"RecepcaoEvento", 1.00, 1.00},
                                Pedido{"NFeDistribuicaoDFe", 1.01, 1.01}, Pedido{"RecepcaoEPEC", 4.00, 4.00}})
            resolve("NFe", "AN", amb, p);
        // The version found depends on the environment: 1.00 in production, 4.00 in homologation.
        resolve("NFCe", "SP", amb, {"EventoEPEC", 4.00, amb == taProducao ? 1.00 : 4.00});
        for (const char* uf : {"AM", "GO"}) resolve("NFCe", uf, amb, {"AdministrarCSCNFCe", 1.00, 1.00});
        // The taxpayer query: every state but AM and MA, whose authorities offer none.
        for (const char* uf : ufs) {
            // A std::string, so that == below compares the letters and not the pointers.
            const std::string e(uf);
            if (e == "AM" || e == "MA") {
                double versao = 4.00;
                EXPECT_THROW(Url("NFe", uf, amb, "NfeConsultaCadastro", versao), EREZoDFeException) << uf;
            } else {
                // The query is asked as 4.00 and answered with 2.00, the highest version not above
                // it.
                resolve("NFe", uf, amb, {"NfeConsultaCadastro", 4.00, 2.00});
            }
        }
    }
}

TEST_F(NFeServicosTest, BahiaNamesItsOwnSoapActions) {
    // Shared by both lookups. The service is found as 4.00, so the second call asks for the same
    // version as the first.
    double versao = 4.00;
    std::string url, ns, soap;
    dfe.LerServicoDeParams("NFe", "BA", taProducao, "NfeStatusServico", versao, url, ns, soap);
    EXPECT_EQ(soap, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    dfe.LerServicoDeParams("NFe", "SP", taProducao, "NfeStatusServico", versao, url, ns, soap);
    EXPECT_EQ(soap, "");   // the request's defaults apply
}

// The committed table is exactly what the generator writes from the published data.
TEST(NFeServicosTabela, GeneratorReproducesTheCommittedTable) {
    const std::string fonte = std::string(QUARV_DATA_DIR) + "/referencia/sefaz";
    // Skips when any of the three source files is absent, as the generator can't be run without
    // them.
    for (const char* arquivo : {"wsnfe_4.00_mod55.xml", "wsnfe_4.00_mod65.xml", "uri_consulta_nfce.json"})
        if (!rtl::FileExists(fonte + "/" + arquivo))
            GTEST_SKIP() << "the published service addresses (" << fonte << "/" << arquivo
                         << ") are not in this checkout: the committed table is not compared with them";
    // A fresh folder, so the file read below can only come from this run.
    const std::string saida = rtl::IncludeTrailingPathDelimiter(rtl::CreateTempDir({}, "nfe_gerar")) + "t.ini";
    // The paths are quoted because they may contain blanks.
    const std::string cmd = std::string("python3 \"") + QUARV_SOURCE_DIR +
                            "/fiscal/nfe/tools/gerar_servicos_nfe.py\" \"" + fonte + "\" \"" + saida + "\"";
    // Stops here if the generator fails, before its output is read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Compares byte for byte, so the order of entries and the line ends count too.
    EXPECT_EQ(rtl::ReadFileBytes(saida), std::string(TextoServicosNFe()));
    rtl::DeleteTree(rtl::ExtractFilePath(saida));
}

}  // namespace

namespace {

// Every event of layout 4.00 sent to the national environment (the recipient
// manifestations among them) reaches its event reception, not the EPEC one.
TEST_F(NFeServicosTest, NationalEventsOfLayout400ReachTheEventReception) {
    for (TpcnTipoAmbiente amb : {taProducao, taHomologacao}) {
        double versao = 4.0;
        const std::string url = Url("NFe", "AN", amb, "RecepcaoEvento", versao);
        EXPECT_NE(url.find("/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx"), std::string::npos) << url;
        // A separate variable, because the first lookup may have changed versao.
        double v2 = 4.0;
        EXPECT_NE(Url("NFe", "AN", amb, "RecepcaoEPEC", v2).find("/RecepcaoEvento/RecepcaoEvento.asmx"),
                  std::string::npos);
    }
}

}  // namespace
