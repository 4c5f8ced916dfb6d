#pragma once
// The cities register (CIDADES: name, state, IBGE municipal code, country)
// and the city and country look-ups that addresses, fiscal documents and
// the people registers use.
#include <memory>
#include <string>

#include "framework/DadosMCadastroQUARV.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMPaises;

class TDMCidades : public TDMCadastroQUARV {
public:
    explicit TDMCidades(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);

    TDMPaises* FDMPaises = nullptr;   // owned
    std::string FNomePais;           // the country name of the record, as last looked up

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "CIDADES"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // While editing: the countries' search; a chosen country goes into PAIS.
    void PesquisarPais();

    void IBGESetText(db::TField& Campo, const std::string& Texto);
    void IBGEValidate(db::TField& Campo);
    void PAISValidate(db::TField& Campo);
    void NOME_PAISValidate(db::TField& Campo);
    void NOME_PAISChange(db::TField& Campo);

private:
    bool escrevendoPais_ = false;
};

// ---- Look-ups (each on the given connection, the main one when null) ----

// The code of the city of that name and UF; 0 when there is none. A name
// that matches no city exactly is compared again without regard to case and
// accents ("SAO PAULO" finds "São Paulo"), and counts when one city alone
// matches.
int CodigoCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados = nullptr);
// The same look-up with the city's stored name and UF (a code of 0 when none
// or more than one match).
struct TCidadeEncontrada {
    int Codigo = 0;
    std::string Nome, UF;
};
TCidadeEncontrada LocalizarCidade(const std::string& Cidade, const std::string& UF,
                                  db::TIBDatabase* BancoDados = nullptr);
// The city of the code (a code of 0 when there is none).
TCidadeEncontrada CidadePorCodigo(int Codigo, db::TIBDatabase* BancoDados = nullptr);
// The IBGE code of the city as decimal text when its country is Brazil
// (1058; "0" without a code), "9999999" for a city abroad or without a
// country, empty when there is no such city.
std::string IBGEPaisDaCidade(int CodigoCidade, db::TIBDatabase* BancoDados = nullptr);
std::string IBGEPaisPorNome(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados = nullptr);
// The country code of the city, 0 when none.
int CodigoPaisCidade(int CodigoCidade, db::TIBDatabase* BancoDados = nullptr);
// The one country of the cities of that name and UF (0 when none); raises
// when they lie in more than one.
int PaisDaCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados = nullptr);
// The country's name, empty when none.
std::string NomePais(int CodigoPais, db::TIBDatabase* BancoDados = nullptr);
// What a fiscal document takes of a city, read together: the IBGE code as
// IBGEPaisPorNome gives it, the country as PaisDaCidade gives it and that
// country's name as NomePais gives it.
struct TCidadeDocumento {
    std::string IBGE;
    std::string NomePais;
    // PaisDaCidade's answer; raises as it does.
    int Pais() const;

    int FPais = 0;
    std::string FErroPais;
};
TCidadeDocumento CidadeDocumento(const std::string& Cidade, const std::string& UF,
                                 db::TIBDatabase* BancoDados = nullptr);
// The states of the registered cities in the order read, plus "EX" when asked
// and missing; empty when the main connection is not connected. The caller
// owns the list.
std::unique_ptr<rtl::TStringList> ListaUFs(bool IncluirEX, db::TIBDatabase* BancoDados = nullptr);
// The three-letter code of the city's country ("BRA"), empty when not listed.
std::string SiglaPaisCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados = nullptr);
// The three letters of a country code of the central bank's list ("" when
// not listed).
std::string SiglaPais(int CodigoPais);

// The check digit of the first six digits of an IBGE code.
std::string DigitoIBGE(const std::string& SeisDigitos);
// A seven-digit IBGE code whose last digit is right, or one of the official
// codes that break the rule.
bool IBGEValido(const std::string& Codigo);

}  // namespace quarv
