/* The ABC class of every client, by the client's share of the sales (type
   'V') of the last twelve months up to the shop's day (DIA_LOJA(), not the
   server's): the clients ranked by what they bought, the biggest first; a
   client whose sales start before half of the total is reached is 'A',
   before 80 % 'B', before 95 % 'C', the other buyers 'D'; a client without a
   sale in the twelve months is 'E'. */
set term ^ ;

create or alter procedure SP_CLASSIFICACAOCLIENTES
returns (CLIENTE integer, CLASSIFICACAO char(1), TOTAL numeric(18,2))
as
  declare variable GERAL numeric(18,2);
  declare variable ACUMULADO numeric(18,2);
  declare variable INICIO date;
  declare variable HOJE date;
begin
  HOJE = DIA_LOJA();
  INICIO = dateadd(-12 month to HOJE) + 1;
  select coalesce(sum(coalesce(VD.TOTALGERAL, 0)), 0) from VENDAS VD
    where VD.TIPO = 'V' and VD.DATA between :INICIO and :HOJE
    into :GERAL;
  ACUMULADO = 0;
  for select VD.CLIENTE, sum(coalesce(VD.TOTALGERAL, 0)) from VENDAS VD
      where VD.TIPO = 'V' and VD.DATA between :INICIO and :HOJE
      group by VD.CLIENTE
      order by 2 desc, 1
      into :CLIENTE, :TOTAL
  do
  begin
    if (GERAL <= 0) then CLASSIFICACAO = 'D';
    else if (ACUMULADO < GERAL * 0.5) then CLASSIFICACAO = 'A';
    else if (ACUMULADO < GERAL * 0.8) then CLASSIFICACAO = 'B';
    else if (ACUMULADO < GERAL * 0.95) then CLASSIFICACAO = 'C';
    else CLASSIFICACAO = 'D';
    ACUMULADO = ACUMULADO + TOTAL;
    suspend;
  end
  TOTAL = 0;
  CLASSIFICACAO = 'E';
  for select CL.CODIGO from CLIENTES CL
      where not exists (select 1 from VENDAS VD where VD.CLIENTE = CL.CODIGO and VD.TIPO = 'V'
                          and VD.DATA between :INICIO and :HOJE)
      into :CLIENTE
  do
    suspend;
end^

set term ; ^
