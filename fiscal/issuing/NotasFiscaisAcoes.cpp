// The print road of a fiscal note (transmit when needed, vault, automatic
// e-mail, DANFE), its e-mail with attachments, the export of its XML and the
// printing of its correction letter and carrier events.
#include "fiscal/issuing/NotasFiscaisAcoes.h"

#include "fiscal/issuing/NotasFiscaisDados.h"
#include "platform/rtl/Exception.h"

namespace quarv {

namespace {

// noreturn lets functions that return a value or a reference have this call as their whole body:
// the compiler knows that control never comes back to them.
[[noreturn]] void indisponivel() { throw rtl::Exception("Esta tela não está disponível nesta versão."); }

// A static inside a function is built on first use, so a registration made during another source
// file's static initialization still finds a constructed object.
TEnvioCofreXML& envioCofre() {
    static TEnvioCofreXML e;
    return e;
}
TAnexosBoletos& anexosBoletos() {
    static TAnexosBoletos a;
    return a;
}

}  // namespace

// There is one slot: a new registration replaces the previous one, and an empty callback switches
// the sending off.
void RegistrarEnvioCofreXML(TEnvioCofreXML Envio) { envioCofre() = std::move(Envio); }
void EnviarCofreXML(const std::string& XML, const std::string& Modelo, const std::string& Chave) {
    // With nothing registered the XML is silently not sent, and the caller gets no sign of it.
    if (envioCofre()) envioCofre()(XML, Modelo, Chave);
}
void RegistrarAnexosBoletos(TAnexosBoletos Anexos) { anexosBoletos() = std::move(Anexos); }

TAnexosEmail::~TAnexosEmail() { Remover(); }
// The source is cleared explicitly because a moved-from object may keep its old content, and its
// destructor still calls Remover(). After the move just the new object names the folder and files.
TAnexosEmail::TAnexosEmail(TAnexosEmail&& o) noexcept : FPasta(std::move(o.FPasta)), FArquivos(std::move(o.FArquivos)) {
    o.FPasta.clear();
    o.FArquivos.clear();
}
TAnexosEmail& TAnexosEmail::operator=(TAnexosEmail&& o) noexcept {
    // Without this test, assigning an object to itself would clear its own folder and list.
    // Remover() comes before the moves, while the members still hold this object's old values.
    if (this != &o) {
        Remover();
        FPasta = std::move(o.FPasta);
        FArquivos = std::move(o.FArquivos);
        o.FPasta.clear();
        o.FArquivos.clear();
    }
    return *this;
}
const std::string& TAnexosEmail::Pasta() { indisponivel(); }
std::string TAnexosEmail::Adicionar(const std::string&, const std::string&) { indisponivel(); }
void TAnexosEmail::AdicionarSeExistir(const std::string&) { indisponivel(); }
void TAnexosEmail::Remover() {}

void AdicionarEmail(std::string&, const std::string&) { indisponivel(); }
void SepararEmails(const std::string&, std::string&, std::vector<std::string>&) { indisponivel(); }
void AdicionarInformacao(std::string&, const std::string&, const std::string&, bool, const std::string&, double) {
    indisponivel();
}

void TDMNotasFiscais::EmitirImprimirNFe(bool) { indisponivel(); }
void TDMNotasFiscais::EnviarSemXML() { indisponivel(); }
void TDMNotasFiscais::ImprimirCartaCorrecao() { indisponivel(); }
void TDMNotasFiscais::ImprimirEventoTransportador() { indisponivel(); }
void TDMNotasFiscais::GetEmailDestinatario(std::string&) { indisponivel(); }
TAnexosEmail TDMNotasFiscais::AnexosEmail() { indisponivel(); }
void TDMNotasFiscais::EnviarEmailNFe(const std::string&) { indisponivel(); }
void TDMNotasFiscais::ExportarXML(const std::string&) { indisponivel(); }
void TDMNotasFiscais::SalvarXML(const std::string&) { indisponivel(); }
void TDMNotasFiscais::ValidarEmails(const std::string&, const std::vector<std::string>&) { indisponivel(); }
void TDMNotasFiscais::VisualizarDANFE() { indisponivel(); }

}  // namespace quarv
