/* What a renegotiation closes of each title: the renegotiated value less the
   charges it carried (fine, interest, fee, the commission when the client
   pays it) and plus the discount it granted, so a title taken whole has
   nothing left due whatever was granted or charged. The program writes
   VALOR_QUITADO; a row without it counts the commission as charged (the
   default). A title never owes less than nothing: what is closed stops at
   what the title owed. */
alter table RENEGOCIACAO_RECEBER_TITULO add VALOR_QUITADO numeric(18,4);

set term ^ ;
create or alter procedure SP_TOTALIZAR_RENEGOCIADO (NUMDOC varchar(11)) as
declare variable V_QUITADO numeric(18,4);
declare variable V_SALDO numeric(18,4);
begin
  select coalesce(sum(coalesce(T.VALOR_QUITADO,
           coalesce(T.VALOR_RENEGOCIADO, 0) - coalesce(T.VALOR_MULTA, 0) - coalesce(T.VALOR_JUROS, 0)
           + coalesce(T.VALOR_DESCONTO, 0) - coalesce(T.TAXA_COBRANCA, 0) - coalesce(T.VALOR_COMISSAO, 0))), 0)
  from RENEGOCIACAO_RECEBER_TITULO T where T.NUMDOC_RECEBER = :NUMDOC
  into :V_QUITADO;
  select round(coalesce(VALOR, 0) + coalesce(VALOR_MULTA, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0)
           + coalesce(TAXA_COBRANCA, 0) + coalesce(VALOR_COMISSAO, 0) - coalesce(VALORREC, 0)
           - iif(ULTREC is null or ULTREC <= DATAVENCTO + coalesce(CARENCIA, 0), coalesce(PROMOCIONAL, 0), 0), 2)
  from RECEBER where NUMDOC = :NUMDOC
  into :V_SALDO;
  if (V_SALDO is null or V_SALDO < 0) then V_SALDO = 0;
  if (V_QUITADO < 0) then V_QUITADO = 0;
  if (V_QUITADO > V_SALDO) then V_QUITADO = V_SALDO;
  update RECEBER set VALOR_RENEGOCIADO = :V_QUITADO where NUMDOC = :NUMDOC;
end^

/* The titles renegotiated before are totalled again the same way. */
execute block as
declare variable V_NUMDOC varchar(11);
begin
  for select distinct NUMDOC_RECEBER from RENEGOCIACAO_RECEBER_TITULO into :V_NUMDOC do
    execute procedure SP_TOTALIZAR_RENEGOCIADO :V_NUMDOC;
end^
set term ; ^
