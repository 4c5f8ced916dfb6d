/* The CFOP register: the nature of operation of each CFOP the company uses,
   its alternative natures, its fiscal-observation text, its tax rule and its
   accounting account for the contributions' file. The rows below are the
   codes the note generation chooses by itself, with the official
   descriptions (shortened where longer than the column). */
create table CFOP (
  CFOP integer not null,
  NATUREZA_OPERACAO varchar(120),
  TRIBUTACAO integer,
  constraint PK_CFOP primary key (CFOP),
  constraint FK_CFOP_TRIBUTACOES foreign key (TRIBUTACAO) references TRIBUTACOES (CODIGO) on delete set null
);

/* A renumbered CFOP takes its natures and its observation along. */
create table CFOP_NATUREZA (
  CFOP integer not null,
  ITEM integer not null,
  NATUREZA varchar(120),
  constraint PK_CFOP_NATUREZA primary key (CFOP, ITEM),
  constraint FK_CFOP_NATUREZA_CFOP foreign key (CFOP) references CFOP (CFOP) on update cascade on delete cascade
);

create table CFOP_OBSFISCAL (
  CFOP integer not null,
  TEXTO integer not null,
  constraint PK_CFOP_OBSFISCAL primary key (CFOP, TEXTO),
  constraint FK_CFOP_OBSFISCAL_CFOP foreign key (CFOP) references CFOP (CFOP) on update cascade on delete cascade,
  constraint FK_CFOP_OBSFISCAL_TEXTOS foreign key (TEXTO) references TEXTOS (CODIGO) on delete cascade
);

create table CFOP_CONTABIL (
  CFOP integer not null,
  CONTA_CONTABIL_EFD_CONTRIB integer,
  constraint PK_CFOP_CONTABIL primary key (CFOP),
  constraint FK_CFOP_CONTABIL_CFOP foreign key (CFOP) references CFOP (CFOP) on update cascade on delete cascade,
  constraint FK_CFOP_CONTABIL_CONTAS foreign key (CONTA_CONTABIL_EFD_CONTRIB) references CONTAS (CODIGO)
    on delete set null
);

insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1102, 'Compra para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1201, 'Devolução de venda de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1203, 'Devolução de venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1204, 'Devolução de venda de mercadoria de terceiros, destinada à Zona Franca de Manaus ou ALC');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1406, 'Compra de bem para o ativo imobilizado cuja mercadoria está sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1407, 'Compra de mercadoria para uso ou consumo cuja mercadoria está sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1410, 'Devolução de venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1411, 'Devolução de venda de mercadoria de terceiros em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1551, 'Compra de bem para o ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1553, 'Devolução de venda de bem do ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1556, 'Compra de material para uso ou consumo');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1651, 'Compra de combustível ou lubrificante para industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1652, 'Compra de combustível ou lubrificante para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1653, 'Compra de combustível ou lubrificante por consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1660, 'Devolução de venda de combustível ou lubrificante destinado à industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1661, 'Devolução de venda de combustível ou lubrificante destinado à comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1662, 'Devolução de venda de combustível ou lubrificante destinado a consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1902, 'Retorno de mercadoria remetida para industrialização por encomenda');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1904, 'Retorno de remessa para venda fora do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1933, 'Aquisição de serviço tributado pelo ISSQN');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (1949, 'Outra entrada de mercadoria ou prestação de serviço não especificada');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2102, 'Compra para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2201, 'Devolução de venda de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2203, 'Devolução de venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2204, 'Devolução de venda de mercadoria de terceiros, destinada à Zona Franca de Manaus ou ALC');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2406, 'Compra de bem para o ativo imobilizado cuja mercadoria está sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2407, 'Compra de mercadoria para uso ou consumo cuja mercadoria está sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2410, 'Devolução de venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2411, 'Devolução de venda de mercadoria de terceiros em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2551, 'Compra de bem para o ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2553, 'Devolução de venda de bem do ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2556, 'Compra de material para uso ou consumo');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2651, 'Compra de combustível ou lubrificante para industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2652, 'Compra de combustível ou lubrificante para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2653, 'Compra de combustível ou lubrificante por consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2660, 'Devolução de venda de combustível ou lubrificante destinado à industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2661, 'Devolução de venda de combustível ou lubrificante destinado à comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2662, 'Devolução de venda de combustível ou lubrificante destinado a consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2902, 'Retorno de mercadoria remetida para industrialização por encomenda');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2904, 'Retorno de remessa para venda fora do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2933, 'Aquisição de serviço tributado pelo ISSQN');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (2949, 'Outra entrada de mercadoria ou prestação de serviço não especificada');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5101, 'Venda de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5102, 'Venda de mercadoria adquirida ou recebida de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5109, 'Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5110, 'Venda de mercadoria, adquirida ou recebida de terceiros, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5116, 'Venda de produção do estabelecimento originada de encomenda para entrega futura');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5117, 'Venda de mercadoria adquirida ou recebida de terceiros, originada de encomenda para entrega futura');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5151, 'Transferência de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5152, 'Transferência de mercadoria adquirida ou recebida de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5201, 'Devolução de compra para industrialização ou produção rural');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5202, 'Devolução de compra para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5401, 'Venda de produção do estabelecimento em operação com produto sujeito a ST, na condição de contribuinte substituto');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5403, 'Venda de mercadoria de terceiros em operação com mercadoria sujeita a ST, na condição de contribuinte substituto');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5405, 'Venda de mercadoria de terceiros em operação com mercadoria sujeita a ST, na condição de contribuinte substituído');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5408, 'Transferência de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5409, 'Transferência de mercadoria de terceiros em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5410, 'Devolução de compra para industrialização ou produção rural em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5411, 'Devolução de compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5412, 'Devolução de bem do ativo imobilizado, em operação com mercadoria sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5413, 'Devolução de mercadoria destinada ao uso ou consumo, em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5551, 'Venda de bem do ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5552, 'Transferência de bem do ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5553, 'Devolução de compra de bem para o ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5556, 'Devolução de compra de material de uso ou consumo');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5557, 'Transferência de material de uso ou consumo');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5651, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5652, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5653, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado a consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5654, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5655, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5657, 'Remessa de combustível ou lubrificante adquirido ou recebido de terceiros para venda fora do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5658, 'Transferência de combustível ou lubrificante de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5659, 'Transferência de combustível ou lubrificante adquirido ou recebido de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5660, 'Devolução de compra de combustível ou lubrificante adquirido para industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5661, 'Devolução de compra de combustível ou lubrificante adquirido para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5662, 'Devolução de compra de combustível ou lubrificante adquirido por consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5904, 'Remessa para venda fora do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5919, 'Devolução simbólica de mercadoria vendida ou utilizada em processo industrial, remetida anteriormente em consignação');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5929, 'Lançamento efetuado em decorrência de documento fiscal de operação ou prestação também registrada em ECF');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5933, 'Prestação de serviço tributado pelo ISSQN');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5949, 'Outra saída de mercadoria ou prestação de serviço não especificado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6101, 'Venda de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6102, 'Venda de mercadoria adquirida ou recebida de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6108, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6109, 'Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6110, 'Venda de mercadoria, adquirida ou recebida de terceiros, destinada à Zona Franca de Manaus ou Áreas de Livre Comércio');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6116, 'Venda de produção do estabelecimento originada de encomenda para entrega futura');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6117, 'Venda de mercadoria adquirida ou recebida de terceiros, originada de encomenda para entrega futura');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6151, 'Transferência de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6152, 'Transferência de mercadoria adquirida ou recebida de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6201, 'Devolução de compra para industrialização ou produção rural');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6202, 'Devolução de compra para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6401, 'Venda de produção do estabelecimento em operação com produto sujeito a ST, na condição de contribuinte substituto');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6403, 'Venda de mercadoria de terceiros em operação com mercadoria sujeita a ST, na condição de contribuinte substituto');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6404, 'Venda de mercadoria sujeita ao regime de substituição tributária, cujo imposto já tenha sido retido anteriormente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6408, 'Transferência de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6409, 'Transferência de mercadoria de terceiros em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6410, 'Devolução de compra para industrialização ou produção rural em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6411, 'Devolução de compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6412, 'Devolução de bem do ativo imobilizado, em operação com mercadoria sujeita ao regime de substituição tributária');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6413, 'Devolução de mercadoria destinada ao uso ou consumo, em operação com mercadoria sujeita a ST');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6551, 'Venda de bem do ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6552, 'Transferência de bem do ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6553, 'Devolução de compra de bem para o ativo imobilizado');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6556, 'Devolução de compra de material de uso ou consumo');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6557, 'Transferência de material de uso ou consumo');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6651, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6652, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado à comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6653, 'Venda de combustível ou lubrificante de produção do estabelecimento destinado a consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6654, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6655, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado à comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6657, 'Remessa de combustível ou lubrificante adquirido ou recebido de terceiros para venda fora do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6658, 'Transferência de combustível ou lubrificante de produção do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6659, 'Transferência de combustível ou lubrificante adquirido ou recebido de terceiros');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6660, 'Devolução de compra de combustível ou lubrificante adquirido para industrialização subsequente');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6661, 'Devolução de compra de combustível ou lubrificante adquirido para comercialização');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6662, 'Devolução de compra de combustível ou lubrificante adquirido por consumidor ou usuário final');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6904, 'Remessa para venda fora do estabelecimento');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6919, 'Devolução simbólica de mercadoria vendida ou utilizada em processo industrial, remetida anteriormente em consignação');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6929, 'Lançamento efetuado em decorrência de documento fiscal de operação ou prestação também registrada em ECF');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6933, 'Prestação de serviço tributado pelo ISSQN');
insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6949, 'Outra saída de mercadoria ou prestação de serviço não especificado');
