// The MDF-e writer and reader over one fixture per modal: each written
// manifest is valid against the published schemas (the modal group against
// its own), reads back into a tree that writes the same bytes, and leaves a
// sample under test-output/mdfe.
#include "fiscal/mdfe/pmdfeMDFeW.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/DanosXml.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"

using namespace quarv;
using namespace quarv::mdfe;
using namespace quarv::mdfe::teste;

namespace {

const std::string PastaSchemasMDFe = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00/";

std::shared_ptr<const xml::TXmlSchema> SchemaMDFe(const std::string& nome) {
    return xml::TXmlSchema::Load(PastaSchemasMDFe + nome);
}

// One modal's case: montar fills an empty tree, schemaModal is the layout of that modal alone, and
// grupoModal is the element GrupoModalMDFe cuts out for it. The two names belong together, since
// the cut group is validated against that schema.
struct CasoMDFe {
    const char* nome;
    std::function<void(TMDFe&)> montar;
    const char* schemaModal;
    const char* grupoModal;
};

const CasoMDFe CasosMDFe[] = {
    {"rodoviario", Rodo, "mdfeModalRodoviario_v3.00.xsd", "rodo"},
    {"aereo", Aereo, "mdfeModalAereo_v3.00.xsd", "aereo"},
    {"aquaviario", Aquav, "mdfeModalAquaviario_v3.00.xsd", "aquav"},
    {"ferroviario", Ferrov, "mdfeModalFerroviario_v3.00.xsd", "ferrov"},
};

// The tree is not const because writing stores the key's parts back into it, so a second call on
// the same tree starts from those values. GerarXml's answer is dropped: the text comes back even
// when alerts were recorded, and a caller that cares about them passes alertas.
std::string EscreverMDFe(TMDFe& m, std::vector<std::string>* alertas = nullptr) {
    TMDFeW w(m);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    w.IdCSRT = 1;
    w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    w.GerarXml();
    if (alertas) *alertas = w.Gerador.ListaDeAlertas;
    return w.Gerador.ArquivoFormatoXML();
}

// Cuts the modal group out so that it can be validated as a document of its own. For rodo the
// closing tag adds 7 characters to the end, and the namespace goes in at position 5, right after
// the opening name. Inside the manifest the group inherits the namespace; alone it would have none
// and the schema would refuse it. An absent group gives an empty string.
std::string GrupoModalMDFe(const std::string& xml, const std::string& grupo) {
    const size_t a = xml.find("<" + grupo + ">");
    const size_t b = xml.find("</" + grupo + ">");
    if (a == std::string::npos || b == std::string::npos) return {};
    std::string g = xml.substr(a, b + grupo.size() + 3 - a);
    g.insert(grupo.size() + 1, " xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");
    return g;
}

// The texts around the first difference ("" when equal).
std::string Diferenca(const std::string& a, const std::string& b) {
    // i stops at the first unequal byte or at the end of the shorter text, so a text that is only
    // the beginning of the other still counts as different. The excerpt starts up to 80 bytes
    // earlier: a difference at 200 shows bytes 120 to 279 of both. ini never passes i, so neither
    // substr starts beyond its text.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return {};
    const size_t ini = i > 80 ? i - 80 : 0;
    return a.substr(ini, 160) + "\n  <>\n" + b.substr(ini, 160);
}

}  // namespace

TEST(MDFeW, EveryModalIsSchemaValidAndReadsBackToTheSameBytes) {
    for (const CasoMDFe& caso : CasosMDFe) {
        SCOPED_TRACE(caso.nome);
        TMDFe mdfe;
        caso.montar(mdfe);
        std::vector<std::string> alertas;
        const std::string xml = EscreverMDFe(mdfe, &alertas);
        for (const auto& a : alertas) ADD_FAILURE() << a;
        rtl::teste::GuardarAmostra("mdfe", std::string(caso.nome) + ".xml", xml);

        std::vector<std::string> erros;
        EXPECT_TRUE(SchemaMDFe("mdfe_v3.00.xsd")->Validate(xml, &erros)) << testing::PrintToString(erros) << "\n" << xml;
        const std::string modal = GrupoModalMDFe(xml, caso.grupoModal);
        ASSERT_FALSE(modal.empty());
        EXPECT_TRUE(SchemaMDFe(caso.schemaModal)->Validate(modal, &erros)) << testing::PrintToString(erros) << "\n" << modal;

        TMDFe lido;
        TMDFeR r(lido);
        ASSERT_TRUE(r.LerXml(xml));
        // Equal bytes also mean an equal access key: the fixture leaves ide.cMDF at 0, the first
        // writing fills it, and the reader has to bring that code back for this writing to build
        // the same key.
        EXPECT_EQ(Diferenca(EscreverMDFe(lido), xml), "");
        // The second reading goes into a tree already filled and written. If LerXml added to its
        // collections instead of starting anew, the next text would carry, for instance, two
        // loading municipalities.
        ASSERT_TRUE(r.LerXml(xml));
        EXPECT_EQ(Diferenca(EscreverMDFe(lido), xml), "");
    }
}

// Each modal the writer writes passes the check a received MDF-e goes
// through (its infModal held to the modal's own layout); and every field and
// group that modal's layout requires, taken out of it, is refused naming it
// (the fields from the generated tables, each one that the modal's own
// schema then refuses).
TEST(MDFeW, EveryModalPassesTheReceivedDocumentsCheckAndEachOfItsRequiredFieldsIsNamed) {
    for (const CasoMDFe& caso : CasosMDFe) {
        SCOPED_TRACE(caso.nome);
        TMDFe mdfe;
        caso.montar(mdfe);
        // The water modal's optional groups the fixture leaves out.
        if (!mdfe.aquav.irin.empty()) {
            // Only the Aquav fixture fills irin, which is how the loop recognises it. With these
            // groups present, their required fields too can be taken out below.
            mdfe.aquav.infTermDescarreg.New() = {"T2", "Terminal Rio"};
            mdfe.aquav.infEmbComb.New() = {"EMB2", "Balsa Um"};
            mdfe.aquav.infUnidTranspVazia.New() = {"REB1", tutRodoviarioReboque};
        }
        const std::string xml = EscreverMDFe(mdfe);
        EXPECT_NO_THROW(VerificarDocumentoRecebido(xml, DocumentoMDFe, false));
        const auto casos = xml::teste::SemCadaCampoObrigatorio(xml, xml::TLeiaute::MDFe300,
                                                               PastaSchemasMDFe + "mdfe_v3.00.xsd", "MDFe",
                                                               [](const std::string& x) { return x; });
        size_t doModal = 0;
        for (const auto& c : casos) {
            if (c.Caminho.find("/infModal/" + std::string(caso.grupoModal) + "/") == std::string::npos) continue;
            SCOPED_TRACE(c.Caminho);
            ++doModal;
            try {
                VerificarDocumentoRecebido(c.Texto, DocumentoMDFe, false);
                ADD_FAILURE() << "taken";
            } catch (const EREZoDFeException& e) {
                EXPECT_TRUE(xml::teste::Nomeia(e.Message(), c.Campo)) << e.Message();
            }
        }
        // Without this count, a path filter that matched nothing would let the test pass with no
        // field tried.
        EXPECT_GT(doModal, 0u);
    }
}

namespace {

bool ContemMDFe(const std::string& xml, const std::string& trecho) { return xml.find(trecho) != std::string::npos; }

}  // namespace

// Every modal's manifest damaged at random: the validator generated from the
// schema gives the library's verdict.
TEST(MDFeW, DamagedManifestsGetTheLibrarysVerdict) {
    std::vector<std::string> textos;
    for (const CasoMDFe& caso : CasosMDFe) {
        TMDFe mdfe;
        caso.montar(mdfe);
        textos.push_back(EscreverMDFe(mdfe));
        // The modal against its own schema.
        SCOPED_TRACE(caso.schemaModal);
        auto modal = SchemaMDFe(caso.schemaModal);
        // ConferirDanos sets one verdict against another, so without a generated validator there
        // is nothing to compare. An empty divergencia means the two agreed; the minimum of
        // recusados shows that the agreement did not come from accepting everything.
        ASSERT_TRUE(modal->TemValidadorGerado());
        const auto r = xml::teste::ConferirDanos(*modal, {GrupoModalMDFe(textos.back(), caso.grupoModal)}, 150, 6);
        EXPECT_EQ(r.divergencia, "");
        EXPECT_GT(r.recusados, 20);
    }
    auto schema = SchemaMDFe("mdfe_v3.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    const auto r = xml::teste::ConferirDanos(*schema, textos, 600, 5);
    EXPECT_EQ(r.divergencia, "");
    EXPECT_GT(r.recusados, 150);
}

TEST(MDFeW, Layout100WritesItsOwnGroupsAndReadsBack) {
    TMDFe m;
    Rodo(m);
    // The fixture fills only rodo.infANTT, the group of 3.00, so the fields rodo itself holds for
    // 1.00 are set here. The voucher number 55, against 123 in infANTT, shows which of the two was
    // written.
    m.infMDFe.versao = 1;
    m.rodo.RNTRC = "12345678";
    m.rodo.CIOT = "123456789012";
    auto& d = m.rodo.valePed.disp.New();
    d.CNPJForn = CNPJOutro;
    // An 11-digit CPF: layout 1.00 is expected to write it under CNPJPg all the same, while the
    // 3.00 fixture counts on CPFPg.
    d.CNPJPg = CPFMotorista;
    d.nCompra = "55";
    m.ide.tpTransp = ttETC;
    m.procMDFe.nProt = "958240000000001";
    m.procMDFe.chMDFe = "x";
    m.procMDFe.dhRecbto = rtl::EncodeDate(2024, 5, 1) + rtl::EncodeTime(10, 20, 30, 0);
    m.procMDFe.cStat = 100;
    // The ampersand and the angle brackets exercise the escaping on writing and the unescaping on
    // reading, both checked below.
    m.procMDFe.xMotivo = "Autorizado & <ok>";
    const std::string xml = EscreverMDFe(m);
    rtl::teste::GuardarAmostra("mdfe", "rodoviario-1.00.xml", xml);
    for (const std::string& p :
         {std::string("<dhEmi>2024-03-05T08:30:00</dhEmi>"), std::string("<infModal versaoModal=\"1.00\"><rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT><veicTracao>"),
          std::string("</veicReboque><valePed><disp><CNPJForn>33000167000101</CNPJForn><CNPJPg>11144477735</CNPJPg><nCompra>55</nCompra></disp></valePed></rodo>"),
          std::string("<dhRecbto>2024-05-01T10:20:30</dhRecbto>"), std::string("<xMotivo>Autorizado &amp; &lt;ok&gt;</xMotivo>"),
          std::string("<mdfeProc versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">")})
        EXPECT_TRUE(ContemMDFe(xml, p)) << p << "\n" << xml;
    // The tree has data for all of these except peri, so their absence comes from the layout and
    // not from empty fields.
    for (const char* a : {"<infANTT>", "<seg>", "<prodPred>", "<infRespTec>", "<tpTransp>", "<lacRodo>", "<peri>"})
        EXPECT_FALSE(ContemMDFe(xml, a)) << a;
    TMDFe lido;
    TMDFeR r(lido);
    ASSERT_TRUE(r.LerXml(xml));
    EXPECT_EQ(Diferenca(EscreverMDFe(lido), xml), "");
    EXPECT_EQ(lido.procMDFe.xMotivo, "Autorizado & <ok>");
}

TEST(MDFeW, WriterRules) {
    // presentes and ausentes are pieces of the written text. alerta works in two ways: a non-empty
    // text must occur in at least one alert, and an empty one demands that there be no alert at
    // all.
    struct Caso {
        const char* nome;
        std::function<void(TMDFe&)> alterar;
        std::vector<std::string> presentes;
        std::vector<std::string> ausentes;
        const char* alerta;
    };
    const Caso casos[] = {
        {"an issuer of its own cargo writes NF-e only", [](TMDFe& m) {
             // The CT-e the fixture put in the same municipality stays in the tree; the issuer
             // type alone must keep it out of the text.
             m.ide.tpEmit = emCargaPropria;
             m.infDoc.infMunDescarga[0].infNFe.New().chNFe = ChaveDoc(55, 9);
         }, {"<infNFe><chNFe>"}, {"<infCTe>"}, ""},
        {"a carrier's CT-e of an alphanumeric issuer keeps its letters", [](TMDFe& m) {
             // The key goes in with the CTe prefix an Id carries and is expected without it.
             m.infDoc.infMunDescarga[0].infCTe.New().chCTe = "CTe" + quarv::teste::ChaveAlfanumerica(57);
         }, {"<chCTe>" + quarv::teste::ChaveAlfanumerica(57) + "</chCTe>"}, {}, ""},
        {"an own cargo's NF-e of an alphanumeric issuer keeps its letters", [](TMDFe& m) {
             m.ide.tpEmit = emCargaPropria;
             m.infDoc.infMunDescarga[0].infNFe.New().chNFe = quarv::teste::ChaveAlfanumerica(55);
         }, {"<chNFe>" + quarv::teste::ChaveAlfanumerica(55) + "</chNFe>"}, {}, ""},
        {"51 loading municipalities", [](TMDFe& m) {
             // The fixture has one municipality, so fifty more make 51, one above the limit the
             // alert names.
             for (int k = 0; k < 50; ++k) {
                 auto& c = m.ide.infMunCarrega.New();
                 c.cMunCarrega = 3550308;
                 c.xMunCarrega = "Sao Paulo";
             }
         }, {}, {}, "Máximo 50"},
        {"four trailers", [](TMDFe& m) {
             // Two trailers come from the fixture, which alone raises no alert; two more make
             // four.
             for (int k = 0; k < 2; ++k) {
                 auto& b = m.rodo.veicReboque.New();
                 b.placa = "AAA0000";
                 b.tara = 1;
                 b.tpCar = tcrAberta;
             }
         }, {}, {}, "ID:#15/veicReboque"},
        {"instalment numbers and the PIX key alone", [](TMDFe&) {},
         {"<nParcela>001</nParcela>", "<infBanc><PIX>chave@pix.com.br</PIX></infBanc>", "<indAntecipaAdiant>1</indAntecipaAdiant>",
          "<infBanc><codBanco>001</codBanco><codAgencia>1234</codAgencia></infBanc>", "<indAltoDesemp>1</indAltoDesemp>"},
         {"<indCanalVerde>"}, ""},
        {"no technical responsible without a CNPJ", [](TMDFe& m) { m.infRespTec.CNPJ.clear(); }, {}, {"<infRespTec>"}, ""},
        {"an exempt issuer registration", [](TMDFe& m) { m.emit.IE = "ISENTO"; }, {"<IE/>", "<IE>ISENTO</IE>"}, {}, "Nenhum valor informado"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TMDFe m;
        Rodo(m);
        caso.alterar(m);
        std::vector<std::string> alertas;
        const std::string xml = EscreverMDFe(m, &alertas);
        for (const auto& p : caso.presentes) EXPECT_TRUE(ContemMDFe(xml, p)) << p;
        for (const auto& a : caso.ausentes) EXPECT_FALSE(ContemMDFe(xml, a)) << a;
        bool achou = !*caso.alerta;
        for (const auto& a : alertas) achou = achou || ContemMDFe(a, caso.alerta);
        EXPECT_TRUE(achou) << testing::PrintToString(alertas);
        if (!*caso.alerta) {
            EXPECT_TRUE(alertas.empty()) << testing::PrintToString(alertas);
        }
    }
    TMDFe m;
    Rodo(m);
    EscreverMDFe(m);
    // The 48 characters of Id are MDFe plus the 44 of the key. In the key the code follows 35
    // characters (state 2, year and month 4, CNPJ 14, model 2, series 3, number 9, emission type
    // 1), so in Id it starts at 4 + 35 = 39.
    EXPECT_NE(m.ide.cMDF, 0);
    EXPECT_EQ(m.infMDFe.Id.size(), 48u);
    EXPECT_EQ(PreencherZerosNumero(m.ide.cMDF, 8), m.infMDFe.Id.substr(39, 8));
}

TEST(MDFeR, ReadingRulesAndBadInput) {
    TMDFe modelo;
    Rodo(modelo);
    const std::string xml = EscreverMDFe(modelo);
    // The owner first and white space before the vehicle's own state: the
    // vehicle keeps its own UF, never the owner's.
    std::string texto = xml;
    const std::string uf = "<UF>SP</UF></veicTracao>";
    // When the text is absent, find gives npos and replace throws, so an edit that no longer
    // matches fails the test instead of passing unnoticed. This edit comes before the renaming
    // below because the searched text includes the closing tag.
    texto.replace(texto.find(uf), uf.size(), "</veicTracao>");
    texto.replace(texto.find("<prop>"), 6, "<UF>SP</UF>\n  <prop>");
    texto.replace(texto.find("veicTracao>"), 11, "veicPrincipal>");
    texto.replace(texto.find("</veicTracao>"), 13, "</veicPrincipal>");
    // Three zeros go in front of the code and its first three digits are then dropped, so it keeps
    // eight: 12345678 becomes 00045678. The key in Id stays as it was, and the reading is still
    // expected to succeed.
    texto.replace(texto.find("<cMDF>"), 6, "<cMDF>000");
    texto.erase(texto.find("<cMDF>000") + 9, 3);
    TMDFe m;
    TMDFeR r(m);
    ASSERT_TRUE(r.LerXml(texto));
    EXPECT_EQ(m.rodo.veicTracao.UF, "SP");
    EXPECT_EQ(m.rodo.veicTracao.prop.UF, "RJ");
    EXPECT_EQ(m.rodo.veicTracao.placa, "ABC1D23");
    EXPECT_EQ(m.infMDFe.versao, 3);
    EXPECT_EQ(m.rodo.veicReboque.Count(), 2);
    EXPECT_EQ(m.rodo.veicReboque[1].UF, "MG");
    // 4.5 is the transport unit's own share; the load unit nested in it has 2.5, which must not
    // take its place.
    EXPECT_DOUBLE_EQ(m.infDoc.infMunDescarga[0].infCTe[0].infUnidTransp[0].qtdRat, 4.5);
    EXPECT_EQ(m.rodo.infANTT.infPag[1].infPrazo.Count(), 2);
    // The fixture sets codBanco beside the PIX key, but only the key was written, so nothing comes
    // back.
    EXPECT_EQ(m.rodo.infANTT.infPag[0].infBanc.codBanco, "");

    // Each call reads into a tree of its own and gives the exception's text, or an empty string
    // when none was raised, so a text wrongly accepted fails the comparisons below.
    auto erro = [](const std::string& t) {
        TMDFe x;
        try {
            TMDFeR(x).LerXml(t);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string semId = xml;
    semId.replace(semId.find(" Id=\"MDFe"), 49, "");
    EXPECT_EQ(erro(semId), "Não encontrei o atributo: Id");
    // The load's totals read alone, with no check before: an absent or
    // negative one is refused by name, never read as 0.
    const auto sem = [&](const char* campo) { return ::xml::teste::SemElemento(xml, campo); };
    std::string negativa = xml;
    negativa.insert(negativa.find("<vCarga>") + 8, "-");
    EXPECT_EQ(erro(sem("tot")), "Grupo obrigatório ausente: tot (em infMDFe)");
    EXPECT_EQ(erro(sem("vCarga")), "Campo obrigatório ausente: vCarga (em tot)");
    EXPECT_EQ(erro(sem("qCarga")), "Campo obrigatório ausente: qCarga (em tot)");
    EXPECT_TRUE(erro(negativa).starts_with("Valor inválido em vCarga: '-")) << erro(negativa);
    std::string semVersao = xml;
    semVersao.replace(semVersao.find("<infMDFe versao=\"3.00\""), 22, "<infMDFe versao=\"abc\"");
    EXPECT_EQ(erro(semVersao), "Não encontrei o atributo: versao");
    // A comma is no decimal mark of the layout: no version is read from it.
    semVersao = xml;
    semVersao.replace(semVersao.find("<infMDFe versao=\"3.00\""), 22, "<infMDFe versao=\"3,00\"");
    EXPECT_EQ(erro(semVersao), "Não encontrei o atributo: versao");
    std::string semCodigo = xml;
    const size_t c = semCodigo.find("<cMDF>");
    // The 21 characters are the opening tag's 6, the code's 8 digits and the closing tag's 7,
    // which leaves an empty element.
    semCodigo.replace(c, 21, "<cMDF></cMDF>");
    EXPECT_FALSE(erro(semCodigo).empty());
}
