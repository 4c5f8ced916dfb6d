/* A person's balance equal to what its open titles owe. A receivable counts
   for what it still owes (VALOR_DEVIDO): a receipt moves the balance by the
   principal it settles, whatever part of it was fine, interest, fee or
   passed-on commission and whatever discount was given; a renegotiation
   moves it by the principal it closed of each title, its new instalments
   being receivables of their own; the promotional discount counts while
   VALOR_DEVIDO gives it. A payable the same way (DEVIDO): a payment moves the
   balance by the principal it settles, whatever its interest and discount.
   The title of a sale, a note or a typed entry leaves its face value to that
   document and counts for the rest of what it owes. A sale's return (an
   entry of type "DV") owes the client its instalments as a purchase owes the
   supplier, its refunds paid as payments. The balance follows the
   title's row, so that every road that writes the row (a receipt, its
   removal, a renegotiation, the title's own edit) moves it by what the row
   now owes. The statement tells the same story line by line. */

/* What the statement summed before, kept for each person so that a balance
   an older program stored beyond its movements is carried over. */
create table SALDO_PESSOAS_1380 (PESSOA integer not null primary key, VALOR numeric(18,2));
insert into SALDO_PESSOAS_1380 (PESSOA, VALOR)
  select P.CODIGO, coalesce((select sum(H.VALOR_DC)
    from SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', P.CODIGO) H), 0) from PESSOAS P;

set term ^ ;

/* The receipts and payments reach the balance through their title's row. */
drop trigger RECEBIMENTOS_SALDO^
drop trigger PAGAMENTOS_SALDO^

/* A receivable: what it owes, less its face value when a sale, a note or a
   typed entry counts that. Its receipts are deleted before it goes, and the
   row it leaves is the one their totals wrote. */
create or alter trigger RECEBER_SALDO for RECEBER active after insert or update or delete position 0 as
  declare variable ANTES numeric(18,4) = 0;
  declare variable DEPOIS numeric(18,4) = 0;
begin
  if (not inserting) then
    ANTES = round(coalesce(old.VALOR, 0) + coalesce(old.VALOR_MULTA, 0) + coalesce(old.JUROS, 0)
      - coalesce(old.DESCONTO, 0) + coalesce(old.TAXA_COBRANCA, 0) + coalesce(old.VALOR_COMISSAO, 0)
      - coalesce(old.VALORREC, 0) - coalesce(old.VALOR_RENEGOCIADO, 0)
      - iif(old.ULTREC is null or old.ULTREC <= old.DATAVENCTO + coalesce(old.CARENCIA, 0),
            coalesce(old.PROMOCIONAL, 0), 0), 2);
  if (not inserting and (old.NUMFATURA is not null or old.ID_NOTAFISCAL is not null
      or old.FICHA_PESSOA is not null)) then
    ANTES = ANTES - coalesce(old.VALOR, 0);
  if (not deleting) then
  begin
    DEPOIS = round(coalesce(new.VALOR, 0) + coalesce(new.VALOR_MULTA, 0) + coalesce(new.JUROS, 0)
      - coalesce(new.DESCONTO, 0) + coalesce(new.TAXA_COBRANCA, 0) + coalesce(new.VALOR_COMISSAO, 0)
      - coalesce(new.VALORREC, 0) - coalesce(new.VALOR_RENEGOCIADO, 0)
      - iif(new.ULTREC is null or new.ULTREC <= new.DATAVENCTO + coalesce(new.CARENCIA, 0),
            coalesce(new.PROMOCIONAL, 0), 0), 2);
    if (new.NUMFATURA is not null or new.ID_NOTAFISCAL is not null or new.FICHA_PESSOA is not null) then
      DEPOIS = DEPOIS - coalesce(new.VALOR, 0);
  end
  if (updating and old.CLIENTE is not distinct from new.CLIENTE) then
  begin
    execute procedure SP_SALDO_PESSOA_SOMAR new.CLIENTE, ANTES - DEPOIS;
    exit;
  end
  if (not inserting) then execute procedure SP_SALDO_PESSOA_SOMAR old.CLIENTE, ANTES;
  if (not deleting) then execute procedure SP_SALDO_PESSOA_SOMAR new.CLIENTE, -DEPOIS;
end^

/* A payable: what it owes, less its face value when a purchase or a typed
   entry counts that; its payments go before it does, as a receivable's. */
create or alter trigger PAGAR_SALDO for PAGAR active after insert or update or delete position 0 as
  declare variable ANTES numeric(18,4) = 0;
  declare variable DEPOIS numeric(18,4) = 0;
begin
  if (not inserting) then
    ANTES = round(coalesce(old.VALOR, 0) + coalesce(old.JUROS, 0) - coalesce(old.DESCONTO, 0)
      - coalesce(old.VALORPAGO, 0), 2);
  if (not inserting and (old.COMPRA is not null or old.FICHA_PESSOA is not null)) then
    ANTES = ANTES - coalesce(old.VALOR, 0);
  if (not deleting) then
  begin
    DEPOIS = round(coalesce(new.VALOR, 0) + coalesce(new.JUROS, 0) - coalesce(new.DESCONTO, 0)
      - coalesce(new.VALORPAGO, 0), 2);
    if (new.COMPRA is not null or new.FICHA_PESSOA is not null) then DEPOIS = DEPOIS - coalesce(new.VALOR, 0);
  end
  if (updating and old.FORNECEDOR is not distinct from new.FORNECEDOR) then
  begin
    execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, DEPOIS - ANTES;
    exit;
  end
  if (not inserting) then execute procedure SP_SALDO_PESSOA_SOMAR old.FORNECEDOR, -ANTES;
  if (not deleting) then execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, DEPOIS;
end^

/* Purchases and sales' returns: the instalments on term (TIPO other than 0)
   of the entries that owe the person. */
create or alter trigger COMPRAS_SALDO for COMPRAS active after update position 0 as
  declare variable DEVIDO numeric(18,4) = 0;
begin
  if (old.FORNECEDOR is not distinct from new.FORNECEDOR and old.TIPO is not distinct from new.TIPO) then exit;
  select coalesce(sum(VALOR), 0) from PCCOMPRA where NUMPEDIDO = new.NUMPEDIDO and coalesce(TIPO, 1) <> 0
    into :DEVIDO;
  if (old.TIPO in ('CP', 'CM', 'CC', 'DV')) then execute procedure SP_SALDO_PESSOA_SOMAR old.FORNECEDOR, -DEVIDO;
  if (new.TIPO in ('CP', 'CM', 'CC', 'DV')) then execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, DEVIDO;
end^

create or alter trigger PCCOMPRA_SALDO for PCCOMPRA active after insert or update or delete position 0 as
  declare variable FORNECEDOR integer;
begin
  if (not inserting and coalesce(old.TIPO, 1) <> 0) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from COMPRAS where NUMPEDIDO = old.NUMPEDIDO and TIPO in ('CP', 'CM', 'CC', 'DV')
      into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, -coalesce(old.VALOR, 0);
  end
  if (not deleting and coalesce(new.TIPO, 1) <> 0) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from COMPRAS where NUMPEDIDO = new.NUMPEDIDO and TIPO in ('CP', 'CM', 'CC', 'DV')
      into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, coalesce(new.VALOR, 0);
  end
end^

/* The statement: each receipt credits what was received, debits the
   charges it paid and credits the discount it was given; each renegotiated
   title is credited with what the renegotiations closed of it (its new
   instalments are receivables of their own), and a promotional discount is
   a credit while the title's due amount gives it; each payment debits what
   was paid, credits its interest and debits its discount. A receipt or a
   payment of an offset is told as "COMPENSAÇÃO". */
create or alter procedure SP_HISTORICO_PESSOA (DATA_INICIAL timestamp, DATA_FINAL timestamp, CODIGO integer)
returns (
  PESSOA integer,
  NOME_RAZAOSOCIAL varchar(120),
  NUMLANCTO integer,
  DATA date,
  NUMDOC varchar(30),
  DESPESA varchar(50),
  HISTORICO varchar(65),
  DC char(1),
  VALOR numeric(18,2),
  VALOR_DC numeric(18,2),
  TIPO_PR char(3),
  NUMDOC_PR integer)
as
  declare variable INICIO date;
  declare variable FIM date;
  declare variable NUMERO integer;
  declare variable TOTAL numeric(18,4);
  declare variable NOTA integer;
  declare variable ENCARGOS numeric(18,4);
  declare variable DESCONTO numeric(18,4);
  declare variable TIPO char(2);
begin
  INICIO = cast(DATA_INICIAL as date);
  FIM = cast(DATA_FINAL as date);
  PESSOA = CODIGO;
  select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO into :NOME_RAZAOSOCIAL;

  /* Typed entries. */
  for select F.NUMLANCTO, F.DATA, F.NUMDOC, coalesce(F.DESPESA, ''), F.HISTORICO, F.DC, abs(F.VALOR),
             iif(F.CHEQUE_NUMLANCTO is null, null, 'CHQ'), F.CHEQUE_NUMLANCTO
        from FICHA_PESSOA F
       where F.PESSOA = :CODIGO and F.DATA between :INICIO and :FIM
        into :NUMLANCTO, :DATA, :NUMDOC, :DESPESA, :HISTORICO, :DC, :VALOR, :TIPO_PR, :NUMDOC_PR do
  begin
    VALOR_DC = iif(DC = 'C', VALOR, -VALOR);
    suspend;
  end
  NUMLANCTO = null;
  TIPO_PR = null;
  NUMDOC_PR = null;

  /* Sales: the total a debit, what was paid at the counter a credit. */
  for select V.NUMERO, V.DATA, coalesce(V.TOTALGERAL, 0)
        from VENDAS V
       where V.CLIENTE = :CODIGO and V.TIPO = 'V' and V.DATA between :INICIO and :FIM
        into :NUMERO, :DATA, :TOTAL do
  begin
    NUMDOC = lpad(NUMERO, 7, '0');
    DESPESA = 'VENDAS';
    HISTORICO = 'VENDA Nº ' || NUMDOC;
    DC = 'D';
    VALOR = TOTAL;
    VALOR_DC = -VALOR;
    if (VALOR <> 0) then suspend;
    select coalesce(sum(coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)), 0)
      from VENDA_AVISTA A where A.NUMERO = :NUMERO into :TOTAL;
    if (TOTAL <> 0) then
    begin
      HISTORICO = 'PAGAMENTO DA VENDA Nº ' || NUMDOC;
      DC = iif(TOTAL > 0, 'C', 'D');
      VALOR = abs(TOTAL);
      VALOR_DC = TOTAL;
      suspend;
    end
  end

  /* Receivables of no sale nor note, and every receipt. */
  for select R.NUMDOC, R.DATAEMISSAO, coalesce(R.VALOR, 0), R.HISTORICO
        from RECEBER R
       where R.CLIENTE = :CODIGO and R.NUMFATURA is null and R.ID_NOTAFISCAL is null and R.FICHA_PESSOA is null
         and R.DATAEMISSAO between :INICIO and :FIM
        into :NUMDOC, :DATA, :VALOR, :HISTORICO do
  begin
    DESPESA = 'CONTAS A RECEBER';
    HISTORICO = coalesce(HISTORICO, 'DOCUMENTO ' || NUMDOC);
    DC = 'D';
    VALOR_DC = -VALOR;
    if (VALOR <> 0) then suspend;
  end
  for select RC.NUMDOC, RC.DATAREC, coalesce(RC.VALORREC, 0),
             coalesce(RC.MULTAREC, 0) + coalesce(RC.JUROREC, 0) + coalesce(RC.TAXA_COBRANCA, 0)
               + iif(RC.REPASSAR_VALOR_COMISSAO = 1, coalesce(RC.VALOR_COMISSAO, 0), 0),
             coalesce(RC.DESCONTO, 0),
             iif(exists(select 1 from COMPENSACAO_RECEBIMENTOS CR where CR.RECEBER_NUMDOC = RC.NUMDOC
                        and CR.RECEBIMENTO_NUMREC = RC.NUMREC), cast('COMPENSAÇÃO' as varchar(50)), 'RECEBIMENTOS')
        from RECEBER R
        join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC
       where R.CLIENTE = :CODIGO and RC.DATAREC between :INICIO and :FIM
        into :NUMDOC, :DATA, :TOTAL, :ENCARGOS, :DESCONTO, :DESPESA do
  begin
    HISTORICO = 'RECEBIMENTO DO DOCUMENTO ' || NUMDOC;
    DC = 'C';
    VALOR = TOTAL;
    VALOR_DC = VALOR;
    if (VALOR <> 0) then suspend;
    if (ENCARGOS <> 0) then
    begin
      HISTORICO = 'MULTA, JUROS E TAXAS DO DOCUMENTO ' || NUMDOC;
      DC = iif(ENCARGOS > 0, 'D', 'C');
      VALOR = abs(ENCARGOS);
      VALOR_DC = -ENCARGOS;
      suspend;
    end
    if (DESCONTO <> 0) then
    begin
      HISTORICO = 'DESCONTO NO DOCUMENTO ' || NUMDOC;
      DC = iif(DESCONTO > 0, 'C', 'D');
      VALOR = abs(DESCONTO);
      VALOR_DC = DESCONTO;
      suspend;
    end
  end
  for select R.NUMDOC, coalesce((select max(RR.DATA) from RENEGOCIACAO_RECEBER_TITULO T
                                   join RENEGOCIACAO_RECEBER RR on RR.NUMERO = T.NUMERO
                                  where T.NUMDOC_RECEBER = R.NUMDOC), R.DATAEMISSAO),
             R.VALOR_RENEGOCIADO
        from RECEBER R
       where R.CLIENTE = :CODIGO and coalesce(R.VALOR_RENEGOCIADO, 0) <> 0
        into :NUMDOC, :DATA, :TOTAL do
  begin
    if (DATA between INICIO and FIM) then
    begin
      DESPESA = 'RENEGOCIAÇÃO';
      HISTORICO = 'RENEGOCIAÇÃO DO DOCUMENTO ' || NUMDOC;
      DC = iif(TOTAL > 0, 'C', 'D');
      VALOR = abs(TOTAL);
      VALOR_DC = TOTAL;
      suspend;
    end
  end
  for select R.NUMDOC, R.DATAEMISSAO, R.PROMOCIONAL
        from RECEBER R
       where R.CLIENTE = :CODIGO and coalesce(R.PROMOCIONAL, 0) <> 0
         and (R.ULTREC is null or R.ULTREC <= R.DATAVENCTO + coalesce(R.CARENCIA, 0))
         and R.DATAEMISSAO between :INICIO and :FIM
        into :NUMDOC, :DATA, :TOTAL do
  begin
    DESPESA = 'CONTAS A RECEBER';
    HISTORICO = 'DESCONTO PROMOCIONAL DO DOCUMENTO ' || NUMDOC;
    DC = iif(TOTAL > 0, 'C', 'D');
    VALOR = abs(TOTAL);
    VALOR_DC = TOTAL;
    suspend;
  end

  /* Purchases and sales' returns: their instalments a credit, those paid at
     once a debit. */
  for select CP.NUMPEDIDO, CP.DATAENTRADA, CP.NOTAFISCAL, CP.TIPO
        from COMPRAS CP
       where CP.FORNECEDOR = :CODIGO and CP.TIPO in ('CP', 'CM', 'CC', 'DV')
         and CP.DATAENTRADA between :INICIO and :FIM
        into :NUMERO, :DATA, :NOTA, :TIPO do
  begin
    NUMDOC = lpad(NUMERO, 7, '0');
    DESPESA = iif(TIPO = 'DV', 'DEVOLUÇÕES DE VENDAS', 'COMPRAS');
    HISTORICO = iif(TIPO = 'DV', 'DEVOLUÇÃO DE VENDA Nº ', 'COMPRA Nº ') || NUMDOC
      || iif(NOTA is null, '', ', NF ' || NOTA);
    select coalesce(sum(P.VALOR), 0) from PCCOMPRA P where P.NUMPEDIDO = :NUMERO into :TOTAL;
    DC = 'C';
    VALOR = TOTAL;
    VALOR_DC = VALOR;
    if (VALOR <> 0) then suspend;
    select coalesce(sum(P.VALOR), 0) from PCCOMPRA P where P.NUMPEDIDO = :NUMERO and P.TIPO = 0 into :TOTAL;
    if (TOTAL <> 0) then
    begin
      HISTORICO = iif(TIPO = 'DV', 'REEMBOLSO À VISTA DA DEVOLUÇÃO Nº ', 'PAGAMENTO À VISTA DA COMPRA Nº ')
        || NUMDOC;
      DC = 'D';
      VALOR = TOTAL;
      VALOR_DC = -VALOR;
      suspend;
    end
  end

  /* Payables of no purchase, and every payment. */
  for select P.ID, P.DATAEMISSAO, coalesce(P.VALOR, 0), P.HISTORICO
        from PAGAR P
       where P.FORNECEDOR = :CODIGO and P.COMPRA is null and P.FICHA_PESSOA is null
         and P.DATAEMISSAO between :INICIO and :FIM
        into :NUMERO, :DATA, :VALOR, :HISTORICO do
  begin
    NUMDOC = NUMERO;
    DESPESA = 'CONTAS A PAGAR';
    HISTORICO = coalesce(HISTORICO, 'CONTA A PAGAR Nº ' || NUMERO);
    DC = 'C';
    VALOR_DC = VALOR;
    if (VALOR <> 0) then suspend;
  end
  for select P.ID, PG.DATAPAGTO, coalesce(PG.VALORPAGO, 0), coalesce(PG.JUROPAGO, 0), coalesce(PG.DESCONTO, 0),
             iif(exists(select 1 from COMPENSACAO_PAGAMENTOS CP where CP.PAGAR_ID = PG.ID
                        and CP.PAGAMENTO_NUMPAG = PG.NUMPAG), cast('COMPENSAÇÃO' as varchar(50)), 'PAGAMENTOS')
        from PAGAR P
        join PAGAMENTOS PG on PG.ID = P.ID
       where P.FORNECEDOR = :CODIGO and PG.DATAPAGTO between :INICIO and :FIM
        into :NUMERO, :DATA, :TOTAL, :ENCARGOS, :DESCONTO, :DESPESA do
  begin
    NUMDOC = NUMERO;
    HISTORICO = 'PAGAMENTO DA CONTA Nº ' || NUMERO;
    DC = 'D';
    VALOR = TOTAL;
    VALOR_DC = -VALOR;
    if (VALOR <> 0) then suspend;
    if (ENCARGOS <> 0) then
    begin
      HISTORICO = 'JUROS DA CONTA Nº ' || NUMERO;
      DC = iif(ENCARGOS > 0, 'C', 'D');
      VALOR = abs(ENCARGOS);
      VALOR_DC = ENCARGOS;
      suspend;
    end
    if (DESCONTO <> 0) then
    begin
      HISTORICO = 'DESCONTO NA CONTA Nº ' || NUMERO;
      DC = iif(DESCONTO > 0, 'D', 'C');
      VALOR = abs(DESCONTO);
      VALOR_DC = -DESCONTO;
      suspend;
    end
  end
end^

/* Every stored balance moved by what the statement now sums beyond what it
   summed before. */
execute block as
  declare variable PESSOA integer;
  declare variable ANTES numeric(18,2);
  declare variable AGORA numeric(18,2);
begin
  for select PESSOA, VALOR from SALDO_PESSOAS_1380 into :PESSOA, :ANTES do
  begin
    select coalesce(sum(H.VALOR_DC), 0) from SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', :PESSOA) H
      into :AGORA;
    execute procedure SP_SALDO_PESSOA_SOMAR :PESSOA, AGORA - ANTES;
  end
end^

set term ; ^

drop table SALDO_PESSOAS_1380;
