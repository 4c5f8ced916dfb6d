/*
 * Checks the three lookups against real rows: which codes each one offers with the inactive rows
 * hidden and shown, and what PesquisarCodigo gives when a row is chosen or the window is
 * cancelled. The fixture inserts the rows once, then each test makes its own modules and frees
 * them. The first test goes straight to Localizar, while the second passes through the search
 * window with a scripted answer.
 */
#include "ore/ConsultasQuarv.h"

#include <gtest/gtest.h>

#include "framework/FiltrosTeste.h"
#include "ore/TesteVovozez.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

// Members, clients and products of the business database, one of each case
// the lookups tell apart.
void PrepararPessoas() {
    static bool feito = false;
    if (feito) return;
    // Set before the work, so a failure part-way is not tried again by later tests of the same
    // run.
    feito = true;
    PrepararFaturamento();
    // The order follows the references: city, address, person, then member or client. Each
    // statement updates the row when its key is already there, so a database kept from an earlier
    // run ends with the same values.
    for (const char* sql : {
             "update or insert into CIDADES (CODIGO, CIDADE, UF) values (9701, 'ARIQUEMES', 'RO') matching (CODIGO)",
             "update or insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (9701, 'RUA DA MINA', "
             "'76870-000', 9701) matching (ID)",
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
             "(9711, 'F', 'MARIA INATIVA', 1, 9701) matching (CODIGO)",
             "update or insert into COOPERADOS (CODIGO, MATRICULA) values (9711, '58') matching (CODIGO)",
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
             "(9721, 'J', 'FUNDICAO ESTANHO', 0, 9701) matching (CODIGO)",
             "update or insert into CLIENTES (CODIGO, SITUACAO) values (9721, 'P') matching (CODIGO)",
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
             "(9722, 'J', 'CLIENTE BLOQUEADO', 0, 9701) matching (CODIGO)",
             "update or insert into CLIENTES (CODIGO, SITUACAO) values (9722, 'N') matching (CODIGO)",
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
             "(9723, 'J', 'CLIENTE SEM ENDERECO', 0) matching (CODIGO)",
             "update or insert into CLIENTES (CODIGO, SITUACAO) values (9723, 'P') matching (CODIGO)",
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
             "(9724, 'J', 'CLIENTE INATIVO', 1, 9701) matching (CODIGO)",
             "update or insert into CLIENTES (CODIGO, SITUACAO) values (9724, 'P') matching (CODIGO)",
             "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
             "SITUACAO) values ('CASVELHA', 'CASSITERITA ANTIGA', 1, 'KG', 1, 501, 'I') matching (CODIGO)"})
        Executar(Dados().bdQuarv, sql);
}

class ConsultasQuarv : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        PrepararPessoas();
    }
};

// Each instantiation is a plain function with the same signature, which lets the case table below
// hold the three modules side by side.
template <class DM>
bool Oferecido(const std::string& codigo, bool inativos) {
    auto* dm = ui::New<DM>(nullptr, nullptr, true);
    // Has to come before Localizar, so that the select is built with the flag already decided.
    dm->SetMostrarInativos(inativos);
    const bool achou = dm->Localizar("CODIGO", codigo);
    ui::Free(dm);
    return achou;
}

// The cases isolate one condition at a time: 9724 goes from refused to offered by the flag alone,
// while 9722 and 9723 are asked with the flag on to prove that it does not bring them in.
TEST_F(ConsultasQuarv, CadaRegistroOfereceSoQuemPodeSerEscolhido) {
    struct Caso {
        bool (*oferecido)(const std::string&, bool);
        const char* codigo;
        bool inativos, esperado;
    } casos[] = {
        {Oferecido<TDMCooperados>, "501", false, true},
        {Oferecido<TDMCooperados>, "9711", false, false},   // inactive person: not for weighing
        {Oferecido<TDMCooperados>, "9711", true, true},     // but in the lot listing
        {Oferecido<TDMCliente>, "9721", false, true},
        {Oferecido<TDMCliente>, "9722", true, false},       // situation 'N': never
        {Oferecido<TDMCliente>, "9723", true, false},       // no address: never
        {Oferecido<TDMCliente>, "9724", false, false},
        {Oferecido<TDMCliente>, "9724", true, true},
        {Oferecido<TDMProduto>, "CAS", false, true},
        {Oferecido<TDMProduto>, "CASVELHA", false, false},  // not 'A'
    };
    for (const Caso& c : casos) EXPECT_EQ(c.oferecido(c.codigo, c.inativos), c.esperado) << c.codigo << " " << c.inativos;
}

TEST_F(ConsultasQuarv, PesquisaDevolveOCodigoEscolhido) {
    auto* dm = ui::New<TDMCliente>(nullptr, nullptr, true);
    // The answer is registered before the call because PesquisarCodigo does not return until the
    // window closes.
    dialogs->ExpectModal("FormPesquisar", quarv::teste::EscolherNaPesquisa("CODIGO", "9721", "FUNDICAO", "Nome / Razão Social"));
    EXPECT_EQ(PesquisarCodigo(*dm), "9721");
    // The same module has just been through a successful search, so this also checks that
    // cancelling does not give 9721 again.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    EXPECT_EQ(PesquisarCodigo(*dm), "");
    ui::Free(dm);
}

}  // namespace
