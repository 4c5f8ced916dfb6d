#pragma once
// The products and movements the product movement and turnover tests read.
#include <string>
#include <vector>

#include "framework/VariantesTeste.h"

namespace quarv::teste {

// Section 58, period 05/03/2026 to 31/03/2026:
// - MP-1 PARAFUSO (size P, collection VERAO, supplier 7001): 100 counted on
//   01/03 and 5 sold on 02/03 (opening 95); in the period purchases 10, a
//   returned return 2, a sale return 1, a transfer in 3 and a remittance
//   back 1, sales 4 and a conditional 1, a service order 1, an adjustment
//   of -1, a transfer out 2, an exchange giving back 2, a production run
//   consuming 6 and making 2, a return to the supplier of 8; a purchase
//   order and a quotation move nothing. Closing 93 = current stock.
// - MP-2 ARRUELA (size G, collection INVERNO, supplier 7002): 20 counted
//   before, 5 bought in the period, 3 sold after it: closing 25, current 22.
// - MP-3 PORCA (size G, no collection, supplier 7001): never moved.
// - MP-4 PREGO, inactive, 7 counted in the period; MP-9 MONTAGEM, a service.
inline void MovimentosDoTeste(db::TIBDatabase& bd) {
    static bool feitos = false;
    if (feitos) return;
    feitos = true;
    auto produto = [](const char* codigo, const char* descricao, const char* extra) {
        return std::string("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "TAMANHO, COLECAO, TIPO, SITUACAO) values ('") +
               codigo + "', '" + descricao + "', 58, 'UN', 1, " + extra + ")";
    };
    auto compra = [](int n, const char* tipo, const char* data, const char* prod, int quant) {
        return std::vector<std::string>{
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (" + std::to_string(n) + ", '" +
                tipo + "', 7001, '" + data + "')",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) values (" +
                std::to_string(n) + ", 1, '" + prod + "', " + std::to_string(quant) + ", 'UN', 1, 0)"};
    };
    auto venda = [](int n, const char* tipo, const char* data, const char* prod, int quant) {
        return std::vector<std::string>{
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, " + std::to_string(n) + ", '" +
                tipo + "', '" + data + "', 1, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (" +
                std::to_string(n) + ", 1, '" + prod + "', " + std::to_string(quant) + ", 'UN', 1)"};
    };
    auto ajuste = [](int n, const char* data, const char* prod, int atual, int real) {
        return std::vector<std::string>{
            "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (" + std::to_string(n) + ", '" + data + "', '" +
                data + "')",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) values (" +
                std::to_string(n) + ", 1, '" + prod + "', 'UN', 1, " + std::to_string(atual) + ", " +
                std::to_string(real) + ")"};
    };
    std::vector<std::string> sql = {
        "insert into SECOES (CODIGO, DESCRICAO) values (58, 'MOVIMENTO')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7002, 'FORNECEDOR DOIS', 0)",
        "insert into FORNECEDORES (CODIGO) values (7002)",
        produto("MP-1", "PARAFUSO", "7001, 'P', 'VERAO', 0, 'A'"),
        produto("MP-2", "ARRUELA", "7002, 'G', 'INVERNO', 0, 'A'"),
        produto("MP-3", "PORCA", "7001, 'G', null, 0, 'A'"),
        produto("MP-4", "PREGO", "7001, 'G', null, 0, 'I'"),
        produto("MP-9", "MONTAGEM", "7001, null, null, 9, 'A'")};
    auto mais = [&](std::vector<std::string> v) { sql.insert(sql.end(), v.begin(), v.end()); };
    mais(ajuste(-5801, "2026-03-01", "MP-1", 0, 100));
    mais(venda(-5801, "V", "2026-03-02", "MP-1", 5));
    mais(compra(-5801, "CP", "2026-03-10", "MP-1", 10));
    mais(compra(-5802, "RD", "2026-03-10", "MP-1", 2));
    mais(compra(-5803, "DV", "2026-03-10", "MP-1", 1));
    mais(compra(-5804, "ET", "2026-03-10", "MP-1", 3));
    mais(compra(-5805, "RR", "2026-03-10", "MP-1", 1));
    mais(compra(-5806, "PC", "2026-03-10", "MP-1", 50));
    mais(venda(-5802, "V", "2026-03-11", "MP-1", 4));
    mais(venda(-5803, "C", "2026-03-11", "MP-1", 1));
    mais(venda(-5804, "S", "2026-03-11", "MP-1", 1));
    mais(venda(-5805, "O", "2026-03-11", "MP-1", 9));
    mais(ajuste(-5802, "2026-03-12", "MP-1", 10, 9));
    mais({"insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA) values (-5801, 'S', '2026-03-13')",
          "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (-5801, 1, 'MP-1', 2, "
          "'UN', 1)",
          "insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, VALORTOTAL, TOTALCOMISSAO) values "
          "(-5801, '2026-03-14', 1, 1, 'P', 0, 0)",
          "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (-5801, -5801, 1, 2, "
          "'UN', 1)",
          "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL) values (-5801, '2026-03-15', '2026-03-16')",
          "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values "
          "(-5801, 13, 'MP-1', 6, 'UN', 1)",
          "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values "
          "(-5802, 14, 'MP-1', 2, 'UN', 1)",
          "insert into TRANSFORMACAO_SAIDA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID, DATA) values (-5801, 1, -5801, "
          "'2026-03-15')",
          "insert into TRANSFORMACAO_ENTRADA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID) values (-5801, 1, -5802)",
          "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values "
          "(-5803, 7, 'MP-1', 8, 'UN', 1)",
          "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO) values (-5801, -5801, '2026-03-17', 7)",
          "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (-5801, -5803, 1)"});
    mais(ajuste(-5803, "2026-03-01", "MP-2", 0, 20));
    mais(compra(-5807, "CP", "2026-03-12", "MP-2", 5));
    mais(venda(-5806, "V", "2026-04-02", "MP-2", 3));
    mais(ajuste(-5804, "2026-03-20", "MP-4", 0, 7));
    mais(venda(-5807, "V", "2026-03-20", "MP-9", 2));
    Executar(bd, sql);
}

}  // namespace quarv::teste
