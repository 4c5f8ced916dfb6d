#pragma once
// The clients look-up (CLIENTES with the person) for the screens that choose
// or show a client, and the routines of the client role: late-payment terms
// of a client, the batch status change by days without purchases, the
// people authorised to download a client's fiscal XML and a per-client
// setting. A seller who may not see other sellers' clients finds only their
// own. Nothing is written through the module.
#include <string>

#include "platform/rtl/Currency.h"
#include "registers/PessoasDados.h"

namespace quarv {

class TDMClientes : public TDMPessoas {
public:
    explicit TDMClientes(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);

    db::TIBDataSet dstClientes;     // the client row with its descriptions
    db::TIBDataSet TBAutorizados;   // people the client authorised

    bool FOcultarInativos = false;
    bool FOcultarBloqueados = false;
    std::string FLogin;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    void SetOcultarInativos(bool Valor) { FOcultarInativos = Valor; }
    void SetOcultarBloqueados(bool Valor) { FOcultarBloqueados = Valor; }
    void AbrirDadosCliente();
    void AbrirAutorizados(int Cliente);
};

// The client's late-payment terms for an amount: the monthly interest %, the
// fine % and the grace days of the client's class (fixed-amount classes take
// the tier with the highest base not above the amount; 0 without one and for
// an amount of 0). A client without class gives 0 for everything.
void EncargosAtrasoCliente(int Cliente, rtl::Currency Valor, double& TaxaJuros, rtl::Currency& TaxaMulta,
                           int& Carencia, db::TIBDatabase* BancoDados = nullptr);
// Clients whose last sale is older than Dias get the status (and the reason
// appended to theirs); asks for confirmation; raises "Nenhum registro
// selecionado" or "Processo interrompido pelo usuário". All or nothing.
void AtualizarSituacaoClientes(char Situacao, const std::string& Motivo, int Dias, bool IncluirInativos,
                               bool IncluirNegativados, db::TIBDatabase* BancoDados = nullptr);
// The digits of every authorised CPF/CNPJ that may download the client's
// fiscal XML, joined by ";" (client 0 or an empty CPF/CNPJ: any).
std::string CPFCNPJAutorizadosXML(int Cliente, const std::string& CPFCNPJCliente,
                                  db::TIBDatabase* BancoDados = nullptr);
// The setting "clientes.pedido_grafico." + the client of the sale.
std::string PedidoGraficoCliente(int NumeroVenda, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
