/* The signed MDF-e as sent, kept from just before it goes out until the
   authority's answer is recorded: a manifest whose answer was lost is
   settled by a query of its key at the next start. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MANIFESTO', 'MDFE_XML_ENVIO', 'blob sub_type text';
