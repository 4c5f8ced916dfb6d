/* The client's receivables history: each instalment "VENCIDA" or "A
   VENCER", and its days late, counted to the shop's day (DIA_LOJA()), not
   the server's: a title due today is not late at 22:30 in São Paulo
   wherever the server runs. */

set term ^ ;

create or alter procedure SP_HISTORICOCLI (CLIENTE integer, MOSTRAR_RECEBIMENTOS char(1))
returns (
  NUMREC integer,
  EMISSAO date,
  VENCTO date,
  VALORFAT numeric(18,4),
  NUMDOC varchar(11),
  FORMA_PAGAMENTO char(3),
  VALORDOC numeric(18,4),
  VALOR_MULTA numeric(18,4),
  JUROS numeric(18,4),
  DESCONTO numeric(18,4),
  VALORPROM numeric(18,4),
  TAXA_COBRANCA numeric(18,4),
  VALOR_COMISSAO numeric(18,4),
  TOTALPAGO numeric(18,4),
  ULTPAGTO date,
  VALOR_RENEGOCIADO numeric(18,4),
  ESTADO varchar(20),
  ATRASO integer,
  TAXAMULTA double precision,
  TAXAJUROS numeric(9,3),
  CARENCIA integer,
  TAXA_COBRANCA_ATUAL numeric(18,4),
  PERC_COMISSAO_ATUAL double precision)
as
  declare variable NUMERO integer;
  declare variable DEVIDO numeric(18,4);
  declare variable HOJE date;
begin
  HOJE = DIA_LOJA();
  /* Cash sales: one line each, nothing due. */
  for select V.NUMERO, V.DATA, coalesce(V.TOTALGERAL, 0)
        from VENDAS V
       where V.CLIENTE = :CLIENTE and V.TIPO = 'V'
         and exists(select 1 from VENDA_AVISTA A where A.NUMERO = V.NUMERO)
         and not exists(select 1 from RECEBER R where R.NUMFATURA = V.NUMERO)
        into :NUMERO, :EMISSAO, :VALORFAT do
  begin
    NUMREC = 0;
    VENCTO = EMISSAO;
    NUMDOC = lpad(NUMERO, 7, '0');
    FORMA_PAGAMENTO = null;
    VALORDOC = VALORFAT;
    VALOR_MULTA = 0; JUROS = 0; DESCONTO = 0; VALORPROM = 0; TAXA_COBRANCA = 0; VALOR_COMISSAO = 0;
    TOTALPAGO = VALORFAT;
    ULTPAGTO = EMISSAO;
    VALOR_RENEGOCIADO = 0;
    ESTADO = 'A VISTA';
    ATRASO = 0;
    TAXAMULTA = 0; TAXAJUROS = 0; CARENCIA = 0; TAXA_COBRANCA_ATUAL = 0; PERC_COMISSAO_ATUAL = 0;
    suspend;
  end

  /* Instalments, each followed by its receipts when asked. */
  for select R.NUMDOC, R.DATAEMISSAO, R.DATAVENCTO,
             coalesce(iif(R.NUMFATURA is null, null, (select V.TOTALGERAL from VENDAS V where V.NUMERO = R.NUMFATURA)),
                      R.VALORFATURA, 0),
             cast(null as char(3)),
             coalesce(R.VALOR, 0), coalesce(R.VALOR_MULTA, 0), coalesce(R.JUROS, 0), coalesce(R.DESCONTO, 0),
             coalesce(R.PROMOCIONAL, 0), coalesce(R.TAXA_COBRANCA, 0), coalesce(R.VALOR_COMISSAO, 0),
             coalesce(R.VALORREC, 0), R.ULTREC, coalesce(R.VALOR_RENEGOCIADO, 0), R.VALOR_DEVIDO,
             coalesce(R.TAXAMULTA, 0), coalesce(R.TAXAJUROS, 0), coalesce(R.CARENCIA, 0),
             coalesce(R.TAXA_COBRANCA_ATUAL, 0), coalesce(R.PERC_COMISSAO_ATUAL, 0)
        from RECEBER R
       where R.CLIENTE = :CLIENTE
        into :NUMDOC, :EMISSAO, :VENCTO, :VALORFAT, :FORMA_PAGAMENTO, :VALORDOC, :VALOR_MULTA, :JUROS, :DESCONTO,
             :VALORPROM, :TAXA_COBRANCA, :VALOR_COMISSAO, :TOTALPAGO, :ULTPAGTO, :VALOR_RENEGOCIADO, :DEVIDO,
             :TAXAMULTA, :TAXAJUROS, :CARENCIA, :TAXA_COBRANCA_ATUAL, :PERC_COMISSAO_ATUAL do
  begin
    NUMREC = 0;
    if (VALOR_RENEGOCIADO > 0 and DEVIDO <= 0) then ESTADO = 'RENEGOCIADA';
    else if (DEVIDO <= 0) then ESTADO = 'QUITADA';
    else if (VENCTO < HOJE) then ESTADO = 'VENCIDA';
    else ESTADO = 'A VENCER';
    if (DEVIDO <= 0) then ATRASO = maxvalue(coalesce(ULTPAGTO - VENCTO, 0), 0);
    else ATRASO = maxvalue(HOJE - VENCTO, 0);
    suspend;
    if (MOSTRAR_RECEBIMENTOS = 'S') then
      for select RC.NUMREC, RC.DATAREC, (select F.SIGLA from FORMA_PAGAMENTO F where F.CODIGO = RC.FORMA_PAGAMENTO),
                 coalesce(RC.VALORREC, 0), coalesce(RC.MULTAREC, 0), coalesce(RC.JUROREC, 0),
                 coalesce(RC.DESCONTO, 0), coalesce(RC.TAXA_COBRANCA, 0), coalesce(RC.VALOR_COMISSAO, 0)
            from RECEBIMENTOS RC
           where RC.NUMDOC = :NUMDOC
           order by RC.NUMREC
            into :NUMREC, :ULTPAGTO, :FORMA_PAGAMENTO, :TOTALPAGO, :VALOR_MULTA, :JUROS, :DESCONTO,
                 :TAXA_COBRANCA, :VALOR_COMISSAO do
      begin
        EMISSAO = ULTPAGTO;
        VALORFAT = 0;
        VALORDOC = 0;
        VALORPROM = 0;
        VALOR_RENEGOCIADO = 0;
        ESTADO = 'RECEBIMENTO';
        ATRASO = maxvalue(ULTPAGTO - VENCTO, 0);
        TAXA_COBRANCA_ATUAL = 0;
        suspend;
      end
  end
end^

set term ; ^
