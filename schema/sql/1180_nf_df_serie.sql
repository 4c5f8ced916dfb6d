/* A referenced paper note's series as the NF-e layout gives it (refNF's
   serie, 0 to 999): three digits, which two held only in part, refusing
   the note's import and its typing. */
alter table NF_DF alter SERIE type varchar(3);
