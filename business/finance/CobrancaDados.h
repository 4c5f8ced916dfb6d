#pragma once
// Collection notes: a note hands open receivables to a collector for a
// planned collection date. Every item fixes what its title is worth on that
// date (balance, fine, interest, early-payment discount) and carries its
// share of the note's collection fee and of the collector's commission; a
// fine, interest or discount typed for the whole note, and the fee and
// commission, are spread over the items so that the shares add up to the
// amounts typed.
#include <memory>
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBSQL;
}
namespace ui {
class TProgressBar;
}

namespace quarv {

class TDMFuncionarios;

class TDMCobranca : public TDMCadastro1xNQUARV {
public:
    explicit TDMCobranca(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    ~TDMCobranca() override;

    bool FConcederDesconto = false;        // ConcederDescontoRecebimentoAntecipado
    bool FCobrarComissaoCliente = true;    // CobrarComissaoCobrancaDoCliente

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // True: each title's own fine, interest and grace; false: no fine, the
    // typed monthly interest rate and grace days.
    void SetUsarEncargosDoTitulo(bool Usar) { FUsarEncargosTitulo = Usar; }
    void SetTaxaJuros(double Taxa) { FTaxaJuros = Taxa; }
    void SetCarencia(int Dias) { FCarencia = Dias; }
    bool UsarEncargosDoTitulo() const { return FUsarEncargosTitulo; }

    // The collectors' search (active employees); the code chosen becomes
    // the note's collector.
    void PesquisarCobrador();
    // The open titles of the filter (0 and empty: any; a date of day zero:
    // no bound) not yet in the note, oldest due first, each as an item.
    void AdicionarTitulos(int Devedor, int Vendedor, rtl::TDateTime VencimentoInicial,
                          rtl::TDateTime VencimentoFinal, const std::string& Cidade, const std::string& Regiao,
                          ui::TProgressBar* Barra = nullptr);
    // Every item of the current item's debtor leaves the note.
    void RemoverTitulosDoCliente();
    // Every item valued again on the collection date.
    void RecalcularItens();
    // The current item for the grid's colours: 0 past the grace on the
    // collection date, 1 with a promotional discount, 2 within the grace,
    // 3 not yet due.
    int EstadoItem();
    // A total of fine ("MULTA"), interest ("JUROS") or discount ("DESCONTO")
    // spread over the items in proportion to what each owes.
    void RatearValorAgregado(const std::string& Campo, rtl::Currency Total);
    // The note's fee and commission spread over the items by their subtotals.
    void RatearTaxaComissao();

    void ImprimirListagemCobranca();
    void ImprimirCartaCobranca();
    void ImprimirReciboCobranca();

private:
    void prepararItens();
    void abrirItens();
    void preencherItem(db::TField& Campo);
    void lembrarItem();
    void recalcularItem(bool ComissaoDoPercentual);
    void recalcularNota();
    void somarAosTotais(int Sinal);
    void definir(db::TField& Campo, const rtl::Variant& Valor);
    void imprimir(int Tipo);
    bool emEdicao() const;
    int numero() const;
    rtl::TDateTime dataCobranca() const;
    rtl::Currency percentualParaComissao(rtl::Currency Comissao, rtl::Currency Subtotal, double& Percentual) const;

    bool FUsarEncargosTitulo = true;
    double FTaxaJuros = 0;
    int FCarencia = 0;
    int FInterno = 0;                 // values the module sets itself
    bool FAtualizandoTotais = false;  // the note's totals follow an item
    bool FRateando = false;           // amounts being spread over the items
    std::string FNomeCobrador;
    rtl::TDateTime FDataCobranca = 0;
    // The current item's amounts as last posted or reached.
    rtl::Currency FDevido, FMulta, FJuros, FDesconto, FTaxa, FComissao;
    std::unique_ptr<db::TIBSQL> QyREC;   // one open title by NUMDOC, on TRLocal
    TDMFuncionarios* FDMCobradores = nullptr;
};

}  // namespace quarv
