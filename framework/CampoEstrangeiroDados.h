#pragma once
// The data side of a foreign key on a register: the owner's module keeps a
// module of the referred register and, through the events of two fields of
// its own data set (the code and the name), validates a typed code, starts
// a search for a typed name and fills the code from the search window.
//
//   cidade = std::make_unique<TCampoEstrangeiro>(dmCidades, "CODIGO", "CIDADE",
//                                                "%s '%s' não encontrada");
//   cidade->Ligar(*TabelaPrincipal.FieldByName("CIDADE"), *TabelaPrincipal.FieldByName("NOME_CIDADE"));
//   cidade->CopiarCampo(*TabelaPrincipal.FieldByName("UF"), "UF");
//   // the form: frame->Inicializar(..., [&](ui::TObject*) { cidade->Pesquisar(); }, ...)
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/ui/Component.h"

namespace quarv {

class TDMCadastro;

inline constexpr const char* MsgNaoEncontrado = "%s '%s' não encontrado";

class TCampoEstrangeiro {
public:
    // modulo: the referred register's module (it belongs to the caller);
    // colunaCodigo and colunaDescricao: its key and description columns
    // ("table." prefixes allowed); mensagem: "%s '%s' ..." with the field's
    // label and the typed code.
    TCampoEstrangeiro(TDMCadastro& modulo, std::string colunaCodigo, std::string colunaDescricao,
                      std::string mensagem = MsgNaoEncontrado);
    ~TCampoEstrangeiro();
    TCampoEstrangeiro(const TCampoEstrangeiro&) = delete;
    TCampoEstrangeiro& operator=(const TCampoEstrangeiro&) = delete;

    // Takes the validation of the code field and the change of the name
    // field (handlers already set there run first).
    void Ligar(db::TField& campoCodigo, db::TField& campoNome);
    // Another column of the referred row written with the name.
    void CopiarCampo(db::TField& destino, std::string coluna);
    // The name written for a referred row, when it is more than its
    // description column (a name followed by a document, say).
    void FormatarNome(std::function<std::string(db::TDataSet&)> formato) { formato_ = std::move(formato); }

    // The code field's value looked up; raises the message when no row has
    // it. An empty code empties the name (and the copied fields).
    void ValidarCodigo();
    // A name that differs from the one written last starts the search
    // window on the description column with the typed text; a chosen row
    // gives its code (validated again), a cancelled search puts the name of
    // the record's code back (unless ManterNomeDigitado).
    void NomeAlterado();
    // The form's search handler: only while the owner's record is being
    // edited or inserted, the referred register's search; a chosen row
    // gives its code.
    void Pesquisar();

    // Leave a typed name that found nothing (the address module does).
    bool ManterNomeDigitado = false;
    // A code the register does not have is taken without a name and
    // without an error (the name stays as it was).
    bool CodigoLivre = false;
    const std::string& NomeLembrado() const { return nomeLembrado_; }
    TDMCadastro& Modulo() const { return modulo_; }

private:
    void escreverNome(const std::string& nome, bool daLinha);
    std::string nomeDaLinha() const;
    void usarCodigoDoModulo();
    std::string codigoAtual() const;
    TDMCadastro& modulo_;
    std::string colunaCodigo_, colunaDescricao_, mensagem_;
    db::TField* campoCodigo_ = nullptr;
    db::TField* campoNome_ = nullptr;
    db::TFieldNotifyEvent validarAnterior_, nomeAnterior_;
    std::vector<std::pair<db::TField*, std::string>> copias_;
    std::function<std::string(db::TDataSet&)> formato_;
    std::string nomeLembrado_;
    std::string codigoLembrado_;   // the code the remembered name belongs to
    bool escrevendo_ = false;
    // The field handlers reach this object only while it lives.
    std::shared_ptr<TCampoEstrangeiro*> vivo_;
};

// The module's main data set is open and holds a row.
bool ModuloTemRegistro(const TDMCadastro* modulo);

// A register module a screen's searches use, made on first use (internal
// mode, no owner: the caller frees it) on the given connection.
template <class T>
T& ModuloPesquisa(T*& modulo, db::TIBDatabase* bd) {
    if (!modulo) {
        modulo = ui::New<T>(nullptr, bd, true);
    }
    return *modulo;
}

// The module's search run with one of its settings changed for it only
// (Definir(Valor) before, Definir(Anterior) after, also when it fails), such
// as inactive rows hidden; true when a row was chosen.
template <class M, class B>
bool PesquisarComAjuste(M& Modulo, void (B::*Definir)(bool), bool Valor, bool Anterior) {
    (Modulo.*Definir)(Valor);
    bool escolhido = false;
    try {
        escolhido = Modulo.Pesquisar() && ModuloTemRegistro(&Modulo);
    } catch (...) {
        (Modulo.*Definir)(Anterior);
        throw;
    }
    (Modulo.*Definir)(Anterior);
    return escolhido;
}

// The field name of a column: everything up to and including its first "." dropped.
std::string NomeCampoDaColuna(const std::string& coluna);

}  // namespace quarv
