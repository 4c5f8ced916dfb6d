/* The client record's own relief motive of the ICMS under substitution, read
   by the note generation beside the motive of the ordinary ICMS. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CLIENTES', 'MOTIVO_DESON_ICMS_ST', 'integer';
