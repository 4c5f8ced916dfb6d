// The delivery and exchange number frames: the number typed or taken from
// their register's search (F5 or the button); a search given up changes
// nothing.
#include "business/sales/FiltrosEntregaTroca.h"

#include <gtest/gtest.h>

#include "business/sales/VendasTeste.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltrosTeste.h"
#include "framework/UnitPesquisar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;

namespace {

class FiltrosNumero : public teste::VendasTeste {
protected:
    void TearDown() override {
        // Runs even when an expectation failed, so the inserted exchange does not stay behind for
        // the next run.
        teste::Executar(*bd, {"delete from TROCAS where NUMERO = 7301"});
        VendasTeste::TearDown();
    }
};

TEST_F(FiltrosNumero, ANumberTypedOrChosenInTheSearch) {
    teste::Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, "
                          "VALORTOTAL, TOTALCOMISSAO) values (7301, current_date, 202, 101, 'P', 1, 12, 0)"});
    // Owns both frames, which is why they are created with new and not deleted here.
    ui::TForm dono;
    auto* entrega = new TFrameFiltroEntrega(&dono);
    entrega->SetParent(&dono);
    entrega->BancoDados = bd;
    EXPECT_EQ(entrega->lbCaption->Caption(), "Nº Entrega:");
    EXPECT_EQ(entrega->btnPesquisar->Hint(), "Pesquisar entregas");
    EXPECT_EQ(entrega->GetEntregaID(), 0) << "empty";
    // A number other than 0 lets the check below tell an untouched edit from an emptied one.
    entrega->SetEntregaID(5);
    // The answer is set up first, because the key handler opens the search within the call.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    // A variable is needed: the handler takes the key by reference and zeroes it.
    ui::TKey f5 = ui::VK_F5;
    entrega->edEntrega->OnKeyDown(entrega->edEntrega, f5, 0);
    EXPECT_EQ(entrega->GetEntregaID(), 5) << "a search given up";

    auto* troca = new TFrameFiltroTroca(&dono);
    troca->SetParent(&dono);
    troca->BancoDados = bd;
    EXPECT_EQ(troca->lbCaption->Caption(), "Nº Troca:");
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("NUMERO", "7301"));
    // Covers the button's path, as the delivery frame covered F5.
    troca->btnPesquisar->Click();
    EXPECT_EQ(troca->GetNumero(), 7301);
    troca->SetNumero(0);
    EXPECT_EQ(troca->GetNumero(), 0);
}

}  // namespace
