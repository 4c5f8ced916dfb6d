// Billing lots into the business-management database, on the two databases
// a new installation has, read back as a user of the database reads them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/Usuario.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "framework/SelecaoTeste.h"
#include "ore/EmbarqueDados.h"
#include "ore/EntradaVovozezDados.h"
#include "ore/LacreDados.h"
#include "ore/ListagemEntradaSelecao.h"
#include "ore/Programa.h"
#include "ore/TesteVovozez.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

// isql-fb reads the files the test has open: the engine in its multi-process
// mode, as the programs run it (before any connection of this program).
const bool motorCompartilhado = db::PrepararMotorEmbarcado();

// Fixture for billing through TDMEntradaVovozez. PrepararFaturamento runs once for the suite and
// not before each test, so what a test writes to either database must stay tied to its own lot or
// be taken back by the test itself.
class Faturamento : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(motorCompartilhado);
        PrepararFaturamento();
    }

    // Every test gets a fresh script that answers the dialogs in place of a user. The fixture
    // keeps its share of the pointer so that the tests can queue the messages they expect.
    void SetUp() override {
        dialogos = std::make_shared<ui::TScriptedInteraction>();
        ui::Application().SetInteraction(dialogos);
    }
    // A queued message that never appeared is still pending here and fails the test, which makes
    // each ExpectMessage an assertion of its own.
    void TearDown() override {
        EXPECT_EQ(dialogos->Pending(), 0u) << dialogos->PendingDescription();
        EXPECT_TRUE(dialogos->Failures().empty());
    }

    // Reads one value as text from the business database; Proprio does the same on the program's
    // own one. A null number comes back as an empty string, and a decimal column comes back with a
    // comma unless the SQL itself casts it to text.
    static std::string Quarv(const std::string& sql) { return Valor(Dados().bdQuarv, sql); }
    static std::string Proprio(const std::string& sql) { return Valor(Dados().bdDados, sql); }
    // Counts purchases by the lot they came from and not by the number kept in the lot, so a
    // duplicate, or a purchase whose number was never stored, is counted too.
    static int Compras(int id) {
        return std::stoi(Quarv("select count(*) from COMPRAS where MODULO_ORIGEM = 'VOVOZEZ' and LANCAMENTO_ORIGEM = '" +
                               std::to_string(id) + "'"));
    }

    std::shared_ptr<ui::TScriptedInteraction> dialogos;
};

// The billing register as the window makes it (freed with the test).
struct Modulo {
    // Made without an owner, so the destructor below is what frees it, also when an ASSERT leaves
    // the test early.
    TDMEntradaVovozez* dm = ui::New<TDMEntradaVovozez>(nullptr);
    ~Modulo() { ui::Free(dm); }
    TDMEntradaVovozez& operator*() { return *dm; }
};

// Writes through the table's field, as an edit in the window would, and so needs Alterar to have
// been called first. Integer fields such as SITUACAO are set through it as well.
void Definir(TDMEntradaVovozez& dm, const char* campo, double valor) {
    dm.TabelaPrincipal.FieldByName(campo)->SetAsFloat(valor);
}

TEST_F(Faturamento, PrimeiroFaturamentoGravaCompraParcelaContaEAuditoria) {
    NovoLote(57, 57);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    // The user who has to appear in the audit rows checked further down.
    dm.CodigoUsuario = 3;
    ASSERT_TRUE(dm.Abrir(57));
    dm.Alterar();
    // Alterar alone already moves the lot to billed and values it in memory; the database row
    // changes with Gravar.
    EXPECT_EQ(dm.Lote.Situacao, slFaturado);
    EXPECT_DOUBLE_EQ(dm.Lote.ValorLME, 20000);   // today's, the higher ID of two
    EXPECT_DOUBLE_EQ(dm.Lote.ValorDolar, 5);     // the latest on or before today
    EXPECT_DOUBLE_EQ(dm.Lote.PercLMEBase, 80);
    EXPECT_DOUBLE_EQ(dm.Lote.PercRetencao, 2);
    EXPECT_EQ(dm.Lote.ValorLote, rtl::Currency::FromDouble(44294.70));
    // The lot is locked by this session meanwhile.
    EXPECT_EQ(Proprio("select VALOR from CONFIGURACAO where NOME = 'entradas.edicao_lote.57'"), "77");
    // The lock row holds the access number of the session that is editing. Gravar has to remove
    // it, or the lot would go on looking busy to other stations.
    dm.Gravar();
    EXPECT_EQ(Proprio("select count(*) from CONFIGURACAO where NOME = 'entradas.edicao_lote.57'"), "0");

    // The purchase number stored in the lot is the link between the two databases, and every check
    // on the purchase below goes through it.
    const std::string numero = Proprio("select NUMPEDIDO from ENTRADA where ID = 57");
    ASSERT_FALSE(numero.empty());
    // Documents show the number padded to seven digits: purchase 12 gives "0000012", and its first
    // payable "0000012/01".
    const std::string n7 = rtl::Format("%7.7d", {std::stoi(numero)});
    const std::string banco = Ambiente().quarv;
    // Read by isql over a connection of its own, which sees committed data alone. A purchase left
    // in an open transaction would not be found.
    const std::string compra = Isql(banco, "select TIPO, SUBTOTAL, FORNECEDOR, NUMCTRLFORN, MODULO_ORIGEM, "
                                           "LANCAMENTO_ORIGEM from COMPRAS where NUMPEDIDO = " + numero + ";");
    EXPECT_NE(compra.find("CP"), std::string::npos) << compra;
    EXPECT_NE(compra.find("44294.70"), std::string::npos) << compra;
    EXPECT_NE(compra.find("VOVOZEZ"), std::string::npos) << compra;
    const std::string item = Isql(banco, "select ITEM, PRODUTO, QUANT, UNIDADE, VALORTOTAL, CEFEM_RETIDO, CST_ICMS "
                                         "from ITCOMPRA where NUMPEDIDO = " + numero + ";");
    EXPECT_NE(item.find("CAS"), std::string::npos) << item;
    EXPECT_NE(item.find("1000"), std::string::npos) << item;
    EXPECT_NE(item.find("051"), std::string::npos) << item;
    const std::string parcela = Isql(banco, "select PARCELA, VALOR, VALOR_RETENCAO, FORMA_PAGAMENTO, DESPESA, "
                                            "DATAVENCTO - " + HojeLoja() + " as DIAS from PCCOMPRA where NUMPEDIDO = " +
                                                numero + ";");
    EXPECT_NE(parcela.find("44294.70"), std::string::npos) << parcela;
    EXPECT_NE(parcela.find("885.89"), std::string::npos) << parcela;
    EXPECT_NE(parcela.find("COMPRAS"), std::string::npos) << parcela;
    // The instalment holds the gross value and the retention apart, while the payable holds the
    // net: 44294.70 - 885.89 = 43408.81.
    const std::string pagar = Isql(banco, "select NUMERO_DOCUMENTO, VALOR, HISTORICO, NOME_CREDOR from PAGAR "
                                          "where COMPRA = " + numero + ";");
    EXPECT_NE(pagar.find(n7 + "/01"), std::string::npos) << pagar;
    EXPECT_NE(pagar.find("43408.81"), std::string::npos) << pagar;
    EXPECT_NE(pagar.find("PED. " + n7 + ", CTRL 57, 1/1"), std::string::npos) << pagar;
    EXPECT_NE(pagar.find("JOSE DA MINA"), std::string::npos) << pagar;
    // The searches above would also succeed with two payables, so the count is checked on its own.
    EXPECT_EQ(Quarv("select count(*) from PAGAR where COMPRA = " + numero), "1");
    EXPECT_EQ(Quarv("select count(*) from LOG_TABELAS where TABELA = 'COMPRAS' and TIPO = 'I' and CHAVE = '" +
                    numero + "' and USUARIO = 3"),
              "1");
    // The audit key of a payable is its own ID, not the purchase number, hence the subquery. TIPO
    // is 'I' for an insertion, 'A' for a change and 'E' for a deletion.
    EXPECT_EQ(Quarv("select count(*) from LOG_TABELAS where TABELA = 'PAGAR' and TIPO = 'I' and CHAVE = (select "
                    "cast(ID as varchar(20)) from PAGAR where COMPRA = " + numero + ")"),
              "1");
    // The lot keeps what billing computed, the iron penalty and dry weight too.
    EXPECT_EQ(Proprio("select SITUACAO from ENTRADA where ID = 57"), "2");
    EXPECT_EQ(Proprio("select VALOR_A_RECEBER from ENTRADA where ID = 57"), "43408,81");
    EXPECT_EQ(Proprio("select PERC_PENAL_FERRO from ENTRADA where ID = 57"), "0,2");
    EXPECT_EQ(Proprio("select PESO_SECO from ENTRADA where ID = 57"), "950");

    // Saved again with a new value: the same purchase and payable, changed.
    dm.Alterar();
    // Any change that alters the lot's value would do; it makes the second save rewrite the
    // purchase instead of leaving it as it was.
    Definir(dm, "PERC_LME_MULTA", 1);
    dm.Gravar();
    EXPECT_EQ(Proprio("select NUMPEDIDO from ENTRADA where ID = 57"), numero);
    EXPECT_EQ(Compras(57), 1);
    EXPECT_EQ(Quarv("select count(*) from PAGAR where COMPRA = " + numero), "1");
    EXPECT_EQ(Quarv("select count(*) from LOG_TABELAS where TABELA = 'COMPRAS' and TIPO = 'A' and CHAVE = '" +
                    numero + "'"),
              "1");
    // The expected value is taken from the lot in memory, so this proves that both databases agree
    // and not that a given figure came out. Invariant settings give the decimal point the SQL cast
    // produces.
    EXPECT_EQ(Quarv("select cast(cast(SUBTOTAL as numeric(18,2)) as varchar(20)) from COMPRAS where NUMPEDIDO = " + numero),
              rtl::FormatFloat("0.00", dm.Lote.ValorLote.ToDouble(), rtl::InvariantFormatSettings()));
}

// Billed on the shop's day, whatever the servers' zone: with the company in
// Brasília (the new database's, on São Paulo's clock), the lot's billing
// date, the purchase's and the payable's issue date are the day of the
// shop's clock, which both databases count alike (VOVOZEZ's own told it as
// the business one is). Run again at 22:30 of 31/01 in São Paulo on servers
// in UTC (quarv_ore_virada_do_mes), where the servers' day is already 01/02.
TEST_F(Faturamento, ABillingIsDatedOnTheShopsDayNotTheServers) {
    // The rest of the test relies on the company being in DF, because its place decides which
    // clock the shop's day follows.
    ASSERT_EQ(Quarv("select CI.UF from PARAMETROS PA join ENDERECOS EN on EN.ID = PA.ENDERECO join CIDADES CI on "
                    "CI.CODIGO = EN.CIDADE where PA.EMPRESA = 1"),
              "DF");
    const std::string diaLoja = Quarv("select DIA_LOJA() from RDB$DATABASE");
    // The own database finds the day by adding an offset in seconds to the server's time, taken
    // from the transaction, else from the session, else 0. With -10800, 01:30 on 01/02 becomes
    // 22:30 on 31/01, and the date falls back a day.
    EXPECT_EQ(Proprio("select cast(dateadd(coalesce(cast(coalesce(rdb$get_context('USER_TRANSACTION', "
                      "'RELOGIO_LOJA'), rdb$get_context('USER_SESSION', 'RELOGIO_LOJA')) as integer), 0) second to "
                      "LOCALTIMESTAMP) as date) from RDB$DATABASE"),
              diaLoja)
        << "the own database counts the shop's day";
    // The lot is dated two shop days back, so a billing date copied from it by mistake cannot pass
    // for today's.
    NovoLote(68, 68, "'" + Quarv("select cast(DIA_LOJA() - 2 as varchar(10)) from RDB$DATABASE") + "'");
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    dm.CodigoUsuario = 3;
    ASSERT_TRUE(dm.Abrir(68));
    dm.Alterar();
    ASSERT_EQ(dm.Lote.Situacao, slFaturado);
    dm.Gravar();
    const std::string numero = Proprio("select NUMPEDIDO from ENTRADA where ID = 68");
    ASSERT_FALSE(numero.empty());
    // Cast to a date before comparing, so that a time of day in the column would not matter.
    EXPECT_EQ(Proprio("select cast(DATA_FATURAMENTO as date) from ENTRADA where ID = 68"), diaLoja);
    EXPECT_EQ(Quarv("select DATAFATURA from COMPRAS where NUMPEDIDO = " + numero), diaLoja);
    EXPECT_EQ(Quarv("select DATAEMISSAO from PAGAR where COMPRA = " + numero), diaLoja);
}

TEST_F(Faturamento, NumeroDaCompraQueNaoFicouNoLoteNaoDuplicaACompra) {
    NovoLote(58, 58);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    // The hook runs after the purchase is written and before its number is stored in the lot.
    // Throwing there reproduces a failure between the two databases, which do not share that last
    // step.
    dm.AntesAtualizarNumPedido = [] { throw rtl::Exception("falha forçada"); };
    ASSERT_TRUE(dm.Abrir(58));
    dm.Alterar();
    dm.Gravar();   // the purchase is written, its number is not kept (logged)
    EXPECT_EQ(Proprio("select NUMPEDIDO from ENTRADA where ID = 58"), "");
    EXPECT_EQ(Compras(58), 1);
    // Without the hook the next save can complete. The lot still has no number to go by, so the
    // existing purchase has to be recognised by its origin or a second one would appear.
    dm.AntesAtualizarNumPedido = nullptr;
    dm.Alterar();
    dm.Gravar();
    EXPECT_EQ(Compras(58), 1);
    EXPECT_FALSE(Proprio("select NUMPEDIDO from ENTRADA where ID = 58").empty());
    // Joined through the purchase's origin, which also catches a payable hanging from a duplicate
    // purchase of the same lot.
    EXPECT_EQ(Quarv("select count(*) from PAGAR PG join COMPRAS CO on CO.NUMPEDIDO = PG.COMPRA where "
                    "CO.LANCAMENTO_ORIGEM = '58'"),
              "1");
}

TEST_F(Faturamento, ParcelaAdicionalSoSaiComConfirmacao) {
    NovoLote(59, 59);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(59));
    dm.Alterar();
    dm.Gravar();
    const std::string numero = Proprio("select NUMPEDIDO from ENTRADA where ID = 59");
    // The business program added a second instalment.
    Executar(Dados().bdQuarv, "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, VALOR_RETENCAO) "
                              "values (" + numero + ", 2, 1, " + HojeLoja() + " + 30, 100, 0)");
    // Stands in for the question put to the user before instalments are removed. Answering no must
    // leave the whole purchase alone, not just the extra instalment.
    dm.ConfirmarExclusaoParcelas = [] { return false; };
    dm.Alterar();
    Definir(dm, "PERC_LME_MULTA", 3);
    // Queued before the call because the dialog opens while Gravar is running.
    dialogos->ExpectMessage(MsgInterrompido, ui::mrOk, ui::mtError);
    // True means that the lot itself was saved. Whether its purchase followed is a separate
    // outcome, told by FalhaCompra, so a caller must look at both.
    EXPECT_TRUE(dm.Gravar());
    EXPECT_EQ(dm.FalhaCompra(), MsgInterrompido);
    // The lot is saved, the purchase is as it was.
    EXPECT_EQ(Proprio("select PERC_LME_MULTA from ENTRADA where ID = 59"), "3");
    EXPECT_EQ(Quarv("select count(*) from PCCOMPRA where NUMPEDIDO = " + numero), "2");
    // Still the value of the first billing, although the lot now carries a fine of 3.
    EXPECT_EQ(Quarv("select cast(cast(SUBTOTAL as numeric(18,2)) as varchar(20)) from COMPRAS where NUMPEDIDO = " + numero), "44294.70");
    // Yes: the extra instalment and its payable go.
    dm.ConfirmarExclusaoParcelas = [] { return true; };
    dm.Alterar();
    dm.Gravar();
    // Back to the single instalment and single payable that billing creates.
    EXPECT_EQ(Quarv("select count(*) from PCCOMPRA where NUMPEDIDO = " + numero), "1");
    EXPECT_EQ(Quarv("select count(*) from PAGAR where COMPRA = " + numero), "1");
}

TEST_F(Faturamento, EstornoRecusadoComPagamentoOuNotaAtiva) {
    NovoLote(60, 60);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(60));
    dm.Alterar();
    dm.Gravar();
    const std::string numero = Proprio("select NUMPEDIDO from ENTRADA where ID = 60");
    const std::string pagar = Quarv("select ID from PAGAR where COMPRA = " + numero);
    // A part payment of 100 is enough to make the payable count as paid.
    Executar(Dados().bdQuarv, "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values (" + pagar +
                                  ", 1, " + HojeLoja() + ", 100, 1)");
    dialogos->ExpectMessage(MsgEstornoPagamentos, ui::mrOk, ui::mtError);
    // A refused reversal shows its message and then throws, whereas the same refusal during a save
    // further down is reported by FalhaCompra and Gravar still returns true.
    EXPECT_THROW(dm.Excluir(), rtl::Exception);
    EXPECT_EQ(Compras(60), 1);
    EXPECT_EQ(Proprio("select SITUACAO from ENTRADA where ID = 60"), "2");
    // A save never sweeps away a paid payable either.
    Executar(Dados().bdQuarv, "update PAGAR set PARCELA = 9, NUMERO_DOCUMENTO = 'X' where ID = " + pagar);
    // Renumbered as instalment 9, the payable no longer matches the purchase's single instalment.
    // The save would clear it away as a leftover if the payment did not protect it.
    dm.Alterar();
    dialogos->ExpectMessage(MsgEstornoPagamentos, ui::mrOk, ui::mtError);
    EXPECT_TRUE(dm.Gravar());   // the lot saved, its purchase refused
    EXPECT_EQ(dm.FalhaCompra(), MsgEstornoPagamentos);
    EXPECT_EQ(Quarv("select count(*) from PAGAR where ID = " + pagar), "1");
    Executar(Dados().bdQuarv, "update PAGAR set PARCELA = 1, NUMERO_DOCUMENTO = null where ID = " + pagar);
    // With the payment gone and the instalment number back, the next refusal can come from the
    // fiscal note alone.
    Executar(Dados().bdQuarv, "delete from PAGAMENTOS where ID = " + pagar);
    // An active note refuses; a cancelled one does not.
    Executar(Dados().bdQuarv, "update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (7060, 60, 0) "
                              "matching (ID_NOTAFISCAL)");
    Executar(Dados().bdQuarv, "update COMPRAS set ID_NOTAFISCAL = 7060 where NUMPEDIDO = " + numero);
    dialogos->ExpectMessage(MsgEstornoNotaFiscal, ui::mrOk, ui::mtError);
    EXPECT_THROW(dm.Excluir(), rtl::Exception);
    EXPECT_EQ(Compras(60), 1);
    Executar(Dados().bdQuarv, "update NOTASFISCAIS set SITUACAO = 2 where ID_NOTAFISCAL = 7060");
    // A setting named after the lot's ID, planted here to prove below that the reversal also
    // removes such rows.
    Executar(Dados().bdDados, "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('entrada.x.60', 4, 'a') "
                              "matching (NOME)");
    EXPECT_TRUE(dm.Excluir());
    EXPECT_EQ(Compras(60), 0);
    EXPECT_EQ(Quarv("select count(*) from PAGAR where COMPRA = " + numero), "0");
    EXPECT_EQ(Quarv("select count(*) from LOG_TABELAS where TABELA = 'COMPRAS' and TIPO = 'E' and CHAVE = '" +
                    numero + "'"),
              "1");
    // Excluir undoes the billing and keeps the lot: it is analysed again (1), without a number and
    // with its value zeroed. The coalesce is needed because one null operand would turn the whole
    // concatenation into null.
    EXPECT_EQ(Proprio("select SITUACAO || '/' || coalesce(NUMPEDIDO, 0) || '/' || VALOR_LOTE from ENTRADA where ID = 60"),
              "1/0/0.00");
    EXPECT_EQ(Proprio("select count(*) from CONFIGURACAO where NOME = 'entrada.x.60'"), "0");
}

TEST_F(Faturamento, EstornoDeLoteEmEdicaoNoutraEstacaoMantemACompra) {
    NovoLote(66, 66);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(66));
    dm.Alterar();
    ASSERT_TRUE(dm.Gravar());
    const std::string numero = Proprio("select NUMPEDIDO from ENTRADA where ID = 66");
    ASSERT_EQ(Compras(66), 1);
    // Another station holding the lot: its lock is there again whenever it
    // is cleaned for the check.
    Executar(Dados().bdDados,
             "create trigger TESTE_TRAVA_66 for CONFIGURACAO after delete as begin "
             "if (old.NOME = 'entradas.edicao_lote.66') then insert into CONFIGURACAO (NOME, TIPO, VALOR, "
             "VALOR_PADRAO) values (old.NOME, 0, '555', '0'); end");
    // From here on the trigger puts this row back whenever it is deleted, just as a living station
    // would claim its lock again after the cleaning.
    Executar(Dados().bdDados, "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                              "('entradas.edicao_lote.66', 0, '555', '0')");
    dialogos->ExpectMessage(MsgRegistroEmEdicao, ui::mrOk, ui::mtError);
    // A lock held elsewhere makes Excluir return false after its message, without an exception,
    // and it must do so before anything in the business database is touched.
    EXPECT_FALSE(dm.Excluir());
    // The trigger has to go first; otherwise the following delete would bring the lock straight
    // back and leave the lot blocked.
    Executar(Dados().bdDados, "drop trigger TESTE_TRAVA_66");
    Executar(Dados().bdDados, "delete from CONFIGURACAO where NOME = 'entradas.edicao_lote.66'");
    EXPECT_EQ(Compras(66), 1);
    EXPECT_EQ(Quarv("select count(*) from PAGAR where COMPRA = " + numero), "1");
    EXPECT_EQ(Proprio("select SITUACAO || '/' || NUMPEDIDO from ENTRADA where ID = 66"), "2/" + numero);
}

TEST_F(Faturamento, LoteEmbarcadoNoutraEstacaoDuranteAEdicaoNaoVoltaAFaturado) {
    NovoLote(67, 67);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(67));
    dm.Alterar();
    ASSERT_TRUE(dm.Gravar());
    const std::string numero = Proprio("select NUMPEDIDO from ENTRADA where ID = 67");
    // Edited again while the row is still billed, so the module holds a copy that the update below
    // makes out of date.
    dm.Alterar();
    Definir(dm, "PERC_LME_MULTA", 1);
    // Saved into a shipment at another station meanwhile.
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 4 where ID = 67");
    dialogos->ExpectMessage("modificado por outro usuário", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm.Gravar());
    // A failed save leaves the edit open, and with it the lock, so Desistir is needed to give up
    // both.
    EXPECT_TRUE(dm.EmEdicao());
    dm.Desistir();
    // Situation 4 is what the other station wrote. The fine is still 0, not the 1 typed here, so
    // nothing of the refused edit got through.
    EXPECT_EQ(Proprio("select SITUACAO || '/' || cast(PERC_LME_MULTA as integer) || '/' || NUMPEDIDO from ENTRADA "
                      "where ID = 67"),
              "4/0/" + numero);
    EXPECT_EQ(Compras(67), 1);
    EXPECT_EQ(Proprio("select count(*) from CONFIGURACAO where NOME = 'entradas.edicao_lote.67'"), "0");
    // Reversed by its situation meanwhile: the purchase stays with the shipped lot.
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2 where ID = 67");
    // Opened again to load the row as it now stands; the copy from the abandoned edit would be
    // refused for its age alone.
    ASSERT_TRUE(dm.Abrir(67));
    dm.Alterar();
    Definir(dm, "SITUACAO", slEstornado);
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 4 where ID = 67");
    // On the reversal path the conflict arrives as an exception, not as a message with a false
    // result. Without ADD_FAILURE a save that went through would pass unnoticed.
    try {
        dm.Gravar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgLoteAlteradoOutraEstacao);
    }
    dm.Desistir();
    // A reversal deletes the purchase in one database and updates the lot in the other. When the
    // lot is refused, the deletion must not remain.
    EXPECT_EQ(Compras(67), 1);
    EXPECT_EQ(Proprio("select SITUACAO || '/' || NUMPEDIDO from ENTRADA where ID = 67"), "4/" + numero);
}

TEST_F(Faturamento, EstornoPelaSituacaoLimpaONumero) {
    NovoLote(61, 61);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(61));
    dm.Alterar();
    dm.Gravar();
    dm.Alterar();
    Definir(dm, "SITUACAO", slEstornado);
    dm.Gravar();
    EXPECT_EQ(Compras(61), 0);
    // Reversed through its situation, the lot ends as 5, unlike Excluir, which takes it back to 1.
    // Both ways remove the purchase and clear its number.
    EXPECT_EQ(Proprio("select SITUACAO || '/' || coalesce(NUMPEDIDO, 0) from ENTRADA where ID = 61"), "5/0");
}

// A lot a saved shipment holds keeps its purchase and its payable: neither
// its reversal nor its deletion goes, and the refusal names the lot and the
// shipment.
TEST_F(Faturamento, LoteEmbarcadoNaoEstorna) {
    // The row's ID and the lot's number differ on purpose: the refusal has to name lot 1065, not
    // ID 65.
    NovoLote(65, 1065);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(65));
    dm.Alterar();
    dm.Gravar();
    ASSERT_EQ(Compras(65), 1);
    Executar(Dados().bdDados, "update or insert into EMBARQUE (ID, DATA, NUMERO_EMBARQUE) values (963, " + HojeLoja() + ", "
                              "17) matching (ID)");
    Executar(Dados().bdDados, "insert into EMBARQUE_ENTRADA (EMBARQUE_ID, ENTRADA_ID) values (963, 65)");
    // Built from the lot number and the shipment number, 1065 and 17, and not from the IDs 65 and
    // 963 that link the rows.
    const std::string recusa = MsgLoteEmbarcado(1065, 17);
    EXPECT_NE(recusa.find("O lote 1065 está no embarque nº 17"), std::string::npos);
    dialogos->ExpectMessage(recusa, ui::mrOk, ui::mtError);
    EXPECT_THROW(dm.Excluir(), rtl::Exception);
    // Editing a shipped lot is still allowed; it is the change to reversed that Gravar refuses,
    // with the same message as Excluir.
    dm.Alterar();
    Definir(dm, "SITUACAO", slEstornado);
    dialogos->ExpectMessage(recusa, ui::mrOk, ui::mtError);
    EXPECT_THROW(dm.Gravar(), rtl::Exception);
    dm.Desistir();
    EXPECT_EQ(Compras(65), 1);
    EXPECT_EQ(Proprio("select SITUACAO from ENTRADA where ID = 65"), "2");
    // The link is removed before the shipment it points to, leaving neither behind for the other
    // tests.
    Executar(Dados().bdDados, "delete from EMBARQUE_ENTRADA where EMBARQUE_ID = 963");
    Executar(Dados().bdDados, "delete from EMBARQUE where ID = 963");
}

TEST_F(Faturamento, EntradasRecusadasNaoGravamNada) {
    // Not analysed (taken back to weighed while shown), and no such lot.
    NovoLote(62, 62);
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(62));
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 0 where ID = 62");
    // Tried on a second, temporary module, so that dm keeps showing lot 62 for the loop below. The
    // temporary is freed at the end of the statement.
    EXPECT_FALSE((*Modulo()).Abrir(62));   // the billing window lists analysed lots only
    // Shown, then taken back to weighed, then deleted at another station.
    for (const auto& [sql, mensagem] :
         {std::pair{"update ENTRADA set SITUACAO = 0 where ID = 62", MsgLoteNaoAnalisado},
          std::pair{"delete from ENTRADA where ID = 62", MsgEntradaNaoEncontrada}}) {
        Executar(Dados().bdDados, sql);
        try {
            dm.Alterar();
            ADD_FAILURE() << sql;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), mensagem);
        }
        // The refusal comes while the edit is being opened, so the module must not be left half in
        // edit mode, nor the lot locked.
        EXPECT_FALSE(dm.EmEdicao());
    }
    EXPECT_EQ(Proprio("select count(*) from CONFIGURACAO where NOME = 'entradas.edicao_lote.62'"), "0");
    // A situation below "Faturado", a billing date before the intake, and a
    // computed lot without quotations: refused, nothing written.
    NovoLote(63, 63);
    ASSERT_TRUE(dm.Abrir(63));
    dm.Alterar();
    Definir(dm, "SITUACAO", slAnalisado);
    try {
        dm.Gravar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgSituacaoInvalida);
    }
    // The refused save left the edit open, so the situation is put right and the same edit goes on
    // to the next two refusals.
    Definir(dm, "SITUACAO", slFaturado);
    try {
        // The date is checked as soon as it is set, without waiting for Gravar.
        dm.SetDataFaturamento(dm.Lote.Data - 1);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgDataFaturamento);
    }
    Definir(dm, "VALOR_LME", 0);
    try {
        dm.Gravar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        // Just the fixed part of the message is compared, since the text goes on after the word
        // "dia".
        EXPECT_NE(e.Message().find("Não há cotação do LME e do dólar para o dia"), std::string::npos) << e.Message();
    }
    dm.Desistir();
    // Situation 1 is analysed: the billed state that Alterar gave the lot existed in memory and
    // was dropped by Desistir.
    EXPECT_EQ(Proprio("select SITUACAO from ENTRADA where ID = 63"), "1");
    EXPECT_EQ(Compras(63), 0);
    EXPECT_EQ(Proprio("select count(*) from CONFIGURACAO where NOME = 'entradas.edicao_lote.63'"), "0");
}

TEST_F(Faturamento, TravaDeOutraSessaoERestoDeInstanciaEncerrada) {
    NovoLote(64, 64);
    // A lock left by a session that ended does not block: it is cleaned
    // before the check and nobody writes it again.
    Executar(Dados().bdDados, "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                              "('entradas.edicao_lote.64', 0, '555', '0') matching (NOME)");
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(64));
    // Must succeed although the row names session 555: nobody claims the lock again after the
    // cleaning, so the session counts as ended.
    dm.Alterar();
    dm.Desistir();
    // A station still holding the record writes it again on "sessao".
    NumeroAcesso = 555;
    BloquearRegistro(64);
    // Registers lot 64 as a record being held, through a function that returns its ID;
    // ReafirmarBloqueios goes by such registrations.
    TRegistroBloqueado outro([] { return 64; });
    NumeroAcesso = 77;
    // Here the other "station" answers through this process's own event.
    const int64_t antes = NumeroAcesso;
    NumeroAcesso = 555;
    // Run under 555 because the lock is written with whatever NumeroAcesso holds at that moment.
    // The global is restored right after, so that this session is itself again.
    ReafirmarBloqueios();
    NumeroAcesso = antes;
    EXPECT_EQ(Proprio("select VALOR from CONFIGURACAO where NOME = 'entradas.edicao_lote.64'"), "555");
}

}  // namespace

// ---- The lot's printouts ---------------------------------------------------------------

namespace {

// The delivered templates as the start imports them into the own store.
void ImportarModelos() {
    // File names are appended to this path directly, so it has to end with a separator.
    const std::string pasta = DiretorioRelatorios();
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(pasta);
        for (const char* f : {"EntradaVovozez.xml", "DemonstrativoLacres.xml", "BoletimAnaliseMin1.xml",
                              "ReciboDestinatario1.xml", "EtiquetaPesagemMin1.xml", "EmbarqueVovozez1.xml",
                              "EmbarqueVovozez2.xml", "EntradaVovozez1.xml", "EntradaVovozez2.xml", "EntradaVovozez4.xml",
                              "EmbarqueVovozez.xml", "DemonstrativoLacres2.xml", "DemonstrativoLacres3.xml",
                              "ReciboVovozez1.xml", "EntradaVovozez3.xml"})
            rtl::WriteFileBytes(pasta + f, rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR "/ore/Relatorios/") + f));
    });
    RegistrarRelatorios();
    // One for each template in the list above, so a template added there must be counted here.
    // Both printout tests call this function and expect 15, whether or not the templates are
    // already stored.
    EXPECT_EQ(ImportarRelatoriosPasta(&Dados().bdDados, [](const std::string&) {}), 15);
}

TEST_F(Faturamento, DemonstrativosDoLoteEmPDF) {
    ImportarModelos();
    Executar(Dados().bdDados, "update or insert into EMBARQUE (ID, DATA, NUMERO_EMBARQUE, NOME_CLIENTE, PESO_UMIDO, "
                              "TEOR_ESTANHO, VALOR_EMBARQUE, VALOR_NF) values (966, " + HojeLoja() + ", 777, 'FUNDICAO SUL', "
                              "2000, 60, 88000, 90000) matching (ID)");
    NovoLote(66, 66);
    Executar(Dados().bdDados, "update or insert into LACRE (ID, NUMERO_LACRE, NUMERO_BIG_BAG) values (966, 1234, 56) "
                              "matching (ID)");
    Executar(Dados().bdDados, "update or insert into ENTRADA_LACRE (ENTRADA_ID, LACRE_ID) values (66, 966) "
                              "matching (ENTRADA_ID, LACRE_ID)");
    Modulo modulo;
    TDMEntradaVovozez& dm = *modulo;
    ASSERT_TRUE(dm.Abrir(66));
    dm.Alterar();
    dm.Gravar();
    const std::string saida = rtl::amostras::PastaAmostras("vovozez");
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(&Dados().bdDados);
    Executar(Dados().bdDados, "update or insert into EMBARQUE_ENTRADA (EMBARQUE_ID, ENTRADA_ID) values (966, 66) "
                              "matching (EMBARQUE_ID, ENTRADA_ID)");
    // The expected texts have no spaces because that is how they are found in the text taken from
    // the PDF: "JOSE DA MINA" is searched as "JOSEDAMINA". The id is the lot's by default, and the
    // printouts of a shipment replace it with 966.
    struct {
        const char* relatorio;
        std::vector<const char*> textos;
        int id = 66;
    } casos[] = {{"EntradaVovozez", {"DemonstrativodeEntradadeMinério", "JOSEDAMINA", "00066", "44.294,70", "885,89",
                                     "43.408,81"}},
                 {"DemonstrativoLacres", {"DemonstrativodeEntrada-Lacres", "0001234", "0000056"}},
                 {"BoletimAnaliseMin1", {"BoletimdeAnálise", "00066", "JOSEDAMINA", "950,00"}},
                 {"ReciboDestinatario1", {"RecibodeEntrega", "00066"}},
                 {"EtiquetaPesagemMin1", {"Lote", "00066", "JOSEDAMINA", "1.000,00"}},
                 {"EmbarqueVovozez1", {"ListagemdeEmbarques", "00777", "FUNDICAOSUL", "88.000,00"}},
                 {"EmbarqueVovozez2", {"SpreaddeEmbarques", "00777", "650,00"}},
                 {"EntradaVovozez1", {"EntradadeMinério-Simplificado", "00066", "44.294,70"}},
                 {"EntradaVovozez2", {"EntradadeMinério-Detalhado", "00066", "570,0"}},
                 // the simplified listing by member: each member's totals, no lot lines
                 {"EntradaVovozez4", {"EntradadeMinério-SimplificadoporCooperado", "Cooperado00501-JOSEDAMINATotal("}},
                 {"EmbarqueVovozez", {"DemonstrativodeEmbarque", "00777", "FUNDICAOSUL", "88.000,00", "90.000,00"}, 966},
                 {"DemonstrativoLacres2", {"EmbarquedeMinério-LacresdeEntrada", "00777", "0001234"}, 966},
                 {"DemonstrativoLacres3", {"EmbarquedeMinério-Lacres", "00777"}, 966},
                 {"EntradaVovozez3", {"Entradasporembarque", "00066", "44.294,70"}, 966},
                 {"ReciboVovozez1", {"RecibodeEntregadeMinério", "00066", "1.000,00kgúmidos", "0001234"}}};
    for (const auto& c : casos) {
        // Every template gets the same full set of parameters, so the loop needs no case for each
        // report. The zero dates and the payment condition of -1 must not keep lot 66 out of the
        // listings.
        TParametroArray p;
        AdicionarParametro(p, "ID", rtl::Variant(c.id));
        AdicionarParametro(p, "DATA", rtl::Variant::FromDate(DiaDaLoja()));
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(0));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(0));
        AdicionarParametro(p, "LOTE_INICIAL", rtl::Variant(66));
        AdicionarParametro(p, "LOTE_FINAL", rtl::Variant(66));
        AdicionarParametro(p, "DESTINATARIO", rtl::Variant(0));
        AdicionarParametro(p, "CLIENTE", rtl::Variant(0));
        AdicionarParametro(p, "PROCESSO", rtl::Variant(std::string()));
        AdicionarParametro(p, "AGRUPAR_PROCESSO", rtl::Variant(0));
        AdicionarParametro(p, "TAXA_ADM", rtl::Variant(0.015));
        AdicionarParametro(p, "SITUACAO", rtl::Variant(2));
        AdicionarParametro(p, "CONDICAO_PAGAMENTO", rtl::Variant(-1));
        AdicionarParametro(p, "NUMERO_EMBARQUE", rtl::Variant(0));
        // A list of members passed as text, with a space after the comma; 501 is the member the
        // lot belongs to.
        AdicionarParametro(p, "LISTA_COOPERADO", rtl::Variant(std::string("7, 501")));
        for (const char* agrupar : {"AGRUPAR_EMBARQUE", "AGRUPAR_COOPERADO", "AGRUPAR_SITUACAO"})
            AdicionarParametro(p, agrupar, rtl::Variant(0));
        ASSERT_TRUE(r.Preparar(c.relatorio, p)) << c.relatorio;
        const std::string pdf = r.GerarPdf();
        // Written before the texts are checked, so the PDF is there to look at when one of them is
        // missing.
        rtl::WriteFileBytes(saida + "/" + c.relatorio + ".pdf", pdf);
        const std::string texto = quarv::teste::TextoDoPdf(pdf, Ambiente().raiz);
        for (const char* t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << c.relatorio << ": " << t << "\n" << texto;
    }
}

// The shipment window's "Listagem de lotes do embarque...": the listing
// opens preset with the shipment, every situation, grouped by it; the
// shipment's two lots (shipped) are listed under its heading and the billed
// lot of no shipment is not; grouped by member too, each member's lots
// under its heading with their total.
TEST_F(Faturamento, ListagemDosLotesDoEmbarque) {
    ImportarModelos();
    for (const auto& [id, numero] : {std::pair{71, 71}, std::pair{72, 72}, std::pair{73, 73}}) {
        NovoLote(id, numero);
        // The billed state is written straight into the rows, without Alterar and Gravar, so these
        // lots get no purchase in the business database.
        Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2, PESO_SECO = 950, ESTANHO_CONTIDO = 570, "
                                  "VALOR_LME = 20000, VALOR_DOLAR = 5, PERC_LME_BASE = 80 where ID = " +
                                      std::to_string(id));
    }
    // The deleter frees the module even when an ASSERT ends the test early.
    std::unique_ptr<TDMEmbarque, LiberarModulo> embarque(ui::New<TDMEmbarque>(nullptr));
    embarque->Novo();
    embarque->TabelaPrincipal.FieldByName("NUMERO_EMBARQUE")->SetAsInteger(717);
    embarque->AdicionarLote(71);
    embarque->AdicionarLote(72);
    ASSERT_TRUE(embarque->Gravar());
    auto* janela = new TFormListagemEntradaSelecao(nullptr);
    // The number has to be given before NovaSelecao, which presets the filters from it: all
    // situations, grouped by shipment.
    janela->SetNumeroEmbarque(717);
    janela->NovaSelecao();
    // A filter on billed lots would hide the two lots, because saving the shipment has moved them
    // on to shipped.
    EXPECT_EQ(janela->cbSituacao->Text(), "(todos)");
    EXPECT_TRUE(janela->chkAgruparEmbarque->Checked());
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(&Dados().bdDados);
    const std::string saida = rtl::amostras::PastaAmostras("vovozez");
    // Takes the report and its parameters from the window at each call, so a box ticked between
    // two calls changes the next listing.
    auto texto = [&](const char* amostra) {
        EXPECT_TRUE(r.Preparar(janela->Relatorio(), janela->Parametros())) << janela->Relatorio();
        const std::string pdf = r.GerarPdf();
        rtl::WriteFileBytes(saida + "/" + amostra, pdf);
        return quarv::teste::TextoDoPdf(pdf, Ambiente().raiz);
    };
    const std::string porEmbarque = texto("listagem-embarque.pdf");
    for (const char* t : {"Embarque00717", "00071", "00072", "Total(2lotes)"})
        EXPECT_NE(porEmbarque.find(t), std::string::npos) << t << "\n" << porEmbarque;
    // Lot 73 is billed like the others were but belongs to no shipment, which shows that the
    // listing really filters by number 717.
    EXPECT_EQ(porEmbarque.find("00073"), std::string::npos) << porEmbarque;
    janela->chkAgruparCooperado->SetChecked(true);
    const std::string porCooperado = texto("listagem-embarque-cooperado.pdf");
    for (const char* t : {"Embarque00717", "Cooperado00501-JOSEDAMINA", "00071", "00072"})
        EXPECT_NE(porCooperado.find(t), std::string::npos) << t << "\n" << porCooperado;
    ui::Free(janela);
    // Deleted through the module so that shipment 717 does not outlive the test.
    ASSERT_TRUE(embarque->Excluir());
}

}  // namespace
