#pragma once
// The cheque register (CHEQUES): cheques the company issues from its own
// accounts ("E") and those it receives ("R"), with their situation and the
// date of its last change. Received cheques are read from the CMC-7 line and
// find their issuer by CPF/CNPJ or by bank account; issued ones are linked to
// the payments and person-account entries they paid.
#include <string>

#include "framework/DadosMCadastroQUARV.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMBancos;
class TDMContas;

class TDMCheques : public TDMCadastroQUARV {
public:
    explicit TDMCheques(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    ~TDMCheques() override;

    db::TIBDataSet dstPagamentos;   // CHEQUE_PAGAMENTO rows of the cheque
    db::TIBDataSet dstFichaPessoa;  // person-account entries linked to it
    TDMBancos* FDMBancos = nullptr;
    TDMContas* FDMContas = nullptr;

    int SituacaoAnterior = -1;
    rtl::TDateTime DataSituacaoAnterior = 0;
    bool ExcluirHistorico = false;
    bool ValidarAssociacao = true;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // Whether the cheque's bank, agency and account belong to an issuer;
    // with PreencherEmitente, that issuer becomes the cheque's.
    bool CarregarEmitente(bool PreencherEmitente);
    // A line read or typed: a new cheque unless one is being edited, its
    // bank, agency, account and number from the line, then the focus on the
    // value (issuer known) or on the issuer.
    void ProcessarCMC7(const std::string& Linha);
    void SetValidarAssociacao(bool Valor) { ValidarAssociacao = Valor; }
    // The late fine and the interest of the client's class on a received cheque.
    void CalcularJurosCheque();
    void VerificarDevolvidos();
    void AssociarPagamento();
    void DesassociarPagamento();
    void AssociarFichaPessoa();
    void DesassociarFichaPessoa();
    // The current issued cheque alone, on the account's print type.
    void ImprimirChequeAtual(int Folha);
    void PesquisarConta();
    void PesquisarBanco();
    void PesquisarCliente();
    void PesquisarEmitente();
    // The field the last operation put the focus on (also shown in the window).
    std::string CampoFocado() const { return FCampoFocado; }

private:
    std::string FNomeBanco, FNomeCliente, FNumeroConta, FNomeEmitente;
    std::string FCampoFocado;
    int FInterno = 0;   // the module's own assignments
    void focar(const char* Campo);
    void reabrirDetalhes();
    void validarEmitente(db::TField& Campo);
    void emitenteAlterado();
    void validarBanco(db::TField& Campo);
    void validarCliente(db::TField& Campo);
    void validarNomeCliente(db::TField& Campo);
    void validarConta(db::TField& Campo);
    void validarNumeroConta(db::TField& Campo);
    void validarDataSituacao(db::TField& Campo);
    void recalcularTotal();
    bool podeAssociar();
    bool verificarAssociacao();
};

// "Há %d cheque(s) devolvido(s) ..." for the other returned cheques of the
// issuer (its document formatted or digits only), and their list when
// asked. Also called by the sale when its client is chosen.
void ListarChequesDevolvidos(const std::string& CPFCNPJ, int NumLancto, db::TIBDatabase* BancoDados = nullptr);
// The window "Cheques Devolvidos", modal, for a registered issuer; nothing
// for another.
void MostrarChequesDevolvidos(const std::string& CPFCNPJ, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
