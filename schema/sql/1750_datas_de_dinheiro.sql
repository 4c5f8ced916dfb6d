/* A date that books money lies between 01/01/1900 and 31/12/2099, whatever
   writes it (a window, an import, a tool): a row written with one outside is
   refused naming its table and column. The dates of money are every date of
   a table of money (those whose rows refuse a station whose clock is off,
   definicoes/relogio_estacao.sql, which runs after the steps) and, in any
   table, a date named as a due date, a payment, a receipt, an issue, an
   invoice, an entry or a day of the desk. A date kept from before is
   refused only when it is written again. */

create exception E_DATA_DE_DINHEIRO 'Data fora das datas aceitas (de 01/01/1900 a 31/12/2099)';

set term ^ ;

create procedure CONFERIR_DATA_DE_DINHEIRO (TABELA varchar(63), CAMPO varchar(63), DATA timestamp) as
begin
  if (DATA is not null and (DATA < date '1900-01-01' or DATA >= date '2100-01-01')) then
    exception E_DATA_DE_DINHEIRO 'A data ' || lpad(extract(day from DATA), 2, '0') || '/' ||
      lpad(extract(month from DATA), 2, '0') || '/' || lpad(extract(year from DATA), 4, '0') ||
      ' do campo ' || CAMPO || ' de ' || TABELA || ' está fora das datas aceitas (de 01/01/1900 a 31/12/2099)';
end^

/* One trigger a table, DATAS_ and its name (cut to the names' length),
   checking each of its dates of money. */
execute block as
declare variable V_TABELA varchar(63);
declare variable V_CAMPO varchar(63);
declare variable V_ANTERIOR varchar(63) = '';
declare variable V_CORPO varchar(8000) = '';
begin
  for select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME)
      from RDB$RELATION_FIELDS rf
      join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
      join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
      where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null and f.RDB$FIELD_TYPE in (12, 35)
        and rf.RDB$FIELD_NAME not starting with 'RDB$'
        and (trim(rf.RDB$RELATION_NAME) in ('MOVCONTAS', 'RECEBER', 'RECEBIMENTOS', 'PAGAR', 'PAGAMENTOS',
               'VENDAS', 'VENDA_AVISTA', 'CHEQUES', 'CAIXA', 'CAIXA_INDIVIDUAL')
             or trim(rf.RDB$FIELD_NAME) similar to
                '%(VENC|PAGTO|PAGAMENTO|DATAREC|EMISSAO|LANCTO|LANCAMENTO|FATURA|DATA_CAIXA|DATA_MOVIMENTO)%')
      order by 1, 2
      into :V_TABELA, :V_CAMPO
  do
  begin
    if (V_TABELA <> V_ANTERIOR) then
    begin
      if (V_ANTERIOR <> '') then
        execute statement 'create trigger DATAS_' || substring(V_ANTERIOR from 1 for 25) || ' for ' || V_ANTERIOR ||
          ' active before insert or update position 1 as begin' || V_CORPO || ' end';
      V_ANTERIOR = V_TABELA;
      V_CORPO = '';
    end
    V_CORPO = V_CORPO || ' if (inserting or new.' || V_CAMPO || ' is distinct from old.' || V_CAMPO ||
      ') then execute procedure CONFERIR_DATA_DE_DINHEIRO(''' || V_TABELA || ''', ''' || V_CAMPO || ''', new.' ||
      V_CAMPO || ');';
  end
  if (V_ANTERIOR <> '') then
    execute statement 'create trigger DATAS_' || substring(V_ANTERIOR from 1 for 25) || ' for ' || V_ANTERIOR ||
      ' active before insert or update position 1 as begin' || V_CORPO || ' end';
end^

set term ; ^
