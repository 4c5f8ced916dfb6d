// What the issuing module does around the save of a note, and the
// maintenance operations of the note screen and the batches.
#include "fiscal/issuing/NotasFiscaisDados.h"
#include "platform/rtl/Exception.h"

namespace quarv {

namespace {
// Being [[noreturn]], it lets the methods below that return a TResultadoLote, bool or int end
// without a return statement; control leaves them through the rtl::Exception.
[[noreturn]] void gravacaoIndisponivel() { throw rtl::Exception("Esta tela não está disponível nesta versão."); }
}  // namespace

// Cancelar is handed on by reference, so a refusal set by the base step reaches whoever started
// the save.
void TDMNotasFiscais::AntesGravar(bool& Cancelar) { TDMCadastro1xNQUARV::AntesGravar(Cancelar); }
void TDMNotasFiscais::AposGravar() { TDMCadastro1xNQUARV::AposGravar(); }
void TDMNotasFiscais::AtualizarItens() { gravacaoIndisponivel(); }
// Does nothing and returns normally, unlike its neighbours, so a caller can run it without
// handling an exception.
void TDMNotasFiscais::ConverterDadosVersao25() {}
TResultadoLote TDMNotasFiscais::AtualizarNCMsNFeEmEdicao() { gravacaoIndisponivel(); }
TResultadoLote TDMNotasFiscais::GerarNFCesEmEdicao() { gravacaoIndisponivel(); }
void TDMNotasFiscais::RemoverVinculoVendaPDV() { gravacaoIndisponivel(); }
bool TDMNotasFiscais::PodeExcluirVenda() { gravacaoIndisponivel(); }
int TDMNotasFiscais::VendaDaNota() { gravacaoIndisponivel(); }
void TDMNotasFiscais::PrepararEdicaoNFCeOffline() { gravacaoIndisponivel(); }
void TDMNotasFiscais::AvisarEdicaoNFCeOffline() { gravacaoIndisponivel(); }
void TDMNotasFiscais::NovaCartaCorrecao() { gravacaoIndisponivel(); }
void TDMNotasFiscais::AlterarCartaCorrecao() { gravacaoIndisponivel(); }
void TDMNotasFiscais::RenumerarItens() { gravacaoIndisponivel(); }

}  // namespace quarv
