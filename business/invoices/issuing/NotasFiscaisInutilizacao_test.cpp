// Voiding of skipped numbers against the fake authority: the gaps of a
// month, the ranges sent and recorded, the refusals that record nothing, a
// voiding whose recording fails, and the batch over the NFC-e left pending
// cancellation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/Parametro.h"
#include "framework/PaginaTexto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using quarv::teste::Configurar;
using quarv::teste::Executa;
using quarv::teste::Executar;
using quarv::teste::Valor;
using TLista = TDMNotasFiscais::TListaInutilizarArray;

namespace {

class Inutilizacao : public teste::TEmissaoTeste {
protected:
    std::vector<std::pair<std::string, std::string>> paginas;   // title, text

    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        Executar(bd, {"delete from NFE_INUTILIZACAO",
                      "delete from CONFIGURACAO where NOME = 'notasfiscais.bloquear_inutilizacao_nfce_edicao'"});
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool) {
            paginas.emplace_back(titulo, p.Texto());
        }});
    }
    void TearDown() override {
        RegistrarSaidaPaginaTexto({});
        teste::TEmissaoTeste::TearDown();
    }
    // A note row of the number, issued on the day, transmitted (its XML
    // stored) or not.
    void notaNumero(int numero, rtl::TDateTime data, bool transmitida, const std::string& modelo = "55",
                    const std::string& serie = "1") {
        Executar(bd, {rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, DATAEMISSAO, "
                                  "HORAEMISSAO, REPOSITORIO_ID, SITUACAO) values (gen_id(GEN_NOTASFISCAIS_ID, 1), "
                                  "'%s', '%s', %d, '%s', '%s', %s, %s)",
                                  {modelo, serie, numero, rtl::FormatDateTime("yyyy-mm-dd", data),
                                   rtl::Format("10:%2.2d:%2.2d", {numero / 60 % 60, numero % 60}),
                                   std::string(transmitida ? "1" : "null"), std::string(transmitida ? "0" : "4")})});
    }
    static TLista numeros(std::initializer_list<int> n) {
        TLista l;
        for (int x : n) l.push_back({x, {}});
        return l;
    }
    static std::vector<int> so(const TLista& l) {
        std::vector<int> r;
        for (const auto& e : l) r.push_back(e.Numero);
        return r;
    }
    std::string faixas() {
        return Valor(bd, "select list(NUMERO_INICIAL || '-' || NUMERO_FINAL, ',') from (select NUMERO_INICIAL, "
                         "NUMERO_FINAL from NFE_INUTILIZACAO order by NUMERO_INICIAL)");
    }
    void inutilizar(const TLista& l, int& ok, int& falhas, bool imprimir = false, const std::string& modelo = "55") {
        dm->InutilizarNumeros(l, 2026, imprimir, false, ok, falhas, "Numeracao pulada por falha do sistema", "1",
                              modelo);
    }
};

const rtl::TDateTime Novembro = rtl::EncodeDate(2026, 11, 10), Dezembro = rtl::EncodeDate(2026, 12, 5);

TEST_F(Inutilizacao, TheGapsOfAMonth) {
    // The last transmitted note before December is 90, December's last is
    // 100: 91 to 99 are examined, 100 never; 95 exists unsent, 97 and 98
    // were voided before, 99 is transmitted.
    notaNumero(90, Novembro, true);
    notaNumero(100, Dezembro, true);
    notaNumero(95, Dezembro, false);
    notaNumero(99, Dezembro, true);
    Executar(bd, {"insert into NFE_INUTILIZACAO (ID, ANO, MODELO, SERIE, NUMERO_INICIAL, NUMERO_FINAL) values "
                  "(gen_id(GEN_NFE_INUTILIZACAO_ID, 1), 2026, '55', '1', 97, 98)"});
    TLista l;
    TDMNotasFiscais::ListarNumerosInutilizar(2026, 12, l, "1", "55", &bd);
    EXPECT_EQ(so(l), (std::vector<int>{91, 92, 93, 94, 95, 96}));
    EXPECT_EQ(l[4].Motivo, "Nota Fiscal não enviada");
    EXPECT_EQ(l[0].Motivo, "Nota Fiscal não gerada ou excluída");
    // Another series, another model, or a month without notes: nothing.
    TDMNotasFiscais::ListarNumerosInutilizar(2026, 12, l, "2", "55", &bd);
    EXPECT_TRUE(l.empty());
    // October has no note of its own: the question about the numbers before
    // the first note is asked all the same, and the list stays empty.
    dialogs->ExpectMessage("Números: 1 a 89", ui::mrYes);
    TDMNotasFiscais::ListarNumerosInutilizar(2026, 10, l, "1", "55", &bd);
    EXPECT_TRUE(l.empty());

    // Series 3 has nothing before December and starts at 40: the numbers
    // before it are offered; declined, the scan starts at 40.
    notaNumero(40, Dezembro, true, "55", "3");
    notaNumero(43, Dezembro, true, "55", "3");
    dialogs->ExpectMessage("Números: 1 a 39", ui::mrNo);
    TDMNotasFiscais::ListarNumerosInutilizar(2026, 12, l, "3", "55", &bd);
    EXPECT_EQ(so(l), (std::vector<int>{41, 42}));
    dialogs->ExpectMessage("Incluir a numeração na lista a inutilizar?", ui::mrYes);
    TDMNotasFiscais::ListarNumerosInutilizar(2026, 12, l, "3", "55", &bd);
    ASSERT_EQ(l.size(), 41u);
    EXPECT_EQ(l.front().Numero, 1);
    EXPECT_EQ(l.back().Numero, 42);
}

TEST_F(Inutilizacao, RangesAreSentRecordedAndPrinted) {
    // 6 is a note kept in edition: it becomes voided with its range.
    notaNumero(6, Dezembro, false);
    int ok = 0, falhas = 0;
    inutilizar(numeros({5, 6, 7, 9}), ok, falhas, true);
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(autoridade.Requisicoes("NFeInutilizacao4"), 2);
    EXPECT_EQ(faixas(), "5-7,9-9");
    EXPECT_EQ(Valor(bd, "select SITUACAO from NOTASFISCAIS where NUMERO = 6"), "2");
    EXPECT_EQ(Valor(bd, "select count(*) from LOG_TABELAS where TABELA = 'NFE_INUTILIZACAO' and TIPO = 'I'"), "2");
    // Each processed document is the authority's, valid against its schema.
    int n = 0;
    for (const std::string& xml : {Valor(bd, "select XML from NFE_INUTILIZACAO where NUMERO_INICIAL = 5"),
                                   Valor(bd, "select XML from NFE_INUTILIZACAO where NUMERO_INICIAL = 9")}) {
        ASSERT_NE(xml.find("<ProcInutNFe"), std::string::npos) << xml.substr(0, 200);
        const std::string arquivo =
            rtl::teste::GuardarAmostra("inutilizacao", "faixa" + std::to_string(++n) + "-procInutNFe.xml", xml);
        // The independent check needs xmllint (scripts/deps.txt installs it).
        ASSERT_EQ(Executa("command -v xmllint"), 0) << "xmllint ausente (pacote libxml2-utils)";
        EXPECT_EQ(Executa("xmllint --noout --schema '" + teste::SchemasEmissao + "/procInutNFe_v4.00.xsd' '" +
                          arquivo + "'"),
                  0);
    }
    const std::string protocolo = Valor(bd, "select PROTOCOLO from NFE_INUTILIZACAO where NUMERO_INICIAL = 5");
    ASSERT_EQ(dm->LinhasInutilizacao().size(), 2u);
    EXPECT_EQ(dm->LinhasInutilizacao()[0].substr(0, 33), "000000005 a 000000007 Homologada ");
    EXPECT_NE(dm->LinhasInutilizacao()[0].find(protocolo), std::string::npos);
    // The report: one page, the range lines under the column titles.
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].first, "Inutilização de NF-e");
    const std::string& t = paginas[0].second;
    rtl::teste::GuardarAmostra("inutilizacao", "relatorio.txt", t);
    EXPECT_NE(t.find("INUTILIZAÇÃO DE NF-e"), std::string::npos);
    EXPECT_NE(t.find("Pág. 001"), std::string::npos);
    EXPECT_NE(t.find("2026 55     1     Numeracao pulada por falha do sistema"), std::string::npos) << t;
    EXPECT_NE(t.find("000000009 a 000000009 Homologada"), std::string::npos);

    // 25,000 numbers in a row go in ranges of at most 10,000.
    TLista muitos;
    for (int i = 1000; i < 26000; ++i) muitos.push_back({i, {}});
    inutilizar(muitos, ok, falhas);
    EXPECT_EQ(ok, 25000);
    EXPECT_EQ(faixas(), "5-7,9-9,1000-10999,11000-20999,21000-25999");
    semErros();
}

TEST_F(Inutilizacao, RefusedRangesRecordNothing) {
    notaNumero(12, Dezembro, true);          // transmitted
    notaNumero(21, Dezembro, false, "65");   // an NFC-e kept in edition
    struct Caso {
        const char* nome;
        TLista lista;
        int cStat;       // scripted answer of the authority, 0 none
        bool bloquear;   // notasfiscais.bloquear_inutilizacao_nfce_edicao
        const char* modelo;
        const char* mensagem;
    } casos[] = {
        {"transmitida", numeros({11, 12, 13}), 0, false, "55", "Faixa a inutilizar contém numeração já utilizada no QUARV"},
        {"nfce bloqueada", numeros({21}), 0, true, "65", "Faixa a inutilizar contém numeração já utilizada no QUARV"},
        {"recusa da SEFAZ", numeros({30}), 241, false, "55", "Rejeicao: scripted 241"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Configurar(bd, "notasfiscais.bloquear_inutilizacao_nfce_edicao", c.bloquear ? "1" : "0", 1);
        if (c.cStat) autoridade.Roteiro({"NFeInutilizacao4", teste::TAutoridadeFalsa::TFalha::Nenhuma, c.cStat});
        int ok = -1, falhas = -1;
        inutilizar(c.lista, ok, falhas, c.cStat != 0, c.modelo);   // the authority's refusal printed
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(falhas, static_cast<int>(c.lista.size()));
        ASSERT_EQ(dm->LinhasInutilizacao().size(), 1u);
        EXPECT_NE(dm->LinhasInutilizacao()[0].find(" Falha "), std::string::npos);
        EXPECT_NE(dm->LinhasInutilizacao()[0].find(c.mensagem), std::string::npos) << dm->LinhasInutilizacao()[0];
        EXPECT_EQ(faixas(), "");
    }
    // The refusal's line in the report.
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_NE(paginas[0].second.find("000000030 a 000000030 Falha"), std::string::npos) << paginas[0].second;
    EXPECT_NE(paginas[0].second.find("Rejeicao: scripted 241"), std::string::npos);
    rtl::teste::GuardarAmostra("inutilizacao", "relatorio-recusa.txt", paginas[0].second);
    EXPECT_EQ(Valor(bd, "select SITUACAO from NOTASFISCAIS where NUMERO = 21"), "4");
    // Without the setting the NFC-e in edition is voided with its number.
    Configurar(bd, "notasfiscais.bloquear_inutilizacao_nfce_edicao", "0", 1);
    int ok = 0, falhas = 0;
    inutilizar(numeros({21}), ok, falhas, false, "65");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Valor(bd, "select SITUACAO from NOTASFISCAIS where NUMERO = 21"), "2");
    // Numbers not issued yet are confirmed first; declined, nothing is sent.
    Configurar(bd, "notafiscal.proximo_numero_55_1", "50", 3);
    dialogs->ExpectMessage("Próximo número a gerar: 50", ui::mrNo);
    const int antes = autoridade.Requisicoes("NFeInutilizacao4");
    dm->InutilizarNumeros(numeros({49, 50}), 2026, false, true, ok, falhas, "Numeracao pulada por falha do sistema",
                          "1", "55");
    EXPECT_EQ(autoridade.Requisicoes("NFeInutilizacao4"), antes);
    EXPECT_TRUE(dm->LinhasInutilizacao().empty());
    EXPECT_EQ(ok + falhas, 0);
}

TEST_F(Inutilizacao, AVoidingWhoseRecordingFailsKeepsItsDocumentAndARetryRecordsIt) {
    dm->AntesDeRegistrarInutilizacao = [] { throw rtl::Exception("disco cheio"); };
    int ok = 0, falhas = 0;
    inutilizar(numeros({70, 71}), ok, falhas);
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(falhas, 2);
    EXPECT_EQ(faixas(), "");
    ASSERT_EQ(dm->LinhasInutilizacao().size(), 1u);
    const std::string linha = dm->LinhasInutilizacao()[0];
    const size_t i = linha.find("XML em ");
    ASSERT_NE(i, std::string::npos) << linha;
    const std::string arquivo = linha.substr(i + 7);
    EXPECT_NE(rtl::ReadFileBytes(arquivo).find("<ProcInutNFe"), std::string::npos) << arquivo;
    // Asked again, the authority answers that it voided the range (563):
    // the range is recorded.
    dm->AntesDeRegistrarInutilizacao = nullptr;
    inutilizar(numeros({70, 71}), ok, falhas);
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(faixas(), "70-71");
    EXPECT_NE(Valor(bd, "select XML from NFE_INUTILIZACAO").find("<cStat>563</cStat>"), std::string::npos);
    semErros();
}

TEST_F(Inutilizacao, ThePendingNFCeBatchCancelsWhatWasAuthorisedAndVoidsTheRest) {
    // One NFC-e authorised at the authority, two it never got (stored in
    // offline contingency); all three left pending cancellation.
    const int autorizada = teste::NotaDeVenda(bd, "65", 9541, 9202, {{"NF1", "UN", 1, 1, "100"}}, 61);
    emitir(autorizada);
    teste::EntrarEmContingenciaOffline(bd, *dm);
    std::vector<int> desconhecidas;
    for (int i = 0; i < 2; ++i) {
        novoModulo();
        desconhecidas.push_back(teste::NotaDeVenda(bd, "65", 9542 + i, 9202, {{"NF1", "UN", 1, 1, "100"}}, 62 + i));
        emitir(desconhecidas.back());
    }
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'",
                  "update NOTASFISCAIS set SITUACAO = 6, NFE_PROTOCOLO_AUTORIZACAO = null where MODELO = '65'"});
    novoModulo();
    dialogs->ExpectMessage("Excluir venda vinculada à NFC-e?", ui::mrNo)
        .ExpectMessage("1 notas canceladas\r\n2 notas inutilizadas\r\n0 notas com erro", ui::mrOk);
    const TResultadoLote r = dm->CancelarNFCesPendentes();
    EXPECT_EQ(r.Autorizadas, 1);
    EXPECT_EQ(r.Erros, 0);
    EXPECT_EQ(nota(autorizada, "SITUACAO"), "1");
    for (int id : desconhecidas) EXPECT_EQ(nota(id, "SITUACAO"), "2");
    EXPECT_EQ(autoridade.Requisicoes("NFeInutilizacao4"), 1);
    EXPECT_EQ(faixas(), "62-63");
    EXPECT_EQ(Valor(bd, "select JUSTIFICATIVA from NFE_INUTILIZACAO"),
              "Inutilização automática de NFCe marcada para cancelamento por erro de conexão na transmissão");
    EXPECT_TRUE(paginas.empty());   // the batch prints nothing
    // Nothing pending: said so.
    dialogs->ExpectMessage("Nenhuma NF-e a cancelar encontrada", ui::mrOk);
    EXPECT_EQ(dm->CancelarNFCesPendentes().Autorizadas, 0);
    semErros();
}

}  // namespace
