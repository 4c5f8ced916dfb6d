/* Sales and services: the sale header with its instalments, cash rows,
   referral and item commissions, as the sale module writes them. The header
   (VENDAS), its instalments (PCVENDA) and cash rows (VENDA_AVISTA) began with
   the people registers and the items (ITVENDA) with the products; this step
   adds what the sale module stores. The receivables, receipts, payables and
   payment methods it writes are the finance step's tables. Every row of a
   sale goes with its header. */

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
create table VENDAS_NOTASFISCAIS (
  NUMERO integer not null,
  ID_NOTAFISCAL integer not null,
  constraint PK_VENDAS_NOTASFISCAIS primary key (NUMERO, ID_NOTAFISCAL),
  constraint FK_VENDAS_NOTASFISCAIS_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade
);
create index IX_VENDAS_NOTASFISCAIS_NOTA on VENDAS_NOTASFISCAIS (ID_NOTAFISCAL);

set term ^ ;

/* The net total of a sale, kept by the database. */
create trigger VENDAS_TOTALGERAL for VENDAS active before insert or update position 0 as
begin
  new.TOTALGERAL = coalesce(new.SUBTOTAL, 0) - coalesce(new.VDESCONTO, 0) - coalesce(new.CREDITOTROCAS, 0);
end^
set term ; ^
