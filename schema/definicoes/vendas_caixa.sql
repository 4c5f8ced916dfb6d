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

   Each movement keeps what the desk booked (FORMA_PAGAMENTO, the row's
   method then; DATA_CAIXA, the day the desk counts it: the day a card was
   taken, else the movement's own; VALOR_CAIXA, what the desk took: a card's
   amount before the acquirer's fee, else VALOR), so that a day's report
   printed again gives what it gave that day whatever the row became.

   A sale of today, and a sale written in this very transaction (typed with
   an earlier date: the typing of that day; every sale the transaction
   writes, listed in VENDAS_TRANSACAO), has its movements follow its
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
   removed) leaves the movements the desk booked before today as they are
   (money that already moved, its day closed or not, and a card taken on an
   earlier day whose money is still to come) and books today what the row
   holds now less what they hold: "EV" debiting an account for money given back
   ("ESTORNO PIX DA VENDA nnnnnnn", "ESTORNO DA VENDA nnnnnnn"), "EC" for a
   card the acquirer takes back ("CANCELAMENTO DE CARTÃO DA VENDA nnnnnnn"),
   "RV" crediting it for money received now ("PIX CONFIRMADO DA VENDA
   nnnnnnn", "RECEBIMENTO DA VENDA nnnnnnn"), all linked by NUMVENDA and
   AVISTA_ITEM; what the past movements hold on an account the row no longer
   pays into goes back there today (or, for a card whose money is still to
   come, on its credit date: nothing moves, and the desk counts it back
   today). A card (a method of NFC-e code "03" or "04", or one of the TEF
   that is no PIX) moves its money on its credit date, counted from the day
   it was taken (today for a card taken on an earlier sale, never a day
   past): its movement is the sale's "VV" or "EN" of that day. A movement the
   desk booked today follows its row.

   Reports that add the sales from VENDA_AVISTA themselves (the income
   statement, the register 1601) read only their own kinds of movement, so
   these are never "LD", "TA", "FP" or "VT". */

set term ^ ;

/* Money of a sale's cash row that moved after the sale: today's movement of
   the difference, "EV" or "EC" (a card) debiting the account, "RV"
   crediting it, booked by the desk today under the method FORMA, for
   DIFERENCA_CAIXA as the desk counts it (DIFERENCA when none). DATA: the day
   the money moves (today when none; a card's credit date still to come). */
create or alter procedure SP_MOVCONTAS_AVISTA_AJUSTE (NUMERO integer, ITEM integer, CONTA integer,
  DIFERENCA numeric(18,4), PIX smallint, CARTAO smallint, RESPONSAVEL integer, RECEITA varchar(50),
  GRUPO varchar(50), CENTRO_CUSTO varchar(20), FORMA integer = null, DIFERENCA_CAIXA numeric(18,4) = null,
  DATA date = null) as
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
    TIPOLANCTO, DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM,
    FORMA_PAGAMENTO, DATA_CAIXA, VALOR_CAIXA)
  values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), coalesce(:DATA, DIA_LOJA()), iif(:DIFERENCA > 0, :CONTA, null),
    iif(:DIFERENCA < 0, :CONTA, null), lpad(:NUMERO, 7, '0'), :V_HISTORICO, abs(:DIFERENCA), :RESPONSAVEL,
    :V_TIPO, :RECEITA, :GRUPO, :CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM, :FORMA, DIA_LOJA(),
    coalesce(:DIFERENCA_CAIXA, :DIFERENCA) * sign(:DIFERENCA));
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

/* A row of an earlier sale changed (or removed: CONTA null) now: the
   movements the desk booked before today stay; those it booked today follow
   the row and are written again; what the row holds now (VALOR on CONTA from
   DATA, its credit date: today or later; VALOR_CAIXA as the desk counts it,
   under the method FORMA) less what the past movements hold is booked today,
   and what they hold on another account, or on another day still to come,
   goes back there (money that moved: today; a card's still to come: on its
   credit date), counted back by the desk today under the method it was
   booked with. PIX_ANTERIOR and CARTAO_ANTERIOR tell what the past
   movements were (the row's method before the change). */
create or alter procedure SP_MOVCONTAS_AVISTA_POSTERIOR (NUMERO integer, ITEM integer, CONTA integer,
  VALOR numeric(18,4), DATA date, TIPO char(2), PIX smallint, CARTAO smallint, PIX_ANTERIOR smallint,
  CARTAO_ANTERIOR smallint, RESPONSAVEL integer, RECEITA varchar(50), GRUPO varchar(50),
  CENTRO_CUSTO varchar(20), FORMA integer = null, VALOR_CAIXA numeric(18,4) = null) as
declare variable V_HOJE date;
declare variable V_CONTA integer;
declare variable V_DIA date;
declare variable V_FORMA integer;
declare variable V_SALDO numeric(18,4);
declare variable V_SALDO_CAIXA numeric(18,4);
declare variable V_PASSADO numeric(18,4) = 0;
declare variable V_PASSADO_CAIXA numeric(18,4) = 0;
declare variable V_RESPONSAVEL integer;
declare variable V_RECEITA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
declare variable V_PIX_MOVIMENTO smallint;
declare variable V_CARTAO_MOVIMENTO smallint;
begin
  V_HOJE = DIA_LOJA();
  if (CONTA is null) then VALOR = 0;
  if (VALOR_CAIXA is null or VALOR = 0) then VALOR_CAIXA = VALOR;
  if (DATA is null or DATA < V_HOJE) then DATA = V_HOJE;
  delete from MOVCONTAS where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM
    and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC') and coalesce(DATA_CAIXA, DATA) >= :V_HOJE;
  -- What the desk booked before today, by account, by the day its money
  -- moves (today for money that moved) and by method.
  for select coalesce(CONTA_CREDITO, CONTA_DEBITO), maxvalue(DATA, :V_HOJE), FORMA_PAGAMENTO,
        sum(iif(CONTA_CREDITO is null, -VALOR, VALOR)),
        sum(iif(CONTA_CREDITO is null, -1, 1) * coalesce(VALOR_CAIXA, VALOR))
      from MOVCONTAS
      where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC')
        and coalesce(DATA_CAIXA, DATA) < :V_HOJE
      group by 1, 2, 3
      into :V_CONTA, :V_DIA, :V_FORMA, :V_SALDO, :V_SALDO_CAIXA
  do
  begin
    if (V_CONTA is not distinct from CONTA and V_DIA = DATA and VALOR <> 0) then
    begin
      V_PASSADO = V_PASSADO + V_SALDO;
      V_PASSADO_CAIXA = V_PASSADO_CAIXA + V_SALDO_CAIXA;
    end
    else if (V_SALDO <> 0) then
    begin
      select first 1 RESPONSAVEL, DESPESA, GRUPO, CENTRO_CUSTO from MOVCONTAS
      where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and coalesce(CONTA_CREDITO, CONTA_DEBITO) = :V_CONTA
        and coalesce(DATA_CAIXA, DATA) < :V_HOJE
      order by DATA
      into :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
      -- Given back as what came in: the method the desk booked it with (a
      -- PIX passed through cash to a card is a PIX given back).
      V_PIX_MOVIMENTO = PIX_ANTERIOR;
      V_CARTAO_MOVIMENTO = CARTAO_ANTERIOR;
      if (V_FORMA is not null) then
        execute procedure SP_FORMA_MOVCONTAS :V_FORMA returning_values :V_PIX_MOVIMENTO, :V_CARTAO_MOVIMENTO;
      execute procedure SP_MOVCONTAS_AVISTA_AJUSTE :NUMERO, :ITEM, :V_CONTA, -:V_SALDO, :V_PIX_MOVIMENTO,
        :V_CARTAO_MOVIMENTO, :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO, :V_FORMA, -:V_SALDO_CAIXA, :V_DIA;
    end
  end
  if (VALOR = 0) then exit;
  if (DATA = V_HOJE or V_PASSADO <> 0) then
    execute procedure SP_MOVCONTAS_AVISTA_AJUSTE :NUMERO, :ITEM, :CONTA, :VALOR - :V_PASSADO, :PIX, :CARTAO,
      :RESPONSAVEL, :RECEITA, :GRUPO, :CENTRO_CUSTO, :FORMA, :VALOR_CAIXA - :V_PASSADO_CAIXA, :DATA;
  else
    -- A card credited later: the sale's own movement on its credit date,
    -- taken by the desk today.
    insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
      DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM,
      FORMA_PAGAMENTO, DATA_CAIXA, VALOR_CAIXA)
    values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), :DATA, :CONTA, lpad(:NUMERO, 7, '0'),
      iif(:TIPO = 'EN', cast('ENTRADA DA VENDA ' as varchar(20)), 'VENDA ') || lpad(:NUMERO, 7, '0'), :VALOR,
      :RESPONSAVEL, :TIPO, :RECEITA, :GRUPO, :CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM, :FORMA, :V_HOJE, :VALOR_CAIXA);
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
declare variable V_FORMA integer;
declare variable V_VALOR_CAIXA numeric(18,4) = 0;
declare variable V_DATA_CAIXA date;
declare variable V_ORIGINAL_CAIXA numeric(18,4);
declare variable V_AJUSTES_CAIXA numeric(18,4);
begin
  V_AGORA = iif(EVENTO = 1, 1, 0);
  V_HOJE = DIA_LOJA();
  select iif(V.TIPO = 'V' and (F.TIPO_NFCE is distinct from '17' or coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6)),
      A.CONTA, null), A.CONTA,
    V.DATA + coalesce(A.DIAS_CREDITO, 0),
    coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)
      - round((coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)) * coalesce(A.TAXA_ADM, 0) / 100, 2),
    coalesce(A.RESPONSAVEL, V.FUNCIONARIO), iif(trim(A.TIPO) = 'EN', 'EN', 'VV'), A.RECEITA, A.GRUPO, A.CENTRO_CUSTO,
    -- A PIX row with no charge (situation 0) confirmed nothing: its money
    -- is told as any other's.
    iif(F.TIPO_NFCE = '17' and coalesce(A.PIX_SITUACAO, 0) <> 0, 1, 0),
    iif(F.TIPO_NFCE in ('03', '04') or (coalesce(F.TEF, 0) <> 0 and F.TIPO_NFCE is distinct from '17'), 1, 0),
    V.DATA, A.FORMA_PAGAMENTO, coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)
  from VENDA_AVISTA A
  inner join VENDAS V on (V.NUMERO = A.NUMERO)
  left join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
  where A.NUMERO = :NUMERO and A.ITEM = :ITEM
  into :V_CONTA, :V_CONTA_LINHA, :V_DATA, :V_VALOR, :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO,
    :V_PIX, :V_CARTAO, :V_DATA_VENDA, :V_FORMA, :V_VALOR_CAIXA;
  if (V_CONTA is null) then V_VALOR = 0;
  -- What the desk counts: a card on the day it was taken, for what was kept
  -- before the acquirer's fee; anything else on its day, for its amount.
  if (V_CARTAO = 0 or V_VALOR = 0) then V_VALOR_CAIXA = V_VALOR;
  V_DATA_CAIXA = iif(V_CARTAO = 1, V_DATA_VENDA, V_DATA);

  -- A row of an earlier sale (none this transaction writes): money that
  -- moves now.
  if (EVENTO <> 2 and V_DATA_VENDA < V_HOJE
      and not exists(select 1 from VENDAS_TRANSACAO where NUMERO = :NUMERO)) then
  begin
    V_PIX_ANTERIOR = V_PIX;
    V_CARTAO_ANTERIOR = V_CARTAO;
    if (FORMA_ANTERIOR is not null) then
      execute procedure SP_FORMA_MOVCONTAS :FORMA_ANTERIOR returning_values :V_PIX_ANTERIOR, :V_CARTAO_ANTERIOR;
    execute procedure SP_MOVCONTAS_AVISTA_POSTERIOR :NUMERO, :ITEM, :V_CONTA, :V_VALOR, :V_DATA, :V_TIPO, :V_PIX,
      :V_CARTAO, :V_PIX_ANTERIOR, :V_CARTAO_ANTERIOR, :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO,
      :V_FORMA, :V_VALOR_CAIXA;
    exit;
  end

  select first 1 NUMLANCTO, VALOR, CONTA_CREDITO, DATA, RESPONSAVEL, coalesce(VALOR_CAIXA, VALOR) from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN')
  into :V_NUMLANCTO, :V_ORIGINAL, :V_CONTA_ORIGINAL, :V_DATA_ORIGINAL, :V_RESPONSAVEL_ORIGINAL, :V_ORIGINAL_CAIXA;
  select coalesce(sum(iif(CONTA_CREDITO is null, -VALOR, VALOR)), 0), max(coalesce(CONTA_CREDITO, CONTA_DEBITO)),
    coalesce(sum(iif(CONTA_CREDITO is null, -1, 1) * coalesce(VALOR_CAIXA, VALOR)), 0)
  from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('EV', 'RV', 'EC')
  into :V_AJUSTES, :V_CONTA_AJUSTE, :V_AJUSTES_CAIXA;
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
      :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO, :V_FORMA,
      :V_VALOR_CAIXA - coalesce(:V_ORIGINAL_CAIXA, 0) - :V_AJUSTES_CAIXA;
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
      DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM,
      FORMA_PAGAMENTO, DATA_CAIXA, VALOR_CAIXA)
    values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), :V_DATA, :V_CONTA, lpad(:NUMERO, 7, '0'), :V_HISTORICO, :V_VALOR,
      :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM, :V_FORMA,
      :V_DATA_CAIXA, :V_VALOR_CAIXA);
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
      CENTRO_CUSTO = :V_CENTRO_CUSTO, FORMA_PAGAMENTO = :V_FORMA, DATA_CAIXA = :V_DATA_CAIXA,
      VALOR_CAIXA = :V_VALOR_CAIXA
    where NUMLANCTO = :V_NUMLANCTO;
  end
end^

/* Each sale this transaction writes: its rows are the typing of its day. */
create or alter trigger VENDAS_INCLUIDA for VENDAS active after insert position 20 as
begin
  update or insert into VENDAS_TRANSACAO (NUMERO) values (new.NUMERO) matching (NUMERO);
end^

/* A refunded PIX (situation 4) paid nothing: its row keeps the charge's
   trace (txid, end-to-end id) and no amount, whichever program refunds it,
   so that every reader of what a sale's rows brought in (its totals, the
   reports, the fiscal and accounting files) counts it alike. A refund the
   provider did not make gives the amount back with the state; a row
   refunded before this rule keeps what it had. */
create or alter trigger VENDA_AVISTA_ESTORNO for VENDA_AVISTA active before insert or update position 10 as
begin
  if (new.PIX_SITUACAO = 4 and (inserting or old.PIX_SITUACAO is distinct from 4)
      and exists(select 1 from FORMA_PAGAMENTO where CODIGO = new.FORMA_PAGAMENTO and TIPO_NFCE = '17')) then
  begin
    new.VALOR_RECEBIDO = 0;
    new.VALOR_TROCO = 0;
  end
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
    -- What the desk booked for the row on an earlier day stays, and goes
    -- back today; a movement it booked today goes with the row, as every
    -- movement of a sale this transaction writes (the typing of its day).
    if (exists(select 1 from MOVCONTAS where NUMVENDA = old.NUMERO and AVISTA_ITEM = old.ITEM
        and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC') and coalesce(DATA_CAIXA, DATA) < DIA_LOJA())
        and not exists(select 1 from VENDAS_TRANSACAO where NUMERO = old.NUMERO)) then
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
