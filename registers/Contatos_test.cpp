/*
 * Drives the people register, TDMContatos, against a real test database and checks both the
 * datasets in memory and the rows that a save leaves behind. The fixture seeds a supervisor and
 * lookup rows once, then gives each test a known global Usuario and cleared settings. A typical
 * test opens a module, fills in a new person, calls Gravar and counts or reads rows with plain
 * SQL. Dialogs are scripted: each expected answer is queued before the statement that opens the
 * dialog. The module reads the global Usuario and the CONFIGURACAO table, so tests change those to
 * switch rules on and off.
 */
#include "registers/ContatosDados.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ListaEmailsDialog.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// A supervisor the scripted login dialog can type in.
constexpr const char* kSupervisor = "SUPERV";
constexpr const char* kSenhaSupervisor = "chefe";

// Shared fixture for the register tests. The database outlives a single test, so rows saved by one
// test are still there for the next; tests therefore look up their own person by CODIGO or compare
// counts before and after.
class Contatos : public ui::UiTest {
protected:
    // Runs once for the suite. Fixed codes are deleted before they are inserted, the employee
    // before its person, so a rerun on the same database does not collide. Class 1 and payment
    // term 1 must exist because the tests assign them to clients. The supervisor's SENHA holds the
    // result of GerarHashSenha, while the login dialog is given the plain text.
    static void SetUpTestSuite() {
        db::TIBDatabase& bd = teste::BaseVariantes();
        Executar(bd, {"delete from FUNCIONARIOS where CODIGO = 990100", "delete from PESSOAS where CODIGO = 990100",
                      "update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)",
                      "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (1, 'A VISTA', 'P') matching (CODIGO)",
                      "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (990100, 'F', 'SUPERVISOR')",
                      "insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (990100, '" +
                          std::string(kSupervisor) + "', '" + GerarHashSenha(kSenhaSupervisor, 1000) + "', 'S', 1)"});
    }
    void SetUp() override {
        ui::UiTest::SetUp();
        // The people windows the module opens, as the program registers them.
        RegistrarCadastrosPessoas();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        // Usuario is a global that the module consults for permissions, so its old value is kept
        // here and put back in TearDown. Starting from a fresh TUsuario with Master = 1 means no
        // authorisation dialog appears unless a test lowers the rights itself.
        usuarioAntes = Usuario;
        Usuario = TUsuario{};
        Usuario.Codigo = 1;
        Usuario.Nome = "OPERADOR";
        Usuario.Master = 1;
        // Settings written by earlier tests stay in the database. Removing these lets each test
        // start from the module's defaults for the note length, additional e-mails and duplicate
        // documents.
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'pessoas.'",
                       "delete from CONFIGURACAO where NOME = 'parametros.validar_cpf_cnpj'"});
    }
    // Undoes SetUp: the user goes back first, and the temporary folders are released last, after
    // the UI base class has finished its own teardown.
    void TearDown() override {
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    teste::TModulo<TDMContatos> Modulo() { return teste::NovoModulo<TDMContatos>(*bd); }
    // A new person with a name, an address and (when a client) the class.
    void NovaPessoa(TDMContatos& dm, const std::string& nome) {
        // Leaves the person in insert state and unsaved, so a test can still change roles or
        // documents before Gravar. The CLASSE assignment needs a client row, hence this helper
        // suits modules whose default role is client; a supplier-only person has to be filled in
        // by hand.
        dm.Novo();
        dm.TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        db::TDataSet& e = dm.dstPessoaEndereco;
        e.FieldByName("LOGRADOURO")->SetAsString("RUA UM");
        e.FieldByName("CEP")->SetAsString("01.001-000");
        e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", bd));
        dm.dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
    }
    // The condition is pasted into the SQL as it is, so callers pass complete text with its own
    // quotes. It may also name a join in the table argument, as the IMOVEL checks do.
    int Contar(const std::string& tabela, const std::string& condicao) {
        return std::stoi(Valor(*bd, "select count(*) from " + tabela + " where " + condicao));
    }
    // The rows of each role table for the person, in the order of the flags.
    std::string Papeis(int codigo) {
        const std::string c = std::to_string(codigo);
        std::string r;
        // The result is one digit per table in this order, so "1100000" reads as one client row,
        // one supplier row and nothing else. The digits are counts rather than flags: a role
        // stored twice would show as 2 and fail the comparison too.
        for (const char* t : {"CLIENTES", "FORNECEDORES", "COOPERADOS", "TRANSPORTADORES", "CONVENIO", "FUNCIONARIOS",
                              "CLIENTE_ANATOMIA"})
            r += std::to_string(Contar(t, "CODIGO = " + c));
        return r;
    }
    // Queues one approved authorisation. Call it just before the guarded action, since it answers
    // a single login dialog. The reference cast throws if another kind of form turns up under that
    // name.
    void ResponderSupervisor() {
        dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormAcesso&>(form);
            ui::TypeText(f.edMatricula, kSupervisor);
            ui::TypeText(f.edSenha, kSenhaSupervisor);
            f.BtOK->Click();
        });
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TUsuario usuarioAntes;
};

// Covers a client, the default role: first the values that Novo fills in, then what reaches the
// tables.
TEST_F(Contatos, ANewPersonHasTheDefaultsAndSavesOnlyTheRowsItsFlagsSay) {
    auto dm = Modulo();
    NovaPessoa(*dm, "ANA NOVA");
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("TIPO_PESSOA")->AsString(), "M");
    EXPECT_EQ(t.FieldByName("SITUACAO")->AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("DATA_CADASTRO")->AsDateTime(), rtl::Date());
    EXPECT_EQ(t.FieldByName("PAIS_NASCIMENTO")->AsInteger(), 1058);
    EXPECT_EQ(t.FieldByName("NOME_PAIS")->AsString(), "BRASIL");
    EXPECT_EQ(t.FieldByName("TIPO_IE")->AsInteger(), 9) << "a natural person: no contributor";
    EXPECT_EQ(t.FieldByName("CLIENTE")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("FUNCIONARIO")->AsInteger(), 0);
    // A row for the client and its measures; the sets of the roles it does
    // not hold are open without one.
    for (db::TIBDataSet* d : {&dm->dstClientes, &dm->dstAnatomia})
        EXPECT_EQ(d->State(), db::TDataSetState::dsInsert) << d->Name;
    // These sets are open but empty, which lets a role be switched on later in the same edit
    // without opening anything.
    for (db::TIBDataSet* d : {&dm->dstFornecedores, &dm->dstCooperados, &dm->dstTransportadores, &dm->dstConvenio,
                              &dm->dstFuncionario, &dm->dstImovel}) {
        EXPECT_TRUE(d->Active()) << d->Name;
        EXPECT_TRUE(d->IsEmpty()) << d->Name;
    }
    EXPECT_TRUE(t.FieldByName("MATRICULA")->IsNull()) << "no registration number for a client";
    // The client's defaults.
    db::TDataSet& c = dm->dstClientes;
    EXPECT_EQ(c.FieldByName("SITUACAO")->AsString(), "P");
    EXPECT_EQ(c.FieldByName("NCONTAREC")->AsString(), "N");
    EXPECT_EQ(c.FieldByName("PERMITIR_OS")->AsInteger(), 1);
    EXPECT_EQ(c.FieldByName("EXPORTAR")->AsString(), "S");
    ASSERT_TRUE(dm->Gravar());
    const int codigo = t.FieldByName("CODIGO")->AsInteger();
    // The last digit is 0 although the measures set was in insert state above: a measures row in
    // which nothing was typed is not written.
    EXPECT_EQ(Papeis(codigo), "1000000");
    EXPECT_EQ(Contar("IMOVEL I join CLIENTES C on C.IMOVEL_ID = I.ID", "C.CODIGO = " + std::to_string(codigo)), 0);
    // Newest log entry first. "I" marks an insertion and CHAVE holds the person's code, so the
    // expected text is "I|" followed by that code.
    EXPECT_EQ(Valor(*bd, "select TIPO || '|' || CHAVE from LOG_TABELAS where TABELA = 'PESSOAS' order by ID desc"),
              "I|" + std::to_string(codigo));
}

// The IE kind of a new person follows its kind until chosen: a CNPJ makes the
// company a contributor, back to a natural person no contributor; once the user
// chose "2 - Contribuinte isento" it stays.
TEST_F(Contatos, ANewPersonsIEKindFollowsItsKind) {
    auto dm = Modulo();
    NovaPessoa(*dm, "EMPRESA NOVA");
    db::TDataSet& t = dm->TabelaPrincipal;
    // SetText takes the path of typed input. Fourteen digits turn the person into a company, and
    // that change in turn moves TIPO_IE from 9 to 1.
    t.FieldByName("CPF_CNPJ")->SetText("11222333000181");
    EXPECT_EQ(t.FieldByName("TIPO_PESSOA")->AsString(), "J");
    EXPECT_EQ(t.FieldByName("TIPO_IE")->AsInteger(), 1);
    t.FieldByName("TIPO_PESSOA")->SetAsString("F");
    EXPECT_EQ(t.FieldByName("TIPO_IE")->AsInteger(), 9);
    // The value 2 differs from both automatic ones, 1 and 9, so the last check can tell a kept
    // choice from a recalculated one.
    t.FieldByName("TIPO_IE")->SetAsInteger(2);
    t.FieldByName("TIPO_PESSOA")->SetAsString("J");
    EXPECT_EQ(t.FieldByName("TIPO_IE")->AsInteger(), 2);
}

// Starts with all seven role tables filled and removes roles one save at a time, checking the rows
// that remain after each.
TEST_F(Contatos, APersonWithEveryRoleKeepsExactlyTheRowsOfTheFlagsAsTheyAreUntickedOneByOne) {
    auto dm = Modulo();
    NovaPessoa(*dm, "TODOS OS PAPEIS");
    db::TDataSet& t = dm->TabelaPrincipal;
    // Client and supplier are cleared first so that the two checks below can only pass if ticking
    // COOPERADO sets them again.
    t.FieldByName("CLIENTE")->SetAsInteger(0);
    t.FieldByName("FORNECEDOR")->SetAsInteger(0);
    t.FieldByName("COOPERADO")->SetAsInteger(1);
    EXPECT_EQ(t.FieldByName("CLIENTE")->AsInteger(), 1) << "a member is a client";
    EXPECT_EQ(t.FieldByName("FORNECEDOR")->AsInteger(), 1) << "and a supplier";
    for (const char* p : {"TRANSPORTADOR", "CONVENIO", "FUNCIONARIO"}) t.FieldByName(p)->SetAsInteger(1);
    // One registration number on the person feeds both the member's and the employee's row, as the
    // two queries after the save confirm.
    t.FieldByName("MATRICULA")->SetAsString("M-TODOS");
    // A typed measure is what makes the measures row worth storing; without it the seventh digit
    // would be 0.
    dm->dstAnatomia.FieldByName("PESO")->SetAsFloat(70);
    // The expected text stops before the password, which is drawn at random and cannot be known
    // here.
    dialogs->ExpectMessage("Novo usuário cadastrado\r\rMatrícula: M-TODOS\rSenha inicial: ", ui::mrOk, ui::mtInformation);
    ASSERT_TRUE(dm->Gravar());
    const int codigo = t.FieldByName("CODIGO")->AsInteger();
    EXPECT_EQ(Papeis(codigo), "1111111");
    EXPECT_EQ(Valor(*bd, "select MATRICULA from COOPERADOS where CODIGO = " + std::to_string(codigo)), "M-TODOS");
    EXPECT_EQ(Valor(*bd, "select MATRICULA from FUNCIONARIOS where CODIGO = " + std::to_string(codigo)), "M-TODOS");
    // Unticking the supplier unticks the member; unticking the client
    // drops its measures too.
    struct {
        const char* papel;
        const char* linhas;
    } passos[] = {{"FORNECEDOR", "1001111"}, {"CONVENIO", "1001011"}, {"TRANSPORTADOR", "1000011"},
                  {"FUNCIONARIO", "1000001"}, {"CLIENTE", "0000000"}};
    for (const auto& p : passos) {
        dm->Alterar();
        t.FieldByName(p.papel)->SetAsInteger(0);
        ASSERT_TRUE(dm->Gravar()) << p.papel;
        EXPECT_EQ(Papeis(codigo), p.linhas) << p.papel;
    }
    // Losing the last role removes role rows only; the person itself stays.
    EXPECT_EQ(Contar("PESSOAS", "CODIGO = " + std::to_string(codigo)), 1);
}

// A role's row is made when the role is switched on (its defaults then), and
// the rows stored are those of the roles held, as for a person that had a row
// in every set; the register reads the person back with its roles.
TEST_F(Contatos, ARoleSwitchedOnGetsItsRowThen) {
    auto dm = Modulo();
    // Must come before Novo, which creates rows for the default roles. NovaPessoa is not used here
    // because it writes the client's CLASSE, and this person has no client row.
    dm->SetPapeisPadrao(ppFornecedor);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("SO FORNECEDOR");
    db::TDataSet& e = dm->dstPessoaEndereco;
    e.FieldByName("LOGRADOURO")->SetAsString("RUA DOIS");
    e.FieldByName("CEP")->SetAsString("01.001-000");
    e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", bd));
    // Assigning the city code fills in the city's name and state at once, before any save.
    EXPECT_EQ(e.FieldByName("NOME_CIDADE")->AsString(), "São Paulo");
    EXPECT_EQ(e.FieldByName("UF")->AsString(), "SP");
    EXPECT_EQ(dm->dstFornecedores.State(), db::TDataSetState::dsInsert);
    EXPECT_TRUE(dm->dstClientes.IsEmpty()) << "no client row yet";
    EXPECT_TRUE(dm->dstAnatomia.IsEmpty());
    ASSERT_TRUE(dm->Gravar());
    const int codigo = t.FieldByName("CODIGO")->AsInteger();
    EXPECT_EQ(Papeis(codigo), "0100000");
    // Follows the stored keys from person to address to city, so it proves the link was written
    // and not just the name shown on screen.
    EXPECT_EQ(Valor(*bd, "select CI.CIDADE from PESSOAS PE join ENDERECOS EN on EN.ID = PE.ENDERECO join CIDADES CI "
                         "on CI.CODIGO = EN.CIDADE where PE.CODIGO = " + std::to_string(codigo)),
              "São Paulo");

    // Switched on in an edit: the client row with its defaults, the first
    // class with its description; a ticked producer gets its property row.
    dm->Alterar();
    EXPECT_TRUE(dm->dstClientes.IsEmpty());
    // Setting the flag during an edit creates the client row immediately, already carrying the
    // code of the existing person. Class 1 and its description come from the suite's seed data.
    t.FieldByName("CLIENTE")->SetAsInteger(1);
    db::TDataSet& c = dm->dstClientes;
    ASSERT_EQ(c.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(c.FieldByName("CODIGO")->AsInteger(), codigo);
    EXPECT_EQ(c.FieldByName("SITUACAO")->AsString(), "P");
    EXPECT_EQ(c.FieldByName("CLASSE")->AsInteger(), 1);
    EXPECT_EQ(c.FieldByName("DESCRICAO_CLASSE")->AsString(), "VAREJO");
    EXPECT_EQ(dm->dstAnatomia.State(), db::TDataSetState::dsInsert);
    EXPECT_TRUE(dm->dstImovel.IsEmpty());
    // The property hangs on this client field rather than on a role flag, and its row too appears
    // as soon as the field is set.
    c.FieldByName("PRODUTOR_RURAL")->SetAsInteger(1);
    ASSERT_EQ(dm->dstImovel.State(), db::TDataSetState::dsInsert);
    dm->dstImovel.FieldByName("NOME_PROPRIEDADE")->SetAsString("CHACARA");
    dm->dstEnderecoImovel.FieldByName("LOGRADOURO")->SetAsString("ESTRADA");
    dm->dstEnderecoImovel.FieldByName("CEP")->SetAsString("01.001-000");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Papeis(codigo), "1100000") << "measures never typed are not stored";
    EXPECT_EQ(Valor(*bd, "select I.NOME_PROPRIEDADE from IMOVEL I join CLIENTES C on C.IMOVEL_ID = I.ID where "
                         "C.CODIGO = " + std::to_string(codigo)),
              "CHACARA");
    {
        // The register reads the person back with its roles and their rows.
        auto outro = Modulo();
        ASSERT_TRUE(outro->Localizar("CODIGO", std::to_string(codigo)));
        EXPECT_EQ(outro->TabelaPrincipal.FieldByName("CLIENTE")->AsInteger(), 1);
        EXPECT_EQ(outro->TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger(), 1);
        EXPECT_EQ(outro->TabelaPrincipal.FieldByName("DESCCLASSE")->AsString(), "VAREJO");
        EXPECT_EQ(outro->TabelaPrincipal.FieldByName("NOME_CIDADE")->AsString(), "São Paulo");
        EXPECT_EQ(outro->dstClientes.FieldByName("SITUACAO")->AsString(), "P");
        EXPECT_EQ(outro->dstImovel.FieldByName("NOME_PROPRIEDADE")->AsString(), "CHACARA");
    }

    // A role switched on and off again before the save leaves nothing.
    dm->Alterar();
    // The row exists in memory between the two assignments. Switching the flag off must discard
    // it, or the save would store a carrier the person is not.
    t.FieldByName("TRANSPORTADOR")->SetAsInteger(1);
    EXPECT_EQ(dm->dstTransportadores.State(), db::TDataSetState::dsInsert);
    t.FieldByName("TRANSPORTADOR")->SetAsInteger(0);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Papeis(codigo), "1100000");
}

// Checks how a document number, a state registration and a phone are validated and formatted while
// one unsaved person stays in insert state.
TEST_F(Contatos, DocumentRules) {
    // The numbers below may belong to people other tests saved: the duplicate
    // policy is not what is checked here (see TheDuplicateDocumentPolicy).
    GravarConfiguracao("parametros.validar_cpf_cnpj", 0, rtl::Variant(2), bd);
    auto dm = Modulo();
    NovaPessoa(*dm, "DOCUMENTOS");
    db::TField& doc = *dm->TabelaPrincipal.FieldByName("CPF_CNPJ");
    db::TField& tipo = *dm->TabelaPrincipal.FieldByName("TIPO_PESSOA");
    // Each case gives the kind before typing, the text typed, the stored form or nullptr for a
    // refusal, the error text and the kind afterwards. For example, under "J" a valid eleven-digit
    // CPF is refused and the kind stays "J", while under "M" fourteen digits are accepted and
    // change it to "J".
    struct {
        const char* tipo;
        const char* digitado;
        const char* guardado;   // nullptr: refused
        const char* erro;
        const char* tipoDepois;
    } casos[] = {
        {"M", "11144477735", "111.444.777-35", "", "M"},
        {"M", "11222333000181", "11.222.333/0001-81", "", "J"},   // 14 digits make a company
        {"J", "111.444.777-35", nullptr, "CNPJ inválido", "J"},
        {"M", "11144477700", nullptr, "CNPJ/CPF '111.444.777-00' inválido", "M"},
        {"M", "", "", "", "M"},
    };
    for (const auto& c : casos) {
        // Both fields are reset because an earlier case may have left a number or changed the
        // kind. Starting from no number also gives the IsNull check after a refusal its meaning.
        doc.Clear();
        tipo.SetAsString(c.tipo);
        try {
            doc.SetText(c.digitado);
            // Reached when SetText did not throw, so a case marked as refused fails here; the
            // handler makes the opposite check for a case that should have been accepted.
            ASSERT_NE(c.guardado, nullptr) << c.digitado;
            EXPECT_EQ(doc.AsString(), c.guardado);
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(c.guardado, nullptr) << c.digitado;
            EXPECT_EQ(e.Message(), c.erro);
            EXPECT_TRUE(doc.IsNull()) << "the refused number is not kept";
        }
        EXPECT_EQ(tipo.AsString(), c.tipoDepois) << c.digitado;
    }
    // A company's state registration that fails its state's rule only warns.
    tipo.SetAsString("J");
    // The state named in the warning is that of the address, which NovaPessoa set to São Paulo.
    dialogs->ExpectMessage("Inscrição Estadual inválida para o estado SP", ui::mrOk, ui::mtWarning);
    dm->TabelaPrincipal.FieldByName("RG_IE")->SetAsString("123");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("RG_IE")->AsString(), "123");
    // The same number that was merely warned about on assignment raises an exception when
    // ValidarIE is called with true.
    EXPECT_THROW(dm->ValidarIE(true), rtl::Exception);
    // Phones: 8 or 9 characters go after an empty area code.
    db::TField& fone = *dm->TabelaPrincipal.FieldByName("TELEFONE");
    // Eight characters have no area code, so two spaces are put in front and the number keeps its
    // place: "32345678" becomes ten characters long. Ten typed digits already include the code and
    // are left alone.
    fone.SetText("32345678");
    EXPECT_EQ(fone.AsString(), "  32345678");
    fone.SetText("1132345678");
    EXPECT_EQ(fone.AsString(), "1132345678");
    dm->Desistir();
}

// Walks one person through the three values of the duplicate setting, changing it while the module
// stays open. The setting therefore has to be consulted at each check, not once when the module is
// created.
TEST_F(Contatos, TheDuplicateDocumentPolicy) {
    // The owner's CPF is stored with punctuation while the tests type bare digits, so a match
    // requires the typed number to be formatted before it is compared.
    Executar(*bd, {"delete from PESSOAS where CODIGO = 990200",
                   "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ) values (990200, 'M', "
                   "'DONO DO CPF', '529.982.247-25')"});
    auto dm = Modulo();
    auto politica = [&](int v) {
        GravarConfiguracao("parametros.validar_cpf_cnpj", 0, rtl::Variant(v), bd);
    };
    // 0: refused on typing.
    politica(0);
    NovaPessoa(*dm, "SEGUNDO");
    db::TField& doc = *dm->TabelaPrincipal.FieldByName("CPF_CNPJ");
    EXPECT_THROW(
        {
            try {
                doc.SetText("52998224725");
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "CPF/CNPJ já cadastrado");
                // The inner handler checks the text, then rethrows so that EXPECT_THROW still sees
                // the exception.
                throw;
            }
        },
        rtl::Exception);
    // 1: a warning on typing, and the save asks, No keeping the person in edit.
    politica(1);
    // Two dialogs in order: the warning belongs to SetText, the question to Gravar. Answering No
    // makes Gravar return false with GravacaoCancelada set, and the typed data stays in the
    // insert.
    dialogs->ExpectMessage("CPF/CNPJ já cadastrado", ui::mrOk, ui::mtWarning)
        .ExpectMessage("CPF/CNPJ já cadastrado\r\nContinuar?", ui::mrNo, ui::mtConfirmation);
    doc.SetText("52998224725");
    EXPECT_EQ(doc.AsString(), "529.982.247-25");
    EXPECT_FALSE(dm->Gravar());
    EXPECT_TRUE(dm->GravacaoCancelada());
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    // 2: nothing said.
    politica(2);
    // Compared as a difference because other people with this CPF, the seeded owner among them,
    // are already in the table.
    const int antes = Contar("PESSOAS", "CPF_CNPJ = '529.982.247-25'");
    EXPECT_TRUE(dm->Gravar());
    EXPECT_EQ(Contar("PESSOAS", "CPF_CNPJ = '529.982.247-25'"), antes + 1);
}

// Address operations act on the currently selected address, so each rename or removal depends on
// the selection made before it.
TEST_F(Contatos, AddressTabsTheirCaptionsAndThePrincipalOne) {
    auto dm = Modulo();
    NovaPessoa(*dm, "ENDERECOS");
    ASSERT_TRUE(dm->Gravar());
    dm->CarregarIndiceEnderecos();
    ASSERT_EQ(dm->FIndiceEnderecos.size(), 1u);
    EXPECT_EQ(dm->FIndiceEnderecos[0].Caption, "Principal");
    dm->Alterar();
    // The new address becomes the current one, so the two fields below go to "Comercial" and not
    // to the principal address.
    dm->AdicionarEndereco("Comercial");
    dm->dstPessoaEndereco.FieldByName("LOGRADOURO")->SetAsString("RUA DOIS");
    dm->dstPessoaEndereco.FieldByName("CEP")->SetAsString("01.001-001");
    ASSERT_EQ(dm->FIndiceEnderecos.size(), 2u);
    EXPECT_EQ(dm->FIndiceEnderecos[1].Caption, "Comercial");
    dm->SelecionarEndereco(0);
    dm->RenomearEndereco("Casa");
    EXPECT_EQ(dm->FIndiceEnderecos[0].Caption, "Casa") << "the principal address may be renamed";
    try {
        // The principal address is still selected here. The call must throw; ADD_FAILURE reports
        // it if it simply returns.
        dm->RemoverEndereco();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Endereço principal não pode ser removido");
    }
    ASSERT_TRUE(dm->Gravar());
    const std::string c = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Contar("PESSOA_ENDERECO", "PESSOA_CODIGO = " + c), 2);
    // Rebuilds the index after the save to show that the new caption was stored, not just kept in
    // memory.
    dm->CarregarIndiceEnderecos();
    ASSERT_EQ(dm->FIndiceEnderecos.size(), 2u);
    EXPECT_EQ(dm->FIndiceEnderecos[0].Caption, "Casa");
    dm->Alterar();
    // Queued before EditarEmailsAdicionais, which opens this dialog. The list is one text
    // separated by semicolons and is stored that way when the person is saved.
    dialogs->ExpectModal("dlgListaEmails", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgListaEmails&>(f);
        d.SetEmails("compras@exemplo.com;fiscal@exemplo.com");
        d.btnOk->Click();
    });
    dm->EditarEmailsAdicionais();
    dm->SelecionarEndereco(1);
    // The entry leaves the index at once, but its PESSOA_ENDERECO row goes with the next save.
    dm->RemoverEndereco();
    EXPECT_EQ(dm->FIndiceEnderecos.size(), 1u);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Contar("PESSOA_ENDERECO", "PESSOA_CODIGO = " + c), 1);
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'pessoas.emails_adicionais." + c + "'"),
              "compras@exemplo.com;fiscal@exemplo.com");
    // The e-mails are read when a person is edited: saving another person,
    // or this one again, writes each person's own list.
    NovaPessoa(*dm, "SEM EMAILS");
    ASSERT_TRUE(dm->Gravar());
    const std::string outra = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // Going from the person with a list to the one without and back covers both directions: a list
    // left over from the previous person would be written to the wrong one, or an empty one would
    // overwrite the first. The nickname is changed so that each save has something to store.
    for (const std::string& codigo : {c, outra, c}) {
        ASSERT_TRUE(dm->Localizar("CODIGO", codigo));
        dm->Alterar();
        dm->TabelaPrincipal.FieldByName("APELIDO_FANTASIA")->SetAsString("REGRAVADA");
        ASSERT_TRUE(dm->Gravar());
    }
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'pessoas.emails_adicionais." + c + "'"),
              "compras@exemplo.com;fiscal@exemplo.com");
    // The max aggregate makes the query return one row even when no such setting exists, and
    // coalesce turns its null into text that can be compared.
    EXPECT_EQ(Valor(*bd, "select coalesce(max(VALOR), '') from CONFIGURACAO where NOME = 'pessoas.emails_adicionais." +
                             outra + "'"),
              "");
}

// Certain client fields need a supervisor's consent from an ordinary user. The approval is
// remembered by the module and written into the log on save.
TEST_F(Contatos, GuardedClientChangesCarryTheSupervisorIntoTheChangeLog) {
    auto dm = Modulo();
    NovaPessoa(*dm, "CLIENTE GUARDADO");
    // Set while the user is still a master, so neither starting value asks for authorisation.
    dm->dstClientes.FieldByName("LIMITE")->SetAsCurrency(rtl::Currency::FromDouble(100));
    dm->dstClientes.FieldByName("PADPRAZO")->SetAsInteger(1);
    ASSERT_TRUE(dm->Gravar());
    const std::string c = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // An ordinary user who may edit people but not raise a limit.
    Usuario.Master = 0;
    Usuario.AlterarPessoa = 1;
    // The global was changed after the module was created, so the module is told about the user
    // again before the edit begins.
    dm->SetUsuario(Usuario.Codigo);
    dm->Alterar();
    db::TField& limite = *dm->dstClientes.FieldByName("LIMITE");
    limite.SetAsCurrency(rtl::Currency::FromDouble(50));   // lowering is free
    ResponderSupervisor();
    // The limit went from 100 to 50 without a dialog; going from 50 to 500 is a raise and opens
    // the login form. Approval leaves the supervisor's code in FSupervisor.
    limite.SetAsCurrency(rtl::Currency::FromDouble(500));
    EXPECT_EQ(dm->FSupervisor, 990100);
    // A refused authorisation keeps the old value.
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) { dynamic_cast<TFormAcesso&>(f).BtCancelar->Click(); });
    try {
        dm->dstClientes.FieldByName("PADPRAZO")->Clear();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Autorizador sem permissões suficientes");
    }
    EXPECT_EQ(dm->dstClientes.FieldByName("PADPRAZO")->AsInteger(), 1);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select LIMITE from CLIENTES where CODIGO = " + c), "500");
    // The refused second request did not erase the first approval: the log still names the
    // supervisor who accepted the new limit.
    EXPECT_EQ(Valor(*bd, "select SUPERVISOR from LOG_TABELAS where TABELA = 'PESSOAS' and CHAVE = '" + c +
                             "' order by ID desc"),
              "990100");
}

// Here the whole edit or deletion is guarded, not a single field, because the user gets no
// AlterarPessoa permission as in the limit test.
TEST_F(Contatos, EditingAndDeletingAskAnOrdinaryUserForASupervisor) {
    auto dm = Modulo();
    NovaPessoa(*dm, "PROTEGIDA");
    ASSERT_TRUE(dm->Gravar());
    const std::string c = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    Usuario.Master = 0;
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) { dynamic_cast<TFormAcesso&>(f).BtCancelar->Click(); })
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    // A refusal stops Alterar with the silent EAbort, after the message was shown, and the dataset
    // remains in browse state. Excluir reports the same refusal by returning false instead.
    EXPECT_THROW(dm->Alterar(), rtl::EAbort);
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) { dynamic_cast<TFormAcesso&>(f).BtCancelar->Click(); })
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Contar("PESSOAS", "CODIGO = " + c), 1);
    ResponderSupervisor();
    EXPECT_TRUE(dm->Excluir());
    EXPECT_EQ(Contar("PESSOAS", "CODIGO = " + c), 0);
    // The log entry outlives the person. "E" marks the deletion and the second part is the
    // supervisor who allowed it.
    EXPECT_EQ(Valor(*bd, "select TIPO || '|' || SUPERVISOR from LOG_TABELAS where TABELA = 'PESSOAS' and CHAVE = '" + c +
                             "' order by ID desc"),
              "E|990100");
}

// Changing the client's situation asks for a note and appends it to the person's OBSERVACOES; with
// no acceptable note, the change does not happen.
TEST_F(Contatos, TheSituationNoteEndsTheObservationsOnANewLine) {
    GravarConfiguracao("pessoas.tamanho_minimo_observacao_situacao", 1, rtl::Variant(10), bd);
    auto dm = Modulo();
    NovaPessoa(*dm, "SITUACAO");
    dm->TabelaPrincipal.FieldByName("OBSERVACOES")->SetAsString("cliente antigo");
    ASSERT_TRUE(dm->Gravar());
    dm->Alterar();
    // All three dialogs come from the single assignment below. "curto" has 5 characters, under the
    // minimum of 10, so an error appears and the note is asked for again; "cheque devolvido" has
    // 16 and is taken.
    dialogs->ExpectInput("Informe a observação para a situação \"Negativado\" (mín. 10 caracteres)",
                         std::string("curto"))
        .ExpectMessage("Observação deve ter no mínimo 10 caracteres", ui::mrOk, ui::mtError)
        .ExpectInput("Informe a observação", std::string("cheque devolvido"));
    dm->dstClientes.FieldByName("SITUACAO")->SetAsString("N");
    const std::string obs = dm->TabelaPrincipal.FieldByName("OBSERVACOES")->AsString();
    // A search from position 0 that returns 0 means the text starts with this prefix: the old
    // observation is kept and the note begins on a new line. What lies between this prefix and the
    // user's part is not compared.
    EXPECT_EQ(obs.rfind("cliente antigo\r\nSituação: \"Negativado\", ", 0), 0u) << obs;
    // The author comes from the global Usuario, with code 1 padded to five digits.
    EXPECT_NE(obs.find(", por 00001 - OPERADOR - cheque devolvido"), std::string::npos) << obs;
    // Inactive client, inactive person; and back.
    dialogs->ExpectInput("Inativo", std::string("fechou a loja"));
    dm->dstClientes.FieldByName("SITUACAO")->SetAsString("I");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SITUACAO")->AsInteger(), 1);
    dialogs->ExpectInput("Padrão", std::string("reabriu a loja"));
    dm->TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(0);
    EXPECT_EQ(dm->dstClientes.FieldByName("SITUACAO")->AsString(), "P");
    // Cancelling the note refuses the change.
    dialogs->ExpectInput("VIP", std::nullopt);
    EXPECT_THROW(dm->dstClientes.FieldByName("SITUACAO")->SetAsString("V"), rtl::Exception);
    EXPECT_EQ(dm->dstClientes.FieldByName("SITUACAO")->AsString(), "P");
    dm->Desistir();
    // A code without a description is returned unchanged.
    EXPECT_EQ(TDMContatos::DescricaoSituacaoCliente("X"), "X");
}

TEST_F(Contatos, TheFirstEmployeeOfTheFirstRunUserIsAMasterWithAGeneratedPassword) {
    // Code -1 stands for the user of a first run, when nobody is registered yet. The employee
    // created now has to be able to administer the program, hence MASTER = 1 below.
    Usuario.Codigo = -1;
    Usuario.Nome = "(cadastrar)";
    auto dm = Modulo();
    // A step of 0 reads the generator without advancing it, so this gives the last number drawn.
    const int antes = std::stoi(Valor(*bd, "select gen_id(GEN_FUNCIONARIOS_CODIGO, 0) from RDB$DATABASE"));
    NovaPessoa(*dm, "PRIMEIRO USUARIO");
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("CLIENTE")->SetAsInteger(0);
    t.FieldByName("FUNCIONARIO")->SetAsInteger(1);
    EXPECT_EQ(t.FieldByName("MATRICULA")->AsString(), std::to_string(antes + 1)) << "drawn for this employee";
    EXPECT_EQ(dm->dstFuncionario.FieldByName("MASTER")->AsInteger(), 1);
    EXPECT_EQ(dm->dstFuncionario.FieldByName("USUARIO")->AsString(), "S");
    // Another station draws a number meanwhile.
    Valor(*bd, "select gen_id(GEN_FUNCIONARIOS_CODIGO, 1) from RDB$DATABASE");
    std::string mensagem;
    dialogs->ExpectMessage("Novo usuário cadastrado", ui::mrOk, ui::mtInformation);
    ASSERT_TRUE(dm->Gravar());
    const std::string c = t.FieldByName("CODIGO")->AsString();
    const std::string matricula = Valor(*bd, "select MATRICULA from FUNCIONARIOS where CODIGO = " + c);
    EXPECT_EQ(matricula, std::to_string(antes + 1)) << "the number shown, whatever the other station drew";
    const std::string senha = Valor(*bd, "select SENHA from FUNCIONARIOS where CODIGO = " + c);
    // The stored text must begin with the PBKDF2 prefix, and an empty password must not match it.
    EXPECT_EQ(senha.rfind(PrefixoSenhaPBKDF2, 0), 0u) << "never a bare digest";
    EXPECT_FALSE(VerificarSenha("", senha));
}

// Contrasts with the first-run user: an employee registered by an existing user is no master, and
// no password is generated while the setting is off.
TEST_F(Contatos, PasswordsNumbersAndGroupsOfAnEmployee) {
    Usuario.Codigo = 1;
    auto dm = Modulo();
    NovaPessoa(*dm, "FUNCIONARIO");
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("CLIENTE")->SetAsInteger(0);
    t.FieldByName("FUNCIONARIO")->SetAsInteger(1);
    // Read after the FUNCIONARIO flag was set, which may already have drawn a number. The later
    // comparison thus shows that typing a number and saving draw no further one.
    const std::string antes = Valor(*bd, "select gen_id(GEN_FUNCIONARIOS_CODIGO, 0) from RDB$DATABASE");
    t.FieldByName("MATRICULA")->SetAsString("DIGITADA");   // a typed number stays
    EXPECT_EQ(dm->dstFuncionario.FieldByName("MASTER")->AsInteger(), 0);
    EXPECT_TRUE(dm->dstFuncionario.FieldByName("SENHA")->IsNull()) << "no password an empty text matches";
    GravarConfiguracao("funcionarios.gerar_senha", 1, rtl::Variant(0), bd);
    ASSERT_TRUE(dm->Gravar()) << "no message without a generated password";
    // SetUp does not clear this setting, so it is switched on again here for the tests that
    // follow.
    GravarConfiguracao("funcionarios.gerar_senha", 1, rtl::Variant(1), bd);
    const std::string c = t.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(*bd, "select MATRICULA from FUNCIONARIOS where CODIGO = " + c), "DIGITADA");
    EXPECT_EQ(Valor(*bd, "select gen_id(GEN_FUNCIONARIOS_CODIGO, 0) from RDB$DATABASE"), antes);
    EXPECT_EQ(Valor(*bd, "select SENHA from FUNCIONARIOS where CODIGO = " + c), "");
    // The reset password is shown after each save until the person changes.
    dm->Alterar();
    dm->RedefinirSenha();
    // The plain password is available from the module until the person changes. It is copied to
    // build the expected message and to check the stored hash later.
    const std::string nova = dm->FNovaSenha;
    EXPECT_EQ(nova.size(), 10u);
    Executar(*bd, {"update or insert into GRUPOS (CODIGO, DESCRICAO) values ('A', 'CAIXAS') matching (CODIGO)",
                   "update or insert into GRUPOS (CODIGO, DESCRICAO) values ('B', 'VENDAS') matching (CODIGO)"});
    dm->DefinirGrupo('A', true);
    // Group B is added and removed within the same edit, so just A may be stored by the save.
    dm->DefinirGrupo('B', true);
    dm->DefinirGrupo('B', false);
    dialogs->ExpectMessage("Nova senha cadastrada\r\rMatrícula: DIGITADA\rSenha: " + nova, ui::mrOk,
                           ui::mtInformation);
    ASSERT_TRUE(dm->Gravar());
    // The column holds a hash, so the password is checked with VerificarSenha and not by comparing
    // texts.
    EXPECT_TRUE(VerificarSenha(nova, Valor(*bd, "select SENHA from FUNCIONARIOS where CODIGO = " + c)));
    EXPECT_EQ(Valor(*bd, "select list(GRUPO) from FUNCIONARIO_GRUPO where FUNCIONARIO = " + c), "A");
    EXPECT_NE(TDMContatos::SortearSenha(), TDMContatos::SortearSenha());
}

// The kind of a PIX key is worked out from its text alone when CHAVE is assigned; a text that fits
// no kind is refused with EConvertError.
TEST_F(Contatos, PixKeyTypesFirstMatchWins) {
    // Punctuation does not matter for a CPF, as the first two cases show. The phone with 13 digits
    // after the plus sign is accepted and the one with 12 is refused.
    struct {
        const char* chave;
        int tipo;   // -1 refused
    } casos[] = {{"529.982.247-25", 0},          {"52998224725", 0},
                 {"11.222.333/0001-81", 1},      {"fulano@exemplo.com.br", 2},
                 {"+5511987654321", 3},          {"+551198765432", -1},
                 {"123e4567-e89b-12d3-a456-426614174000", 4}, {"chave qualquer", -1}};
    auto dm = Modulo();
    NovaPessoa(*dm, "PIX");
    dm->AbrirChavesPIX();
    for (const auto& c : casos) {
        dm->dstChavesPIX.Append();
        try {
            dm->dstChavesPIX.FieldByName("CHAVE")->SetAsString(c.chave);
            // If a key that should be refused gets this far, the comparison with -1 fails, so a
            // missing exception is noticed.
            EXPECT_EQ(dm->dstChavesPIX.FieldByName("TIPO")->AsInteger(), c.tipo) << c.chave;
            dm->dstChavesPIX.Post();
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(c.tipo, -1) << c.chave;
            EXPECT_EQ(std::string(e.what()).rfind(std::string("\"") + c.chave + "\" não é uma chave PIX válida!", 0), 0u);
            // Drops the pending row so that the next Append starts from a clean state and the
            // refused key uses up no item number.
            dm->dstChavesPIX.Cancel();
        }
    }
    dm->dstChavesPIX.Last();
    // Eight keys minus two refusals leave six rows, numbered without gaps. The last one accepted
    // is the random key, hence kind 4 below.
    EXPECT_EQ(dm->dstChavesPIX.FieldByName("ITEM")->AsInteger(), 6) << "items numbered one after another";
    EXPECT_EQ(dm->dstChavesPIX.FieldByName("TIPO")->DisplayText(), "4-Chave aleatória");
    dm->Desistir();
}

// Follows the detail rows of a person who is client, carrier and agreement at once, through a
// first save and then an edit.
TEST_F(Contatos, DetailRowsFeesDriversAndTheRuralProperty) {
    auto dm = Modulo();
    NovaPessoa(*dm, "DETALHES");
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("TRANSPORTADOR")->SetAsInteger(1);
    t.FieldByName("CONVENIO")->SetAsInteger(1);
    EXPECT_EQ(dm->dstConvenio.FieldByName("TIPO")->AsInteger(), 1);
    EXPECT_EQ(dm->dstConvenio.FieldByName("SITUACAO_PROMOCIONAL")->AsInteger(), -1);
    dm->dstConvenio.Post();
    // Nothing is typed into these rows: NUM_PARCELAS is numbered on Append. After six rows the
    // seventh proposes 7, and since it is cancelled the save stores six.
    for (int i = 0; i < 6; ++i) {
        dm->dstConvenioTaxa.Append();
        dm->dstConvenioTaxa.Post();
    }
    dm->dstConvenioTaxa.Append();
    EXPECT_EQ(dm->dstConvenioTaxa.FieldByName("NUM_PARCELAS")->AsInteger(), 7);
    EXPECT_EQ(dm->dstConvenioTaxa.FieldByName("TAXA_ADM")->AsFloat(), 0);
    dm->dstConvenioTaxa.Cancel();
    for (const char* cpf : {"52998224725", "11144477735"}) {
        dm->dstMotoristasTransportador.Append();
        dm->dstMotoristasTransportador.FieldByName("CPF")->SetText(cpf);
        // The bare digits serve as the name, so the final query can tell which driver was renamed.
        // The CPF itself is stored with punctuation.
        dm->dstMotoristasTransportador.FieldByName("NOME")->SetAsString(cpf);
        dm->dstMotoristasTransportador.Post();
    }
    EXPECT_EQ(dm->dstMotoristasTransportador.FieldByName("CPF")->AsString(), "111.444.777-35");
    EXPECT_THROW(dm->dstMotoristasTransportador.FieldByName("CPF")->SetText("11144477700"), rtl::Exception);
    // A producer's property with its own address.
    dm->dstClientes.FieldByName("PRODUTOR_RURAL")->SetAsInteger(1);
    dm->dstImovel.FieldByName("NOME_PROPRIEDADE")->SetAsString("SITIO");
    dm->dstEnderecoImovel.FieldByName("LOGRADOURO")->SetAsString("ESTRADA");
    dm->dstEnderecoImovel.FieldByName("CEP")->SetAsString("01.001-000");
    ASSERT_TRUE(dm->Gravar());
    const std::string c = t.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Contar("CONVENIO_TAXA", "CODIGO = " + c), 6);
    EXPECT_EQ(Valor(*bd, "select NOME_PROPRIEDADE from IMOVEL I join CLIENTES C on C.IMOVEL_ID = I.ID where C.CODIGO = " + c),
              "SITIO");
    // Editing one driver changes that driver only.
    dm->Alterar();
    // The search uses the punctuated form, as that is what the field holds.
    ASSERT_TRUE(dm->dstMotoristasTransportador.Locate("CPF", rtl::Variant(std::string("529.982.247-25"))));
    dm->dstMotoristasTransportador.Edit();
    dm->dstMotoristasTransportador.FieldByName("NOME")->SetAsString("RENOMEADO");
    dm->dstMotoristasTransportador.Post();
    // No longer a producer: the property goes.
    dm->dstClientes.FieldByName("PRODUTOR_RURAL")->SetAsInteger(0);
    ASSERT_TRUE(dm->Gravar());
    // Sorted by CPF, the untouched driver 111.444.777-35 comes before 529.982.247-25, which now
    // carries the new name.
    EXPECT_EQ(Valor(*bd, "select list(NOME, ',') from (select NOME from TRANSPORTADORES_MOTORISTAS where CODIGO = " + c +
                             " order by CPF)"),
              "11144477735,RENOMEADO");
    EXPECT_EQ(Contar("IMOVEL", "NOME_PROPRIEDADE = 'SITIO'"), 0);
}

TEST_F(Contatos, AUserWhoMayNotSeeOtherClientsSeesEveryOtherPerson) {
    Usuario.Master = 0;
    Usuario.ConsultarOutrosClientes = 0;
    // The code is set before the module is created and is chosen to be recognisable in the SQL.
    // The null test in the filter lets through people who have no client row, so the restriction
    // touches other users' clients and nobody else.
    Usuario.Codigo = 77;
    auto dm = Modulo();
    const std::string sql = dm->GetSQLPrincipal();
    EXPECT_NE(sql.find("(CL.CODIGO is null or CL.PADFUNCIONARIO = 77)"), std::string::npos);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SALDO")->DisplayFormat.rfind("********", 0), 0u);
    // The same module is asked again: GetSQLPrincipal builds its text from the current user at
    // each call, so a master gets no filter at once.
    Usuario.Master = 1;
    EXPECT_EQ(dm->GetSQLPrincipal().find("PADFUNCIONARIO = 77"), std::string::npos);
}

TEST(ContatosEnderecos, SiteAndConversationAddresses) {
    struct {
        const char* url;
        const char* aberto;
    } sites[] = {{"exemplo.com.br", "http://exemplo.com.br"},
                 {"https://exemplo.com.br/a", "https://exemplo.com.br/a"},
                 {"HTTP://x.y", "HTTP://x.y"},
                 {"file:///etc/passwd", ""},
                 {"javascript:alert(1)", ""},
                 {"x.com; rm -rf /", ""}};
    for (const auto& s : sites) EXPECT_EQ(TDMContatos::EnderecoSite(s.url), s.aberto) << s.url;
    const std::string h = "https://conversa.exemplo/";
    // The punctuation is dropped and the country code 55 is put in front, giving 5511987654321.
    // The next case already has that code and must not receive it twice.
    EXPECT_EQ(TDMContatos::EnderecoConversa(h, "(11) 98765-4321", ""), "https://conversa.exemplo/send?phone=5511987654321");
    EXPECT_EQ(TDMContatos::EnderecoConversa(h, "+55 11 98765-4321", ""), "https://conversa.exemplo/send?phone=5511987654321");
    EXPECT_EQ(TDMContatos::EnderecoConversa(h, "", "1132345678"), "https://conversa.exemplo/send?phone=551132345678");
    EXPECT_EQ(TDMContatos::EnderecoConversa(h, "", ""), "");
    EXPECT_EQ(TDMContatos::EnderecoConversa("file:///x", "11987654321", ""), "");
}

}  // namespace
