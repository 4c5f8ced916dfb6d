/* The numbers of new product bundles. */
create generator GEN_PACOTES_CODIGO;
