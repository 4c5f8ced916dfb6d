// Voiding messages of the CT-e: the request's identifier, fields and alerts,
// and the answer read from a service answer or a processed file.
#include "fiscal/cte/pcteInutCTe.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quarv;
using namespace quarv::cte;

namespace {

// The masked CNPJ and the four-digit year send each request made here through the reductions of
// GerarXML. As it stands the request raises no alert, so a test that changes one field can tie the
// alerts it finds to that change.
TinutCTe Pedido() {
    TinutCTe p;
    p.Versao = "3.00";
    p.tpAmb = taHomologacao;
    p.cUF = 35;
    p.ano = 2024;
    p.CNPJ = "12.345.678/0001-95";
    p.modelo = 57;
    p.serie = 1;
    p.nCTIni = 10;
    p.nCTFin = 20;
    p.xJust = "Numeracao pulada por falha do sistema";
    return p;
}

// Looks for the fragment anywhere in an alert, so the tests do not depend on the tag, the
// identifier or the layout written around the message.
bool TemAlerta(const TinutCTe& p, const std::string& texto) {
    return std::any_of(p.Gerador.ListaDeAlertas.begin(), p.Gerador.ListaDeAlertas.end(),
                       [&](const std::string& a) { return a.find(texto) != std::string::npos; });
}

TEST(InutCTe, IdentificadorECampos) {
    TinutCTe p = Pedido();
    EXPECT_TRUE(p.GerarXML());
    // In pieces: ID, 35, 12345678000195, 57, 001, 000000010 and 000000020, which is 2 + 2 + 14 + 2
    // + 3 + 9 + 9 = 41 characters. The year takes no part in it.
    EXPECT_EQ(p.IDInutilizacao(), "ID3512345678000195570010000000100000000" "20");
    EXPECT_EQ(p.IDInutilizacao().size(), 41u);
    EXPECT_EQ(p.ano, 24) << "the member is reduced too";
    const std::string& x = p.Gerador.ArquivoFormatoXML();
    // One unbroken fragment is searched, so a field out of order, or anything written between two
    // fields, fails as well. Series and numbers stand here without the leading zeros they carry in
    // the identifier.
    EXPECT_NE(x.find("<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infInut Id=\"" +
                     p.IDInutilizacao() + "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano>"
                     "<CNPJ>12345678000195</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>20</nCTFin>"),
              std::string::npos)
        << x;
    // Pedido leaves the URI of the signature unset, so no Signature element is written.
    EXPECT_EQ(x.find("<Signature"), std::string::npos);
    // The same object is used again: a year already in two digits must come through unchanged, not
    // be reduced a second time.
    p.ano = 24;
    p.GerarXML();
    EXPECT_NE(p.Gerador.ArquivoFormatoXML().find("<ano>24</ano>"), std::string::npos);
}

// The layout holds the issuer's CNPJ (and the Id its 14 places) in digits:
// an alphanumeric CNPJ, masked, bare or in small letters, stops the request
// naming the field, where its digits alone ("1234501 35") were sent as
// another issuer's; nothing is written to be signed.
TEST(InutCTe, AnAlphanumericCnpjIsRefusedNamingTheField) {
    for (const char* cnpj : {"12.ABC.345/01DE-35", "12ABC34501DE35", "12abc34501de35"}) {
        TinutCTe p = Pedido();
        p.CNPJ = cnpj;
        try {
            p.GerarXML();
            // Reached only when no exception came. ADD_FAILURE reports it without leaving the
            // test, so the other spellings are still tried.
            ADD_FAILURE() << cnpj << " written: " << p.Gerador.ArquivoFormatoXML();
        } catch (const rtl::Exception& e) {
            // The message quotes the CNPJ as it was given, with its mask or small letters, so the
            // user recognizes what was typed.
            EXPECT_EQ(e.Message(), "O CNPJ " + std::string(cnpj) +
                                       " (DP09: CNPJ do emitente) é alfanumérico, e o leiaute da inutilização de "
                                       "CT-e só admite CNPJ de dígitos: a inutilização não foi pedida.");
        }
        // Each turn starts from a new Pedido, so the two empty texts show that the refusal comes
        // before the identifier is set and before anything is written.
        EXPECT_TRUE(p.Gerador.ArquivoFormatoXML().empty()) << cnpj;
        EXPECT_TRUE(p.IDInutilizacao().empty()) << cnpj;
    }
}

// Content problems are alerts; the request is written anyway.
TEST(InutCTe, Alertas) {
    TinutCTe invertido = Pedido();
    invertido.nCTIni = 10;
    invertido.nCTFin = 5;
    EXPECT_FALSE(invertido.GerarXML());
    EXPECT_TRUE(TemAlerta(invertido, "O numero final não pode ser menor que o inicial"));
    EXPECT_NE(invertido.Gerador.ArquivoFormatoXML().find("<nCTIni>10</nCTIni><nCTFin>5</nCTFin>"), std::string::npos);

    TinutCTe curto = Pedido();
    // Thirteen digits make the identifier one short, 40 instead of 41. The alert on the identifier
    // itself stays away; the length and content alerts tell of the problem.
    curto.CNPJ = "1234567800019";
    EXPECT_FALSE(curto.GerarXML());
    EXPECT_EQ(curto.IDInutilizacao().size(), 40u);
    EXPECT_FALSE(TemAlerta(curto, "ID de inutilização inválido"));
    EXPECT_TRUE(TemAlerta(curto, "Tamanho menor que o mínimo permitido"));
    EXPECT_TRUE(TemAlerta(curto, "Conteúdo inválido"));

    TinutCTe uf = Pedido();
    // 30 falls between the IBGE codes 29 and 31 and belongs to no state.
    uf.cUF = 30;
    EXPECT_FALSE(uf.GerarXML());
    EXPECT_TRUE(TemAlerta(uf, "Código IBGE da UF"));
}

TEST(InutCTe, JustificativaFiltrada) {
    TinutCTe p = Pedido();
    p.Gerador.Opcoes.QuebraLinha = "|";
    p.xJust = "Falha no sistema\nde emissao & numeracao";
    p.GerarXML();
    // The line feed comes out as a semicolon although QuebraLinha holds a bar, and the ampersand
    // is escaped.
    EXPECT_NE(p.Gerador.ArquivoFormatoXML().find("<xJust>Falha no sistema;de emissao &amp; numeracao</xJust>"),
              std::string::npos)
        << p.Gerador.ArquivoFormatoXML();
    // The caller's option must survive the call, or later texts of the same Gerador would use
    // another line break.
    EXPECT_EQ(p.Gerador.Opcoes.QuebraLinha, "|");
}

TEST(RetInutCTe, Leitura) {
    const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/cte\"";
    TRetInutCTe r;
    r.XmlRetorno = "<retInutCTe" + ns + " versao=\"3.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
                   "<cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
                   "<CNPJ>12345678000195</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>20</nCTFin>"
                   "<dhRecbto>2024-05-10T10:20:30-03:00</dhRecbto><nProt>135240000000001</nProt></infInut></retInutCTe>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, "3.00");
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.ano, 24);
    EXPECT_EQ(r.CNPJ, "12345678000195");
    EXPECT_EQ(r.Modelo, 57);
    EXPECT_EQ(r.Serie, 1);
    EXPECT_EQ(r.nCTIni, 10);
    EXPECT_EQ(r.nCTFin, 20);
    EXPECT_EQ(r.nProt, "135240000000001");
    EXPECT_NE(r.dhRecbto, 0);

    // Refused: the common fields only, the protocol kept as it was.
    r.XmlRetorno = "<retInutCTe" + ns + " versao=\"3.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
                   "<cStat>241</cStat><xMotivo>Rejeicao: Um numero da faixa ja foi utilizado</xMotivo><cUF>35</cUF>"
                   "<nProt>999</nProt></infInut></retInutCTe>";
    // The object is read a second time. With status 241 the 999 in the text is passed over and the
    // earlier protocol stays, so whoever reuses a reader has to look at cStat before the fields
    // that belong to status 102.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 241);
    EXPECT_EQ(r.nProt, "135240000000001");

    // A processed file: the request's Id and justification, the answer's status.
    TRetInutCTe p;
    p.XmlRetorno = "<ProcInutCTe" + ns + " versao=\"3.00\"><inutCTe versao=\"3.00\"><infInut Id=\"ID35X\"><tpAmb>2"
                   "</tpAmb><xJust>Numeracao pulada por falha</xJust></infInut></inutCTe><retInutCTe versao=\"3.00\">"
                   "<infInut><tpAmb>2</tpAmb><cStat>102</cStat><nProt>1</nProt></infInut></retInutCTe></ProcInutCTe>";
    // Both inner elements hold an infInut: Id and xJust must come from the one in inutCTe, status
    // and protocol from the one in retInutCTe.
    ASSERT_TRUE(p.LerXml());
    EXPECT_EQ(p.Id, "ID35X");
    EXPECT_EQ(p.xJust, "Numeracao pulada por falha");
    EXPECT_EQ(p.cStat, 102);
    EXPECT_EQ(p.nProt, "1");

    // No retInutCTe: read from the infInut; neither: false.
    TRetInutCTe s;
    s.XmlRetorno = "<infInut" + ns + "><cStat>563</cStat><xJust>Justificativa qualquer</xJust></infInut>";
    ASSERT_TRUE(s.LerXml());
    EXPECT_EQ(s.cStat, 563);
    EXPECT_EQ(s.xJust, "Justificativa qualquer");
    s.XmlRetorno = "<outro/>";
    EXPECT_FALSE(s.LerXml());
    // Text that cannot be parsed ends in false, not in an exception.
    s.XmlRetorno = "<quebrado";
    EXPECT_FALSE(s.LerXml());
}

}  // namespace
