/* Every date of money of every table checked by its table's trigger of
   dates (DATAS_ and its name), as step 1750 made them for the tables of its
   time: written again from the catalogue after every update that ran a step,
   so that a table or a column of money a later step makes is guarded as
   well. The dates of money are every date of a table of money (those whose
   rows refuse a station whose clock is off, relogio_estacao.sql, which runs
   before this) and, in any table, a date named as a due date, a payment, a
   receipt, an issue, an invoice, an entry or a day of the desk. */

set term ^ ;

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
             or exists (select 1 from RDB$TRIGGERS c where c.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
                        and c.RDB$TRIGGER_NAME = trim(rf.RDB$RELATION_NAME) || '_RELOGIO')
             or trim(rf.RDB$FIELD_NAME) similar to
                '%(VENC|PAGTO|PAGAMENTO|DATAREC|EMISSAO|LANCTO|LANCAMENTO|FATURA|DATA_CAIXA|DATA_MOVIMENTO)%')
      order by 1, 2
      into :V_TABELA, :V_CAMPO
  do
  begin
    if (V_TABELA <> V_ANTERIOR) then
    begin
      if (V_ANTERIOR <> '') then
        execute statement 'create or alter trigger DATAS_' || substring(V_ANTERIOR from 1 for 25) || ' for ' ||
          V_ANTERIOR || ' active before insert or update position 1 as begin' || V_CORPO || ' end';
      V_ANTERIOR = V_TABELA;
      V_CORPO = '';
    end
    V_CORPO = V_CORPO || ' if (inserting or new.' || V_CAMPO || ' is distinct from old.' || V_CAMPO ||
      ') then execute procedure CONFERIR_DATA_DE_DINHEIRO(''' || V_TABELA || ''', ''' || V_CAMPO || ''', new.' ||
      V_CAMPO || ');';
  end
  if (V_ANTERIOR <> '') then
    execute statement 'create or alter trigger DATAS_' || substring(V_ANTERIOR from 1 for 25) || ' for ' ||
      V_ANTERIOR || ' active before insert or update position 1 as begin' || V_CORPO || ' end';
end^

set term ; ^
