/* The point of sale's recovery database ("PDVQUARV.FDB" beside the program):
   a copy of each recorded sale, written after the sale reached the shared
   database, a scratch list of item codes and quantities, and the PIX charges
   of the terminal. Nothing reads the copy back; it only survives a failure of
   the network or the server. The charges are read at every start. */
create table VENDA (
  NUMERO integer not null,
  DATA date,
  HORA_ABERTURA time,
  HORA_FECHAMENTO timestamp,
  CLIENTE integer,
  FUNCIONARIO integer,
  PRECO integer,
  PRAZO integer,
  SUBTOTAL numeric(18,4),
  PDESCONTO numeric(18,4),
  VDESCONTO numeric(18,4),
  CREDITOTROCAS numeric(18,4),
  TIPOCOM varchar(1),
  PCOMISSAO numeric(18,4),
  VCOMISSAO numeric(18,4),
  TOTALVCOM numeric(18,4),
  TRANSPORTADOR integer,
  OBSERVACOES varchar(2000),
  OBS_CUPOM varchar(2000),
  AUTORIZADO integer,
  NUMCTRLVEND integer
);
create index VENDA_NUMERO on VENDA (NUMERO);

create table ITEM (
  NUMERO integer not null,
  ITEM integer not null,
  COD_ITEM varchar(20),
  DESCRICAO varchar(120),
  QUANT numeric(18,4),
  UNIDADE varchar(6),
  VALORUNIT numeric(18,4),
  VALORTOTAL numeric(18,4),
  PDESCONTO numeric(18,4),
  VDESCONTO numeric(18,4),
  COMISSAO numeric(18,4),
  VALOR_COMISSAO numeric(18,4),
  PACOTE integer,
  PERCPROM numeric(18,4),
  VALORNORMAL numeric(18,4),
  VALORAUT numeric(18,4),
  VALORORIG numeric(18,4),
  CUSTO_MEDIO numeric(18,4)
);
create index ITEM_NUMERO on ITEM (NUMERO, ITEM);

create table VENDA_AVISTA (
  NUMERO integer not null,
  ITEM integer not null,
  TIPO varchar(2),
  VALOR_RECEBIDO numeric(18,4),
  FORMA_PAGAMENTO integer,
  TAXA_ADM numeric(18,4),
  DIAS_CREDITO integer,
  CONTA integer,
  RESPONSAVEL integer,
  VALOR_PARCELADO numeric(18,4),
  VALOR_TROCO numeric(18,4)
);
create index VENDA_AVISTA_NUMERO on VENDA_AVISTA (NUMERO, ITEM);

create table RECUPERA (
  COD_ITEM varchar(20),
  QUANTIDADE numeric(18,4)
);

/* Each PIX charge the terminal made, kept before its QR code is shown and
   followed until it ends: recorded with its sale (GRAVADA 1), cancelled (3)
   or refunded (4). SITUACAO as the sale's payment row: 1 open, 2 paid,
   3 cancelled, 4 refunded. ESTORNO 1: the refund was asked of the PSP. A
   charge left open or paid without a sale is settled at the next start. */
create table PIX_COBRANCA (
  TXID varchar(35) not null primary key,
  NUMERO integer not null,
  CONTA integer not null,
  VALOR numeric(18,4) not null,
  SITUACAO integer default 1 not null,
  E2E varchar(35),
  GRAVADA integer default 0 not null,
  ESTORNO integer default 0 not null,
  CRIADA timestamp default localtimestamp,
  ATUALIZADA timestamp default localtimestamp
);
