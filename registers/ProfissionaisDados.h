#pragma once
// The company's professionals, one person each for the company (EMPRESA 1):
// veterinarian (VETERINARIO), agronomist (AGRONOMO) and accountant
// (CONTABILISTA), edited from the parameters screen and read by fiscal
// documents and prescriptions. Opening one edits the company's record or
// starts it; a save without a name is dropped silently.
#include <string>
#include <vector>

#include "registers/PessoasDados.h"

namespace quarv {

class TDMProfissionalEmpresa : public TDMPessoas {
public:
    // tabela/alias: the role table; colunas: its columns besides CODIGO and
    // EMPRESA; rotuloNome: the name's caption.
    TDMProfissionalEmpresa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno,
                           const std::string& Tabela, const std::string& Alias, const std::vector<std::string>& Colunas,
                           const std::vector<std::string>& ColunasPessoa, const std::string& RotuloNome);

    db::TIBDataSet dstPapel;   // the role row

    std::string GetSQLPrincipal() override;
    void GetDataSets(TADataSets& DataSets) override;
    void Alterar() override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

protected:
    std::string FTabela, FAlias;
    std::vector<std::string> FColunas;
    bool FPapelEditavel = true;   // the veterinarian's row has nothing to edit
};

class TDMVeterinario : public TDMProfissionalEmpresa {
public:
    explicit TDMVeterinario(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
};

class TDMAgronomo : public TDMProfissionalEmpresa {
public:
    explicit TDMAgronomo(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
};

class TDMContabilista : public TDMProfissionalEmpresa {
public:
    explicit TDMContabilista(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false);
};

}  // namespace quarv
