// The person's account statement and balance, the client's financial
// history and the change history of the person's data.
#include <gtest/gtest.h>

#include <memory>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/SelecaoTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/HistoricoAlteracaoPessoaForm.h"
#include "registers/HistoricoPessoa.h"
#include "registers/HistoricoPessoaSelecao.h"
#include "registers/PessoasTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::Currency;

namespace {

// A date as a quoted SQL literal, ready to be joined into a statement: '2025-03-10'.
std::string Data(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }

class HistoricoPessoa : public teste::CadastroPessoas {
protected:
    void SetUp() override {
        CadastroPessoas::SetUp();
        // Class 1 must exist because NovoCliente assigns it to each client. The "update or insert"
        // form works whether or not the row is already there.
        Executar(*bd, {"update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)"});
    }
    // A client saved through the register; its code.
    int NovoCliente(TDMContatos& dm, const std::string& nome) {
        dm.Novo();
        dm.TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        dm.dstPessoaEndereco.FieldByName("LOGRADOURO")->SetAsString("RUA DO EXTRATO");
        dm.dstPessoaEndereco.FieldByName("CEP")->SetAsString("01.001-000");
        dm.dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", bd));
        dm.dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning int does not allow.
        EXPECT_TRUE(dm.Gravar());
        return dm.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    }
    // The change history as "name@street;" per version, newest first.
    static std::string Versoes(db::TDataSet& h) {
        std::string versoes;
        for (h.First(); !h.Eof(); h.Next())
            versoes += h.FieldByName("NOME_RAZAOSOCIAL")->AsString() + "@" + h.FieldByName("LOGRADOURO")->AsString() + ";";
        return versoes;
    }
    // Reads the balance straight from the table, past the datasets of the module, so it shows what
    // the database itself keeps.
    std::string Saldo(int codigo) {
        return rtl::FormatFloat("0.00", rtl::StrToFloat(Valor(*bd, "select cast(SALDO as double precision) from PESSOAS "
                                                            "where CODIGO = " + std::to_string(codigo))));
    }
    // One line per row: expense, D/C, value, "=" and running balance. Typed entries have no
    // expense, so their lines start with a blank. The cursor ends past the last row, so a test
    // that needs a given row must position it again afterwards.
    std::string Extrato(TDMPessoas& dm) {
        std::string r;
        db::TDataSet& h = dm.TabelaDetalhe;
        for (h.First(); !h.Eof(); h.Next())
            r += h.FieldByName("DESPESA")->AsString() + " " + h.FieldByName("DC")->AsString() + " " +
                 rtl::FormatFloat("0.00", h.FieldByName("VALOR")->AsCurrency().ToDouble()) + " = " +
                 rtl::FormatFloat("0.00", h.FieldByName("SALDO")->AsCurrency().ToDouble()) + "\n";
        return r;
    }
};

TEST_F(HistoricoPessoa, TheStatementRunsItsBalanceWhichTheDatabaseKeepsToo) {
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    const int c = NovoCliente(*dm, "PESSOA DO EXTRATO");
    const std::string p = std::to_string(c);
    const rtl::TDateTime d1 = rtl::EncodeDate(2025, 3, 10), d2 = rtl::EncodeDate(2025, 3, 12),
                         d3 = rtl::EncodeDate(2025, 3, 20);
    // Plain SQL goes around the registers, so a balance that is right afterwards can only have
    // been updated by the database.
    Executar(*bd, {
        // A typed credit of 100, a cash sale of 30 paid with 50 (20 of change),
        // a term sale of 70 whose receivable got 70.
        "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
        "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), " + Data(d1) + ", 'F1', " + p + ", 'ADIANTAMENTO', 'C', 100)",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 880001, 'V', " + Data(d2) +
            ", " + p + ", 1, 30)",
        "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO) values (880001, 1, 'VV', 50, 20)",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 880002, 'V', " + Data(d3) +
            ", " + p + ", 1, 70)",
        "insert into RECEBER (NUMDOC, DATAEMISSAO, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, NUMPARCELA) values "
        "('0880002/01', " + Data(d3) + ", " + p + ", " + Data(d3 + 30) + ", 70, 880002, 1)",
        // A quotation moves nothing.
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 880003, 'O', " + Data(d3) +
            ", " + p + ", 1, 999)",
    });
    EXPECT_EQ(Saldo(c), "30,00") << "100 - 30 + 30 - 70, kept by the database";
    dm->Localizar("CODIGO", p, 0, false);
    dm->AbrirHistorico(true);
    // The cash sale takes two rows on the same day, the debit of 30 and the credit for the 30 kept
    // (50 less 20 of change). The debit comes first because the query sorts DC in descending
    // order: 100, 70, 100, 30.
    EXPECT_EQ(Extrato(*dm),
              " C 100,00 = 100,00\nVENDAS D 30,00 = 70,00\nVENDAS C 30,00 = 100,00\nVENDAS D 70,00 = 30,00\n");
    EXPECT_EQ(dm->SaldoEm(d1 - 1), Currency()) << "before the first movement";
    EXPECT_EQ(dm->SaldoEm(d1), Currency(100)) << "the day's rows count";
    // Both rows of the 12th count, 100 - 30 + 30; stopping after the first of them would give 70.
    EXPECT_EQ(dm->SaldoEm(d2), Currency(100));
    EXPECT_EQ(dm->SaldoEm(d3 + 5), Currency(30));
    // Date zero takes the other path, the SALDO column of the person, and must agree with the sum
    // of the movements.
    EXPECT_EQ(dm->SaldoEm(0), Currency(30)) << "the stored balance";
    EXPECT_EQ(Saldo(c), "30,00");

    // A receipt is a credit; deleting a document takes its rows with it.
    Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('0880002/01', 1, " + Data(d3 + 10) + ", 70, 1, 99999)"});
    // The receipt of 70 cancels the term sale's debit: 30 + 70 = 100.
    EXPECT_EQ(Saldo(c), "100,00");
    // The cash sale leaves with its debit and its credit, 30 each, and the receivable leaves with
    // its receipt of 70. The term sale 880002 stays, so what remains is the typed credit of 100
    // and the debit of 70.
    Executar(*bd, {"delete from VENDAS where NUMERO = 880001", "delete from RECEBER where NUMDOC = '0880002/01'"});
    // The dataset still holds the rows loaded before the deletions. The cursor goes to its second
    // row to check that ReabrirHistorico returns to that position among the new rows.
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Next();
    EXPECT_EQ(Saldo(c), "30,00") << "100 - 70";
    dm->ReabrirHistorico();
    EXPECT_EQ(dm->TabelaDetalhe.RecNo(), 2) << "back on the row that was current";
    // VALOR holds 70 and DC is "D", so the calculated field shows it as negative.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("CVALOR")->AsCurrency(), Currency(-70));
    EXPECT_EQ(Extrato(*dm), " C 100,00 = 100,00\nVENDAS D 70,00 = 30,00\n");
    dm->TabelaDetalhe.First();
    // The first row is the typed credit, and its entry number is what lets the statement alter or
    // delete it.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("NUMLANCTO")->IsNull(), false);

    // Editing the person never writes the statement.
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("OBSERVACOES")->SetAsString("ALTERADO");
    // The module is saved with the statement open: balances written only in memory must not be
    // sent to the database.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Saldo(c), "30,00");
}

TEST_F(HistoricoPessoa, RunningBalancesRowsAndRights) {
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    const int c = NovoCliente(*dm, "TRES LANCAMENTOS");
    const std::string p = std::to_string(c);
    Executar(*bd, {"insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '2025-01-01', " + p + ", 'C', 100)",
                   "insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '2025-01-02', " + p + ", 'D', 30)",
                   "insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '2025-01-03', " + p + ", 'D', 70)"});
    dm->Localizar("CODIGO", p, 0, false);
    // Without the right: the supervisor is asked; giving up leaves it closed.
    Usuario.Master = 0;
    // Cancelling makes SolicitarSupervisor return 0, so AbrirHistorico shows the error message and
    // returns before it opens the query.
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtError);
    dm->AbrirHistorico(true);
    EXPECT_FALSE(dm->TabelaDetalhe.Active());
    // The financial-history right is enough without Master, and no dialog is scripted for this
    // call.
    Usuario.VisualizarHistoricoFinanceiro = 1;
    dm->AbrirHistorico(true);
    // 100, then 100 - 30 = 70, then 70 - 70 = 0. The entries have consecutive dates, so the order
    // is fixed.
    EXPECT_EQ(Extrato(*dm), " C 100,00 = 100,00\n D 30,00 = 70,00\n D 70,00 = 0,00\n");
    Usuario.VisualizarHistoricoFinanceiro = 0;
    // The right is gone again, but the loaded rows belong to this person, so the call returns
    // before the check of the right.
    dm->AbrirHistorico(true);   // the same person's rows: nothing asked again
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 3);
    // The D/C field refuses anything else; a new row's defaults.
    dm->TabelaDetalhe.Append();
    // These defaults come from OnNewRecord, which runs on Append.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("DC")->AsString(), "D");
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("PESSOA")->AsInteger(), c);
    // A try block instead of EXPECT_THROW, because the text of the message is checked too, with
    // the label "D/C" in it.
    try {
        dm->TabelaDetalhe.FieldByName("DC")->SetAsString("X");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "\"X\" não é um valor válido para D/C");
    }
    // Drops the unfinished row, so nothing of it is posted.
    dm->TabelaDetalhe.Cancel();
    EXPECT_EQ(DocumentoPR("CHQ", "123"), "CHQ #000123");
    EXPECT_EQ(DocumentoPR("CMP", "45"), "CMP #45");
    EXPECT_EQ(DocumentoPR("", "45"), "");
}

// Goes through the expense types and document texts that decide which register a row opens, and by
// which field and key. Three empty texts mean that there is nothing to open.
TEST_F(HistoricoPessoa, TheFrameOpensEachRowsOriginByItsDocument) {
    struct Caso {
        const char* despesa;
        const char* numdoc;
        const char* origem;
        const char* campo;
        const char* chave;
    };
    // Sales and purchases are found by number, so leading zeros and the part after the digits fall
    // away: "0000077/02" becomes 77. Receivables are found by the whole document text, where "/01"
    // is part of the key and must stay.
    const Caso casos[] = {
        {"VENDAS", "0001234", "VENDAS", "NUMERO", "1234"},
        {"COMPRAS", "0000077/02", "COMPRAS", "NUMPEDIDO", "77"},
        {"RETENÇÃO", "12A", "COMPRAS", "NUMPEDIDO", "12"},
        {"VENDAS", "A123", "", "", ""},   // no leading digits: nothing opens
        {"PAGAMENTOS", "551", "PAGAR", "ID", "551"},
        {"CONTAS A RECEBER", "0880002/01", "RECEBER", "NUMDOC", "0880002/01"},
        {"COMPENSAÇÃO", "1", "", "", ""},
    };
    for (const Caso& c : casos) {
        std::string campo, chave;
        // The document number is added to each check to show which case of the table failed.
        EXPECT_EQ(TFrameHistoricoPessoa::OrigemDocumento(c.despesa, c.numdoc, campo, chave), c.origem) << c.numdoc;
        EXPECT_EQ(campo, c.campo) << c.numdoc;
        EXPECT_EQ(chave, c.chave) << c.numdoc;
    }
}

TEST_F(HistoricoPessoa, TheClientHistoryDueAmounts) {
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    const int c = NovoCliente(*dm, "HISTORICO DO CLIENTE");
    const std::string p = std::to_string(c);
    // All dates are counted from today, so "4 days late" and "not due yet" hold on whatever day
    // the test runs.
    const rtl::TDateTime hoje = rtl::Date();
    // The two settings are fixed first because they change the amount due: the early-payment
    // discount and the commission charged to the client are both off.
    Executar(*bd, {
        "update PARAMETROS set DESCONTO_PAGTO_ANTECIPADO = 'N'",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('comissao.cobranca_cobrar_cliente', 1, '0') "
        "matching (NOME)",
        // A cash sale, a settled instalment paid 4 days late and one not due yet.
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 881001, 'V', " +
            Data(hoje - 40) + ", " + p + ", 1, 25)",
        "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO) values (881001, 1, 'VV', 25)",
        "insert into RECEBER (NUMDOC, DATAEMISSAO, CLIENTE, DATAVENCTO, VALOR, TAXAJUROS, TAXA_COBRANCA_ATUAL, "
        "PERC_COMISSAO_ATUAL) values ('H881001/01', " + Data(hoje - 40) + ", " + p + ", " + Data(hoje - 10) +
            ", 100, 3, 1.5, 10)",
        "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
        "('H881001/01', 1, " + Data(hoje - 6) + ", 100, 1, 99999)",
        "insert into RECEBER (NUMDOC, DATAEMISSAO, CLIENTE, DATAVENCTO, VALOR, TAXAJUROS, PERC_COMISSAO_ATUAL) values "
        "('H881001/02', " + Data(hoje - 40) + ", " + p + ", " + Data(hoje + 20) + ", 100, 3, 10)",
    });
    dm->Localizar("CODIGO", p, 0, false);
    dm->AbrirHistoricoCliente();
    db::TDataSet& q = dm->QyHistorico;
    std::string linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas += q.FieldByName("ESTADO")->AsString() + " " +
                  rtl::FormatFloat("0.00", q.FieldByName("VALORTOTAL")->AsCurrency().ToDouble()) + " " +
                  rtl::FormatFloat("0.00", q.FieldByName("VALORDEVIDO")->AsCurrency().ToDouble()) + " " +
                  q.FieldByName("ATRASO")->AsString() + "\n";
    // The settled instalment fell due 10 days ago and was paid 6 days ago, hence 4 days of delay,
    // and still owes the fee of 1.50. The open one owes its full 100 although it has a commission
    // of 10 per cent, because that setting is off.
    EXPECT_EQ(linhas, "A VISTA 25,00 0,00 0\nQUITADA 100,00 1,50 4\nA VENCER 100,00 100,00 0\n")
        << "settled: only the current fee; no early discount nor commission with the settings off";
    dm->SetMostrarRecebimentos(true);
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) ++n;
    // The three lines from before plus the one receipt.
    EXPECT_EQ(n, 4) << "the receipt on its own line";
    // The only instalment paid so far was 4 days late, so the average is 4.
    EXPECT_EQ(dm->AtrasoMedioCliente(), 4);
    // Only 881001 exists in VENDAS; the two instalments were inserted without a sale and do not
    // count.
    EXPECT_EQ(dm->QuantidadeVendasCliente(), 1);
    Executar(*bd, {"update PARAMETROS set DESCONTO_PAGTO_ANTECIPADO = 'S'"});
    dm->AbrirHistoricoCliente();
    // The last line is the instalment due in 20 days, the one that an early payment can make
    // cheaper.
    q.Last();
    // Only the direction is checked, so the test does not depend on how the discount is
    // calculated.
    EXPECT_LT(q.FieldByName("VALORDEVIDO")->AsCurrency(), Currency(100)) << "paying early gives a discount";
    // Removes the setting this test added.
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'comissao.cobranca_cobrar_cliente'"});
}

TEST_F(HistoricoPessoa, TheChangeHistoryListsTheVersionsWithTheAddressOfEachMoment) {
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    const int c = NovoCliente(*dm, "VERSAO UM");
    // Saves one new version. A null street leaves the address alone, which makes a version where
    // only the name changes. The ASSERT inside leaves just the lambda, not the whole test.
    auto mudar = [&](const char* nome, const char* rua) {
        dm->Alterar();
        if (rua) dm->dstPessoaEndereco.FieldByName("LOGRADOURO")->SetAsString(rua);
        dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        ASSERT_TRUE(dm->Gravar());
    };
    mudar("VERSAO DOIS", "RUA NOVA");
    mudar("VERSAO TRES", nullptr);
    dm->Localizar("CODIGO", std::to_string(c), 0, false);
    dm->AbrirHistoricoAlteracoes();
    db::TDataSet& h = dm->qryHistoricoAlteracaoPessoa;
    // The third version changed only the name, so it repeats the street of the second. The first
    // must keep its old street although the address was changed after it.
    EXPECT_EQ(Versoes(h), "VERSAO TRES@RUA NOVA;VERSAO DOIS@RUA NOVA;VERSAO UM@RUA DO EXTRATO;");
    EXPECT_EQ(h.FieldByName("PESSOA")->DisplayLabel(), "Código");
    // A user with only the financial-history right sees it without a supervisor.
    Usuario.Master = 0;
    Usuario.VisualizarHistoricoFinanceiro = 1;
    // Starts at -1 so that a window that never opened is not taken for one with no rows.
    int linhas = -1;
    dialogs->ExpectModal("FormHistoricoAlteracaoPessoa", [&](ui::TCustomForm& f) {
        // Counted while the window is open, because the dataset is closed together with it.
        linhas = dm->qryHistoricoAlteracaoPessoa.RecordCount();
        f.SetModalResult(ui::mrCancel);
    });
    dm->MostrarHistoricoAlteracoes();
    EXPECT_EQ(linhas, 3);
    EXPECT_FALSE(dm->qryHistoricoAlteracaoPessoa.Active()) << "closed with the window";
    // Without any right, a supervisor who does not authorise.
    Usuario.VisualizarHistoricoFinanceiro = 0;
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    try {
        // A refusal here arrives as an exception, whereas AbrirHistorico shows a message and
        // returns.
        dm->MostrarHistoricoAlteracoes();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Autorizador sem permissões suficientes");
    }
}

// Two saves of one person within one millisecond of the server's clock (one
// request keeps one time): each version still shows the address it was saved
// with, once.
TEST_F(HistoricoPessoa, SavesWithinOneMillisecondKeepEachVersionsAddress) {
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    const std::string c = std::to_string(NovoCliente(*dm, "VERSAO UM"));
    // A subquery for the person's address, since the block updates ENDERECOS by its own ID.
    const std::string endereco = "(select ENDERECO from PESSOAS where CODIGO = " + c + ")";
    // All updates run in one block, alternating address and name. The last one changes only the
    // street, to "RUA D", with no change of the person after it.
    Executar(*bd, {"execute block as begin\n"
                   "  update ENDERECOS set LOGRADOURO = 'RUA B' where ID = " + endereco + ";\n"
                   "  update PESSOAS set NOME_RAZAOSOCIAL = 'VERSAO B' where CODIGO = " + c + ";\n"
                   "  update ENDERECOS set LOGRADOURO = 'RUA C' where ID = " + endereco + ";\n"
                   "  update PESSOAS set NOME_RAZAOSOCIAL = 'VERSAO C' where CODIGO = " + c + ";\n"
                   "  update ENDERECOS set LOGRADOURO = 'RUA D' where ID = " + endereco + ";\n"
                   "end"});
    dm->Localizar("CODIGO", c, 0, false);
    dm->AbrirHistoricoAlteracoes();
    // "RUA D" must not appear: it came after the last version was saved, and "VERSAO C" was saved
    // with "RUA C". Matching by time alone could not tell these addresses apart.
    EXPECT_EQ(Versoes(dm->qryHistoricoAlteracaoPessoa), "VERSAO C@RUA C;VERSAO B@RUA B;VERSAO UM@RUA DO EXTRATO;");
}

// ---- The person history report ----------------------------------------------------

class RelatorioHistoricoPessoa : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO HISTORICO"; }
    void SetUp() override {
        TTesteRelatorio::SetUp();
        // The global user is kept here and put back in TearDown, since the tests change its
        // rights.
        usuarioAntes = Usuario;
        Usuario = TUsuario{};
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        // Both layouts are needed because the test prints first one and then the other, chosen in
        // cbRelatorio.
        for (const char* n : {"HistoricoPessoa1", "HistoricoPessoa2"})
            DMRelatorio().ImportarRelatorio(n, n, 0, std::string(QUARV_SOURCE_DIR) + "/registers/Relatorios/" + n + ".xml");
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        TTesteRelatorio::TearDown();
    }
    // Takes the code from the generator, so it does not clash with people already in the shared
    // database, and returns it for the entries.
    int Pessoa(const std::string& nome) {
        db::TIBDatabase& bd = Banco();
        const std::string c = Valor(bd, "select gen_id(GEN_PESSOAS_CODIGO, 1) from RDB$DATABASE");
        Executar(bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (" + c + ", '" + nome + "', 0)"});
        return std::stoi(c);
    }
    // The value goes into the SQL as it is, without quotes, so it must be written with a decimal
    // point: "120.50". The description ends in the D/C letter, which lets the test look for debits
    // and credits separately in the printed text.
    void Lancar(int pessoa, const char* data, const char* dc, const char* valor) {
        Executar(Banco(), {"insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, HISTORICO, DC, VALOR) values "
                           "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '" + std::string(data) + "', " +
                           std::to_string(pessoa) + ", 'LANCAMENTO " + dc + "', '" + dc + "', " + valor + ")"});
    }
    TUsuario usuarioAntes;
};

// Runs the same selection window three times: a preview of two people, a filtered print of one,
// and a print refused for lack of rights.
TEST_F(RelatorioHistoricoPessoa, ThePeriodsMovementsWithThePreviousBalancePreviewAndPrint) {
    const int ana = Pessoa("ANA DO RELATORIO"), beto = Pessoa("BETO DO RELATORIO");
    // Dated before 1 February, so it must show up only inside the previous balance of 500 and not
    // as a line of its own.
    Lancar(ana, "2025-01-05", "C", "500");   // before the period
    Lancar(ana, "2025-02-10", "D", "120.50");
    // A credit of zero, there to show what the "Nulos" box does.
    Lancar(ana, "2025-02-20", "C", "0");
    Lancar(beto, "2025-02-11", "D", "80");
    auto* f = new TFormHistoricoPessoaSelecao(nullptr, 3);
    f->SetBancoDados(&Banco());
    f->Show();
    f->SetDataInicial(rtl::EncodeDate(2025, 2, 1));
    f->SetDataFinal(rtl::EncodeDate(2025, 2, 28));
    f->AdicionarPessoa(ana);
    f->AdicionarPessoa(beto);
    EXPECT_EQ(f->ListaPessoas(), std::to_string(ana) + ", " + std::to_string(beto)) << "in the order added";
    int paginas = 0;
    // The pages are counted inside the callback, while the preview window still exists.
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& janela) {
        paginas = static_cast<int>(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio().Pages.size());
        janela.Close();
    });
    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 1);
    const std::string texto = teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta);
    // The texts looked for have no spaces, unlike the names that were inserted, because they are
    // compared with the text as extracted from the PDF.
    EXPECT_NE(texto.find("ANADORELATORIO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Saldoanterior500,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("LANCAMENTOD"), std::string::npos) << texto;
    // Value and balance stand side by side: 500 - 120.50 = 379.50.
    EXPECT_NE(texto.find("120,50379,50"), std::string::npos) << "the running balance: " << texto;
    EXPECT_NE(texto.find("BETODORELATORIO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Período:01/02/2025a28/02/2025"), std::string::npos) << texto;
    EXPECT_NE(texto.find("LANCAMENTOC"), std::string::npos) << "an empty value shows while \"Nulos\" is ticked";
    // Two movements of the first person and one of the second; the January entry is outside the
    // period and is not counted.
    EXPECT_EQ(f->Historico.RecordCount(), 3);

    // Without empty values and credits, simplified, printed.
    f->SetDataInicial(rtl::EncodeDate(2025, 2, 1));
    f->SetDataFinal(rtl::EncodeDate(2025, 2, 28));
    // Only the first person is chosen for this run, and the check below that "BETO" is absent
    // shows that the earlier choice did not carry over.
    f->AdicionarPessoa(ana);
    f->chkNulos->SetChecked(false);
    f->cbRelatorio->SetItemIndex(1);
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    // With the zero credit filtered out, only the debit of 120.50 remains.
    EXPECT_EQ(f->Historico.RecordCount(), 1);
    const std::string impresso = teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta);
    EXPECT_NE(impresso.find("simplificado"), std::string::npos) << impresso;
    EXPECT_EQ(impresso.find("BETO"), std::string::npos) << impresso;

    // A user without the right needs a supervisor.
    Usuario.Master = 0;
    f->SetDataInicial(rtl::EncodeDate(2025, 2, 1));
    f->SetDataFinal(rtl::EncodeDate(2025, 2, 28));
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& a) { a.SetModalResult(ui::mrCancel); });
    // With the supervisor dialog cancelled, the click itself must raise the exception.
    EXPECT_THROW(f->BtImprimir->Click(), rtl::Exception);
    // Still the single job of the earlier print, so the refusal came before anything reached the
    // spooler.
    EXPECT_EQ(spooler.trabalhos.size(), 1u);
    ui::Free(f);
}

}  // namespace
