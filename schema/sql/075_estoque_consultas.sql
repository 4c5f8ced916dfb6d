/* The stock and cost look-ups that run for each movement or product start
   from that product's rows and reach the document header by its key only.
   A procedure's plan is fixed when the server first loads it: written as a
   join, the purchase lines and their headers could be read header first
   (every purchase entry for each sale item inserted) when the procedure was
   loaded while the tables were still small, and stay so until the server
   stopped. Written as a look-up by key, the product's rows always lead.
   The stock of one product at a date reads the product in the statement
   that sums its rows. The results are those of steps 072 and 074. */

set term ^ ;

/* Stock at a date (step 074). */
alter procedure SP_ESTOQUEPRO (
  TIPO char(1),
  DATA date,
  PRODUTO varchar(16),
  SECAO integer,
  FORNECEDOR integer,
  TAMANHO varchar(3),
  POSITIVO char(1),
  ZERO char(1),
  NEGATIVO char(1))
returns (ESTOQUE numeric(18,4), ESTCUSTO numeric(18,4), ESTVENDA numeric(18,4))
as
  declare variable CODIGO varchar(16);
  declare variable PCUSTOR numeric(18,4);
  declare variable PVISTA numeric(18,4);
  declare variable E numeric(18,4);
  declare variable FATOR double precision;
  declare variable TIPOPRODUTO integer;
  declare variable D date;
  declare variable S1 double precision;
begin
  ESTOQUE = 0;
  ESTCUSTO = 0;
  ESTVENDA = 0;
  if (TIPO = 'P') then
  begin
    /* One statement reads the product and sums the six kinds of its rows;
       as SP_ESTOQUE_DATA without a serial, services hold no stock. */
    D = coalesce(DATA, date '9999-12-31');
    select P.PCUSTOR, P.PVISTA, P.FATOR_UNIDADE, P.TIPO,
        coalesce((select sum(ESTOQUE_BASE) from ITVENDA where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITCOMPRA where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITAJUSTE where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITTRANSF where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO
                    and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO
                    and DATA_ESTOQUE <= :D), 0)
    from PRODUTOS P where P.CODIGO = :PRODUTO
    into :PCUSTOR, :PVISTA, :FATOR, :TIPOPRODUTO, :S1;
    if (row_count = 0) then
    begin
      suspend;
      exit;
    end
    E = 0;
    if (TIPOPRODUTO is distinct from 9) then
    begin
      if (coalesce(FATOR, 0) = 0) then FATOR = 1;
      E = S1 / FATOR;
    end
    if ((E > 0 and POSITIVO = 'S') or (E = 0 and ZERO = 'S') or (E < 0 and NEGATIVO = 'S')) then
    begin
      ESTOQUE = E;
      ESTCUSTO = cast(E * coalesce(PCUSTOR, 0) as numeric(18,4));
      ESTVENDA = cast(E * coalesce(PVISTA, 0) as numeric(18,4));
    end
    suspend;
    exit;
  end
  /* One branch per kind, each reading the products through an index (the
     supplier or the section): conditions joined by "or" would read every
     product for each call. */
  for select P.CODIGO, P.PCUSTOR, P.PVISTA from PRODUTOS P
      where :TIPO = 'F' and :SECAO is null and P.FORNECEDOR_CUSTO = :FORNECEDOR
      union all
      select P.CODIGO, P.PCUSTOR, P.PVISTA from PRODUTOS P
      where P.SECAO = :SECAO and :SECAO is not null
        and (:TIPO = 'S'
          or (:TIPO = 'F' and P.FORNECEDOR_CUSTO = :FORNECEDOR)
          or (:TIPO = 'T' and (:FORNECEDOR is null or P.FORNECEDOR_CUSTO = :FORNECEDOR)
              and ((:TAMANHO is null and P.TAMANHO is null) or P.TAMANHO = :TAMANHO)))
      into :CODIGO, :PCUSTOR, :PVISTA do
  begin
    execute procedure SP_ESTOQUE_DATA(:CODIGO, :DATA, null) returning_values :E;
    if ((E > 0 and POSITIVO = 'S') or (E = 0 and ZERO = 'S') or (E < 0 and NEGATIVO = 'S')) then
    begin
      ESTOQUE = ESTOQUE + E;
      ESTCUSTO = ESTCUSTO + cast(E * coalesce(PCUSTOR, 0) as numeric(18,4));
      ESTVENDA = ESTVENDA + cast(E * coalesce(PVISTA, 0) as numeric(18,4));
    end
  end
  suspend;
end^


/* Average cost at a date (step 072): the purchase lines of the product
   entered on or before it whose entry is a purchase ("CP", "CM", "CC"). */
alter procedure SP_PRECO_MEDIO (
  PRODUTO varchar(16),
  DATA date)
returns (VALOR numeric(18,4))
as
  declare variable FATOR double precision;
  declare variable CUSTO double precision;
  declare variable QTD double precision;
  declare variable D date;
begin
  D = coalesce(DATA, current_date);
  select FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO into :FATOR;
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  select sum(coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0) + coalesce(I.VALOR_FRETE, 0)
             + coalesce(I.VALOR_SEGURO, 0) + coalesce(I.VALOR_DESPESAS, 0) + coalesce(I.VALOR_OUTROS, 0)
             + coalesce(I.VALOR_ICMS_ST, 0) + coalesce(I.VALOR_IPI, 0) - coalesce(I.VALOR_DESON_ICMS, 0)
             + coalesce(I.VALOR_ICMS_DIFAL, 0)),
         sum(I.ESTOQUE_BASE)
  from ITCOMPRA I
  where I.PRODUTO = :PRODUTO and I.DATA_ESTOQUE <= :D
    and exists(select 1 from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO and C.TIPO in ('CP', 'CM', 'CC'))
  into :CUSTO, :QTD;
  if (coalesce(QTD, 0) > 0) then
    VALOR = CUSTO / (QTD / FATOR);
  else
  begin
    VALOR = null;
    select first 1 PCUSTOR from HISTORICO_CUSTO where PRODUTO = :PRODUTO and cast(DATA_HORA as date) <= :D
    order by DATA_HORA desc, ID desc into :VALOR;
    if (VALOR is null) then
      select PCUSTOR from PRODUTOS where CODIGO = :PRODUTO into :VALOR;
  end
  VALOR = coalesce(VALOR, 0);
  suspend;
end^

/* Stock recalculation (step 072). The exchanges of the product are those
   holding it and those of its sale items (found by the item's key, not by
   reading every exchange); the last purchase date comes from its purchase
   lines. */
alter procedure SP_RECALCULAESTOQUE (PRODUTO varchar(16))
returns (CODIGO varchar(16), DESCRICAO varchar(60), ESTANT numeric(18,4), ESTNOVO numeric(18,4))
as
  declare variable FATOR double precision;
  declare variable SERIE varchar(20);
  declare variable Q double precision;
  declare variable VENDA integer;
  declare variable ITEM_VENDA integer;
begin
  select CODIGO, DESCRICAO, ESTOQUEC, FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO
  into :CODIGO, :DESCRICAO, :ESTANT, :FATOR;
  if (CODIGO is null) then exit;
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  update ITVENDA set ITEM = ITEM where PRODUTO = :PRODUTO;
  update ITCOMPRA set ITEM = ITEM where PRODUTO = :PRODUTO;
  update ITAJUSTE set ITEM = ITEM where PRODUTO = :PRODUTO;
  update ITTRANSF set ITEM = ITEM where PRODUTO = :PRODUTO;
  update ITTROCA set ITEM = ITEM where PRODUTO_ESTOQUE = :PRODUTO;
  for select NUMERO, ITEM from ITVENDA where PRODUTO = :PRODUTO into :VENDA, :ITEM_VENDA do
    update ITTROCA set ITEM = ITEM
    where PEDIDO = :VENDA and ITEM = :ITEM_VENDA and PRODUTO_ESTOQUE is distinct from :PRODUTO;
  update MOVIMENTO_PRODUTO set ID = ID where PRODUTO = :PRODUTO;
  execute procedure SP_ESTOQUE_DATA(:PRODUTO, null, null) returning_values :ESTNOVO;
  update or insert into ESTOQUE_PRODUTO (PRODUTO, ESTOQUE, FATOR, DATAULTVENDA, DATAULTCOMPRA)
  values (:PRODUTO, :ESTNOVO, (select FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO),
    (select max(DATA_ESTOQUE) from ITVENDA where PRODUTO = :PRODUTO and ESTOQUE_BASE <> 0),
    (select max(I.DATA_ESTOQUE) from ITCOMPRA I where I.PRODUTO = :PRODUTO
     and exists(select 1 from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO and C.TIPO in ('CP', 'CM', 'CC'))))
  matching (PRODUTO);
  update SERIACAO set ENTRADAS = 0, SAIDAS = 0 where CODIGO = :PRODUTO;
  for select NUMERO_SERIE, ESTOQUE_BASE from ITVENDA where PRODUTO = :PRODUTO and coalesce(NUMERO_SERIE, '') <> ''
      union all select NUMERO_SERIE, ESTOQUE_BASE from ITCOMPRA where PRODUTO = :PRODUTO and coalesce(NUMERO_SERIE, '') <> ''
      union all select NUMERO_SERIE, ESTOQUE_BASE from ITAJUSTE where PRODUTO = :PRODUTO and coalesce(NUMERO_SERIE, '') <> ''
      union all select NUMERO_SERIE, ESTOQUE_BASE from ITTRANSF where PRODUTO = :PRODUTO and coalesce(NUMERO_SERIE, '') <> ''
      union all select NUMERO_SERIE_ESTOQUE, ESTOQUE_BASE from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO
                and coalesce(NUMERO_SERIE_ESTOQUE, '') <> ''
      union all select NUMERO_SERIE, ESTOQUE_BASE from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO
                and coalesce(NUMERO_SERIE, '') <> ''
      into :SERIE, :Q do
    update SERIACAO set ENTRADAS = ENTRADAS + case when :Q > 0 then :Q / :FATOR else 0 end,
                        SAIDAS = SAIDAS + case when :Q < 0 then -:Q / :FATOR else 0 end
    where CODIGO = :PRODUTO and NUMERO_SERIE = :SERIE;
  update SERIACAO set EM_ESTOQUE = case when ENTRADAS - SAIDAS > 0 then 1 else 0 end
  where CODIGO = :PRODUTO and (ENTRADAS <> 0 or SAIDAS <> 0);
end^

set term ; ^

/* The product is held by an open service order or conditional (step 072):
   its sale items, each sale found by its number. */
alter table PRODUTOS alter EM_OS computed by (
  case when exists(select 1 from ITVENDA I where I.PRODUTO = PRODUTOS.CODIGO
                   and exists(select 1 from VENDAS V where V.NUMERO = I.NUMERO and V.TIPO in ('S', 'C')))
       then 1 else 0 end);
