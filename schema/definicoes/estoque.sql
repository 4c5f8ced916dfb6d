/* The triggers and procedures that keep stock, costs and histories from
   the stored movements (schema/ESTOQUE.md): each written once, as it is
   now. The schema tool runs this file, after the numbered steps, on every
   database where it has not run as it reads now, so a database made long
   ago and a new one hold the same definitions.

   Every moving document row carries the effect it has on stock, in the
   product's base measure (quantity x the row's unit factor), in
   ESTOQUE_BASE, and the date it has that effect on, in DATA_ESTOQUE; its
   before triggers work them out from the row and its header, its after
   triggers move the stock by the difference (SP_MOVER_ESTOQUE). The stock at
   a date sums ESTOQUE_BASE of the rows dated on or before it and divides by
   the product's unit factor. */

set term ^ ;

/* Moves the stock of a product (and of its serial) by a movement's effect
   in base measure: SINAL 1 applies it, -1 takes it back. Entries (a positive
   effect) count in ENTRADAS of the serial, exits in SAIDAS. The last sale
   and purchase dates move forward only. In a save that keeps its stock
   moves for its end (SP_ADIAR_ESTOQUE) the move is kept, and made when the
   save applies them (SP_APLICAR_ESTOQUE_ADIADO) or commits. */
create or alter procedure SP_MOVER_ESTOQUE (
  PRODUTO varchar(16),
  NUMERO_SERIE varchar(20),
  QTD_BASE double precision,
  SINAL smallint,
  ULTIMA_VENDA date,
  ULTIMA_COMPRA date)
as
  declare variable FATOR double precision;
  declare variable QTD numeric(18,4);
  declare variable ENT numeric(18,4);
  declare variable SAI numeric(18,4);
  declare variable MOVIDAS integer;
  declare variable TENTATIVA integer = 0;
  declare variable ESPERA integer;
  declare variable INICIO timestamp;
begin
  if (PRODUTO is null or (coalesce(QTD_BASE, 0) = 0 and ULTIMA_VENDA is null and ULTIMA_COMPRA is null)) then exit;
  if (rdb$get_context('USER_TRANSACTION', 'ESTOQUE_ADIADO') = '1') then
  begin
    insert into ESTOQUE_ADIADO (PRODUTO, NUMERO_SERIE, QTD_BASE, SINAL, ULTIMA_VENDA, ULTIMA_COMPRA)
    values (:PRODUTO, :NUMERO_SERIE, :QTD_BASE, :SINAL, :ULTIMA_VENDA, :ULTIMA_COMPRA);
    exit;
  end
  /* One statement on the narrow row: the effect in the product's unit by
     the factor kept there. Every station selling the product writes this
     row, so a save often waits here for another's commit; on this engine a
     read-committed statement whose row was committed by another while it
     waited fails with an update conflict even though the row is free now.
     The statement is then run again at once on the committed balance (its
     block's savepoint undid nothing but the failed try), as long as the
     transaction's own wait lasts: the other station's effect is kept and
     ours added to it, and the save goes on instead of undoing all it wrote.
     A row held longer than the wait, a snapshot transaction (which would
     meet the same version again) or one that does not wait raise as before. */
  ESPERA = cast(rdb$get_context('SYSTEM', 'LOCK_TIMEOUT') as integer);
  INICIO = cast('NOW' as timestamp);
  while (1 = 1) do
  begin
    TENTATIVA = TENTATIVA + 1;
    begin
      update ESTOQUE_PRODUTO set
        ESTOQUE = ESTOQUE + cast(coalesce(:QTD_BASE, 0) * :SINAL / iif(coalesce(FATOR, 0) = 0, 1, FATOR) as numeric(18,4)),
        DATAULTVENDA = case when :ULTIMA_VENDA is not null and (DATAULTVENDA is null or DATAULTVENDA < :ULTIMA_VENDA)
                            then :ULTIMA_VENDA else DATAULTVENDA end,
        DATAULTCOMPRA = case when :ULTIMA_COMPRA is not null and (DATAULTCOMPRA is null or DATAULTCOMPRA < :ULTIMA_COMPRA)
                             then :ULTIMA_COMPRA else DATAULTCOMPRA end
      where PRODUTO = :PRODUTO
      returning FATOR into :FATOR;
      MOVIDAS = row_count;
      leave;
      when gdscode deadlock do
      begin
        if (ESPERA = 0 or TENTATIVA >= 100
            or rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') is distinct from 'READ COMMITTED'
            or (ESPERA > 0 and datediff(millisecond from INICIO to cast('NOW' as timestamp)) >= ESPERA * 1000)) then
          exception;
      end
    end
  end
  if (MOVIDAS = 0) then
  begin
    select FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO into :FATOR;
    if (row_count = 0) then exit;
    if (coalesce(FATOR, 0) = 0) then FATOR = 1;
    insert into ESTOQUE_PRODUTO (PRODUTO, ESTOQUE, FATOR, DATAULTVENDA, DATAULTCOMPRA)
    values (:PRODUTO, cast(coalesce(:QTD_BASE, 0) * :SINAL / :FATOR as numeric(18,4)), :FATOR, :ULTIMA_VENDA,
            :ULTIMA_COMPRA);
  end
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  QTD = coalesce(QTD_BASE, 0) * SINAL / FATOR;
  if (trim(coalesce(NUMERO_SERIE, '')) <> '' and QTD <> 0) then
  begin
    if (QTD_BASE > 0) then
    begin
      ENT = QTD; SAI = 0;
    end
    else
    begin
      ENT = 0; SAI = -QTD;
    end
    update SERIACAO set
      ENTRADAS = coalesce(ENTRADAS, 0) + :ENT,
      SAIDAS = coalesce(SAIDAS, 0) + :SAI,
      EM_ESTOQUE = case when coalesce(ENTRADAS, 0) + :ENT - coalesce(SAIDAS, 0) - :SAI > 0 then 1 else 0 end
    where CODIGO = :PRODUTO and NUMERO_SERIE = :NUMERO_SERIE;
    if (row_count = 0) then
      insert into SERIACAO (CODIGO, NUMERO_SERIE, ENTRADAS, SAIDAS, EM_ESTOQUE)
      values (:PRODUTO, :NUMERO_SERIE, :ENT, :SAI, case when :ENT - :SAI > 0 then 1 else 0 end);
  end
end^

/* From here until SP_APLICAR_ESTOQUE_ADIADO (or the commit) the
   transaction's stock moves are kept in ESTOQUE_ADIADO: a save calls it at
   the start of each try, before it writes its rows. A stock read in the same
   transaction meanwhile gives the balance before the save. */
create or alter procedure SP_ADIAR_ESTOQUE
as
begin
  rdb$set_context('USER_TRANSACTION', 'ESTOQUE_ADIADO', '1');
end^

/* Makes the stock moves kept since SP_ADIAR_ESTOQUE, product after product
   in the codes' order (each product's in the order they were made), and
   moves stock at once again. A save calls it as its last write; a failure
   here leaves the moves kept (for the save's savepoint to undo, or the
   commit to make). */
create or alter procedure SP_APLICAR_ESTOQUE_ADIADO
as
  declare variable PRODUTO varchar(16);
  declare variable NUMERO_SERIE varchar(20);
  declare variable QTD_BASE double precision;
  declare variable SINAL smallint;
  declare variable ULTIMA_VENDA date;
  declare variable ULTIMA_COMPRA date;
begin
  rdb$set_context('USER_TRANSACTION', 'ESTOQUE_ADIADO', null);
  begin
    for select PRODUTO, NUMERO_SERIE, QTD_BASE, SINAL, ULTIMA_VENDA, ULTIMA_COMPRA from ESTOQUE_ADIADO
        order by PRODUTO, ID
        into :PRODUTO, :NUMERO_SERIE, :QTD_BASE, :SINAL, :ULTIMA_VENDA, :ULTIMA_COMPRA do
      execute procedure SP_MOVER_ESTOQUE(:PRODUTO, :NUMERO_SERIE, :QTD_BASE, :SINAL, :ULTIMA_VENDA, :ULTIMA_COMPRA);
    delete from ESTOQUE_ADIADO;
    when any do
    begin
      /* Nothing of it was made: the moves are still kept. */
      rdb$set_context('USER_TRANSACTION', 'ESTOQUE_ADIADO', '1');
      exception;
    end
  end
end^

/* No stock move kept is lost: a transaction that commits with moves still
   kept (a save that did not apply them) applies them then. */
create or alter trigger ESTOQUE_ADIADO_COMMIT active on transaction commit position 0 as
begin
  if (rdb$get_context('USER_TRANSACTION', 'ESTOQUE_ADIADO') is not null) then
    execute procedure SP_APLICAR_ESTOQUE_ADIADO;
end^

/* What the after trigger of a moving row does: takes back the effect the
   row had (ANTES_*, null on an insert) and applies the one it has (DEPOIS_*,
   null on a delete), with the last sale or purchase date it gives. An
   update (ATUALIZANDO) whose old product code no longer exists moves
   nothing: the code was renamed and its stock went with the row. */
create or alter procedure SP_MOVER_LINHA_ESTOQUE (
  ATUALIZANDO boolean,
  ANTES_PRODUTO varchar(16),
  ANTES_SERIE varchar(20),
  ANTES_BASE double precision,
  DEPOIS_PRODUTO varchar(16),
  DEPOIS_SERIE varchar(20),
  DEPOIS_BASE double precision,
  ULTIMA_VENDA date,
  ULTIMA_COMPRA date)
as
begin
  if (ATUALIZANDO and DEPOIS_PRODUTO is distinct from ANTES_PRODUTO
      and not exists(select 1 from PRODUTOS where CODIGO = :ANTES_PRODUTO)) then exit;
  execute procedure SP_MOVER_ESTOQUE(:ANTES_PRODUTO, :ANTES_SERIE, :ANTES_BASE, -1, null, null);
  execute procedure SP_MOVER_ESTOQUE(:DEPOIS_PRODUTO, :DEPOIS_SERIE, :DEPOIS_BASE, 1, :ULTIMA_VENDA, :ULTIMA_COMPRA);
end^

/* The effect of a quantity on stock in base measure: services never count. */
create or alter procedure SP_EFEITO_ESTOQUE (
  PRODUTO varchar(16),
  QUANTIDADE double precision,
  FATOR double precision,
  SENTIDO smallint)
returns (QTD_BASE double precision)
as
  declare variable TIPO integer;
begin
  QTD_BASE = 0;
  if (coalesce(SENTIDO, 0) = 0) then exit;
  select TIPO from PRODUTOS where CODIGO = :PRODUTO into :TIPO;
  if (TIPO = 9) then exit;
  QTD_BASE = coalesce(QUANTIDADE, 0) * coalesce(FATOR, 1) * SENTIDO;
end^

/* ---- Sales: types V, S, C and M take stock out on the sale date. ---- */
create or alter trigger ITVENDA_ESTOQUE_BIU for ITVENDA active before insert or update position 10 as
  declare variable TIPO char(1);
  declare variable SENTIDO smallint;
begin
  select TIPO, DATA from VENDAS where NUMERO = new.NUMERO into :TIPO, new.DATA_ESTOQUE;
  SENTIDO = case when TIPO in ('V', 'S', 'C', 'M') then -1 else 0 end;
  execute procedure SP_EFEITO_ESTOQUE(new.PRODUTO, new.QUANT, new.FATOR_UNIDADE, :SENTIDO)
    returning_values new.ESTOQUE_BASE;
end^

create or alter trigger ITVENDA_ESTOQUE_AIUD for ITVENDA active after insert or update or delete position 10 as
begin
  /* An update that leaves the row's effect as it was (a cost, a price, a
     text) moves nothing. */
  if (updating and new.PRODUTO is not distinct from old.PRODUTO
      and new.NUMERO_SERIE is not distinct from old.NUMERO_SERIE
      and new.ESTOQUE_BASE is not distinct from old.ESTOQUE_BASE
      and new.DATA_ESTOQUE is not distinct from old.DATA_ESTOQUE) then exit;
  execute procedure SP_MOVER_LINHA_ESTOQUE(updating, old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE,
    new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, case when new.ESTOQUE_BASE <> 0 then new.DATA_ESTOQUE end,
    null);
end^

create or alter trigger VENDAS_ESTOQUE_AU for VENDAS active after update position 10 as
begin
  if (new.TIPO is distinct from old.TIPO or new.DATA is distinct from old.DATA) then
    update ITVENDA set ITEM = ITEM where NUMERO = new.NUMERO;
end^

/* ---- Purchase entries: every type but "PC" (orders), "RA" (drafts) and
   "CC" brings stock in on the entry date; "CP", "CM" and "CC" are purchases.
   "CC" buys goods already on the shelf, received on consignment ("EC"): a
   symbolic entry that makes them the shop's (estoque_terceiros.sql) and
   moves no stock. ---- */
create or alter trigger ITCOMPRA_ESTOQUE_BIU for ITCOMPRA active before insert or update position 10 as
  declare variable TIPO char(2);
  declare variable SENTIDO smallint;
begin
  select TIPO, DATAENTRADA from COMPRAS where NUMPEDIDO = new.NUMPEDIDO into :TIPO, new.DATA_ESTOQUE;
  SENTIDO = case when TIPO is null or TIPO in ('PC', 'RA', 'CC') then 0 else 1 end;
  execute procedure SP_EFEITO_ESTOQUE(new.PRODUTO, new.QUANT, new.FATOR_UNIDADE, :SENTIDO)
    returning_values new.ESTOQUE_BASE;
end^

create or alter trigger ITCOMPRA_ESTOQUE_AIUD for ITCOMPRA active after insert or update or delete position 10 as
  declare variable TIPO char(2);
begin
  if (not deleting) then
    select TIPO from COMPRAS where NUMPEDIDO = new.NUMPEDIDO into :TIPO;
  execute procedure SP_MOVER_LINHA_ESTOQUE(updating, old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE,
    new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, null,
    case when TIPO in ('CP', 'CM', 'CC') then new.DATA_ESTOQUE end);
end^

create or alter trigger COMPRAS_ESTOQUE_AU for COMPRAS active after update position 10 as
begin
  if (new.TIPO is distinct from old.TIPO or new.DATAENTRADA is distinct from old.DATAENTRADA) then
    update ITCOMPRA set ITEM = ITEM where NUMPEDIDO = new.NUMPEDIDO;
end^

/* ---- Adjustments: each item moves counted - computed on the stock date. ---- */
create or alter trigger ITAJUSTE_ESTOQUE_BIU for ITAJUSTE active before insert or update position 10 as
  declare variable DIFERENCA double precision;
begin
  select DATA from AJUSTE where NUMERO = new.NUMERO into new.DATA_ESTOQUE;
  DIFERENCA = coalesce(new.ESTOQUEREAL, 0) - coalesce(new.ESTOQUEATUAL, 0);
  execute procedure SP_EFEITO_ESTOQUE(new.PRODUTO, :DIFERENCA, new.FATOR_UNIDADE, 1)
    returning_values new.ESTOQUE_BASE;
end^

create or alter trigger ITAJUSTE_ESTOQUE_AIUD for ITAJUSTE active after insert or update or delete position 10 as
begin
  execute procedure SP_MOVER_LINHA_ESTOQUE(updating, old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE,
    new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, null, null);
end^

create or alter trigger AJUSTE_ESTOQUE_AU for AJUSTE active after update position 10 as
begin
  if (new.DATA is distinct from old.DATA) then
    update ITAJUSTE set ITEM = ITEM where NUMERO = new.NUMERO;
end^

/* ---- Outgoing transfers and remittances take stock out on their date
   (a remittance comes back as an entry of type "RR"). ---- */
create or alter trigger ITTRANSF_ESTOQUE_BIU for ITTRANSF active before insert or update position 10 as
  declare variable TIPO char(1);
  declare variable SENTIDO smallint;
begin
  select TIPO, DATA_ENTRADA_SAIDA from TRANSFERENCIA where NUMERO = new.NUMERO into :TIPO, new.DATA_ESTOQUE;
  SENTIDO = case when TIPO in ('S', 'R') then -1 else 0 end;
  execute procedure SP_EFEITO_ESTOQUE(new.PRODUTO, new.QUANT, new.FATOR_UNIDADE, :SENTIDO)
    returning_values new.ESTOQUE_BASE;
end^

create or alter trigger ITTRANSF_ESTOQUE_AIUD for ITTRANSF active after insert or update or delete position 10 as
begin
  execute procedure SP_MOVER_LINHA_ESTOQUE(updating, old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE,
    new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, null, null);
end^

create or alter trigger TRANSFERENCIA_ESTOQUE_AU for TRANSFERENCIA active after update position 10 as
begin
  if (new.TIPO is distinct from old.TIPO or new.DATA_ENTRADA_SAIDA is distinct from old.DATA_ENTRADA_SAIDA) then
    update ITTRANSF set ITEM = ITEM where NUMERO = new.NUMERO;
end^

/* ---- Exchanges: the goods given back come in on the exchange date, in
   the exchanged sale item's product and serial. ---- */
create or alter trigger ITTROCA_ESTOQUE_BIU for ITTROCA active before insert or update position 10 as
begin
  select PRODUTO, NUMERO_SERIE from ITVENDA where NUMERO = new.PEDIDO and ITEM = new.ITEM
    into new.PRODUTO_ESTOQUE, new.NUMERO_SERIE_ESTOQUE;
  select DATA from TROCAS where NUMERO = new.NUMERO into new.DATA_ESTOQUE;
  execute procedure SP_EFEITO_ESTOQUE(new.PRODUTO_ESTOQUE, new.QUANTIDADE, new.FATOR_UNIDADE, 1)
    returning_values new.ESTOQUE_BASE;
end^

create or alter trigger ITTROCA_ESTOQUE_AIUD for ITTROCA active after insert or update or delete position 10 as
begin
  if (not inserting) then
    execute procedure SP_MOVER_ESTOQUE(old.PRODUTO_ESTOQUE, old.NUMERO_SERIE_ESTOQUE, old.ESTOQUE_BASE, -1, null, null);
  if (not deleting) then
    execute procedure SP_MOVER_ESTOQUE(new.PRODUTO_ESTOQUE, new.NUMERO_SERIE_ESTOQUE, new.ESTOQUE_BASE, 1, null, null);
end^

create or alter trigger TROCAS_ESTOQUE_AU for TROCAS active after update position 10 as
begin
  if (new.DATA is distinct from old.DATA) then
    update ITTROCA set ITEM = ITEM where NUMERO = new.NUMERO;
end^

/* ---- Product movements of production runs and returns to suppliers: a
   movement counts once it belongs to its document, which gives its date
   (DATA_ESTOQUE). 13 consumed and 7 returned go out, 14 made comes in, a
   symbolic return (12) moves nothing. ---- */
create or alter trigger MOVIMENTO_PRODUTO_ESTOQUE_BIU for MOVIMENTO_PRODUTO active before insert or update position 10 as
  declare variable SENTIDO smallint;
begin
  SENTIDO = case
              when new.DATA_ESTOQUE is null then 0
              when new.TIPO in (13, 7) then -1
              when new.TIPO = 14 then 1
              else 0
            end;
  execute procedure SP_EFEITO_ESTOQUE(new.PRODUTO, new.QUANTIDADE, coalesce(new.MULTIPLICADOR_UNIDADE, 1), :SENTIDO)
    returning_values new.ESTOQUE_BASE;
end^

create or alter trigger MOVIMENTO_PRODUTO_ESTOQUE_AIUD for MOVIMENTO_PRODUTO active after insert or update or delete position 10 as
begin
  execute procedure SP_MOVER_LINHA_ESTOQUE(updating, old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE,
    new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, null, null);
end^

/* A product movement counts from the date of the document it belongs to:
   the movement the row named (ANTES, null on an insert) counts no more, the
   one it names (DEPOIS, null on a delete) counts from DATA. */
create or alter procedure SP_DATAR_MOVIMENTO (ANTES integer, DEPOIS integer, DATA date)
as
begin
  update MOVIMENTO_PRODUTO set DATA_ESTOQUE = null where ID = :ANTES;
  update MOVIMENTO_PRODUTO set DATA_ESTOQUE = :DATA where ID = :DEPOIS;
end^

create or alter trigger TRANSFORMACAO_SAIDA_ESTOQUE for TRANSFORMACAO_SAIDA active after insert or update or delete position 10 as
  declare variable DATA date;
begin
  if (not deleting) then
    select coalesce(new.DATA, DATA_INICIAL, DATA_FINAL) from TRANSFORMACAO where ID = new.TRANSFORMACAO_ID into :DATA;
  execute procedure SP_DATAR_MOVIMENTO(old.MOVIMENTO_ID, new.MOVIMENTO_ID, :DATA);
end^

create or alter trigger TRANSFORMACAO_ENTRADA_ESTOQUE for TRANSFORMACAO_ENTRADA active after insert or update or delete position 10 as
  declare variable DATA date;
begin
  if (not deleting) then
    select coalesce(DATA_FINAL, DATA_INICIAL) from TRANSFORMACAO where ID = new.TRANSFORMACAO_ID into :DATA;
  execute procedure SP_DATAR_MOVIMENTO(old.MOVIMENTO_ID, new.MOVIMENTO_ID, :DATA);
end^

create or alter trigger TRANSFORMACAO_ESTOQUE_AU for TRANSFORMACAO active after update position 10 as
begin
  if (new.DATA_FINAL is distinct from old.DATA_FINAL or new.DATA_INICIAL is distinct from old.DATA_INICIAL) then
  begin
    update TRANSFORMACAO_SAIDA set ITEM = ITEM where TRANSFORMACAO_ID = new.ID;
    update TRANSFORMACAO_ENTRADA set ITEM = ITEM where TRANSFORMACAO_ID = new.ID;
  end
end^

create or alter trigger ITEM_DEVOLUCAO_FORNEC_ESTOQUE for ITEM_DEVOLUCAO_FORNECEDOR active after insert or update or delete position 10 as
  declare variable DATA date;
begin
  if (not deleting) then
    select DATA from DEVOLUCAO_FORNECEDOR where ID = new.DEVOLUCAO_ID into :DATA;
  execute procedure SP_DATAR_MOVIMENTO(old.MOVIMENTO_ID, new.MOVIMENTO_ID, :DATA);
end^

create or alter trigger DEVOLUCAO_FORNEC_ESTOQUE_AU for DEVOLUCAO_FORNECEDOR active after update position 10 as
begin
  if (new.DATA is distinct from old.DATA) then
    update ITEM_DEVOLUCAO_FORNECEDOR set ITEM = ITEM where DEVOLUCAO_ID = new.ID;
end^

/* ---- The product row: stored costs, unit rescale, histories. ---- */

/* PCUSTOG rounds to the ten-thousandth with halves to even, as the program
   does; expenses of 100 % or more have no managerial cost. */
create or alter trigger PRODUTOS_CUSTOS for PRODUTOS active before insert or update position 0 as
  declare variable DIVISOR double precision;
  declare variable Q double precision;
  declare variable F double precision;
  declare variable R double precision;
  declare variable BRUTO bigint;
begin
  new.PCUSTOR = coalesce(new.PCOMPRA, 0) + coalesce(new.IMPOSTOS, 0) + coalesce(new.FRETE, 0)
              + coalesce(new.OUTROS, 0) - coalesce(new.DESCONTO, 0);
  DIVISOR = 1e0 - (coalesce(new.DESP_OPERACIONAIS, 0e0) + coalesce(new.OUTRAS_DESPESAS, 0e0)) / 100e0;
  if (DIVISOR <= 0) then
    exception E_ESTOQUE 'Percentual inválido';
  Q = cast(new.PCUSTOR * 10000 as bigint) / DIVISOR;
  F = floor(Q);
  R = Q - F;
  if (R > 0.5e0 or (R = 0.5e0 and mod(cast(F as bigint), 2) <> 0)) then F = F + 1;
  BRUTO = cast(F as bigint);
  new.PCUSTOG = BRUTO * 0.0001;
  if (updating) then
    if (new.FATOR_UNIDADE is distinct from old.FATOR_UNIDADE) then
      update ESTOQUE_PRODUTO set
        ESTOQUE = case when coalesce(old.FATOR_UNIDADE, 0) <> 0 and coalesce(new.FATOR_UNIDADE, 0) <> 0
                       then ESTOQUE * old.FATOR_UNIDADE / new.FATOR_UNIDADE else ESTOQUE end,
        FATOR = new.FATOR_UNIDADE
      where PRODUTO = old.CODIGO;
end^

create or alter trigger PRODUTOS_ESTOQUE_AI for PRODUTOS active after insert position 0 as
begin
  insert into ESTOQUE_PRODUTO (PRODUTO, ESTOQUE, FATOR) values (new.CODIGO, 0, new.FATOR_UNIDADE);
end^

create or alter trigger PRODUTOS_FATOR_SERIACAO for PRODUTOS active after update position 0 as
begin
  if (new.FATOR_UNIDADE is distinct from old.FATOR_UNIDADE and coalesce(old.FATOR_UNIDADE, 0) <> 0
      and coalesce(new.FATOR_UNIDADE, 0) <> 0) then
    update SERIACAO set ENTRADAS = ENTRADAS * old.FATOR_UNIDADE / new.FATOR_UNIDADE,
                        SAIDAS = SAIDAS * old.FATOR_UNIDADE / new.FATOR_UNIDADE
    where CODIGO = new.CODIGO;
end^

/* A cost or price history row is stamped on the shop's clock (AGORA_LOJA()):
   the replacement cost a product had on a day (SP_PRECO_MEDIO without
   purchases, an inventory at the year's end) is the one it had on the
   shop's day. */
create or alter trigger PRODUTOS_HISTORICOS for PRODUTOS active after insert or update position 10 as
begin
  if (inserting or new.PCOMPRA is distinct from old.PCOMPRA or new.IMPOSTOS is distinct from old.IMPOSTOS
      or new.FRETE is distinct from old.FRETE or new.DESCONTO is distinct from old.DESCONTO
      or new.OUTROS is distinct from old.OUTROS or new.DESP_OPERACIONAIS is distinct from old.DESP_OPERACIONAIS
      or new.OUTRAS_DESPESAS is distinct from old.OUTRAS_DESPESAS
      or new.CUSTO_VARIAVEL is distinct from old.CUSTO_VARIAVEL
      or new.FORNECEDOR_CUSTO is distinct from old.FORNECEDOR_CUSTO or new.UNIDADE is distinct from old.UNIDADE) then
    insert into HISTORICO_CUSTO (ID, PRODUTO, DATA_HORA, FORNECEDOR, UNIDADE, PCOMPRA, IMPOSTOS, FRETE, DESCONTO,
                                 OUTROS, PCUSTOR, DESP_OPERACIONAIS, OUTRAS_DESPESAS, PCUSTOG, CUSTO_VARIAVEL)
    values (gen_id(GEN_HISTORICO_CUSTO_ID, 1), new.CODIGO, AGORA_LOJA(), new.FORNECEDOR_CUSTO, new.UNIDADE,
            new.PCOMPRA, new.IMPOSTOS, new.FRETE, new.DESCONTO, new.OUTROS, new.PCUSTOR, new.DESP_OPERACIONAIS,
            new.OUTRAS_DESPESAS, new.PCUSTOG, new.CUSTO_VARIAVEL);
  if (inserting or new.PVISTA is distinct from old.PVISTA or new.UNIDADE is distinct from old.UNIDADE) then
    insert into HISTORICO_VENDA (ID, PRODUTO, DATA_HORA, PRECO, UNIDADE, VALOR)
    values (gen_id(GEN_HISTORICO_VENDA_ID, 1), new.CODIGO, AGORA_LOJA(), 0, new.UNIDADE, new.PVISTA);
end^

create or alter trigger PRODUTOS_PRECOS_HISTORICO for PRODUTOS_PRECOS active after insert or update position 10 as
begin
  if (inserting or new.VALOR is distinct from old.VALOR) then
    insert into HISTORICO_VENDA (ID, PRODUTO, DATA_HORA, PRECO, UNIDADE, VALOR)
    values (gen_id(GEN_HISTORICO_VENDA_ID, 1), new.PRODUTO, AGORA_LOJA(), new.PRECO,
            (select UNIDADE from PRODUTOS where CODIGO = new.PRODUTO), new.VALOR);
end^

/* ---- Stock at a date. ---- */

/* The kept sums of a product's stock (ESTOQUE_SALDO_MES and _ANO, step
   1930): the triggers of the moving rows pass each change of a row's
   effect to SP_ESTOQUE_SALDO_MOVER, which adds it to its month and to its
   year as rows of their own. */

/* Joins a product's rows into one per year, and its rows of the months
   from DESDE on into one per month. Each row read is counted and deleted by
   the same step, so what a period adds up to is kept whatever commits
   meanwhile; a row another station joins at the same moment ends this
   joining with a conflict, and nothing of it is kept. */
create or alter procedure SP_ESTOQUE_SALDO_JUNTAR (PRODUTO varchar(16), DESDE date) as
  declare variable PERIODO date;
  declare variable TOTAL double precision;
  declare variable LINHAS integer;
begin
  for select ANO from ESTOQUE_SALDO_ANO where PRODUTO = :PRODUTO group by ANO having count(*) > 1 into PERIODO do
  begin
    TOTAL = 0;
    LINHAS = 0;
    for select QTD_BASE from ESTOQUE_SALDO_ANO where PRODUTO = :PRODUTO and ANO = :PERIODO as cursor C do
    begin
      TOTAL = TOTAL + C.QTD_BASE;
      LINHAS = LINHAS + 1;
      delete from ESTOQUE_SALDO_ANO where current of C;
    end
    if (LINHAS > 0 and TOTAL <> 0) then
      insert into ESTOQUE_SALDO_ANO (ID, PRODUTO, ANO, QTD_BASE)
      values (gen_id(GEN_ESTOQUE_SALDO_ID, 1), :PRODUTO, :PERIODO, :TOTAL);
  end
  for select MES from ESTOQUE_SALDO_MES where PRODUTO = :PRODUTO and MES >= :DESDE group by MES having count(*) > 1
      into PERIODO do
  begin
    TOTAL = 0;
    LINHAS = 0;
    for select QTD_BASE from ESTOQUE_SALDO_MES where PRODUTO = :PRODUTO and MES = :PERIODO as cursor C do
    begin
      TOTAL = TOTAL + C.QTD_BASE;
      LINHAS = LINHAS + 1;
      delete from ESTOQUE_SALDO_MES where current of C;
    end
    if (LINHAS > 0 and TOTAL <> 0) then
      insert into ESTOQUE_SALDO_MES (ID, PRODUTO, MES, QTD_BASE)
      values (gen_id(GEN_ESTOQUE_SALDO_ID, 1), :PRODUTO, :PERIODO, :TOTAL);
  end
end^

/* A change of a product's stock on a date: a row of its month and one of
   its year. A product's rows are few a month, many a year: one change in 16
   joins the product's years, and its months of the change's year and the
   year before, in a transaction of its own that only reads and deletes rows
   already committed: it waits for no save, and a save never waits for it;
   when it meets another station joining the same product it gives way, and
   the rows are joined another time. Only a read-committed transaction joins, as
   with the accounts' balances. */
create or alter procedure SP_ESTOQUE_SALDO_SOMAR (PRODUTO varchar(16), DATA date, QTD_BASE double precision) as
  declare variable ID bigint;
  declare variable ID_ANO bigint;
begin
  if (PRODUTO is null or DATA is null or QTD_BASE is null or QTD_BASE = 0) then exit;
  ID = gen_id(GEN_ESTOQUE_SALDO_ID, 1);
  ID_ANO = gen_id(GEN_ESTOQUE_SALDO_ID, 1);
  insert into ESTOQUE_SALDO_MES (ID, PRODUTO, MES, QTD_BASE)
  values (:ID, :PRODUTO, dateadd(1 - extract(day from :DATA) day to :DATA), :QTD_BASE);
  insert into ESTOQUE_SALDO_ANO (ID, PRODUTO, ANO, QTD_BASE)
  values (:ID_ANO, :PRODUTO, dateadd(-extract(yearday from :DATA) day to :DATA), :QTD_BASE);
  if ((mod(ID, 32) = 0 or mod(ID_ANO, 32) = 0)
      and rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
  begin
    in autonomous transaction do
      execute procedure SP_ESTOQUE_SALDO_JUNTAR(:PRODUTO,
        dateadd(-1 year to dateadd(-extract(yearday from :DATA) day to :DATA)));
    when any do
    begin
      /* Joined another time. */
    end
  end
end^

/* A product's stock at the end of DATA, in base measure, as its moving
   rows dated up to it sum: the kept years before DATA's year, the kept
   months of that year before DATA's month, and the rows of DATA's month up
   to it, each through its index by product and date. */
create or alter procedure SP_ESTOQUE_BASE_DATA (PRODUTO varchar(16), DATA date)
returns (QTD_BASE double precision)
as
  declare variable ANO date;
  declare variable MES date;
  declare variable S1 double precision;
  declare variable S2 double precision;
  declare variable S3 double precision;
  declare variable S4 double precision;
  declare variable S5 double precision;
  declare variable S6 double precision;
  declare variable S7 double precision;
  declare variable S8 double precision;
begin
  MES = dateadd(1 - extract(day from DATA) day to DATA);
  ANO = dateadd(-extract(yearday from DATA) day to DATA);
  select sum(QTD_BASE) from ESTOQUE_SALDO_ANO where PRODUTO = :PRODUTO and ANO < :ANO into :S1;
  select sum(QTD_BASE) from ESTOQUE_SALDO_MES where PRODUTO = :PRODUTO and MES >= :ANO and MES < :MES into :S2;
  select sum(ESTOQUE_BASE) from ITVENDA where PRODUTO = :PRODUTO and DATA_ESTOQUE between :MES and :DATA into :S3;
  select sum(ESTOQUE_BASE) from ITCOMPRA where PRODUTO = :PRODUTO and DATA_ESTOQUE between :MES and :DATA into :S4;
  select sum(ESTOQUE_BASE) from ITAJUSTE where PRODUTO = :PRODUTO and DATA_ESTOQUE between :MES and :DATA into :S5;
  select sum(ESTOQUE_BASE) from ITTRANSF where PRODUTO = :PRODUTO and DATA_ESTOQUE between :MES and :DATA into :S6;
  select sum(ESTOQUE_BASE) from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO and DATA_ESTOQUE between :MES and :DATA
    into :S7;
  select sum(ESTOQUE_BASE) from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO and DATA_ESTOQUE between :MES and :DATA
    into :S8;
  QTD_BASE = coalesce(S1, 0) + coalesce(S2, 0) + coalesce(S3, 0) + coalesce(S4, 0) + coalesce(S5, 0)
             + coalesce(S6, 0) + coalesce(S7, 0) + coalesce(S8, 0);
end^

/* Stock of a product (of one serial when NUMERO_SERIE is given) at the end
   of DATA (every date when null), in the product's unit. */
create or alter procedure SP_ESTOQUE_DATA (
  PRODUTO varchar(16),
  DATA date,
  NUMERO_SERIE varchar(20))
returns (ESTOQUE numeric(18,4))
as
  declare variable FATOR double precision;
  declare variable TIPO integer;
  declare variable D date;
  declare variable S1 double precision;
  declare variable S2 double precision;
  declare variable S3 double precision;
  declare variable S4 double precision;
  declare variable S5 double precision;
  declare variable S6 double precision;
begin
  ESTOQUE = 0;
  select FATOR_UNIDADE, TIPO from PRODUTOS where CODIGO = :PRODUTO into :FATOR, :TIPO;
  if (row_count = 0 or TIPO = 9) then exit;
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  D = coalesce(DATA, date '9999-12-31');
  if (NUMERO_SERIE is null) then
    execute procedure SP_ESTOQUE_BASE_DATA(:PRODUTO, :D) returning_values :S1;
  else
  begin
    select sum(ESTOQUE_BASE) from ITVENDA where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D
      and NUMERO_SERIE = :NUMERO_SERIE into :S1;
    select sum(ESTOQUE_BASE) from ITCOMPRA where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D
      and NUMERO_SERIE = :NUMERO_SERIE into :S2;
    select sum(ESTOQUE_BASE) from ITAJUSTE where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D
      and NUMERO_SERIE = :NUMERO_SERIE into :S3;
    select sum(ESTOQUE_BASE) from ITTRANSF where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D
      and NUMERO_SERIE = :NUMERO_SERIE into :S4;
    select sum(ESTOQUE_BASE) from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO and DATA_ESTOQUE <= :D
      and NUMERO_SERIE_ESTOQUE = :NUMERO_SERIE into :S5;
    select sum(ESTOQUE_BASE) from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :D
      and NUMERO_SERIE = :NUMERO_SERIE into :S6;
  end
  ESTOQUE = (coalesce(S1, 0) + coalesce(S2, 0) + coalesce(S3, 0) + coalesce(S4, 0) + coalesce(S5, 0)
             + coalesce(S6, 0)) / FATOR;
end^

/* Stock at the end of DATA of one product ('P'), of a section ('S'), of one
   supplier ('F', within the section when given) or of one size within a
   section ('T', of one supplier when given; a null size means products
   without size), counting only products whose stock is positive, zero or
   negative as the three flags ('S'/'N') say; valued at the replacement cost
   and at the cash price. One row. One product ('P'), asked for each product
   by the stock reports, is read once and its movement rows summed here; the
   other kinds walk the products of a section or supplier. The look-ups
   start from the product's rows and reach a document header by its key only
   (a plan fixed while the tables were small must not read every header). */
create or alter procedure SP_ESTOQUEPRO (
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
    /* The product read once and its kept sums; as SP_ESTOQUE_DATA without
       a serial, services hold no stock. */
    D = coalesce(DATA, date '9999-12-31');
    select P.PCUSTOR, P.PVISTA, P.FATOR_UNIDADE, P.TIPO from PRODUTOS P where P.CODIGO = :PRODUTO
    into :PCUSTOR, :PVISTA, :FATOR, :TIPOPRODUTO;
    if (row_count = 0) then
    begin
      suspend;
      exit;
    end
    execute procedure SP_ESTOQUE_BASE_DATA(:PRODUTO, :D) returning_values :S1;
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

create or alter procedure SP_ESTOQUE_SERIACAO (
  DATA date,
  PRODUTO varchar(16),
  NUMERO_SERIE varchar(20))
returns (ESTOQUE numeric(18,4))
as
begin
  execute procedure SP_ESTOQUE_DATA(:PRODUTO, :DATA, coalesce(:NUMERO_SERIE, '')) returning_values :ESTOQUE;
  suspend;
end^

/* Average cost at a date: the cost of the purchase lines ("CP", "CM", "CC")
   entered on or before it, freight, insurance, expenses, other costs,
   ICMS-ST, IPI and DIFAL added and discount and ICMS relief taken off, over
   their quantity in the product's unit; without purchases, the replacement
   cost at the date. It reads the product's row once and sums the product's
   purchase lines through their index by product and date, each line's own
   entry type (ITCOMPRA.TIPO) telling a purchase: no entry header is read. */
create or alter procedure SP_PRECO_MEDIO (
  PRODUTO varchar(16),
  DATA date)
returns (VALOR numeric(18,4))
as
  declare variable FATOR double precision;
  declare variable PCUSTOR numeric(18,4);
  declare variable CUSTO double precision;
  declare variable QTD double precision;
  declare variable D date;
begin
  D = coalesce(DATA, DIA_LOJA());
  select FATOR_UNIDADE, PCUSTOR from PRODUTOS where CODIGO = :PRODUTO into :FATOR, :PCUSTOR;
  select sum(coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0) + coalesce(I.VALOR_FRETE, 0)
             + coalesce(I.VALOR_SEGURO, 0) + coalesce(I.VALOR_DESPESAS, 0) + coalesce(I.VALOR_OUTROS, 0)
             + coalesce(I.VALOR_ICMS_ST, 0) + coalesce(I.VALOR_IPI, 0) - coalesce(I.VALOR_DESON_ICMS, 0)
             + coalesce(I.VALOR_ICMS_DIFAL, 0)),
         /* A purchase of goods received on consignment moves no stock but
            is bought as much as any. */
         sum(iif(I.TIPO = 'CC', coalesce(I.QUANT, 0) * coalesce(I.FATOR_UNIDADE, 1), I.ESTOQUE_BASE))
  from ITCOMPRA I
  where I.PRODUTO = :PRODUTO and I.DATA_ESTOQUE <= :D and I.TIPO in ('CP', 'CM', 'CC')
  into :CUSTO, :QTD;
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  if (coalesce(QTD, 0) > 0) then
    VALOR = CUSTO / (QTD / FATOR);
  else
  begin
    VALOR = null;
    select first 1 PCUSTOR from HISTORICO_CUSTO where PRODUTO = :PRODUTO and cast(DATA_HORA as date) <= :D
    order by DATA_HORA desc, ID desc into :VALOR;
    if (VALOR is null) then VALOR = PCUSTOR;
  end
  VALOR = coalesce(VALOR, 0);
  suspend;
end^

/* Recomputes the stored stock of a product from its movement rows: every
   row's effect is worked out again (so a change of the product's type or
   of a header counts), then ESTOQUEC, the serials' ENTRADAS, SAIDAS and
   EM_ESTOQUE and the last purchase and sale dates are set from them. The
   exchanges of the product are those
   holding it and those of its sale items (found by the item's key, not by
   reading every exchange); the last purchase date comes from its purchase
   lines. */
create or alter procedure SP_RECALCULAESTOQUE (PRODUTO varchar(16))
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

/* Creates one adjustment that sets to zero the stock, at DATA_ESTOQUE, of
   the products chosen (section when not zero, location range when given,
   positive and/or negative stock, active and/or inactive) and returns its
   number. */
create or alter procedure SP_ZERAESTOQUE (
  EMPRESA_ID integer,
  DATA_ESTOQUE date,
  RESPONSAVEL integer,
  SECAO integer,
  LOCACAO_INICIAL varchar(20),
  LOCACAO_FINAL varchar(20),
  ESTOQUE_POSITIVO integer,
  ESTOQUE_NEGATIVO integer,
  SITUACAO_ATIVO integer,
  SITUACAO_INATIVO integer)
returns (NUMERO integer)
as
  declare variable CODIGO varchar(16);
  declare variable UNIDADE varchar(6);
  declare variable FATOR double precision;
  declare variable PCUSTOR numeric(18,4);
  declare variable PVISTA numeric(18,4);
  declare variable E numeric(18,4);
  declare variable ITEM integer = 0;
begin
  NUMERO = gen_id(GEN_AJUSTE_NUMERO, 1);
  insert into AJUSTE (NUMERO, EMPRESA_ID, DATA_LANCAMENTO, DATA, RESPONSAVEL, CUSTO_TOTAL, VALORTOTAL,
                      INCLUIR_QTD_A_ENTREGAR_ESTOQUE, OBSERVACOES)
  values (:NUMERO, coalesce(:EMPRESA_ID, 1), DIA_LOJA(), :DATA_ESTOQUE, :RESPONSAVEL, 0, 0, 0,
          'Estoque zerado');
  for select CODIGO, UNIDADE, FATOR_UNIDADE, PCUSTOR, PVISTA from PRODUTOS
      where coalesce(TIPO, 0) <> 9
        and (coalesce(:SECAO, 0) = 0 or SECAO = :SECAO)
        and (coalesce(:LOCACAO_INICIAL, '') = '' or LOCACAO >= :LOCACAO_INICIAL)
        and (coalesce(:LOCACAO_FINAL, '') = '' or LOCACAO <= :LOCACAO_FINAL)
        and ((:SITUACAO_ATIVO = 1 and coalesce(SITUACAO, 'A') <> 'I') or (:SITUACAO_INATIVO = 1 and SITUACAO = 'I'))
      order by CODIGO
      into :CODIGO, :UNIDADE, :FATOR, :PCUSTOR, :PVISTA do
  begin
    execute procedure SP_ESTOQUE_DATA(:CODIGO, :DATA_ESTOQUE, null) returning_values :E;
    if ((E > 0 and ESTOQUE_POSITIVO = 1) or (E < 0 and ESTOQUE_NEGATIVO = 1)) then
    begin
      ITEM = ITEM + 1;
      insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, PCUSTO, PVISTA, ESTOQUEATUAL, ESTOQUEREAL)
      values (:NUMERO, :ITEM, :CODIGO, :UNIDADE, coalesce(:FATOR, 1), :PCUSTOR, :PVISTA, :E, 0);
    end
  end
  update AJUSTE set
    CUSTO_TOTAL = (select coalesce(sum(cast(-ESTOQUEATUAL * PCUSTO as numeric(18,2))), 0) from ITAJUSTE where NUMERO = :NUMERO),
    VALORTOTAL = (select coalesce(sum(cast(-ESTOQUEATUAL * PVISTA as numeric(18,4))), 0) from ITAJUSTE where NUMERO = :NUMERO)
  where NUMERO = :NUMERO;
end^

/* Raises or lowers prices by PERC percent (negative lowers) for the
   products of LISTA_PRODUTOS (codes separated by "|", ",", ";" or line breaks;
   empty: every product), of the section and of the supplier when given
   (non-zero). TIPO: '0' or 'T' every sale price (the cash price and every
   price table), '1' or 'C' the purchase price, '2' or 'V' the cash price,
   '3' or 'O' the price table PRECO. Prices are rounded to the sale decimals
   of the company (PARAMETROS.DECFIXOPVENDA), halves away from zero. CONTA:
   the number of products changed. */
create or alter procedure SP_ATUALIZAPRECOS (
  EMPRESA_ID integer,
  LISTA_PRODUTOS blob sub_type text,
  SECAO integer,
  FORNECEDOR integer,
  PRECO integer,
  TIPO varchar(10),
  PERC double precision)
returns (CONTA integer)
as
  declare variable CODIGO varchar(16);
  declare variable LISTA varchar(32000);
  declare variable K char(1);
  declare variable DECIMAIS integer;
  declare variable FATOR numeric(18,4);
begin
  CONTA = 0;
  K = upper(substring(trim(coalesce(TIPO, '0')) from 1 for 1));
  K = case K when 'T' then '0' when 'C' then '1' when 'V' then '2' when 'O' then '3' else K end;
  select first 1 coalesce(DECFIXOPVENDA, 2) from PARAMETROS where EMPRESA = coalesce(:EMPRESA_ID, 1) into :DECIMAIS;
  DECIMAIS = coalesce(DECIMAIS, 2);
  /* The percentage (four decimals, as the window takes it) in exact
     decimals: the new price is the exact product rounded half up, 0,60 plus
     2,5 % being 0,62 (in binary floating point 0,6149... and 0,61). */
  FATOR = 100 + cast(coalesce(PERC, 0) as numeric(18,4));
  LISTA = ',' || replace(replace(replace(replace(replace(coalesce(LISTA_PRODUTOS, ''), '|', ','), ';', ','),
                                         ascii_char(13), ','), ascii_char(10), ','), ' ', '') || ',';
  for select CODIGO from PRODUTOS
      where (:LISTA = ',,' or position(',' || CODIGO || ',' in :LISTA) > 0)
        and (coalesce(:SECAO, 0) = 0 or SECAO = :SECAO)
        and (coalesce(:FORNECEDOR, 0) = 0 or FORNECEDOR_CUSTO = :FORNECEDOR)
      into :CODIGO do
  begin
    if (K = '1') then
      update PRODUTOS set PCOMPRA = round(PCOMPRA * :FATOR / 100, :DECIMAIS) where CODIGO = :CODIGO;
    else if (K in ('0', '2')) then
      update PRODUTOS set PVISTA = round(PVISTA * :FATOR / 100, :DECIMAIS) where CODIGO = :CODIGO;
    if (K = '0') then
      update PRODUTOS_PRECOS set VALOR = round(VALOR * :FATOR / 100, :DECIMAIS) where PRODUTO = :CODIGO;
    else if (K = '3') then
      update PRODUTOS_PRECOS set VALOR = round(VALOR * :FATOR / 100, :DECIMAIS) where PRODUTO = :CODIGO and PRECO = :PRECO;
    if (row_count > 0 or K <> '3') then CONTA = CONTA + 1;
  end
  suspend;
end^

/* A new sale item written without its cost (0 by the column's default)
   starts with the average cost of its product at the sale date (after the
   stock trigger has set DATA_ESTOQUE). */
create or alter trigger ITVENDA_CUSTO_BI for ITVENDA active before insert position 20 as
begin
  if (coalesce(new.CUSTO_MEDIO, 0) = 0) then
    execute procedure SP_PRECO_MEDIO(new.PRODUTO, new.DATA_ESTOQUE) returning_values new.CUSTO_MEDIO;
end^

/* At the save of a sale: each item keeps the average cost of its product at
   the sale date (CUSTO_MEDIO), written only where it changed, and the
   products' last sale date follows the sale's. */
create or alter procedure SP_VENDAS_ATUPRECOS (EMPRESA integer, NUMERO integer)
as
  declare variable ITEM integer;
  declare variable PRODUTO varchar(16);
  declare variable DATA date;
  declare variable CUSTO numeric(18,4);
begin
  select DATA from VENDAS where NUMERO = :NUMERO into :DATA;
  for select ITEM, PRODUTO from ITVENDA where NUMERO = :NUMERO into :ITEM, :PRODUTO do
  begin
    select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA) into :CUSTO;
    update ITVENDA set CUSTO_MEDIO = :CUSTO
    where NUMERO = :NUMERO and ITEM = :ITEM and CUSTO_MEDIO is distinct from :CUSTO;
  end
end^

set term ; ^
