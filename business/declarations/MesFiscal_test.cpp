// A check of what the fixture month of the tax-file tests stored.
#include "business/declarations/MesFiscalTeste.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

using quarv::teste::Valor;

class MesFiscalTeste : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};

TEST_F(MesFiscalTeste, TheMonthHoldsItsParticipantsDocumentsAndAuthorisedNotes) {
    const teste::TMesFiscal& m = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    ASSERT_EQ(m.Notas.size(), 3u);
    // Each note follows its sale, with the participant's state and a key
    // of its model; all authorised.
    EXPECT_EQ(Valor(bd, "select list(L, ' | ') from (select N.MODELO || '/' || N.NUMERO || ' ' || N.SITUACAO || ' ' || "
                        "N.UF_DESTINATARIO || ' ' || substring(N.NFE_CHAVE from 21 for 2) || ' ' || "
                        "char_length(N.NFE_CHAVE) || ' ' || N.VALOR_TOTAL_NOTA || ' ' || N.VALOR_ICMS L from NOTASFISCAIS N "
                        "where N.DATAEMISSAO between '2025-01-01' and '2025-01-31' order by N.ID_NOTAFISCAL)"),
              "55/1 0 DF 55 44 917.6000 183.5200 | 55/2 0 GO 55 44 1586.0000 190.3200 | 65/1 0 DF 65 44 14.9800 3.0000 | "
              "55/3 0 GO 55 44 89.9000 10.7900");
    EXPECT_EQ(Valor(bd, "select list(distinct I.CFOP) from ITENS_NOTAFISCAL I where I.ID_NOTAFISCAL in (" +
                            std::to_string(m.Notas[0]) + ", " + std::to_string(m.Notas[1]) + ")"),
              "5102,6102");
    // The purchases moved the stock in, the sales out (the consumer note's
    // and the Goiás sale's 11 × 1002 too; the coupons move no stock).
    EXPECT_EQ(Valor(bd, "select list(L, ' ') from (select CODIGO || '=' || cast(ESTOQUEC as integer) L from PRODUTOS "
                        "where CODIGO in ('1001', '1002', '1003') order by CODIGO)"),
              "1001=110 1002=149 1003=198");
    EXPECT_EQ(Valor(bd, "select count(*) || ' ' || sum(VALOR) from PAGAR where COMPRA = " + std::to_string(m.Compras[1])),
              "2 2365.0000");
    EXPECT_EQ(Valor(bd, "select count(*) from RECEBER where NUMFATURA = " + std::to_string(m.Vendas[1])), "2");
    EXPECT_EQ(Valor(bd, "select list(CHAVE_DFE) from COMPRAS where NUMPEDIDO = " + std::to_string(m.Compras[0])).size(),
              44u);

    // The consumer documents, bills and transport: the printer's day of two
    // coupons with its reduction; the model 02 note without a key; the bill
    // and the bought CT-e as entries of their models; the issued CT-e
    // authorised with its DIFAL to Goiás.
    const std::string ecf = std::to_string(m.ImpFiscal);
    EXPECT_EQ(Valor(bd, "select count(*) || ' ' || sum(VALOR_TOTAL) from CUPOM_FISCAL where IMPFISCAL_ID = " + ecf),
              "2 25.47");
    EXPECT_EQ(Valor(bd, "select CRO || ' ' || CRZ || ' ' || COO || ' ' || VENDA_BRUTA || ' ' || (select sum(VALOR) from "
                        "REDUCAOZ_TOTAIS T where T.IMPFISCAL_ID = Z.IMPFISCAL_ID and T.DATA = Z.DATA) from REDUCAOZ Z "
                        "where IMPFISCAL_ID = " + ecf),
              "1 1 103 25.47 25.47");
    EXPECT_EQ(Valor(bd, "select MODELO || ' ' || SITUACAO || ' ' || coalesce(NFE_CHAVE, '-') || ' ' || VALOR_ICMS from "
                        "NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(m.NotaModelo02)),
              "02 0 - 1.8000");
    EXPECT_EQ(Valor(bd, "select list(trim(C.MODELO) || '/' || C.NOTAFISCAL, ' ') from COMPRAS C where C.NUMPEDIDO in (" + std::to_string(m.Contas[0]) + ", " +
                        std::to_string(m.Contas[1]) + ")"),
              "06/88001 57/4501");
    EXPECT_EQ(Valor(bd, "select SITUACAO || ' ' || UF_TERMINO || ' ' || ICMS_VALOR || ' ' || VALOR_ICMS_UF_DEST from "
                        "CONHECIMENTO where ID = " + std::to_string(m.CTeEmitido)),
              "0 GO 30.00 17.50");
}

}  // namespace
