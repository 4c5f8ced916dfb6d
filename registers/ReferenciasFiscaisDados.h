#pragma once
// The small registers of codes that products and fiscal documents refer to:
// ANP fuel product codes, CEST and NCM codes (read-only here: the fiscal
// reference tables are maintained elsewhere), item genres, brands, store
// sections and units of measure. Sections and units keep a change log and ask
// the deletion justification.
#include <string>

#include "framework/DadosMCadastro.h"
#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TDMTipoCombustivelANP : public TDMCadastro {
public:
    explicit TDMTipoCombustivelANP(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                   bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

class TDMCEST : public TDMCadastro {
public:
    explicit TDMCEST(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

// In list mode the main select returns, with every code found, the chain of
// its parent codes (each once), so a tree of the classification can be
// shown. The search window always uses the plain select. Codes whose final
// validity is before the server's date are shown as "Expirado".
class TDMNCM : public TDMCadastro {
public:
    explicit TDMNCM(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    std::string GetSQLPesquisa() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void SetModoLista(bool Valor) { FModoLista = Valor; }
    bool ModoLista() const { return FModoLista; }

private:
    bool FModoLista = false;
    void destacarExpirados();
};

class TDMGeneros : public TDMCadastro {
public:
    explicit TDMGeneros(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

// Opens with no row until a search or a new record.
class TDMMarcas : public TDMCadastro {
public:
    explicit TDMMarcas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
};

class TDMSecoes : public TDMCadastroQUARV {
public:
    explicit TDMSecoes(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "SECOES"; }
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
};

// A new unit gets FATOR 1; typing the unit copies its first three characters
// into UNIDADE_REDUZIDA; a unit already stored is refused.
class TDMUnidades : public TDMCadastroQUARV {
public:
    explicit TDMUnidades(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "UNIDADES"; }
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    // The description of a unit ("" when not registered).
    std::string Descricao(const std::string& Unidade);
};

}  // namespace quarv
