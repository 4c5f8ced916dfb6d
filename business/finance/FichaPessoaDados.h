#pragma once
// The person accounts (FICHA_PESSOA): loose debits and credits with a person
// by document type. A debit on a bank account can issue a company cheque
// at the save: the cheque and the entry are stored together or not at all.
#include <memory>
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMCentroCusto;
class TDMContas;
class TDMFuncionarios;
class TDMPessoas2;
class TDMTipoDocumento;

class TDMFichaPessoa : public TDMCadastroQUARV {
public:
    explicit TDMFichaPessoa(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
    ~TDMFichaPessoa() override;

    TDMFuncionarios* FDMFuncionarios = nullptr;
    TDMContas* FDMContas = nullptr;
    TDMTipoDocumento* FDMTipoDocumento = nullptr;
    TDMPessoas2* FDMPessoas = nullptr;
    TDMCentroCusto* FDMCentroCusto = nullptr;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    void SetPessoaFixa(int Codigo) { FPessoaFixa = Codigo; }
    int PessoaFixa() const { return FPessoaFixa; }
    void SetEmitirCheque(bool Valor) { FEmitirCheque = Valor; }
    void PesquisarCentroCusto();
    void PesquisarConta();
    void PesquisarTipoDocumento();
    void PesquisarPessoa();
    void PesquisarResponsavel();
    // The cheque the last save issued or found linked (0: none).
    int ChequeAbrir() const { return FChequeAbrir; }

private:
    int FPessoaFixa = 0;
    bool FEmitirCheque = false;
    int FChequeAbrir = 0;
    int FInterno = 0;
    // The cheque to store with the entry (number 0: none).
    int FNovoCheque = 0, FNumeroNovoCheque = 0;
    std::string FDescricaoTipo, FNumeroConta;
    std::unique_ptr<TCampoEstrangeiro> FPessoa, FResponsavel, FCentroCusto;
    void validarTipo(db::TField& Campo);
    void validarDescricaoTipo(db::TField& Campo);
    void validarConta(db::TField& Campo);
    void validarNumeroConta(db::TField& Campo);
    void emitirCheque();
};

}  // namespace quarv
