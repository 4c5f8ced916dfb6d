/* The NFC-e monitor of a company: the station that monitors keeps its
   company's row locked by a transaction it holds open for as long as it
   monitors, so a second station is refused and a station that dies frees
   the row with its connection. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'MONITOR_NFCE',
  'create table MONITOR_NFCE (
     CNPJ varchar(14) not null,
     ESTACAO varchar(60),
     DESDE timestamp,
     constraint PK_MONITOR_NFCE primary key (CNPJ))';
