/* The environment the fiscal documents go to ("nfe.ambiente", "cte.ambiente",
   "mdfe.ambiente", "nfse.ambiente": 1 production, 2 homologation), chosen in
   the parameters' fiscal page. A company that has never had a document
   authorised starts in homologation; one that has keeps production, where
   its documents went. A key absent, or holding only the default a reader
   wrote when it found none (its value equal to its stored default, which
   would let a reader's default win), gets that value as the company's own;
   a value chosen stays. */
set term ^ ;
execute block as
  declare variable V_AMBIENTE varchar(1);
  declare variable V_NOME varchar(40);
begin
  V_AMBIENTE = '2';
  if (exists(select 1 from NOTASFISCAIS where NFE_PROTOCOLO_AUTORIZACAO is not null)
      or exists(select 1 from CONHECIMENTO where CTE_PROTOCOLO_AUTORIZACAO is not null)
      or exists(select 1 from MANIFESTO where MDFE_PROTOCOLO_AUTORIZACAO is not null)) then
    V_AMBIENTE = '1';
  for select N from (select 'nfe.ambiente' N from RDB$DATABASE union all select 'cte.ambiente' from RDB$DATABASE
                     union all select 'mdfe.ambiente' from RDB$DATABASE union all select 'nfse.ambiente' from RDB$DATABASE)
      into :V_NOME do
    if (not exists(select 1 from CONFIGURACAO where NOME = :V_NOME and VALOR is distinct from VALOR_PADRAO)) then
      update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO)
      values (:V_NOME, 0, :V_AMBIENTE, null) matching (NOME);
end^
set term ; ^
