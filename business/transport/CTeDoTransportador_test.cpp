/*
 * Builds complete CT-e files, imports them into a new database and compares the party columns of
 * the stored row with the parties written in the XML. SetUp opens the database, makes the
 * carrier's certificate and only then the module under test. The test registers the parties first,
 * since the codes it expects are those the people register gave them. CTe() then composes the XML,
 * has it signed, wraps it with its authorisation and has the schema judge it before ImportarCTE
 * reads it. The command line tools do the signing and checking, so they must be installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "business/transport/ConhecimentoDados.h"
#include "common/BaseTesteParametros.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/UiTest.h"
#include "platform/xml/testing/TestCertificates.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"

// CT-e as a carrier sends them to the company of a new database, written
// here from the layout's schema alone and signed by the carrier's e-CNPJ
// (made with the openssl tool, signed by xmlsec1, judged by xmllint): a
// redispatch that names only its dispatcher and receiver, a CT-e of only
// its sender and recipient. Each is imported through the register and the
// parties stored are those the document names, no others.
namespace quarv::teste::cte_transportador {

// The parentheses put a whole chain of commands under one redirection. The result is the status of
// std::system, so only its comparison with zero is used.
int Rodar(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }
// The temporary stream closes at the end of the statement, so the text is on disk before an
// external tool opens it. Binary mode keeps the line ends as given.
void Escrever(const std::string& arquivo, const std::string& texto) { std::ofstream(arquivo, std::ios::binary) << texto; }
std::string Ler(const std::string& arquivo) {
    std::stringstream s;
    s << std::ifstream(arquivo, std::ios::binary).rdbuf();
    return s.str();
}
// Weights run 2 to 9 from the last digit leftwards and start again at 2. For 112223330001 the sum
// is 102, the remainder by 11 is 3 and the digit is 8; remainders 0 and 1 give 0, since 11 - r
// would not be a single digit.
int DigitoMod11(const std::string& s) {
    int soma = 0, peso = 2;
    for (auto i = s.rbegin(); i != s.rend(); ++i) {
        soma += (*i - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}
// The second digit is computed over the twelve digits and the first one together, so the two lines
// can't be swapped or merged: 112223330001 gains 8, then 1, and becomes 11222333000181.
std::string Cnpj(std::string doze) {
    doze += std::to_string(DigitoMod11(doze));
    return doze + std::to_string(DigitoMod11(doze));
}
// Expects the fourteen bare digits: 11222333000181 becomes 11.222.333/0001-81. The register stores
// the number in this form, while the XML carries the digits alone.
std::string Formatado(const std::string& d) {
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
}
std::string Agora(std::time_t t) {
    // Three hours are taken off first, so that the UTC breakdown gives the wall clock of the
    // -03:00 offset written as fixed text below. The machine's own time zone plays no part.
    t -= 3 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char s[40];
    std::strftime(s, sizeof s, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return s;
}

// One party of a document. papel is at once the XML element's name, the key of the codes in the
// test and what orders the groups, so it has to be spelt as in the layout.
struct TParte {
    std::string papel;  // rem, exped, receb, dest
    std::string cnpj, nome;
};

// A party's group as the layout writes it (its address element named by the role).
std::string Grupo(const TParte& p) {
    // The address names don't follow from the role by a rule (rem gives enderReme), hence the
    // table. A role outside the first three is written with the address of dest.
    const char* endereco = p.papel == "rem" ? "enderReme" : p.papel == "exped" ? "enderExped"
                           : p.papel == "receb"                   ? "enderReceb"
                                                                  : "enderDest";
    return "<" + p.papel + "><CNPJ>" + p.cnpj + "</CNPJ><xNome>" + p.nome + "</xNome><" + endereco +
           "><xLgr>AVENIDA DAS CARGAS</xLgr><nro>900</nro><xBairro>DISTRITO INDUSTRIAL</xBairro><cMun>3550308"
           "</cMun><xMun>SAO PAULO</xMun><CEP>04001000</CEP><UF>SP</UF><cPais>1058</cPais><xPais>BRASIL</xPais></" +
           endereco + "></" + p.papel + ">";
}

// Fixture with a fresh database, a certificate of the carrier and the CT-e module for each test.
// It supplies Registrar for the parties and CTe for the files.
class CTeDoTransportador : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<TPastasTemporarias>();
        AbrirBaseNova(bd, "cte-transportador.fdb");
        // Usuario is shared by the whole program; its former value is kept here and put back in
        // TearDown, so that tests run later don't inherit this user.
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        pasta = xml::teste::PastaTeste("transporte/cte-transportador");
        // Has to come before the first CTe(), which signs with the key and certificate found under
        // chave.base.
        chave.Criar();
        dm = NovoModulo<TDMConhecimento>(bd);
    }
    void TearDown() override {
        // The module goes first, while the database it was made with is still there; the temporary
        // folders go last.
        dm.reset();
        Usuario = antes;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    // A person registered as the user does in the people register.
    int Registrar(const TParte& p) {
        // Fills the person and its address through the module's own data sets and saves both with
        // one Gravar. A failed save is reported with the name but doesn't stop the function, which
        // still returns the CODIGO held by the record.
        auto pessoas = NovoModulo<TDMContatos>(bd);
        pessoas->Novo();
        db::TDataSet& t = pessoas->TabelaPrincipal;
        t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(p.nome);
        t.FieldByName("TIPO_PESSOA")->SetAsString("J");
        t.FieldByName("CPF_CNPJ")->SetAsString(Formatado(p.cnpj));
        t.FieldByName("CLIENTE")->SetAsInteger(0);
        t.FieldByName("FORNECEDOR")->SetAsInteger(1);
        t.FieldByName("TIPO_IE")->SetAsInteger(9);
        db::TDataSet& e = pessoas->dstPessoaEndereco;
        e.FieldByName("LOGRADOURO")->SetAsString("AVENIDA DAS CARGAS");
        e.FieldByName("NUMERO")->SetAsString("900");
        e.FieldByName("BAIRRO")->SetAsString("DISTRITO INDUSTRIAL");
        e.FieldByName("CEP")->SetAsString("04.001-000");
        e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", &bd));
        EXPECT_TRUE(pessoas->Gravar()) << p.nome;
        return t.FieldByName("CODIGO")->AsInteger();
    }
    // The carrier's CT-e, signed and with its authorisation: the file.
    std::string CTe(int numero, int tpServ, int toma, const std::vector<TParte>& partes) {
        const std::time_t agora = std::time(nullptr);
        const std::string dh = Agora(agora);
        char nct[16];
        std::snprintf(nct, sizeof nct, "%09d", numero);
        // The eight-digit code is a 7 and the last seven digits of the number: 3101 is padded to
        // 000003101 and gives 70003101.
        const std::string cct = "7" + std::string(nct).substr(2);
        // The key has 43 digits before its check digit: state 2, year and month 4, CNPJ 14, model
        // and series 5, number 9, emission type 1, code 8. Year and month are cut from dh, the
        // same text that goes into dhEmi, so the two agree even when the month turns during the
        // run.
        std::string k = "35" + dh.substr(2, 2) + dh.substr(5, 2) + transportadora + "57001" + nct + "1" + cct;
        k += std::to_string(DigitoMod11(k));
        std::string nfe = "35" + dh.substr(2, 2) + dh.substr(5, 2) + Cnpj("514418220001") + "55001000012345100012345";
        nfe += std::to_string(DigitoMod11(nfe));
        std::string x = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe" + k +
                        "\"><ide><cUF>35</cUF><cCT>" + cct + "</cCT><CFOP>6353</CFOP><natOp>PRESTACAO DE SERVICO DE "
                        "TRANSPORTE</natOp><mod>57</mod><serie>1</serie><nCT>" + std::to_string(numero) + "</nCT><dhEmi>" +
                        dh + "</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" + k.substr(43) + "</cDV><tpAmb>2</tpAmb>"
                        "<tpCTe>0</tpCTe><procEmi>0</procEmi><verProc>TRANSP 4.1</verProc><cMunEnv>3550308</cMunEnv>"
                        "<xMunEnv>SAO PAULO</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal><tpServ>" + std::to_string(tpServ) +
                        "</tpServ><cMunIni>3550308</cMunIni><xMunIni>SAO PAULO</xMunIni><UFIni>SP</UFIni><cMunFim>5300108"
                        "</cMunFim><xMunFim>BRASILIA</xMunFim><UFFim>DF</UFFim><retira>1</retira><indIEToma>9</indIEToma>"
                        "<toma3><toma>" + std::to_string(toma) + "</toma></toma3></ide><emit><CNPJ>" + transportadora +
                        "</CNPJ><IE>" "110042490114" "</IE><xNome>TRANSPORTADORA RAPIDA LTDA</xNome><enderEmit><xLgr>"
                        "RODOVIA DOS BANDEIRANTES</xLgr><nro>KM 20</nro><xBairro>JARAGUA</xBairro><cMun>3550308</cMun>"
                        "<xMun>SAO PAULO</xMun><CEP>05145000</CEP><UF>SP</UF></enderEmit><CRT>3</CRT></emit>";
        // The outer loop fixes the order the schema asks for, whatever the order in partes; a role
        // that isn't in partes leaves no element at all.
        for (const char* papel : {"rem", "exped", "receb", "dest"})
            for (const TParte& p : partes)
                if (p.papel == papel) x += Grupo(p);
        // The signature goes in as a template with empty DigestValue, SignatureValue and
        // X509Certificate, which xmlsec1 fills in. Its Reference points to the Id of infCte, so
        // both must be built from the same k.
        x += "<vPrest><vTPrest>850.00</vTPrest><vRec>850.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>850.00</vComp>"
             "</Comp></vPrest><imp><ICMS><ICMS00><CST>00</CST><vBC>850.00</vBC><pICMS>12.00</pICMS><vICMS>102.00"
             "</vICMS></ICMS00></ICMS></imp><infCTeNorm><infCarga><vCarga>15300.00</vCarga><proPred>MAQUINAS</proPred>"
             "<infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>1250.5000</qCarga></infQ></infCarga><infDoc>"
             "<infNFe><chave>" + nfe + "</chave></infNFe></infDoc><infModal versaoModal=\"4.00\"><rodo><RNTRC>12345678"
             "</RNTRC></rodo></infModal></infCTeNorm></infCte><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
             "<SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
             "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#CTe" + k +
             "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
             "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
             "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference>"
             "</SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate>"
             "</X509Data></KeyInfo></Signature></CTe>";
        const std::string base = pasta + "/cte-" + std::to_string(numero);
        Escrever(base + "-modelo.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x);
        // No DTD declares Id as an identifier, so --id-attr names the attribute and its element;
        // without it the reference to infCte could not be resolved.
        EXPECT_EQ(Rodar("xmlsec1 --sign --privkey-pem '" + chave.base + ".key," + chave.base + ".crt' --id-attr:Id "
                        "http://www.portalfiscal.inf.br/cte:infCte --output '" + base + "-assinado.xml' '" + base +
                        "-modelo.xml'"),
                  0);
        std::string assinado = Ler(base + "-assinado.xml");
        // Drops the XML declaration, which may stand only at the start of a document, because the
        // signed CTe is about to be nested inside cteProc.
        assinado = assinado.substr(assinado.find("<CTe"));
        while (!assinado.empty() && (assinado.back() == '\n' || assinado.back() == '\r')) assinado.pop_back();
        // 13 is the length of the opening DigestValue tag, so d is where the digest starts; the
        // protocol below repeats that digest in digVal.
        const size_t d = assinado.find("<DigestValue>") + 13;
        const std::string arquivo = base + ".xml";
        // The wrapper declares the same default namespace as the CTe, so nesting it leaves the
        // signed content unchanged. The protocol number is 135, the key's year and month and the
        // last eight digits of the number, fifteen digits in all; receipt is set four seconds
        // after emission.
        Escrever(arquivo, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/"
                          "cte\" versao=\"4.00\">" + assinado + "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
                          "<verAplic>SP-CTe-2027</verAplic><chCTe>" + k + "</chCTe><dhRecbto>" + Agora(agora + 4) +
                          "</dhRecbto><nProt>135" + k.substr(2, 4) + std::string(nct).substr(1) + "</nProt><digVal>" +
                          assinado.substr(d, assinado.find("</DigestValue>") - d) + "</digVal><cStat>100</cStat>"
                          "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>");
        // A file the schema refuses is reported here with its path, which tells a badly built
        // document from a failing import.
        EXPECT_EQ(Rodar("xmllint --noout --schema '" + std::string(QUARV_DATA_DIR) +
                        "/schemas/cte/v4.00/procCTe_v4.00.xsd' '" + arquivo + "'"),
                  0)
            << arquivo;
        return arquivo;
    }

    // The carrier's e-CNPJ and the authority that issued it.
    struct TChave {
        xml::teste::TPastaPropria pasta{"quarv_transportador"};
        std::string base;
        void Criar() {
            const std::string p = pasta.Caminho();
            base = p + "/transportadora";
            // The carrier's CNPJ goes into the certificate twice, in this extension and in the
            // common name of the request below.
            Escrever(p + "/ext", "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,nonRepudiation\n"
                                 "subjectAltName=otherName:2.16.76.1.3.3;OCTETSTRING:" + transportadora + "\n");
            // Three steps, each run only if the one before succeeded: a self-signed authority, the
            // carrier's request, and the certificate the authority issues for it. faketime dates
            // both certificates thirty days back, so the emission time lies well inside their
            // validity.
            EXPECT_EQ(Rodar("faketime -f -30d openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 400 -keyout '" + p +
                            "/ac.key' -out '" + p + "/ac.crt' -subj '/C=BR/O=ICP-Brasil/CN=AC TESTE TRANSPORTES' "
                            "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign") == 0 &&
                          Rodar("openssl req -new -newkey rsa:2048 -nodes -keyout '" + base + ".key' -out '" + base +
                                ".csr' -subj '/C=BR/O=ICP-Brasil/CN=TRANSPORTADORA RAPIDA LTDA:" + transportadora + "'") == 0 &&
                          Rodar("faketime -f -30d openssl x509 -req -in '" + base + ".csr' -CA '" + p + "/ac.crt' -CAkey '" +
                                p + "/ac.key' -set_serial 5 -days 365 -sha256 -extfile '" + p + "/ext' -out '" + base +
                                ".crt'") == 0,
                      true);
        }
    };

    db::TIBDatabase bd;
    std::unique_ptr<TPastasTemporarias> pastas;
    TUsuario antes;
    std::string pasta;
    // Static, because the nested TChave reads it without having a fixture object.
    static inline const std::string transportadora = Cnpj("339154270001");
    TChave chave;
    TModulo<TDMConhecimento> dm;
};

TEST_F(CTeDoTransportador, EachPartyStoredIsOneTheDocumentNames) {
    // Ends the test at once when one of the tools is missing, instead of letting each later step
    // fail for the same cause.
    ASSERT_EQ(Rodar("command -v xmllint && command -v xmlsec1 && command -v openssl && command -v faketime"), 0);
    const TParte rem{"rem", Cnpj("514418220001"), "INDUSTRIA DE MAQUINAS PAULISTA SA"},
        exped{"exped", Cnpj("628800140001"), "ARMAZEM GERAL DO PORTO LTDA"},
        receb{"receb", Cnpj("735102290001"), "CENTRO DE DISTRIBUICAO PLANALTO LTDA"},
        dest{"dest", Cnpj("846231550001"), "COMERCIO DE MAQUINAS DO CERRADO LTDA"};
    std::map<std::string, int> codigo;
    for (const TParte* p : {&rem, &exped, &receb, &dest}) codigo[p->papel] = Registrar(*p);
    // The company itself in the people register, as the sender of the
    // CT-e it issues (the register's new CT-e starts with it).
    Registrar({"empresa", "11222333000181", "EMPRESA DEMONSTRACAO LTDA"});
    struct TCaso {
        const char* nome;
        int tpServ, toma;
        std::vector<TParte> partes;
    };
    int numero = 3100;
    // The three cases leave out different parties: sender and recipient, then dispatcher and
    // receiver, then the recipient alone.
    for (const TCaso& c : {TCaso{"redespacho intermediario", 3, 1, {exped, receb}},
                           TCaso{"remetente e destinatario", 0, 0, {rem, dest}},
                           TCaso{"sem destinatario", 3, 2, {rem, exped, receb}}}) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = CTe(++numero, c.tpServ, c.toma, c.partes);
        // The answer must be queued before the import: the carrier issued the document, not the
        // current company, and the import asks about it.
        dialogs->ExpectMessage("é diferente da empresa atual", ui::mrYes);
        bool gravado = false;
        // An exception becomes a failure with its own text; the ASSERT after it then ends the
        // test, as there would be no row to compare.
        try {
            gravado = dm->ImportarCTE(arquivo);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        ASSERT_TRUE(gravado);
        std::string esperado;
        for (const char* papel : {"rem", "exped", "receb", "dest"}) {
            // A role the document doesn't name is expected as a dash, so the first case reads
            // dash, code and CNPJ, code and CNPJ, dash, each followed by a bar.
            std::string parte = "-";
            for (const TParte& p : c.partes)
                if (p.papel == papel) parte = std::to_string(codigo[papel]) + " " + Formatado(p.cnpj);
            esperado += parte + "|";
        }
        std::string colunas;
        // In SQL a null in a concatenation makes the whole null, so the inner coalesce falls back
        // to whichever of code and CNPJ is filled. The dash appears only when both are null, and a
        // leftover code without its CNPJ shows up as a difference.
        for (const char* s : {"REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO"})
            colunas += std::string(colunas.empty() ? "" : " || ") + "coalesce(CODIGO_" + s + " || ' ' || CPFCNPJ_" + s +
                       ", coalesce(CODIGO_" + s + ", CPFCNPJ_" + s + ", '-')) || '|'";
        EXPECT_EQ(Valor(bd, "select " + colunas + " from CONHECIMENTO where NUMERO = " + std::to_string(numero)),
                  esperado);
    }
}

}  // namespace quarv::teste::cte_transportador
