// Cancellation of an NF-e or NFC-e by event, recorded on the note.
#include "fiscal/issuing/NotasFiscaisDados.h"
#include "platform/rtl/Exception.h"

namespace quarv {

namespace {
[[noreturn]] void cancelamentoIndisponivel() { throw rtl::Exception("Esta tela não está disponível nesta versão."); }
}  // namespace

void TDMNotasFiscais::CancelarNotaEletronica() { cancelamentoIndisponivel(); }
void TDMNotasFiscais::CancelarNFe(const std::string&, bool) { cancelamentoIndisponivel(); }
void TDMNotasFiscais::CancelarNFCesPendentes() { cancelamentoIndisponivel(); }

}  // namespace quarv
