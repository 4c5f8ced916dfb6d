// Agronomic prescriptions: generated once per order item after the sale,
// numbered from the setting, checked and printed.
#include <gtest/gtest.h>

#include "business/sales/GerarReceituarioAgronomicoDialog.h"
#include "business/sales/PreviaTeste.h"
#include "business/sales/ReceituarioAgronomicoDados.h"
#include "business/sales/VendasTeste.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "framework/RelatorioDados.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CidadesDados.h"

using namespace quarv;

namespace {

// The two tests rest on one contrast in the data: P2 has a row in PRODUTO_AGROTOXICO and P1 has
// none. In the sale that Venda() builds, item 2 therefore brings agrochemical data to its
// prescription and item 1 does not.
class Receituario : public teste::VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // CPF and CNPJ are stored here as bare digits, while the tests expect them back with their
        // punctuation, so these rows also exercise the formatting.
        teste::Executar(*bd, {
            "delete from RECEITUARIO_AGRONOMICO", "delete from PRODUTO_AGROTOXICO",
            "delete from CONFIGURACAO where NOME starting with 'receituarioagronomico.'",
            "insert into PRODUTO_AGROTOXICO (CODIGO, CLASSE_TOXICOLOGICA, TOXIDADE, CARENCIA, MODO_USO) values "
            "('P2', 'III', 'MEDIANAMENTE TOXICO', '30 DIAS', 'PULVERIZAR DILUIDO')",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values "
            "(203, 'FAZENDA BOA VISTA LTDA', '11222333000181', 0) matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (203, 'P', 0) matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values "
            "(301, 'AGRONOMA LIA', '52998224725', 0) matching (CODIGO)",
            "update or insert into AGRONOMO (CODIGO, CREA, VISTO_CREA, CARTEIRA, EMPRESA) values "
            "(301, 'CREA-SP 1234', 'V-9', 'C-77', 1) matching (CODIGO)",
        });
        // The agronomist's main address (a professional without one is not taken).
        const int cidade = CodigoCidade("Campinas", "SP", bd);
        // This runs as a second batch because the city's code is only known after the lookup
        // above. The address is written before the person that points to it.
        teste::Executar(*bd, {"update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, CEP, CIDADE) values "
                              "(-301, 'RUA DO CAMPO', '5', '13.010-000', " + std::to_string(cidade) + ") matching (ID)",
                              "update PESSOAS set ENDERECO = -301 where CODIGO = 301"});
        // Both tests count from 15: the first stored prescription takes it and leaves 16 behind.
        GravarConfiguracao("receituarioagronomico.proximo_numero", TipoConfigInteiro, rtl::Variant(15), bd);
    }
    // The registered dialog and offers are not part of the fixture, and the tests' lambdas capture
    // the fixture and local variables. They are dropped here so that no later test calls into
    // objects that are gone.
    void TearDown() override {
        TDMReceituarioAgronomico::RegistrarDialogo(nullptr);
        RegistrarOfertasAposVenda({});
        teste::Executar(*bd, {"delete from RECEITUARIO_AGRONOMICO", "delete from AGRONOMO where CODIGO = 301",
                              "delete from PRODUTO_AGROTOXICO"});
        VendasTeste::TearDown();
    }
    // A sale of client 203 whose item 2 is the agrochemical.
    int Venda() {
        // The generator holds the last number used, so 1233 makes the next sale 1234, the number
        // the captions and queries below are written for.
        teste::Executar(*bd, {"set generator GEN_VENDAS_NUMERO to 1233"});
        NovaVenda(203, 1);
        NovoItem("P1", 1);
        NovoItem("P2", 4);
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    // Reads the stored row itself, so the tests see what was written to the database.
    std::string Proximo() {
        return Texto("select VALOR from CONFIGURACAO where NOME = 'receituarioagronomico.proximo_numero'");
    }
};

// The same sale is saved three more times with the offer in place: the dialog is cancelled, then
// confirmed, and at last not opened because the item already has its prescription.
TEST_F(Receituario, GeneratedOnceAfterTheSaleNumberedAndPrinted) {
    const int n = Venda();
    ASSERT_EQ(n, 1234);
    RegistrarOfertasAposVenda({});
    TOfertasAposVenda ofertas;
    // Passing bd keeps the prescription on the fixture's connection; without it the function would
    // work on the main one.
    ofertas.GerarReceituario = [this](int numero, int item) { GerarReceituarioDaVenda(numero, item, bd); };
    RegistrarOfertasAposVenda(ofertas);
    RegistrarDialogoReceituario();
    int abertos = 0;
    // Plays the user in the second round: checks what the sale filled in, types the missing fields
    // and presses OK. It runs while the dialog is open, inside dm->Gravar().
    auto preencher = [&](ui::TCustomForm& f) {
        ++abertos;
        // A cast to a reference throws std::bad_cast when another form comes up, so the checks
        // never run on the wrong window.
        auto& d = dynamic_cast<TdlgGerarReceituarioAgronomico&>(f);
        db::TDataSet& r = *d.dsReceituario.DataSet();
        EXPECT_EQ(d.lblPedido->Caption(), "0001234");
        EXPECT_EQ(d.lblItem->Caption(), "2");
        EXPECT_EQ(d.lblCliente->Caption(), "FAZENDA BOA VISTA LTDA");
        EXPECT_EQ(d.lblQuantidade->Caption(), "4,000");
        EXPECT_EQ(r.FieldByName("NUMERO")->AsInteger(), 15);
        // The client's 14 digits get the CNPJ mask, whereas the agronomist's 11 digits below get
        // the CPF one.
        EXPECT_EQ(r.FieldByName("CPF_PRODUTOR")->AsString(), "11.222.333/0001-81") << "a company producer";
        EXPECT_EQ(r.FieldByName("PRODUTO")->AsString(), "ARGAMASSA");
        EXPECT_EQ(r.FieldByName("CLASSE_TOXICOLOGICA")->AsString(), "III");
        EXPECT_EQ(r.FieldByName("MODO_USO")->AsString(), "PULVERIZAR DILUIDO");
        EXPECT_EQ(r.FieldByName("NOME_PROFISSIONAL")->AsString(), "AGRONOMA LIA");
        EXPECT_EQ(r.FieldByName("CPF_PROFISSIONAL")->AsString(), "529.982.247-25");
        EXPECT_EQ(r.FieldByName("CREA")->AsString(), "CREA-SP 1234");
        EXPECT_EQ(r.FieldByName("ENDERECO_PROFISSIONAL")->AsString(), "RUA DO CAMPO, 5");
        EXPECT_EQ(r.FieldByName("NOME_CIDADE_PROFISSIONAL")->AsString() + "/" + r.FieldByName("UF_PROFISSIONAL")->AsString(),
                  "Campinas/SP");
        EXPECT_EQ(r.FieldByName("NOME_IMOVEL")->AsString(), "") << "a client without a rural property";
        EXPECT_EQ(r.FieldByName("AREA_TOTAL")->AsFloat(), 0);
        // The check digits are wrong: 123.456.789 calls for 09, not 00. The refusal comes at the
        // assignment itself, before any attempt to save.
        EXPECT_THROW(r.FieldByName("CPF_PRODUTOR")->SetAsString("123.456.789-00"), rtl::Exception);
        EXPECT_EQ(r.FieldByName("CPF_PRODUTOR")->AsString(), "11.222.333/0001-81") << "refused: kept";
        r.FieldByName("CULTURA")->SetAsString("SOJA");
        r.FieldByName("DIAGNOSTICO")->SetAsString("LAGARTA DA SOJA");
        d.btnOk->Click();
    };
    // Cancelled: nothing stored, the same number offered again.
    dm->Alterar();
    // The answers are queued before Gravar(), since the question and the dialog come up during
    // that call. Only item 2 is asked about.
    dialogs->ExpectMessage("Deseja gerar o Receituário Agronômico para o item 2 - ARGAMASSA", ui::mrYes);
    dialogs->ExpectModal("dlgGerarReceituarioAgronomico", [&](ui::TCustomForm& f) {
        ++abertos;
        dynamic_cast<TdlgGerarReceituarioAgronomico&>(f).btnCancelar->Click();
    });
    // Cancelling the prescription does not undo the sale: Gravar() still returns true.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from RECEITUARIO_AGRONOMICO"), "0");
    EXPECT_EQ(Proximo(), "15");

    dm->Alterar();
    dialogs->ExpectMessage("Deseja gerar o Receituário Agronômico para o item 2 - ARGAMASSA", ui::mrYes);
    // The dialog's check for number 15 also proves that the cancelled round did not use it up.
    dialogs->ExpectModal("dlgGerarReceituarioAgronomico", preencher);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(abertos, 2);
    EXPECT_EQ(Texto("select NUMERO || ' ' || CULTURA || ' ' || CPF_PRODUTOR from RECEITUARIO_AGRONOMICO "
                    "where PEDIDO_NUMERO = 1234 and ITEM = 2"),
              "15 SOJA 11.222.333/0001-81");
    // The setting moves on only with a stored prescription, here from 15 to 16.
    EXPECT_EQ(Proximo(), "16");
    // Offered again, the item that has one opens nothing.
    dm->Alterar();
    dialogs->ExpectMessage("Deseja gerar o Receituário Agronômico para o item 2 - ARGAMASSA", ui::mrYes);
    // The question is still asked, but no dialog is queued this time, and the count of opened
    // dialogs stays at 2.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(abertos, 2);
    EXPECT_EQ(Texto("select count(*) from RECEITUARIO_AGRONOMICO"), "1");

    // The printed prescription of the sale.
    teste::TPastasTemporarias pastas;
    // The lambda asks for the preview, whose text is returned for the search below. The temporary
    // folders last until the end of the test.
    const std::string texto = teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "receituario", "ReceituarioAgro",
                                                   [] { ImprimirReceituarios(1234, true); });
    for (const char* esperado : {"RECEITUÁRIO AGRONÔMICO", "Receituário Nº 00015", "FAZENDA BOA VISTA LTDA",
                                 "11.222.333/0001-81", "LAGARTA DA SOJA", "AGRONOMA LIA", "CREA-SP 1234"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

TEST_F(Receituario, ANumberInUseIsRefusedAndATypedNumberMovesTheNext) {
    const int n = Venda();
    // This row only occupies number 22. Its item 9 is not in the sale, so item 1 is still free to
    // get a prescription.
    teste::Executar(*bd, {"insert into RECEITUARIO_AGRONOMICO (ID, NUMERO, ITEM, PEDIDO_NUMERO) values (-1, 22, 9, " +
                          std::to_string(n) + ")"});
    auto* r = ui::New<TDMReceituarioAgronomico>(nullptr, bd);
    // A callback takes the place of the window; returning true counts as its OK and lets the
    // record be saved.
    TDMReceituarioAgronomico::RegistrarDialogo([&](TDMReceituarioAgronomico& m) {
        db::TField& numero = *m.TabelaPrincipal.FieldByName("NUMERO");
        dialogs->ExpectMessage("Receituário nº 00022 já está lançado.", ui::mrOk);
        // Unlike the invalid CPF, a number in use raises no exception: a message is shown and the
        // field is emptied, which reads as 0.
        numero.SetAsInteger(22);
        EXPECT_EQ(numero.AsInteger(), 0);
        // A typed number above the setting pulls it along: 40 is stored, so the next becomes 41
        // instead of 16.
        numero.SetAsInteger(40);
        EXPECT_TRUE(m.TabelaPrincipal.FieldByName("MODO_USO")->AsString().empty()) << "not an agrochemical";
        return true;
    });
    // Item 1 is P1, so a direct call generates a prescription even for a product without
    // agrochemical data; those fields just stay blank.
    EXPECT_TRUE(r->GerarReceituario(n, 1));
    EXPECT_EQ(Proximo(), "41");
    EXPECT_FALSE(r->GerarReceituario(n, 1)) << "one per item";
    ui::Free(r);
}

}  // namespace
