/* The bookings of the operator's movement report (CAIXA_OPERADOR_LANCTOS):
   what one part of a document (a sale's term instalment "VP", a receipt "RB",
   a purchase's instalment paid at once "CV", a payment "PM", one of the
   cash's own entries of one side on the cash account 99999: a supply, a
   voucher "OC", a withdrawal, a tariff "OD") counts now, under its
   responsible and method (a sale's cash row whose method moves no account,
   a card or PIX of a method given none, "VS"; for the cash's entries, the
   revenue or expense
   they are listed by, DESCRICAO), less what was booked for it before, is
   booked on the shop's day; what was booked under another responsible or
   method goes back on that day. A day's bookings never change. */

set term ^ ;

create or alter procedure SP_CAIXA_OPERADOR_ACERTAR (GRUPO char(2), DOCUMENTO varchar(11), PARTE integer) as
declare variable V_RESPONSAVEL integer;
declare variable V_FORMA integer;
declare variable V_VALOR numeric(18,4) = 0;
declare variable V_DESCRICAO varchar(50);
declare variable V_LANCADO_RESPONSAVEL integer;
declare variable V_LANCADO_FORMA integer;
declare variable V_LANCADO_DESCRICAO varchar(50);
declare variable V_LANCADO numeric(18,4);
declare variable V_HOJE date;
begin
  if (DOCUMENTO is null or PARTE is null) then exit;
  if (GRUPO = 'VP') then
    select V.FUNCIONARIO, P.FORMA_PAGAMENTO, coalesce(P.VALOR, 0) - coalesce(P.PROMOCIONAL, 0)
    from PCVENDA P inner join VENDAS V on (V.NUMERO = P.NUMERO)
    where P.NUMERO = cast(:DOCUMENTO as integer) and P.PARCELA = :PARTE and V.TIPO = 'V'
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR;
  else if (GRUPO = 'VS') then
    -- What the row took, while it makes no movement of an account (the rows
    -- that make one are counted from their movement).
    select coalesce(A.RESPONSAVEL, V.FUNCIONARIO), A.FORMA_PAGAMENTO,
      iif(V.TIPO = 'V' and A.CONTA is null
          and (F.TIPO_NFCE is distinct from '17' or coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6)),
          coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0), 0)
    from VENDA_AVISTA A inner join VENDAS V on (V.NUMERO = A.NUMERO)
    left join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
    where A.NUMERO = cast(:DOCUMENTO as integer) and A.ITEM = :PARTE
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR;
  else if (GRUPO = 'RB') then
    select RESPONSAVEL, FORMA_PAGAMENTO, coalesce(VALORREC, 0) from RECEBIMENTOS
    where NUMDOC = :DOCUMENTO and NUMREC = :PARTE
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR;
  else if (GRUPO = 'CV') then
    select P.RESPONSAVEL, P.FORMA_PAGAMENTO, coalesce(P.VALOR, 0)
    from PCCOMPRA P inner join COMPRAS C on (C.NUMPEDIDO = P.NUMPEDIDO)
    where P.NUMPEDIDO = cast(:DOCUMENTO as integer) and P.PARCELA = :PARTE and P.TIPO = 0
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR;
  else if (GRUPO = 'PM') then
    select RESPONSAVEL, FORMA_PAGAMENTO, coalesce(VALORPAGO, 0) from PAGAMENTOS
    where ID = cast(:DOCUMENTO as integer) and NUMPAG = :PARTE
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR;
  else if (GRUPO = 'OC') then
    select RESPONSAVEL, 0, coalesce(VALOR, 0), DESPESA from MOVCONTAS
    where NUMLANCTO = cast(:DOCUMENTO as integer) and CONTA_CREDITO = 99999 and CONTA_DEBITO is null
      and TIPOLANCTO in ('LD', 'VT')
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR, :V_DESCRICAO;
  else if (GRUPO = 'OD') then
    select RESPONSAVEL, 0, coalesce(VALOR, 0), DESPESA from MOVCONTAS
    where NUMLANCTO = cast(:DOCUMENTO as integer) and CONTA_DEBITO = 99999 and CONTA_CREDITO is null
      and TIPOLANCTO in ('LD', 'TA')
    into :V_RESPONSAVEL, :V_FORMA, :V_VALOR, :V_DESCRICAO;
  else
    exit;
  V_VALOR = coalesce(V_VALOR, 0);
  V_HOJE = DIA_LOJA();
  for select RESPONSAVEL, FORMA_PAGAMENTO, DESCRICAO, sum(VALOR) from CAIXA_OPERADOR_LANCTOS
      where GRUPO = :GRUPO and DOCUMENTO = :DOCUMENTO and PARTE = :PARTE
      group by 1, 2, 3
      into :V_LANCADO_RESPONSAVEL, :V_LANCADO_FORMA, :V_LANCADO_DESCRICAO, :V_LANCADO
  do
  begin
    if (V_LANCADO_RESPONSAVEL is not distinct from V_RESPONSAVEL and V_LANCADO_FORMA is not distinct from V_FORMA
        and V_LANCADO_DESCRICAO is not distinct from V_DESCRICAO) then
      V_VALOR = V_VALOR - V_LANCADO;
    else if (V_LANCADO <> 0) then
      insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE,
        DESCRICAO)
      values (gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), :V_HOJE, :V_LANCADO_RESPONSAVEL, :GRUPO, :V_LANCADO_FORMA,
        -:V_LANCADO, :DOCUMENTO, :PARTE, :V_LANCADO_DESCRICAO);
  end
  if (V_VALOR <> 0) then
    insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE,
      DESCRICAO)
    values (gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), :V_HOJE, :V_RESPONSAVEL, :GRUPO, :V_FORMA, :V_VALOR, :DOCUMENTO,
      :PARTE, :V_DESCRICAO);
end^

create or alter trigger PCVENDA_CAIXA_OPERADOR for PCVENDA active after insert or update or delete position 30 as
begin
  if (updating and new.NUMERO = old.NUMERO and new.PARCELA = old.PARCELA
      and new.VALOR is not distinct from old.VALOR and new.PROMOCIONAL is not distinct from old.PROMOCIONAL
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO) then
    exit;
  if (not inserting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'VP', old.NUMERO, old.PARCELA;
  if (not deleting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'VP', new.NUMERO, new.PARCELA;
end^

create or alter trigger VENDAS_CAIXA_OPERADOR for VENDAS active after update position 30 as
declare variable V_PARCELA integer;
begin
  if (new.TIPO is not distinct from old.TIPO and new.FUNCIONARIO is not distinct from old.FUNCIONARIO) then exit;
  for select PARCELA from PCVENDA where NUMERO = new.NUMERO into :V_PARCELA do
    execute procedure SP_CAIXA_OPERADOR_ACERTAR 'VP', new.NUMERO, :V_PARCELA;
  for select ITEM from VENDA_AVISTA where NUMERO = new.NUMERO into :V_PARCELA do
    execute procedure SP_CAIXA_OPERADOR_ACERTAR 'VS', new.NUMERO, :V_PARCELA;
end^

create or alter trigger VENDA_AVISTA_CAIXA_OPERADOR for VENDA_AVISTA active after insert or update or delete
  position 30 as
begin
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.VALOR_RECEBIDO is not distinct from old.VALOR_RECEBIDO
      and new.VALOR_TROCO is not distinct from old.VALOR_TROCO and new.CONTA is not distinct from old.CONTA
      and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
      and new.PIX_SITUACAO is not distinct from old.PIX_SITUACAO
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO) then
    exit;
  if (not inserting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'VS', old.NUMERO, old.ITEM;
  if (not deleting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'VS', new.NUMERO, new.ITEM;
end^

create or alter trigger RECEBIMENTOS_CAIXA_OPERADOR for RECEBIMENTOS active after insert or update or delete
  position 30 as
begin
  if (updating and new.NUMDOC = old.NUMDOC and new.NUMREC = old.NUMREC
      and new.VALORREC is not distinct from old.VALORREC and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO) then
    exit;
  if (not inserting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'RB', old.NUMDOC, old.NUMREC;
  if (not deleting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'RB', new.NUMDOC, new.NUMREC;
end^

create or alter trigger PCCOMPRA_CAIXA_OPERADOR for PCCOMPRA active after insert or update or delete position 30 as
begin
  if (updating and new.NUMPEDIDO = old.NUMPEDIDO and new.PARCELA = old.PARCELA
      and new.TIPO is not distinct from old.TIPO and new.VALOR is not distinct from old.VALOR
      and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO) then
    exit;
  if (not inserting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'CV', old.NUMPEDIDO, old.PARCELA;
  if (not deleting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'CV', new.NUMPEDIDO, new.PARCELA;
end^

create or alter trigger PAGAMENTOS_CAIXA_OPERADOR for PAGAMENTOS active after insert or update or delete
  position 30 as
begin
  if (updating and new.ID = old.ID and new.NUMPAG = old.NUMPAG
      and new.VALORPAGO is not distinct from old.VALORPAGO and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO) then
    exit;
  if (not inserting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'PM', old.ID, old.NUMPAG;
  if (not deleting) then execute procedure SP_CAIXA_OPERADOR_ACERTAR 'PM', new.ID, new.NUMPAG;
end^

/* The cash's own entries: only movements of those kinds on the cash account
   can be one (a sale's rows on the cash account never are). */
create or alter trigger MOVCONTAS_CAIXA_OPERADOR for MOVCONTAS active after insert or update or delete position 30 as
begin
  if (updating and new.NUMLANCTO = old.NUMLANCTO
      and new.VALOR is not distinct from old.VALOR and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
      and new.DESPESA is not distinct from old.DESPESA and new.TIPOLANCTO is not distinct from old.TIPOLANCTO
      and new.CONTA_DEBITO is not distinct from old.CONTA_DEBITO
      and new.CONTA_CREDITO is not distinct from old.CONTA_CREDITO) then
    exit;
  if (not inserting and old.TIPOLANCTO in ('LD', 'VT', 'TA') and 99999 in (old.CONTA_CREDITO, old.CONTA_DEBITO)) then
  begin
    execute procedure SP_CAIXA_OPERADOR_ACERTAR 'OC', old.NUMLANCTO, 0;
    execute procedure SP_CAIXA_OPERADOR_ACERTAR 'OD', old.NUMLANCTO, 0;
  end
  if (not deleting and new.TIPOLANCTO in ('LD', 'VT', 'TA') and 99999 in (new.CONTA_CREDITO, new.CONTA_DEBITO)) then
  begin
    execute procedure SP_CAIXA_OPERADOR_ACERTAR 'OC', new.NUMLANCTO, 0;
    execute procedure SP_CAIXA_OPERADOR_ACERTAR 'OD', new.NUMLANCTO, 0;
  end
end^

set term ; ^
