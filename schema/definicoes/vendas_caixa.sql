/* The money of the cash payments of sales in the accounts they were received
   into. Each cash row of a sale (VENDA_AVISTA of a VENDAS row of TIPO 'V') is
   one movement crediting the row's account (CONTA) on the day the money
   reaches it: the sale's date plus the row's credit days (a card's credit
   date), for what was kept, the amount received less the change and less
   the card's administration fee (TAXA_ADM, in cents): kind "EN" for a down
   payment, "VV" for the payment of a cash sale, linked by NUMVENDA and
   AVISTA_ITEM, with the row's responsible (the sale's seller when the row has
   none) and its revenue, group and cost centre. A row whose method is PIX
   (its NFC-e code "17") counts once paid (situation 0 no charge, 2 paid, 6
   confirmed by hand); a row of any other method counts whatever situation an
   earlier PIX charge left on it.

   Days are the shop's (DIA_LOJA(): the company's state's clock, which each
   program connection tells the database), wherever the server runs.

   A sale of today, and a sale written in this very transaction (typed with
   an earlier date: the typing of that day), has its movements follow its
   rows and itself in their own transaction (written, rewritten or removed
   when the row or the sale's type, date or seller change, removed with the
   row or the sale); on a closed day the trigger of the movements refuses
   that as it refuses any movement, so that correcting the typing of a
   closed day is refused with its reason ("Movimento do dia já está
   fechado!", the account and the day); a change that moves no money (the
   responsible, the revenue) leaves a closed day's movement as it is. A PIX
   charge of such a sale refunded, cancelled or confirmed later books the
   difference as a movement of its own day (below).

   Money that moves on a later day is a movement of that day: every change
   of a row of an earlier sale (its PIX charge refunded, cancelled or
   confirmed, its method, account or amount changed, the row added or
   removed) leaves the movements dated before today as they are (money that
   already moved, its day closed or not) and books today what the row holds
   now less what they hold: "EV" debiting an account for money given back
   ("ESTORNO PIX DA VENDA nnnnnnn", "ESTORNO DA VENDA nnnnnnn"), "EC" for a
   card the acquirer takes back ("CANCELAMENTO DE CARTÃO DA VENDA nnnnnnn"),
   "RV" crediting it for money received now ("PIX CONFIRMADO DA VENDA
   nnnnnnn", "RECEBIMENTO DA VENDA nnnnnnn"), all linked by NUMVENDA and
   AVISTA_ITEM; what the past movements hold on an account the row no longer
   pays into goes back there today. A card (a method of NFC-e code "03" or
   "04", or one of the TEF that is no PIX) moves its money on its credit
   date, counted from the day it was taken (today for a card taken on an
   earlier sale, never a day past): its movement is the sale's "VV" or "EN"
   of that day, and a movement dated today or later has moved no money yet,
   so it follows its row.

   Reports that add the sales from VENDA_AVISTA themselves (the income
   statement, the register 1601) read only their own kinds of movement, so
   these are never "LD", "TA", "FP" or "VT". */

set term ^ ;

/* Money of a sale's cash row that moved after the sale: today's movement of
   the difference, "EV" or "EC" (a card) debiting the account, "RV"
   crediting it. */
create or alter procedure SP_MOVCONTAS_AVISTA_AJUSTE (NUMERO integer, ITEM integer, CONTA integer,
  DIFERENCA numeric(18,4), PIX smallint, CARTAO smallint, RESPONSAVEL integer, RECEITA varchar(50),
  GRUPO varchar(50), CENTRO_CUSTO varchar(20)) as
declare variable V_HISTORICO varchar(65);
declare variable V_TIPO char(2);
begin
  if (DIFERENCA = 0 or CONTA is null) then exit;
  V_TIPO = iif(DIFERENCA > 0, 'RV', iif(CARTAO = 1 and PIX = 0, 'EC', 'EV'));
  -- Each text on its own: an iif between two literals pads the shorter.
  if (V_TIPO = 'EC') then V_HISTORICO = 'CANCELAMENTO DE CARTÃO DA VENDA ';
  else if (V_TIPO = 'EV' and PIX = 1) then V_HISTORICO = 'ESTORNO PIX DA VENDA ';
  else if (V_TIPO = 'EV') then V_HISTORICO = 'ESTORNO DA VENDA ';
  else if (PIX = 1) then V_HISTORICO = 'PIX CONFIRMADO DA VENDA ';
  else V_HISTORICO = 'RECEBIMENTO DA VENDA ';
  V_HISTORICO = V_HISTORICO || lpad(NUMERO, 7, '0');
  insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL,
    TIPOLANCTO, DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM)
  values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), DIA_LOJA(), iif(:DIFERENCA > 0, :CONTA, null),
    iif(:DIFERENCA < 0, :CONTA, null), lpad(:NUMERO, 7, '0'), :V_HISTORICO, abs(:DIFERENCA), :RESPONSAVEL,
    :V_TIPO, :RECEITA, :GRUPO, :CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM);
end^

/* What a payment method is for the movements: PIX (NFC-e code "17") and
   card (codes "03" and "04", or a TEF method that is no PIX). */
create or alter procedure SP_FORMA_MOVCONTAS (FORMA integer) returns (PIX smallint, CARTAO smallint) as
begin
  PIX = 0;
  CARTAO = 0;
  select iif(TIPO_NFCE = '17', 1, 0),
    iif(TIPO_NFCE in ('03', '04') or (coalesce(TEF, 0) <> 0 and TIPO_NFCE is distinct from '17'), 1, 0)
  from FORMA_PAGAMENTO where CODIGO = :FORMA
  into :PIX, :CARTAO;
end^

/* A row of an earlier sale changed (or removed: CONTA null) now: its
   movements dated before today stay; those of today or later follow the
   row and are written again; what the row holds now (VALOR on CONTA from
   DATA, its credit date: today or later) less what the past movements hold
   is booked today, and what they hold on another account goes back there
   today. PIX_ANTERIOR and CARTAO_ANTERIOR tell what the past movements were
   (the row's method before the change). */
create or alter procedure SP_MOVCONTAS_AVISTA_POSTERIOR (NUMERO integer, ITEM integer, CONTA integer,
  VALOR numeric(18,4), DATA date, TIPO char(2), PIX smallint, CARTAO smallint, PIX_ANTERIOR smallint,
  CARTAO_ANTERIOR smallint, RESPONSAVEL integer, RECEITA varchar(50), GRUPO varchar(50),
  CENTRO_CUSTO varchar(20)) as
declare variable V_HOJE date;
declare variable V_CONTA integer;
declare variable V_SALDO numeric(18,4);
declare variable V_PASSADO numeric(18,4) = 0;
declare variable V_RESPONSAVEL integer;
declare variable V_RECEITA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
begin
  V_HOJE = DIA_LOJA();
  if (CONTA is null) then VALOR = 0;
  if (DATA is null or DATA < V_HOJE) then DATA = V_HOJE;
  delete from MOVCONTAS where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM
    and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC') and DATA >= :V_HOJE;
  for select coalesce(CONTA_CREDITO, CONTA_DEBITO), sum(iif(CONTA_CREDITO is null, -VALOR, VALOR))
      from MOVCONTAS
      where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC')
        and DATA < :V_HOJE
      group by 1
      into :V_CONTA, :V_SALDO
  do
  begin
    if (V_CONTA is not distinct from CONTA and DATA = V_HOJE and VALOR <> 0) then
      V_PASSADO = V_SALDO;
    else if (V_SALDO <> 0) then
    begin
      select first 1 RESPONSAVEL, DESPESA, GRUPO, CENTRO_CUSTO from MOVCONTAS
      where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and coalesce(CONTA_CREDITO, CONTA_DEBITO) = :V_CONTA
        and DATA < :V_HOJE
      order by DATA
      into :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
      execute procedure SP_MOVCONTAS_AVISTA_AJUSTE :NUMERO, :ITEM, :V_CONTA, -:V_SALDO, :PIX_ANTERIOR,
        :CARTAO_ANTERIOR, :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
    end
  end
  if (VALOR = 0) then exit;
  if (DATA = V_HOJE) then
    execute procedure SP_MOVCONTAS_AVISTA_AJUSTE :NUMERO, :ITEM, :CONTA, :VALOR - :V_PASSADO, :PIX, :CARTAO,
      :RESPONSAVEL, :RECEITA, :GRUPO, :CENTRO_CUSTO;
  else
    -- A card credited later: the sale's own movement on its credit date.
    insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
      DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM)
    values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), :DATA, :CONTA, lpad(:NUMERO, 7, '0'),
      iif(:TIPO = 'EN', cast('ENTRADA DA VENDA ' as varchar(20)), 'VENDA ') || lpad(:NUMERO, 7, '0'), :VALOR,
      :RESPONSAVEL, :TIPO, :RECEITA, :GRUPO, :CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM);
end^

/* EVENTO: 1 the PIX charge of the row changed (money that moved now), 2 the
   sale itself changed (its type, date or seller: the typing of its day), 0
   the row changed. FORMA_ANTERIOR: the row's method before the change. */
create or alter procedure SP_MOVCONTAS_AVISTA (NUMERO integer, ITEM integer, EVENTO smallint = 0,
  FORMA_ANTERIOR integer = null) as
declare variable V_NUMLANCTO integer;
declare variable V_ORIGINAL numeric(18,4);
declare variable V_CONTA_ORIGINAL integer;
declare variable V_AJUSTES numeric(18,4);
declare variable V_CONTA_AJUSTE integer;
declare variable V_DIFERENCA numeric(18,4);
declare variable V_CONTA integer;
declare variable V_DATA date;
declare variable V_VALOR numeric(18,4) = 0;
declare variable V_CONTA_LINHA integer;
declare variable V_RESPONSAVEL integer;
declare variable V_TIPO char(2);
declare variable V_RECEITA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
declare variable V_HISTORICO varchar(65);
declare variable V_PIX smallint = 0;
declare variable V_DATA_ORIGINAL date;
declare variable V_RESPONSAVEL_ORIGINAL integer;
declare variable V_FECHADO smallint;
declare variable V_CARTAO smallint = 0;
declare variable V_AGORA smallint;
declare variable V_DATA_VENDA date;
declare variable V_HOJE date;
declare variable V_PIX_ANTERIOR smallint;
declare variable V_CARTAO_ANTERIOR smallint;
begin
  V_AGORA = iif(EVENTO = 1, 1, 0);
  V_HOJE = DIA_LOJA();
  select iif(V.TIPO = 'V' and (F.TIPO_NFCE is distinct from '17' or coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6)),
      A.CONTA, null), A.CONTA,
    V.DATA + coalesce(A.DIAS_CREDITO, 0),
    coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)
      - round((coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)) * coalesce(A.TAXA_ADM, 0) / 100, 2),
    coalesce(A.RESPONSAVEL, V.FUNCIONARIO), iif(trim(A.TIPO) = 'EN', 'EN', 'VV'), A.RECEITA, A.GRUPO, A.CENTRO_CUSTO,
    iif(F.TIPO_NFCE = '17', 1, 0),
    iif(F.TIPO_NFCE in ('03', '04') or (coalesce(F.TEF, 0) <> 0 and F.TIPO_NFCE is distinct from '17'), 1, 0),
    V.DATA
  from VENDA_AVISTA A
  inner join VENDAS V on (V.NUMERO = A.NUMERO)
  left join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
  where A.NUMERO = :NUMERO and A.ITEM = :ITEM
  into :V_CONTA, :V_CONTA_LINHA, :V_DATA, :V_VALOR, :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO,
    :V_PIX, :V_CARTAO, :V_DATA_VENDA;
  if (V_CONTA is null) then V_VALOR = 0;

  -- A row of an earlier sale (not the one this transaction writes): money
  -- that moves now.
  if (EVENTO <> 2 and V_DATA_VENDA < V_HOJE
      and rdb$get_context('USER_TRANSACTION', 'VENDA_INCLUIDA') is distinct from
        (NUMERO || ':' || current_transaction)) then
  begin
    V_PIX_ANTERIOR = V_PIX;
    V_CARTAO_ANTERIOR = V_CARTAO;
    if (FORMA_ANTERIOR is not null) then
      execute procedure SP_FORMA_MOVCONTAS :FORMA_ANTERIOR returning_values :V_PIX_ANTERIOR, :V_CARTAO_ANTERIOR;
    execute procedure SP_MOVCONTAS_AVISTA_POSTERIOR :NUMERO, :ITEM, :V_CONTA, :V_VALOR, :V_DATA, :V_TIPO, :V_PIX,
      :V_CARTAO, :V_PIX_ANTERIOR, :V_CARTAO_ANTERIOR, :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
    exit;
  end

  select first 1 NUMLANCTO, VALOR, CONTA_CREDITO, DATA, RESPONSAVEL from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN')
  into :V_NUMLANCTO, :V_ORIGINAL, :V_CONTA_ORIGINAL, :V_DATA_ORIGINAL, :V_RESPONSAVEL_ORIGINAL;
  select coalesce(sum(iif(CONTA_CREDITO is null, -VALOR, VALOR)), 0), max(coalesce(CONTA_CREDITO, CONTA_DEBITO))
  from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('EV', 'RV', 'EC')
  into :V_AJUSTES, :V_CONTA_AJUSTE;
  -- A card whose money already moved (credited before today): a
  -- cancellation is today's.
  if (V_CARTAO = 1 and V_NUMLANCTO is not null and V_AGORA = 0 and V_DATA_ORIGINAL < V_HOJE
      and V_VALOR < V_ORIGINAL + V_AJUSTES) then V_AGORA = 1;

  if (V_AGORA = 1 or V_AJUSTES <> 0 or V_CONTA_AJUSTE is not null) then
  begin
    -- Money that moved after the sale: what the row brings in now less what
    -- its movements already hold, on today's date.
    V_DIFERENCA = V_VALOR - coalesce(V_ORIGINAL, 0) - V_AJUSTES;
    V_CONTA = coalesce(V_CONTA, V_CONTA_LINHA, V_CONTA_ORIGINAL, V_CONTA_AJUSTE);
    if (V_DIFERENCA = 0 or V_CONTA is null) then exit;
    execute procedure SP_MOVCONTAS_AVISTA_AJUSTE :NUMERO, :ITEM, :V_CONTA, :V_DIFERENCA, :V_PIX, :V_CARTAO,
      :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
    exit;
  end

  if (V_CONTA is null or V_VALOR = 0) then
  begin
    if (V_NUMLANCTO is not null) then
      delete from MOVCONTAS where NUMLANCTO = :V_NUMLANCTO;
    exit;
  end
  V_HISTORICO = iif(V_TIPO = 'EN', cast('ENTRADA DA VENDA ' as varchar(20)), 'VENDA ') || lpad(NUMERO, 7, '0');
  if (V_NUMLANCTO is null) then
    insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
      DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM)
    values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), :V_DATA, :V_CONTA, lpad(:NUMERO, 7, '0'), :V_HISTORICO, :V_VALOR,
      :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM);
  else
  begin
    -- A change that moves no money (another user editing the sale becomes
    -- the row's responsible, its revenue changes) leaves the movement of a
    -- closed day as it was closed.
    if (V_ORIGINAL = V_VALOR and V_CONTA_ORIGINAL = V_CONTA and V_DATA_ORIGINAL = V_DATA) then
    begin
      execute procedure SP_DIA_FECHADO :V_CONTA, :V_RESPONSAVEL_ORIGINAL, :V_DATA returning_values :V_FECHADO;
      if (V_FECHADO = 1) then exit;
    end
    update MOVCONTAS set DATA = :V_DATA, CONTA_CREDITO = :V_CONTA, CONTA_DEBITO = null, HISTORICO = :V_HISTORICO,
      VALOR = :V_VALOR, RESPONSAVEL = :V_RESPONSAVEL, TIPOLANCTO = :V_TIPO, DESPESA = :V_RECEITA, GRUPO = :V_GRUPO,
      CENTRO_CUSTO = :V_CENTRO_CUSTO
    where NUMLANCTO = :V_NUMLANCTO;
  end
end^

/* The sale this transaction writes: its rows are the typing of its day. */
create or alter trigger VENDAS_INCLUIDA for VENDAS active after insert position 20 as
declare variable V integer;
begin
  V = rdb$set_context('USER_TRANSACTION', 'VENDA_INCLUIDA', new.NUMERO || ':' || current_transaction);
end^

create or alter trigger VENDA_AVISTA_MOVCONTAS for VENDA_AVISTA active after insert or update or delete position 20 as
declare variable V_EVENTO smallint = 0;
declare variable V_PIX smallint;
declare variable V_CARTAO smallint;
begin
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.CONTA is not distinct from old.CONTA and new.TIPO is not distinct from old.TIPO
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO
      and new.VALOR_RECEBIDO is not distinct from old.VALOR_RECEBIDO
      and new.VALOR_TROCO is not distinct from old.VALOR_TROCO
      and new.TAXA_ADM is not distinct from old.TAXA_ADM and new.DIAS_CREDITO is not distinct from old.DIAS_CREDITO
      and new.RESPONSAVEL is not distinct from old.RESPONSAVEL and new.RECEITA is not distinct from old.RECEITA
      and new.GRUPO is not distinct from old.GRUPO and new.CENTRO_CUSTO is not distinct from old.CENTRO_CUSTO
      and new.PIX_SITUACAO is not distinct from old.PIX_SITUACAO) then
    exit;
  if (deleting or new.NUMERO <> old.NUMERO or new.ITEM <> old.ITEM) then
  begin
    -- Money of the row that moved on an earlier day stays, and goes back
    -- today; a movement of today or later goes with the row.
    if (exists(select 1 from MOVCONTAS where NUMVENDA = old.NUMERO and AVISTA_ITEM = old.ITEM
        and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC') and DATA < DIA_LOJA())) then
    begin
      execute procedure SP_FORMA_MOVCONTAS old.FORMA_PAGAMENTO returning_values :V_PIX, :V_CARTAO;
      execute procedure SP_MOVCONTAS_AVISTA_POSTERIOR old.NUMERO, old.ITEM, null, 0, null, 'VV', :V_PIX, :V_CARTAO,
        :V_PIX, :V_CARTAO, null, null, null, null;
    end
    else
      delete from MOVCONTAS where NUMVENDA = old.NUMERO and AVISTA_ITEM = old.ITEM
        and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC');
  end
  if (deleting) then exit;
  -- A PIX row of the same method whose charge changed: money that moved now.
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO
      and new.PIX_SITUACAO is distinct from old.PIX_SITUACAO
      and exists(select 1 from FORMA_PAGAMENTO where CODIGO = new.FORMA_PAGAMENTO and TIPO_NFCE = '17')) then
    V_EVENTO = 1;
  execute procedure SP_MOVCONTAS_AVISTA new.NUMERO, new.ITEM, :V_EVENTO,
    iif(updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM, old.FORMA_PAGAMENTO, null);
end^

create or alter trigger VENDAS_MOVCONTAS for VENDAS active after update position 20 as
declare variable V_ITEM integer;
begin
  if (new.TIPO is distinct from old.TIPO or new.DATA is distinct from old.DATA
      or new.FUNCIONARIO is distinct from old.FUNCIONARIO) then
    for select ITEM from VENDA_AVISTA where NUMERO = new.NUMERO into :V_ITEM do
      execute procedure SP_MOVCONTAS_AVISTA new.NUMERO, :V_ITEM, 2;
end^

/* The card's removal of an earlier version is the rule of every row now. */
execute block as
begin
  if (exists(select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'SP_MOVCONTAS_CARTAO_REMOVIDO')) then
    execute statement 'drop procedure SP_MOVCONTAS_CARTAO_REMOVIDO';
end^

set term ; ^
