#pragma once
// Test support: a bank account and one wallet typed in the bank-account
// register as a shop types them, and saved.
#include <string>
#include <utility>

#include "business/finance/ContasDados.h"
#include "framework/VariantesTeste.h"

namespace quarv::teste {

struct TContaDigitada {
    std::string banco, descricao, agencia, agenciaDigito, numero, numeroDigito, cedente, cedenteDigito;
    std::string carteira, convenio;
    int padrao = 0;
    long long primeiro = 1;   // the wallet's next nosso número
};

// Whether the register saved it (a refusal shows the message a test expects).
inline bool RegistrarContaDigitada(db::TIBDatabase& bd, const TContaDigitada& c) {
    auto dm = NovoModulo<TDMContas>(bd);
    dm->Novo();
    for (const auto& [campo, valor] :
         {std::pair{"DESCRICAO", &c.descricao}, {"NUMBANCO", &c.banco}, {"AGENCIA", &c.agencia},
          {"AGENCIADIGITO", &c.agenciaDigito}, {"NUMERO", &c.numero}, {"NUMERODIGITO", &c.numeroDigito},
          {"CODCEDENTE", &c.cedente}, {"CODCEDENTEDIGITO", &c.cedenteDigito}})
        dm->TabelaPrincipal.FieldByName(campo)->SetAsString(*valor);
    db::TIBDataSet& d = dm->TabelaDetalhe;
    d.Append();
    d.FieldByName("CARTEIRA")->SetAsString(c.carteira);
    d.FieldByName("PADRAO")->SetAsInteger(c.padrao);
    d.FieldByName("CONVENIO")->SetAsString(c.convenio);
    d.FieldByName("PROX_NOSSO_NUMERO")->SetAsLargeInt(c.primeiro);
    d.Post();
    return dm->Gravar();
}

}  // namespace quarv::teste
