#include "registers/ConsultaProdutoVenda.h"

namespace quarv {

// NCM_VALIDO: a code of 8 characters found among the codes in force on the
// shop's day of the NCM table (a service's "00000000" too). With the table not loaded yet (a
// new database) there is nothing to check against: a code of 8 characters
// other than "00000000" passes, a missing or short one still does not.
const char* const SQLConsultaProdutoVenda =
    "select PR.CODIGO, PR.DESCRICAO, PR.UNIDADE, SE.DESCRICAO DESCSECAO,\n"
    "  cast(iif(:TABELA = 0, PR.PVISTA, (select PP.VALOR from PRODUTOS_PRECOS PP where PP.PRODUTO = PR.CODIGO "
    "and PP.PRECO = :TABELA)) as numeric(18,4)) VALOR,\n"
    "  cast(PR.NCM as char(8)) NCM, cast((select VALOR from SP_PRECO_MEDIO(PR.CODIGO, current_date)) as numeric(18,4)) PMEDIO,\n"
    "  iif(char_length(trim(coalesce(PR.NCM, ''))) = 8 and ((PR.TIPO = 9 and PR.NCM = '00000000') or exists(\n"
    "    select 1 from NCM N where N.TIPO = 4 and N.CODIGO = PR.NCM\n"
    "    and (N.VIGENCIA_INICIAL is null or N.VIGENCIA_INICIAL <= DIA_LOJA())\n"
    "    and (N.VIGENCIA_FINAL is null or N.VIGENCIA_FINAL >= DIA_LOJA()))\n"
    "    or (PR.NCM <> '00000000' and not exists(select 1 from NCM N where N.TIPO = 4))), 1, 0) NCM_VALIDO,\n"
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
    "  iif(char_length(trim(coalesce(PR.NCM, ''))) = 8 and ((PR.TIPO = 9 and PR.NCM = '00000000') or exists(\n"
    "    select 1 from NCM N where N.TIPO = 4 and N.CODIGO = PR.NCM\n"
    "    and (N.VIGENCIA_INICIAL is null or N.VIGENCIA_INICIAL <= DIA_LOJA())\n"
    "    and (N.VIGENCIA_FINAL is null or N.VIGENCIA_FINAL >= DIA_LOJA()))\n"
    "    or (PR.NCM <> '00000000' and not exists(select 1 from NCM N where N.TIPO = 4))), 1, 0),\n"
    "  cast(iif(PU.FRACIONADO = 1, 'S', 'N') as varchar(1)), PU.FATOR_UNIDADE, PR.FATOR_UNIDADE\n"
    "from PRODUTOS PR inner join PRODUTOS_UNIDADES PU on (PU.PRODUTO = PR.CODIGO)\n"
    "inner join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
    "where PR.SITUACAO = 'A' and (PU.CODIGO_BARRAS = :CODIGO_BARRAS or PU.CODIGO_BARRAS = :CODIGO_BARRAS_ORIGINAL)\n"
    "  and PU.PERMITIR_VENDA_PDV = 1\n"
    "order by 2, 1";

}  // namespace quarv
