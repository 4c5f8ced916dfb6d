#include "business/finance/CaixaDados.h"

#include <gtest/gtest.h>

#include "business/finance/FichaPessoaDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ManutencaoConta.h"
#include "business/finance/ManutencaoContaDados.h"
#include "business/finance/UnitCaixa.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipal.h"
#include "common/PastasTeste.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroFuncionario.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// A supervisor whose group keeps the cash (MANTEMCAIXA) and an employee
// without rights; two cashiers (7 and 8) with the day's movements.
constexpr const char* kMantem = "MANTEM";
constexpr const char* kSemCaixa = "SEMCAIXA";
constexpr const char* kSenhaCaixa = "chefe";
constexpr int kCodigoMantem = 990300;

const rtl::TDateTime kDia = EncodeDate(2027, 3, 10);

std::string sqlData(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }

void Pessoas(db::TIBDatabase& bd) {
    std::vector<std::string> sql = {
        "update or insert into GRUPOS (CODIGO, DESCRICAO, MANTEMCAIXA) values ('K', 'CAIXA', 1) matching (CODIGO)"};
    for (const auto& [codigo, matricula] : {std::pair{kCodigoMantem, kMantem}, std::pair{990301, kSemCaixa},
                                            std::pair{7, "CAIXA SETE"}, std::pair{8, "CAIXA OITO"}}) {
        const std::string c = std::to_string(codigo);
        sql.push_back("update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                      ", 'F', '" + matricula + "') matching (CODIGO)");
        sql.push_back("update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (" + c +
                      ", '" + matricula + "', '" + GerarHashSenha(kSenhaCaixa, 1000) + "', 'S', 0) matching (CODIGO)");
    }
    sql.push_back("update or insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (990300, 'K') "
                  "matching (FUNCIONARIO, GRUPO)");
    sql.push_back("update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                  "(8, 1, 'B', '9876-5', '001', 'CONTA MOVIMENTO') matching (CODIGO)");
    Executar(bd, sql);
}

// Cashier 7: 100 in the day before, 30 out on the day; cashier 8: 50 in on
// the day; a receipt of the receivables (kind "RC") for 7, a transfer of 20
// from the cash to the bank, an entry without responsible.
void Movimentos(db::TIBDatabase& bd) {
    const std::string antes = sqlData(kDia - 1), dia = sqlData(kDia);
    Executar(bd, {"delete from CAIXA", "delete from CAIXA_INDIVIDUAL", "delete from MOVCONTAS",
                  "select gen_id(GEN_MOVCONTAS_NUMLANCTO, iif(gen_id(GEN_MOVCONTAS_NUMLANCTO, 0) < 100, 100 - "
                  "gen_id(GEN_MOVCONTAS_NUMLANCTO, 0), 0)) from RDB$DATABASE",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, RESPONSAVEL) values "
                  "(1, " + antes + ", 99999, 100, 'SUPRIMENTO', 7)",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, HISTORICO, RESPONSAVEL) values "
                  "(2, " + dia + ", 99999, 30, 'SANGRIA', 7)",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, RESPONSAVEL) values "
                  "(3, " + dia + ", 99999, 50, 'VENDA', 8)",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, RESPONSAVEL, TIPOLANCTO) "
                  "values (4, " + dia + ", 99999, 15, 'RECEBIMENTO', 7, 'RC')",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, VALOR, HISTORICO, "
                  "RESPONSAVEL, TIPOLANCTO) values (5, " + dia + ", 99999, 8, 20, 'DEPOSITO', 7, 'TR')",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO) values "
                  "(6, " + dia + ", 99999, 5, 'TROCO')"});
}

class Caixa : public teste::TesteFinanceiro {
protected:
    static void SetUpTestSuite() { Pessoas(teste::BaseFinanceiro()); }
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Movimentos(*bd);
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        // The days these tests closed go with them: a closing of a day after
        // today (kDia and the next, on a run before 12/03/2027) refuses the
        // money of today of every later test on the shared database.
        Executar(*bd, {"delete from CAIXA", "delete from CAIXA_INDIVIDUAL"});
        TesteFinanceiro::TearDown();
    }
    // The supervisor's authorisation: cancelled (no matricula) or typed.
    void Autorizar(const char* matricula, const std::string& pedido) {
        dialogs->ExpectModal("FormAcesso", [=](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormAcesso&>(form);
            EXPECT_EQ(f.Info, pedido);
            if (!matricula) {
                f.BtCancelar->Click();
                return;
            }
            ui::TypeText(f.edMatricula, matricula);
            ui::TypeText(f.edSenha, kSenhaCaixa);
            f.BtOK->Click();
        });
    }
    std::string Situacao(const std::string& tabela, rtl::TDateTime d) {
        return Texto("select list(SITUACAO || '/' || coalesce(RESPONSAVEL_FECHAMENTO, '') || '/' || "
                     "coalesce(cast(SALDO_FINAL as integer), ''), ';') from " + tabela + " where DATA = " + sqlData(d));
    }
    TUsuario usuarioAntes;
};

// Closing a day stores its final balance, refuses a day already closed and
// reopens only what is closed; the general closing does not block an
// individual closing of an earlier day, but does block its reopening.
TEST_F(Caixa, ClosingAndReopeningDays) {
    TDMManutencaoConta m(bd);
    // Cashier 7's own day: 100 - 30 + 15 - 20.
    dialogs->ExpectMessage("Caixa: 7 - CAIXA SETE\r\n\r\nConfirma o fechamento do movimento?", ui::mrYes,
                           ui::mtConfirmation);
    m.FecharMovimento(ContaCaixa, 7, false, kDia);
    EXPECT_EQ(Situacao("CAIXA_INDIVIDUAL", kDia), "1/7/65");
    EXPECT_EQ(m.GetSituacao(ContaCaixa, 7, true, kDia), scFechado);
    EXPECT_EQ(m.GetSituacao(ContaCaixa, 8, true, kDia), scAberto);
    try {
        m.FecharMovimento(ContaCaixa, 7, false, kDia);
        ADD_FAILURE() << "closed twice";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Movimento do dia já está fechado!\r\n\r\nConta: 99999 - CAIXA\r\nData: 10/03/2027\r\nCaixa: 7 - "
                  "CAIXA SETE");
    }

    // The whole cash: answered No writes nothing; Yes stores all the day's
    // money (the transfer leaves the cash too).
    dialogs->ExpectMessage("Caixa: (GERAL)", ui::mrNo, ui::mtConfirmation);
    m.FecharMovimento(ContaCaixa, 0, true, kDia);
    EXPECT_EQ(Situacao("CAIXA", kDia), "");
    dialogs->ExpectMessage("Caixa: (GERAL)", ui::mrYes, ui::mtConfirmation);
    m.FecharMovimento(ContaCaixa, 0, true, kDia);
    EXPECT_EQ(Situacao("CAIXA", kDia), "1/7/120");
    EXPECT_EQ(m.GetSituacao(ContaCaixa, 8, true, kDia), scFechado) << "the general closing counts for everyone";
    EXPECT_EQ(m.GetSituacao(ContaCaixa, 8, false, kDia), scAberto);

    // Cashier 8's day before: closable, but not reopenable under the general closing.
    dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    m.FecharMovimento(ContaCaixa, 8, false, kDia - 1);
    EXPECT_EQ(Situacao("CAIXA_INDIVIDUAL", kDia - 1), "1/7/0");
    EXPECT_THROW(
        {
            try {
                m.ReabrirMovimento(ContaCaixa, 8, false, kDia - 1);
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Caixa geral fechado. Não é possível reabrir caixa individual");
                throw;
            }
        },
        rtl::Exception);

    // Reopening the day reopens the later closings too; a day never closed
    // cannot be reopened.
    dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    m.FecharMovimento(ContaCaixa, 0, true, kDia + 1);
    dialogs->ExpectMessage("*** CONFIRMAR A REABERTURA DE MOVIMENTO  ***", ui::mrYes, ui::mtConfirmation);
    m.ReabrirMovimento(ContaCaixa, 0, true, kDia);
    EXPECT_EQ(Texto("select list(SITUACAO || '/' || RESPONSAVEL_REABERTURA, ';') from CAIXA"), "0/7;0/7");
    try {
        m.ReabrirMovimento(ContaCaixa, 0, true, kDia + 5);
        ADD_FAILURE() << "a day never closed was reopened";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Movimento do dia ainda não foi fechado!\r\n\r\nConta: 99999-CAIXA\r\nData: 15/03/2027\r\nCaixa: "
                  "(GERAL)");
    }

    // A bank account has no cash line.
    dialogs->ExpectMessage("Conta: 8 - 9876-5 - BANCO DO BRASIL\r\nData: 10/03/2027\r\n\r\nConfirma", ui::mrYes,
                           ui::mtConfirmation);
    m.FecharMovimento(8, 0, true, kDia);
    EXPECT_EQ(Texto("select cast(SALDO_FINAL as integer) from CAIXA where CONTA = 8"), "20");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// A cashier without MANTEMCAIXA reopens a day only with a supervisor who
// holds it.
TEST_F(Caixa, ReopeningNeedsTheCashRightOrASupervisor) {
    Executar(*bd, {"insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO) values (99999, 7, " +
                   sqlData(kDia) + ", 1)"});
    Usuario.Master = 0;
    Usuario.ManterCaixa = false;
    TDMManutencaoConta m(bd);
    for (const char* matricula : {static_cast<const char*>(nullptr), kSemCaixa}) {
        Autorizar(matricula, "Manutenção de caixa");
        dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
        m.ReabrirMovimento(ContaCaixa, 7, false, kDia);
        EXPECT_EQ(Situacao("CAIXA_INDIVIDUAL", kDia), "1//") << (matricula ? matricula : "cancelled");
    }
    Autorizar(kMantem, "Manutenção de caixa");
    dialogs->ExpectMessage("Confirma a reabertura do movimento?", ui::mrYes, ui::mtConfirmation);
    m.ReabrirMovimento(ContaCaixa, 7, false, kDia);
    EXPECT_EQ(Texto("select SITUACAO || '/' || RESPONSAVEL_REABERTURA from CAIXA_INDIVIDUAL"), "0/7");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// The first-use login ("(cadastrar)") is no employee, so it cannot answer
// for an entry: a new cash entry or account-sheet entry says that an
// employee must be registered first, and starts nothing.
TEST_F(Caixa, TheFirstUseLoginIsToldToRegisterAnEmployeeFirst) {
    Usuario.Codigo = -1;
    Usuario.Nome = "(cadastrar)";
    auto caixa = teste::NovoModulo<TDMCaixa>(*bd);
    auto ficha = teste::NovoModulo<TDMFichaPessoa>(*bd);
    for (TDMCadastro* dm : {static_cast<TDMCadastro*>(caixa.get()), static_cast<TDMCadastro*>(ficha.get())}) {
        EXPECT_EQ(teste::Erro([&] { dm->Novo(); }), MsgCadastrarFuncionario) << dm->Name();
        EXPECT_FALSE(dm->EmEdicao());
    }
    Usuario.Codigo = 7;
    caixa->Novo();
    EXPECT_EQ(caixa->TabelaPrincipal.FieldByName("RESPONSAVEL")->AsInteger(), 7);
    caixa->Desistir();
}

// The register lists the cash's movements with the day's totals; only
// typed entries can be changed, never transfers; a user without
// CONSULTAR_RESPONSAVEIS sees only their own entries and those of nobody.
TEST_F(Caixa, CashEntriesTheirTotalsAndWhoMayChangeThem) {
    auto dm = teste::NovoModulo<TDMCaixa>(*bd);
    EXPECT_EQ(dm->SaldoAnterior(0, kDia - 1), Currency()) << "nothing moved before";
    EXPECT_EQ(dm->SaldoAnterior(0, kDia), Currency(100));
    EXPECT_EQ(dm->SaldoAnterior(8, kDia), Currency());
    EXPECT_EQ(dm->TotalCreditos(0, kDia), Currency(70));
    EXPECT_EQ(dm->TotalDebitos(0, kDia), Currency(50));
    EXPECT_EQ(dm->TotalCreditos(7, kDia), Currency(15));
    EXPECT_EQ(dm->TotalDebitos(7, kDia), Currency(50));

    const auto numeros = [](TDMCaixa& m) {
        std::string r;
        db::TDataSet& ds = m.TabelaPrincipal;
        for (ds.First(); !ds.Eof(); ds.Next()) r += ds.FieldByName("NUMLANCTO")->AsString() + " ";
        return r;
    };
    dm->FiltrarDia(0, kDia);
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(numeros(*dm), "2 3 4 5 6 ");
    // The day's rows are found through its index and put in order, never by
    // walking the numbers of every day kept.
    const std::string plano = dm->TabelaPrincipal.Plan();
    EXPECT_EQ(plano.find("MC ORDER"), std::string::npos) << plano;
    EXPECT_NE(plano.find("SORT"), std::string::npos) << plano;
    struct Caso {
        int numero;
        const char* dc;
        bool transferencia, alterar;
    };
    for (const Caso& c : {Caso{2, "D", false, true}, Caso{3, "C", false, true}, Caso{4, "C", false, false},
                          Caso{5, "D", true, false}, Caso{6, "C", false, true}}) {
        ASSERT_TRUE(t.Locate("NUMLANCTO", c.numero)) << c.numero;
        EXPECT_EQ(t.FieldByName("DC")->AsString(), c.dc) << c.numero;
        EXPECT_EQ(dm->Transferencia(), c.transferencia) << c.numero;
        EXPECT_EQ(dm->PermiteAlterar(), c.alterar) << c.numero;
        EXPECT_EQ(t.FieldByName("CONTA")->DisplayText(), "CAIXA");
    }
    dm->FiltrarDia(8, kDia);
    EXPECT_EQ(numeros(*dm), "3 ");

    Usuario.Master = 0;
    Usuario.ConsultarOutrosResponsaveis = 0;
    auto restrito = teste::NovoModulo<TDMCaixa>(*bd);
    restrito->FiltrarDia(0, kDia);
    EXPECT_EQ(numeros(*restrito), "2 4 5 6 ") << "cashier 8's sale is not listed";
}

// A typed entry: the cash account on the side of DC, kind "LD", the user as
// responsible; a responsible is required; editing needs MANTEMCAIXA or a
// supervisor.
TEST_F(Caixa, TypingChangingAndDeletingEntries) {
    auto dm = teste::NovoModulo<TDMCaixa>(*bd);
    db::TDataSet& t = dm->TabelaPrincipal;
    dm->Novo();
    EXPECT_EQ(t.FieldByName("DC")->AsString(), "D");
    EXPECT_EQ(t.FieldByName("RESPONSAVEL")->AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("NOME_RESPONSAVEL")->AsString(), "CAIXA SETE");
    try {
        t.FieldByName("RESPONSAVEL")->Clear();
        ADD_FAILURE() << "an entry without responsible was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Responsável '' não encontrado");
    }
    t.FieldByName("DATA")->SetAsDateTime(kDia + 1);
    t.FieldByName("DC")->SetAsString("C");
    t.FieldByName("HISTORICO")->SetAsString("SUPRIMENTO DO DIA");
    t.FieldByName("VALOR")->SetAsCurrency(Currency(25));
    ASSERT_TRUE(dm->Gravar());
    const std::string numero = t.FieldByName("NUMLANCTO")->AsString();
    EXPECT_EQ(Texto("select coalesce(CONTA_DEBITO, 0) || '/' || CONTA_CREDITO || '/' || TIPOLANCTO || '/' || "
                    "RESPONSAVEL || '/' || cast(VALOR as integer) from MOVCONTAS where NUMLANCTO = " + numero),
              "0/99999/LD/7/25");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'CAIXA' and CHAVE = '" + numero + "'"), "1");

    // A cashier without the right: a refused authorisation leaves the entry
    // as it was, silently; the supervisor's lets the change through.
    Usuario.Master = 0;
    Usuario.ManterCaixa = false;
    Autorizar(nullptr, "Alteração de lançamento em caixa");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    EXPECT_THROW(dm->Alterar(), rtl::EAbort);
    EXPECT_EQ(t.State(), db::TDataSetState::dsBrowse);
    Autorizar(kMantem, "Alteração de lançamento em caixa");
    dm->Alterar();
    ASSERT_EQ(t.State(), db::TDataSetState::dsEdit);
    t.FieldByName("DC")->SetAsString("D");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select CONTA_DEBITO || '/' || coalesce(CONTA_CREDITO, 0) from MOVCONTAS where NUMLANCTO = " +
                    numero),
              "99999/0");
    Autorizar(nullptr, "Exclusão de lançamento em caixa");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    EXPECT_FALSE(dm->Excluir());
    Autorizar(kMantem, "Exclusão de lançamento em caixa");
    EXPECT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where NUMLANCTO = " + numero), "0");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// A movement dated on a day closed for its responsible (or for the whole
// cash), of whatever kind, is neither written, changed nor deleted: the
// stored final balance stays true. Marking it reconciled changes no balance
// and passes.
TEST_F(Caixa, EntriesOnAClosedDayAreRefused) {
    Executar(*bd, {"insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO) values (99999, 7, " +
                   sqlData(kDia) + ", 1)"});
    auto dm = teste::NovoModulo<TDMCaixa>(*bd);
    db::TDataSet& t = dm->TabelaPrincipal;
    dm->Novo();
    t.FieldByName("DATA")->SetAsDateTime(kDia);
    t.FieldByName("HISTORICO")->SetAsString("DEPOIS DO FECHAMENTO");
    t.FieldByName("VALOR")->SetAsCurrency(Currency(10));
    dialogs->ExpectMessage("Movimento do dia já está fechado!", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS"), "6");
    for (const std::string& sql :
         {std::string("update MOVCONTAS set VALOR = 1 where NUMLANCTO = 2"),
          std::string("delete from MOVCONTAS where NUMLANCTO = 2"),
          "update MOVCONTAS set DATA = " + sqlData(kDia) + " where NUMLANCTO = 1",
          std::string("update MOVCONTAS set VALOR = 16 where NUMLANCTO = 4"),   // another module's receipt
          std::string("delete from MOVCONTAS where NUMLANCTO = 5"),             // a transfer
          std::string("update MOVCONTAS set HISTORICO = 'OUTRO', DEBITO_CONCILIADO = 1 where NUMLANCTO = 2"),
          "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, RESPONSAVEL, TIPOLANCTO) "
          "values (7, " + sqlData(kDia) + ", 99999, 9, 'RECEBIMENTO', 7, 'RC')"}) {
        try {
            Executar(*bd, {sql});
            ADD_FAILURE() << "written on a closed day: " << sql;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Movimento do dia já está fechado!"), std::string::npos) << e.what();
        }
    }
    // The reconciliation columns alone pass; cashier 8's entries still move.
    Executar(*bd, {"update MOVCONTAS set DEBITO_CONCILIADO = 1, DEBITO_DATA_CONCILIACAO = " + sqlData(kDia) +
                       " where NUMLANCTO = 2",
                   "update MOVCONTAS set CREDITO_CONCILIADO = 1 where NUMLANCTO = 4",
                   "update MOVCONTAS set VALOR = 55 where NUMLANCTO = 3"});
    EXPECT_EQ(Texto("select DEBITO_CONCILIADO from MOVCONTAS where NUMLANCTO = 2"), "1");
    // The whole cash closed: nobody's typed entry moves.
    Executar(*bd, {"insert into CAIXA (CONTA, DATA, SITUACAO) values (99999, " + sqlData(kDia) + ", 1)"});
    EXPECT_THROW(Executar(*bd, {"update MOVCONTAS set VALOR = 56 where NUMLANCTO = 3"}), std::exception);
    EXPECT_EQ(Texto("select sum(VALOR) from MOVCONTAS where DATA = " + sqlData(kDia)), "125");
}

// Each cash payment of a sale is a movement crediting the account it was
// received into with what was kept (received less change), on the sale's
// date, of kind "VV" or "EN", with its responsible (else the seller) and
// revenue; it follows its row and its sale, and on a closed day nothing of
// it moves, as for any movement.
TEST_F(Caixa, TheCashPaymentsOfASaleAreMovementsOfTheirAccounts) {
    // A sale of today: its movements follow it (one of an earlier day is
    // money of today, the sales' tests).
    const rtl::TDateTime hoje = rtl::Date();
    const std::string dia = sqlData(hoje), antes = sqlData(hoje - 1);
    const std::string d = ":" + rtl::FormatDateTime("d", hoje) + ":", a = ":" + rtl::FormatDateTime("d", hoje - 1) + ":";
    // One pass, so that a day put in is never read again as the other.
    auto noDia = [&](const std::string& texto) {
        std::string r;
        for (size_t k = 0; k < texto.size();) {
            if (texto.compare(k, 4, ":10:") == 0) {
                r += d.substr(0, d.size() - 1);
                k += 3;
            } else if (texto.compare(k, 3, ":9:") == 0) {
                r += a.substr(0, a.size() - 1);
                k += 2;
            } else {
                r += texto[k++];
            }
        }
        return r;
    };
    auto dmDia = teste::NovoModulo<TDMCaixa>(*bd);
    const Currency creditosAntes = dmDia->TotalCreditos(7, hoje);
    auto movimentos = [&] {
        return Texto("select list(CONTA_CREDITO || ':' || trim(TIPOLANCTO) || ':' || cast(VALOR as integer) || ':' || "
                     "extract(day from DATA) || ':' || RESPONSAVEL || ':' || coalesce(DESPESA, '-') || ':' || "
                     "NUMDOC, ' ') from (select * from MOVCONTAS where NUMVENDA = 9901 order by AVISTA_ITEM)");
    };
    Executar(*bd, {"delete from VENDAS where NUMERO = 9901",
                   "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TOTALGERAL) values (1, 9901, 'P', " +
                       dia + ", 1, 8, 95)",
                   "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, CONTA, RESPONSAVEL, "
                   "RECEITA) values (9901, 1, 'VV', 70, 5, 99999, 7, 'VENDAS')",
                   "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA) values (9901, 2, 'VV', 30, 8)"});
    EXPECT_EQ(movimentos(), "") << "an order brings no money in";
    const std::string ambos = "99999:VV:65:10:7:VENDAS:0009901 8:VV:30:10:8:-:0009901";
    struct Passo {
        std::string sql, esperado;
    } const passos[] = {
        {"update VENDAS set TIPO = 'V' where NUMERO = 9901", ambos},
        {"update VENDA_AVISTA set VALOR_RECEBIDO = 80 where NUMERO = 9901 and ITEM = 1",
         "99999:VV:75:10:7:VENDAS:0009901 8:VV:30:10:8:-:0009901"},
        {"update VENDA_AVISTA set VALOR_RECEBIDO = 70, TIPO = 'EN' where NUMERO = 9901 and ITEM = 1",
         "99999:EN:65:10:7:VENDAS:0009901 8:VV:30:10:8:-:0009901"},
        {"update VENDA_AVISTA set TIPO = 'VV' where NUMERO = 9901 and ITEM = 1", ambos},
        // A row of a method that is no PIX counts whatever state an older
        // charge left on it (a PIX row's charge: the sales' PIX tests).
        {"update VENDA_AVISTA set PIX_SITUACAO = 3 where NUMERO = 9901 and ITEM = 2", ambos},
        {"update VENDAS set FUNCIONARIO = 7 where NUMERO = 9901",
         "99999:VV:65:10:7:VENDAS:0009901 8:VV:30:10:7:-:0009901"},
        {"update VENDAS set FUNCIONARIO = 8, DATA = " + antes + " where NUMERO = 9901",
         "99999:VV:65:9:7:VENDAS:0009901 8:VV:30:9:8:-:0009901"},
        {"update VENDAS set DATA = " + dia + " where NUMERO = 9901", ambos},
        {"update VENDA_AVISTA set CONTA = null where NUMERO = 9901 and ITEM = 2", "99999:VV:65:10:7:VENDAS:0009901"},
        {"update VENDA_AVISTA set CONTA = 8 where NUMERO = 9901 and ITEM = 2", ambos},
        {"update VENDAS set TIPO = 'O' where NUMERO = 9901", ""},
        {"update VENDAS set TIPO = 'V' where NUMERO = 9901", ambos},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.sql);
        Executar(*bd, {p.sql});
        EXPECT_EQ(movimentos(), noDia(p.esperado));
    }
    // The cash desk's day sees the sale: cashier 7 takes 65 in.
    EXPECT_EQ(dmDia->TotalCreditos(7, hoje) - creditosAntes, Currency(65));

    // Cashier 7's day closed: the cash row, the sale's date or type, the
    // sale itself stay as they are; the bank row (cashier 8) still moves,
    // and a change of the sale that touches no payment passes.
    Executar(*bd, {"insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO) values (99999, 7, " + dia + ", 1)"});
    for (const std::string& sql :
         {std::string("update VENDA_AVISTA set VALOR_RECEBIDO = 90 where NUMERO = 9901 and ITEM = 1"),
          std::string("delete from VENDA_AVISTA where NUMERO = 9901 and ITEM = 1"),
          "update VENDAS set DATA = " + antes + " where NUMERO = 9901",
          std::string("update VENDAS set TIPO = 'P' where NUMERO = 9901"),
          std::string("delete from VENDAS where NUMERO = 9901"),
          std::string("insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA, RESPONSAVEL) values "
                      "(9901, 3, 'VV', 10, 99999, 7)")}) {
        try {
            Executar(*bd, {sql});
            ADD_FAILURE() << "a payment moved on a closed day: " << sql;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Movimento do dia já está fechado!"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(movimentos(), noDia(ambos));
    // Another user editing the sale becomes its cash row's responsible:
    // that moves no money, and the closed day's movement stays as it was.
    Executar(*bd, {"update VENDA_AVISTA set RESPONSAVEL = 8, RECEITA = 'OUTRA' where NUMERO = 9901 and ITEM = 1"});
    EXPECT_EQ(movimentos(), noDia(ambos));
    EXPECT_EQ(Texto("select sum(VALOR_RECEBIDO) from VENDA_AVISTA where NUMERO = 9901"), "100");
    Executar(*bd, {"update VENDA_AVISTA set VALOR_RECEBIDO = 40 where NUMERO = 9901 and ITEM = 2",
                   "update VENDAS set TOTALGERAL = 105 where NUMERO = 9901"});
    EXPECT_EQ(movimentos(), noDia("99999:VV:65:10:7:VENDAS:0009901 8:VV:40:10:8:-:0009901"));
    // Reopened, the sale goes and its movements with it.
    Executar(*bd, {"delete from CAIXA_INDIVIDUAL", "delete from VENDAS where NUMERO = 9901"});
    EXPECT_EQ(movimentos(), "");
}

// Every sale a transaction writes is the typing of its day, however many it
// writes (a bulk import writes their headers first, then their rows): the
// rows of three sales typed with yesterday's date in one transaction are
// yesterday's movements, and a row removed in it goes with its movement.
// Once the transaction has ended (a commit retaining too, as the windows
// commit), a change of a row is money of today.
TEST_F(Caixa, EverySaleATransactionWritesIsTheTypingOfItsDay) {
    const rtl::TDateTime hoje = DiaLoja(bd);
    const std::string ontem = sqlData(hoje - 1);
    auto movimentos = [&] {
        return Texto("select list(NUMVENDA || ':' || trim(TIPOLANCTO) || ':' || iif(CONTA_CREDITO is null, 'D', 'C') "
                     "|| ':' || cast(VALOR as integer) || ':' || iif(DATA = " + sqlData(hoje) + ", 'hoje', iif(DATA = " +
                     ontem + ", 'ontem', DATA)), ' ') from (select * from MOVCONTAS where NUMVENDA between 9911 and "
                     "9914 order by NUMVENDA, NUMLANCTO)");
    };
    auto venda = [&](int numero, int valor) {
        return "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TOTALGERAL) values (1, " +
               std::to_string(numero) + ", 'V', " + ontem + ", 1, 7, " + std::to_string(valor) + ")";
    };
    auto pagamento = [&](int numero, int valor) {
        return "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA, RESPONSAVEL) values (" +
               std::to_string(numero) + ", 1, 'VV', " + std::to_string(valor) + ", 99999, 7)";
    };
    Executar(*bd, {"delete from VENDAS where NUMERO between 9911 and 9914", venda(9911, 20), venda(9912, 30),
                   venda(9913, 40), pagamento(9911, 20), pagamento(9912, 30), pagamento(9913, 40),
                   "delete from VENDA_AVISTA where NUMERO = 9913"});
    EXPECT_EQ(movimentos(), "9911:VV:C:20:ontem 9912:VV:C:30:ontem");
    Executar(*bd, {"update VENDA_AVISTA set VALOR_RECEBIDO = 25 where NUMERO = 9911"});
    EXPECT_EQ(movimentos(), "9911:VV:C:20:ontem 9911:RV:C:5:hoje 9912:VV:C:30:ontem");

    db::TIBTransaction tr(bd);
    tr.StartTransaction();
    db::TIBSQL q(bd, &tr);
    for (const std::string& sql : {venda(9914, 40), pagamento(9914, 40)}) {
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    tr.CommitRetaining();
    q.SQL().SetText("update VENDA_AVISTA set VALOR_RECEBIDO = 50 where NUMERO = 9914");
    q.ExecQuery();
    tr.Commit();
    EXPECT_EQ(movimentos(), "9911:VV:C:20:ontem 9911:RV:C:5:hoje 9912:VV:C:30:ontem 9914:VV:C:40:ontem 9914:RV:C:10:hoje");
    Executar(*bd, {"delete from VENDAS where NUMERO between 9911 and 9914",
                   "delete from MOVCONTAS where NUMVENDA between 9911 and 9914"});
}

// A purchase paid in cash and a sale's return refunded in cash are
// movements out of the cash on the day they were paid, by their
// responsible, and the cash desk's day counts them; an instalment on term is
// a payable (its payments move the cash), and on a closed day nothing of
// them moves.
TEST_F(Caixa, APurchaseAndAReturnPaidInCashLeaveTheCashOnTheirDay) {
    const std::string dia = sqlData(kDia);
    auto dm = teste::NovoModulo<TDMCaixa>(*bd);
    const Currency antes = dm->TotalDebitos(7, kDia);
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO in (9951, 9952)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (9951, 'CP', 7, " + dia + ")",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (9952, 'DV', 8, " + dia + ")",
                   "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, CONTA, RESPONSAVEL, DESPESA) "
                   "values (9951, 1, 0, " + dia + ", 40, 99999, 7, 'MERCADORIAS')",
                   "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, RESPONSAVEL) values "
                   "(9951, 2, 1, " + sqlData(kDia + 30) + ", 60, 7)",
                   "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, CONTA, RESPONSAVEL) values "
                   "(9952, 1, 0, " + dia + ", 25, 99999, 7)"});
    const std::string movimentos =
        "select list(trim(TIPOLANCTO) || ':' || CONTA_DEBITO || ':' || cast(VALOR as integer) || ':' || RESPONSAVEL "
        "|| ':' || coalesce(DESPESA, '-') || ':' || HISTORICO, ' ') from (select * from MOVCONTAS where NUMCOMPRA in "
        "(9951, 9952) and DATA = " + dia + " order by NUMCOMPRA, AVISTA_ITEM)";
    EXPECT_EQ(Texto(movimentos), "PC:99999:40:7:MERCADORIAS:COMPRA 0009951 DV:99999:25:7:-:DEVOLUÇÃO DE VENDA 0009952");
    EXPECT_EQ(dm->TotalDebitos(7, kDia), antes + Currency(65));
    Executar(*bd, {"update PCCOMPRA set VALOR = 45 where NUMPEDIDO = 9951 and PARCELA = 1"});
    EXPECT_EQ(dm->TotalDebitos(7, kDia), antes + Currency(70));
    Executar(*bd, {"insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO) values (99999, 7, " + dia + ", 1)"});
    try {
        Executar(*bd, {"update PCCOMPRA set VALOR = 50 where NUMPEDIDO = 9951 and PARCELA = 1"});
        ADD_FAILURE() << "a payment moved on a closed day";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Movimento do dia já está fechado!"), std::string::npos) << e.what();
    }
    Executar(*bd, {"delete from CAIXA_INDIVIDUAL", "delete from COMPRAS where NUMPEDIDO in (9951, 9952)"});
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where NUMCOMPRA in (9951, 9952)"), "0");
}

// The dialog: the rules of the cash choice and the responsible, a date
// that is no date, an individual closing without responsible.
TEST_F(Caixa, TheCashDayDialog) {
    auto* f = ui::New<TFormManutencaoConta>(nullptr, bd);
    f->SetConta(ContaCaixa);
    EXPECT_TRUE(f->rgCaixa->Enabled()) << "a master user chooses";
    EXPECT_EQ(f->rgCaixa->ItemIndex(), 0);
    EXPECT_FALSE(f->FrameResponsavel->Visible());
    f->rgCaixa->SetItemIndex(1);
    EXPECT_TRUE(f->FrameResponsavel->Visible());
    EXPECT_TRUE(f->FrameResponsavel->Enabled());
    f->FrameResponsavel->SetCodigo(0);
    try {
        f->BTOKClick();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Para fechamento de caixa individual, selecione o responsável");
    }
    f->edData->SetText("31/02/2027");
    try {
        f->BTOKClick();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "'31/02/2027' não é uma data válida para o campo 'Data'");
    }
    f->SetConta(8);
    EXPECT_FALSE(f->rgCaixa->Enabled());
    EXPECT_EQ(f->rgCaixa->ItemIndex(), 0) << "a bank account closes whole";
    EXPECT_FALSE(f->FrameResponsavel->Visible());
    ui::Free(f);

    Usuario.Master = 0;
    f = ui::New<TFormManutencaoConta>(nullptr, bd);
    f->SetConta(ContaCaixa);
    EXPECT_FALSE(f->rgCaixa->Enabled());
    EXPECT_EQ(f->rgCaixa->ItemIndex(), 1) << "a cashier closes their own cash";
    EXPECT_TRUE(f->FrameResponsavel->Visible());
    EXPECT_FALSE(f->FrameResponsavel->Enabled());
    EXPECT_EQ(f->FrameResponsavel->GetCodigo(), 7);
    f->edData->SetText(rtl::FormatDateTime("dd/mm/yyyy", kDia));
    dialogs->ExpectMessage("Caixa: 7 - CAIXA SETE", ui::mrYes, ui::mtConfirmation);
    f->BTOKClick();
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    EXPECT_EQ(Situacao("CAIXA_INDIVIDUAL", kDia), "1/7/65");
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
class CaixaJanelas : public ui::qt::QtUiTest {};

void FotografarCaixa(ui::TCustomForm& form, const std::string& arquivo) {
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(form, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
}

// "Movimento do caixa..." of the main menu opens the register on the day's
// entries; its button opens the cash-day dialog on the cash account.
TEST_F(CaixaJanelas, TheCashWindowsFromTheMenu) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    Pessoas(bd);
    Movimentos(bd);
    const TUsuario antes = Usuario;
    Usuario.Codigo = 7;
    Usuario.Master = 1;
    const std::string pasta = OutputDir() + "/caixa";
    std::filesystem::create_directories(pasta);
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    RegistrarTela("MovimentodoCaixa1", TTela{&typeid(TFormCaixa), [&bd](ui::TComponent* dono) -> ui::TCustomForm* {
                                                auto* modulo = ui::New<TDMCaixa>(nullptr, &bd);
                                                return ui::New<TFormCaixa>(dono, modulo, true);
                                            }, {}});
    menu->Item("MovimentodoCaixa1")->Click();
    auto* f = ui::Screen().FindForm<TFormCaixa>();
    ASSERT_NE(f, nullptr);
    f->DMCaixa()->FiltrarDia(0, kDia);
    ASSERT_TRUE(f->DMCaixa()->TabelaPrincipal.Locate("NUMLANCTO", 5));
    EXPECT_FALSE(f->BtAlterar->Enabled()) << "a transfer";
    EXPECT_FALSE(f->BtExcluir->Enabled());
    FotografarCaixa(*f, pasta + "/FormCaixa.png");
    ASSERT_TRUE(f->DMCaixa()->TabelaPrincipal.Locate("NUMLANCTO", 2));
    EXPECT_TRUE(f->BtExcluir->Enabled());
    dialogs->ExpectModal("FormManutencaoConta", [&](ui::TCustomForm& form) {
        auto& d = dynamic_cast<TFormManutencaoConta&>(form);
        EXPECT_EQ(d.FrameConta->CodigoConta, ContaCaixa);
        EXPECT_FALSE(d.FrameConta->edNumConta->Enabled());
        FotografarCaixa(d, pasta + "/FormManutencaoConta.png");
        d.BTFechar->Click();
    });
    f->btnManutencaoCaixa->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(principal);
    LimparRegistrosMenu();
    Usuario = antes;
}
#endif

}  // namespace
