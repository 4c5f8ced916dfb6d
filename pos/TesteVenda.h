/*
 * Fills a database with a fixed set of registers and drives the sale module over them without
 * showing its windows. The registers go in through two callbacks, one that executes and one that
 * reads, so the same rows can be made on whichever database the caller connects; the overload
 * without arguments sends them to the shared one, a single time. The fixture then clears sales and
 * settings before each test, sets the global Usuario and builds new modules. What the module would
 * ask of a person reaches it through function hooks, answered from the fixture's fields, which
 * also record the questions. A test sets those fields first, then opens the sale, adds items and
 * pays.
 */
#pragma once
// For the sale module's tests and benchmark: the registers a counter sale
// reads (products with barcodes, selling units, quantity discounts,
// promotions, tax rules of the company's state, price tables, terms with
// their instalments, customers of every credit situation, a carrier, card
// and agreement payment methods, bundles and external promotions), made
// once per test program, and a sale module on the test database with its
// windows answered by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/FecharVenda.h"
#include "pos/TestePDV.h"

namespace quarv::pdv::teste {

// The quotes are part of the result, so it is joined into a statement as it is: 9 March 2031 gives
// '2031-03-09'.
inline std::string DataSQL(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }

// One statement on the tests' database; a failure names it.
inline void ExecutarCadastro(const std::string& sql) {
    try {
        ExecutarSQL(sql);
    } catch (const std::exception& e) {
        // The statement is added to the message because the registers are made by long lists,
        // where the database's text alone would not tell which row failed. The new exception is a
        // std::runtime_error whatever the first one was.
        throw std::runtime_error(std::string(e.what()) + " [" + sql + "]");
    }
}

// The registers on a database: executar runs a statement, ler gives the
// first column of a select.
inline void CriarCadastrosVenda(const std::function<void(const std::string&)>& executar,
                                const std::function<std::string(const std::string&)>& ler) {
    // Does for the caller's executar what ExecutarCadastro does for the shared database. It
    // captures by reference, which holds because it is used only inside this function.
    auto executarCadastro = [&](const std::string& sql) {
        try {
            executar(sql);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(e.what()) + " [" + sql + "]");
        }
    };
    // The lowest city code of DF, which the schema's own data must already hold. It is joined
    // unquoted into address 9001, so an empty answer would make that insert fail. The products'
    // tax rules further down are for DF too.
    const std::string df = ler("select first 1 CODIGO from CIDADES where UF = 'DF' order by CODIGO");
    const std::string hoje = DataSQL(rtl::Date());
    // The statements run in this order, and rows that others name come first: a person before its
    // employee or customer row, a group before its members, a term before its instalments. Most
    // are plain inserts, so they expect a database without these codes. Some rows are chosen for
    // their numbers: customer 205 has a balance of -900 beside a limit of 1000, so 100 is left;
    // the shares of term 4 are 50 + 30 + 20 = 100; term 8 announces three instalments but has a
    // row for one.
    const std::vector<std::string> sql = {
        "update PARAMETROS set TIPOCOMI = 'F', FPV_PADRAO = 1, FPP_PADRAO = 5, PDV_CLIENTE_PADRAO = 1, "
        "PDV_PRAZO_PADRAO = 1, BLOQVDPRZ = 'S', BLOQVDPRZDIAS = '5' where EMPRESA = 1",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('notasfiscais.validar_ie_habilitada', 1, '0') "
        "matching (NOME)",
        "insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12)",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('FD', 'FARDO', 6)",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('KG', 'QUILO', 1)",
        "insert into TRIBUTACOES (CODIGO) values (1)",
        "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (3, 'ATACADO', 0)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900, 'FORNECEDOR', 0)",
        // Sellers: 101 the operator, 102 a supervisor, 103 limited to lowering prices by 10 %.
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (101, 'ANA MARIA', 0)",
        "insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER, COMISSAOV, COMISSAOVD, COMISSAOP, "
        "COMISSAOPD, COMISSAOPR) values (101, 'ANA', 'S', 'S', 0, 4, 3, 5, 2, 1)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (102, 'GERENTE BETO', 0)",
        "insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values (102, 'BETO', 'S', 'S', 0)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (103, 'CAIXA CIDA', 0)",
        "insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values (103, 'CIDA', 'S', 'S', 0)",
        "insert into GRUPOS (CODIGO, DESCRICAO, LIMDESCVENDA, ALTERAPED, DIMINUIPRECO, LIMITE) values (1, 'GERENCIA', "
        "10, 1, 0, 0)",
        "insert into GRUPOS (CODIGO, DESCRICAO, LIMDESCVENDA, ALTERAPED, DIMINUIPRECO, LIMITE) values (2, 'CAIXAS', 5, "
        "0, 1, 10)",
        "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (102, 1)",
        "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (103, 2)",
        // Customers: 1 the counter's, 201 regular, 202 inactive, 203 blacklisted, 204 "V", 205 limited,
        // 206 of another state; 301 a carrier; 401 an agreement party.
        "insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9001, 0, 'RUA A', '10', "
        "'CENTRO', '70000-000', " + df + ")",
        "insert into CIDADES (CODIGO, CIDADE, UF, IBGE, PAIS) values (99001, 'SAO PAULO', 'SP', 3550308, 1058)",
        "insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9002, 0, 'RUA B', '20', "
        "'SE', '01000-000', 99001)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, SITUACAO, ENDERECO) values "
        "(1, 'CONSUMIDOR', 'BALCAO', '', 0, 9001)",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (1, 'P', 0)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, SITUACAO, ENDERECO) values "
        "(201, 'MARCOS SOUZA', 'MARQUINHOS', '111.444.777-35', 0, 9001)",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE, CLASSE) values (201, 'P', 0, 1)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, SITUACAO, ENDERECO) values "
        "(202, 'MARIA INATIVA', 'MI', '529.982.247-25', 0, 9001)",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (202, 'I', 0)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (203, 'NEGATIVADO', 0, 9001)",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE, MOTIVO) values (203, 'N', 0, 'CHEQUE SEM FUNDO')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (204, 'VIP', 0, 9001)",
        // Balances brought from before (no movement here makes them).
        "execute procedure SP_SALDO_PESSOA_SOMAR 204, -5000",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (204, 'V', 100)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (205, 'LIMITADO', 0, 9001)",
        "execute procedure SP_SALDO_PESSOA_SOMAR 205, -900",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (205, 'P', 1000)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, ENDERECO) values (206, 'PAULISTA', "
        "'390.533.447-05', 0, 9002)",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (206, 'P', 0)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, ENDERECO) values (207, 'SO PESSOA', "
        "'153.509.460-56', 0, 9002)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (301, 'TRANSPORTES RAPIDO', 0)",
        "insert into TRANSPORTADORES (CODIGO, RNTRC) values (301, '123')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (401, 'CONVENIO SAUDE', 0)",
        "insert into CONVENIO (CODIGO, SITUACAO_PROMOCIONAL) values (401, 1)",
        "insert into CONVENIO_TAXA (CODIGO, NUM_PARCELAS, TAXA_ADM) values (401, 1, 2.5)",
        "update or insert into CLASSESCLI (CODIGO, DESCRICAO, TAXAJUROS, MULTA_ATRASO, CARENCIA) values (1, 'A', 2, 1.5, 3) "
        "matching (CODIGO)",
        // Terms: 1 cash, 2 three equal, 3 down payment + 1, 4 50/30/20, 5 two, 6 agreement, 7 fixed dates,
        // 8 inconsistent instalments, 9 two then three (for two payments).
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (1, 'A VISTA', 'V', 0, 'S')",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, ACRESCIMO) values (2, '30/60/90', 'P', 3, "
        "'S', 5)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 1, 1, 0)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 2, 2, 0)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 3, 3, 0)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, ENTRADA) values (3, 'ENTRADA + 30', 'P', 1, "
        "'S', 'S')",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (3, 1, 1, 0)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (4, '50/30/20', 'P', 3, 'N')",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS, TAXA) values (4, 1, 1, 0, 50)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS, TAXA) values (4, 2, 2, 0, 30)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS, TAXA) values (4, 3, 3, 0, 20)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (5, '30/60', 'P', 2, 'S')",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (5, 1, 1, 0)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (5, 2, 2, 0)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (6, 'CONVENIO', 'C', 1, 'S')",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (6, 1, 1, 0)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, DATAESP) values (7, 'DATAS', 'P', 2, 'S', "
        "'S')",
        "insert into ITPRAZO (CODIGO, PARCELA, DATA) values (7, 1, '2030-05-10')",
        "insert into ITPRAZO (CODIGO, PARCELA, DATA) values (7, 2, '2030-06-20')",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (8, 'ERRADO', 'P', 3, 'S')",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (8, 1, 1)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (9, 'CINCO VEZES', 'P', 5, 'S')",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (9, 1, 1)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (9, 2, 2)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (9, 3, 3)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (9, 4, 4)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (9, 5, 5)",
        // Methods besides the built-in ones: a card paid now (TIPO 0, TEF off) and an agreement method.
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) values (10, "
        "'CARTAO DEBITO BALCAO', 'CDB', 1, 0, 99999, '04')",
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONVENIO, PESSOA, TIPO_NFCE) "
        "values (11, 'CONVENIO SAUDE', 'CNV', 1, 1, 2, 401, '05')",
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_NFCE, PREENCHER_VALOR_PDV) values "
        "(12, 'VALE PRESENTE', 'VPR', 1, 0, '99', 1)",
        // A credit card in instalments: receivables of the term sale.
        "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, TIPO_NFCE) values (13, "
        "'CARTAO CREDITO PARCELADO', 'CCP', 1, 1, 'B', '03')",
    };
    // A failing statement throws out of the function, so nothing after it is made.
    for (const std::string& s : sql) executarCadastro(s);
    // Products: code, description, price, barcode, fractional, commission.
    struct P {
        // The price is text because it goes unquoted into the statement, which keeps 3.3333
        // exactly as written. The commission is no field here: the insert gives 2 to every
        // product.
        const char *codigo, *descricao, *preco, *barras, *fracionado;
    };
    // Several rows exist for the look-up of a typed code. The barcode of DUP is the code of
    // another product, so 7891000000059 fits two of them. The barcode of LONGO, 78910000000112, is
    // also the beginning of the code 78910000000112XY. P3 has a price with four decimals, where
    // rounding shows, and P2 is the one sold in fractions.
    for (const P& p : {P{"P1", "CAFE 500G", "10", "7891000000011", "N"}, P{"P2", "ACUCAR KG", "9.99", "7891000000028", "S"},
                       P{"P3", "ARROZ 5KG", "3.3333", "7891000000035", "N"}, P{"ABC", "BOLACHA", "2.5", "", "N"},
                       P{"SEMTRIB", "SEM REGRA", "5", "", "N"}, P{"P4", "LEITE", "50", "7891000000042", "N"},
                       P{"P5", "PROMO TIPO 1", "10", "", "N"}, P{"78910000000112XY", "CODIGO LONGO", "1", "", "N"},
                       P{"LONGO", "BARRAS LONGO", "1", "78910000000112", "N"},
                       P{"DUP", "DUPLICADO", "1", "7891000000059", "N"}, P{"7891000000059", "OUTRO", "1", "", "N"},
                       P{"P6", "CHA", "10", "", "N"}}) {
        // An empty barcode is stored as null, not as empty text, so products without one do not
        // share a value. Section 1, unit UN and supplier 900 come from the list above, which
        // therefore has to run first.
        executarCadastro(std::string("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                                "FORNECEDOR_CUSTO, PVISTA, CODIGO_BARRAS, FRACIONADO, COMISSAO, SITUACAO) values ('") +
                    p.codigo + "', '" + p.descricao + "', 1, 'UN', 1, 900, " + p.preco + ", " +
                    (*p.barras ? std::string("'") + p.barras + "'" : std::string("null")) + ", '" + p.fracionado +
                    "', 2, 'A')");
        // SEMTRIB is left without a tax rule on purpose, for the case of a product that has none;
        // the others get rule 1 for DF.
        if (std::string(p.codigo) != "SEMTRIB")
            executarCadastro(std::string("insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('") + p.codigo +
                        "', 'DF', 1)");
    }
    // These rows name the products, so they come after them. P1 has a box of 12 that may be sold
    // at the point of sale and a bundle of 6 that may not; the box of P6 has no barcode. P1 has
    // two discount steps, 5 at quantity 10 and 8 at 50, and costs 8 instead of 10 in price table
    // 3. The third promotion of P4 ended in 2001, so its 50 must not count beside the 10 and the
    // 5. The adjustment takes P1, P2 and P3 from 0 to 100 in stock.
    for (const std::string& s : std::vector<std::string>{
             "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS, PERMITIR_VENDA_PDV, "
             "FRACIONADO) values ('P1', 'CX', 12, '17891000000018', 1, 0)",
             "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS, PERMITIR_VENDA_PDV, "
             "FRACIONADO) values ('P1', 'FD', 6, '27891000000015', 0, 0)",
             "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS, PERMITIR_VENDA_PDV) "
             "values ('P6', 'CX', 12, null, 1)",
             "insert into REFERENCIAS (PRODUTO, REFERENCIA) values ('P3', 'REF-ARROZ')",
             "insert into DESCONTOS (PRODUTO, QUANT, PDESCONTO) values ('P1', 10, 5)",
             "insert into DESCONTOS (PRODUTO, QUANT, PDESCONTO) values ('P1', 50, 8)",
             "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('P1', 3, 8)",
             "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('P4', 1, '0', 10)",
             "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('P4', 2, '0', 5)",
             "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_FIM) values ('P4', 3, '0', 50, "
             "'2001-01-01')",
             "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMV, PROMP) values ('P5', 1, '1', 7, 3)",
             // Stock for the cash sale.
             "insert into AJUSTE (NUMERO, DATA) values (1, " + hoje + ")",
             "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) values (1, 1, 'P1', 'UN', 0, 100)",
             "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) values (1, 2, 'P2', 'UN', 0, 100)",
             "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) values (1, 3, 'P3', 'UN', 0, 100)",
         })
        executarCadastro(s);
}

// The registers on the tests' database, once per test program.
inline void CriarCadastrosVenda() {
    // Shared by all the suites of the program, since the database is shared too and the inserts
    // cannot be repeated.
    static bool criados = false;
    if (criados) return;
    // Set before the work: if a statement throws, the next call returns at once instead of running
    // the inserts again over the rows already made.
    criados = true;
    // ValorSQL is overloaded and cannot be passed by its name alone; the lambda picks the form
    // that opens its own connection.
    CriarCadastrosVenda([](const std::string& sql) { ExecutarSQL(sql); },
                        [](const std::string& sql) { return ValorSQL(sql); });
}

// The payment window answered as its operator does: one payment of the
// method and amount typed in its row and confirmed, then OK.
inline void PagarNaJanela(TDMVenda& venda, TFFecharVenda& janela, int forma, rtl::Currency valor) {
    // The row is written through the module's dataset, not through the window's controls; the
    // window is used for confirming and closing.
    db::TDataSet& p = venda.cdsPagamento;
    // A payment row may already be open for typing, and it is then used; a new one is asked for
    // only when there is none, so that a single payment results.
    if (!db::InEditModes(p.State())) venda.NovoPagamento();
    p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
    p.FieldByName("VALOR")->SetAsCurrency(valor);
    janela.Confirmar();
    // Confirmar may already have closed the window with mrOk, for instance when the amount covers
    // the sale; OK is then not called a second time.
    if (janela.ModalResult() != ui::mrOk) janela.OK();
}

// The message of what f raises, empty when it raises nothing.
inline std::string Erro(const std::function<void()>& f) {
    // Only rtl::Exception is turned into text. Another kind of exception passes through and fails
    // the test, so an unexpected error is not taken for the message under test.
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return "";
}

// The test's answers to the module's windows, and what it asked.
class VendaTeste : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture; from the second suite on, the flag in
    // CriarCadastrosVenda makes the call return at once.
    static void SetUpTestSuite() {
        (void)Ambiente();
        CriarCadastrosVenda();
    }
    // The order matters: the database is cleaned first, then the global user is set and the
    // parameters are released, and only then are the modules built and given their hooks.
    void SetUp() override {
        (void)Ambiente();
        // Receivables are deleted before the sales they come from. Settings go by prefix, so those
        // made with the environment and the registers, such as impostos.origem_tributos, stay for
        // the next test.
        for (const char* s : {"delete from RECEBER", "delete from VENDAS", "delete from LOG_TABELAS",
                              "delete from CONFIGURACAO where NOME starting with 'vendas.' or NOME starting with "
                              "'pdv.' or NOME starting with 'pacotes.'",
                              "delete from PACOTES"})
            ExecutarSQL(s);
        // The terminal's PIX charges go with the sales they belonged to.
        ExecutarSQLEm(Ambiente().dados + "PDVQUARV.FDB", "delete from PIX_COBRANCA");
        // Usuario is global and outlives the test, so it is cleared before being filled. Code 101
        // is an employee of the registers; Master is 1 here although its row there has 0, so a
        // test of restricted rights must change it.
        LimparUsuario(Usuario);
        Usuario.Codigo = 101;
        Usuario.Nome = "ANA MARIA";
        Usuario.Master = 1;
        // Also global: a supervisor left by an earlier test would carry over into this one.
        CodSupervisorVenda = 0;
        LiberarParametros();   // read again from the database of this test
        dados = std::make_unique<TDMDados>();
        venda = std::make_unique<TDMVenda>(*dados);
        // Takes the answers in order. With Autorizadores holding 102 and 103, the first request
        // gets 102 and the second 103; a third adds a failure and gets 0. The reason is recorded
        // before that, so Motivos holds unanswered requests too.
        venda->SolicitarAutorizacao = [this](const std::string& motivo) {
            Motivos.push_back(motivo);
            if (Autorizadores.empty()) {
                ADD_FAILURE() << "autorização inesperada: " << motivo;
                return 0;
            }
            const int c = Autorizadores.front();
            Autorizadores.erase(Autorizadores.begin());
            return c;
        };
        // Stands for the search window. The title and the number of rows are recorded even when
        // the search is then cancelled, which a negative EscolhaPesquisa means.
        venda->Pesquisar = [this](const std::string& titulo, db::TDataSet& d) {
            Pesquisas.push_back(titulo);
            LinhasPesquisa = d.RecordCount();
            if (EscolhaPesquisa < 0) return false;
            // EscolhaPesquisa counts from 0 and record numbers from 1, so 0 chooses the first row
            // and 2 the third. The choice is handed back as the dataset's current record.
            d.SetRecNo(EscolhaPesquisa + 1);
            return true;
        };
        // Without a TelaPagamentoOK the answer is false, as if the operator had left the window.
        // The test for an empty function is needed because calling one throws.
        venda->MostrarTelaPagamento = [this](bool desconto) {
            PermitiuDesconto = desconto;
            return TelaPagamentoOK ? TelaPagamentoOK() : false;
        };
        // Records the time asked for and returns at once, so tests do not wait.
        venda->Pausar = [this](int ms) { Pausas.push_back(ms); };
        // Read at each call, so a test may change Modo after SetUp.
        venda->ModoImpressaoCupom = [this] { return Modo; };
    }
    // The sale module goes before the data module it was built on. Authorizations still in the
    // queue mean that the module did not ask for something the test expected, and that fails the
    // test.
    void TearDown() override {
        venda.reset();
        dados.reset();
        LimparUsuario(Usuario);
        EXPECT_TRUE(Autorizadores.empty()) << "autorizações não pedidas";
    }
    // Opens a sale (seller 101) and enters items as the screen does.
    void Abrir() { ASSERT_TRUE(venda->AbrirVenda(101)); }
    // Writes the row straight into the dataset, without the product look-up of the sale screen, so
    // price and unit are what the test says and not what the registers hold. The factor is 1
    // whatever unidade is: a test that needs a box of 12 has to set it itself.
    void Item(const std::string& produto, double quant, rtl::Currency preco, const std::string& unidade = "UN") {
        db::TDataSet& i = venda->cdsItemVenda;
        i.Append();
        i.FieldByName("PRODUTO")->SetAsString(produto);
        i.FieldByName("QUANT")->SetAsFloat(quant);
        i.FieldByName("UNIDADE")->SetAsString(unidade);
        i.FieldByName("FATOR_UNIDADE")->SetAsFloat(1);
        // The four price fields start equal, so the item begins with no difference between the
        // price charged and the normal one.
        for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"})
            i.FieldByName(c)->SetAsCurrency(preco);
        i.Post();
    }
    // A discount typed on the current item.
    void DescontoNoItem(rtl::Currency valor) {
        // Works on the record the dataset stands on, which after Item is the one just added.
        venda->cdsItemVenda.Edit();
        I("VDESCONTO").SetAsCurrency(valor);
        venda->cdsItemVenda.Post();
    }
    // Pays through the module alone, without a window: opens a payment row, fills it and confirms
    // it.
    void Pagamento(int forma, rtl::Currency valor, int parcelas = 0) {
        venda->NovoPagamento();
        db::TDataSet& p = venda->cdsPagamento;
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
        p.FieldByName("VALOR")->SetAsCurrency(valor);
        // With 0 the field is not touched and keeps what NovoPagamento and the choice of method
        // left in it.
        if (parcelas > 0) p.FieldByName("NUM_PARCELAS")->SetAsInteger(parcelas);
        venda->ConfirmarPagamento();
    }
    db::TField& V(const char* c) { return *venda->cdsVenda.FieldByName(c); }
    db::TField& I(const char* c) { return *venda->cdsItemVenda.FieldByName(c); }
    // The terminal's log of today.
    std::string Log() {
        // Opened again at each call, so it sees what was written since the last one. A log that
        // does not exist yet reads as empty text.
        std::ifstream in(dados->CaminhoArquivoLog(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether the log holds the text (the file is in UTF-8).
    bool LogContem(const std::string& texto) {
        // Compares bytes, so accented text in a test must be in UTF-8 as well, and upper and lower
        // case differ.
        return Log().find(texto) != std::string::npos;
    }
    // Shortens the amounts in tests, as in Item("P2", 1, C(9.99)).
    static rtl::Currency C(double v) { return rtl::Currency::FromDouble(v); }

    // Declared before venda, so that even without TearDown the members' reverse destruction would
    // end the sale module first.
    std::unique_ptr<TDMDados> dados;
    std::unique_ptr<TDMVenda> venda;
    // Filled by the test with the employee codes that will authorize, in the order of the
    // requests; each one is used once.
    std::vector<int> Autorizadores;
    // What the module asked, in order: the reasons for authorization and the titles of the
    // searches.
    std::vector<std::string> Motivos, Pesquisas;
    std::vector<int> Pausas;
    // By default a search takes its first row; a negative value cancels it.
    int EscolhaPesquisa = 0;
    // The rows offered by the last search only; each search overwrites it.
    int LinhasPesquisa = 0;
    // Whether the last call for the payment window allowed a discount.
    bool PermitiuDesconto = false;
    // Stands in for the payment window: it can enter payments in venda, and its result tells
    // whether the window was accepted.
    std::function<bool()> TelaPagamentoOK;
    TModoCupomVenda Modo = TModoCupomVenda::NFCe;
};

}  // namespace quarv::pdv::teste
