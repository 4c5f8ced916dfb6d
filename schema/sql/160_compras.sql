/* Purchase entries: the header values, the items' tax detail, the
   instalments, retentions, freight, import declaration and supplier item
   codes. The tables COMPRAS, ITCOMPRA, PCCOMPRA and PRODUTOS_FORNECEDORES
   were made by the products, stock and finance steps; this one completes them.

   ITCOMPRA.TIPO is kept equal to its entry's TIPO by the database.
   SP_COMPRAS_ATUPRECOS: run at every save of an entry that is not a
   purchase order; for the purchases proper ("CP", "CM", "CC") each product
   of the items gets the purchase price of its last item brought to the
   product's own unit, the entry's sender as cost supplier and the entry date
   as cost date (the product's triggers then keep its costs and histories);
   other types change no price. */

alter table COMPRAS
  add DESTINO varchar(30),
  add LOCALPAGTO varchar(40),
  add NATUREZA_BC_CREDITO char(2),
  add SUBTOTAL DM_MOEDA,
  add VALOR_ICMS DM_MOEDA,
  add DESCONTO DM_MOEDA,
  add FRETE DM_MOEDA,
  add SEGURO DM_MOEDA,
  add DESPESAS DM_MOEDA,
  add OUTROS DM_MOEDA,
  add VALOR_IPI DM_MOEDA,
  add DESON_ICMS DM_MOEDA,
  add VALOR_ICMS_DIFAL DM_MOEDA,
  add RETENCAO DM_MOEDA,
  add TRANSPORTADOR integer,
  add AD_ICM_TNOTA char(1) default 'N',
  add AD_DSC_TNOTA char(1) default 'S',
  add AD_FRT_TNOTA char(1) default 'N',
  add AD_DSP_TNOTA char(1) default 'N',
  add AD_OUT_TNOTA char(1) default 'N',
  add AD_SEG_TNOTA char(1) default 'N',
  add AD_IPI_TNOTA char(1) default 'N',
  add AD_DESON_ICMS_TNOTA char(1) default 'S',
  add ID_R50M integer,
  add CHAVE_DFE char(44),
  add MODULO_ORIGEM varchar(30),
  add LANCAMENTO_ORIGEM varchar(30),
  add XML_DFE blob sub_type text;
create index IX_COMPRAS_CHAVE_DFE on COMPRAS (CHAVE_DFE);
create index IX_COMPRAS_NOTAFISCAL on COMPRAS (FORNECEDOR, NOTAFISCAL);

/* An unfinished entry ("RA") may hold items without a product. */
alter table ITCOMPRA alter PRODUTO drop not null;
alter table ITCOMPRA
  add NCM char(8),
  add CEST char(7),
  add VALOR_ICMS_FCP_ST DM_MOEDA,
  add VALOR_ICMS_MONO_RETEN DM_MOEDA,
  add ICMS_DIFAL DM_ALIQUOTA,
  add VALOR_RETENCAO DM_MOEDA,
  add CST_ICMS char(3),
  add ICMS DM_ALIQUOTA,
  add IPI DM_ALIQUOTA,
  add PIS DM_ALIQUOTA,
  add COFINS DM_ALIQUOTA,
  add CST_IPI char(2),
  add CST_PIS char(2),
  add CST_COFINS char(2),
  add BASECALC_ICMS DM_MOEDA,
  add ALIQ_ICMS DM_ALIQUOTA,
  add VALOR_ICMS DM_MOEDA,
  add BASECALC_ICMS_FCP DM_MOEDA,
  add ALIQ_ICMS_FCP DM_ALIQUOTA,
  add VALOR_ICMS_FCP DM_MOEDA,
  add MARGEM_ICMS_ST DM_ALIQUOTA,
  add BASECALC_ICMS_ST DM_MOEDA,
  add ALIQ_ICMS_ST DM_ALIQUOTA,
  add BASECALC_ICMS_FCP_ST DM_MOEDA,
  add ALIQ_FCP_ST DM_ALIQUOTA,
  add ALIQ_ICMS_MONO DM_ALIQUOTA,
  add VALOR_ICMS_MONO DM_MOEDA,
  add ALIQ_ICMS_MONO_RETEN DM_ALIQUOTA,
  add BASECALC_IPI DM_MOEDA,
  add ALIQ_IPI DM_ALIQUOTA,
  add BASECALC_PIS DM_MOEDA,
  add ALIQ_PIS DM_ALIQUOTA,
  add VALOR_PIS DM_MOEDA,
  add BASECALC_COFINS DM_MOEDA,
  add ALIQ_COFINS DM_ALIQUOTA,
  add VALOR_COFINS DM_MOEDA,
  add CEFEM_RETIDO double precision default 0,
  add ID_R54 integer,
  add NUMERO_ADICAO integer,
  add ITEM_ADICAO integer,
  add COD_FABRICANTE varchar(60),
  add DESCONTO_ADICAO DM_MOEDA,
  add DRAWBACK varchar(11);
create index IX_ITCOMPRA_COD_ITEM on ITCOMPRA (COD_ITEM);

/* Instalments: TIPO 0 paid at once from CONTA by RESPONSAVEL, 1 on term
   (a payable of CONVENIO). */
alter table PCCOMPRA
  add TIPO integer default 1,
  add DATAVENCTO date,
  add VALOR DM_MOEDA,
  add VALOR_RETENCAO DM_MOEDA,
  add CONTA integer,
  add RESPONSAVEL integer,
  add CONVENIO integer,
  add DESPESA varchar(50),
  add GRUPO varchar(50),
  add CENTRO_CUSTO varchar(20);
alter table PCCOMPRA add constraint FK_PCCOMPRA_COMPRAS
  foreign key (NUMPEDIDO) references COMPRAS (NUMPEDIDO) on delete cascade;

/* EXCLUIR: 'N' marks, during an entry's save, the payables its on-term
   instalments still claim. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'PAGAR', 'EXCLUIR', 'char(1)';

alter table PRODUTOS_FORNECEDORES
  add UNIDADE varchar(6),
  add FATOR_UNIDADE double precision default 1 not null;

create table ENTRADA_RETENCAO (
  NUMPEDIDO integer not null,
  VALOR_FUNRURAL DM_MOEDA,
  VALOR_ISSQN DM_MOEDA,
  VALOR_INSS DM_MOEDA,
  VALOR_IR DM_MOEDA,
  VALOR_CSLL DM_MOEDA,
  VALOR_PIS DM_MOEDA,
  VALOR_COFINS DM_MOEDA,
  VALOR_OUTRAS DM_MOEDA,
  constraint PK_ENTRADA_RETENCAO primary key (NUMPEDIDO),
  constraint FK_ENTRADA_RETENCAO_COMPRAS foreign key (NUMPEDIDO) references COMPRAS (NUMPEDIDO) on delete cascade
);

/* NATUREZA_FRETE: 0-5 or 9, the freight natures of the tax files. */
create table ENTRADA_FRETE (
  NUMPEDIDO integer not null,
  NATUREZA_FRETE char(1),
  CIDADE_ORIGEM integer,
  CIDADE_DESTINO integer,
  constraint PK_ENTRADA_FRETE primary key (NUMPEDIDO),
  constraint FK_ENTRADA_FRETE_COMPRAS foreign key (NUMPEDIDO) references COMPRAS (NUMPEDIDO) on delete cascade
);

/* The import declaration (DI) of an entry. */
create table DOC_IMPORTACAO (
  NUMPEDIDO integer not null,
  NUMERO varchar(10),
  TIPO char(1) default '0',
  VALOR_PIS DM_MOEDA,
  VALOR_COFINS DM_MOEDA,
  NUM_ACDRAW varchar(11),
  DATA_DI date,
  LOCAL_DESEMBARACO varchar(50),
  UF_DESEMBARACO char(2),
  DATA_DESEMBARACO date,
  VIA_TRANSPORTE integer,
  VALOR_AFRMM DM_MOEDA,
  TIPO_INTERMEDIO integer,
  CNPJ_ADQUIRENTE varchar(14),
  UF_TERCEIRO char(2),
  COD_EXPORTADOR varchar(60),
  constraint PK_DOC_IMPORTACAO primary key (NUMPEDIDO),
  constraint FK_DOC_IMPORTACAO_COMPRAS foreign key (NUMPEDIDO) references COMPRAS (NUMPEDIDO) on delete cascade
);

/* The natures of the PIS/COFINS credit base (the public table of the
   contributions tax file, codes 01 to 18). */
create table TIPO_NATUREZA_CRED_PIS_COFINS (
  CODIGO char(2) not null,
  DESCRICAO varchar(200),
  constraint PK_TIPO_NATUREZA_CRED primary key (CODIGO)
);
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('01', 'Aquisição de bens para revenda');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('02', 'Aquisição de bens utilizados como insumo');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('03', 'Aquisição de serviços utilizados como insumo');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('04', 'Energia elétrica e térmica, inclusive sob a forma de vapor');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('05', 'Aluguéis de prédios');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('06', 'Aluguéis de máquinas e equipamentos');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('07', 'Armazenagem de mercadoria e frete na operação de venda');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('08', 'Contraprestações de arrendamento mercantil');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('09', 'Máquinas, equipamentos e outros bens incorporados ao ativo imobilizado (crédito sobre encargos de depreciação)');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('10', 'Máquinas, equipamentos e outros bens incorporados ao ativo imobilizado (crédito com base no valor de aquisição)');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('11', 'Amortização e depreciação de edificações e benfeitorias em imóveis');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('12', 'Devolução de vendas sujeitas à incidência não-cumulativa');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('13', 'Outras operações com direito a crédito');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('14', 'Atividade de transporte de cargas - subcontratação');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('15', 'Atividade imobiliária - custo incorrido de unidade imobiliária');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('16', 'Atividade imobiliária - custo orçado de unidade não concluída');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('17', 'Atividade de prestação de serviços de limpeza, conservação e manutenção - vale-transporte, vale-refeição ou vale-alimentação, fardamento ou uniforme');
insert into TIPO_NATUREZA_CRED_PIS_COFINS values ('18', 'Estoque de abertura de bens');

set term ^ ;

create trigger ITCOMPRA_TIPO_BIU for ITCOMPRA active before insert or update position 5 as
begin
  select TIPO from COMPRAS where NUMPEDIDO = new.NUMPEDIDO into new.TIPO;
end^

/* (the type change re-reads the items through COMPRAS_ESTOQUE_AU) */

create procedure SP_COMPRAS_ATUPRECOS (NUMPEDIDO integer) as
  declare variable TIPO char(2);
  declare variable FORNECEDOR integer;
  declare variable DATAENTRADA date;
  declare variable PRODUTO varchar(16);
  declare variable PRECO numeric(18,4);
begin
  select TIPO, FORNECEDOR, DATAENTRADA from COMPRAS where NUMPEDIDO = :NUMPEDIDO
    into :TIPO, :FORNECEDOR, :DATAENTRADA;
  if (TIPO is null or TIPO not in ('CP', 'CM', 'CC')) then exit;
  for select I.PRODUTO,
             cast(coalesce(I.VALORUNIT, 0) * coalesce(nullif(P.FATOR_UNIDADE, 0), 1)
                  / coalesce(nullif(I.FATOR_UNIDADE, 0), 1) as numeric(18,4))
      from ITCOMPRA I join PRODUTOS P on P.CODIGO = I.PRODUTO
      where I.NUMPEDIDO = :NUMPEDIDO and coalesce(I.QUANT, 0) > 0
        and I.ITEM = (select max(I2.ITEM) from ITCOMPRA I2
                      where I2.NUMPEDIDO = I.NUMPEDIDO and I2.PRODUTO = I.PRODUTO and coalesce(I2.QUANT, 0) > 0)
      into :PRODUTO, :PRECO do
    update PRODUTOS set PCOMPRA = :PRECO, FORNECEDOR_CUSTO = :FORNECEDOR, DATA_CUSTO = :DATAENTRADA
    where CODIGO = :PRODUTO
      and (PCOMPRA is distinct from :PRECO or FORNECEDOR_CUSTO is distinct from :FORNECEDOR
           or DATA_CUSTO is distinct from :DATAENTRADA);
end^

set term ; ^
