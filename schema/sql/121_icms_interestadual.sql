/* The interstate ICMS rates and the destination state's share of the rate
   difference on sales to non-contributors of another state, read by the note
   generation and the fiscal documents. Seeded from the public rules:
   - Senate Resolution 22/1989: 12 % between states, 7 % from the South and
     Southeast (MG, PR, RJ, RS, SC, SP) to the North, Northeast, Centre-West
     and Espírito Santo, from 1990;
   - Senate Resolution 13/2012: 4 % for imported goods (origins 1, 2, 3, 8)
     from 2013;
   - Constitutional Amendment 87/2015: the destination's share of the
     difference, 40 % in 2016, 60 % in 2017, 80 % in 2018, 100 % from 2019. */
create table ICMS_INTERESTADUAL (
  UF_ORIGEM char(2) not null,
  UF_DESTINO char(2) not null,
  VIGENCIA_INICIAL date not null,
  ALIQ_NACIONAL numeric(9,4) default 0,
  ALIQ_IMPORTADO numeric(9,4) default 0,
  constraint PK_ICMS_INTERESTADUAL primary key (UF_ORIGEM, UF_DESTINO, VIGENCIA_INICIAL)
);

create table ICMS_PARTILHA (
  VIGENCIA_INICIAL date not null,
  PORCENTAGEM_DESTINO numeric(9,4) default 0,
  constraint PK_ICMS_PARTILHA primary key (VIGENCIA_INICIAL)
);

insert into ICMS_PARTILHA (VIGENCIA_INICIAL, PORCENTAGEM_DESTINO) values ('2016-01-01', 40);
insert into ICMS_PARTILHA (VIGENCIA_INICIAL, PORCENTAGEM_DESTINO) values ('2017-01-01', 60);
insert into ICMS_PARTILHA (VIGENCIA_INICIAL, PORCENTAGEM_DESTINO) values ('2018-01-01', 80);
insert into ICMS_PARTILHA (VIGENCIA_INICIAL, PORCENTAGEM_DESTINO) values ('2019-01-01', 100);

set term ^ ;
execute block as
declare variable UFS varchar(100) = 'AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MS,MT,PA,PB,PE,PI,PR,RJ,RN,RO,RR,RS,SC,SE,SP,TO,';
declare variable SUL_SUDESTE varchar(30) = 'MG,PR,RJ,RS,SC,SP,';
declare variable I integer;
declare variable J integer;
declare variable ORIGEM char(2);
declare variable DESTINO char(2);
declare variable ALIQ numeric(9,4);
begin
  I = 1;
  while (I < char_length(UFS)) do
  begin
    ORIGEM = substring(UFS from I for 2);
    J = 1;
    while (J < char_length(UFS)) do
    begin
      DESTINO = substring(UFS from J for 2);
      if (ORIGEM <> DESTINO) then
      begin
        ALIQ = 12;
        if (position(ORIGEM || ',' in SUL_SUDESTE) > 0 and position(DESTINO || ',' in SUL_SUDESTE) = 0) then
          ALIQ = 7;
        insert into ICMS_INTERESTADUAL (UF_ORIGEM, UF_DESTINO, VIGENCIA_INICIAL, ALIQ_NACIONAL, ALIQ_IMPORTADO)
        values (:ORIGEM, :DESTINO, '1990-01-01', :ALIQ, :ALIQ);
        insert into ICMS_INTERESTADUAL (UF_ORIGEM, UF_DESTINO, VIGENCIA_INICIAL, ALIQ_NACIONAL, ALIQ_IMPORTADO)
        values (:ORIGEM, :DESTINO, '2013-01-01', :ALIQ, 4);
      end
      J = J + 3;
    end
    I = I + 3;
  end
end^
set term ; ^
