/* Refused logins and authorisations are recorded too (STATUS -2 for a login,
   -3 for an authorisation), with the station and the login typed; never the
   password. Such a row names no user nor machine number, so that the
   active terminals and users count only the accesses that opened. */
alter table LOG_ACESSO add MATRICULA_INFORMADA varchar(15);
