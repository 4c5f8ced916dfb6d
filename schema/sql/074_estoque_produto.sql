/* The stock of one product at a date ('P'), asked for each product by the
   stock reports, reads the product once and sums its movement rows itself;
   the other kinds walk the products of a section or supplier as before. */

set term ^ ;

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
    /* As SP_ESTOQUE_DATA without a serial: services hold no stock. */
    select PCUSTOR, PVISTA, FATOR_UNIDADE, TIPO from PRODUTOS where CODIGO = :PRODUTO
    into :PCUSTOR, :PVISTA, :FATOR, :TIPOPRODUTO;
    if (row_count = 0) then
    begin
      suspend;
      exit;
    end
    E = 0;
    if (TIPOPRODUTO is distinct from 9) then
    begin
      if (coalesce(FATOR, 0) = 0) then FATOR = 1;
      D = coalesce(DATA, date '9999-12-31');
      /* One statement for the six kinds of rows. */
      select coalesce((select sum(ESTOQUE_BASE) from ITVENDA where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITCOMPRA where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITAJUSTE where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITTRANSF where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO
                    and DATA_ESTOQUE <= :D), 0)
        + coalesce((select sum(ESTOQUE_BASE) from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO
                    and DATA_ESTOQUE <= :D), 0)
      from RDB$DATABASE into :S1;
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

set term ; ^
