/*
 * Checks the list text in both directions through the free functions, then drives the dialog by
 * its buttons. The dialog test is one running sequence: the three items set at its start are
 * refused, changed, added to and removed step by step, so each expectation depends on the steps
 * before it.
 */
#include "framework/ListaGenericaDialog.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

using Itens = std::vector<std::string>;

TEST(ListaTexto, LeituraEEscrita) {
    struct {
        const char* texto;
        Itens itens;
    } casos[] = {
        {"\"RECEITA\";\"CUSTO \"\"FIXO\"\"\"", {"RECEITA", "CUSTO \"FIXO\""}},
        {"A;  B;\t\"C;D\"", {"A", "B", "C;D"}},          // blanks after ";" skipped, ";" inside quotes kept
        {"A;B;", {"A", "B", ""}},                        // a ";" at the very end gives an empty item
        {"A ;B", {"A ", "B"}},                           // only blanks after ";" go
        {"", {}},
    };
    for (const auto& c : casos) EXPECT_EQ(LerListaTexto(c.texto), c.itens) << c.texto;
    EXPECT_EQ(EscreverListaTexto({" A ", "", "B\"C"}, true), "\"A\";\"\";\"B\"\"C\"");
    EXPECT_EQ(EscreverListaTexto({" A ", "", "B"}, false), "A;B") << "plain: empty items dropped";
    // A quoted list comes back unchanged.
    const std::string dre = "\"Receita operacional\";\"Custos \"\"diretos\"\"\"";
    EXPECT_EQ(EscreverListaTexto(LerListaTexto(dre), true), dre);
}

class ListaGenerica : public ui::UiTest {};

TEST_F(ListaGenerica, AdicionarAlterarRemover) {
    auto* d = ui::New<TdlgListaGenerica>(nullptr);
    d->UsarAspas = true;
    d->SetItens("\"RECEITA OPERACIONAL\";\"CUSTOS\";\"DESPESAS\"");
    for (ui::TButton* b : {d->btnAdicionar, d->btnAlterar, d->btnRemover}) EXPECT_FALSE(b->Enabled());
    ui::TypeText(d->edDescricao, "receita operacional");
    EXPECT_TRUE(d->btnAdicionar->Enabled());
    try {
        d->btnAdicionar->Click();
        // Reached only when the click did not raise, which would mean the repeated text was taken.
        ADD_FAILURE() << "the same text in another case";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Item já está na lista");
    }
    EXPECT_EQ(d->lstItens->Items().Count(), 3);
    // Changing another item to a text already there, before or after it.
    for (int i : {0, 2}) {
        // Row 1 is changed to the text of row 0 and then of row 2, so a search that looked only
        // before or only after the changed row would miss one of them.
        d->lstItens->SetItemIndex(1);
        d->LinhaClicada();
        EXPECT_TRUE(d->btnAlterar->Enabled());
        d->edDescricao->SetText(d->lstItens->Items()[i]);
        EXPECT_THROW(d->btnAlterar->Click(), rtl::Exception) << i;
    }
    // Row 1 is still selected after the refused changes, so CUSTOS is replaced; OUTRAS then goes
    // to the end without its blanks, and row 0 is removed.
    d->edDescricao->SetText("CUSTOS FIXOS");
    d->btnAlterar->Click();
    d->edDescricao->SetText("  OUTRAS  ");
    d->btnAdicionar->Click();
    d->lstItens->SetItemIndex(0);
    d->LinhaClicada();
    d->btnRemover->Click();
    EXPECT_EQ(d->GetItens(), "\"CUSTOS FIXOS\";\"DESPESAS\";\"OUTRAS\"");
    ui::Free(d);
}

}  // namespace
