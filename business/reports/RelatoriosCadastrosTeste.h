/*
 * Gives the client report tests a database with known rows and a way to open a window by clicking
 * its menu item. The database is built on first use and shared by the tests of the process, while
 * the menu is made on demand for the running test. A test calls AbrirPeloMenu, which builds the
 * menu if needed, clicks the item and finds the window by its type.
 */
#pragma once
// The fixture of the client, label, chart and client status tests: the
// report tests' own user and store over a database of their own, with a
// city, its addresses and five clients (one of them inactive, one with a
// quote in the name), windows opened from the main menu. Include only from
// *_test.cpp files.
#include "business/reports/RelatoriosCadastros.h"
#include "business/reports/RelatoriosTeste.h"

namespace quarv::teste {

// The static connection doubles as the mark that the rows exist: while it stays connected, later
// calls skip the inserts. Rows changed by one test are therefore seen by the next unless that test
// undoes it.
inline db::TIBDatabase& BaseRelatoriosCadastros() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) {
        CriarBaseTeste(bd, "relatorios-clientes.fdb");
        Executar(bd, {
            "update PARAMETROS set NOMEEMPRESA = 'EMPRESA DO TESTE' where EMPRESA = 1",
            "insert into CIDADES (CODIGO, CIDADE, UF) values (7501, 'ARIQUEMES', 'RO')",
            "insert into CIDADES (CODIGO, CIDADE, UF) values (7502, 'JI-PARANÁ', 'RO')",
            "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
            "(7501, 'RUA DAS FLORES', '120', 'CENTRO', '76870-000', 7501)",
            "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
            "(7502, 'AV. BRASIL', '45', 'JARDIM', '76870-100', 7501)",
            "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
            "(7503, 'RUA SETE', '7', 'CENTRO', '76900-000', 7502)"});
        struct {
            int codigo;
            // These are pasted between quotes in the SQL, so an apostrophe in nome has to be
            // doubled. situacao is the client's one-letter code, stored in CLIENTES.
            const char *nome, *nascimento, *situacao;
            int endereco;
            // Goes to PESSOAS.SITUACAO, where 0 is active. Of these rows, birthdays from "0315" to
            // "0320" match 7501 and 7505 but not 7506, born on 16 March and inactive.
            int inativo;
        } const clientes[] = {{7501, "ANA PAULA", "1980-03-15", "P", 7501, 0},
                              {7502, "BRUNO D''ÁVILA", "1975-12-02", "V", 7502, 0},
                              {7503, "CARLA SOUZA", "1992-02-29", "R", 7503, 0},
                              {7504, "DANIEL ROCHA", "1985-07-10", "P", 7501, 0},
                              {7505, "EDUARDO LIMA", "1970-03-20", "P", 7503, 0},
                              {7506, "FÁBIO INATIVO", "1970-03-16", "I", 7501, 1}};
        // The person goes in before the client that shares its code. The region follows the
        // address: 7503 gives "NORTE", so clients 7503 and 7505 are there and the others in "SUL".
        for (const auto& c : clientes)
            Executar(bd, {rtl::Format("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO, DATA_NASCIMENTO, "
                                      "SITUACAO, TIPO_PESSOA) values (%d, '%s', %d, '%s', %d, 'F')",
                                      {c.codigo, c.nome, c.endereco, c.nascimento, c.inativo}),
                          rtl::Format("insert into CLIENTES (CODIGO, SITUACAO, REGIAO) values (%d, '%s', '%s')",
                                      {c.codigo, c.situacao, c.endereco == 7503 ? "NORTE" : "SUL"})});
        // A person with no CLIENTES row, so client listings that join the two tables leave it out.
        Executar(bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA) values (7590, 'VENDEDOR', 'F')"});
    }
    return bd;
}

class TTesteRelatoriosCadastros : public TTesteSelecoesRelatorio {
protected:
    TTesteRelatoriosCadastros() : TTesteSelecoesRelatorio("relatorios/compras-clientes") {}
    db::TIBDatabase& Banco() override { return BaseRelatoriosCadastros(); }
    void TearDown() override {
        // Only the pointer is dropped here; nothing is freed through it.
        menu_ = nullptr;
        TTesteSelecoesRelatorio::TearDown();
    }
    TMenuPrincipal& Menu() {
        if (!menu_) menu_ = NovoMenuPrincipal([] { RegistrarRelatoriosCadastros(); });
        return *menu_;
    }
    template <class F>
    F* AbrirPeloMenu(const char* item, const char* titulo) {
        // The click runs the real registration, so a wrong item name or window class shows up
        // here. A failed EXPECT does not stop the test, and the result can be null: check it
        // before use.
        Menu().Item(item)->Click();
        F* f = ui::Screen().FindForm<F>();
        EXPECT_NE(f, nullptr) << item;
        if (f) {
            EXPECT_EQ(f->Caption(), titulo);
        }
        return f;
    }

private:
    TMenuPrincipal* menu_ = nullptr;
};

}  // namespace quarv::teste
