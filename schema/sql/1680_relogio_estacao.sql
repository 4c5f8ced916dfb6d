/* A station whose clock is far off its server's books no money (the rows of
   money refuse it: definicoes/relogio_estacao.sql). */

create exception E_RELOGIO_ESTACAO 'O relógio desta estação está a mais de 30 minutos do relógio do servidor';
