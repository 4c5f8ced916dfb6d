/* The person's account statement ("ficha") and balance, the client's
   receivables history, and the recorded versions of people and addresses.

   A person's movements are listed in one place, SP_HISTORICO_PESSOA: the
   entries typed into FICHA_PESSOA and those of sales, purchases, receivables
   and payables, each with VALOR_DC signed so that their running sum is the
   person's balance (debits negative: what the person owes us; credits
   positive: what we owe the person). PESSOAS.SALDO follows the same sources
   through the triggers below, each passing its change to
   SP_SALDO_PESSOA_SOMAR. A later kind of movement adds its rows to the
   procedure and a trigger of the same shape.

   A document with detail rows (a sale and its cash payments, a purchase and
   its instalments, a receivable and its receipts, a payable and its
   payments) deletes its detail rows itself before it goes, so that their
   triggers still find whose balance they change. */

/* Typed entries: made here while the finance step that owns their register
   has not made them. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'FICHA_PESSOA',
  'create table FICHA_PESSOA (NUMLANCTO integer not null primary key, DATA date not null, NUMDOC varchar(10), TIPO char(3), PESSOA integer, HISTORICO varchar(40), DESPESA varchar(50), GRUPO varchar(50), CENTRO_CUSTO varchar(20), DC char(1) not null check (DC in (''D'', ''C'')), VALOR numeric(18,2) default 0, CONTA integer, RESPONSAVEL integer, CHEQUE_NUMLANCTO integer)';
set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_FICHA_PESSOA_NUMLANCTO')) then
    execute statement 'create generator GEN_FICHA_PESSOA_NUMLANCTO';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_FICHA_PESSOA_PESSOA')) then
    execute statement 'create index IX_FICHA_PESSOA_PESSOA on FICHA_PESSOA (PESSOA, DATA)';
end^
set term ; ^

create index IX_PAGAMENTOS_DATAPAGTO on PAGAMENTOS (DATAPAGTO);

/* ---- The statement ---- */
set term ^ ;
create procedure SP_HISTORICO_PESSOA (DATA_INICIAL timestamp, DATA_FINAL timestamp, CODIGO integer)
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
    suspend;
  end
  for select RC.NUMDOC, RC.DATAREC, coalesce(RC.VALORREC, 0)
        from RECEBER R
        join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC
       where R.CLIENTE = :CODIGO and RC.DATAREC between :INICIO and :FIM
        into :NUMDOC, :DATA, :VALOR do
  begin
    DESPESA = 'RECEBIMENTOS';
    HISTORICO = 'RECEBIMENTO DO DOCUMENTO ' || NUMDOC;
    DC = 'C';
    VALOR_DC = VALOR;
    suspend;
  end

  /* Purchases: their instalments a credit, those paid at once a debit. */
  for select CP.NUMPEDIDO, CP.DATAENTRADA, CP.NOTAFISCAL
        from COMPRAS CP
       where CP.FORNECEDOR = :CODIGO and CP.TIPO in ('CP', 'CM', 'CC') and CP.DATAENTRADA between :INICIO and :FIM
        into :NUMERO, :DATA, :NOTA do
  begin
    NUMDOC = lpad(NUMERO, 7, '0');
    DESPESA = 'COMPRAS';
    HISTORICO = 'COMPRA Nº ' || NUMDOC || iif(NOTA is null, '', ', NF ' || NOTA);
    select coalesce(sum(P.VALOR), 0) from PCCOMPRA P where P.NUMPEDIDO = :NUMERO into :TOTAL;
    DC = 'C';
    VALOR = TOTAL;
    VALOR_DC = VALOR;
    if (VALOR <> 0) then suspend;
    select coalesce(sum(P.VALOR), 0) from PCCOMPRA P where P.NUMPEDIDO = :NUMERO and P.TIPO = 0 into :TOTAL;
    if (TOTAL <> 0) then
    begin
      HISTORICO = 'PAGAMENTO À VISTA DA COMPRA Nº ' || NUMDOC;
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
    suspend;
  end
  for select P.ID, PG.DATAPAGTO, coalesce(PG.VALORPAGO, 0)
        from PAGAR P
        join PAGAMENTOS PG on PG.ID = P.ID
       where P.FORNECEDOR = :CODIGO and PG.DATAPAGTO between :INICIO and :FIM
        into :NUMERO, :DATA, :VALOR do
  begin
    NUMDOC = NUMERO;
    DESPESA = 'PAGAMENTOS';
    HISTORICO = 'PAGAMENTO DA CONTA Nº ' || NUMERO;
    DC = 'D';
    VALOR_DC = -VALOR;
    suspend;
  end
end^

/* ---- The balance ---- */
create procedure SP_SALDO_PESSOA_SOMAR (PESSOA integer, VALOR numeric(18,4)) as
begin
  if (PESSOA is not null and VALOR is not null and VALOR <> 0) then
    update PESSOAS set SALDO = coalesce(SALDO, 0) + round(:VALOR, 2) where CODIGO = :PESSOA;
end^

create trigger FICHA_PESSOA_SALDO for FICHA_PESSOA after insert or update or delete as
begin
  if (updating and old.PESSOA is not distinct from new.PESSOA and old.DC is not distinct from new.DC
      and old.VALOR is not distinct from new.VALOR) then exit;
  if (not inserting) then
    execute procedure SP_SALDO_PESSOA_SOMAR old.PESSOA, iif(old.DC = 'C', -abs(old.VALOR), abs(old.VALOR));
  if (not deleting) then
    execute procedure SP_SALDO_PESSOA_SOMAR new.PESSOA, iif(new.DC = 'C', abs(new.VALOR), -abs(new.VALOR));
end^

/* Sales: the total and the cash payments of a sale (TIPO "V"). */
create trigger VENDAS_SALDO_BD for VENDAS before delete as
begin
  delete from VENDA_AVISTA where NUMERO = old.NUMERO;
end^

create trigger VENDAS_SALDO for VENDAS after insert or update or delete as
  declare variable PAGO numeric(18,4) = 0;
begin
  if (updating and old.CLIENTE is not distinct from new.CLIENTE and old.TIPO is not distinct from new.TIPO) then
  begin
    if (new.TIPO = 'V') then
      execute procedure SP_SALDO_PESSOA_SOMAR new.CLIENTE, coalesce(old.TOTALGERAL, 0) - coalesce(new.TOTALGERAL, 0);
    exit;
  end
  if (not inserting) then
  begin
    select coalesce(sum(coalesce(VALOR_RECEBIDO, 0) - coalesce(VALOR_TROCO, 0)), 0) from VENDA_AVISTA
     where NUMERO = old.NUMERO into :PAGO;
    if (old.TIPO = 'V') then
      execute procedure SP_SALDO_PESSOA_SOMAR old.CLIENTE, coalesce(old.TOTALGERAL, 0) - PAGO;
  end
  if (not deleting and new.TIPO = 'V') then
  begin
    select coalesce(sum(coalesce(VALOR_RECEBIDO, 0) - coalesce(VALOR_TROCO, 0)), 0) from VENDA_AVISTA
     where NUMERO = new.NUMERO into :PAGO;
    execute procedure SP_SALDO_PESSOA_SOMAR new.CLIENTE, PAGO - coalesce(new.TOTALGERAL, 0);
  end
end^

create trigger VENDA_AVISTA_SALDO for VENDA_AVISTA after insert or update or delete as
  declare variable CLIENTE integer;
begin
  if (not inserting) then
  begin
    CLIENTE = null;
    select CLIENTE from VENDAS where NUMERO = old.NUMERO and TIPO = 'V' into :CLIENTE;
    execute procedure SP_SALDO_PESSOA_SOMAR CLIENTE,
      coalesce(old.VALOR_TROCO, 0) - coalesce(old.VALOR_RECEBIDO, 0);
  end
  if (not deleting) then
  begin
    CLIENTE = null;
    select CLIENTE from VENDAS where NUMERO = new.NUMERO and TIPO = 'V' into :CLIENTE;
    execute procedure SP_SALDO_PESSOA_SOMAR CLIENTE,
      coalesce(new.VALOR_RECEBIDO, 0) - coalesce(new.VALOR_TROCO, 0);
  end
end^

/* Purchases: the instalments on term (TIPO other than 0) of the entries
   that owe the supplier. */
create trigger COMPRAS_SALDO_BD for COMPRAS before delete as
begin
  delete from PCCOMPRA where NUMPEDIDO = old.NUMPEDIDO;
end^

create trigger COMPRAS_SALDO for COMPRAS after update as
  declare variable DEVIDO numeric(18,4) = 0;
begin
  if (old.FORNECEDOR is not distinct from new.FORNECEDOR and old.TIPO is not distinct from new.TIPO) then exit;
  select coalesce(sum(VALOR), 0) from PCCOMPRA where NUMPEDIDO = new.NUMPEDIDO and coalesce(TIPO, 1) <> 0
    into :DEVIDO;
  if (old.TIPO in ('CP', 'CM', 'CC')) then execute procedure SP_SALDO_PESSOA_SOMAR old.FORNECEDOR, -DEVIDO;
  if (new.TIPO in ('CP', 'CM', 'CC')) then execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, DEVIDO;
end^

create trigger PCCOMPRA_SALDO for PCCOMPRA after insert or update or delete as
  declare variable FORNECEDOR integer;
begin
  if (not inserting and coalesce(old.TIPO, 1) <> 0) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from COMPRAS where NUMPEDIDO = old.NUMPEDIDO and TIPO in ('CP', 'CM', 'CC') into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, -coalesce(old.VALOR, 0);
  end
  if (not deleting and coalesce(new.TIPO, 1) <> 0) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from COMPRAS where NUMPEDIDO = new.NUMPEDIDO and TIPO in ('CP', 'CM', 'CC') into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, coalesce(new.VALOR, 0);
  end
end^

/* Receivables: the face value of those of no sale nor note, and the receipts. */
create trigger RECEBER_SALDO_BD for RECEBER before delete as
begin
  delete from RECEBIMENTOS where NUMDOC = old.NUMDOC;
end^

create trigger RECEBER_SALDO for RECEBER after insert or update or delete as
  declare variable RECEBIDO numeric(18,4) = 0;
begin
  if (updating and old.CLIENTE is not distinct from new.CLIENTE and old.VALOR is not distinct from new.VALOR
      and old.NUMFATURA is not distinct from new.NUMFATURA and old.ID_NOTAFISCAL is not distinct from new.ID_NOTAFISCAL
      and old.FICHA_PESSOA is not distinct from new.FICHA_PESSOA) then exit;
  if (not inserting) then
  begin
    if (old.NUMFATURA is null and old.ID_NOTAFISCAL is null and old.FICHA_PESSOA is null) then
      execute procedure SP_SALDO_PESSOA_SOMAR old.CLIENTE, coalesce(old.VALOR, 0);
    /* A change of client takes the receipts along. */
    if (updating and old.CLIENTE is distinct from new.CLIENTE) then
    begin
      select coalesce(sum(VALORREC), 0) from RECEBIMENTOS where NUMDOC = new.NUMDOC into :RECEBIDO;
      execute procedure SP_SALDO_PESSOA_SOMAR old.CLIENTE, -RECEBIDO;
      execute procedure SP_SALDO_PESSOA_SOMAR new.CLIENTE, RECEBIDO;
    end
  end
  if (not deleting and new.NUMFATURA is null and new.ID_NOTAFISCAL is null and new.FICHA_PESSOA is null) then
    execute procedure SP_SALDO_PESSOA_SOMAR new.CLIENTE, -coalesce(new.VALOR, 0);
end^

create trigger RECEBIMENTOS_SALDO for RECEBIMENTOS after insert or update or delete as
  declare variable CLIENTE integer;
begin
  if (not inserting) then
  begin
    CLIENTE = null;
    select CLIENTE from RECEBER where NUMDOC = old.NUMDOC into :CLIENTE;
    /* A document renumbered takes its receipts along (the cascade). */
    if (CLIENTE is null and updating) then select CLIENTE from RECEBER where NUMDOC = new.NUMDOC into :CLIENTE;
    execute procedure SP_SALDO_PESSOA_SOMAR CLIENTE, -coalesce(old.VALORREC, 0);
  end
  if (not deleting) then
  begin
    CLIENTE = null;
    select CLIENTE from RECEBER where NUMDOC = new.NUMDOC into :CLIENTE;
    execute procedure SP_SALDO_PESSOA_SOMAR CLIENTE, coalesce(new.VALORREC, 0);
  end
end^

/* Payables: the face value of those of no purchase, and the payments. */
create trigger PAGAR_SALDO_BD for PAGAR before delete as
begin
  delete from PAGAMENTOS where ID = old.ID;
end^

create trigger PAGAR_SALDO for PAGAR after insert or update or delete as
  declare variable PAGO numeric(18,4) = 0;
begin
  if (updating and old.FORNECEDOR is not distinct from new.FORNECEDOR and old.VALOR is not distinct from new.VALOR
      and old.COMPRA is not distinct from new.COMPRA and old.FICHA_PESSOA is not distinct from new.FICHA_PESSOA) then exit;
  if (not inserting) then
  begin
    if (old.COMPRA is null and old.FICHA_PESSOA is null) then
      execute procedure SP_SALDO_PESSOA_SOMAR old.FORNECEDOR, -coalesce(old.VALOR, 0);
    if (updating and old.FORNECEDOR is distinct from new.FORNECEDOR) then
    begin
      select coalesce(sum(VALORPAGO), 0) from PAGAMENTOS where ID = new.ID into :PAGO;
      execute procedure SP_SALDO_PESSOA_SOMAR old.FORNECEDOR, PAGO;
      execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, -PAGO;
    end
  end
  if (not deleting and new.COMPRA is null and new.FICHA_PESSOA is null) then
    execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, coalesce(new.VALOR, 0);
end^

create trigger PAGAMENTOS_SALDO for PAGAMENTOS after insert or update or delete as
  declare variable FORNECEDOR integer;
begin
  if (not inserting) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from PAGAR where ID = old.ID into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, coalesce(old.VALORPAGO, 0);
  end
  if (not deleting) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from PAGAR where ID = new.ID into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, -coalesce(new.VALORPAGO, 0);
  end
end^
set term ; ^

/* An upgraded database starts from the balance of its movements. */
update PESSOAS P set SALDO = coalesce((select sum(H.VALOR_DC)
  from SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', P.CODIGO) H), 0);

/* ---- The client's receivables history ---- */
set term ^ ;
create procedure SP_HISTORICOCLI (CLIENTE integer, MOSTRAR_RECEBIMENTOS char(1))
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
begin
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
    else if (VENCTO < current_date) then ESTADO = 'VENCIDA';
    else ESTADO = 'A VENCER';
    if (DEVIDO <= 0) then ATRASO = maxvalue(coalesce(ULTPAGTO - VENCTO, 0), 0);
    else ATRASO = maxvalue(current_date - VENCTO, 0);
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

/* ---- Versions of people and addresses ---- */
create table HISTORICO_PESSOA (
  ID integer not null,
  PESSOA integer not null,
  DATA_HORA timestamp not null,
  SITUACAO integer,
  TIPO_PESSOA char(1),
  NOME_RAZAOSOCIAL varchar(120),
  APELIDO_FANTASIA varchar(60),
  CPF_CNPJ DM_CPF_CNPJ,
  RG_IE varchar(20),
  TIPO_IE integer,
  DOC_ESTRANGEIRO varchar(20),
  IE_PRODUTOR varchar(20),
  ENDERECO integer,
  TELEFONE varchar(30),
  FAX varchar(20),
  EMAIL varchar(60),
  CELULAR varchar(15),
  CONTATO varchar(30),
  IM varchar(14),
  ESTADO_CIVIL char(1),
  DATA_NASCIMENTO date,
  constraint PK_HISTORICO_PESSOA primary key (ID)
);
create generator GEN_HISTORICO_PESSOA_ID;
create index IX_HISTORICO_PESSOA on HISTORICO_PESSOA (PESSOA, DATA_HORA);

create table HISTORICO_ENDERECOS (
  ID integer not null,
  ENDERECO_ID integer not null,
  DATA_HORA timestamp not null,
  LOGRADOURO varchar(60),
  NUMERO varchar(11),
  COMPLEMENTO varchar(60),
  BAIRRO varchar(60),
  CEP char(10),
  CIDADE integer,
  constraint PK_HISTORICO_ENDERECOS primary key (ID)
);
create generator GEN_HISTORICO_ENDERECOS_ID;
create index IX_HISTORICO_ENDERECOS on HISTORICO_ENDERECOS (ENDERECO_ID, DATA_HORA);

/* Each version written with the server's time; a change of the balance
   alone is no new version. */
set term ^ ;
create trigger PESSOAS_HISTORICO for PESSOAS after insert or update as
begin
  if (updating and old.SITUACAO is not distinct from new.SITUACAO and old.TIPO_PESSOA is not distinct from new.TIPO_PESSOA
      and old.NOME_RAZAOSOCIAL is not distinct from new.NOME_RAZAOSOCIAL
      and old.APELIDO_FANTASIA is not distinct from new.APELIDO_FANTASIA and old.CPF_CNPJ is not distinct from new.CPF_CNPJ
      and old.RG_IE is not distinct from new.RG_IE and old.TIPO_IE is not distinct from new.TIPO_IE
      and old.DOC_ESTRANGEIRO is not distinct from new.DOC_ESTRANGEIRO
      and old.IE_PRODUTOR is not distinct from new.IE_PRODUTOR and old.ENDERECO is not distinct from new.ENDERECO
      and old.TELEFONE is not distinct from new.TELEFONE and old.FAX is not distinct from new.FAX
      and old.EMAIL is not distinct from new.EMAIL and old.CELULAR is not distinct from new.CELULAR
      and old.CONTATO is not distinct from new.CONTATO and old.IM is not distinct from new.IM
      and old.ESTADO_CIVIL is not distinct from new.ESTADO_CIVIL
      and old.DATA_NASCIMENTO is not distinct from new.DATA_NASCIMENTO) then exit;
  insert into HISTORICO_PESSOA (ID, PESSOA, DATA_HORA, SITUACAO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA,
    CPF_CNPJ, RG_IE, TIPO_IE, DOC_ESTRANGEIRO, IE_PRODUTOR, ENDERECO, TELEFONE, FAX, EMAIL, CELULAR, CONTATO, IM,
    ESTADO_CIVIL, DATA_NASCIMENTO)
  values (gen_id(GEN_HISTORICO_PESSOA_ID, 1), new.CODIGO, current_timestamp, new.SITUACAO, new.TIPO_PESSOA,
    new.NOME_RAZAOSOCIAL, new.APELIDO_FANTASIA, new.CPF_CNPJ, new.RG_IE, new.TIPO_IE, new.DOC_ESTRANGEIRO,
    new.IE_PRODUTOR, new.ENDERECO, new.TELEFONE, new.FAX, new.EMAIL, new.CELULAR, new.CONTATO, new.IM,
    new.ESTADO_CIVIL, new.DATA_NASCIMENTO);
end^

create trigger ENDERECOS_HISTORICO for ENDERECOS after insert or update as
begin
  if (updating and old.LOGRADOURO is not distinct from new.LOGRADOURO and old.NUMERO is not distinct from new.NUMERO
      and old.COMPLEMENTO is not distinct from new.COMPLEMENTO and old.BAIRRO is not distinct from new.BAIRRO
      and old.CEP is not distinct from new.CEP and old.CIDADE is not distinct from new.CIDADE) then exit;
  insert into HISTORICO_ENDERECOS (ID, ENDERECO_ID, DATA_HORA, LOGRADOURO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE)
  values (gen_id(GEN_HISTORICO_ENDERECOS_ID, 1), new.ID, current_timestamp, new.LOGRADOURO, new.NUMERO,
    new.COMPLEMENTO, new.BAIRRO, new.CEP, new.CIDADE);
end^
set term ; ^
