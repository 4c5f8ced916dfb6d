#pragma once
// The addresses register (ENDERECOS) that other screens use to create an
// address and keep its ID, and the postal-code look-up that fills an address
// being edited.
#include <string>

#include "framework/DadosMCadastro.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMCidades;

// The first address the postal-code service of the settings gives for a CEP:
// the service "parametros.cep.webservice" (10 when missing, and then
// written), its key "parametros.cep.chave_acesso" (stored sealed) and its
// address "parametros.cep.url". The street is the street type and name
// joined by a blank; street and district upper-cased when asked. Raises
// "CEP '%s' não encontrado" (the text as typed) when the service finds none.
struct TEnderecoCEP {
    std::string Logradouro, Bairro, Cidade, UF;
};
TEnderecoCEP BuscarEnderecoCEP(const std::string& CEP, bool CaixaAlta, db::TIBDatabase* BancoDados = nullptr);

class TDMEndereco : public TDMCadastro {
public:
    explicit TDMEndereco(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);

    bool FConverterCaixaAlta = true;
    int FPessoa = 0;                    // 0: every address
    TDMCidades* FCidades = nullptr;     // owned, internal mode
    std::string FNomeCidade, FUF;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    void SetPessoa(int Pessoa) { FPessoa = Pessoa; }
    void PesquisarCidade();
    void BuscarCEP(const std::string& CEP);

    void CIDADEValidate(db::TField& Campo);
    void NOME_CIDADEChange(db::TField& Campo);
    void NOME_CIDADEValidate(db::TField& Campo);
    void UFValidate(db::TField& Campo);

private:
    void escreverCidade();
    bool FEscrevendo = false;
};

}  // namespace quarv
