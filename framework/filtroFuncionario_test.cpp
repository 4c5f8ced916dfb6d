/*
 * Runs the employee and customer filters against a people service defined here, whose module reads
 * PESSOAS and FUNCIONARIOS in the registration database. The fixture inserts one active and one
 * inactive employee, saves the global user and registers the service before a test builds its
 * frames. TearDown undoes these steps in reverse order. The last two tests cover what callers get
 * when the people or the sales service is not registered.
 */
#include "framework/filtroFuncionario.h"

#include <gtest/gtest.h>

#include "common/Usuario.h"
#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/InterfacesPessoas.h"
#include "framework/InterfacesVendas.h"
#include "framework/filtroCliente.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// People of a role as the filters see them (CODIGO, NOME_RAZAOSOCIAL).
class TDMPessoasTeste : public TDMCadastro {
public:
    TDMPessoasTeste(ui::TComponent* dono, db::TIBDatabase* bd, bool interno) : TDMCadastro(dono, bd, interno) {
        db::TField* f = TabelaPrincipal.AddField("CODIGO", db::TFieldType::ftInteger);
        f->Tag = 1;
        f->Origin = "PE.CODIGO";
        TabelaPrincipal.AddField("NOME_RAZAOSOCIAL", db::TFieldType::ftString, 120)->Origin = "PE.NOME_RAZAOSOCIAL";
    }
    std::string GetSQLPrincipal() override {
        // The condition follows the flag at the time of the call: with it off, 900011 (SITUACAO 0)
        // stays and 900012 (SITUACAO 1) drops out.
        return std::string("select PE.CODIGO, PE.NOME_RAZAOSOCIAL from FUNCIONARIOS FU "
                           "join PESSOAS PE on (PE.CODIGO = FU.CODIGO)") +
               (MostrarInativos ? "" : " where PE.SITUACAO = 0");
    }
    bool MostrarInativos = false;
    // These two only record what the customer filter asked for; the query ignores them.
    bool OcultarInativos = false, OcultarBloqueados = false;
};

class TPessoasTeste : public IServicosPessoas {
public:
    TDMCadastro* CriarDMFuncionarios(ui::TComponent* dono, db::TIBDatabase* bd, bool interno) override {
        return criar(dono, bd, interno);
    }
    void SetMostrarInativosFuncionarios(TDMCadastro& dm, bool mostrar) override {
        // The unchecked cast holds because criar makes every module of this service as a
        // TDMPessoasTeste.
        static_cast<TDMPessoasTeste&>(dm).MostrarInativos = mostrar;
    }
    TDMCadastro* CriarDMClientes(ui::TComponent* dono, db::TIBDatabase* bd, bool interno) override {
        return criar(dono, bd, interno);
    }
    void SetOcultarInativos(TDMCadastro& dm, bool o) override { static_cast<TDMPessoasTeste&>(dm).OcultarInativos = o; }
    void SetOcultarBloqueados(TDMCadastro& dm, bool o) override {
        static_cast<TDMPessoasTeste&>(dm).OcultarBloqueados = o;
    }

private:
    TDMCadastro* criar(ui::TComponent* dono, db::TIBDatabase* bd, bool interno) {
        // The employee filter passes a null database, which here means the registration database.
        auto* dm = ui::New<TDMPessoasTeste>(dono, bd ? bd : &BaseCadastro(), interno);
        return dm;
    }
};

class FiltroPessoas : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    void SetUp() override {
        ui::UiTest::SetUp();
        // Both people also need a FUNCIONARIOS row, since the module's query joins the two tables.
        Executar(BaseCadastro(), {"delete from PESSOAS where CODIGO in (900011, 900012)",
                                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900011, 'ANA', 0)",
                                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900012, 'RUI', 1)",
                                  "insert into FUNCIONARIOS (CODIGO) values (900011)",
                                  "insert into FUNCIONARIOS (CODIGO) values (900012)"});
        // The tests overwrite the global user, so a copy is kept for TearDown to put back.
        usuarioAntes = Usuario;
        RegistrarServicosPessoas(&servicos);
        form = ui::New<ui::TForm>(nullptr);
    }
    void TearDown() override {
        // The form goes first, taking the frames it owns while the service that made their modules
        // is still registered.
        ui::Free(form);
        RegistrarServicosPessoas(nullptr);
        Usuario = usuarioAntes;
        Executar(BaseCadastro(), {"delete from FUNCIONARIOS where CODIGO in (900011, 900012)",
                                  "delete from PESSOAS where CODIGO in (900011, 900012)"});
        ui::UiTest::TearDown();
    }
    TPessoasTeste servicos;
    TUsuario usuarioAntes;
    ui::TForm* form = nullptr;
};

TEST_F(FiltroPessoas, FuncionarioRestritoAoProprioUsuario) {
    auto* f = new TFrameFiltroFuncionario(form);
    f->SetParent(form);
    EXPECT_EQ(f->lbCaption->Caption(), "Funcionário:");
    auto& dm = *static_cast<TDMPessoasTeste*>(f->DataModule());
    EXPECT_TRUE(dm.FModoInterno);
    EXPECT_TRUE(dm.MostrarInativos);
    f->SetCodigo(900012);
    EXPECT_EQ(f->Descricao(), "RUI") << "inactive employees are listed";
    f->SetMostrarInativos(false);
    // The code is set again to force a new lookup; changing the flag alone does not refresh the
    // description already shown.
    f->SetCodigo(900012);
    EXPECT_EQ(f->Descricao(), "");

    Usuario.Codigo = 900011;
    Usuario.Master = 0;
    Usuario.ConsultarOutrosVendedores = 0;
    // The second pass starts from a frame that is already locked: code can still set 900012, and
    // Limpar must bring it back to 900011.
    for (int vez = 0; vez < 2; ++vez) {
        f->SetCodigo(900012);
        f->Limpar();
        EXPECT_FALSE(f->Enabled());
        EXPECT_FALSE(f->edCodigo->Enabled());
        EXPECT_EQ(f->GetCodigo(), 900011);
        EXPECT_EQ(f->Descricao(), "ANA");
        EXPECT_EQ(f->edDescricao->Color(), ui::clBtnFace);
    }
    form->Show();
    f->SetFocus();   // cannot take the focus: nothing
    // Each entry opens just one of the three ways to a free choice. The loop closes all three
    // first, so no case passes thanks to the one before it. The unary plus turns the lambdas into
    // plain function pointers, giving the list a single element type.
    for (auto liberar : {+[](TFrameFiltroFuncionario& x) { x.SetLiberado(true); },
                         +[](TFrameFiltroFuncionario&) { Usuario.ConsultarOutrosVendedores = 1; },
                         +[](TFrameFiltroFuncionario&) { Usuario.Master = 1; }}) {
        Usuario.Master = 0;
        Usuario.ConsultarOutrosVendedores = 0;
        f->SetLiberado(false);
        liberar(*f);
        f->Limpar();
        EXPECT_TRUE(f->edCodigo->Enabled());
        EXPECT_EQ(f->GetCodigo(), 0);
        EXPECT_EQ(f->edCodigo->Color(), ui::clWindow);
    }
}

TEST_F(FiltroPessoas, ClienteEscondeInativosMostraNegativados) {
    auto* c = new TFrameFiltroCliente(form);
    auto& dm = *static_cast<TDMPessoasTeste*>(c->DataModule());
    EXPECT_EQ(c->lbCaption->Caption(), "Cliente:");
    EXPECT_TRUE(dm.OcultarInativos);
    EXPECT_FALSE(dm.OcultarBloqueados);
    // The filter speaks of showing and the service of hiding, so the values arrive inverted: show
    // true gives OcultarInativos false, and show false gives OcultarBloqueados true.
    c->SetMostrarInativos(true);
    c->SetMostrarNegativados(false);
    EXPECT_FALSE(dm.OcultarInativos);
    EXPECT_TRUE(dm.OcultarBloqueados);
}

TEST_F(FiltroPessoas, SemCadastroDePessoasNadaEncontra) {
    // This must come before the frames are made, because the employee frame looks for the service
    // only in its constructor.
    RegistrarServicosPessoas(nullptr);
    auto* f = new TFrameFiltroFuncionario(form);
    auto* c = new TFrameFiltroCliente(form);
    EXPECT_EQ(f->DataModule(), nullptr);
    EXPECT_EQ(c->DataModule(), nullptr);
    f->SetCodigo(900011);
    EXPECT_EQ(f->Descricao(), "");
    // There is nothing to compare here; the test passes if the search returns without an
    // exception.
    f->Pesquisar();
    // Asking for a module anyway throws, which is why the employee filter checks
    // ServicosPessoasDisponiveis first.
    EXPECT_THROW(ServicosPessoas().CriarDMClientes(nullptr, nullptr, false), EServicoIndisponivel);
}

TEST_F(FiltroPessoas, VendasIndisponiveis) {
    EXPECT_FALSE(ServicosVendasDisponiveis());
    // A try block instead of EXPECT_THROW, because the message text is checked too; FAIL is
    // reached only when nothing is thrown.
    try {
        ServicosVendas().CriarDMVendas(nullptr, nullptr, false);
        FAIL() << "no exception";
    } catch (const EServicoIndisponivel& e) {
        EXPECT_STREQ(e.what(), "Vendas e serviços: não disponível nesta versão.");
    }
    // Unlike creating a module, these calls have a harmless answer without the sales service: an
    // empty list and no action.
    EXPECT_TRUE(ServicosVendas().ModulosVendasAbertos().empty());
    EXPECT_NO_THROW(ServicosVendas().ReafirmarBloqueiosPedidos());
    EXPECT_EQ(ClasseFormEntregas(), nullptr) << "no main window";
}

}  // namespace
