/* A returned sale's item keeps the commission of the sale item it gives
   back. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'ITCOMPRA', 'COMISSAO', 'double precision default 0';
