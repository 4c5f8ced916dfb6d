#pragma once
// Offsetting: the open payables the company owes a person set against the
// open receivables the same person owes it, each line with the amount taken
// from its title, both sides equal. Saving writes one payment per payable and
// one receipt per receivable (confirmed at once) on the offset's date, with
// the link rows; a saved offset is never edited, only reversed whole.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/DadosMCadastroQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBSQL;
}

namespace quarv {

class TDMPessoas2;

// The windows that show an offset read its totals again.
class IObservadorCompensacao {
public:
    virtual ~IObservadorCompensacao() = default;
    virtual void Atualizar() = 0;
};

class TDMCompensacaoContas : public TDMCadastroQUARV {
public:
    explicit TDMCompensacaoContas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                  bool ModoInterno = false);
    ~TDMCompensacaoContas() override;

    // The payment and receipt rows of the offset, and its lines.
    db::TIBDataSet dstPagamento, dstCompensacaoPagar, dstRecebimento, dstCompensacaoReceber;

    void RegistrarObservador(IObservadorCompensacao* Observador);
    void RemoverObservador(IObservadorCompensacao* Observador);
    void NotificarObservadores();

    // Tipo 0 both (payables first), 1 payables, 2 receivables; a date of day
    // zero is no bound. The person's open titles not yet listed, each for its
    // whole open amount.
    void AdicionarContas(int Tipo, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    void AdicionarContasPagar(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    void AdicionarContasReceber(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    // The larger side trimmed from its last line until both are equal.
    void ConciliarContas();
    rtl::Currency TotalPagar();
    rtl::Currency TotalReceber();
    // The next payment or receipt number of a title, from committed rows
    // (1 for a title without any).
    int ProximoNumeroPagamento(int PagarID);
    int ProximoNumeroRecebimento(const std::string& NumDoc);
    // While a new offset has no line, its person may change.
    bool PessoaEditavel();
    // The people search (active people); the one chosen becomes the person.
    void PesquisarPessoa();

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    // A saved offset is not edited.
    void Alterar() override {}
    // The reversal of the current offset (Master or ManterCaixa, or a
    // supervisor who has either); true when done.
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

private:
    void prepararLinhas();
    void abrirLinhas();
    void fecharLinhas();
    int idAtual() const;
    rtl::TDateTime dataAtual() const;
    int pessoaAtual() const;
    void validarTitulo(db::TField& Campo, bool Pagar);
    db::TIBSQL& abrirFiltro(bool Pagar, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal, const std::string& Titulo);
    void preencherLinha(db::TDataSet& Linha, db::TIBSQL& q, bool Pagar);
    void adicionar(bool Pagar, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    void gravarPagamento(db::TDataSet& Linha);
    void gravarRecebimento(db::TDataSet& Linha);
    void excluirPagamento(db::TDataSet& Linha);
    void excluirRecebimento(db::TDataSet& Linha);
    void mudouData();
    void mudouPessoa(db::TField& Campo);
    void mudouNome(db::TField& Campo);
    void definirNome(const std::string& Nome);
    void notificar();
    void recusarRepetido(db::TField& Campo, bool Listado);
    void lembrarListados();
    rtl::Currency soma(db::TDataSet& Linhas, const char* Campo);
    db::TIBSQL& filtroPagar();
    db::TIBSQL& filtroReceber();

    std::vector<IObservadorCompensacao*> FObservadores;
    bool FAtualizando = false;
    bool FFiltrando = false;
    bool FNomeInterno = false;   // the module sets the person's name itself
    std::string FNomePessoa;
    std::set<std::string> FPagarListados, FReceberListados;   // the titles on the lines
    std::unique_ptr<db::TIBSQL> QyFiltroPagar, QyFiltroReceber;
    TDMPessoas2* FDMPessoas = nullptr;
};

}  // namespace quarv
