/*
 * Tests the note reader by feeding it notes from three kinds of source and checking the model it
 * fills. Fixtures are written, signed, wrapped with a protocol, read and written again, so writer
 * and reader check each other byte for byte. Literal notes then pin down what a round trip cannot
 * show: another program's style, missing groups, bad values and misplaced groups. A generated
 * corpus closes the file with many shapes and mutations. The tests share only a signing
 * certificate made once per run, and each reading gets its own model, since what an earlier one
 * left there would blur the result.
 */
#include "fiscal/nfe/pcnNFeR.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <functional>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/testing/CorpusRecebido.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

// The certificate is generated on the first call and kept in a function static, so every later
// call returns the same object and the fixtures do not each pay for a new key pair. The reference
// stays valid until the program ends.
const xml::TCertificado& CertificadoLeitura() {
    static const xml::TCertificado c = [] {
        const auto m = xml::teste::GerarCertificadoTeste();
        return xml::TCertificado::CarregarDados(m.Pkcs12, m.Senha);
    }();
    return c;
}

// Cuts the NFe element, both tags included, out of a bare or wrapped note; the 6 is the length of
// "</NFe>". The blank in the opening mark asks for a tag with attributes, so a plain "<NFe>" is
// not found. The result is empty when either mark is missing, and is a view into the argument,
// which has to outlive it.
std::string_view ElementoNFe(std::string_view xml) {
    const size_t i = xml.find("<NFe ");
    const size_t f = xml.find("</NFe>");
    return i == std::string_view::npos || f == std::string_view::npos ? std::string_view{}
                                                                       : xml.substr(i, f + 6 - i);
}

// Writes and signs the note, then wraps it as nfeProc with a protocol made
// from the fields (the note read from its file).
std::string NotaAutorizada(TNFe& nfe, std::string& assinada) {
    // The round-trip test sets this same time zone mode on the writer that produces the note
    // again. The two texts are compared byte for byte, so the two settings have to change
    // together.
    TNFeW w(nfe);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    // Signing comes before the protocol is filled in, because digVal below is taken from the
    // signature held by the model.
    assinada = teste::AssinarNota(nfe, w, CertificadoLeitura());
    // The wrapper receives the note as a path, so the file has to be on disk before GerarXML runs.
    // The path is the same for every fixture: each note must be wrapped before the next one is
    // written there.
    const std::string arquivo = xml::teste::PastaTeste("nfer") + "/nota.xml";
    xml::teste::GravarArquivo(arquivo, assinada);
    TProcNFe proc;
    proc.Gerador().Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    proc.Versao = "4.00";
    proc.PathNFe = arquivo;
    proc.tpAmb = nfe.Ide.tpAmb;
    proc.verAplic = "SP_NFE_PL009_V4";
    proc.dhRecbto = rtl::EncodeDateTime(2026, 12, 15, 10, 31, 0, 0);
    proc.nProt = "135260000012345";
    proc.digVal = nfe.signature.DigestValue;
    proc.cStat = 100;
    proc.xMotivo = "Autorizado o uso da NF-e";
    // EXPECT and not ASSERT, since GoogleTest's fatal checks need a function that returns void and
    // this one returns the text.
    EXPECT_TRUE(proc.GerarXML());
    // chNFe is not among the fields assigned above, so it can equal the note's key only if
    // GerarXML took it from the note itself.
    EXPECT_EQ(proc.chNFe, nfe.infNFe.ID());
    return proc.Gerador().ArquivoFormatoXML();
}

TEST(NFeR, EveryFixtureWrapsValidatesAndReadsBackToTheSameNote) {
    // Loaded once, outside the loop, and used for every fixture.
    auto schema = xml::TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/procNFe_v4.00.xsd");
    for (const auto& f : teste::FixturesNFe()) {
        SCOPED_TRACE(f.Nome);
        TNFe original;
        f.Preencher(original);
        std::string assinada;
        const std::string proc = NotaAutorizada(original, assinada);
        std::vector<std::string> erros;
        // On failure only the first schema error is printed; the fixture's name comes from
        // SCOPED_TRACE.
        EXPECT_TRUE(schema->Validate(proc, &erros)) << (erros.empty() ? "" : erros.front());

        TNFe lida;
        TNFeR r(lida);
        // A fatal check: if one fixture is not read, the test ends here and the fixtures after it
        // are not run.
        ASSERT_TRUE(r.LerXml(proc));
        // The protocol values are the literals set in NotaAutorizada; change them in both places.
        EXPECT_EQ(lida.procNFe.nProt, "135260000012345");
        EXPECT_EQ(lida.procNFe.cStat, 100);
        EXPECT_EQ(lida.procNFe.dhRecbto, rtl::EncodeDateTime(2026, 12, 15, 10, 31, 0, 0));
        EXPECT_EQ(lida.signature.DigestValue, original.signature.DigestValue);
        EXPECT_EQ(lida.Det.Count(), original.Det.Count());
        EXPECT_EQ(lida.Total.ICMSTot.vNF, original.Total.ICMSTot.vNF);
        EXPECT_EQ(lida.pag.Count(), original.pag.Count());

        // Written again, the same NFe bytes.
        TNFeW w(lida);
        // Has to be set before GerarXml, which writes the dates.
        w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        w.GerarXml();
        // The span compared reaches "</NFe>", so it takes in the signature too. The note is not
        // signed again here: the signature has to come out of the values the reader stored.
        EXPECT_EQ(ElementoNFe(w.Gerador.ArquivoFormatoXML()), ElementoNFe(assinada));
    }
}

// A note written by another program: a CDATA QR code,
// apostrophes for attributes, offsets, upper-case field tags, an item number
// with a leading zero, two items repeating the same tags.
constexpr std::string_view NotaTerceiro = R"(<?xml version='1.0' encoding='UTF-8'?>
<nfeProc versao='4.00' xmlns='http://www.portalfiscal.inf.br/nfe'><NFe xmlns='http://www.portalfiscal.inf.br/nfe'>
<infNFe versao='4.00' Id='NFe35240112345678000195550010000012341000012348'>
<ide><cUF>35</cUF><cNF>0</cNF><natOp>Venda &amp; Cia</natOp><mod>55</mod><serie>1</serie><nNF>1234</nNF>
<dhEmi>2024-01-15T10:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp>
<tpEmis>1</tpEmis><cDV>8</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres>
<procEmi>0</procEmi><verProc>Outro 1.0</verProc></ide>
<emit><CNPJ>12345678000195</CNPJ><xNome>Fornecedor D'Água</xNome><enderEmit><xLgr>Rua A</xLgr><nro>1</nro>
<xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit>
<IE>111111111111</IE><CRT>3</CRT></emit>
<det nItem='01'><prod><cProd>A1</cProd><cEAN>SEM GTIN</cEAN><xProd>Parafuso</xProd><NCM>73181500</NCM><CFOP>5102</CFOP>
<uCom>UN</uCom><QCOM>1234.5000</QCOM><vUnCom>2.50</vUnCom><vProd>3086.25</vProd><cEANTrib>SEM GTIN</cEANTrib>
<uTrib>UN</uTrib><qTrib>1234.5</qTrib><vUnTrib>2.5</vUnTrib><indTot>1</indTot>
<rastro><nLote>L1</nLote><qLote>10</qLote><dFab>2023-12-01</dFab><dVal>2025-12-01</dVal></rastro></prod>
<imposto><ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet></ICMSST></ICMS>
<IPI><cEnq>999</cEnq></IPI></imposto></det>
<det nItem='2'><prod><cProd>B2</cProd><xProd>Porca</xProd><CFOP>5102</CFOP><qCom>2</qCom><vProd>4.00</vProd>
<rastro><nLote>L2</nLote><qLote>20</qLote></rastro></prod>
<imposto><ICMS><ICMSPart><orig>1</orig><CST>10</CST><vBC>4.00</vBC><pBCOp>100</pBCOp><UFST>RJ</UFST></ICMSPart>
</ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>4.00</vBC><pIPI>5</pIPI><vIPI>0.20</vIPI></IPITrib></IPI>
</imposto></det>
<total><ICMSTot><vBC>4.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>
<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>3090.25</vProd>
<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.20</vIPI><vIPIDevol>0.00</vIPIDevol>
<vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>3090.25</vNF></ICMSTot></total>
<transp><modFrete>9</modFrete></transp>
<cobr><fat><nFat>1234</nFat><vOrig>3090.25</vOrig><vLiq>3090.25</vLiq></fat><dup><nDup>001</nDup>
<dVenc>2024-02-15</dVenc><vDup>3090.25</vDup></dup><dup><nDup>002</nDup><dVenc>2024-03-15</dVenc>
<vDup>0.00</vDup></dup></cobr>
<pag><detPag><tPag>15</tPag><vPag>3090.25</vPag></detPag><vTroco>0</vTroco></pag>
<infAdic><infCpl>Pedido 77</infCpl><obsCont xCampo='Vendedor'><xTexto>Ana</xTexto></obsCont></infAdic>
</infNFe><infNFeSupl><qrCode><![CDATA[https://qr.example/?p=1&x=2]]></qrCode><urlChave>url</urlChave></infNFeSupl>
</NFe><protNFe versao='4.00'><infProt><tpAmb>2</tpAmb><chNFe>35240112345678000195550010000012341000012348</chNFe>
<dhRecbto>2024-01-15T10:31:02-03:00</dhRecbto><nProt>135240000000001</nProt><cStat>100</cStat></infProt></protNFe>
</nfeProc>)";

// Checks the literal note above field by field, then changes one piece of it at a time to see
// which forms of a decimal are accepted.
TEST(NFeR, ThirdPartyNoteReadsByTheRules) {
    TNFe n;
    TNFeR r(n);
    ASSERT_TRUE(r.LerXml(std::string(NotaTerceiro)));
    // ID() is the key without the "NFe" prefix that the Id attribute carries; IdCompleto() keeps
    // the prefix.
    EXPECT_EQ(n.infNFe.ID(), "35240112345678000195550010000012341000012348");
    EXPECT_EQ(n.infNFe.Versao, 4.0);
    EXPECT_EQ(n.Ide.cNF, -2);
    EXPECT_EQ(n.Ide.natOp, "Venda & Cia");
    // The offset is not applied: 10:30:00-03:00 is stored as 10:30, the clock time written in the
    // note. dhRecbto below follows the same rule.
    EXPECT_EQ(n.Ide.dEmi, rtl::EncodeDateTime(2024, 1, 15, 10, 30, 0, 0));
    EXPECT_EQ(n.Emit.xNome, "Fornecedor D'Água");
    // enderEmit has neither cPais nor xPais in this note, so both values come from the defaults.
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);   // no dest group

    // Fatal, because the lines below index the items and would go out of range with fewer than
    // two.
    ASSERT_EQ(n.Det.Count(), 2);
    const auto& i1 = n.Det[0];
    EXPECT_EQ(i1.Prod.nItem, 1);   // "01", read from its own element
    EXPECT_EQ(i1.Prod.cProd, "A1");
    EXPECT_EQ(i1.Prod.qCom, Currency::FromDouble(1234.5));   // QCOM
    EXPECT_EQ(i1.Prod.vProd, Currency::FromDouble(3086.25));
    EXPECT_DOUBLE_EQ(i1.Prod.vUnCom, 2.5);
    ASSERT_EQ(i1.Prod.rastro.Count(), 1);
    EXPECT_EQ(i1.Prod.rastro[0].nLote, "L1");
    // The CST text alone does not decide the value, the group around it does: 60 inside ICMSST
    // gives cstRep60 here, and 10 inside ICMSPart gives cstPart10 in the second item.
    EXPECT_EQ(i1.Imposto.ICMS.CST, cstRep60);
    EXPECT_EQ(i1.Imposto.ICMS.vBCSTRet, Currency(10));
    EXPECT_EQ(i1.Imposto.IPI.CST, ipi53);   // exit note, neither IPITrib nor IPINT
    const auto& i2 = n.Det[1];
    EXPECT_EQ(i2.Prod.nItem, 2);
    EXPECT_EQ(i2.Prod.rastro[0].nLote, "L2");
    // The second item's rastro has no dFab, and an absent date reads as 0. The 2023-12-01 of the
    // first item must not leak into it.
    EXPECT_EQ(i2.Prod.rastro[0].dFab, 0);
    EXPECT_EQ(i2.Imposto.ICMS.CST, cstPart10);
    EXPECT_EQ(i2.Imposto.ICMS.orig, oeEstrangeiraImportacaoDireta);
    EXPECT_EQ(i2.Imposto.IPI.CST, ipi50);
    EXPECT_EQ(i2.Imposto.IPI.vIPI, Currency::FromDouble(0.2));

    EXPECT_EQ(n.Total.ICMSTot.vNF, Currency::FromDouble(3090.25));
    EXPECT_EQ(n.Cobr.Fat.nFat, "1234");
    ASSERT_EQ(n.Cobr.Dup.Count(), 2);
    EXPECT_EQ(n.Cobr.Dup[1].dVenc, rtl::EncodeDate(2024, 3, 15));
    ASSERT_EQ(n.pag.Count(), 1);
    EXPECT_EQ(n.pag[0].tPag, fpBoletoBancario);
    EXPECT_EQ(n.pag[0].vPag, Currency::FromDouble(3090.25));
    ASSERT_EQ(n.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(n.InfAdic.obsCont[0].xCampo, "Vendedor");
    // The text of a CDATA section is taken as it stands, with its bare "&", whereas the "&amp;" of
    // natOp is decoded.
    EXPECT_EQ(n.infNFeSupl.qrCode, "https://qr.example/?p=1&x=2");
    EXPECT_EQ(n.procNFe.nProt, "135240000000001");
    EXPECT_EQ(n.procNFe.dhRecbto, rtl::EncodeDateTime(2024, 1, 15, 10, 31, 2, 0));

    // The layout writes its decimals one way: a comma, a thousands mark or
    // decimals the field does not have are no value of it.
    for (const auto& [de, para, erro] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"<QCOM>1234.5000</QCOM>", "<QCOM>1.234,5000</QCOM>", "Valor inválido em qCom: '1.234,5000'"},
             {"<vProd>3086.25</vProd>", "<vProd>3086,25</vProd>", "Valor inválido em vProd: '3086,25'"},
             {"<vNF>3090.25</vNF>", "<vNF>3090.250</vNF>", "Valor inválido em vNF: '3090.250'"},
             {"<vNF>3090.25</vNF>", "<vNF> </vNF>", "Valor inválido em vNF: ''"},
             {"<vNF>3090.25</vNF>", "", "Campo obrigatório ausente: vNF (em total/ICMSTot)"},
             {"<vNF>3090.25</vNF>", "<vNF>-3090.25</vNF>", "Valor inválido em vNF: '-3090.25'"},
             {"<vFrete>0.00</vFrete>", "", "Campo obrigatório ausente: vFrete (em total/ICMSTot)"},
             {"<vIPIDevol>0.00</vIPIDevol>", "", "Campo obrigatório ausente: vIPIDevol (em total/ICMSTot)"},
             {"<vUnCom>2.50</vUnCom>", "<vUnCom>2.5000000000</vUnCom>", ""},
             {"<vUnCom>2.50</vUnCom>", "<vUnCom>2.50000000000</vUnCom>", "Valor inválido em vUnCom: '2.50000000000'"}}) {
        // Each row replaces the text de by para and expects the message erro; an empty erro means
        // the note must still be read. The two vUnCom rows mark the limit of that field: ten
        // decimals pass, eleven are refused. A blank vNF is reported as '', the trimmed text.
        SCOPED_TRACE(para);
        std::string texto(NotaTerceiro);
        // Only the first occurrence is replaced. de has to be present in the note: otherwise find
        // returns npos and replace throws std::out_of_range, outside the try below.
        texto.replace(texto.find(de), std::string_view(de).size(), para);
        TNFe outra;
        try {
            TNFeR(outra).LerXml(texto);
            // Reached only when nothing was raised, so a row that expects an error fails here and
            // shows the message that did not come.
            EXPECT_STREQ("", erro);
            EXPECT_DOUBLE_EQ(outra.Det[0].Prod.vUnCom, 2.5);
        } catch (const EREZoException& e) {
            EXPECT_STREQ(e.what(), erro);
        }
    }
}

// The totals a note's layout requires, all zero: 4.00's and 2.00's (the
// reader refuses a note without them).
std::string Totais(bool v4 = true) {
    std::string t = "<total><ICMSTot>";
    for (const char* c : {"vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI", "vPIS",
                          "vCOFINS", "vOutro", "vNF"})
        t += std::string("<") + c + ">0.00</" + c + ">";
    // The five fields that 4.00 adds go after vNF, not at their places in the layout. That works
    // because the reader finds a field by its tag within the group, not by its position.
    if (v4)
        for (const char* c : {"vICMSDeson", "vFCP", "vFCPST", "vFCPSTRet", "vIPIDevol"})
            t += std::string("<") + c + ">0.00</" + c + ">";
    return t + "</ICMSTot></total>";
}

TEST(NFeR, FailuresAndVersionRules) {
    // The Id holds the prefix and no key after it, which counts as having no Id at all.
    const std::string semId = "<NFe><infNFe versao=\"4.00\" Id=\"NFe\"><ide/></infNFe></NFe>";
    TNFe a;
    try {
        TNFeR(a).LerXml(semId);
        FAIL();
    } catch (const EREZoDFeException& e) {
        EXPECT_EQ(e.Message(), "Não encontrei o atributo: Id");
    }
    TNFe b;
    try {
        TNFeR(b).LerXml("<NFe><infNFe versao=\"abc\" Id=\"NFe3524\"><ide/></infNFe></NFe>");
        FAIL();
    } catch (const EREZoDFeException& e) {
        EXPECT_EQ(e.Message(), "Não encontrei o atributo: versao");
    }
    // The Id is stored before the version is examined, so it remains in the model after the
    // failure.
    EXPECT_EQ(b.infNFe.IdCompleto(), "NFe3524");

    // Version 2.00: dates by dEmi/hSaiEnt, no payments, no idDest.
    TNFe c;
    // Preset to a value other than the 1 in the text: it survives only if the 2.00 reading skips
    // idDest altogether. The pag group in the same text serves the same purpose for the payments.
    c.Ide.idDest = doExterior;
    ASSERT_TRUE(TNFeR(c).LerXml(
        "<NFe><infNFe versao=\"2.00\" Id=\"NFe35\"><ide><dEmi>2010-05-04</dEmi><hSaiEnt>08:09:10</hSaiEnt>"
        "<idDest>1</idDest></ide><pag><tPag>01</tPag></pag>" + Totais(false) + "</infNFe></NFe>"));
    EXPECT_EQ(c.Ide.dEmi, rtl::EncodeDate(2010, 5, 4));
    EXPECT_EQ(c.Ide.hSaiEnt, rtl::EncodeTime(8, 9, 10, 0));
    EXPECT_EQ(c.Ide.idDest, doExterior);
    EXPECT_EQ(c.pag.Count(), 0);

    // Invalid values abort with the conversion error; blank or non-numeric item numbers too.
    TNFe d;
    EXPECT_THROW(TNFeR(d).LerXml("<NFe><infNFe versao=\"4.00\" Id=\"NFe35\"><ide><dhEmi>2024-02-30T10:00:00"
                                 "</dhEmi></ide></infNFe></NFe>"),
                 EREZoException);
    TNFe e;
    EXPECT_THROW(TNFeR(e).LerXml("<NFe><infNFe versao=\"4.00\" Id=\"NFe35\"><det nItem=\"x\"><prod/></det>"
                                 "<total/></infNFe></NFe>"),
                 EREZoException);
    // Group tags match with case; field tags without.
    TNFe g;
    // The upper-case DEST must not be taken as the recipient, so its xNome stays out, while EMAIL
    // inside the proper dest is read. The values are checked at the end of the test, after the
    // loop.
    ASSERT_TRUE(TNFeR(g).LerXml("<NFe><infNFe versao=\"4.00\" Id=\"NFe35\"><DEST><xNome>X</xNome></DEST>"
                                "<dest><EMAIL>a@b.c</EMAIL></dest>" + Totais() + "</infNFe></NFe>"));
    // The totals read alone: the groups and each field the version requires.
    for (const auto& [texto, erro] : std::initializer_list<std::pair<std::string, const char*>>{
             {"", "Grupo obrigatório ausente: total (em infNFe)"},
             {"<total/>", "Grupo obrigatório ausente: ICMSTot (em total)"},
             {Totais(false), "Campo obrigatório ausente: vICMSDeson (em total/ICMSTot)"}}) {
        // The rows go one level deeper each time: no total, a total without ICMSTot, and an
        // ICMSTot with the 2.00 fields under version 4.00. The last one lacks five fields, and the
        // message names the first of them, vICMSDeson.
        TNFe t;
        try {
            TNFeR(t).LerXml("<NFe><infNFe versao=\"4.00\" Id=\"NFe35\">" + texto + "</infNFe></NFe>");
            // Not fatal, so the remaining rows still run; the FAIL() calls above leave the test at
            // once.
            ADD_FAILURE() << "read without its totals: " << texto;
        } catch (const EREZoException& e) {
            EXPECT_EQ(e.Message(), erro);
        }
    }
    EXPECT_EQ(g.Dest.Email, "a@b.c");
    EXPECT_EQ(g.Dest.xNome, "");
}

// The groups come from the infNFe alone: a group written around it (before
// the note in its wrapper, in the protocol) is not the note's.
TEST(NFeR, GroupsComeFromTheInfNFeAlone) {
    TNFe n;
    // The decoys stand on both sides of the note: an ide and a det before it, a cobr inside the
    // protocol after it. Taking the first ide of the whole text would give nNF 999 instead of 12.
    TNFeR(n).LerXml("<nfeProc><ide><nNF>999</nNF></ide><det nItem=\"9\"><prod><cProd>FORJADO</cProd></prod></det>"
                    "<NFe><infNFe versao=\"4.00\" Id=\"NFe3524\"><ide><nNF>12</nNF></ide>" + Totais() + "</infNFe></NFe>"
                    "<protNFe><infProt><chNFe>3524</chNFe><cobr><dup><nDup>9</nDup></dup></cobr></infProt></protNFe>"
                    "</nfeProc>");
    EXPECT_EQ(n.Ide.nNF, 12);
    EXPECT_EQ(n.Det.Count(), 0);
    EXPECT_EQ(n.Cobr.Dup.Count(), 0);
    // The protocol is the exception: it lies outside infNFe and still has to be read.
    EXPECT_EQ(n.procNFe.chNFe, "3524");
}

TEST(LeitorConversoes, DecimalIntegerAndDateRules) {
    EXPECT_DOUBLE_EQ(TLeitor::ParaDecimalDoLeiaute("12.50", "vNF"), 12.5);
    // Outer blanks are trimmed, and the third argument allows the minus sign; the second only
    // names the field in the error message.
    EXPECT_DOUBLE_EQ(TLeitor::ParaDecimalDoLeiaute(" -3.5 ", "vNF", true), -3.5);
    EXPECT_DOUBLE_EQ(TLeitor::ParaDecimalDoLeiaute("48", "vNF"), 48);
    // What is no number of the layout's form is refused with the field
    // named, never read as 0 nor as another number: the marks of the
    // lenient readings ("1.234,56", "1,2,3", "1.2.3,45", "48.00.00") and the
    // empty text too; without sign, a negative one.
    for (const char* ruim : {"abc", "0x10", "--1", "1.79e309", "1e5", "+1", "1 000", "inf", "nan", "-", ".",
                             "123456789012345678", "1.234,56", "1,2,3", "1.2.3,45", "48.00.00", "4,80", "", ".48",
                             "48."}) {
        // The sign is allowed throughout this list, so "--1" and "-" fail for their form, not for
        // being negative. A point needs digits on both sides (".48" and "48." are refused), and
        // eighteen plain digits are already too many.
        SCOPED_TRACE(ruim);
        try {
            TLeitor::ParaDecimalDoLeiaute(ruim, "vNF", true);
            ADD_FAILURE() << "read";
        } catch (const EREZoException& e) {
            EXPECT_EQ(e.Message(), std::string("Valor inválido em vNF: '") + ruim + "'");
        }
    }
    EXPECT_THROW(TLeitor::ParaDecimalDoLeiaute("-100.00", "vNF", false), EREZoException);
    EXPECT_DOUBLE_EQ(TLeitor::VersaoOuPadrao("4.00", 1), 4);
    // Unlike the field conversion, this one does not raise: a text that is not a plain decimal
    // yields the second argument, so "4.0.0" and "4,00" both give 1.
    EXPECT_DOUBLE_EQ(TLeitor::VersaoOuPadrao("4.0.0", 1), 1);
    EXPECT_DOUBLE_EQ(TLeitor::VersaoOuPadrao("4,00", 1), 1);
    // The note's reader: its values have no sign.
    TNFe n;
    try {
        // The other totals are missing as well, yet the error expected is the one about the
        // negative value, not the one about an absent field.
        TNFeR(n).LerXml("<NFe><infNFe versao=\"4.00\" Id=\"NFe3524\"><total><ICMSTot><vNF>-100.00</vNF></ICMSTot>"
                        "</total></infNFe></NFe>");
        ADD_FAILURE() << "a negative total read";
    } catch (const EREZoException& e) {
        EXPECT_EQ(e.Message(), "Valor inválido em vNF: '-100.00'");
    }
    // The integer conversion drops the sign without raising, unlike the decimal one.
    EXPECT_EQ(TLeitor::ParaInteiro("-5"), 5);
    // Two forms are taken for a date with time: day/month/year with a blank, and the ISO form with
    // "T". In the ISO form the fraction and the zone mark are ignored, so 10:30:00.123Z gives
    // exactly 10:30:00.
    EXPECT_EQ(TLeitor::ParaData(tcDatHor, "15/01/2024 10:30:05"), rtl::EncodeDateTime(2024, 1, 15, 10, 30, 5, 0));
    EXPECT_EQ(TLeitor::ParaData(tcDatHor, "2024-01-15T10:30:00.123Z"), rtl::EncodeDateTime(2024, 1, 15, 10, 30, 0, 0));
    // Decimal and hexadecimal references give the same character, 233 and E9 both being "é"; an
    // unknown entity is left as written instead of raising.
    EXPECT_EQ(TLeitor::DecodificarEntidades("a&#233;&#xE9;&bogus;&lt;"), "aéé&bogus;<");
}

// Sound NF-e and NFC-e of every shape the layout allows (every optional
// group taken and left, every choice's branches in turn, the CSTs and
// CSOSNs among them, repeated elements at their least, a few and their
// most, in UTF-8, ISO-8859-1 and UTF-16), made by a walk of the official
// schema and judged by xmllint against it, not by the build's tables: each
// one taken by the received documents' check and read by the reader alone;
// each single mutation xmllint refuses refused naming what it changed.
// Seeded: the same notes every run.
TEST(NFeR, EverySoundNoteAndNFCeIsReadAndEachForbiddenMutationRefusedByName) {
    const quarv::teste::TCorpusRecebido c{.Fonte = QUARV_SOURCE_DIR,
                                          .Pasta = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30",
                                          .Esquema = "nfe_v4.00.xsd",
                                          .Raiz = "NFe",
                                          .Tipo = &DocumentoNFe,
                                          .Modais = {},
                                          .VersaoModal = {},
                                          .Quantos = 24,
                                          .Saida = xml::teste::PastaTeste("nfe/corpus"),
                                          .Mais = {}};
    // Filled by the callback below, which captures it by reference, with the model number of each
    // note read.
    std::set<int> modelos;
    const auto v = quarv::teste::ConferirCorpusRecebido(c, [&](const std::string& texto) {
        TNFe n;
        TNFeR(n).LerXml(texto);
        modelos.insert(n.Ide.modelo);
    });
    // Compared with the empty text, and not just tested for emptiness, so that a failing run
    // prints what went wrong.
    EXPECT_EQ(v.Falhas, "");
    // The minimums, 24 sound notes and 48 mutations, keep the test from passing on a corpus that
    // came out nearly empty.
    EXPECT_GE(v.Sons, c.Quantos);
    EXPECT_GE(v.Mutacoes, c.Quantos * 2);
    // Equality of sets asks for both things at once: NF-e (55) and NFC-e (65) each turned up, and
    // no other model was read.
    EXPECT_EQ(modelos, (std::set<int>{55, 65}));
}

}  // namespace
}  // namespace quarv
