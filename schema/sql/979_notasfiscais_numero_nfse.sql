/* A note's number keeps the 15 digits an NFS-e number may have (the national
   numbers reach 13 digits and more): the integer column becomes a bigint one,
   in place (Firebird widens an integer column with its index and its
   dependants kept). */
set term ^ ;
execute block as
begin
  if (exists(select 1 from RDB$RELATION_FIELDS RF join RDB$FIELDS F on (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)
             where RF.RDB$RELATION_NAME = 'NOTASFISCAIS' and RF.RDB$FIELD_NAME = 'NUMERO'
             and F.RDB$FIELD_TYPE = 8)) then
    execute statement 'alter table NOTASFISCAIS alter NUMERO type bigint';
end^
set term ; ^
