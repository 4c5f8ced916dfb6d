/* The connection that made an authorisation request: the authorisation
   centre offers a pending request only while that connection is attached
   (MON$ATTACHMENTS), so that a requester whose program was killed or whose
   station went down leaves no request for the supervisor to answer. A
   request made before has none and is no longer offered. */

alter table AUTORIZACAO add CONEXAO bigint;
