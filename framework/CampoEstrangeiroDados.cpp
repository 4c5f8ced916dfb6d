/*
 * Keeps a code field and a name field of one data set in step with a row of another register's
 * module. Ligar hooks both fields; a typed code goes to ValidarCodigo, a typed name to
 * NomeAlterado and its search, and a row found either way is written by escreverNome. While the
 * object writes, escrevendo_ keeps its own hooks from answering. nomeLembrado_ and codigoLembrado_
 * hold the last pair written, which tells a newly typed name from an old one. The module has to
 * stand on the wanted row before nomeDaLinha or usarCodigoDoModulo reads it.
 */
#include "framework/CampoEstrangeiroDados.h"

#include "framework/DadosMCadastro.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

std::string NomeCampoDaColuna(const std::string& coluna) {
    const auto p = coluna.find('.');
    return p == std::string::npos ? coluna : coluna.substr(p + 1);
}

bool ModuloTemRegistro(const TDMCadastro* modulo) {
    return modulo && modulo->TabelaPrincipal.Active() && !modulo->TabelaPrincipal.IsEmpty();
}

TCampoEstrangeiro::TCampoEstrangeiro(TDMCadastro& modulo, std::string colunaCodigo, std::string colunaDescricao,
                                     std::string mensagem)
    : modulo_(modulo),
      colunaCodigo_(std::move(colunaCodigo)),
      colunaDescricao_(std::move(colunaDescricao)),
      mensagem_(std::move(mensagem)),
      vivo_(std::make_shared<TCampoEstrangeiro*>(this)) {}

// The handlers stay installed on the fields; from here on they run the earlier handler and skip
// their own part.
TCampoEstrangeiro::~TCampoEstrangeiro() { *vivo_ = nullptr; }

void TCampoEstrangeiro::Ligar(db::TField& campoCodigo, db::TField& campoNome) {
    campoCodigo_ = &campoCodigo;
    campoNome_ = &campoNome;
    validarAnterior_ = campoCodigo.OnValidate;
    nomeAnterior_ = campoNome.OnChange;
    std::weak_ptr<TCampoEstrangeiro*> vivo = vivo_;
    campoCodigo.OnValidate = [vivo, anterior = validarAnterior_](db::TField& f) {
        if (anterior) anterior(f);
        if (auto v = vivo.lock(); v && *v && !(*v)->escrevendo_) (*v)->ValidarCodigo();
    };
    campoNome.OnChange = [vivo, anterior = nomeAnterior_](db::TField& f) {
        if (anterior) anterior(f);
        if (auto v = vivo.lock(); v && *v && !(*v)->escrevendo_) (*v)->NomeAlterado();
    };
}

void TCampoEstrangeiro::CopiarCampo(db::TField& destino, std::string coluna) {
    copias_.emplace_back(&destino, std::move(coluna));
}

void TCampoEstrangeiro::escreverNome(const std::string& nome, bool daLinha) {
    escrevendo_ = true;
    try {
        // Without a row the name becomes null; a row whose description is empty still writes an
        // empty text.
        if (nome.empty() && !daLinha) campoNome_->Clear();
        else campoNome_->SetAsString(nome);
        for (auto& [destino, coluna] : copias_) {
            if (daLinha) destino->Assign(*modulo_.TabelaPrincipal.FieldByName(NomeCampoDaColuna(coluna)));
            else destino->Clear();
        }
    } catch (...) {
        escrevendo_ = false;
        throw;
    }
    escrevendo_ = false;
    // Reached only when all the writes succeeded, so a failed one leaves the previous pair
    // remembered.
    nomeLembrado_ = nome;
    codigoLembrado_ = codigoAtual();
}

std::string TCampoEstrangeiro::nomeDaLinha() const {
    if (formato_) return formato_(modulo_.TabelaPrincipal);
    return modulo_.TabelaPrincipal.FieldByName(NomeCampoDaColuna(colunaDescricao_))->AsString();
}

std::string TCampoEstrangeiro::codigoAtual() const {
    return !campoCodigo_ || campoCodigo_->IsNull() ? std::string() : rtl::Trim(campoCodigo_->AsString());
}

void TCampoEstrangeiro::ValidarCodigo() {
    if (!campoCodigo_) return;
    const std::string codigo = codigoAtual();
    if (codigo.empty()) {
        escreverNome("", false);
        return;
    }
    // The lookup comes before any write, so a refused code leaves the name and the copied fields
    // untouched.
    if (!modulo_.Localizar(colunaCodigo_, codigo, 0, false)) {
        // The remembered code is not updated here, so the old name no longer counts as belonging
        // to the new code.
        if (CodigoLivre) return;
        throw rtl::Exception(rtl::Format(mensagem_, {campoCodigo_->DisplayLabel(), codigo}));
    }
    escreverNome(nomeDaLinha(), true);
}

void TCampoEstrangeiro::usarCodigoDoModulo() {
    // Validation of the code runs with the new value and writes the name;
    // the same code chosen again changes no value, so the name is written here too.
    campoCodigo_->SetAsVariant(modulo_.TabelaPrincipal.FieldByName(NomeCampoDaColuna(colunaCodigo_))->AsVariant());
    escreverNome(nomeDaLinha(), true);
}

void TCampoEstrangeiro::NomeAlterado() {
    if (!campoNome_) return;
    const std::string nome = campoNome_->AsString();
    // The name remembered counts only for the code it was written with (the
    // owner may be on another record since).
    const bool lembradoVale = codigoLembrado_ == codigoAtual();
    // Same code and same name, letter case aside: nothing was typed that needs a search.
    if (lembradoVale && rtl::SameText(nome, nomeLembrado_)) return;
    const bool escolhido = !rtl::Trim(nome).empty() && modulo_.Localizar(colunaDescricao_, nome, 2, true);
    if (escolhido && ModuloTemRegistro(&modulo_)) {
        usarCodigoDoModulo();
        return;
    }
    if (ManterNomeDigitado) return;
    if (!lembradoVale) {
        ValidarCodigo();   // the name of the record's own code
        return;
    }
    escrevendo_ = true;
    try {
        // Only the name is put back: the code did not change, so the copied fields and the
        // remembered pair still hold. escreverNome without a row would clear the copies.
        if (nomeLembrado_.empty()) campoNome_->Clear();
        else campoNome_->SetAsString(nomeLembrado_);
    } catch (...) {
        escrevendo_ = false;
        throw;
    }
    escrevendo_ = false;
}

void TCampoEstrangeiro::Pesquisar() {
    if (!campoCodigo_) return;
    const auto estado = campoCodigo_->DataSet().State();
    // Checked before the window opens, because a chosen row is assigned to the code field and that
    // needs a record in edit or insert state.
    if (estado != db::TDataSetState::dsEdit && estado != db::TDataSetState::dsInsert) return;
    if (modulo_.Pesquisar(false) && ModuloTemRegistro(&modulo_)) usarCodigoDoModulo();
}

}  // namespace quarv
