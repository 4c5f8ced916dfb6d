// The birthday, stopped-buying, ABC curve and supplier listings from the
// menu: their parameters as tables of cases, their templates' groups and
// totals over the clients' database, and the input that stops a run.
#include "business/reports/UnitSEClientesListagens.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosCadastrosTeste.h"
#include "business/reports/filtroClientes.h"
#include "framework/EdicaoNumero.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Returns the value of the first parameter with this name. A missing name is recorded as a failure
// but does not stop the test, which goes on with an empty Variant.
rtl::Variant ValorDe(const TParametroArray& p, const char* nome) {
    for (const TParametro& x : p)
        if (x.Nome == nome) return x.Valor;
    ADD_FAILURE() << nome;
    return {};
}

// Adds sales, payment terms, sellers of clients and two suppliers to the base fixture's data. The
// ages of the sales and their amounts are chosen so that each filter below gives a different set
// of clients.
class ListagensClientesFornecedores : public teste::TTesteRelatoriosCadastros {
protected:
    void SetUp() override {
        // The base class goes first, as the statements below already use its database and change
        // its clients.
        TTesteRelatoriosCadastros::SetUp();
        // Old sales are deleted first, so rows left by an interrupted run cannot collide with the
        // inserts. Dates count back from current_date, which keeps the ages fixed on any day. The
        // balances are deleted too, because the procedure adds to them: 40 and -15 must give
        // exactly 25 together.
        Executar(*bd, {"delete from VENDAS where NUMERO between 7501 and 7599",
                       "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (7501, 'A VISTA', 'V') "
                       "matching (CODIGO)",
                       "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (7502, '30 DIAS', 'P') "
                       "matching (CODIGO)",
                       "update CLIENTES set PADFUNCIONARIO = 7590 where CODIGO in (7501, 7502)",
                       "update CLIENTES set PADFUNCIONARIO = null where CODIGO in (7503, 7504, 7505)",
                       // ANA: 1,000 ten days ago (term); BRUNO: 300 a hundred days ago (cash);
                       // CARLA: 100 two hundred days ago; DANIEL never; EDUARDO 50 today.
                       "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO) values "
                       "(7501, 'V', current_date - 10, 7501, 7590, 1000, 7502)",
                       "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO) values "
                       "(7502, 'V', current_date - 100, 7502, 7590, 300, 7501)",
                       "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO) values "
                       "(7503, 'V', current_date - 200, 7503, 7591, 100, 7501)",
                       "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO) values "
                       "(7504, 'V', current_date, 7505, 7591, 50, 7501)",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, IE_PRODUTOR) values "
                       "(7580, 'SÍTIO BOA VISTA', '111.444.777-35', '123456') matching (CODIGO)",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ) values "
                       "(7581, 'DISTRIBUIDORA NORTE', '11.222.333/0001-81') matching (CODIGO)",
                       // Their balances, as brought from before.
                       "delete from PESSOAS_SALDO where PESSOA in (7580, 7581)",
                       "execute procedure SP_SALDO_PESSOA_SOMAR 7580, 40",
                       "execute procedure SP_SALDO_PESSOA_SOMAR 7581, -15",
                       "update or insert into FORNECEDORES (CODIGO) values (7580) matching (CODIGO)",
                       "update or insert into FORNECEDORES (CODIGO) values (7581) matching (CODIGO)"});
    }
    void TearDown() override {
        // The sales go while the base fixture still holds the database open. The other rows may
        // stay, since SetUp writes them with "update or insert".
        Executar(*bd, {"delete from VENDAS where NUMERO between 7501 and 7599"});
        TTesteRelatoriosCadastros::TearDown();
    }
};

TEST_F(ListagensClientesFornecedores, Aniversarios) {
    Modelos({"ClientesAniversario1"});
    auto* f = AbrirPeloMenu<TFormSEClientesAniv>("PorAniversrio1", "Aniversário de clientes - Seleção");
    ASSERT_NE(f, nullptr);
    // No seller: the unlinked clients box checked and disabled; a seller enables it.
    EXPECT_FALSE(f->chkMostrarClientesNaoVinculados->Enabled());
    EXPECT_TRUE(f->chkMostrarClientesNaoVinculados->Checked());
    // (the frame's change notification, which its look-up sends)
    f->FrameVendedor->SetCodigo(7590);
    f->FrameVendedorChange();
    EXPECT_TRUE(f->chkMostrarClientesNaoVinculados->Enabled());
    // Unmarked on purpose: the check after the seller is cleared then proves that the handler
    // marks the box again.
    f->chkMostrarClientesNaoVinculados->SetChecked(false);
    f->FrameVendedor->Limpar();
    f->FrameVendedorChange();
    EXPECT_TRUE(f->chkMostrarClientesNaoVinculados->Checked());
    // The bounds as month × 100 + day; the list as bound codes.
    struct {
        const char *ini, *fin;
        int mdIni, mdFin;
    } const casos[] = {{"", "", 0, 0}, {"15/03", "29/02", 315, 229}, {"01/12", "31/01", 1201, 131}};
    // 15/03 is 3 × 100 + 15 = 315. In the last case the start, 1201, is greater than the end, 131:
    // a range across the new year is passed on as typed, not swapped.
    for (const auto& c : casos) {
        f->edAnivINI->SetText(c.ini);
        f->edAnivFIN->SetText(c.fin);
        const TParametroArray p = f->Parametros();
        EXPECT_EQ(ValorDe(p, "MD_INI").AsInteger(), c.mdIni) << c.ini;
        EXPECT_EQ(ValorDe(p, "MD_FIN").AsInteger(), c.mdFin) << c.fin;
    }
    // Bad birthdays stop the run with their message.
    for (auto [ini, fin, msg] : {std::tuple{"15/  ", "", "Aniversário inicial inválido!"},
                                 std::tuple{"", "30/02", "Aniversário final inválido!"}}) {
        // "15/  " has a day but no month, and 30/02 does not exist even in a leap year. The empty
        // start of the second case is valid, so the check goes on to the end date.
        f->edAnivINI->SetText(ini);
        f->edAnivFIN->SetText(fin);
        dialogs->ExpectMessage(msg, ui::mrOk);
        // The number of print jobs before the click; the same number after it shows that the
        // message stopped the run.
        const size_t n = spooler.trabalhos.size();
        f->BtImprimir->Click();
        EXPECT_EQ(spooler.trabalhos.size(), n) << msg;
    }
    // Added by birthday (March), then printed by birthday: ANA, EDUARDO.
    f->edAnivINI->SetText("01/03");
    f->edAnivFIN->SetText("31/03");
    f->btnAddClientesAnivClick();
    // The March limits become "0301" and "0331" and find these two clients, whose codes land in
    // the form's own vector through the frame.
    EXPECT_EQ(f->FClientes, (std::vector<int>{7501, 7505}));
    EXPECT_EQ(ValorDe(f->Parametros(), "LISTA_CLIENTES").AsString(), "7501\n7505\n");
    // CARLA's birthday, 29/02, lies outside March. She is still printed, because the button
    // emptied the date fields and only the list limits the clients.
    f->frameFiltroClientes->frameFiltroCliente->SetCodigo(7503);
    f->frameFiltroClientes->btAddProdutoClick();
    f->rgOrdenacao->SetItemIndex(1);
    const std::string t = Imprimir(*f, "ClientesAniversario1");
    Conter(t, {"ClientesporAniversário", "07503CARLASOUZA29/02", "07501ANAPAULA15/03", "07505EDUARDOLIMA20/03",
               "Total:3clientes"},
           "aniversário");
    // CARLA was added last and comes after ANA by name, so only the order by birthday puts her
    // first.
    EXPECT_LT(t.find("CARLA"), t.find("ANAPAULA")) << "by birthday";
    EXPECT_TRUE(f->FClientes.empty()) << "the list is cleared after the run";
}

TEST_F(ListagensClientesFornecedores, ClientesQueNaoCompram) {
    Modelos({"ClientesSVendas1"});
    auto* f = AbrirPeloMenu<TFormSEClientesSVendas>("ClientesquenoCompram1", "Clientes que não compram - Seleção");
    ASSERT_NE(f, nullptr);
    // Nothing selected yet: "(todas)" is sent as "X", and the constructor has marked all three
    // sale types.
    EXPECT_EQ(ValorDe(f->Parametros(), "SITUACAO").AsString(), "X");
    EXPECT_EQ(ValorDe(f->Parametros(), "LISTA_TIPO_VENDA").AsString(), "V\nP\nC\n");
    // A maximum unchecks and disables the clients without sales.
    f->edDiasMaximo->SetValor(30);
    EXPECT_FALSE(f->chkMostrarClientesSemVendas->Enabled());
    EXPECT_FALSE(f->chkMostrarClientesSemVendas->Checked());
    f->edDiasMaximo->SetValor(0);
    // Removing the maximum only unlocks the box, so the mark has to be set again for the listing
    // below.
    f->chkMostrarClientesSemVendas->SetChecked(true);
    // One grouping at a time.
    f->chkAgruparSituacao->SetChecked(true);
    f->chkAgruparSituacao->Click();
    f->chkAgruparClasse->SetChecked(true);
    f->chkAgruparClasse->Click();
    // The box clicked last wins and the earlier grouping is unmarked.
    EXPECT_FALSE(f->chkAgruparSituacao->Checked());
    // Without this the listing below would be grouped by class.
    f->chkAgruparClasse->SetChecked(false);
    // More than 30 days: BRUNO and CARLA, DANIEL who never bought (and the inactive FÁBIO).
    f->edDias->SetValor(30);
    std::string t = Imprimir(*f, "ClientesSVendas1");
    // Last sales 100 and 200 days ago exceed the 30 days, and DANIEL appears as one who never
    // bought. ANA, with 10 days, and EDUARDO, who bought today, must be missing.
    Conter(t, {"Clientesquenãocompram", "BRUNOD'ÁVILA", "CARLASOUZA", "DANIELROCHA", "Nuncacomprou"}, "30 dias");
    EXPECT_EQ(t.find("ANAPAULA"), std::string::npos) << t;
    EXPECT_EQ(t.find("EDUARDO"), std::string::npos) << t;
    // Only term sales count: BRUNO's and CARLA's cash sales leave them without a sale.
    f->chkVendaAVista->SetChecked(false);
    f->chkVendaConvenio->SetChecked(false);
    f->edDias->SetValor(5);
    // With term sales alone, ANA's sale of ten days ago is the only one that counts, and 10 is
    // more than 5. The others now have no sale, so this box must be off for the total to be one
    // client.
    f->chkMostrarClientesSemVendas->SetChecked(false);
    t = Imprimir(*f, "ClientesSVendas1-prazo");
    Conter(t, {"ANAPAULA", "TotalGeral:1clientes"}, "a prazo");
    // No sale type: the message, nothing runs, the filters stay.
    f->chkVendaAPrazo->SetChecked(false);
    // A value set only to be found again below: the failed run must not reset the selection.
    f->edDias->SetValor(12);
    const size_t n = spooler.trabalhos.size();
    try {
        f->BtImprimir->Click();
        // Reached only if the click raises nothing, that is, if the missing sale type went
        // unnoticed.
        ADD_FAILURE() << "ran without a sale type";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Informe ao menos um tipo de venda");
    }
    EXPECT_EQ(spooler.trabalhos.size(), n);
    EXPECT_EQ(f->edDias->Valor(), 12);
    // The button stays enabled, so the user can mark a type and print again.
    EXPECT_TRUE(f->BtImprimir->Enabled());
}

TEST_F(ListagensClientesFornecedores, CurvaABCEFornecedores) {
    Modelos({"CliCurvaABC1", "ListagemFornec1", "ListagemFornec2"});
    auto* f = AbrirPeloMenu<TFormSECurvaABC>("CurvaABC1", "Curva ABC");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->CBClassificacao->Visible());
    // 1,450 in all: ANA 1,000 (A), BRUNO 300 (B: 68.97 % before him), CARLA 100 (C), EDUARDO 50 (D).
    std::string t = Imprimir(*f, "CliCurvaABC1");
    // The texts are compared without spaces: amount, share, running share, class. ANA has 1,000 of
    // 1,450, 68.97 %; BRUNO's 300 add 20.69 % and bring the running share to 89.66 %; EDUARDO's 50
    // complete 100 %.
    Conter(t, {"CurvaABCdeClientes", "07501ANAPAULA1.000,0068,9768,97A", "07502BRUNOD'ÁVILA300,0020,6989,66B",
               "07503CARLASOUZA100,006,9096,55C", "07505EDUARDOLIMA50,003,45100,00D", "TotalGeral:4clientes1.450,00"},
           "curva");
    f->frameFiltroFuncionario->SetCodigo(7591);
    t = Imprimir(*f, "CliCurvaABC1-vendedor");
    // The shares are worked out over the filtered total: 100 of 150 is 66.67 % and 50 of 150 is
    // 33.33 %. The filter goes by the seller of the sale, as CARLA and EDUARDO have no seller of
    // their own in CLIENTES.
    Conter(t, {"CARLASOUZA100,0066,67", "EDUARDOLIMA50,0033,33", "TotalGeral:2clientes150,00"}, "vendedor");

    auto* s = AbrirPeloMenu<TFormSEFornec>("Fornecedores2", "Fornecedores - Seleção");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ValorDe(s->Parametros(), "PRODUTOR_RURAL").AsInteger(), -1) << "greyed";
    s->chkMostrarSaldo->SetChecked(true);
    t = Imprimir(*s, "ListagemFornec1");
    // Grey lists both suppliers, and 25,00 is the sum of their balances, 40 and -15.
    Conter(t, {"ListagemdeFornecedores-Detalhado", "DISTRIBUIDORANORTE", "SÍTIOBOAVISTA", "Total:2fornecedores", "25,00"},
           "detalhado");
    s->chkProdutorRural->SetState(ui::cbChecked);
    s->RGTipoRel->SetItemIndex(1);
    t = Imprimir(*s, "ListagemFornec2");
    // Only the supplier with an IE_PRODUTOR remains, and index 1 has switched to the simplified
    // template.
    Conter(t, {"Simplificado", "SÍTIOBOAVISTA", "Total:1fornecedores"}, "produtor rural");
    EXPECT_EQ(t.find("DISTRIBUIDORA"), std::string::npos);
    s->chkProdutorRural->SetState(ui::cbUnchecked);
    // Unchecked is a filter of its own, 0, and not the -1 of the grey state.
    EXPECT_EQ(ValorDe(s->Parametros(), "PRODUTOR_RURAL").AsInteger(), 0);
}

}  // namespace
