/* The note's key column also holds an NFS-e's access key or verification
   code (the national standard's key has 50 digits), and the cancellation
   protocol the identifier of the national cancellation event (59). */
alter table NOTASFISCAIS alter NFE_CHAVE type varchar(64);
alter table NOTASFISCAIS alter NFE_PROTOCOLO_CANCELAMENTO type varchar(64);
