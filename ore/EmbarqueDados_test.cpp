/*
 * Checks the shipment's arithmetic on plain TEmbarque records first, then the register TDMEmbarque
 * against the test databases. The first group calls TotalizarLotes, CalcularValores and the two
 * rate checks directly, with figures small enough to redo by hand. The second group drives a
 * module through Novo or Alterar, changes of lots and Gravar or Excluir, and then reads the tables
 * back to see what was stored. Its common yardstick is the SITUACAO of lots 81, 82 and 83, which a
 * save has to move together with the shipment.
 */
#include "ore/EmbarqueDados.h"

#include <gtest/gtest.h>

#include <memory>

#include "ore/TesteVovozez.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"

using namespace quarv::vovozez;
using rtl::Currency;

namespace {

// Dry weight and contained tin are derived here, so that a lot agrees with itself: 10000 wet at 8
// % moisture gives 9200 dry, and 60 % of that is 5520 of tin. Impurities stay at zero unless the
// test sets them.
TLote Lote(double umido, double umidade, double sn, double lme, double dolar, double base) {
    TLote l;
    l.PesoUmido = umido;
    l.PercUmidade = umidade;
    l.TeorEstanho = sn;
    l.PesoSeco = (100 - umidade) * umido / 100;
    l.EstanhoContido = sn * l.PesoSeco / 100;
    l.ValorLME = lme;
    l.ValorDolar = dolar;
    l.PercLMEBase = base;
    return l;
}

// The LME is a price per tonne and the weights are in kilos: 5520 / 1000 × 25000 × 5 × 90 % =
// 621000. Divided by the 9200 dry, not by the 10000 wet, it gives 67.50 a kilo.
TEST(Embarque, UmLoteTotalizado) {
    TEmbarque e;
    EXPECT_EQ(TotalizarLotes(e, {Lote(10000, 8, 60, 25000, 5, 90)}), "");
    EXPECT_DOUBLE_EQ(e.PesoSeco, 9200);
    EXPECT_DOUBLE_EQ(e.EstanhoContido, 5520);
    EXPECT_EQ(e.ValorEmbarque, Currency(621000));
    EXPECT_EQ(e.ValorKg, Currency::FromDouble(67.50));
    EXPECT_NEAR(e.PercLME, 90, 1e-9);
    EXPECT_DOUBLE_EQ(e.ValorLME, 25000);
    EXPECT_DOUBLE_EQ(e.ValorDolar, 5);
    EXPECT_EQ(e.SobreporIndexadores, 0);
}

// Only the LME differs (25000 and 25100); the dollar is 5 in both lots, so a single warning is
// expected. Without a common LME the total switches the override on and leaves LME and percentage
// at zero for typing. The first lot's grade of 0.5 against a discount of 0.2 gives the penalty
// something to charge.
TEST(Embarque, LotesComLMEDiferentes) {
    TEmbarque e;
    TLote a = Lote(1000, 5, 60, 25000, 5, 90), b = Lote(1000, 5, 60, 25100, 5, 90);
    a.Teor[0] = 0.5;
    a.DescTeor[0] = 0.2;
    a.ValorPenalPorcTeor[0] = Currency(12);
    const std::string aviso = TotalizarLotes(e, {a, b});
    EXPECT_EQ(aviso, MsgLMEDiferentes);
    EXPECT_EQ(e.SobreporIndexadores, 1);
    EXPECT_EQ(e.ValorLME, 0);
    EXPECT_EQ(e.PercLME, 0);
    // Until the user types an LME: minus the penalties, the antimony's too.
    EXPECT_EQ(e.ValorEmbarque, -e.ValorPenalTotal());
    EXPECT_GT(e.ValorPenalTotal(), Currency());
}

// The surcharge is made by dividing: 1000 / 100 kg = 10 a kilo, and 10 / 0.88 = 11.3636, rounded
// up to 11.37. The invoice is then 100 × 11.37 = 1137 and its ICMS 12 % of that, 136.44.
TEST(Embarque, NotaComICMSOuCFEM) {
    TEmbarque e;
    e.PesoUmido = 100;
    e.PercUmidade = 0;
    e.ValorEmbarque = Currency(1000);
    e.ICMS = 12;
    CalcularValores(e);
    EXPECT_DOUBLE_EQ(e.ValorKgNF, 11.37);
    EXPECT_EQ(e.ValorNF, Currency(1137));
    EXPECT_EQ(e.ValorICMS, Currency::FromDouble(136.44));
    EXPECT_EQ(e.ValorCFEM, Currency());
    // An exact cent stays that cent.
    e.ICMS = 0;
    CalcularValores(e);
    EXPECT_DOUBLE_EQ(e.ValorKgNF, 10.00);
    EXPECT_EQ(e.ValorNF, Currency(1000));
    // CFEM comes out of the value by division too: 1020 / 1.02 = 1000, leaving 20, where 2 % of
    // 1020 would be 20.40. The same record is used again, so the ICMS value of the first
    // calculation must have been cleared.
    e.ValorEmbarque = Currency(1020);
    e.CFEM = 2;
    CalcularValores(e);
    EXPECT_EQ(e.ValorCFEM, Currency(20));
    EXPECT_EQ(e.ValorNF, Currency(1000));
    EXPECT_EQ(e.ValorICMS, Currency());
    EXPECT_DOUBLE_EQ(e.ValorKgNF, 10);
}

// The bounds differ: a CFEM of 100 is accepted, but an ICMS of 100 is refused, as it would make
// the invoice's divisor 1 - ICMS / 100 zero. Either rate is refused while the other is set.
TEST(Embarque, ICMSeCFEMValidados) {
    TEmbarque e;
    e.ICMS = 12;
    EXPECT_THROW(ValidarCFEM(e, 2), rtl::Exception);
    e.ICMS = 0;
    EXPECT_NO_THROW(ValidarCFEM(e, 2));
    EXPECT_NO_THROW(ValidarCFEM(e, 100));
    EXPECT_THROW(ValidarCFEM(e, 100.01), rtl::Exception);
    EXPECT_THROW(ValidarICMS(e, 100), rtl::Exception);
    EXPECT_THROW(ValidarICMS(e, -1), rtl::Exception);
    e.CFEM = 2;
    try {
        ValidarICMS(e, 12);
        ADD_FAILURE();
    } catch (const rtl::Exception& ex) {
        EXPECT_EQ(ex.Message(), MsgICMSeCFEM);
    }
}

// The fields start with old figures, and PercLME with its default of 100, so the zeros show that
// the total overwrites them. The value per kilo must also come out as zero with no weight to
// divide by.
TEST(Embarque, SemLotesTudoZeradoSemAviso) {
    TEmbarque e;
    e.PesoUmido = 50;
    e.ValorLME = 20000;
    e.ValorEmbarque = Currency(10);
    EXPECT_EQ(TotalizarLotes(e, {}), "");
    EXPECT_EQ(e.PesoUmido, 0);
    EXPECT_EQ(e.TeorFerro, 0);
    EXPECT_EQ(e.ValorEmbarque, Currency());
    EXPECT_EQ(e.ValorKg, Currency());
    EXPECT_EQ(e.ValorLME, 0);
    EXPECT_EQ(e.ValorDolar, 0);
    EXPECT_EQ(e.PercLME, 0);
}

}  // namespace

// ---- The register on the databases ------------------------------------------------------

namespace {

using namespace quarv::vovozez::teste;

// Three lots with equal LME, dollar and base percentage, so that totals raise no warning. Lots 81
// and 82 are billed (2); 83 is put back to 1, a situation a shipment must refuse.
class RegistroEmbarque : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        PrepararFaturamento();
        for (int id : {81, 82, 83}) {
            NovoLote(id, id);
            Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2, PESO_SECO = 950, ESTANHO_CONTIDO = 570, "
                                      "VALOR_LME = 20000, VALOR_DOLAR = 5, PERC_LME_BASE = 80 where ID = " +
                                          std::to_string(id));
        }
        Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 1 where ID = 83");
    }
    // One digit per lot, in ID order: "441" reads as 81 and 82 shipped and 83 untouched. The inner
    // query's ordering is what ties a digit to its lot.
    static std::string Situacoes() {
        return Valor(Dados().bdDados,
                     "select list(SITUACAO, '') from (select SITUACAO from ENTRADA where ID in (81, 82, 83) order by ID)");
    }
};

TEST_F(RegistroEmbarque, LotesEmbarcadosDesembarcadosEExcluidos) {
    std::unique_ptr<TDMEmbarque, LiberarModulo> modulo(ui::New<TDMEmbarque>(nullptr));
    TDMEmbarque& dm = *modulo;
    dm.Novo();
    try {
        dm.SetCliente(987654);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgClienteNaoEncontrado);
    }
    dm.TabelaPrincipal.FieldByName("NUMERO_EMBARQUE")->SetAsInteger(5);
    dm.AdicionarLote(81);
    dm.AdicionarLote(82);
    EXPECT_THROW(dm.AdicionarLote(83), rtl::Exception);   // analysed, not billed
    EXPECT_EQ(dm.Recalcular(), "");
    EXPECT_DOUBLE_EQ(dm.Valores.PesoUmido, 2000);
    // The seal is confirmed before the shipment has been saved, so this save has to store the
    // shipment, its lots and its seal in one go.
    dm.NovoLacre();
    dm.ConfirmarLacre(10, 1);
    ASSERT_TRUE(dm.Gravar());
    ASSERT_GT(dm.ID, 0);
    EXPECT_EQ(Valor(Dados().bdDados, "select NUMERO_EMBARQUE || '/' || cast(PESO_UMIDO as integer) from EMBARQUE where ID = " +
                                         std::to_string(dm.ID)),
              "5/2000");
    EXPECT_EQ(dm.TextoLacres(), "0000010 (0000001)");
    // Saved with its change-log row on the business database.
    EXPECT_EQ(Valor(Dados().bdQuarv, "select count(*) from LOG_TABELAS where TABELA = 'EMBARQUE_VOVOZEZ' and TIPO = "
                                     "'I' and CHAVE = '" + std::to_string(dm.ID) + "'"),
              "1");
    EXPECT_EQ(Situacoes(), "441");
    EXPECT_EQ(dm.Lotes.size(), 2u);
    // Another shipment cannot take a shipped lot.
    std::unique_ptr<TDMEmbarque, LiberarModulo> outro(ui::New<TDMEmbarque>(nullptr));
    outro->Novo();
    try {
        outro->AdicionarLote(81);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgEntradaNaoEncontrada);
    }
    outro->Desistir();
    // A lot taken out is billed again.
    dm.Alterar();
    dm.AdicionarLote(81);   // already in it: nothing
    // Takes a position in the list, not a lot ID. Adding 81 again left two lots, so position 1 is
    // still lot 82.
    dm.RemoverLote(1);
    ASSERT_TRUE(dm.Gravar());
    EXPECT_EQ(Situacoes(), "421");
    // Deleted: its lots back to billed, its links and seals gone.
    const std::string id = std::to_string(dm.ID);
    ASSERT_TRUE(dm.Excluir());
    EXPECT_EQ(Situacoes(), "221");
    EXPECT_EQ(Valor(Dados().bdDados, "select count(*) from EMBARQUE_ENTRADA where EMBARQUE_ID = " + id), "0");
    EXPECT_EQ(Valor(Dados().bdDados, "select count(*) from EMBARQUE_LACRE where EMBARQUE_ID = " + id), "0");
    EXPECT_EQ(Valor(Dados().bdDados, "select count(*) from EMBARQUE where ID = " + id), "0");
    EXPECT_EQ(Valor(Dados().bdDados, "select count(*) from LACRE where NUMERO_LACRE = 10 and NUMERO_BIG_BAG = 1"), "0");
}

// A reserved lot (82) shipped beside a billed one (81): taken out of the
// shipment it comes back reserved, not billed; the shipment deleted, the
// billed one comes back billed and a reserved one reserved.
TEST_F(RegistroEmbarque, LoteReservadoVoltaReservado) {
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 3 where ID = 82");
    std::unique_ptr<TDMEmbarque, LiberarModulo> modulo(ui::New<TDMEmbarque>(nullptr));
    TDMEmbarque& dm = *modulo;
    dm.Novo();
    dm.TabelaPrincipal.FieldByName("NUMERO_EMBARQUE")->SetAsInteger(6);
    dm.AdicionarLote(81);
    dm.AdicionarLote(82);
    ASSERT_TRUE(dm.Gravar());
    EXPECT_EQ(Situacoes(), "441");
    dm.Alterar();
    ASSERT_EQ(dm.Lotes.size(), 2u);
    // The position is looked up by ID, so the test doesn't depend on the order in which the saved
    // lots are listed.
    dm.RemoverLote(dm.Lotes[0].ID == 82 ? 0 : 1);
    ASSERT_TRUE(dm.Gravar());
    EXPECT_EQ(Situacoes(), "431");
    dm.Alterar();
    // Shipping 82 a second time checks that the situation to go back to is noted anew at this
    // save: the deletion below must still return it to 3, and 81 to 2.
    dm.AdicionarLote(82);
    ASSERT_TRUE(dm.Gravar());
    EXPECT_EQ(Situacoes(), "441");
    ASSERT_TRUE(dm.Excluir());
    EXPECT_EQ(Situacoes(), "231");
}

// Two shipments open at once both take the same billed lot: the one saved
// first keeps it; the other's save is refused naming the lot and the
// shipment that holds it (not the engine's text of its unique index) and
// changes nothing, its lots still listed for the user to take it out.
TEST_F(RegistroEmbarque, UmLoteEmDoisEmbarquesERecusadoNomeandoOEmbarque) {
    std::unique_ptr<TDMEmbarque, LiberarModulo> primeiro(ui::New<TDMEmbarque>(nullptr)),
        segundo(ui::New<TDMEmbarque>(nullptr));
    primeiro->Novo();
    segundo->Novo();
    primeiro->TabelaPrincipal.FieldByName("NUMERO_EMBARQUE")->SetAsInteger(7);
    segundo->TabelaPrincipal.FieldByName("NUMERO_EMBARQUE")->SetAsInteger(8);
    primeiro->AdicionarLote(81);
    // Lot 82 is free and goes in first, so the refused save has something to undo: "421" below
    // shows 82 still billed and not half shipped.
    segundo->AdicionarLote(82);
    segundo->AdicionarLote(81);
    ASSERT_TRUE(primeiro->Gravar());
    dialogs->ExpectMessage("O lote 81 já está no embarque nº 7", ui::mrOk);
    EXPECT_FALSE(segundo->Gravar());
    for (const auto& d : dialogs->Shown()) EXPECT_EQ(d.Text.find("UK_EMBARQUE"), std::string::npos) << d.Text;
    EXPECT_EQ(Situacoes(), "421");
    EXPECT_EQ(Valor(Dados().bdDados, "select count(*) from EMBARQUE where NUMERO_EMBARQUE = 8"), "0");
    EXPECT_EQ(segundo->Lotes.size(), 2u);
    segundo->Desistir();
    ASSERT_TRUE(primeiro->Excluir());
}

}  // namespace
