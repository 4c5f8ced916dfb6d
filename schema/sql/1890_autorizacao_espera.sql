/* A supervisor connected to the server as another database user than the
   requester sees none of the requester's connections (MON$ATTACHMENTS shows
   an ordinary user only its own): the request keeps the user it was made as
   and the last instant its program said it still waits (on the server's
   clock), renewed every few seconds while the program waits, so that such a
   supervisor is offered, and may answer, only a request whose requester
   still waits. */

alter table AUTORIZACAO add USUARIO_BANCO varchar(63);
alter table AUTORIZACAO add ESPERA_EM timestamp;
