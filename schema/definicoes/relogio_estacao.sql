/* The station's clock against its server's. A program's connection tells
   each transaction, and its session, how many seconds the station's clock is
   ahead of the server's, the zones' difference taken out (RELOGIO_ERRO). A
   station more than 30 minutes off books no money: every row of money
   refuses it, naming both clocks, until the station's clock is set; one more
   than 5 minutes off marks its transaction (MOVEU_DINHEIRO), after whose
   commit the program tells the user. A connection told nothing (a tool's)
   is refused nothing. */

set term ^ ;

create or alter function TEXTO_DATA_HORA (T timestamp) returns varchar(19) as
begin
  return lpad(extract(day from T), 2, '0') || '/' || lpad(extract(month from T), 2, '0') || '/' ||
    lpad(extract(year from T), 4, '0') || ' ' || lpad(extract(hour from T), 2, '0') || ':' ||
    lpad(extract(minute from T), 2, '0') || ':' || lpad(cast(floor(extract(second from T)) as integer), 2, '0');
end^

create or alter procedure CONFERIR_RELOGIO_ESTACAO as
declare variable V_ERRO varchar(255);
declare variable V_SEGUNDOS integer;
declare variable V_MARCA varchar(1);
begin
  V_ERRO = coalesce(rdb$get_context('USER_TRANSACTION', 'RELOGIO_ERRO'),
    rdb$get_context('USER_SESSION', 'RELOGIO_ERRO'));
  if (V_ERRO is null) then exit;
  V_SEGUNDOS = cast(V_ERRO as integer);
  if (abs(V_SEGUNDOS) > 1800) then
    exception E_RELOGIO_ESTACAO 'O relógio desta estação (' ||
      TEXTO_DATA_HORA(dateadd(V_SEGUNDOS second to localtimestamp)) ||
      ') está a mais de 30 minutos do relógio do servidor (' || TEXTO_DATA_HORA(localtimestamp) ||
      '): nada que mova dinheiro é gravado nesta estação até que seu relógio seja acertado (ou siga a hora da rede).';
  if (abs(V_SEGUNDOS) > 300) then
    V_MARCA = rdb$set_context('USER_TRANSACTION', 'MOVEU_DINHEIRO', '1');
end^

create or alter trigger MOVCONTAS_RELOGIO for MOVCONTAS active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger RECEBER_RELOGIO for RECEBER active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger RECEBIMENTOS_RELOGIO for RECEBIMENTOS active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger PAGAR_RELOGIO for PAGAR active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger PAGAMENTOS_RELOGIO for PAGAMENTOS active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger VENDAS_RELOGIO for VENDAS active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger VENDA_AVISTA_RELOGIO for VENDA_AVISTA active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger CHEQUES_RELOGIO for CHEQUES active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger CAIXA_RELOGIO for CAIXA active before insert or update or delete position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

create or alter trigger CAIXA_INDIVIDUAL_RELOGIO for CAIXA_INDIVIDUAL active before insert or update or delete
position 0 as
begin
  execute procedure CONFERIR_RELOGIO_ESTACAO;
end^

set term ; ^
