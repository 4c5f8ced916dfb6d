/* Sales and services: the sale header with its instalments, cash rows,
   referral and item commissions, as the sale module writes them. The header
   (VENDAS), its instalments (PCVENDA) and cash rows (VENDA_AVISTA) began with
   the people registers and the items (ITVENDA) with the products; this step
   adds what the sale module stores. The receivables, receipts, payables and
   payment methods belong to the finance step: a database without them gets
   the columns a sale writes, with the same definitions. Every row of a sale
   goes with its header. */

set term ^ ;

/* Adds a column unless the table has it already (used by this step only). */
create procedure SP_VENDAS_COLUNA (TABELA varchar(63), COLUNA varchar(63), DEFINICAO varchar(500))
as
begin
  if (not exists(select 1 from RDB$RELATION_FIELDS
                 where RDB$RELATION_NAME = :TABELA and RDB$FIELD_NAME = :COLUNA)) then
    execute statement 'alter table ' || TABELA || ' add ' || COLUNA || ' ' || DEFINICAO;
end^

execute block as
begin
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'FORMA_PAGAMENTO')) then
  begin
    execute statement 'create table FORMA_PAGAMENTO (CODIGO integer not null, DESCRICAO varchar(40) not null,
      SITUACAO integer default 1, TIPO integer default 0, constraint PK_FORMA_PAGAMENTO primary key (CODIGO))';
    execute statement 'create generator GEN_FORMA_PAGAMENTO_CODIGO';
  end
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'FORMA_PAGAMENTO_TAXA')) then
    execute statement 'create table FORMA_PAGAMENTO_TAXA (FORMA_PAGAMENTO integer not null,
      NUM_PARCELAS integer not null, TAXA_ADM DM_PORCENTAGEM,
      constraint PK_FORMA_PAGAMENTO_TAXA primary key (FORMA_PAGAMENTO, NUM_PARCELAS),
      constraint FK_FORMA_PAGAMENTO_TAXA foreign key (FORMA_PAGAMENTO) references FORMA_PAGAMENTO (CODIGO)
        on delete cascade)';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'RECEBIMENTOS')) then
    execute statement 'create table RECEBIMENTOS (NUMDOC varchar(11) not null, NUMREC integer not null,
      DATAREC DM_DATA, VALORREC numeric(18,4) default 0,
      constraint PK_RECEBIMENTOS primary key (NUMDOC, NUMREC),
      constraint FK_RECEBIMENTOS_RECEBER foreign key (NUMDOC) references RECEBER (NUMDOC)
        on update cascade on delete cascade)';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'PAGAR')) then
  begin
    execute statement 'create table PAGAR (ID integer not null, EMPRESA integer default 1,
      NUMERO_DOCUMENTO varchar(20), VALOR numeric(18,4) default 0, constraint PK_PAGAR primary key (ID))';
    execute statement 'create generator GEN_PAGAR_ID';
  end
end^
set term ; ^
commit;

execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'SIGLA', 'varchar(5)');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'TIPO_CONTA', 'char(1)');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'TIPO_CONVENIO', 'integer default 0');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'PESSOA', 'integer');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'CONTA', 'integer');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'TAXA_ADM', 'DM_PORCENTAGEM');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'DIAS_CREDITO', 'integer default 0');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'DATA_CREDITO_PROXIMO_DIA_UTIL', 'integer default 0');
execute procedure SP_VENDAS_COLUNA('FORMA_PAGAMENTO', 'TIPO_NFCE', 'varchar(2)');

execute procedure SP_VENDAS_COLUNA('RECEBER', 'JUROS', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'DESCONTO', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'TAXA_COBRANCA', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'VALOR_COMISSAO', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'VALOR_MULTA', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'RECEITA', 'varchar(50)');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'GRUPO', 'varchar(50)');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'CENTRO_CUSTO', 'varchar(20)');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'HISTORICO', 'varchar(40)');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'VALORFATURA', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'FORMAPAGTO', 'integer');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'EXCLUIR', 'char(1) default ''N''');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'TAXA_COBRANCA_ATUAL', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBER', 'PERC_COMISSAO_ATUAL', 'double precision default 0');

execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'JUROREC', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'DESCONTO', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'RESPONSAVEL', 'integer');
execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'CONTA', 'integer');
execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'FORMA_PAGAMENTO', 'integer');
execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'TAXA_COBRANCA', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('RECEBIMENTOS', 'VALOR_COMISSAO', 'numeric(18,4) default 0');

execute procedure SP_VENDAS_COLUNA('PAGAR', 'DATAEMISSAO', 'DM_DATA');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'DATALANCTO', 'DM_DATA');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'FORNECEDOR', 'integer');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'NOME_CREDOR', 'varchar(120)');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'DESPESA', 'varchar(50)');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'GRUPO', 'varchar(50)');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'CENTRO_CUSTO', 'varchar(20)');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'HISTORICO', 'varchar(60)');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'DATAVENCTO', 'DM_DATA');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'JUROS', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'DESCONTO', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'VALORPAGO', 'numeric(18,4) default 0');
execute procedure SP_VENDAS_COLUNA('PAGAR', 'OBSERVACOES', 'blob sub_type text');

/* The referral commission rate of a person. */
execute procedure SP_VENDAS_COLUNA('PESSOAS', 'COMISSAOI', 'double precision default 0');
commit;

drop procedure SP_VENDAS_COLUNA;
commit;

/* ---- The sale header: TIPO "V" sale, "O" quotation, "S" service order,
   "C" conditional, "P" pre-sale, "M" restaurant-table order. ---- */
alter table VENDAS add ENDERECO integer;
alter table VENDAS add NUMCTRLVEND integer;
alter table VENDAS add PRECO integer;
alter table VENDAS add PRAZO integer;
alter table VENDAS add SUBTOTAL DM_MOEDA;
alter table VENDAS add PDESCONTO double precision default 0;
alter table VENDAS add VDESCONTO DM_MOEDA;
alter table VENDAS add CREDITOTROCAS DM_MOEDA;
alter table VENDAS add TIPOCOM char(1);
alter table VENDAS add PCOMISSAO double precision default 0;
alter table VENDAS add VCOMISSAO DM_MOEDA;
alter table VENDAS add COMISSAO_PAGAR_ID integer;
alter table VENDAS add TRANSPORTADOR integer;
alter table VENDAS add OBSERVACOES blob sub_type text;
alter table VENDAS add OBS_CUPOM varchar(40);
alter table VENDAS add TOTALVCOM DM_MOEDA;
alter table VENDAS add AUTORIZADO integer;
alter table VENDAS add TIPO_ENTREGA integer default 0;
alter table VENDAS add VALOR_DESPESAS DM_MOEDA;
alter table VENDAS add HORA time;
alter table VENDAS add PV_FATURADOPOR integer;
alter table VENDAS add PREVISAO_FATURAMENTO DM_DATA;
alter table VENDAS add PREVISAO_ENTREGA DM_DATA;
alter table VENDAS add NR_SERIE_ECF varchar(20);
alter table VENDAS add PV_FORMAPAGTO integer;
alter table VENDAS add PV_PEDIDO bigint;
alter table VENDAS add PV_SITUACAO integer;
create index IX_VENDAS_FUNCIONARIO on VENDAS (FUNCIONARIO);
create index IX_VENDAS_TIPO on VENDAS (TIPO);

/* The instalments. TRAVAR "T": kept when the instalments are generated again;
   SITUACAO_PROMOCIONAL 0 the promotion holds up to the due date, 1 at once. */
alter table PCVENDA add TRAVAR char(1) default 'F';
alter table PCVENDA add FORMA_PAGAMENTO integer;
alter table PCVENDA add PESSOA integer;
alter table PCVENDA add TAXA_ADM DM_PORCENTAGEM;
alter table PCVENDA add SITUACAO_PROMOCIONAL integer default 0;
alter table PCVENDA add RECEITA varchar(50);
alter table PCVENDA add GRUPO varchar(50);
alter table PCVENDA add CENTRO_CUSTO varchar(20);
alter table PCVENDA add NUMERO_AUTORIZACAO varchar(20);

/* The cash rows: TIPO "VV" payment of a cash sale, "EN" down payment;
   PIX_SITUACAO 0 no charge ... 6 confirmed by hand. */
alter table VENDA_AVISTA add FORMA_PAGAMENTO integer;
alter table VENDA_AVISTA add CONTA integer;
alter table VENDA_AVISTA add RESPONSAVEL integer;
alter table VENDA_AVISTA add TAXA_ADM DM_PORCENTAGEM;
alter table VENDA_AVISTA add NUMERO_AUTORIZACAO varchar(20);
alter table VENDA_AVISTA add DIAS_CREDITO integer default 0;
alter table VENDA_AVISTA add VALOR_TROCO DM_MOEDA;
alter table VENDA_AVISTA add RECEITA varchar(50);
alter table VENDA_AVISTA add GRUPO varchar(50);
alter table VENDA_AVISTA add CENTRO_CUSTO varchar(20);
alter table VENDA_AVISTA add PIX_SITUACAO integer default 0;
alter table VENDA_AVISTA add PIX_TXID varchar(35);
alter table VENDA_AVISTA add PIX_E2E varchar(35);
alter table VENDA_AVISTA add PIX_QRCODE varchar(500);

/* Freight, insurance and other expenses of an item (0 when nothing sets
   them), and what the invoice generation reads computed from the stored row. */
alter table ITVENDA add VALOR_FRETE DM_MOEDA;
alter table ITVENDA add VALOR_SEGURO DM_MOEDA;
alter table ITVENDA add VALOR_DESPESAS DM_MOEDA;
alter table ITVENDA add QUANTVD computed by (QUANT);
alter table ITVENDA add TIPO computed by ((select V.TIPO from VENDAS V where V.NUMERO = ITVENDA.NUMERO));
alter table ITVENDA add PESOBRUTO computed by ((select coalesce(P.PESOBRUTO, 0) * ITVENDA.QUANT
  * coalesce(ITVENDA.FATOR_UNIDADE, 1) / coalesce(nullif(P.FATOR_UNIDADE, 0), 1)
  from PRODUTOS P where P.CODIGO = ITVENDA.PRODUTO));
alter table ITVENDA add PESOLIQ computed by ((select coalesce(P.PESOLIQ, 0) * ITVENDA.QUANT
  * coalesce(ITVENDA.FATOR_UNIDADE, 1) / coalesce(nullif(P.FATOR_UNIDADE, 0), 1)
  from PRODUTOS P where P.CODIGO = ITVENDA.PRODUTO));

/* The person who referred the sale (at most one row per sale). */
create table VENDA_INDICACAO (
  NUMERO integer not null,
  PESSOA integer,
  COMISSAO double precision default 0,
  VALOR_COMISSAO DM_MOEDA,
  constraint PK_VENDA_INDICACAO primary key (NUMERO),
  constraint FK_VENDA_INDICACAO_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade
);

/* Executor and team commissions of the items (TIPO 0). */
create table ITVENDA_COMISSAO (
  NUMERO integer not null,
  ITEM integer not null,
  FUNCIONARIO integer not null,
  TIPO integer default 0,
  COMISSAO double precision default 0,
  constraint PK_ITVENDA_COMISSAO primary key (NUMERO, ITEM, FUNCIONARIO),
  constraint FK_ITVENDA_COMISSAO_ITVENDA foreign key (NUMERO, ITEM) references ITVENDA (NUMERO, ITEM)
    on update cascade on delete cascade
);

/* The number of the commission payables of sales ("COM%7.7d"). */
create generator GEN_COMISSAO_NUMERO;

/* The fiscal notes of a sale (the invoice register fills the note). */
set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'VENDAS_NOTASFISCAIS')) then
    execute statement 'create table VENDAS_NOTASFISCAIS (NUMERO integer not null, ID_NOTAFISCAL integer not null,
      constraint PK_VENDAS_NOTASFISCAIS primary key (NUMERO, ID_NOTAFISCAL),
      constraint FK_VENDAS_NOTASFISCAIS_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade)';
end^

/* The net total of a sale, kept by the database. */
create trigger VENDAS_TOTALGERAL for VENDAS active before insert or update position 0 as
begin
  new.TOTALGERAL = coalesce(new.SUBTOTAL, 0) - coalesce(new.VDESCONTO, 0) - coalesce(new.CREDITOTROCAS, 0);
end^
set term ; ^
