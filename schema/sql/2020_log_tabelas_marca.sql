/* A save whose commit's answer was lost is looked for on the server by its
   audit row. The row's ID comes from a generator, and a server killed before
   its generator page reached the disk hands the same IDs out again after its
   restart: another station's row may then carry it. The station marks the
   audit row of such a save with a random number of its own, and the check
   asks for the ID and the mark together. Older rows keep no mark. */
alter table LOG_TABELAS add MARCA bigint;
