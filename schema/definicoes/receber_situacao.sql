/* The situation of a receivable title (SITUACAO, DATA_SITUACAO) and its
   history (SITUACAO_RECEBER), dated on the shop's day (DIA_LOJA()), not the
   server's: a title settled or opened again at 22:30 in São Paulo is so on
   that day wherever the server runs. */

set term ^ ;

/* Settled (1) while nothing is due; open (0) again when something is. A
   settled title stays settled through an update of its own columns. */
create or alter trigger RECEBER_SITUACAO_BU for RECEBER active before update position 0 as
declare variable V_DEVIDO numeric(18,4);
begin
  if (new.VALORREC is distinct from old.VALORREC or new.VALOR_MULTA is distinct from old.VALOR_MULTA
      or new.JUROS is distinct from old.JUROS or new.DESCONTO is distinct from old.DESCONTO
      or new.TAXA_COBRANCA is distinct from old.TAXA_COBRANCA
      or new.VALOR_COMISSAO is distinct from old.VALOR_COMISSAO
      or new.VALOR_RENEGOCIADO is distinct from old.VALOR_RENEGOCIADO
      or new.VALOR is distinct from old.VALOR or new.PROMOCIONAL is distinct from old.PROMOCIONAL
      or old.SITUACAO = 1 or new.SITUACAO = 1) then
  begin
    V_DEVIDO = round(coalesce(new.VALOR, 0) + coalesce(new.VALOR_MULTA, 0) + coalesce(new.JUROS, 0)
      - coalesce(new.DESCONTO, 0) + coalesce(new.TAXA_COBRANCA, 0) + coalesce(new.VALOR_COMISSAO, 0)
      - coalesce(new.VALORREC, 0) - coalesce(new.VALOR_RENEGOCIADO, 0)
      - iif(new.ULTREC is null or new.ULTREC <= new.DATAVENCTO + coalesce(new.CARENCIA, 0),
            coalesce(new.PROMOCIONAL, 0), 0), 2);
    if (V_DEVIDO <= 0 and (new.ULTREC is not null or coalesce(new.VALOR_RENEGOCIADO, 0) > 0)) then
    begin
      if (old.SITUACAO = 1) then
      begin
        new.SITUACAO = 1;
        new.DATA_SITUACAO = old.DATA_SITUACAO;
      end
      else if (new.SITUACAO is distinct from 1) then
      begin
        new.SITUACAO = 1;
        new.DATA_SITUACAO = coalesce(new.ULTREC, DIA_LOJA());
      end
    end
    else if (new.SITUACAO = 1) then
    begin
      new.SITUACAO = 0;
      new.DATA_SITUACAO = DIA_LOJA();
    end
  end
end^

create or alter trigger RECEBER_SITUACAO_AU for RECEBER active after update position 0 as
begin
  if (new.SITUACAO is distinct from old.SITUACAO) then
    insert into SITUACAO_RECEBER (ID, NUMDOC, DATA, SITUACAO)
    values (gen_id(GEN_SITUACAO_RECEBER_ID, 1), new.NUMDOC, coalesce(new.DATA_SITUACAO, DIA_LOJA()),
            coalesce(new.SITUACAO, 0));
end^

set term ; ^
