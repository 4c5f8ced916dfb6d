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

   The sale's movement follows its row and its sale in their own transaction
   (written, rewritten or removed when the row or the sale's type, date or
   seller change, removed with the row or the sale), and on a closed day the
   trigger of the movements refuses that as it refuses any movement; a
   change that moves no money (the responsible, the revenue) leaves a closed
   day's movement as it is. Money
   that moves later is a movement of its own day instead: a PIX charge
   refunded, cancelled or confirmed after the sale (a change of the
   situation of a PIX row) books the difference between what the row now
   brings in and what its movements hold as a new movement dated today, "EV"
   debiting the account for money given back, "RV" crediting it for money
   received; the sale's movement stays as it was, whichever day it is. Once a
   row has such movements every later change is booked that way too.

   A card (a method of NFC-e code "03" or "04", or one of the TEF that is no
   PIX) moves its money on its credit date. One whose movement is dated
   before today (its money already reached its account, that day closed or
   not) and that is cancelled afterwards (its row removed or lessened, its
   sale removed or no longer a sale) is money the acquirer takes back on the
   day of the cancellation: the earlier movements stay, and what they hold
   goes back as a new movement dated today, "EC" debiting the account
   ("CANCELAMENTO DE CARTÃO DA VENDA nnnnnnn"), linked by NUMVENDA and
   AVISTA_ITEM as the sale's own; a card's row turned to a method that is no
   card is such a cancellation, and what the row brings in now is booked
   today. A card whose credit date is today or later has moved no money yet:
   its movement follows its row.

   Reports that add the sales from VENDA_AVISTA themselves (the income
   statement, the counter's movement report, the register 1601) read only
   their own kinds of movement, so these are never "LD", "TA", "FP" or "VT". */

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
  values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), current_date, iif(:DIFERENCA > 0, :CONTA, null),
    iif(:DIFERENCA < 0, :CONTA, null), lpad(:NUMERO, 7, '0'), :V_HISTORICO, abs(:DIFERENCA), :RESPONSAVEL,
    :V_TIPO, :RECEITA, :GRUPO, :CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM);
end^

/* A card's row removed (or its sale): when a movement of it is dated before
   today (money that already moved) its movements stay and what they hold
   goes back today; MANTIDO 1 then, 0 when its movements may simply go with
   it. */
create or alter procedure SP_MOVCONTAS_CARTAO_REMOVIDO (NUMERO integer, ITEM integer) returns (MANTIDO smallint) as
declare variable V_CONTA integer;
declare variable V_RESPONSAVEL integer;
declare variable V_SALDO numeric(18,4);
declare variable V_RECEITA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
begin
  MANTIDO = 0;
  if (exists(select 1 from MOVCONTAS where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM
      and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC') and DATA < current_date)) then MANTIDO = 1;
  if (MANTIDO = 0) then exit;
  select coalesce(sum(iif(CONTA_CREDITO is null, -VALOR, VALOR)), 0) from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC')
  into :V_SALDO;
  select first 1 coalesce(CONTA_CREDITO, CONTA_DEBITO), RESPONSAVEL, DESPESA, GRUPO, CENTRO_CUSTO from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN')
  into :V_CONTA, :V_RESPONSAVEL, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
  execute procedure SP_MOVCONTAS_AVISTA_AJUSTE :NUMERO, :ITEM, :V_CONTA, -:V_SALDO, 0, 1, :V_RESPONSAVEL, :V_RECEITA,
    :V_GRUPO, :V_CENTRO_CUSTO;
end^

create or alter procedure SP_MOVCONTAS_AVISTA (NUMERO integer, ITEM integer, EVENTO smallint = 0) as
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
begin
  V_AGORA = EVENTO;
  select iif(V.TIPO = 'V' and (F.TIPO_NFCE is distinct from '17' or coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6)),
      A.CONTA, null), A.CONTA,
    V.DATA + coalesce(A.DIAS_CREDITO, 0),
    coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)
      - round((coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)) * coalesce(A.TAXA_ADM, 0) / 100, 2),
    coalesce(A.RESPONSAVEL, V.FUNCIONARIO), iif(trim(A.TIPO) = 'EN', 'EN', 'VV'), A.RECEITA, A.GRUPO, A.CENTRO_CUSTO,
    iif(F.TIPO_NFCE = '17', 1, 0),
    iif(F.TIPO_NFCE in ('03', '04') or (coalesce(F.TEF, 0) <> 0 and F.TIPO_NFCE is distinct from '17'), 1, 0)
  from VENDA_AVISTA A
  inner join VENDAS V on (V.NUMERO = A.NUMERO)
  left join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
  where A.NUMERO = :NUMERO and A.ITEM = :ITEM
  into :V_CONTA, :V_CONTA_LINHA, :V_DATA, :V_VALOR, :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO,
    :V_PIX, :V_CARTAO;
  if (V_CONTA is null) then V_VALOR = 0;
  select first 1 NUMLANCTO, VALOR, CONTA_CREDITO, DATA, RESPONSAVEL from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN')
  into :V_NUMLANCTO, :V_ORIGINAL, :V_CONTA_ORIGINAL, :V_DATA_ORIGINAL, :V_RESPONSAVEL_ORIGINAL;
  select coalesce(sum(iif(CONTA_CREDITO is null, -VALOR, VALOR)), 0), max(coalesce(CONTA_CREDITO, CONTA_DEBITO))
  from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('EV', 'RV', 'EC')
  into :V_AJUSTES, :V_CONTA_AJUSTE;
  -- A card whose money already moved (credited before today): a
  -- cancellation is today's.
  if (V_CARTAO = 1 and V_NUMLANCTO is not null and V_AGORA = 0 and V_DATA_ORIGINAL < current_date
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

create or alter trigger VENDA_AVISTA_MOVCONTAS for VENDA_AVISTA active after insert or update or delete position 20 as
declare variable V_EVENTO smallint = 0;
declare variable V_MANTIDO smallint = 0;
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
    if (exists(select 1 from FORMA_PAGAMENTO where CODIGO = old.FORMA_PAGAMENTO and (TIPO_NFCE in ('03', '04')
        or (coalesce(TEF, 0) <> 0 and TIPO_NFCE is distinct from '17')))) then
      execute procedure SP_MOVCONTAS_CARTAO_REMOVIDO old.NUMERO, old.ITEM returning_values :V_MANTIDO;
    if (V_MANTIDO = 0) then
      delete from MOVCONTAS where NUMVENDA = old.NUMERO and AVISTA_ITEM = old.ITEM
        and TIPOLANCTO in ('VV', 'EN', 'EV', 'RV', 'EC');
  end
  if (deleting) then exit;
  -- A card's row turned to a method that is no card: the card is cancelled
  -- as when its row is removed, and the row's money is then booked today.
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.FORMA_PAGAMENTO is distinct from old.FORMA_PAGAMENTO
      and exists(select 1 from FORMA_PAGAMENTO where CODIGO = old.FORMA_PAGAMENTO and (TIPO_NFCE in ('03', '04')
        or (coalesce(TEF, 0) <> 0 and TIPO_NFCE is distinct from '17')))
      and not exists(select 1 from FORMA_PAGAMENTO where CODIGO = new.FORMA_PAGAMENTO and (TIPO_NFCE in ('03', '04')
        or (coalesce(TEF, 0) <> 0 and TIPO_NFCE is distinct from '17')))) then
    execute procedure SP_MOVCONTAS_CARTAO_REMOVIDO old.NUMERO, old.ITEM returning_values :V_MANTIDO;
  -- A PIX row of the same method whose charge changed: money that moved now.
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO
      and new.PIX_SITUACAO is distinct from old.PIX_SITUACAO
      and exists(select 1 from FORMA_PAGAMENTO where CODIGO = new.FORMA_PAGAMENTO and TIPO_NFCE = '17')) then
    V_EVENTO = 1;
  execute procedure SP_MOVCONTAS_AVISTA new.NUMERO, new.ITEM, :V_EVENTO;
end^

create or alter trigger VENDAS_MOVCONTAS for VENDAS active after update position 20 as
declare variable V_ITEM integer;
begin
  if (new.TIPO is distinct from old.TIPO or new.DATA is distinct from old.DATA
      or new.FUNCIONARIO is distinct from old.FUNCIONARIO) then
    for select ITEM from VENDA_AVISTA where NUMERO = new.NUMERO into :V_ITEM do
      execute procedure SP_MOVCONTAS_AVISTA new.NUMERO, :V_ITEM, 0;
end^

set term ; ^
