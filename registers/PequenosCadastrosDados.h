#pragma once
// The small registers of teams of employees (EQUIPES_FUNCIONARIOS), price
// lists (PRECOS) and standard texts (TEXTOS). None keeps a change log.
#include <memory>
#include <string>

#include "framework/DadosMCadastroQUARV.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/StringList.h"

namespace quarv {

// Teams with the sums of their members' commission rates (display only). A
// team without members is listed too, with sums of 0.
class TDMEquipesFuncionarios : public TDMCadastroQUARV {
public:
    explicit TDMEquipesFuncionarios(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                    bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

// Price lists; SITUACAO 0 normal, 1 inactive (null reads 0). Without
// MostrarInativos only the normal ones are listed.
class TDMPrecos : public TDMCadastroQUARV {
public:
    TDMPrecos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, bool ModoInterno = false,
              bool MostrarInativos = false);
    bool FMostrarInativos = false;
    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
};

// Standard texts; SITUACAO 1 active, 0 inactive. The contract query's
// columns are the merge fields of contract texts.
class TDMTextos : public TDMCadastroQUARV {
public:
    explicit TDMTextos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    bool FMalaDireta = false;
    bool FMostrarInativos = true;
    db::TIBQuery QyContrato;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void SetMalaDireta(bool Valor) { FMalaDireta = Valor; }
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    // The column names of the contract query, in order (the caller owns it).
    std::unique_ptr<rtl::TStringList> CamposContrato();
};

// The contract query of a kind (0 a client, :CODIGO; 1 a sale of type 'V',
// one row per instalment, and 2 a service order, :NUMERO), with the company
// of :EMPRESA_ATUAL: the columns a contract template may name.
std::string SQLContrato(int Tipo);

}  // namespace quarv
