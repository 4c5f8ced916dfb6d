// The service messages: answers read from fixtures valid against their
// published schemas, the voiding request signed and verified, the
// distribution request and its compressed documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

std::string SchemaMensagens(const std::string& nome) {
    return std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/" + nome;
}

void Valido(const std::string& texto, const std::string& schema) {
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(texto, SchemaMensagens(schema), erros)) << schema << ": " << erros;
}

constexpr std::string_view ChaveA = "35241212345678000195550010000000101123456784";

TEST(MensagensNFe, AnswersReadFromValidFixtures) {
    const std::string envi = "<retEnviNFe " + NS +
                             " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>103</cStat>"
                             "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><dhRecbto>2024-12-10T10:00:00"
                             "-03:00</dhRecbto><infRec><nRec>351000000012345</nRec><tMed>1</tMed></infRec>"
                             "</retEnviNFe>";
    Valido(envi, "retEnviNFe_v4.00.xsd");
    TretEnvDFe e;
    e.XmlRetorno = envi;
    ASSERT_TRUE(e.LerXml());
    EXPECT_EQ(e.versao, "4.00");
    EXPECT_EQ(e.cStat, 103);
    EXPECT_EQ(e.cUF, 35);
    EXPECT_EQ(e.infRec.nRec, "351000000012345");
    EXPECT_EQ(e.infRec.tMed, 1);

    const std::string prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" +
                             std::string(ChaveA) +
                             "</chNFe><dhRecbto>2024-12-10T10:00:05-03:00</dhRecbto><nProt>135240000000001</nProt>"
                             "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso"
                             " da NF-e</xMotivo></infProt></protNFe>";
    auto reci = [&](int cStat) {
        return "<retConsReciNFe " + NS +
               " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000012345</nRec><cStat>" +
               std::to_string(cStat) +
               "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>2024-12-10T10:00:05-03:00"
               "</dhRecbto>" +
               prot + prot + "</retConsReciNFe>";
    };
    Valido(reci(104), "retConsReciNFe_v4.00.xsd");
    TRetConsReciDFe r("NFe");
    r.XmlRetorno = reci(104);
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.ProtDFe.Count(), 2);
    EXPECT_EQ(r.ProtDFe[0].chDFe, ChaveA);
    EXPECT_EQ(r.ProtDFe[0].nProt, "135240000000001");
    // Kept with the namespace it takes from the answer, a document of its own.
    const std::string protComNamespace = "<protNFe " + NS + prot.substr(8);
    EXPECT_EQ(r.ProtDFe[0].XMLprotDFe, protComNamespace);
    TRetConsReciDFe emProcessamento("NFe");
    emProcessamento.XmlRetorno = reci(105);
    ASSERT_TRUE(emProcessamento.LerXml());
    EXPECT_EQ(emProcessamento.ProtDFe.Count(), 0);

    const std::string sit = "<retConsSitNFe " + NS +
                            " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>100</cStat><xMotivo>"
                            "Autorizado o uso da NF-e</xMotivo><cUF>35</cUF><dhRecbto>2024-12-10T10:00:05-03:00"
                            "</dhRecbto><chNFe>" +
                            std::string(ChaveA) + "</chNFe>" + prot + "</retConsSitNFe>";
    Valido(sit, "retConsSitNFe_v4.00.xsd");
    TRetConsSitNFe s;
    s.XmlRetorno = sit;
    ASSERT_TRUE(s.LerXml());
    EXPECT_EQ(s.protNFe.nProt, "135240000000001");
    EXPECT_EQ(s.XMLprotNFe, protComNamespace);
    EXPECT_EQ(s.retCancNFe.cStat, 0);
    // 110 reads neither protocol nor cancellation, but still the events.
    TRetConsSitNFe d;
    d.XmlRetorno = "<retConsSitNFe><cStat>110</cStat>" + prot +
                   "<procEventoNFe versao=\"1.00\"><evento><infEvento><tpEvento>110111</tpEvento></infEvento>"
                   "</evento></procEventoNFe></retConsSitNFe>";
    ASSERT_TRUE(d.LerXml());
    EXPECT_EQ(d.protNFe.nProt, "");
    ASSERT_EQ(d.procEventoNFe->Count(), 1);
    EXPECT_EQ((*d.procEventoNFe)[0].RetEventoNFe.InfEvento.tpEvento, teCancelamento);

    const std::string inut = "<retInutNFe " + NS +
                             " versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>102</cStat>"
                             "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>"
                             "12345678000195</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20"
                             "</nNFFin><dhRecbto>2024-12-10T10:00:05-03:00</dhRecbto><nProt>135240000000002</nProt>"
                             "</infInut></retInutNFe>";
    Valido(inut, "retInutNFe_v4.00.xsd");
    for (const std::string& texto :
         {inut, "<procInutNFe " + NS + " versao=\"4.00\"><inutNFe/>" + inut + "</procInutNFe>"}) {
        TRetInutNFe i;
        i.XmlRetorno = texto;
        ASSERT_TRUE(i.LerXml());
        EXPECT_EQ(i.cStat, 102);
        EXPECT_EQ(i.nNFFin, 20);
        EXPECT_EQ(i.nProt, "135240000000002");
    }
    EXPECT_FALSE(TRetInutNFe().LerXml());

    const std::string cad = "<retConsCad " + NS +
                            " versao=\"2.00\"><infCons><verAplic>SP</verAplic><cStat>111</cStat><xMotivo>Consulta "
                            "cadastro com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>12345678000195</CNPJ><dhCons>"
                            "2024-12-10T10:00:05-03:00</dhCons><cUF>35</cUF><infCad><IE>111111111111</IE><CNPJ>"
                            "12345678000195</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4"
                            "</indCredCTe><xNome>EMPRESA TESTE</xNome><ender><xLgr>RUA A</xLgr><nro>1</nro><cMun>"
                            "3550308</cMun><xMun>SAO PAULO</xMun><CEP>1001000</CEP></ender></infCad></infCons>"
                            "</retConsCad>";
    Valido(cad, "retConsCad_v2.00.xsd");
    TRetConsCad c;
    c.XmlRetorno = cad;
    ASSERT_TRUE(c.LerXML());
    ASSERT_EQ(c.InfCad.Count(), 1);
    EXPECT_EQ(c.InfCad[0].xMun, "SAO PAULO");
    EXPECT_EQ(c.InfCad[0].CEP, 1001000);
    TRetConsCad curto;
    curto.XmlRetorno = "<retConsCad><infCons><CNPJ>1234567800019</CNPJ><CPF>1234567890</CPF></infCons></retConsCad>";
    ASSERT_TRUE(curto.LerXML());
    EXPECT_EQ(curto.CNPJ, "01234567800019");
    EXPECT_EQ(curto.CPF, "01234567890");

    TAdmCSCNFCe csc;
    csc.tpAmb = taHomologacao;
    csc.raizCNPJ = "12345678";
    csc.indOP = ioConsultaCSC;
    EXPECT_EQ(csc.GerarXML().find("dadosCsc"), std::string::npos);
    csc.indOP = ioRevogaCSC;
    csc.idCsc = 1;
    csc.codigoCsc = "ABC";
    EXPECT_NE(csc.GerarXML().find("<dadosCsc><idCsc>000001</idCsc><codigoCsc>ABC</codigoCsc></dadosCsc>"),
              std::string::npos);
}

TEST(MensagensNFe, VoidingRequestSignedInsideAndValid) {
    TinutNFe i;
    i.tpAmb = taHomologacao;
    i.cUF = 35;
    i.ano = 2024;
    i.CNPJ = "12.345.678/0001-95";
    i.modelo = 55;
    i.serie = 1;
    i.nNFIni = 10;
    i.nNFFin = 20;
    i.xJust = "Numeracao pulada por falha & erro";
    const std::string texto = i.GerarXML();
    EXPECT_EQ(i.ID, "ID" "35" "24" "12345678000195" "55" "001" "000000010" "000000020");
    EXPECT_EQ(i.ID.size(), 43u);
    EXPECT_EQ(i.ano, 24);
    EXPECT_NE(texto.find("<ano>24</ano><CNPJ>12345678000195</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10"),
              std::string::npos);
    EXPECT_NE(texto.find("falha &amp; erro"), std::string::npos);

    const auto m = xml::teste::GerarCertificadoTeste();
    TREZoDFe dfe;
    dfe.Configuracoes().Certificados().SetDadosPFX(m.Pkcs12);
    dfe.Configuracoes().Certificados().SetSenha(m.Senha);
    const std::string assinado = dfe.SSL().Assinar(texto, "inutNFe", "infInut");
    EXPECT_TRUE(assinado.ends_with("</Signature></inutNFe>"));
    Valido(assinado, "inutNFe_v4.00.xsd");
    std::string erro;
    EXPECT_TRUE(dfe.SSL().VerificarAssinatura(assinado, erro, "infInut")) << erro;

    // The request written with a signature: the signature inside, last.
    TinutNFe j;
    j.cUF = 51;
    j.ano = 24;
    j.CNPJ = "12345678909";
    j.modelo = 65;
    j.signature.URI = "#ID";
    j.signature.DigestValue = "x";
    const std::string comCpf = j.GerarXML();
    EXPECT_EQ(j.ID.substr(0, 9), "ID5124000");
    EXPECT_NE(comCpf.find("<CPF>12345678909</CPF>"), std::string::npos);
    EXPECT_TRUE(comCpf.ends_with("</Signature></inutNFe>"));
}

// gzip -n | base64 -w0 of a text, as the authorities send docZip.
std::string GzipBase64(const std::string& texto) {
    const std::string dir = xml::teste::PastaTeste("distdfe");
    xml::teste::GravarArquivo(dir + "/doc.xml", texto);
    const std::string cmd = "gzip -n -c '" + dir + "/doc.xml' | base64 -w0 > '" + dir + "/doc.b64'";
    if (std::system(cmd.c_str()) != 0) return rtl::Base64Encode(rtl::GzipCompress(texto));
    return rtl::ReadFileBytes(dir + "/doc.b64");
}

std::string DocZipMensagem(const std::string& nsu, const std::string& schema, const std::string& conteudo) {
    return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + conteudo + "</docZip>";
}

std::string Resposta(const std::string& docs) {
    return "<retDistDFeInt " + NS +
           " versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.7.3</verAplic><cStat>138</cStat><xMotivo>Documento "
           "localizado</xMotivo><dhResp>2024-12-10T10:00:05-03:00</dhResp><ultNSU>000000000000003</ultNSU>"
           "<maxNSU>000000000000010</maxNSU><loteDistDFeInt>" +
           docs + "</loteDistDFeInt></retDistDFeInt>";
}

TEST(DistDFe, RequestAndCompressedDocuments) {
    TDistDFeInt pedido("1.01", NS, "", "consChNFe", "chNFe", true);
    pedido.tpAmb = taHomologacao;
    pedido.cUFAutor = 35;
    pedido.CNPJCPF = "12345678000195";
    pedido.ultNSU = "123";
    ASSERT_TRUE(pedido.GerarXML());
    const std::string ped = pedido.Gerador.ArquivoFormatoXML();
    EXPECT_NE(ped.find("<distNSU><ultNSU>000000000000123</ultNSU></distNSU>"), std::string::npos);
    Valido(ped, "distDFeInt_v1.01.xsd");
    pedido.NSU = "7";
    pedido.Chave = std::string(ChaveA);
    ASSERT_TRUE(pedido.GerarXML());
    EXPECT_NE(pedido.Gerador.ArquivoFormatoXML().find("<consNSU><NSU>000000000000007</NSU></consNSU>"),
              std::string::npos);
    EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML().find("consChNFe"), std::string::npos);
    pedido.NSU.clear();
    pedido.Chave = "35241212345678000195550010000000101123456780";   // wrong check digit
    EXPECT_FALSE(pedido.GerarXML());
    EXPECT_NE(pedido.Gerador.ArquivoFormatoXML().find("<consChNFe><chNFe>"), std::string::npos);

    const std::string resumo = "<resNFe versao=\"1.01\" " + NS + "><chNFe>" + std::string(ChaveA) +
                               "</chNFe><CNPJ>12345678000195</CNPJ><xNome>Loja &amp; Cia</xNome><IE>111</IE><dhEmi>"
                               "2024-12-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF><digVal>AAAA</digVal>"
                               "<dhRecbto>2024-12-01T10:00:05-03:00</dhRecbto><nProt>135240000000001</nProt><cSitNFe>"
                               "1</cSitNFe></resNFe>";
    const std::string resEvento = "<resEvento versao=\"1.01\" " + NS +
                                  "><cOrgao>35</cOrgao><CPF>12345678909</CPF><chNFe>" + std::string(ChaveA) +
                                  "</chNFe><dhEvento>2024-12-02T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
                                  "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>"
                                  "2024-12-02T10:00:05-03:00</dhRecbto><nProt>135240000000002</nProt></resEvento>";
    const std::string proc = "<nfeProc versao=\"4.00\" " + NS + "><NFe " + NS + "><infNFe versao=\"4.00\" Id=\"NFe" +
                             std::string(ChaveA) +
                             "\"><ide><dhEmi>2024-12-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>"
                             "12345678000195</CNPJ><xNome>Loja</xNome></emit><total><ICMSTot><vNF>99.90</vNF>"
                             "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><nProt>1352</nProt>"
                             "<cStat>101</cStat></infProt></protNFe></nfeProc>";
    const std::string zlib = rtl::Base64Encode(rtl::Deflate(resEvento, rtl::TZFormat::Zlib));
    const std::string texto = Resposta(DocZipMensagem("000000000000001", "resNFe_v1.01.xsd", GzipBase64(resumo)) +
                                       DocZipMensagem("000000000000002", "resEvento_v1.01.xsd", zlib) +
                                       DocZipMensagem("000000000000003", "procNFe_v4.00.xsd", GzipBase64(proc)));
    Valido(texto, "retDistDFeInt_v1.01.xsd");
    TRetDistDFeInt r("NFe");
    r.XML = texto;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, "000000000000003");
    ASSERT_EQ(r.docZip.Count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.docZip[k].XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_EQ(r.docZip[0].schema, schresNFe);
    EXPECT_EQ(r.docZip[0].resDFe.xNome, "Loja & Cia");
    EXPECT_EQ(r.docZip[0].resDFe.vNF, rtl::Currency::FromDouble(150.25));
    EXPECT_EQ(r.docZip[0].resDFe.cSitDFe, snAutorizado);
    EXPECT_EQ(r.docZip[1].resEvento.CNPJCPF, "12345678909");
    EXPECT_EQ(r.docZip[1].resEvento.tpEvento, teCancelamento);
    EXPECT_EQ(r.docZip[2].schema, schprocNFe);
    EXPECT_EQ(r.docZip[2].resDFe.chDFe, ChaveA);
    EXPECT_EQ(r.docZip[2].resDFe.vNF, rtl::Currency::FromDouble(99.9));
    EXPECT_EQ(r.docZip[2].resDFe.cSitDFe, snCancelado);

    // A corrupt or oversized document, or one of a schema not known, is
    // refused by its NSU; the documents around it are read.
    const std::string bomba = rtl::Base64Encode(rtl::GzipCompress(std::string(TRetDistDFeInt::TamanhoMaximoDocumento + 1, ' ')));
    const struct {
        std::string schema, conteudo, recusa;
    } ruins[] = {
        {"resNFe_v1.01.xsd", "H4sIAAAA!!", "Documento 000000000000002 da distribuição não pôde ser lido"},
        {"resNFe_v1.01.xsd", rtl::Base64Encode("nao comprimido"), "Documento 000000000000002 da distribuição não pôde ser lido"},
        {"resNFe_v1.01.xsd", bomba, "Documento 000000000000002 da distribuição não pôde ser lido"},
        {"outroDoc_v1.00.xsd", GzipBase64(resumo),
         "Documento 000000000000002 da distribuição de schema desconhecido: 'outroDoc_v1.00.xsd'"},
    };
    for (const auto& ruim : ruins) {
        SCOPED_TRACE(ruim.recusa);
        TRetDistDFeInt x("NFe");
        x.XML = Resposta(DocZipMensagem("000000000000001", "resNFe_v1.01.xsd", GzipBase64(resumo)) +
                         DocZipMensagem("000000000000002", ruim.schema, ruim.conteudo) +
                         DocZipMensagem("000000000000003", "resNFe_v1.01.xsd", GzipBase64(resumo)));
        ASSERT_NO_THROW(x.LerXml());
        ASSERT_EQ(x.docZip.Count(), 3);
        EXPECT_TRUE(x.docZip[0].Recusa.empty()) << x.docZip[0].Recusa;
        EXPECT_EQ(x.docZip[1].NSU, "000000000000002");
        EXPECT_EQ(x.docZip[1].Recusa.rfind(ruim.recusa, 0), 0u) << x.docZip[1].Recusa;
        EXPECT_TRUE(x.docZip[1].XML.empty());
        EXPECT_TRUE(x.docZip[2].Recusa.empty()) << x.docZip[2].Recusa;
        EXPECT_EQ(x.docZip[2].resDFe.xNome, "Loja & Cia");
    }
}

}  // namespace
}  // namespace quarv
