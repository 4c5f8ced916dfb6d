#include "registers/ConsultaProdutoVenda.h"

#include "registers/NCMVigente.h"

namespace quarv {

// NCM_VALIDO: the NCM rule of NCMVigente.h on the product.
const std::string SQLConsultaProdutoVenda =
    "select PR.CODIGO, PR.DESCRICAO, PR.UNIDADE, SE.DESCRICAO DESCSECAO,\n"
    "  cast(iif(:TABELA = 0, PR.PVISTA, (select PP.VALOR from PRODUTOS_PRECOS PP where PP.PRODUTO = PR.CODIGO "
    "and PP.PRECO = :TABELA)) as numeric(18,4)) VALOR,\n"
    "  cast(PR.NCM as char(8)) NCM, cast((select VALOR from SP_PRECO_MEDIO(PR.CODIGO, current_date)) as numeric(18,4)) PMEDIO,\n"
    "  iif(" + CondicaoNCMValido("PR.NCM", "PR.TIPO = 9") + ", 1, 0) NCM_VALIDO,\n"
    "  cast(PR.FRACIONADO as varchar(1)) FRACIONADO, PR.FATOR_UNIDADE, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO\n"
    "from PRODUTOS PR inner join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
    "where PR.SITUACAO = 'A' and (PR.CODIGO = :CODIGO or PR.CODIGO = :CODIGO_ORIGINAL\n"
    "  or PR.CODIGO_BARRAS = :CODIGO_BARRAS or PR.CODIGO_BARRAS = :CODIGO_BARRAS_ORIGINAL\n"
    "  or PR.DESCRICAO like :DESCRICAO\n"
    "  or exists(select 1 from REFERENCIAS RF where RF.PRODUTO = PR.CODIGO\n"
    "    and (RF.REFERENCIA = :REFERENCIA or RF.REFERENCIA = :REFERENCIA_ORIGINAL)))\n"
    "union\n"
    "select PR.CODIGO, PR.DESCRICAO, PU.UNIDADE, SE.DESCRICAO,\n"
    "  cast(iif(:TABELA = 0, PR.PVISTA, (select PP.VALOR from PRODUTOS_PRECOS PP where PP.PRODUTO = PR.CODIGO "
    "and PP.PRECO = :TABELA)) / coalesce(nullif(PR.FATOR_UNIDADE, 0), 1) * PU.FATOR_UNIDADE as numeric(18,4)),\n"
    "  cast(PR.NCM as char(8)), cast((select VALOR from SP_PRECO_MEDIO(PR.CODIGO, current_date)) / coalesce(nullif(PR.FATOR_UNIDADE, 0), 1) "
    "* PU.FATOR_UNIDADE as numeric(18,4)),\n"
    "  iif(" + CondicaoNCMValido("PR.NCM", "PR.TIPO = 9") + ", 1, 0),\n"
    "  cast(iif(PU.FRACIONADO = 1, 'S', 'N') as varchar(1)), PU.FATOR_UNIDADE, PR.FATOR_UNIDADE\n"
    "from PRODUTOS PR inner join PRODUTOS_UNIDADES PU on (PU.PRODUTO = PR.CODIGO)\n"
    "inner join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
    "where PR.SITUACAO = 'A' and (PU.CODIGO_BARRAS = :CODIGO_BARRAS or PU.CODIGO_BARRAS = :CODIGO_BARRAS_ORIGINAL)\n"
    "  and PU.PERMITIR_VENDA_PDV = 1\n"
    "order by 2, 1";

}  // namespace quarv
