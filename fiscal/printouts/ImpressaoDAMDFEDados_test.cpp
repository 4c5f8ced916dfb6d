// The DAMDFE print set-up module over stored manifests: protocols by
// situation, PDF files and the driver event from the XML repository.
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBQuery.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

using report::teste::TextosDasPaginas;

// Each test starts with empty manifest and XML tables, and with the printout's settings pointing
// at the report models in the source tree and at a temporary PDF folder. Print jobs are collected
// in spooler.jobs, where the tests count them.
class ImpressaoDAMDFETeste : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseCadastro();
    report::teste::TSpoolerTeste spooler;
    std::string pdf = rtl::CreateTempDir({}, "quarv-damdfe-pdf");
    // Filled by xmlManifesto and read by gravar, so the XML has to be built before a row is
    // stored; otherwise the row gets an empty key.
    std::string chave;

    void SetUp() override {
        ui::UiTest::SetUp();
        // Has to come before the deletes below, which would fail if REPOSITORIO_XML did not exist.
        Executar(bd, {"execute procedure SP_CRIAR_TABELA_AUSENTE 'REPOSITORIO_XML', 'create table REPOSITORIO_XML "
                      "(ID integer not null primary key, NOME_ARQUIVO varchar(260), TIPO_ARMAZENAMENTO integer, "
                      "TIPO_SCHEMA integer, ARQUIVO_XML blob sub_type text, CRC char(15))'"});
        // Stored before a test builds its TImpressaoDAMDFE, which takes its folder and models from
        // these settings. Matching on NOME overwrites the row left by an earlier test instead of
        // adding a second one.
        Executar(bd, {"delete from MANIFESTO", "delete from REPOSITORIO_XML",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('mdfe.arquivos.pathpdf', 4, '" + pdf + "', '') matching (NOME)",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('mdfe.damdfe.path_arquivo', 4, '" + modelo("DAMDFe.fr3") + "', '') matching (NOME)",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('mdfe.damdfe.path_evento', 4, '" + modelo("EVENTO_MDFe.fr3") + "', '') matching (NOME)"});
        TREZoMDFeDAMDFEFR::Spooler = &spooler;
    }
    void TearDown() override {
        // The pointer is static and refers to a member of this fixture, so it must be cleared
        // before the fixture is destroyed.
        TREZoMDFeDAMDFEFR::Spooler = nullptr;
        rtl::DeleteTree(pdf);
        ui::UiTest::TearDown();
    }
    static std::string modelo(const char* nome) {
        return std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/" + nome;
    }

    // The XML of the road test manifest, with its key.
    std::string xmlManifesto() {
        mdfe::TMDFe m;
        mdfe::teste::Rodo(m);
        mdfe::TMDFeW w(m);
        w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        w.GerarXml();
        // The Id attribute carries a letter prefix before the access key; keeping the digits
        // leaves the bare key that MDFE_CHAVE holds.
        chave = rtl::SomenteNumeros(m.infMDFe.Id);
        return w.Gerador.ArquivoFormatoXML();
    }

    // The id also serves as the manifest number, and the authorisation time is fixed at 2024-03-05
    // 08:31:02, which the print test looks for as "05/03/2024 08:31:02". The insert is committed
    // so that a read in another transaction can see the row.
    void gravar(int id, const std::string& xml, int situacao, const std::string& protocolo,
                const std::string& cancelamento = {}) {
        db::TIBQuery q;
        q.SetDatabase(&bd);
        db::TIBTransaction tr(&bd);
        q.SetTransaction(&tr);
        tr.StartTransaction();
        q.SQL().SetText(
            "insert into MANIFESTO (ID, MODELO, SERIE, NUMERO, SITUACAO, MDFE_PROTOCOLO_AUTORIZACAO, "
            "MDFE_DATAHORA_AUTORIZACAO, MDFE_PROTOCOLO_CANCELAMENTO, MDFE_CHAVE, MDFE_XML) values (:ID, '58', 1, :ID, "
            ":SITUACAO, :PROT, '2024-03-05 08:31:02', :CANC, :CHAVE, :XML)");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("SITUACAO")->SetAsInteger(situacao);
        q.ParamByName("PROT")->SetAsString(protocolo);
        q.ParamByName("CANC")->SetAsString(cancelamento);
        q.ParamByName("CHAVE")->SetAsString(chave);
        q.ParamByName("XML")->SetAsString(xml);
        q.ExecSQL();
        tr.Commit();
    }
};

}  // namespace

// Situation 0 must print the authorisation protocol with its time, and situation 1 the
// cancellation protocol with the word CANCELADO. Both rows hold the same XML, so the difference
// can only come from the table's columns.
TEST_F(ImpressaoDAMDFETeste, PrintsByTheSituationOfTheStoredManifest) {
    const std::string xml = xmlManifesto();
    gravar(1, xml, 0, "935240000000111");
    gravar(2, xml, 1, "935240000000111", "935240000000222");
    TImpressaoDAMDFE m(&bd);
    EXPECT_EQ(m.MDFe.DAMDFE(), &m.DAMDFe_FR);

    EXPECT_TRUE(m.Imprimir(1, false));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    std::string t = TextosDasPaginas(m.DAMDFe_FR.Paginas());
    EXPECT_NE(t.find("935240000000111 - 05/03/2024 08:31:02"), std::string::npos) << t;
    EXPECT_NE(t.find(FormatarChaveAcesso(chave)), std::string::npos);
    EXPECT_EQ(t.find("CANCELADO"), std::string::npos);

    EXPECT_TRUE(m.Imprimir(2, false));
    t = TextosDasPaginas(m.DAMDFe_FR.Paginas());
    EXPECT_NE(t.find("CANCELADO"), std::string::npos);
    EXPECT_NE(t.find("935240000000222"), std::string::npos);

    // A manifest without stored XML prints nothing, quietly.
    Executar(bd, {"insert into MANIFESTO (ID, MODELO, SERIE, NUMERO, SITUACAO) values (3, '58', 1, 3, 0)"});
    EXPECT_FALSE(m.Imprimir(3, false));
    // Still two jobs, one for each of the manifests printed above; the third call added none.
    EXPECT_EQ(spooler.jobs.size(), 2u);
}

TEST_F(ImpressaoDAMDFETeste, PdfOfAnXmlAndTheDriverEventFromTheRepository) {
    const std::string xml = xmlManifesto();
    TImpressaoDAMDFE m(&bd);
    const std::string destino = pastas.raiz + "/pdfs";
    m.GerarPDF(xml, 0, "935240000000333", "", rtl::EncodeDateTime(2024, 3, 5, 9, 0, 0, 0), destino);
    ASSERT_TRUE(rtl::FileExists(destino + "/" + chave + "-mdfe.pdf"));
    EXPECT_NE(TextosDasPaginas(m.DAMDFe_FR.Paginas()).find("935240000000333 - 05/03/2024 09:00:00"),
              std::string::npos);
    // The PDF went to destino, yet the configured folder is back, with the trailing slash that the
    // stored setting lacks.
    EXPECT_EQ(m.DAMDFe_FR.PathPDF(), pdf + "/");   // the folder restored
    EXPECT_TRUE(m.DAMDFe_FR.MostraStatus);

    mdfe::TEventoMDFe ev;
    auto& i = ev.Evento.New().InfEvento;
    i.chMDFe = chave;
    i.CNPJ = mdfe::teste::CNPJTransp;
    i.tpEvento = teInclusaoCondutor;
    // The same sequence as SEQUENCIAL_EVENTO in the driver row below; asking for 2 finds no row,
    // asking for 1 finds this event.
    i.nSeqEvento = 1;
    i.dhEvento = rtl::EncodeDateTime(2024, 3, 5, 12, 0, 0, 0);
    i.detEvento.xNome = "Segundo Motorista";
    i.detEvento.CPF = mdfe::teste::CPFMotorista;
    ev.GerarXml();
    gravar(7, xml, 0, "935240000000333");
    // REPOSITORIO_ID 70 is the link to the event's XML, stored below under that ID.
    Executar(bd, {"insert into MANIFESTO_MOTORISTAS (ID, CPF, NOME, SEQUENCIAL_EVENTO, REPOSITORIO_ID) "
                  "values (7, '" + std::string(mdfe::teste::CPFMotorista) + "', 'Segundo Motorista', 1, 70)"});
    db::TIBQuery q;
    q.SetDatabase(&bd);
    db::TIBTransaction tr(&bd);
    q.SetTransaction(&tr);
    tr.StartTransaction();
    q.SQL().SetText("insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (70, 0, :XML)");
    q.ParamByName("XML")->SetAsString(ev.XmlEnvio);
    q.ExecSQL();
    tr.Commit();
    m.ImprimirEventoInclusaoCondutor(7, 2);   // no such event: nothing
    // Checked before the real event is shown, so it also proves that GerarPDF queued no print job.
    EXPECT_TRUE(spooler.jobs.empty());
    m.DAMDFe_FR.MostraPreview = false;
    // An empty function stands in for the preview window, so the test does not wait for a user.
    // The hook is static and must be reset before other tests run.
    TREZoMDFeDAMDFEFR::MostrarPreview = [&](report::TFormVisualizaRelatorio&) {};
    m.ImprimirEventoInclusaoCondutor(7, 1);
    TREZoMDFeDAMDFEFR::MostrarPreview = nullptr;
    const std::string t = TextosDasPaginas(m.DAMDFe_FR.Paginas());
    EXPECT_NE(t.find("Segundo Motorista"), std::string::npos) << t;
    EXPECT_NE(t.find("111.444.777-35"), std::string::npos);
}
