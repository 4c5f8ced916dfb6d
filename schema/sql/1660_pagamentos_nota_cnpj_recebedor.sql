/* The receiving CNPJ of a note's payment in the CPF/CNPJ domain, as the
   programs' start has made it on every database they opened: a database of
   this version has it so from its steps, and a program of an earlier version
   that meets it finds nothing to change before it refuses the database. */
alter table NF_PAGAMENTOS alter CNPJ_RECEBEDOR type DM_CPF_CNPJ;
