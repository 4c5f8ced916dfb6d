/* A person's statement (Ficha financeira): every movement of the person's
   balance line by line, so that its running sum is the balance. */

set term ^ ;

/* The statement: each receipt credits what was received, debits the
   charges it paid and credits the discount it was given; each renegotiated
   title is credited with what each renegotiation closed of it, on that
   renegotiation's day (its new instalments are receivables of their own),
   and a promotional discount is a credit while the title's due amount
   gives it; each payment debits what was paid, credits its interest and
   debits its discount. A receipt or a payment of an offset is told as
   "COMPENSAÇÃO". A purchase credits its instalments and debits, as
   "RETENÇÃO", the taxes withheld from those on term: the supplier is owed
   their payables, written net of it. A text chosen between two is a
   varchar, so that the shorter is not padded. */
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
  /* Each renegotiation credits what it closed of each title on its own
     day; what the title's total closed differs from their sum (a title
     never owes less than nothing), on its last renegotiation's day. */
  for select T.NUMDOC_RECEBER, RR.DATA, coalesce(T.VALOR_QUITADO, coalesce(T.VALOR_RENEGOCIADO, 0)
               - coalesce(T.VALOR_MULTA, 0) - coalesce(T.VALOR_JUROS, 0) + coalesce(T.VALOR_DESCONTO, 0)
               - coalesce(T.TAXA_COBRANCA, 0) - coalesce(T.VALOR_COMISSAO, 0))
        from RENEGOCIACAO_RECEBER_TITULO T
        join RENEGOCIACAO_RECEBER RR on RR.NUMERO = T.NUMERO
        join RECEBER R on R.NUMDOC = T.NUMDOC_RECEBER
       where R.CLIENTE = :CODIGO and RR.DATA between :INICIO and :FIM
        into :NUMDOC, :DATA, :TOTAL do
  begin
    if (TOTAL <> 0) then
    begin
      DESPESA = 'RENEGOCIAÇÃO';
      HISTORICO = 'RENEGOCIAÇÃO DO DOCUMENTO ' || NUMDOC;
      DC = iif(TOTAL > 0, 'C', 'D');
      VALOR = abs(TOTAL);
      VALOR_DC = TOTAL;
      suspend;
    end
  end
  for select R.NUMDOC, coalesce((select max(RR.DATA) from RENEGOCIACAO_RECEBER_TITULO T
                                   join RENEGOCIACAO_RECEBER RR on RR.NUMERO = T.NUMERO
                                  where T.NUMDOC_RECEBER = R.NUMDOC), R.DATAEMISSAO),
             coalesce(R.VALOR_RENEGOCIADO, 0) - coalesce((select sum(coalesce(T.VALOR_QUITADO,
               coalesce(T.VALOR_RENEGOCIADO, 0) - coalesce(T.VALOR_MULTA, 0) - coalesce(T.VALOR_JUROS, 0)
               + coalesce(T.VALOR_DESCONTO, 0) - coalesce(T.TAXA_COBRANCA, 0) - coalesce(T.VALOR_COMISSAO, 0)))
               from RENEGOCIACAO_RECEBER_TITULO T where T.NUMDOC_RECEBER = R.NUMDOC), 0)
        from RECEBER R
       where R.CLIENTE = :CODIGO
         and (coalesce(R.VALOR_RENEGOCIADO, 0) <> 0
              or exists(select 1 from RENEGOCIACAO_RECEBER_TITULO T where T.NUMDOC_RECEBER = R.NUMDOC))
        into :NUMDOC, :DATA, :TOTAL do
  begin
    if (TOTAL <> 0 and DATA between INICIO and FIM) then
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
    DESPESA = iif(TIPO = 'DV', cast('DEVOLUÇÕES DE VENDAS' as varchar(50)), 'COMPRAS');
    HISTORICO = iif(TIPO = 'DV', cast('DEVOLUÇÃO DE VENDA Nº ' as varchar(30)), 'COMPRA Nº ') || NUMDOC
      || iif(NOTA is null, '', ', NF ' || NOTA);
    select coalesce(sum(P.VALOR), 0) from PCCOMPRA P where P.NUMPEDIDO = :NUMERO into :TOTAL;
    DC = 'C';
    VALOR = TOTAL;
    VALOR_DC = VALOR;
    if (VALOR <> 0) then suspend;
    if (TIPO <> 'DV') then
    begin
      select coalesce(sum(P.VALOR_RETENCAO), 0) from PCCOMPRA P
       where P.NUMPEDIDO = :NUMERO and coalesce(P.TIPO, 1) <> 0 into :TOTAL;
      if (TOTAL <> 0) then
      begin
        DESPESA = 'RETENÇÃO';
        HISTORICO = 'RETENÇÃO DA COMPRA Nº ' || NUMDOC;
        DC = 'D';
        VALOR = TOTAL;
        VALOR_DC = -VALOR;
        suspend;
      end
      DESPESA = 'COMPRAS';
    end
    select coalesce(sum(P.VALOR), 0) from PCCOMPRA P where P.NUMPEDIDO = :NUMERO and P.TIPO = 0 into :TOTAL;
    if (TOTAL <> 0) then
    begin
      HISTORICO = iif(TIPO = 'DV', cast('REEMBOLSO À VISTA DA DEVOLUÇÃO Nº ' as varchar(40)),
        'PAGAMENTO À VISTA DA COMPRA Nº ')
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

set term ; ^
