/* The tax files and assessments read a month's notes by the date the note
   counts on, its exit date or else its issue date: that expression is indexed,
   so that a month costs what the month holds, not what the history holds. */
create index IX_NOTASFISCAIS_DATA_DOCUMENTO on NOTASFISCAIS computed by (coalesce(DATASAIDA, DATAEMISSAO));
