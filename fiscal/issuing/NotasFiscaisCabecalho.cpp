// Header rules of the fiscal note: tests on the note, editability, the
// texts of the register's choice lists and the clearing of its texts.
#include "fiscal/issuing/NotasFiscaisDados.h"
#include "platform/rtl/Exception.h"

namespace quarv {

namespace {
// It throws before a caller receives a value, so the bool, text and list methods below need no
// return statement, and their output parameters are left untouched.
[[noreturn]] void cabecalhoIndisponivel() { throw rtl::Exception("Esta tela não está disponível nesta versão."); }
}  // namespace

// Read from the current row of TabelaPrincipal, so the module must already be positioned on the
// note in question.
int TDMNotasFiscais::GetDestinacao() { return TabelaPrincipal.FieldByName("DESTINACAO_MERCADORIAS")->AsInteger(); }
bool TDMNotasFiscais::EhImportacao() { cabecalhoIndisponivel(); }
bool TDMNotasFiscais::EhOutraUF() { cabecalhoIndisponivel(); }
bool TDMNotasFiscais::EhModeloServico() { cabecalhoIndisponivel(); }
bool TDMNotasFiscais::EhServicoUnificado() { cabecalhoIndisponivel(); }
// The stored XML is the lock: the note can be edited while GetXMLNota() gives an empty text, and
// no longer once it gives any. No status field is consulted here.
bool TDMNotasFiscais::PodeEditarNota() { return GetXMLNota().empty(); }
std::string TDMNotasFiscais::MascaraVersaoDF() { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaPresenca(const std::string&, std::vector<std::string>&) { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaModalidadeBC() { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaModalidadeBCST() { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaMotivoDesoneracao() { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaBandeirasCartao() { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaFormasPagamento() { cabecalhoIndisponivel(); }
std::vector<std::string> TDMNotasFiscais::ListaAjustesICMS() { cabecalhoIndisponivel(); }
void TDMNotasFiscais::LimparInformacoesComplementares() { cabecalhoIndisponivel(); }
void TDMNotasFiscais::LimparObservacoes() { cabecalhoIndisponivel(); }

}  // namespace quarv
