#pragma once
// The movements of the company's accounts (MOVCONTAS) that touch an account
// other than the cash desk: VALOR leaves CONTA_DEBITO and enters
// CONTA_CREDITO. Movements typed here ("LD") are kept here in full; those
// other modules write (payments, receipts, fees) show read-only but for
// their observations and reconciliation marks, and are not deleted here.
#include <memory>
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMCentroCusto;
class TDMContas;
class TDMFuncionarios;
struct TTela;

class TDMMovContas : public TDMCadastroQUARV {
public:
    explicit TDMMovContas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                          bool ModoInterno = false);
    ~TDMMovContas() override;

    TDMContas* FDMContas = nullptr;             // owned, the cash desk included
    TDMFuncionarios* FDMFuncionarios = nullptr; // owned, internal mode
    TDMCentroCusto* FDMCentroCusto = nullptr;   // owned

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "MOVCONTAS"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void AntesGravar(bool& Cancelar) override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // While a row is inserted, or for a movement typed here ("LD").
    bool LancamentoEditavel();
    // "MovContas2" of the current movement, previewed.
    void ImprimirFicha();
    void PesquisarContaDebito();
    void PesquisarContaCredito();
    void PesquisarResponsavel();
    void PesquisarCentroCusto();

private:
    void validarConta(db::TField& Campo, bool Debito);
    void numeroContaAlterado(db::TField& Campo, bool Debito);
    void pesquisarConta(const char* Campo);
    void lembrarContas();
    struct TContaLembrada {
        std::string Numero, Banco;
    };
    TContaLembrada FDebito, FCredito;
    bool FAtribuindoNumero = false;
    std::unique_ptr<TCampoEstrangeiro> FResponsavel, FCentroCusto;
};

// Raises "Informe o valor do campo '%s'" (the date's label) when the flag is
// set without a date; a clear flag clears the date.
void ValidarDataConciliacao(db::TField& Conciliado, db::TField& Data);

// "Movimentação de contas" while the main menu offers it to the user, else
// null.
const TTela* ClasseFormMovContas();

}  // namespace quarv
