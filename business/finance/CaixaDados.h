#pragma once
// The cash desk's movements (MOVCONTAS rows where the account 99999 is the
// debited or the credited one): the entries typed here ("LD") may be
// changed and deleted under MANTEMCAIXA or a supervisor's authorisation;
// entries written elsewhere and transfers are shown read-only. The module
// also gives the day's totals and the balance before a day that the cashier
// desk shows.
#include <memory>
#include <string>

#include "framework/DadosMCadastroQUARV.h"
#include "platform/rtl/Currency.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMCentroCusto;
class TDMFuncionarios;

class TDMCaixa : public TDMCadastroQUARV {
public:
    explicit TDMCaixa(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                      bool ModoInterno = false);
    ~TDMCaixa() override;

    TDMFuncionarios* FDMFuncionarios = nullptr;   // owned, internal mode
    TDMCentroCusto* FDMCentroCusto = nullptr;     // owned
    // New entries on the general cash: no responsible (the central desk's
    // "Geral"), so that only the whole account's closing refuses them.
    bool FCaixaGeral = false;

    std::string GetSQLPrincipal() override;
    std::string GetOrdemFiltro() override;
    std::string GetTabelaLog() override { return "CAIXA"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    // Deleting asks the same authorisation as changing.
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // The cash balance before the day, of one responsible (greater than 0)
    // or of all; 0 when nothing moved before.
    rtl::Currency SaldoAnterior(int Responsavel, rtl::TDateTime Data);
    // The day's money in ("C") and out ("D").
    rtl::Currency TotalCreditos(int Responsavel, rtl::TDateTime Data);
    rtl::Currency TotalDebitos(int Responsavel, rtl::TDateTime Data);
    // Lists the day's entries (of one responsible, when greater than 0),
    // back on the row that was current when it is still listed.
    void FiltrarDia(int Responsavel, rtl::TDateTime Data);
    // Never for a transfer; a new entry, or one typed here ("LD").
    bool PermiteAlterar();
    bool Transferencia();
    // "MovContas2" of the current entry, previewed.
    void ImprimirFicha();
    void PesquisarCentroCusto();
    void PesquisarResponsavel();

private:
    rtl::Currency total(int Responsavel, rtl::TDateTime Data, const char* Tipo);
    bool autorizar(const std::string& Mensagem);
    void criarPesquisas();
    std::unique_ptr<TCampoEstrangeiro> FResponsavel, FCentroCusto;
};

}  // namespace quarv
