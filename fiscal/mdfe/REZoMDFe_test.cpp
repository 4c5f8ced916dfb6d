// The MDF-e component without an authority: the built-in services table,
// the QR code, the event writer and reader, the document list and the
// printout link.
#include "fiscal/mdfe/REZoMDFe.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/REZoMDFeDAMDFeClass.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Schema.h"

using namespace quarv;
using namespace quarv::mdfe;
namespace fx = quarv::mdfe::teste;

namespace {

// Built from the data directory the build defines, so the tests do not depend on the working
// directory they run in.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00";

// Every state resolves through "Usar" to the national authoriser; a version
// between the two published ones takes the lower.
TEST(MDFeServicosEmbutidos, EveryStateReachesTheAuthoriser) {
    const char* ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                         "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RS", "RR", "SC", "SE", "SP", "TO"};
    // The 27 state codes in the two environments give 54 lookups. The state goes into each failure
    // message because the expected address is the same for all of them.
    for (const char* uf : ufs)
        for (TpcnTipoAmbiente amb : {taProducao, taHomologacao}) {
            // A new component for each pair, so no setting or table read for one state can serve
            // the next.
            TREZoMDFe m;
            m.Configuracoes().Arquivos().SetPathSchemas(Schemas);
            m.Configuracoes().WebServices().SetUF(uf);
            m.Configuracoes().WebServices().Ambiente = amb;
            // Both outputs start at values the expectations below reject, so a call that left them
            // untouched would fail.
            double versao = 0;
            std::string url;
            m.LerServicoDeParams(svRecepcaoSinc, versao, url);
            EXPECT_EQ(url, std::string(amb == taProducao ? "https://mdfe.svrs.rs.gov.br"
                                                         : "https://mdfe-homologacao.svrs.rs.gov.br") +
                               "/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx")
                << uf;
            EXPECT_EQ(versao, 3.0);
        }
    TREZoMDFe m;
    m.Configuracoes().Arquivos().SetPathSchemas(Schemas);
    // Here the version is an input as well: 2 is asked for, and the call overwrites it with the
    // version it settled on.
    double versao = 2;
    std::string url;
    // The qualified name reaches the base class's overload, which takes document, state,
    // environment and service as text instead of reading them from the configuration.
    m.TREZoDFe::LerServicoDeParams("MDFe", "SP", taHomologacao, "MDFeStatusServico", versao, url);
    EXPECT_NE(url.find("/ws/mdfestatusservico/"), std::string::npos);
    EXPECT_EQ(versao, 1.0);   // between the published versions: the lower
    // The QR code: the portal, the key and the environment.
    const std::string chave = MontarChaveAcesso(35, rtl::EncodeDate(2024, 3, 5), fx::CNPJTransp, 1, 9, 1, 12345678, 58);
    // The identifier goes in with its "MDFe" prefix, and the expected address holds the bare key.
    // tpAmb=2 is the code of taHomologacao.
    EXPECT_EQ(m.GetURLQRCode(35, taHomologacao, "MDFe" + chave, teNormal),
              "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + chave + "&tpAmb=2");
    // An infModal with no transport group inside names no modal, so the result is schErro. The
    // file name asked for next is then made of that schema's name, "Erro", and the version 3
    // written as "3.00".
    EXPECT_EQ(m.IdentificaSchemaModal("<MDFe><infModal versaoModal=\"3.00\"></infModal></MDFe>"), schErro);
    EXPECT_EQ(m.GerarNomeArqSchemaModal("<MDFe/>", 3), Schemas + "/Erro_v3.00.xsd");
}

// The key shared by the event tests: state 35, March 2024, the test carrier's CNPJ, series 1 and,
// as the last argument, model 58 of the MDF-e.
std::string Chave() {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 3, 5), fx::CNPJTransp, 1, 9, 1, 12345678, 58);
}

// The event writer: identifier, date form, author and each group's rules; the
// detail of every group is valid against its own schema and reads back.
TEST(MDFeEventos, WriterRulesAndEveryGroupValid) {
    // One row of the table. preencher fills just the group's own detail, since the loop sets the
    // fields common to all events. contem lists texts the written XML must hold, and naoContem
    // texts it must not.
    struct Caso {
        const char* nome;
        TpcnTpEvento tipo;
        const char* grupo;
        const char* schema;
        std::function<void(TDetEvento&)> preencher;
        std::vector<std::string> contem, naoContem;
    };
    // The payments are those fx::Rodo puts in a road manifest, so the event is tried with the
    // manifest's own payment data. The trip figures 1 and 12 are short on purpose, to show the
    // padding to 00001 and 00012.
    auto pagamento = [](TDetEvento& d) {
        d.nProt = "941000000000001";
        d.infViagens.qtdViagens = 1;
        d.infViagens.nroViagem = 12;
        TMDFe m;
        fx::Rodo(m);
        for (int i = 0; i < m.rodo.infANTT.infPag.Count(); ++i) CopiarInfPag(m.rodo.infANTT.infPag[i], d.infPag.New());
    };
    const Caso casos[] = {
        {"cancelamento", teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd",
         [](TDetEvento& d) {
             d.nProt = "941000000000001";
             d.xJust = "Viagem nao realizada";
         },
         {"<descEvento>Cancelamento</descEvento>"}, {}},
        {"encerramento", teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd",
         [](TDetEvento& d) {
             d.nProt = "941000000000001";
             d.dtEnc = rtl::EncodeDate(2024, 3, 6);
             // The closing place may lie in another state than the issuer's: the key is of state
             // 35, while this municipality's code begins with 33, the state given beside it.
             d.cUF = 33;
             d.cMun = 3304557;
         },
         {"<dtEnc>2024-03-06</dtEnc>"}, {"indEncPorTerceiro"}},
        {"encerramento por terceiro", teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd",
         [](TDetEvento& d) {
             d.nProt = "941000000000001";
             d.dtEnc = rtl::EncodeDate(2024, 3, 6);
             d.cUF = 33;
             d.cMun = 3304557;
             // The one difference from the row before, where the field keeps its default and the
             // tag must not be written at all.
             d.indEncPorTerceiro = isnSim;
         },
         {"<indEncPorTerceiro>1</indEncPorTerceiro>"}, {}},
        {"condutor", teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd",
         [](TDetEvento& d) {
             d.xNome = "Motorista";
             d.CPF = fx::CPFMotorista;
         },
         {"<condutor><xNome>Motorista</xNome>"}, {}},
        {"pagamento", tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd", pagamento,
         // Five digits; the PIX key alone; instalments only by instalments, numbered in three digits.
         {"<qtdViagens>00001</qtdViagens><nroViagem>00012</nroViagem>", "<infBanc><PIX>chave@pix.com.br</PIX></infBanc>",
          "<nParcela>002</nParcela>", "<codBanco>001</codBanco><codAgencia>1234</codAgencia>"},
         {"indAltoDesemp"}},
    };
    for (const Caso& c : casos) {
        // Names the row in every failure of this pass, as the checks below are the same for all
        // rows.
        SCOPED_TRACE(c.nome);
        TEventoMDFe e;
        e.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        TInfEvento& ev = e.Evento.New().InfEvento;
        ev.chMDFe = Chave();
        ev.tpEvento = c.tipo;
        ev.nSeqEvento = 1;
        // A date-time is a number with the days in its whole part and the time of day in its
        // fraction, so the two are simply added. It holds no zone; the offset expected below is
        // added by the writer.
        ev.dhEvento = rtl::EncodeDate(2024, 5, 10) + rtl::EncodeTime(14, 30, 0, 0);
        c.preencher(ev.detEvento);
        ASSERT_TRUE(e.GerarXml());
        // GerarXml fills the Id, so it can be read only after it. It is "ID", the six digits of
        // the type, the 44 characters of the key and the sequence in two digits, 54 characters in
        // all.
        EXPECT_EQ(ev.Id, "ID" + ev.TipoEvento() + Chave() + "01");
        EXPECT_NE(e.XmlEnvio.find("<dhEvento>2024-05-10T14:30:00-03:00</dhEvento>"), std::string::npos) << e.XmlEnvio;
        // No row sets an author: the CNPJ written is the one inside the key.
        EXPECT_NE(e.XmlEnvio.find("<CNPJ>" + std::string(fx::CNPJTransp) + "</CNPJ>"), std::string::npos);
        for (const auto& t : c.contem) EXPECT_NE(e.XmlEnvio.find(t), std::string::npos) << t << "\n" << e.XmlEnvio;
        for (const auto& t : c.naoContem) EXPECT_EQ(e.XmlEnvio.find(t), std::string::npos) << t;
        const std::string abre = "<" + std::string(c.grupo) + ">";
        const size_t a = e.XmlEnvio.find(abre);
        const size_t b = e.XmlEnvio.find("</" + std::string(c.grupo) + ">");
        ASSERT_NE(a, std::string::npos);
        // The closing tag is one character longer than the opening one because of its slash, hence
        // the + 1. For evEncMDFe the tags take 11 and 12 characters.
        std::string grupo = e.XmlEnvio.substr(a, b + abre.size() + 1 - a);
        // Cut out of the event, the group loses the namespace it inherited, and the schema would
        // not know its elements. The declaration goes in just before the ">" of the opening tag,
        // at position 10 for "<evEncMDFe>".
        grupo.insert(abre.size() - 1, " xmlns=\"" + std::string(NAME_SPACE_MDFE) + "\"");
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(grupo, Schemas + "/" + c.schema, erros)) << erros << "\n" << grupo;
        // Read back and written again: the same text.
        TEventoMDFe lido;
        lido.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        ASSERT_TRUE(lido.LerXMLFromString(e.XmlEnvio));
        // The version changes the text written, for instance whether the date has an offset, so
        // both writers must hold the same one for the comparison to mean anything.
        lido.Versao = e.Versao;
        lido.GerarXml();
        EXPECT_EQ(lido.XmlEnvio, e.XmlEnvio);
    }
}

TEST(MDFeEventos, IdentifierAuthorAndLimits) {
    TEventoMDFe e;
    TInfEvento& ev = e.Evento.New().InfEvento;
    // Series 920: the author is the CPF the key carries.
    const std::string chave = MontarChaveAcesso(41, rtl::EncodeDate(2024, 3, 5), "00011144477735", 920, 9, 1, 1234, 58);
    ev.chMDFe = chave;
    ev.tpEvento = teInclusaoDFe;
    // A sequence of three digits is not cut to two, so the Id grows from 54 to 55 characters.
    ev.nSeqEvento = 100;
    // One document more than the 990 allowed. Each has its own number, so no key is repeated.
    for (int i = 0; i < 991; ++i) ev.detEvento.infDoc.New().chNFe = fx::ChaveDoc(55, i + 1);
    e.Versao = "1.00";
    e.GerarXml();
    EXPECT_EQ(ev.Id.size(), 55u);
    // The key's author field has 14 positions. The CPF fills the last eleven, and the three zeros
    // in front must go: 00011144477735 becomes 11144477735.
    EXPECT_NE(e.XmlEnvio.find("<CPF>11144477735</CPF>"), std::string::npos);
    // The receiving body was not set either; 41 is the state at the start of the key.
    EXPECT_NE(e.XmlEnvio.find("<cOrgao>41</cOrgao>"), std::string::npos);
    EXPECT_EQ(e.XmlEnvio.find("-03:00</dhEvento>"), std::string::npos);   // no offset below 3.00
    int alertas990 = 0;
    // Each comparison adds 0 or 1, so the sum counts the alerts about this limit and leaves aside
    // those raised by the fields this event does not fill.
    for (const auto& a : e.Gerador.ListaDeAlertas) alertas990 += a.find("Máximo 990") != std::string::npos;
    EXPECT_EQ(alertas990, 1);
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teInclusaoDFe), "INCLUSAO DF-e");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teNaoMapeado), "Não Definido");
}

// A manifest of an issuer by an alphanumeric CNPJ: its event's Id carries
// the key whole and its author is that CNPJ, the event valid by the
// layout's schema (whose keys and CNPJ take the letters) but for its
// signature, no alert.
TEST(MDFeEventos, AnAlphanumericIssuersEventKeepsItsLetters) {
    TEventoMDFe e;
    e.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    TInfEvento& ev = e.Evento.New().InfEvento;
    const std::string chave = MontarChaveAcesso(35, rtl::EncodeDate(2026, 12, 5), "12ABC34501DE35", 1, 9, 1, 1234567, 58);
    // Checked first, so that a key badly built from the letters is not mistaken for a fault of the
    // event writer.
    ASSERT_TRUE(ValidarChaveAcesso(chave));
    ev.chMDFe = chave;
    ev.tpEvento = teCancelamento;
    ev.nSeqEvento = 1;
    ev.dhEvento = rtl::EncodeDate(2026, 12, 5) + rtl::EncodeTime(14, 30, 0, 0);
    ev.detEvento.nProt = "941000000000001";
    ev.detEvento.xJust = "Viagem nao realizada";
    ASSERT_TRUE(e.GerarXml());
    // The streamed message is evaluated only when the expectation fails, that is, when the list
    // has at least one alert, so front() never meets an empty list.
    EXPECT_TRUE(e.Gerador.ListaDeAlertas.empty()) << e.Gerador.ListaDeAlertas.front();
    EXPECT_EQ(ev.Id, "ID110111" + chave + "01");
    EXPECT_NE(e.XmlEnvio.find("<CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos) << e.XmlEnvio;
    // Unsigned here: the schema's one fault is the signature still to come,
    // every element before it (the Id, the CNPJ, the key) taken.
    std::string erros;
    EXPECT_FALSE(xml::ValidarXml(e.XmlEnvio, Schemas + "/eventoMDFe_v3.00.xsd", erros));
    // The whole text is compared, not a part of it: a second fault in the Id, the CNPJ or the key
    // would change it and fail the test.
    EXPECT_EQ(erros, "linha 1: Element '{http://www.portalfiscal.inf.br/mdfe}eventoMDFe': Missing child element(s). "
                     "Expected is ( {http://www.w3.org/2000/09/xmldsig#}Signature ).") << e.XmlEnvio;
}

// The query of the manifests still open of an issuer by an alphanumeric
// CNPJ asks by that CNPJ, valid by the layout's schema (its digits alone
// were sent as a CPF).
TEST(MDFeConsultas, TheOpenManifestsOfAnAlphanumericIssuerAreAskedByItsCnpj) {
    TConsMDFeNaoEnc c;
    c.tpAmb = taHomologacao;
    c.versao = "3.00";
    // Given with punctuation: 18 characters that must come out as the 14 of the CNPJ, letters
    // included.
    c.CNPJCPF = "12.ABC.345/01DE-35";
    const std::string x = c.GerarXML();
    EXPECT_NE(x.find("<CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos) << x;
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(x, Schemas + "/consMDFeNaoEnc_v3.00.xsd", erros)) << erros << "\n" << x;
}

TEST(MDFeEventos, ReaderOfAnswersAndProcessedEvents) {
    const std::string ns = std::string(NAME_SPACE_MDFE);
    TRetEventoMDFe r;
    // Two infEvento in one answer, each with its own status, to show that both are kept and which
    // one the answer's own fields take.
    r.XmlRetorno = "<retEventoMDFe xmlns=\"" + ns + "\" versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat>"
                   "<xMotivo>a</xMotivo></infEvento><infEvento><tpAmb>2</tpAmb><cStat>136</cStat><xMotivo>b</xMotivo>"
                   "<tpEvento>310112</tpEvento></infEvento></retEventoMDFe>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.retEvento.Count(), 2);
    // The object's own status is that of the last event read: 135 first, then 136 over it.
    EXPECT_EQ(r.cStat, 136);
    EXPECT_EQ(r.retEvento[1].RetInfEvento.tpEvento, teEncerramentoFisco);
    TRetEventoMDFe p;
    // A processed event with no namespace, protocol or signature. Its two versions differ, so the
    // check below tells which is used: the versaoEvento attribute (3.00), not the verEvento
    // element (1.00).
    p.XmlRetorno = "<procEventoMDFe versao=\"3.00\"><evento><infEvento Id=\"X\"><tpEvento>110112</tpEvento><verEvento>1.00"
                   "</verEvento><detEvento versaoEvento=\"3.00\"><evEncMDFe><indEncPorTerceiro>1</indEncPorTerceiro>"
                   "</evEncMDFe></detEvento></infEvento></evento></procEventoMDFe>";
    ASSERT_TRUE(p.LerXml());
    EXPECT_EQ(p.InfEvento.versaoEvento, "3.00");
    EXPECT_EQ(p.InfEvento.detEvento.indEncPorTerceiro, isnSim);
    EXPECT_TRUE(p.signature.URI.empty());
    TRetEventoMDFe vazio;
    EXPECT_FALSE(vazio.LerXml());
    // The reader fails on an empty text but not on a well-formed one whose root it does not know,
    // so true alone does not mean that an event was found.
    vazio.XmlRetorno = "<mdfeProc/>";
    EXPECT_TRUE(vazio.LerXml());
}

// Glued texts: each processed document ends with its own wrapper; a bare
// document followed by a processed one gives two documents.
TEST(MDFeManifestos, LoadingSplitsAtEachDocumentsEnd) {
    TMDFe modelo;
    fx::Rodo(modelo);
    TMDFeW w(modelo);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    w.GerarXml();
    const std::string doc = w.Gerador.ArquivoFormatoXML();
    // The declaration may stand only at the very start of an XML text, so it must go before the
    // document is put inside a wrapper. The + 2 steps over the "?>" itself.
    const std::string semDecl = doc.find("?>") == std::string::npos ? doc : doc.substr(doc.find("?>") + 2);
    const std::string proc = "<mdfeProc xmlns=\"" + std::string(NAME_SPACE_MDFE) + "\" versao=\"3.00\">" + semDecl +
                             "<protMDFe versao=\"3.00\"><infProt><cStat>100</cStat></infProt></protMDFe></mdfeProc>";
    // Two wrapped documents with nothing between them, two with a line break, a bare one before a
    // wrapped one, and a text with no manifest, which must load nothing and return false.
    struct {
        std::string texto;
        int itens;
    } casos[] = {{proc + proc, 2}, {proc + "\n" + proc, 2}, {semDecl + proc, 2}, {"<nada/>", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.substr(0, 120));
        TREZoMDFe m;
        EXPECT_EQ(m.Manifestos().LoadFromString(c.texto), c.itens > 0);
        EXPECT_EQ(m.Manifestos().Count(), c.itens);
        if (c.itens == 2) {
            // The second item is the one that shows a wrong cut. Its number is the model's Id
            // without the "MDFe" prefix, digits only.
            EXPECT_EQ(m.Manifestos()[1].NumID(), rtl::SomenteNumeros(modelo.infMDFe.Id));
        }
    }
    TREZoMDFe m;
    m.Manifestos().LoadFromString(proc);
    // The protocol written above holds nothing but status 100, and that is enough for the manifest
    // to count as confirmed.
    EXPECT_TRUE(m.Manifestos()[0].Confirmado());
    // No printout is linked to this component, so printing raises the component's own exception.
    EXPECT_THROW(m.Manifestos().Imprimir(), EREZoMDFeException);
}

TEST(MDFeDAMDFE, LinkedBothWaysAndBaseOperationsRaiseTheirNames) {
    // Held by pointer because the test destroys it while both components are still alive.
    auto damdfe = std::make_unique<TREZoMDFeDAMDFeClass>();
    TREZoMDFe a, b;
    a.SetDAMDFE(damdfe.get());
    EXPECT_EQ(damdfe->REZoMDFe(), &a);
    // Linking from the printout's side moves it: the former component must let go of it, or two
    // components would hold the same printout.
    damdfe->SetREZoMDFe(&b);
    EXPECT_EQ(a.DAMDFE(), nullptr);
    EXPECT_EQ(b.DAMDFE(), damdfe.get());
    EXPECT_EQ(damdfe->AplicarSeparadorPathPDF("/tmp/pdf"), "/tmp/pdf");   // no documents
    EXPECT_EQ(damdfe->CaractereQuebraDeLinha(), "|");
    try {
        damdfe->ImprimirDAMDFe();
        // Reached only if the call returns without raising.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "ImprimirDAMDFe");
    }
    std::string s;
    EXPECT_THROW(damdfe->ImprimirEVENTOPDF(s), std::runtime_error);
    // Its destructor must clear the pointer in the linked component, which would otherwise keep
    // the address of a destroyed object.
    damdfe.reset();
    EXPECT_EQ(b.DAMDFE(), nullptr);
}

}  // namespace
