// The detail rows of a stored note: new rows, code lists, the column rules
// of payments, texts, adjustments, referenced documents, pesticide
// prescriptions, the intermediary and the delivery place, the side rows
// prepared when the note is put in edit, the register searches and the
// apportionment over products and services.
#include <gtest/gtest.h>

#include "business/purchases/ServicosCompras.h"
#include "common/Usuario.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RateioValorNotaFiscalDialog.h"
#include "business/invoices/issuing/TotaisNotaFiscal.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Runs f and returns the message of the std::exception it throws, or "(nenhum)" when it returns
// normally. A test can then compare texts with EXPECT_EQ, and an exception that did not come shows
// up as a plain difference.
std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nenhum)";
}

// Adds to the base fixture three texts of the register and a search setting. Of the texts, 9801 is
// a complementary text, 9802 an active observation and 9803 an inactive observation.
class DetalhesNota : public teste::TModuloNotasTeste {
protected:
    void SetUp() override {
        teste::TModuloNotasTeste::SetUp();
        // The rows are deleted first, so that texts left by an interrupted run do not collide with
        // the inserts. They go in before abrir(), because the lists read when the module opens do
        // not follow the register by themselves.
        Executar(bd, {"delete from TEXTOS where CODIGO in (9801, 9802, 9803)",
                      "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9801, 0, 'PROCON', "
                      "'Procon: 151', 1)",
                      "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9802, 1, 'BENEFICIO', "
                      "'Reducao de base', 1)",
                      "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9803, 1, 'INATIVO', 'x', 0)"});
        abrir();
        // The searches list every client.
        consultarClientes = Usuario.ConsultarOutrosClientes;
        // Usuario is shared by the tests of the program, so its earlier value is kept just above
        // and given back in TearDown.
        Usuario.ConsultarOutrosClientes = 1;
    }
    void TearDown() override {
        // Without this the tests that run later would inherit the wider search.
        Usuario.ConsultarOutrosClientes = consultarClientes;
        teste::TModuloNotasTeste::TearDown();
    }
    // The value of Usuario.ConsultarOutrosClientes before SetUp changed it.
    uint8_t consultarClientes = 0;
    std::string id() const { return std::to_string(nota); }
    // The search window: lists everything and confirms the row whose
    // column holds the value.
    void Escolher(const std::string& campo, const rtl::Variant& valor) {
        // The handler is only registered here and runs when the search window opens, so Escolher
        // must be called before the action that opens it. It captures by copy because campo and
        // valor are gone by then.
        dialogs->ExpectModal("FormPesquisar", [=](ui::TCustomForm& janela) {
            auto& p = dynamic_cast<TFormPesquisar&>(janela);
            p.edPesquisa->SetText("");
            p.Pesquisar();
            // A failed ASSERT leaves the handler before BtnOKClick, so a wrong row is never
            // confirmed in place of the missing one.
            ASSERT_TRUE(p.QyPesquisa().Locate(campo, valor)) << valor.AsString() << " not listed";
            p.BtnOKClick();
        });
    }
    // Gives a field by reference, so that a test reads and sets columns in one short expression.
    db::TField& C(db::TDataSet& d, const char* c) { return *d.FieldByName(c); }
};

// The sale's payment is item 1 and the posted row item 2, so the next one is 3. After 3 is deleted
// the next is 4, although the highest item left is 2: the number does not come from the rows still
// present.
TEST_F(DetalhesNota, NewRowsTakeTheirDefaultsAndNumbersAreNotReused) {
    dm->Alterar();
    db::TDataSet& P = dm->dstPagamentos;
    ASSERT_EQ(P.RecordCount(), 1) << "the sale's payment";
    P.Append();
    P.Post();
    P.Append();
    EXPECT_EQ(C(P, "ITEM").AsInteger(), 3);
    EXPECT_EQ(C(P, "VALOR").AsCurrency(), rtl::Currency());
    EXPECT_EQ(C(P, "VALOR_TROCO").AsCurrency(), rtl::Currency());
    P.Post();
    P.Delete();
    P.Append();
    EXPECT_EQ(C(P, "ITEM").AsInteger(), 4) << "payment 3 deleted: the next is 4";
    // Cancelled so that no half-filled payment stays in the dataset.
    P.Cancel();

    db::TDataSet& DF = dm->dstNFDF;
    DF.Append();
    EXPECT_EQ(C(DF, "ITEM").AsInteger(), 1);
    EXPECT_EQ(C(DF, "TIPO").DisplayText(), "Saída");
    EXPECT_EQ(C(DF, "EMITENTE").DisplayText(), "Própria");
    EXPECT_EQ(C(DF, "SERIE").AsString(), "1");
    DF.Cancel();
    db::TDataSet& DA = dm->dstNFDA;
    DA.Append();
    EXPECT_EQ(C(DA, "VALOR").AsCurrency(), rtl::Currency());
    DA.Cancel();

    // Instalments cannot be added here.
    EXPECT_THROW(dm->dstParcelas.Append(), rtl::EAbort);
    // The refusal must also take the dataset out of insert, or an empty instalment would stay open
    // behind the exception.
    EXPECT_FALSE(db::InEditModes(dm->dstParcelas.State()));
}

// These columns hold a number while the screen works with text. SetText stores the position of the
// text in the column's list, and DisplayText goes back from the position to the text.
TEST_F(DetalhesNota, CodeListsShowTheTextAtTheIndexAndStoreTheIndexOfTheText) {
    dm->Alterar();
    struct Caso {
        db::TIBDataSet* d;
        const char* campo;
        const char* texto;
        int indice;
    } const casos[] = {
        {&dm->dstNFDA, "CODIGO_DA", "GNRE", 1},
        {&dm->dstNFDA, "CODIGO_DA", "Doc. Estadual de Arrec.", 0},
        {&dm->dstNFProcessos, "ORIGEM", "Secex/SRF", 3},
        {&dm->dstNFProcessos, "ORIGEM", "Outros", 4},
        {&dm->dstNFDF, "TIPO", "Entrada", 0},
        {&dm->dstNFDF, "EMITENTE", "Terceiros", 1},
        {&dm->dstNFDF, "EMITENTE", "Ninguém", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Consecutive cases of one dataset share the row appended for the first of them. The
        // second CODIGO_DA case therefore overwrites a stored 1 with 0, which shows that 0 is
        // really written and not just the initial state.
        if (!db::InEditModes(c.d->State())) c.d->Append();
        db::TField& f = C(*c.d, c.campo);
        f.SetText(c.texto);
        EXPECT_EQ(f.AsInteger(), c.indice);
        // A text missing from the list is stored as -1 without complaint. The error comes only
        // when that position is displayed.
        if (c.indice >= 0) {
            EXPECT_EQ(f.DisplayText(), c.texto);
        }
        else EXPECT_THROW(f.DisplayText(), rtl::EListError);
    }
}

TEST_F(DetalhesNota, ChoiceListsOfTheScreen) {
    // Code 9702 is inserted before 9701, so finding PRIMEIRO ahead of SEGUNDO shows that the list
    // does not simply follow the order of insertion.
    Executar(bd, {"delete from TIPO_SERVICO_ISSQN where CODIGO in (9701, 9702)",
                  "insert into TIPO_SERVICO_ISSQN (CODIGO, DESCRICAO) values (9702, 'ZZ SEGUNDO')",
                  "insert into TIPO_SERVICO_ISSQN (CODIGO, DESCRICAO) values (9701, 'ZZ PRIMEIRO')"});
    // The brackets make an empty entry visible: a list that starts with a blank line begins with
    // "[]".
    auto linhas = [](const rtl::TStringList& l) {
        std::string r;
        for (int i = 0; i < l.Count(); ++i) r += "[" + l[i] + "]";
        return r;
    };
    EXPECT_EQ(linhas(*TDMNotasFiscais::ListaTiposPagamento()), "[][0 - À vista][1 - A prazo]");
    const std::string servicos = linhas(*dm->ListaTiposServicoISSQN());
    EXPECT_EQ(servicos.substr(0, 2), "[]");
    // The table may hold other service types, so the two are looked for as neighbours anywhere in
    // the list and not as its whole content.
    EXPECT_NE(servicos.find("[ZZ PRIMEIRO][ZZ SEGUNDO]"), std::string::npos) << "by code";
    EXPECT_EQ(linhas(TDMNotasFiscais::ListaEmitentes()), "[Própria][Terceiros]");
}

// Covers the columns whose shown text differs from the stored value, and the CNPJ check, which
// must leave the previous value in place when it refuses a new one.
TEST_F(DetalhesNota, PaymentColumnsShowTheirNamesAndCheckTheCNPJ) {
    dm->Alterar();
    db::TDataSet& P = dm->dstPagamentos;
    P.Edit();
    db::TField& tipo = C(P, "TIPO_PAGAMENTO");
    for (const auto& [texto, mostrado] : std::initializer_list<std::pair<const char*, const char*>>{
             {"0 - À vista", "0 - Á vista"}, {"1", "1 - A prazo"}, {"2 - Outros", "2 - Outros"}, {"", ""}}) {
        // What is shown is built from the stored code and not from the text typed: "1" comes back
        // as "1 - A prazo". An empty text stays empty and raises nothing.
        tipo.SetText(texto);
        EXPECT_EQ(tipo.DisplayText(), mostrado) << texto;
    }
    // Set as an integer, the 5 is accepted by the field; the failure comes when its name is asked
    // for.
    tipo.SetAsInteger(5);
    EXPECT_ANY_THROW(tipo.DisplayText());

    // Only the code in front of the text is stored; the name is added again for display.
    C(P, "FORMA_PAGAMENTO").SetText("03 - Cartão de Crédito");
    EXPECT_EQ(C(P, "FORMA_PAGAMENTO").AsString(), "03");
    EXPECT_EQ(C(P, "FORMA_PAGAMENTO").DisplayText(), "03 - Cartão de Crédito");
    C(P, "BANDEIRA_CARTAO").SetText("02");
    EXPECT_EQ(C(P, "BANDEIRA_CARTAO").DisplayText(), "02 - MasterCard");
    // A payment without a card has no brand, and showing the null column must give an empty text
    // and not an error.
    C(P, "BANDEIRA_CARTAO").Clear();
    EXPECT_EQ(C(P, "BANDEIRA_CARTAO").DisplayText(), "");

    db::TField& cnpj = C(P, "CNPJ_OPERADORA_CARTAO");
    cnpj.SetText("11444777000161");
    EXPECT_EQ(cnpj.AsString(), "11444777000161") << "kept as typed";
    // The same number with 00 as its check digits, where 61 is right. The next line checks that
    // the earlier value survived.
    EXPECT_EQ(Erro([&] { cnpj.SetText("11444777000100"); }), "CNPJ inválido");
    EXPECT_EQ(cnpj.AsString(), "11444777000161");
    // Emptying the column is allowed and stores null, without passing through the CNPJ check.
    cnpj.SetText("");
    EXPECT_TRUE(cnpj.IsNull());
}

// Follows the texts of a note through one long life: refusals, first save, a second observation
// and a second save. The steps build on each other, so their order matters.
TEST_F(DetalhesNota, TextsAreAddedOnceFromTheRegisterAndAdjustmentsNeedAnObservation) {
    dm->Alterar();
    // An adjustment row belongs to an observation. With none in the note yet, the append is
    // refused and the dataset must not stay in insert.
    EXPECT_EQ(Erro([&] { dm->dstAjustesBenInc.Append(); }),
              "Para o lançamento do ajuste/benefício/incentivo é necessário o registro da observação do lançamento "
              "fiscal");
    EXPECT_FALSE(db::InEditModes(dm->dstAjustesBenInc.State()));

    // The row just added becomes the current one, which is why its title and text can be read
    // right after the call.
    dm->AdicionarInfoComplementar(9801);
    EXPECT_EQ(C(dm->dstInfoComplementar, "TITULO").AsString(), "PROCON");
    EXPECT_EQ(C(dm->dstInfoComplementar, "TX_TEXTO").AsString(), "Procon: 151");
    EXPECT_EQ(Erro([&] { dm->AdicionarInfoComplementar(9801); }), "Informação complementar já está adicionada à lista");
    dm->AdicionarObservacao(9802);
    EXPECT_EQ(Erro([&] { dm->AdicionarObservacao(9802); }), "Observação já está adicionada à lista");
    // One table holds both lists: a text of one is refused in the other.
    EXPECT_EQ(Erro([&] { dm->AdicionarObservacao(9801); }), "Informação complementar já está adicionada à lista");
    EXPECT_EQ(Erro([&] { dm->AdicionarInfoComplementar(9802); }), "Observação já está adicionada à lista");
    // 9803 is in the register but inactive, 9899 is not there at all; both get the same message.
    for (int codigo : {9803, 9899}) {
        const std::string esperado = "TEXTO '" + std::to_string(codigo) + "' não encontrado";
        EXPECT_EQ(Erro([&] { dm->AdicionarObservacao(codigo); }), esperado) << "inactive or missing";
    }
    EXPECT_EQ(dm->dstObservacoes.RecordCount(), 1) << "nothing added by a failure";

    db::TDataSet& A = dm->dstAjustesBenInc;
    // The new adjustment takes TEXTO from the current observation, 9802, along with its item
    // number and zero amounts.
    A.Append();
    EXPECT_EQ(C(A, "TEXTO").AsInteger(), 9802);
    EXPECT_EQ(C(A, "ITEM").AsInteger(), 1);
    EXPECT_EQ(C(A, "VALOR_OUTROS").AsCurrency(), rtl::Currency());
    // The column keeps at most the code in front: "SP020001 Reducao de base" gives its first eight
    // characters. The text " SP02" keeps its leading blank, so the cut is not made at the first
    // space.
    for (const auto& [texto, codigo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SP020001 Reducao de base", "SP020001"}, {"SP029999", "SP029999"}, {" SP02", " SP02"}}) {
        C(A, "COD_AJUSTE").SetText(texto);
        EXPECT_EQ(C(A, "COD_AJUSTE").AsString(), codigo) << texto;
    }
    C(A, "COD_AJUSTE").SetText("");
    EXPECT_TRUE(C(A, "COD_AJUSTE").IsNull());
    // Setting the base and the rate computes the tax: 123.45 x 7.5 / 100 = 9.25875, rounded to
    // 9.26.
    C(A, "BASECALC_ICMS").SetAsCurrency(rtl::Currency::FromDouble(123.45));
    C(A, "ALIQ_ICMS").SetAsCurrency(rtl::Currency::FromDouble(7.5));
    EXPECT_EQ(C(A, "VALOR_ICMS").AsCurrency(), rtl::Currency::FromDouble(9.26));
    // The code was emptied a few lines above and is given again before posting, since the saved
    // row is looked for by it.
    C(A, "COD_AJUSTE").SetText("SP020001");
    A.Post();

    // Takes out the complementary text, so that the save must leave 9802 alone in
    // NOTASFISCAIS_TEXTOS. As list() joins the rows into one value, an extra row would show in the
    // comparison.
    dm->ExcluirInfoComplementar();
    EXPECT_TRUE(dm->dstInfoComplementar.IsEmpty());
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select list(TEXTO) from NOTASFISCAIS_TEXTOS where ID_NOTAFISCAL = " + id()), "9802");
    EXPECT_EQ(Valor(bd, "select TEXTO || ' ' || COD_AJUSTE || ' ' || VALOR_ICMS from NOTASFISCAIS_TEXTOS_AJUSTES "
                        "where ID_NOTAFISCAL = " + id()),
              "9802 SP020001 9.26");

    // The lists offered follow the register when read again.
    Executar(bd, {"update TEXTOS set SITUACAO = 1 where CODIGO = 9803"});
    // 9803 was inactive when the module opened. It is offered only after the list is read again,
    // which this call does.
    dm->AtualizarListaObservacoes();
    EXPECT_TRUE(dm->qyObservacoes.Locate("CODIGO", rtl::Variant(9803)));

    // The adjustments shown are the current observation's; the numbers go on
    // across observations and every row is saved.
    dm->Alterar();
    dm->AdicionarObservacao(9803);
    EXPECT_TRUE(A.IsEmpty()) << "the new observation has no adjustment yet";
    A.Append();
    EXPECT_EQ(C(A, "TEXTO").AsInteger(), 9803);
    // The item is 2 although no adjustment is visible: numbers run over the whole note. Counting
    // the visible rows would give a second item 1.
    EXPECT_EQ(C(A, "ITEM").AsInteger(), 2);
    C(A, "COD_AJUSTE").SetText("SP029999");
    A.Post();
    EXPECT_EQ(A.RecordCount(), 1);
    // Moving to another observation is enough to change the adjustments shown; nothing is reopened
    // here.
    ASSERT_TRUE(dm->dstObservacoes.Locate("TEXTO", rtl::Variant(9802)));
    EXPECT_EQ(A.RecordCount(), 1);
    EXPECT_EQ(C(A, "COD_AJUSTE").AsString(), "SP020001");
    // The save happens while 9802 is current and the adjustment of 9803 is out of sight. Both must
    // reach the table, as the next query checks.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select list(TEXTO || ':' || ITEM || ':' || COD_AJUSTE) from (select * from "
                        "NOTASFISCAIS_TEXTOS_AJUSTES where ID_NOTAFISCAL = " + id() + " order by ITEM)"),
              "9802:1:SP020001,9803:2:SP029999");
    // The link between observation and adjustments has to hold after the save as well.
    ASSERT_TRUE(dm->dstObservacoes.Locate("TEXTO", rtl::Variant(9803)));
    EXPECT_EQ(A.RecordCount(), 1);
    EXPECT_EQ(C(A, "COD_AJUSTE").AsString(), "SP029999");
}

// Checks the columns that look a person up. A code or document number fills the name, a refused
// value leaves the earlier one, and an emptied number clears what was filled from it.
TEST_F(DetalhesNota, PeopleOfTheReferencedDocumentsIntermediaryAndPrescriptions) {
    dm->Alterar();
    db::TDataSet& DF = dm->dstNFDF;
    DF.Append();
    C(DF, "PESSOA").SetAsInteger(9202);
    EXPECT_EQ(C(DF, "NOME_RAZAOSOCIAL").AsString(), "JOAO DA SILVA");
    // The unknown code raises before it replaces 9202, as the next line checks.
    EXPECT_EQ(Erro([&] { C(DF, "PESSOA").SetAsInteger(98765); }), "PESSOA '98765' não encontrado");
    EXPECT_EQ(C(DF, "PESSOA").AsInteger(), 9202);
    // A name typed: the person search, the chosen person's code.
    Escolher("CODIGO", rtl::Variant(9201));
    C(DF, "NOME_RAZAOSOCIAL").SetAsString("MERCADO");
    EXPECT_EQ(C(DF, "PESSOA").AsInteger(), 9201);
    EXPECT_EQ(C(DF, "NOME_RAZAOSOCIAL").AsString(), "MERCADO BOM LTDA");
    // Given up: the name comes back.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& j) { j.SetModalResult(ui::mrCancel); });
    C(DF, "NOME_RAZAOSOCIAL").SetAsString("NINGUEM");
    EXPECT_EQ(C(DF, "NOME_RAZAOSOCIAL").AsString(), "MERCADO BOM LTDA");
    // Zero pending windows proves that both searches were really opened; without this a name kept
    // by chance would pass.
    EXPECT_EQ(dialogs->Pending(), 0u);

    dm->PrepararIntermediador();
    db::TDataSet& I = dm->dstIntermediador;
    db::TField& cnpj = C(I, "CPF_CNPJ");
    // Typed as digits, the number is stored with its punctuation, unlike the CNPJ of the card
    // operator, which is kept as typed. The name comes from the registered person.
    cnpj.SetText("11444777000161");
    EXPECT_EQ(cnpj.AsString(), "11.444.777/0001-61");
    EXPECT_EQ(C(I, "NOME").AsString(), "MERCADO BOM LTDA");
    C(I, "IDENTIFICADOR").SetAsString("LOJA1");
    // Three different refusals follow: a CPF that is valid in itself but of the wrong kind, a CNPJ
    // with wrong check digits, and a correct CNPJ that belongs to nobody in the register.
    EXPECT_EQ(Erro([&] { cnpj.SetText("52998224725"); }), "CNPJ inválido") << "a CPF";
    EXPECT_EQ(Erro([&] { cnpj.SetText("11222333000100"); }), "CNPJ inválido");
    EXPECT_EQ(Erro([&] { cnpj.SetText("11222333000181"); }), "CNPJ '11.222.333/0001-81' não cadastrado");
    EXPECT_EQ(cnpj.AsString(), "11.444.777/0001-61");
    // The identifier typed by hand goes too, not just the name that came from the register.
    cnpj.SetText("");
    EXPECT_TRUE(C(I, "NOME").IsNull());
    EXPECT_TRUE(C(I, "IDENTIFICADOR").IsNull());

    db::TDataSet& D = dm->dstDefensivoAgro;
    D.Append();
    // The issuer of a prescription is the reverse case: a CPF is taken and punctuated, a valid
    // CNPJ is refused.
    C(D, "CPF_EMITENTE").SetText("52998224725");
    EXPECT_EQ(C(D, "CPF_EMITENTE").AsString(), "529.982.247-25");
    EXPECT_EQ(Erro([&] { C(D, "CPF_EMITENTE").SetText("52998224700"); }), "CPF inválido");
    EXPECT_EQ(Erro([&] { C(D, "CPF_EMITENTE").SetText("11444777000161"); }), "CPF inválido");
    C(D, "CPF_EMITENTE").SetText("");
    EXPECT_TRUE(C(D, "CPF_EMITENTE").IsNull());
}

TEST_F(DetalhesNota, EditingPreparesTheSideRowsAndSavingDropsThoseLeftEmpty) {
    // Two carriers tell apart the one the edit opens, with TIPO_ENVIO 1, from the other, which
    // must come through the save untouched.
    Executar(bd, {"insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO) values (" + id() +
                      ", 1, 'TRANSPORTES', 1)",
                  "insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO) values (" + id() +
                      ", 2, 'REDESPACHO', 2)"});
    // Opened again so that the module reads the rows inserted behind its back.
    abrir();
    dm->Alterar();
    for (db::TIBDataSet* d : {&dm->dstLocalEntrega, &dm->dstLocalRetirada, &dm->dstTransportador, &dm->dstRetencao})
        EXPECT_TRUE(db::InEditModes(d->State())) << d->Name;
    EXPECT_EQ(dm->dstTransportador.State(), db::TDataSetState::dsEdit) << "the carrier row, not a new one";
    EXPECT_EQ(C(dm->dstTransportador, "NOME").AsString(), "TRANSPORTES");
    EXPECT_EQ(C(dm->dstRetencao, "VALOR_INSS").AsCurrency(), rtl::Currency());

    // The delivery place from a registered person; the pick-up place apart.
    dm->SetTemLocalEntrega(true);
    db::TDataSet& E = dm->dstLocalEntrega;
    // One number fills name, postal code, city and state from the registered person.
    C(E, "CPF_CNPJ").SetText("11444777000161");
    EXPECT_EQ(C(E, "NOME").AsString(), "MERCADO BOM LTDA");
    EXPECT_EQ(C(E, "CEP").AsString(), "01310100");
    EXPECT_EQ(C(E, "CIDADE").AsString() + "/" + C(E, "UF").AsString(), "São Paulo/SP");
    EXPECT_TRUE(C(dm->dstLocalRetirada, "NOME").IsNull());
    // Switching the place off empties its columns, which is what later lets the save drop the row.
    dm->SetTemLocalEntrega(false);
    EXPECT_TRUE(C(E, "CPF_CNPJ").IsNull());
    EXPECT_TRUE(C(E, "NOME").IsNull());
    EXPECT_TRUE(C(E, "LOGRADOURO").IsNull());
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select list(ITEM || ' ' || NOME) from NF_TRANSPORTADOR where ID_NOTAFISCAL = " + id()),
              "1 TRANSPORTES,2 REDESPACHO");

    // A note without a carrier keeps none after an edit that adds nothing.
    Executar(bd, {"delete from NF_TRANSPORTADOR where ID_NOTAFISCAL = " + id()});
    abrir();
    dm->Alterar();
    // With no carrier stored, the edit starts a new row that already has TIPO_ENVIO 1. That
    // default alone must not count as content, or each edit would leave an empty carrier behind.
    EXPECT_EQ(dm->dstTransportador.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(C(dm->dstTransportador, "TIPO_ENVIO").AsInteger(), 1);
    ASSERT_TRUE(dm->Gravar());
    // Covers the four side tables at once, including the delivery place that was filled and then
    // switched off.
    for (const char* t : {"NF_TRANSPORTADOR", "NF_RETENCAO", "NF_ENTREGA", "NF_RETIRADA"})
        EXPECT_EQ(Valor(bd, std::string("select count(*) from ") + t + " where ID_NOTAFISCAL = " + id()), "0") << t;
}

// Each search follows one pattern: register the choice, call the method, check the columns filled
// from the chosen row.
TEST_F(DetalhesNota, SearchesFillTheNote) {
    dm->PesquisarDestinatario();   // not in edit: no search
    dm->Alterar();
    Escolher("CODIGO", rtl::Variant(9202));
    dm->PesquisarDestinatario();
    EXPECT_EQ(Nota("CPFCNPJ_DESTINATARIO").AsString(), "529.982.247-25");
    EXPECT_EQ(Nota("NOME_DESTINATARIO").AsString(), "JOAO DA SILVA");
    EXPECT_EQ(Nota("UF_DESTINATARIO").AsString(), "MG") << "the recipient's rules ran";

    // CODIGO is the database's own number for the city, so it is looked up by the IBGE code and
    // not written here.
    const std::string saoPaulo = Valor(bd, "select first 1 CODIGO from CIDADES where IBGE = 3550308");
    Escolher("CODIGO", rtl::Variant(std::stoi(saoPaulo)));
    dm->PesquisarLocalEmbarque();
    EXPECT_EQ(Nota("LOCAL_EMBARQUE").AsString() + "/" + Nota("UF_EMBARQUE").AsString(), "São Paulo/SP");

    // The delivery address among the addresses of the place's person.
    Executar(bd, {"update or insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM) values (9201, 9201, 1) "
                  "matching (PESSOA_CODIGO, ENDERECO_ID, ORDEM)"});
    // The place starts with person 9202 and is then changed to 9201, whose address link was made
    // just above.
    dm->SetTemLocalEntrega(true);
    Escolher("CODIGO", rtl::Variant(9202));
    dm->PesquisarLocalEntrega();
    db::TDataSet& E = dm->dstLocalEntrega;
    EXPECT_EQ(C(E, "CPF_CNPJ").AsString() + " " + C(E, "NOME").AsString(), "529.982.247-25 JOAO DA SILVA");
    EXPECT_EQ(C(E, "CEP").AsString() + " " + C(E, "CIDADE").AsString() + "/" + C(E, "UF").AsString(),
              "30160010 Belo Horizonte/MG");
    C(dm->dstLocalEntrega, "CPF_CNPJ").SetText("11444777000161");
    // A street that is not in the register: if "AV. PAULISTA" appears afterwards, it can only have
    // come from the address chosen.
    C(dm->dstLocalEntrega, "LOGRADOURO").SetAsString("OUTRA RUA");
    Escolher("ID", rtl::Variant(9201));
    dm->PesquisarEnderecoEntrega();
    EXPECT_EQ(C(dm->dstLocalEntrega, "LOGRADOURO").AsString(), "AV. PAULISTA");
    EXPECT_EQ(C(dm->dstLocalEntrega, "CEP").AsString(), "01310100");

    // The item's CEST from its register.
    Executar(bd, {"update or insert into CEST (CODIGO, DESCRICAO) values ('0302100', 'CERVEJAS') matching (CODIGO)"});
    Escolher("CODIGO", rtl::Variant(std::string("0302100")));
    dm->PesquisarCEST();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("CEST")->AsString(), "0302100");

    // A referenced key from another issued note.
    const int outra = teste::NotaDeVenda(bd, "55", 9402, 9201, {{"NF1", "UN", 1, 1, "10"}}, 2);
    Executar(bd, {"update NOTASFISCAIS set NFE_CHAVE = '35261211222333000181550010000000021000000020' "
                  "where ID_NOTAFISCAL = " + std::to_string(outra)});
    Escolher("ID_NOTAFISCAL", rtl::Variant(outra));
    dm->PesquisarChaveReferenciada(0);
    EXPECT_EQ(C(dm->dstNFNFe, "CHAVE_NFE").AsString(), "35261211222333000181550010000000021000000020");
    // The same note without its key can still be chosen in the search; the refusal comes after the
    // choice.
    Executar(bd, {"update NOTASFISCAIS set NFE_CHAVE = null where ID_NOTAFISCAL = " + std::to_string(outra)});
    Escolher("ID_NOTAFISCAL", rtl::Variant(outra));
    EXPECT_EQ(Erro([&] { dm->PesquisarChaveReferenciada(0); }), "Não há chave associada à nota selecionada");

    // Or from a purchase: the key of its supplier's document goes into the same row.
    RegistrarCompras();
    Executar(bd, {"delete from COMPRAS where NUMPEDIDO = 98001",
                  "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, CHAVE_DFE) values (98001, 'CP', 9201, "
                  "current_date, '35261299888777000166550010000123451000123458')"});
    Escolher("NUMPEDIDO", rtl::Variant(98001));
    // The argument selects the source: 0 searched the issued notes, 1 searches the purchases.
    dm->PesquisarChaveReferenciada(1);
    // Still one row: the purchase's key replaced the one taken from the note and did not add a
    // second reference.
    EXPECT_EQ(dm->dstNFNFe.DisplayRowCount(), 1);
    EXPECT_EQ(C(dm->dstNFNFe, "CHAVE_NFE").AsString(), "35261299888777000166550010000123451000123458");
    EXPECT_EQ(dialogs->Pending(), 0u);
}

// A value typed on a note of products and services asks which of them
// take it; the cents of rounding stay with the items.
TEST_F(DetalhesNota, ApportionmentOverProductsAndServices) {
    Executar(bd, {"insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, DESCRICAO, QUANTIDADE, VALOR_UNITARIO, "
                  "VALOR_TOTAL, SOMAR_TOTAL) values (" + id() + ", 1, 'MONTAGEM', 1, 10, 10, 1)"});
    // Reopened so that the service inserted directly in the table is part of the note being
    // edited.
    abrir();
    dm->Alterar();
    // Registers the answer to the next apportionment window, so it goes before each amount that
    // asks. The Cancel button must be disabled: the amount is already typed and needs an answer.
    auto perguntar = [&](bool produtos, bool servicos) {
        dialogs->ExpectModal("dlgRateioValorNotaFiscal", [=](ui::TCustomForm& f) {
            auto& d = dynamic_cast<TdlgRateioValorNotaFiscal&>(f);
            EXPECT_FALSE(d.btnCancelar->Enabled());
            d.chkProdutos->SetChecked(produtos);
            d.chkServicos->SetChecked(servicos);
            f.SetModalResult(ui::mrOk);
        });
    };
    // Joins one column over the products and then the services, in row order, so a whole
    // apportionment is compared as a single text.
    auto partes = [&](const char* campo) {
        std::string r;
        // The casts give both datasets one pointer type, which the braced list needs.
        for (db::TDataSet* d : {static_cast<db::TDataSet*>(&dm->TabelaDetalhe), static_cast<db::TDataSet*>(&dm->dstServicos)})
            for (d->First(); !d->Eof(); d->Next())
                r += (r.empty() ? "" : " ") + rtl::FormatCurr("0.00", d->FieldByName(campo)->AsCurrency());
        return r;
    };
    // Items of 240 and 50, a service of 10.
    perguntar(true, true);
    // Shares over a total of 300: 240/300 = 0,80, 50/300 = 0,17 and 10/300 = 0,03, which add up to
    // 1,00.
    Nota("VALOR_FRETE").SetAsCurrency(rtl::Currency::FromDouble(1));
    EXPECT_EQ(partes("VALOR_FRETE"), "0,80 0,17 0,03");
    perguntar(true, false);
    // The base is now 290, the products alone. The service must fall from 0,03 to 0,00, so the
    // earlier apportionment is replaced and not added to.
    Nota("VALOR_FRETE").SetAsCurrency(rtl::Currency::FromDouble(0.08));
    EXPECT_EQ(partes("VALOR_FRETE"), "0,07 0,01 0,00") << "the cent of rounding to the first item";
    perguntar(false, true);
    // With services alone chosen, the single service takes the whole 3,00.
    Nota("VALOR_SEGURO").SetAsCurrency(rtl::Currency::FromDouble(3));
    EXPECT_EQ(partes("VALOR_SEGURO"), "0,00 0,00 3,00");
    EXPECT_EQ(dialogs->Pending(), 0u);
    Nota("VALOR_SEGURO").SetAsCurrency(rtl::Currency());   // zero: nothing asked
    EXPECT_EQ(partes("VALOR_SEGURO"), "0,00 0,00 0,00");
}

// Calls the apportionment function directly, without note or window, for cases where limits and
// rounding meet.
TEST(RateioValor, TheCentsOfRoundingStayWithinTheRowsGiven) {
    const auto C = [](double v) { return rtl::Currency::FromDouble(v); };
    // Two items limited to their totals and a service.
    const std::vector<TLinhaRateio> linhas = {{1, 1, C(1)}, {1, 1, C(1)}, {1, 1, C(5)}};
    auto texto = [](const std::vector<rtl::Currency>& v) {
        std::string r;
        for (rtl::Currency c : v) r += (r.empty() ? "" : " ") + rtl::FormatCurr("0.00", c);
        return r;
    };
    // The parts add up to the full 3,01, and neither of the first two rows passes its total of 1.
    EXPECT_EQ(texto(RatearValor(C(3.01), linhas, true)), "1,00 1,00 1,01");
    // With 2 as the last argument the parts add up to 2,43: the other 0,58 is not pushed onto the
    // service.
    EXPECT_EQ(texto(RatearValor(C(3.01), linhas, true, 2)), "1,00 1,00 0,43") << "what the items cannot take is left";
    // A third of 0,02 rounds to 0,01 for each row, 0,03 in all. The extra cent is taken from the
    // second row, the last of the two items, and the sum is 0,02 again.
    EXPECT_EQ(texto(RatearValor(C(0.02), {{1, 1, C(1)}, {1, 1, C(1)}, {1, 1, C(1)}}, false, 2)), "0,01 0,00 0,01")
        << "a cent too many comes back from the last item";
}

}  // namespace
