/*
 * Checks the city look-ups and the people registers against the shared test database: a test makes
 * a data module, sets its fields, saves with Gravar and reads the tables back with Valor. The
 * database outlives a test, so the fixtures with rows of their own delete their fixed codes before
 * inserting them, and they call the base SetUp first because it supplies bd. Usuario is global: a
 * test sets its rights before it makes the module that reads them, and TearDown puts the former
 * user back. Answers to messages and modal forms are queued in dialogs before the call that opens
 * them.
 */
#include "registers/PessoasDados.h"

#include <gtest/gtest.h>

#include <memory>

#include "registers/Pessoas2Dados.h"
#include "registers/ContatosDados.h"
#include "framework/MascarasTeste.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/InterfacesPessoas.h"
#include "framework/CadastrosBasicos.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroCliente.h"
#include "framework/filtroFuncionario.h"
#include "platform/net/testing/ServidorCEP.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ClassesClienteDados.h"
#include "registers/CooperadosDados.h"
#include "registers/DadosClientes.h"
#include "registers/FornecedoresDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/PessoasTeste.h"
#include "registers/ProfissionaisDados.h"
#include "registers/ServicosPessoas.h"
#include "registers/TransportadoresDados.h"
#include "registers/VeiculosMotoristaSelecaoDialog.h"
#include "schema/Municipios.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

using quarv::teste::TModulo;
using quarv::teste::CadastroPessoas;

// ---- Cities ---------------------------------------------------------------------

TEST(CidadesIBGE, EveryCodeOfTheDataFilePassesTheRuleAndItsExceptionsAreTheOfficialNine) {
    // Counts the codes whose last digit differs from the computed one. IBGEValido must accept
    // these as well, so an exact count catches both a changed data file and a changed digit rule.
    int foraDaRegra = 0;
    for (const TMunicipio& m : Municipios()) {
        const std::string c = std::to_string(m.IBGE);
        EXPECT_TRUE(IBGEValido(c)) << c;
        // Splits a seven-digit code into its base and its check digit: 3550308 gives "355030" and
        // "8". A code shorter than six digits would make substr throw and fail the test.
        if (c.substr(6) != DigitoIBGE(c.substr(0, 6))) ++foraDaRegra;
    }
    EXPECT_EQ(foraDaRegra, 9);
    EXPECT_EQ(DigitoIBGE("355030"), "8");
    // A wrong last digit fails, and so does the six-digit base: IBGEValido takes complete codes,
    // while completing a short one is the field's work, tested next.
    EXPECT_FALSE(IBGEValido("3550307"));
    EXPECT_FALSE(IBGEValido("355030"));
}

TEST_F(CadastroPessoas, TheIbgeFieldCompletesSixDigitsAndRefusesAWrongCheckDigit) {
    auto dm = Modulo<TDMCidades>();
    dm->Novo();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("PAIS")->AsInteger(), 1058);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME_PAIS")->AsString(), "BRASIL") << "a new city shows its country";
    db::TField& ibge = *dm->TabelaPrincipal.FieldByName("IBGE");
    // SetText is the path of typed text, so the field's own handler runs: 355030 gets its check
    // digit 8 and is held as 3550308.
    ibge.SetText("355030");
    EXPECT_EQ(ibge.AsInteger(), 3550308);
    struct {
        const char* texto;
        const char* erro;
    } casos[] = {{"3550307", "Código do IBGE inválido"}, {"35503", "Informe o código do IBGE com 6 ou 7 dígitos"}};
    // The first text has seven digits but the wrong last one, the second has five. Each has its
    // own message, so a user can tell a typing slip from an incomplete code.
    for (const auto& c : casos) {
        try {
            ibge.SetText(c.texto);
            // Reached when the field took the text without throwing. The failure is not fatal, so
            // the other case still runs.
            ADD_FAILURE() << c.texto;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.erro);
        }
    }
    // The code that foreign cities carry is accepted. It also fills the field, so the null seen
    // after the empty text comes from clearing it and not from a field that had no value.
    ibge.SetText("9999999");
    ibge.SetText("");
    EXPECT_TRUE(ibge.IsNull());
    try {
        // The country is looked up as soon as the code is set, so an unknown one is refused here
        // and not at the save.
        dm->TabelaPrincipal.FieldByName("PAIS")->SetAsInteger(99999);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Cód. País '99999' não encontrado");
    }
    // Drops the inserted row, so no half-filled city reaches the table.
    dm->Desistir();
}

TEST_F(CadastroPessoas, CityLookUps) {
    const int sp = Cidade("São Paulo", "SP");
    // Stops the test here, because 0 means not found and the comparisons below would pass with 0
    // on both sides.
    ASSERT_GT(sp, 0);
    EXPECT_EQ(Cidade("SAO PAULO", "SP"), sp) << "case and accents ignored when one city alone matches";
    EXPECT_EQ(Cidade("sao paulo", "sp"), sp);
    EXPECT_EQ(Cidade("SAO PAULO", "RJ"), 0);
    EXPECT_EQ(IBGEPaisDaCidade(sp, bd), "3550308");
    EXPECT_EQ(IBGEPaisPorNome("SAO PAULO", "SP", bd), "3550308");
    // A code without a city gives an empty string and no exception, so callers have to test for
    // it.
    EXPECT_EQ(IBGEPaisDaCidade(-5, bd), "");
    EXPECT_EQ(SiglaPaisCidade("São Paulo", "SP", bd), "BRA");
    EXPECT_EQ(SiglaPais(132), "");
    EXPECT_EQ(SiglaPais(6475), "DOM");
    // Two cities share name and UF but not the country, 3867 and 2755, which makes the name
    // ambiguous. The leading delete removes what an interrupted run may have left.
    Executar(*bd, {"delete from CIDADES where CODIGO in (990001, 990002)",
                   "insert into CIDADES (CODIGO, CIDADE, UF, IBGE, PAIS) values (990001, 'Roma', 'EX', 9999999, 3867)",
                   "insert into CIDADES (CODIGO, CIDADE, UF, PAIS) values (990002, 'Roma', 'EX', 2755)"});
    EXPECT_EQ(IBGEPaisDaCidade(990001, bd), "9999999");
    // With two matches there is no single right country, so the look-up by name throws, while the
    // look-up by code above still answers.
    EXPECT_THROW(PaisDaCidade("Roma", "EX", bd), rtl::Exception);
    // A document's three look-ups at once give what each gives alone.
    struct Caso {
        const char* Cidade;
        const char* UF;
    };
    // The cases are an exact name, one matched without accents, an ambiguous one, an unknown one
    // and an empty one. Each runs through the separate look-ups and the combined one, so the two
    // paths cannot drift apart.
    for (const Caso& c : {Caso{"São Paulo", "SP"}, Caso{"SAO PAULO", "SP"}, Caso{"Roma", "EX"}, Caso{"Nenhuma", "SP"},
                          Caso{"", "SP"}}) {
        // Called outside a try block: an ambiguous or unknown city must not throw here. The error
        // is held back until Pais() is asked for.
        const TCidadeDocumento d = CidadeDocumento(c.Cidade, c.UF, bd);
        EXPECT_EQ(d.IBGE, IBGEPaisPorNome(c.Cidade, c.UF, bd)) << c.Cidade;
        std::string erro, erroJunto;
        // The starting values differ, so a look-up that left its variable untouched cannot pass as
        // equal to the other.
        int pais = -1, paisJunto = -2;
        try {
            pais = PaisDaCidade(c.Cidade, c.UF, bd);
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        try {
            paisJunto = d.Pais();
        } catch (const rtl::Exception& e) {
            erroJunto = e.Message();
        }
        // Compares the messages first, empty when nothing was thrown. Both ways must fail with the
        // same text or both succeed, and the values are compared just in the second case.
        EXPECT_EQ(erroJunto, erro) << c.Cidade;
        if (erro.empty()) {
            EXPECT_EQ(paisJunto, pais) << c.Cidade;
            EXPECT_EQ(d.NomePais, NomePais(pais, bd)) << c.Cidade;
        }
    }
    EXPECT_EQ(CidadeDocumento("São Paulo", "SP", bd).Pais(), 1058);
    // With the second Roma gone the name is unique again, and the look-up that threw above now
    // gives 3867.
    Executar(*bd, {"delete from CIDADES where CODIGO = 990002"});
    const TCidadeDocumento roma = CidadeDocumento("Roma", "EX", bd);
    EXPECT_EQ(roma.Pais(), 3867);
    EXPECT_EQ(roma.NomePais, NomePais(3867, bd));
    EXPECT_EQ(roma.IBGE, "9999999");
    // Runs while 990001 is still in the table, because the point is that an EX coming from the
    // table and the one asked for by the argument do not both appear.
    auto ufs = ListaUFs(true, bd);
    EXPECT_EQ(ufs->IndexOf("EX") >= 0, true);
    int ex = 0;
    for (int i = 0; i < ufs->Count(); ++i) ex += (*ufs)[i] == "EX";
    EXPECT_EQ(ex, 1) << "\"EX\" listed once when the table has it";
    // 26 states and the Federal District make 27, and EX is the 28th.
    EXPECT_EQ(ufs->Count(), 28);
    Executar(*bd, {"delete from CIDADES where CODIGO in (990001, 990002)"});
}

// ---- People base: addresses, postal code, photo ---------------------------------

TEST_F(CadastroPessoas, ASupplierIsSavedWithItsAddressAndTheAddressLink) {
    auto dm = Modulo<TDMFornecedores>();
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    // Novo fills the person type before the user types anything; for a supplier it is J.
    EXPECT_EQ(t.FieldByName("TIPO_PESSOA")->AsString(), "J");
    ASSERT_TRUE(db::InEditModes(dm->dstPessoaEndereco.State())) << "a new person gets an address row";
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("ORDEM")->AsInteger(), 1);
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("TIPO")->AsInteger(), 0);
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("NOME_CIDADE")->AsString(), "Brasília") << "the company's city";
    t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("FORNECEDOR DE TESTE LTDA");
    // Typed digits are checked and stored with their punctuation. The second number differs in its
    // last check digit alone, 82 for 81, and is refused.
    t.FieldByName("CPF_CNPJ")->SetText("11222333000181");
    EXPECT_EQ(t.FieldByName("CPF_CNPJ")->AsString(), "11.222.333/0001-81");
    EXPECT_THROW(t.FieldByName("CPF_CNPJ")->SetText("11222333000182"), rtl::Exception);
    // This field belongs to the FORNECEDORES row, a data set of its own that the same Gravar saves
    // together with the person and the address.
    dm->dstFornecedores.FieldByName("EMAIL_CONTATO")->SetAsString("compras@fornecedor.test");
    PreencherEndereco(*dm, "RUA DOS FORNECEDORES");
    // Fatal on failure, since the queries below are built from the code of the saved person.
    ASSERT_TRUE(dm->Gravar());
    const std::string codigo = t.FieldByName("CODIGO")->AsString();
    // The main address is recorded twice: PESSOAS.ENDERECO holds its ID, and PESSOA_ENDERECO links
    // the same ID with order 1. The next query checks that the two agree.
    const std::string endereco = Valor(*bd, "select ENDERECO from PESSOAS where CODIGO = " + codigo);
    EXPECT_EQ(Valor(*bd, "select ENDERECO_ID || '/' || ORDEM from PESSOA_ENDERECO where PESSOA_CODIGO = " + codigo),
              endereco + "/1");
    // Joining the columns lets one query check them together. In SQL a null in any of them makes
    // the whole text null, so an unsaved column also fails the comparison.
    EXPECT_EQ(Valor(*bd, "select LOGRADOURO || '|' || CEP || '|' || TIPO from ENDERECOS where ID = " + endereco),
              "RUA DOS FORNECEDORES|01.001-000|0");
    EXPECT_EQ(Valor(*bd, "select EMAIL_CONTATO from FORNECEDORES where CODIGO = " + codigo), "compras@fornecedor.test");
    // A second address continues the order and is not the main one.
    dm->Alterar();
    // Closes the first address's row before another is appended. The new one takes order 2, the
    // highest so far plus one, and type 3 where the main address has 0.
    dm->dstPessoaEndereco.Post();
    dm->dstPessoaEndereco.Append();
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("ORDEM")->AsInteger(), 2);
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("TIPO")->AsInteger(), 3);
    PreencherEndereco(*dm, "SEGUNDA RUA");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOA_ENDERECO where PESSOA_CODIGO = " + codigo), "2");
    // The e-mails of the person: the contact's only with the setting on.
    EXPECT_EQ(TDMPessoas::EmailsDestinatario(std::stoi(codigo), bd), "");
    // The setting is written straight to the table and the next call already sees it, so it is
    // read from the database at each of these calls.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('parametros.email.incluir_todos_emails_destinatario', 0, '1') matching (NOME)"});
    EXPECT_EQ(TDMPessoas::EmailsDestinatario(std::stoi(codigo), bd), "compras@fornecedor.test");
    // SetUp clears the settings starting with parametros.cep. and pessoas., which leaves this one
    // out, so the test removes it itself. Left behind, it would change the e-mails other tests
    // see.
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'parametros.email.incluir_todos_emails_destinatario'"});
    EXPECT_EQ(TDMPessoas::NomePessoa(std::stoi(codigo), bd), "FORNECEDOR DE TESTE LTDA");
    // Code 0 stands for no person and gives an empty name, not an error.
    EXPECT_EQ(TDMPessoas::NomePessoa(0, bd), "");
}

TEST_F(CadastroPessoas, ASuppliersStateRegistrationIsCheckedForItsMainAddressState) {
    auto dm = Modulo<TDMFornecedores>();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("INSCRIÇÃO S.A.");
    // The city decides the state whose rule applies: Campinas makes it SP. It has to be set before
    // the registration, which is checked the moment it is assigned.
    dm->dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(Cidade("Campinas", "SP"));
    db::TField& ie = *dm->TabelaPrincipal.FieldByName("RG_IE");
    // A registration that fails the state's rule warns and stays typed.
    dialogs->ExpectMessage("Inscrição Estadual inválida para o estado SP", ui::mrOk, ui::mtWarning);
    // The warning opens inside this assignment, so its answer had to be queued before it.
    ie.SetAsString("123");
    EXPECT_EQ(ie.AsString(), "123");
    // Asked with true, the check throws for the very value that the assignment merely warned
    // about, which lets a caller stop on it.
    EXPECT_THROW(dm->ValidarIE(true), rtl::Exception);
    // A valid one of the state, and the exempt mark, pass without a word.
    for (const char* valida : {"110.042.490.114", "ISENTO", "isento", "Isento"}) {
        ie.SetAsString(valida);
        EXPECT_NO_THROW(dm->ValidarIE(true)) << valida;
    }
    dm->Desistir();
}

TEST_F(CadastroPessoas, DeletingAnAddressRecomputesTheHighestOrder) {
    auto dm = Modulo<TDMFornecedores>();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("ENDEREÇOS S.A.");
    PreencherEndereco(*dm, "PRIMEIRA");
    dm->dstPessoaEndereco.Post();
    dm->dstPessoaEndereco.Append();
    PreencherEndereco(*dm, "SEGUNDA");
    dm->dstPessoaEndereco.Post();
    // FMaiorOrdem is the highest order in use, and a new row takes the number after it.
    EXPECT_EQ(dm->FMaiorOrdem, 2);
    // Moves to the row with order 2. Deleting the other one would leave the highest order at 2 and
    // prove nothing about the recomputing.
    dm->dstPessoaEndereco.Last();
    dm->dstPessoaEndereco.Delete();
    EXPECT_EQ(dm->FMaiorOrdem, 1);
    dm->dstPessoaEndereco.Append();
    // The freed number is given again: after the deletion the highest order is 1, so the new
    // address gets 2 and not 3.
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("ORDEM")->AsInteger(), 2);
    dm->Desistir();
}

TEST_F(CadastroPessoas, TheCityNameFollowsTheCodeAndATypedNameOpensTheSearch) {
    auto dm = Modulo<TDMFornecedores>();
    dm->Novo();
    db::TDataSet& e = dm->dstPessoaEndereco;
    // Setting the code is enough: the name and the UF are filled from the city table.
    e.FieldByName("CIDADE")->SetAsInteger(Cidade("Campinas", "SP"));
    EXPECT_EQ(e.FieldByName("NOME_CIDADE")->AsString(), "Campinas");
    EXPECT_EQ(e.FieldByName("UF")->AsString(), "SP");
    // The search cancelled: name and UF of the address's city come back.
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    // An unfinished name opens the search during the assignment. As it is cancelled, the row must
    // not keep a text that disagrees with its city code, so Campinas comes back.
    e.FieldByName("NOME_CIDADE")->SetAsString("Cuiab");
    EXPECT_EQ(e.FieldByName("NOME_CIDADE")->AsString(), "Campinas");
    // Chosen: the address takes its code, name and UF.
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    // The handler just confirms the form, so the city taken is the one the search already stands
    // on for the typed name.
    e.FieldByName("NOME_CIDADE")->SetAsString("Cuiabá");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), Cidade("Cuiabá", "MT"));
    EXPECT_EQ(e.FieldByName("UF")->AsString(), "MT");
    dm->Desistir();
}

TEST_F(CadastroPessoas, ThePostalCodeFillsTheAddressFromTheService) {
    net::teste::TServidorCEPTeste cep(false);
    cep.Adicionar("01001000", {"Praça da Sé", "lado ímpar", "Sé", "São Paulo", "SP", "3550308"});
    // This answer names a city that is not in the city table, for the case further down where the
    // service knows more than the database.
    cep.Adicionar("69999000", {"Rua Nova", "", "Centro", "Cidade Que Não Há", "AM", "1300000"});
    // Points the look-up at the local server, so the test needs no network. The next SetUp deletes
    // the setting by its prefix, and nothing has to be undone here.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.cep.url', 4, '" +
                   cep.Url() + "') matching (NOME)"});
    auto dm = Modulo<TDMFornecedores>();
    dm->BuscarCEP("01.001-000");   // browsing: nothing, no message
    // An empty request list proves that the service was not even asked: without a row in edit
    // there is nothing to fill.
    EXPECT_TRUE(cep.Servidor().Recebidas().empty());
    dm->Novo();
    db::TDataSet& e = dm->dstPessoaEndereco;
    dm->BuscarCEP("01.001-000");
    // The service's text is stored in upper case, accents included: "Praça da Sé" becomes "PRAÇA
    // DA SÉ".
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "PRAÇA DA SÉ");
    EXPECT_EQ(e.FieldByName("BAIRRO")->AsString(), "SÉ");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), Cidade("São Paulo", "SP"));
    EXPECT_EQ(e.FieldByName("COMPLEMENTO")->AsString(), "") << "the complement is not taken";
    // The typed punctuation is removed before the request, so 01.001-000 is asked for as 01001000.
    EXPECT_EQ(cep.Servidor().Recebidas().back().Caminho, "/ws/01001000/json/");
    // SetUp deleted this setting and the test wrote just the address, so the value found here was
    // stored by the program's own code.
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'parametros.cep.webservice'"), "10");
    try {
        dm->BuscarCEP("99.999-999");
        ADD_FAILURE();
    } catch (const rtl::Exception& x) {
        // The message repeats the code as it was typed, punctuation included, not the digits sent
        // to the service.
        EXPECT_EQ(x.Message(), "CEP '99.999-999' não encontrado");
    }
    dialogs->ExpectMessage("Cidade 'Cidade Que Não Há'-'AM' não cadastrada", ui::mrOk, ui::mtWarning);
    // A city that is not registered does not stop the filling: the user is warned, the street is
    // taken and the city is emptied. Keeping São Paulo from the earlier look-up would pair the new
    // street with the wrong city.
    dm->BuscarCEP("69999-000");
    EXPECT_TRUE(e.FieldByName("CIDADE")->IsNull());
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "RUA NOVA");
    // With the upper-case setting off the provider's letters stay.
    dm->FConverterCaixaAlta = false;
    // Asks again for the first code, so the letter case is the one thing that differs from the
    // result seen earlier.
    dm->BuscarCEP("01001000");
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "Praça da Sé");
    dm->Desistir();
}

// A person of PESSOAS alone, saved with every set of the people base (the
// people register's way, photos included).
class TDMPessoaTeste : public TDMPessoas {
public:
    explicit TDMPessoaTeste(ui::TComponent* dono = nullptr, db::TIBDatabase* BancoDados = nullptr, bool interno = false)
        : TDMPessoas(dono, BancoDados, interno) {
        // The fields, the update list and the select below name the same four columns. A column
        // added to one of them has to be added to the others, or it is not loaded or not saved.
        AdicionarCamposPessoa(TabelaPrincipal, {"CODIGO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL", "ENDERECO"});
        DefinirSQLAtualizacao(TabelaPrincipal, "PESSOAS", {"CODIGO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL", "ENDERECO"},
                              {"CODIGO"});
    }
    // Reads PESSOAS without joining a role table, so the tests that use this class see what the
    // people base does by itself.
    std::string GetSQLPrincipal() override {
        return "select PE.CODIGO, PE.TIPO_PESSOA, PE.NOME_RAZAOSOCIAL, PE.ENDERECO from PESSOAS PE";
    }
};

TEST_F(CadastroPessoas, APhotoLargerThanTheLimitIsStoredShrunk) {
    auto dm = Modulo<TDMPessoaTeste>();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("FOTO LTDA");
    PreencherEndereco(*dm, "RUA DA FOTO");
    // Twice the limit in each direction, so the expected 640 by 480 also shows that the 4:3
    // proportion is kept.
    ui::TBitmap grande(1280, 960);
    dm->CarregarFotoBytes(ui::GravarJPEG(grande));
    int w = 0, h = 0;
    ASSERT_TRUE(ui::DimensoesJPEG(dm->dstPessoaImagem.FieldByName("IMAGEM")->AsString(), w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_TRUE(dm->Gravar());
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // The photo is stored through IMAGEM, and a smaller one unchanged.
    const std::string guardada = Valor(*bd, "select IM.IMAGEM from PESSOAS_FOTOS PF join IMAGEM IM on "
                                            "(IM.ID = PF.IMAGEM_ID) where PF.CODIGO = " + codigo);
    ASSERT_TRUE(ui::DimensoesJPEG(guardada, w, h));
    EXPECT_EQ(w, 640);
    dm->Alterar();
    // At 600 by 400 the picture is under the limit. The bytes themselves are compared because JPEG
    // is lossy: encoding it again would keep the size but cost quality.
    const std::string pequena = ui::GravarJPEG(ui::TBitmap(600, 400));
    dm->CarregarFotoBytes(pequena);
    EXPECT_EQ(dm->dstPessoaImagem.FieldByName("IMAGEM")->AsString(), pequena);
    // Removing empties the field of the row being edited. Desistir then drops this change and the
    // small photo, so neither is saved.
    dm->RemoverFoto();
    EXPECT_TRUE(dm->dstPessoaImagem.FieldByName("IMAGEM")->IsNull());
    dm->Desistir();
}

TEST_F(CadastroPessoas, BalancesAreHiddenAndThePhoneMaskFollowsTheNumber) {
    auto dm = Modulo<TDMClientes>();
    db::TField& saldo = *dm->TabelaPrincipal.FieldByName("SALDO");
    dm->SetFormatoSaldo(saldo, true, ",0.00");
    // The three sections of the format are for positive, negative and zero amounts. All are masked
    // alike, so not even the sign of a hidden balance shows.
    EXPECT_EQ(saldo.DisplayFormat, "********;********;********");
    dm->SetFormatoSaldo(saldo, false, ",0.00");
    EXPECT_EQ(saldo.DisplayFormat, ",0.00");
    EXPECT_EQ(TDMPessoas::ChavesPIXPessoa(0, bd), "");
    std::string nome, situacao;
    // For SP the answer is true even for "123", so true does not mean that the registration was
    // looked up or is valid.
    EXPECT_TRUE(TDMPessoas::ConsultarIEHabilitada("SP", "123", nome, situacao)) << "no query outside RO";
}

// Each people module that shows a balance masks it as the user's right to
// the financial history says, at its creation and after a login (the field
// found from the module's own setter).
TEST_F(CadastroPessoas, EachPeopleModuleMasksTheBalanceByTheRightToTheFinancialHistory) {
    const TUsuario antes = Usuario;
    // The fixture logs in a master user, so this flag is cleared along with the right. Both come
    // before the modules, because the first check in the loop is about the mask set at creation.
    Usuario.Master = 0;
    Usuario.VisualizarHistoricoFinanceiro = 0;
    auto clientes = Modulo<TDMClientes>();
    auto pessoas = Modulo<TDMPessoas2>();
    auto contatos = Modulo<TDMContatos>();
    // (The employees' among them: the sale's seller search is theirs.)
    auto funcionarios = Modulo<TDMFuncionarios>();
    auto fornecedores = Modulo<TDMFornecedores>();
    auto cooperados = Modulo<TDMCooperados>();
    // The modules go through the loop as pointers to their common base, as the mask is applied by
    // its AplicarDireitoSaldo. The wrappers above still own them.
    for (TDMPessoas* dm : std::initializer_list<TDMPessoas*>{&*clientes, &*pessoas, &*contatos, &*funcionarios,
                                                             &*fornecedores, &*cooperados}) {
        // Adds the module's name to a failure, which the shared lines of the loop could not tell
        // otherwise.
        SCOPED_TRACE(dm->Name());
        EXPECT_TRUE(dm->TabelaPrincipal.FieldByName("SALDO")->ValueHidden()) << "made for a user without the right";
        TADataSets conjuntos;
        dm->GetDataSets(conjuntos);
        // The helper gets all data sets of the module and a way to switch the right. SALDO has to
        // be the one field that follows it: another name in the list, or an empty list, fails.
        EXPECT_EQ(teste::ConferirMascarasDoDireito({conjuntos.begin(), conjuntos.end()},
                                                   [dm](bool pode) {
                                                       // Does what a login does to an open module: changes
                                                       // the global user, then has the module apply the
                                                       // right again.
                                                       Usuario.VisualizarHistoricoFinanceiro = pode;
                                                       dm->AplicarDireitoSaldo();
                                                   }),
                  std::vector<std::string>{"SALDO"});
    }
    Usuario = antes;
}

// ---- Role registers --------------------------------------------------------------

TEST_F(CadastroPessoas, AMemberIsAClientAndASupplierAndItsCpfIsUniqueAmongMembers) {
    // The client class the member will need; removed first so that the insert also works after an
    // earlier run.
    Executar(*bd, {"delete from CLASSESCLI where CODIGO = 9101",
                   "insert into CLASSESCLI (CODIGO, DESCRICAO) values (9101, 'COOPERADOS')"});
    auto dm = Modulo<TDMCooperados>();
    dm->Novo();
    EXPECT_EQ(dm->dstClientes.FieldByName("SITUACAO")->AsString(), "P");
    EXPECT_EQ(dm->dstClientes.FieldByName("NCONTAREC")->AsString(), "N");
    dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("JOÃO COOPERADO");
    dm->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetText("52998224725");
    PreencherEndereco(*dm, "RUA DA COOPERATIVA");
    // Without a class the client row cannot be saved.
    dialogs->ExpectMessage("Classe", ui::mrOk);
    // The class is required in the client row, and the refusal stops the whole member. The module
    // stays in edit with what was typed, so the save below needs just the class.
    EXPECT_FALSE(dm->Gravar());
    dm->dstClientes.Edit();
    dm->dstClientes.FieldByName("CLASSE")->SetAsInteger(9101);
    // The description follows the class code at once, before anything is saved.
    EXPECT_EQ(dm->dstClientes.FieldByName("DESCRICAO_CLASSE")->AsString(), "COOPERADOS");
    ASSERT_TRUE(dm->Gravar());
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // One save writes the roles as rows of three tables under the same code as the person: member,
    // client and supplier.
    EXPECT_EQ(Valor(*bd, "select count(*) from COOPERADOS where CODIGO = " + codigo), "1");
    EXPECT_EQ(Valor(*bd, "select CLASSE from CLIENTES where CODIGO = " + codigo), "9101");
    EXPECT_EQ(Valor(*bd, "select count(*) from FORNECEDORES where CODIGO = " + codigo), "1");
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOA_ENDERECO PE join ENDERECOS EN on EN.ID = PE.ENDERECO_ID "
                         "where PE.PESSOA_CODIGO = " + codigo + " and EN.LOGRADOURO = 'RUA DA COOPERATIVA'"),
              "1");

    dm->Novo();
    try {
        // The number is typed with punctuation this time and still meets the one entered as bare
        // digits, so the comparison does not depend on how it was typed.
        dm->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetText("529.982.247-25");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "CPF/CNPJ já cadastrado");
    }
    // Here the last check digit is wrong, 26 for 25, so the number is refused without being
    // anyone's.
    EXPECT_THROW(dm->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetText("52998224726"), rtl::Exception);
    dm->Desistir();
    // The same CPF on a person who is not a member is no conflict.
    Executar(*bd, {"update PESSOAS set CPF_CNPJ = '111.444.777-35' where CODIGO = " + codigo});
    dm->Novo();
    // The update gave the saved member another CPF, so the first number is free again. No
    // assertion is needed: a refusal would throw out of SetText and fail the test.
    dm->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetText("52998224725");
    dm->Desistir();
}

TEST_F(CadastroPessoas, TheAccountantIsTheCompanysOneRecordAndAnEmptyNameIsDropped) {
    // Emptied so that Alterar finds no record and has to start one.
    Executar(*bd, {"delete from CONTABILISTA"});
    auto dm = Modulo<TDMContabilista>();
    dm->Alterar();
    // Alterar serves both cases: with no record it goes into insert, and with one it edits it, as
    // the end of the test shows.
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TIPO_PESSOA")->AsString(), "M");
    // No name: nothing is saved and nothing is said.
    bool salvo = dm->Gravar();
    EXPECT_FALSE(salvo);
    // Gravar gives false here as it does for a failed save. GravacaoCancelada tells the two apart,
    // so a caller can close quietly instead of waiting for a correction.
    EXPECT_TRUE(dm->GravacaoCancelada());
    EXPECT_FALSE(dm->EmEdicao());
    EXPECT_EQ(Valor(*bd, "select count(*) from CONTABILISTA"), "0");

    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("CONTADORA DA EMPRESA");
    // This number is checked on a plain assignment too, not just on typed text; its last digit is
    // 2 where 1 would be right.
    EXPECT_THROW(dm->TabelaPrincipal.FieldByName("CNPJ_ESCRITORIO")->SetAsString("11222333000182"), rtl::Exception);
    dm->TabelaPrincipal.FieldByName("CRC")->SetAsString("SP-123456");
    PreencherEndereco(*dm, "RUA DO CONTADOR");
    ASSERT_TRUE(dm->Gravar());
    // The company is filled by the module, as the test does not set it.
    EXPECT_EQ(Valor(*bd, "select CRC || '|' || EMPRESA from CONTABILISTA"), "SP-123456|1");
    // Reaches the address through PESSOAS.ENDERECO, while the query after it checks the link in
    // PESSOA_ENDERECO. Both have to be written for a person's main address.
    EXPECT_EQ(Valor(*bd, "select EN.LOGRADOURO from CONTABILISTA CB join PESSOAS PE on PE.CODIGO = CB.CODIGO "
                         "join ENDERECOS EN on EN.ID = PE.ENDERECO"),
              "RUA DO CONTADOR");
    EXPECT_EQ(Valor(*bd, "select count(*) from CONTABILISTA CB join PESSOA_ENDERECO PE on "
                         "PE.PESSOA_CODIGO = CB.CODIGO"),
              "1");
    // Opening again edits the same record.
    auto outro = Modulo<TDMContabilista>();
    outro->Alterar();
    EXPECT_EQ(outro->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(outro->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "CONTADORA DA EMPRESA");
    outro->Desistir();
}

TEST_F(CadastroPessoas, AnEmptyVeterinarianRecordLeavesTheDatabaseAsItWas) {
    Executar(*bd, {"delete from VETERINARIO", "delete from AGRONOMO"});
    // Counts the people beforehand: the role and the person are separate rows, and dropping an
    // empty role must not leave a nameless person behind.
    const std::string pessoas = Valor(*bd, "select count(*) from PESSOAS");
    auto vet = Modulo<TDMVeterinario>();
    vet->Alterar();
    EXPECT_FALSE(vet->Gravar());
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS"), pessoas);
    auto agr = Modulo<TDMAgronomo>();
    agr->Alterar();
    // The agronomist starts with the same person type as the accountant, and its role row already
    // carries company 1 before any save.
    EXPECT_EQ(agr->TabelaPrincipal.FieldByName("TIPO_PESSOA")->AsString(), "M");
    EXPECT_EQ(agr->dstPapel.FieldByName("EMPRESA")->AsInteger(), 1);
    agr->Desistir();
}

// ---- Look-ups, filters and client classes ----------------------------------------

class LookupsPessoas : public CadastroPessoas {
protected:
    // Ana (920001) is an active seller and Rui (920002) an inactive one whose team 777 is not
    // inserted here. Each has one client, and Rui's is inactive. The role rows are deleted before
    // the people they belong to.
    void SetUp() override {
        CadastroPessoas::SetUp();
        Executar(*bd, {"delete from CLIENTES where CODIGO between 920001 and 920009",
                       "delete from FUNCIONARIOS where CODIGO between 920001 and 920009",
                       "delete from PESSOAS where CODIGO between 920001 and 920009",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (920001, 'VENDEDORA ANA', 0)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (920002, 'VENDEDOR RUI', 1)",
                       "insert into FUNCIONARIOS (CODIGO, VENDEDOR, MASTER) values (920001, 'S', 0)",
                       "insert into FUNCIONARIOS (CODIGO, VENDEDOR, MASTER, EQUIPE) values (920002, 'S', 0, 777)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (920003, 'CLIENTE DA ANA')",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (920004, 'CLIENTE DO RUI')",
                       "insert into CLIENTES (CODIGO, PADFUNCIONARIO) values (920003, 920001)",
                       "insert into CLIENTES (CODIGO, PADFUNCIONARIO, SITUACAO) values (920004, 920002, 'I')"});
        // Has to run before a filter frame is made: the frames get their data module, such as
        // TDMClientes, through what is registered here.
        RegistrarCadastrosPessoas();
        form = ui::New<ui::TForm>(nullptr);
    }
    void TearDown() override {
        // The frames belong to this form and go with it, so they are gone before the registration
        // is withdrawn and the base class takes its own parts down.
        ui::Free(form);
        RegistrarServicosPessoas(nullptr);
        CadastroPessoas::TearDown();
    }
    ui::TForm* form = nullptr;
};

TEST_F(LookupsPessoas, TheFiltersOfAReportSelectionFindRealPeople) {
    // Owned by the form passed to it, so the test does not delete it.
    auto* f = new TFrameFiltroFuncionario(form);
    f->SetParent(form);
    ASSERT_NE(dynamic_cast<TDMFuncionarios*>(f->DataModule()), nullptr);
    // The database is set before the first code, since setting a code looks the person up.
    f->DataModule()->SetBancoDados(bd);
    f->SetCodigo(920002);
    EXPECT_EQ(f->Descricao(), "VENDEDOR RUI") << "inactive employees are listed, their team missing";
    f->SetMostrarInativos(false);
    // Sets the same code again so that the look-up runs under the new rule.
    f->SetCodigo(920002);
    EXPECT_EQ(f->Descricao(), "");
    auto* c = new TFrameFiltroCliente(form);
    c->SetParent(form);
    ASSERT_NE(dynamic_cast<TDMClientes*>(c->DataModule()), nullptr);
    c->DataModule()->SetBancoDados(bd);
    c->SetCodigo(920003);
    EXPECT_EQ(c->Descricao(), "CLIENTE DA ANA");
    // This filter hides inactive people without being told to, unlike the employees' one above,
    // which lists them until SetMostrarInativos(false).
    c->SetCodigo(920004);
    EXPECT_EQ(c->Descricao(), "") << "inactive clients hidden by the filter";
}

TEST_F(LookupsPessoas, ASellerWhoMayNotSeeOthersFindsOnlyTheirOwnClients) {
    // Makes the user the seller Ana, neither master nor allowed to see others' clients. A client
    // counts as hers when its PADFUNCIONARIO is her code.
    Usuario.Master = 0;
    Usuario.Codigo = 920001;
    Usuario.ConsultarOutrosClientes = 0;
    auto dm = Modulo<TDMClientes>();
    // The text fits both "CLIENTE DA ANA" and "CLIENTE DO RUI", so finding a single row is the
    // work of the restriction and not of the search.
    EXPECT_TRUE(dm->Localizar("NOME_RAZAOSOCIAL", "CLIENTE D", 2));
    // Reads all rows before counting, as RecordCount covers the rows fetched so far.
    dm->TabelaPrincipal.FetchAll();
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "CLIENTE DA ANA");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOMEFUNC")->AsString(), "VENDEDORA ANA");
    // The flag against others' clients is still 0, so this shows that master outranks it. The two
    // rows also include Rui's inactive client, which this search does not hide.
    Usuario.Master = 1;
    auto todos = Modulo<TDMClientes>();
    EXPECT_TRUE(todos->Localizar("NOME_RAZAOSOCIAL", "CLIENTE D", 2));
    todos->TabelaPrincipal.FetchAll();
    EXPECT_EQ(todos->TabelaPrincipal.RecordCount(), 2);
}

class ClassesCliente : public CadastroPessoas {
protected:
    // The class charges a fine of 5 from an amount of 0 and 20 from 1000, with interest 2 and 5
    // days of grace. Two receivables are open, 500 and 2000; the third, 300, is fully paid. All
    // start with a fine rate of 1.
    void SetUp() override {
        CadastroPessoas::SetUp();
        Executar(*bd, {"delete from RECEBER where NUMDOC starting with 'T9'",
                       "delete from CLIENTES where CODIGO = 930001", "delete from PESSOAS where CODIGO = 930001",
                       "delete from CLASSESCLI where CODIGO = 9301",
                       "insert into CLASSESCLI (CODIGO, DESCRICAO, TIPO_MULTA, TIPO_JUROS, TAXAJUROS, CARENCIA) "
                       "values (9301, 'FAIXAS', 1, 0, 2, 5)",
                       "insert into CLASSESCLI_MULTA (CODIGO, VALOR_DOCUMENTO, VALOR_MULTA) values (9301, 0, 5)",
                       "insert into CLASSESCLI_MULTA (CODIGO, VALOR_DOCUMENTO, VALOR_MULTA) values (9301, 1000, 20)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (930001, 'CLIENTE COM CLASSE')",
                       "insert into CLIENTES (CODIGO, CLASSE) values (930001, 9301)",
                       "insert into RECEBER (NUMDOC, CLIENTE, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA) "
                       "values ('T9-1', 930001, 500, 1, 2, 5)",
                       "insert into RECEBER (NUMDOC, CLIENTE, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA) "
                       "values ('T9-2', 930001, 2000, 1, 2, 5)",
                       "insert into RECEBER (NUMDOC, CLIENTE, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, VALORREC) "
                       "values ('T9-3', 930001, 300, 1, 2, 5, 300)"});
        // The module behind DMClassesCliente() is shared by its callers, so the one left by an
        // earlier test is released before a new one is made for this database.
        LiberarDMClassesCliente();
        DMClassesCliente().SetBancoDados(bd);
    }
    void TearDown() override {
        LiberarDMClassesCliente();
        CadastroPessoas::TearDown();
    }
};

TEST_F(ClassesCliente, FixedTiersGiveTheFinePercentOfTheAmount) {
    double juros = 0;
    rtl::Currency multa;
    int carencia = 0;
    struct {
        const char* valor;
        double multa;
    } casos[] = {{"500", 1}, {"2000", 1}, {"0", 0}};
    // The fixed fine is turned into a percentage of the amount: 500 falls in the first tier, 5 /
    // 500 = 1%, and 2000 in the second, 20 / 2000 = 1%. An amount of 0 gives 0 and no division by
    // zero.
    for (const auto& c : casos) {
        EncargosAtrasoCliente(930001, rtl::StrToCurr(c.valor), juros, multa, carencia, bd);
        EXPECT_DOUBLE_EQ(multa.ToDouble(), c.multa) << c.valor;
        EXPECT_DOUBLE_EQ(juros, 2);
        EXPECT_EQ(carencia, 5);
    }
    // A code that this fixture gives no client: the fine comes back as zero and nothing is thrown.
    EncargosAtrasoCliente(920009, rtl::StrToCurr("500"), juros, multa, carencia, bd);
    EXPECT_EQ(multa, rtl::Currency());
}

TEST_F(ClassesCliente, TheTypedInterestIsKeptAndTheDailyOneDerivedFromIt) {
    auto dm = Modulo<TDMClassesCliente>();
    ASSERT_TRUE(dm->Localizar("CODIGO", "9301"));
    dm->Alterar();
    dm->dstJuros.Append();
    dm->dstJuros.FieldByName("VALOR_DOCUMENTO")->SetAsCurrency(rtl::StrToCurr("0"));
    // Daily interest is carried to the month with 30 days: 3 x 30 = 90.
    dm->dstJuros.FieldByName("MORA_DIARIA")->SetAsCurrency(rtl::StrToCurr("3"));
    EXPECT_EQ(dm->dstJuros.FieldByName("VALOR_JUROS")->AsCurrency(), rtl::StrToCurr("90"));
    // The other way round, 100 / 30 is rounded to 3,33. Carried back, that would give 99,90, so
    // the derived value must not set off the first calculation again and overwrite the typed 100.
    dm->dstJuros.FieldByName("VALOR_JUROS")->SetAsCurrency(rtl::StrToCurr("100"));
    EXPECT_EQ(dm->dstJuros.FieldByName("MORA_DIARIA")->AsCurrency(), rtl::StrToCurr("3,33"));
    EXPECT_EQ(dm->dstJuros.FieldByName("VALOR_JUROS")->AsCurrency(), rtl::StrToCurr("100")) << "the typed value stays";
    dm->Desistir();
}

TEST_F(ClassesCliente, TermsReachTheReceivablesOnlyWithASaveThatSucceeds) {
    auto dm = Modulo<TDMClassesCliente>();
    ASSERT_TRUE(dm->Localizar("CODIGO", "9301"));
    // Only the description: no question.
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("FAIXAS DE MULTA");
    // No question is queued, since a new description does not touch the terms copied into the
    // receivables.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select TAXAMULTA from RECEBER where NUMDOC = 'T9-1'"), "1");

    // A tier changed but the save fails: receivables as they were.
    dm->Alterar();
    // Goes to the tier that starts at 1000 and doubles its fine from 20 to 40.
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("VALOR_MULTA")->SetAsCurrency(rtl::StrToCurr("40"));
    dm->TabelaDetalhe.Post();
    // Empties a required field so that the save fails after the question has been answered.
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->Clear();
    // Queued in the order they appear: the question about the receivables comes first, then the
    // complaint about the description. The yes must therefore wait until the save has gone
    // through.
    dialogs->ExpectMessage("Deseja atualizar as taxas", ui::mrYes);
    dialogs->ExpectMessage("Descrição", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select TAXAMULTA from RECEBER where NUMDOC = 'T9-2'"), "1");

    // Saved: the open receivables take the tiers; the paid one is left alone.
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("FAIXAS");
    // The failed save left the changed tier in edit, so the second try asks again; the earlier yes
    // is not remembered.
    dialogs->ExpectMessage("Deseja atualizar as taxas", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    // For 500 the tier is unchanged and 5 / 500 stays 1%. For 2000 the new fine gives 40 / 2000 =
    // 2%. The paid 300 would have come to 5 / 300, about 1.67%, so its 1 shows that it was
    // skipped.
    EXPECT_EQ(Valor(*bd, "select TAXAMULTA from RECEBER where NUMDOC = 'T9-1'"), "1");
    EXPECT_EQ(Valor(*bd, "select TAXAMULTA from RECEBER where NUMDOC = 'T9-2'"), "2");
    EXPECT_EQ(Valor(*bd, "select TAXAMULTA from RECEBER where NUMDOC = 'T9-3'"), "1");
    EXPECT_EQ(Valor(*bd, "select CARENCIA from RECEBER where NUMDOC = 'T9-2'"), "5");
}

// ---- Carriers -------------------------------------------------------------------------

class Transportadores : public CadastroPessoas {
protected:
    void SetUp() override {
        CadastroPessoas::SetUp();
        RegistrarCadastrosPessoas();
        // The city's code is looked up because it belongs to the loaded table, while the fixture's
        // own rows use fixed codes.
        const std::string cidade = std::to_string(Cidade("Campinas", "SP"));
        // Carrier 940001 has two vehicles and one driver, 940002 one vehicle and two drivers, so
        // each has a choice to make in just one of the lists. Both people share address 940001,
        // which is deleted after them because they refer to it.
        Executar(*bd, {"delete from TRANSPORTADORES where CODIGO in (940001, 940002)",
                       "delete from PESSOAS where CODIGO in (940001, 940002)",
                       "delete from ENDERECOS where ID = 940001",
                       "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, CEP, CIDADE) values "
                       "(940001, 'RODOVIA', '1', '13.000-000', " + cidade + ")",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO) values (940001, 'TRANSPORTES UM', 940001)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO) values (940002, 'TRANSPORTES DOIS', 940001)",
                       "insert into TRANSPORTADORES (CODIGO, RNTRC) values (940001, '123')",
                       "insert into TRANSPORTADORES (CODIGO, RNTRC) values (940002, '456')",
                       "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, TIPO_RODADO) "
                       "values (940001, '111', 'AAA1111', 0, 3)",
                       "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO) "
                       "values (940001, '222', 'BBB2222', 1)",
                       "insert into TRANSPORTADORES_MOTORISTAS (CODIGO, CPF, NOME) values (940001, '52998224725', 'ZÉ')",
                       "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA) values (940002, '333', 'CCC3333')",
                       "insert into TRANSPORTADORES_MOTORISTAS (CODIGO, CPF, NOME) values (940002, '11144477735', 'A')",
                       "insert into TRANSPORTADORES_MOTORISTAS (CODIGO, CPF, NOME) values (940002, '52998224725', 'B')"});
    }
};

TEST_F(Transportadores, TheVehiclesAreTickedInTheDialog) {
    auto dm = Modulo<TDMTransportadores>();
    ASSERT_TRUE(dm->Localizar("CODIGO", "940001"));
    // The register shows street and number joined in one column; PESSOAS itself holds the ID of
    // the address.
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("ENDERECO")->AsString(), "RODOVIA, 1");
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("TIPO_RODADO")->DisplayText(), "3-Cavalo mecânico");
    // The handler is stored now and runs while SelecionarVeiculoMotorista has the form open. The
    // cast in it relies on the form's name given here.
    dialogs->ExpectModal("dlgSelecaoVeiculosMotorista", [&](ui::TCustomForm& f) {
        auto& dlg = static_cast<TdlgSelecaoVeiculosMotorista&>(f);
        EXPECT_FALSE(dlg.grdMotoristas->Visible());
        // With the drivers hidden, the vehicles' grid takes their room and ends 6 pixels above the
        // button.
        EXPECT_EQ(dlg.grdVeiculos->Top() + dlg.grdVeiculos->Height(), dlg.btnOk->Top() - 6);
        dlg.grdVeiculos->CellClick(1, 2);   // the second vehicle untick
        dlg.SetModalResult(ui::mrOk);
    });
    // The last argument says whether drivers are asked for too. True comes from the form being
    // confirmed, and the choice itself is left in the ACAO column of the data sets.
    EXPECT_TRUE(dm->SelecionarVeiculoMotorista(0, 0, 0, 0, false));
    dm->TabelaDetalhe.First();
    // The vehicles start ticked, so the one not clicked still has 1, shown as X, and the clicked
    // one has gone to 0.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ACAO")->AsInteger(), 1);
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ACAO")->DisplayText(), "X");
    dm->TabelaDetalhe.Next();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ACAO")->AsInteger(), 0);
    // Unticking all vehicles leaves the drivers alone; a cancel returns false.
    dialogs->ExpectModal("dlgSelecaoVeiculosMotorista", [&](ui::TCustomForm& f) {
        auto& dlg = static_cast<TdlgSelecaoVeiculosMotorista&>(f);
        EXPECT_TRUE(dlg.grdMotoristas->Visible());
        // Works on the data set it is given, so the drivers' marks are not touched.
        dm->DesmarcarTodos(dm->TabelaDetalhe);
        dlg.SetModalResult(ui::mrCancel);
    });
    EXPECT_FALSE(dm->SelecionarVeiculoMotorista(0, 0, 0, 0, true));
    dm->dstMotoristas.First();
    EXPECT_EQ(dm->dstMotoristas.FieldByName("ACAO")->AsInteger(), 1);
    // Cancelling does not bring the marks back: the vehicle unticked inside the form is still at
    // 0. A caller that gets false should not read them as a choice.
    dm->TabelaDetalhe.First();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ACAO")->AsInteger(), 0);
    // One vehicle, two drivers asked: the dialog; drivers not asked: none.
    ASSERT_TRUE(dm->Localizar("CODIGO", "940002"));
    // No form is queued for this call: with a single vehicle and no drivers asked for there is
    // nothing to choose, and the result is true at once.
    EXPECT_TRUE(dm->SelecionarVeiculoMotorista(0, 0, 0, 0, false));
    dialogs->ExpectModal("dlgSelecaoVeiculosMotorista", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    EXPECT_TRUE(dm->SelecionarVeiculoMotorista(0, 0, 0, 0, true));
}

// The postal-code look-up against a service answering as ViaCEP publishes
// ("/ws/{cep}/json/"): a CEP of a whole town (street and district empty, as
// the service gives them for a town of one CEP) keeps the street and
// district the user typed; an unknown one ({"erro": "true"}) and the
// service's rate limit (429) are told and change nothing.
TEST_F(CadastroPessoas, ACEPOfAWholeTownKeepsTheTypedStreet) {
    net::teste::TOpcoesServidorTeste o;
    o.Https = false;
    net::teste::TServidorTeste viacep(o);
    // Captured by reference, so setting it further down changes the answers of the route already
    // registered.
    bool limite = false;
    viacep.Rota("GET", "*", [&](const net::teste::TRequisicaoTeste& r) {
        net::teste::TRespostaTeste a;
        a.ContentType = "application/json; charset=utf-8";
        // Tested before the path, so that even the code known to the server is refused once the
        // limit is on.
        if (limite) {
            a.Status = 429;
            a.Corpo = "<html><body>Too Many Requests</body></html>";
            a.ContentType = "text/html";
        } else if (r.Caminho == "/ws/78890000/json/") {
            a.Corpo = "{\n  \"cep\": \"78890-000\",\n  \"logradouro\": \"\",\n  \"complemento\": \"\",\n  \"unidade\": \"\",\n"
                      "  \"bairro\": \"\",\n  \"localidade\": \"Sorriso\",\n  \"uf\": \"MT\",\n  \"estado\": \"Mato Grosso\",\n"
                      "  \"regiao\": \"Centro-Oeste\",\n  \"ibge\": \"5107925\",\n  \"gia\": \"\",\n  \"ddd\": \"66\",\n"
                      "  \"siafi\": \"9927\"\n}";
        } else {
            // An unknown code is told in the body and the status keeps its default, so the look-up
            // has to read the answer and cannot go by the status.
            a.Corpo = "{\n  \"erro\": \"true\"\n}";
        }
        return a;
    });
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.cep.url', 4, '" +
                   viacep.Url("") + "') matching (NOME)"});
    auto dm = Modulo<TDMFornecedores>();
    dm->Novo();
    db::TDataSet& e = dm->dstPessoaEndereco;
    e.FieldByName("LOGRADOURO")->SetAsString("AVENIDA DOS IMIGRANTES");
    e.FieldByName("BAIRRO")->SetAsString("JARDIM EUROPA");
    // The typed city differs from the one the service gives, so the test can see that the city is
    // replaced while street and district stay.
    e.FieldByName("CIDADE")->SetAsInteger(Cidade("Campinas", "SP"));
    dm->BuscarCEP("78890-000");
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "AVENIDA DOS IMIGRANTES");
    EXPECT_EQ(e.FieldByName("BAIRRO")->AsString(), "JARDIM EUROPA");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), Cidade("Sorriso", "MT"));
    // Erro returns the message of the exception thrown by the call, so the text can be compared
    // without a try block.
    EXPECT_EQ(teste::Erro([&] { dm->BuscarCEP("78899-999"); }), "CEP '78899-999' não encontrado");
    limite = true;
    // The same code was answered a moment ago, so the refusal is due to the limit alone. The body
    // is HTML, and the message has to come from the status, not from reading the body as JSON.
    EXPECT_EQ(teste::Erro([&] { dm->BuscarCEP("78890-000"); }),
              "O serviço de CEP recusou a consulta por excesso de consultas (HTTP 429): tente de novo em alguns "
              "minutos.");
    // After both failures the row still holds the typed street and the city of the last good
    // answer, so a failed look-up costs the user nothing.
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "AVENIDA DOS IMIGRANTES");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), Cidade("Sorriso", "MT"));
    dm->Desistir();
}

}  // namespace
