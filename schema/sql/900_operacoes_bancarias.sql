/* Bank operations: the cheque batches (LOTESCHEQUES with their cheques in
   ITENSLOTECHQ) and the working list of a cheque settlement (QTCHEQUES), one
   list per station (ESTACAO, the computer's name) so that settlements made
   at the same time on several stations never meet. The payments' own
   account movements (kind "PG") come from the trigger PAGAMENTOS_MOVCONTAS. */

execute procedure SP_CRIAR_TABELA_AUSENTE 'LOTESCHEQUES',
  'create table LOTESCHEQUES (NUMERO integer not null, DATA date not null, RESPONSAVEL integer,
     FINALIDADE varchar(60), OBSERVACOES blob sub_type text, constraint PK_LOTESCHEQUES primary key (NUMERO))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'ITENSLOTECHQ',
  'create table ITENSLOTECHQ (NUMERO integer not null, NUMLANCTO integer not null,
     constraint PK_ITENSLOTECHQ primary key (NUMERO, NUMLANCTO),
     constraint FK_ITENSLOTECHQ_LOTE foreign key (NUMERO) references LOTESCHEQUES (NUMERO) on delete cascade,
     constraint FK_ITENSLOTECHQ_CHEQUE foreign key (NUMLANCTO) references CHEQUES (NUMLANCTO) on delete cascade)';
execute procedure SP_CRIAR_TABELA_AUSENTE 'QTCHEQUES',
  'create table QTCHEQUES (ESTACAO varchar(63) not null, NUMLANCTO integer not null, NUMCHEQUE integer,
     DATAVENCTO date, VALOR numeric(18,4) default 0, JUROS numeric(18,4) default 0,
     DESCONTO numeric(18,4) default 0, constraint PK_QTCHEQUES primary key (ESTACAO, NUMLANCTO))';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_LOTESCHEQUES_NUMERO')) then
    execute statement 'create generator GEN_LOTESCHEQUES_NUMERO';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_ITENSLOTECHQ_CHEQUE')) then
    execute statement 'create index IX_ITENSLOTECHQ_CHEQUE on ITENSLOTECHQ (NUMLANCTO)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_CHEQUE_PAGAMENTO_PAGAR')) then
    execute statement 'create index IX_CHEQUE_PAGAMENTO_PAGAR on CHEQUE_PAGAMENTO (PAGAR_ID, PAGAMENTO_NUMPAG)';
end^
set term ; ^
