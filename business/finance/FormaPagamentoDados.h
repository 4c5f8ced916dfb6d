#pragma once
// The payment methods (FORMA_PAGAMENTO) with their administration rates by
// number of instalments (FORMA_PAGAMENTO_TAXA): the register's module and the
// payment-method look-up of every screen that takes or makes a payment.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/StringList.h"

namespace quarv {

class TDMContas;
class TDMConvenio;

enum TTipoContaFormaPagamento { tcNaoEspecificada, tcPreDefinida, tcCaixa, tcBancaria };

class TDMFormaPagamento : public TDMCadastro1xNQUARV {
public:
    explicit TDMFormaPagamento(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                               bool ModoInterno = false);
    ~TDMFormaPagamento() override;

    bool FMostrarInativos = true;
    uint8_t FFiltroTipo = 0;   // 1: TIPO 0 only; 2: TIPO 1 only; 4: PAGAR_CONTA 1 only
    int FMaiorParcela = 0;     // highest NUM_PARCELAS of the current method's rates
    std::string FNumeroConta;             // the number the account code gives
    TDMContas* FDMContas = nullptr;       // owned
    TDMConvenio* FDMConvenio = nullptr;   // owned
    // The agreement: a typed code shows its name, a typed name searches for it.
    std::unique_ptr<TCampoEstrangeiro> FConvenio;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    bool Excluir() override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    void SetFiltroTipo(uint8_t Filtro) { FFiltroTipo = Filtro; }
    int GetTipo();
    TTipoContaFormaPagamento GetTipoConta();
    int GetTipoConvenio();
    // The rate of the largest instalment count not above NumParcelas (0: none).
    double GetTaxaParcelas(int NumParcelas);
    // False for the built-in methods 1 to 9.
    bool PodeExcluir();
    // Copies the agreement's rates by number of instalments into the method's.
    void CopiarTaxasConvenio();
    void PesquisarConta();
    void PesquisarConvenio();

private:
    void abrirTaxas();
    void validarConta(db::TField& Campo);
    void validarNumeroConta(db::TField& Campo);
};

// TIPO of the method (0 when there is none).
int TipoFormaPagamento(int Codigo, db::TIBDatabase* BancoDados = nullptr);
// The account types (CONTAS.TIPO) a payment made with the method may use:
// "C" for a cash method, "B" for a bank one, "CBO" for any other method and
// when there is none.
std::string TiposContaFormaPagamento(int Codigo, db::TIBDatabase* BancoDados = nullptr);
// The same from the method's TIPO_CONTA.
std::string TiposContaDoTipo(const std::string& TipoConta);
// The method's administration rate of the largest instalment count not above
// NumParcelas (0: none).
double TaxaFormaPagamentoParcelas(int Codigo, int NumParcelas, db::TIBDatabase* BancoDados = nullptr);
// An empty entry, then "code - description" of each fiscal payment means.
std::unique_ptr<rtl::TStringList> ListaTiposNFCe();

}  // namespace quarv
