#pragma once
// What the note's rules read of a person found by CPF/CNPJ: its code, name,
// registration and main address with the city's name. For the sources of
// the issuing module only.
#include <string>

namespace db {
class TField;
class TIBDatabase;
}  // namespace db

namespace quarv {

struct TPessoaNota {
    bool Achou = false;
    int Codigo = 0;
    std::string Nome, TipoPessoa, RG_IE, Telefone, CEP, Logradouro, Numero, Complemento, Bairro, Cidade, UF;
};

// The first person (by code) whose CPF_CNPJ is the text as given.
TPessoaNota PessoaPorDocumento(db::TIBDatabase* BancoDados, const std::string& Documento);

// The text into the field; an empty text clears it.
void AtribuirTexto(db::TField* Campo, const std::string& Valor);

}  // namespace quarv
