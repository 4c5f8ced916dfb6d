# Sourced by the tests' wrapper (cmake/pastas-teste.sh) and the private
# server's script (scripts/test-services.sh): the zone of the tests' stations
# and of their server.
#
# A shop's station and its server keep the shop's time (the demonstration
# company's state, DF: Brasília's, America/Sao_Paulo's); one whose zone is not
# the shop's is told so at login, and a station on a server whole hours from
# the shop's zone books no money. So the run's zone (TZ) is kept where its
# clock is the shop's at this instant (America/Fortaleza, America/Recife), and
# where it is a test's own (QUARV_FUSO_DO_TESTE, the ZONA of
# quarv_add_test_no_relogio: the test means that zone); any other (UTC, a
# calendar run in America/Manaus, none at all) gives the shop's, so that the
# suite's verdict is the same whatever zone the run names. A test of a
# station in another zone names that zone itself (a whole-program test's TZ
# for its program, a test's own clock in the process).
fuso_das_estacoes() {
  local loja=America/Sao_Paulo
  if [ -n "${TZ:-}" ] && { [ "$TZ" = "${QUARV_FUSO_DO_TESTE:-}" ] ||
       [ "$(date +%z)" = "$(TZ="$loja" date +%z)" ]; }; then
    echo "$TZ"
  else
    echo "$loja"
  fi
}
