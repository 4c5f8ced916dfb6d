/*
 * Builds the rows a note test needs through SQL text passed to Executar. PrepararCadastrosNotas
 * writes the registers under fixed codes, and VendaTeste then writes one sale that names those
 * codes, so the registers must be in place before the first sale. Nothing is kept in memory
 * between the two; the database and the shared codes are the only link. The registers are written
 * so that a second run overwrites the same rows, and a sale is deleted by its number before it is
 * inserted again.
 */
#pragma once
// For the tests of the note generation: a company in São Paulo, products
// with rules per state (an ordinary one, one under ST bought in boxes and
// sold with a taxable unit), an in-state contributor and an out-of-state
// non-contributor, and sales of them. Include only from *_test.cpp files.
#include <string>
#include <vector>

#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"

namespace quarv::teste {

// Can run repeatedly on one database: "update or insert ... matching" finds a row by its key and
// rewrites only the columns listed, so other columns of an existing row keep their values. Two
// things must already exist. The PARAMETROS row of EMPRESA 1 leads to the company address, and
// without it the first update changes nothing. The CIDADES rows with the two IBGE codes must be
// there too, since a subselect that finds none leaves CIDADE null.
inline void PrepararCadastrosNotas(db::TIBDatabase& bd) {
    // The order goes from the rows that are referred to towards those that refer to them: section,
    // units and supplier before the products, rules before PRODUTOS_TRIBUTACOES, addresses before
    // the people living there. NF1 has a rule for SP and one for MG, while NF2 gets one for SP
    // only. For NF1 the box has factor 12 and UN is marked as taxable, so 2 CX stand for 24 UN.
    // The contributor's phone holds 20 digits, two numbers of 10 run together, which is the form
    // FormatarTelefoneDestinatario tests for.
    Executar(bd, {
        "update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308), "
        "LOGRADOURO = 'RUA DA EMPRESA', NUMERO = '100', BAIRRO = 'CENTRO', CEP = '01001-000' "
        "where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
        "update or insert into SECOES (CODIGO, DESCRICAO) values (901, 'NOTAS') matching (CODIGO)",
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) matching (UNIDADE)",
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12) matching (UNIDADE)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9901, 'FORNECEDOR', 0) matching (CODIGO)",
        "update or insert into FORNECEDORES (CODIGO) values (9901) matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9902, 'ANA VENDEDORA', 0) matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO, MASTER) values (9902, 0) matching (CODIGO)",
        "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (9901, 'A VISTA', 'V') matching (CODIGO)",
        // Rules: SP 18 %, SP under ST, MG interstate 12 % with its FCP of 2 %.
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, FCP) values "
        "(9101, '1', '0', '00', 18, 0) matching (CODIGO)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
        "(9102, '1', '0', '60', 0) matching (CODIGO)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, FCP) values "
        "(9103, '1', '0', '00', 12, 2) matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, PIS_CST, "
        "COFINS_CST, CODIGO_BARRAS) values ('NF1', 'ARROZ TIPO 1', 901, 'UN', 9901, 0, '10063021', '01', '01', "
        "'7891000315491') matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, PIS_CST, "
        "COFINS_CST, CODIGO_BARRAS) values ('NF2', 'CERVEJA', 901, 'UN', 9901, 0, '22030000', '04', '04', 'AB') "
        "matching (CODIGO)",
        "update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS, TRIBUTAVEL_NACIONAL) "
        "values ('NF1', 'CX', 12, '7891000315507', 0) matching (PRODUTO, UNIDADE)",
        "update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS, TRIBUTAVEL_NACIONAL) "
        "values ('NF1', 'UN', 1, '7891000315491', 1) matching (PRODUTO, UNIDADE)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF1', 'SP', 9101) "
        "matching (PRODUTO, UF)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, ALIQ_INTERNA, REDUCAO_BC_INTERNA) "
        "values ('NF1', 'MG', 9103, 18, 0) matching (PRODUTO, UF)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF2', 'SP', 9102) "
        "matching (PRODUTO, UF)",
        // The in-state contributor and the out-of-state consumer.
        "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9201, 'AV. PAULISTA', "
        "'1000', 'BELA VISTA', '01310-100', (select first 1 CODIGO from CIDADES where IBGE = 3550308)) matching (ID)",
        "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9202, 'RUA DA BAHIA', "
        "'50', 'CENTRO', '30160-010', (select first 1 CODIGO from CIDADES where IBGE = 3106200)) matching (ID)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, TIPO_PESSOA, CPF_CNPJ, RG_IE, "
        "TIPO_IE, SITUACAO, ENDERECO, TELEFONE) values (9201, 'MERCADO BOM LTDA', 'MERCADO BOM', 'J', "
        "'11.444.777/0001-61', '110042490114', '1', 0, 9201, '11333344441133335555') matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, TIPO_IE, SITUACAO, ENDERECO) "
        "values (9202, 'JOAO DA SILVA', 'F', '529.982.247-25', '9', 0, 9202) matching (CODIGO)",
        "update or insert into CLIENTES (CODIGO) values (9201) matching (CODIGO)",
        "update or insert into CLIENTES (CODIGO) values (9202) matching (CODIGO)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('impostos.pis', 3, '1,65', '0') "
        "matching (NOME)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('impostos.cofins', 3, '7,6', '0') "
        "matching (NOME)",
    });
}

// A cash sale of the client with its items (product, unit, factor,
// quantity, unit value).
struct TItemVendaTeste {
    // Pasted between quotes into the SQL, so it must be neither null nor contain an apostrophe.
    // The same goes for Unidade.
    const char* Produto;
    const char* Unidade;
    // Stored as FATOR_UNIDADE only; it does not enter the item's total. For NF1 the registers give
    // 12 for CX and 1 for UN.
    int Fator;
    int Quantidade;
    // Pasted unquoted into the SQL as a number, so it needs a decimal point and no thousands
    // separator, as in "10.50". A comma would be read as one more value in the list.
    const char* ValorUnitario;
};
// The client's code also serves as the ENDERECO of the sale. That works for 9201 and 9202, whose
// addresses were given the same numbers; a new client needs an address with an ID equal to its
// code. Seller 9902 and term 9901 come from PrepararCadastrosNotas.
inline void VendaTeste(db::TIBDatabase& bd, int numero, int cliente, const std::vector<TItemVendaTeste>& itens) {
    // The delete comes first so that a test can reuse a number. The sale starts with a subtotal of
    // 0, as its items are not there yet.
    std::vector<std::string> sql = {
        "delete from VENDAS where NUMERO = " + std::to_string(numero),
        "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, ENDERECO, PRAZO, SUBTOTAL, VDESCONTO) values (" +
            std::to_string(numero) + ", 'V', current_date, " + std::to_string(cliente) + ", 9902, " +
            std::to_string(cliente) + ", 9901, 0, 0)"};
    // Incremented before use, so items are numbered from 1 in the order of the vector.
    int item = 0;
    // The database works out VALORTOTAL from the pasted expression: a value of "10.50" and a
    // quantity of 3 become 10.50 * 3 = 31.50.
    for (const TItemVendaTeste& i : itens)
        sql.push_back("insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                      "values (" + std::to_string(numero) + ", " + std::to_string(++item) + ", '" + i.Produto + "', " +
                      std::to_string(i.Quantidade) + ", '" + i.Unidade + "', " + std::to_string(i.Fator) + ", " +
                      i.ValorUnitario + ", " + i.ValorUnitario + " * " + std::to_string(i.Quantidade) + ")");
    // Has to follow the item inserts, since it sums their rows. With no items the sum is null, not
    // 0.
    sql.push_back("update VENDAS set SUBTOTAL = (select sum(VALORTOTAL) from ITVENDA where NUMERO = " +
                  std::to_string(numero) + ") where NUMERO = " + std::to_string(numero));
    // Paid in cash, in full.
    sql.push_back("insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, FORMA_PAGAMENTO, CONTA) select NUMERO, "
                  "1, 'VV', TOTALGERAL, (select min(CODIGO) from FORMA_PAGAMENTO), (select min(CODIGO) from CONTAS) "
                  "from VENDAS where NUMERO = " + std::to_string(numero));
    // The payment stands last because it reads TOTALGERAL back from the sale, a column no
    // statement here sets, after the subtotal has been updated.
    Executar(bd, sql);
}

}  // namespace quarv::teste
