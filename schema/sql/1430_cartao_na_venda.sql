/* A card payment of the counter keeps its network and NSU on the sale's own
   row (cash and term alike), so that the next start of the counter finds,
   by the sale itself, whether a card the host approved belongs to a sale
   that was recorded (it is confirmed) or to none (it is undone), whatever
   became of the terminal's record of it. */
alter table VENDA_AVISTA add TEF_REDE varchar(60);
alter table VENDA_AVISTA add TEF_NSU varchar(40);
alter table PCVENDA add TEF_REDE varchar(60);
alter table PCVENDA add TEF_NSU varchar(40);
create index IX_VENDA_AVISTA_TEF_NSU on VENDA_AVISTA (TEF_NSU);
create index IX_PCVENDA_TEF_NSU on PCVENDA (TEF_NSU);
