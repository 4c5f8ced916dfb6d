/* The product movement report: the quantities each product moved in a
   period, by kind of movement, in the product's own unit. */

set term ^ ;

/* What one product moved between two dates (each included; a date left
   empty, or the empty date 30/12/1899, leaves that end open), by kind of
   movement, from the rows the stock is kept by (schema/ESTOQUE.md):
     COMPRAS         purchase entries CP, CM, CC, EC and BB (in)
     RETDEV          entries RD, returns of a return (in)
     DEVOLUCOES      entries DV, sale returns (in)
     TROCAS          exchanges, the goods given back (in)
     VENDAS          sales V, M and C (out, as a positive quantity)
     ORDSERV         service orders S (out, positive)
     DEVFORN         returns to a supplier, movement 7 (out, positive)
     AJUSTES         adjustments (signed)
     TRANSFERENCIAS  transfers and remittances out, entries ET and RR back in (signed)
     TRANSFORMACOES  production runs, 13 consumed and 14 made (signed)
   in the product's own unit (executed, not selected). */
create or alter procedure SP_MOVPRODUTO (
  PRODUTO varchar(16),
  DATAINI date,
  DATAFIN date)
returns (
  COMPRAS numeric(18,4),
  VENDAS numeric(18,4),
  ORDSERV numeric(18,4),
  DEVFORN numeric(18,4),
  RETDEV numeric(18,4),
  AJUSTES numeric(18,4),
  TROCAS numeric(18,4),
  DEVOLUCOES numeric(18,4),
  TRANSFERENCIAS numeric(18,4),
  TRANSFORMACOES numeric(18,4))
as
  declare variable D1 date;
  declare variable D2 date;
  declare variable FATOR double precision;
  declare variable COM double precision;
  declare variable RET double precision;
  declare variable DEV double precision;
  declare variable ENT double precision;
  declare variable VEN double precision;
  declare variable OS double precision;
  declare variable AJU double precision;
  declare variable SAI double precision;
  declare variable TRO double precision;
  declare variable DFO double precision;
  declare variable TRA double precision;
begin
  D1 = case when DATAINI is null or DATAINI <= date '1899-12-30' then date '0001-01-01' else DATAINI end;
  D2 = case when DATAFIN is null or DATAFIN <= date '1899-12-30' then date '9999-12-31' else DATAFIN end;
  select FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO into :FATOR;
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  /* Each kind read through the row's index by product and date. */
  select sum(case when I.TIPO in ('RD', 'DV', 'ET', 'RR') then 0 else I.ESTOQUE_BASE end),
         sum(case when I.TIPO = 'RD' then I.ESTOQUE_BASE else 0 end),
         sum(case when I.TIPO = 'DV' then I.ESTOQUE_BASE else 0 end),
         sum(case when I.TIPO in ('ET', 'RR') then I.ESTOQUE_BASE else 0 end)
    from ITCOMPRA I where I.PRODUTO = :PRODUTO and I.DATA_ESTOQUE between :D1 and :D2
    into :COM, :RET, :DEV, :ENT;
  select sum(I.ESTOQUE_BASE),
         sum(case when exists(select 1 from VENDAS V where V.NUMERO = I.NUMERO and V.TIPO = 'S')
                  then I.ESTOQUE_BASE else 0 end)
    from ITVENDA I where I.PRODUTO = :PRODUTO and I.DATA_ESTOQUE between :D1 and :D2
    into :VEN, :OS;
  select sum(ESTOQUE_BASE) from ITAJUSTE where PRODUTO = :PRODUTO and DATA_ESTOQUE between :D1 and :D2
    into :AJU;
  select sum(ESTOQUE_BASE) from ITTRANSF where PRODUTO = :PRODUTO and DATA_ESTOQUE between :D1 and :D2
    into :SAI;
  select sum(ESTOQUE_BASE) from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO and DATA_ESTOQUE between :D1 and :D2
    into :TRO;
  select sum(case when TIPO = 7 then ESTOQUE_BASE else 0 end),
         sum(case when TIPO in (13, 14) then ESTOQUE_BASE else 0 end)
    from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO and DATA_ESTOQUE between :D1 and :D2
    into :DFO, :TRA;
  COMPRAS = coalesce(COM, 0) / FATOR;
  RETDEV = coalesce(RET, 0) / FATOR;
  DEVOLUCOES = coalesce(DEV, 0) / FATOR;
  TROCAS = coalesce(TRO, 0) / FATOR;
  ORDSERV = -coalesce(OS, 0) / FATOR;
  VENDAS = -(coalesce(VEN, 0) - coalesce(OS, 0)) / FATOR;
  DEVFORN = -coalesce(DFO, 0) / FATOR;
  AJUSTES = coalesce(AJU, 0) / FATOR;
  TRANSFERENCIAS = (coalesce(SAI, 0) + coalesce(ENT, 0)) / FATOR;
  TRANSFORMACOES = coalesce(TRA, 0) / FATOR;
end^

/* The entries and outputs of one product between two dates on a turnover
   basis: 0 every output against the entries (positive adjustments,
   transfers and production runs are entries, negative ones outputs); 1 the
   sales against the entries net of the other outputs. */
create or alter procedure SP_GIRO_PRODUTO (
  PRODUTO varchar(16),
  DATAINI date,
  DATAFIN date,
  TIPO_CALCULO integer)
returns (ENTRADAS numeric(18,4), SAIDAS numeric(18,4))
as
  declare variable COM numeric(18,4);
  declare variable VEN numeric(18,4);
  declare variable OS numeric(18,4);
  declare variable DFO numeric(18,4);
  declare variable RET numeric(18,4);
  declare variable AJU numeric(18,4);
  declare variable TRO numeric(18,4);
  declare variable DEV numeric(18,4);
  declare variable TRF numeric(18,4);
  declare variable TRA numeric(18,4);
begin
  execute procedure SP_MOVPRODUTO(:PRODUTO, :DATAINI, :DATAFIN)
    returning_values :COM, :VEN, :OS, :DFO, :RET, :AJU, :TRO, :DEV, :TRF, :TRA;
  if (TIPO_CALCULO = 1) then
  begin
    ENTRADAS = COM + RET + AJU + TRO + DEV + TRF + TRA - DFO - OS;
    SAIDAS = VEN;
  end
  else
  begin
    ENTRADAS = COM + RET + maxvalue(AJU, 0) + TRO + DEV + maxvalue(TRF, 0) + maxvalue(TRA, 0);
    SAIDAS = VEN + OS + DFO + abs(minvalue(AJU, 0)) + abs(minvalue(TRF, 0)) + abs(minvalue(TRA, 0));
  end
  suspend;
end^

/* One row per product chosen, with what it moved between the two dates
   (SP_MOVPRODUTO). LISTA_PRODUTOS holds the codes one a line (empty: every
   product); a code matches only a line equal to it. SECAO and FORNECEDOR of
   0 (or null) and an empty collection bound do not filter; INATIVOS and
   SERVICOS 'S' add the inactive products and the services. */
create or alter procedure SP_MOVPRODUTOS (
  DATAINI date,
  DATAFIN date,
  LISTA_PRODUTOS varchar(32000),
  SECAO integer,
  FORNECEDOR integer,
  COLECAOINI varchar(30),
  COLECAOFIN varchar(30),
  INATIVOS char(1),
  SERVICOS char(1))
returns (
  PRODUTO varchar(16),
  DESCRICAO varchar(60),
  COMPRAS numeric(18,4),
  VENDAS numeric(18,4),
  ORDSERV numeric(18,4),
  DEVFORN numeric(18,4),
  RETDEV numeric(18,4),
  AJUSTES numeric(18,4),
  TROCAS numeric(18,4),
  DEVOLUCOES numeric(18,4),
  TRANSFERENCIAS numeric(18,4),
  TRANSFORMACOES numeric(18,4))
as
begin
  if (coalesce(LISTA_PRODUTOS, '') = '') then LISTA_PRODUTOS = null;
  if (coalesce(COLECAOINI, '') = '') then COLECAOINI = null;
  if (coalesce(COLECAOFIN, '') = '') then COLECAOFIN = null;
  SECAO = nullif(SECAO, 0);
  FORNECEDOR = nullif(FORNECEDOR, 0);
  for select P.CODIGO, P.DESCRICAO from PRODUTOS P
      where (:LISTA_PRODUTOS is null
             or exists(select 1 from SP_LISTA_TEXTOS(:LISTA_PRODUTOS) L where L.VALOR = P.CODIGO))
        and (:SECAO is null or P.SECAO = :SECAO)
        and (:FORNECEDOR is null or P.FORNECEDOR_CUSTO = :FORNECEDOR)
        and (:COLECAOINI is null or P.COLECAO >= :COLECAOINI)
        and (:COLECAOFIN is null or P.COLECAO <= :COLECAOFIN)
        and (:INATIVOS = 'S' or P.SITUACAO = 'A')
        and (:SERVICOS = 'S' or P.TIPO is distinct from 9)
      into :PRODUTO, :DESCRICAO do
  begin
    execute procedure SP_MOVPRODUTO(:PRODUTO, :DATAINI, :DATAFIN)
      returning_values :COMPRAS, :VENDAS, :ORDSERV, :DEVFORN, :RETDEV, :AJUSTES, :TROCAS, :DEVOLUCOES,
                       :TRANSFERENCIAS, :TRANSFORMACOES;
    suspend;
  end
end^

set term ; ^
