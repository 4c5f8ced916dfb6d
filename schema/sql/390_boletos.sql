/* The company's boletos (BOLETOS_BANCARIOS) with the receivables each one
   settles (BOLETOS_RECEBER), and the remittance batches that carry them to
   the bank (REMESSA, REMESSA_BOLETOS).
   SITUACAO of a boleto: 0 not registered, 1 registered, 2 rejected,
   3 change pending, 4 settled, 5 written off, 6 protested, 7 negativated.
   A nosso número is handed out once per wallet (account, wallet code,
   standard and agreement), a batch number once per account and wallet. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'BOLETOS_BANCARIOS',
  'create table BOLETOS_BANCARIOS (
     ID integer not null,
     DATA_VENCIMENTO date not null,
     DATA_DOCUMENTO date,
     NUMERO_DOCUMENTO varchar(11) not null,
     ESPECIE_DOCUMENTO varchar(3),
     ACEITE char(1) default ''N'' not null,
     DATA_PROCESSAMENTO date,
     NOSSO_NUMERO bigint not null,
     CONTA integer not null,
     CARTEIRA varchar(3) not null,
     PADRAO_CARTEIRA integer default 0 not null,
     CONVENIO varchar(10) default '''' not null,
     ESPECIE_MOEDA char(3),
     QUANTIDADE_MOEDA numeric(18,4),
     VALOR_MOEDA numeric(18,2),
     INSTRUCOES blob sub_type text,
     VALOR_DOCUMENTO numeric(18,2) default 0,
     MORA_DIARIA numeric(18,2) default 0,
     MULTA_ATRASO numeric(18,2) default 0,
     VALOR_DESCONTO numeric(18,2) default 0,
     DATA_DESCONTO date,
     VALOR_ABATIMENTO numeric(18,2) default 0,
     SACADO integer not null,
     ENDERECO integer,
     LOCAL_PAGAMENTO varchar(240) not null,
     SITUACAO integer default 0,
     QRCODE_PIX varchar(500),
     constraint PK_BOLETOS_BANCARIOS primary key (ID))';
create generator GEN_BOLETO_ID;
alter table BOLETOS_BANCARIOS add constraint UK_BOLETOS_NOSSO_NUMERO
  unique (CONTA, CARTEIRA, PADRAO_CARTEIRA, CONVENIO, NOSSO_NUMERO);
create index IX_BOLETOS_BANCARIOS_SACADO on BOLETOS_BANCARIOS (SACADO);

/* VALOR: the part of the boleto's amount that settles the receivable. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'BOLETOS_RECEBER', 'VALOR', 'numeric(18,2) default 0';
create index IX_BOLETOS_RECEBER_NUMDOC on BOLETOS_RECEBER (RECEBER_NUMDOC);

/* TIPO_REMESSA: the instruction (0 register, 1 write off, ... 10 change the
   payer's name and address). FORMATO_ARQUIVO: 0 automatic, 1 CNAB 240,
   2 CNAB 400. DIR_ARQUIVO and NOME_ARQUIVO: where the file was written. */
create table REMESSA (
  ID integer not null,
  DATA date,
  SITUACAO integer default 0,
  TIPO_REMESSA integer default 0,
  FORMATO_ARQUIVO integer default 0,
  GERAR_CNAB444 integer default 0,
  CONTA integer,
  CARTEIRA varchar(3),
  NUM_REMESSA integer,
  PROTESTAR integer default 0,
  DIAS_PROTESTO integer default 0,
  NEGATIVAR integer default 0,
  DIAS_NEGATIVACAO integer default 0,
  DIAS_BAIXA integer default 0,
  OBSERVACAO blob sub_type text,
  DIR_ARQUIVO varchar(260),
  NOME_ARQUIVO varchar(260),
  constraint PK_REMESSA primary key (ID),
  constraint UK_REMESSA_NUMERO unique (CONTA, CARTEIRA, NUM_REMESSA)
);
create generator GEN_REMESSA_ID;

create table REMESSA_BOLETOS (
  REMESSA_ID integer not null,
  BOLETO_ID integer not null,
  constraint PK_REMESSA_BOLETOS primary key (BOLETO_ID, REMESSA_ID),
  constraint FK_REMESSA_BOLETOS_REMESSA foreign key (REMESSA_ID) references REMESSA (ID) on delete cascade,
  constraint FK_REMESSA_BOLETOS_BOLETO foreign key (BOLETO_ID) references BOLETOS_BANCARIOS (ID)
);
create index IX_REMESSA_BOLETOS_REMESSA on REMESSA_BOLETOS (REMESSA_ID);
