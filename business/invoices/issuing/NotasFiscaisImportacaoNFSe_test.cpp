// NFS-e files recorded as service notes: a national NFS-e of our own writer,
// authorised by the fake city service, read back as a note "3E" with its
// services; the same file refused the second time; the RPS note of the same
// series and number becoming the NFS-e; a description-only file giving the
// unified service line.
#include <gtest/gtest.h>

#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class ImportacaoNFSe : public TEmissaoNFSeTeste {
protected:
    std::string xml;   // the NFS-e the city authorised

    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        ASSERT_EQ(emitida(), "3E");
        xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
        ASSERT_NE(xml.find("<nNFSe>77</nNFSe>"), std::string::npos);
        novoModuloNFSe();
    }
    std::string arquivo(const std::string& nome, const std::string& texto) {
        const std::string a = pastas.raiz + "/" + nome;
        rtl::WriteFileBytes(a, texto);
        return a;
    }
    std::string ultima(const std::string& expr) {
        return Valor(bd, "select first 1 " + expr + " from NOTASFISCAIS order by ID_NOTAFISCAL desc");
    }
    std::string servicos(const std::string& expr) {
        return Valor(bd, "select list(" + expr + ", '|') from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " +
                             ultima("ID_NOTAFISCAL"));
    }
    static std::string trocar(std::string t, const std::string& de, const std::string& para) {
        const size_t p = t.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        return p == std::string::npos ? t : t.replace(p, de.size(), para);
    }
};

TEST_F(ImportacaoNFSe, ANationalFileBecomesAServiceNoteOnce) {
    Executar(bd, {"delete from NOTASFISCAIS"});
    const std::string a = arquivo(Chave + "-nfse.xml", xml);
    ASSERT_TRUE(dm->ImportarXMLNFSe(a, 0));
    EXPECT_EQ(ultima("MODELO || '/' || NUMERO || '/' || SITUACAO || '/' || TIPO"), "3E/77/0/S");
    EXPECT_EQ(ultima("NFE_CHAVE"), Chave);
    EXPECT_EQ(ultima("CODIGO_DESTINATARIO"), "9201");
    EXPECT_EQ(ultima("NATUREZA_OPERACAO"), "PRESTAÇÃO DE SERVIÇOS");
    EXPECT_EQ(ultima("cast(VALOR_TOTAL_SERVICOS as integer)"), "100");
    EXPECT_EQ(ultima("RPS_NUMERO"), "51");
    EXPECT_FALSE(ultima("REPOSITORIO_ID").empty());
    EXPECT_EQ(servicos("CFOP || ' ' || TIPO_SERVICO || ' ' || cast(VALOR_TOTAL as integer)"), "5933 107 100");

    // The same NFS-e again makes no second note.
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFSe(a, 0); }), "NFS-e '77' já está cadastrada");
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "1");
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFSe(pastas.raiz + "/falta.xml", 0); }),
              "Arquivo '" + pastas.raiz + "/falta.xml' não encontrado.");
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFSe(arquivo("lixo.xml", "<nada/>"), 0); }),
              "Este não é um arquivo de NFS-e válido");
}

// A national number of 13 digits, beyond a 32-bit integer: the same NFS-e
// is still found the second time, and another NFS-e of that number (its own
// key) is no duplicate.
// A number of 15 digits is kept whole, and found again by it and its code.
TEST_F(ImportacaoNFSe, ALongNationalNumberIsKeptWholeAndFoundTheSecondTime) {
    Executar(bd, {"delete from NOTASFISCAIS"});
    const std::string longa = trocar(xml, "<nNFSe>77</nNFSe>", "<nNFSe>123456789012345</nNFSe>");
    const std::string a = arquivo("longa.xml", longa);
    ASSERT_TRUE(dm->ImportarXMLNFSe(a, 0));
    EXPECT_EQ(Valor(bd, "select NUMERO from NOTASFISCAIS"), "123456789012345");
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFSe(a, 0); }), "NFS-e '123456789012345' já está cadastrada");
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "1");
    const std::string outraChave = Chave.substr(0, Chave.size() - 1) + "9";
    std::string outra = longa;
    for (size_t p; (p = outra.find(Chave)) != std::string::npos;) outra.replace(p, Chave.size(), outraChave);
    ASSERT_TRUE(dm->ImportarXMLNFSe(arquivo("outra.xml", outra), 0));
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "2");
}

// A number that is not all digits is refused with its field named, and no
// note is made: it is never recorded as note 0.
TEST_F(ImportacaoNFSe, ANumberThatIsNotDigitsIsRefused) {
    Executar(bd, {"delete from NOTASFISCAIS"});
    for (const char* numero : {"77A", "7 7", "-77", "1234567890123456"}) {
        SCOPED_TRACE(numero);
        const std::string a = arquivo("numero.xml", trocar(xml, "<nNFSe>77</nNFSe>", std::string("<nNFSe>") + numero + "</nNFSe>"));
        EXPECT_EQ(Erro([&] { dm->ImportarXMLNFSe(a, 0); }), std::string("Número da NFS-e inválido (Numero): '") + numero + "'");
        EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "0");
    }
}

// An amount, a number or a date of the file that does not read by the
// layout's form, or that the note must have and lacks, is refused naming
// its field, before any question and with nothing stored: never a note of
// 0,00, a negative one, an RPS number made of part of its digits or a note
// without its issue date.
TEST_F(ImportacaoNFSe, OddAmountsNumbersAndDatesAreRefusedWithNothingStored) {
    Executar(bd, {"delete from NOTASFISCAIS"});
    // The element's text in the authorised file, replaced.
    auto com = [&](const std::string& elemento, const std::string& texto) {
        const std::string a = "<" + elemento + ">", f = "</" + elemento + ">";
        const size_t i = xml.find(a), j = xml.find(f, i);
        EXPECT_NE(i, std::string::npos) << elemento;
        return xml.substr(0, i + a.size()) + texto + xml.substr(j);
    };
    auto sem = [&](const std::string& elemento) {
        const size_t i = xml.find("<" + elemento + ">"), f = xml.find("</" + elemento + ">", i);
        EXPECT_NE(i, std::string::npos) << elemento;
        return xml.substr(0, i) + xml.substr(f + elemento.size() + 3);
    };
    struct Caso {
        std::string texto, erro;
    };
    std::vector<Caso> casos;
    for (const char* v : {"1.234,56", "abc", "", "-100.00", "1e2", "100.00.00", " ", "100,00.5"})
        casos.push_back({com("vServ", v), std::string("Valor inválido em vServ: '") + rtl::Trim(v) + "'"});
    casos.push_back({com("vISSQN", "x"), "Valor inválido em vISSQN: 'x'"});
    casos.push_back({com("vLiq", "-90.00"), "Valor inválido em vLiq: '-90.00'"});
    for (const char* n : {"5a1", "5 1", "-51", "1234567890"})
        casos.push_back({com("nDPS", n), std::string("Número do RPS inválido (IdentificacaoRps.Numero): '") + n + "'"});
    for (const char* d : {"ontem", "2024-13-45T10:00:00-03:00", "2024-03-05T25:00:00-03:00", "05/03/2024",
                          "2024-03-05T10:00:00-03:0x"})
        casos.push_back({com("dhEmi", d), std::string("Data inválida em dhEmi: '") + d + "'"});
    casos.push_back({com("dhEmi", ""), "Data de emissão da NFS-e ausente (DataEmissao)"});
    casos.push_back({sem("vServ"), "Valor dos serviços da NFS-e ausente ou zero (ValorServicos)"});
    casos.push_back({com("vServ", "0.00"), "Valor dos serviços da NFS-e ausente ou zero (ValorServicos)"});
    const std::string repositorio = Valor(bd, "select count(*) from REPOSITORIO_XML");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        dialogs->Clear();
        const std::string a = arquivo("estranho.xml", c.texto);
        EXPECT_EQ(Erro([&] { dm->ImportarXMLNFSe(a, 0); }), c.erro);
        EXPECT_TRUE(dialogs->Shown().empty()) << "a question before the refusal";
        EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "0");
        EXPECT_EQ(Valor(bd, "select count(*) from REPOSITORIO_XML"), repositorio);
    }
    // The file as it came reads, so each refusal above is its own field's.
    ASSERT_TRUE(dm->ImportarXMLNFSe(arquivo("inteiro.xml", xml), 0));
    EXPECT_EQ(ultima("cast(VALOR_TOTAL_SERVICOS as integer) || '/' || RPS_NUMERO"), "100/51");
}

TEST_F(ImportacaoNFSe, TheRPSNoteOfTheSameSeriesAndNumberBecomesTheNFSe) {
    Executar(bd, {"update NOTASFISCAIS set MODELO = '3R', SERIE = 'A', NUMERO = 15, NFE_CHAVE = null, "
                  "REPOSITORIO_ID = null where ID_NOTAFISCAL = " + std::to_string(id)});
    std::string rps = trocar(xml, "<serie>1</serie>", "<serie>A</serie>");
    rps = trocar(rps, "<nDPS>51</nDPS>", "<nDPS>15</nDPS>");
    ASSERT_TRUE(dm->ImportarXMLNFSe(arquivo("rps.xml", rps), 0));
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "1");
    EXPECT_EQ(nota(id, "MODELO || '/' || NUMERO || '/' || RPS_SERIE || '/' || RPS_NUMERO"), "3E/77/A/15");
    EXPECT_EQ(Valor(bd, "select count(*) from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)), "1");
}

TEST_F(ImportacaoNFSe, ADescriptionOnlyFileGivesTheUnifiedServiceLine) {
    Executar(bd, {"delete from NOTASFISCAIS"});
    const size_t a = xml.find("<xDescServ>"), b = xml.find("</xDescServ>");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos);
    const std::string texto = xml.substr(0, a) + "<xDescServ>Suporte tecnico;Mensal</xDescServ>" + xml.substr(b + 12);
    ASSERT_TRUE(dm->ImportarXMLNFSe(arquivo("unificado.xml", texto), 0));
    EXPECT_EQ(servicos("DESCRICAO || ' ' || cast(QUANTIDADE as integer) || ' ' || cast(VALOR_TOTAL as integer)"),
              "[SERVICO UNIFICADO] 1 100");
    EXPECT_EQ(servicos("INFORMACOES_ADICIONAIS"), "Suporte tecnico\r\nMensal");
}

}  // namespace
