#pragma once
// What the issuing module's actions on an issued note share with their
// callers: the e-mail attachments of a note (made in a private folder that
// goes with them), the address routines, the additional-information text
// routine and the hooks of the modules above issuing (the XML vault, the
// boleto printouts).
#include <functional>
#include <string>
#include <vector>

namespace quarv {

// The files made for one e-mail of a note, in a folder only the owner may
// read, removed (with every file in it) when the object goes.
class TAnexosEmail {
public:
    TAnexosEmail() = default;
    ~TAnexosEmail();
    TAnexosEmail(TAnexosEmail&& o) noexcept;
    TAnexosEmail& operator=(TAnexosEmail&& o) noexcept;
    TAnexosEmail(const TAnexosEmail&) = delete;
    TAnexosEmail& operator=(const TAnexosEmail&) = delete;

    // The folder, made on first use.
    const std::string& Pasta();
    // A file of the folder by name (the name is reduced to a safe one);
    // the path is added to the list.
    std::string Adicionar(const std::string& Nome, const std::string& Conteudo);
    // A file made by someone else in the folder, added when it exists.
    void AdicionarSeExistir(const std::string& Caminho);
    const std::vector<std::string>& Arquivos() const { return FArquivos; }
    // Removes the folder now.
    void Remover();

private:
    std::string FPasta;
    std::vector<std::string> FArquivos;
};

// Appends each address of Texto (several separated by ";") to Lista
// (";"-separated, empty parts left out) unless Lista already holds it.
void AdicionarEmail(std::string& Lista, const std::string& Texto);

// Appends "Nome:Numero" (Numero formatted with Formato) to Texto, joined by a
// blank, unless SomenteNaoZero and Numero is 0, or Filtro is given and does
// not hold Nome.
void AdicionarInformacao(std::string& Texto, const std::string& Nome, const std::string& Filtro,
                         bool SomenteNaoZero, const std::string& Formato, double Numero);

// The issuing module's part of the start-up: its report templates in the
// catalogue ("CartaCorrecao1").
void RegistrarEmissao();

// The upload of a note's XML to the XML vault (XML, model, key); a note
// without XML sends nothing. A failed upload shows only in the vault's log.
void EnviarCofreXML(const std::string& XML, const std::string& Modelo, const std::string& Chave);

// The boleto PDFs of a note for its e-mail, registered by the boleto
// module (note ID, attachments to add to); until then none are attached.
class TDMNotasFiscais;
using TAnexosBoletos = std::function<void(TDMNotasFiscais& Modulo, int IDNotaFiscal, TAnexosEmail& Anexos)>;
void RegistrarAnexosBoletos(TAnexosBoletos Anexos);

}  // namespace quarv
